// The reminder board on a database: what each page lists for the window of days of its kind (both ends of
// the window, the last instant of its last day included), the kinds switched off, the settled debts left
// out, and the buttons of a page driven as the clerk drives them.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "expiry_form.h"
#include "host_globals.h"
#include "host_services.h"
#include "list_export.h"
#include "list_standins.h"
#include "platform/platform.h"
#include "program_window_fixture.h"
#include "register_alertdesk.h"
#include "register_annualroll.h"
#include "register_coreframe.h"
#include "register_enrolbook.h"
#include "register_expirywork.h"
#include "schema/schema.h"
#include "w_note_message.h"

namespace {

using list_standins::g_filter;
using list_standins::g_tool;

// What the messaging stand-in was handed last.
struct Handed {
    int opened = 0;
    std::string window, numbers;
    long count = -1;
};
Handed g_sms;

// A messaging window of the host: notes its class and the two globals it was opened with.
class w_sms_stand_in : public vt::Window {
  public:
    explicit w_sms_stand_in(std::string name) {
        setClassName(name);
        on("open", [this, name](vt::Args&) {
            g_sms.opened++;
            g_sms.window = name;
            g_sms.numbers = vt::globals().get("is_电话号码").toString();
            g_sms.count = vt::globals().get("is_shoujicount").toInt64();
            vt::Close(this);
        });
    }
};

// The vehicles: every due date of the register at one instant, against the server date 2024-03-10 and
// seven days ahead. Three of them fall in the window.
struct Vehicle {
    const char* number;
    const char* plate;
    const char* phone;
    const char* due;
};
const Vehicle kVehicles[] = {
    {"DJ005", "湘A00005", "13800000005", "2024-03-12 08:00:00"},
    {"DJ001", "湘A00001", "13800000001", "2024-03-10 00:00:00"},  // the window's first instant
    {"DJ002", "湘A00002", "13800000002", "2024-03-17 23:59:30"},  // late on its last day
    {"DJ003", "湘A00003", "13800000003", "2024-03-18 00:00:00"},  // the day after
    {"DJ004", "湘A00004", "13800000004", "2024-03-09 23:59:59"},  // the day before
};

// Index of a page in tab order.
enum PageIndex {
    kCommercial,
    kCompulsory,
    kPermit,
    kInspection,
    kReceipts,
    kMaintenance,
    kOwnerLoans,
    kCarLoans,
    kAffiliation,
    kManagementFees
};

class NoteMessage : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(data_.isValid());
        folder_ = vt::applicationFolder();
        vt::setApplicationFolder(data_.path().toStdString());
        pinClocks(vt::ToDateTime("2024-03-10 10:30:00"));
        for (const Vehicle& v : kVehicles) {
            const std::string d = std::string("'") + v.due + "'";
            store(std::string(
                      "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 电话号码2, 保险到期时间, "
                      "强险到期时间, 营运证期时间, 年审到期时间, 二级维护到期时间, 挂靠到期时间) values ('") +
                  v.number + "', '" + v.plate + "', '车主', '" + v.phone + "', " + d + ", " + d + ", " + d +
                  ", " + d + ", " + d + ", " + d + ")");
        }
        // Promised repayments: one owed, one voided, one settled, one outside the window.
        store(
            "insert into fapiaomingxi (fapiaohao, chehao, yingfu, shifu, qiankuan, bz_zuofei, huankuanriqi) "
            "values (1, '湘A00001', 300, 200, 100, 0, '2024-03-11 00:00:00')");
        store(
            "insert into fapiaomingxi (fapiaohao, chehao, yingfu, shifu, qiankuan, bz_zuofei, huankuanriqi) "
            "values (2, '湘A00002', 300, 200, 100, 1, '2024-03-11 00:00:00')");
        store(
            "insert into fapiaomingxi (fapiaohao, chehao, yingfu, shifu, qiankuan, bz_zuofei, huankuanriqi) "
            "values (3, '湘A00003', 300, 300, 0, 0, '2024-03-11 00:00:00')");
        store(
            "insert into fapiaomingxi (fapiaohao, chehao, yingfu, shifu, qiankuan, bz_zuofei, huankuanriqi) "
            "values (4, '湘A00004', 300, 200, 100, 0, '2024-03-20 00:00:00')");
        // Owner-loan instalments: one due, one repaid, one voided.
        store(
            "insert into cheliang_haikuanjihua_mingxi (id, chehao, qihao, jine, jihuahaikuanriqi, bz_zuofei, "
            "bz_yihaikuan, mobil) values (1, '湘A00001', 1, 500, '2024-03-15 00:00:00', 0, 0, "
            "'13900000001')");
        store(
            "insert into cheliang_haikuanjihua_mingxi (id, chehao, qihao, jine, jihuahaikuanriqi, bz_zuofei, "
            "bz_yihaikuan, mobil) values (2, '湘A00001', 2, 500, '2024-03-15 00:00:00', 0, 1, "
            "'13900000001')");
        store(
            "insert into cheliang_haikuanjihua_mingxi (id, chehao, qihao, jine, jihuahaikuanriqi, bz_zuofei, "
            "bz_yihaikuan, mobil) values (3, '湘A00001', 3, 500, '2024-03-15 00:00:00', 1, 0, "
            "'13900000001')");
        // Car-loan instalments: one due, one paid.
        store(
            "insert into tb_xs_ajhkb (fds_ajqs, fds_yjrq, fdn_yjje, fdb_sfjk, 客户名称, 手机号码) "
            "values ('1', '2024-03-16 00:00:00', 800, 0, '客户', '13700000001')");
        store(
            "insert into tb_xs_ajhkb (fds_ajqs, fds_yjrq, fdn_yjje, fdb_sfjk, 客户名称, 手机号码) "
            "values ('2', '2024-03-16 00:00:00', 800, 1, '客户', '13700000001')");
        // The yearly plans: two of 2024, one of 2023.
        store(
            "insert into cheliang_feiyongleixing_guding_year (danganhao, chehao, feiyongleixing, yearwhich, "
            "zongjine, yishoujine) values (1, '湘A00001', '1', 2024, 1200, 200)");
        store(
            "insert into cheliang_feiyongleixing_guding_year (danganhao, chehao, feiyongleixing, yearwhich, "
            "zongjine, yishoujine) values (2, '湘A00002', '1', 2024, 1200, 1200)");
        store(
            "insert into cheliang_feiyongleixing_guding_year (danganhao, chehao, feiyongleixing, yearwhich, "
            "zongjine, yishoujine) values (3, '湘A00003', '1', 2023, 1200, 0)");
        store("update b_tx set shu = 7 where id <> 105");
        store("update b_tx set io = 't', shu = 2024 where id = 105");

