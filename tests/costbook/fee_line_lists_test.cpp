// The lists of stored fee bill lines, on both back-ends: every line with its bill header (a line without
// one is never shown), a query that reads the lines again under the chosen filter, and print.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "costbook_test_kit.h"
#include "database_window_fixture.h"
#include "fee_line_lists.h"
#include "held_meanwhile.h"
#include "list_frame.h"
#include "list_standins.h"
#include "register_costbook.h"
#include "schema/schema.h"
#include "text/text.h"
#include "window_actions.h"

namespace {

using list_standins::g_filter;
using list_standins::g_tool;

// Stands in for the windows the lists open with a bill number: notes the number and closes.
inline std::vector<std::string> g_opened;
template <const char* Name>
class BillStandIn : public vt::Window {
  public:
    BillStandIn() {
        setClassName(Name);
        on("open", [this](vt::Args&) {
            g_opened.push_back(std::string(Name) + ":" + openMessage().stringParm);
            vt::Close(this);
        });
    }
};
constexpr char kEditor[] = "w_cheliang_feiyong_dengji_new";
constexpr char kView[] = "w_cheliang_feiyong_dengji_new_view";

// Two bills: SF1 of 湘A00001 with two lines (one audited), SF2 of 湘B00002 with one; line 9 belongs to
// no bill header.
class FeeLineLists : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        bill("SF1", "湘A00001", "张三");
        bill("SF2", "湘B00002", "李四");
        line(1, "SF1", "管理费", "100.25", "0", "1");
        line(2, "SF1", "GPS服务费", "50", "20", "0");
        line(3, "SF2", "管理费", "80", "0", "0");
        line(9, "SF9", "管理费", "5", "0", "0");
        g_opened.clear();
        vt::registerClass<BillStandIn<kEditor>>(kEditor);
        vt::registerClass<BillStandIn<kView>>(kView);
        register_costbook();
        list_standins::install();
        g_filter = nullptr;
        vt::globals().set("is_报表标题", vt::Value("顺达运输"));
    }

    void store(const std::string& sql) {
        ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    void bill(const char* number, const char* plate, const char* owner) {
        store(
            std::string(
                "insert into table_cheliangfeiyong_total (收费编号, 车牌号, 车主姓名, 收费时间) values ('") +
            number + "', '" + plate + "', '" + owner + "', '2026-03-02 10:00:00')");
    }
    // A line of `number`: the fee charged, what was paid of it, its audit state.
    void line(int id, const char* number, const char* fee, const char* charge, const char* paid,
              const char* audited) {
        const std::string c = charge, p = paid;
        store(
            "insert into table_Car_feiyong_detail (id, 收费编号, 费用名称, 收费标准, 应收欠款, 本次应收, "
            "本次实收, 欠款余额, 审核状态) values (" +
            std::to_string(id) + ", '" + number + "', '" + fee + "', " + c + ", 0, " + c + ", " + p + ", " +
            c + " - " + p + ", '" + audited + "')");
    }
    // The line ids the list shows, in ascending order (the list itself asks for no order).
    static std::string ids(vt::DataWindow* dw) {
        std::vector<long long> v;
        for (long r = 1; r <= dw->rowCount(); ++r)
            v.push_back(dw->getItem(r, "table_car_feiyong_detail_id").toInt64());
        std::sort(v.begin(), v.end());
        std::string out;
        for (long long id : v) out += (out.empty() ? "" : ",") + std::to_string(id);
        return out;
    }
    template <class W>
    W* openList(const char* name) {
        vt::Open(name);
        return vt::openInstance<W>(name);
    }
    // Makes the row of line `id` current.
    static void select(list_frame* w, long id) {
        const long row =
            w->dw_1->find("table_car_feiyong_detail_id = " + std::to_string(id), 1, w->dw_1->rowCount());
        ASSERT_GT(row, 0) << id;
        w->dw_1->setRow(row);
    }
    std::string read(const std::string& sql) { return costbook_test::readOne(db(), sql); }
    vt::ScriptedDialogService::Shown click(vt::Control* button, std::initializer_list<int> answers = {1}) {
        return vt::test::clickAnswering(*dialogs_, button, answers);
    }
};

