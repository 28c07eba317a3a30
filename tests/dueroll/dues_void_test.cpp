// Voiding and restoring a fixed-dues payment on both back-ends: the amount leaves and rejoins the one live
// service-fee plan row of its plate and year, each action one unit of work; and the voiding window's
// list, radio buttons and purge.
#include <gtest/gtest.h>

#include "charge_fixture.h"
#include "clerk_keys.h"
#include "dues_payment.h"
#include "dues_void_window.h"

namespace {

using vt::Value;

// Fixture with one payment in force and three plan rows for the same plate and year. The rows
// start with the same March amount received, so a change that reaches a row it should not shows up
// as a difference between them.
class DuesVoid : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Just this row is both fee kind "1" and not void. The next two differ from it in one
        // respect each, the kind or the void flag.
        live_ = plan("粤A1", 2026, "1", 0);
        other_ = plan("粤A1", 2026, "2", 0);
        voidPlan_ = plan("粤A1", 2026, "1", 1);
        // Set without a where clause, so all three plans hold 150.50. The payment row below does
        // not add to it: voiding 100.50 has to leave 50.00.
        exec("update CHELIANG_feiyongleixing_guding set yuefen3yishou = 150.50");
        pay_ = payment("V1", "粤A1", 2026, Value(3), "100.50");
    }
    // Flag 1 voids and 0 restores. The id goes in as text, the form in which the window's box
    // supplies it.
    dues_void_result act(const std::string& id, int flag) {
        return dues_payment_set_void(db(), kMonthlyDues, id, flag);
    }
    // March received on the live, other-kind and void plans, in that order; the expected lists
    // below rely on it.
    std::vector<std::string> months3() {
        return {received(live_, 3), received(other_, 3), received(voidPlan_, 3)};
    }
    int64_t live_ = 0, other_ = 0, voidPlan_ = 0, pay_ = 0;
};

TEST_F(DuesVoid, VoidAndRestoreMoveTheAmountOfTheLiveServiceFeePlanOnly) {
    // The blanks around the id are deliberate: the number must still be found with them.
    const std::string id = " " + std::to_string(pay_) + " ";
    EXPECT_EQ(act(id, 1), dues_void_result::Done);
    EXPECT_EQ(column(pay_, "bz_ZUOFEI").toInt64(), 1);
    // 150.50 - 100.50 = 50.00 on the live plan, while the other two keep 150.50.
    EXPECT_EQ(months3(), (std::vector<std::string>{"50.00", "150.50", "150.50"}));
    // A second void finds nothing to void and leaves the plan alone.
    EXPECT_EQ(act(id, 1), dues_void_result::NotFound);
    // Taking the amount off twice would give 50.00 - 100.50 = -50.50.
    EXPECT_EQ(received(live_, 3), "50.00");

    EXPECT_EQ(act(id, 0), dues_void_result::Done);
    EXPECT_EQ(column(pay_, "bz_ZUOFEI").toInt64(), 0);
    EXPECT_EQ(months3(), (std::vector<std::string>{"150.50", "150.50", "150.50"}));
    EXPECT_EQ(act(id, 0), dues_void_result::NotFound);
    EXPECT_EQ(column(pay_, "bz_delete").toInt64(), 0);
}

TEST_F(DuesVoid, TextsThatNameNoPaymentFindNothing) {
    // A null void flag counts neither as in force nor as void, so both directions must answer
    // NotFound for this row.
    payment("V2", "粤A1", 2026, Value(4), "10", Value::null(vt::Type::Long));
    int64_t nullFlag = 0;
    db().selectInto("select max(id) from T_cheliang_guanlifei_jilubiao", {}, {&nullFlag});
    const std::string n = std::to_string(pay_);
    // The id followed by " 1" or "x" catches a lenient parse that would stop after the leading
    // digits and hit the real payment.
    for (const std::string& text : {std::string(""), std::string("abc"), n + " 1", n + "x",
                                    std::string("999"), std::to_string(nullFlag)}) {
        EXPECT_EQ(act(text, 1), dues_void_result::NotFound) << text;
        EXPECT_EQ(act(text, 0), dues_void_result::NotFound) << text;
    }
    EXPECT_EQ(months3(), (std::vector<std::string>{"150.50", "150.50", "150.50"}));
}

