// The header-click sort that the grids share. A click (or double-click, or press and release: each grid
// keeps its own gesture and its own mark in the header) on the header text of a column sorts the rows by
// that column: ascending the first time, and on each further click of the same header the other way round;
// a click on another header starts that column ascending. This file holds that one rule and the pieces
// around it:
// - SortKey, the current key (column and direction), wherever a grid keeps it (its own variables, a tag in
//   the header, or the data window's sort criteria, read back with keyOf);
// - SortKey::clicked, the direction toggle;
// - the sort-text builder: one criterion in a grid's spelling ("col A", "col a", or the column's display
//   text "LookUpDisplay(col)  A" for coded columns), and a list of several keys edited by whole column name;
// - showsDisplayText, which tells the coded columns (drop-down data window, drop-down list, code table);
// - apply, which sets the criteria and sorts.
//
// A grid adapter reads its state into a SortKey, asks clicked() for the next key, builds its criteria with
// criterion(), applies them and stores the key back in its own form. Nothing here keeps state or draws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vt {

class DataWindow;

struct SortKey {
    std::string column;  // empty: nothing sorted yet
    bool descending = false;

    // The key a click on the header of `c` asks for: `c` descending when this key is `c` ascending,
    // otherwise `c` ascending. Columns are compared as given (callers lower-case both where they need to).
    SortKey clicked(std::string_view c) const;
};

// How a grid spells one criterion.
struct SortSpelling {
    bool lowerCase = false;    // "col a" / "col d" instead of "col A" / "col D"
    bool displayText = false;  // by the shown text: "LookUpDisplay(col)  A" (two blanks before the letter)
};

// One criterion for `key`.
std::string sortCriterion(const SortKey& key, SortSpelling spelling = {});

// The key of `column` in sort criteria ("a A, b D" or "a A,b D"), matched by whole name (a column whose
// name is part of another's is never taken for it); none when the column is not among the keys. A term
// without a direction letter counts as ascending.
std::optional<SortKey> sortKeyOf(std::string_view criteria, std::string_view column);

// Criteria of several keys joined by ",": `list` with the term of `column` replaced by `term` in place, or
// `term` appended when `column` has none.
std::string sortListWith(std::string_view list, std::string_view column, std::string_view term);

// Whether the column shows a text other than its stored value: its edit style is a drop-down data window
// or a drop-down list, or its edit style has a code table.
bool showsDisplayText(const DataWindow& dw, std::string_view column);

// SetSort with `criteria`, then Sort: 1, or the first negative answer of the two.
int applySort(DataWindow& dw, std::string_view criteria);

}  // namespace vt
