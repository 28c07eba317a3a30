// committed: a numbering money rule's answer committed as a window commits it (money_commit), read as
// the number it stored; empty when the rule or its commit failed (the transaction's text tells why).
#pragma once

#include <optional>
#include <utility>

#include "money_result.h"

inline std::optional<long> committed(vt::Transaction& tx, money_answer<long> answer) {
    answer = money_commit(tx, std::move(answer));
    if (!answer.ok()) return std::nullopt;
    return answer.payload;
}
