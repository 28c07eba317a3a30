// Controls that the insurance and maintenance windows place alike: banners, small labels, buttons in
// their fonts, the vehicle card under the search boxes, and the day a date picker holds. The search
// boxes and their bold labels are chargebook's lookup_box and lookup_label.
#pragma once

#include <tuple>
#include <utility>

#include "frame_colours.h"
#include "pfc_picture_command_button.h"
#include "uo_comctl_datetime.h"
#include "uo_gridsort.h"
#include "value/value.h"
#include "vehicle_lookup.h"
#include "window/window.h"

constexpr long kDarkRed = 128;      // RGB(128,0,0), the entry labels
constexpr long kBanner = 15780518;  // RGB(166,202,240), behind the banners

// The framed banner at the top left of a window: bold italic 宋体 of `height` points on kBanner.
vt::StaticText* place_banner(vt::Window& w, const char* name, vt::Rect r, const char* text, int height = -14);
// Gives a text already placed the banner's look.
void style_banner(vt::StaticText* st, int height = -14);
// A small label in 宋体 in `color`.
vt::StaticText* place_label(vt::Window& w, const char* name, vt::Rect r, const char* text, long color);
// A command button in 宋体 of `height` points at tab position `tab`.
vt::CommandButton* place_button(vt::Window& w, const char* name, vt::Rect r, const char* text, int tab,
                                int height = -12);
// A check box in 宋体 of `height` points at tab position `tab`.
vt::CheckBox* place_check(vt::Window& w, const char* name, vt::Rect r, const char* text, int tab,
                          int height = -10);
// A grid of `dataObject` with the scroll bars asked for, at tab position `tab`.
uo_gridsort* place_grid(vt::Window& w, const char* name, vt::Rect r, const char* dataObject, bool horizontal,
                        bool vertical, int tab);
// The exit button cb_exit: the exit picture with "[ESC]退出", at tab position `tab`. The window gives it its
// click.
pfc_picture_command_button* place_exit_button(vt::Window& w, vt::Rect r, int tab);
// The find button cb_3 "查找" and the caption st_1 "车号" that the vehicle searches keep hidden above
// their boxes.
std::pair<vt::CommandButton*, vt::StaticText*> place_hidden_find(vt::Window& w);
// The plate and owner search boxes sle_chehao and sle_chezhu with their bold navy labels, side by side at
// the top of a vehicle search: the plate label `plateLabel` (its control name) reads `plateText`, the owner
// label st_11 "车主姓名:"; the boxes are `boxHeight` high, at tab positions `plateTab` and `ownerTab`.
std::tuple<vt::StaticText*, vt::SingleLineEdit*, vt::StaticText*, vt::SingleLineEdit*> place_search_row(
    vt::Window& w, const char* plateLabel, const char* plateText, int boxHeight, int plateTab, int ownerTab);
// The card dw_1 of the vehicle found: the register's view of one vehicle, borderless, outside the tab
// order.
uo_gridsort* place_vehicle_card(vt::Window& w, vt::Rect r);
// The day a picker holds; 1900-01-01 when it holds none.
vt::Date picker_date(const uo_comctl_datetime* picker);
