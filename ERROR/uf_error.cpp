#include "uf_error.h"

#include "f_error_trap.h"
#include "window/window.h"

void uf_error(std::string as_errortext) {
    vt::error().text = std::move(as_errortext);
    f_error_trap(vt::sqlca());
}
