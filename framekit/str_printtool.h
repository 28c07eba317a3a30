// str_printtool: the record with which a list window hands its data window to the report print tool
// w_printtool. A plain value, copied with the opening message; a field the opener leaves alone keeps its
// empty, zero or false start.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"

struct str_printtool {
    vt::Ref<vt::DataWindow> str_dw;  // the list to print; turns null when the list is destroyed
    std::string str_title_1;         // report title
    std::string str_title_2;         // subtitle; "today" in any case prints the date
    std::string str_title_3;         // footer; "today", "page", "todaypage" in any case, or plain text
    int str_underline_1 = 0;         // 1 underlines the line; anything else does not
    int str_underline_2 = 0;
    int str_underline_3 = 0;
    int str_align_3 = 0;            // 1 right, 2 centred, 3 justified; anything else counts as 1
    int unallow_field = 0;          // 1 fixes the columns and builds the report at once
    std::string freeform_display;   // "subentry": separate title and value marks for a free-form list
    bool add_getrow = false;        // add the row-number column at open
    int add_getrow_width = 0;       // its width; 0 or less means 300
    bool allow_add_getrow = false;  // carried; the tool does not read it
};
