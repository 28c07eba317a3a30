// Answers sent ahead of the statements (DeferredAnswers), the failure reports held while they come, and the
// write faults tests inject.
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

void Transaction::holdReports() {
    ++impl_->reportHolds;
}

void Transaction::endReportHold(bool show) {
    if (impl_->reportHolds > 0) --impl_->reportHolds;
    if (impl_->reportHolds > 0) return;
    std::function<void()> report = std::move(impl_->heldReport);
    impl_->heldReport = nullptr;
    // Told once the unit of work has let go (at once when it holds nothing).
    if (show && report) afterUnitOfWork(std::move(report));
}

bool Transaction::reportsHeld() const {
    return impl_->reportHolds > 0;
}

void Transaction::holdReport(std::function<void()> report) {
    impl_->heldReport = std::move(report);
}

void Transaction::setWriteFault(WriteFault fault) {
    impl_->writeFault = std::move(fault);
}

void Transaction::setStatementWatch(StatementWatch watch) {
    impl_->statementWatch = std::move(watch);
}

}  // namespace vt
