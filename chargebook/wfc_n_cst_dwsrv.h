// wfc_n_cst_dwsrv: the base of the services of a wfc_u_dw grid: the grid served (the requestor) and the
// column display-name style. The grid creates each service, hands it itself at once and destroys it.
#pragma once

#include <optional>
#include <string>

#include "wfc_n_base.h"

class wfc_u_dw;

class wfc_n_cst_dwsrv : public wfc_n_base {
  public:
    // Display-name styles.
    static constexpr int default_ = 0;  // the service's own choice
    static constexpr int dbname = 1;
    static constexpr int header = 2;

    int ii_source = default_;
    std::string is_defaultheadersuffix = "_t";  // names a column's header text: <column>_t
    std::string is_displayunits = "rows";
    std::string is_displayitem = "this row";
    vt::Ref<wfc_u_dw> idw_requestor;

    wfc_n_cst_dwsrv();

    // 1 and stored for 0 to 2; -1 (and nothing stored) for null or anything else.
    int of_setcolumndisplaynamestyle(std::optional<int> ai_coldisplaynamestyle);
    int of_setcolumnnamesource(std::optional<int> ai_colsource);
    // 1; -1 for a null or destroyed grid, keeping the earlier requestor.
    int of_setrequestor(const vt::Ref<wfc_u_dw>& adw_requestor);

  protected:
    // The grid when it is set and alive.
    wfc_u_dw* requestor() const { return idw_requestor.get(); }
};
