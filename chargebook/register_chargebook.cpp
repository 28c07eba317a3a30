#include "register_chargebook.h"

#include "chargebook_dataobjects.h"
#include "w_autosize_other.h"
#include "w_find_cp.h"
#include "window/window.h"

void register_chargebook() {
    register_chargebook_dataobjects();
    // The auto-sizing base window and the vehicle finders.
    vt::registerClass<w_autosize_other>("w_autosize_other");
    vt::registerClass<w_find_cp>("w_find_cp");
}
