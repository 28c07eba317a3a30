// The SQLite side of the dialect layer: the functions that the translated statements call.
//
// Datetimes live in SQLite as text "yyyy-mm-dd hh:mm:ss"; the date functions read that form (and the
// forms "yyyy-mm-dd", "yyyy/mm/dd", "yyyymmdd", with or without a time, with fractions ignored) and
// write it back. A conversion that the server refuses (convert(integer, 'abc'), 'abc' + 1) fails the
// statement here too, with the server's wording, because callers rely on the failure (numbering falls
// back to its first number when the stored keys are not numbers).
#include "sql/sqlite_functions.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sql/convert.h"

namespace vt::sql {
namespace {

struct Stamp {
    int64_t day = 0;   // days since 1970-01-01
    int64_t secs = 0;  // seconds of the day
};

std::string_view textOf(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A number written as text: "[+-]digits" gives an integer, "[+-]digits.digits[e[+-]digits]" a double.
struct Number {
    bool isInt = true;
    int64_t i = 0;
    double d = 0;
    double asDouble() const { return isInt ? static_cast<double>(i) : d; }
};

std::optional<Number> parseNumber(std::string_view s) {
    s = trimBlanks(s);
    size_t k = 0;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    size_t digits = 0, intDigits = 0;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++digits, ++intDigits;
    bool frac = false;
    if (k < s.size() && s[k] == '.') {
        frac = true;
        ++k;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++digits;
    }
    if (digits == 0) return std::nullopt;
    bool exp = false;
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        exp = true;
        ++k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        size_t e = 0;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++e;
        if (e == 0) return std::nullopt;
    }
    if (k != s.size()) return std::nullopt;
    Number n;
    if (!frac && !exp) {
        std::string_view body = s[0] == '+' ? s.substr(1) : s;
        auto r = std::from_chars(body.data(), body.data() + body.size(), n.i);
        if (r.ec == std::errc()) return n;
    }
    n.isInt = false;
    n.d = std::strtod(std::string(s).c_str(), nullptr);
    return n;
}

void conversionError(sqlite3_context* ctx, std::string_view text, const char* type) {
    std::string msg = "Conversion failed when converting the varchar value '";
    msg += text;
    msg += "' to data type ";
    msg += type;
    msg += '.';
    sqlite3_result_error(ctx, msg.c_str(), -1);
}

// Reads a datetime in the stored text form (or a date alone). Empty on anything else.
std::optional<Stamp> parseStamp(std::string_view s) {
    s = trimBlanks(s);
    int v[6] = {0, 0, 0, 0, 0, 0};
    size_t k = 0;
    auto num = [&](int width, int& out) {
        size_t b = k;
        out = 0;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])) &&
               (width == 0 || k - b < size_t(width)))
            out = out * 10 + (s[k++] - '0');
        return k > b;
    };
    if (s.size() >= 8 && s.find_first_not_of("0123456789") >= 8 &&
        (s.size() == 8 || s[8] == ' ' || s[8] == 'T')) {  // yyyymmdd
        num(4, v[0]);
        num(2, v[1]);
        num(2, v[2]);
    } else {
        if (!num(4, v[0]) || k >= s.size() || (s[k] != '-' && s[k] != '/' && s[k] != '.'))
            return std::nullopt;
        char sep = s[k++];
        if (!num(2, v[1]) || k >= s.size() || s[k] != sep) return std::nullopt;
        ++k;
        if (!num(2, v[2])) return std::nullopt;
    }
    if (k < s.size()) {
        if (s[k] != ' ' && s[k] != 'T') return std::nullopt;
        ++k;
        if (!num(2, v[3]) || k >= s.size() || s[k] != ':') return std::nullopt;
        ++k;
        if (!num(2, v[4])) return std::nullopt;
        if (k < s.size() && s[k] == ':') {
            ++k;
            if (!num(2, v[5])) return std::nullopt;
            if (k < s.size() && s[k] == '.') {
                ++k;
                while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
            }
        }
        if (k != s.size()) return std::nullopt;
    }
    if (!Date::valid(v[0], v[1], v[2]) || v[3] > 23 || v[4] > 59 || v[5] > 59) return std::nullopt;
    return Stamp{Date::make(v[0], v[1], v[2])->dayNumber(), int64_t(v[3]) * 3600 + v[4] * 60 + v[5]};
}

