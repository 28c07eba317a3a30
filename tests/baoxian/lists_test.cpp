// The policy voiding window and the insurer reconciliation window driven as a clerk does, on both
// back-ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "baoxian_fixture.h"
#include "clerk_keys.h"
#include "row_guard.h"
#include "series_names.h"
#include "w_car_vazarad_add_zuofei.h"
#include "w_vazarad_shigu_baoan_yibanli.h"

namespace {

using Voiding = w_car_vazarad_add_zuofei;
using Reconciliation = w_vazarad_shigu_baoan_yibanli;

class PolicyLists : public InsuranceTest {
  protected:
    std::string flags(const char* number) {
        std::string out;
        auto c = db().declareCursor(
            "select bz_zuofei from baoxianmingxi where baoxiandanhao = :n order by id", {vt::Value(number)});
        c->open();
        int64_t f = 0;
        while (c->fetch({&f}) == 0) out += std::to_string(f);
        c->close();
        return out;
    }
};

TEST_F(PolicyLists, VoidAndUnvoidChangeEveryRowOfTheNumber) {
    policy(1, "P-A", "粤B12345", "交强险", "2024-01-01", "2024-12-31");
    policy(2, "P-A", "粤B12345", "商业险", "2024-01-01", "2024-12-31");
    policy(3, "P-B", "粤B12345", "交强险", "2023-01-01", "2023-12-31", 1);
    policy(4, "P-MIX", "粤B12388", "交强险", "2024-01-01", "2024-12-31");
    policy(5, "P-MIX", "粤B12388", "商业险", "2024-01-01", "2024-12-31", 1);
    policy(6, "P-RE", "粤B12388", "交强险", "2022-01-01", "2022-12-31", 1);
    policy(7, "P-RE", "粤B12345", "车上人员险", "2024-01-01", "2024-12-31");
    policy(8, "P-OVER", "粤B12345", "车上人员险", "2024-06-01", "2025-05-31", 1);  // overlaps policy 7
    struct Case {
        const char* name;
        bool unvoid;
        const char* typed;
        const char* message;
        const char* number;
        const char* after;
    };
    const char* gone = "该保险单号不存在或已经作废,请核实!";
    const char* notVoid = "该保险单号不存在或未被作废,请核实!";
    for (const Case& c : {
             Case{"void, blanks ignored", false, "  P-A  ", "作废成功!", "P-A", "11"},
             Case{"void of a void number", false, "P-B", gone, "P-B", "1"},
             Case{"empty number", false, "", gone, "P-A", "11"},
             Case{"unknown number", true, "P-NONE", notVoid, "P-NONE", ""},
             Case{"void of a number with a valid row", false, "P-MIX", "作废成功!", "P-MIX", "11"},
             Case{"un-void", true, "P-B", "取消作废成功!", "P-B", "0"},
             Case{"un-void of a number a valid policy carries", true, "P-RE", notVoid, "P-RE", "10"},
             Case{"un-void overlapping a valid policy of its kind", true, "P-OVER",
                  "该车第3项保险有效期载止为2024-12-31,请核实!", "P-OVER", "1"},
         }) {
        dialogs_->answerMessageBox(1);
        open<Voiding>("w_car_vazarad_add_zuofei", [&](Voiding& w) {
            vt::test::typeOver(w.sle_baoxiandanhao, c.typed);
            vt::test::clickButton(c.unvoid ? w.cb_3 : w.cb_1);
            EXPECT_EQ(lastShown().text, c.message) << c.name;
            EXPECT_EQ(lastShown().title, "提示") << c.name;
            EXPECT_EQ(w.sle_baoxiandanhao->text(), c.typed) << c.name;
        });
        EXPECT_EQ(flags(c.number), c.after) << c.name;
    }
}

// An un-void is refused only where the revived period meets a valid policy of the vehicle and kind,
// whichever of them was entered last.
TEST_F(PolicyLists, AnUnvoidIsCheckedAgainstEveryValidPolicyOfItsKind) {
    struct Policy {
        int64_t id;
        const char* number;
        const char* start;
        const char* end;
        int voided;
    };
    struct Case {
        const char* name;
        std::vector<Policy> policies;
        const char* number;
        const char* message;
        const char* after;
    };
    for (const Case& c : {
             Case{
                 "the next year's policy does not keep last year's out",
                 {{1, "P-2023", "2023-01-01", "2023-12-31", 1}, {2, "P-2024", "2024-01-01", "2024-12-31", 0}},
                 "P-2023",
                 "取消作废成功!",
                 "0"},
             Case{"a back-dated policy entered last does not hide the one it overlaps",
                  {{1, "P-A", "2024-01-01", "2024-12-31", 0},
                   {2, "P-B", "2024-06-01", "2025-05-31", 1},
                   {3, "P-C", "2022-01-01", "2022-12-31", 0}},
                  "P-B",
                  "该车第1项保险有效期载止为2024-12-31,请核实!",
                  "1"},
             Case{"a period that starts before a valid one and runs into it",
                  {{1, "P-B", "2023-06-01", "2024-05-31", 1}, {2, "P-A", "2024-01-01", "2024-12-31", 0}},
                  "P-B",
                  "该车第1项保险有效期载止为2024-12-31,请核实!",
                  "1"},
         }) {
        for (const Policy& p : c.policies)
            policy(p.id, p.number, "粤B12345", "交强险", p.start, p.end, p.voided);
        dialogs_->answerMessageBox(1);
        open<Voiding>("w_car_vazarad_add_zuofei", [&](Voiding& w) {
            vt::test::typeOver(w.sle_baoxiandanhao, c.number);
            vt::test::clickButton(w.cb_3);
            EXPECT_EQ(lastShown().text, c.message) << c.name;
        });
        EXPECT_EQ(flags(c.number), c.after) << c.name;
        ASSERT_EQ(db().execute("delete from baoxianmingxi"), 0);
        ASSERT_EQ(db().commit(), 0);
    }
}

TEST_F(PolicyLists, TheListFollowsTheRadioButtonAndOnlyVoidRowsAreDeleted) {
    policy(1, "P-A", "粤B12345", "交强险", "2024-01-01", "2024-12-31");
    policy(2, "P-B", "粤B12345", "交强险", "2023-01-01", "2023-12-31", 1);
    policy(3, "P-C", "粤B12388", "交强险", "2023-01-01", "2023-12-31", 1);
    dialogs_->answerMessageBox(1);  // not void
    dialogs_->answerMessageBox(1);  // 作废成功
    dialogs_->answerMessageBox(2);  // No
    dialogs_->answerMessageBox(1);  // Yes
    open<Voiding>("w_car_vazarad_add_zuofei", [&](Voiding& w) {
        screenshot(w);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        w.dw_1->setRow(1);
        vt::test::clickButton(w.cb_delete);
        EXPECT_EQ(lastShown().text, "该条记录未作废！不能在删除");

        vt::test::typeOver(w.sle_baoxiandanhao, "P-A");
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(w.dw_1->rowCount(), 0) << "the voided rows leave the valid list";

        vt::test::clickButton(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 3);
        w.dw_1->setRow(w.dw_1->find("baoxiandanhao = 'P-C'", 1, 3));
        vt::test::clickButton(w.cb_delete);
        EXPECT_EQ(lastShown().title, "注意");
        EXPECT_EQ(w.dw_1->rowCount(), 3);
        w.dw_1->setRow(w.dw_1->find("baoxiandanhao = 'P-C'", 1, 3));
        vt::test::clickButton(w.cb_delete);
        EXPECT_EQ(w.dw_1->rowCount(), 2);
    });
    EXPECT_EQ(count("select count(*) from baoxianmingxi"), 2);
    EXPECT_EQ(flags("P-C"), "");
}

// A second desk restores the void policy between the list's read and the clerk's delete: the live row
// stays, and the clerk is told it changed.
TEST_F(PolicyLists, APurgeLeavesARowAnotherDeskRestoredMeanwhile) {
    policy(1, "P-C", "粤B12388", "交强险", "2023-01-01", "2023-12-31", 1);
    policy(2, "P-D", "粤B12388", "交强险", "2023-01-01", "2023-12-31", 1);
    open<Voiding>("w_car_vazarad_add_zuofei", [&](Voiding& w) {
        vt::test::clickButton(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 2);
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0);
        ASSERT_EQ(other.execute("update baoxianmingxi set bz_zuofei = 0 where id = 1"), 0);
        ASSERT_EQ(other.commit(), 0);
        w.dw_1->setRow(w.dw_1->find("id = 1", 1, 2));
        dialogs_->answerMessageBox(1);  // Yes
        dialogs_->answerMessageBox(1);  // changed meanwhile
        vt::test::clickButton(w.cb_delete);
        EXPECT_EQ(lastShown().text, kRowChangedText);
        EXPECT_EQ(w.dw_1->rowCount(), 1) << "the list shows what is stored";
        // The row still void goes.
        w.dw_1->setRow(1);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_delete);
        EXPECT_EQ(w.dw_1->rowCount(), 0);
    });
    EXPECT_EQ(flags("P-C"), "0");
    EXPECT_EQ(flags("P-D"), "");
}

