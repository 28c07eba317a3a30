// The query and report dialogs on one small register, accident log and fee book, on both back-ends:
// each report lists exactly the rows of the range (bounds included, live vehicles, no null dates, one fee
// name), its total equals what its rows add up to, the range and empty-result messages, the print
// hand-over, the preset periods that end at the moment of the query, and the member-card dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "host_globals.h"
#include "main_menu_rows.h"
#include "picker_report.h"
#include "range_report.h"
#include "register_tallydesk.h"
#include "report_fixture.h"
#include "schema/schema.h"
#include "str_printtool.h"
#include "testkit.h"
#include "text/text.h"
#include "window_fixture.h"

namespace {

using vt::test::dt;
using vt::test::ReportTest;

struct Listed {
    const char* report;
    const char* feeName;            // empty: a report without a pick list
    const char* keyColumn;          // identifies a row
    std::vector<std::string> keys;  // the rows listed, as a set (in order where `ordered`)
    const char* total;  // "count": compute_1 counts the non-null plates; "sum": it adds up the claims
    bool ordered = false;
};

const std::vector<Listed> kListed = {
    {"w_car_guakao_jilu_search", "", "登记编号", {"V1", "V2", "V3"}, ""},
    {"w_car_vazarad_daoqi_search", "", "登记编号", {"V1", "V2", "V3"}, "count"},
    {"w_car_nianshen_daoqi_search", "", "登记编号", {"V1", "V2", "V3"}, "count"},
    {"w_car_yingyunzheng_daoqi_search", "", "登记编号", {"V1", "V2", "V3"}, "count"},
    {"w_car_qiangzhi_vazarad_daoqi_search", "", "登记编号", {"V1", "V2", "V3"}, "count"},
    {"w_car_shigu_time_search", "", "事故编号", {"A1", "A2", "A3"}, "sum", true},
    // due by the line's next payment date; lines without a bill header never appear
    {"w_car_feiyong_daoqi_search", "管理费", "table_car_feiyong_detail_id", {"1", "5"}, ""},
    // arrears: bills of the period, balance 0 or more (0 included, negative left out)
    {"w_car_feiyong_qiankuan_search", "管理费", "table_car_feiyong_detail_id", {"1", "3"}, ""},
    // income: every line of the bills of the period, whatever its audit state
    {"w_car_feiyong_shouru_search", "管理费", "table_car_feiyong_detail_id", {"1", "2", "3"}, ""},
    {"w_car_feiyong_shouru_search", "保险费", "table_car_feiyong_detail_id", {"4"}, ""},
};

TEST_F(ReportTest, EachReportListsExactlyTheRowsOfTheRangeAndItsTotalIsTheirSum) {
    fillBooks();
    for (const Listed& c : kListed) {
        SCOPED_TRACE(std::string(c.report) + " " + c.feeName);
        range_report* w = open(c.report);
        ASSERT_NE(w, nullptr);
        if (*c.feeName) pickName(*w, c.feeName);
        setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
        vt::test::clickButton(w->uo_cb_1);
        shot(*w, c.report);
        std::vector<std::string> keys;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            keys.push_back(vt::Trim(w->dw_1->getItem(r, c.keyColumn).toString()));
        if (!c.ordered) std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keys);

        const std::string total = w->dw_1->describe("Evaluate('compute_1', 1)");
        if (std::string(c.total) == "count") {
            long plates = 0;
            for (long r = 1; r <= w->dw_1->rowCount(); ++r)
                plates += !w->dw_1->getItem(r, "车牌号码").isNull();
            EXPECT_EQ(total, std::to_string(plates));
            EXPECT_EQ(plates, 2) << "a vehicle without a plate is listed but not counted";
        } else if (std::string(c.total) == "sum") {
            vt::Decimal sum;
            for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
                const vt::Value v = w->dw_1->getItem(r, "理赔金额");
                if (!v.isNull()) sum = sum + v.toDecimal();
            }
            EXPECT_EQ(vt::Decimal::parse(total), sum) << total;
            EXPECT_EQ(sum, *vt::Decimal::parse("300.75"));
        } else {
            EXPECT_EQ(total, "!") << "no total line";
        }
        vt::Close(w);
        vt::test::drain();
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(ReportTest, TheRangeIsCheckedAndAnEmptyResultSaysSoOnceTheProgressWindowHasClosed) {
    fillBooks();
    range_report* w = open("w_car_nianshen_daoqi_search");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowCount(), 0) << "nothing is read at open";

    setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
    vt::test::clickButton(w->uo_cb_1);
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    EXPECT_EQ(progressTexts(), (std::vector<std::string>{"正在统计数据..."}));

    // An inverted range is refused and the grid keeps its rows; the range read stays in w_start, w_end.
    setRange(*w, dt(2024, 4, 2), dt(2024, 4, 1, 23, 59, 59));
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_1);
    EXPECT_EQ(lastMessage(), "提示|开始时间大于结束时间!");
    shot(*w, "w_car_nianshen_daoqi_search_inverted");
    EXPECT_EQ(w->dw_1->rowCount(), 3);
    EXPECT_EQ(w->w_start, dt(2024, 4, 2));
    EXPECT_EQ(progressTexts().size(), 1u) << "nothing was retrieved";

    // A start equal to the end is accepted and both bounds are inclusive to the second.
    setRange(*w, dt(2024, 3, 1), dt(2024, 3, 1));
    vt::test::typeOver(w->uo_1->em_2, "00:00:00");
    vt::test::clickButton(w->uo_cb_1);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(vt::Trim(w->dw_1->getItem(1, "登记编号").toString()), "V1");

    // A range holding nothing empties the grid and says so after the progress window has gone.
    setRange(*w, dt(2023, 1, 1), dt(2023, 1, 31, 23, 59, 59));
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_1);
    EXPECT_EQ(lastMessage(), "提示信息|无此范围统计数据！");
    EXPECT_TRUE(lastMessageAfterProgress());
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_FALSE(vt::isOpen("w_message"));
}

