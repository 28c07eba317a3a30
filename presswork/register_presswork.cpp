#include "register_presswork.h"

#include "w_printtool.h"

void register_presswork() {
    vt::registerClass<w_printtool>("w_printtool");
}
