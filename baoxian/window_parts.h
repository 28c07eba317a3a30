// Controls that the insurance and maintenance windows place alike: labels, edit boxes and buttons in
// their fonts, and the day a date picker holds.
#pragma once

#include "uo_comctl_datetime.h"
#include "value/value.h"
#include "window/window.h"

constexpr long kNavy = 8388608;     // RGB(0,0,128), the search labels
constexpr long kDarkRed = 128;      // RGB(128,0,0), the entry labels
constexpr long kBanner = 15780518;  // RGB(166,202,240), behind the banners

// The framed banner at the top left of a window: bold italic 宋体 of `height` points on kBanner.
vt::StaticText* place_banner(vt::Window& w, const char* name, vt::Rect r, const char* text, int height = -14);
// A label in 宋体, bold and larger when `big`, in `color`.
vt::StaticText* place_label(vt::Window& w, const char* name, vt::Rect r, const char* text, long color,
                            bool big);
// An edit box in 宋体 at tab position `tab`.
vt::SingleLineEdit* place_edit(vt::Window& w, const char* name, vt::Rect r, int tab);
// A command button in 宋体 of `height` points at tab position `tab`.
vt::CommandButton* place_button(vt::Window& w, const char* name, vt::Rect r, const char* text, int tab,
                                int height = -12);
// The day a picker holds; 1900-01-01 when it holds none.
vt::Date picker_date(const uo_comctl_datetime* picker);
