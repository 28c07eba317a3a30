/*
 * Sets only the look of controls the caller has already created and placed; each function changes
 * nothing but the control handed to it.
 */
#include "form_banner.h"

#include "coreframe_pictures.h"

void banner_heading(vt::StaticText* st, long back) {
    st->setFont("楷体_GB2312", -16, 700);
    st->setTextColor(vt::kWindowText);
    st->setBackColor(back);
}

void banner_band(vt::RectangleControl* r) {
    r->setLineColor(16777215);
    r->setLineThickness(0);
    r->setFillColor(vt::kWindowBackground);
}

void banner_picture(vt::Picture* p) {
    coreframe_show_picture(p, "BMP\\BT_1.bmp");
}
