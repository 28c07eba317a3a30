// Every plate box on the shared vehicle lookup, one row a window, on both back-ends, with 粤T1 and 粤T10 in
// the register. A box that finds a part of a plate counts every plate containing the text: the whole plate
// 粤T1 is held by two plates, so the finder opens, preset to what was typed, as it does for a part several
// share; a part one plate holds loads that vehicle. A box that takes the whole plate loads 粤T1 at once and
// finds no part. The monthly dues plan window's plate box takes either: a whole plate loads, a part shared
// opens the finder. Tab and Shift+Tab out of a box that loaded a vehicle type nothing into it: the vehicle
// stays loaded.
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "host_globals.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

enum class Takes { Part, Whole, WholeOrPart };

struct PlateBox {
    const char* window;
    Takes takes;
    const char* notFound = "";  // the box's message when nothing matches (a box that takes the whole plate)
    int told = 0;  // the boxes the window shows about a vehicle it loaded (no case, no settled claim)
};

const PlateBox kPlateBoxes[] = {
    {"w_fuwuzongtai", Takes::Part},
    {"w_fuwuzongtai7", Takes::Part},
    {"w_dueroll_add_shoufei", Takes::Part},
    {"w_car_vazarad_erbao_add", Takes::Part},
    {"w_car_vazarad_info_add", Takes::Part},
    {"w_car_vazarad_case_search", Takes::Part},
    {"w_vazarad_shigu_baoan_add", Takes::Part},
    {"w_vazarad_lipeijindu_chaxun", Takes::Part, "", 1},
    {"w_vazarad_jiesuan_print", Takes::Part, "", 1},
    {"w_dueroll_add", Takes::WholeOrPart},
    {"w_dueroll_year_add", Takes::Whole, "挂靠登记中没有该车牌号的记录,请核实!"},
    {"w_dueroll_chaxun", Takes::Whole, "车辆库中没有该车号的记录,请核实!"},
    {"w_dueroll_chaxun_year", Takes::Whole, "车辆库中没有该车号的记录,请核实!"},
    {"w_dueroll_add_shoufei_new", Takes::Whole, "车辆库中没有该车号的记录,请核实!"},
    {"w_dueroll_add_year_shoufei", Takes::Whole, "车辆库中没有该车号的记录,请核实!"},
    {"w_vazarad_shigu_baoan_jiesuan", Takes::Whole, "挂靠登记中没有该车牌号的记录,请核实!", 1},
    {"w_vazarad_shigu_baoan_lipeijindu_search", Takes::Whole, "车辆库中没有该车号的记录,请核实!", 1},
    {"w_qiankuan_add", Takes::Whole, "挂靠登记中没有该车牌号的记录,请核实!"},
    {"w_haikuanjihua_add", Takes::Whole, "挂靠登记中没有该车牌号的记录,请核实!"},
    {"w_haikuanjihua_haikuan_add", Takes::Whole, "挂靠登记中没有该车牌号的记录,请核实!"},
    {"w_haikuanjihua_chaxun", Takes::Whole, "挂靠登记中没有该车牌号的记录,请核实!"},
};

class PlateLookup : public WholeProgramTest {
  protected:
    void SetUp() override {
        WholeProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_tishi", vt::Value("提示"));
        for (const char* sql : {"insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态, "
                                "状态) values (1, '7', "
                                "'粤T10', '张三', '正常经营', '1')",
                                "insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态, "
                                "状态) values (2, '8', "
                                "'粤T1', '李四', '正常经营', '1')"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }

    // Types `plate` and Enter into the box; answers how often a vehicle finder opened (each closed without
    // a pick) and what it was preset to.
    int typePlate(vt::SingleLineEdit* box, const std::string& plate, std::string* preset) {
        int finders = 0;
        // The finder is modal: it is looked for while it waits, from its own event loop.
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (const char* finder : {"w_car_find_feiyong_new", "w_car_find_vazarad"}) {
                if (vt::Window* f = vt::openInstance(finder)) {
                    ++finders;
                    if (preset) *preset = popwindowreturn.inputvalue;
                    vt::Close(f);
                }
            }
        });
        watch.start();
        vt::test::typeOverAndEnter(box, plate);
        vt::test::drain();
        watch.stop();
        return finders;
    }

    // Opens each box's window as the frame does and runs `act` on it with its plate box, then closes it.
    template <class Boxes>
    void inEachWindow(const Boxes& boxes,
                      const std::function<void(const PlateBox&, vt::Window&, vt::SingleLineEdit*)>& act) {
        for (const PlateBox& p : boxes) {
            SCOPED_TRACE(p.window);
            bool ran = false;
            vt::test::whenOpen<vt::Window>(p.window, [&](vt::Window& w) {
                ran = true;
                vt::test::activate(w);
                auto* box = w.control<vt::SingleLineEdit>("sle_chehao");
                ASSERT_NE(box, nullptr);
                act(p, w, box);
                EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
                vt::test::closeDiscarding(&w);
            });
            vt::Open(p.window);
            vt::test::drain();
            EXPECT_TRUE(ran) << p.window << " did not open";
            vt::closeAllWindows();
            vt::test::drain();
            dialogs_->clear();
        }
    }

