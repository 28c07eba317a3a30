// KeptOutcome: the outcome fields of a transaction object (SQLCode, SQLDBCode, SQLErrText, SQLNRows and
// rowChanged) as they stand when it is made, put back when it goes. For what runs between a statement and
// the script that reads its outcome and sets the fields anew: a box told once the unit of work has let go,
// a data window's report of its failed update, a lookup of its own, a ROLLBACK after a script stopped.
#pragma once

#include <optional>
#include <string>

#include "sql/transaction.h"

namespace vt {

class KeptOutcome {
  public:
    explicit KeptOutcome(Transaction& tx);
    ~KeptOutcome();
    KeptOutcome(const KeptOutcome&) = delete;
    KeptOutcome& operator=(const KeptOutcome&) = delete;

  private:
    Transaction& tx_;
    std::optional<long> code_;
    long dbCode_;
    std::string text_;
    long rows_;
    bool rowChanged_;
};

}  // namespace vt