// An un-void while another desk saves a policy under the number: the un-void waits for that save's lock
// and then sees the valid policy, so the number never has two.
TEST_F(PolicyLists, AnUnvoidWaitsForASaveOfTheNumber) {
    policy(1, "P-RE", "粤B12345", "交强险", "2023-01-01", "2023-12-31", 1);
    std::promise<void> locked;
    std::thread desk([&] {
        vt::Transaction other;
        if (connectOther(other) != 0) {
            locked.set_value();
            return;
        }
        other.lockSeries(series::kPolicies);
        other.execute(
            "insert into baoxianmingxi (id, baoxiandanhao, chehao, baoxianleixing, bz_zuofei, yibanli) "
            "values "
            "(2, 'P-RE', '粤B12345', '交强险', 0, 0)");
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.commit();
    });
    locked.get_future().wait();
    open<Voiding>("w_car_vazarad_add_zuofei", [&](Voiding& w) {
        vt::test::typeOver(w.sle_baoxiandanhao, "P-RE");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().text, "该保险单号不存在或未被作废,请核实!");
    });
    desk.join();
    EXPECT_EQ(flags("P-RE"), "10");
}

TEST_F(PolicyLists, AnEmptyListIsNeitherPrintedNorExported) {
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    open<Voiding>("w_car_vazarad_add_zuofei", [&](Voiding& w) {
        vt::test::clickButton(w.cb_print);
        EXPECT_EQ(lastShown().text, "无打印数据");
        vt::test::clickButton(w.cb_excel);
        EXPECT_EQ(lastShown().text, "无数据,不能导出");
        vt::test::clickButton(w.cb_delete);
        EXPECT_EQ(lastShown().text, "没有数据不能删除");
    });
}