TEST_F(FeeLineLists, TheSearchListReadsEveryLineWithItsBillAgainOnEachQuery) {
    vt::Open("w_cheliang_feiyong_dengji_new_search");
    auto* w = vt::openInstance<list_frame>("w_cheliang_feiyong_dengji_new_search");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "结算登记查询");
    EXPECT_EQ(ids(w->dw_1), "1,2,3");
    EXPECT_EQ(w->dw_1->describe("evaluate('sum(table_car_feiyong_detail_欠款余额 for all)', 1)"), "210.25");
    vt::test::keepScreenshot(*w, "w_cheliang_feiyong_dengji_new_search");

    // A line saved meanwhile by another desk shows on the next query, under the filter chosen.
    line(4, "SF2", "保险费", "300", "300", "0");
    g_filter = "table_cheliangfeiyong_total_车牌号 = '湘B00002'";
    click(w->button("cb_查询"), {});
    EXPECT_EQ(ids(w->dw_1), "3,4");
    EXPECT_EQ(w->dw_1->getRow(), 1);
    // A cancelled dialog reads again and keeps that filter.
    g_filter = nullptr;
    store("delete from table_Car_feiyong_detail where id = 4");
    click(w->button("cb_查询"), {});
    EXPECT_EQ(ids(w->dw_1), "3");

    click(w->cb_保存, {});
    EXPECT_EQ(g_tool.rows, 1);
    EXPECT_EQ(g_tool.title1, "车辆费用信息列表");
    EXPECT_EQ(g_tool.title2, "顺达运输");
    EXPECT_EQ(g_tool.underline1, 1);

    // Nothing found: the message on two lines, then every line without a filter.
    g_filter = "table_car_feiyong_detail_费用名称 = '无此费用'";
    const auto shown = click(w->button("cb_查询"));
    EXPECT_EQ(shown.text, "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！");
    EXPECT_EQ(ids(w->dw_1), "1,2,3");
}

