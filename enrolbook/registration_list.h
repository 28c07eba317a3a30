// registration_list: what the registration list and the registration search list share. The register in a
// display-only grid (dw_1, dw_guakaodeng_xin_view), the banner with its two titles, the hidden card print
// of the whole register (dw_2), and the buttons' work: the filter, the cards, the print tool, the workbook
// export and opening a window on the current vehicle's registration number. Each list adds its own
// buttons.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class registration_list : public vt::Window {
  public:
    vt::StaticText* st_3;
    vt::StaticText* st_1;
    vt::RectangleControl* r_1;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::DataWindow* dw_1;
    vt::DataWindow* dw_2;

  protected:
    registration_list(const std::string& className, const std::string& title, int width, int height,
                      int listHeight, vt::Rect cardPrint);

    // A button of the row under the list.
    vt::CommandButton* button(const char* name, const char* text, vt::Rect r);

    void wf_filter();
    void wf_print_cards();
    void wf_print_tool();
    void wf_export();
    // Opens `window` with the current vehicle's registration number.
    void wf_open_current(const char* window);
    // Deletes exactly the vehicle the current row shows: the id the list read, while it still carries the
    // plate the list showed (a plate moved to another vehicle meanwhile leaves both rows alone, and the
    // clerk is told); its fees, ledgers and histories keep their rows.
    void wf_delete();
};
