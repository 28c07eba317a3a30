// Stand-ins for the windows a list hands over to: the print tool, which notes what it was given, and the
// custom filter dialog, which sets the filter the test chose (or, with none, is cancelled). For the tests
// that link the deliverable presswork (str_printtool.h).
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "str_printtool.h"
#include "window/window.h"

namespace list_standins {

struct Tool {
    int opened = 0;
    long rows = -1;  // of the list, when the tool opened
    std::string title1, title2, title3;
    int underline1 = -1, underline2 = -1;
};
inline Tool g_tool;
inline str_printtool g_handed;  // the whole record the tool was handed last
// What the filter dialog stand-in sets; null: the clerk cancels and the filter stays as it was.
inline const char* g_filter = nullptr;

class w_printtool : public vt::Window {
  public:
    w_printtool() {
        setClassName("w_printtool");
        on("open", [this](vt::Args&) {
            if (const auto* p = openMessage().powerObjectParm.as<str_printtool>()) {
                g_tool = {g_tool.opened + 1,
                          p->str_dw ? p->str_dw->rowCount() : -1,
                          p->str_title_1,
                          p->str_title_2,
                          p->str_title_3,
                          static_cast<int>(p->str_underline_1),
                          static_cast<int>(p->str_underline_2)};
                g_handed = *p;
            }
            vt::Close(this);
        });
    }
};

class w_dw_filter : public vt::Window {
  public:
    w_dw_filter() {
        setClassName("w_dw_filter");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            auto* dw = openMessage().powerObjectParm.as<vt::DataWindow>();
            if (dw && g_filter) {
                dw->setFilter(g_filter);
                dw->filter();
            }
            vt::Close(this);
        });
    }
};

// Registers both stand-ins and forgets what they were given.
inline void install() {
    vt::registerClass<w_printtool>("w_printtool");
    vt::registerClass<w_dw_filter>("w_dw_filter");
    g_tool = {};
    g_handed = {};
    g_filter = nullptr;
}

}  // namespace list_standins
