// What the operator windows share: the password column of the user grids, the operation-log row, the
// report of a failed save and the reading of stored menu rights onto a live menu.
#pragma once

#include <string>
#include <string_view>

#include "dwcontrol/datawindow_control.h"
#include "sql/transaction.h"
#include "window/window.h"

namespace vt::dw {
class DataStore;
}

// The grid's u_password column never holds a stored password: after a retrieve every cell is emptied
// (its row stays unmodified), and a typed password is kept as its salted hash at once, so the masked editor
// holds no clear text once the cell is left. An emptied cell stores "no password" (null). Call once,
// after the data object is set.
void users_guard_passwords(vt::DataWindow* dw);
// Empties the retrieved password cells without marking the rows modified.
void users_blank_passwords(vt::DataWindow* dw);

// Appends one row to the operation log, in the table's column order: the server's date and time, its
// date, what happened and who did it. Commits nothing. Returns the statement's SQLCode.
long users_log(vt::Transaction& tx, std::string_view whichdo, std::string_view who);

// After a failed statement or commit: rolls back and shows the database's error text (title "错误").
void users_report_failure(vt::Transaction& tx);

// The class name a menu object is known by in t_popedom: the menu's class for the menu itself, the item's
// name for its items.
std::string users_menu_class(const vt::MenuItem* item);

// Applies the rows of `rights` (data object dw_right) to `item` and everything below it: an object whose
// first row has abled "0" is disabled, one whose row has any other value is enabled, one without a row
// keeps its state.
void users_apply_menu_rights(vt::MenuItem* item, const vt::dw::DataStore& rights);

// The banner rule of the operator dialogs, run on every resize: the picture flush right, the band reaching
// 100 units under it, the rule across the window.
void users_banner_resize(vt::Window* w, vt::Picture* p_1, vt::RectangleControl* r_1, vt::GroupBox* gb_2);

// The white borderless edit that forms the header band behind a window's heading.
void users_band_edit(vt::SingleLineEdit* sle);

// The main menu as the signed-in operator may use it: his stored menu rights applied to `menu`. The
// administrator keeps every item, as does an operator whose rights were never saved.
void users_apply_login_rights(vt::Menu* menu);