        vt::globals().set("is_报表标题", vt::Value("运输公司"));
        register_coreframe();
        register_alertdesk();
        register_annualroll();  // the yearly arrears page's data object
        list_standins::install();
        for (const w_note_message::Page& p : w_note_message::kPages) {
            if (!p.smsWindow || vt::classes().contains(p.smsWindow)) continue;
            const std::string name = p.smsWindow;
            vt::classes().add(name, [name] { return std::make_unique<w_sms_stand_in>(name); });
        }
        g_sms = {};
    }
    void TearDown() override {
        ProgramWindowTest::TearDown();
        if (!folder_.empty()) vt::setApplicationFolder(folder_);
    }

    void store(const std::string& sql) {
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }

    w_note_message* board() {
        vt::Open("w_note_message");
        return vt::openInstance<w_note_message>("w_note_message");
    }

    static std::vector<long> rowCounts(const w_note_message& w) {
        std::vector<long> counts;
        for (size_t i = 0; i < w_note_message::kPages.size(); ++i) counts.push_back(w.list(i)->rowCount());
        return counts;
    }

    // Shows a page and clicks one of its buttons, answering its message boxes with `answers`; the last box
    // shown, if any.
    vt::ScriptedDialogService::Shown click(w_note_message& w, size_t page, const char* name,
                                           std::initializer_list<int> answers = {}) {
        for (int a : answers) dialogs_->answerMessageBox(a);
        const size_t before = dialogs_->shown().size();
        vt::test::clickTab(w.tab_1, static_cast<int>(page) + 1);
        vt::CommandButton* b = w.button(page, name);
        EXPECT_TRUE(b) << name;
        if (b) vt::test::clickButton(b);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        if (dialogs_->shown().size() == before) return {};
        return vt::test::lastShown(*dialogs_);
    }

    // Keeps a picture of the board showing page `page` in the folder VANTOREL_SCREENSHOT names.
    static void screenshot(w_note_message& w, size_t page, const std::string& name) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::clickTab(w.tab_1, static_cast<int>(page) + 1);
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }

    QTemporaryDir data_;
    std::string folder_;
};

