// The reminder lists driven as a clerk drives them, on both back-ends: the rows each member lists for its
// window of days and its caption, what the debt lists leave out, the arrears list of the settings' year
// with its on/off switch and its custom query, the group message, and the print and export buttons.
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "alertdesk_screenshot.h"
#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "dwmodel/datastore.h"
#include "feedesk_dataobjects.h"
#include "host_globals.h"
#include "list_export.h"
#include "main_menu_rows.h"
#include "program_window_fixture.h"
#include "register_alertdesk.h"
#include "reminder_list.h"
#include "schema/schema.h"
#include "str_printtool.h"

namespace {

// Fills the reminder tables with SQL, opens the list windows by class name, and checks their rows,
// captions, dialogs and the windows their buttons open. The fixture registers the real lists
// first, then puts a probe in place of the print, filter and message windows, empties the shared
// g_ variables and pins the clocks to one afternoon. Those variables are the channel between a
// test and a probe: g_filter is set before a click, the others are read after it. Answers to
// dialogs are queued before the call or click that raises them. One test reads data objects
// without a window and another walks the main menu.
vt::DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return vt::DateTime(*vt::Date::make(y, mo, d), *vt::Time::make(h, mi, s));
}

// Stand-ins for the windows the lists open: each keeps what it was given and closes.
std::vector<std::string> g_opened;
// Holds the numbers as they stood when a message window opened. The copy is needed because closing
// the list empties the global it was read from.
std::string g_numbers;
str_printtool g_print;
// Runs the other way from its neighbours: the test sets it before clicking the query button and
// the probe passes it on.
std::string g_filter;

// One class serves nine registered names, and the name it is built with decides what it records
// when it opens.
class probe : public vt::Window {
  public:
    explicit probe(std::string name) {
        setClassName(name);
        if (name == "w_dw_filter") setWindowType(vt::WindowType::Response);
        // The name is captured by value, because the constructor's parameter is gone by the time
        // the event fires.
        on("open", [this, name](vt::Args&) {
            g_opened.push_back(name);
            if (name == "w_printtool") {
                // A parameter of any other type leaves g_print as SetUp cleared it, so the title
                // checks then fail instead of reading a wrong object.
                if (auto* parm = vt::message().powerObjectParm.as<str_printtool>()) g_print = *parm;
            } else if (name == "w_dw_filter") {
                // This hands the list its condition and does not apply it; the query code behind
                // the button still has to do that.
                if (auto* dw = vt::message().powerObjectParm.as<vt::DataWindow>()) dw->setFilter(g_filter);
            } else {
                g_numbers = vt::globals().get("is_电话号码").toString();
            }
            // Closing from within the open event leaves no probe behind, so a test can click the
            // next button without tidying up.
            vt::Close(this);
        });
    }
};

class ReminderLists : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it is
        // asked about here before anything touches the database.
        if (IsSkipped() || HasFatalFailure()) return;
        register_feedesk_dataobjects();
        register_alertdesk();
        // The lambda keeps a bare pointer to the name, which stays valid after the loop because
        // the names are string literals.
        for (const char* name : {"w_printtool", "w_dw_filter", "w_sms_vazarad_main",
                                 "w_sms_yingyunzheng_main", "w_sms_nianshen_main", "w_sms_erjiwei_main",
                                 "w_sms_guakao_main", "w_sms_jiaofei_time_main", "w_sms_anjiedaoqi_main"})
            vt::classes().add(name, [name] { return std::make_unique<probe>(name); });
        // These variables live at namespace scope and outlast the fixture object, so without the
        // reset one test would see the windows opened by the one before.
        g_opened.clear();
        g_numbers.clear();
        g_print = {};
        g_filter.clear();
        // The time is well past midnight on purpose: a window that began at the current moment
        // instead of at the start of the day would lose K2.
        pinClocks(dt(2026, 3, 30, 14, 25, 7));
    }
    // Code 100 means that no row was affected, which is normal when clearing an empty table. It
    // also means that an update matching nothing passes unnoticed. A failure here ends this helper
    // and not the test that called it.
    void exec(const std::string& sql, const vt::Params& params = {}) {
        const long code = db().execute(sql, params);
        ASSERT_TRUE(code == 0 || code == 100) << sql << ": " << db().SQLErrText;
    }
    void commit() { ASSERT_EQ(db().commit(), 0) << db().SQLErrText; }
    // A fatal assertion needs a void function, so a failed open is recorded here and returned as
    // null; check the result before using it.
    reminder_list* open(const char* name) {
        auto* w = vt::Open(name).as<reminder_list>();
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Collects one column as text, counting rows from 1. A set drops order and duplicates, so a
    // row listed twice looks the same as one listed once; use rowCount where the number matters.
    static std::set<std::string> column(reminder_list* w, const char* col) {
        std::set<std::string> out;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) out.insert(w->dw_1->getItem(r, col).toString());
        return out;
    }
};

