// The finders' search button: its layout and text flags, the input state machine with the posted click,
// the keys, the pictures, the painted looks and the tooltip registration.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include "../search/shot.h"
#include "register_chargebook.h"
#include "uo_commandbutton.h"
#include "window/graphics.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;
using rect = uo_commandbutton::rect;

// A finder's search button as the finders place it.
class w_finder_demo : public vt::Window {
  public:
    vt::SingleLineEdit* sle_1;
    uo_commandbutton* cb_1;
    int clicks = 0;
    // The colour of the face at the moment the clicked script runs. It shows whether the normal
    // look was painted before the click arrived.
    QRgb faceAtClick = 0;
    w_finder_demo() {
        setClassName("w_finder_demo");
        resize(2000, 600);
        sle_1 = add<vt::SingleLineEdit>("sle_1", {40, 80, 1500, 88});
        cb_1 = add<uo_commandbutton>("cb_1", {1664, 80, 261, 88});
        cb_1->setTabOrder(30);
        cb_1->setText("检索");
        cb_1->captionalign = uo_commandbutton::align_center;
        cb_1->normalpicname = "pic\\Search.ico";
        cb_1->bordercolor = vt::RGB(0, 128, 192);
        // The normal, over and down looks each have their own colour, so a single pixel of the
        // face tells which one was painted last.
        cb_1->backcolor = cb_1->backcoloricon = vt::RGB(236, 233, 216);
        cb_1->backcolorover = cb_1->backcoloriconover = vt::RGB(255, 238, 194);
        cb_1->backcolordown = cb_1->backcoloricondown = vt::RGB(222, 223, 222);
        cb_1->on("clicked", [this](vt::Args&) {
            ++clicks;
            faceAtClick = cb_1->face().pixel(caption());
        });
    }
    // A point of the caption area away from the caption.
    QPoint caption() const { return QPoint(cb_1->textrect.right - 3, cb_1->textrect.top + 2); }
};

// Opens the demo window and drives its button with Qt mouse events sent to the widget. The state
// is read back from the pixels of the painted face, the mouse capture and the number of clicks.
class SearchButton : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_chargebook();
        // The open below finds the window by this name, so the class is registered first.
        vt::registerClass<w_finder_demo>("w_finder_demo");
        w = vt::Open("w_finder_demo").as<w_finder_demo>();
        ASSERT_NE(w, nullptr);
        b = w->cb_1;
        drain();
    }
    // Qt keeps two things apart: the button that caused the event, which is none for a move, and
    // the buttons held down while it happens.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pos, b->widget()->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(b->widget(), &e);
    }
    void move(QPoint p, bool held = false) {
        mouse(QEvent::MouseMove, p, held ? Qt::LeftButton : Qt::NoButton);
    }
    void press(QPoint p) { mouse(QEvent::MouseButtonPress, p, Qt::LeftButton); }
    // At a release the button no longer counts as held, so none is passed.
    void release(QPoint p) { mouse(QEvent::MouseButtonRelease, p, Qt::NoButton); }
    // Reads one pixel away from the caption's text, so that the letters cannot change the colour
    // found.
    QColor look() const { return QColor(b->face().pixel(w->caption())); }
    static QColor rgb(int r, int g, int bl) { return QColor(r, g, bl); }
    QPoint inside() const { return QPoint(5, 5); }
    // Ten pixels beyond the right edge. Events are sent straight to the widget, so it receives
    // this position just as it would under mouse capture.
    QPoint outside() const { return QPoint(b->widget()->width() + 10, 5); }
    w_finder_demo* w = nullptr;
    uo_commandbutton* b = nullptr;
};

TEST_F(SearchButton, AClickIsPostedOnceAfterTheNormalLookIsPainted) {
    move(inside());
    EXPECT_EQ(look(), rgb(255, 238, 194)) << "over";
    // The button takes the mouse capture while the pointer is over it, so that it also learns when
    // the pointer leaves.
    EXPECT_EQ(vt::Control::capture(), b);
    press(inside());
    EXPECT_EQ(look(), rgb(222, 223, 222)) << "down";
    release(inside());
    EXPECT_EQ(w->clicks, 0) << "posted, not triggered";
    // The release only queues the click; draining delivers it. By then the normal look is painted
    // and the capture given back, which the checks below confirm.
    drain();
    EXPECT_EQ(w->clicks, 1);
    EXPECT_EQ(QColor(w->faceAtClick), rgb(236, 233, 216));
    EXPECT_EQ(vt::Control::capture(), nullptr);
}

