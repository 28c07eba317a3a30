// Answers sent ahead of the statements (DeferredAnswers), the failure reports held while they come, and the
// write faults tests inject.
#include "sql/transaction.h"
#include "sql/transaction_impl.h"

#include <algorithm>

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
    auto& queue = impl_->told;
    const auto held = std::find_if(queue.begin(), queue.end(), [](const Impl::Told& t) { return t.held; });
    if (held == queue.end()) return;
    if (!show) {
        queue.erase(held);
        return;
    }
    // Told once the unit of work has let go (at once when it holds nothing), in its place in the queue.
    held->held = false;
    if (!holdsWritesOrLocks()) {
        std::function<void()> report = std::move(held->tell);
        queue.erase(held);
        report();
    }
}

bool Transaction::reportsHeld() const {
    return impl_->reportHolds > 0;
}

void Transaction::holdReport(std::function<void()> report) {
    auto& queue = impl_->told;
    std::erase_if(queue, [](const Impl::Told& t) { return t.held; });  // the latest replaces any earlier one
    if (report) queue.push_back({std::move(report), true});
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