// Around a window of 2 days from 2026-03-30: yesterday's last second, today's start, the last day's last
// minute and second, the day after, and no date at all.
struct Due {
    const char* key;
    // Left empty for a row that has no due date; at() turns that into a null parameter.
    std::optional<vt::DateTime> at;
};
const std::vector<Due> kDue = {
    {"K1", dt(2026, 3, 29, 23, 59, 59)}, {"K2", dt(2026, 3, 30)}, {"K3", dt(2026, 4, 1, 23, 59)},
    {"K4", dt(2026, 4, 1, 23, 59, 59)},  {"K5", dt(2026, 4, 2)},  {"K6", std::nullopt},
};
// Two days on from 2026-03-30 is 2026-04-01, so K2 to K4 are inside. K1 is one second too early,
// K5 is the first moment of the next day, and K6 is null, which satisfies no comparison in SQL. An
// end at 23:59:00 would keep K3 but lose K4.
const std::set<std::string> kInside = {"K2", "K3", "K4"};

vt::Value at(const Due& d) {
    return d.at ? vt::Value(*d.at) : vt::Value();
}

// Runs the same six due dates through nine lists, one list at a time, so a list that reads the
// wrong date column or the wrong settings row shows the wrong keys.
TEST_F(ReminderLists, EveryDateListShowsItsWindowOfDaysUnderItsCaption) {
    struct Case {
        const char* className;
        // The row of b_tx that gives the list its number of days. Two of the lists share 104.
        long id;
        const char* insert;  // :k the key, :d the due date, :m a mobile number
        const char* keyColumn;
        const char* caption;
    };
    // The receipt table is given the mobile number in beizhu. Its rows, like the two other debt
    // kinds, carry flags that mark them as still open, so the date alone decides. Captions are
    // compared whole, and the one for 营运证 differs from the rest by having no 内.
    const Case cases[] = {
        {"w_vazarad_daoqi_tixing", 101,
         "insert into table_车辆登记表 (车牌号码, 电话号码2, 保险到期时间) values (:k, :m, :d)", "车牌号码",
         "以下车辆保险将在2天内到期："},
        {"w_qiangzhibaoxian_daoqi_tixing", 108,
         "insert into table_车辆登记表 (车牌号码, 电话号码2, 强险到期时间) values (:k, :m, :d)", "车牌号码",
         "以下车辆保险将在2天内到期："},
        {"w_yunyingzheng_daoqi_tixing", 102,
         "insert into table_车辆登记表 (车牌号码, 电话号码2, 营运证期时间) values (:k, :m, :d)", "车牌号码",
         "以下车辆营运证将在2天到期："},
        {"w_nianshen_daoqi_tixing", 103,
         "insert into table_车辆登记表 (车牌号码, 电话号码2, 年审到期时间) values (:k, :m, :d)", "车牌号码",
         "以下车辆年审将在2天内到期："},
        {"w_erjiwei_daoqi_tixing", 106,
         "insert into table_车辆登记表 (车牌号码, 电话号码2, 二级维护到期时间) values (:k, :m, :d)",
         "车牌号码", "以下车辆二级维护将在2天内到期："},
        {"w_guakao_daoqi_tixing", 107,
         "insert into table_车辆登记表 (车牌号码, 电话号码2, 挂靠到期时间) values (:k, :m, :d)", "车牌号码",
         "以下车辆挂靠将在2天内到期："},
        {"w_jiaofei_time_tixing", 104,
         "insert into fapiaomingxi (fapiaohao, chehao, qiankuan, bz_zuofei, beizhu, huankuanriqi) "
         "values (:n, :k, 50, 0, :m, :d)",
         "chehao", "以下车辆将在2天内到期："},
        {"w_huankuanjiehua_time_tixing", 104,
         "insert into cheliang_haikuanjihua_mingxi (id, chehao, mobil, bz_zuofei, bz_yihaikuan, "
         "jihuahaikuanriqi) "
         "values (:n, :k, :m, 0, 0, :d)",
         "chehao", "以下车辆将在2天内到期："},
        {"w_car_anjiehuankuan_daoqi_tixing", 109,
         "insert into tb_xs_ajhkb (fds_ajbm, 手机号码, fdb_sfjk, fds_yjrq) values (:k, :m, 0, :d)",
         "fds_ajbm", "以下车辆按揭还款将在2天内到期："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // Six of the nine lists read this one table and the keys K1 to K6 come back in each case,
        // so all four tables are emptied before the next insert.
        exec("delete from table_车辆登记表");
        exec("delete from fapiaomingxi");
        exec("delete from cheliang_haikuanjihua_mingxi");
        exec("delete from tb_xs_ajhkb");
        // Each kind is switched off and set to 30 days, then the list's own row gets 2. A list
        // that read another row would take in K5 and say 30 in its caption. The flag stays 'f',
        // which shows that the date lists ignore it.
        exec("update b_tx set io = 'f', shu = 30");
        exec("update b_tx set shu = 2 where id = :id", {vt::Value(c.id)});
        int n = 0;
        for (const Due& d : kDue) {
            ++n;
            std::string sql = c.insert;
            // Parameters are matched by position, so a statement that starts with :n needs the
            // running number in front of the key.
            const bool numbered = sql.find(":n") != std::string::npos;
            vt::Params params =
                numbered
                    ? vt::Params{vt::Value(n), vt::Value(d.key), vt::Value(std::string("139") + d.key), at(d)}
                    : vt::Params{vt::Value(d.key), vt::Value(std::string("139") + d.key), at(d)};
            exec(sql, params);
        }
        commit();
        reminder_list* w = open(c.className);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->st_3->text(), c.caption);
        EXPECT_EQ(column(w, c.keyColumn), kInside) << "switched off in the settings, the list still shows";
        alertdesk_screenshot(*w);
        vt::Close(w);
    }
    EXPECT_TRUE(dialogs_->shown().empty());
}

