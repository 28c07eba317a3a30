// The windows around the saved collection vouchers, on both back-ends: the collection line list, the
// voiding window (void, restore and purge, each one unit of work with its message after the commit) and
// the daily collection summary, on a small set of vouchers and movements.
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "list_frame.h"
#include "list_standins.h"
#include "main_menu_rows.h"
#include "range_keys.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "sql/transaction.h"
#include "w_chezhu_feiyong_huizong_list.h"
#include "w_shoukuan_zuofei.h"
#include "window/menu.h"

namespace {

using list_standins::g_filter;
using list_standins::g_tool;

// Two vehicles and three vouchers: receipt 1 of 湘A00001 left 300.50 owing (two ordinary lines, one line
// of a fixed monthly fee, the arrears row); receipt 2 of 湘B00002 owes nothing; receipt 3 of 湘A00001 is
// void already, with its void line and void arrears row.
class CollectionWindows : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        store(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 欠费总数) values ('DJ1', "
            "'湘A00001', "
            "'张三', 1000.50)");
        store(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 欠费总数) values ('DJ2', "
            "'湘B00002', "
            "'李四', 0)");
        a_ = vehicle("湘A00001");
        b_ = vehicle("湘B00002");
        const std::string a = std::to_string(a_), b = std::to_string(b_);
        store(
            "insert into fapiaomingxi (fapiaohao, chehao, danganhao, yingfu, shifu, qiankuan, bz_zuofei, "
            "shoukuanriqi) values (1, '湘A00001', " +
            a + ", 400.50, 100, 300.50, 0, '2026-03-02 10:00:00')");
        store(
            "insert into fapiaomingxi (fapiaohao, chehao, danganhao, yingfu, shifu, qiankuan, bz_zuofei, "
            "shoukuanriqi) values (2, '湘B00002', " +
            b + ", 50, 50, 0, 0, '2026-03-02 11:00:00')");
        store(
            "insert into fapiaomingxi (fapiaohao, chehao, danganhao, yingfu, shifu, qiankuan, bz_zuofei, "
            "shoukuanriqi) values (3, '湘A00001', " +
            a + ", 80, 0, 80, 1, '2026-03-01 09:00:00')");
        line(1, 1, a_, 3, "200.25", "2026-03-02 10:00:00");
        line(2, 1, a_, 4, "200.25", "2026-03-02 10:00:00");
        line(3, 1, a_, 1, "0", "2026-03-02 10:00:00", 0, 1);
        line(4, 2, b_, 3, "50", "2026-03-02 11:00:00");
        line(5, 3, a_, 3, "80", "2026-03-01 09:00:00", 1);
        arrears(1, 1, a_, "300.50", 1, "2026-03-02 10:00:00");
        arrears(2, 3, a_, "80", 1, "2026-03-01 09:00:00", 1);
        register_feedesk();
        list_standins::install();
        vt::globals().set("is_报表标题", vt::Value("顺达运输"));
    }

    void store(const std::string& sql) {
        ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    void line(int id, int receipt, int vehicle, int kind, const char* amount, const char* when,
              int zuofei = 0, int guding = 0) {
        store(
            "insert into shoukuan (id, fapiaohao, chehao, danganhao, niandu, yuefen, feiyongleixing, "
            "fukuanleixing, jine, shoukuanriqi, bz_zuofei, bz_guding) values (" +
            std::to_string(id) + ", " + std::to_string(receipt) + ", 'x', " + std::to_string(vehicle) +
            ", 2026, 3, " + std::to_string(kind) + ", 1, " + amount + ", '" + when + "', " +
            std::to_string(zuofei) + ", " + std::to_string(guding) + ")");
    }
    void arrears(int id, int receipt, int vehicle, const char* amount, int kind, const char* when,
                 int zuofei = 0, int huikuan = 0) {
        store(
            "insert into qiankuanmingxi (id, fapiaohao, danganhao, qiankuan, qiankuanleixing, qiankuanriqi, "
            "bz_zuofei, huikuan) values (" +
            std::to_string(id) + ", " + std::to_string(receipt) + ", " + std::to_string(vehicle) + ", " +
            amount + ", " + std::to_string(kind) + ", '" + when + "', " + std::to_string(zuofei) + ", " +
            std::to_string(huikuan) + ")");
    }
    int vehicle(const char* plate) {
        int32_t id = 0;
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(plate)}, {&id});
        db().rollback();
        return id;
    }
    // One value read outside the open unit of work, as text.
    std::string read(const std::string& sql) {
        db().rollback();
        vt::Value v;
        db().selectInto(sql, {}, {&v});
        db().rollback();
        return v.isNull() ? "null" : v.toString();
    }
    // The vehicle's running arrears, with its cents.
    std::string owing(int vehicle) {
        db().rollback();
        vt::Decimal d;
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :id", {vt::Value(vehicle)}, {&d});
        db().rollback();
        return vt::String(vt::Value(d), "0.00");
    }
    // The void flags of a receipt: its row, its lines by id, its arrears rows by id.
    std::string flags(int receipt) {
        const std::string r = std::to_string(receipt);
        std::string out = read("select bz_zuofei from fapiaomingxi where fapiaohao = " + r) + " |";
        db().rollback();
        db().query("select bz_zuofei from shoukuan where fapiaohao = " + r + " order by id", {}, {},
                   [&](const std::vector<vt::Value>& row) {
                       out += " " + row[0].toString();
                       return true;
                   });
        out += " |";
        db().query("select bz_zuofei from qiankuanmingxi where fapiaohao = " + r + " order by id", {}, {},
                   [&](const std::vector<vt::Value>& row) {
                       out += " " + row[0].toString();
                       return true;
                   });
        db().rollback();
        return out;
    }
    static std::string column(vt::DataWindow* dw, const char* name) {
        std::string out;
        for (long r = 1; r <= dw->rowCount(); ++r)
            out += (r > 1 ? "," : "") + dw->getItem(r, name).toString();
        return out;
    }
    template <class W>
    W* open(const char* name) {
        vt::Open(name);
        return vt::openInstance<W>(name);
    }
    // Clicks `button`, answering its message boxes with `answers`; the last box shown, if any.
    vt::ScriptedDialogService::Shown click(vt::Control* button, std::initializer_list<int> answers = {1}) {
        for (int a : answers) dialogs_->answerMessageBox(a);
        const size_t before = dialogs_->shown().size();
        vt::test::clickButton(button);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        return dialogs_->shown().size() == before ? vt::ScriptedDialogService::Shown{}
                                                  : vt::test::lastShown(*dialogs_);
    }

    // Keeps a picture of `w` in the folder VANTOREL_SCREENSHOT names.
    static void screenshot(vt::Window& w, const std::string& name) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }

    int a_ = 0;
    int b_ = 0;
};