TEST_F(SearchButton, APressDraggedOffClicksOnlyWhenReleasedBackOnTheButton) {
    move(inside());
    press(inside());
    move(outside(), true);
    EXPECT_EQ(look(), rgb(236, 233, 216));
    // A release outside ends the press without a click, and the sequence that follows starts
    // afresh.
    release(outside());
    drain();
    EXPECT_EQ(w->clicks, 0);
    move(inside());
    press(inside());
    move(outside(), true);
    // The press is remembered while the pointer is away. Coming back with the button held shows
    // the over look and not the down look, and the release still clicks.
    move(inside(), true);
    EXPECT_EQ(look(), rgb(255, 238, 194)) << "back on: the over look";
    release(inside());
    drain();
    EXPECT_EQ(w->clicks, 1);
}

TEST_F(SearchButton, ThePointerEventTakesTheRightAndBottomEdgesAsOutside) {
    b->triggerEvent("ue_mousemove", {0, 10, 10});
    EXPECT_EQ(vt::Control::capture(), b);
    // The arguments are flags, x and y. The inside runs from 0 to width - 1, so x equal to the
    // width is already outside and the capture is released.
    b->triggerEvent("ue_mousemove", {0, b->width(), 10});
    EXPECT_EQ(vt::Control::capture(), nullptr);
    // Takes the capture again; without this the check of the bottom edge would pass on the release
    // made before.
    b->triggerEvent("ue_mousemove", {0, 10, 10});
    b->triggerEvent("ue_mousemove", {0, 10, b->height()});
    EXPECT_EQ(vt::Control::capture(), nullptr);
}

TEST_F(SearchButton, TheKeyEventsOfEnterAndSpaceClickTheFocusedButtonOnRelease) {
    b->setFocus();
    drain();
    // Pressing the key paints the over look. The click is posted on release, once the normal look
    // is back, and needs a drain to arrive.
    QTest::keyPress(b->widget(), Qt::Key_Return);
    EXPECT_EQ(look(), rgb(255, 238, 194));
    QTest::keyRelease(b->widget(), Qt::Key_Return);
    EXPECT_EQ(look(), rgb(236, 233, 216));
    drain();
    EXPECT_EQ(w->clicks, 1);
    QTest::keyClick(b->widget(), Qt::Key_Space);
    drain();
    EXPECT_EQ(w->clicks, 2);
    b->setEnabled(false);
    // Qt delivers no key events to a disabled widget, so the script events are triggered directly
    // to test the button's own check.
    b->triggerEvent("ue_keydown", {vt::KeyEnter, 0});
    b->triggerEvent("ue_keyup", {vt::KeyEnter, 0});
    drain();
    EXPECT_EQ(w->clicks, 2) << "a disabled button ignores the keys";
}

TEST_F(SearchButton, ADisabledButtonPaintsTheNormalLookGreyWithoutFocus) {
    b->showfocus = true;
    b->focus = true;
    b->setEnabled(false);
    // Although state 2 is asked for and both focus flags are set, a disabled button gets the
    // normal colours and no focus rectangle.
    b->of_paint(2);
    EXPECT_EQ(look(), rgb(236, 233, 216));
    for (int x = 2; x < b->usrrect.right - 2; ++x)
        ASSERT_EQ(QColor(b->face().pixel(x, 2)), rgb(236, 233, 216)) << "no focus rectangle";
    b->setEnabled(true);
    b->of_paint(0);
    // The focus rectangle is dotted, so part of its pixels keep the face colour. It is enough that
    // some along the row differ.
    int dots = 0;
    for (int x = 2; x < b->usrrect.right - 2; ++x)
        dots += QColor(b->face().pixel(x, 2)) != rgb(236, 233, 216);
    EXPECT_GT(dots, 0) << "the focus rectangle along row 2";
}

