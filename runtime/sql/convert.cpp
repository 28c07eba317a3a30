// Conversions between what the databases hand back and the script's typed variables, shared by both
// back-ends: declared column types, cells into variables (the hot path of every FETCH and list), and the
// text forms of dates and times that both back-ends exchange.
#include "sql/convert.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "sql/backend.h"
#include "text/text.h"

namespace vt::sql {
namespace {

bool contains(const std::string& s, std::string_view what) {
    return s.find(what) != std::string::npos;
}

// Reads "(n)" or "(p,s)" after the type name: n / p into first, s into second.
void readSize(const std::string& decl, int& first, int& second) {
    size_t open = decl.find('(');
    if (open == std::string::npos) return;
    const char* p = decl.data() + open + 1;
    const char* end = decl.data() + decl.size();
    while (p < end && *p == ' ') ++p;
    auto r = std::from_chars(p, end, first);
    p = r.ptr;
    while (p < end && *p == ' ') ++p;
    if (p < end && *p == ',') {
        ++p;
        while (p < end && *p == ' ') ++p;
        std::from_chars(p, end, second);
    }
}

// Fixed-width unsigned digits; false when any is not a digit.
inline bool digits(const char* p, int n, int& out) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        unsigned d = static_cast<unsigned char>(p[i]) - '0';
        if (d > 9) return false;
        v = v * 10 + static_cast<int>(d);
    }
    out = v;
    return true;
}

bool textToBool(std::string_view s) {
    if (s.empty()) return false;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s.front())));
    if (c == 't' || c == 'y') return true;
    if (c == 'f' || c == 'n') return false;
    return Dec(s).sign() != 0;
}

int64_t textToInt64(std::string_view s) {
    int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return v;
    return Dec(s).toLongLong();
}

double textToDouble(std::string_view s) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return v;
    return Double(s);
}

Decimal textToDecimal(std::string_view s) {
    if (auto d = Decimal::parse(s)) return *d;
    return Dec(s);
}

std::string realToText(double d) {
    return String(Value(d));
}

template <typename Int>
void assignInteger(const Cell& c, Int* out) {
    switch (c.kind) {
        case Cell::Kind::Null:
            *out = 0;
            break;
        case Cell::Kind::Integer:
            *out = static_cast<Int>(c.i);
            break;
        case Cell::Kind::Real:
            *out = static_cast<Int>(static_cast<int64_t>(std::trunc(c.d)));
            break;
        case Cell::Kind::Text:
        case Cell::Kind::Blob:
            *out = static_cast<Int>(textToInt64(c.s));
            break;
    }
}

template <typename Float>
void assignFloat(const Cell& c, Float* out) {
    switch (c.kind) {
        case Cell::Kind::Null:
            *out = 0;
            break;
        case Cell::Kind::Integer:
            *out = static_cast<Float>(c.i);
            break;
        case Cell::Kind::Real:
            *out = static_cast<Float>(c.d);
            break;
        case Cell::Kind::Text:
        case Cell::Kind::Blob:
            *out = static_cast<Float>(textToDouble(c.s));
            break;
    }
}

}  // namespace

ColumnInfo columnInfoFromDeclared(std::string_view name, std::string_view declared) {
    ColumnInfo info;
    info.name = std::string(name);
    if (declared.empty()) return info;
    std::string d = Upper(declared);
    int first = 0, second = 0;
    readSize(d, first, second);
    // Order matters: "DATETIME" before "DATE"/"TIME", "BIGINT"/"SMALLINT" before "INT", "CHAR" names text.
    if (contains(d, "CHAR") || contains(d, "TEXT") || contains(d, "CLOB")) {
        info.type = Type::String;
        info.length = first;
    } else if (contains(d, "DATETIME") || contains(d, "TIMESTAMP")) {
        info.type = Type::DateTime;
    } else if (contains(d, "DATE")) {
        info.type = Type::Date;
    } else if (contains(d, "TIME")) {
        info.type = Type::Time;
    } else if (contains(d, "BIGINT") || contains(d, "INT8")) {
        info.type = Type::LongLong;
    } else if (contains(d, "SMALLINT") || contains(d, "TINYINT") || contains(d, "INT2")) {
        info.type = Type::Integer;
    } else if (contains(d, "INT")) {
        info.type = Type::Long;
    } else if (contains(d, "DEC") || contains(d, "NUMERIC") || contains(d, "MONEY")) {
        info.type = Type::Decimal;
        info.scale = second;
    } else if (contains(d, "DOUB") || contains(d, "FLOAT")) {
        info.type = Type::Double;
    } else if (contains(d, "REAL")) {
        info.type = Type::Real;
    } else if (contains(d, "BOOL") || d == "BIT") {
        info.type = Type::Boolean;
    } else if (contains(d, "BLOB") || contains(d, "BINARY") || contains(d, "IMAGE") || contains(d, "BYTEA")) {
        info.type = Type::Blob;
    }
    return info;
}

