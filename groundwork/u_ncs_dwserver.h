// u_ncs_dwserver: the data-window service. Reads and changes a data window through Describe and Modify:
// object lists, header labels, column information, typed item access, attribute describe/modify, edit
// styles and drop-downs, retrieval arguments, the select-code pop-up and the database error report.
//
// Stateless: every function works on the target it is given. The functions are written against the model
// (vt::dw::DataStore), so data stores, controls and drop-down children share them; the control overloads
// pass control.model().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QWidget>  // the control headers hold QPointer<QWidget>

#include "dwcontrol/datawindow_control.h"
#include "dwmodel/datastore.h"
#include "sql/transaction.h"
#include "u_ncs_dwobjectattrib.h"
#include "value/value.h"

// A drop-down child as a target (its retrieval arguments are read from its painter-form statement).
struct dwchild {
    vt::dw::DataStore* child = nullptr;
};

class u_ncs_dwserver {
  public:
    using DataStore = vt::dw::DataStore;
    using Buffer = vt::dw::Buffer;
    using Attribs = std::vector<u_ncs_dwobjectattrib>;
    using Strings = std::vector<std::string>;

    // ---- drop-down set-up ----
    // Each answers 1, or -1 when the engine refused one of the changes (nothing is changed then).
    int uf_add_checkbox(DataStore& dw, std::string_view column, const u_ncs_dwobjectattrib& attrib,
                        bool flag) const;
    int uf_add_dddw(DataStore& dw, std::string_view column, const u_ncs_dwobjectattrib& attrib,
                    bool flag) const;
    int uf_add_ddlb(DataStore& dw, std::string_view column, const u_ncs_dwobjectattrib& attrib,
                    bool flag) const;
    int uf_add_radiobuttons(DataStore& dw, std::string_view column, const u_ncs_dwobjectattrib& attrib,
                            bool flag) const;
    int uf_setdwodddw(DataStore& dw, std::string_view column, std::string_view dataObject,
                      std::string_view displayColumn, std::string_view dataColumn) const;
    int uf_setdwodddwpercent(DataStore& dw, std::string_view column, std::string_view dataObject,
                             std::string_view displayColumn, std::string_view dataColumn, int percent) const;
    int uf_dwc_retrieve(DataStore& dw) const;
    int uf_refreshdddws(DataStore& dw) const;

    // ---- database error report ----
    // 0 when the transaction reports no error (SQLCode 0 or 100); otherwise builds the report and opens
    // w_system_error with it, answering 1.
    int uf_db_error(vt::Transaction& tr, std::string_view sqlError) const;
    // The report uf_db_error hands to the window; every password in it shows as "***" (vt::maskPasswords).
    static std::string dbErrorReport(const vt::Transaction& tr, std::string_view sqlError);

    // ---- attribute describe and modify ----
    int uf_describe(const DataStore& dw, Attribs& out, std::string_view attribute,
                    std::string_view objType = "*", std::string_view band = "*",
                    bool visibleOnly = false) const;
    std::string uf_modify(DataStore& dw, std::string_view attribute, std::string_view value,
                          std::string_view objType = "*", std::string_view band = "*",
                          bool visibleOnly = false) const;

    // ---- retrieval arguments ----
    // The data object's declared arguments (names and types in lower case); -1 when it declares none.
    int uf_dwarguments(const DataStore& dw, Strings& names, Strings& types) const;
    // The argument clauses of a child's painter-form retrieve statement; 0 when none, -1 for no child.
    int uf_dwarguments(dwchild child, Strings& names, Strings& types) const;

    // ---- object lists and header labels ----
    std::string uf_get_headerlabel(const DataStore& dw, std::string_view column) const;
    int uf_get_objects(const DataStore& dw, Strings& list) const;
    int uf_get_objects(const DataStore& dw, Strings& list, std::string_view type,
                       std::string_view band) const;
    int uf_get_objects(const DataStore& dw, Strings& list, std::string_view type, std::string_view band,
                       bool visibleOnly) const;
    int uf_get_objects(const DataStore& dw, Strings& list, Strings& columnTypes, std::string_view type,
                       std::string_view band) const;

    // ---- column information ----
    int uf_getcolumninfo(const DataStore& dw, Attribs& out) const;
    std::string uf_getcolumntype(const DataStore& dw, std::string_view column) const;
    int uf_getdwkeycolumn(const DataStore& dw, Strings& keys, Strings& keyTypes) const;
    long uf_getheight(const DataStore& dw) const;
    long uf_getwidth(const DataStore& dw) const;

    // ---- typed item access ----
    std::string uf_getitem(const DataStore& dw, long row, int column, Buffer buffer = Buffer::Primary,
                           bool original = false) const;
    std::string uf_getitem(const DataStore& dw, long row, std::string_view column,
                           Buffer buffer = Buffer::Primary, bool original = false) const;
    vt::Value uf_getitemany(const DataStore& dw, long row, int column, Buffer buffer = Buffer::Primary,
                            bool original = false) const;
    vt::Value uf_getitemany(const DataStore& dw, long row, std::string_view column,
                            Buffer buffer = Buffer::Primary, bool original = false) const;
    int uf_setitem(DataStore& dw, long row, int column, std::string_view value) const;
    int uf_setitem(DataStore& dw, long row, std::string_view column, std::string_view value) const;

    // ---- select-code pop-up ----
    int uf_selectcode(vt::DataWindow& adw, vt::DataWindowObject* dwo, long row) const;

    // ---- edit style from the catalogue ----
    // 0 applied (or an empty name: the column's values cleared); -1 no such column, unknown style or too few
    // entries (the column unchanged); -2 the catalogue could not be read.
    int uf_setdwoeditstyle(DataStore& dw, std::string_view column, std::string_view styleName) const;

    // ---- control overloads ----
    int uf_getcolumninfo(const vt::DataWindow& dw, Attribs& out) const {
        return uf_getcolumninfo(dw.model(), out);
    }
    std::string uf_get_headerlabel(const vt::DataWindow& dw, std::string_view column) const {
        return uf_get_headerlabel(dw.model(), column);
    }
    int uf_get_objects(const vt::DataWindow& dw, Strings& list, std::string_view type,
                       std::string_view band) const {
        return uf_get_objects(dw.model(), list, type, band);
    }
    std::string uf_getitem(const vt::DataWindow& dw, long row, std::string_view column) const {
        return uf_getitem(dw.model(), row, column);
    }
    vt::Value uf_getitemany(const vt::DataWindow& dw, long row, std::string_view column) const {
        return uf_getitemany(dw.model(), row, column);
    }
    int uf_setitem(vt::DataWindow& dw, long row, std::string_view column, std::string_view value) const;
};
