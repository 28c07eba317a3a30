// Inside the controls of the window model: what their source files share and nobody else includes.
#pragma once

#include <QObject>
#include <QString>

#include <string_view>

namespace vt {

class Control;

namespace controls_detail {

inline QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace controls_detail

// The event bridge of a control (see controls.cpp), for the extra widgets a control's events come from;
// owned by the control's widget.
QObject* newControlBridge(Control* control);

}  // namespace vt
