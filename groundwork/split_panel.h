// The split panels u_st_vpanel and u_st_hpanel: a thin bar standing in the gap between two sibling
// controls. Registration closes the space between the controls to the gap (in pixels) and lays the bar
// into it; while the left button is held on the bar it turns black and follows the pointer between the
// start of the first control and the far edge of the second; on release the first control ends where the
// bar begins and the second begins where it ends. A double-click puts the bar half way to the second
// control's far edge. The two panels are one design along two axes: SplitPanel holds it, each class
// names its axis and its own members.
#pragma once

#include "window/splitbar.h"
#include "window/window.h"

class SplitPanel : public vt::SplitBar {
  public:
    // The resting colour the bar returns to after a drag.
    static constexpr long kRestingColour = 12632256;

    vt::Ref<vt::Window> iwi_parent;
    vt::Ref<vt::Control> iui_parent;
    int ii_gap = 0;     // bar thickness and space between the controls, pixels
    int ii_offset = 0;  // layout units taken off the parent's pointer position while dragging
    int ii_min = 0;     // drag limits (layout units), taken at the button-down
    int ii_max = 0;
    bool ib_init = false;
    bool ib_lbuttondown = false;
    long il_windowcolour = 0;

    // Records the two controls and the parent, closes the space between the controls to the gap and places
    // the bar in it. -1 (nothing changed) when the second control starts before the first, or when a
    // control is missing; -1 too when the parent is missing, with the controls, gap and offset stored but
    // the panel still not taking drags.
    int uf_register(vt::Object* awi_parent, vt::Control* first, vt::Control* second, int ai_gap,
                    int ai_offset);
    // Lays the two controls out at the bar's present position.
    void uf_resize();

  protected:
    // `alongX`: the bar moves left and right (trading width); else up and down (trading height).
    // `positiveGap`: a gap of 0 or less is taken as 1.
    SplitPanel(bool alongX, bool positiveGap);

    vt::Ref<vt::Control> idrg_first;
    vt::Ref<vt::Control> idrg_second;
    int ii_last = 0;  // bar position (pixels) at which the controls were last laid out

    // Position and extent along the bar's axis, and the pixel conversions of that axis.
    int p(const vt::Control& c) const { return alongX_ ? c.x() : c.y(); }
    int e(const vt::Control& c) const { return alongX_ ? c.width() : c.height(); }
    void setP(vt::Control& c, int v) const;
    void setE(vt::Control& c, int v) const;
    int pixels(int units) const;
    int units(int pixels) const;

  private:
    bool alongX_;
    bool positiveGap_;
};