TEST_F(CollectionWindows, TheLineListShowsTheLinesInForceAndFiltersWhatItRead) {
    store("insert into shoukuan (id, fapiaohao, jine) values (6, 2, 1)");  // no void flag: not listed
    store("update shoukuan set bz_zuofei = null where id = 6");
    auto* w = open<list_frame>("w_shoukuan_mingxi_list");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "收款明细报表");
    EXPECT_EQ(column(w->dw_1, "id"), "1,2,3,4");
    screenshot(*w, "w_shoukuan_mingxi_list");
    // A line voided meanwhile stays until the list is opened again: the query only filters.
    store("update shoukuan set bz_zuofei = 1 where id = 4");
    g_filter = "jine > 100";
    click(w->button("cb_1"), {});
    EXPECT_EQ(column(w->dw_1, "id"), "1,2");
    EXPECT_EQ(w->dw_1->describe("evaluate('sum(jine for all)', 1)"), "400.50");
    click(w->cb_保存, {});
    EXPECT_EQ(g_tool.rows, 2);
    EXPECT_EQ(g_tool.title1, "顺达运输");
    EXPECT_EQ(g_tool.title2, "收款明细报表");
    EXPECT_EQ(g_tool.underline2, 1);
    // A fixed fee kind is not in the drop-down: its number shows.
    w->dw_1->setFilter("");
    w->dw_1->filter();
    EXPECT_EQ(w->dw_1->describe("evaluate('lookupdisplay(feiyongleixing)', 3)"), "1");
    EXPECT_EQ(w->dw_1->describe("evaluate('lookupdisplay(feiyongleixing)', 1)"), "GPS服务费");
}

