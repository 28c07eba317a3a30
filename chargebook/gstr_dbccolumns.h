// gstr_dbccolumns: one column of the double-click list: its name and the text its edit showed.
#pragma once

#include <string>

struct gstr_dbccolumns {
    std::string s_columnname;
    std::string s_columndata;
};
