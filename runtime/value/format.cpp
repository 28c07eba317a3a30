// String(value, format): the display formats of scripts and data windows.
//
// A format has up to three sections separated by ";" (positive, negative, zero for numbers; dates use the
// first). Text in single or double quotes and a character after "\" are copied as they are; "[general]",
// "[shortdate]", "[time]" and "[longdate]" stand for the workstation's formats. Format letters match
// without case. Numbers are rounded half away from zero to the places the format shows and never lose
// whole digits to a mask that is too narrow.
//
// Receipt numbers, document numbers and every amount on screen and paper come out of here: a wrong digit
// or a lost leading zero reaches the database and the customer.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "text/invariant.h"
#include "value/value.h"
#include "value/value_internal.h"

namespace vt {

namespace {

using detail::equalsNoCase;

// Splits at ";" outside quotes.
std::vector<std::string_view> splitSections(std::string_view format) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(format.substr(start));
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Reads a quoted literal or an escaped character at `i`; returns false when there is none.
bool readLiteral(std::string_view f, size_t& i, std::string& out) {
    const char c = f[i];
    if (c == '\\') {
        if (i + 1 < f.size()) out.push_back(f[i + 1]);
        i += 2;
        return true;
    }
    if (c == '\'' || c == '"') {
        size_t end = f.find(c, i + 1);
        if (end == std::string_view::npos) end = f.size();
        out.append(f.substr(i + 1, end - i - 1));
        i = end + 1;
        return true;
    }
    return false;
}

// ---- numbers ---------------------------------------------------------------------------------------------

// Formats the magnitude `x` with one number section; `negative` puts a "-" in front (one-section formats).
std::string formatNumberSection(std::string_view f, Decimal x, bool negative) {
    VT_ASSERT(x.sign() >= 0, "a number section is given the magnitude, its sign apart");
    std::string prefix, suffix;
    int intZeros = 0, fracZeros = 0, fracPlaces = 0;
    bool started = false, point = false, grouping = false, percent = false;
    for (size_t i = 0; i < f.size();) {
        std::string& lit = started ? suffix : prefix;
        const char c = f[i];
        if (readLiteral(f, i, lit)) continue;
        if (c == '[') {
            // bracketed keywords other than [general] (colours) take no room in the text
            size_t end = f.find(']', i);
            i = end == std::string_view::npos ? f.size() : end + 1;
            continue;
        }
        if (c == '#' || c == '0') {
            started = true;
            if (point) {
                ++fracPlaces;
                if (c == '0') fracZeros = fracPlaces;  // a 0 makes every place before it shown too
            } else if (c == '0') {
                ++intZeros;
            }
        } else if (c == '.' && !point &&
                   (started || (i + 1 < f.size() && (f[i + 1] == '#' || f[i + 1] == '0')))) {
            started = true;
            point = true;
        } else if (c == ',' && started && !point) {
            grouping = true;
        } else {
            if (c == '%') percent = true;
            lit.push_back(c);
        }
        ++i;
    }
    if (!started) return (negative ? "-" : "") + prefix + suffix;

    if (percent) x = x * Decimal(100);
    x = x.round(fracPlaces);
    // The places are cut to the format's below; they must be rounded there already.
    VT_ASSERT(x.scale() <= fracPlaces, "a rounded number keeps no more places than its format shows");
    // Whole digits and fraction digits of the rounded magnitude.
    std::string digits = x.toString();
    std::string whole = digits, frac;
    if (auto dot = digits.find('.'); dot != std::string::npos) {
        whole = digits.substr(0, dot);
        frac = digits.substr(dot + 1);
    }
    frac.resize(fracPlaces, '0');
    while (static_cast<int>(frac.size()) > fracZeros && frac.back() == '0') frac.pop_back();
    const bool zero = x.isZero();
    if (whole == "0" && intZeros == 0) whole.clear();
    if (static_cast<int>(whole.size()) < intZeros) whole.insert(0, intZeros - whole.size(), '0');
    if (grouping && whole.size() > 3) {
        std::string grouped;
        grouped.reserve(whole.size() + whole.size() / 3);
        for (size_t k = 0; k < whole.size(); ++k) {
            if (k > 0 && (whole.size() - k) % 3 == 0) grouped.push_back(',');
            grouped.push_back(whole[k]);
        }
        whole.swap(grouped);
    }
    std::string out;
    out.reserve(prefix.size() + whole.size() + frac.size() + suffix.size() + 2);
    if (negative && !zero) out.push_back('-');
    out += prefix;
    out += whole;
    if (point && (!frac.empty() || fracPlaces == 0)) {
        out.push_back('.');
        out += frac;
    }
    out += suffix;
    return out;
}

std::string formatNumber(const Value& v, const std::vector<std::string_view>& sections) {
    Decimal x = v.toDecimal();
    if (sections.size() >= 2 && x.sign() < 0) return formatNumberSection(sections[1], -x, false);
    if (sections.size() >= 3 && x.isZero()) return formatNumberSection(sections[2], x, false);
    const bool negative = x.sign() < 0;
    return formatNumberSection(sections[0], negative ? -x : x, negative);
}

// ---- dates and times -------------------------------------------------------------------------------------

enum class DateTokenKind { Literal, Year, MonthOrMinute, Day, Hour, Second, AmPm };

struct Token {
    DateTokenKind kind;
    int width = 0;     // letters in the run: "yyyy" 4, "m" 1
    std::string text;  // literal text, or the am/pm spelling of the format
};

void tokenizeDate(std::string_view f, std::vector<Token>& tokens);

// The workstation formats that the bracket keywords stand for.
std::string_view keywordFormat(std::string_view word) {
    if (equalsNoCase(word, "shortdate") || equalsNoCase(word, "date")) return shortDateFormat();
    if (equalsNoCase(word, "time")) return timeFormat();
    if (equalsNoCase(word, "longdate")) return "yyyy年m月d日";
    return {};
}

void tokenizeDate(std::string_view f, std::vector<Token>& tokens) {
    for (size_t i = 0; i < f.size();) {
        std::string lit;
        if (readLiteral(f, i, lit)) {
            tokens.push_back({DateTokenKind::Literal, 0, std::move(lit)});
            continue;
        }
        const char c = lowerAscii(f[i]);
        if (c == '[') {
            size_t end = f.find(']', i);
            if (end != std::string_view::npos) {
                tokenizeDate(keywordFormat(f.substr(i + 1, end - i - 1)), tokens);
                i = end + 1;
                continue;
            }
        }
        if (c == 'a' && i + 5 <= f.size() && equalsNoCase(f.substr(i, 5), "am/pm")) {
            tokens.push_back({DateTokenKind::AmPm, 0, std::string(f.substr(i, 5))});
            i += 5;
            continue;
        }
        DateTokenKind kind = DateTokenKind::Literal;
        switch (c) {
            case 'y':
                kind = DateTokenKind::Year;
                break;
            case 'm':
                kind = DateTokenKind::MonthOrMinute;
                break;
            case 'd':
                kind = DateTokenKind::Day;
                break;
            case 'h':
                kind = DateTokenKind::Hour;
                break;
            case 's':
                kind = DateTokenKind::Second;
                break;
            default:
                break;
        }
        if (kind == DateTokenKind::Literal) {
            tokens.push_back({DateTokenKind::Literal, 0, std::string(1, f[i])});
            ++i;
            continue;
        }
        size_t j = i;
        while (j < f.size() && lowerAscii(f[j]) == c) ++j;
        tokens.push_back({kind, static_cast<int>(j - i), {}});
        i = j;
    }
}

// `value` in at least `digits` digits, zeros in front.
void appendDigits(std::string& out, int value, int digits) {
    if (value < 0 || value > 9999) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", digits, value);
        out += buf;
        return;
    }
    char buf[4];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (; n < digits; ++n) buf[n] = '0';
    while (n > 0) out += buf[--n];
}

// A month, day, hour, minute or second: two digits for a run of two letters or more.
void appendNumber(std::string& out, int value, int width) {
    appendDigits(out, value, width >= 2 ? 2 : 1);
}

// The tokens of a date format. A list shows one column of every row, and a filter tests every row, with
// one format: the tokens of the last format asked for are kept, unless it names a workstation format,
// which the settings may change.
const std::vector<Token>& dateTokens(std::string_view f) {
    thread_local std::string last;
    thread_local std::vector<Token> tokens;
    thread_local bool kept = false;
    if (kept && f == last) return tokens;
    tokens.clear();
    tokenizeDate(f, tokens);
    kept = f.find('[') == std::string_view::npos;
    if (kept) last.assign(f);
    return tokens;
}

std::string formatDateTime(std::string_view f, Date d, Time t) {
    const std::vector<Token>& tokens = dateTokens(f);
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(),
                                        [](const Token& k) { return k.kind == DateTokenKind::AmPm; });
    std::string out;
    out.reserve(f.size() + 8);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& k = tokens[i];
        switch (k.kind) {
            case DateTokenKind::Literal:
                out += k.text;
                break;
            case DateTokenKind::Year:
                appendDigits(out, k.width >= 3 ? d.year() : d.year() % 100, k.width >= 3 ? 4 : 2);
                break;
            case DateTokenKind::MonthOrMinute: {
                // Minutes right after an hour or right before seconds; months everywhere else.
                auto neighbour = [&](int step) {
                    for (int j = static_cast<int>(i) + step; j >= 0 && j < static_cast<int>(tokens.size());
                         j += step)
                        if (tokens[j].kind != DateTokenKind::Literal) return tokens[j].kind;
                    return DateTokenKind::Literal;
                };
                const bool minute =
                    neighbour(-1) == DateTokenKind::Hour || neighbour(+1) == DateTokenKind::Second;
                appendNumber(out, minute ? t.minute() : d.month(), k.width);
                break;
            }
            case DateTokenKind::Day:
                appendNumber(out, d.day(), k.width);
                break;
            case DateTokenKind::Hour: {
                int h = t.hour();
                if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
                appendNumber(out, h, k.width);
                break;
            }
            case DateTokenKind::Second:
                appendNumber(out, t.second(), k.width);
                break;
            case DateTokenKind::AmPm:
                // "am/pm" spelled as in the format: "AM/PM" gives "AM", "am/pm" gives "am"
                out += t.hour() < 12 ? k.text.substr(0, 2) : k.text.substr(3, 2);
                break;
        }
    }
    return out;
}

