// The yearly plans on both back-ends: the plan window's proposal and save, the query window, and the batch
// generation of a year.
#include <gtest/gtest.h>

#include "annual_fixture.h"
#include "clerk_keys.h"
#include "plate_typed_over.h"
#include "row_guard.h"
#include "schedule_window.h"
#include "text/text.h"
#include "w_dueroll_auto_setting.h"
#include "w_dueroll_chaxun_year.h"
#include "w_dueroll_year_add.h"

namespace {

using annual::AnnualTest;
using vt::Value;

std::string amount(vt::DataWindow* dw, long row) {
    const Value v = dw->getItem(row, "zongjine");
    return v.isNull() ? "null" : vt::String(v, "0.00");
}

class YearlyPlans : public AnnualTest {
  protected:
    // The plan rows of vehicle `v`: "year/fee type/total/received/void", in id order.
    std::vector<std::string> plans(long v) {
        std::vector<std::string> out;
        auto c = db().declareCursor(
            "select yearwhich, feiyongleixing, zongjine, yishoujine, bz_zuofei from "
            "cheliang_feiyongleixing_guding_year where danganhao = :d order by id",
            {Value(v)});
        c->open();
        Value y, f, t, r, z;
        while (c->fetch({&y, &f, &t, &r, &z}) == 0)
            out.push_back(y.toString() + "/" + f.toString() + "/" + vt::String(t, "0.00") + "/" +
                          vt::String(r, "0.00") + "/" + z.toString());
        c->close();
        db().rollback();
        return out;
    }
};

TEST_F(YearlyPlans, TheEntryWindowProposesTheYearlyFeeAndSavesTheChosenYear) {
    auto* w = open<w_dueroll_year_add>("w_dueroll_year_add");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), " 按车牌号生成应缴服务费");
    EXPECT_EQ(w->dw_1->dataObject(), "dw_car_gkdj_info_feiyong_year_search");
    EXPECT_EQ(w->ddlb_1->totalItems(), 41);
    // The card's right-hand column shows whole inside the card, and the card inside the window.
    for (const char* column : {"车主地址", "车辆状态", "管理费金额"}) {
        const std::string c(column);
        const int right = std::stoi(w->dw_1->describe(c + ".x")) + std::stoi(w->dw_1->describe(c + ".width"));
        EXPECT_LE(right, w->dw_1->width()) << column;
    }
    EXPECT_LE(w->dw_1->x() + w->dw_1->width(), w->workspaceWidth());
    EXPECT_FALSE(w->cb_11);

    // Nothing looked up, then no year.
    EXPECT_EQ(click(w->cb_save), (std::vector<std::string>{"请输入车号或车辆档案号!"}));
    vt::test::typeOverAndEnter(w->sle_chehao, "粤A1");
    // Of the two fixed fee types only the one the yearly desk charges gets a yearly plan.
    ASSERT_EQ(w->dw_luru->rowCount(), 1);
    EXPECT_EQ(w->dw_luru->getItem(1, "id").toInt64(), 1);
    EXPECT_EQ(amount(w->dw_luru, 1), "1200.00");
    EXPECT_EQ(w->dw_luru->describe("Evaluate('compute_1', 1)"), "1200.00");
    EXPECT_EQ(click(w->cb_save), (std::vector<std::string>{"请选择生成费用的年份后再点保存"}));
    screenshot(*w);

    // As the clerk goes: the yearly amount changed, then the year picked; nothing is asked for a year
    // without plans, and what was typed is saved.
    EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "zongjine", "1000.305"), 1);
    vt::test::pickFrom(w->ddlb_1, "2026");
    EXPECT_EQ(amount(w->dw_luru, 1), "1000.31");
    EXPECT_EQ(click(w->cb_save), (std::vector<std::string>{"数据保存成功！"}));
    EXPECT_EQ(plans(a_), (std::vector<std::string>{"2026/1/1000.31/0.00/0"}));

    // The management fee empty: 0 is proposed.
    vt::test::typeOverAndEnter(w->sle_chehao, "粤B2");
    EXPECT_EQ(amount(w->dw_luru, 1), "0.00");
    vt::Close(w);
}

