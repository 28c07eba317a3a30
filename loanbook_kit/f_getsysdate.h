// f_getsysdate: today's date as the database server reports it.
#pragma once

#include "value/value.h"

// The server's current date at 00:00:00, read through sqlca. When the read fails (no connection, server
// error) the result is 1900-01-01 00:00:00, the initial value of a datetime; SQLCode is not tested.
vt::DateTime f_getsysdate();
