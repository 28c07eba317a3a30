/*
 * An empty registration step: calling it changes nothing and needs no order.
 */
#include "register_moneyrules.h"

void register_moneyrules() {}
