// The part of a filter the database evaluates. The database reads the rows through an index and hands
// over only those that may pass; the filter then decides on them as it decides on any row. So a condition
// here must never drop a row the filter keeps, and may keep rows it drops: text compares without case in
// the database (and orders otherwise), so text goes there only as "=", IN and LIKE. An embedded database
// keeps what another program wrote in the form it wrote it (a day as "2024/2/29", 5.4 in a whole-number
// column) where the program reads it as the column's type, so there the bounds leave room for those forms:
// a day column's texts out of the program's form are let through beside the days' bounds, in the AND the
// bounds stand in, through an index of their own (sql/stored_day.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "expression/program.h"
#include "sql/stored_day.h"
#include "text/text.h"

namespace vt {

namespace {

bool wholeNumberType(Type t) {
    return t == Type::Integer || t == Type::UInt || t == Type::Long || t == Type::ULong ||
           t == Type::LongLong;
}

Op mirrored(Op op) {
    switch (op) {
        case Op::Lt:
            return Op::Gt;
        case Op::Le:
            return Op::Ge;
        case Op::Gt:
            return Op::Lt;
        case Op::Ge:
            return Op::Le;
        default:
            return op;
    }
}

const char* sqlOperator(Op op) {
    switch (op) {
        case Op::Eq:
            return " = ";
        case Op::Ne:
            return " <> ";
        case Op::Lt:
            return " < ";
        case Op::Le:
            return " <= ";
        case Op::Gt:
            return " > ";
        default:
            return " >= ";
    }
}

// A day written as the filter dialogs write it, "yyyy-mm-dd".
std::optional<Date> dayOf(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    auto num = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    return Date::make(num(0, 4), num(5, 2), num(8, 2));
}

std::string dayText(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year(d), Month(d), Day(d));
    return buf;
}

class Writer {
  public:
    Writer(const ExpressionProgram& p, const ExpressionContext& ctx,
           const std::function<std::string(int)>& column, bool storedAsWritten,
           const std::function<std::optional<PieceIndex>(int)>& pieces,
           const std::function<bool(int)>& computed, const std::function<std::string(int)>& aboveNothing)
        : p_(p),
          ctx_(ctx),
          column_(column),
          pieces_(pieces),
          computed_(computed),
          aboveNothing_(aboveNothing),
          asWritten_(storedAsWritten) {}

    // A condition the database decides, and the day columns whose texts out of the program's form are let
    // through beside it (joined by OR): kept apart while they climb the ANDs and ORs, so that an AND of
    // the bounds of one column (a month) lets them through once, beside the whole range.
    struct Part {
        std::string sql;
        std::vector<int> odd;  // sorted, each once
        // On the embedded database, a part that is the bounds of one day column alone (`day` >= 0): the
        // far edges of the calendar it still lacks, so that the planner reads a range bounded on both
        // sides, written where the part meets anything else. An AND of a lower and an upper bound of the
        // column needs none: an edge there would be one more bound the planner may choose instead of the
        // day's own (it cannot weigh the host variables).
        int day = -1;
        std::string lowEdge{}, highEdge{};
    };

    // The part with its edges written into it.
    static Part settled(Part p) {
        for (const std::string* edge : {&p.lowEdge, &p.highEdge})
            if (!edge->empty()) p.sql = "(" + p.sql + " AND " + *edge + ")";
        p.lowEdge.clear();
        p.highEdge.clear();
        p.day = -1;
        return p;
    }

    // The part written out: its condition OR the odd texts of its day columns.
    std::string whole(const Part& part) const {
        const Part p = settled(part);
        if (p.odd.empty()) return p.sql;
        std::string out = "(" + p.sql;
        for (int column : p.odd) out += " OR " + sql::sqliteOddDay(column_(column));
        return out + ")";
    }

