// The split panels (registration to the pixel gap, dragging within the limits, double-click, the
// program's relayouts) and the status panel (its cells, the clock, its proportional relayout).
#include <gtest/gtest.h>

#include <QCursor>

#include "../search/shot.h"
#include "register_groundwork.h"
#include "u_dw.h"
#include "u_st_hpanel.h"
#include "u_st_vpanel.h"
#include "u_vcs_microhelp.h"
#include "window/graphics.h"
#include "window_fixture.h"

namespace {

using vt::pixelsToUnitsX;
using vt::pixelsToUnitsY;
using vt::unitsToPixelsX;
using vt::unitsToPixelsY;

class w_panes : public vt::Window {
  public:
    vt::StaticText* st_left;
    vt::StaticText* st_right;
    u_st_vpanel* st_v;
    vt::StaticText* st_top;
    vt::StaticText* st_bottom;
    u_st_hpanel* st_h;
    u_vcs_microhelp* uo_help;
    w_panes() {
        setClassName("w_panes");
        resize(3000, 2000);
        st_left = add<vt::StaticText>("st_left", {0, 100, 0, 300});
        st_right = add<vt::StaticText>("st_right", {0, 140, 0, 300});
        st_v = add<u_st_vpanel>("st_v", {0, 0, 72, 301});
        st_top = add<vt::StaticText>("st_top", {2000, 0, 400, 600});
        st_bottom = add<vt::StaticText>("st_bottom", {2000, 604, 400, 400});
        st_h = add<u_st_hpanel>("st_h", {2000, 0, 406, 65});
        uo_help = add<u_vcs_microhelp>("uo_help", {0, 1200, 1615, 74});
    }
    // Places the left control from pixel 100 to `leftEnd` and the right one from `rightStart` to 800.
    void placeInPixels(int leftEnd, int rightStart) {
        st_left->setGeometry({pixelsToUnitsX(100), 100, pixelsToUnitsX(leftEnd) - pixelsToUnitsX(100), 300});
        st_right->setGeometry(
            {pixelsToUnitsX(rightStart), 140, pixelsToUnitsX(800) - pixelsToUnitsX(rightStart), 300});
    }
};

// The pixel where a control ends and where it starts, as the panels count them.
int endPx(const vt::Control& c) {
    return unitsToPixelsX(c.x()) + unitsToPixelsX(c.width());
}
int startPx(const vt::Control& c) {
    return unitsToPixelsX(c.x());
}

class Panels : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_groundwork();
        vt::registerClass<w_panes>("w_panes");
        w = vt::Open("w_panes").as<w_panes>();
        ASSERT_NE(w, nullptr);
    }
    void pointAt(int x, int y) {
        QCursor::setPos(w->area()->mapToGlobal(QPoint(unitsToPixelsX(x), unitsToPixelsY(y))));
    }
    w_panes* w = nullptr;
};

// Left control ending at pixel 300, gap 1: the first control's end moves by the smaller half of the
// difference, the second's start by the larger half, and the second's far edge stays.
TEST_F(Panels, RegistrationClosesTheSpaceToTheGap) {
    struct Case {
        int rightStart, leftEnd, rightStartAfter;
    };
    for (const Case& c : {Case{307, 303, 304}, Case{306, 302, 303}, Case{302, 300, 302}, Case{301, 300, 301},
                          Case{298, 299, 300}}) {
        w->placeInPixels(300, c.rightStart);
        ASSERT_EQ(w->st_v->uf_register(w, w->st_left, w->st_right, 1, 0), 0);
        EXPECT_EQ(endPx(*w->st_left), c.leftEnd) << c.rightStart;
        EXPECT_EQ(startPx(*w->st_right), c.rightStartAfter) << c.rightStart;
        EXPECT_EQ(endPx(*w->st_right), 800) << "far edge stays";
        EXPECT_EQ(startPx(*w->st_v), c.leftEnd) << "the bar starts where the left control ends";
        EXPECT_EQ(w->st_v->ii_lastx, c.leftEnd);
        EXPECT_EQ(unitsToPixelsX(w->st_v->width()), 1);
    }
    // The bar spans the stretch both controls share; a gap of 0 is one pixel for the vertical panel.
    EXPECT_EQ(w->st_v->y(), 140);
    EXPECT_EQ(w->st_v->height(), 260);
    w->st_v->uf_register(w, w->st_left, w->st_right, 0, 0);
    EXPECT_EQ(w->st_v->ii_gap, 1);
    EXPECT_EQ(w->st_v->iwi_parent.get(), w);
    EXPECT_TRUE(w->st_v->ib_init);
}