TEST_F(CollectionWindows, VoidAndRestoreMoveTheWholeVoucherAndItsArrears) {
    auto* w = open<w_shoukuan_zuofei>("w_shoukuan_zuofei");
    ASSERT_TRUE(w);
    EXPECT_EQ(column(w->dw_1, "fapiaohao"), "1,2");
    screenshot(*w, "w_shoukuan_zuofei");
    // Voided while the void list is shown: the window ends on the list in force.
    vt::test::clickMark(w->rb_2);
    EXPECT_EQ(column(w->dw_1, "fapiaohao"), "3");
    vt::test::typeOver(w->sle_fapiaohao, "1");
    const auto done = click(w->cb_1);
    EXPECT_EQ(done.title, "提示");
    EXPECT_EQ(done.text, "作废成功!");
    EXPECT_EQ(flags(1), "1 | 1 1 0 | 1");  // the fixed fee line stays in force
    EXPECT_EQ(owing(a_), "700.00");
    EXPECT_TRUE(w->rb_1->checked());
    EXPECT_EQ(column(w->dw_1, "fapiaohao"), "2");
    EXPECT_EQ(w->sle_fapiaohao->text(), "1");

    EXPECT_EQ(click(w->cb_2).text, "作废成功!");
    EXPECT_EQ(flags(1), "0 | 0 0 0 | 0");
    EXPECT_EQ(owing(a_), "1000.50");

    // Nothing owing: the receipt and its lines alone.
    vt::test::typeOver(w->sle_fapiaohao, "2");
    EXPECT_EQ(click(w->cb_1).text, "作废成功!");
    EXPECT_EQ(flags(2), "1 | 1 |");
    EXPECT_EQ(owing(b_), "0.00");
}

// The first Tab from 发票号 gives the keyboard to the list, which shows it: its current row framed in the
// highlight colour, as it is not while 发票号 has the keyboard.
TEST_F(CollectionWindows, TheListTabbedToFromTheNumberShowsTheKeyboard) {
    auto* w = open<w_shoukuan_zuofei>("w_shoukuan_zuofei");
    ASSERT_TRUE(w);
    vt::test::activate(*w);
    vt::test::reach(w->sle_fapiaohao);
    vt::DataWindow* dw = w->dw_1;
    ASSERT_GE(dw->getRow(), 1);
    const QColor highlight = dw->canvas()->palette().color(QPalette::Highlight);
    // The second pixel row of the current row's frame, which the dotted mark of a list without the
    // keyboard leaves alone.
    const auto framed = [&] {
        const QImage shown = dw->canvas()->grab().toImage();
        int y = -1;
        for (int at = 0; at < shown.height() && y < 0; ++at)
            if (shown.pixelColor(0, at) == highlight) y = at;
        return y >= 0 && shown.pixelColor(1, y + 1) == highlight && shown.pixelColor(40, y + 1) == highlight;
    };
    EXPECT_FALSE(framed()) << "the list shows the keyboard 发票号 has";
    vt::test::pressTab();
    ASSERT_EQ(w->focusedControl(), dw);
    EXPECT_TRUE(framed()) << "the list with the keyboard shows no focus";
    screenshot(*w, "w_shoukuan_zuofei-list-with-the-keyboard");
}

class m_desk_frame : public vt::Menu {
  public:
    m_desk_frame() {
        setClassName("m_desk_frame");
        addItem("m_work", "收费(&F)")->addItem("m_one", "作废");
    }
};

// A frame with a menu bar and a work area away from the screen's middle, as the program's frame may
// stand: the voiding window opens inside its work area.
class t_desk_frame : public vt::Window {
  public:
    t_desk_frame() {
        setClassName("t_desk_frame");
        setWindowType(vt::WindowType::MDIHelp);
        setTitle("框架");
        move(2000, 1000);
        resize(4000, 2000);
        setMenu(std::make_unique<m_desk_frame>());
    }
};

