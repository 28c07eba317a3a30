// The XP-style button: its picture sets through pointer tracking, pressing and releasing, the default
// look, and enabling and disabling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstdlib>

#include "fleet_fixture.h"
#include "uo_xp_button.h"
#include "window/graphics.h"
#include "window/owner_button.h"

namespace {

// Hosts one button and counts its ue_clicked events, so that a test can tell a finished click from
// a mere change of picture. The tests feed pointer events to the button's middle piece, then read
// shownState(), the ib_captured flag and the capture.
class w_buttons : public vt::Window {
  public:
    uo_xp_button* uo_1;
    int clicks = 0;
    w_buttons() {
        setClassName("w_buttons");
        uo_1 = add<uo_xp_button>("uo_1", {40, 40, 311, 96});
        uo_1->on("ue_clicked", [this](vt::Args&) { ++clicks; });
    }
};

class XpButton : public FleetFixture {
  protected:
    void SetUp() override {
        FleetFixture::SetUp();
        // vt::Open finds the class by this name, so registering has to come first.
        vt::registerClass<w_buttons>("w_buttons");
        w = vt::Open("w_buttons").as<w_buttons>();
        ASSERT_NE(w, nullptr);
        b = w->uo_1;
        // The flag is static and outlives each test's button; left true by an earlier test, it
        // would make the first move look like one made under capture.
        uo_xp_button::ib_captured = false;
    }
    void TearDown() override {
        // The capture is also shared by all controls, so it is given up here, before the base
        // fixture tears down, and cannot reach the next test.
        if (vt::Control::capture()) vt::Control::capture()->releaseCapture();
        FleetFixture::TearDown();
    }
    // Raises the script event directly, without a Qt mouse event. x and y are in units and
    // relative to the middle piece, not to the whole button.
    void move(long x, long y) { b->p_bkd->triggerEvent("ue_mousemove", {0, x, y}); }

