// The unit of work: COMMIT and ROLLBACK of the transaction object, the savepoints inside it, and what is
// told once it has let go of its writes and locks.
#include "sql/transaction.h"
#include "sql/transaction_impl.h"

#include <algorithm>

namespace vt {

namespace {
bool savepointName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return false;
    return true;
}
}  // namespace

long Transaction::savepoint(std::string_view name) {
    if (!impl_->backend) return failOutcome(*this, DbError{0, "the transaction object is not connected"});
    if (!savepointName(name)) return failOutcome(*this, DbError{102, "not a savepoint name"});
    DbError err;
    RunMode m = impl_->mode(AutoCommit);
    if (!m.savepoint && !m.keepFailed)
        return failOutcome(*this, DbError{0, "a savepoint needs a unit of work"});
    if (m.keepFailed) impl_->goesAhead();
    if (m.begin) {
        const bool begun =
            m.keepFailed ? impl_->backend->sendAhead("BEGIN", err) : impl_->backend->begin(err);
        if (!begun) return failStatement(*this, *impl_, err, false);
        impl_->work.begin();
    }
    const bool tsql = impl_->backend->dialect() == sql::Dialect::TSql;
    const std::string text = (tsql ? "save transaction " : "savepoint ") + std::string(name);
    if (m.keepFailed) {
        if (!impl_->backend->sendAhead(text, err)) return failStatement(*this, *impl_, err, true);
    } else if (!impl_->backend->exec(text, err)) {
        return failStatement(*this, *impl_, err, true);
    }
    impl_->work.savepoints.emplace_back(std::string(name), impl_->work.members.size());
    setOk(*this, 0, 0);
    return 0;
}

namespace {
// The innermost open savepoint of this name inside the open transaction: its place in `open`, or
// open.size() when there is none (no transaction, no such savepoint).
size_t openSavepoint(const Transaction::Impl& impl, std::string_view name) {
    const auto& open = impl.work.savepoints;
    if (!impl.backend->inTransaction()) return open.size();
    for (size_t i = open.size(); i-- > 0;)
        if (open[i].first == name) return i;
    return open.size();
}

// What a rollback to or a release of a savepoint answers before it starts: -1 with the failure set when
// the object is not connected or no such savepoint is open, else 0 with `at` the savepoint's place.
long findSavepoint(Transaction& tx, const Transaction::Impl* impl, std::string_view name, size_t& at) {
    if (!impl->backend) return failOutcome(tx, DbError{0, "the transaction object is not connected"});
    at = openSavepoint(*impl, name);
    if (at == impl->work.savepoints.size())
        return failOutcome(tx, DbError{0, "no such savepoint: " + std::string(name)});
    return 0;
}
}  // namespace

long Transaction::rollbackToSavepoint(std::string_view name) {
    size_t at = 0;
    if (findSavepoint(*this, impl_.get(), name, at) < 0) return -1;
    auto& open = impl_->work.savepoints;
    DbError err;
    const bool tsql = impl_->backend->dialect() == sql::Dialect::TSql;
    impl_->lastAhead = false;
    // What went ahead since the savepoint is undone whatever it answers.
    DbError discarded;
    impl_->backend->readAnswers(discarded);
    impl_->aheadReports.clear();
    if (!impl_->backend->exec((tsql ? "rollback transaction " : "rollback to savepoint ") + std::string(name),
                              err))
        return failStatement(*this, *impl_, err, true);
    // The members that enlisted since the savepoint are told that their writes were undone.
    auto& members = impl_->work.members;
    const size_t since = std::min(open[at].second, members.size());
    open.resize(at + 1);  // the savepoint stays, later ones go
    std::vector<std::weak_ptr<UnitOfWorkMember>> undone(members.begin() + static_cast<long>(since),
                                                        members.end());
    members.resize(since);
    for (const auto& m : undone)
        if (auto member = m.lock()) member->unitOfWorkEnded(false);
    setOk(*this, 0, 0);
    return 0;
}

long Transaction::releaseSavepoint(std::string_view name) {
    size_t at = 0;
    if (findSavepoint(*this, impl_.get(), name, at) < 0) return -1;
    auto& open = impl_->work.savepoints;
    DbError err;
    impl_->lastAhead = false;
    // T-SQL has no release: the savepoint's work simply stays with the transaction. Answers sent ahead
    // are read with the release: a failure among them keeps the savepoint, to be rolled back to.
    const std::string text = "release savepoint " + std::string(name);
    if (impl_->backend->dialect() != sql::Dialect::TSql) {
        const bool ahead = impl_->backend->sentAhead() > 0;
        const bool released = ahead ? impl_->backend->sendAhead(text, err) && impl_->backend->readAnswers(err)
                                    : impl_->backend->exec(text, err);
        if (!released) {
            if (err.ahead < 0) open.resize(at);
            return failStatement(*this, *impl_, err, true);
        }
    }
    open.resize(at);
    setOk(*this, 0, 0);
    return 0;
}

void Transaction::afterUnitOfWork(std::function<void()> tell) {
    if (!tell) return;
    if (!holdsWritesOrLocks()) {
        tell();
        return;
    }
    impl_->told.push_back({std::move(tell), false});
}

long Transaction::toldAfter(long code) {
    auto& queue = impl_->told;
    if (holdsWritesOrLocks() ||
        std::none_of(queue.begin(), queue.end(), [](const Impl::Told& t) { return !t.held; }))
        return code;
    // What a tell does (a box, a list read again) sets the outcome fields anew: the ending's are kept.
    const std::optional<long> sqlCode = SQLCode;
    const long dbCode = SQLDBCode, rows = SQLNRows;
    const std::string text = SQLErrText;
    const bool changed = rowChanged_;
    // A report still held stays for its hold to end.
    std::vector<Impl::Told> now;
    std::vector<Impl::Told> kept;
    for (auto& t : queue) (t.held ? kept : now).push_back(std::move(t));
    queue = std::move(kept);
    for (const auto& t : now) t.tell();
    SQLCode = sqlCode;
    SQLDBCode = dbCode;
    SQLErrText = text;
    SQLNRows = rows;
    rowChanged_ = changed;
    return code;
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

long Transaction::rollback(std::function<void()> tell) {
    if (tell) impl_->told.push_back({std::move(tell), false});
    return rollback();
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
        // Refused with the connection alive: the transaction stays on the server with what it wrote and
        // locked, so the unit of work keeps its marks and what waits to be told waits on. It is failed, so
        // that no later COMMIT keeps what was to be undone.
        work.fail(err.dbCode, err.text);
        return failOutcome(*this, err);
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

}  // namespace vt
