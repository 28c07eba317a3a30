// receipt_print_count: the print counter of a receipt (bz_dayin of fapiaomingxi), raised each time a
// receipt is prepared for printing; a receipt never printed (0) stays on the list of unprinted receipts.
#pragma once

#include <cstdint>
#include "money_result.h"

// Raises the counter of receipt `fapiaohao` by one on `tx`; the caller commits it as a unit of work of its
// own before the receipt is shown. The statement names the receipt in force, so a receipt another desk
// voided since it was shown is not counted (and is no failure). Answers failed, with the database's text,
// when the raise failed, else done.
money_result receipt_count_print(vt::Transaction& tx, int64_t fapiaohao);
