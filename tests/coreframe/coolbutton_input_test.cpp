// The owner-drawn button on a window: the mouse and keyboard state machine, the clicks it posts, the
// tooltip registration, the skin fall-back, and the drawing caches.
#include <QTest>

#include <gtest/gtest.h>

#include "support.h"
#include "uo_coolbutton.h"
#include "window/tooltip.h"

namespace {

using coreframe_test::drain;

// The button with its state flags in view.
class probe : public uo_coolbutton {
  public:
    using uo_coolbutton::allowdraw;
    using uo_coolbutton::colorend;
    using uo_coolbutton::colorstart;
    using uo_coolbutton::h_normalpic;
    using uo_coolbutton::ib_captured;
    using uo_coolbutton::ib_keydown;
    using uo_coolbutton::ib_mousedown;
    using uo_coolbutton::ib_mousein;
    using uo_coolbutton::ib_pushdown;

    // Five letters in a fixed order, captured, mouse in, pushed down, mouse down and key down,
    // with '-' for a flag that is off. "CIPM-" is thus a button that has the capture, lies under
    // the mouse and is held down by it, with no key involved.
    std::string flags() const {
        std::string s;
        s += ib_captured ? 'C' : '-';
        s += ib_mousein ? 'I' : '-';
        s += ib_pushdown ? 'P' : '-';
        s += ib_mousedown ? 'M' : '-';
        s += ib_keydown ? 'K' : '-';
        return s;
    }
};

class w_host : public vt::Window {
  public:
    probe* cb;
    int clicks = 0;
    w_host() {
        setClassName("w_host");
        resize(2000, 1200);
        // The size is given in window units, 457 across for 100 pixels and 120 down for 30. The
        // coordinates passed to mouse() are in the same units, which is why 457 and 120 return
        // later as the edges of the face.
        cb = add<probe>("cb_1", {100, 100, 457, 120});  // 100 x 30 pixels
        cb->on("clicked", [this](vt::Args&) { ++clicks; });
    }
};

class CoolbuttonInputEvents : public coreframe_test::Fixture {
  protected:
    // The class has to be registered before Open can find it by name, and the null check must stop
    // the test before w->cb is read. Draining at the end gets rid of whatever opening the window
    // posted, so each test starts from an idle button.
    void SetUp() override {
        Fixture::SetUp();
        vt::registerClass<w_host>("w_host");
        w = vt::Open("w_host").as<w_host>();
        ASSERT_NE(w, nullptr);
        b = w->cb;
        drain();
    }
    // Runs the event at once, past the platform's own mouse handling, and hands back its result.
    // The tests tell 1 from null, so the return value is part of what they pin down.
    vt::Value mouse(const char* event, int x, int y) { return b->triggerEvent(event, {0, x, y}); }
    vt::Value key(const char* event, int k) { return b->triggerEvent(event, {k, 0}); }
    // Drains the queue before reading, since the button posts its clicks. Read w->clicks directly
    // to see the count before posted events have run.
    int clicks() {
        drain();
        return w->clicks;
    }

