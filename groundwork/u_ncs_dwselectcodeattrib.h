// u_ncs_dwselectcodeattrib: what the select-code pop-up is handed for the cell it picks a code for.
#pragma once

#include <string>

#include <QWidget>  // the control headers hold QPointer<QWidget>

#include "dwcontrol/datawindow_control.h"

struct u_ncs_dwselectcodeattrib {
    vt::DataWindow* adw = nullptr;        // the data window of the cell
    std::string stringparm;               // "[dataobject=..][valuecolumn=..][value=..]" of the same cell
    vt::DataWindowObject* dwo = nullptr;  // the cell's column
    long row = 0;                         // the cell's row
};