TEST_F(PolicyLists, TicksAreSubmittedByIdAndTheFlagTheyWereReadWith) {
    policy(1, "P-A", "粤B12345", "交强险", "2024-01-01", "2024-12-31");
    policy(2, "P-B", "粤B12345", "交强险", "2024-01-01", "2024-12-31", 1);  // void rows are listed too
    policy(3, "P-C", "粤B12388", "交强险", "2024-01-01", "2024-12-31");
    for (int i = 0; i < 3; ++i) dialogs_->answerMessageBox(1);
    open<Reconciliation>("w_vazarad_shigu_baoan_yibanli", [&](Reconciliation& w) {
        screenshot(w);
        ASSERT_EQ(w.dw_1->rowCount(), 3);
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, w.dw_1->find("id = 1", 1, 3), "yibanli"));  // ticked
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, w.dw_1->find("id = 2", 1, 3), "yibanli"));
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据提交成功！");
        EXPECT_EQ(w.dw_1->rowCount(), 1);

        // Another workstation settles row 3 meanwhile: this submit fails and keeps the tick.
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, 1, "yibanli"));
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0);
        ASSERT_EQ(other.execute("update baoxianmingxi set yibanli = 1 where id = 3"), 0);
        ASSERT_EQ(other.commit(), 0);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, kRowChangedText) << "told once, as changed meanwhile";
        EXPECT_EQ(w.dw_1->rowCount(), 0) << "the list is read again: the row settled elsewhere left it";

        // Unticking in the settled list brings the row back to the unsettled one.
        vt::test::clickButton(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 3);
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, w.dw_1->find("id = 1", 1, 3), "yibanli"));  // unticked
        vt::test::clickButton(w.cb_1);
        EXPECT_TRUE(w.rb_1->checked());
        EXPECT_EQ(w.dw_1->rowCount(), 1);
    });
    EXPECT_EQ(count("select count(*) from baoxianmingxi where yibanli = 1"), 2);
}