    w_host* w = nullptr;
    probe* b = nullptr;
};

TEST_F(CoolbuttonInputEvents, ClickInsidePostsOneClickedAfterTheHoverFrame) {
    mouse("ue_mousemove", 50, 50);
    EXPECT_EQ(b->flags(), "CI---");
    mouse("ue_lbuttondown", 50, 50);
    EXPECT_EQ(b->flags(), "CIPM-");
    EXPECT_EQ(b->colorfrom, b->colorend) << "pressed colours run the gradient the other way";
    EXPECT_EQ(w->clicks, 0);
    // Taken after the press has drawn its own frame, so the difference below belongs to the
    // release alone.
    const int draws = b->initDrawCount();
    mouse("ue_lbuttonup", 50, 50);
    EXPECT_EQ(w->clicks, 0) << "clicked is posted, never run inside the event";
    EXPECT_EQ(b->initDrawCount(), draws + 1);
    // The release gives up the capture and the press but keeps the hover flag, because the mouse
    // is still over the face.
    EXPECT_EQ(b->flags(), "-I---");
    EXPECT_EQ(b->colorfrom, b->colorstart);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(CoolbuttonInputEvents, DragOutLooksRaisedAndReleasingOutsideRaisesNothing) {
    mouse("ue_mousemove", 50, 50);
    mouse("ue_lbuttondown", 50, 50);
    mouse("ue_mousemove", 457, 50);  // x = width is outside
    EXPECT_EQ(b->flags(), "C-PM-") << "held outside keeps the capture and the press";
    // The release ends the press and the capture wherever it lands. Its position decides whether a
    // click is posted, and here nothing is.
    mouse("ue_lbuttonup", 457, 50);
    EXPECT_EQ(b->flags(), "-----");
    EXPECT_EQ(clicks(), 0);
}

TEST_F(CoolbuttonInputEvents, DragOutAndBackThenReleaseClicks) {
    mouse("ue_mousemove", 50, 50);
    mouse("ue_lbuttondown", 50, 50);
    // x = -1 is just past the left edge. The press survives the trip outside, so coming back to x
    // = 60 restores the full pressed state without a second button-down.
    mouse("ue_mousemove", -1, 50);
    mouse("ue_mousemove", 60, 50);
    EXPECT_EQ(b->flags(), "CIPM-");
    mouse("ue_lbuttonup", 60, 50);
    EXPECT_EQ(clicks(), 1);
}

struct EdgeCase {
    const char* name;
    int x, y;
    int clicks;
};
class ReleaseEventEdge : public CoolbuttonInputEvents, public testing::WithParamInterface<EdgeCase> {};
// The two axes treat their limit differently: y = 120, equal to the height, still clicks and 121
// does not, while x = 456 clicks and 457, equal to the width, does not. The press is at (10, 10)
// in each case, so the release point alone makes the difference.
TEST_P(ReleaseEventEdge, BottomEdgeIsInsideRightEdgeOutside) {
    mouse("ue_mousemove", 10, 10);
    mouse("ue_lbuttondown", 10, 10);
    mouse("ue_lbuttonup", GetParam().x, GetParam().y);
    EXPECT_EQ(clicks(), GetParam().clicks);
}
INSTANTIATE_TEST_SUITE_P(Coolbutton, ReleaseEventEdge,
                         testing::Values(EdgeCase{"BottomEdge", 10, 120, 1},
                                         EdgeCase{"BelowBottom", 10, 121, 0},
                                         EdgeCase{"RightEdge", 457, 10, 0},
                                         EdgeCase{"LastColumn", 456, 10, 1}, EdgeCase{"Left", -1, 10, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CoolbuttonInputEvents, DisabledReleaseRedrawsButPostsNothing) {
    mouse("ue_mousemove", 10, 10);
    mouse("ue_lbuttondown", 10, 10);
    b->setEnabled(false);
    // Read after setEnabled, which repaints by itself. Taken any earlier, the count would mix that
    // repaint with the one from the release.
    const int draws = b->initDrawCount();
    mouse("ue_lbuttonup", 10, 10);
    EXPECT_EQ(b->initDrawCount(), draws + 1);
    EXPECT_EQ(clicks(), 0);
}

// A double click arrives as down, up, double-click, up. The first release posts the click. The
// double-click event answers 1 without starting a new press, so the last release has nothing to
// complete.
TEST_F(CoolbuttonInputEvents, DoubleClickRaisesClickedOnce) {
    mouse("ue_mousemove", 10, 10);
    mouse("ue_lbuttondown", 10, 10);
    mouse("ue_lbuttonup", 10, 10);
    EXPECT_EQ(mouse("ue_lbuttondblclk", 10, 10).toInt64(), 1);
    mouse("ue_lbuttonup", 10, 10);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(CoolbuttonInputEvents, RealMouseClickOnADefaultButtonClicksOnce) {
    // The standard push button under the face must not click as well.
    b->setDefault(true);
    // These events go through the real widget, so the points are pixels within the 100 x 30 face,
    // not window units as in mouse().
    QWidget* widget = b->widget();
    QTest::mouseMove(widget, QPoint(20, 10));
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicks(), 1);
}

struct SpaceCase {
    const char* name;
    bool isDefault;
    bool enabled;
    bool keyDownResultIsOne;
    int clicks;
};
class SpacePressEvents : public CoolbuttonInputEvents, public testing::WithParamInterface<SpaceCase> {};
// The press is begun by a key event on the widget and finished by the key-up, which is where the
// click is decided. Both flags must clear in all three cases, even when no click follows, or the
// button would stay drawn as pressed.
TEST_P(SpacePressEvents, ClicksOnKeyUpOnlyForAnEnabledDefaultButton) {
    b->setDefault(GetParam().isDefault);
    QWidget* widget = b->widget();
    QTest::keyPress(widget, Qt::Key_Space);  // reaches ue_keydown with the space bar held
    EXPECT_TRUE(b->ib_pushdown);
    EXPECT_TRUE(b->ib_keydown);
    EXPECT_EQ(key("ue_keydown", 32).isNull(), true) << "a repeated key-down changes nothing";
    // Disabling comes between press and release, so the key-up meets a button that was enabled
    // when the press began.
    if (!GetParam().enabled) b->setEnabled(false);
    QTest::keyRelease(widget, Qt::Key_Space);
    if (!GetParam().enabled) key("ue_keyup", 32);  // a disabled widget gets no keys from the platform
    EXPECT_FALSE(b->ib_pushdown);
    EXPECT_FALSE(b->ib_keydown);
    EXPECT_EQ(clicks(), GetParam().clicks);
}
INSTANTIATE_TEST_SUITE_P(Coolbutton, SpacePressEvents,
                         testing::Values(SpaceCase{"Default", true, true, true, 1},
                                         SpaceCase{"NotDefault", false, true, false, 0},
                                         SpaceCase{"DefaultDisabled", true, false, true, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CoolbuttonInputEvents, SpaceKeyDownAfterTheKeyIsUpCompletesThePress) {
    // With the key state cleared, the platform reports the space bar as up although a key-down
    // event arrives. The handler then finishes the press inside that same event: no flag stays
    // set, and one click is posted without any key-up.
    vt::resetKeyState();
    EXPECT_EQ(key("ue_keydown", 32).toInt64(), 1);
    EXPECT_EQ(b->flags(), "-----");
    EXPECT_EQ(clicks(), 1);
}

TEST_F(CoolbuttonInputEvents, EnterClicksAnEnabledButtonWithoutAPressedFrame) {
    EXPECT_EQ(key("ue_keydown", 13).toInt64(), 1);
    EXPECT_FALSE(b->ib_pushdown);
    EXPECT_EQ(key("ue_keydown", 13).toInt64(), 1) << "every repeated Enter posts again";
    EXPECT_EQ(clicks(), 2);
}

TEST_F(CoolbuttonInputEvents, EnterDoesNotActivateADisabledButton) {
    b->setEnabled(false);
    // A null result means the event did not handle the key, in contrast to the 1 an enabled button
    // returns for Enter.
    EXPECT_TRUE(key("ue_keydown", 13).isNull());
    EXPECT_EQ(clicks(), 0);
}

// While the mouse holds the button, a space key-up returns 1 and a space key-down returns null,
// and neither touches the flags. The second half turns it round: a mouse release during a space
// press returns 1 and leaves ib_keydown set.
TEST_F(CoolbuttonInputEvents, MousePressAndSpacePressExcludeEachOther) {
    mouse("ue_mousemove", 10, 10);
    mouse("ue_lbuttondown", 10, 10);
    EXPECT_EQ(key("ue_keyup", 32).toInt64(), 1);
    EXPECT_TRUE(key("ue_keydown", 32).isNull());
    EXPECT_EQ(b->flags(), "CIPM-");
    mouse("ue_lbuttonup", 200, 10);
    EXPECT_EQ(clicks(), 1);

    QTest::keyPress(b->widget(), Qt::Key_Space);
    EXPECT_EQ(mouse("ue_lbuttonup", 10, 10).toInt64(), 1);
    EXPECT_TRUE(b->ib_keydown);
    QTest::keyRelease(b->widget(), Qt::Key_Space);
}

TEST_F(CoolbuttonInputEvents, DisablingWhileCapturedClearsTheCaptureAndRepaints) {
    mouse("ue_mousemove", 10, 10);
    ASSERT_TRUE(b->ib_captured);
    const int draws = b->initDrawCount();
    b->setEnabled(false);
    EXPECT_FALSE(b->ib_captured);
    // Asks for more draws rather than an exact number, as this test does not fix how many repaints
    // disabling causes.
    EXPECT_GT(b->initDrawCount(), draws);
    EXPECT_EQ(b->triggerEvent("ue_enable", {false}).toInt64(), 1);
}

TEST_F(CoolbuttonInputEvents, NothingHappensWhileDrawingIsOff) {
    // With allowdraw off, moves and presses leave all five flags clear and paint returns null.
    // Once of_allowdraw has been called, the same paint event returns 1.
    b->allowdraw = false;
    mouse("ue_mousemove", 10, 10);
    mouse("ue_lbuttondown", 10, 10);
    EXPECT_TRUE(mouse("ue_lbuttondblclk", 10, 10).isNull());
    EXPECT_TRUE(b->triggerEvent("ue_paint", {0}).isNull());
    EXPECT_EQ(b->flags(), "-----");
    b->of_allowdraw();
    EXPECT_EQ(b->triggerEvent("ue_paint", {0}).toInt64(), 1);
}

// ---- tooltip ----

TEST_F(CoolbuttonInputEvents, TooltipRegistersOnceWithTheKindOfTheFirstMove) {
    b->setTag("保存当前记录");
    b->tooltiptype = 2;
    // Even steps go to x = 600, outside the face, and odd ones to x = 10, so the mouse enters 500
    // times. A registration per entry would leave 500 tools instead of one.
    for (int i = 0; i < 1000; ++i) mouse("ue_mousemove", i % 2 ? 10 : 600, 10);
    ASSERT_GT(b->tooltipWindow(), 0);
    vt::TooltipWindow* tt = vt::TooltipWindow::find(b->tooltipWindow());
    ASSERT_NE(tt, nullptr);
    EXPECT_TRUE(tt->balloon());
    EXPECT_EQ(b->tipStyle(), uo_coolbutton::style_balloontip);
    ASSERT_EQ(tt->tools().size(), 1u);
    EXPECT_EQ(tt->tools()[0].uid, 1);
    EXPECT_EQ(tt->tools()[0].text, "保存当前记录");
    // The tool's rectangle is in pixels, 100 x 30, although the button was sized as 457 x 120
    // units.
    EXPECT_EQ(tt->tools()[0].rect, (tagrect{0, 0, 100, 30}));
    b->tooltiptype = 1;
    mouse("ue_mousemove", 10, 10);
    EXPECT_TRUE(vt::TooltipWindow::find(b->tooltipWindow())->balloon()) << "the window keeps its first kind";
}

TEST_F(CoolbuttonInputEvents, NoTooltipWindowWithoutATooltipKind) {
    mouse("ue_mousemove", 10, 10);
    EXPECT_EQ(b->tooltipWindow(), 0);
}

TEST_F(CoolbuttonInputEvents, ClosingTheWindowDestroysTheTooltipWindow) {
    b->tooltiptype = 1;
    mouse("ue_mousemove", 10, 10);
    // The handle is copied first because the button goes away with its window and cannot be asked
    // afterwards.
    const long handle = b->tooltipWindow();
    ASSERT_NE(vt::TooltipWindow::find(handle), nullptr);
    vt::Close(w);
    drain();
    EXPECT_EQ(vt::TooltipWindow::find(handle), nullptr);
}

// ---- style, skins, pictures and caches ----

TEST_F(CoolbuttonInputEvents, SkinFallsBackToStyleFiveWithoutTheSkinLibrary) {
    uo_coolbutton::setSkinLibraryAvailable(false);
    b->style = 8;
    b->of_init();
    // The switch is static and shared by all buttons, so it is turned back on before the checks
    // and later tests still find the skins.
    uo_coolbutton::setSkinLibraryAvailable(true);
    EXPECT_EQ(b->style, 5);
    EXPECT_FALSE(b->ib_xp);
    EXPECT_EQ(b->colorfrom, 16777215);
    EXPECT_EQ(b->colorto, 12500640);
    EXPECT_EQ(b->colorstart, 16777215);
}

// Skin styles take no colours from the style table, so a second of_init adopts whatever colorfrom
// and colorto hold at that moment: 111 becomes the resting start colour and 222 the end colour.
TEST_F(CoolbuttonInputEvents, SkinKeepsTheSwappedColoursAsRestingColours) {
    b->style = 7;
    b->of_init();
    ASSERT_TRUE(b->ib_xp);
    b->colorfrom = 111;
    b->colorto = 222;
    b->of_init();
    EXPECT_EQ(b->colorstart, 111);
    EXPECT_EQ(b->colorend, 222);
    b->of_init_draw();
    EXPECT_EQ(b->background().width(), 450) << "the Corona strip holds five faces of 90 pixels";
}

TEST_F(CoolbuttonInputEvents, RequestedPictureSizeGrowsALowButton) {
    b->resize(457, vt::pixelsToUnitsY(12));
    b->picsize = 16;
    b->of_init_draw();
    // 12 pixels cannot hold a 16 pixel picture, so the height becomes 16 pixels in units plus 2
    // more units. The width is left as it was.
    EXPECT_EQ(b->height(), vt::pixelsToUnitsY(16) + 2);
    EXPECT_EQ(b->width(), 457);
}

// An empty name and an unknown one both end in handle 0. The old handle must not survive a change
// of name, so each step calls of_init_draw again before looking.
TEST_F(CoolbuttonInputEvents, EmptyPictureNameGivesNoPictureAndStockNameOne) {
    b->of_init_draw();
    EXPECT_GT(b->h_normalpic, 0u) << "custom038! is a stock picture";
    b->normalpicname = "";
    b->of_init_draw();
    EXPECT_EQ(b->h_normalpic, 0u);
    b->normalpicname = "no_picture_here";
    b->of_init_draw();
    EXPECT_EQ(b->h_normalpic, 0u);
}

TEST_F(CoolbuttonInputEvents, PaintsReuseThePicturesAndTheBackground) {
    b->mmovepicname = "Save!";
    b->of_init_draw();
    const int loads = b->pictureLoads();
    const int builds = b->backgroundBuilds();
    for (int i = 0; i < 50; ++i) b->triggerEvent("ue_paint", {0});
    EXPECT_EQ(b->pictureLoads(), loads);
    EXPECT_EQ(b->backgroundBuilds(), builds);
    mouse("ue_mousemove", 10, 10);
    mouse("ue_lbuttondown", 10, 10);
    // The count covers the move and the press together, so exactly one extra build also shows that
    // hovering by itself reuses the background.
    EXPECT_EQ(b->backgroundBuilds(), builds + 1) << "the pressed colours need a new background";
}

TEST_F(CoolbuttonInputEvents, PressedFaceDrawsTheSunkenEdgeOverTheSameBackground) {
    // Picture and text are removed so that nothing is drawn at the centre. Style 3 has equal start
    // and end colours, so swapping them on a press changes no background pixel, and the corner can
    // differ only through the edge.
    b->normalpicname = "";
    b->setText("");
    b->style = 3;  // flat: the face is one colour
    b->of_init();
    b->of_init_draw();
    const QImage raised = b->frame();
    mouse("ue_mousemove", 10, 10);
    mouse("ue_lbuttondown", 10, 10);
    const QImage pressed = b->frame();
    ASSERT_EQ(raised.size(), QSize(100, 30));
    EXPECT_NE(pressed.pixel(0, 0), raised.pixel(0, 0)) << "the sunken edge is drawn";
    EXPECT_EQ(pressed.pixel(50, 15), raised.pixel(50, 15));
}

}  // namespace
