// Document numbers taken at save.
//
// A number a form shows when it opens, or a voucher shows when it is generated, is provisional. The number
// stored is taken inside the save's unit of work, under a lock on its series, so that two workstations
// never store one number: the series is locked, the highest number stored is read under the lock, the
// document is written under the next one, and when the write still meets that number (a row written by
// a path that took no lock), the document is written again under the number after it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sql/transaction.h"

namespace vt {

// The next number of the series "prefix + sequence" stored in `column` of `table`: the highest sequence
// among the stored values that are `prefix` followed by digits only, read as a number (so it grows past
// its usual width instead of repeating), plus one, written with at least `width` digits after the prefix.
// The first number of a series has sequence 1. The prefix compares as the database compares text (case
// ignored); an empty prefix reads the whole column. `table` and `column` are the program's own names,
// never user input (std::invalid_argument otherwise). Read inside the caller's unit of work; nullopt when
// the read fails (the outcome fields of `tx` tell).
std::optional<std::string> nextInSeries(Transaction& tx, std::string_view table, std::string_view column,
                                        std::string_view prefix, int width);

// The number after `number`: its trailing digits read as a number plus one, at least as wide as before
// ("B0099" gives "B0100", "999" gives "1000"); a number without trailing digits gets "1" appended.
std::string followingNumber(std::string_view number);

// The column that carries a series' numbers, under its unique index: the program's own names.
struct DocumentNumberColumn {
    std::string_view table;
    std::string_view column;
};

// Stores a document under its final number inside the caller's unit of work. Locks `series` (see
// Transaction::lockSeries) until the unit of work ends, asks `next` for the number (read now, under the
// lock) and calls `write` with it. `write` writes the numbered row first, stops at its first failure and
// answers whether everything it wrote succeeded. Each attempt runs under a savepoint: a failed one leaves
// nothing written (the data windows it updated get their update flags back). When it failed on a
// duplicate key (SQLDBCode 2627) and the number is then found stored in `numbered` (another desk's row),
// the document is written again under a newer number, up to `attempts` writes in all; any other failure,
// a duplicate of another key included, ends the save with that failure. A data window's report of a
// failed update is shown once, for the failure that ends the save, none for an attempt written again.
// Answers the number stored; nullopt when the lock, the read or a write failed, the unit of work then
// being failed and the outcome fields of `tx` telling why.
//
// With `commit`, an attempt whose writes succeeded commits the unit of work at once (no release first):
// where the writes went ahead of their answers (Transaction::DeferredAnswers) the COMMIT reads them, one
// round trip for both, and a duplicate of the document's own number found there is written again as
// above. The number answered is then committed; nullopt as above, or when the COMMIT failed otherwise
// (the unit of work then rolled back).
std::optional<std::string> saveWithDocumentNumber(Transaction& tx, std::string_view series,
                                                  const DocumentNumberColumn& numbered,
                                                  const std::function<std::optional<std::string>()>& next,
                                                  const std::function<bool(const std::string& number)>& write,
                                                  int attempts = 5, bool commit = false);

}  // namespace vt
