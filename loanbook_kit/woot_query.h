// woot_query: the template of the query sheets - a sheet without a menu of its own, one result grid dw_1
// and picture buttons for query, print, filter, export and exit. The grid is wired to sqlca and to a
// pfc_sort (header-click sorting) and a pfc_dwsrv; each retrieve starts with the grid's filter cleared.
// The query itself is left to descendants: wf_setwhere (run by the query button) and wf_getbz do nothing
// here, and the print, export and filter buttons only guard against an empty grid or hand on to
// ue_action_query. Descendants override the virtual functions, or define "wf_setwhere" by name.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "pfc_dwsrv.h"
#include "pfc_sort.h"
#include "uo_cmd_pic.h"
#include "wroot_sheet.h"

class woot_query : public wroot_sheet {
  public:
    woot_query();

    std::string is_bbmc;
    vt::Owned<pfc_dwsrv> inv_dw;
    vt::Owned<pfc_sort> ipfc_sort;

    uo_cmd_pic* pb_2;  // print
    uo_cmd_pic* pb_5;  // exit
    uo_cmd_pic* pb_4;  // unused, never visible
    uo_cmd_pic* pb_1;  // query
    vt::DataWindow* dw_1;
    uo_cmd_pic* pb_6;  // export
    uo_cmd_pic* pb_3;  // filter

    virtual std::string wf_getbz();
    virtual int wf_setwhere();
};
