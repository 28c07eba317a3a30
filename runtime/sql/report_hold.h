// ReportHold: the one way to hold back the reports of failed data-window updates on a transaction object,
// while an action may still answer the failure on its own (a number another desk took, written again under
// the next one) or tells it once in its own words (a save's failure box with the reason beneath it). While
// it lives, a data window's database error report waits in the queue of Transaction::afterUnitOfWork,
// held, the latest replacing any earlier one, whatever ends the unit of work meanwhile. end(true) lets the
// report kept be told as afterUnitOfWork tells (at once when the unit of work holds nothing, else once it
// has let go); end(false), or the hold going away unended, drops it. Holds nest: the outermost decides.
#pragma once

#include "sql/transaction.h"

namespace vt {

class ReportHold {
  public:
    explicit ReportHold(Transaction& tx);
    ~ReportHold();
    ReportHold(const ReportHold&) = delete;
    ReportHold& operator=(const ReportHold&) = delete;
    void end(bool show);

  private:
    Transaction& tx_;
    bool ended_ = false;
};

}  // namespace vt