// Years of fee lines queried for an amount as the dialog writes it: the lines of each amount the lists show
// are found, on the embedded database through that amount's index rather than every bill read; an amount
// none reaches finds none.
TEST_F(FeeLineLists, AnAmountIsFoundThroughTheIndexOfItsColumn) {
    constexpr int kLines = 3000;
    std::vector<vt::Value> bills, lines;
    for (int k = 0; k < kLines; ++k) {
        const std::string number = "Y" + std::to_string(k / 3);
        if (k % 3 == 0)
            for (const vt::Value& v : {vt::Value(number), vt::Value("湘C" + std::to_string(k / 3))})
                bills.push_back(v);
        auto amount = [](int cents) { return vt::Value(vt::Dec(std::to_string(cents) + ".5")); };
        for (const vt::Value& v : {vt::Value(100 + k), vt::Value(number), amount(k % 300), amount(k % 100),
                                   amount(k % 60), amount(k % 30), amount(k)})
            lines.push_back(v);
    }
    ASSERT_EQ(db().insertRows("table_cheliangfeiyong_total", {"收费编号", "车牌号"}, bills), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().insertRows("table_Car_feiyong_detail",
                              {"id", "收费编号", "收费标准", "应收欠款", "本次应收", "本次实收", "欠款余额"},
                              lines),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    auto* w = openList<list_frame>("w_cheliang_feiyong_dengji_new_search");
    ASSERT_TRUE(w);
    const struct {
        const char* column;
        std::string filter;
        long found;
    } queries[] = {
        {"收费标准", "> 99999999", 0},       {"收费标准", "= 7.5", kLines / 300},
        {"应收欠款", "= 7.5", kLines / 100}, {"本次应收", "= 7.5", kLines / 60},
        {"本次实收", "= 7.5", kLines / 30},  {"欠款余额", "= 2999.5", 1},
    };
    for (const auto& q : queries) {
        const std::string filter =
            std::string("( table_car_feiyong_detail_") + q.column + " " + q.filter + " )";
        SCOPED_TRACE(filter);
        g_filter = filter.c_str();
        vt::ScriptedDialogService::Shown shown;
        const costbook_test::SentQuery sent = costbook_test::sentQuery(db(), [&] {
            shown = q.found == 0 ? click(w->button("cb_查询")) : click(w->button("cb_查询"), {});
        });
        g_filter = nullptr;
        if (q.found == 0)
            EXPECT_EQ(shown.text, "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！");
        else
            EXPECT_EQ(w->dw_1->rowCount(), q.found);
        ASSERT_FALSE(sent.sql.empty()) << "the query was not given to the database";
        if (!onPostgres()) {
            EXPECT_NE(sent.plan.find(std::string("ix_Car_feiyong_detail_") + q.column), std::string::npos)
                << sent.sql << "\n"
                << sent.plan;
        }
    }
}

TEST_F(FeeLineLists, ModifyOpensTheWholeBillUnlessOneOfItsLinesIsAudited) {
    auto* w = openList<w_cheliang_feiyong_dengji_new_list>("w_cheliang_feiyong_dengji_new_list");
    // Line 2 of SF1 is not audited, but line 1 of its bill is.
    select(w, 2);
    EXPECT_EQ(click(w->button("cb_修改")).text, "该条记录已经审核！不能在修改");
    // SF2 is audited after the list was read: the stored state decides.
    select(w, 3);
    store("update table_Car_feiyong_detail set 审核状态 = '1' where id = 3");
    EXPECT_EQ(click(w->button("cb_修改")).text, "该条记录已经审核！不能在修改");
    store("update table_Car_feiyong_detail set 审核状态 = null where id = 3");
    vt::test::doubleClickRow(w->dw_1,
                             w->dw_1->find("table_car_feiyong_detail_id = 3", 1, w->dw_1->rowCount()));
    EXPECT_EQ(g_opened, std::vector<std::string>{"w_cheliang_feiyong_dengji_new:SF2"});
    // Nothing to modify in an empty list.
    w->dw_1->setFilter("table_car_feiyong_detail_id = 0");
    w->dw_1->filter();
    EXPECT_EQ(click(w->button("cb_修改")).text, "系统没有数据不能修改");
}

TEST_F(FeeLineLists, DeleteTakesTheLineAndTheHeaderOfItsLastLineOnly) {
    store("insert into 应收款表 (车牌号, 增加欠款, 收费编号) values ('湘B00002', 80, 'SF2')");
    store("insert into table_车辆登记表 (登记编号, 车牌号码, 欠费总数) values ('DJ2', '湘B00002', 80.25)");
    auto* w = openList<w_cheliang_feiyong_dengji_new_list>("w_cheliang_feiyong_dengji_new_list");
    vt::test::keepScreenshot(*w, "w_cheliang_feiyong_dengji_new_list");
    click(w->button("cb_4"), {});  // unaudited lines only
    EXPECT_EQ(ids(w->dw_1), "2,3");
    // An audited line is refused before the question, and the list is not read again.
    store("update table_Car_feiyong_detail set 审核状态 = '1' where id = 2");
    select(w, 2);
    EXPECT_EQ(click(w->button("cb_删除")).text, "该条记录已经审核！不能在删除");
    EXPECT_EQ(ids(w->dw_1), "2,3");
    store("update table_Car_feiyong_detail set 审核状态 = '0' where id = 2");
    // No: nothing goes, the list is read again.
    select(w, 2);
    click(w->button("cb_删除"), {2});
    EXPECT_EQ(read("select count(*) from table_Car_feiyong_detail"), "4");
    // One of two lines: the header stays, whatever the filter hides.
    select(w, 2);
    click(w->button("cb_删除"), {1});
    EXPECT_EQ(read("select count(*) from table_cheliangfeiyong_total where 收费编号 = 'SF1'"), "1");
    // The bill's only line: the header goes with it; the ledger and the arrears stay as they were.
    select(w, 3);
    click(w->button("cb_删除"), {1});
    EXPECT_EQ(read("select count(*) from table_cheliangfeiyong_total where 收费编号 = 'SF2'"), "0");
    EXPECT_EQ(read("select count(*) from 应收款表 where 收费编号 = 'SF2'"), "1");
    EXPECT_EQ(read("select 欠费总数 from table_车辆登记表 where 登记编号 = 'DJ2'"), "80.25");
    EXPECT_EQ(ids(w->dw_1), "");
    EXPECT_EQ(click(w->button("cb_删除")).text, "没有数据不能删除");
}

TEST_F(FeeLineLists, ALineAuditedSinceItWasCheckedIsNotDeleted) {
    vt::Transaction& tx = db();
    store("update table_Car_feiyong_detail set 审核状态 = '1' where id = 3");
    EXPECT_EQ(fee_line_delete(tx, 3), fee_line_delete_result::audited);
    tx.rollback();
    EXPECT_EQ(fee_line_delete(tx, 99), fee_line_delete_result::changed) << "a line deleted meanwhile";
    tx.rollback();
    store("update table_Car_feiyong_detail set 审核状态 = null where id = 3");
    EXPECT_EQ(fee_line_delete(tx, 3), fee_line_delete_result::deleted);
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(read("select count(*) from table_cheliangfeiyong_total where 收费编号 = 'SF2'"), "0");
}

// Another desk audits the line while the delete waits for it: nothing goes, and the refusal shows once the
// delete has let go of what it wrote.
TEST_F(FeeLineLists, ALineAnotherDeskAuditsWhileTheDeleteWaitsStays) {
    auto* w = openList<w_cheliang_feiyong_dengji_new_list>("w_cheliang_feiyong_dengji_new_list");
    click(w->button("cb_4"), {});  // unaudited lines only
    select(w, 2);
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("update table_Car_feiyong_detail set 审核状态 = '1' where id = 2"), 0)
        << other.SQLErrText;
    std::string told;
    vt::test::actWhileHeld(other, std::chrono::milliseconds(500), [&] {
        told = click(w->button("cb_删除"), {1, 1}).text;
    });
    EXPECT_EQ(told, "该条记录已经审核！不能在删除");
    EXPECT_EQ(read("select count(*) from table_Car_feiyong_detail where id = 2"), "1");
}

