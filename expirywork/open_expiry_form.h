// open_expiry_form: how the hub and the history lists open an expiry handling form. A form of that kind
// already open comes to the front; it takes the new hand-over only when nothing has been typed into it.
#pragma once

#include <string_view>

#include "str_nv_cardaoqi_chuli.h"

void open_expiry_form(std::string_view className, const str_nv_cardaoqi_chuli& parm);