    std::optional<Part> condition(int ni) {
        const Node& n = p_.nodes[ni];
        switch (n.op) {
            case Op::And: {
                std::optional<Part> a = condition(n.a), b = condition(n.b);
                if (!a || !b) return a ? a : b;
                // (A OR odd) AND (B OR odd) is (A AND B) OR odd; the odd texts of other columns stay in
                // the AND they belong to, where its other terms (a plate) narrow them too.
                if (a->day >= 0 && a->day == b->day)
                    return Part{"(" + a->sql + " AND " + b->sql + ")", a->odd, a->day,
                                a->lowEdge.empty() || b->lowEdge.empty() ? "" : a->lowEdge,
                                a->highEdge.empty() || b->highEdge.empty() ? "" : a->highEdge};
                if (a->odd == b->odd) {
                    const Part x = settled(*a), y = settled(*b);
                    return Part{"(" + x.sql + " AND " + y.sql + ")", a->odd};
                }
                return Part{"(" + whole(*a) + " AND " + whole(*b) + ")", {}};
            }
            case Op::Or: {
                const size_t held = params.size();
                std::optional<Part> a = condition(n.a);
                std::optional<Part> b = a ? condition(n.b) : std::nullopt;
                if (!b) {
                    params.resize(held);
                    return std::nullopt;
                }
                std::vector<int> odd = a->odd;
                for (int column : b->odd)
                    if (std::find(odd.begin(), odd.end(), column) == odd.end()) odd.push_back(column);
                std::sort(odd.begin(), odd.end());
                return Part{"(" + settled(*a).sql + " OR " + settled(*b).sql + ")", odd};
            }
            case Op::IsNull:
            case Op::IsNotNull: {
                std::string c = columnOf(n.a);
                if (c.empty()) return std::nullopt;
                return Part{c + (n.op == Op::IsNull ? " IS NULL" : " IS NOT NULL"), {}};
            }
            case Op::Eq:
            case Op::Ne:
            case Op::Lt:
            case Op::Le:
            case Op::Gt:
            case Op::Ge:
                if (auto c = compare(n.op, n.a, n.b)) return c;
                return compare(mirrored(n.op), n.b, n.a);
            case Op::Like:
                return plain(like(n));
            case Op::In:
                return plain(in(n));
            default:
                return std::nullopt;
        }
    }

    std::vector<Value> params;

  private:
    static std::optional<Part> plain(std::optional<std::string> sql) {
        if (!sql) return std::nullopt;
        return Part{std::move(*sql), {}};
    }

    std::string host(Value v) {
        params.push_back(std::move(v));
        return ":vt_filter" + std::to_string(params.size());
    }

    // The database's name of a column node; empty for anything else.
    std::string columnOf(int ni) const {
        const Node& n = p_.nodes[ni];
        if (n.op != Op::Column || n.column < 0) return {};
        return column_(n.column);
    }

    // A whole number the literal node (or its negation) holds.
    std::optional<int64_t> wholeNumber(int ni) const {
        const Node& n = p_.nodes[ni];
        if (n.op == Op::Neg && n.a >= 0) {
            std::optional<int64_t> v = wholeNumber(n.a);
            if (v && *v != INT64_MIN) return -*v;
            return std::nullopt;
        }
        if (n.op != Op::Literal) return std::nullopt;
        if (n.lit.k == Kind::Int) return n.lit.i;
        if (n.lit.k == Kind::Dec && n.lit.dec.truncate(0) == n.lit.dec) return n.lit.dec.toLongLong();
        return std::nullopt;
    }

    // A number the literal node (or its negation) holds.
    std::optional<Decimal> decimal(int ni) const {
        const Node& n = p_.nodes[ni];
        if (n.op == Op::Neg && n.a >= 0) {
            std::optional<Decimal> v = decimal(n.a);
            if (v) return -*v;
            return std::nullopt;
        }
        if (n.op != Op::Literal) return std::nullopt;
        if (n.lit.k == Kind::Int) return Decimal(static_cast<long long>(n.lit.i));
        if (n.lit.k == Kind::Dec) return n.lit.dec;
        return std::nullopt;
    }

