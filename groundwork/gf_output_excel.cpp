/*
 * Folds every export result other than 1 into -1.
 */
#include "gf_output_excel.h"

#include "dwexport/docexport.h"

int gf_output_excel(vt::DataWindow* adw) {
    if (!adw) return -1;
    return vt::dw::outputSpreadsheet(adw->model()) == 1 ? 1 : -1;
}
