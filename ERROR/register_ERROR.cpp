#include "register_ERROR.h"

#include "ERROR_dataobjects.h"
#include "w_error_trap.h"

void register_ERROR() {
    register_ERROR_dataobjects();
    vt::registerClass<w_error_trap>("w_error_trap");
}
