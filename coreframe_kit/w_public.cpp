#include "w_public.h"

w_public::w_public() {
    setClassName("w_public");
    setTitle("Untitled");
    resize(2021, 1136);
    setCenter(true);
    setBackColor(vt::kButtonFace);
    setIcon("AppIcon!");
}
