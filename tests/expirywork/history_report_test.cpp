// The date-range reports of past expiry handlings on both back-ends: each kind reached from the main menu
// lists the handlings stamped within the range (both bounds included) and hands them to the print tool;
// a start after the end is refused and keeps the grid; an empty range says so once the progress window
// has gone, and a read that fails is the database's report alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "m_main.h"
#include "register_expirywork.h"
#include "report_fixture.h"
#include "text/text.h"

namespace {

using vt::test::dt;

struct Kind {
    const char* report;
    const char* table;
    const char* stamp;  // the handling time the range applies to
    const char* title;
    const char* printTitle;
};
const Kind kKinds[] = {
    {"w_car_vazarad_daoqi_chuli_report", "table_保险历史记录表", "录入时间", "保险到期历史查询",
     "车辆保险到期历史信息"},
    {"w_car_yingyunzheng_daoqi_chuli_report", "table_营运证到期历史表", "操作时间", "营运证到期历史查询",
     "营运证到期历史"},
    {"w_car_nianshen_daoqi_chuli_report", "table_年审历史记录表", "操作时间", "年审到期历史查询",
     "年审到期处理报表"},
    {"w_car_erjiweihu_daoqi_chuli_report", "table_二级维护历史表", "登记时间", "二级维护到期历史查询",
     "二级维护到期历史信息列表"},
    {"w_car_guakao_daoqi_chuli_report", "table_挂靠到期历史表", "操作时间", "挂靠到期历史查询",
     "挂靠登记报表-按挂靠日期"},
};

class HistoryReport : public vt::test::ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_expirywork();
    }
    // H1 on the first second of March, H2 on its last, H3 and H4 a second outside, H5 unstamped.
    void fill(const Kind& k) {
        for (const auto& [no, when] :
             std::vector<std::pair<const char*, const char*>>{{"H3", "'2024-02-29 23:59:59'"},
                                                              {"H1", "'2024-03-01 00:00:00'"},
                                                              {"H5", "NULL"},
                                                              {"H2", "'2024-03-31 23:59:59'"},
                                                              {"H4", "'2024-04-01 00:00:00'"}})
            exec(std::string("insert into ") + k.table + " (编号, 车牌号, " + k.stamp + ") values ('" + no +
                 "', '辽A00001', " + when + ")");
        ASSERT_EQ(db().commit(), 0);
    }
    static std::vector<std::string> numbers(range_report& w) {
        std::vector<std::string> out;
        for (long r = 1; r <= w.dw_1->rowCount(); ++r)
            out.push_back(vt::Trim(w.dw_1->getItem(r, "编号").toString()));
        std::sort(out.begin(), out.end());
        return out;
    }
    static void query(range_report& w) { vt::test::clickButton(w.uo_cb_1); }
};

TEST_F(HistoryReport, EachKindFromTheMenuListsTheHandlingsOfTheRangeAndPrintsThem) {
    vt::globals().set("is_报表标题", vt::Value("示范运输公司"));
    vt::m_main menu;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.report);
        fill(k);
        bool found = false;
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries())
            if (e.className == std::string(k.report)) {
                found = true;
                menu.item(std::string(e.item))->click();
            }
        ASSERT_TRUE(found);
        vt::test::drain();
        auto* w = vt::openInstance<range_report>(k.report);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->title(), k.title);
        EXPECT_EQ(w->st_3->text(), std::string(k.title) + "-按变更日期");
        EXPECT_EQ(w->dw_1->rowCount(), 0) << "nothing is read at open";

        setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
        query(*w);
        EXPECT_EQ(numbers(*w), (std::vector<std::string>{"H1", "H2"}));
        if (k.report == kKinds[2].report) shot(*w, k.report);

        vt::test::clickButton(w->uo_cb_3);
        ASSERT_FALSE(printed().empty());
        const str_printtool& p = printed().back();
        EXPECT_EQ(p.str_title_1, "示范运输公司");
        EXPECT_EQ(p.str_title_2, k.printTitle);
        EXPECT_EQ(p.str_title_3, "todaypage");
        EXPECT_EQ(p.str_underline_1 + p.str_underline_2 + p.str_underline_3, 0);
        EXPECT_EQ(p.str_align_3, 3);
        vt::Close(w);
        vt::test::drain();
    }
    EXPECT_EQ(printed().size(), 5u);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(HistoryReport, TheInspectionGridShowsTheInspectionDatesBeforeTheDueDates) {
    range_report* w = open("w_car_nianshen_daoqi_chuli_report");
    ASSERT_NE(w, nullptr);
    const auto x = [&](const char* column) {
        return std::stol(w->dw_1->describe(std::string(column) + ".X"));
    };
    EXPECT_LT(x("车主姓名"), x("原年审时间"));
    EXPECT_LT(x("新年审时间"), x("原年审到期时间"));
    EXPECT_LT(x("新年审到期时间"), x("操作员"));
}

TEST_F(HistoryReport, ARefusedRangeKeepsTheGridAndOnlyAnEmptyReadSaysNoData) {
    const Kind& k = kKinds[4];
    fill(k);
    range_report* w = open(k.report);
    ASSERT_NE(w, nullptr);
    setRange(*w, dt(2024, 3, 31, 23, 59, 59), dt(2024, 3, 31, 23, 59, 59));
    query(*w);
    EXPECT_EQ(numbers(*w), (std::vector<std::string>{"H2"})) << "equal bounds";

    // Later by the time of day alone: refused before anything is read.
    setRange(*w, dt(2024, 3, 31, 12, 0, 1), dt(2024, 3, 31, 12, 0, 0));
    dialogs().answerMessageBox(1);
    query(*w);
    EXPECT_EQ(lastMessage(), "提示|开始时间大于结束时间!");
    EXPECT_EQ(progressTexts().size(), 1u);
    EXPECT_EQ(w->dw_1->rowCount(), 1);

    setRange(*w, dt(2023, 1, 1), dt(2023, 1, 31, 23, 59, 59));
    dialogs().answerMessageBox(1);
    query(*w);
    EXPECT_EQ(lastMessage(), "提示信息|无此范围统计数据！");
    EXPECT_TRUE(lastMessageAfterProgress());
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_EQ(progressTexts().back(), "正在统计数据...");

    // A read the database refuses is its own report, not "no data".
    int reported = 0;
    vt::setDbErrorDefault([&reported](vt::DataWindow&, long, long) -> long {
        ++reported;
        return 1;
    });
    exec(std::string("drop table ") + k.table);
    ASSERT_EQ(db().commit(), 0);
    const size_t boxes = dialogs().shown().size();
    query(*w);
    vt::setDbErrorDefault(nullptr);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(dialogs().shown().size(), boxes);
    EXPECT_FALSE(vt::isOpen("w_message"));
}

}  // namespace