    // The same in every window of the table and the collection vouchers, whose plate box is their own,
    // once one vehicle is loaded by its plate box: the part one plate holds, or the whole plate.
    void inEachWindowWithAVehicle(
        const std::function<void(vt::Window&, vt::SingleLineEdit*, const std::string& plate)>& act) {
        std::vector<PlateBox> boxes(std::begin(kPlateBoxes), std::end(kPlateBoxes));
        boxes.push_back({"w_shoukuan_add", Takes::Whole});
        boxes.push_back({"w_shoukuan_add67", Takes::Whole});
        inEachWindow(boxes, [&](const PlateBox& p, vt::Window& w, vt::SingleLineEdit* box) {
            const std::string plate = p.takes == Takes::Whole ? "粤T1" : "粤T10";
            for (int i = 0; i < p.told; ++i) dialogs_->answerMessageBox(1);
            EXPECT_EQ(typePlate(box, p.takes == Takes::Whole ? "粤T1" : "T10", nullptr), 0);
            ASSERT_TRUE(vt::test::gridShows(w, plate)) << "the vehicle is not loaded";
            act(w, box, plate);
        });
    }
};

TEST_F(PlateLookup, EachBoxFindsWhatItTakesAndOpensTheFinderForSeveral) {
    inEachWindow(kPlateBoxes, [&](const PlateBox& p, vt::Window& w, vt::SingleLineEdit* box) {
        std::string preset;
        // The whole plate 粤T1, which 粤T10 contains too.
        if (p.takes == Takes::Part) {
            EXPECT_EQ(typePlate(box, "粤T1", &preset), 1) << "two plates hold 粤T1: no finder opened";
            EXPECT_EQ(preset, "粤T1");
            EXPECT_FALSE(vt::test::gridShows(w, "粤T1") || vt::test::gridShows(w, "粤T10"))
                << "a finder closed unpicked loaded one";
        } else {
            for (int i = 0; i < p.told; ++i) dialogs_->answerMessageBox(1);
            EXPECT_EQ(typePlate(box, "粤T1", nullptr), 0) << "the whole plate opened the finder";
            EXPECT_TRUE(vt::test::gridShows(w, "粤T1")) << "the vehicle of the whole plate is not loaded";
        }
        // A part that one plate holds.
        const size_t before = dialogs_->shown().size();
        if (p.takes == Takes::Whole) {
            dialogs_->answerMessageBox(1);
        } else {
            for (int i = 0; i < p.told; ++i) dialogs_->answerMessageBox(1);
        }
        EXPECT_EQ(typePlate(box, "T10", nullptr), 0);
        if (p.takes == Takes::Whole) {
            ASSERT_GT(dialogs_->shown().size(), before);
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, p.notFound)
                << "a part found by a box of whole plates";
        } else {
            EXPECT_TRUE(vt::test::gridShows(w, "粤T10")) << "the one plate holding the part is not loaded";
        }
        // A part that both plates hold.
        if (p.takes == Takes::Whole) {
            dialogs_->answerMessageBox(1);
            EXPECT_EQ(typePlate(box, "粤T", nullptr), 0);
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, p.notFound);
        } else {
            EXPECT_EQ(typePlate(box, "粤T", &preset), 1) << "a part of two plates opened no finder";
            EXPECT_EQ(preset, "粤T");
        }
    });
}

// Tab and Shift+Tab out of the plate box of a loaded vehicle leave it loaded: the box's "every key
// blanks" passes over the keys that only leave the box. Every window of the table above, and the
// collection vouchers, whose plate box is their own.
TEST_F(PlateLookup, TabOutOfABoxThatLoadedAVehicleLeavesItLoaded) {
    inEachWindowWithAVehicle([&](vt::Window& w, vt::SingleLineEdit* box, const std::string& plate) {
        for (bool back : {false, true}) {
            vt::test::reach(box);
            vt::test::press(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_NE(w.focusedControl(), box)
                << (back ? "Shift+Tab" : "Tab") << " left the keyboard in the box";
            EXPECT_TRUE(vt::test::gridShows(w, plate))
                << (back ? "Shift+Tab" : "Tab") << " blanked the vehicle";
        }
    });
}

// Once a vehicle is called up, only the field with the keyboard shows a selection: the panel's fields and
// the cells of the grids without it are drawn unlit, wherever the look-up left the keyboard, in the plate
// box clicked (its plate selected) and after Tab out of it. Every window of the table above and the
// collection vouchers.
TEST_F(PlateLookup, OnceAVehicleIsCalledUpOnlyTheFieldWithTheKeyboardShowsASelection) {
    inEachWindowWithAVehicle([&](vt::Window& w, vt::SingleLineEdit* box, const std::string&) {
        EXPECT_EQ(vt::test::litWithoutKeyboard(w), std::vector<std::string>{}) << "once the vehicle loaded";
        // The box clicked from elsewhere selects its plate, as Tab does, so that the next plate typed
        // replaces it; clicked while it has the keyboard (the look-up left it there), it takes the caret.
        const bool had = w.focusedControl() == box;
        vt::test::reach(box);
        EXPECT_EQ(box->selectedText(), had ? "" : box->text()) << "the plate box clicked";
        EXPECT_EQ(vt::test::litWithoutKeyboard(w), std::vector<std::string>{}) << "the plate box clicked";
        vt::test::pressTab();
        EXPECT_EQ(vt::test::litWithoutKeyboard(w), std::vector<std::string>{}) << "after Tab out of the box";
    });
}

}  // namespace