namespace {

// The fields of "yyyy-mm-dd[ hh:mm[:ss[.ffffff]]]" (or with 'T' between date and time), checked only for
// being digits where digits belong.
struct DateTimeFields {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, us = 0;
};

[[gnu::always_inline]] inline bool readDateTimeFields(std::string_view s, DateTimeFields& f) {
    if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !digits(s.data(), 4, f.y) ||
        !digits(s.data() + 5, 2, f.mo) || !digits(s.data() + 8, 2, f.d))
        return false;
    if (s.size() >= 19 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' && s[16] == ':') {
        if (!digits(s.data() + 11, 2, f.h) || !digits(s.data() + 14, 2, f.mi) ||
            !digits(s.data() + 17, 2, f.sec))
            return false;
        if (s.size() > 20 && s[19] == '.') {
            int scale = 100000;
            for (size_t i = 20; i < s.size() && scale > 0; ++i, scale /= 10) {
                unsigned dig = static_cast<unsigned char>(s[i]) - '0';
                if (dig > 9) break;
                f.us += static_cast<int>(dig) * scale;
            }
        }
    } else if (s.size() >= 16 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':') {
        if (!digits(s.data() + 11, 2, f.h) || !digits(s.data() + 14, 2, f.mi)) return false;
    }
    return true;
}

}  // namespace

bool parseDateTimeText(std::string_view s, DateTime& out) {
    DateTimeFields f;
    if (!readDateTimeFields(s, f)) return false;
    auto date = Date::make(f.y, f.mo, f.d);
    auto time = Time::make(f.h, f.mi, f.sec, f.us);
    if (!date || !time) return false;
    out = DateTime(*date, *time);
    return true;
}

namespace {

// The day number of the first of a month and the month's length, remembered per thread for the last months
// seen: the dates of a list mostly fall in a few months, so most dates cost no calendar arithmetic.
struct MonthStart {
    int key = -1;  // year * 12 + month - 1
    int length = 0;
    int64_t first = 0;
};

const MonthStart& monthStart(int year, int month) {
    thread_local MonthStart cache[64];
    const int key = year * 12 + month - 1;
    MonthStart& m = cache[key & 63];
    if (m.key != key) {
        m.key = key;
        m.length = Date::daysInMonth(year, month);
        m.first = Date::make(year, month, 1)->dayNumber();
    }
    return m;
}

}  // namespace

bool parseDateTimeNumbers(std::string_view s, int64_t& day, int64_t& micros) {
    DateTimeFields f;
    if (!readDateTimeFields(s, f)) return false;
    // The ranges Date::make and Time::make accept (the digits are never negative).
    if (f.y < 1 || f.mo < 1 || f.mo > 12 || f.d < 1 || f.h > 23 || f.mi > 59 || f.sec > 59) return false;
    const MonthStart& m = monthStart(f.y, f.mo);
    if (f.d > m.length) return false;
    day = m.first + f.d - 1;
    micros = ((f.h * 60LL + f.mi) * 60 + f.sec) * 1'000'000 + f.us;
    return true;
}

bool parseTimeText(std::string_view s, Time& out) {
    if (s.size() >= 19 && s[4] == '-') s.remove_prefix(11);  // a datetime: its time part
    int h, mi, sec = 0, us = 0;
    if (s.size() < 5 || s[2] != ':' || !digits(s.data(), 2, h) || !digits(s.data() + 3, 2, mi)) return false;
    if (s.size() >= 8 && s[5] == ':' && !digits(s.data() + 6, 2, sec)) return false;
    if (s.size() > 9 && s[8] == '.') {
        int scale = 100000;
        for (size_t i = 9; i < s.size() && scale > 0; ++i, scale /= 10) {
            unsigned dig = static_cast<unsigned char>(s[i]) - '0';
            if (dig > 9) break;
            us += static_cast<int>(dig) * scale;
        }
    }
    auto t = Time::make(h, mi, sec, us);
    if (!t) return false;
    out = *t;
    return true;
}

