// The tooltip object: tool ids, one tooltip window per object with the style of its first tool, refused
// tools, tracking tips, and the values it hands on.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "nvo_tooltips.h"
#include "support.h"
#include "window/tooltip.h"

namespace {

using coreframe_test::drain;

class w_tips : public vt::Window {
  public:
    vt::CommandButton* cb_1;
    vt::SingleLineEdit* sle_1;
    w_tips() {
        setClassName("w_tips");
        cb_1 = add<vt::CommandButton>("cb_1", {10, 10, 320, 100});
        sle_1 = add<vt::SingleLineEdit>("sle_1", {10, 200, 640, 88});
    }
};

class Tooltips : public coreframe_test::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        vt::registerClass<w_tips>("w_tips");
        w = vt::Open("w_tips").as<w_tips>();
        ASSERT_NE(w, nullptr);
        tips = vt::Create<nvo_tooltips>();
    }
    void TearDown() override {
        tips.reset();
        Fixture::TearDown();
    }
    vt::TooltipWindow* window() const { return vt::TooltipWindow::find(tips->hwndtt); }

    w_tips* w = nullptr;
    vt::Owned<nvo_tooltips> tips;
};

TEST_F(Tooltips, IdsCountUpAndOneWindowKeepsItsFirstStyle) {
    EXPECT_FALSE(tips->tipvisible()) << "no window yet";
    EXPECT_EQ(tips->hwndtt, 0);
    EXPECT_EQ(tips->addtool(w->cb_1, "按钮", 0), 1);
    const long handle = tips->hwndtt;
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->balloon());
    tips->tipstyle = nvo_tooltips::style_balloontip;
    EXPECT_EQ(tips->addtool(w->sle_1, "编辑框", nvo_tooltips::ttf_subclass), 2);
    EXPECT_EQ(tips->hwndtt, handle) << "no second window";
    EXPECT_FALSE(window()->balloon());
    ASSERT_EQ(window()->tools().size(), 2u);
    EXPECT_EQ(window()->tools()[1].text, "编辑框");
    EXPECT_EQ(window()->tools()[0].rect, (tagrect{0, 0, vt::unitsToPixelsX(320), vt::unitsToPixelsY(100)}));
}

TEST_F(Tooltips, BalloonChosenBeforeTheFirstTool) {
    tips->tipstyle = nvo_tooltips::style_balloontip;
    tips->addtool(w->cb_1, "x", 0);
    EXPECT_TRUE(window()->balloon());
}

TEST_F(Tooltips, RefusedToolUsesUpItsId) {
    EXPECT_EQ(tips->addtool(nullptr, "nothing", 0), -1);
    EXPECT_EQ(tips->addtool(w->cb_1, "按钮", 0), 2);
    EXPECT_EQ(tips->removetool(w->cb_1, 77), 1) << "removing an unknown id still answers 1";
    EXPECT_EQ(tips->removetool(w->cb_1, 2), 1);
    EXPECT_TRUE(window()->tools().empty());
}

TEST_F(Tooltips, TrackingTipShowsWhereTheWindowPutsIt) {
    const int id = tips->addtool(w->cb_1, "跟踪", nvo_tooltips::ttf_track | nvo_tooltips::ttf_absolute);
    tips->settipposition(100, 200);
    tips->settrack(w->cb_1, id, true);
    EXPECT_TRUE(tips->tipvisible());
    EXPECT_EQ(window()->shownText(), "跟踪");
    tips->settiptext(w->cb_1, id, "新的");
    EXPECT_EQ(window()->shownText(), "新的");
    tips->settrack(w->cb_1, id, std::nullopt);
    EXPECT_FALSE(tips->tipvisible()) << "a null status deactivates";
}

TEST_F(Tooltips, RelayedMovesShowTheTipAfterTheDelayAndAPressHidesIt) {
    tips->addtool(w->cb_1, "悬停", 0);
    vt::message().longParm = nvo_tooltips::makePosition(5, 5);
    tips->relaymsg(w->cb_1);
    EXPECT_FALSE(tips->tipvisible()) << "not before the initial delay";
    EXPECT_TRUE(QTest::qWaitFor([this] { return tips->tipvisible(); }, 3000));
    EXPECT_EQ(window()->shownText(), "悬停");
    tips->hidetip(w->cb_1);
    EXPECT_FALSE(tips->tipvisible());
    vt::message().longParm = nvo_tooltips::makePosition(500, 5);  // outside the tool
    tips->relaymsg(w->cb_1);
    QTest::qWait(vt::TooltipWindow::kInitialDelayMs + 100);
    EXPECT_FALSE(tips->tipvisible());
}

// A subclassing tool needs no relaying: real mouse moves over the control show its tip, a press or
// leaving the control hides it, and a removed tool is no longer watched.
TEST_F(Tooltips, SubclassingToolWatchesTheControlsOwnMouse) {
    const int id = tips->addtool(w->cb_1, "自己看", nvo_tooltips::ttf_subclass);
    tips->addtool(w->sle_1, "不看", 0);
    QWidget* button = w->cb_1->widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button->window()));
    QTest::mouseMove(button, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([this] { return tips->tipvisible(); }, 3000));
    EXPECT_EQ(window()->shownText(), "自己看");
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(tips->tipvisible()) << "a press hides the tip";
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(6, 6));

    QTest::mouseMove(button, QPoint(8, 8));
    EXPECT_TRUE(QTest::qWaitFor([this] { return tips->tipvisible(); }, 3000));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(tips->tipvisible()) << "leaving the control hides the tip";

    // A tool without the flag is not watched: moves over it show nothing until they are relayed.
    QTest::mouseMove(w->sle_1->widget(), QPoint(5, 5));
    QTest::qWait(vt::TooltipWindow::kInitialDelayMs + 100);
    EXPECT_FALSE(tips->tipvisible());

    tips->removetool(w->cb_1, id);
    QTest::mouseMove(button, QPoint(5, 5));
    QTest::qWait(vt::TooltipWindow::kInitialDelayMs + 100);
    EXPECT_FALSE(tips->tipvisible()) << "a removed tool is not watched any more";
}

TEST_F(Tooltips, PositionAndWidthAreHandedOnAsThePlatformTakesThem) {
    EXPECT_EQ(nvo_tooltips::makePosition(100, 200), 0x00C80064u);
    tips->addtool(w->cb_1, "x", 0);
    tips->setmaxwidth(320);
    EXPECT_EQ(window()->maxTipWidth(), vt::unitsToPixelsX(320)) << "layout units become pixels";
}

TEST_F(Tooltips, DestroyingTheObjectDestroysItsWindow) {
    tips->addtool(w->cb_1, "x", 0);
    const long handle = tips->hwndtt;
    tips.reset();
    EXPECT_EQ(vt::TooltipWindow::find(handle), nullptr);
    vt::Owned<nvo_tooltips> unused = vt::Create<nvo_tooltips>();
    unused.reset();  // never made a window: nothing to destroy
}

}  // namespace
