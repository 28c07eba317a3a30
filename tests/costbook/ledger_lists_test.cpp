// The arrears and ledger lists on both back-ends: which vehicles each arrears list shows, with their
// numbers and totals under a query; the ledger lists oldest movement first, deleting exactly the row shown
// (also among identical rows), keeping the query's filter, refusing on an empty list, and changing nothing
// else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "clerk_keys.h"
#include "costbook_test_kit.h"
#include "database_window_fixture.h"
#include "list_frame.h"
#include "list_standins.h"
#include "register_costbook.h"
#include "row_guard.h"
#include "schema/schema.h"
#include "text/text.h"
#include "window_actions.h"

namespace {

using list_standins::g_filter;
using list_standins::g_tool;
using vt::Dec;

class LedgerLists : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        register_costbook();
        list_standins::install();
        vt::globals().set("is_报表标题", vt::Value("顺达运输"));
    }
    void store(const std::string& sql) {
        ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    void vehicle(const char* plate, const char* owner, const char* arrears, const char* state = "正常") {
        store(
            std::string(
                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 欠费总数, 车辆状态) values ('") +
            plate + "', '" + plate + "', '" + owner + "', " + arrears + ", '" + state + "')");
    }
    list_frame* open(const char* name) {
        vt::Open(name);
        return vt::openInstance<list_frame>(name);
    }
    // A column of every row shown, joined by commas.
    static std::string column(list_frame* w, const char* name) {
        std::string out;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            const vt::Value v = w->dw_1->getItem(r, name);
            out += (r > 1 ? "," : "") + (v.isNull() ? std::string("-") : vt::Trim(vt::String(v)));
        }
        return out;
    }
    static vt::Decimal total(list_frame* w, const char* compute) {
        return Dec(w->dw_1->describe(std::string("evaluate('") + compute + "', 1)"));
    }
    std::string read(const std::string& sql) { return costbook_test::readOne(db(), sql); }
    vt::ScriptedDialogService::Shown click(vt::Control* button, std::initializer_list<int> answers = {1}) {
        return vt::test::clickAnswering(*dialogs_, button, answers);
    }
};

TEST_F(LedgerLists, TheArrearsListsSplitTheVehiclesBySignWithTheirCents) {
    vehicle("湘A1", "甲", "0.01");
    vehicle("湘A2", "乙", "1234.56", "已注销");
    vehicle("湘A3", "丙", "0");
    vehicle("湘A4", "丁", "-0.01");
    vehicle("湘A5", "戊", "-200.10", "已报停");
    vehicle("湘A6", "己", "-3");

    list_frame* owed = open("w_cheliang_feiyong_yingshou_list");
    ASSERT_TRUE(owed);
    EXPECT_EQ(owed->title(), "应收款列表");
    g_filter = nullptr;
    click(owed->button("cb_1"), {});  // a cancelled query reads again
    EXPECT_EQ(column(owed, "车牌号码"), "湘A1,湘A2");
    EXPECT_EQ(total(owed, "compute_1"), Dec("1234.57"));
    EXPECT_EQ(owed->dw_1->describe("evaluate('compute_1', 1)"), "1234.57");
    vt::test::keepScreenshot(*owed, "w_cheliang_feiyong_yingshou_list");

    list_frame* owing = open("w_cheliang_feiyong_yingfu_list");
    ASSERT_TRUE(owing);
    EXPECT_EQ(column(owing, "车牌号码"), "湘A4,湘A5,湘A6");
    EXPECT_EQ(total(owing, "compute_1"), Dec("-203.11"));
    vt::test::keepScreenshot(*owing, "w_cheliang_feiyong_yingfu_list");
    // The row numbers and the total follow a query; what the database changed meanwhile shows.
    store("update table_车辆登记表 set 欠费总数 = -50 where 车牌号码 = '湘A6'");
    g_filter = "欠费总数 < -1";
    click(owing->button("cb_1"), {});
    EXPECT_EQ(column(owing, "车牌号码"), "湘A5,湘A6");
    EXPECT_EQ(owing->dw_1->describe("evaluate('compute_2', 2)"), "2");
    EXPECT_EQ(total(owing, "compute_1"), Dec("-250.10"));
    // Display only: a typed value never reaches the total or a print.
    vt::test::typeIntoCell(owing->dw_1, 1, "欠费总数", "100");
    EXPECT_EQ(total(owing, "compute_1"), Dec("-250.10"));
    click(owing->cb_保存, {});
    EXPECT_EQ(g_tool.title1, "应付款列表");
    EXPECT_EQ(g_tool.title2, "顺达运输");
    EXPECT_EQ(g_tool.rows, 2);
    // Nothing found: the message, then every vehicle again.
    g_filter = "欠费总数 < -1000";
    EXPECT_EQ(click(owing->button("cb_1")).text,
              "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！");
    EXPECT_EQ(owing->dw_1->rowCount(), 3);
}