// The tab order puts the year after the lookup: the year the clerk picks then loads its own plan into the
// grid, and saving it writes what that year's plan holds.
TEST_F(YearlyPlans, AYearPickedAfterTheLookupShowsThatYearsPlan) {
    plan(a_, "粤A1", 2025, "1200", "1200");
    plan(a_, "粤A1", 2026, "1500");
    auto* w = open<w_dueroll_year_add>("w_dueroll_year_add");
    ASSERT_TRUE(w);
    vt::test::activate(*w);
    vt::test::typeOverAndEnter(w->sle_chehao, "粤A1");
    EXPECT_EQ(amount(w->dw_luru, 1), "1500.00");  // no year yet: the latest plan
    w->ddlb_1->setFocus();
    vt::test::drain();
    ASSERT_TRUE(vt::test::pick("2025"));
    EXPECT_EQ(amount(w->dw_luru, 1), "1200.00");
    ASSERT_TRUE(vt::test::pick("2026"));
    EXPECT_EQ(amount(w->dw_luru, 1), "1500.00");
    ASSERT_TRUE(vt::test::pick("2025"));
    // Yes, replace the year's plan: the fully paid year keeps its own total, not another year's.
    EXPECT_EQ(click(w->cb_save, {1, 1}).back(), "数据保存成功！");
    EXPECT_EQ(plans(a_), (std::vector<std::string>{"2026/1/1500.00/0.00/0", "2025/1/1200.00/1200.00/0"}));
    vt::Close(w);
}

// The monthly plan window's "车号尾数:" takes the end of a plate; the yearly plan window's, whatever its
// label, and "车牌号码:" take the whole plate alone.
TEST_F(YearlyPlans, ThePlateBoxSearchesAsItsWindowSays) {
    struct Case {
        const char* window;
        const char* label;
        const char* typed;
        const char* found;     // the plate loaded; null: the not-found message
        const char* notFound;  // its text
    };
    const char* kNotInRegister = "挂靠登记中没有该车牌号的记录,请核实!";
    const char* kNotInFleet = "车辆库中没有该车号的记录,请核实!";
    for (const Case& c : {Case{"w_dueroll_add", "车号尾数:", "A1", "粤A1", kNotInRegister},
                          Case{"w_dueroll_year_add", "车号尾数:", "A1", nullptr, kNotInRegister},
                          Case{"w_dueroll_year_add", "车号尾数:", " 粤A1 ", "粤A1", kNotInRegister},
                          Case{"w_dueroll_chaxun_year", "车牌号码:", "A1", nullptr, kNotInFleet},
                          Case{"w_dueroll_chaxun_year", "车牌号码:", "粤A1", "粤A1", kNotInFleet}}) {
        auto* w = open<schedule_window>(c.window);
        ASSERT_TRUE(w) << c.window;
        EXPECT_EQ(w->st_2->text(), c.label) << c.window;
        if (!c.found) dialogs_->answerMessageBox(1);
        vt::test::typeOverAndEnter(w->sle_chehao, c.typed);
        if (c.found) {
            EXPECT_EQ(vt::Trim(w->dw_1->getItem(1, "车牌号码").toString()), c.found)
                << c.window << " " << c.typed;
        } else {
            ASSERT_FALSE(dialogs_->shown().empty()) << c.window << " " << c.typed << ": nothing said";
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, c.notFound) << c.window << " " << c.typed;
            EXPECT_TRUE(w->dw_1->getItem(1, "车牌号码").isNull()) << c.window << " " << c.typed;
        }
        vt::Close(w);
    }
}

// The card's plate is the clerk's to type over: at one desk the year's plan is stored under the plate the
// clerk left in the card. Another desk that changes the vehicle's plate after it was found still stops the
// save, typed over or not: nothing is stored and the clerk is told the row changed.
TEST_F(YearlyPlans, APlateTypedOverIsStoredAndOneChangedMeanwhileStoresNothing) {
    for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases("w_dueroll_year_add")) {
        SCOPED_TRACE(c.name);
        auto* w = open<w_dueroll_year_add>("w_dueroll_year_add");
        ASSERT_TRUE(w);
        vt::test::typeOverAndEnter(w->sle_chehao, "粤A1");
        ASSERT_EQ(w->dw_1->getItem(1, "车牌号码").toString(), "粤A1");
        if (c.typedOver) {
            ASSERT_EQ(vt::test::typeIntoCell(w->dw_1, 1, "车牌号码", "粤A1挂"), 1);
        }
        EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "zongjine", "1000"), 1);
        vt::test::pickFrom(w->ddlb_1, "2026");
        if (c.changedElsewhere) {
            vt::Transaction other;
            ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
            ASSERT_EQ(
                other.execute("update table_车辆登记表 set 车牌号码 = '粤A9' where id = :a", {Value(a_)}), 0)
                << other.SQLErrText;
            ASSERT_EQ(other.commit(), 0);
            EXPECT_EQ(click(w->cb_save), (std::vector<std::string>{kRowChangedText}));
            EXPECT_EQ(plans(a_), std::vector<std::string>{});
        } else {
            EXPECT_EQ(click(w->cb_save), (std::vector<std::string>{"数据保存成功！"}));
            EXPECT_EQ(count("select count(*) from cheliang_feiyongleixing_guding_year where yearwhich = 2026 "
                            "and chehao = '粤A1挂' and zongjine = 1000"),
                      1);
        }
        vt::test::closeDiscarding(w);
        exec("delete from cheliang_feiyongleixing_guding_year");
        exec("update table_车辆登记表 set 车牌号码 = '粤A1' where id = :a", {Value(a_)});
    }
}