// The desk placed the voiding window inside the frame's work area as it opened; voiding and restoring
// leave it there, off the frame's menu bar.
TEST_F(CollectionWindows, VoidAndRestoreLeaveTheWindowWhereTheDeskPlacedIt) {
    vt::registerClass<t_desk_frame>("t_desk_frame");
    vt::Window* frame = vt::Open("t_desk_frame").get();
    ASSERT_NE(frame, nullptr);
    vt::test::drain();
    auto* w = open<w_shoukuan_zuofei>("w_shoukuan_zuofei");
    ASSERT_TRUE(w);
    vt::test::drain();
    const QPoint placed = w->widget()->pos();
    const QRect work(frame->area()->mapToGlobal(QPoint(0, 0)), frame->area()->size());
    ASSERT_TRUE(work.contains(w->widget()->frameGeometry().topLeft())) << "opened outside the work area";
    vt::test::typeOver(w->sle_fapiaohao, "1");
    EXPECT_EQ(click(w->cb_1).text, "作废成功!");
    vt::test::drain();
    EXPECT_EQ(w->widget()->pos(), placed) << "the void moved the window";
    EXPECT_EQ(click(w->cb_2).text, "作废成功!");
    vt::test::drain();
    EXPECT_EQ(w->widget()->pos(), placed) << "the restore moved the window";
}

// Years of vouchers: the void list shows its first rows at once and reads on as the clerk pages down;
// a voucher past the rows read is voided by its number meanwhile, a second workstation saves one, and
// what prints is every voucher in force, as a read of all of them at open shows.
TEST_F(CollectionWindows, TheWholeHistoryReadsAsTheClerkPagesDown) {
    constexpr long kMore = 2500;
    std::vector<vt::Value> rows;
    for (long k = 0; k < kMore; ++k)
        for (const vt::Value& v : {vt::Value(100 + k), vt::Value("湘B00002"), vt::Value(long(b_)),
                                   vt::Value(long(k % 3)), vt::Value(0L)})
            rows.push_back(v);
    ASSERT_EQ(
        db().insertRows("fapiaomingxi", {"fapiaohao", "chehao", "danganhao", "yingfu", "bz_zuofei"}, rows), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    const long inForce = kMore + 2;

    auto* w = open<w_shoukuan_zuofei>("w_shoukuan_zuofei");
    ASSERT_TRUE(w);
    vt::dw::DataStore& list = w->dw_1->model();
    ASSERT_TRUE(list.readingOn());
    const long first = list.heldRowCount();
    EXPECT_LT(first, inForce);
    EXPECT_EQ(list.getItem(1, "fapiaohao"), vt::Value(1L));

    vt::test::activate(*w);
    w->dw_1->canvas()->setFocus();
    for (int i = 0; i < 20 && list.heldRowCount() == first; ++i) vt::test::press(Qt::Key_PageDown);
    EXPECT_GT(list.heldRowCount(), first);
    EXPECT_TRUE(list.readingOn());

    // Another workstation saves a voucher while the list reads: the list shows the vouchers as they
    // stood when it was read.
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("insert into fapiaomingxi (fapiaohao, chehao, danganhao, yingfu, bz_zuofei) "
                            "values (5000, '湘B00002', :d, 1, 0)",
                            {vt::Value(long(b_))}),
              0)
        << other.SQLErrText;
    ASSERT_EQ(other.commit(), 0);
    click(w->cb_保存, {});
    EXPECT_EQ(g_tool.rows, inForce);
    EXPECT_FALSE(list.readingOn());

    // Read anew, then a voucher not yet read is voided by its number: the list in force is read again.
    vt::test::clickButton(w->rb_1);
    ASSERT_TRUE(list.readingOn());
    vt::test::typeOver(w->sle_fapiaohao, "690");
    EXPECT_EQ(click(w->cb_1).text, "作废成功!");
    EXPECT_EQ(flags(690), "1 | |");
    EXPECT_EQ(list.find("fapiaohao = 690", 1, list.rowCount()), 0);
    EXPECT_EQ(list.rowCount(), inForce);  // 5000 in, 690 out

    // Closed in the middle of a read.
    vt::test::clickButton(w->rb_1);
    ASSERT_TRUE(list.readingOn());
    vt::Close(w);
    EXPECT_EQ(other.execute("delete from fapiaomingxi where fapiaohao >= 100"), 0) << other.SQLErrText;
    EXPECT_EQ(other.commit(), 0) << other.SQLErrText;
    other.disconnect();
}

