// u_st_vpanel: the vertical split panel between a control on its left and one on its right; dragged left
// and right it trades width between them. A gap of 0 or less registers as 1 pixel.
#pragma once

#include "split_panel.h"

class u_st_vpanel : public SplitPanel {
  public:
    u_st_vpanel();

    vt::Ref<vt::Control>& idrg_left = idrg_first;
    vt::Ref<vt::Control>& idrg_right = idrg_second;
    int& ii_lastx = ii_last;

    int uf_register(vt::Object* awi_parent, vt::Control* adrg_left, vt::Control* adrg_right, int ai_gap,
                    int ai_offset) {
        return SplitPanel::uf_register(awi_parent, adrg_left, adrg_right, ai_gap, ai_offset);
    }
    using SplitPanel::uf_resize;
    // Gives both controls the height `ai_height` and the right one the rest of the width `ai_width`, then
    // registers again.
    void uf_resize(int ai_width, int ai_height);
    // Puts the bar at x `ai_x` and lays the controls out there.
    void uf_resize(int ai_x);
};