    w_buttons* w = nullptr;
    uo_xp_button* b = nullptr;
};

TEST_F(XpButton, LaysTheMiddleOutBetweenTheCaps) {
    // Together these leave no gap and no overlap: the left cap starts at 0, each piece begins
    // where the one before it ends, and the right cap ends at the button's width.
    EXPECT_EQ(b->p_left->x(), 0);
    EXPECT_EQ(b->p_bkd->x(), b->p_left->width());
    EXPECT_EQ(b->p_right->x() + b->p_right->width(), b->width());
    EXPECT_EQ(b->p_bkd->x() + b->p_bkd->width(), b->p_right->x());
    EXPECT_EQ(b->st_1->x(), b->p_bkd->x());
    EXPECT_EQ(b->st_1->width(), b->p_bkd->width());
    EXPECT_EQ(b->shownState(), '1');
    EXPECT_FALSE(b->p_bkd->pictureName().empty());
}

TEST_F(XpButton, ThePointerEventsRaiseAndFlatten) {
    const long width = b->p_bkd->width(), height = b->p_bkd->height();
    move(5, 5);
    EXPECT_EQ(b->shownState(), '2');
    EXPECT_TRUE(uo_xp_button::ib_captured);
    EXPECT_EQ(vt::Control::capture(), b->p_bkd);
    // The two edges differ, so each is tested at its exact value: y equal to the height is inside,
    // x equal to the width is outside.
    move(5, height);
    EXPECT_EQ(b->shownState(), '2') << "the bottom edge still counts as inside";
    move(width, 5);
    EXPECT_EQ(b->shownState(), '1') << "the right edge counts as outside";
    EXPECT_FALSE(uo_xp_button::ib_captured);
    EXPECT_EQ(vt::Control::capture(), nullptr);
}

TEST_F(XpButton, ThePressThenReleaseEventsClick) {
    move(5, 5);
    b->p_bkd->triggerEvent("ue_lbuttondown", {1, 5, 5});
    EXPECT_EQ(b->shownState(), '3');
    // The press drops the flag, which is why the next move counts as a fresh entry and gives '2'
    // even at x = -20.
    EXPECT_FALSE(uo_xp_button::ib_captured);
    move(-20, 5);
    EXPECT_EQ(b->shownState(), '2') << "the first move after a press raises again, wherever it is";
    // The release clicks although x = -20 lies outside. The picture stays '2' until a further move
    // notices that the pointer has left.
    b->p_bkd->triggerEvent("ue_lbuttonup", {0, -20, 5});
    EXPECT_EQ(w->clicks, 1);
    EXPECT_EQ(b->shownState(), '2');
    move(-20, 5);
    EXPECT_EQ(b->shownState(), '1');
}

TEST_F(XpButton, DefaultLookAndDisablingUnderThePointerEvents) {
    b->default_ = true;
    EXPECT_EQ(b->shownState(), '1') << "setting the flag alone changes no picture";
    b->of_setdefault(true);
    EXPECT_EQ(b->shownState(), '5');
    move(5, 5);
    EXPECT_EQ(b->shownState(), '2');
    // Leaving goes back to the resting picture, which is '5' for a default button and '1' for
    // another.
    move(-1, 5);
    EXPECT_EQ(b->shownState(), '5');
    b->of_setenabled(false);
    EXPECT_EQ(b->shownState(), '4');
    EXPECT_FALSE(b->enabled());
    EXPECT_EQ(b->st_1->textColor(), vt::RGB(161, 161, 146));
    // Enabling chooses the resting picture anew: '5' while the default flag is set, '1' in the
    // second round below, after it was cleared.
    b->of_setenabled(true);
    EXPECT_EQ(b->shownState(), '5');
    EXPECT_EQ(b->st_1->textColor(), vt::RGB(0, 0, 0));
    b->of_setdefault(false);
    b->of_setenabled(false);
    b->of_setenabled(true);
    EXPECT_EQ(b->shownState(), '1');
    b->of_setcaption("保  存");
    EXPECT_EQ(b->st_1->text(), "保  存");
}

// The mouse of a clerk reaches the tracking through the middle piece's own window, and each piece shows
// the bitmap of the set the state table chose: the caps at their own size, the middle stretched.
TEST_F(XpButton, TheMouseDrivesTheMiddleAndThePiecesPaintTheirSet) {
    QWidget* middle = b->p_bkd->widget();
    // Follows Qt's convention: a move names no button, and the held buttons are those after the
    // event, so a release holds none. sendEvent returns once the event is handled, so the state
    // can be read straight away.
    auto send = [middle](QEvent::Type type, QPoint pos) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(type, pos, middle->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(middle, &e);
    };
    // Compares the centre pixel only, each colour channel within 7: 200 against 207 passes, 200
    // against 208 fails. A stretched piece is compared with the bitmap scaled to the same size, so
    // that one point fits both images.
    auto shows = [](const xp_button_piece* piece, const char* file, bool stretched) {
        QImage want = vt::pixmapFromName(file).toImage();
        if (stretched)
            want = want.scaled(piece->face().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QPoint at(want.width() / 2, want.height() / 2);
        const QColor got(piece->face().pixel(at)), expected(want.pixel(at));
        return !want.isNull() && std::abs(got.red() - expected.red()) < 8 &&
               std::abs(got.green() - expected.green()) < 8 && std::abs(got.blue() - expected.blue()) < 8;
    };
    EXPECT_EQ(b->p_bkd->className(), "picture");
    EXPECT_EQ(b->p_left->width(),
              vt::pixelsToUnitsX(vt::pixmapFromName("pics\\xp\\xp_button_1_1.bmp").width()));

    send(QEvent::MouseMove, QPoint(5, 5));
    EXPECT_EQ(b->shownState(), '2');
    EXPECT_TRUE(shows(b->p_bkd, "pics\\xp\\xp_button_2_2.bmp", true));
    EXPECT_TRUE(shows(b->p_left, "pics\\xp\\xp_button_2_1.bmp", false));
    EXPECT_TRUE(shows(b->p_right, "pics\\xp\\xp_button_2_3.bmp", false));
    send(QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(b->shownState(), '3');
    EXPECT_TRUE(shows(b->p_bkd, "pics\\xp\\xp_button_3_2.bmp", true));
    send(QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(w->clicks, 1);
    // Widget widths are pixels, unlike the units used with move(); this is 10 pixels past the
    // right edge.
    send(QEvent::MouseMove, QPoint(middle->width() + 10, 5));
    EXPECT_EQ(b->shownState(), '2') << "the first move after a press takes the capture again";
    send(QEvent::MouseMove, QPoint(middle->width() + 10, 5));
    EXPECT_EQ(b->shownState(), '1');
    EXPECT_TRUE(shows(b->p_bkd, "pics\\xp\\xp_button_1_2.bmp", true));
}

}  // namespace
