// A second workstation that stores a document's own number while the clerk's save of that document runs,
// as a desk would that took no lock on the series.
//
// On PostgreSQL it stores its row between the save's read of the number (under the series lock) and the
// save's first write into the numbered table, and that write then meets the number as the server reports
// a duplicate key (2627), once. On SQLite the save holds the database's write lock from the read of the
// number on, so no other workstation can write inside it: the row is stored just before the save.
// Either way the save must store the document once, under the number after the other desk's.
#pragma once

#include <cctype>
#include <functional>
#include <string>
#include <utility>

#include "sql/transaction.h"

namespace vt::test {

class NumberTakenMeanwhile {
  public:
    // `clerk` saves; `other` is the second workstation's connection; `table` is the numbered table (the
    // first INSERT into it is the numbered write); `store` writes the other desk's row on `other`, which
    // answers whether its statements succeeded, and is then committed. With `serverRefuses` (a numbered
    // column under a unique index) the write goes on and the server itself refuses it; otherwise the
    // duplicate key is reported for it.
    NumberTakenMeanwhile(Transaction& clerk, Transaction& other, bool onPostgres, std::string table,
                         std::function<bool(Transaction&)> store, bool serverRefuses = false)
        : clerk_(clerk), other_(other), table_(lower(table)), store_(std::move(store)) {
        if (!onPostgres) {
            storeNow();
            return;
        }
        clerk_.setWriteFault([this, serverRefuses](std::string_view sql) -> long {
            if (met_) return 0;
            const std::string s = lower(std::string(sql));
            if (s.rfind("insert into ", 0) != 0 || s.find(table_) == std::string::npos) return 0;
            storeNow();
            return serverRefuses ? 0 : 2627;
        });
    }
    ~NumberTakenMeanwhile() { clerk_.setWriteFault(nullptr); }
    NumberTakenMeanwhile(const NumberTakenMeanwhile&) = delete;
    NumberTakenMeanwhile& operator=(const NumberTakenMeanwhile&) = delete;

    // Whether the other desk's row is stored.
    bool met() const { return met_; }
    // The other desk's failure, empty when its row was stored and committed.
    const std::string& error() const { return error_; }

  private:
    static std::string lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    void storeNow() {
        met_ = true;
        if (!store_(other_) || other_.commit() != 0) {
            error_ = other_.SQLErrText.empty() ? "the other desk's row was not stored" : other_.SQLErrText;
            other_.rollback();
        }
    }

    Transaction& clerk_;
    Transaction& other_;
    std::string table_;
    std::function<bool(Transaction&)> store_;
    bool met_ = false;
    std::string error_;
};

}  // namespace vt::test
