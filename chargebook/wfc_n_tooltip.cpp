#include "wfc_n_tooltip.h"

#include "n_tooltip.h"
#include "window/tooltip.h"

wfc_n_tooltip::wfc_n_tooltip() {
    setClassName("wfc_n_tooltip");
    on("constructor",
       [this](vt::Args&) { hwndtt = vt::TooltipWindow::create(vt::TooltipWindow::kStyleNoPrefix); });
    on("destructor", [this](vt::Args&) {
        if (hwndtt > 0) vt::TooltipWindow::destroy(hwndtt);
        hwndtt = 0;
    });
}

int wfc_n_tooltip::addtool(vt::Control* object, const std::string& tiptext, int flags) {
    return n_tooltip::addTool(hwndtt, toolid, object, tiptext, flags, kAddBlock);
}

void wfc_n_tooltip::relaymsg(vt::Control* object) {
    n_tooltip::relay(hwndtt, object);
}

void wfc_n_tooltip::setfont(const QFont& hfont) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) tt->setFont(hfont);
}

void wfc_n_tooltip::settipposition(int x, int y) {
    n_tooltip::setTipPosition(hwndtt, x, y);
}

void wfc_n_tooltip::settiptext(vt::Control* object, long uid, const std::string& tiptext) {
    n_tooltip::setTipText(hwndtt, object, uid, tiptext);
}

void wfc_n_tooltip::settrack(vt::Control* object, int uid, std::optional<bool> status) {
    n_tooltip::setTrack(hwndtt, object, uid, status);
}

void wfc_n_tooltip::updatetiprect(vt::Control* object, long uid, long left, long top, long right,
                                  long bottom) {
    n_tooltip::updateTipRect(hwndtt, object, uid, left, top, right, bottom);
}
