/*
 * Defines the one global session record, whose fields start empty.
 */
#include "str_system.h"

str_system str_sys;