std::string formatStamp(const Stamp& st) {
    Date d = Date::fromDayNumber(st.day);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                  int(st.secs / 3600), int(st.secs / 60 % 60), int(st.secs % 60));
    return buf;
}

void resultStamp(sqlite3_context* ctx, const Stamp& st) {
    std::string s = formatStamp(st);
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// The datetime argument of a date function; false (with the error set) when it is no datetime.
bool stampArg(sqlite3_context* ctx, sqlite3_value* v, Stamp& out) {
    auto st = parseStamp(textOf(v));
    if (!st) {
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.",
                             -1);
        return false;
    }
    out = *st;
    return true;
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// getdate() / today(): the clock callback, to the second.
void getdateFn(sqlite3_context* ctx, int, sqlite3_value**) {
    auto* clock = static_cast<std::function<DateTime()>*>(sqlite3_user_data(ctx));
    DateTime now = (*clock)();
    resultStamp(ctx, Stamp{now.date().dayNumber(), now.time().microseconds() / 1000000});
}

void todayFn(sqlite3_context* ctx, int, sqlite3_value**) {
    auto* clock = static_cast<std::function<DateTime()>*>(sqlite3_user_data(ctx));
    resultStamp(ctx, Stamp{(*clock)().date().dayNumber(), 0});
}

// ---------------------------------------------------------------------------------------------------------
// Money. A decimal column keeps each amount as the double nearest to it; every such double reads back as
// its decimal of at most 15 significant digits (decimalFromReal), which gives that double again. The
// arithmetic below works on those decimals, exactly, and hands back the double nearest the exact result,
// so 1000.10 + 0.20 is the double of 1000.30 and compares equal to it. A double that is no such decimal
// (a binary fraction of a float column) is taken as it is.

// The exact decimal a cell stands for, if it stands for one.
std::optional<Decimal> exactOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Decimal(static_cast<long long>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            Decimal x = decimalFromReal(d);
            if (x.toDouble() != d) return std::nullopt;
            return x;
        }
        case SQLITE_TEXT: {
            std::string_view s = trimBlanks(textOf(v));
            if (!parseNumber(s)) return std::nullopt;
            return Decimal::parse(s);
        }
        default:
            return std::nullopt;
    }
}

// The result of an exact operation: the double nearest to it; beyond the decimal range an error.
void resultExact(sqlite3_context* ctx, const Decimal& r) {
    if (r.overflowed())
        return sqlite3_result_error(
            ctx, "Arithmetic overflow error converting expression to data type numeric.", -1);
    sqlite3_result_double(ctx, r.toDouble());
}

// a op b on the exact decimals of both operands where they have them, else the binary result `binary`.
void exactArithmetic(sqlite3_context* ctx, sqlite3_value** argv, char op, double binary) {
    auto a = exactOf(argv[0]);
    auto b = a ? exactOf(argv[1]) : std::nullopt;
    if (!a || !b) return sqlite3_result_double(ctx, binary);
    resultExact(ctx, op == '+' ? *a + *b : op == '-' ? *a - *b : *a * *b);
}

// sum() and avg() in place of SQLite's own: whole numbers add as whole numbers (as SQLite's sum does),
// money adds exactly, and a value of no exact decimal makes the binary total the answer. Also window
// functions, so "sum(x) over (...)" works as before.
struct Total {
    int64_t count = 0;      // values that were not null
    int64_t inexact = 0;    // values with no exact decimal
    int64_t fractions = 0;  // values that are not whole numbers (or whole sums that overflowed)
    int64_t whole = 0;
    Decimal exact;
    double binary = 0;
};

// SQLite hands out the state zeroed, which is an empty Total, but aligned only to 8 bytes, where the
// decimal's 16-byte mantissa needs 16: the Total lives at the first address of the block so aligned, the
// block being large enough to hold it from there.
Total* totalOf(sqlite3_context* ctx, bool make) {
    constexpr size_t kBlock = sizeof(Total) + alignof(Total);
    void* p = sqlite3_aggregate_context(ctx, make ? int(kBlock) : 0);
    if (!p) return nullptr;
    size_t space = kBlock;
    return static_cast<Total*>(std::align(alignof(Total), sizeof(Total), p, space));
}

