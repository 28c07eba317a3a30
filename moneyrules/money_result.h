// money_result: what a money rule answers. A rule writes on the transaction it is given and leaves the
// end of the unit of work to its caller, which ends it through money_commit and shows the message (only
// windows open message boxes); the result says which way it went and, on a failure, carries the
// database's text. A rule that answers more than that (the number it stored, the line it refused, what a
// run wrote) answers a money_answer: the result with its payload.
#pragma once

#include <concepts>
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
    // What an UPDATE or DELETE whose WHERE states the row in the state the action expects answers, from
    // `rc` (what execute answered it): failed on a database error, changed when it matched no row
    // (Transaction::rowChanged), else done.
    static money_result written(const vt::Transaction& tx, long rc) {
        if (rc < 0) return failed(tx);
        return tx.rowChanged() ? changed() : done();
    }
};

// A money_result and what the rule hands back with it (`payload`, valid as the rule's header says: mostly
// only when done).
template <class Payload>
struct money_answer : money_result {
    Payload payload{};

    money_answer() = default;
    money_answer(money_result result, Payload value = {})  // NOLINT: a plain result converts
        : money_result(std::move(result)), payload(std::move(value)) {}
};

// Ends the unit of work of a rule's writes on `tx`: commits when the rule was done, else rolls back.
// Answers the rule's result, or failed with the database's text when the commit failed (then rolled
// back). The one place a caller of a money rule ends its unit of work.
money_result money_commit(vt::Transaction& tx, const money_result& result);

template <class Payload>
money_answer<Payload> money_commit(vt::Transaction& tx, money_answer<Payload> answer) {
    money_result ended = money_commit(tx, static_cast<const money_result&>(answer));
    static_cast<money_result&>(answer) = std::move(ended);
    return answer;
}

// The caller's commit, handed to a rule by money_commit(tx, rule) for the rule to send with its last
// write: where the writes went ahead of their answers (Transaction::DeferredAnswers) the COMMIT reads
// them, one round trip for both, and a numbered save whose COMMIT met its number stored writes the
// document again under the next one (saveWithDocumentNumber's `commit`). A rule that takes one commits
// through it only when everything it wrote succeeded, and then marks it `sent`; in every other case
// money_commit ends the unit of work itself.
struct money_commit_ahead {
    bool sent = false;
};

// Runs `rule` (called with a money_commit_ahead&) and ends its unit of work as money_commit above, unless
// the rule committed with its last write. Answers what the rule answered, or failed as above.
template <class Rule>
requires std::invocable<Rule, money_commit_ahead&>
auto money_commit(vt::Transaction& tx, Rule&& rule) {
    money_commit_ahead ahead;
    auto answer = std::forward<Rule>(rule)(ahead);
    if (ahead.sent && answer.ok()) return answer;
    return money_commit(tx, std::move(answer));
}