// Adds one row for each reason to be listed or left out, all due today, so the date cannot be what
// removes a row.
TEST_F(ReminderLists, DebtListsLeaveOutWhatIsSettledOrVoided) {
    const vt::Value today(dt(2026, 3, 30, 9));
    exec(
        "insert into fapiaomingxi (fapiaohao, chehao, qiankuan, bz_zuofei, huankuanriqi) values (1, 'OWES', "
        "50, 0, :d)",
        {today});
    exec(
        "insert into fapiaomingxi (fapiaohao, chehao, qiankuan, bz_zuofei, huankuanriqi) values (2, 'VOID', "
        "50, 1, :d)",
        {today});
    exec(
        "insert into fapiaomingxi (fapiaohao, chehao, qiankuan, bz_zuofei, huankuanriqi) values (3, 'PAID', "
        "0, 0, :d)",
        {today});
    // A null void flag counts as not voided. A plain comparison with 1 would drop this row in SQL,
    // so the query has to allow for null; NULLR and NOFLAG check the same rule for the repaid and
    // paid flags.
    exec(
        "insert into fapiaomingxi (fapiaohao, chehao, qiankuan, bz_zuofei, huankuanriqi) values (4, 'NULLV', "
        "5, null, :d)",
        {today});
    exec(
        "insert into cheliang_haikuanjihua_mingxi (id, chehao, bz_zuofei, bz_yihaikuan, jihuahaikuanriqi) "
        "values (1, 'DUE', 0, 0, :d)",
        {today});
    exec(
        "insert into cheliang_haikuanjihua_mingxi (id, chehao, bz_zuofei, bz_yihaikuan, jihuahaikuanriqi) "
        "values (2, 'REPAID', 0, 1, :d)",
        {today});
    exec(
        "insert into cheliang_haikuanjihua_mingxi (id, chehao, bz_zuofei, bz_yihaikuan, jihuahaikuanriqi) "
        "values (3, 'VOIDED', 1, 0, :d)",
        {today});
    exec(
        "insert into cheliang_haikuanjihua_mingxi (id, chehao, bz_zuofei, bz_yihaikuan, jihuahaikuanriqi) "
        "values (4, 'NULLR', 0, null, :d)",
        {today});
    exec("insert into tb_xs_ajhkb (fds_ajbm, fdb_sfjk, fds_yjrq) values ('UNPAID', 0, :d)", {today});
    exec("insert into tb_xs_ajhkb (fds_ajbm, fdb_sfjk, fds_yjrq) values ('PAIDUP', 1, :d)", {today});
    exec("insert into tb_xs_ajhkb (fds_ajbm, fdb_sfjk, fds_yjrq) values ('NOFLAG', null, :d)", {today});
    commit();

    reminder_list* receipts = open("w_jiaofei_time_tixing");
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(column(receipts, "chehao"), (std::set<std::string>{"OWES", "NULLV"}));
    EXPECT_EQ(receipts->cb_1, nullptr) << "the receipt list hands no numbers over";
    reminder_list* loans = open("w_huankuanjiehua_time_tixing");
    EXPECT_EQ(column(loans, "chehao"), (std::set<std::string>{"DUE", "NULLR"}));
    reminder_list* mortgages = open("w_car_anjiehuankuan_daoqi_tixing");
    EXPECT_EQ(column(mortgages, "fds_ajbm"), (std::set<std::string>{"UNPAID", "NOFLAG"}));
}

