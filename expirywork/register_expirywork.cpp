#include "register_expirywork.h"

void register_expirywork() {}
