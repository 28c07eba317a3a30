// What the entry forms on one free-form data window share: Esc leaves and F5 saves wherever the focus is,
// a typed value that does not fit its column is refused with the position of the column, and the banner
// follows the window's width.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

// Esc closes `w` at once, without a question; F5 clicks `save`. The keys work in the window and in `dw`.
void rootpane_form_keys(vt::Window* w, vt::DataWindow* dw, vt::CommandButton* save);
// "请在数据窗口第<n>列输入正确的格式!" titled "数据类型不匹配", and the value refused.
void rootpane_itemerror(vt::DataWindow* dw);
// The leave button: closes `w` at once when nothing in `dw` is unsaved (after taking the value being
// typed); else asks "你是否要保存你所填写的数据？": No rolls back and closes, Cancel keeps the form. True for
// Yes: the caller saves, and closes when the save succeeded.
bool rootpane_leave_wants_save(vt::Window* w, vt::DataWindow* dw);
// Reads the grid dw_1 of the open list `listClass` again (the form that closes changed what it shows);
// nothing when that list is not open.
void rootpane_reread_list(const char* listClass);
// On every resize the picture keeps to the right edge, the band reaches under it and the rule spans the
// window.
void rootpane_banner_resize(vt::Window* w, vt::Picture* p_1, vt::RectangleControl* r_1, vt::GroupBox* gb_2);
