// u_ncs_linkageattrib: the column pairs of one master/detail link, kept by the detail's linkage service.
// A plain record: copied whole on assignment.
#pragma once

#include <string>
#include <vector>

struct u_ncs_linkageattrib {
    std::vector<std::string> is_mastercolarg;  // the master column of each pair
    std::vector<std::string> is_detailcolarg;  // the detail column at the same index
    std::string is_mastertable;
    std::string is_detailtable;
};
