/*
 * Enters two classes and one structure in the runtime's registry, each under its C++ name.
 */
#include "register_toolbelt.h"

#include "u_win_line.h"
#include "us_rect.h"
#include "window/window.h"
#include "zqk_nvo_tooltip.h"

void register_toolbelt() {
    vt::registerClass<zqk_nvo_tooltip>("zqk_nvo_tooltip");
    vt::registerClass<u_win_line>("u_win_line");
    vt::registerStructure<us_rect>("us_rect");
}
