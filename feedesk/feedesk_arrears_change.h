// feedesk_arrears_change: how the fee desk's borrowing and back-payment documents move a vehicle's running
// arrears (欠费总数). The one movement is enrolbook's arrears_change; enrolbook builds on feedesk, so it
// hands that function over when it registers (feedesk_set_arrears_change). Called inside the unit of work
// of `tx`, the caller's; answers arrears_change's SQLCode (0 moved, 100 no vehicle has the id, -1 failed)
// and -1 while nothing was handed over, so that no document is ever stored without its movement.
#pragma once

#include <cstdint>

#include "sql/transaction.h"
#include "value/value.h"

using feedesk_arrears_mover = int32_t (*)(vt::Transaction& tx, int32_t vehicle_id, const vt::Value& amount);

void feedesk_set_arrears_change(feedesk_arrears_mover mover);
int32_t feedesk_arrears_change(vt::Transaction& tx, int32_t vehicle_id, const vt::Value& amount);
