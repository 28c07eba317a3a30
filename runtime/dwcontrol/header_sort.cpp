// The header-click sort rule and its sort texts (see header_sort.h).
#include "dwcontrol/header_sort.h"

#include "datawindow/definition.h"
#include "dwcontrol/datawindow_control.h"
#include "text/text.h"

namespace vt {

namespace {

// Describe answers "!" for no such property and "?" for no value.
bool answered(const std::string& s) {
    return !s.empty() && s != "!" && s != "?";
}

}  // namespace

SortKey SortKey::clicked(std::string_view c) const {
    // From "a" ascending, a click on "a" gives descending and the next one ascending again; a
    // click on "b" gives "b" ascending.
    return SortKey{std::string(c), column == c && !descending};
}

std::string sortCriterion(const SortKey& key, SortSpelling spelling) {
    const char letter = key.descending ? (spelling.lowerCase ? 'd' : 'D') : (spelling.lowerCase ? 'a' : 'A');
    if (spelling.displayText) return "LookUpDisplay(" + key.column + ")  " + letter;
    return key.column + " " + letter;
}

std::optional<SortKey> sortKeyOf(std::string_view criteria, std::string_view column) {
    for (const dw::SortTerm& t : dw::parseSortTerms(criteria)) {
        if (t.expression == column) return SortKey{std::string(column), t.descending};
    }
    return std::nullopt;
}

std::string sortListWith(std::string_view list, std::string_view column, std::string_view term) {
    std::string out;
    bool replaced = false;
    for (const dw::SortTerm& t : dw::parseSortTerms(list)) {
        // Kept terms are rebuilt, so their letters come out as capitals and a term without one
        // gains " A".
        std::string entry = std::string(t.expression) + (t.descending ? " D" : " A");
        // Only the first match takes `term`; a later duplicate keeps its own. With column "b" and
        // term "b A", "a A, b D" becomes "a A,b A".
        if (!replaced && t.expression == column) {
            entry = term;
            replaced = true;
        }
        if (!out.empty()) out += ',';
        out += entry;
    }
    if (!replaced) {
        if (!out.empty()) out += ',';
        out += term;
    }
    return out;
}

bool showsDisplayText(const DataWindow& dw, std::string_view column) {
    const std::string name = Trim(column);
    if (name.empty()) return false;
    const std::string style = dw.describe(name + ".Edit.Style");
    if (equalsNoCase(style, "dddw") || equalsNoCase(style, "ddlb")) return true;
    // Without this check a "!" or "?" would become part of the property name below.
    if (!answered(style)) return false;
    // The style's own name is the middle of the path: style "edit" asks for "col.edit.CodeTable".
    return equalsNoCase(dw.describe(name + "." + style + ".CodeTable"), "yes");
}

int applySort(DataWindow& dw, std::string_view criteria) {
    const int set = dw.setSort(criteria);
    // Refused criteria return before sort() is called.
    if (set < 0) return set;
    const int sorted = dw.sort();
    // Zero or any positive answer of sort() is reported as 1.
    return sorted < 0 ? sorted : 1;
}

}  // namespace vt