    // A whole-number column against a whole number. Where a stored value may be a fraction that the list
    // reads as a whole number (5.4 read as 5), the bounds take in every value within one of the number.
    std::string wholeCompare(Op op, const std::string& c, int64_t v) {
        auto bound = [&](int64_t n) { return host(Value(static_cast<long long>(n))); };
        if (!asWritten_ || v == INT64_MIN || v == INT64_MAX) return c + sqlOperator(op) + bound(v);
        switch (op) {
            case Op::Eq: {
                std::string lower = c + " > " + bound(v - 1);
                return "(" + lower + " AND " + c + " < " + bound(v + 1) + ")";
            }
            case Op::Le:
                return c + " < " + bound(v + 1);
            case Op::Ge:
                return c + " > " + bound(v - 1);
            default:  // <, > and <> already take in such values
                return c + sqlOperator(op) + bound(v);
        }
    }

    // An amount on the embedded database. There an amount is a binary fraction, and one the select
    // computes is not rounded to its places: the list reads it as the decimal of 15 digits it stands for,
    // so the bounds leave room for the difference. A value stored exactly at the amount is the amount
    // itself where it has no more than 15 digits: a bound of "<" or ">" keeps it out, so that the many rows
    // at a standard fee are not read to be dropped again. A text or a blob another program stored sorts
    // after every number; the list reads it as a number of its own (an empty text as 0), so every one is
    // let through. Each range is bounded on both sides, or weighed as the few rows those values are, so
    // that the planner reads the amounts' index rather than the list's order.
    std::string storedAmount(Op op, const std::string& c, const Decimal& v) {
        const double x = v.toDouble(), room = std::max(1.0, std::fabs(x)) * 1e-12;
        const bool exact = significantDigits(v) <= 15;
        auto range = [&](const char* from, Value low, const char* to, Value high) {
            std::string lower = c + from + host(std::move(low));
            return "(" + lower + " AND " + c + to + host(std::move(high)) + ")";
        };
        const Value amount(v), numbersEnd{std::string()}, numbersStart(-HUGE_VAL);
        std::string bound;
        switch (op) {
            case Op::Eq:
                bound = range(" > ", Value(x - room), " < ", Value(x + room));
                break;
            case Op::Ne:
                bound = c + " <> " + host(amount);
                break;
            case Op::Lt:
                bound = exact ? range(" >= ", numbersStart, " < ", amount) + " OR " +
                                    range(" > ", amount, " < ", Value(x + room))
                              : range(" >= ", numbersStart, " < ", Value(x + room));
                break;
            case Op::Le:
                bound = range(" >= ", numbersStart, " < ", Value(x + room));
                break;
            case Op::Gt:
                bound = exact ? range(" > ", Value(x - room), " < ", amount) + " OR " +
                                    range(" > ", amount, " < ", numbersEnd)
                              : range(" > ", Value(x - room), " < ", numbersEnd);
                break;
            default:
                bound = range(" > ", Value(x - room), " < ", numbersEnd);
                break;
        }
        const std::string others = "likelihood(" + c + " >= " + host(numbersEnd) + ", 0.001)";
        return "(" + bound + " OR " + others + ")";
    }

    // An amount the database computes for each row, compared from above or below: the same rows as for a
    // stored amount, the room and the exact amount left out alike, but named as few times as that takes
    // (a text or a blob sorts above every number, and so passes a bound from below): each naming computes
    // it again, and no index holds it to read the bounds by.
    std::string computedAmount(Op op, const std::string& c, const Decimal& v) {
        const double x = v.toDouble(), room = std::max(1.0, std::fabs(x)) * 1e-12;
        const bool exact = significantDigits(v) <= 15;
        auto texts = [&] { return c + " >= " + host(Value(std::string())); };
        switch (op) {
            case Op::Gt:
                return exact ? "(" + c + " > " + host(Value(x - room)) + " AND " + c + " <> " +
                                   host(Value(v)) + ")"
                             : c + " > " + host(Value(x - room));
            case Op::Ge:
                return c + " > " + host(Value(x - room));
            case Op::Lt:
                if (exact) {
                    const std::string below = c + " < " + host(Value(x + room));
                    return "((" + below + " OR " + texts() + ") AND " + c + " <> " + host(Value(v)) + ")";
                }
                [[fallthrough]];
            default:
                return "(" + c + " < " + host(Value(x + room)) + " OR " + texts() + ")";
        }
    }

