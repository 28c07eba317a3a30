// The code-table windows of the system: one settings record per window class, each opened as the
// code-table window w_code_table.
#pragma once

#include <vector>

#include "w_code_table.h"

const std::vector<CodeTableSettings>& code_tables();
