#include "register_mortgagebook.h"

void register_mortgagebook() {}
