/*
 * Passes tooltip calls for controls on to one window that is known here only by a number.
 * of_controlregister makes the window when there is none, applies the appearance and then adds the
 * tool; later calls look the window up by its number each time and change nothing when it is not
 * found. The static operations take the handle as a parameter, so an object with its own handle
 * and id counter can share them.
 */
#include "n_tooltip.h"

#include "text/text.h"

namespace {

QWidget* widgetOf(vt::Control* c) {
    return c ? c->widget() : nullptr;
}

vt::TooltipWindow* windowOf(long hwndtt) {
    return vt::TooltipWindow::find(hwndtt);
}

// A text as it fits a block of `blockBytes` with its terminating zero.
std::string fitted(const std::string& text, int blockBytes) {
    return vt::Left(text, blockBytes - 1);
}

}  // namespace

n_tooltip::n_tooltip() {
    setClassName("n_tooltip");
    on("destructor", [this](vt::Args&) {
        // Clearing the handle keeps a second run from destroying the window again, and
        // of_controlregister takes 0 as having no window.
        if (hwndtt > 0) vt::TooltipWindow::destroy(hwndtt);
        hwndtt = 0;
    });
}

int n_tooltip::addTool(long hwndtt, long& toolid, vt::Control* object, const std::string& text, int flags,
                       int blockBytes) {
    const long uid = toolid;
    // The caller's counter moves on before the outcome is known: if id 5 is refused, the next tool
    // gets 6.
    ++toolid;
    vt::PixelRect hot;
    if (object) {
        hot.right = vt::unitsToPixelsX(object->width());
        hot.bottom = vt::unitsToPixelsY(object->height());
    }
    vt::TooltipWindow* tt = windowOf(hwndtt);
    const int added =
        tt ? tt->addTool(widgetOf(object), uid, static_cast<unsigned>(flags), fitted(text, blockBytes), hot)
           : 0;
    if (added == 0) {
        vt::MessageBox("Error", "Cannot register object in the toolwindow control!", vt::MsgIcon::StopSign,
                       vt::MsgButtons::OK);
        return -1;
    }
    return static_cast<int>(uid);
}

int n_tooltip::of_addtool(vt::Control* ado_object, const std::string& as_tiptext, int ai_flags) {
    const long uid = toolid;
    // The slot must exist before it is written. For the first id, 1, the vector grows to two
    // elements and slot 0 stays null.
    if (static_cast<long>(iul_handle.size()) <= uid) iul_handle.resize(uid + 1, nullptr);
    iul_handle[uid] = widgetOf(ado_object);
    return addTool(hwndtt, toolid, ado_object, as_tiptext, ai_flags, kRegisterBlock);
}

int n_tooltip::of_controlregister(vt::Control* controlobject, std::optional<int> tipstyle,
                                  const std::string& tip, int title, const std::string& titlename,
                                  int maxwidth, long bkcolor, long textcolor) {
    // The style counts only when the window is made; a later registration with another tipstyle
    // keeps the existing window. An unset tipstyle gives the plain one.
    if (hwndtt < 1) {
        hwndtt = vt::TooltipWindow::create(tipstyle && *tipstyle == 0 ? vt::TooltipWindow::kStyleBalloon | 4
                                                                      : vt::TooltipWindow::kStyleNoPrefix);
    }
    of_setmaxwidth(maxwidth);
    of_settipbkcolor(bkcolor);
    of_settiptextcolor(textcolor);
    of_settiptitle(title, titlename);
    return of_addtool(controlobject, tip, ttf_subclass);
}

QFont n_tooltip::of_getfont() const {
    const vt::TooltipWindow* tt = windowOf(hwndtt);
    return tt ? tt->font() : QFont();
}

void n_tooltip::relay(long hwndtt, vt::Control* object) {
    if (vt::TooltipWindow* tt = windowOf(hwndtt)) {
        // The point comes from the message being handled, so relay belongs inside a mouse event;
        // later, longParm may hold something else.
        tt->relayEvent(widgetOf(object), vt::TooltipWindow::kMouseMove,
                       vt::TooltipWindow::unpackPoint(vt::message().longParm));
    }
}

