#include "u_st_vpanel.h"

u_st_vpanel::u_st_vpanel() : SplitPanel(true, true) {
    setClassName("u_st_vpanel");
    resize(72, 301);
}

void u_st_vpanel::uf_resize(int ai_width, int ai_height) {
    vt::Control* left = idrg_left.get();
    vt::Control* right = idrg_right.get();
    if (!left || !right) return;
    left->resize(left->width(), ai_height);
    right->resize(right->width(), ai_height);
    right->resize(ai_width - left->width() - ii_gap, right->height());
    vt::Object* parent = iui_parent.get();
    if (!parent) parent = iwi_parent.get();
    uf_register(parent, left, right, ii_gap, ii_offset);
}

void u_st_vpanel::uf_resize(int ai_x) {
    setBackColor(il_windowcolour);
    ib_lbuttondown = false;
    move(ai_x, y());
    if (idrg_left.get() && idrg_right.get()) uf_resize();
}
