/*
 * Lets a bar trade space between the two controls beside it. uf_register has to come first: until
 * it has stored the controls and set ib_init, presses and moves are ignored. A press records the
 * drag limits, moves shift the bar alone, and release or double-click calls uf_resize, which lays
 * out both controls from the distance the bar has travelled since ii_last. Positions are set in
 * layout units while ii_gap and ii_last are pixels, so the sums are done in pixels and converted
 * back.
 */
#include "split_panel.h"

#include <algorithm>

namespace {

constexpr long kPressedColour = 0;

}  // namespace

SplitPanel::SplitPanel(bool alongX, bool positiveGap) : alongX_(alongX), positiveGap_(positiveGap) {
    setBackColor(kRestingColour);
    setPointer(alongX ? "SizeWE!" : "SizeNS!");
    bindEvent("lbuttondown", vt::EventId::LButtonDown);
    bindEvent("lbuttonup", vt::EventId::LButtonUp);
    bindEvent("mousemove", vt::EventId::MouseMove);

    on("constructor", [this](vt::Args&) { il_windowcolour = kRestingColour; });
    on("lbuttondown", [this](vt::Args&) -> vt::Value {
        vt::Control* first = idrg_first.get();
        vt::Control* second = idrg_second.get();
        if (!first || !second) return vt::Value(0);  // not registered yet
        ib_lbuttondown = true;
        setBackColor(kPressedColour);
        // Taken afresh at each press, because an earlier drag or a resized parent may have moved
        // the controls.
        ii_min = p(*first);
        ii_max = p(*second) + e(*second);
        return vt::Value(0);
    });
    on("mousemove", [this](vt::Args&) -> vt::Value {
        if (!ib_lbuttondown || !ib_init) return vt::Value(0);
        int v = 0;
        if (vt::Window* w = iwi_parent.get()) {
            v = alongX_ ? w->pointerX() : w->pointerY();
        } else if (vt::Control* uo = iui_parent.get()) {
            v = alongX_ ? uo->pointerX() : uo->pointerY();
        } else {
            return vt::Value(0);
        }
        v -= ii_offset;
        // A pointer outside the limits is ignored, not clamped: the bar stays at its last accepted
        // position.
        if (ii_min <= v && v <= ii_max) setP(*this, v);
        return vt::Value(0);
    });
    on("lbuttonup", [this](vt::Args&) -> vt::Value {
        setBackColor(il_windowcolour);
        ib_lbuttondown = false;
        uf_resize();
        return vt::Value(0);
    });
    on("doubleclicked", [this](vt::Args&) {
        setBackColor(il_windowcolour);
        ib_lbuttondown = false;
        // Relies on the ii_max of the press before the double-click; a far edge at 1000 puts the
        // bar at 497.
        setP(*this, static_cast<int>(ii_max * 0.5 - 3));
        uf_resize();
    });
}

void SplitPanel::setP(vt::Control& c, int v) const {
    if (alongX_) {
        c.move(v, c.y());
    } else {
        c.move(c.x(), v);
    }
}

void SplitPanel::setE(vt::Control& c, int v) const {
    if (alongX_) {
        c.resize(v, c.height());
    } else {
        c.resize(c.width(), v);
    }
}

int SplitPanel::pixels(int u) const {
    return alongX_ ? vt::unitsToPixelsX(u) : vt::unitsToPixelsY(u);
}

int SplitPanel::units(int px) const {
    return alongX_ ? vt::pixelsToUnitsX(px) : vt::pixelsToUnitsY(px);
}

int SplitPanel::uf_register(vt::Object* awi_parent, vt::Control* first, vt::Control* second, int ai_gap,
                            int ai_offset) {
    // Tested before anything is stored, so a refused call leaves an earlier registration intact.
    if (!first || !second || p(*second) < p(*first)) return -1;
    idrg_second = second;
    idrg_first = first;
    ii_offset = ai_offset;
    ii_gap = positiveGap_ && ai_gap <= 0 ? 1 : ai_gap;
    if (auto* w = dynamic_cast<vt::Window*>(awi_parent)) {
        iwi_parent = w;
    } else if (auto* c = dynamic_cast<vt::Control*>(awi_parent)) {
        iui_parent = c;
    } else {
        return -1;
    }
    ib_init = true;

    // The first control's end moves by the smaller half of the difference, the second's start by the
    // larger half; the second's far edge stays.
    const int space = pixels(p(*second)) - (pixels(p(*first)) + pixels(e(*first)));
    if (space != ii_gap) {
        const int sign = space > ii_gap ? 1 : -1;
        // With the first control ending at pixel 100, the second starting at 111 and a gap of 4, d
        // is 7: the first grows by 3 to 103, and the second starts 4 earlier at 107 and grows by
        // 4.
        const int d = (space - ii_gap) * sign;
        const int h = d / 2;
        if (h > 0) {
            setE(*first, units(pixels(e(*first)) + sign * h));
            const int r = d - h;
            if (r > 0) {
                setE(*second, units(pixels(e(*second)) + sign * r));
                setP(*second, units(pixels(p(*second)) - sign * r));
            }
        }
    }

    // Read after the adjustment above, since uf_resize measures the bar's travel from this value.
    ii_last = pixels(p(*first)) + pixels(e(*first));
    // Across its axis the bar covers only the stretch both controls share.
    const int crossStart = alongX_ ? std::max(first->y(), second->y()) : std::max(first->x(), second->x());
    const int crossEnd = alongX_ ? std::min(first->y() + first->height(), second->y() + second->height())
                                 : std::min(first->x() + first->width(), second->x() + second->width());
    if (alongX_) {
        setGeometry({units(ii_last), crossStart, units(ii_gap), crossEnd - crossStart});
    } else {
        setGeometry({crossStart, units(ii_last), crossEnd - crossStart, units(ii_gap)});
    }
    bringToTop();
    return 0;
}

void SplitPanel::uf_resize() {
    vt::Control* first = idrg_first.get();
    vt::Control* second = idrg_second.get();
    if (!first || !second) return;
    // A bar moved from pixel 100 to 110 gives -10: the first control grows by 10, the second
    // starts 10 later and shrinks by 10, so its far edge stays.
    const int diff = ii_last - pixels(p(*this));
    if (diff == 0) return;
    setE(*first, units(pixels(e(*first)) - diff));
    setP(*second, units(pixels(p(*second)) - diff));
    setE(*second, units(pixels(e(*second)) + diff));
    // Makes the new position the baseline, so a second call without a move does nothing.
    ii_last = pixels(p(*this));
}