// The receipt list numbers its rows under "序号", with "合计：" beneath that column, and its cells take
// typing (left to right), which is never written back.
TEST_F(ReminderLists, TheReceiptListNumbersItsRowsAndTakesTyping) {
    const vt::Value today(dt(2026, 3, 30, 9));
    // The second character of the plate also serves as the receipt number, so A1 gets 1 and A2
    // gets 2.
    for (const char* plate : {"A1", "A2"})
        exec(std::string(
                 "insert into fapiaomingxi (fapiaohao, chehao, qiankuan, bz_zuofei, huankuanriqi) values (") +
                 (plate[1] == '1' ? "1" : "2") + ", '" + plate + "', 50, 0, :d)",
             {today});
    commit();
    reminder_list* w = open("w_jiaofei_time_tixing");
    ASSERT_NE(w, nullptr);
    vt::DataWindow& dw = *w->dw_1;
    ASSERT_EQ(dw.rowCount(), 2);
    EXPECT_EQ(dw.describe("compute_4_t.text"), "序号");
    EXPECT_EQ(dw.describe("evaluate('compute_4', 2)"), "2");
    EXPECT_EQ(dw.describe("compute_4.x"), dw.describe("t_sum.x")) << "合计： stands under the row number";
    // describe returns text, so the positions are converted to numbers first; as text, "1000"
    // would sort before "200".
    EXPECT_LT(vt::Long(dw.describe("compute_4.x")), vt::Long(dw.describe("fapiaohao.x")));

    // The window has to be on screen before the grid's cell editor can take focus and keystrokes.
    w->widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget()));
    dw.setFocus();
    dw.setRow(1);
    dw.setColumn("beizhu");
    auto* line = qobject_cast<QLineEdit*>(dw.editorWidget());
    ASSERT_NE(line, nullptr) << "the cell takes typing";
    line->setFocus();
    // Selecting everything makes the typed text replace what the cell held. The Tab that follows
    // is what carries "ok" into the row, and it is sent before the item is read.
    line->selectAll();
    QTest::keyClicks(line, "ok");
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(dw.getItem(1, "beizhu").toString(), "ok");
    EXPECT_EQ(dw.getColumnName(), "shoukuanriqi") << "Tab moves left to right";
    vt::Close(w);
    // The table is read after the window has closed and pending work has run, so a write made
    // during closing would be caught as well.
    vt::test::drain();
    vt::Value stored;
    db().selectInto("select beizhu from fapiaomingxi where fapiaohao = 1", {}, {&stored});
    EXPECT_TRUE(stored.isNull() || stored.toString().empty()) << "the list is never written back";
}