// One ledger design, two tables: the receivables with its growth and fall, the payables with negative
// amounts.
struct LedgerCase {
    const char* window;
    const char* table;
    const char* up;
    const char* down;
    const char* balance;
    const char* sign;
    const char* heading;
};

class LedgerDelete : public LedgerLists, public ::testing::WithParamInterface<LedgerCase> {};

TEST_P(LedgerDelete, ExactlyTheRowShownGoesAndNothingElse) {
    const LedgerCase& c = GetParam();
    const std::string s = c.sign;
    auto row = [&](const char* plate, const char* fee, const char* up, const char* down, const char* when) {
        const std::string amount = up ? std::string(up) : std::string(down);
        store(std::string("insert into ") + c.table + " (车主姓名, 车牌号, 期初余额, 摘要, " +
              (up ? c.up : c.down) + ", " + c.balance + ", 记录时间, 收费编号) values ('张三', '" + plate +
              "', 0, '" + fee + "', " + s + amount + ", " + s + amount + ", '" + when + "', 'SF1')");
    };
    row("湘A1", "管理费", "100", nullptr, "2026-03-02 10:00:00");
    row("湘A1", "管理费", "100", nullptr, "2026-03-02 10:00:00");  // the same movement twice
    row("湘A2", "GPS服务费", nullptr, "30.5", "2026-01-05 09:00:00");
    row("湘A1", "保险费", "7.25", nullptr, "2026-05-01 12:00:00");
    vehicle("湘A1", "张三", "88.88");

    list_frame* w = open(c.window);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->st_1->text(), c.heading);
    EXPECT_EQ(w->dw_1->describe(std::string(c.balance) + "_t.text"), "期末余额");
    EXPECT_EQ(column(w, "摘要"), "GPS服务费,管理费,管理费,保险费") << "oldest first";
    EXPECT_EQ(column(w, c.down), s + "30.50,-,-,-");
    EXPECT_EQ(total(w, "compute_1"), Dec(s + "207.25"));
    EXPECT_EQ(total(w, "compute_2"), Dec(s + "30.5"));
    vt::test::keepScreenshot(*w, c.window);

    // Right after opening the first row is current; No deletes nothing but reads again.
    store(std::string("insert into ") + c.table + " (摘要, " + c.up + ", 记录时间) values ('新增', " + s +
          "1, '2026-06-01 00:00:00')");
    click(w->button("cb_删除"), {2});
    EXPECT_EQ(w->dw_1->rowCount(), 5);
    // Of two identical rows exactly one goes; the totals shrink by it.
    g_filter = "摘要 = '管理费'";
    click(w->button("cb_1"), {});
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    w->dw_1->setRow(2);
    EXPECT_EQ(click(w->button("cb_删除")).text, "是否真的删除当前行数据？");
    EXPECT_EQ(column(w, "摘要"), "管理费") << "the filter stays over the rows read again";
    EXPECT_EQ(total(w, "compute_1"), Dec(s + "100"));
    EXPECT_EQ(read(std::string("select count(*) from ") + c.table), "4");
    EXPECT_EQ(Dec(read("select 欠费总数 from table_车辆登记表")), Dec("88.88")) << "no arrears move";
    // A row gone meanwhile: the delete writes nothing, says so, and the list shows what is stored.
    store(std::string("delete from ") + c.table + " where 摘要 = '管理费'");
    EXPECT_EQ(click(w->button("cb_删除"), {1, 1}).text, kRowChangedText);
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_EQ(click(w->button("cb_删除")).text, "没有数据不能删除");
    EXPECT_EQ(read(std::string("select count(*) from ") + c.table), "3");
}

