// Savepoints inside the unit of work: one attempt of a larger action undone (rollbackToSavepoint) while
// the unit of work stays open, the data windows that enlisted since the savepoint given their update flags
// back as at a ROLLBACK.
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

}  // namespace vt
