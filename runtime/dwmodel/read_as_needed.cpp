// Retrieve as needed: the first rows read and shown, the read left open on a connection of its own
// (Transaction::openRead) and read on as the clerk scrolls (readFurther), or to its end where the model
// needs the whole buffer (finishRead), or ended where it stands (dropRead).
#include <climits>

#include "dwmodel/reader.h"
#include "dwmodel/storage.h"

namespace vt::dw {

bool DataStore::readingOn() const {
    return reader_->asNeeded != nullptr;
}

// A retrieve that appends, rows that would not come in the database's order (a filter or sort to apply)
// and rows that are not this model's alone are read in full.
bool DataStore::mayReadAsNeeded(long start) const {
    if (!def_->retrieveAsNeeded() || start == 2) return false;
    if (!def_->filterCriteria().empty() || !def_->sortCriteria().empty()) return false;
    return readsOwnRowsOnly();
}

// Opens the read and reads its first rows; false when the transaction object cannot leave a read open
// (the statement is then read in full). A read that gave every row with the first ones is closed: its
// rows came as a read in full gives them.
bool DataStore::readAsNeeded(const RetrieveStatement& statement, long& code) {
    auto sink = std::make_unique<RetrievedRows>(*store_, events_, reader_->readsEnded);
    std::unique_ptr<Transaction::OpenRead> read =
        tx_->openRead(statement.select, statement.params, *sink, kFirstRows, code);
    if (!read) return false;
    if (statement.number != reader_->readsEnded) return true;  // a call from its first rows ended it
    if (!read->done())
        reader_->asNeeded = std::make_shared<AsNeededRead>(std::move(sink), std::move(read));
    else if (!reader_->asNeeded && code >= 0)
        store_->trim();
    return true;
}

long DataStore::readFurther(long rows) {
    // Held here while it reads: a call from inside it that ends it (a retrieve, a reset) drops it, and a
    // retrieve puts a read of its own in its place.
    const std::shared_ptr<AsNeededRead> open = reader_->asNeeded;
    if (!open || open->busy) return 0;
    open->busy = true;
    const long got = open->read().more(rows);
    open->busy = false;
    if (reader_->asNeeded != open) return got;  // ended from inside the read
    if (got != 0 || open->read().done()) store_->touch();
    if (!open->read().done()) return got;
    reader_->asNeeded.reset();
    if (got < 0) {
        reader_->failed = true;
        // The read's failure is the transaction object's last word, as a read in full leaves it.
        if (tx_) {
            tx_->SQLCode = -1;
            tx_->SQLDBCode = open->read().failureCode();
            tx_->SQLErrText = open->read().failure();
            tx_->SQLNRows = 0;
        }
        reportFailure(open->read().failureCode(), open->read().failure(), std::string(def_->retrieve()),
                      Buffer::Primary, 0);
        return -1;
    }
    if (events_) events_->retrieveEnd(rowCount());
    return got;
}

// A retrieve from inside the read puts a read of its own in its place: the whole buffer is then that one's.
void DataStore::finishRead() const {
    const std::shared_ptr<AsNeededRead>& open = reader_->asNeeded;
    while (open && !open->busy) const_cast<DataStore*>(this)->readFurther(LONG_MAX);
}

// Every read under way ends with the row being read, whichever way it reads; a read left open ends where it
// stands, and one reading on now is held by readFurther until it returns.
void DataStore::dropRead() const {
    ++reader_->readsEnded;
    reader_->asNeeded.reset();
}

}  // namespace vt::dw
