// voucher_save: stores a generated collection voucher in one unit of work. The receipt header, its lines,
// the arrears row and the vehicle's arrears total are written together or not at all. The receipt number,
// the line ids and the arrears id the generation showed are provisional: the save reads the final ones
// under the lock of the receipt series (the receipt is the numbered row, written first), numbers the lines
// consecutively and checks once more, under the lock, that no month of a line was paid meanwhile.
#pragma once

#include <optional>
#include <string>

#include "dwmodel/datastore.h"
#include "money_result.h"
#include "sql/transaction.h"

// What a stored voucher hands back.
struct voucher_stored {
    // The receipt number stored (done).
    long fapiaohao = 0;
    // Refused: the line (row of `lines`) whose month a stored live line of the same fee kind already
    // paid, for the window to name.
    long paidLine = 0;
};

// Writes `head` (one receipt row), `lines` (the collection lines) and `owing` (no row, or the arrears
// row) on `tx` and adds the arrears to the vehicle's 欠费总数, for the caller to commit (money_commit).
// Answers done with the receipt number; refused with the line already paid (no message: the window names
// the line); changed, nothing written, when the vehicle carries another plate now than `plateRead`, the
// plate the register gave it when the clerk found it (none: the receipt's, as read; changed at another
// desk since the window read it; a plate the clerk typed over is stored as typed); failed with the database's
// text. With `commit` (the caller's, money_commit(tx, rule)) the COMMIT goes with the last write, one round
// trip on a server.
money_answer<voucher_stored> voucher_save(vt::Transaction& tx, vt::dw::DataStore& head,
                                          vt::dw::DataStore& lines, vt::dw::DataStore& owing,
                                          const std::optional<std::string>& plateRead = std::nullopt,
                                          money_commit_ahead* commit = nullptr);
