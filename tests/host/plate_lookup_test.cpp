// The plate boxes that find a vehicle by a part of its plate, every window that has one, on both back-ends:
// a whole plate typed loads that vehicle at once, also when another plate contains it (粤T1 beside 粤T10);
// only a part of a plate that several share opens the finder, preset to what was typed.
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

#include "clerk_keys.h"
#include "host_globals.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

struct PlateBox {
    const char* window;
    const char* box;
    int told = 0;  // the boxes the window shows about the vehicle it loaded (no case, no settled claim)
};

const PlateBox kPlateBoxes[] = {
    {"w_dueroll_add", "sle_chehao"},
    {"w_dueroll_add_shoufei", "sle_chehao"},
    {"w_fuwuzongtai", "sle_chehao"},
    {"w_fuwuzongtai7", "sle_chehao"},
    {"w_car_vazarad_erbao_add", "sle_chehao"},
    {"w_car_vazarad_case_search", "sle_chehao"},
    {"w_car_vazarad_info_add", "sle_chehao"},
    {"w_vazarad_lipeijindu_chaxun", "sle_chehao", 1},
    {"w_vazarad_shigu_baoan_add", "sle_chehao"},
    {"w_vazarad_jiesuan_print", "sle_chehao", 1},
};

// Whether a grid of the window shows `text` in one of its cells: the vehicle card once it is loaded.
bool shows(const vt::Window& w, const std::string& text) {
    for (vt::Control* c : w.controls()) {
        auto* dw = dynamic_cast<vt::DataWindow*>(c);
        if (!dw) continue;
        for (long r = 1; r <= dw->rowCount(); ++r)
            for (int col = 1; col <= dw->model().columnCount(); ++col) {
                const vt::Value v = dw->getItem(r, col);
                if (!v.isNull() && v.toString() == text) return true;
            }
    }
    return false;
}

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
};

TEST_F(PlateLookup, AWholePlateLoadsItsVehicleAndAPartOpensTheFinder) {
    for (const PlateBox& p : kPlateBoxes) {
        SCOPED_TRACE(p.window);
        bool ran = false;
        vt::test::whenOpen<vt::Window>(p.window, [&](vt::Window& w) {
            ran = true;
            vt::test::activate(w);
            auto* box = w.control<vt::SingleLineEdit>(p.box);
            ASSERT_NE(box, nullptr);
            for (int i = 0; i < p.told; ++i) dialogs_->answerMessageBox(1);
            EXPECT_EQ(typePlate(box, "粤T1", nullptr), 0) << "the whole plate opened the finder";
            EXPECT_TRUE(shows(w, "粤T1")) << "the vehicle of the whole plate is not loaded";
            std::string preset;
            EXPECT_EQ(typePlate(box, "粤T", &preset), 1) << "a part of two plates opened no finder";
            EXPECT_EQ(preset, "粤T");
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

}  // namespace
