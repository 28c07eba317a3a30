// The click that gives a line editor the keyboard, and the selection its entry made.
#pragma once

class QLineEdit;

namespace vt {

// The press of the click that gives `line` the keyboard leaves standing what the line's entry selected (a
// field's getfocus, a cell that selects its text on entry, the whole text as Tab selects it), so that what
// the clerk types replaces it, as after Tab; a field whose entry selected nothing takes the caret where the
// click lands. A click into the line that already has the keyboard places the caret, and a drag from the
// entering press selects from where the press was, as the line does of itself. A line that hands the
// keyboard to its box (a drop-down's edit part) is given this again once it is in the box.
void keepEntrySelectionOnClick(QLineEdit* line);

}  // namespace vt