// The monthly entry window shares the rule: a month typed before the year is picked stays, the rows not
// typed into follow the year.
TEST_F(YearlyPlans, AYearPickedInTheMonthlyWindowKeepsWhatWasTyped) {
    auto* w = open<schedule_window>("w_dueroll_add");
    ASSERT_TRUE(w);
    vt::test::typeOverAndEnter(w->sle_chehao, "粤A1");
    ASSERT_EQ(w->dw_luru->rowCount(), 2);
    EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "yuefen1", "95.5"), 1);
    vt::test::pickFrom(w->ddlb_1, "2026");
    ASSERT_EQ(w->dw_luru->rowCount(), 2);
    EXPECT_EQ(vt::String(w->dw_luru->getItem(1, "yuefen1"), "0.00"), "95.50");
    EXPECT_EQ(vt::String(w->dw_luru->getItem(2, "yuefen1"), "0.00"), "1.00");
    vt::test::closeDiscarding(w);
}

TEST_F(YearlyPlans, ReplacingAPlanKeepsWhatItReceivedAndAnEmptiedRowLeavesItsPlan) {
    plan(a_, "粤A1", 2026, "1200", "300");
    plan(a_, "粤A1", 2026, "500", "0", 1);       // void: it counts for the question and goes on Yes
    plan(a_, "粤A1", 2026, "700", "0", 0, "2");  // of a fee type the yearly desk does not charge
    payment("V1", "粤A1", 2026, "300");
    auto* w = open<w_dueroll_year_add>("w_dueroll_year_add");
    ASSERT_TRUE(w);
    vt::test::pickFrom(w->ddlb_1, "2026");
    vt::test::typeOverAndEnter(w->sle_chehao, "粤A1");
    // The live plan of the year shows; the void one does not, nor the other fee type's.
    ASSERT_EQ(w->dw_luru->rowCount(), 1);
    EXPECT_EQ(amount(w->dw_luru, 1), "1200.00");

    // No: nothing changes.
    EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "zongjine", "1500"), 1);
    const std::vector<std::string> asked = click(w->cb_save, {2});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("该车在你选择的年份已经生成了记录", 0), 0u);
    const std::vector<std::string> before{"2026/1/1200.00/300.00/0", "2026/1/500.00/0.00/1",
                                          "2026/2/700.00/0.00/0"};
    EXPECT_EQ(plans(a_), before);

    // The amount emptied: nothing is written and the plans stay as they are.
    EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "zongjine", ""), 1);
    EXPECT_EQ(click(w->cb_save, {}), std::vector<std::string>{});
    EXPECT_EQ(plans(a_), before);

    // Yes: the plans of the year and fee type are replaced, keeping the 300 received; the payment stays.
    EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "zongjine", "1500"), 1);
    EXPECT_EQ(click(w->cb_save, {1, 1}).back(), "数据保存成功！");
    EXPECT_EQ(plans(a_), (std::vector<std::string>{"2026/2/700.00/0.00/0", "2026/1/1500.00/300.00/0"}));
    EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao_year"), 1);
    vt::Close(w);
}

TEST_F(YearlyPlans, ASaveIsReportedAsSavedOnlyWhenAPlanWasWritten) {
    auto* w = open<w_dueroll_year_add>("w_dueroll_year_add");
    ASSERT_TRUE(w);
    vt::test::typeOverAndEnter(w->sle_chehao, "粤A1");
    vt::test::pickFrom(w->ddlb_1, "2026");
    // Every amount emptied and no plan of the year: nothing is written, so nothing is said to be saved.
    EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "zongjine", ""), 1);
    EXPECT_EQ(click(w->cb_save, {}), std::vector<std::string>{});
    EXPECT_EQ(plans(a_), std::vector<std::string>{});

    // A write the database refuses rolls back and shows the database error.
    EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "zongjine", "900"), 1);
    exec("alter table cheliang_feiyongleixing_guding_year rename to plans_away");
    const std::vector<std::string> said = click(w->cb_save);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("数据库错误!", 0), 0u);
    EXPECT_EQ(count("select count(*) from plans_away"), 0);
    // The refused amount is still on the form, unsaved: leaving asks, and No leaves it unsaved.
    vt::test::closeDiscarding(w);
}