TEST_F(CollectionWindows, AVoidThatCannotBeDoneChangesNothing) {
    auto* w = open<w_shoukuan_zuofei>("w_shoukuan_zuofei");
    ASSERT_TRUE(w);
    struct Case {
        const char* number;
        vt::CommandButton* button;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"", w->cb_1, "提醒", "发票号不能为空请输入发票号码"},
        {"", w->cb_2, "提醒", "发票号不能为空请输入发票号码"},
        {"abc", w->cb_1, "提示", "该发票号不存在或已经作废,请核实!"},
        {"9", w->cb_1, "提示", "该发票号不存在或已经作废,请核实!"},
        {"3", w->cb_1, "提示", "该发票号不存在或已经作废,请核实!"},  // void already
        {"1", w->cb_2, "提示", "该发票号不存在或已经作废,请核实!"},  // in force already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.button->name());
        vt::test::typeOver(w->sle_fapiaohao, c.number);
        const auto box = click(c.button);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
    }
    EXPECT_EQ(flags(1), "0 | 0 0 0 | 0");
    EXPECT_EQ(flags(3), "1 | 1 | 1");
    EXPECT_EQ(owing(a_), "1000.50");

    // A statement failing half-way takes back the whole void, and says so.
    store("drop table qiankuanmingxi");
    vt::test::typeOver(w->sle_fapiaohao, "1");
    const auto failed = click(w->cb_1);
    EXPECT_EQ(failed.text, "作废失败!");
    EXPECT_EQ(read("select bz_zuofei from fapiaomingxi where fapiaohao = 1"), "0");
    EXPECT_EQ(owing(a_), "1000.50");
}

TEST_F(CollectionWindows, APurgeDeletesOnlyAVoidVoucherAndKeepsItsFixedFeeLines) {
    store("update shoukuan set fapiaohao = 3, bz_zuofei = 0, bz_guding = 1 where id = 3");
    auto* w = open<w_shoukuan_zuofei>("w_shoukuan_zuofei");
    ASSERT_TRUE(w);
    vt::CommandButton* purge = w->button("cb_查询");
    w->dw_1->setRow(1);
    EXPECT_EQ(click(purge).text, "该条记录未作废！不能在删除");

    vt::test::clickMark(w->rb_2);
    ASSERT_EQ(column(w->dw_1, "fapiaohao"), "3");
    EXPECT_EQ(click(purge, {2}).text, "是否真的删除当前行数据？");  // No
    EXPECT_EQ(flags(3), "1 | 0 1 | 1");
    EXPECT_EQ(column(w->dw_1, "fapiaohao"), "3");

    EXPECT_EQ(click(purge, {1}).title, "注意");  // Yes
    EXPECT_EQ(read("select count(*) from fapiaomingxi where fapiaohao = 3"), "0");
    EXPECT_EQ(read("select count(*) from qiankuanmingxi where fapiaohao = 3"), "0");
    EXPECT_EQ(read("select count(*) from shoukuan where fapiaohao = 3"), "1");  // the fixed fee line
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_EQ(click(purge).text, "没有数据不能删除");
    EXPECT_EQ(owing(a_), "1000.50");
}

// A purge the database fails is told, with the reason, and deletes nothing.
TEST_F(CollectionWindows, APurgeTheDatabaseFailsIsToldAndDeletesNothing) {
    store("update shoukuan set fapiaohao = 3, bz_zuofei = 0, bz_guding = 1 where id = 3");
    auto* w = open<w_shoukuan_zuofei>("w_shoukuan_zuofei");
    ASSERT_TRUE(w);
    vt::test::clickMark(w->rb_2);
    ASSERT_EQ(column(w->dw_1, "fapiaohao"), "3");
    const std::string arrears = read("select count(*) from qiankuanmingxi where fapiaohao = 3");
    db().setWriteFault([](std::string_view sql) {
        return std::string(sql).find("delete from qiankuanmingxi") == 0 ? 547L : 0L;
    });
    const auto failed = click(w->button("cb_查询"), {1, 1});  // Yes, then the failure
    db().setWriteFault(nullptr);
    EXPECT_EQ(failed.text.rfind("数据库错误!\n数据与其他记录不符", 0), 0u) << failed.text;
    EXPECT_EQ(read("select count(*) from fapiaomingxi where fapiaohao = 3"), "1");
    EXPECT_EQ(read("select count(*) from qiankuanmingxi where fapiaohao = 3"), arrears);
    EXPECT_EQ(owing(a_), "1000.50");
}

TEST_F(CollectionWindows, TheMainMenuOpensTheThreeWindows) {
    expectMainMenuOpens({"w_shoukuan_mingxi_list", "w_shoukuan_zuofei", "w_chezhu_feiyong_huizong_list"});
}

