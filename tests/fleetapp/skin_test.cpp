// The skinned window: the skin settings, the fall-back to the window system's frame, the caption
// buttons' hit test, press and release, the pressed and inactive looks, and the release of its drawing
// surfaces.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "fleet_fixture.h"
#include "n_cst_gdi32.h"
#include "nvo_public_function.h"
#include "platform/platform.h"
#include "register_chargebook.h"
#include "w_anc_xe.h"
#include "wfc_n_tooltip.h"
#include "window/center.h"
#include "window/graphics.h"
#include "window/tooltip.h"

namespace {

// Drives a skinned window through its public events and checks what it answers, paints and
// releases. The fixture registers this small subclass by name and picks the skin section through a
// global. Settings go to the ini file before the window opens, as opening is what loads them.
// Tests then send hit, press and release events at points computed from the window's own
// rectangles. A null answer means the event is left to default processing, while a number means
// the window dealt with it.
class w_skinned : public w_anc_xe {
  public:
    w_skinned() {
        setClassName("w_skinned");
        setTitle("车辆档案");
    }
};

class Skin : public FleetFixture {
  protected:
    // The base set-up comes first, because it points the application folder at the temporary
    // folder that the ini writes go to. The topic "blue" has no section yet, so a test that skips
    // useSkin() gets the window system's frame.
    void SetUp() override {
        FleetFixture::SetUp();
        vt::registerClass<w_skinned>("w_skinned");
        vt::globals().set("gs_skintopic", "blue");
    }
    // Call this before open(): a window that is already open keeps the frame it was opened with
    // until its drawing set-up runs again.
    void useSkin() {
        vt::SetProfileString("content.ini", "blue", "captionbar", "skin\\captionbar.bmp");
        vt::SetProfileString("content.ini", "blue", "border1", "255");
    }
    w_skinned* open() {
        w = vt::Open("w_skinned").as<w_skinned>();
        return w;
    }
    // Integer division drops the half pixel: edges 10 and 31 give 20, still inside the rectangle.
    static QPoint centre(const tagrect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // Needs an open window. The raw answer is returned, so a test can tell null from a number.
    vt::Value hit(QPoint p) { return w->triggerEvent("ue_nchittest", {p.x(), p.y()}); }
    vt::Value press(long code, QPoint p) { return w->triggerEvent("ue_nclbuttondown", {code, p.x(), p.y()}); }
    void release(long code, QPoint p) { w->triggerEvent("ue_nclbuttonup", {code, p.x(), p.y()}); }

    // Set by open() and never cleared. Once the window has closed, tests ask vt::isOpen() by class
    // name instead of using this pointer.
    w_skinned* w = nullptr;
};

TEST_F(Skin, WithoutASkinTheWindowSystemsFrameStaysAndTheFrameEventsAnswerNothing) {
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(w->skinned());
    EXPECT_TRUE(w->controlMenu());
    EXPECT_EQ(w->captionBar(), nullptr);
    EXPECT_TRUE(w->triggerEvent("ue_nchittest", {10, 10}).isNull());
    EXPECT_EQ(w->triggerEvent("ue_nclbuttondown", {20, 10, 10}).isNull(), true);
    EXPECT_EQ(vt::ProfileString("content.ini", "General", "skin", "none"), "blue")
        << "names the skin last used";
    w->wf_destroydc();
    w->wf_destroydc();  // nothing was set up: nothing is released twice
}

TEST_F(Skin, SettingsOfASkinSection) {
    ASSERT_NE(open(), nullptr);
    struct Align {
        const char* value;
        w_anc_xe::Align align;
    };
    // The order matters: "0" comes straight after "3", so an unknown value has to reset the
    // alignment to Left. If it merely kept the earlier setting, Right would remain and the check
    // would fail.
    for (const Align& a : {Align{"1", w_anc_xe::Align::Left}, Align{"2", w_anc_xe::Align::Center},
                           Align{"3", w_anc_xe::Align::Right}, Align{"0", w_anc_xe::Align::Left},
                           Align{"4", w_anc_xe::Align::Left}, Align{"middle", w_anc_xe::Align::Left}}) {
        vt::SetProfileString("skins.ini", "s", "Title_Align", a.value);
        w->wf_getini("skins.ini", "s");
        EXPECT_EQ(w->i_title_align, a.align) << a.value;
    }
    vt::SetProfileString("skins.ini", "s", "border2", "255");
    vt::SetProfileString("skins.ini", "s", "border3", "blue");
    w->wf_getini("skins.ini", "s");
    // The section has no border1 and border3 holds a word, and both end as 0. A missing and a
    // non-numeric colour are thus treated alike.
    EXPECT_EQ(w->il_color1, 0);
    EXPECT_EQ(w->il_color2, 255);
    EXPECT_EQ(w->il_color3, 0);
    EXPECT_EQ(w->is_cmenu_pic, "");
    EXPECT_EQ(vt::ProfileString("skins.ini", "General", "skin", ""), "s");
}

TEST_F(Skin, CaptionButtonsAnswerTheHitTestEventInTheirOrder) {
    useSkin();
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(w->skinned());
    ASSERT_EQ(w->ist_rect.size(), 4u);
    EXPECT_EQ(w->il_color1, 255);
    // The rectangles run caption, minimise, maximise, close from index 0 to 3. These are copies,
    // so they go out of date when the window changes size.
    const tagrect close = w->ist_rect[3], max = w->ist_rect[2], min = w->ist_rect[1];
    EXPECT_EQ(hit(centre(close)).toInt64(), 20);
    EXPECT_EQ(hit(centre(max)).toInt64(), 9);
    EXPECT_EQ(hit(centre(min)).toInt64(), 8);
    EXPECT_EQ(hit(QPoint(close.left, close.bottom)).toInt64(), 20) << "edges are inside";
    EXPECT_TRUE(hit(centre(w->ist_rect[0])).isNull()) << "the caption is left to the default";

    // Press on minimise, slide onto close, release there: the window closes.
    EXPECT_EQ(press(8, centre(min)).toInt64(), 1);
    // il_type records what is held down: 0 for nothing, 1 for the caption and 2 for the minimise
    // button.
    EXPECT_EQ(w->il_type, 2);
    EXPECT_EQ(hit(centre(close)).toInt64(), 20);
    EXPECT_EQ(w->il_type, 2) << "the minimise image stays pressed";
    // Slide into the caption: the pressed look goes, and the release does nothing.
    hit(centre(w->ist_rect[0]));
    EXPECT_EQ(w->il_type, 0);
    release(2, centre(w->ist_rect[0]));
    EXPECT_TRUE(vt::isOpen("w_skinned"));
    // A press in the caption is left to the default processing (moving the window).
    EXPECT_EQ(press(2, centre(w->ist_rect[0])).toInt64(), 0);
    EXPECT_EQ(w->il_type, 1);
    // A button code where no painted button lies is handled and does nothing.
    EXPECT_EQ(press(20, QPoint(-50, -50)).toInt64(), 1);
    // The caption press above left il_type at 1, so this shows that a press which finds no button
    // also clears the old state.
    EXPECT_EQ(w->il_type, 0);
    release(20, QPoint(-50, -50));
    EXPECT_TRUE(vt::isOpen("w_skinned"));

    EXPECT_EQ(press(9, centre(max)).toInt64(), 1);
    release(9, centre(max));
    EXPECT_EQ(w->windowState(), vt::WindowState::Maximized);
    // The rectangle is read again because maximising moved the buttons; the copy in max still
    // holds the place from before.
    press(9, centre(w->ist_rect[2]));
    release(9, centre(w->ist_rect[2]));
    EXPECT_EQ(w->windowState(), vt::WindowState::Normal);

    press(20, centre(w->ist_rect[3]));
    release(20, centre(w->ist_rect[3]));
    EXPECT_FALSE(vt::isOpen("w_skinned"));
}

TEST_F(Skin, WithoutAMinimiseBoxItsButtonIsInertButStillAnswersTheFrameEvents) {
    useSkin();
    ASSERT_NE(open(), nullptr);
    w->setMinBox(false);
    w->wf_setoutputdc(true);
    const QPoint min = centre(w->ist_rect[1]);
    EXPECT_EQ(hit(min).toInt64(), 8);
    // copy() makes a deep copy, so later drawing in the frame cannot alter the reference picture.
    const QImage before = w->frameImage().copy();
    EXPECT_EQ(press(8, min).toInt64(), 1);
    EXPECT_EQ(w->frameImage(), before) << "no pressed image";
    release(8, min);
    EXPECT_EQ(w->windowState(), vt::WindowState::Normal);
}

TEST_F(Skin, TheFrameEventsPressedAndInactiveLooksComeFromTheSkin) {
    useSkin();
    ASSERT_NE(open(), nullptr);
    const QImage skin(vt::picturePath("skin\\captionbar.bmp"));
    ASSERT_FALSE(skin.isNull());
    const tagrect close = w->ist_rect[3];
    const QPoint inside(close.left + 5, close.top + 5);
    // The skin is copied pixel for pixel. Five pixels into the button is column 485 of the
    // picture, and column 885 once pressed, in the same row.
    EXPECT_EQ(w->frameImage().pixelColor(inside), skin.pixelColor(480 + 5, 5));
    press(20, centre(close));
    EXPECT_EQ(w->frameImage().pixelColor(inside), skin.pixelColor(880 + 5, 5)) << "the pressed close image";

    // The title: white while active, RGB(167,159,167) once the window loses activation.
    auto titlePixels = [&](QColor c) {
        const tagrect t = w->ist_rect[0];
        int n = 0;
        for (int x = t.left; x < w->ist_rect[1].left - 2; ++x)
            for (int y = t.top; y < t.top + 12; ++y) n += w->frameImage().pixelColor(x, y) == c;
        return n;
    };
    w->wf_setoutputdc(true);
    EXPECT_GT(titlePixels(Qt::white), 0);
    w->triggerEvent("deactivate");
    EXPECT_GT(titlePixels(QColor(167, 159, 167)), 0);
    EXPECT_EQ(titlePixels(Qt::white), 0);
}

TEST_F(Skin, SuppressedNonClientPaintAndResizeRules) {
    useSkin();
    ASSERT_NE(open(), nullptr);
    w->wf_setnc_ifdraw(false);
    // The suppression lasts for one paint: this event answers 1 and sets ib_ncpaint again, so the
    // next one goes to the default.
    EXPECT_EQ(w->triggerEvent("ue_ncpaint").toInt64(), 1);
    EXPECT_TRUE(w->ib_ncpaint);
    EXPECT_TRUE(w->triggerEvent("ue_ncpaint").isNull());
    const long width = w->il_window_width;
    w->triggerEvent("resize", {1, 10, 10});
    EXPECT_EQ(w->il_window_width, width) << "a minimise changes nothing";
    EXPECT_FALSE(w->wf_judgesheet());
}

TEST_F(Skin, SwitchingSkinsAndReleasingOnce) {
    useSkin();
    vt::SetProfileString("content.ini", "grey", "captionbar", "skin\\captionbar.bmp");
    vt::SetProfileString("content.ini", "grey", "Title_Align", "3");
    ASSERT_NE(open(), nullptr);
    // Taken with one skin loaded. Equal counts after the switch show that the old skin's bitmaps
    // and surfaces went before the new ones came.
    const size_t bitmaps = guo_gdi().liveBitmaps(), surfaces = guo_gdi().liveSurfaces();
    vt::globals().set("gs_skintopic", "grey");
    w->wf_destroydc();
    w->wf_init_draw();
    EXPECT_EQ(w->i_title_align, w_anc_xe::Align::Right);
    EXPECT_EQ(vt::ProfileString("content.ini", "General", "skin", ""), "grey");
    EXPECT_EQ(guo_gdi().liveBitmaps(), bitmaps);
    EXPECT_EQ(guo_gdi().liveSurfaces(), surfaces);
    w->wf_destroydc();
    w->wf_destroydc();
    EXPECT_EQ(w->il_captionbar_bmp, 0u);
    w->triggerEvent("ue_draw");  // draws nothing once released
    // An open skin holds two surfaces. The count falls by exactly two although wf_destroydc() ran
    // twice.
    EXPECT_EQ(guo_gdi().liveSurfaces(), surfaces - 2);
}

TEST_F(Skin, UtilityObjectCentresAWindowAndAsksForAFolder) {
    ASSERT_NE(open(), nullptr);
    nvo_public_function fn;
    // Moved to the corner first, so that a window already opened in the middle cannot pass by
    // chance.
    w->move(0, 0);
    fn.uf_window_center(w);
    // Where the clerk sees it: half the screen's spare room on either side, to a pixel.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Positions are kept in units and compared in pixels, and the conversion may round, hence the
    // tolerance of one. A window 800 wide on a screen of 1920 belongs at 560.
    const int x = vt::unitsToPixelsX(w->x()), y = vt::unitsToPixelsY(w->y());
    const int width = vt::unitsToPixelsX(w->width()), height = vt::unitsToPixelsY(w->height());
    EXPECT_NEAR(x, screen.x() + (screen.width() - width) / 2, 1);
    EXPECT_NEAR(y, screen.y() + (screen.height() - height) / 2, 1);
    // The answer has to be in place before the call that opens the dialog.
    dialogs_->answerFolder("/srv/backup");
    EXPECT_EQ(fn.uf_directory_select(0, "备份到"), "/srv/backup");
    dialogs_->answerFolder("");
    EXPECT_EQ(fn.uf_directory_select(0, "备份到"), "");
}

// The window's tooltip object is the class the libraries hold under the name nvo_tooltip, with a
// tooltip window of its own from the window's creation until it closes.
TEST_F(Skin, OwnsTheTooltipObjectNamedNvoTooltip) {
    // Has to precede open(), since the window creates its tooltip object while it is being
    // created.
    register_chargebook();
    ASSERT_NE(open(), nullptr);
    auto* tip = dynamic_cast<wfc_n_tooltip*>(w->tooltip.get());
    ASSERT_NE(tip, nullptr);
    // Kept as a plain number, so the lookup after the close does not go through tip, whose owner
    // is the window.
    const long handle = tip->hwndtt;
    EXPECT_NE(vt::TooltipWindow::find(handle), nullptr);
    vt::Close(w);
    vt::test::drain();
    EXPECT_EQ(vt::TooltipWindow::find(handle), nullptr);
}

}  // namespace
