// Filling a benchmark's database: many rows to a statement, as a bulk load of test data.
#pragma once

#include <string>

#include "sql/transaction.h"

namespace vt::bench {

constexpr int kFillBatch = 500;

// Inserts rows first .. first + count - 1, kFillBatch to a statement; `row(i)` gives the values of row i
// (the text between the parentheses). False when a statement failed (the transaction's SQLErrText says why).
template <class Row>
bool insertRows(vt::Transaction& tx, const std::string& head, int count, Row row, int first = 1) {
    const int end = first + count;
    for (int from = first; from < end; from += kFillBatch) {
        std::string sql = head + " values ";
        for (int i = from; i < from + kFillBatch && i < end; ++i)
            sql += (i == from ? "(" : ", (") + row(i) + ")";
        if (tx.execute(sql) != 0) return false;
    }
    return true;
}

}  // namespace vt::bench