void totalStep(sqlite3_context* ctx, sqlite3_value* v, int sign) {
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return;
    Total* t = totalOf(ctx, true);
    if (!t) return sqlite3_result_error_nomem(ctx);
    t->count += sign;
    if (type == SQLITE_INTEGER) {
        const int64_t i = sqlite3_value_int64(v);
        if (sign > 0 ? __builtin_add_overflow(t->whole, i, &t->whole)
                     : __builtin_sub_overflow(t->whole, i, &t->whole))
            t->fractions += sign;  // never whole again; the exact total goes on
    } else {
        t->fractions += sign;
    }
    auto x = exactOf(v);
    if (x)
        t->exact = sign > 0 ? t->exact + *x : t->exact - *x;
    else
        t->inexact += sign;
    const double d = sqlite3_value_double(v);
    t->binary += sign > 0 ? d : -d;
}

void totalAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    totalStep(ctx, argv[0], 1);
}
void totalRemove(sqlite3_context* ctx, int, sqlite3_value** argv) {
    totalStep(ctx, argv[0], -1);
}

void sumResult(sqlite3_context* ctx) {
    Total* t = totalOf(ctx, false);
    if (!t || t->count == 0) return sqlite3_result_null(ctx);
    if (t->fractions == 0) return sqlite3_result_int64(ctx, t->whole);
    if (t->inexact == 0) return resultExact(ctx, t->exact);
    sqlite3_result_double(ctx, t->binary);
}

void avgResult(sqlite3_context* ctx) {
    Total* t = totalOf(ctx, false);
    if (!t || t->count == 0) return sqlite3_result_null(ctx);
    if (t->inexact == 0) return resultExact(ctx, t->exact / Decimal(static_cast<long long>(t->count)));
    sqlite3_result_double(ctx, t->binary / static_cast<double>(t->count));
}

// The server's "+": NULL gives NULL, text + text concatenates, anything with a number adds (a text
// operand is converted, and must be a number).
void addFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (ta == SQLITE_BLOB || tb == SQLITE_BLOB)
        return sqlite3_result_error(ctx, "Operand type clash: binary data cannot be added.", -1);
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        std::string_view a = textOf(argv[0]);
        std::string s(a);
        s += textOf(argv[1]);
        return sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    Number n[2];
    for (int i = 0; i < 2; ++i) {
        switch (sqlite3_value_type(argv[i])) {
            case SQLITE_INTEGER:
                n[i].i = sqlite3_value_int64(argv[i]);
                break;
            case SQLITE_FLOAT:
                n[i].isInt = false;
                n[i].d = sqlite3_value_double(argv[i]);
                break;
            default: {
                auto p = parseNumber(textOf(argv[i]));
                if (!p) return conversionError(ctx, textOf(argv[i]), "int");
                n[i] = *p;
            }
        }
    }
    int64_t sum;
    if (n[0].isInt && n[1].isInt && !__builtin_add_overflow(n[0].i, n[1].i, &sum))
        return sqlite3_result_int64(ctx, sum);
    exactArithmetic(ctx, argv, '+', n[0].asDouble() + n[1].asDouble());
}

// vt_sub(a, b) and vt_mul(a, b): "-" and "*" with money kept exact. NULL gives NULL; whole numbers stay
// whole while they fit; anything else that is no number goes to SQLite's own operator as before.
void subMulFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const char op = *static_cast<const char*>(sqlite3_user_data(ctx));
    // number texts are read as SQLite's own operators read them
    const int ta = sqlite3_value_numeric_type(argv[0]), tb = sqlite3_value_numeric_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        const int64_t a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        int64_t r;
        if (!(op == '-' ? __builtin_sub_overflow(a, b, &r) : __builtin_mul_overflow(a, b, &r)))
            return sqlite3_result_int64(ctx, r);
    }
    const double a = sqlite3_value_double(argv[0]), b = sqlite3_value_double(argv[1]);
    exactArithmetic(ctx, argv, op, op == '-' ? a - b : a * b);
}

