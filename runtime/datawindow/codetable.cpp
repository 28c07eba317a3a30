// Code tables: the "display<TAB>data/display<TAB>data/..." lists of a column's values, read by the model's
// display texts, the renderer's radio buttons and the control's drop-down lists alike; and the tilde
// quoting of values written into Modify commands and expressions.
#include "datawindow/definition.h"

namespace vt::dw {

std::vector<CodeEntry> codeTableEntries(std::string_view table) {
    std::vector<CodeEntry> out;
    while (!table.empty()) {
        const size_t slash = table.find('/');
        std::string_view entry = table.substr(0, slash);
        table = slash == std::string_view::npos ? std::string_view() : table.substr(slash + 1);
        const size_t tab = entry.find('\t');
        if (tab == std::string_view::npos) continue;
        out.push_back({entry.substr(0, tab), entry.substr(tab + 1)});
    }
    return out;
}

std::optional<std::string> codeTableDisplay(std::string_view table, const Value& v) {
    if (v.isNull()) return std::nullopt;
    const std::string raw = v.toString();
    const bool numeric = isNumeric(v.type());
    for (const CodeEntry& e : codeTableEntries(table)) {
        const bool match = numeric ? (IsNumber(e.data) && Dec(e.data) == v.toDecimal()) : e.data == raw;
        if (match) return std::string(e.display);
    }
    return std::nullopt;
}

std::string tildeQuote(std::string_view value, char quote) {
    std::string out(1, quote);
    for (char c : value) {
        if (c == '~' || c == quote) out += '~';
        out += c;
    }
    out += quote;
    return out;
}

}  // namespace vt::dw
