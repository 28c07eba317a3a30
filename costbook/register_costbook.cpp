#include "register_costbook.h"

void register_costbook() {}
