// Inside the controls of the window model: what their source files share and nobody else includes.
#pragma once

#include <QObject>
#include <QString>

#include <string_view>

class QLineEdit;

namespace vt {

class Control;

namespace controls_detail {

inline QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Selects the whole text of `line`, its caret at the start, so that a text wider than the field shows
// its start.
void selectWholeFromStart(QLineEdit* line);

// A field's line edit whose text, selected whole when the keyboard enters it (Tab, a script), shows its
// start rather than its end.
QLineEdit* newFieldLine();

}  // namespace controls_detail

// The event bridge of a control (see controls.cpp), for the extra widgets a control's events come from;
// owned by the control's widget.
QObject* newControlBridge(Control* control);

}  // namespace vt