// Two rows ticked, one settled by a second desk meanwhile: the submit fails, the list is read again with
// the other tick kept, and the retry settles it.
TEST_F(PolicyLists, AFailedSubmitReadsTheListAgainKeepingTheTicksStillValid) {
    policy(1, "P-A", "粤B12345", "交强险", "2024-01-01", "2024-12-31");
    policy(2, "P-B", "粤B12388", "交强险", "2024-01-01", "2024-12-31");
    open<Reconciliation>("w_vazarad_shigu_baoan_yibanli", [&](Reconciliation& w) {
        ASSERT_EQ(w.dw_1->rowCount(), 2);
        for (long id : {1, 2}) {
            const long row = w.dw_1->find("id = " + std::to_string(id), 1, 2);
            ASSERT_TRUE(vt::test::clickCell(w.dw_1, row, "yibanli"));
            ASSERT_EQ(w.dw_1->acceptText(), 1);
        }
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0);
        ASSERT_EQ(other.execute("update baoxianmingxi set yibanli = 1 where id = 2"), 0);
        ASSERT_EQ(other.commit(), 0);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, kRowChangedText);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "yibanli").toInt64(), 1) << "the tick stays";
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据提交成功！");
    });
    EXPECT_EQ(count("select count(*) from baoxianmingxi where yibanli = 1"), 2);
}

TEST_F(PolicyLists, TheDateFilterKeepsTheRowsInsuredOnTheDayBeforeItsLastSecond) {
    policy(1, "P-A", "粤B12345", "交强险", "2024-05-01", "2025-04-30", 0, "2024-05-01 00:00:00");
    policy(2, "P-B", "粤B12345", "商业险", "2024-05-01", "2025-04-30", 0, "2024-05-01 23:59:59");
    policy(3, "P-C", "粤B12345", "车上人员险", "2024-05-01", "2025-04-30", 0, "2024-05-01 12:00:00");
    policy(4, "P-D", "粤B12388", "交强险", "2024-05-01", "2025-04-30", 0, "2024-05-02 08:00:00");
    ASSERT_EQ(db().execute("update baoxianmingxi set yibanli = 1 where id = 3"), 0);
    ASSERT_EQ(db().commit(), 0);
    open<Reconciliation>("w_vazarad_shigu_baoan_yibanli", [&](Reconciliation& w) {
        vt::test::typeIntoPicker(w.uo_1, "20240501");
        vt::test::clickButton(w.cbx_1);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), 1);
        vt::test::clickButton(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 1) << "the filter holds across the lists";
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), 3);
        vt::test::clickButton(w.cbx_1);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        vt::test::clickButton(w.rb_1);
        EXPECT_EQ(w.dw_1->rowCount(), 3);
    });
}

}  // namespace
