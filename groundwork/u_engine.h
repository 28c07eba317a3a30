// u_engine: the SQL engine of the base data-window control. Cuts a SELECT at one of its top-level
// keywords (split_sql) and offers the row-rights service: a SELECT rewritten so that it returns only the
// rows the person in g_ry_code may see, read from the set-up tables CTMS, BMRY and QXRZD, and small
// right checks. The right checks are kept as the system has them; no window calls them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dwmodel/datastore.h"
#include "window/object.h"

namespace vt {
class DataWindow;
}

class u_engine : public vt::NonVisualObject {
  public:
    u_engine();
    ~u_engine() override;

    // Filled on creation: the screen in layout units, the current folder and the computer's name.
    int screenwidth = 0;
    int screenheight = 0;
    std::string current_dir;
    std::string computer_name;
    // A data store without a data object; callers give it one to read that data object's SELECT.
    std::unique_ptr<vt::dw::DataStore> dt_buf;

    // The part of `sql_source` around the top-level keyword `key_word` (SELECT, INTO, FROM, WHERE,
    // GROUP BY, HAVING, ORDER BY or COMPUTE, any case): "FORWARD" the text before it, "BEHIND" the text
    // from the next top-level keyword on, anything else the clause it opens. Empty when the keyword is
    // not found at top level or opens an empty clause; an unknown keyword shows a message box.
    std::string split_sql(std::string_view sql_source, std::string_view key_word,
                          std::string_view part) const;

    // `sql_source` with the rights condition of module `mscode` for the person in g_ry_code; unchanged
    // for an empty module and for a module read company-wide.
    std::string qx_read_mk_sql(std::string_view sql_source, const std::optional<std::string>& mscode) const;
    // The company-wide right of a module: rwbj "R" reads CTMS.TGSKDBJ, "W" CTMS.TGSKXBJ; true when it is 1.
    bool qx_gs_rw(std::string_view ms_code, std::string_view rwbj) const;
    // The department-level right: granted for no module.
    bool qx_bm_rw(std::string_view ms_code, std::string_view rwbj) const;
    bool qx_enter(const std::optional<std::string>& mk_code) const;
    bool qx_sign(const std::optional<std::string>& mk_code) const;
    bool qx_write(const std::optional<std::string>& mk_code) const;
    bool qx_write_one_record(const std::optional<std::string>& mscode,
                             const std::optional<std::string>& ywy) const;
    // Protects (true) or unprotects every column of the data window with one Modify; always 1.
    int set_dw_edit_protect(vt::DataWindow& data_win, std::optional<bool> value_bool) const;
};
