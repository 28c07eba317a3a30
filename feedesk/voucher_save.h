// voucher_save: stores a generated collection voucher in one unit of work. The receipt header, its lines,
// the arrears row and the vehicle's arrears total are written together or not at all. The receipt number,
// the line ids and the arrears id the generation showed are provisional: the save reads the final ones
// under the lock of the receipt series (the receipt is the numbered row, written first), numbers the lines
// consecutively and checks once more, under the lock, that no month of a line was paid meanwhile.
#pragma once

#include <optional>
#include <string>

#include "dwmodel/datastore.h"
#include "sql/transaction.h"

struct voucher_saved {
    // The receipt number stored; empty when nothing was stored.
    std::optional<long> fapiaohao;
    // The line (row of `lines`) whose month a stored live line of the same fee kind already paid; 0 when
    // none did. Set only when the save was refused for it.
    long paidLine = 0;
    // What the database said about the failed statement; empty when none failed.
    std::string error;
};

// Writes `head` (one receipt row), `lines` (the collection lines) and `owing` (no row, or the arrears
// row) on `tx`, adds the arrears to the vehicle's 欠费总数, and commits; rolls back on any failure or
// refusal. Update flags are reset only after the commit, so a failed save can be saved again as it stands.
voucher_saved voucher_save(vt::Transaction& tx, vt::dw::DataStore& head, vt::dw::DataStore& lines,
                           vt::dw::DataStore& owing);
