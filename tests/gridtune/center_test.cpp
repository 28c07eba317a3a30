// The centred dialog base and its Enter-key button: set-up inside the opening, Esc closing without a
// result, Enter running the button's clicked script once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "fixture.h"
#include "u_button.h"
#include "w_center.h"

namespace {

// Where the last dialog stood when its set-up began.
struct {
    // Written by the ue_postopen handlers of both windows below and read after vt::Open returns,
    // when the window itself is already closed.
    int x = 0, y = 0;
} placedAt;

// One log for the windows' handlers and the tests, in the order things happened. It outlives each
// test, so SetUp empties it.
std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

// Its two buttons differ in the event they script, clicked or only ue_click, which shows which of
// the two Enter runs.
class w_gt_dialog : public w_center {
  public:
    u_button* cb_clicked;
    u_button* cb_ue_click;
    w_gt_dialog() {
        setClassName("w_gt_dialog");
        cb_clicked = add<u_button>("cb_clicked", {20, 20, 265, 100});
        cb_clicked->setText("确定[&O]");
        cb_ue_click = add<u_button>("cb_ue_click", {20, 200, 265, 100});
        cb_clicked->on("clicked", [](vt::Args&) { events().push_back("clicked"); });
        cb_ue_click->on("ue_click", [](vt::Args&) { events().push_back("ue_click"); });
        on("ue_postopen", [this](vt::Args&) {
            events().push_back("ue_postopen");
            placedAt = {x(), y()};
        });
        on("close", [](vt::Args&) { events().push_back("close"); });
    }
};

// As wide as no screen is.
class w_gt_wide : public w_center {
  public:
    w_gt_wide() {
        setClassName("w_gt_wide");
        // Only the width is changed to an extreme; the height stays 744, so the expected y is the
        // same as for the plain dialog.
        resize(40000, 744);
        on("ue_postopen", [this](vt::Args&) { placedAt = {x(), y()}; });
    }
};

class Center : public gt_test::GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        vt::registerClass<w_gt_dialog>("w_gt_dialog");
        vt::registerClass<w_gt_wide>("w_gt_wide");
        events().clear();
    }
    // Qt has a focus widget only within the active window, so the window is activated first, then
    // the control focused, and the key goes to whichever widget really took the focus.
    static void press(vt::Control* c, Qt::Key key) {
        QApplication::setActiveWindow(c->window()->widget());
        c->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key);
    }
};

TEST_F(Center, SetUpRunsInsideTheOpeningAndEscCloses) {
    // What happens inside the dialog is handed over before vt::Open, because that call returns
    // only after the dialog has closed.
    whenOpen<w_gt_dialog>("w_gt_dialog", [](w_gt_dialog& w) {
        EXPECT_EQ(events(), (std::vector<std::string>{"ue_postopen"}));
        // Esc still closes the dialog after this call, as the end of the test shows.
        w.wf_setescexit(false);
        press(w.cb_ue_click, Qt::Key_A);
        EXPECT_TRUE(w.isOpen()) << "other keys do nothing";
        press(w.cb_ue_click, Qt::Key_Escape);
    });
    vt::Open("w_gt_dialog");
    EXPECT_FALSE(vt::isOpen("w_gt_dialog"));
    // Neither key left an entry of its own: A and Esc ran no button script.
    EXPECT_EQ(events(), (std::vector<std::string>{"ue_postopen", "close"}));
}

TEST_F(Center, OpensInTheMiddleOfTheScreenOrAtOneWhenTooWide) {
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    const int sw = vt::pixelsToUnitsX(display.width()), sh = vt::pixelsToUnitsY(display.height());
    struct Case {
        const char* className;
        int x, y;
    };
    // The middle is half the screen less half the window: on a screen 4000 units wide, 2000 - 601
    // = 1399 for a width of 1202. For a width of 40000 it would be 2000 - 20000, below zero, and x
    // becomes 1 instead.
    for (const Case& c : {Case{"w_gt_dialog", int(sw * 0.5 - 1202 * 0.5), int(sh * 0.5 - 744 * 0.5)},
                          Case{"w_gt_wide", 1, int(sh * 0.5 - 744 * 0.5)}}) {
        // The window can close at once, since its position was noted during set-up.
        whenOpen<w_center>(c.className, [](w_center& w) { vt::Close(&w); });
        vt::Open(c.className);
        // Positions pass through whole pixels.
        EXPECT_EQ(vt::unitsToPixelsX(placedAt.x), vt::unitsToPixelsX(c.x)) << c.className;
        EXPECT_EQ(vt::unitsToPixelsY(placedAt.y), vt::unitsToPixelsY(c.y)) << c.className;
    }
}

TEST_F(Center, EnterOnAButtonRunsItsClickedScriptOnce) {
    whenOpen<w_gt_dialog>("w_gt_dialog", [](w_gt_dialog& w) {
        // Drops the ue_postopen entry, so that the log holds only what the key causes. Comparing
        // the whole log also catches a script that runs twice.
        events().clear();
        press(w.cb_clicked, Qt::Key_Return);
        EXPECT_EQ(events(), (std::vector<std::string>{"clicked"}));
        events().clear();
        press(w.cb_ue_click, Qt::Key_Return);
        EXPECT_TRUE(events().empty()) << "a button scripting only ue_click does nothing on Enter";
        press(w.cb_clicked, Qt::Key_Space);
        EXPECT_EQ(events(), (std::vector<std::string>{"clicked"}))
            << "a plain key press of the button clicks it";
        vt::Close(&w);
    });
    vt::Open("w_gt_dialog");
}

TEST_F(Center, TheBaseAndItsButtonAreFoundByNameWithTheirSettings) {
    // The returned handle keeps the button alive; b only borrows it.
    auto button = vt::classes().create("u_button");
    auto* b = dynamic_cast<u_button*>(button.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), "none");
    EXPECT_EQ(b->width(), 265);
    EXPECT_EQ(b->height(), 100);

    // Opens the base itself: its size of 1202 by 744 is what the centring test reckons with.
    whenOpen<w_center>("w_center", [](w_center& w) {
        EXPECT_EQ(w.windowType(), vt::WindowType::Response);
        EXPECT_EQ(w.width(), 1202);
        EXPECT_EQ(w.height(), 744);
        EXPECT_EQ(w.wf_help(&w, "help.hlp", 1), -1) << "there is no help viewer";
        vt::Close(&w);
    });
    vt::Open("w_center");
}

}  // namespace
