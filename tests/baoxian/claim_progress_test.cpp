// The claim progress queries and the settlement slip reprint, on both back-ends: the latest valid case of
// the vehicle found, each stage painted from its own field, the display put back to neutral whenever it
// could stand beside another vehicle, and a slip filled only from a settled case.
#include <gtest/gtest.h>

#include <string>

#include "baoxian_fixture.h"
#include "clerk_keys.h"
#include "list_frame.h"
#include "w_vazarad_jiesuan_print.h"
#include "w_vazarad_lipeijindu_chaxun.h"
#include "w_vazarad_shigu_baoan_lipeijindu_search.h"

namespace {

using Progress = w_vazarad_lipeijindu_chaxun;
using ExactProgress = w_vazarad_shigu_baoan_lipeijindu_search;
using Reprint = w_vazarad_jiesuan_print;

// Checks what three claim windows and a case list show or delete for cases stored in chosen
// states. accident() ties a case to a registered vehicle and numbers its policy after the case id,
// so the number on screen tells which case a window picked. stages() then reduces the five stage
// labels to one short text that a test can compare at once. Most checks search for one vehicle and
// then another in the same window, because what the first leaves behind is part of what is tested.
constexpr long kGreen = 65280, kRed = 255;

class ClaimProgress : public InsuranceTest {
  protected:
    // The plate must be one that SetUp registered, since its vehicle id is looked up and stored as
    // danganhao. The owner is the same for all plates. `set` runs as a second statement and can
    // therefore override the insert, as with bz_baoan = 2 or a null policy number.
    void accident(long id, const char* plate, const std::string& set = "") {
        ASSERT_EQ(db().execute(
                      "insert into baoxianchuxian (id, chehao, danganhao, chezhu, baoxiandanhao, bz_baoan) "
                      "values (:id, :p, :d, '张三', :n, 1)",
                      {vt::Value(id), vt::Value(plate), vt::Value(std::to_string(vehicle(plate))),
                       vt::Value("PD-" + std::to_string(id))}),
                  0)
            << db().SQLErrText;
        if (!set.empty()) {
            ASSERT_EQ(db().execute("update baoxianchuxian set " + set + " where id = :id", {vt::Value(id)}),
                      0)
                << db().SQLErrText;
        }
        ASSERT_EQ(db().commit(), 0);
    }
    // The five stage colours, "G" green, "R" red, "-" neutral.
    static std::string stages(claim_progress_window& w) {
        // One letter per label in the order of the list below: "GGRRR" means that the first two
        // stages are reached and the last three are not. A colour other than the two constants
        // counts as neutral, whatever its value.
        std::string out;
        for (vt::StaticText* st : {w.st_baoan, w.st_tijiao, w.st_lipei, w.st_peifu, w.st_lingxianjin})
            out += st->backColor() == kGreen ? "G" : st->backColor() == kRed ? "R" : "-";
        return out;
    }
};

TEST_F(ClaimProgress, ShowsTheLatestValidCaseStageByStage) {
    accident(5, "粤B12345", "bz_tijiao = 1, peifujine = 0.50, bz_peifu = 1, bz_lingxianjin = 1");
    accident(7, "粤B12345", "bz_zuofei = 1");
    // Expected as "RRRGR": bz_baoan is 2 and not 1, bz_tijiao is null, the amount is 0, bz_peifu
    // is 1, and bz_lingxianjin keeps its default. A later stage can thus be green after red ones.
    accident(3, "粤B12388",
             "bz_baoan = 2, bz_tijiao = null, peifujine = 0, bz_peifu = 1, baoxiandanhao = null");
    open<Progress>("w_vazarad_lipeijindu_chaxun", [&](Progress& w) {
        screenshot(w);
        EXPECT_EQ(stages(w), "-----");
        // Part of a plate is enough in this window, and "345" occurs in only one of the registered
        // plates.
        vt::test::typeOverAndEnter(w.sle_chehao, "345");
        EXPECT_EQ(w.st_baoxiandanhao->text(), "PD-5") << "case 7 is void";
        EXPECT_EQ(stages(w), "GGGGG") << "0.50 counts as a compensation";
        screenshot(w);

        // Any key blanks the card and the progress at once.
        vt::test::reach(w.sle_chehao);
        // The Left key changes no text, so the blanking must hang on the key press and not on an
        // edit.
        vt::test::press(Qt::Key_Left);
        EXPECT_EQ(stages(w), "-----");
        EXPECT_EQ(w.st_baoxiandanhao->text(), "");

        // The full name matches one owner; 张三 alone would match two vehicles.
        vt::test::typeOverAndEnter(w.sle_chezhu, "张三丰");
        EXPECT_EQ(w.st_baoxiandanhao->text(), "");
        EXPECT_EQ(stages(w), "RRRGR") << "each stage from its own field";

        // The registration number box and the id box find the vehicle too.
        vt::test::typeOverAndEnter(w.sle_lianxidianhua, "007");
        // "007" finds the registration number stored as '7', so the two are compared as numbers.
        EXPECT_EQ(w.st_baoxiandanhao->text(), "PD-5");
        // In this window sle_id takes the id of the vehicle's row, unlike the same box in the
        // exact search.
        vt::test::typeOverAndEnter(w.sle_id, std::to_string(vehicle("粤B12388")));
        EXPECT_EQ(stages(w), "RRRGR");
    });
}

TEST_F(ClaimProgress, AVehicleWithoutAValidCaseLeavesNothingOfTheOneBefore) {
    accident(5, "粤B12345", "bz_tijiao = 1");
    accident(6, "粤B12388", "bz_zuofei = 1");
    open<ExactProgress>("w_vazarad_shigu_baoan_lipeijindu_search", [&](ExactProgress& w) {
        // The window lacks this box and the member stays null, so code shared with the other
        // progress window has to allow for that.
        EXPECT_EQ(w.sle_lianxidianhua, nullptr);
        dialogs_->answerMessageBox(1);
        vt::test::typeOverAndEnter(w.sle_chehao, "B12345");
        EXPECT_EQ(lastShown().text, "车辆库中没有该车号的记录,请核实!") << "the whole plate only";
        vt::test::typeOverAndEnter(w.sle_chehao, " 粤B12345 ");
        // Red says that a case was found but the stage is not reached; neutral says that no case
        // is shown.
        EXPECT_EQ(stages(w), "GGRRR");
        // The registration number "0008" reads as 8: the archive box takes the registration number.
        dialogs_->answerMessageBox(1);
        vt::test::typeOverAndEnter(w.sle_id, "8");
        // Case 6 is void and counts as no case at all. The vehicle itself is found, so its card
        // stays filled while the progress goes back to neutral.
        EXPECT_EQ(lastShown().text, "该车尚未进行出险报案请核实!");
        EXPECT_EQ(stages(w), "-----");
        EXPECT_EQ(w.st_baoxiandanhao->text(), "");
        EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤B12388");
    });
}

TEST_F(ClaimProgress, ReprintFillsTheSlipOfTheLatestSettledCaseOnly) {
    // Ends in a comma so that each case can append its own amount.
    const std::string settled =
        "bz_tijiao = 1, bz_peifu = 1, bz_lingxianjin = 1, "
        "lingxianjinriqi = '2024-03-05 14:30:00', caozuoyuan = '王会计', ";
    accident(2, "粤B12345", settled + "peifujine = 1500.00");
    accident(4, "粤B12345", settled + "peifujine = 99.90");
    accident(6, "粤B12345", settled + "peifujine = 1, bz_zuofei = 1");
    // Has the highest id of this vehicle but bz_tijiao = 0, and case 6 is void, so the slip must
    // come from case 4 and not from 2, 6 or 8.
    accident(8, "粤B12345", "bz_tijiao = 0, bz_peifu = 1, bz_lingxianjin = 1, peifujine = 1");
    accident(9, "粤B12388", "bz_tijiao = 1, peifujine = 1, bz_peifu = 1");
    // This window does not hold up the caller: Open returns while it is showing, and the test
    // drives it directly instead of through open().
    auto* w = dynamic_cast<Reprint*>(vt::Open("w_vazarad_jiesuan_print").get());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->visible());
    EXPECT_FALSE(w->cb_save->enabled()) << "nothing to print before a slip is filled";
    vt::test::typeOverAndEnter(w->sle_chehao, "12345");
    screenshot(*w);
    // The slip's number is the id of the case.
    EXPECT_EQ(w->dw_fapiao->describe("t_fapiaohao.text"), "4");
    EXPECT_EQ(w->dw_fapiao->describe("t_yinfu.text"), "99.90");
    EXPECT_EQ(w->dw_fapiao->describe("t_date.text"), "2024年03月05日");
    EXPECT_TRUE(w->cb_save->enabled());

