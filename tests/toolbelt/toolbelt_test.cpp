// The balloon tooltip object: ids, refused and blank tools, texts cut at the byte limit, tracking tips,
// relayed moves; and the etched line's two rules.
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "register_toolbelt.h"
#include "text/text.h"
#include "u_win_line.h"
#include "window/registry.h"
#include "window/tooltip.h"
#include "window_fixture.h"
#include "zqk_nvo_tooltip.h"

namespace {

// Supplies two possible owners for a tool, the window itself and a button on it, so the tests can
// check that ids and texts do not depend on which one a tool hangs on.
class w_balloons : public vt::Window {
  public:
    vt::CommandButton* cb_1;
    w_balloons() {
        setClassName("w_balloons");
        cb_1 = add<vt::CommandButton>("cb_1", {10, 10, 320, 100});
    }
};

// Each test gets an open w_balloons and a fresh tooltip object, so its first tool has id 2 again.
class BalloonTips : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        vt::registerClass<w_balloons>("w_balloons");
        w = vt::Open("w_balloons").as<w_balloons>();
        ASSERT_NE(w, nullptr);
        tips = vt::Create<zqk_nvo_tooltip>();
        ASSERT_NE(window(), nullptr) << "the constructor makes the tooltip window";
    }
    void TearDown() override {
        // The tooltip object goes first, and its window with it, while the window that owns its
        // tools is still there; only then does the base fixture take down the rest.
        tips.reset();
        WindowFixture::TearDown();
    }
    // Looks the window up by handle on each call, so a destroyed one comes back as null. It reads
    // the handle through tips and must not be called after tips.reset().
    vt::TooltipWindow* window() const { return vt::TooltipWindow::find(tips->hwndtt); }

    w_balloons* w = nullptr;
    vt::Owned<zqk_nvo_tooltip> tips;
};

// Callers declare the tooltip's rectangle by name: a new one is all zeros.
TEST_F(BalloonTips, TheRectangleRecordIsMadeByName) {
    register_toolbelt();
    const std::any made = vt::structures().create("us_rect");
    // The pointer form of any_cast gives null for a record of another type instead of throwing, so
    // the assertion below reports it.
    const auto* r = std::any_cast<us_rect>(&made);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ((std::vector<int>{r->left, r->top, r->right, r->bottom}), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(BalloonTips, IdsStartAtTwoBlankTextsUseNoneAndRefusedToolsUseOne) {
    EXPECT_TRUE(window()->balloon());
    // One counter serves both owners: the window's tool takes 2 and the button's 3.
    EXPECT_EQ(tips->of_add(w, {0, 0, 50, 20}, "第一"), 2);
    EXPECT_EQ(tips->of_add(w->cb_1, {0, 0, 50, 20}, "第二"), 3);
    // Null, empty and all-space texts count alike as blank.
    for (const std::optional<std::string>& blank :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("   ")}) {
        EXPECT_EQ(tips->of_add(w, {0, 0, 50, 20}, blank), 0);
        EXPECT_EQ(tips->toolid, 3) << "a blank text leaves the counter alone";
    }
    EXPECT_EQ(tips->of_add(nullptr, {0, 0, 50, 20}, "无主"), 0) << "no window to attach it to";
    EXPECT_EQ(tips->of_add(w, {0, 0, 50, 20}, "第三"), 5) << "the refused tool used up id 4";
    // of_del gives 0 for a removed tool and for an unknown one, so its result does not tell
    // whether anything was there; of_gettext giving 0 shows that tool 2 is gone.
    EXPECT_EQ(tips->of_del(w, 2), 0);
    EXPECT_EQ(tips->of_gettext(w, 2), 0) << "removed";
    EXPECT_EQ(tips->of_del(w, 99), 0) << "an unknown tool is no error";
}

// The texts are kept to 79 bytes of the system's code page, never half a Chinese character.
TEST_F(BalloonTips, TextsAreCutAtTheByteLimitOnACharacterBoundary) {
    struct Case {
        std::string text;
        // Counted in bytes of the code page, where "车" takes two: 1 + 39 * 2 = 79, while 39 * 2 =
        // 78 leaves one byte unused.
        int kept;
    };
    const std::string ascii100(100, 'x');
    std::string chinese50;
    for (int i = 0; i < 50; ++i) chinese50 += "车";
    const Case cases[] = {
        {ascii100, 79},
        {std::string(79, 'y'), 79},
        {"a" + chinese50, 79},  // 'a' and 39 characters
        {chinese50, 78},        // the 40th character would need bytes 79 and 80
    };
    for (const Case& c : cases) {
        const long id = tips->of_add(w, {0, 0, 50, 20}, c.text);
        std::string kept;
        EXPECT_EQ(tips->of_gettext(w, id, &kept), c.kept) << c.text;
        // Left has to count in the same bytes for this to hold: 78 of them are 39 characters of
        // chinese50.
        EXPECT_EQ(kept, vt::Left(c.text, c.kept));
        tips->of_settext(w, id, c.text);
        EXPECT_EQ(tips->of_gettext(w, id), c.kept) << "a new text is cut the same way";
    }
}

TEST_F(BalloonTips, TrackingTipStaysWhereItIsPutUntilHidden) {
    const long id = tips->of_add(w, {0, 0, 50, 20}, "跟踪提示");
    // The y goes in the high 16 bits and the x in the low ones: 50 * 65536 + 100 = 3276900.
    EXPECT_EQ(zqk_nvo_tooltip::positionParam(100, 50), 3276900u);
    // The position is set before tracking is switched on; the tip is then visible at once, with no
    // wait for a hover delay.
    tips->of_setposition(100, 50);
    tips->of_settrack(w, id, true);
    ASSERT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->shownText(), "跟踪提示");
    vt::message().longParm = zqk_nvo_tooltip::positionParam(400, 400);  // far from the tool
    tips->of_show(w, true);
    EXPECT_TRUE(window()->isVisible()) << "a relayed move does not hide a tracking tip";
    tips->of_settext(w, id, "新文字");
    EXPECT_EQ(window()->shownText(), "新文字");
    tips->of_settrack(w, id, std::nullopt);
    EXPECT_FALSE(window()->isVisible()) << "null hides it like false";
}