    // The digits of an amount without the zeros that end its fraction.
    static int significantDigits(const Decimal& v) {
        __int128 m = v.normalized().mantissa();
        if (m < 0) m = -m;
        int digits = 0;
        for (; m != 0; m /= 10) ++digits;
        return digits;
    }

    const std::string* text(int ni) const {
        const Node& n = p_.nodes[ni];
        return n.op == Op::Literal && n.lit.k == Kind::Text ? &n.text : nullptr;
    }

    // `left op right` with the column on the left.
    std::optional<Part> compare(Op op, int left, int right) {
        const Node& l = p_.nodes[left];
        if (l.op == Op::Call && l.fn == Fn::String) return day(op, l, right);
        return plain(compareColumn(op, left, right));
    }

    std::optional<std::string> compareColumn(Op op, int left, int right) {
        const Node& l = p_.nodes[left];
        std::string c = columnOf(left);
        if (c.empty()) return std::nullopt;
        const Type type = ctx_.columnType(l.column);
        if (wholeNumberType(type)) {
            std::optional<int64_t> v = wholeNumber(right);
            if (!v) return std::nullopt;
            return wholeCompare(op, c, *v);
        }
        if (type == Type::Decimal) {
            // Amounts are held at their column's places in the database as in the list, so they compare
            // there as here.
            std::optional<Decimal> v = decimal(right);
            if (!v) return std::nullopt;
            if (!asWritten_) return c + sqlOperator(op) + host(Value(*v));
            if (computed_ && computed_(l.column) && op != Op::Eq && op != Op::Ne) {
                std::string bound = computedAmount(op, c, *v);
                // Only amounts above nothing pass: the rows that may hold one are asked for as well.
                const bool positive = (op == Op::Gt && v->sign() >= 0) || (op == Op::Ge && v->sign() > 0);
                if (const std::string owing = positive && aboveNothing_ ? aboveNothing_(l.column) : "";
                    !owing.empty())
                    bound = "(" + bound + " AND " + owing + ")";
                return bound;
            }
            return storedAmount(op, c, *v);
        }
        if (type == Type::String && op == Op::Eq) {
            const std::string* t = text(right);
            if (!t) return std::nullopt;
            return c + " = " + host(Value(*t));
        }
        return std::nullopt;
    }

    // String(date column, 'yyyy-mm-dd') against a day: the column's day against that day, as bounds on the
    // column itself, which its index serves.
    struct DayAtom {
        int column;
        Date day;
    };
    // The column and the day of String(date column, 'yyyy-mm-dd') compared with a day's text.
    std::optional<DayAtom> dayAtom(const Node& call, int right) const {
        if (call.op != Op::Call || call.fn != Fn::String || call.args.size() != 2) return std::nullopt;
        const Node& col = p_.nodes[call.args[0]];
        const std::string* format = text(call.args[1]);
        if (col.op != Op::Column || !format || Lower(*format) != "yyyy-mm-dd") return std::nullopt;
        const Type type = ctx_.columnType(col.column);
        if (type != Type::Date && type != Type::DateTime) return std::nullopt;
        const std::string* t = text(right);
        if (column_(col.column).empty() || !t) return std::nullopt;
        std::optional<Date> d = dayOf(*t);
        if (!d) return std::nullopt;
        return DayAtom{col.column, *d};
    }

