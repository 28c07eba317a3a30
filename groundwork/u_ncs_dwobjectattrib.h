// u_ncs_dwobjectattrib: the attributes of one data-window column as the data-window service reads them.
// A plain value record; every field is text and starts empty.
#pragma once

#include <string>

struct u_ncs_dwobjectattrib {
    std::string is_column;        // the column's name
    std::string is_datatype;      // its type cut to five characters: "char(", "decim", "numbe", ...
    std::string is_value;         // its value list; in uf_describe the value of the described attribute
    std::string is_coldbname;     // table.column
    std::string is_header;        // the label the user knows it by
    std::string is_editstyle;     // "dddw", "ddlb", "edit", ...
    std::string is_dataobject;    // drop-down data window: child data object
    std::string is_valuecol;      // ... its data column
    std::string is_displaycol;    // ... its display column
    std::string is_percentwidth;  // ... its width in percent of the column, as text
    std::string is_limit;         // ... its input limit, as text
};