// convert(integer, x): whole numbers; a fraction is cut toward zero; blank text is 0; other text fails.
void intFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
            return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        case SQLITE_FLOAT: {
            double d = std::trunc(sqlite3_value_double(argv[0]));
            if (!(std::fabs(d) < 9.2e18))
                return sqlite3_result_error(ctx, "Arithmetic overflow converting to int.", -1);
            return sqlite3_result_int64(ctx, static_cast<int64_t>(d));
        }
        case SQLITE_BLOB:
            return sqlite3_result_error(ctx, "Cannot convert binary data to int.", -1);
        default:
            break;
    }
    std::string_view s = textOf(argv[0]);
    if (trimBlanks(s).empty()) return sqlite3_result_int64(ctx, 0);
    auto n = parseNumber(s);
    if (!n || !n->isInt) return conversionError(ctx, s, "int");
    sqlite3_result_int64(ctx, n->i);
}

// convert(decimal(p, s), x) and convert(real, x): a number, rounded half away from zero to `s` places
// (s < 0: not rounded); text that is no number fails.
void decimalFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int scale = sqlite3_value_int(argv[1]);
    std::optional<Decimal> dec;
    double d = 0;
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
            return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        case SQLITE_FLOAT:
            d = sqlite3_value_double(argv[0]);
            break;
        case SQLITE_BLOB:
            return sqlite3_result_error(ctx, "Cannot convert binary data to numeric.", -1);
        default: {
            std::string_view s = textOf(argv[0]);
            auto n = parseNumber(s);
            if (!n) return conversionError(ctx, s, "numeric");
            if (n->isInt) return sqlite3_result_int64(ctx, n->i);
            dec = Decimal::parse(trimBlanks(s));
            d = n->d;
        }
    }
    if (scale < 0) return sqlite3_result_double(ctx, d);
    Decimal r = (dec ? *dec : Decimal::fromDouble(d)).round(scale);
    if (scale == 0 && std::fabs(r.toDouble()) < 9e15) return sqlite3_result_int64(ctx, r.toLongLong());
    sqlite3_result_double(ctx, r.toDouble());
}

// convert(datetime, x): the stored form, to the second; text that is no datetime fails.
void datetimeFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    Stamp st;
    if (stampArg(ctx, argv[0], st)) resultStamp(ctx, st);
}

// vt_datekey(x): a text that reads as a datetime in the stored form, so that two of them compare as
// datetimes ('2024-01-31' and '2024-01-31 00:00:00' are equal); anything else unchanged.
void datekeyFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        if (auto st = parseStamp(textOf(argv[0]))) return resultStamp(ctx, *st);
    sqlite3_result_value(ctx, argv[0]);
}

// The whole number of a count argument (dateadd's n, right's length).
bool countArg(sqlite3_context* ctx, sqlite3_value* v, int64_t& out) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            out = sqlite3_value_int64(v);
            return true;
        case SQLITE_FLOAT:
            out = static_cast<int64_t>(std::trunc(sqlite3_value_double(v)));
            return true;
        default: {
            auto n = parseNumber(textOf(v));
            if (!n) {
                conversionError(ctx, textOf(v), "int");
                return false;
            }
            out = n->isInt ? n->i : static_cast<int64_t>(std::trunc(n->d));
            return true;
        }
    }
}

// dateadd(part, n, d): months and years keep the day where the month has it, else its last day.
void dateaddFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    std::string_view part = textOf(argv[0]);
    int64_t n;
    Stamp st;
    if (!countArg(ctx, argv[1], n) || !stampArg(ctx, argv[2], st)) return;
    if (part == "year" || part == "month") {
        if (part == "year") n *= 12;
        if (std::llabs(n) > 12 * 10000)
            return sqlite3_result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.", -1);
        st.day = Date::fromDayNumber(st.day).addMonths(static_cast<int>(n)).dayNumber();
    } else {
        int64_t unit = part == "day" ? 86400 : part == "hour" ? 3600 : part == "minute" ? 60 : 1;
        int64_t total = st.day * 86400 + st.secs + n * unit;
        st.day = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
        st.secs = total - st.day * 86400;
    }
    Date d = Date::fromDayNumber(st.day);
    if (d.year() < 1753 || d.year() > 9999)
        return sqlite3_result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.", -1);
    resultStamp(ctx, st);
}