    std::optional<Part> day(Op op, const Node& call, int right) {
        const std::optional<DayAtom> atom = dayAtom(call, right);
        if (!atom) return std::nullopt;
        const std::string c = column_(atom->column);
        const std::optional<Date> d = atom->day;
        // The bounds go as the day's text: it reads as that day's midnight on both back-ends, whether a
        // value was stored with its time or without. The calendar's last day has no day after it: nothing
        // is later.
        const bool last = Year(*d) == 9999 && Month(*d) == 12 && Day(*d) == 31;
        auto from = [&] { return host(Value(dayText(*d))); };
        auto next = [&] { return host(Value(dayText(d->addDays(1)))); };
        if (asWritten_) {
            // A text another program wrote in a form of its own ("2024/02/29", " 2024-02-29") or one that
            // is no day ("2026-02-30 10:00:00") sorts elsewhere than the day it reads as: every text of
            // the column out of the program's form is let through, and the filter decides on it. The texts
            // in the program's form all begin with a digit: a bound from one side is joined to the edge of
            // the digits on the other ('/' and ':' either side of them, constants no dialect reads as a day
            // or a number), so that the planner reads the range through the days' index and not in the
            // list's order.
            const std::string low = c + " > '/'", high = c + " < ':'";
            auto range = [&](const std::string& lower, const std::string& upper) {
                return "(" + lower + " AND " + upper + ")";
            };
            Part part{"", {atom->column}, atom->column};
            switch (op) {
                case Op::Eq:
                    part.sql = last ? c + " >= " + from() : range(c + " >= " + from(), c + " < " + next());
                    if (last) part.highEdge = high;
                    break;
                case Op::Ne:
                    part.sql = last ? range(low, c + " < " + from())
                                    : "(" + range(low, c + " < " + from()) + " OR " +
                                          range(c + " >= " + next(), high) + ")";
                    part.day = -1;
                    break;
                case Op::Lt:
                    part.sql = c + " < " + from();
                    part.lowEdge = low;
                    break;
                case Op::Le:
                    part.sql = last ? high : c + " < " + next();
                    part.lowEdge = low;
                    break;
                case Op::Gt:
                    part.sql = last ? std::string("1 = 0") : c + " >= " + next();
                    if (!last) part.highEdge = high;
                    break;
                default:
                    part.sql = c + " >= " + from();
                    part.highEdge = high;
                    break;
            }
            return part;
        }
        // The day's own bound, joined to the next day's where there is one.
        auto both = [&](const char* toDay, const char* join, const char* toNext) {
            std::string day = c + toDay + from();
            if (last) return day;
            return "(" + day + join + c + toNext + next() + ")";
        };
        std::string bounds;
        switch (op) {
            case Op::Eq:
                bounds = both(" >= ", " AND ", " < ");
                break;
            case Op::Ne:
                bounds = both(" < ", " OR ", " >= ");
                break;
            case Op::Lt:
                bounds = c + " < " + from();
                break;
            case Op::Le:
                bounds = last ? c + " IS NOT NULL" : c + " < " + next();
                break;
            case Op::Gt:
                bounds = last ? std::string("1 = 0") : c + " >= " + next();
                break;
            default:
                bounds = c + " >= " + from();
                break;
        }
        return Part{bounds, {}};
    }

    std::optional<std::string> like(const Node& n) {
        // A text with its Latin letters' case changed (upper(), lower(), which change nothing else) is
        // matched as the text itself: the database's LIKE takes those letters in any case.
        int subject = n.a;
        if (const Node& s = p_.nodes[n.a];
            s.op == Op::Call && (s.fn == Fn::Upper || s.fn == Fn::Lower) && s.args.size() == 1)
            subject = s.args[0];
        std::string c = columnOf(subject);
        const std::string* pattern = text(n.b);
        if (c.empty() || !pattern || ctx_.columnType(p_.nodes[subject].column) != Type::String)
            return std::nullopt;
        // "_" is one character in both; a backslash escapes the next character to some databases.
        if (pattern->find('\\') != std::string::npos) return std::nullopt;
        std::string like = c + " LIKE " + host(Value(*pattern));
        size_t characters = 0;
        const std::optional<std::string> part = containedPart(*pattern, characters);
        std::optional<PieceIndex> pieces;
        if (part && pieces_) pieces = pieces_(p_.nodes[subject].column);
        if (!pieces) return like;
        if (characters < 3) {
            // Too short for the pieces of three: asked of the pieces of one and two where the database
            // holds them, which find exactly the texts the LIKE finds (each side in lower case), and alone,
            // so that no other index of the column is read with them. Only for a part whose characters keep
            // their number in lower case (Latin letters, digits, Chinese), as each of its pieces must.
            if (pieces->holdsShort.empty() || !lowerKeepsLength(*part)) return like;
            return pieces->holdsShort + "(" + c + ", " + host(Value(*part)) + ")";
        }
        if (pieces->table.empty()) return like;
        // The part goes to the piece table as one string of its query language, its quotes doubled, so
        // that no text typed changes what the query does.
        std::string phrase = "\"";
        for (char ch : *part) phrase += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        phrase += '"';
        return "(" + like + " AND " + c + " IN (SELECT " + pieces->column + " FROM " + pieces->table +
               " WHERE " + pieces->table + " MATCH " + host(Value(phrase)) + "))";
    }