class DailySummary : public CollectionWindows {
  protected:
    void SetUp() override {
        CollectionWindows::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Beside the vouchers above (lines of 2026-03-01 and -02): a line late on the end day, one after
        // the range, and the arrears that arose and were repaid.
        line(10, 2, b_, 4, "99.50", "2026-03-03 18:00:00");
        line(11, 2, b_, 4, "1000", "2026-03-04 08:00:00");
        arrears(10, 0, a_, "-80", 2, "2026-03-02 12:00:00");
        arrears(11, 0, a_, "-30.50", 2, "2026-03-02 13:00:00", 0, 1);
        arrears(12, 0, a_, "-500", 2, "2026-03-03 18:45:00");    // after the end time
        arrears(13, 0, a_, "-70", 2, "2026-03-02 12:00:00", 1);  // void
        w = open<w_chezhu_feiyong_huizong_list>("w_chezhu_feiyong_huizong_list");
        ASSERT_TRUE(w);
    }
    void range(const char* start, const char* startTime, const char* end, const char* endTime) {
        vt::test::typeRange(*w->uo_1, start, startTime, end, endTime);
    }
    // The grid's rows as "kind:amount:count", by kind; then the five totals.
    std::string report() {
        std::vector<std::string> rows;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            rows.push_back(w->dw_1->getItem(r, "feiyongleixing").toString() + ":" +
                           w->dw_1->getItem(r, "jine").toString() + ":" +
                           w->dw_1->getItem(r, "danjushu").toString());
        std::sort(rows.begin(), rows.end());
        std::string out;
        for (const std::string& r : rows) out += r + " ";
        for (const char* t : {"t_qiankuan", "t_huanqiankuan_xianjin", "t_huanqiankuan_huikuan", "t_shifu"})
            out += std::string("| ") + w->dw_1->describe(std::string(t) + ".text") + " ";
        return out;
    }
    w_chezhu_feiyong_huizong_list* w = nullptr;
};

TEST_F(DailySummary, SumsTheDaysInForceAndAddsTheCashRepaid) {
    EXPECT_EQ(click(w->uo_cb_3).text, "无打印数据");
    range("2026-03-01", "00:00:00", "2026-03-03", "18:30:00");
    click(w->uo_cb_1, {});
    // fee 3: 200.25 + 50; fee 4: 200.25 + 99.50 (late on the end day); fee 1 (fixed) 0; the void line of
    // receipt 3 not at all. New arrears 300.50; cash 80; remitted 30.50, shown only.
    // Received: 550 - 300.50 + 80.
    EXPECT_EQ(report(), "1:0.00:1 3:250.25:2 4:299.75:2 | 300.50 | 80 | 30.50 | 329.50 ");
    EXPECT_EQ(w->w_end, vt::ToDateTime("2026-03-03 18:30:00"));
    EXPECT_EQ(w->dw_1->describe("t_title.text"), "顺达运输收款日报表");
    EXPECT_EQ(w->dw_1->describe("t_date.text"), "2026年03月01日-2026年03月03日");
    screenshot(*w, "w_chezhu_feiyong_huizong_list");

    // A start after 00:00:00 drops the start day's collections and new arrears; repayments are compared
    // with their time.
    range("2026-03-02", "08:00:00", "2026-03-03", "18:30:00");
    click(w->uo_cb_1, {});
    EXPECT_EQ(report(), "4:99.50:1 | 0 | 80 | 30.50 | 179.50 ");

    click(w->uo_cb_3, {});
    EXPECT_EQ(g_tool.opened, 1);
    EXPECT_EQ(g_tool.title1, "收款日报表");
    EXPECT_EQ(g_tool.title2, "顺达运输");
    EXPECT_EQ(g_tool.underline1, 1);
}

TEST_F(DailySummary, AnEmptyRangeGivesOneEmptyRowAndAnInvertedOneChangesNothing) {
    range("2026-04-01", "00:00:00", "2026-04-30", "23:59:59");
    click(w->uo_cb_1, {});
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(report(), ":: | 0 | 0 | 0 | 0 ");
    range("2026-03-05", "00:00:00", "2026-03-01", "23:59:59");
    EXPECT_EQ(click(w->uo_cb_1).text, "开始时间大于结束时间!");
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->describe("t_date.text"), "2026年04月01日-2026年04月30日");
}

}  // namespace