    // Typing blanks the card, not the slip; a vehicle without a settled case empties it.
    vt::test::reach(w->sle_chezhu);
    vt::test::press(Qt::Key_Backspace);
    EXPECT_EQ(w->dw_fapiao->rowCount(), 1);
    dialogs_->answerMessageBox(1);
    vt::test::typeOverAndEnter(w->sle_id, std::to_string(vehicle("粤B12388")));
    EXPECT_EQ(lastShown().text, "该车找不到已经结算的理赔单,请核实!");
    EXPECT_EQ(w->dw_fapiao->rowCount(), 0);
    // The texts are read apart from the rows, so an empty row count alone would not show that the
    // previous vehicle's plate and amount are gone.
    EXPECT_EQ(w->dw_fapiao->describe("t_chehao.text"), "");
    EXPECT_EQ(w->dw_fapiao->describe("t_yinfu.text"), "");
    EXPECT_FALSE(w->cb_save->enabled());
}

}  // namespace

namespace {

TEST_F(ClaimProgress, CaseListDeletesExactlyTheCaseShown) {
    accident(1, "粤B12345");
    accident(2, "粤B12345", "bz_zuofei = 1");
    accident(3, "粤B12345", "bz_zuofei = 1, baoxiandanhao = 'PD-2'");  // the same as case 2 but its number
    accident(4, "粤B12345", "bz_tijiao = 1, peifujine = 10, bz_peifu = 1, bz_lingxianjin = 1");
    auto* w = dynamic_cast<list_frame*>(vt::Open("w_vazarad_shigu_lipei_list").get());
    ASSERT_NE(w, nullptr);
    screenshot(*w);
    ASSERT_EQ(w->dw_1->rowCount(), 4) << "every case, void and settled ones included";
    // Cases 2 and 3 differ only in id and policy number, so a delete that matched on the other
    // values would take both.
    w->dw_1->setRow(w->dw_1->find("id = 3", 1, 4));
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->button("cb_删除"));
    EXPECT_EQ(lastShown().text, "是否真的删除当前行数据？");
    EXPECT_EQ(w->dw_1->rowCount(), 3);
    // Cases 1, 2 and 4 are still there, and the total of three below shows that case 3 is the one
    // gone from the table, not only from the grid.
    EXPECT_EQ(count("select count(*) from baoxianchuxian where id in (1, 2, 4)"), 3);
    EXPECT_EQ(count("select count(*) from baoxianchuxian"), 3);
}

}  // namespace
