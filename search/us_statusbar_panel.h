// us_statusbar_panel: one panel of a multi-panel status bar, handed as an array to the status bar's
// of_addpanels. A value record: copying a panel copies its font. A new record holds empty texts, zeros
// and false.
#pragma once

#include <cstdint>
#include <string>

#include "us_font_statusbar.h"
#include "value/value.h"

struct us_statusbar_panel {
    std::string text;
    int16_t widthtype = 0;
    vt::Decimal width;
    vt::Decimal percentwidth;
    int16_t minwidth = 0;
    std::string alignment;
    std::string bevel;
    bool havebitmap = false;
    std::string picturename;
    us_font_statusbar font;
    std::string pointer;
};
