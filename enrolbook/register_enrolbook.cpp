#include "register_enrolbook.h"

void register_enrolbook() {}
