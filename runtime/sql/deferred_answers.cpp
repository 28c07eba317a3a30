// Answers sent ahead of the statements (DeferredAnswers) and what each tells when its answer is a failure,
// and the faults and watches the tests set.
#include "sql/transaction.h"
#include "sql/transaction_impl.h"

namespace vt {

Transaction::DeferredAnswers::DeferredAnswers(Transaction& tx) : tx_(tx) {
    ++tx_.impl_->answersAhead;
}

Transaction::DeferredAnswers::~DeferredAnswers() {
    Impl& impl = *tx_.impl_;
    if (--impl.answersAhead > 0 || !impl.backend || impl.backend->sentAhead() == 0) return;
    DbError err;
    if (!impl.backend->readAnswers(err)) failStatement(tx_, impl, err, true);
}

// A statement goes ahead of its answer: the places start again once the answers were read.
void Transaction::Impl::goesAhead() {
    if (backend->sentAhead() == 0) aheadReports.clear();
    lastAhead = true;
}

// Tells the statement sent ahead whose answer `err` is of its failure.
void Transaction::Impl::reportAhead(const DbError& err) {
    if (err.ahead < 0 || static_cast<size_t>(err.ahead) >= aheadReports.size()) return;
    auto report = std::move(aheadReports[static_cast<size_t>(err.ahead)]);
    aheadReports.clear();
    if (report) report(err.dbCode, err.text);
}

bool Transaction::answerDeferred() const {
    return impl_->lastAhead;
}

void Transaction::whenAheadFails(std::function<void(long dbCode, const std::string& text)> failed) {
    if (!impl_->lastAhead || !impl_->backend) return;
    const int sent = impl_->backend->sentAhead();
    if (sent < 1) return;
    impl_->aheadReports.resize(static_cast<size_t>(sent));
    impl_->aheadReports.back() = std::move(failed);
}

void Transaction::setWriteFault(WriteFault fault) {
    impl_->writeFault = std::move(fault);
}

void Transaction::setRollbackFault(RollbackFault fault) {
    impl_->rollbackFault = std::move(fault);
}

void Transaction::setStatementWatch(StatementWatch watch) {
    impl_->statementWatch = std::move(watch);
}

}  // namespace vt
