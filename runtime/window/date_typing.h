// How the clerk's keys fill a date or time editor (the date picker, a date edit mask): a date typed whole
// is the date taken, with or without its separators ("2027-01-15", "20270115"), from wherever the typing
// started (a click on a part, Ctrl+A, the field reached by Tab), and Tab leaves the field as it leaves any
// other. Private to the window module.
#pragma once

class QDateTimeEdit;

namespace vt {

class Control;

// Puts the typing rules on `edit`, whose keys `control` reports. Installed before the control's own event
// bridge, so that the control's key events hear every key first.
void typeDatesWhole(QDateTimeEdit* edit, Control* control);

}  // namespace vt
