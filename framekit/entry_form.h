// What the entry forms on one free-form data window share: Esc leaves and F5 saves wherever the focus is,
// every way out asks the leave question while the form holds unsaved input,
// a typed value that does not fit its column is refused with the position of the column, and the banner
// follows the window's width.
#pragma once

#include <functional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "sql/transaction.h"
#include "window/window.h"

// Esc closes `w` (through its close request, see entry_leave_question); F5 clicks `save`. The keys work
// in the window and in `dw`.
void entry_form_keys(vt::Window* w, vt::DataWindow* dw, vt::CommandButton* save);
// Esc and F5 typed in `dw` reach the key event of `w`, whose own handling of them serves.
void entry_forward_keys(vt::Window* w, vt::DataWindow* dw);
// "请在数据窗口第<n>列输入正确的格式!" titled "数据类型不匹配", and the value refused.
void entry_itemerror(vt::DataWindow* dw);
// A save refused for what the field `column` of the form `dw` holds: `text` titled `title`, then the
// keyboard in that field of the current row, where the clerk puts it right (never left in the field the
// clerk was in, whose text the next keys would replace).
void entry_refuse(vt::DataWindow* dw, const char* column, const std::string& title, const std::string& text);
// The leave question, asked on every way out of `w` (its leave button, Esc, the close box, the frame's
// exit): a form holding nothing the clerk entered and has not saved (DataWindow::holdsUserInput: the
// values the form proposes itself do not count, the value being typed does) closes at once; else
// "你是否要保存你所填写的数据？": Yes runs `save` and closes only when it succeeded (it tells its own
// failure, a refused value included), No rolls back the form's transaction (the one `dw` writes on when
// the question is asked: its transaction object, sqlca when none is set) and closes, discarding the value
// being typed, Cancel keeps the form. `save` must not close the window itself.
void entry_leave_question(vt::Window* w, vt::DataWindow* dw, std::function<bool()> save);
// The same question for a form whose entry is not one data window alone: `holds` answers whether it holds
// anything the clerk entered and has not saved (an entry grid's DataWindow::holdsUserInput, boxes that
// show other than what was loaded or stored: entry_boxes); No rolls back `tx`, the transaction the form
// writes on.
void entry_leave_question(vt::Window* w, vt::Transaction& tx, std::function<bool()> holds,
                          std::function<bool()> save);
// The leave question itself, for a leave button that asks also where nothing was entered: answers whether
// the form may close (Yes and a `save` that succeeded, or No, which rolls back `tx`, the transaction the
// form writes on; Cancel keeps it).
bool entry_ask_leave(vt::Transaction& tx, const std::function<bool()>& save);
// The transaction the form's data window `dw` writes on: its transaction object, sqlca when none is set.
vt::Transaction& entry_form_transaction(const vt::DataWindow* dw);
// Reads the grid dw_1 of the open list `listClass` again (the form that closes changed what it shows);
// nothing when that list is not open.
void entry_reread_list(const char* listClass);
// On every resize the picture keeps to the right edge, the band reaches under it and the rule spans the
// window.
void banner_resize(vt::Window* w, vt::Picture* p_1, vt::RectangleControl* r_1, vt::GroupBox* gb_2);
