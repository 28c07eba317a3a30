// str_nv_cardaoqi_chuli: what opens an expiry handling form. A plate with "new" starts a new handling of
// that vehicle; a handling number with anything else ("EDIT" from the history lists) opens that handling.
#pragma once

#include <string>

struct str_nv_cardaoqi_chuli {
    std::string is_carno;
    std::string is_status;
};