// A preset period ends at the moment of the query: a permit expiring later today is missing from
// "本日" and found with "自定义", whose day ends at 23:59:59.
TEST_F(ReportTest, APresetPeriodEndsAtTheMomentOfTheQuery) {
    fillBooks();
    exec("update table_车辆登记表 set 营运证期时间 = '2024-03-15 16:00:00' where 登记编号 = 'V3'");
    exec("update table_车辆登记表 set 营运证期时间 = '2024-03-15 08:00:00' where 登记编号 = 'V1'");
    range_report* w = open("w_car_yingyunzheng_daoqi_search");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->uo_1->ddlb_section->text(), "本日");
    vt::test::clickButton(w->uo_cb_1);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(vt::Trim(w->dw_1->getItem(1, "登记编号").toString()), "V1");
    EXPECT_EQ(w->w_end, dt(2024, 3, 15, 10, 0, 0));

    w->uo_1->ddlb_section->selectItem("自定义", 0);
    w->uo_1->of_set_section("自定义");
    vt::test::clickButton(w->uo_cb_1);
    EXPECT_EQ(w->dw_1->rowCount(), 2);
    EXPECT_EQ(w->w_end, dt(2024, 3, 15, 23, 59, 59));
}

struct PrintCase {
    const char* report;
    const char* title1;  // "*" stands for the operator's report title
    const char* title2;
    int underline1;
};

TEST_F(ReportTest, PrintHandsTheGridItselfToThePrintToolWithTheReportsTitles) {
    fillBooks();
    vt::globals().set("is_报表标题", vt::Value("示范运输公司"));
    const PrintCase cases[] = {
        {"w_car_guakao_jilu_search", "*", "挂靠登记报表-按挂靠日期", 0},
        {"w_car_shigu_time_search", "*", "你查询的以下车辆发生事故", 0},
        {"w_car_vazarad_daoqi_search", "*", "以下车辆保险将要到期", 0},
        {"w_car_nianshen_daoqi_search", "*", "以下车辆年审将要到期", 0},
        {"w_car_yingyunzheng_daoqi_search", "*", "以下车辆营运证将要到期", 0},
        {"w_car_qiangzhi_vazarad_daoqi_search", "*", "以下车辆保险将要到期", 0},
        {"w_car_feiyong_daoqi_search", "*", "费用到期-按到期时间查询", 0},
        {"w_car_feiyong_qiankuan_search", "*", "车辆欠款信息", 0},
        {"w_car_feiyong_shouru_search", "*", "车辆交费收入报表", 1},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.report);
        range_report* w = open(c.report);
        ASSERT_NE(w, nullptr);
        dialogs().answerMessageBox(1);
        vt::test::clickButton(w->uo_cb_3);
        EXPECT_EQ(lastMessage(), "提示|无打印数据") << "nothing to print before a query";
        EXPECT_TRUE(printed().empty());

        if (auto* p = dynamic_cast<picker_report*>(w)) pickName(*p, "管理费");
        setRange(*w, dt(2024, 1, 1), dt(2024, 12, 31, 23, 59, 59));
        vt::test::clickButton(w->uo_cb_1);
        ASSERT_GT(w->dw_1->rowCount(), 0);
        vt::test::clickButton(w->uo_cb_3);
        ASSERT_EQ(printed().size(), 1u);
        const str_printtool& r = printed().front();
        EXPECT_EQ(r.str_dw.get(), w->dw_1);
        EXPECT_EQ(r.str_title_1, std::string(c.title1) == "*" ? "示范运输公司" : c.title1);
        EXPECT_EQ(r.str_title_2, c.title2);
        EXPECT_EQ(r.str_title_3, "todaypage");
        EXPECT_EQ(r.str_underline_1, c.underline1);
        EXPECT_EQ(r.str_underline_2 + r.str_underline_3, 0);
        EXPECT_EQ(r.str_align_3, 3);
        EXPECT_EQ(r.unallow_field + r.add_getrow_width, 0);
        EXPECT_FALSE(r.add_getrow || r.allow_add_getrow);
        printed().clear();
        vt::Close(w);
        vt::test::drain();
    }
}

// Every report dialog has its one row in the main menu, and a click on it opens the dialog.
TEST_F(ReportTest, EveryReportOpensFromItsMainMenuItem) {
    expectMainMenuOpens({"w_car_guakao_jilu_search", "w_car_shigu_time_search", "w_car_vazarad_daoqi_search",
                         "w_car_nianshen_daoqi_search", "w_car_yingyunzheng_daoqi_search",
                         "w_car_qiangzhi_vazarad_daoqi_search", "w_car_feiyong_daoqi_search",
                         "w_car_feiyong_qiankuan_search", "w_car_feiyong_shouru_search",
                         "w_member_card_outmoney_search", "w_member_card_states_search"});
}

}  // namespace