TEST_F(NoteMessage, OpensOnTheFirstPageWithEveryListRetrieved) {
    w_note_message* w = board();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "个人提醒");
    EXPECT_EQ(w->tab_1->selectedTab(), 1);
    EXPECT_EQ(w->tab_1->pages()[0]->text(), "商险到期提醒");
    EXPECT_EQ(w->retrievals(), 10);
    // Each date list holds what falls due from today 00:00:00 to the very end of the seventh day after;
    // a voided or settled receipt, a repaid owner-loan instalment and a paid car-loan instalment are no
    // reminders; the fee page lists the plans of the configured year.
    EXPECT_EQ(rowCounts(*w), (std::vector<long>{3, 3, 3, 3, 1, 3, 1, 1, 3, 2}));
    EXPECT_EQ(w->list(kReceipts)->getItem(1, "fapiaohao").toInt64(), 1);
    EXPECT_EQ(w->list(kManagementFees)->getItem(1, "qiankuanjine").toString(), "1000.00");
    // Pages 5 and 10 hand no numbers over.
    for (size_t i = 0; i < w_note_message::kPages.size(); ++i) {
        const bool sms = i != kReceipts && i != kManagementFees;
        EXPECT_EQ(w->tab_1->pages()[i]->controls().size(), sms ? 5u : 4u) << i;
    }
    screenshot(*w, kCommercial, "w_note_message");
    screenshot(*w, kReceipts, "w_note_message_receipts");
    screenshot(*w, kManagementFees, "w_note_message_fees");

    // Nothing is read again while the board is open: a new due date shows only after reopening.
    store("update table_车辆登记表 set 保险到期时间 = '2024-03-11 00:00:00' where 车牌号码 = '湘A00003'");
    vt::test::clickTab(w->tab_1, 2);
    vt::test::clickTab(w->tab_1, 1);
    EXPECT_EQ(w->list(kCommercial)->rowCount(), 3);
    vt::test::closeDiscarding(w);
    vt::test::drain();
    w = board();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->list(kCommercial)->rowCount(), 4);
}

// The lists read on connections of their own only when those see what this desk sees: with a change of
// its own not yet committed, the board reads on the desk's connection and lists it. Another desk's
// change not yet committed is not listed, and the board does not wait for it.
TEST_F(NoteMessage, TheBoardListsWhatTheDeskSeesAndNotAnotherDesksUncommittedWork) {
    const std::string due =
        "update table_车辆登记表 set 保险到期时间 = '2024-03-11 00:00:00' where 车牌号码 = ";
    ASSERT_EQ(db().execute(due + "'湘A00003'"), 0) << db().SQLErrText;
    w_note_message* w = board();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->retrievals(), 10);
    EXPECT_EQ(w->list(kCommercial)->rowCount(), 4) << "the desk's own change is listed";
    vt::test::closeDiscarding(w);
    vt::test::drain();
    db().rollback();

    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute(due + "'湘A00004'"), 0) << other.SQLErrText;
    w = board();
    ASSERT_TRUE(w);
    EXPECT_EQ(rowCounts(*w), (std::vector<long>{3, 3, 3, 3, 1, 3, 1, 1, 3, 2}))
        << "every list read at once, without the other desk's change";
    vt::test::closeDiscarding(w);
    vt::test::drain();
    other.rollback();
}

