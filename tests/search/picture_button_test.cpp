// The picture command button on a window: dressing at construction, the pressed look, keys and clicks.
#include <gtest/gtest.h>

#include "pfc_picture_command_button.h"
#include "register_search.h"
#include "shot.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;

// Two picture buttons between two ordinary ones. The ordinary buttons give the arrow keys
// somewhere to move the focus. cb_query is the full case with caption and picture, cb_plain the
// opposite: no caption, a name that is no picture, only a width, and disabled.
class w_buttons : public vt::Window {
  public:
    vt::CommandButton* cb_before;
    pfc_picture_command_button* cb_query;
    pfc_picture_command_button* cb_plain;
    vt::CommandButton* cb_after;
    int queries = 0;
    w_buttons() {
        setClassName("w_buttons");
        resize(2400, 1200);
        cb_before = add<vt::CommandButton>("cb_before", {20, 20, 300, 100});
        cb_query = add<pfc_picture_command_button>("cb_query", {400, 20, 393, 116});
        cb_query->buttontext = "[F4] 查询";
        cb_query->bitmapname = "Find!";
        cb_plain = add<pfc_picture_command_button>("cb_plain", {900, 20, 393, 116});
        cb_plain->bitmapname = "arrow.ico";
        cb_plain->buttonwidth = 50;
        cb_plain->setEnabled(false);
        cb_after = add<vt::CommandButton>("cb_after", {1400, 20, 300, 100});
        // Counts the clicked events that reach the outer object, which come from its inner
        // command_button.
        cb_query->on("clicked", [this](vt::Args&) { ++queries; });
    }
};

// Opens w_buttons for each test and drains the event queue, so that the tests start with no event
// pending.
class PictureButton : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_search();
        vt::registerClass<w_buttons>("w_buttons");
        w = vt::Open("w_buttons").as<w_buttons>();
        ASSERT_NE(w, nullptr);
        drain();
    }
    w_buttons* w = nullptr;
};

// The ending decides: "!", gif, jpg or bmp, in either case and with trailing spaces ignored. No
// dot is needed, so plain "gif" counts, while "bmpx" does not because the match must be at the
// very end.
TEST(PictureButtonNames, PictureModeByEnding) {
    struct Case {
        const char* name;
        bool picture;
    } cases[] = {{"", false},           {"   ", false},  {"arrow.ico", false},
                 {"Find!", true},       {"x.gif", true}, {".\\bmp\\cmd\\Find.BMP", true},
                 {"photo.JPG  ", true}, {"gif", true},   {"bmpx", false}};
    for (const Case& c : cases)
        EXPECT_EQ(pfc_picture_command_button::isPictureName(c.name), c.picture) << c.name;
}

TEST_F(PictureButton, DressedAtConstruction) {
    // Dressing puts three spaces in front of the caption that was set.
    EXPECT_EQ(w->cb_query->command_button->text(), "   [F4] 查询");
    EXPECT_TRUE(w->cb_query->uo_bitmap->visible());
    EXPECT_TRUE(w->cb_query->command_button->enabled());
    // Picture place for the painter size: 36.03 and 24.86 taken to the nearest unit.
    EXPECT_EQ(w->cb_query->il_picx, 36);
    EXPECT_EQ(w->cb_query->il_picy, 25);
    EXPECT_EQ(w->cb_query->uo_bitmap->x(), 36);
    // add() took the size in layout units, but buttonwidth and buttonheight hold pixels.
    EXPECT_EQ(w->cb_query->buttonwidth, vt::unitsToPixelsX(393));
    EXPECT_EQ(w->cb_query->buttonheight, vt::unitsToPixelsY(116));

    // No picture ending: plain caption "None", no picture; a width without a height takes both from the
    // object; a disabled object disables its button until of_setenabled.
    EXPECT_EQ(w->cb_plain->command_button->text(), "None");
    EXPECT_FALSE(w->cb_plain->uo_bitmap->visible());
    EXPECT_EQ(w->cb_plain->buttonwidth, vt::unitsToPixelsX(393));
    // (The button's own setting: the disabled object still holds it.)
    QWidget* inner = w->cb_plain->command_button->widget();
    // isEnabledTo leaves out the state of the given ancestor. isEnabled() would be false for any
    // child of a disabled object and could not tell the two settings apart.
    EXPECT_FALSE(inner->isEnabledTo(w->cb_plain->widget()));
    w->cb_plain->of_setenabled(true);
    EXPECT_TRUE(inner->isEnabledTo(w->cb_plain->widget()));
    keepScreenshot(*w, "picture_button");
}

