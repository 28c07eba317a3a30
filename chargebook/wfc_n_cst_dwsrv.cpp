/*
 * Holds the setters shared by the grid services; each tests its argument before storing it, so a
 * rejected call leaves the earlier value in force.
 */
#include "wfc_n_cst_dwsrv.h"

#include "wfc_u_dw.h"

wfc_n_cst_dwsrv::wfc_n_cst_dwsrv() {
    setClassName("wfc_n_cst_dwsrv");
}

int wfc_n_cst_dwsrv::of_setcolumndisplaynamestyle(std::optional<int> ai_coldisplaynamestyle) {
    if (!ai_coldisplaynamestyle || *ai_coldisplaynamestyle < default_ || *ai_coldisplaynamestyle > header)
        return failure;
    ii_source = *ai_coldisplaynamestyle;
    return success;
}

int wfc_n_cst_dwsrv::of_setcolumnnamesource(std::optional<int> ai_colsource) {
    // Writes the same ii_source as the style setter, so the later of the two calls wins.
    return of_setcolumndisplaynamestyle(ai_colsource);
}

int wfc_n_cst_dwsrv::of_setrequestor(const vt::Ref<wfc_u_dw>& adw_requestor) {
    if (!adw_requestor.isValid()) return failure;
    idw_requestor = adw_requestor;
    return success;
}
