// Window centring on the screen and in a frame, and the developer's assertion.
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include "debug_assert.h"
#include "gf_center_window.h"
#include "gf_center_window_inmdi.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;

class w_gw_frame : public vt::Window {
  public:
    w_gw_frame() {
        setClassName("w_gw_frame");
        setWindowType(vt::WindowType::MDIHelp);
        resize(4000, 3000);
    }
};

class w_gw_sheet : public vt::Window {
  public:
    bool keepOpen = false;
    w_gw_sheet() {
        setClassName("w_gw_sheet");
        resize(1600, 1000);
        on("closequery", [this](vt::Args&) -> vt::Value { return keepOpen ? 1 : 0; });
    }
};

class Centring : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        vt::registerClass<w_gw_frame>("w_gw_frame");
        vt::registerClass<w_gw_sheet>("w_gw_sheet");
        vt::globals().declare("gb_debug", vt::Type::Boolean);
        vt::globals().set("gb_debug", false);
    }
};

// Positions go through whole pixels (a move reads the window's place back): compare where it lands.
void landsAt(vt::Window* w, int x, int y) {
    EXPECT_EQ(vt::unitsToPixelsX(w->x()), vt::unitsToPixelsX(x));
    EXPECT_EQ(vt::unitsToPixelsY(w->y()), vt::unitsToPixelsY(y));
}

TEST_F(Centring, ScreenHalfAcrossAndFiftyFourHundredthsDown) {
    vt::Window* w = vt::Open("w_gw_sheet").get();
    ASSERT_NE(w, nullptr);
    drain();
    gf_center_window(w);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int sw = vt::pixelsToUnitsX(screen.width()), sh = vt::pixelsToUnitsY(screen.height());
    landsAt(w, (sw - w->width()) / 2, (sh - w->height()) * 54 / 100);

    w->resize(sw + 400, 600);
    gf_center_window(w);
    EXPECT_LT(w->x(), 0) << "a window wider than the screen is not clamped";
    gf_center_window(nullptr);
}

TEST_F(Centring, SheetHalfAcrossAndAThirdDownItsFramesWorkSpace) {
    vt::Window* frame = vt::Open("w_gw_frame").get();
    ASSERT_NE(frame, nullptr);
    vt::Window* sheet = vt::OpenSheet("w_gw_sheet", frame).get();
    ASSERT_NE(sheet, nullptr);
    drain();
    gf_center_window_inmdi(sheet);
    landsAt(sheet, (frame->workspaceWidth() - sheet->width()) / 2,
            (frame->workspaceHeight() - sheet->height()) * 34 / 100);

    // A window without a parent stays where it is.
    frame->move(100, 120);
    gf_center_window_inmdi(frame);
    landsAt(frame, 100, 120);
}

struct AssertCase {
    const char* name;
    vt::Value debug;
    vt::Value assertion;
    bool halts;
};

class DebugAssert : public Centring, public testing::WithParamInterface<AssertCase> {};

TEST_P(DebugAssert, HaltsOnlyWhenDebuggingAndFalse) {
    const AssertCase& c = GetParam();
    vt::globals().set("gb_debug", c.debug);
    vt::Window* w = vt::Open("w_gw_sheet").get();
    ASSERT_NE(w, nullptr);
    if (c.halts) dialogs_->answerMessageBox(1);
    debug_assert(c.assertion, "Can't get Environment!");
    drain();
    EXPECT_EQ(vt::isOpen("w_gw_sheet"), !c.halts);
    if (c.halts) {
        ASSERT_EQ(dialogs_->shown().size(), 1u);
        EXPECT_EQ(dialogs_->shown()[0].title, "DEBUG");
        EXPECT_EQ(dialogs_->shown()[0].text, "Can't get Environment!");
        EXPECT_EQ(dialogs_->shown()[0].buttons, vt::MsgButtons::OK);
    } else {
        EXPECT_TRUE(dialogs_->shown().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groundwork, DebugAssert,
    testing::Values(AssertCase{"DebuggingAndFalse", vt::Value(true), vt::Value(false), true},
                    AssertCase{"DebuggingOff", vt::Value(false), vt::Value(false), false},
                    AssertCase{"AssertionHolds", vt::Value(true), vt::Value(true), false},
                    AssertCase{"NullAssertion", vt::Value(true), vt::Value(), false},
                    AssertCase{"NullDebugFlag", vt::Value(), vt::Value(false), false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Centring, TheHaltAsksEachWindowAndStopsAtOneThatStaysOpen) {
    vt::globals().set("gb_debug", true);
    vt::Window* frame = vt::Open("w_gw_frame").get();
    auto* sheet = vt::OpenSheet("w_gw_sheet", frame).as<w_gw_sheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->keepOpen = true;
    dialogs_->answerMessageBox(1);
    debug_assert(false, "stop");
    drain();
    EXPECT_TRUE(vt::isOpen("w_gw_sheet"));
    EXPECT_TRUE(vt::isOpen("w_gw_frame")) << "the frame outlives the sheet that kept its work";
}

}  // namespace