// of_show(false) reports the pointer at the owner's top-left corner; of_show(true) where the message says.
TEST_F(BalloonTips, RelayedMovesShowTheToolUnderThePointer) {
    tips->of_add(w, {0, 0, 10, 10}, "左上角");
    const long far = tips->of_add(w, {200, 100, 260, 140}, "右下");
    tips->of_show(w, false);
    // The tip comes up only after a delay, so the event loop has to run; three seconds is the
    // limit, not the expected time.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window()->isVisible(); }, 3000));
    EXPECT_EQ(window()->shownText(), "左上角");

    // Inside the second rectangle, 200 to 260 across and 100 to 140 down.
    vt::message().longParm = zqk_nvo_tooltip::positionParam(210, 110);
    tips->of_show(w, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window()->shownText() == "右下"; }, 3000));

    // longParm is not set again: the pointer stays at (210, 110) while the tool moves to 300 to
    // 310, and the next relayed move hides the tip without a wait.
    tips->of_setrect(w, far, {300, 300, 310, 310});
    tips->of_show(w, true);
    EXPECT_FALSE(window()->isVisible()) << "the tool moved away from the pointer";
}

TEST_F(BalloonTips, DestroyingTheObjectDestroysItsWindow) {
    // Copied out beforehand, since the handle cannot be read through tips once the object is gone.
    const long handle = tips->hwndtt;
    tips.reset();
    EXPECT_EQ(vt::TooltipWindow::find(handle), nullptr);
}

class w_lines : public vt::Window {
  public:
    u_win_line* uo_2;
    w_lines() {
        setClassName("w_lines");
        // Placed 2350 units wide against the object's own 2990, so rules ending at 2985 run past
        // its right edge.
        uo_2 = add<u_win_line>("uo_2", {9, 244, 2350, 72});
    }
};

// Grey over white, starting left of the object; placed narrower than the rules they are cut at its edge.
TEST(EtchedLine, GreyRuleOverWhiteRuleAcrossTheObject) {
    // This test has no fixture, so it empties the class registry itself before registering
    // w_lines.
    vt::classes().clear();
    u_win_line line;
    ASSERT_EQ(line.controls().size(), 2u);
    EXPECT_EQ(line.controls()[0], line.ln_1);
    EXPECT_EQ(line.controls()[1], line.ln_2);
    EXPECT_EQ(line.width(), 2990);
    EXPECT_EQ(line.height(), 72);
    // 8421504 is 128 * 65536 + 128 * 256 + 128, the grey looked for in the picture below; 16777215
    // is 255 in all three parts, white.
    EXPECT_EQ(line.ln_1->lineColor(), 8421504);
    EXPECT_EQ(line.ln_2->lineColor(), 16777215);
    EXPECT_EQ(line.ln_1->beginX(), -14);
    EXPECT_EQ(line.ln_1->endX(), 2985);
    EXPECT_LT(line.ln_1->beginY(), line.ln_2->beginY());

    vt::registerClass<w_lines>("w_lines");
    auto* w = vt::Open("w_lines").as<w_lines>();
    ASSERT_NE(w, nullptr);
    vt::test::drain();
    const QImage image = w->uo_2->widget()->grab().toImage();
    ASSERT_EQ(image.width(), vt::unitsToPixelsX(2350));
    // Gives the topmost row of column x with this colour, or -1 if there is none; the mask leaves
    // the alpha byte out of the comparison.
    auto rowOf = [&](QRgb colour, int x) {
        for (int y = 0; y < image.height(); ++y) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return y;
        }
        return -1;
    };
    // The first and last columns show that both rules reach from edge to edge. Both rows must be
    // found before they are compared: a missing grey rule, at -1, would otherwise pass as lying
    // above the white one.
    for (int x : {0, image.width() - 1}) {
        const int grey = rowOf(qRgb(128, 128, 128), x);
        const int white = rowOf(qRgb(255, 255, 255), x);
        ASSERT_GE(grey, 0) << "grey rule at x " << x;
        ASSERT_GE(white, 0) << "white rule at x " << x;
        EXPECT_LT(grey, white);
    }
    vt::closeAllWindows();
    vt::test::drain();
}

}  // namespace
