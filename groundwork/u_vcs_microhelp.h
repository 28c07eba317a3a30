// u_vcs_microhelp: the status strip along the bottom of a data-entry area. From left to right: the row
// count and the current row of a data window (the data window calls uf_setrowcount), a help text, a split
// bar between the help text and the clock, and the clock d_time_dynamic, which the strip redraws every
// second. The owner calls ue_resize with the strip's new width whenever it lays the strip out again.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "u_st_vpanel.h"
#include "window/window.h"

class QTimer;

class u_vcs_microhelp : public vt::UserObject {
  public:
    u_vcs_microhelp();

    u_st_vpanel* st_vpanel;
    vt::DataWindow* dw_time;
    vt::StaticText* st_rowcount;
    vt::StaticText* st_current;
    vt::StaticText* st_help;

    // Lays the strip out for a new width: the split bar keeps its share of the room right of the help text.
    void ue_resize(int newwidth);
    void uf_setmicrohelp(const std::string& as_help);
    void uf_setrowcount(long al_rowcount, long al_curr);

  private:
    void registerBar();

    QTimer* clock_ = nullptr;
};