std::string dateTimeText(const DateTime& dt) {
    char buf[32];
    Date d = dt.date();
    Time t = dt.time();
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                          t.hour(), t.minute(), t.second());
    return std::string(buf, static_cast<size_t>(n));
}

namespace {

// 10^n for the places a REAL keeps, 0 to 15: each exact as a double.
constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A finite REAL with 1e-15 <= |v| < 1e15 rounded to 15 significant digits: the mantissa and its places,
// trailing zeros not yet dropped.
void roundReal(double v, int64_t& m, int& places) {
    const double a = std::fabs(v);
    // Digits before the point decide how many places keep 15 significant digits.
    int before = 0;
    for (double p = 1; a >= p && before < 15; p *= 10) ++before;
    places = 15 - before;
    m = std::llround(v * kPow10[places]);
}

}  // namespace

Decimal decimalFromReal(double v) {
    if (!std::isfinite(v)) return Decimal();
    double a = std::fabs(v);
    if (a >= 1e15) return Decimal::fromDouble(v, 0);
    if (a < 1e-15) return Decimal();
    int64_t m;
    int places;
    roundReal(v, m, places);
    while (places > 0 && m % 10 == 0) {
        m /= 10;
        --places;
    }
    return Decimal::fromParts(m, places);
}

bool scaledFromReal(double v, int scale, int64_t& mantissa) {
    // The usual amount: the double nearest to m / 10^scale for an m of at most 15 digits (what a whole
    // number of cents is stored as). Such a double read to 15 significant digits is m / 10^scale itself, so
    // m is the mantissa; the division, exact in its operands and rounded once, tells whether v is one.
    if (scale >= 0 && scale <= 15) {
        const double t = v * kPow10[scale];
        if (std::fabs(t) < 1e15) {
            const auto m = static_cast<int64_t>(t < 0 ? t - 0.5 : t + 0.5);
            if (static_cast<double>(m) / kPow10[scale] == v) {
                mantissa = m;
                return true;
            }
        }
    }
    if (scale < 0 || !std::isfinite(v) || std::fabs(v) >= 1e15) return false;
    if (std::fabs(v) < 1e-15) {
        mantissa = 0;
        return true;
    }
    int64_t m;
    int places;
    roundReal(v, m, places);
    if (places > scale) {
        // Fits the scale only when every place beyond it is a trailing zero. |m| <= 10^15 and the power of
        // ten are exact doubles, so where they divide, the double quotient is the whole one; the product
        // tells whether they do, without an integer division (the slowest step of a cell).
        static constexpr auto kTens = [] {
            std::array<int64_t, 16> t{};
            int64_t p = 1;
            for (int64_t& x : t) x = std::exchange(p, p * 10);
            return t;
        }();
        const int64_t tens = kTens[places - scale];
        const auto quotient = static_cast<int64_t>(static_cast<double>(m) / static_cast<double>(tens));
        if (quotient * tens != m) return false;
        m = quotient;
        places = scale;
    }
    __int128 wide = m;
    for (; places < scale; ++places) {
        wide *= 10;
        if (wide > INT64_MAX || wide < INT64_MIN) return false;
    }
    mantissa = static_cast<int64_t>(wide);
    return true;
}

namespace {

// The day of a text in the stored date-time form.
bool parseDateText(std::string_view s, Date& out) {
    DateTime dt;
    if (!parseDateTimeText(s, dt)) return false;
    out = dt.date();
    return true;
}

// A day, a time of day or a moment from a cell: a text in the stored form `parse` reads, else as `read`
// takes the text; a cell that is no text gives the empty value.
template <typename Moment>
void assignMoment(const Cell& c, Moment* out, bool (*parse)(std::string_view, Moment&),
                  Moment (*read)(std::string_view)) {
    if (c.kind != Cell::Kind::Text) {
        *out = Moment();
        return;
    }
    Moment parsed;
    *out = parse(c.s, parsed) ? parsed : read(c.s);
}

}  // namespace

