/*
 * Defines an empty registration function, so calling it changes nothing.
 */
#include "register_framekit.h"

void register_framekit() {}
