/*
 * Gives windows built on w_master closing on Esc and a rights check, and those built on w_response
 * their place on the screen. Esc goes from the key event through ue_close to the closing, and
 * ue_checkright answers 1 or 0 from the virtual wf_oper_grant, so a descendant's override takes
 * effect.
 */
#include "w_response.h"

#include <QGuiApplication>
#include <QScreen>

#include "window/graphics.h"
#include "window/keyboard.h"

w_master::w_master() {
    setClassName("w_master");
    setTitle("Untitled");
    setBackColor(vt::kButtonFace);
    setIcon("AppIcon!");
    setCenter(true);

    on("key", [this](vt::Args&) -> vt::Value {
        // The state of Esc at this moment, not the key the event names.
        if (vt::KeyDown(vt::KeyEscape)) triggerEvent("ue_close");
        return vt::Value(1);
    });
    on("ue_close", [this](vt::Args&) { vt::Close(this); });
    on("ue_checkright", [this](vt::Args& a) -> vt::Value {
        return vt::Value(wf_oper_grant(this, static_cast<int>(a.toLong(0))) ? 1 : 0);
    });
    // The class name on a right click shows only inside the development environment, which never runs here.
}

void w_master::wf_move_center() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const int sw = vt::pixelsToUnitsX(screen->geometry().width());
    const int sh = vt::pixelsToUnitsY(screen->geometry().height());
    if (sw <= 0 || sh <= 0) return;
    // On a screen 4000 units wide a window of 2000 gets x = 2000 - 1000 = 1000; one of 4000 or
    // more keeps 1.
    int x = 1;
    int y = 1;
    if (width() < sw) x = static_cast<int>(sw * 0.5 - width() * 0.5);
    if (height() < sh) y = static_cast<int>(sh * 0.5 - height() * 0.5);
    move(x, y);
}

bool w_master::wf_oper_grant(vt::Window*, int) {
    return false;
}

w_response::w_response() {
    setClassName("w_response");
    setWindowType(vt::WindowType::Response);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    // Takes back the centring set by w_master, since the open handler places the window itself.
    setCenter(false);
    tab_1 = add<vt::Tab>("tab_1", {0, 0, 200, 200});
    tab_1->setVisible(false);
    tab_1->setFont("Arial", -9);
    tabpage_1 = tab_1->addPage("tabpage_1", "none");
    tabpage_1->setVisible(false);
    tabpage_1->setBackColor(vt::kButtonFace);
    tab_1->setBackColor(vt::kButtonFace);
    on("open", [this](vt::Args&) {
        wf_move_center();
        // A top at 400 moves to 250; one at 300 stays, as 150 is not above 150.
        if (vt::openInstance("w_main") && y() - 150 > 150) move(x(), y() - 150);
    });
}