TEST_F(YearlyPlans, OnlyTheEntryWindowVoidsThePlansOfAFeeTypeNoLongerFixed) {
    plan(a_, "粤A1", 2025, "900", "0", 0, "3");  // fee type 3 is not fixed
    plan(b_, "粤B2", 2025, "700");
    auto* q = open<w_dueroll_chaxun_year>("w_dueroll_chaxun_year");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), " 车辆应缴服务费查询");
    vt::test::typeOverAndEnter(q->sle_chehao, "粤B2");
    // The latest live plan's total, and the management fee where there is none.
    ASSERT_EQ(q->dw_luru->rowCount(), 1);
    EXPECT_EQ(amount(q->dw_luru, 1), "700.00");
    screenshot(*q);
    vt::test::typeOverAndEnter(q->sle_chehao, "粤A1");
    ASSERT_EQ(q->dw_luru->rowCount(), 1);
    EXPECT_EQ(amount(q->dw_luru, 1), "1200.00");
    EXPECT_EQ(count("select count(*) from cheliang_feiyongleixing_guding_year where bz_zuofei = 1"), 0);
    vt::Close(q);

    auto* w = open<w_dueroll_year_add>("w_dueroll_year_add");
    ASSERT_TRUE(w);
    vt::test::typeOverAndEnter(w->sle_id, "8");
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号码").toString(), "粤B2");
    EXPECT_EQ(plans(a_), (std::vector<std::string>{"2025/3/900.00/0.00/1"}));
    EXPECT_EQ(plans(b_), (std::vector<std::string>{"2025/1/700.00/0.00/0"}));
    vt::Close(w);
}

TEST_F(YearlyPlans, TheBatchGeneratesTheYearForTheVehiclesOfAStatusInOneUnitOfWork) {
    plan(a_, "粤A1", 2027, "1000", "400");
    payment("V1", "粤A1", 2027, "400");
    auto* w = open<w_dueroll_auto_setting>("w_dueroll_auto_year_setting");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "批量生成车辆每月服务费");
    EXPECT_EQ(w->className(), "w_dueroll_auto_year_setting");

    EXPECT_EQ(click(w->cb_1), (std::vector<std::string>{"请选择生成费用的年份后再点保存"}));
    screenshot(*w);
    vt::test::pickFrom(w->ddplb_2, "2027");
    vt::test::pickFrom(w->ddplb_3, "已注销");
    // A year without plans of the chosen vehicles asks still, since the year holds plans; No: nothing.
    const std::vector<std::string> no = click(w->cb_1, {2});
    ASSERT_EQ(no.size(), 1u);
    EXPECT_EQ(plans(b_), std::vector<std::string>{});

    // Yes: the cancelled vehicle gets 0 (no fee), the other one is left.
    EXPECT_EQ(click(w->cb_1, {1, 1}).back(), "批量生成车辆服务费成功！");
    EXPECT_EQ(plans(b_), (std::vector<std::string>{"2027/1/0.00/0.00/0"}));
    EXPECT_EQ(plans(a_), (std::vector<std::string>{"2027/1/1000.00/400.00/0"}));

    // Every vehicle: the existing plan replaced with the yearly fee as its total, keeping its 400; the
    // payments of the year stay.
    vt::test::pickFrom(w->ddplb_3, "全部车辆");
    EXPECT_EQ(click(w->cb_1, {1, 1}).back(), "批量生成车辆服务费成功！");
    EXPECT_EQ(plans(a_), (std::vector<std::string>{"2027/1/1200.00/400.00/0"}));
    EXPECT_EQ(plans(b_), (std::vector<std::string>{"2027/1/0.00/0.00/0"}));
    EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao_year"), 1);

    // A new year: no question.
    vt::test::pickFrom(w->ddplb_2, "2028");
    EXPECT_EQ(click(w->cb_1), (std::vector<std::string>{"批量生成车辆服务费成功！"}));
    EXPECT_EQ(count("select count(*) from cheliang_feiyongleixing_guding_year where yearwhich = 2028"), 2);
    vt::Close(w);
}

}  // namespace
