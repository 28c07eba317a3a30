// wfc_n_tooltip (also reached as nvo_tooltip): the smaller tooltip object every auto-sizing window owns.
// Its plain tooltip window is made when the object is constructed and destroyed with it; controls are
// added as tools with addtool (the text cut to 79 bytes, 254 when changed later). Tool ids start at 1.
#pragma once

#include <QFont>

#include <optional>
#include <string>

#include "n_tooltip.h"
#include "window/window.h"

class wfc_n_tooltip : public vt::NonVisualObject, public tooltip_names {
  public:
    static constexpr int kAddBlock = 80;  // bytes of an added tool's text, its terminating zero included

    wfc_n_tooltip();

    // The new tool's id, or -1 (with the error box) when the window refused it.
    int addtool(vt::Control* object, const std::string& tiptext, int flags);
    void relaymsg(vt::Control* object);
    void setfont(const QFont& hfont);
    void settipposition(int x, int y);
    void settiptext(vt::Control* object, long uid, const std::string& tiptext);
    void settrack(vt::Control* object, int uid, std::optional<bool> status);
    void updatetiprect(vt::Control* object, long uid, long left, long top, long right, long bottom);
};