void assignCell(const Cell& c, Type declared, const Into& into) {
    using K = Cell::Kind;
    switch (into.index()) {
        case 0: {  // std::string*
            std::string* out = std::get<0>(into);
            switch (c.kind) {
                case K::Null:
                    out->clear();
                    break;
                case K::Integer: {
                    char buf[24];
                    auto r = std::to_chars(buf, buf + sizeof buf, c.i);
                    out->assign(buf, r.ptr);
                    break;
                }
                case K::Real:
                    *out = realToText(c.d);
                    break;
                case K::Text:
                case K::Blob:
                    out->assign(c.s.data(), c.s.size());
                    break;
            }
            break;
        }
        case 1: {  // bool*
            bool* out = std::get<1>(into);
            switch (c.kind) {
                case K::Null:
                    *out = false;
                    break;
                case K::Integer:
                    *out = c.i != 0;
                    break;
                case K::Real:
                    *out = c.d != 0;
                    break;
                case K::Text:
                case K::Blob:
                    *out = textToBool(c.s);
                    break;
            }
            break;
        }
        case 2:
            assignInteger(c, std::get<2>(into));
            break;
        case 3:
            assignInteger(c, std::get<3>(into));
            break;
        case 4:
            assignInteger(c, std::get<4>(into));
            break;
        case 5:
            assignFloat(c, std::get<5>(into));
            break;
        case 6:
            assignFloat(c, std::get<6>(into));
            break;
        case 7: {  // Decimal*
            Decimal* out = std::get<7>(into);
            switch (c.kind) {
                case K::Null:
                    *out = Decimal();
                    break;
                case K::Integer:
                    *out = Decimal(static_cast<long long>(c.i));
                    break;
                case K::Real:
                    *out = decimalFromReal(c.d);
                    break;
                case K::Text:
                case K::Blob:
                    *out = textToDecimal(c.s);
                    break;
            }
            break;
        }
        case 8:
            assignMoment(c, std::get<8>(into), parseDateText, ToDate);
            break;
        case 9:
            assignMoment(c, std::get<9>(into), parseTimeText, ToTime);
            break;
        case 10:
            assignMoment(c, std::get<10>(into), parseDateTimeText, ToDateTime);
            break;
        case 11: {  // Value*
            Value* out = std::get<11>(into);
            if (out->type() == Type::Any) {
                cellToValue(c, declared, *out);
            } else if (c.kind == K::Null) {
                out->setNull();
            } else {
                Value v;
                cellToValue(c, out->type(), v);
                out->assign(v);
            }
            break;
        }
        default:
            break;
    }
}

void cellToValue(const Cell& c, Type t, Value& out) {
    using K = Cell::Kind;
    if (c.kind == K::Null) {
        out = Value::null(t);
        return;
    }
    if (t == Type::Any) {
        switch (c.kind) {
            case K::Integer:
                t = Type::LongLong;
                break;
            case K::Real:
                t = Type::Double;
                break;
            case K::Blob:
                t = Type::Blob;
                break;
            default:
                t = Type::String;
                break;
        }
    }
    switch (t) {
        case Type::String: {
            std::string s;
            assignCell(c, t, Into(&s));
            out = Value(std::move(s));
            break;
        }
        case Type::Boolean: {
            bool b = false;
            assignCell(c, t, Into(&b));
            out = Value(b);
            break;
        }
        case Type::Real:
        case Type::Double: {
            double d = 0;
            assignCell(c, t, Into(&d));
            out = t == Type::Real ? Value::ofReal(static_cast<float>(d)) : Value(d);
            break;
        }
        case Type::Decimal: {
            Decimal d;
            assignCell(c, t, Into(&d));
            out = Value(d);
            break;
        }
        case Type::Date: {
            Date d;
            assignCell(c, t, Into(&d));
            out = Value(d);
            break;
        }
        case Type::Time: {
            Time v;
            assignCell(c, t, Into(&v));
            out = Value(v);
            break;
        }
        case Type::DateTime: {
            DateTime v;
            assignCell(c, t, Into(&v));
            out = Value(v);
            break;
        }
        case Type::Blob:
            out = Value(Blob(c.s.begin(), c.s.end()));
            break;
        default: {  // the integer types: through assign() so each wraps to its width
            Value wide;
            if (c.kind == K::Text || c.kind == K::Blob)
                wide = Value(std::string(c.s));
            else if (c.kind == K::Real)
                wide = Value(c.d);
            else
                wide = Value(static_cast<long long>(c.i));
            out = Value::null(t);
            out.assign(wide);
            break;
        }
    }
}

}  // namespace vt::sql

namespace vt {

long Statement::readRows(size_t columns, RowSink& sink, DbError& err) {
    std::vector<Cell> cells;
    return sql::readRowsWith(
        columns, cells, sink, [&](int i, Cell& c) { c = cell(i); }, [&] { return next(err); });
}

}  // namespace vt