TEST_F(SearchButton, TheFindersButtonLoadsItsIconAndHasNoTooltip) {
    EXPECT_NE(b->h_normalpic, 0);
    // The demo window names only a normal picture. The handles of the other two stay 0, which
    // means that nothing is loaded.
    EXPECT_EQ(b->h_movepic, 0);
    EXPECT_EQ(b->h_bkpic, 0);
    EXPECT_EQ(b->tooltip->hwndtt, 0) << "tooltiptype 0 registers nothing";
    b->of_paint(0);
    keepScreenshot(*w, "uo_commandbutton");
    b->of_destroy();
    EXPECT_EQ(b->h_normalpic, 0);
    // Destroying twice must do no harm: the first call sets the handle to 0 and the second leaves
    // it there.
    b->of_destroy();
    EXPECT_EQ(b->h_normalpic, 0);
}

TEST_F(SearchButton, PictureNamesAreTestedByExtensionWithoutCase) {
    // The names differ in case from the ones used elsewhere. Only the .gif is refused, since the
    // over picture has to be an icon.
    b->normalpicname = "PIC\\SEARCH.ICO";
    b->movepicname = "pic\\search.gif";
    b->bkpicname = "bmp\\bt_1.BMP";
    b->of_refresh();
    EXPECT_NE(b->h_normalpic, 0);
    EXPECT_EQ(b->h_movepic, 0) << "not an icon file";
    EXPECT_NE(b->h_bkpic, 0);
    // The face shows the background picture, stretched over the button, where the plain face was.
    b->of_paint(0);
    // The expected image is scaled in the same way, to the full button area and without keeping
    // the proportions, so single pixels can be compared exactly.
    const QImage bk =
        QPixmap(vt::picturePath("bmp\\BT_1.bmp"))
            .scaled(b->usrrect.right, b->usrrect.bottom, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .toImage();
    ASSERT_FALSE(bk.isNull());
    for (const QPoint p : {w->caption(), QPoint(2, 2), QPoint(b->usrrect.right - 2, b->usrrect.bottom - 2)})
        EXPECT_EQ(QColor(b->face().pixel(p)), QColor(bk.pixel(p))) << p.x() << "," << p.y();
    EXPECT_NE(look(), rgb(236, 233, 216));
    // A refresh with a name that cannot be loaded also drops the icon loaded before, so no old
    // picture stays on the button.
    b->normalpicname = "pic\\missing.ico";
    b->of_refresh();
    EXPECT_EQ(b->h_normalpic, 0);
    b->iconok = false;
    b->normalpicname = "pic\\Search.ico";
    b->of_refresh();
    EXPECT_EQ(b->h_normalpic, 0) << "no picture area, no icons";
    EXPECT_NE(b->h_bkpic, 0) << "the background still loads";
}

// One picture position with the areas expected for it. A rect lists left, top, right and bottom,
// in pixels of the button.
struct LayoutCase {
    int align;
    rect pic;
    rect text;
};

TEST(SearchButtonLayout, AreasForEveryPicturePosition) {
    // Positions 0 to 3 keep a border of one pixel. Beside the text, the picture is as wide as the
    // button is high: on the left the text starts at 30, on the right the picture starts at 119 -
    // 30 = 89. Above or below, the areas meet at half the height, 30 / 2 = 15. Position 4 gives
    // both the whole button.
    const LayoutCase cases[] = {{0, {1, 1, 30, 29}, {30, 1, 119, 29}},
                                {1, {1, 1, 119, 15}, {1, 15, 119, 29}},
                                {2, {89, 1, 119, 29}, {1, 1, 89, 29}},
                                {3, {1, 15, 119, 29}, {1, 1, 119, 15}},
                                {4, {0, 0, 120, 30}, {0, 0, 120, 30}}};
    uo_commandbutton b;
    for (const LayoutCase& c : cases) {
        b.usrrect = {0, 0, 120, 30};
        b.pic_align = c.align;
        b.of_setrect();
        EXPECT_EQ(b.picrect, c.pic) << "pic_align " << c.align;
        EXPECT_EQ(b.textrect, c.text) << "pic_align " << c.align;
    }
    b.usrrect = {0, 0, 120, 31};
    b.pic_align = 1;
    b.of_setrect();
    EXPECT_EQ(b.picrect.bottom, 15) << "half of an odd height rounds down";
    // Without a picture area the text takes the whole button, including the border.
    b.iconok = false;
    b.of_setrect();
    EXPECT_EQ(b.textrect, b.usrrect);
    EXPECT_EQ(b.picrect.bottom, 15) << "the picture area keeps its last value";
}

TEST(SearchButtonText, FlagsByAlignmentAndLines) {
    uo_commandbutton b;
    // A single line gives 36 plus the alignment, several lines give 4 plus the alignment. An
    // alignment outside 0 to 2, such as 7, counts as 0.
    const struct {
        int align;
        bool multi;
        long flags;
    } cases[] = {{0, false, 36}, {1, false, 37}, {2, false, 38}, {7, false, 36},
                 {0, true, 4},   {1, true, 5},   {2, true, 6},   {7, true, 4}};
    for (const auto& c : cases) {
        b.captionalign = c.align;
        b.multiline = c.multi;
        EXPECT_EQ(b.of_gettextpro(), c.flags) << c.align << (c.multi ? " multi-line" : " single line");
    }
    // of_gettextpro does more than return flags: with multiline set it also rewrites the text,
    // turning ~n into real line breaks. The single-line case is tested first because the rewritten
    // text no longer contains ~n.
    b.setText("检索~n车辆~n列表");
    b.multiline = false;
    b.of_gettextpro();
    EXPECT_EQ(b.text(), "检索~n车辆~n列表") << "a single line keeps ~n as it is";
    b.multiline = true;
    b.of_gettextpro();
    EXPECT_EQ(b.text(), "检索\n车辆\n列表");
}

TEST(SearchButtonPicture, CentringRoundsDown) {
    // Across, (21 - 16) / 2 = 2.5 goes down to 2, and with the left edge at 1 the picture starts
    // at 3. Down, (20 - 16) / 2 = 2 also leads to 3.
    EXPECT_EQ(vt::OwnerDrawnButton::centredOrigin(QRect(1, 1, 21, 20), QSize(16, 16)), QPoint(3, 3));
    // (11 - 16) / 2 = -2.5 must go down to -3, giving 10 - 3 = 7. C++ integer division cuts
    // towards zero and would give -2 and thus 8.
    EXPECT_EQ(vt::OwnerDrawnButton::centredOrigin(QRect(10, 0, 11, 16), QSize(16, 16)), QPoint(7, 0))
        << "a picture 5 pixels wider starts 3 pixels left";
}

TEST_F(SearchButton, TooltipKindChoosesStyleAndTitle) {
    const struct {
        int type;
        bool balloon;
        bool withTitle;
    } cases[] = {{1, false, false}, {2, true, true}};
    for (const auto& c : cases) {
        // Each case gets a new tooltip object, so the count of one tool below cannot include a
        // registration from the case before.
        b->tooltip = vt::Create<n_tooltip>();
        b->tooltiptype = c.type;
        b->tooltiptitle = c.withTitle;
        b->title = 3;
        b->setTag("按车牌号码检索");
        b->of_refresh();
        vt::TooltipWindow* tt = vt::TooltipWindow::find(b->tooltip->hwndtt);
        ASSERT_NE(tt, nullptr) << c.type;
        EXPECT_EQ(tt->balloon(), c.balloon);
        ASSERT_EQ(tt->tools().size(), 1u);
        EXPECT_EQ(tt->tools()[0].text, "按车牌号码检索");
    }
    // The pair holds the title text and an icon number. That number is not simply the argument: 3
    // gives 3, but 1 gives 2. Without a title kind the text is empty and the number 0.
    EXPECT_EQ(uo_commandbutton::tooltipTitle(3), std::make_pair(std::string("警告"), 3));
    EXPECT_EQ(uo_commandbutton::tooltipTitle(1), std::make_pair(std::string("错误"), 2));
    EXPECT_EQ(uo_commandbutton::tooltipTitle(std::nullopt), std::make_pair(std::string(), 0));
    // The tooltip object of the last case is still in use. Registering again adds a second tool to
    // its window and does not replace the first, hence the count of 2.
    b->resize(400, 88);
    drain();
    EXPECT_EQ(b->usrrect.right, b->widget()->width()) << "a resize rebuilds from the new size";
    EXPECT_EQ(vt::TooltipWindow::find(b->tooltip->hwndtt)->tools().size(), 2u) << "and registers again";
}

}  // namespace
