// f_setwhere: gf_setwhere for a data-window control, where an empty condition means a plain retrieve.
#pragma once

#include "dwmodel/datastore.h"
#include "value/value.h"

// Retrieves the control's model `adw_1` with `as_where` spliced into its SELECT as gf_setwhere does, the
// SELECT first lower-cased and trimmed of blanks, the condition lower-cased (string constants keep their
// case) and trimmed. A null or empty condition retrieves with the SELECT untouched. A control calls
// f_setwhere(&its model, condition). -1 for a null model; otherwise what Retrieve answered, or -1 without a
// retrieve when the SELECT cannot take a condition (a UNION).
long f_setwhere(vt::dw::DataStore* adw_1, const vt::Value& as_where);
