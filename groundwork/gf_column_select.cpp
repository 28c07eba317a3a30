/*
 * Repaints columns through describe and modify strings inside one redraw pause, so the moment
 * between the reset and the new highlight is not drawn.
 */
#include "gf_column_select.h"

#include "value/value.h"

void resetColumnBackgrounds(vt::DataWindow* adw) {
    const long count = vt::Long(adw->describe("datawindow.column.count"));
    for (long i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        if (adw->describe("#" + n + ".tag") == "1") continue;
        adw->modify(adw->describe("#" + n + ".name") + ".Background.Color='" +
                    std::to_string(kInputBackground) + "'");
    }
}

void gf_column_select(vt::DataWindow* adw_parm, const std::string& as_column) {
    if (!adw_parm || adw_parm->describe("datawindow.readonly") == "yes") return;
    adw_parm->setRedraw(false);
    resetColumnBackgrounds(adw_parm);
    // Has to follow the reset, which would otherwise paint over the highlight of an untagged
    // column.
    adw_parm->modify(as_column + ".Background.Color='" + std::to_string(kCurrentColumnBackground) + "'");
    adw_parm->setRedraw(true);
}