// Months 13, 0 and null match no month of a plan, so there is no amount to move and both
// directions succeed. With a real month but no plan for that plate and year, the void succeeds and
// the restore is refused.
TEST_F(DuesVoid, APaymentWithoutAMonthChangesItsFlagAloneAndOneWithoutALivePlanStaysVoid) {
    struct Case {
        const char* name;
        const char* plate;
        int year;
        Value month;
        // Expected result of the restore alone; the void before it is Done in each case.
        dues_void_result restored;
    };
    const std::vector<Case> cases = {
        {"month 13", "粤A1", 2026, Value(13), dues_void_result::Done},
        {"month 0", "粤A1", 2026, Value(0), dues_void_result::Done},
        {"no month", "粤A1", 2026, Value::null(vt::Type::Long), dues_void_result::Done},
        {"no plan of that year", "粤A1", 2025, Value(3), dues_void_result::Refused},
        {"another plate", "粤A9", 2026, Value(3), dues_void_result::Refused},
    };
    for (const Case& c : cases) {
        const int64_t id = payment("V3", c.plate, c.year, c.month, "20");
        EXPECT_EQ(act(std::to_string(id), 1), dues_void_result::Done) << c.name;
        EXPECT_EQ(column(id, "bz_ZUOFEI").toInt64(), 1) << c.name;
        std::string refusal;
        // Called directly because act() does not pass on the refusal text, which must be filled
        // exactly when the restore is refused.
        EXPECT_EQ(dues_payment_set_void(db(), kMonthlyDues, std::to_string(id), 0, &refusal), c.restored)
            << c.name;
        EXPECT_EQ(column(id, "bz_ZUOFEI").toInt64(), c.restored == dues_void_result::Done ? 0 : 1) << c.name;
        EXPECT_EQ(refusal.empty(), c.restored == dues_void_result::Done) << c.name;
    }
    EXPECT_EQ(months3(), (std::vector<std::string>{"150.50", "150.50", "150.50"}));
}

TEST_F(DuesVoid, AFailedPlanUpdateLeavesTheFlagAsItWas) {
    // Without the table the plan update fails in the database, so the flag must not stay changed
    // on its own.
    exec("drop table CHELIANG_feiyongleixing_guding");
    EXPECT_EQ(act(std::to_string(pay_), 1), dues_void_result::Failed);
    EXPECT_EQ(column(pay_, "bz_ZUOFEI").toInt64(), 0);
}

using Zuofei = dues_void_window;

TEST_F(DuesVoid, TheWindowVoidsRestoresAndListsByTheRadioButtons) {
    // Shares receipt number V1 with the fixture's payment, so the two can be told apart only by
    // id, which is what the box takes.
    const int64_t second = payment("V1", "粤A1", 2026, Value(4), "30");
    withWindow<Zuofei>("w_dueroll_add_shoufei_zuofei", [&](Zuofei& w) {
        EXPECT_EQ(w.title(), "收车辆服务费作废");
        EXPECT_TRUE(w.rb_1->checked());
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        EXPECT_EQ(w.dw_1->describe("compute_1.expression"), "sum(jiankuanjine for all)");
        // Display only: no cell takes the focus.
        EXPECT_EQ(w.dw_1->describe("chezhu.tabsequence"), "0");
        // The list under the number line, the button row under the list, right-aligned.
        EXPECT_EQ((std::vector<int>{w.dw_1->x(), w.dw_1->y(), w.dw_1->width(), w.dw_1->height()}),
                  (std::vector<int>{18, 352, 3941, 1388}));
        // Left edges by control name. The list ends at 352 + 1388 = 1740, so the shared top of
        // 1796 puts the buttons below it.
        const std::vector<std::pair<const char*, int>> row{
            {"cb_5", 1847}, {"cb_查询", 2222}, {"cb_保存", 2592}, {"cb_导入excel", 2962}, {"cb_退出", 3351}};
        for (const auto& [name, x] : row) {
            vt::Control* b = w.control(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->x(), x) << name;
            EXPECT_EQ(b->y(), 1796) << name;
        }
        screenshot(w);

        vt::test::typeOver(w.sle_baoxiandanhao, std::to_string(pay_));
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_1); }), "作废成功!");
        // The list is read again after the void: still on the payments in force, it drops from two
        // rows to one.
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        // The box still holds the same number, so this click tries to void a payment that is
        // already void.
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_1); }), "该自编号号不存在或已经作废,请核实!");

        vt::test::clickMark(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), pay_);

        // A restore in the void view ends on the payments in force, listed as such.
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_3); }), "取消作废成功!");
        EXPECT_TRUE(w.rb_1->checked());
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        vt::test::typeOver(w.sle_baoxiandanhao, std::to_string(second));
        // This payment was never voided, so there is nothing to restore.
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_3); }), "该单号不存在或未被作废,请核实!");
    });
    // One void and one restore cancel out: 150.50 - 100.50 + 100.50.
    EXPECT_EQ(received(live_, 3), "150.50");
}

