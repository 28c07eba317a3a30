// What a clerk types into a cell, read as the column's value: the conversion of the data-window
// control's editor, apart from its widgets (the fuzzer of typed entries reaches it there too).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "datawindow/definition.h"
#include "value/value.h"

namespace vt::dw {

// The database holds an amount of a decimal(n) column in DECIMAL(18, n).
inline constexpr int kStoredDecimalDigits = 18;

// The typed `text` as a value of the column `spec`, with the column's edit case `editCase` ("upper",
// "lower", anything else: none) and edit mask `mask` (empty: none). Empty text is null, except in a text
// column where it stays an empty string. Nullopt when the text is no value the column holds: not of its
// type, or an amount past the 18 - n whole digits the database holds of a decimal(n) column (let
// through, SQLite would store another number and the server refuse the save).
std::optional<Value> typedEntry(const ColumnSpec& spec, std::string_view editCase, std::string_view mask,
                                const std::string& text);

}  // namespace vt::dw
