#include "register_baoxian.h"

void register_baoxian() {}
