// The lists of stored fee bill lines, on both back-ends: every line with its bill header (a line without
// one is never shown), a query that reads the lines again under the chosen filter, and print.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../presswork/list_standins.h"
#include "database_window_fixture.h"
#include "list_frame.h"
#include "register_costbook.h"
#include "schema/schema.h"
#include "window_actions.h"

namespace {

using list_standins::g_filter;
using list_standins::g_tool;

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

}  // namespace
