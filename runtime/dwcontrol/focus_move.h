// Moving the focus on as the Tab key would, for controls that turn Enter or an arrow key into a Tab. No
// key is sent anywhere: a sent or injected key lands in whatever window has the focus at that moment,
// while this moves the focus of the control's own window only.
#pragma once

namespace vt {

class Control;

// From `from`: in a data window the next column in tab order, past the last column the first column of
// the next row, past the last row the next control of the window; from any other control the next
// control of the window. `backwards` goes the other way (previous column, last column of the row above,
// previous control). A value the data window refuses to let go keeps the focus where it is. Answers 1 when
// the focus moved, 0 when there was nowhere to go, -1 when the data window kept it.
int moveFocusOn(Control& from, bool backwards = false);

}  // namespace vt
