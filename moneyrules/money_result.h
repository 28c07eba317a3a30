// money_result: what a money rule answers. A rule writes on the transaction it is given and leaves the
// end of the unit of work to its caller (a window commits, rolls back and shows the message); the result
// says which way it went and, on a failure, carries the database's text.
#pragma once

#include <string>
#include <utility>

#include "sql/transaction.h"

struct money_result {
    enum class status {
        done,     // written
        changed,  // the row is not in the state the action expects (another desk moved it, or no such
                  // row): nothing written
        refused,  // a check refused the action; `error` is the message to show
        failed,   // a statement failed; `error` is the database's text
    };
    status state = status::done;
    std::string error;

    bool ok() const { return state == status::done; }

    static money_result done() { return {}; }
    static money_result changed() { return {status::changed, {}}; }
    static money_result refused(std::string message) { return {status::refused, std::move(message)}; }
    static money_result failed(const vt::Transaction& tx) { return {status::failed, tx.SQLErrText}; }
};
