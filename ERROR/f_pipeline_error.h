// f_pipeline_error: the message box for a data pipeline's result code: its reason (empty for an unlisted
// code) and the number. Code 1 (success) and a null code show nothing.
#pragma once

#include "value/value.h"

void f_pipeline_error(const vt::Value& ai_error_no);
