#include "f_error_trap.h"

#include "w_error_trap.h"
#include "window/window.h"

int f_error_trap(vt::Transaction& asql_) {
    vt::OpenWithParm("w_error_trap", w_error_trap::Parm{&asql_});
    return 1;
}