TEST_F(FeeLineLists, AuditAndUnauditEachCommitWithTheirMessage) {
    db().setServerClock(vt::ToDateTime("2026-04-01 08:30:00"));
    vt::globals().set("gs_yhmc", vt::Value("王会计"));
    auto* w = openList<w_cheliang_feiyong_dengji_new_checking>("w_cheliang_feiyong_dengji_new_checking");
    vt::test::keepScreenshot(*w, "w_cheliang_feiyong_dengji_new_checking");
    click(w->button("cb_4"), {});
    EXPECT_EQ(ids(w->dw_1), "2,3");
    select(w, 3);
    EXPECT_EQ(click(w->button("cb_2")).text, "该条记录审核成功！");
    EXPECT_EQ(read("select 审核状态 from table_Car_feiyong_detail where id = 3"), "1");
    EXPECT_EQ(read("select 审核人 from table_Car_feiyong_detail where id = 3"), "王会计");
    EXPECT_EQ(read("select 审核时间 from table_Car_feiyong_detail where id = 3").substr(0, 16),
              "2026-04-01 08:30");
    EXPECT_EQ(ids(w->dw_1), "2") << "the audited line leaves the unaudited list";
    // A line deleted meanwhile: the audit fails and says so.
    select(w, 2);
    store("delete from table_Car_feiyong_detail where id = 2");
    EXPECT_EQ(click(w->button("cb_2")).text, "该条记录审核失败！");
    EXPECT_EQ(click(w->button("cb_3")).text, "该条记录放审核失败！");
    EXPECT_EQ(ids(w->dw_1), "2") << "a failed un-audit does not read the list again";

    click(w->button("cb_1"), {});
    EXPECT_EQ(ids(w->dw_1), "1,3");
    select(w, 3);
    EXPECT_EQ(click(w->button("cb_3")).text, "该条记录放审核成功！");
    EXPECT_EQ(read("select 审核状态 from table_Car_feiyong_detail where id = 3"), "0");
    EXPECT_EQ(read("select 审核人 from table_Car_feiyong_detail where id = 3"), "");
    EXPECT_EQ(read("select 审核时间 from table_Car_feiyong_detail where id = 3"), "null");
    // The bill of a line opens in the view, by the button or a double-click.
    select(w, 1);
    click(w->button("cb_修改"), {});
    EXPECT_EQ(g_opened, std::vector<std::string>{"w_cheliang_feiyong_dengji_new_view:SF1"});

    w->dw_1->setFilter("table_car_feiyong_detail_id = 0");
    w->dw_1->filter();
    EXPECT_EQ(click(w->button("cb_2")).text, "系统没有数据不需要审核");
    EXPECT_EQ(click(w->button("cb_3")).text, "系统没有数据");
    EXPECT_EQ(click(w->button("cb_修改")).text, "系统没有数据不能修改");
}

}  // namespace
