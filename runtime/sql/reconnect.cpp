// A connection that went, and the one that takes its place: what the transaction object does when the
// server let go of its session (ended while idle, restarted, or lost under a statement). A unit of work
// that had written nothing reads on as if nothing had happened; one that had written is told failed once
// and never goes on half-way on the new connection (transaction.h says what the clerk is told of each).
#include "sql/transaction.h"
#include "sql/transaction_impl.h"

namespace vt {

bool Transaction::Impl::ready(DbError& err) {
    if (!backend) {
        err = DbError{0, "the transaction object is not connected"};
        return false;
    }
    if (!lost && backend->connected()) return true;
    if (!lost) {
        // Found gone before a statement failed on it (ended while idle): what the unit of work held went
        // with it.
        lost = true;
        lostWork = !work.onlyRead();
    }
    // A statement still running (a row callback that runs another) keeps the old connection's statements:
    // nothing is opened again under it.
    bool running = false;
    for (const auto& [text, entry] : cache) running = running || entry->inUse;
    std::unique_ptr<Backend> fresh;
    DbError opened;
    if (!lostWork && !running && reopen) {
        fresh = reopen(opened);
        if (fresh && clock && !fresh->setClock(clock, opened)) fresh.reset();
    }
    if (!fresh) {
        err.dbCode = 10025;
        // A server that refused the new connection for a reason of its own is told by that reason's kind
        // (sql::connectText: its words before the details); one that could only not connect (no server
        // answering at the address, or no address for its name) is told as the connection lost.
        const auto [said, words] = splitDetails(opened.text);
        const bool unreached = opened.unreached;
        const bool told = !said.empty() && !unreached;
        err.text = work.failed && work.failedDbCode == 10025 ? work.failedText
                   : told                                    ? opened.text
                   : lostWork                                ? backend->goneText()
                   : unreached                               ? sql::connectionLostText(words)
                                                             : sql::connectionLostText(opened.text);
        err.connectionLost = true;
        return false;
    }
    takeConnection(std::move(fresh));
    if (work.failedReading) work.failed = work.failedReading = false;  // told to the read that met the loss
    work.reset();
    lastWasInsert = false;
    return true;
}

void Transaction::Impl::takeConnection(std::unique_ptr<Backend> fresh) {
    for (TxCursor* c : cursors) forgetCursor(c);
    cursors.clear();
    backend->closing();
    cache.clear();
    columns.reset();
    reads.dropIdle();
    backend = std::move(fresh);
    lost = false;
}

bool Transaction::Impl::endRefusedSession(DbError& err) {
    const auto& open = reopen ? reopen : reads.opener;
    bool running = false;
    for (const auto& [text, entry] : cache) running = running || entry->inUse;
    if (!open || running) return false;
    std::unique_ptr<Backend> fresh = open(err);
    if (fresh && clock && !fresh->setClock(clock, err)) fresh.reset();
    if (!fresh) return false;
    takeConnection(std::move(fresh));  // the old connection closes: its transaction goes with it
    lostWork = false;
    lastWasInsert = false;
    return true;
}

bool Transaction::Impl::mayReadAgain(const DbError& err) const {
    return err.connectionLost && !err.waited && !readingAgain && reopen && !work.wrote &&
           work.trancount == 0 && !work.failed && !lostWork && backend && backend->sentAhead() == 0;
}

long Transaction::Impl::readAgain(Lease& lease, const std::function<long()>& read) {
    lease.release();
    lost = true;  // the next statement opens the connection again
    readingAgain = true;
    const long rc = read();
    readingAgain = false;
    return rc;
}

long Transaction::reopenIfGone() {
    DbError err;
    if (!impl_->ready(err)) return txn::failUnready(*this, *impl_, err);
    txn::setOk(*this, 0, 0);
    return 0;
}

}  // namespace vt
