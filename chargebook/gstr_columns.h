// gstr_columns: one drop-down column registered for type-ahead search.
#pragma once

#include <string>

namespace vt::dw {
class DataStore;
}

struct gstr_columns {
    std::string s_columnname;
    std::string s_editstyle;                  // "dddw" or "ddlb"
    vt::dw::DataStore* dwc_object = nullptr;  // the child data window of a "dddw" column
};
