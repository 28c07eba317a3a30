// u_st_hpanel: the horizontal split panel between a control above it and one below it; dragged up and
// down it trades height between them. The gap is taken as given, so a gap of 0 makes a bar of no
// thickness.
#pragma once

#include "split_panel.h"

class u_st_hpanel : public SplitPanel {
  public:
    u_st_hpanel();

    vt::Ref<vt::Control>& idrg_top = idrg_first;
    vt::Ref<vt::Control>& idrg_bottom = idrg_second;
    int& ii_lasty = ii_last;

    int uf_register(vt::Object* awi_parent, vt::Control* adrg_top, vt::Control* adrg_bottom, int ai_gap,
                    int ai_offset) {
        return SplitPanel::uf_register(awi_parent, adrg_top, adrg_bottom, ai_gap, ai_offset);
    }
    // Shares the height `al_value` between the two controls in their present proportion, the top one
    // starting at y 0, then registers again. Nothing happens while both heights are 0.
    void uf_reset(int al_value);
};