// Pressed means the picture is moved by 3 units both ways, from 36, 25 to 39, 28. lb_keyboard
// records that Space, and not the mouse, holds the button. The events are triggered directly, in
// the order real input would bring them, because each depends on the state the one before it left.
TEST_F(PictureButton, ThePressedLookFollowsTheMouseAndSpaceEvents) {
    pfc_picture_command_button* b = w->cb_query;
    vt::Control* pic = b->uo_bitmap;
    b->command_button->triggerEvent("lbuttondown", {0, 10, 10});
    EXPECT_EQ(pic->x(), 39);
    EXPECT_EQ(pic->y(), 28);
    // Space while the mouse holds the button gives no keyboard press.
    b->command_button->triggerEvent("keydown", {vt::KeySpaceBar, 0});
    EXPECT_FALSE(b->lb_keyboard);
    b->command_button->triggerEvent("lbuttonup", {0, 10, 10});
    EXPECT_EQ(pic->x(), 36);

    b->command_button->triggerEvent("keydown", {vt::KeySpaceBar, 0});
    EXPECT_TRUE(b->lb_keyboard);
    EXPECT_EQ(pic->x(), 39);
    // Mouse movement is ignored while Space is held.
    b->command_button->triggerEvent("mousemove", {0, 5000, 5000});
    EXPECT_EQ(pic->x(), 39);
    b->command_button->triggerEvent("keyup", {vt::KeySpaceBar, 0});
    EXPECT_EQ(pic->x(), 36);
    EXPECT_FALSE(b->lb_keyboard);
}

TEST_F(PictureButton, AClickIsPostedAndTheEnterKeyDownEventClicks) {
    pfc_picture_command_button* b = w->cb_query;
    b->command_button->click();
    EXPECT_EQ(w->queries, 0);  // posted: runs after the button's own event
    drain();
    EXPECT_EQ(w->queries, 1);
    // The key-down alone is enough to click; no key-up follows. The count goes from 1 to 2.
    b->command_button->triggerEvent("keydown", {vt::KeyEnter, 0});
    drain();
    EXPECT_EQ(w->queries, 2);
}

TEST_F(PictureButton, TheArrowKeyDownEventsMoveTheFocus) {
    // The focus is held by the inner command_button, not by the picture button object around it.
    // It is set again before the second key because the first one moved it away.
    w->cb_query->command_button->setFocus();
    w->cb_query->command_button->triggerEvent("keydown", {vt::KeyDownArrow, 0});
    EXPECT_NE(w->focusedControl(), w->cb_query->command_button);
    w->cb_query->command_button->setFocus();
    w->cb_query->command_button->triggerEvent("keydown", {vt::KeyLeftArrow, 0});
    // Left goes to the control before cb_query, the plain button added first.
    EXPECT_EQ(w->focusedControl(), w->cb_before);
}

TEST_F(PictureButton, SecondNameIsTheSameClass) {
    EXPECT_EQ(vt::classes().resolve("u_vst_cb_big"), "pfc_picture_command_button");
    // Creating by the second name must give a real instance, not just a name that resolves.
    auto o = vt::classes().create("u_vst_cb_big");
    EXPECT_NE(dynamic_cast<pfc_picture_command_button*>(o.get()), nullptr);
}

}  // namespace
