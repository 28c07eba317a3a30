// The unit of work, the core of the transaction object, in the order it runs: a transaction begins on the
// database with the first statement after a COMMIT or ROLLBACK, each statement marks what the unit holds
// (written, locked, read only), a unit that has only read ends as soon as its statements are given back,
// the COMMIT or ROLLBACK ends the rest, and then what waited for it is told: the queue of afterUnitOfWork,
// which a report held back (ReportHold) and a message box of one button asked meanwhile wait in. What a
// statement answers and the outcome fields are transaction.cpp's; savepoints inside the unit are
// savepoints.cpp's.
#include "sql/transaction.h"
#include "sql/transaction_impl.h"

#include <algorithm>

#include "sql/kept_outcome.h"
#include "sql/report_hold.h"

namespace vt {

// ---------------------------------------------------------------------------------------------------------
// Begin: the first statement of a unit of work opens its transaction.

void UnitOfWork::begin() {
    statements = 0;
    wrote = false;
    holds = false;
}

void UnitOfWork::reset() {
    trancount = 0;
    begin();
}

// How the next statement runs: a lazy BEGIN when one is due, a savepoint whenever it runs inside one.
// Inside DeferredAnswers no savepoint: the action gives up at the first failure.
RunMode Transaction::Impl::mode(bool autoCommit) const {
    RunMode m;
    bool inTxn = backend->inTransaction();
    m.begin = !inTxn && (!autoCommit || work.trancount > 0);
    m.savepoint = inTxn || m.begin;
    if (m.savepoint && answersAhead > 0 && backend->sendsAhead()) m.savepoint = false, m.keepFailed = true;
    return m;
}

RunMode Transaction::Impl::modeAhead(bool autoCommit) {
    RunMode m = mode(autoCommit);
    m.ahead = m.keepFailed;
    if (m.ahead) goesAhead();
    return m;
}

// ---------------------------------------------------------------------------------------------------------
// The statements: what each leaves the unit of work holding, and its failure.

void Transaction::Impl::ranStatement(const RunMode& m) {
    if (m.begin) work.begin();
    ++work.statements;
}

void Transaction::Impl::ranStatement(const RunMode& m, const CachedStatement& e) {
    ranStatement(m);
    if (e.tr.kind == sql::StatementKind::Select && locksRows(e.tr.sql)) work.holds = true;
}

void UnitOfWork::fail(long dbCode, std::string text) {
    if (!failed) {
        failedDbCode = dbCode;
        failedText = std::move(text);
    }
    failed = true;
    failedReading = false;
}

void UnitOfWork::forgetFailure() {
    failed = failedReading = false;
    failedDbCode = 0;
    failedText.clear();
}

bool Transaction::holdsUncommittedWork() const {
    // Work that went with its connection stays the unit's until its window ends it: a ROLLBACK by another
    // (a read ended, a record made alone) would forget its failure, and its window's COMMIT succeed.
    return impl_->backend && ((impl_->backend->inTransaction() && impl_->work.wrote) || impl_->lostWork);
}

bool Transaction::holdsWritesOrLocks() const {
    return impl_->backend && impl_->backend->inTransaction() && (impl_->work.wrote || impl_->work.holds);
}

// A unit of work that has only read ends when its last statement is given back: between the clerk's
// actions no connection of the program waits inside a transaction, holding what it read from another
// workstation's restore, clearing or installer and from the server's clean-up. A unit of work that
// wrote, or holds a lock or an isolation level for what it does next, or is inside an explicit
// transaction, a savepoint, a cursor or answers still to come, stays for its COMMIT or ROLLBACK.
// A failed read ends such a unit of work as one that succeeded does: it wrote nothing, so its
// ROLLBACK loses nothing, and the failure, answered to the statement itself, is not told again by a
// later COMMIT of work that begins after it.
void Transaction::Impl::endIdleRead() {
    if (!work.onlyRead() || (work.failed && !work.failedReading) || lostWork || lost || answersAhead > 0 ||
        leases > 0 || !cursors.empty() || !work.savepoints.empty() || !work.members.empty())
        return;
    if (!backend || !backend->connected() || backend->sentAhead() > 0) return;
    DbError ignored;
    if (work.failed) {
        work.forgetFailure();
        if (backend->inTransaction()) backend->rollback(ignored);
    } else if (backend->inTransaction() && !backend->commit(ignored)) {
        backend->rollback(ignored);
    }
    work.statements = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Commit or roll back: the unit of work ends, and tells its members how.

void UnitOfWork::settle(bool committed) {
    savepoints.clear();
    std::vector<std::weak_ptr<UnitOfWorkMember>> ended;
    ended.swap(members);
    for (const auto& m : ended)
        if (auto member = m.lock()) member->unitOfWorkEnded(committed);
}

long Transaction::commit() {
    return toldAfter(commitUnit(false));
}

long Transaction::commitOrKeep() {
    return toldAfter(commitUnit(true));
}

long Transaction::commitUnit(bool keepAfterAheadFailure) {
    if (!impl_->backend) return failOutcome(*this, DbError{0, "the transaction object is not connected"});
    UnitOfWork& work = impl_->work;
    const bool wrote = work.wrote;
    const int trancount = work.trancount, statements = work.statements;
    work.reset();
    impl_->lostWork = false;  // the unit of work ends here: the next statement may reconnect
    DbError err;
    // A session the server ended while the unit of work waited (its limit on a transaction left idle)
    // is found gone here, before the COMMIT is sent into it.
    if (!impl_->lost && !impl_->backend->connected()) impl_->lost = true;
    if (impl_->lost && !work.failed && wrote) {
        // Work was written on a connection that went since: it is not on the server.
        work.fail(10025, impl_->backend->goneText());
    }
    if (work.failed) {
        // One save, one transaction: a unit of work with a failed statement is rolled back, not committed.
        work.failed = false;
        impl_->backend->rollback(err);
        work.settle(false);
        DbError reported{work.failedDbCode, work.failedText};
        return failOutcome(*this, reported);
    }
    impl_->lastAhead = false;
    if (!impl_->backend->commit(err)) {
        if (keepAfterAheadFailure && err.ahead >= 0 && !err.connectionLost &&
            impl_->backend->inTransaction()) {
            // The server skipped the COMMIT after the failure: the unit of work stays, failed.
            work.trancount = trancount;
            work.statements = statements;
            work.wrote = wrote;
            return failStatement(*this, *impl_, err, true);
        }
        if (err.connectionLost) impl_->lost = true;
        DbError ignored;
        if (impl_->backend->inTransaction()) impl_->backend->rollback(ignored);
        work.settle(false);
        failOutcome(*this, err);
        impl_->reportAhead(err);
        return -1;
    }
    work.settle(true);
    setOk(*this, 0, 0);
    return 0;
}

// A ROLLBACK that ends a failed unit of work keeps what the database said of the failure in SQLDBCode and
// SQLErrText, so that a save that rolls back before it reports still tells the real cause.
long Transaction::rollback() {
    return toldAfter(rollbackUnit());
}

long Transaction::rollbackUnit() {
    if (!impl_->backend) return failOutcome(*this, DbError{0, "the transaction object is not connected"});
    UnitOfWork& work = impl_->work;
    long keptCode = 0;
    std::string keptText;
    if (work.failed) {
        keptCode = work.failedDbCode;
        keptText = work.failedText;
    } else if (SQLCode.value_or(0) < 0) {
        keptCode = SQLDBCode;
        keptText = SQLErrText;
    }
    impl_->lastAhead = false;
    impl_->aheadReports.clear();
    DbError err;
    bool ok = impl_->lost;
    if (!ok && impl_->rollbackFault) {
        if (const long code = impl_->rollbackFault(); code != 0)
            err = DbError{code, sql::headedText(code, "injected failure")};
    }
    ok = ok || (err.dbCode == 0 && impl_->backend->rollback(err));
    if (!ok && err.connectionLost)
        ok = impl_->lost = true;  // the server let go of the work with the connection
    if (!ok && impl_->backend->inTransaction()) {
        // Refused with the connection alive: its session is ended, so that the database undoes the work
        // and lets go of its locks, and the clerk is told at once (sql::setRefusedRollbackNotice); what
        // waited for the unit of work is told next. Where no new connection opens, the transaction stays
        // on the server with what it wrote and locked, so the unit of work keeps its marks and what waits
        // to be told waits on; it is failed, so that no later COMMIT keeps what was to be undone.
        DbError reopened;
        if (!impl_->endRefusedSession(reopened)) {
            work.fail(err.dbCode, err.text);
            return failOutcome(*this, err);
        }
        work.forgetFailure();
        work.reset();
        work.settle(false);
        const DbError told{err.dbCode, sql::refusedRollbackText(err.text)};
        failOutcome(*this, told);
        impl_->after.addFirst([text = told.text] { sql::tellRefusedRollback(text); });
        return -1;
    }
    // The unit of work holds its writes and locks until the ROLLBACK has answered.
    work.forgetFailure();
    work.reset();
    impl_->lostWork = false;
    work.settle(false);
    if (!ok) return failOutcome(*this, err);
    setOk(*this, 0, 0);
    SQLDBCode = keptCode;
    SQLErrText = std::move(keptText);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Then the queue: what waited for the unit of work to let go is told, in the order given.

void Transaction::afterUnitOfWork(std::function<void()> tell) {
    if (!tell) return;
    if (!holdsWritesOrLocks()) {
        tell();
        return;
    }
    impl_->after.add(std::move(tell));
}

long Transaction::toldAfter(long code) {
    if (holdsWritesOrLocks() || !impl_->after.due()) return code;
    // What a tell does (a box, a list read again) sets the outcome fields anew: the ending's are kept.
    const KeptOutcome kept(*this);
    for (const auto& tell : impl_->after.takeDue()) tell();
    return code;
}

void AfterWork::holdReport(std::function<void()> report) {
    std::erase_if(queue_, [](const Told& t) { return t.held; });  // the latest replaces any earlier one
    if (report) queue_.push_back({std::move(report), true});
}

void AfterWork::endHold(bool show) {
    if (holds_ > 0) --holds_;
    if (holds_ > 0) return;
    const auto held = std::find_if(queue_.begin(), queue_.end(), [](const Told& t) { return t.held; });
    if (held == queue_.end()) return;
    if (show)
        held->held = false;  // told in its place in the queue
    else
        queue_.erase(held);
}

bool AfterWork::due() const {
    return std::any_of(queue_.begin(), queue_.end(), [](const Told& t) { return !t.held; });
}

std::vector<std::function<void()>> AfterWork::takeDue() {
    std::vector<std::function<void()>> now;
    std::vector<Told> kept;
    for (auto& t : queue_) {
        if (t.held)
            kept.push_back(std::move(t));
        else
            now.push_back(std::move(t.tell));
    }
    queue_ = std::move(kept);
    return now;
}

void Transaction::holdReports() {
    impl_->after.hold();
}

void Transaction::endReportHold(bool show) {
    impl_->after.endHold(show);
    toldAfter(0);  // at once when the unit of work holds nothing, else once it has let go
}

bool Transaction::reportsHeld() const {
    return impl_->after.holding();
}

void Transaction::holdReport(std::function<void()> report) {
    impl_->after.holdReport(std::move(report));
}

ReportHold::ReportHold(Transaction& tx) : tx_(tx) {
    tx_.holdReports();
}

ReportHold::~ReportHold() {
    if (!ended_) tx_.endReportHold(false);
}

void ReportHold::end(bool show) {
    if (ended_) return;
    ended_ = true;
    tx_.endReportHold(show);
}

}  // namespace vt
