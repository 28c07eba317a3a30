// Stands in for a print preview window in window tests: a window registered under the preview's class name
// that hands the data window it was opened with to the test and closes at once, so that the opener goes on
// as after a preview the clerk closed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

namespace vt::test {

class PreviewStandIn : public Window {
  public:
    PreviewStandIn(const std::string& className, WindowType type, std::function<void(DataWindow&)> seen) {
        setClassName(className);
        setWindowType(type);
        on("open", [this, seen = std::move(seen)](Args&) {
            if (auto* dw = openMessage().powerObjectParm.as<DataWindow>()) seen(*dw);
            Close(this);
        });
    }
};

// Registers the stand-in under `className`: by default the response window w_dw_print_preview_popup.
inline void standInForPreview(std::function<void(DataWindow&)> seen,
                              const std::string& className = "w_dw_print_preview_popup",
                              WindowType type = WindowType::Response) {
    classes().add(className, [=] { return std::make_unique<PreviewStandIn>(className, type, seen); });
}

}  // namespace vt::test
