// The resize service.
#include "window/resize.h"

#include <algorithm>

#include "window/graphics.h"
#include "window/window_object.h"

namespace vt {

pfc_n_cst_resize::pfc_n_cst_resize() {
    setClassName("pfc_n_cst_resize");
    on("pfc_resize", [this](Args& a) -> Value {
        return pfc_resize(static_cast<unsigned long>(a.toLong(0)), static_cast<int>(a.toLong(1)),
                          static_cast<int>(a.toLong(2)));
    });
}

int pfc_n_cst_resize::of_setorigsize(int width, int height) {
    if (width < 0 || height < 0) return -1;
    origWidth_ = width;
    origHeight_ = height;
    return 1;
}

int pfc_n_cst_resize::of_setminsize(int width, int height) {
    if (width < 0 || height < 0) return -1;
    minWidth_ = width;
    minHeight_ = height;
    return 1;
}

int pfc_n_cst_resize::of_register(Control* control, int moveX, int moveY, int growWidth, int growHeight) {
    if (!control) return -1;
    for (int p : {moveX, moveY, growWidth, growHeight}) {
        if (p < 0 || p > 100) return -1;
    }
    if (moveX + growWidth > 100 || moveY + growHeight > 100) return -1;
    for (Entry& e : entries_) {
        if (e.control.get() == control) {
            e.moveX = moveX;
            e.moveY = moveY;
            e.growWidth = growWidth;
            e.growHeight = growHeight;
            return 1;
        }
    }
    entries_.push_back(Entry{control, control->geometry(), moveX, moveY, growWidth, growHeight});
    return 1;
}

int pfc_n_cst_resize::of_unregister(Control* control) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [control](const Entry& e) { return e.control.get() == control; });
    if (it == entries_.end()) return -1;
    entries_.erase(it);
    return 1;
}

namespace {

// `percent` of `delta`, rounded to the nearest unit (halves away from zero), so that a shrink mirrors the
// growth exactly and neighbouring controls keep even borders.
int share(int delta, int percent) {
    const int scaled = delta * percent;
    return (scaled >= 0 ? scaled + 50 : scaled - 50) / 100;
}

}  // namespace

// Each registered control is placed from its registered geometry and the growth of the work space over
// the reference size; a work space below the minimum counts as the minimum. Every placement starts from
// the registered geometry, so a control never creeps from repeated resizes.
int pfc_n_cst_resize::pfc_resize(unsigned long /*sizeType*/, int width, int height) {
    const int dx = std::max(width, minWidth_) - origWidth_;
    const int dy = std::max(height, minHeight_) - origHeight_;
    for (const Entry& e : entries_) {
        Control* c = e.control.get();
        if (!c) continue;
        c->setGeometry({e.original.x + share(dx, e.moveX), e.original.y + share(dy, e.moveY),
                        std::max(0, e.original.width + share(dx, e.growWidth)),
                        std::max(0, e.original.height + share(dy, e.growHeight))});
    }
    return 1;
}

int switchResizeService(Owned<pfc_n_cst_resize>& service, std::optional<bool> on, int width, int height) {
    if (!on) return -1;
    if (*on == static_cast<bool>(service)) return 0;
    if (*on) {
        service = Create<pfc_n_cst_resize>();
        service->of_setorigsize(width, height);
    } else {
        service.reset();
    }
    return 1;
}

}  // namespace vt