// Null days and a missing settings row are different cases: null gives no range, hence no rows and
// an empty caption, while a missing row counts as 0 days and still lists what is due today.
TEST_F(ReminderLists, AListWithoutARangeStaysEmptyAndAFailedReadIsReported) {
    exec("insert into table_车辆登记表 (车牌号码, 保险到期时间) values ('A1', :d)",
         {vt::Value(dt(2026, 3, 30))});
    exec("update b_tx set shu = null where id = 101");
    exec("delete from b_tx where id = 108");
    // Copies the same due date into the second column, so one car is due today for both lists and
    // only their settings rows differ.
    exec("update table_车辆登记表 set 强险到期时间 = 保险到期时间");
    commit();

    reminder_list* none = open("w_vazarad_daoqi_tixing");
    EXPECT_EQ(none->dw_1->rowCount(), 0);
    EXPECT_EQ(none->st_3->text(), "");
    reminder_list* today = open("w_qiangzhibaoxian_daoqi_tixing");
    EXPECT_EQ(today->dw_1->rowCount(), 1) << "a kind without its row looks at today";
    EXPECT_EQ(today->st_3->text(), "以下车辆保险将在0天内到期：");
    EXPECT_TRUE(dialogs_->shown().empty());

    exec("drop table b_tx");
    commit();
    // The message box appears while the window is opening, so its answer has to be waiting
    // beforehand.
    dialogs_->answerMessageBox(1);
    reminder_list* failed = open("w_nianshen_daoqi_tixing");
    EXPECT_EQ(failed->dw_1->rowCount(), 0);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves the rest of the database's message
    // free to vary between back-ends.
    EXPECT_EQ(dialogs_->shown()[0].text.rfind("数据库错误!", 0), 0u);
}

// Adds fee schedules for two years. YUEFEN1 to YUEFEN3 hold what is due and the matching yishou
// columns hold what was received.
class ArrearsList : public ReminderLists {
  protected:
    void SetUp() override {
        ReminderLists::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 2013: due 300 with 100 received, a -1 marker, more received than due, and a void schedule;
        // 2014: one row.
        exec(
            "insert into CHELIANG_feiyongleixing_guding (chehao, feiyongleixing, YUEFEN1, yuefen1yishou, "
            "YUEFEN2, "
            "yuefen2yishou, YUEFEN3, yuefen3yishou, yearwhich, bz_zuofei) values ('A1', '服务费', 300, 100, "
            "-1, 0, 50, "
            "80, 2013, 0)");
        // B2 owes 10 in the same year as A1, so the void flag is the one thing that can keep it
        // off the list.
        exec(
            "insert into CHELIANG_feiyongleixing_guding (chehao, feiyongleixing, YUEFEN1, yuefen1yishou, "
            "yearwhich, "
            "bz_zuofei) values ('B2', '服务费', 10, 0, 2013, 1)");
        exec(
            "insert into CHELIANG_feiyongleixing_guding (chehao, feiyongleixing, YUEFEN1, yuefen1yishou, "
            "yearwhich, "
            "bz_zuofei) values ('C3', '管理费', 20, 0, 2014, 0)");
        commit();
    }
};

// Unlike the date lists, this one obeys the switch in row 105, and an upper-case 'T' counts as
// off. When it is off or the row is gone, both the list and the caption stay empty.
TEST_F(ArrearsList, OnlyTOrNullListsTheSettingsYear) {
    struct Case {
        const char* change;
        long rows;
        const char* caption;
    };
    // The days column holds a year here. In 2013 the one row is A1, since B2 is void; in 2014 it
    // is C3. The 2014 caption still says 服务费 although C3's fee is 管理费, so the year is the part
    // that changes.
    const Case cases[] = {
        {"update b_tx set io = 't', shu = 2013 where id = 105", 1, "以下是车辆2013服务费欠费列表"},
        {"update b_tx set io = null, shu = 2014 where id = 105", 1, "以下是车辆2014服务费欠费列表"},
        {"update b_tx set io = 'f', shu = 2013 where id = 105", 0, ""},
        {"update b_tx set io = 'T', shu = 2013 where id = 105", 0, ""},
        {"delete from b_tx where id = 105", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        exec(c.change);
        commit();
        reminder_list* w = open("w_car_qianfei_tixing");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->dw_1->rowCount(), c.rows);
        EXPECT_EQ(w->st_3->text(), c.caption);
        EXPECT_EQ(w->cb_1, nullptr);
        vt::Close(w);
        // The last case deletes row 105, so it is rebuilt after each one; an update against a
        // missing row would change nothing and still pass exec.
        exec("delete from b_tx where id = 105");
        exec("insert into b_tx (id, io, shu) values (105, 'f', null)");
        commit();
    }
}

