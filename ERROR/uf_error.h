// uf_error: puts a caller's text into the runtime's error record and reports it with f_error_trap for
// sqlca. Nothing is shown unless the record's number or sqlca's SQL codes are non-zero.
#pragma once

#include <string>

void uf_error(std::string as_errortext);