// datediff(part, a, b): the number of part boundaries crossed from a to b (the server's rule: from
// 31 December to 1 January is one year).
void datediffFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    std::string_view part = textOf(argv[0]);
    Stamp a, b;
    if (!stampArg(ctx, argv[1], a) || !stampArg(ctx, argv[2], b)) return;
    Date da = Date::fromDayNumber(a.day), db = Date::fromDayNumber(b.day);
    int64_t r;
    if (part == "year")
        r = db.year() - da.year();
    else if (part == "month")
        r = (db.year() - da.year()) * 12 + (db.month() - da.month());
    else if (part == "day")
        r = b.day - a.day;
    else if (part == "hour")
        r = (b.day * 24 + b.secs / 3600) - (a.day * 24 + a.secs / 3600);
    else if (part == "minute")
        r = (b.day * 1440 + b.secs / 60) - (a.day * 1440 + a.secs / 60);
    else
        r = (b.day * 86400 + b.secs) - (a.day * 86400 + a.secs);
    sqlite3_result_int64(ctx, r);
}

void datepartFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    std::string_view part = textOf(argv[0]);
    Stamp st;
    if (!stampArg(ctx, argv[1], st)) return;
    Date d = Date::fromDayNumber(st.day);
    int64_t r = part == "year"     ? d.year()
                : part == "month"  ? d.month()
                : part == "day"    ? d.day()
                : part == "hour"   ? st.secs / 3600
                : part == "minute" ? st.secs / 60 % 60
                                   : st.secs % 60;
    sqlite3_result_int64(ctx, r);
}

// right(s, n): the last n characters (UTF-8 aware); n < 0 fails as on the server.
void rightFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    int64_t n;
    if (!countArg(ctx, argv[1], n)) return;
    if (n < 0) return sqlite3_result_error(ctx, "Invalid length parameter passed to the right function.", -1);
    std::string_view s = textOf(argv[0]);
    size_t pos = s.size();
    for (int64_t k = 0; k < n && pos > 0; ++k) {
        --pos;
        while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
    }
    sqlite3_result_text(ctx, s.data() + pos, static_cast<int>(s.size() - pos), SQLITE_TRANSIENT);
}

void destroyClock(void* p) {
    delete static_cast<std::function<DateTime()>*>(p);
}

}  // namespace

bool registerSqliteFunctions(sqlite3* db, std::function<vt::DateTime()> clock) {
    constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    constexpr int kClock = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct F {
        const char* name;
        int args;
        Fn fn;
    };
    static constexpr F kFunctions[] = {
        {"vt_add", 2, addFn},           {"vt_int", 1, intFn},           {"vt_decimal", 2, decimalFn},
        {"vt_datetime", 1, datetimeFn}, {"vt_datekey", 1, datekeyFn},   {"vt_dateadd", 3, dateaddFn},
        {"vt_datediff", 3, datediffFn}, {"vt_datepart", 2, datepartFn}, {"vt_right", 2, rightFn}};
    bool ok = true;
    for (const F& f : kFunctions)
        ok = sqlite3_create_function_v2(db, f.name, f.args, kPure, nullptr, f.fn, nullptr, nullptr,
                                        nullptr) == SQLITE_OK &&
             ok;
    static const char kMinus = '-', kTimes = '*';
    ok = sqlite3_create_function_v2(db, "vt_sub", 2, kPure, const_cast<char*>(&kMinus), subMulFn, nullptr,
                                    nullptr, nullptr) == SQLITE_OK &&
         ok;
    ok = sqlite3_create_function_v2(db, "vt_mul", 2, kPure, const_cast<char*>(&kTimes), subMulFn, nullptr,
                                    nullptr, nullptr) == SQLITE_OK &&
         ok;
    // sum() and avg() replace SQLite's own (an application's function of a built-in name wins).
    ok = sqlite3_create_window_function(db, "sum", 1, kPure, nullptr, totalAdd, sumResult, sumResult,
                                        totalRemove, nullptr) == SQLITE_OK &&
         ok;
    ok = sqlite3_create_window_function(db, "avg", 1, kPure, nullptr, totalAdd, avgResult, avgResult,
                                        totalRemove, nullptr) == SQLITE_OK &&
         ok;
    ok = sqlite3_create_function_v2(db, "getdate", 0, kClock, new std::function<DateTime()>(clock), getdateFn,
                                    nullptr, nullptr, destroyClock) == SQLITE_OK &&
         ok;
    ok = sqlite3_create_function_v2(db, "today", 0, kClock, new std::function<DateTime()>(std::move(clock)),
                                    todayFn, nullptr, nullptr, destroyClock) == SQLITE_OK &&
         ok;
    return ok;
}

}  // namespace vt::sql
