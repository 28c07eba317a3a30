// The resize service the windows hold (pfc_n_cst_resize).
//
// The service records a reference work-space size (of_setorigsize) and an optional minimum
// (of_setminsize). Each registered control remembers its geometry at registration; on pfc_resize with the
// new work-space size it moves right and down and grows wider and taller by the given percentages of the
// growth over the reference size (a shrink reverses it), rounded to the nearest unit, never counting below
// the minimum. Controls that
// were not registered are left alone.
#pragma once

#include <optional>
#include <vector>

#include "window/controls.h"
#include "window/object.h"

namespace vt {

class Window;

class pfc_n_cst_resize : public NonVisualObject {
  public:
    pfc_n_cst_resize();

    // 1, or -1 for a negative size.
    int of_setorigsize(int width, int height);
    int of_setminsize(int width, int height);
    // 1; -1 for a null control, a percentage outside 0..100, or move + grow above 100 on one axis.
    // Registering a control again replaces its percentages and keeps its original geometry.
    int of_register(Control* control, int moveX, int moveY, int growWidth, int growHeight);
    int of_unregister(Control* control);
    // Moves and sizes the registered controls for a work space of width x height (layout units); 1.
    int pfc_resize(unsigned long sizeType, int width, int height);

  private:
    struct Entry {
        Ref<Control> control;
        Rect original;
        int moveX, moveY, growWidth, growHeight;
    };
    std::vector<Entry> entries_;
    int origWidth_ = 0;
    int origHeight_ = 0;
    int minWidth_ = 0;
    int minHeight_ = 0;
};

// The of_setresize of the windows that hold a resize service: true starts one into `service` with the
// window's work-space size (`width` x `height`) as its reference, false stops it. 1 when the service was
// started or stopped, 0 when it already was in the asked state, -1 for a null switch.
int switchResizeService(Owned<pfc_n_cst_resize>& service, std::optional<bool> on, int width, int height);

}  // namespace vt
