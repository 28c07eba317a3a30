// The conversion of a typed entry to its column's value (see typed_entry.h).
#include "datawindow/typed_entry.h"

#include <algorithm>

#include "text/text.h"

namespace vt::dw {
namespace {

// The size is judged after rounding to the column's places, because rounding can carry into a new
// digit: for decimal(2), 9999999999999999.999 becomes 10^16 and is refused. Null and a type text
// without a parenthesis pass unchecked.
bool fitsStoredDecimal(const ColumnSpec& spec, const Value& v) {
    if (spec.type.kind != ColumnKind::Decimal || spec.typeText.find('(') == std::string::npos || v.isNull())
        return true;
    const int places = std::clamp(spec.type.size, 0, Decimal::kMaxScale);
    const Decimal held = v.toDecimal().round(places);
    __int128 whole = 1;
    // With 2 places the loop runs 16 times, giving a limit of 10^16 that is itself excluded on
    // both sides of zero.
    for (int k = places; k < kStoredDecimalDigits; ++k) whole *= 10;
    const Decimal limit = Decimal::fromParts(whole, 0);
    return !held.overflowed() && held < limit && -limit < held;
}

}  // namespace

std::optional<Value> typedEntry(const ColumnSpec& spec, std::string_view editCase, std::string_view mask,
                                const std::string& text) {
    const Type t = spec.type.valueType();
    if (t == Type::String) {
        const std::string textCase = Lower(std::string(editCase));
        if (textCase == "upper") return Value(Upper(text));
        if (textCase == "lower") return Value(Lower(text));
        return Value(text);
    }
    if (text.empty()) return Value::null(t);
    // A type with no check below keeps this true, so for it assign alone decides.
    bool valid = true;
    std::string typed = text;
    if (t == Type::Date || t == Type::DateTime) {
        valid = IsDate(typed);
        // A month mask ("yyyy-mm") types a month: it stands for the month's first day.
        const std::string m = Lower(std::string(mask));
        if (!valid && m.find("yyyy") != std::string::npos && m.find("mm") != std::string::npos &&
            m.find("dd") == std::string::npos && m.size() >= 7) {
            // The mask's fifth character is the separator: "2024-05" under "yyyy-mm" becomes
            // "2024-05-01". The size test above keeps m[4] in range.
            typed = text + m[4] + "01";
            valid = IsDate(typed);
        }
    } else if (t == Type::Time) {
        valid = IsTime(text);
    } else if (isNumeric(t)) {
        valid = IsNumber(text);
    }
    Value v = Value::null(t);
    // The order matters: assign fills v, which fitsStoredDecimal then reads.
    if (!valid || !v.assign(Value(typed)) || !fitsStoredDecimal(spec, v)) return std::nullopt;
    return v;
}

}  // namespace vt::dw