// A text mask: each "@" takes the next character of the text (a whole character, never a byte of one),
// anything else is written as it stands; quoted or backslashed characters are literal. Characters left over
// when the mask ends are dropped, as a mask shows no more than it has places for. A mask without "@" shows
// the text unchanged, unless it is nothing but quoted text ("'*****'", the password columns' format): that
// text is shown in place of the value.
bool onlyQuotedText(std::string_view mask) {
    size_t i = 0;
    while (i < mask.size()) {
        const char q = mask[i];
        if (q == ' ') {
            ++i;
            continue;
        }
        if (q != '\'' && q != '"') return false;
        const size_t close = mask.find(q, i + 1);
        if (close == std::string_view::npos) return false;
        i = close + 1;
    }
    return !mask.empty();
}

std::string formatText(std::string_view mask, const std::string& text) {
    if (mask.find('@') == std::string_view::npos && !onlyQuotedText(mask)) return text;
    std::string out;
    size_t next = 0;  // byte offset of the next character of `text`
    auto takeChar = [&] {
        if (next >= text.size()) return;
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(text[next]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        out.append(text, next, len);
        next += len;
    };
    for (size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '@') {
            takeChar();
        } else if (c == '\\' && i + 1 < mask.size()) {
            out += mask[++i];
        } else if (c == '"' || c == '\'') {
            size_t close = mask.find(c, i + 1);
            if (close == std::string_view::npos) close = mask.size();
            out.append(mask.substr(i + 1, close - i - 1));
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string String(const Value& v, std::string_view format) {
    if (v.isNull()) return std::string();
    if (format.empty()) return String(v);
    // Most formats have one section: a day's, formatted for every row a list shows or filters, takes it
    // without a list of sections.
    const bool oneSection = format.find(';') == std::string_view::npos;
    std::vector<std::string_view> sections;
    if (!oneSection) sections = splitSections(format);
    const std::string_view first = oneSection ? format : sections[0];
    if (equalsNoCase(trimmed(first), "[general]")) return String(v);
    const Value::Data& d = v.data();
    if (auto* x = std::get_if<Date>(&d)) return formatDateTime(first, *x, Time());
    if (auto* x = std::get_if<Time>(&d)) return formatDateTime(first, Date(), *x);
    if (auto* x = std::get_if<DateTime>(&d)) return formatDateTime(first, x->date(), x->time());
    if (oneSection) sections.push_back(format);
    if (std::holds_alternative<int64_t>(d) || std::holds_alternative<double>(d) ||
        std::holds_alternative<Decimal>(d))
        return formatNumber(v, sections);
    if (const std::string* text = std::get_if<std::string>(&d)) return formatText(first, *text);
    // Booleans and blobs are shown as they are.
    return String(v);
}

std::string nullDisplay(std::string_view format, bool number) {
    const std::vector<std::string_view> sections = splitSections(format);
    const size_t null = number ? 3 : 1;
    if (sections.size() != null + 1) return std::string();
    return formatText(sections[null], std::string());
}

}  // namespace vt