// Years of movements: the list reads a page at a time as the clerk scrolls, oldest first (a movement
// without a time before all), and its totals are those of every movement once the last is read.
TEST_P(LedgerDelete, YearsOfMovementsShowOldestFirstAsTheClerkScrolls) {
    const LedgerCase& c = GetParam();
    constexpr int kRows = 2500;
    std::vector<vt::Value> rows;
    struct Movement {
        bool timed;
        int day, k;
    };
    std::vector<Movement> order;
    for (int k = 0; k < kRows; ++k) {
        const int day = k * 37 % 300;
        const bool timed = k % 10 != 0;
        for (const vt::Value& v :
             {vt::Value("m" + std::to_string(k)), vt::Value(Dec(std::string(c.sign) + "2")),
              timed ? vt::Value(vt::DateTime(vt::ToDate("2026-01-01").addDays(day), vt::ToTime("10:00:00")))
                    : vt::Value()})
            rows.push_back(v);
        order.push_back({timed, day, k});
    }
    ASSERT_EQ(db().insertRows(c.table, {"摘要", c.up, "记录时间"}, rows), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    std::stable_sort(order.begin(), order.end(), [](const Movement& a, const Movement& b) {
        return std::pair(a.timed, a.timed ? a.day : 0) < std::pair(b.timed, b.timed ? b.day : 0);
    });
    std::string expected;
    for (const Movement& m : order) expected += (expected.empty() ? "m" : ",m") + std::to_string(m.k);

    list_frame* w = open(c.window);
    ASSERT_TRUE(w);
    vt::dw::DataStore& list = w->dw_1->model();
    ASSERT_TRUE(list.readingOn());
    const long first = list.heldRowCount();
    EXPECT_LT(first, kRows);
    EXPECT_EQ(list.getItem(1, "摘要"), vt::Value("m0"));
    vt::test::activate(*w);
    w->dw_1->canvas()->setFocus();
    for (int i = 0; i < 40 && list.heldRowCount() == first; ++i) vt::test::press(Qt::Key_PageDown);
    EXPECT_GT(list.heldRowCount(), first);
    EXPECT_EQ(column(w, "摘要"), expected);
    EXPECT_EQ(total(w, "compute_1"), Dec(std::string(c.sign) + std::to_string(2 * kRows)));
}

// Years of movements queried for an amount as the dialog writes it: the movements of each amount the list
// shows are found, on the embedded database through that amount's index rather than every movement read
// in the order of days; an amount none reaches finds none, says so and shows the first movements again.
TEST_P(LedgerDelete, AnAmountIsFoundThroughTheIndexOfItsColumn) {
    const LedgerCase& c = GetParam();
    constexpr int kRows = 4000;
    std::vector<vt::Value> rows;
    for (int k = 0; k < kRows; ++k) {
        auto amount = [&](int cents) { return vt::Value(Dec(c.sign + std::to_string(cents) + ".25")); };
        for (const vt::Value& v :
             {vt::Value("m" + std::to_string(k)), amount(k % 400), amount(k % 100), amount(k % 50), amount(k),
              vt::Value(vt::DateTime(vt::ToDate("2017-01-01").addDays(k), vt::ToTime("10:00:00")))})
            rows.push_back(v);
    }
    ASSERT_EQ(db().insertRows(c.table, {"摘要", "期初余额", c.up, c.down, c.balance, "记录时间"}, rows), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    list_frame* w = open(c.window);
    ASSERT_TRUE(w);
    const std::string s = c.sign;
    const struct {
        std::string column, oper, amount;
        long found;
    } queries[] = {
        {"期初余额", ">", "99999999", 0},     {"期初余额", "=", s + "7.25", kRows / 400},
        {c.up, "=", s + "7.25", kRows / 100}, {c.down, "=", s + "7.25", kRows / 50},
        {c.balance, "=", s + "3999.25", 1},
    };
    for (const auto& q : queries) {
        const std::string filter = "( " + q.column + " " + q.oper + " " + q.amount + " )";
        SCOPED_TRACE(filter);
        g_filter = filter.c_str();
        vt::ScriptedDialogService::Shown shown;
        const costbook_test::SentQuery sent = costbook_test::sentQuery(
            db(), [&] { shown = q.found == 0 ? click(w->button("cb_1")) : click(w->button("cb_1"), {}); });
        g_filter = nullptr;
        if (q.found == 0) {
            EXPECT_EQ(shown.text, "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！");
            EXPECT_EQ(w->dw_1->getItem(1, "摘要"), vt::Value("m0"));
        } else {
            std::string expected;
            for (long r = 0; r < q.found; ++r) expected += (r ? "," : "") + q.amount;
            EXPECT_EQ(column(w, q.column.c_str()), expected);
        }
        ASSERT_FALSE(sent.sql.empty()) << "the query was not given to the database";
        if (!onPostgres()) {
            EXPECT_NE(sent.plan.find("ix_" + std::string(c.table) + "_" + q.column), std::string::npos)
                << sent.sql << "\n"
                << sent.plan;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ledgers, LedgerDelete,
    ::testing::Values(LedgerCase{"w_cheliang_feiyong_yingshou_new_list", "应收款表", "增加欠款", "减少欠款",
                                 "应收余额", "", "应收款对账列表"},
                      LedgerCase{"w_cheliang_feiyong_yingfu_new_list", "应付款表", "增加付款", "减少付款",
                                 "应付余额", "-", "应付款对账列表"}),
    [](const ::testing::TestParamInfo<LedgerCase>& i) {
        return std::string(i.index == 0 ? "Receivables" : "Payables");
    });

}  // namespace
