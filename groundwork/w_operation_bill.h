// w_operation_bill: the bill-entry template. Under a picture-button bar (dw_button) it shows the current
// bill's header in a form (dw_main) and its lines in a grid (dw_detail); dw_print is a hidden, transaction-
// bound data window for a descendant's printout. The window is browsing, adding (ib_new) or modifying
// (ib_modi); the bar's buttons follow the mode and the rights switches of istr_button.
//
// A descendant gives dw_main and dw_detail its own data objects and overrides dw_main's ue_retrieve, which
// decides the mode after opening and after a cancel. The save (ue_save) writes header and lines in one unit
// of work on sqlca: both commit together or neither does, and a failed save keeps every row pending so
// that the retry writes header and lines again.
#pragma once

#include <string>

#include "u_dw.h"
#include "u_dw_control.h"
#include "value/value.h"
#include "w_public_window.h"

// Parameters of a bill window; kept for descendants.
struct str_data {
    std::string flag;
    std::string w_code;
    std::string provider_code;
    std::string emp_code;
    std::string table_name;
    vt::Window* window_parm = nullptr;
    long currentrow = 0;
    std::string style_code;
    std::string add_flag;
};

// Rights switches of the button bar: a true field disables the button it governs where the mode would
// enable it. new_0, modi_0, delete_0, print_0 and save_0 are consulted.
struct str_button_enabled {
    bool brow_0 = false;
    bool new_0 = false;
    bool modi_0 = false;
    bool delete_0 = false;
    bool export_0 = false;
    bool audi_0 = false;
    bool print_0 = false;
    bool save_0 = false;
    bool vip_0 = false;
    bool config_0 = false;
};

struct str_basedata {
    std::string flag;
    std::string code;
    std::string organ;
    vt::DataWindow* dw_fresh = nullptr;
};

class w_operation_bill : public w_public_window {
  public:
    u_dw_control* dw_button;
    u_dw* dw_detail;
    u_dw* dw_main;
    vt::DataWindow* dw_print;

    int ii_maxrow = 0;
    bool ib_modi = false;
    bool ib_new = false;
    bool ib_del = false;
    bool ib_null = false;
    std::string is_billno;
    vt::Decimal id_tax;
    str_data str_da;
    str_button_enabled istr_button;

    w_operation_bill();

    // The lines per bill page: max_row of the xt_cs row "单据行数"; 0 when it is missing or unreadable.
    static long pageRows();

  private:
    void setEditable(bool editable);
    void protect(const char* button, bool disabled);
    void headSizes(vt::DataWindow* dw, bool hideUnused);
    bool checkSize();
    int saveCheck();
    int save();
    void move(bool next);
};
