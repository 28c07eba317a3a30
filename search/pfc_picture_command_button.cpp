/*
 * Joins a picture control and an inner command button into one button. The constructor event sizes
 * the button, then sets caption and picture from the fields the host has filled in by then. The
 * inner button's resize handler works out the picture's resting place, and the mouse and key
 * handlers shift the picture from there, sharing lb_inbounds and lb_keyboard to tell which of the
 * two holds the button down.
 */
#include "pfc_picture_command_button.h"

#include <cmath>

#include "text/text.h"

namespace {

constexpr long kPressOffset = 3;

}  // namespace

// Only the last three characters are compared and no dot is needed: "LOGO.BMP " passes after
// trimming, while "photo.jpeg" fails on "peg". The "!" is tested before the length, so short stock
// names pass too.
bool pfc_picture_command_button::isPictureName(const std::string& name) {
    const std::string trimmed = vt::Trim(name);
    if (trimmed.empty()) return false;
    if (trimmed.back() == '!') return true;
    if (trimmed.size() < 3) return false;
    const std::string ending = vt::Lower(trimmed.substr(trimmed.size() - 3));
    return ending == "gif" || ending == "bmp" || ending == "jpg";
}

pfc_picture_command_button::pfc_picture_command_button() {
    setClassName("pfc_picture_command_button");
    resize(393, 116);
    setBackColor(vt::kButtonFace);

    uo_bitmap = add<vt::Picture>("uo_bitmap", {5, 0, 69, 60});
    uo_bitmap->setTabOrder(20);
    uo_bitmap->setEnabled(false);
    uo_bitmap->setBackColor(79741120);
    uo_bitmap->widget()->setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks reach the button
    command_button = add<vt::CommandButton>("command_button", {0, 4, 389, 108});
    command_button->setTabOrder(10);
    command_button->setFont("Arial", -9);

    command_button->bindEvent("mousemove", vt::EventId::MouseMove);
    command_button->bindEvent("lbuttonup", vt::EventId::LButtonUp);
    command_button->bindEvent("keydown", vt::EventId::KeyDown);
    command_button->bindEvent("lbuttondown", vt::EventId::LButtonDown);
    command_button->bindEvent("keyup", vt::EventId::KeyUp);

    on("constructor", [this](vt::Args&) {
        command_button->move(0, 0);
        uo_bitmap->move(0, 0);
        command_button->setCancel(cancel);
        command_button->setDefault(default_);
        // One missing dimension replaces both, so a host that sets only buttonwidth still gets the
        // object's own size.
        if (buttonwidth == 0 || buttonheight == 0) {
            buttonwidth = vt::unitsToPixelsX(width());
            buttonheight = vt::unitsToPixelsY(height());
        }
        of_setresize(buttonwidth, buttonheight);
        of_setproperties();
    });

    // Places the picture on the object for a size in layout units.
    command_button->on("resize", [this](vt::Args& a) {
        // At the initial 393 by 116 units this gives (393 - 104.8) / 8 = 36 and (116 - 66.3) / 2 =
        // 25 after rounding.
        const double newwidth = a.toDouble(1);
        const double newheight = a.toDouble(2);
        il_picx = std::lround((newwidth - newwidth / 3.75) / 8);
        il_picy = std::lround((newheight - newheight / 1.75) / 2);
        uo_bitmap->move(il_picx, il_picy);
    });
    command_button->on("lbuttondown", [this](vt::Args&) {
        lb_inbounds = true;
        pressLook(true);
    });
    command_button->on("lbuttonup", [this](vt::Args&) {
        lb_inbounds = false;
        pressLook(false);
    });
    command_button->on("mousemove", [this](vt::Args& a) {
        // While Space holds the button, pointer movement must not lift the picture.
        if (lb_keyboard) return;
        const bool inside = insideButton(a.toLong(1), a.toLong(2));
        // lb_inbounds stays set when the pointer leaves with the button held, so the picture
        // springs back outside and is pressed again on return.
        pressLook(inside && vt::KeyDown(vt::KeyLeftButton) && lb_inbounds);
    });
    command_button->on("keydown", [this](vt::Args& a) -> vt::Value {
        const long long key = a.toLong(0);
        if (key == vt::KeySpaceBar) {
            if (!lb_inbounds) {
                lb_keyboard = true;
                pressLook(true);
            }
            return 0;
        }
        vt::Window* w = window();
        if (key == vt::KeyDownArrow || key == vt::KeyRightArrow) {
            if (w) w->focusNext(false);
            return 1;
        }
        if (key == vt::KeyUpArrow || key == vt::KeyLeftArrow) {
            if (w) w->focusNext(true);
            return 1;
        }
        if (key == vt::KeyEnter) {
            command_button->triggerEvent("clicked");
            return 1;
        }
        return 0;
    });
    command_button->on("keyup", [this](vt::Args& a) {
        if (a.toLong(0) != vt::KeySpaceBar) return;
        lb_keyboard = false;
        pressLook(false);
    });
    // Whatever raised it, the host's action runs after the button's own event.
    command_button->on("clicked", [this](vt::Args&) {
        postEvent("clicked");
        of_releasemouse();
    });
}

void pfc_picture_command_button::of_setresize(int is_width, int is_height) {
    command_button->resize(vt::pixelsToUnitsX(is_width), vt::pixelsToUnitsY(is_height));
    // The handler receives the object's size, not the button's, so the picture is placed by the
    // whole object.
    command_button->triggerEvent("resize", {0, width(), height()});
}

void pfc_picture_command_button::of_setproperties() {
    if (isPictureName(bitmapname)) {
        command_button->setText("   " + buttontext);
        uo_bitmap->setPictureName(bitmapname);
        uo_bitmap->setVisible(true);
    } else {
        uo_bitmap->setVisible(false);
        command_button->setText(buttontext);
    }
    command_button->setFont("宋体", 12);
    if (!enabled()) command_button->setEnabled(false);
}

void pfc_picture_command_button::of_setenabled(bool is_enabled) {
    command_button->setEnabled(is_enabled);
}

// Offsets count from the resting place, not the current one, so repeated calls do not add up: from
// 36, 25 the picture goes to 39, 28 and stays there.
void pfc_picture_command_button::pressLook(bool pressed) {
    const long offset = pressed ? kPressOffset : 0;
    uo_bitmap->move(il_picx + offset, il_picy + offset);
}

// With whole-number coordinates the 0.1 leaves out the far edge: at width 389 an xpos of 388 is
// inside, 389 is not.
bool pfc_picture_command_button::insideButton(long xpos, long ypos) const {
    return xpos >= command_button->x() && ypos >= command_button->y() &&
           xpos <= command_button->width() - 0.1 && ypos <= command_button->height() - 0.1;
}