void n_tooltip::of_relaymsg(vt::Control* ado_object) {
    relay(hwndtt, ado_object);
}

int n_tooltip::of_removetool(vt::Control* ado_object, int ai_toolid) {
    if (vt::TooltipWindow* tt = windowOf(hwndtt)) tt->delTool(widgetOf(ado_object), ai_toolid);
    // The answer is 1 even without a window, and iul_handle keeps the removed control's entry.
    return 1;
}

void n_tooltip::of_setfont(const QFont& hfont) {
    if (vt::TooltipWindow* tt = windowOf(hwndtt)) tt->setFont(hfont);
}

void n_tooltip::of_setmaxwidth(long al_maxwidth) {
    // The width is narrowed to 16 bits before the conversion, so it has to stay within 32767
    // units: 40000 would become -25536.
    if (vt::TooltipWindow* tt = windowOf(hwndtt))
        tt->setMaxTipWidth(vt::unitsToPixelsX(static_cast<int16_t>(al_maxwidth)));
}

void n_tooltip::of_settipbkcolor(long aul_color) {
    if (vt::TooltipWindow* tt = windowOf(hwndtt)) tt->setTipBkColor(vt::colorFromLong(aul_color));
}

void n_tooltip::setTipPosition(long hwndtt, int x, int y) {
    if (vt::TooltipWindow* tt = windowOf(hwndtt)) {
        // Packing and unpacking gives the window the coordinates as a packed message point carries
        // them.
        const QPoint at = vt::TooltipWindow::unpackPoint(vt::TooltipWindow::packPoint(x, y));
        tt->trackPosition(at.x(), at.y());
    }
}

void n_tooltip::of_settipposition(int ai_x, int ai_y) {
    setTipPosition(hwndtt, ai_x, ai_y);
}

void n_tooltip::setTipText(long hwndtt, vt::Control* object, long uid, const std::string& text) {
    if (vt::TooltipWindow* tt = windowOf(hwndtt))
        tt->updateTipText(widgetOf(object), uid, fitted(text, kUpdateBlock));
}

void n_tooltip::of_settiptext(vt::Control* ado_object, long al_uid, const std::string& as_tiptext) {
    setTipText(hwndtt, ado_object, al_uid, as_tiptext);
}

void n_tooltip::of_settiptextcolor(long aul_color) {
    if (vt::TooltipWindow* tt = windowOf(hwndtt)) tt->setTipTextColor(vt::colorFromLong(aul_color));
}

void n_tooltip::of_settiptitle(int ai_icon, const std::string& as_title) {
    if (vt::TooltipWindow* tt = windowOf(hwndtt)) tt->setTitle(ai_icon, as_title);
}

void n_tooltip::setTrack(long hwndtt, vt::Control* object, long uid, std::optional<bool> on) {
    // An unset flag counts as false and turns tracking off.
    if (vt::TooltipWindow* tt = windowOf(hwndtt))
        tt->trackActivate(widgetOf(object), uid, on.value_or(false));
}

void n_tooltip::of_settrack(vt::Control* ado_object, int ai_uid, std::optional<bool> ab_status) {
    setTrack(hwndtt, ado_object, ai_uid, ab_status);
}

void n_tooltip::updateTipRect(long hwndtt, vt::Control* object, long uid, long left, long top, long right,
                              long bottom) {
    // The four numbers are taken as pixels, with no conversion, whereas addTool converts the
    // control's size from units.
    if (vt::TooltipWindow* tt = windowOf(hwndtt)) {
        tt->newToolRect(widgetOf(object), uid,
                        vt::PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                                      static_cast<int32_t>(right), static_cast<int32_t>(bottom)});
    }
}

void n_tooltip::of_updatetiprect(vt::Control* ado_object, long al_uid, long al_left, long al_top,
                                 long al_right, long al_bottom) {
    updateTipRect(hwndtt, ado_object, al_uid, al_left, al_top, al_right, al_bottom);
}
