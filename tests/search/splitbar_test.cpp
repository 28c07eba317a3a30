// The split bar: orientation from its size, register refusals, drag limits, the release arithmetic with
// its tolerance, destroyed neighbours, colours and pointers, and a drag by the mouse.
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "register_search.h"
#include "uo_pfc_splitbar.h"
#include "window_fixture.h"

namespace {

// The layout units the pointer reads back at a place given in units (units and pixels round).
int unitsX(int x) {
    return vt::pixelsToUnitsX(vt::unitsToPixelsX(x));
}

class w_split : public vt::Window {
  public:
    uo_pfc_splitbar* st_bar;
    vt::StaticText* st_left;
    vt::StaticText* st_right;
    w_split() {
        setClassName("w_split");
        resize(1200, 600);
        st_bar = add<uo_pfc_splitbar>("st_bar", {300, 10, 10, 300});
        st_left = add<vt::StaticText>("st_left", {100, 10, 200, 300});
        st_right = add<vt::StaticText>("st_right", {310, 10, 390, 300});
    }
};

class SplitBar : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        vt::registerClass<w_split>("w_split");
        w = vt::Open("w_split").as<w_split>();
        ASSERT_NE(w, nullptr);
        bar = w->st_bar;
    }
    // Puts the pointer at a place of the window's work space, in layout units.
    void pointAt(int x, int y) {
        QCursor::setPos(w->area()->mapToGlobal(QPoint(vt::unitsToPixelsX(x), vt::unitsToPixelsY(y))));
    }
    void registerBoth() {
        ASSERT_EQ(bar->of_register(w->st_left, uo_pfc_splitbar::left), 1);
        ASSERT_EQ(bar->of_register(w->st_right, uo_pfc_splitbar::right), 1);
    }

    w_split* w = nullptr;
    uo_pfc_splitbar* bar = nullptr;
};

class w_bars : public vt::Window {
  public:
    w_bars() {
        setClassName("w_bars");
        add<uo_pfc_splitbar>("st_tall", {0, 0, 9, 300});
        add<uo_pfc_splitbar>("st_default", {0, 0, 535, 20});
        add<uo_pfc_splitbar>("st_square", {0, 0, 40, 40});
    }
};

TEST_F(SplitBar, OrientationAndThicknessComeFromTheSizeAtConstruction) {
    vt::registerClass<w_bars>("w_bars");
    vt::Window* bars = vt::Open("w_bars");
    ASSERT_NE(bars, nullptr);
    struct Case {
        const char* name;
        int style;
        int thickness;
    };
    for (const Case& c :
         {Case{"st_tall", uo_pfc_splitbar::vertical, 9}, Case{"st_default", uo_pfc_splitbar::horizontal, 20},
          Case{"st_square", uo_pfc_splitbar::vertical, 40}}) {
        auto* b = bars->control<uo_pfc_splitbar>(c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ii_style, c.style) << c.name;
        EXPECT_EQ(b->ii_barwidth, c.thickness) << c.name;
        EXPECT_EQ(b->pointer(), c.style == uo_pfc_splitbar::vertical ? "SizeWE!" : "SizeNS!");
    }
    EXPECT_EQ(bar->iw_parent.get(), w);
    register_search();
    EXPECT_EQ(vt::classes().resolve("uo_splitbar"), "uo_pfc_splitbar") << "one class under both names";
}

TEST_F(SplitBar, RegisterRefusesWrongSidesUnknownPositionsAndRepeats) {
    EXPECT_EQ(bar->of_register(w->st_left, uo_pfc_splitbar::above), -1);
    EXPECT_EQ(bar->of_register(w->st_left, uo_pfc_splitbar::below), -1);
    EXPECT_EQ(bar->of_register(w->st_left, 0), -1);
    EXPECT_EQ(bar->of_register(w->st_left, 5), -1);
    EXPECT_EQ(bar->of_register(nullptr, uo_pfc_splitbar::left), -1);
    EXPECT_EQ(bar->of_register(w->st_left, uo_pfc_splitbar::left), 1);
    EXPECT_EQ(bar->of_register(w->st_left, uo_pfc_splitbar::left), -1) << "same side again";
    EXPECT_EQ(bar->of_register(w->st_left, uo_pfc_splitbar::right), -1) << "other side";
    EXPECT_EQ(bar->ii_lefttopbound, 1);
    EXPECT_EQ(bar->ii_rightbottombound, 0);

    // With controls on one side only the bar does not move, and a release says so too.
    EXPECT_EQ(bar->of_mousemove(0, 0, 0), -1);
    EXPECT_EQ(bar->of_lbuttonup(0, 0, 0), -1);
    EXPECT_EQ(bar->x(), 300);
    EXPECT_EQ(bar->backColor(), bar->il_barcolor);
}

