#include "u_st_hpanel.h"

u_st_hpanel::u_st_hpanel() : SplitPanel(false, false) {
    setClassName("u_st_hpanel");
    resize(406, 65);
}

void u_st_hpanel::uf_reset(int al_value) {
    vt::Control* top = idrg_top.get();
    vt::Control* bottom = idrg_bottom.get();
    if (!top || !bottom) return;
    const int li_start = top->height();
    const int li_total = li_start + bottom->height();
    if (li_total == 0) return;
    const int li_curr = static_cast<int>(static_cast<double>((al_value - ii_gap) * li_start) / li_total);
    top->resize(top->width(), li_curr);
    bottom->move(bottom->x(), li_curr + 4);
    bottom->resize(bottom->width(), al_value - bottom->y());
    move(x(), li_curr + 1);
    vt::Object* parent = iwi_parent.get();
    if (!parent) parent = iui_parent.get();
    uf_register(parent, top, bottom, ii_gap, ii_offset);
}
