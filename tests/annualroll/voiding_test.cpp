// Voiding the yearly plans on both back-ends: a plan and the yearly payments of its plate and year move
// together in one unit of work (a payment voided on its own stays out of it), a restore takes back only
// what the void marked, a voided plan is deleted with those payments, and the monthly payments of the same
// plate and year are never touched. The monthly payment voiding window is also reached under its yearly
// name.
#include <gtest/gtest.h>

#include "annual_fixture.h"
#include "clerk_keys.h"
#include "dues_void_window.h"

namespace {

using annual::AnnualTest;
using vt::Value;

class YearlyVoiding : public AnnualTest {
  protected:
    void SetUp() override {
        AnnualTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plan_ = plan(a_, "粤A1", 2026, "1200", "300");
        other_ = plan(a_, "粤A1", 2025, "1200", "0");
        paid_ = payment("V1", "粤A1", 2026, "300");
        before_ = payment("V0", "粤A1", 2026, "50", 1);  // voided on its own before
        payment("V9", "粤A1", 2025, "10");
        exec(
            "insert into T_cheliang_guanlifei_jilubiao (chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, "
            "bz_ZUOFEI, bz_delete) values ('粤A1', 2026, 1, 100, 0, 0)");
    }
    std::string flags(int64_t payment) {
        return text(
            "select cast(bz_ZUOFEI as varchar(5)) || '/' || cast(bz_delete as varchar(5)) from "
            "T_cheliang_guanlifei_jilubiao_year where id = :i",
            {Value(payment)});
    }
    std::string planFlag(int64_t plan) {
        return text("select bz_zuofei from cheliang_feiyongleixing_guding_year where id = :i", {Value(plan)});
    }
    std::string monthly() {
        return text(
            "select cast(bz_ZUOFEI as varchar(5)) || '/' || cast(bz_delete as varchar(5)) from "
            "T_cheliang_guanlifei_jilubiao");
    }
    int64_t plan_ = 0, other_ = 0, paid_ = 0, before_ = 0;
};

TEST_F(YearlyVoiding, AVoidAndARestoreMoveThePlanAndItsYearlyPayments) {
    using W = dues_void_window;
    inModal<W>("w_dueroll_add_year_zuofei", [&](W& w) {
        EXPECT_EQ(w.title(), "服务费信息作废");
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        screenshot(w);
        EXPECT_EQ(w.dw_1->describe("evaluate('lookupdisplay(feiyongleixing)', 1)"), "服务费");

        vt::test::typeOver(w.sle_baoxiandanhao, "  " + std::to_string(plan_) + " ");
        EXPECT_EQ(click(w.cb_1), (std::vector<std::string>{"作废成功!"}));
        EXPECT_EQ(planFlag(plan_), "1");
        EXPECT_EQ(flags(paid_), "1/1");
        EXPECT_EQ(flags(before_), "1/0");  // voided on its own: the plan's void does not mark it
        EXPECT_EQ(planFlag(other_), "0");
        EXPECT_EQ(monthly(), "0/0");
        EXPECT_EQ(click(w.cb_1), (std::vector<std::string>{"该自编号号不存在或已经作废,请核实!"}));

        // A restore takes back only the marks of the void: the payment voided on its own stays voided.
        vt::test::clickMark(w.rb_2);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(click(w.cb_3), (std::vector<std::string>{"取消作废成功!"}));
        EXPECT_TRUE(w.rb_1->checked());
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        EXPECT_EQ(planFlag(plan_), "0");
        EXPECT_EQ(flags(paid_), "0/0");
        EXPECT_EQ(flags(before_), "1/0");
        EXPECT_EQ(click(w.cb_3), (std::vector<std::string>{"该单号不存在或未被作废,请核实!"}));
    });
}

// Years of plans: the list shows its first rows at once and reads on as the clerk scrolls; a plan past
// the rows read is voided by its number, and the lists show every plan of each state.
TEST_F(YearlyVoiding, YearsOfPlansReadAsTheClerkScrolls) {
    constexpr long kMore = 1500;
    std::vector<Value> rows;
    for (long k = 0; k < kMore; ++k)
        for (const Value& v : {Value(a_), Value("粤A" + std::to_string(100 + k)), Value("1"),
                               Value(2010 + static_cast<int>(k % 17)), Value(vt::Decimal(1200)),
                               Value(vt::Decimal(0)), Value(0)})
            rows.push_back(v);
    ASSERT_EQ(db().insertRows("cheliang_feiyongleixing_guding_year",
                              {"danganhao", "chehao", "feiyongleixing", "yearwhich", "zongjine", "yishoujine",
                               "bz_zuofei"},
                              rows),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    const int64_t last = count("select max(id) from cheliang_feiyongleixing_guding_year");
    const long inForce = kMore + 2;
    using W = dues_void_window;
    inModal<W>("w_dueroll_add_year_zuofei", [&](W& w) {
        vt::dw::DataStore& list = w.dw_1->model();
        ASSERT_TRUE(list.readingOn());
        EXPECT_LT(list.heldRowCount(), inForce);
        vt::test::typeOver(w.sle_baoxiandanhao, std::to_string(last));
        EXPECT_EQ(click(w.cb_1), (std::vector<std::string>{"作废成功!"}));
        EXPECT_EQ(planFlag(last), "1");
        EXPECT_EQ(list.rowCount(), inForce - 1);
        EXPECT_EQ(list.find("id = " + std::to_string(last), 1, list.rowCount()), 0);
        vt::test::clickMark(w.rb_2);
        ASSERT_EQ(list.rowCount(), 1);
        EXPECT_EQ(list.getItem(1, "id").toInt64(), last);
    });
}

TEST_F(YearlyVoiding, AFailingPaymentStepLeavesThePlanAsItWas) {
    exec("alter table T_cheliang_guanlifei_jilubiao_year drop column bz_delete");
    using W = dues_void_window;
    inModal<W>("w_dueroll_add_year_zuofei", [&](W& w) {
        vt::test::typeOver(w.sle_baoxiandanhao, std::to_string(plan_));
        EXPECT_EQ(click(w.cb_1), (std::vector<std::string>{"作废失败!"}));
        EXPECT_EQ(w.dw_1->rowCount(), 2);
    });
    EXPECT_EQ(planFlag(plan_), "0");
}

TEST_F(YearlyVoiding, OnlyAVoidedPlanIsDeletedAndItsYearlyPaymentsGoWithIt) {
    using W = dues_void_window;
    inModal<W>("w_dueroll_add_year_zuofei", [&](W& w) {
        EXPECT_EQ(click(w.button("cb_查询")),
                  (std::vector<std::string>{"未作废记录不能删除，请先作废后再删除"}));
        vt::test::typeOver(w.sle_baoxiandanhao, std::to_string(plan_));
        click(w.cb_1);
        vt::test::clickMark(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        w.dw_1->setRow(1);
        // No: nothing goes.
        click(w.button("cb_查询"), {2});
        EXPECT_EQ(count("select count(*) from cheliang_feiyongleixing_guding_year"), 2);
        const std::vector<std::string> asked = click(w.button("cb_查询"), {1});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "是否真的删除当前行数据？删除记录后该车改年所有收取服务费记录也将清空");
        EXPECT_EQ(w.dw_1->rowCount(), 0);
    });
    EXPECT_EQ(count("select count(*) from cheliang_feiyongleixing_guding_year"), 1);
    EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao_year where jiaokuanyear = 2026"), 0);
    EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao_year where jiaokuanyear = 2025"), 1);
    EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao"), 1);
}

TEST_F(YearlyVoiding, TheYearlyNameOfThePaymentVoidingWindowOpensTheMonthlyOne) {
    EXPECT_EQ(vt::classes().resolve("w_dueroll_year_shoufei_zuofei"), "w_dueroll_add_shoufei_zuofei");
    inModal<dues_void_window>("w_dueroll_add_shoufei_zuofei", [&](dues_void_window& w) {
        EXPECT_EQ(w.title(), "收车辆服务费作废");
        EXPECT_EQ(w.dw_1->rowCount(), 1);  // the monthly payment in force
    });
    bool opened = false;
    vt::test::whenOpen<dues_void_window>("w_dueroll_add_shoufei_zuofei", [&opened](dues_void_window& w) {
        opened = true;
        vt::Close(&w);
    });
    vt::Open("w_dueroll_year_shoufei_zuofei");
    EXPECT_TRUE(opened);
}

}  // namespace
