// Voiding the open accident cases of a policy number, and the list of cases awaiting the owner's
// settlement, on both back-ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "baoxian_fixture.h"
#include "clerk_keys.h"
#include "w_vazarad_shigu_baoan_add_zuofei.h"
#include "w_vazarad_shigu_baoan_weijiesuan.h"

namespace {

using CaseVoid = w_vazarad_shigu_baoan_add_zuofei;
using AwaitingSettlement = w_vazarad_shigu_baoan_weijiesuan;

// Seeds accident cases in chosen states, drives the two windows with scripted clicks and answers,
// then compares the rows listed with the flags left in the table. The cases are committed before a
// window opens. ids() reads what a window lists and voided() what the database holds, so a test
// can tell a changed screen from a changed table. Answers to message boxes are queued before the
// click that raises them.
class AccidentVoid : public InsuranceTest {
  protected:
    // `set` is pasted into a second statement as raw SQL assignments, so a test can also store
    // null or replace a value of the insert. A failed ASSERT leaves only this helper; the test
    // body goes on.
    void accident(long id, const char* number, const std::string& set = "") {
        ASSERT_EQ(db().execute("insert into baoxianchuxian (id, chehao, danganhao, baoxiandanhao, bz_baoan) "
                               "values (:id, '粤B12345', '1', :n, 1)",
                               {vt::Value(id), vt::Value(number)}),
                  0)
            << db().SQLErrText;
        if (!set.empty()) {
            ASSERT_EQ(db().execute("update baoxianchuxian set " + set + " where id = :id", {vt::Value(id)}),
                      0)
                << db().SQLErrText;
        }
        ASSERT_EQ(db().commit(), 0);
    }
    // Puts a space after each id, the last one included: cases 1, 2 and 4 give "1 2 4 ", and the
    // expected texts must end the same way.
    std::string voided() {
        std::string ids;
        auto c = db().declareCursor("select id from baoxianchuxian where bz_zuofei = 1 order by id");
        c->open();
        int64_t id = 0;
        while (c->fetch({&id}) == 0) ids += std::to_string(id) + " ";
        c->close();
        return ids;
    }
    static std::vector<long> ids(vt::DataWindow* dw) {
        std::vector<long> out;
        for (long r = 1; r <= dw->rowCount(); ++r)
            out.push_back(static_cast<long>(dw->getItem(r, "id").toInt64()));
        // Sorted so that the comparisons do not depend on the window's row order.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(AccidentVoid, VoidAndRestoreChangeOnlyTheOpenCasesOfTheNumber) {
    accident(1, "PD-1");
    accident(2, "PD-1", "bz_zuofei = 1");
    accident(3, "PD-1", "bz_tijiao = 1, peifujine = 500, bz_peifu = 1");  // paid: not listed, not touched
    accident(4, "PD-1", "bz_tijiao = 1, peifujine = 500, bz_peifu = 1, bz_lingxianjin = 1, bz_zuofei = 1");
    accident(5, "PD-2");
    open<CaseVoid>("w_vazarad_shigu_baoan_add_zuofei", [&](CaseVoid& w) {
        screenshot(w);
        EXPECT_EQ(ids(w.dw_1), (std::vector<long>{1, 5}));
        struct Step {
            const char* typed;
            vt::CommandButton* button;
            const char* message;
            const char* voided;
        };
        // The steps share one window and build on each other, so their order matters. Voiding PD-1
        // adds case 1 to 2 and 4, which leaves nothing open for the second click. Restoring it
        // frees 1 and 2, while 4, whose payment fields are set, stays void.
        for (const Step& s : {Step{" PD-1 ", w.cb_1, "作废成功!", "1 2 4 "},
                              Step{"PD-1", w.cb_1, "该保险单号不存在或已经作废,请核实!", "1 2 4 "},
                              Step{"", w.cb_1, "该保险单号不存在或已经作废,请核实!", "1 2 4 "},
                              Step{"PD-9", w.cb_3, "该保险单号不存在或未被作废,请核实!", "1 2 4 "},
                              Step{"PD-1", w.cb_3, "取消作废成功!", "4 "}}) {
            vt::test::typeOver(w.sle_baoxiandanhao, s.typed);
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(s.button);
            EXPECT_EQ(lastShown().text, s.message) << s.typed;
            EXPECT_EQ(voided(), s.voided) << s.typed;
        }
        EXPECT_EQ(ids(w.dw_1), (std::vector<long>{1, 2, 5})) << "the list follows the checked view";
    });
}

TEST_F(AccidentVoid, DeleteTakesOnlyTheVoidCaseShown) {
    accident(1, "PD-1", "bz_zuofei = 1");
    accident(2, "PD-1", "bz_zuofei = 1");  // the same values but its number
    accident(3, "PD-1");
    open<CaseVoid>("w_vazarad_shigu_baoan_add_zuofei", [&](CaseVoid& w) {
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_delete);
        EXPECT_EQ(lastShown().text, "未作废记录不能删除，请先作废后再删除");

        // The first view held the valid case 3; this one lists the void cases 1 and 2, which may
        // be deleted.
        vt::test::clickButton(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 2);
        // The row is looked up by id because its position in the list is not assumed.
        w.dw_1->setRow(w.dw_1->find("id = 2", 1, 2));
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w.cb_delete);
        EXPECT_EQ(count("select count(*) from baoxianchuxian"), 3) << "No keeps the case";
        w.dw_1->setRow(w.dw_1->find("id = 2", 1, 2));
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_delete);
        EXPECT_EQ(lastShown().text, "是否真的删除当前行数据？");
        EXPECT_EQ(ids(w.dw_1), (std::vector<long>{1}));
    });
    // The two counts work together: cases 1 and 3 are still there and two rows remain, so case 2
    // alone has gone.
    EXPECT_EQ(count("select count(*) from baoxianchuxian where id in (1, 3)"), 2);
    EXPECT_EQ(count("select count(*) from baoxianchuxian"), 2);
}

TEST_F(AccidentVoid, AwaitingSettlementListsTheReceivedUnsettledCases) {
    const std::string received = "bz_tijiao = 1, peifujine = 800.50, bz_peifu = 1";
    // Case 1 meets the conditions of the list, and each case after it departs from it in one
    // field, so a wrong row in the result points at the condition that failed.
    accident(1, "PD-1", received);
    accident(2, "PD-1", received + ", bz_lingxianjin = 1");
    accident(3, "PD-1", received + ", bz_zuofei = 1");
    accident(4, "PD-1", "bz_tijiao = 1, peifujine = 0, bz_peifu = 1");
    accident(5, "PD-1", "bz_tijiao = 1, peifujine = null, bz_peifu = 1");
    // An explicit null is not read as 0: cases 6 and 7 stay off the list, although case 1, which
    // leaves both columns at their defaults, is on it.
    accident(6, "PD-1", received + ", bz_zuofei = null");
    accident(7, "PD-1", received + ", bz_lingxianjin = null");
    accident(8, "PD-1", "bz_tijiao = 1, peifujine = 800.50");
    accident(9, "PD-1", "bz_tijiao = 0, peifujine = 800.50, bz_peifu = 1");
    open<AwaitingSettlement>("w_vazarad_shigu_baoan_weijiesuan", [&](AwaitingSettlement& w) {
        screenshot(w);
        EXPECT_EQ(ids(w.dw_1), (std::vector<long>{1}));
        EXPECT_EQ(w.dw_1->getItem(1, "peifujine").toDecimal().toString(), "800.50");
    });
}

}  // namespace
