// Inside the T-SQL translator: the tokens of a statement and the units one level of it is rendered into.
// dialect.cpp tokenizes and renders; dialect_conversions.cpp holds the rewrites that work on the rendered
// units of one level (the server's implicit conversions, select-list aliases, long AND/OR chains).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sql/dialect.h"

namespace vt::sql::detail {

enum class Tok : uint8_t { Space, Word, Quoted, Number, String, Host, Op };

struct Token {
    Tok kind;
    std::string_view text;  // Quoted: the name between the quotes; String: the literal with its quotes
};

enum class U : uint8_t {
    Space,
    Operand,
    NumLit,
    StrLit,
    HostVar,
    Plus,
    Minus,
    MulOp,
    Dot,
    Boundary,
    Compare,
    Like
};

struct Unit {
    U kind;
    std::string text;
    const Token* word = nullptr;  // the keyword, for Boundary units made of one word
    bool dateText = false;        // a convert() of a date to text in one of the date styles
};

inline bool endsOperand(U k) {
    return k == U::Boundary || k == U::Compare || k == U::Like;
}
inline bool isValue(U k) {
    return k == U::Operand || k == U::NumLit || k == U::StrLit || k == U::HostVar;
}

bool isWordStart(unsigned char c);
bool isWordChar(unsigned char c);

// A name as the back-ends read it: plain names bare (so that their case folds), others in double quotes.
std::string quotedName(std::string_view name);

// 'name' = expression in a select list names the column: it becomes "expression AS name".
void nameSelectAliases(std::vector<Unit>& units);

// SQLite: the comparisons in which the server converts one side to the other's type (a date text with a
// datetime, a text column with a number).
void convertComparedValues(std::vector<Unit>& units);

// PostgreSQL sorts nulls highest: every key of an ORDER BY gets NULLS FIRST when ascending and NULLS LAST
// when descending, so that nulls sort lowest as on SQLite and on the original server.
// `notNull[k]`: the k-th key of the ORDER BY names a NOT NULL column and keeps the order it has.
void sortNullsLowest(std::vector<Unit>& units, const std::vector<bool>& notNull = {});

// The text of the units; on SQLite a run of more than a few dozen terms joined by one of OR / AND is
// grouped into parenthesised runs, since SQLite refuses expression trees more than 1000 deep.
std::string joinUnits(const std::vector<Unit>& units, Dialect dialect);

}  // namespace vt::sql::detail