// The worked example: limits 120 and 670; a release at 350 widens the left control by 50 and moves the
// right one by as much; a drag beyond a limit stops at it.
TEST_F(SplitBar, DragStaysWithinTheLimitsAndTheReleaseSharesTheSpace) {
    registerBoth();
    EXPECT_EQ(bar->of_getextremepoint(uo_pfc_splitbar::leftmost), 120);
    EXPECT_EQ(bar->of_getextremepoint(uo_pfc_splitbar::rightmost), 670);
    EXPECT_EQ(bar->of_getextremepoint(uo_pfc_splitbar::topmost), 30) << "y over the left list";
    EXPECT_EQ(bar->of_getextremepoint(7), -1);

    pointAt(50, 100);
    EXPECT_EQ(bar->of_mousemove(0, 0, 0), 1);
    EXPECT_EQ(bar->x(), 120) << "held at the lower limit";
    EXPECT_EQ(bar->backColor(), bar->il_barmovecolor);
    EXPECT_EQ(w->st_left->width(), 200) << "the panes stay until the release";
    pointAt(900, 100);
    bar->of_mousemove(0, 0, 0);
    EXPECT_EQ(bar->x(), 670) << "held at the upper limit";
    EXPECT_EQ(bar->width(), 10);

    pointAt(350, 100);
    const int at = unitsX(350);
    EXPECT_EQ(bar->of_lbuttonup(0, 0, 0), 1);
    EXPECT_EQ(bar->x(), at);
    EXPECT_EQ(bar->backColor(), bar->il_barcolor);
    EXPECT_EQ(w->st_left->width(), 200 + at - 300);
    EXPECT_EQ(w->st_right->x(), 310 + at - 300);
    EXPECT_EQ(w->st_right->width(), 390 - (at - 300));
    EXPECT_EQ(bar->ii_prevpositionx, uo_pfc_splitbar::unitialized);

    EXPECT_EQ(bar->of_lbuttonup(0, 0, 0), 0) << "a release without a drag";
}

// Changes of the owner above the tolerance of 5 units are taken over at the next release; smaller ones
// are overwritten by the stored geometry. A destroyed neighbour is skipped.
TEST_F(SplitBar, ReleaseTakesOverOnlyChangesBeyondTheTolerance) {
    registerBoth();
    w->st_left->resize(260, 300);   // 60 more: taken over
    w->st_right->resize(393, 303);  // 3 more: ignored
    pointAt(400, 100);
    bar->of_mousemove(0, 0, 0);
    const int at = unitsX(400);
    bar->of_lbuttonup(0, 0, 0);
    EXPECT_EQ(w->st_left->width(), 260 + at - 300);
    EXPECT_EQ(w->st_right->width(), 390 - (at - 300));
    EXPECT_EQ(w->st_right->height(), 300);
}

TEST_F(SplitBar, ResetRetargetsTheBar) {
    registerBoth();
    auto* other = w->add<vt::StaticText>("st_other", {800, 10, 200, 300});
    bar->of_reset();
    EXPECT_EQ(bar->of_mousemove(0, 0, 0), -1) << "no neighbours after the reset";
    ASSERT_EQ(bar->of_register(w->st_left, uo_pfc_splitbar::left), 1);
    ASSERT_EQ(bar->of_register(other, uo_pfc_splitbar::right), 1);
    EXPECT_EQ(bar->of_getextremepoint(uo_pfc_splitbar::rightmost), 1000 - 10 - 20);
    pointAt(400, 100);
    bar->of_mousemove(0, 0, 0);
    bar->of_lbuttonup(0, 0, 0);
    EXPECT_EQ(w->st_right->x(), 310) << "no longer registered";
    EXPECT_EQ(other->x(), 800 + unitsX(400) - 300);
}

TEST_F(SplitBar, ColoursPointersAndMinimumSize) {
    EXPECT_EQ(bar->of_setbarcolor(-1), -1);
    EXPECT_EQ(bar->of_setbarcolor(255), 1);
    EXPECT_EQ(bar->backColor(), 255) << "at once";
    EXPECT_EQ(bar->of_setbarmovecolor(65280), 1);
    EXPECT_EQ(bar->backColor(), 255) << "the drag colour waits for a drag";
    EXPECT_EQ(bar->of_sethorizontalpointer(""), -1);
    EXPECT_EQ(bar->of_sethorizontalpointer("   "), -1);
    EXPECT_EQ(bar->of_sethorizontalpointer("Cross!"), 1);
    EXPECT_EQ(bar->pointer(), "SizeWE!") << "a vertical bar keeps its pointer";
    EXPECT_EQ(bar->of_setverticalpointer("Cross!"), 1);
    EXPECT_EQ(bar->pointer(), "Cross!");
    EXPECT_EQ(bar->of_setminobjectsize(-1), -1);
    EXPECT_EQ(bar->of_setminobjectsize(50), 1);
    registerBoth();
    EXPECT_EQ(bar->of_getextremepoint(uo_pfc_splitbar::leftmost), 150);
}

// The user's drag: moves with the left button down follow the pointer, moves without it (or with the
// right button alone) do nothing, and the release lays the panes out.
TEST_F(SplitBar, MouseDragWithTheLeftButton) {
    registerBoth();
    vt::startKeyTracking();
    QWidget* widget = bar->widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget->window()));
    pointAt(400, 100);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    EXPECT_EQ(bar->x(), 300) << "no button down";

    QTest::mousePress(widget, Qt::RightButton, {}, QPoint(2, 2));
    QApplication::sendEvent(widget, &move);
    EXPECT_EQ(bar->x(), 300) << "the right button does not drag";
    QTest::mouseRelease(widget, Qt::RightButton, {}, QPoint(2, 2));

    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(2, 2));
    pointAt(400, 100);
    QMouseEvent drag(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drag);
    EXPECT_EQ(bar->x(), unitsX(400));
    EXPECT_EQ(w->st_left->width(), 200);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w->st_left->width(), 200 + unitsX(400) - 300);
}

}  // namespace