TEST_F(NoteMessage, OperatingPermitListKeepsItsColumns) {
    w_note_message* w = board();
    ASSERT_TRUE(w);
    vt::dw::DataStore& m = w->list(kPermit)->model();
    const std::vector<std::string> columns = {"车主姓名",  "性别",     "所在区域", "车牌号码", "营运证期时间",
                                              "电话号码2", "联系电话", "车辆分类", "营运证号", "车架号",
                                              "发动机号",  "车辆类型", "厂牌类型", "核定吨数", "车身颜色",
                                              "燃料",      "车主地址"};
    ASSERT_EQ(m.describe("DataWindow.Column.Count"), std::to_string(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(m.describe("#" + std::to_string(i + 1) + ".Name"), columns[i]) << i;
    // Left to right, with the heading and width each shows; no cell takes typing.
    struct Shown {
        const char* column;
        const char* heading;
        int width;
    };
    const Shown shown[] = {
        {"车主姓名", "车主姓名", 347},         {"性别", "性别", 160},
        {"所在区域", "所在区域", 626},         {"车牌号码", "车牌号码", 430},
        {"营运证期时间", "营运证期时间", 677}, {"联系电话", "固定电话", 553},
        {"电话号码2", "手机号码", 768},        {"车辆分类", "车辆分类", 466},
        {"营运证号", "营运证号", 1134},        {"车架号", "车架号", 768},
        {"发动机号", "发动机号", 768},         {"车辆类型", "车辆类型", 768},
        {"厂牌类型", "厂牌类型", 480},         {"核定吨数", "核定吨数", 347},
        {"车身颜色", "车身颜色", 311},         {"燃料", "燃料", 297},
        {"车主地址", "车主地址", 1865},
    };
    int left = -1;
    for (const Shown& c : shown) {
        SCOPED_TRACE(c.column);
        const std::string col = c.column;
        EXPECT_EQ(m.describe(col + "_t.text"), c.heading);
        EXPECT_EQ(m.describe(col + ".width"), std::to_string(c.width));
        EXPECT_EQ(m.describe(col + ".tabsequence"), "32766");
        const int x = std::stoi(m.describe(col + ".x"));
        EXPECT_GT(x, left);
        left = x;
    }
    EXPECT_EQ(m.describe("营运证期时间.format"), "[shortdate] [time]");
    EXPECT_EQ(m.describe("DataWindow.Detail.Height"), "76");
    EXPECT_EQ(m.describe("车辆分类.coltype"), "char(255)");
    screenshot(*w, kPermit, "w_note_message_permit");
}

TEST_F(NoteMessage, SettingsRowDecidesWhatEachPageLists) {
    struct Case {
        const char* name;
        const char* sql;
        std::vector<long> counts;
    };
    const Case cases[] = {
        {"commercial insurance switched off",
         "update b_tx set io = 'f' where id = 101",
         {0, 3, 3, 3, 1, 3, 1, 1, 3, 2}},
        {"a flag other than exactly t is off",
         "update b_tx set io = 'T' where id = 108",
         {3, 0, 3, 3, 1, 3, 1, 1, 3, 2}},
        {"row 104 serves receipts and owner loans",
         "update b_tx set io = 'f' where id = 104",
         {3, 3, 3, 3, 0, 3, 0, 1, 3, 2}},
        {"a null flag is on", "update b_tx set io = NULL where id = 106", {3, 3, 3, 3, 1, 3, 1, 1, 3, 2}},
        {"fees switched off", "update b_tx set io = 'f' where id = 105", {3, 3, 3, 3, 1, 3, 1, 1, 3, 0}},
        {"another year", "update b_tx set shu = 2023 where id = 105", {3, 3, 3, 3, 1, 3, 1, 1, 3, 1}},
        {"0 days: today only", "update b_tx set shu = 0 where id = 103", {3, 3, 3, 1, 1, 3, 1, 1, 3, 2}},
        {"negative days: nothing", "update b_tx set shu = -1 where id = 102", {3, 3, 0, 3, 1, 3, 1, 1, 3, 2}},
        {"no days: nothing", "update b_tx set shu = NULL where id = 107", {3, 3, 3, 3, 1, 3, 1, 1, 0, 2}},
        {"a missing row: today only", "delete from b_tx where id = 109", {3, 3, 3, 3, 1, 3, 1, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store("delete from b_tx");
        for (long id = 101; id <= 111; ++id)
            store("insert into b_tx (id, io, shu) values (" + std::to_string(id) + ", 't', " +
                  (id == 105 ? "2024" : "7") + ")");
        store(c.sql);
        w_note_message* w = board();
        ASSERT_TRUE(w);
        EXPECT_EQ(rowCounts(*w), c.counts);
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
}

TEST_F(NoteMessage, PrintHandsTheShownListToThePrintTool) {
    store("update b_tx set io = 'f' where id in (101, 106)");
    w_note_message* w = board();
    ASSERT_TRUE(w);
    EXPECT_EQ(click(*w, kCommercial, "cb_4", {1}).text, "无数据,不能打印");
    EXPECT_EQ(g_tool.opened, 0);

    click(*w, kReceipts, "cb_14");
    EXPECT_EQ(g_tool.opened, 1);
    EXPECT_EQ(g_tool.rows, 1);
    EXPECT_EQ(g_tool.title1, "运输公司");
    EXPECT_EQ(g_tool.title2, "以下是你查询的费用到期数据");
    EXPECT_EQ(g_tool.title3, "todaypage");
    EXPECT_EQ(g_tool.underline1, 1);

    vt::globals().set("is_报表标题", vt::Value("新标题"));
    click(*w, kAffiliation, "cb_26");
    EXPECT_EQ(g_tool.title1, "新标题");
    EXPECT_EQ(g_tool.title2, "以下是你查询的车辆挂靠到期提醒");
    EXPECT_EQ(g_tool.underline1, 0);

    // The maintenance page hands an empty list over all the same.
    click(*w, kMaintenance, "cb_17");
    EXPECT_EQ(g_tool.opened, 3);
    EXPECT_EQ(g_tool.rows, 0);
    EXPECT_EQ(g_tool.title2, "二级维护到期");
}

TEST_F(NoteMessage, ExportSavesTheShownRowsOfEveryPage) {
    store("update b_tx set io = 'f' where id in (101, 106)");
    w_note_message* w = board();
    ASSERT_TRUE(w);
    EXPECT_EQ(click(*w, kCommercial, "cb_2", {1}).text, "无数据,不能导出");

    // The affiliation page exports like every other page.
    const std::string path = data_.filePath("guakao.xls").toStdString();
    dialogs_->answerFileSave(path);
    EXPECT_EQ(click(*w, kAffiliation, "cb_27", {2}).text,
              list_export_saved_text(data_.filePath("guakao.xlsx").toStdString()));
    EXPECT_TRUE(QFileInfo::exists(data_.filePath("guakao.xlsx")));

    // The maintenance page saves an empty list as its headers.
    dialogs_->answerFileSave(data_.filePath("erjiwei.xlsx").toStdString());
    EXPECT_EQ(click(*w, kMaintenance, "cb_18", {2}).text,
              list_export_saved_text(data_.filePath("erjiwei.xlsx").toStdString()));
    EXPECT_TRUE(QFileInfo::exists(data_.filePath("erjiwei.xlsx")));
}

TEST_F(NoteMessage, FilterNarrowsOnePageAndTheHandOverTakesOnlyItsRows) {
    w_note_message* w = board();
    ASSERT_TRUE(w);
    g_filter = "车牌号码 = '湘Z99999'";
    const auto shown = click(*w, kAffiliation, "cb_33", {1});
    EXPECT_EQ(shown.text, "没有找到指定条件内容！\r\n现在重新显示所有内容！");
    EXPECT_EQ(shown.title, "提示");
    EXPECT_EQ(w->list(kAffiliation)->rowCount(), 3);

    g_filter = "车牌号码 <> '湘A00002'";
    EXPECT_TRUE(click(*w, kAffiliation, "cb_33").text.empty());
    EXPECT_EQ(w->list(kAffiliation)->rowCount(), 2);
    EXPECT_EQ(w->list(kAffiliation)->getRow(), 1);
    EXPECT_EQ(w->list(kCommercial)->rowCount(), 3);

    click(*w, kAffiliation, "cb_28");
    EXPECT_EQ(g_sms.window, "w_sms_guakao_main");
    EXPECT_EQ(g_sms.numbers, "13800000005;13800000001;");
    EXPECT_EQ(g_sms.count, 2);
}

TEST_F(NoteMessage, HandOverGathersTheNumbersAfreshForThePagesWindow) {
    w_note_message* w = board();
    ASSERT_TRUE(w);
    // The affiliation list runs by registration number: DJ001, DJ002, DJ005.
    for (int round = 0; round < 2; ++round) {
        click(*w, kAffiliation, "cb_28");
        EXPECT_EQ(g_sms.opened, round + 1);
        EXPECT_EQ(g_sms.numbers, "13800000005;13800000002;13800000001;");
        EXPECT_EQ(g_sms.count, 3);
    }
    struct Case {
        size_t page;
        const char* button;
        const char* window;
        const char* numbers;
    };
    const Case cases[] = {
        {kCompulsory, "cb_7", "w_sms_vazarad_main", nullptr},
        {kPermit, "cb_10", "w_sms_yingyunzheng_main", nullptr},
        {kOwnerLoans, "cb_22", "w_sms_qianfei_main", "13900000001"},
        {kCarLoans, "cb_25", "w_sms_jiaofei_time_main", "13700000001"},
    };
    for (const Case& c : cases) {
        click(*w, c.page, c.button);
        EXPECT_EQ(g_sms.window, c.window);
        if (c.numbers) {
            EXPECT_EQ(g_sms.numbers, c.numbers);
        }
    }

    // A row without a number stops the hand-over.
    const int opened = g_sms.opened;
    w->list(kInspection)->setItem(2, "电话号码2", vt::Value(""));
    EXPECT_EQ(click(*w, kInspection, "cb_13", {1}).text,
              "资料列表中有电话号码为空，请填写电话号码后再发送短信!");
    EXPECT_EQ(g_sms.opened, opened);
}

// The start-up box is created hidden and nothing shows it, so no clerk ticks it: its script is run by its
// clicked event, with the box's state after a click.
TEST_F(NoteMessage, StartUpBoxClickedEventWritesTheOptionTheHostReads) {
    w_note_message* w = board();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->cbx_1->visible());
    EXPECT_FALSE(w->cbx_1->checked());
    for (const bool ticked : {true, false}) {
        w->cbx_1->setChecked(ticked);
        w->cbx_1->triggerEvent("clicked");
        EXPECT_EQ(vt::setting(vt::kReminderBoardAtStart), ticked ? "1" : "0");
    }
    // Neither the labels nor the close button need more than their settings.
    EXPECT_FALSE(w->shl_1->visible());
    EXPECT_FALSE(w->shl_2->visible());
    vt::test::clickButton(w->cb_1);
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_note_message"));
}

// Settings that cannot be read are reported once for the whole board, not once per page; a list whose read
// fails does not count as retrieved.
TEST_F(NoteMessage, AFailedReadIsReportedOnceAndCountsAsNoList) {
    store("drop table tb_xs_ajhkb");
    dialogs_->answerMessageBox(1);  // the list's database error
    w_note_message* w = board();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->retrievals(), 9) << "the car-loan list could not be read";
    vt::Close(w);
    vt::test::drain();
    db().rollback();  // the failed read ended nothing

    store("drop table b_tx");
    const size_t before = dialogs_->shown().size();
    dialogs_->answerMessageBox(1);
    w = board();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->retrievals(), 0);
    std::vector<std::string> texts;
    for (size_t i = before; i < dialogs_->shown().size(); ++i) texts.push_back(dialogs_->shown()[i].text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("数据库错误!", 0), 0u) << texts[0];
}

// Another desk holds the vehicle register past the wait limit while the board opens: the six vehicle
// lists wait for it together, once, and the clerk is told once; the other lists are filled, and nothing
// of the program waits inside a transaction afterwards.
TEST_F(NoteMessage, ALockHeldPastTheLimitIsToldOnceForTheWholeBoard) {
    if (vt::test::databaseUnderTest() != vt::test::Db::PostgreSQL)
        GTEST_SKIP() << "a table another connection holds against reads is the server's";
    const std::chrono::milliseconds limit = vt::lockWaitLimit();
    vt::setLockWaitLimit(std::chrono::milliseconds(1000));
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("lock table table_车辆登记表 in access exclusive mode"), 0) << other.SQLErrText;
    const size_t before = dialogs_->shown().size();
    dialogs_->answerMessageBox(1);
    w_note_message* w = board();
    vt::setLockWaitLimit(limit);
    other.rollback();
    ASSERT_TRUE(w);
    std::vector<std::string> texts;
    for (size_t i = before; i < dialogs_->shown().size(); ++i) texts.push_back(dialogs_->shown()[i].text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("数据库正忙!"), std::string::npos) << texts[0];
    EXPECT_EQ(w->retrievals(), 4);
    EXPECT_EQ(rowCounts(*w), (std::vector<long>{0, 0, 0, 0, 1, 0, 1, 1, 0, 2}));
    EXPECT_EQ(vt::test::connectionsWaitingInTransaction(), 0);
    vt::test::closeDiscarding(w);
    vt::test::drain();
}

// A vehicle whose expiry the clerk handled leaves the board when it is opened again.
TEST_F(NoteMessage, AVehicleWhosePermitWasHandledLeavesTheBoard) {
    register_enrolbook();
    register_expirywork();
    vt::globals().set("gs_userid", vt::Value("01"));
    vt::globals().set("gs_yhmc", vt::Value("张三"));
    w_note_message* w = board();
    ASSERT_TRUE(w);
    const auto plates = [](const w_note_message& b) {
        std::vector<std::string> out;
        for (long row = 1; row <= b.list(kPermit)->rowCount(); ++row)
            out.push_back(b.list(kPermit)->getItem(row, "车牌号码").toString());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(plates(*w), (std::vector<std::string>{"湘A00001", "湘A00002", "湘A00005"}));

    auto* form = vt::OpenWithParm("w_car_yingyunzheng_daoqi_chuli", str_nv_cardaoqi_chuli{"湘A00005", "new"})
                     .as<expiry_form>();
    ASSERT_TRUE(form);
    EXPECT_EQ(
        vt::test::typeIntoCell(form->dw_1, 1, "新营运证到期时间", vt::test::digitsOf("2025-03-12 08:00:00")),
        1);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(form->cb_3);
    vt::test::drain();
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据保存成功！");
    EXPECT_EQ(plates(*w), (std::vector<std::string>{"湘A00001", "湘A00002", "湘A00005"}))
        << "the open board keeps what it retrieved";

    vt::test::closeDiscarding(w);
    vt::test::drain();
    w = board();
    ASSERT_TRUE(w);
    EXPECT_EQ(plates(*w), (std::vector<std::string>{"湘A00001", "湘A00002"}));
    EXPECT_EQ(w->list(kAffiliation)->rowCount(), 3) << "its other reminders stay";
}

}  // namespace