    // Whether every character of a text is one whose lower case is one character: ASCII, and the Chinese,
    // Japanese and Korean blocks with the full-width forms (U+2E80 to U+9FFF, U+F900 to U+FAFF, U+FF00 to
    // U+FFEF), where no case or a one-to-one one.
    static bool lowerKeepsLength(std::string_view text) {
        for (size_t i = 0; i < text.size();) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b < 0x80) {
                ++i;
                continue;
            }
            if ((b & 0xF0) != 0xE0 || i + 2 >= text.size()) return false;
            const char32_t cp =
                char32_t(b & 0x0F) << 12 | char32_t(text[i + 1] & 0x3F) << 6 | char32_t(text[i + 2] & 0x3F);
            if (!((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                  (cp >= 0xFF00 && cp <= 0xFFEF)))
                return false;
            i += 3;
        }
        return true;
    }

    // The part a pattern asks a text to contain ("%A0012%", "%12%"), with no "_" or "%" inside, and its
    // number of characters.
    static std::optional<std::string> containedPart(std::string_view pattern, size_t& characters) {
        if (pattern.size() < 2 || pattern.front() != '%' || pattern.back() != '%') return std::nullopt;
        const size_t b = pattern.find_first_not_of('%');
        if (b == std::string_view::npos) return std::nullopt;
        const std::string_view part = pattern.substr(b, pattern.find_last_not_of('%') - b + 1);
        if (part.find_first_of("%_") != std::string_view::npos) return std::nullopt;
        characters = 0;
        for (unsigned char ch : part) characters += (ch & 0xC0) != 0x80;
        return std::string(part);
    }

    std::optional<std::string> in(const Node& n) {
        std::string c = columnOf(n.a);
        if (c.empty() || n.args.empty()) return std::nullopt;
        const Type type = ctx_.columnType(p_.nodes[n.a].column);
        std::vector<Value> values;
        for (int item : n.args) {
            if (wholeNumberType(type)) {
                std::optional<int64_t> v = wholeNumber(item);
                if (!v) return std::nullopt;
                values.emplace_back(static_cast<long long>(*v));
            } else if (type == Type::String) {
                const std::string* t = text(item);
                if (!t) return std::nullopt;
                values.emplace_back(*t);
            } else {
                return std::nullopt;
            }
        }
        if (asWritten_ && wholeNumberType(type)) {
            std::string out;
            for (const Value& v : values)
                out += (out.empty() ? "(" : " OR ") + wholeCompare(Op::Eq, c, v.toInt64());
            return out + ")";
        }
        std::string out = c + " IN (";
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) out += ", ";
            out += host(std::move(values[i]));
        }
        return out + ")";
    }

    const ExpressionProgram& p_;
    const ExpressionContext& ctx_;
    const std::function<std::string(int)>& column_;
    const std::function<std::optional<PieceIndex>(int)>& pieces_;
    const std::function<bool(int)>& computed_;
    const std::function<std::string(int)>& aboveNothing_;
    const bool asWritten_;
};

}  // namespace

DatabaseCondition databaseCondition(const Expression& filter, const ExpressionContext& context,
                                    const std::function<std::string(int column)>& column,
                                    bool storedAsWritten,
                                    const std::function<std::optional<PieceIndex>(int column)>& pieces,
                                    const std::function<bool(int column)>& computed,
                                    const std::function<std::string(int column)>& aboveNothing) {
    DatabaseCondition out;
    if (!filter.program_ || filter.program_->aggregates || filter.program_->root < 0) return out;
    Writer w(*filter.program_, context, column, storedAsWritten, pieces, computed, aboveNothing);
    const std::optional<Writer::Part> part = w.condition(filter.program_->root);
    if (!part) return out;
    out.sql = w.whole(*part);
    out.params = std::move(w.params);
    return out;
}

}  // namespace vt