TEST_F(Panels, RegistrationRefusesControlsInTheWrongOrderAndAMissingParentWhoseBarsMouseEventsDragNothing) {
    w->placeInPixels(300, 301);
    ASSERT_EQ(w->st_v->uf_register(w, w->st_left, w->st_right, 1, 0), 0);
    EXPECT_EQ(w->st_v->uf_register(w, w->st_right, w->st_left, 5, 0), -1);
    EXPECT_EQ(w->st_v->idrg_left.get(), w->st_left) << "the earlier registration stays";
    EXPECT_EQ(w->st_v->ii_gap, 1);

    // Without a parent the panel stores the controls but takes no drags.
    u_st_vpanel& fresh = *w->add<u_st_vpanel>("st_fresh", {0, 0, 72, 301});
    EXPECT_EQ(fresh.uf_register(nullptr, w->st_left, w->st_right, 1, 0), -1);
    EXPECT_FALSE(fresh.ib_init);
    fresh.triggerEvent("lbuttondown");
    const int before = fresh.x();
    pointAt(before + 200, 200);
    fresh.triggerEvent("mousemove");
    EXPECT_EQ(fresh.x(), before);
    // A release without a press restores the colour and lays nothing out while the bar is unmoved.
    fresh.triggerEvent("lbuttonup");
    EXPECT_EQ(endPx(*w->st_left), 300);
}

TEST_F(Panels, TheBarsMouseEventsDragItWithinTheLimitsAndItsReleaseLaysTheControlsOut) {
    w->placeInPixels(300, 301);
    u_st_vpanel& bar = *w->st_v;
    ASSERT_EQ(bar.uf_register(w, w->st_left, w->st_right, 1, 0), 0);
    EXPECT_EQ(bar.il_windowcolour, SplitPanel::kRestingColour);
    bar.triggerEvent("mousemove");
    bar.triggerEvent("lbuttondown");
    EXPECT_EQ(bar.backColor(), 0) << "black while held";
    EXPECT_EQ(bar.ii_min, w->st_left->x());
    EXPECT_EQ(bar.ii_max, w->st_right->x() + w->st_right->width());

    pointAt(bar.ii_max + 10, 200);
    bar.triggerEvent("mousemove");
    EXPECT_EQ(startPx(bar), 300) << "beyond the limit the bar stays";
    const int to = pixelsToUnitsX(320);
    pointAt(to, 200);
    bar.triggerEvent("mousemove");
    EXPECT_EQ(bar.x(), to);
    EXPECT_EQ(endPx(*w->st_left), 300) << "the controls wait for the release";
    bar.triggerEvent("lbuttonup");
    EXPECT_EQ(bar.backColor(), SplitPanel::kRestingColour);
    EXPECT_EQ(endPx(*w->st_left), 320);
    EXPECT_EQ(startPx(*w->st_right), 321);
    EXPECT_EQ(endPx(*w->st_right), 800);
    EXPECT_EQ(bar.ii_lastx, 320);

    // A pointer exactly at the lower limit leaves the left control no width.
    bar.triggerEvent("lbuttondown");
    pointAt(bar.ii_min, 200);
    bar.triggerEvent("mousemove");
    bar.triggerEvent("lbuttonup");
    EXPECT_EQ(w->st_left->width(), 0);

    // Double-click: half the far edge less 3 units.
    bar.triggerEvent("lbuttondown");
    const int farEdge = bar.ii_max;
    bar.triggerEvent("doubleclicked");
    EXPECT_EQ(bar.x(), static_cast<int>(farEdge * 0.5 - 3));
    EXPECT_FALSE(bar.ib_lbuttondown);
    EXPECT_EQ(endPx(*w->st_left), startPx(bar));

    // By program: the bar to a given x, the controls after it.
    bar.uf_resize(pixelsToUnitsX(500));
    EXPECT_EQ(endPx(*w->st_left), 500);
    EXPECT_EQ(startPx(*w->st_right), 501);
}