// A -1 marker is no debt and a void schedule owes nothing.
TEST_F(ArrearsList, ArrearsAreDueLessReceivedAndTheTotalsFollowTheRows) {
    exec("update b_tx set io = 't', shu = 2013 where id = 105");
    commit();
    reminder_list* w = open("w_car_qianfei_tixing");
    ASSERT_NE(w, nullptr);
    // find returns 0 when no row matches and a negative number on error, so a positive result is
    // required before it is used as a row number.
    const long a1 = w->dw_1->find("chehao = 'A1'", 1, w->dw_1->rowCount());
    ASSERT_GT(a1, 0);
    EXPECT_EQ(w->dw_1->getItem(a1, "yuefen1qiankuan").toDecimal(), *vt::Decimal::parse("200"));
    EXPECT_EQ(w->dw_1->getItem(a1, "yuefen2qiankuan").toDecimal(), *vt::Decimal::parse("0"));
    EXPECT_EQ(w->dw_1->getItem(a1, "yuefen2").toDecimal(), *vt::Decimal::parse("-1")) << "the marker shows";
    // The total must skip the marker too: with A1 as the one row, a plain sum would give -1
    // instead of 0.
    EXPECT_EQ(w->dw_1->describe("Evaluate('sum(if(yuefen2 = -1, 0, yuefen2) for all)', 1)"), "0");
    EXPECT_EQ(w->dw_1->find("chehao = 'B2'", 1, w->dw_1->rowCount()), 0) << "the void schedule is left out";
    // More received than due gives a negative figure, 50 - 80 = -30; it is not raised to zero.
    EXPECT_EQ(w->dw_1->getItem(a1, "yuefen3qiankuan").toDecimal(), *vt::Decimal::parse("-30"));
    EXPECT_EQ(w->dw_1->describe("Evaluate('sum(yuefen1qiankuan for all)', 1)"), "200.00");
    // setFilter stores the condition and filter applies it, so both calls are needed. With no row
    // left the sum is "0", and it returns to "200.00" once A1 is back, which shows that totals
    // cover the filtered rows.
    w->dw_1->setFilter("chehao = 'none'");
    w->dw_1->filter();
    EXPECT_EQ(w->dw_1->describe("Evaluate('sum(yuefen1qiankuan for all)', 1)"), "0");
    w->dw_1->setFilter("chehao = 'A1'");
    w->dw_1->filter();
    EXPECT_EQ(w->dw_1->describe("Evaluate('sum(yuefen1qiankuan for all)', 1)"), "200.00");
}

// One click runs the whole chain: the filter window supplies the condition, the prompt supplies
// the year, then the list is read and the caption is set from the year typed.
TEST_F(ArrearsList, TheCustomQueryAsksForTheYearAndTheCaptionFollowsIt) {
    exec("update b_tx set io = 't', shu = 2013 where id = 105");
    commit();
    reminder_list* w = open("w_car_qianfei_tixing");
    ASSERT_NE(w, nullptr);

    // A condition some rows meet, over the year typed into the prompt.
    g_filter = "feiyongleixing = '管理费'";
    dialogs_->answerRetrievalArguments(1, {"2014"});
    vt::test::clickButton(w->cb_查询);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "is_year（数值）=2013\n")
        << "prefilled with the year the list shows";
    EXPECT_EQ(column(w, "chehao"), (std::set<std::string>{"C3"}));
    EXPECT_EQ(w->dw_1->getRow(), 1);
    EXPECT_EQ(w->st_3->text(), "以下是车辆2014服务费欠费列表");

    // Cancelled: nothing read, the rows shown stay and so does the caption.
    dialogs_->clear();
    // Answer 0 cancels the prompt. The condition is still in g_filter, so what stops the read here
    // is the cancelled year.
    dialogs_->answerRetrievalArguments(0);
    vt::test::clickButton(w->cb_查询);
    EXPECT_EQ(column(w, "chehao"), (std::set<std::string>{"C3"}));
    EXPECT_EQ(w->st_3->text(), "以下是车辆2014服务费欠费列表");

    // A condition no row meets: the message, then every row of the year again.
    dialogs_->clear();
    // Two dialogs follow one click, so two answers are queued: the prompt takes the first and the
    // message box the second. Afterwards A1 is listed again, so the condition that matched nothing
    // is no longer in force.
    g_filter = "chehao = 'none'";
    dialogs_->answerRetrievalArguments(1, {"2013"});
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_查询);
    ASSERT_EQ(dialogs_->shown().size(), 2u);
    EXPECT_EQ(dialogs_->shown()[1].text, "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！");
    EXPECT_EQ(column(w, "chehao"), (std::set<std::string>{"A1"}));
    EXPECT_EQ(w->st_3->text(), "以下是车辆2013服务费欠费列表");
}

