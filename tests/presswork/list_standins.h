// The list stand-ins live in the window test kit; this keeps the older include path working.
#pragma once

#include "../qtkit/list_standins.h"