TEST_F(Panels, ProgramRelayoutsShareTheNewSize) {
    // Left 500 wide, right starting one pixel after it: registration then moves nothing.
    w->st_left->setGeometry({0, 100, 500, 300});
    w->st_right->setGeometry({503, 100, 600, 300});
    ASSERT_EQ(w->st_v->uf_register(w, w->st_left, w->st_right, 1, 0), 0);
    w->st_v->uf_resize(1500, 80);
    EXPECT_EQ(w->st_left->height(), 80);
    EXPECT_EQ(w->st_right->height(), 80);
    EXPECT_EQ(w->st_right->width(), 999);
    EXPECT_EQ(w->st_v->height(), 80);

    // Heights 600 and 400 shared out over 1500 with a gap of 2: 1498 x 600 / 1000 = 898.8.
    u_st_hpanel& bar = *w->st_h;
    ASSERT_EQ(bar.uf_register(w, w->st_top, w->st_bottom, 2, 0), 0);
    w->st_bottom->setGeometry({2000, 600, 400, 400});
    w->st_top->setGeometry({2000, 0, 400, 600});
    bar.uf_reset(1500);
    EXPECT_EQ(w->st_top->height(), 898);
    EXPECT_EQ(w->st_bottom->y(), 902);
    EXPECT_EQ(w->st_bottom->height(), 598);
    EXPECT_EQ(unitsToPixelsY(bar.height()), 2);

    // The horizontal panel keeps a gap of 0: a bar of no thickness. Both heights 0: nothing to share.
    bar.uf_register(w, w->st_top, w->st_bottom, 0, 0);
    EXPECT_EQ(bar.ii_gap, 0);
    EXPECT_EQ(bar.height(), 0);
    w->st_top->resize(400, 0);
    w->st_bottom->resize(400, 0);
    bar.uf_reset(1500);
    EXPECT_EQ(w->st_bottom->height(), 0);
}

TEST_F(Panels, StatusPanelShowsCountsAndHelp) {
    u_vcs_microhelp& help = *w->uo_help;
    for (const auto& [count, current, text] :
         {std::tuple{0L, 0L, "0"}, std::tuple{1234567L, 3L, "1234567"}, std::tuple{-2L, -1L, "-2"}}) {
        help.callFunction("uf_setrowcount", {count, current});
        EXPECT_EQ(help.st_rowcount->text(), text);
        EXPECT_EQ(help.st_current->text(), std::to_string(current));
    }
    help.callFunction("uf_setmicrohelp", {"按F2选择"});
    EXPECT_EQ(help.st_help->text(), "按F2选择");
    help.uf_setmicrohelp("");
    EXPECT_EQ(help.st_help->text(), "");

    // The data window the panel is attached to reports its rows there.
    u_dw& dw = *w->add<u_dw>("dw_list", {0, 1400, 1000, 400});
    dw.create(
        "release 6; datawindow(units=0) detail(height=60) table(column=(type=long name=n dbname=\"n\"))");
    dw.insertRow(0);
    dw.insertRow(0);
    dw.uf_setmicrohelp(&help);
    dw.triggerEvent("ue_microhelp");
    EXPECT_EQ(help.st_rowcount->text(), "2");

    help.uf_setmicrohelp("按F2选择");
    keepScreenshot(*w, "u_vcs_microhelp");
    EXPECT_EQ(help.dw_time->dataObject(), "d_time_dynamic");
    EXPECT_EQ(help.dw_time->describe("now_time.expression"), "now()");
}

TEST_F(Panels, StatusPanelKeepsTheBarsShareWhenResized) {
    u_vcs_microhelp& help = *w->uo_help;
    // At open the bar is registered: one pixel between the help cell and the clock, the clock's right edge
    // where it was designed.
    EXPECT_EQ(startPx(*help.dw_time) - endPx(*help.st_help), 1);
    EXPECT_EQ(endPx(*help.dw_time), unitsToPixelsX(1103) + unitsToPixelsX(509));
    EXPECT_EQ(help.st_vpanel->iui_parent.get(), &help);

    // From the design geometry: 2952 gives a share of 2674 x 768 / 1337 = 1536.
    help.st_help->resize(754, 71);
    help.st_vpanel->move(1046, 1);
    help.ue_resize(2952);
    EXPECT_EQ(help.width(), 2952);
    EXPECT_EQ(help.st_help->width(), 1535);
    EXPECT_EQ(help.dw_time->x(), 1818);
    EXPECT_EQ(help.dw_time->width(), 1133);
    EXPECT_NEAR(help.st_vpanel->x(), 1814, 1);

    // At or below the help cell's x only the width changes; widening again from there, or from exactly
    // that width, leaves the cells 1 unit wide at least.
    for (int narrow : {200, 278}) {
        help.ue_resize(2952);
        help.ue_resize(narrow);
        EXPECT_EQ(help.width(), narrow);
        EXPECT_GT(help.st_help->width(), 1);
        help.ue_resize(1000);
        EXPECT_EQ(help.st_help->width(), 1) << narrow;
        EXPECT_EQ(help.dw_time->x(), 278 + 6) << narrow;
        EXPECT_EQ(help.dw_time->width(), 1000 - 284 - 1) << narrow;
        help.ue_resize(280);
        EXPECT_GE(help.dw_time->width(), 1);
    }
    help.triggerEvent("ue_resize", {1615});
    EXPECT_EQ(help.width(), 1615);
}

}  // namespace