// A restore that would pay the month beyond its due is refused in the window's words, and nothing changes.
TEST_F(DuesVoid, TheWindowRefusesARestoreBeyondTheMonthsDue) {
    ASSERT_EQ(act(std::to_string(pay_), 1), dues_void_result::Done);
    // March has been paid up to 250 of its 300 meanwhile.
    exec("update CHELIANG_feiyongleixing_guding set yuefen3yishou = 250 where id = :i", {Value(live_)});
    // Committed so that a rollback during the refused restore cannot also undo the 250 set up
    // here.
    ASSERT_EQ(db().commit(), 0);
    withWindow<Zuofei>("w_dueroll_add_shoufei_zuofei", [&](Zuofei& w) {
        vt::test::clickMark(w.rb_2);
        vt::test::typeOver(w.sle_baoxiandanhao, std::to_string(pay_));
        // 250 + 100.50 = 350.50, which is more than the 300 due.
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_3); }),
                  "该月已缴款金额加上本条缴费将超过应缴款金额,不能取消作废!");
    });
    EXPECT_EQ(column(pay_, "bz_ZUOFEI").toInt64(), 1);
    EXPECT_EQ(received(live_, 3), "250.00");
}

// The purge runs from cb_查询, whatever its name suggests. It acts on the row shown in the list, not
// on a number typed in the box.
TEST_F(DuesVoid, ThePurgeDeletesOnlyTheVoidPaymentShownAndLeavesThePlan) {
    const int64_t voided = payment("V4", "粤A1", 2026, Value(5), "40", Value(1));
    withWindow<Zuofei>("w_dueroll_add_shoufei_zuofei", [&](Zuofei& w) {
        // The window opens on the payments in force, and those must be voided before they can be
        // deleted.
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_查询); }), "未作废记录不能删除，请先作废后再删除");

        vt::test::clickMark(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        // Answer 2 declines the question and keeps the row; answer 1 further down confirms it.
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w.cb_查询);
        EXPECT_EQ(lastMessage(), "是否真的删除当前行数据？");
        EXPECT_EQ(w.dw_1->rowCount(), 1);

        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_查询);
        EXPECT_EQ(w.dw_1->rowCount(), 0);
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_查询); }), "没有数据不能删除");
    });
    int64_t left = 0;
    // Counted in the table itself, since an empty list would not prove that the row is gone.
    db().selectInto("select count(*) from T_cheliang_guanlifei_jilubiao where id = :i", {Value(voided)},
                    {&left});
    EXPECT_EQ(left, 0);
    EXPECT_EQ(column(pay_, "bz_ZUOFEI").toInt64(), 0);
    EXPECT_EQ(months3(), (std::vector<std::string>{"150.50", "150.50", "150.50"}));
}

}  // namespace