TEST_F(ReminderLists, GroupMessageGoesToTheMembersWindowAndClosingForgetsTheNumbers) {
    const vt::Value today(dt(2026, 3, 30, 9));
    exec("insert into table_车辆登记表 (车牌号码, 电话号码2, 营运证期时间) values ('A1', '13900000001', :d)",
         {today});
    exec("insert into table_车辆登记表 (车牌号码, 电话号码2, 营运证期时间) values ('B2', '13900000002', :d)",
         {today});
    exec("insert into tb_xs_ajhkb (fds_ajbm, 手机号码, fdb_sfjk, fds_yjrq) values ('M1', '', 0, :d)",
         {today});
    commit();

    reminder_list* permits = open("w_yunyingzheng_daoqi_tixing");
    ASSERT_NE(permits, nullptr);
    EXPECT_EQ(permits->cb_1->text(), "[[F7]短信群发");
    vt::test::clickButton(permits->cb_1);
    ASSERT_EQ(g_opened, std::vector<std::string>{"w_sms_yingyunzheng_main"});
    // Comparing lengths lets the two numbers come in either order: each is 11 digits and a
    // semicolon, 24 characters in all.
    EXPECT_EQ(g_numbers.size(), std::string("13900000001;13900000002;").size());
    vt::Close(permits);
    EXPECT_EQ(vt::globals().get("is_电话号码").toString(), "");

    // The mortgage list refuses a row without a number until one is typed into the grid.
    reminder_list* mortgages = open("w_car_anjiehuankuan_daoqi_tixing");
    // This answers the refusal. The count of opened windows then stays at 1, the one left from the
    // permit list.
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(mortgages->cb_1);
    EXPECT_EQ(g_opened.size(), 1u);
    // The number is put into the grid and not the table, so the button has to read the rows on
    // screen. A single number arrives without the trailing semicolon that the permit list adds.
    mortgages->dw_1->setItem(1, "手机号码", vt::Value("13700000009"));
    vt::test::clickButton(mortgages->cb_1);
    EXPECT_EQ(g_opened.back(), "w_sms_anjiedaoqi_main");
    EXPECT_EQ(g_numbers, "13700000009");
}

// Adds no vehicles, so both lists are empty: one refuses to print or export, the other does both.
TEST_F(ReminderLists, PrintAndExportRefuseAnEmptyListExceptTheMaintenanceList) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("erjiwei.xlsx").toStdString();

    reminder_list* guakao = open("w_guakao_daoqi_tixing");
    // One answer for each of the two clicks below, as each refusal shows a message box.
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(guakao->cb_保存);
    vt::test::clickButton(guakao->cb_导入excel);
    ASSERT_EQ(dialogs_->shown().size(), 2u);
    EXPECT_EQ(dialogs_->shown()[0].text, "无数据,不能打印");
    EXPECT_EQ(dialogs_->shown()[1].text, "无数据,不能导出");
    EXPECT_TRUE(g_opened.empty());

    dialogs_->clear();
    vt::globals().set("is_报表标题", vt::Value("运输公司"));
    reminder_list* erjiwei = open("w_erjiwei_daoqi_tixing");
    vt::test::clickButton(erjiwei->cb_保存);
    ASSERT_EQ(g_opened, std::vector<std::string>{"w_printtool"});
    EXPECT_EQ(g_print.str_title_1, "运输公司");
    EXPECT_EQ(g_print.str_title_2, "二级维护到期");
    EXPECT_EQ(g_print.str_title_3, "todaypage");
    // The export first asks for a file name and then shows a message, which is why the saved text
    // is the second dialog. The path lies in the temporary folder, which is deleted with dir at
    // the end of the test.
    dialogs_->answerFileSave(path);
    dialogs_->answerMessageBox(2);
    vt::test::clickButton(erjiwei->cb_导入excel);
    ASSERT_EQ(dialogs_->shown().size(), 2u);
    EXPECT_EQ(dialogs_->shown()[1].text, list_export_saved_text(path));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
}

