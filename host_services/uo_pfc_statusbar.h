// uo_pfc_statusbar: the host's status bar, a row of panels along the bottom edge of a window. A window
// hands it its panels once with of_addpanels (any records with the fields of a status-bar panel: text,
// width, alignment, bevel, picture name and font), sets panel texts by number with of_settext and calls
// of_resize whenever it lays itself out again; the bar then spans the window's width at its bottom edge.
#pragma once

#include <string>
#include <vector>

#include "window/window.h"

namespace vt {

class uo_pfc_statusbar : public UserObject {
  public:
    // One panel as the bar keeps it.
    struct Panel {
        std::string text;
        int width = 0;      // pixels, as a status-bar control counts its panels
        int alignment = 0;  // 0 left, 1 right, 2 centred
        std::string bevel;  // "lowered" (the default), "raised" or "none"
        std::string picturename;
        std::string facename;
        int textsize = 0;  // points; 0 keeps the bar's own size
        bool bold = false;
        bool underline = false;
    };

    // The bar's own height, in layout units.
    static constexpr int kHeight = 76;

    uo_pfc_statusbar();

    // Replaces the panels by the records given, left to right. The number of panels.
    template <class Record>
    int of_addpanels(const std::vector<Record>& records) {
        std::vector<Panel> panels;
        for (const Record& r : records)
            panels.push_back({r.text, static_cast<int>(r.width.toLongLong()), r.font.alignment, r.bevel,
                              r.picturename, r.font.facename, r.font.textsize, r.font.bold,
                              r.font.underline});
        return addPanels(panels);
    }
    int addPanels(const std::vector<Panel>& panels);
    // The text of panel `panel` (from 1). 1, or -1 when there is no such panel.
    int of_settext(int panel, const std::string& text);
    std::string of_gettext(int panel) const;
    // Spans the parent window's work space along its bottom edge at the bar's own height. 1, or -1 without a
    // parent window.
    int of_resize();

  private:
    std::vector<StaticText*> panels_;
};

}  // namespace vt