// One receipt due tomorrow keeps the list from being empty, so the print button goes through to
// the print window.
TEST_F(ReminderLists, TheReceiptListPrintsItsTitleUnderlined) {
    exec(
        "insert into fapiaomingxi (fapiaohao, chehao, qiankuan, bz_zuofei, huankuanriqi) values (1, 'A1', "
        "50, 0, :d)",
        {vt::Value(dt(2026, 3, 31))});
    commit();
    reminder_list* w = open("w_jiaofei_time_tixing");
    vt::test::clickButton(w->cb_保存);
    ASSERT_EQ(g_opened, std::vector<std::string>{"w_printtool"});
    EXPECT_EQ(g_print.str_title_2, "以下是你查询的费用到期数据");
    EXPECT_EQ(g_print.str_underline_1, 1);
    alertdesk_screenshot(*w);
}

// Retrieves three data objects through a DataStore, with no window involved. 0003 is marked 否 and
// 0004 has a plate that no vehicle carries, so neither may appear.
TEST_F(ReminderLists, TheDataObjectsNoWindowNamesRetrieveByName) {
    exec("insert into table_车辆登记表 (车牌号码, 电话号码2, 欠费总数) values ('A1', '139', 500)");
    exec("insert into table_车辆登记表 (车牌号码, 欠费总数) values ('B2', 20)");
    exec(
        "insert into tab_费用登记表 (收费编号, 车牌号, 本次是否欠款, 所欠金额, 费用到期时间) values ('0002', "
        "'A1', '是', 0, :d)",
        {vt::Value(dt(2026, 4, 1))});
    exec(
        "insert into tab_费用登记表 (收费编号, 车牌号, 本次是否欠款, 所欠金额) values ('0001', 'A1', '是', "
        "30)");
    exec(
        "insert into tab_费用登记表 (收费编号, 车牌号, 本次是否欠款, 所欠金额) values ('0003', 'A1', '否', "
        "30)");
    exec(
        "insert into tab_费用登记表 (收费编号, 车牌号, 本次是否欠款, 所欠金额) values ('0004', 'ZZ', '是', "
        "30)");
    commit();
    struct Case {
        const char* name;
        std::vector<vt::Value> args;
        const char* column;
        std::vector<std::string> rows;
    };
    // Rows are listed in the order expected. 0002 was inserted before 0001 but comes after it, and
    // is listed although it owes 0. With 100 as the argument A1 qualifies with 500 and B2 with 20
    // does not. Between the two dates only 0002 has a due date at all.
    const Case cases[] = {
        {"dw_car_qianfei_daoqi_tixing", {vt::Value(0)}, "收费编号", {"0001", "0002"}},
        {"dw_feiyong_daoqi_tixing_new", {vt::Value(100)}, "车牌号码", {"A1"}},
        {"dw_feiyong_daoqi_tixing",
         {vt::Value(dt(2026, 3, 30)), vt::Value(dt(2026, 4, 2))},
         "收费编号",
         {"0002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vt::dw::DataStore list;
        ASSERT_EQ(list.setDataObject(c.name), 1);
        list.setTransObject(db());
        ASSERT_EQ(list.retrieve(c.args), static_cast<long>(c.rows.size())) << list.lastError();
        // Here order counts, unlike in column(): row r, counted from 1, must match element r - 1.
        for (long r = 1; r <= list.rowCount(); ++r)
            EXPECT_EQ(list.getItem(r, c.column).toString(), c.rows[r - 1]);
    }
}

// The reminder lists sit under the vehicle menu, the settings windows under the system menu.
TEST_F(ReminderLists, TheMainMenuOpensEveryReminderListAndSettingsWindow) {
    std::vector<std::pair<std::string, std::string>> expected;
    for (const reminder_list::Member& member : reminder_list::kMembers)
        expected.emplace_back(member.className, "m_car");
    for (const char* name : {"w_b_tx_setup6", "w_b_tx_setup", "w_b_tx_setup2", "w_sys_sms_setup"})
        expected.emplace_back(name, "m_system");
    for (const auto& [name, group] : expected) {
        expectMainMenuOpens({name.c_str()});
        // Entries are matched by class name, so a class that appears in the menu twice must be in
        // the expected group both times.
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
            if (e.className != name) continue;
            EXPECT_EQ(e.group, group) << name;
        }
    }
}

}  // namespace
