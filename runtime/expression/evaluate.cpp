// Evaluating a parsed expression for one row: operators with the language's null and type rules, LIKE
// matching, the function library, aggregates over all rows, a group or a page (cached per data version,
// so a filter that compares each row with a total computes the total once), and the Expression object
// itself. Text moves as views into cells, literals and per-node buffers, so the common filter shapes
// run without allocating.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>

#include "expression/program.h"
#include "text/invariant.h"
#include "text/text.h"

namespace vt {

// ------------------------------------------------------------------------------------------------------
// Context defaults

bool ExpressionContext::pageRows(long page, long* first, long* last) const {
    // The base context has one page that holds all its rows. For another page number the outputs
    // stay unset, and the false answer becomes the "no page for row" failure of a page aggregate.
    if (page != 1) return false;
    *first = 1;
    *last = rowCount();
    return true;
}

// Without a lookup of its own a context shows the cell's plain text. A row outside 1..rowCount()
// gives an empty text, so value() is not asked for a row that does not exist.
std::string ExpressionContext::lookupDisplay(int column, long row) const {
    if (row < 1 || row > rowCount()) return {};
    return String(value(row, column));
}

namespace {

// ------------------------------------------------------------------------------------------------------
// Conversions between Value and Ev

void fromValue(const Value& v, Ev& out) {
    // The case numbers are the positions of the alternatives in Value's variant, so reordering
    // that variant means changing this switch too; std::get throws when the two disagree. Text is
    // taken as a view of the string inside v, which must therefore outlive the use of out.
    const auto& d = v.data();
    switch (d.index()) {
        case 1:
            out.k = Kind::Text;
            out.s = std::get<std::string>(d);
            break;
        case 2:
            out.k = Kind::Bool;
            out.b = std::get<bool>(d);
            break;
        case 3:
            out.k = Kind::Int;
            out.i = std::get<int64_t>(d);
            break;
        case 4:
            out.k = Kind::Dbl;
            out.d = std::get<double>(d);
            break;
        case 5:
            out.k = Kind::Dec;
            out.dec = std::get<Decimal>(d);
            break;
        case 6:
            out.k = Kind::Date;
            // Dates, times and datetimes share the field dt, with the missing half left at its
            // default. That lets compareEv order a date against a datetime with one comparison.
            out.dt = DateTime(std::get<Date>(d), Time());
            break;
        case 7:
            out.k = Kind::Time;
            out.dt = DateTime(Date(), std::get<Time>(d));
            break;
        case 8:
            out.k = Kind::DateTime;
            out.dt = std::get<DateTime>(d);
            break;
        default:
            out.k = Kind::Null;
            break;  // null and blobs
    }
}

// A typed cell of the context as an evaluation value (text stays a view into the context's storage).
void fromCell(const CellView& c, Ev& out) {
    using K = CellView::Kind;
    switch (c.kind) {
        case K::Null:
            out.k = Kind::Null;
            break;
        case K::Int:
            out.k = Kind::Int;
            out.i = c.i;
            break;
        case K::Double:
            out.k = Kind::Dbl;
            out.d = c.d;
            break;
        case K::Decimal:
            out.k = Kind::Dec;
            out.dec = c.dec;
            break;
        case K::Text:
            out.k = Kind::Text;
            out.s = c.s;
            break;
        case K::Date:
            out.k = Kind::Date;
            out.dt = c.dt;
            break;
        case K::Time:
            out.k = Kind::Time;
            out.dt = c.dt;
            break;
        case K::DateTime:
            out.k = Kind::DateTime;
            out.dt = c.dt;
            break;
    }
}

// The result owns its text, so it stays valid after the node buffers are reused. nullType matters
// only for a null, which then still carries the declared type of the expression.
Value toValue(const Ev& e, Type nullType = Type::Any) {
    switch (e.k) {
        case Kind::Bool:
            return Value(e.b);
        case Kind::Int:
            return Value(static_cast<long long>(e.i));
        case Kind::Dec:
            return Value(e.dec);
        case Kind::Dbl:
            return Value(e.d);
        case Kind::Text:
            return Value(e.s);
        case Kind::Date:
            return Value(e.dt.date());
        case Kind::Time:
            return Value(e.dt.time());
        case Kind::DateTime:
            return Value(e.dt);
        default:
            return Value::null(nullType);
    }
}

// The setters change the kind and the one field that belongs to it; the other fields keep old
// contents. Code must look at k before it reads a payload.
void setNull(Ev& e) {
    e.k = Kind::Null;
}
void setBool(Ev& e, bool b) {
    e.k = Kind::Bool;
    e.b = b;
}
void setInt(Ev& e, int64_t i) {
    e.k = Kind::Int;
    e.i = i;
}
void setDec(Ev& e, const Decimal& d) {
    e.k = Kind::Dec;
    e.dec = d;
}
void setDbl(Ev& e, double d) {
    e.k = Kind::Dbl;
    e.d = d;
}
void setDate(Ev& e, Date d) {
    e.k = Kind::Date;
    e.dt = DateTime(d, Time());
}
void setTime(Ev& e, Time t) {
    e.k = Kind::Time;
    e.dt = DateTime(Date(), t);
}
void setText(Ev& e, std::string_view s) {
    e.k = Kind::Text;
    e.s = s;
}

// Booleans count as numbers in arithmetic and comparison: true + 1 goes down the integer path as 1
// + 1 and gives 2.
bool isNumber(const Ev& e) {
    return isNumericKind(e.k) || e.k == Kind::Bool;
}

// The as... conversions do not report a kind they cannot convert; they answer zero or a default
// value. A null would also come out as 0, so callers settle nulls before they convert.
int64_t asInt(const Ev& e) {
    switch (e.k) {
        case Kind::Bool:
            return e.b ? 1 : 0;
        case Kind::Int:
            return e.i;
        case Kind::Dec:
            return e.dec.toLongLong();
        case Kind::Dbl:
            // A plain cast of a double outside the int64 range is undefined in C++, hence the
            // clamping conversion.
            return clampToInt64(e.d);
        case Kind::Text:
            return Long(e.s);
        default:
            return 0;
    }
}

// Integers beyond 2^53 lose their low digits here, which is why compareEv and arithStep keep pairs
// of integers out of the double path.
double asDbl(const Ev& e) {
    switch (e.k) {
        case Kind::Bool:
            return e.b ? 1 : 0;
        case Kind::Int:
            return static_cast<double>(e.i);
        case Kind::Dec:
            return e.dec.toDouble();
        case Kind::Dbl:
            return e.d;
        case Kind::Text:
            return Double(e.s);
        default:
            return 0;
    }
}

Decimal asDec(const Ev& e) {
    switch (e.k) {
        case Kind::Bool:
            return Decimal(e.b ? 1 : 0);
        case Kind::Int:
            return Decimal(static_cast<long long>(e.i));
        case Kind::Dec:
            return e.dec;
        case Kind::Dbl:
            return Decimal::fromDouble(e.d);
        case Kind::Text:
            return Dec(e.s);
        default:
            return Decimal();
    }
}

// A datetime loses its time of day here. Numbers and plain times hold no date and give the default
// Date; asTime treats dates and numbers the same way.
Date asDate(const Ev& e) {
    switch (e.k) {
        case Kind::Date:
        case Kind::DateTime:
            return e.dt.date();
        case Kind::Text:
            return ToDate(e.s);
        default:
            return Date();
    }
}

Time asTime(const Ev& e) {
    switch (e.k) {
        case Kind::Time:
        case Kind::DateTime:
            return e.dt.time();
        case Kind::Text:
            return ToTime(e.s);
        default:
            return Time();
    }
}

// Text of any value (String() without format); uses `buf` only when the value is not text already.
std::string_view asText(const Ev& e, std::string& buf) {
    // The returned view points either into e's own text or into buf, so buf must live as long as
    // the view and must not serve a second value meanwhile. Call keeps tmp and tmp2 apart for this
    // reason.
    if (e.k == Kind::Text) return e.s;
    buf = String(toValue(e));
    return buf;
}

// ------------------------------------------------------------------------------------------------------
// Comparison

int sign3(int64_t a, int64_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The high bits of the lead byte give the length of the character: 0xE4 & 0xF0 is 0xE0, so three
// bytes. A stray continuation byte counts as one, so a scan over malformed text still moves
// forward.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Orders text as its GBK bytes would order (GBK and UTF-8 agree on ASCII; only the first differing
// character needs converting, so equal prefixes cost nothing).
int textOrder(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    // One text is a prefix of the other, or they are equal: the shorter sorts first, so "ab"
    // against "abc" gives -1.
    if (i == n) return sign3(static_cast<int64_t>(a.size()), static_cast<int64_t>(b.size()));
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    // With two ASCII bytes the byte order is already the GBK order. If just one of them is ASCII,
    // the character on the other side still has to be converted below.
    if (ca < 0x80 && cb < 0x80) return ca < cb ? -1 : 1;
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80) --i;
    // The first difference may lie inside a multi-byte character, so i has been moved back to its
    // lead byte. The bytes before the difference are the same in both texts, so the one index
    // serves both; substr stops at the end of a cut-off character.
    std::string_view charA = a.substr(i, utf8Length(static_cast<unsigned char>(a[i])));
    std::string_view charB = b.substr(i, utf8Length(static_cast<unsigned char>(b[i])));
    // The two encodings order Chinese characters differently: 中 is E4 B8 AD and 啊 is E5 95 8A in
    // UTF-8, but D6D0 and B0A1 in GBK, so 啊 sorts first here although its UTF-8 bytes are larger.
    std::string ga = toGbk(charA), gb = toGbk(charB);
    if (ga == gb) ga.assign(charA), gb.assign(charB);  // both unmappable: fall back to the code points
    // std::string compares its chars as unsigned bytes, so GBK lead bytes above 0x7F sort after
    // ASCII even where char is signed.
    int c = ga.compare(gb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Orders two non-null values; *ok is false when the kinds do not compare (text with number, ...).
int compareEv(const Ev& a, const Ev& b, bool* ok) {
    // A null is decided before the order is asked: it compares as unknown, or sorts first.
    VT_ASSERT(a.k != Kind::Null && b.k != Kind::Null, "a null ordered as a value");
    *ok = true;
    if (isNumber(a) && isNumber(b)) {
        // The comparison runs in the narrowest type that holds both sides: integers as int64,
        // anything with a double as double, the remaining mixes with a decimal as Decimal. Two
        // large integers therefore differ correctly even when their doubles would be equal.
        if ((a.k == Kind::Int || a.k == Kind::Bool) && (b.k == Kind::Int || b.k == Kind::Bool))
            return sign3(asInt(a), asInt(b));
        if (a.k == Kind::Dbl || b.k == Kind::Dbl) {
            double x = asDbl(a), y = asDbl(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        auto c = asDec(a) <=> asDec(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.k == Kind::Text && b.k == Kind::Text) return textOrder(a.s, b.s);
    bool aDate = a.k == Kind::Date || a.k == Kind::DateTime,
         bDate = b.k == Kind::Date || b.k == Kind::DateTime;
    // A plain date takes part as a datetime with the default time, so it equals a datetime of the
    // same day only if that one has the default time too.
    if (aDate && bDate) return a.dt < b.dt ? -1 : (b.dt < a.dt ? 1 : 0);
    if (a.k == Kind::Time && b.k == Kind::Time) {
        return sign3(a.dt.time().microseconds(), b.dt.time().microseconds());
    }
    *ok = false;
    // The order of the kinds still gives a fixed answer for, say, a text against a number.
    // compareValues relies on it because it does not look at ok; the expression operators do look,
    // and treat the pair as not comparable.
    return sign3(static_cast<int>(a.k), static_cast<int>(b.k));
}

// Equality needs no order, so two texts are compared byte by byte without the GBK conversion that
// compareEv may do. Kinds that do not compare give false with *ok false, so a caller must read ok
// before it negates the answer.
bool equalEv(const Ev& a, const Ev& b, bool* ok) {
    if (a.k == Kind::Text && b.k == Kind::Text) {
        *ok = true;
        return a.s == b.s;
    }
    if (a.k == Kind::Int && b.k == Kind::Int) {
        *ok = true;
        return a.i == b.i;
    }
    return compareEv(a, b, ok) == 0;
}

// Null, text, dates and times count as false. A condition that comes out null therefore takes the
// else branch of if() and fails Expression::test.
bool truth(const Ev& e) {
    switch (e.k) {
        case Kind::Bool:
            return e.b;
        case Kind::Int:
            return e.i != 0;
        case Kind::Dec:
            return !e.dec.isZero();
        case Kind::Dbl:
            return e.d != 0;
        default:
            return false;
    }
}

// ------------------------------------------------------------------------------------------------------
// Evaluation

struct Evaluator {
    // The program is const here, yet evaluation writes to its scratch and cache. Two evaluations
    // of one program must therefore not run at the same time; a copied Expression has working
    // storage of its own.
    const ExpressionProgram& p;
    const ExpressionContext& ctx;
    // The row that column nodes read. computeAggregate moves it through its range and puts it
    // back, so a node after an aggregate sees the caller's row again.
    long row;
    // Upper bound for row in column access and aggregate ranges, chosen by evaluate() and test():
    // the full row count or the held one.
    long rows;
    std::string error;

    void fail(std::string msg) {
        // The first failure is kept, since later ones can follow from the null it left behind.
        // Evaluation goes on after a failure; evaluate() and test() discard the result when error
        // is not empty.
        if (error.empty()) error = std::move(msg);
    }
    // The program's working storage has one slot a node (Expression::parse sizes it).
    std::string& buf(int n) const {
        VT_ASSERT(n >= 0 && size_t(n) < p.scratch.size(), "a text buffer of a node the program lacks");
        return p.scratch[n];
    }

    void eval(int ni, Ev& out);
    bool logic(const Node& n, Ev& out);
    void arith(const Node& n, int ni, Ev& out);
    void arithStep(const Node& n, int ni, Ev& out);
    void call(const Node& n, int ni, Ev& out);
    void aggregate(const Node& n, int ni, Ev& out);
    bool computeAggregate(const Node& n, long first, long last, AggCache& c);
    void evalCase(const Node& n, Ev& out);
};

// Turns a three-way comparison into the operator's answer. The default branch is >=, so callers
// must pass nothing but the six comparison operators.
bool compareOp(Op op, int c) {
    switch (op) {
        case Op::Eq:
            return c == 0;
        case Op::Ne:
            return c != 0;
        case Op::Lt:
            return c < 0;
        case Op::Le:
            return c <= 0;
        case Op::Gt:
            return c > 0;
        default:
            return c >= 0;
    }
}

// Evaluates node ni into out, recursing into its operands. Text in out is a view of a cell, a
// literal or a node's buffer, so it holds until that node is evaluated again or the storage
// changes; computeAggregate copies what it keeps across rows for this reason. Failures leave null
// in out and a message in error.
void Evaluator::eval(int ni, Ev& out) {
    VT_ASSERT(ni >= 0 && size_t(ni) < p.nodes.size(), "an operand node the program does not hold");
    const Node& n = p.nodes[ni];
    switch (n.op) {
        case Op::Literal:
            out = n.lit;
            // The view is taken afresh from the node's own text. A view stored in lit would still
            // point into the source program after an Expression was copied.
            if (out.k == Kind::Text) out.s = n.text;
            return;
        case Op::Column:
            // A row outside the range reads as null and is no failure, so an expression can be
            // evaluated with no current row.
            if (row < 1 || row > rows) return setNull(out);
            {
                CellView cv;
                // The context is asked for a typed view first, which avoids going through a Value.
                // A context that answers false is read through value() below.
                if (ctx.cell(row, n.column, cv)) return fromCell(cv, out);
            }
            return fromValue(ctx.value(row, n.column), out);
        case Op::Neg:
            eval(n.a, out);
            if (out.k == Kind::Int) {
                // The smallest int64 has no positive counterpart, and negating it would overflow.
                // The result moves to Decimal as 9223372036854775808.
                if (out.i == INT64_MIN) return setDec(out, -Decimal(static_cast<long long>(out.i)));
                out.i = -out.i;
            } else if (out.k == Kind::Dec) {
                out.dec = -out.dec;
            } else if (out.k == Kind::Dbl) {
                out.d = -out.d;
            } else if (out.k != Kind::Null) {
                // Booleans fail here as well, although arithmetic between two operands accepts
                // them as 0 and 1.
                fail("cannot negate a non-number");
                setNull(out);
            }
            return;
        case Op::Not:
            eval(n.a, out);
            if (out.k != Kind::Null) setBool(out, !truth(out));
            return;
        case Op::And:
        case Op::Or:
            // Without args the node is one and/or over a and b. Otherwise args lists the steps of
            // a left-leaning chain such as a or b or c, innermost first, and is walked in a loop
            // so that a long filter does not recurse once for each term.
            if (n.args.empty()) {
                eval(n.a, out);
                logic(n, out);
                return;
            }
            // A chain: once one step gives true (or) or false (and), every later step gives it too.
            eval(p.nodes[n.args.front()].a, out);
            for (int k : n.args)
                if (logic(p.nodes[k], out)) return;
            return;
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
        case Op::Div:
        case Op::Pow:
            return arith(n, ni, out);
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Le:
        case Op::Gt:
        case Op::Ge: {
            Ev right;
            eval(n.a, out);
            // A comparison with null is null, neither true nor false. If the left side already is
            // null, the right side is not evaluated.
            if (out.k == Kind::Null) return;
            eval(n.b, right);
            if (right.k == Kind::Null) return setNull(out);
            bool ok = true;
            bool result;
            if (n.op == Op::Eq || n.op == Op::Ne) {
                // Comparing the equality with the operator covers both cases: for 5 <> 5 the
                // equality is true, n.op == Op::Eq is false, and the result is false.
                result = equalEv(out, right, &ok) == (n.op == Op::Eq);
            } else {
                result = compareOp(n.op, compareEv(out, right, &ok));
            }
            if (!ok) return setNull(out);  // kinds the parse could not see (Any columns) do not compare
            return setBool(out, result);
        }
        case Op::Like:
        case Op::NotLike: {
            eval(n.a, out);
            if (out.k == Kind::Null) return;
            // Values that are no text are matched by their String() form, held in this node's
            // buffer. s may point into that buffer until the match is done.
            std::string_view s = asText(out, buf(ni));
            bool match;
            // A pattern compiled beforehand is found by its index in p.likes, and its shape picks
            // a plain string comparison where one is enough. A negative index means the pattern
            // has to be evaluated for this row.
            if (n.like >= 0) {
                const LikePattern& lp = p.likes[n.like];
                switch (lp.shape) {
                    case LikePattern::Exact:
                        match = s == lp.fixed;
                        break;
                    case LikePattern::Prefix:
                        // substr stops at the end of s, so a text shorter than the prefix compares
                        // unequal without a length check.
                        match = s.substr(0, lp.fixed.size()) == lp.fixed;
                        break;
                    case LikePattern::Suffix:
                        // The length is tested first because the subtraction is unsigned and would
                        // wrap for a text shorter than the suffix.
                        match =
                            s.size() >= lp.fixed.size() && s.substr(s.size() - lp.fixed.size()) == lp.fixed;
                        break;
                    case LikePattern::Contains:
                        match = s.find(lp.fixed) != std::string_view::npos;
                        break;
                    default:
                        match = likeMatch(s, lp.pattern);
                        break;
                }
            } else {
                Ev pattern;
                eval(n.b, pattern);
                if (pattern.k == Kind::Null) return setNull(out);
                // The pattern gets a separate holder, because s may be a view of buf(ni).
                std::string other;
                match = likeMatch(s, asText(pattern, other));
            }
            return setBool(out, match == (n.op == Op::Like));
        }
        case Op::In:
        case Op::NotIn: {
            Ev item;
            eval(n.a, out);
            if (out.k == Kind::Null) return;
            bool sawNull = false;
            for (int arg : n.args) {
                eval(arg, item);
                if (item.k == Kind::Null) {
                    sawNull = true;
                    continue;
                }
                bool ok = true;
                // An item whose kind does not compare with the left side is simply no match. The
                // first match ends the list, so later items are not evaluated.
                if (equalEv(out, item, &ok) && ok) return setBool(out, n.op == Op::In);
            }
            // A null in the list leaves a miss undecided: 1 in (1, null) is true, 3 in (1, null)
            // is null, and so is 3 not in (1, null).
            if (sawNull) return setNull(out);
            return setBool(out, n.op == Op::NotIn);
        }
        case Op::IsNull:
        case Op::IsNotNull:
            eval(n.a, out);
            // The one operator pair that turns null into a definite true or false, so its result
            // is a boolean for each operand.
            return setBool(out, (out.k == Kind::Null) == (n.op == Op::IsNull));
        case Op::Call:
            return call(n, ni, out);
        case Op::Aggregate:
            return aggregate(n, ni, out);
        case Op::Case:
            return evalCase(n, out);
    }
}

// The three helpers return true when the result does not fit in int64; arithStep then repeats the
// operation in Decimal. The compiler built-ins avoid the undefined behaviour of signed overflow.
bool addOverflow(int64_t a, int64_t b, int64_t* r) {
    return __builtin_add_overflow(a, b, r);
}
bool subOverflow(int64_t a, int64_t b, int64_t* r) {
    return __builtin_sub_overflow(a, b, r);
}
bool mulOverflow(int64_t a, int64_t b, int64_t* r) {
    return __builtin_mul_overflow(a, b, r);
}

// One and/or with its left side already in `out`, three-valued; true when the result is the operator's
// deciding value (true for or, false for and).
bool Evaluator::logic(const Node& n, Ev& out) {
    // The value that settles the operator alone, true for or and false for and. With it one
    // routine serves both: null or true is true, null and false is false, while null or false and
    // null and true stay null.
    const bool decides = n.op == Op::Or;
    if (out.k != Kind::Null && truth(out) == decides) {
        setBool(out, decides);
        return true;
    }
    // The right side is evaluated into the same out, so whether the left was null has to be
    // remembered first.
    bool leftNull = out.k == Kind::Null;
    eval(n.b, out);
    if (out.k != Kind::Null && truth(out) == decides) {
        setBool(out, decides);
        return true;
    }
    if (leftNull || out.k == Kind::Null)
        setNull(out);
    else
        setBool(out, !decides);
    return false;
}

// Evaluates the leftmost operand and then applies the steps one after another. For a chain such as
// a + b + c the args hold the nodes from the innermost outwards, so the left-to-right order of the
// operations is kept.
void Evaluator::arith(const Node& n, int ni, Ev& out) {
    if (n.args.empty()) {
        eval(n.a, out);
        return arithStep(n, ni, out);
    }
    eval(p.nodes[n.args.front()].a, out);  // a chain, from the bottom up
    // The step's own index k is passed on, so each concatenation writes to its own buffer while
    // out may still view the buffer of the step before.
    for (int k : n.args) arithStep(p.nodes[k], k, out);
}

// Expects the left operand in out and replaces it with the result. Null on either side gives null,
// also for concatenation, and this is decided before the kinds are checked.
void Evaluator::arithStep(const Node& n, int ni, Ev& out) {
    Ev right;
    eval(n.b, right);
    if (out.k == Kind::Null || right.k == Kind::Null) return setNull(out);
    // One text operand is enough to make + a concatenation: 'No ' + 5 gives "No 5". The other
    // operators fail on text.
    if (n.op == Op::Add && (out.k == Kind::Text || right.k == Kind::Text)) {
        // Concatenation. The operands may live in this node's own buffer when a loop re-enters it, so
        // build aside and swap in.
        std::string tmp, other;
        tmp.reserve(out.s.size() + right.s.size());
        tmp.append(asText(out, other));
        tmp.append(asText(right, other));
        std::string& b = buf(ni);
        b.swap(tmp);
        return setText(out, b);
    }
    if (!isNumber(out) || !isNumber(right)) {
        fail("arithmetic on a value that is no number");
        return setNull(out);
    }
    // Powers are computed as doubles whatever the operand kinds, so 2 ^ 3 gives the double 8.
    if (n.op == Op::Pow) return setDbl(out, std::pow(asDbl(out), asDbl(right)));
    if (out.k == Kind::Dbl || right.k == Kind::Dbl) {
        double x = asDbl(out), y = asDbl(right);
        switch (n.op) {
            case Op::Add:
                return setDbl(out, x + y);
            case Op::Sub:
                return setDbl(out, x - y);
            case Op::Mul:
                return setDbl(out, x * y);
            default:
                // Division by zero gives null without a failure, here and in the decimal path, so
                // one such row does not put an error on the expression.
                if (y == 0) return setNull(out);
                return setDbl(out, x / y);
        }
    }
    bool ints =
        (out.k == Kind::Int || out.k == Kind::Bool) && (right.k == Kind::Int || right.k == Kind::Bool);
    // Division is left out because a quotient of integers may have a fraction: 7 / 2 continues in
    // Decimal and gives 3.5.
    if (ints && n.op != Op::Div) {
        int64_t x = asInt(out), y = asInt(right), r = 0;
        bool over = n.op == Op::Add ? addOverflow(x, y, &r)
                                    : (n.op == Op::Sub ? subOverflow(x, y, &r) : mulOverflow(x, y, &r));
        // An overflowing result is dropped and computed again below: 9223372036854775807 + 1
        // becomes the decimal 9223372036854775808.
        if (!over) return setInt(out, r);
    }
    Decimal x = asDec(out), y = asDec(right), r;
    switch (n.op) {
        case Op::Add:
            r = x + y;
            break;
        case Op::Sub:
            r = x - y;
            break;
        case Op::Mul:
            r = x * y;
            break;
        default:
            if (y.isZero()) return setNull(out);
            r = (x / y).normalized();
    }
    // Decimal records an overflow in the value, so one test after the switch covers the four
    // operators.
    if (r.overflowed()) {
        fail("arithmetic beyond the decimal range");
        return setNull(out);
    }
    setDec(out, r);
}

// Scales, cuts to a whole number and scales back. With places 1, -1.25 becomes -12.5, which rounds
// to -13 and gives -1.3, or truncates to -12 and gives -1.2. Negative places work on the digits
// before the point: 1234.5 with -2 gives 1200.
double roundDouble(double x, int64_t places, bool truncate) {
    double f = std::pow(10.0, static_cast<double>(places));
    double v = x * f;
    v = truncate ? std::trunc(v) : std::round(v);  // std::round is half away from zero
    return v / f;
}

// ------------------------------------------------------------------------------------------------------
// Built-in functions: one entry per function in a table indexed by Fn. Most take their arguments
// evaluated (a null argument makes the result null before the function runs); the few that decide what
// to evaluate, or read the row and the context, take the evaluator itself.

// One call of a function whose arguments are evaluated and none is null.
struct Call {
    // Bundles what a built-in needs, so the table can hold plain function pointers. a points to
    // the argument array in Evaluator::call, so a Call must not outlive that function.
    Evaluator& ev;
    const Node& n;
    Ev* a;
    size_t count;
    Ev& out;
    std::string& b;    // the node's buffer, for a text result
    std::string tmp;   // the text of a non-text argument
    std::string tmp2;  // the same, for a second argument
    // k is the argument's position from 0. Two texts in use at once need two different holders.
    std::string_view text(int k, std::string& holder) { return asText(a[k], holder); }
    // A text result built into the node's buffer.
    bool textResult(std::string s) {
        // out carries just a view, and tmp and tmp2 end with the Call, so the result text has to
        // move into the node's buffer to survive the return.
        b = std::move(s);
        setText(out, b);
        return true;
    }
};
// Answers false for arguments the function does not take.
using Builtin = bool (*)(Call&);
using RowBuiltin = void (*)(Evaluator&, const Node&, int ni, Ev& out);

// A function fills one of the two pointers. The entries of the aggregate functions stay empty,
// since those run through Evaluator::aggregate.
struct BuiltinEntry {
    RowBuiltin direct = nullptr;
    Builtin evaluated = nullptr;
};

// AggMin must stay the last enumerator of Fn: a function added behind it would index past the end
// of the table.
constexpr size_t kFnCount = size_t(Fn::AggMin) + 1;

bool fnRound(Call& c) {
    const bool trunc = c.n.fn == Fn::Truncate;
    int64_t places = asInt(c.a[1]);
    // The comma form sets the result and then answers true, meaning the arguments were accepted. A
    // double stays a double here, an integer stays an integer, and other kinds go through Decimal.
    if (c.a[0].k == Kind::Dbl) return setDbl(c.out, roundDouble(c.a[0].d, places, trunc)), true;
    if (c.a[0].k == Kind::Int && places >= 0) return setInt(c.out, c.a[0].i), true;
    // Clamped while still 64 bits wide, so an absurd number of places cannot change its meaning in
    // the cast to int.
    places = std::clamp<int64_t>(places, -28, Decimal::kMaxScale);
    const Decimal x = asDec(c.a[0]);
    const Decimal r = trunc ? x.truncate(static_cast<int>(places)) : x.round(static_cast<int>(places));
    // An integer gets here with negative places only: 1234 rounded to -2 places returns as the
    // integer 1200.
    if (c.a[0].k == Kind::Int) return setInt(c.out, r.toLongLong()), true;
    return setDec(c.out, r), true;
}

bool fnWhole(Call& c) {  // int() and ceiling()
    const bool up = c.n.fn == Fn::Ceiling;
    const Ev& x = c.a[0];
    if (x.k == Kind::Dbl) {
        const double whole = up ? std::ceil(x.d) : std::floor(x.d);
        // The int64 range ends a little above 9.2e18, so below 9e18 the cast is defined. Larger
        // values and infinities stay doubles.
        if (std::fabs(whole) < 9e18) return setInt(c.out, static_cast<int64_t>(whole)), true;
        return setDbl(c.out, whole), true;
    }
    if (x.k != Kind::Dec) return setInt(c.out, asInt(x)), true;
    // Truncation cuts towards zero, so a fraction needs a correction in one direction: int(-2.5)
    // goes from -2 to -3 and ceiling(2.1) from 2 to 3, while int(2.5) and ceiling(-2.5) are right
    // already.
    Decimal whole = x.dec.truncate(0);
    if (!(whole == x.dec)) {
        if (up && x.dec.sign() > 0) whole = whole + Decimal(1);
        if (!up && x.dec.sign() < 0) whole = whole - Decimal(1);
    }
    return setInt(c.out, whole.toLongLong()), true;
}

// The remainder takes the sign of the dividend in the three number paths: -7 mod 3 is -1. A zero
// divisor gives null, and a non-number is refused with false, which call() turns into a failure.
bool fnMod(Call& c) {
    const Ev& x = c.a[0];
    const Ev& y = c.a[1];
    if (!isNumber(x) || !isNumber(y)) return false;
    if (x.k == Kind::Dbl || y.k == Kind::Dbl) {
        if (asDbl(y) == 0) return setNull(c.out), true;
        return setDbl(c.out, std::fmod(asDbl(x), asDbl(y))), true;
    }
    if (x.k != Kind::Dec && y.k != Kind::Dec) {
        const int64_t d = asInt(y);
        if (d == 0) return setNull(c.out), true;
        // The smallest int64 % -1 overflows in C++ and can trap. The remainder by -1 is 0 for all
        // integers, so it is answered directly.
        if (d == -1) return setInt(c.out, 0), true;
        return setInt(c.out, asInt(x) % d), true;
    }
    const Decimal dx = asDec(x), dy = asDec(y);
    if (dy.isZero()) return setNull(c.out), true;
    // For 7.5 and 2 the quotient 3.75 is cut to 3, leaving 7.5 - 2 * 3 = 1.5.
    return setDec(c.out, (dx - dy * (dx / dy).truncate(0)).normalized()), true;
}

// The larger or smaller of two values in one row, not the aggregates AggMax and AggMin. On a tie
// the first argument is returned with its own kind, and kinds that do not compare are refused.
bool fnMaxMin(Call& c) {
    bool ok = true;
    const int order = compareEv(c.a[0], c.a[1], &ok);
    if (!ok) return false;
    const bool takeFirst = c.n.fn == Fn::Max ? order >= 0 : order <= 0;
    c.out = takeFirst ? c.a[0] : c.a[1];
    if (c.out.k == Kind::Text) {  // the argument's buffer may be reused
        c.b.assign(c.out.s);
        c.out.s = c.b;
    }
    return true;
}

bool fnFillSpace(Call& c) {
    const bool fill = c.n.fn == Fn::Fill;
    const int64_t length = asInt(c.a[fill ? 1 : 0]);
    // Both builders answer with no value when the requested length is too large for a text. That
    // case gets its own message and returns true, since the arguments themselves are of the right
    // kind.
    std::optional<std::string> built = fill ? Fill(c.text(0, c.tmp), length) : Space(length);
    if (!built) {
        c.ev.fail(std::string(fill ? "fill" : "space") + "(): a text of " + std::to_string(length) +
                  " characters is longer than a text can be");
        return setNull(c.out), true;
    }
    return c.textResult(std::move(*built));
}

bool fnDateTime(Call& c) {
    const Ev* a = c.a;
    // The kind is set before the branches because they fill dt alone. A single argument that is
    // neither text nor a date gives the default DateTime.
    c.out.k = Kind::DateTime;
    if (c.count == 2) {
        c.out.dt = DateTime(asDate(a[0]), asTime(a[1]));
    } else if (a[0].k == Kind::Text) {
        c.out.dt = ToDateTime(a[0].s);
    } else if (a[0].k == Kind::Date || a[0].k == Kind::DateTime) {
        c.out.dt = a[0].k == Kind::Date ? DateTime(a[0].dt.date(), Time()) : a[0].dt;
    } else {
        c.out.dt = DateTime();
    }
    return true;
}

const std::array<BuiltinEntry, kFnCount>& builtins() {
    // Built on the first call and then shared by all evaluations. The lambdas capture nothing,
    // which is what lets them convert to plain function pointers.
    static const std::array<BuiltinEntry, kFnCount> table = [] {
        std::array<BuiltinEntry, kFnCount> t{};
        auto direct = [&t](Fn fn, RowBuiltin f) { t[size_t(fn)].direct = f; };
        auto evaluated = [&t](Fn fn, Builtin f) { t[size_t(fn)].evaluated = f; };

        // Functions whose arguments are not all evaluated up front, and those of the row and context.
        direct(Fn::If, [](Evaluator& ev, const Node& n, int, Ev& out) {
            ev.eval(n.args[0], out);
            // Just the chosen branch is evaluated, so a failure in the other one does not reach
            // the result. A null condition selects the third argument.
            const bool yes = out.k != Kind::Null && truth(out);
            ev.eval(n.args[yes ? 1 : 2], out);
        });
        // Takes the evaluator directly because call() answers null as soon as an evaluated
        // argument is null, before this function could see it.
        direct(Fn::IsNull, [](Evaluator& ev, const Node& n, int, Ev& out) {
            ev.eval(n.args[0], out);
            setBool(out, out.k == Kind::Null);
        });
        direct(Fn::Today, [](Evaluator&, const Node&, int, Ev& out) { setDate(out, Today()); });
        direct(Fn::Now, [](Evaluator&, const Node&, int, Ev& out) { setTime(out, Now().time()); });
        direct(Fn::GetRow, [](Evaluator& ev, const Node&, int, Ev& out) { setInt(out, ev.row); });
        direct(Fn::CurrentRow,
               [](Evaluator& ev, const Node&, int, Ev& out) { setInt(out, ev.ctx.currentRow()); });
        direct(Fn::RowCount, [](Evaluator& ev, const Node&, int, Ev& out) { setInt(out, ev.rows); });
        direct(Fn::Page,
               [](Evaluator& ev, const Node&, int, Ev& out) { setInt(out, ev.ctx.pageOf(ev.row)); });
        direct(Fn::PageCount,
               [](Evaluator& ev, const Node&, int, Ev& out) { setInt(out, ev.ctx.pageCount()); });
        // The range is tested before the context is asked, so a row that does not exist answers
        // false. IsRowModified follows the same rule.
        direct(Fn::IsRowNew, [](Evaluator& ev, const Node&, int, Ev& out) {
            setBool(out, ev.row >= 1 && ev.row <= ev.rows && ev.ctx.isRowNew(ev.row));
        });
        direct(Fn::IsRowModified, [](Evaluator& ev, const Node&, int, Ev& out) {
            setBool(out, ev.row >= 1 && ev.row <= ev.rows && ev.ctx.isRowModified(ev.row));
        });
        direct(Fn::RowHeight,
               [](Evaluator& ev, const Node&, int, Ev& out) { setInt(out, ev.ctx.rowHeight(ev.row)); });
        direct(Fn::LookupDisplay, [](Evaluator& ev, const Node& n, int ni, Ev& out) {
            if (ev.row < 1 || ev.row > ev.rows) return setNull(out);
            // The context returns the text by value, so the node's buffer has to own it before out
            // can view it.
            ev.buf(ni) = ev.ctx.lookupDisplay(n.column, ev.row);
            setText(out, ev.buf(ni));
        });

        // Conversions.
        evaluated(Fn::String, [](Call& c) {
            if (c.count == 1) {
                // Text passes through as the view it already is, without a copy into the node's
                // buffer.
                if (c.a[0].k == Kind::Text) return setText(c.out, c.a[0].s), true;
                return c.textResult(String(toValue(c.a[0])));
            }
            return c.textResult(String(toValue(c.a[0]), c.text(1, c.tmp)));
        });
        evaluated(Fn::Number, [](Call& c) {
            if (c.a[0].k == Kind::Text) return setDbl(c.out, Double(c.a[0].s)), true;
            return setDbl(c.out, asDbl(c.a[0])), true;
        });
        evaluated(Fn::Integer, [](Call& c) {
            if (c.a[0].k == Kind::Text) return setInt(c.out, Integer(c.a[0].s)), true;
            // Numbers keep their low 16 bits, so 40000 becomes -25536. Text goes through Integer()
            // and follows that function's own rules.
            return setInt(c.out, static_cast<int16_t>(asInt(c.a[0]))), true;
        });
        evaluated(Fn::Long, [](Call& c) {
            if (c.a[0].k == Kind::Text) return setInt(c.out, Long(c.a[0].s)), true;
            // The same with 32 bits: 3000000000 becomes -1294967296.
            return setInt(c.out, static_cast<int32_t>(asInt(c.a[0]))), true;
        });
        evaluated(Fn::Real, [](Call& c) {
            if (c.a[0].k == Kind::Text) return setDbl(c.out, Real(c.a[0].s)), true;
            return setDbl(c.out, clampToFloat(asDbl(c.a[0]))), true;
        });
        evaluated(Fn::Double, [](Call& c) { return setDbl(c.out, asDbl(c.a[0])), true; });
        evaluated(Fn::Dec, [](Call& c) { return setDec(c.out, asDec(c.a[0])), true; });

        // Dates and times.
        evaluated(Fn::Date, [](Call& c) {
            if (c.count == 3) {
                auto d = Date::make(static_cast<int>(asInt(c.a[0])), static_cast<int>(asInt(c.a[1])),
                                    static_cast<int>(asInt(c.a[2])));
                // Parts that form no calendar date give the default Date and no failure. The
                // three-part time below works alike.
                return setDate(c.out, d ? *d : Date()), true;
            }
            return setDate(c.out, asDate(c.a[0])), true;
        });
        evaluated(Fn::DateTime, fnDateTime);
        evaluated(Fn::Time, [](Call& c) {
            if (c.count == 3) {
                auto t = Time::make(static_cast<int>(asInt(c.a[0])), static_cast<int>(asInt(c.a[1])),
                                    static_cast<int>(asInt(c.a[2])));
                return setTime(c.out, t ? *t : Time()), true;
            }
            return setTime(c.out, asTime(c.a[0])), true;
        });
        evaluated(Fn::Year, [](Call& c) { return setInt(c.out, asDate(c.a[0]).year()), true; });
        evaluated(Fn::Month, [](Call& c) { return setInt(c.out, asDate(c.a[0]).month()), true; });
        evaluated(Fn::Day, [](Call& c) { return setInt(c.out, asDate(c.a[0]).day()), true; });
        evaluated(Fn::DaysAfter,
                  [](Call& c) { return setInt(c.out, DaysAfter(asDate(c.a[0]), asDate(c.a[1]))), true; });
        evaluated(Fn::RelativeDate,
                  [](Call& c) { return setDate(c.out, RelativeDate(asDate(c.a[0]), asInt(c.a[1]))), true; });
        evaluated(Fn::DayName, [](Call& c) { return c.textResult(DayName(asDate(c.a[0]))); });
        evaluated(Fn::DayNumber, [](Call& c) { return setInt(c.out, DayNumber(asDate(c.a[0]))), true; });
        evaluated(Fn::Hour, [](Call& c) { return setInt(c.out, asTime(c.a[0]).hour()), true; });
        evaluated(Fn::Minute, [](Call& c) { return setInt(c.out, asTime(c.a[0]).minute()), true; });
        evaluated(Fn::Second, [](Call& c) { return setInt(c.out, asTime(c.a[0]).second()), true; });

        // Texts.
        evaluated(Fn::Len, [](Call& c) { return setInt(c.out, Len(c.text(0, c.tmp))), true; });
        evaluated(Fn::Left, [](Call& c) { return c.textResult(Left(c.text(0, c.tmp), asInt(c.a[1]))); });
        evaluated(Fn::Right, [](Call& c) { return c.textResult(Right(c.text(0, c.tmp), asInt(c.a[1]))); });
        evaluated(Fn::Mid, [](Call& c) {
            return c.textResult(Mid(c.text(0, c.tmp), asInt(c.a[1]), c.count == 3 ? asInt(c.a[2]) : -1));
        });
        evaluated(Fn::Pos, [](Call& c) {
            // Both texts may need conversion and are in use together, so they take tmp and tmp2.
            return setInt(c.out, Pos(c.text(0, c.tmp), c.text(1, c.tmp2), c.count == 3 ? asInt(c.a[2]) : 1)),
                   true;
        });
        evaluated(Fn::Trim, [](Call& c) { return c.textResult(Trim(c.text(0, c.tmp))); });
        evaluated(Fn::LeftTrim, [](Call& c) { return c.textResult(LeftTrim(c.text(0, c.tmp))); });
        evaluated(Fn::RightTrim, [](Call& c) { return c.textResult(RightTrim(c.text(0, c.tmp))); });
        evaluated(Fn::Upper, [](Call& c) { return c.textResult(Upper(c.text(0, c.tmp))); });
        evaluated(Fn::Lower, [](Call& c) { return c.textResult(Lower(c.text(0, c.tmp))); });
        evaluated(Fn::Fill, fnFillSpace);
        evaluated(Fn::Space, fnFillSpace);
        evaluated(Fn::Replace, [](Call& c) {
            // The replacement text has its own holder because c.tmp is taken by the first argument
            // in the same call.
            std::string with;
            const std::string_view w = c.text(3, with);
            return c.textResult(Replace(c.text(0, c.tmp), asInt(c.a[1]), asInt(c.a[2]), w));
        });
        evaluated(Fn::Match,
                  [](Call& c) { return setBool(c.out, Match(c.text(0, c.tmp), c.text(1, c.tmp2))), true; });
        evaluated(Fn::Asc, [](Call& c) { return setInt(c.out, Asc(c.text(0, c.tmp))), true; });
        evaluated(Fn::Char, [](Call& c) { return c.textResult(Char(static_cast<int>(asInt(c.a[0])))); });

        // Numbers.
        evaluated(Fn::Abs, [](Call& c) {
            const Ev& x = c.a[0];
            if (x.k == Kind::Dbl) return setDbl(c.out, std::fabs(x.d)), true;
            if (x.k == Kind::Dec) return setDec(c.out, x.dec.sign() < 0 ? -x.dec : x.dec), true;
            // std::abs of the smallest int64 is undefined, so that value is negated as a Decimal.
            if (asInt(x) == INT64_MIN)
                return setDec(c.out, -Decimal(static_cast<long long>(INT64_MIN))), true;
            return setInt(c.out, std::abs(asInt(x))), true;
        });
        evaluated(Fn::Mod, fnMod);
        evaluated(Fn::Round, fnRound);
        evaluated(Fn::Truncate, fnRound);
        evaluated(Fn::Int, fnWhole);
        evaluated(Fn::Ceiling, fnWhole);
        evaluated(Fn::Sign, [](Call& c) {
            const Ev& x = c.a[0];
            const int s = x.k == Kind::Dec ? x.dec.sign() : (asDbl(x) < 0 ? -1 : (asDbl(x) > 0 ? 1 : 0));
            return setInt(c.out, s), true;
        });
        evaluated(Fn::Sqrt, [](Call& c) {
            // A negative operand gives null where std::sqrt would give NaN, which would order as
            // neither smaller nor larger than other numbers.
            if (asDbl(c.a[0]) < 0) return setNull(c.out), true;
            return setDbl(c.out, std::sqrt(asDbl(c.a[0]))), true;
        });
        evaluated(Fn::Max, fnMaxMin);
        evaluated(Fn::Min, fnMaxMin);
        // Packs three parts with the first one lowest: rgb(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 =
        // 197121.
        evaluated(Fn::Rgb, [](Call& c) {
            // Parts far out of range wrap instead of overflowing.
            const uint64_t rgb = static_cast<uint64_t>(asInt(c.a[0])) +
                                 static_cast<uint64_t>(asInt(c.a[1])) * 256u +
                                 static_cast<uint64_t>(asInt(c.a[2])) * 65536u;
            return setInt(c.out, static_cast<int64_t>(rgb)), true;
        });
        evaluated(Fn::Describe, [](Call& c) { return c.textResult(c.ev.ctx.describe(c.text(0, c.tmp))); });
        return t;
    }();
    return table;
}

void Evaluator::call(const Node& n, int ni, Ev& out) {
    // Looks the function up by its Fn number. A direct function gets the unevaluated node; for the
    // others this method evaluates the arguments and deals with nulls.
    const BuiltinEntry& f = builtins()[size_t(n.fn)];
    VT_ASSERT(f.direct || f.evaluated, "a function of the parser's table without its built-in");
    if (f.direct) return f.direct(*this, n, ni, out);
    // A fixed array keeps calls free of heap allocation. A function with more than four arguments
    // needs a larger one.
    Ev a[4];
    const size_t count = n.args.size();
    VT_ASSERT(count <= std::size(a), "a call with more arguments than any function takes");
    for (size_t k = 0; k < count; ++k) {
        eval(n.args[k], a[k]);
        // The first null ends the call, so the arguments after it are not evaluated and cannot
        // fail.
        if (a[k].k == Kind::Null) return setNull(out);  // null in, null out
    }
    Call c{*this, n, a, count, out, buf(ni), {}, {}};
    if (f.evaluated && f.evaluated(c)) return;
    fail("invalid arguments for a function");
    setNull(out);
}

void Evaluator::evalCase(const Node& n, Ev& out) {
    Ev subject, x, y;
    eval(n.a, subject);
    // A null subject matches no arm and goes straight to the else part.
    if (subject.k != Kind::Null) {
        for (const CaseArm& arm : n.arms) {
            for (const CaseTest& t : arm.tests) {
                eval(t.a, x);
                // A null test value cannot match; the search goes on with the next test.
                if (x.k == Kind::Null) continue;
                bool ok = true;
                bool hit;
                // Op::Literal in a test marks a range from t.a to t.b with both ends included:
                // subject 5 hits the range 1 to 10. The other operators compare the subject with
                // t.a alone.
                if (t.op == Op::Literal) {
                    eval(t.b, y);
                    if (y.k == Kind::Null) continue;
                    bool ok2 = true;
                    // ok2 starts true because the second comparison is skipped when the first one
                    // already misses.
                    hit = compareEv(subject, x, &ok) >= 0 && compareEv(subject, y, &ok2) <= 0 && ok2;
                } else {
                    hit = compareOp(t.op, compareEv(subject, x, &ok));
                }
                // The first matching test in source order decides, and just its arm's result is
                // evaluated. Kinds that do not compare count as a miss.
                if (ok && hit) return eval(arm.result, out);
            }
        }
    }
    if (n.otherwise >= 0) return eval(n.otherwise, out);
    setNull(out);
}

// ------------------------------------------------------------------------------------------------------
// Aggregates

void Evaluator::aggregate(const Node& n, int ni, Ev& out) {
    long first = 1, last = rows;
    if (n.range == Range::Group) {
        if (!ctx.groupRows(n.level, row, &first, &last)) {
            fail("no group " + std::to_string(n.level) + " for row " + std::to_string(row));
            return setNull(out);
        }
    } else if (n.range == Range::Page) {
        if (!ctx.pageRows(ctx.pageOf(row), &first, &last)) {
            fail("no page for row " + std::to_string(row));
            return setNull(out);
        }
    }
    // The context's range is cut to the rows this evaluation may read. If nothing is left, last
    // lies below first and the loop in computeAggregate does not run.
    first = std::max(first, 1L);
    last = std::min(last, rows);
    VT_ASSERT(ni >= 0 && size_t(ni) < p.cache.size(), "an aggregate without its cache slot");
    AggCache& c = p.cache[ni];
    uint64_t version = ctx.dataVersion();
    // The slot holds one result, for one range of rows at one data version. A filter comparing
    // 1000 rows with a grand total computes it for the first row and reuses it for the other 999,
    // while moving to another group replaces the entry. A context must change dataVersion()
    // whenever its cells change, or the old total is returned.
    if (!(c.valid && c.version == version && c.first == first && c.last == last)) {
        c.valid = true;
        c.version = version;
        c.first = first;
        c.last = last;
        // A failure is remembered like a result, so a column that cannot be summed is not scanned
        // again for each row.
        c.failed = !computeAggregate(n, first, last, c);
    }
    if (c.failed) {
        fail("the aggregate cannot be computed for these values");
        return setNull(out);
    }
    out = c.result;
    // Points the text at this slot's own string, since a copied program would otherwise still view
    // the slot it was copied from.
    if (out.k == Kind::Text) out.s = c.text;
}

// Adds `v` to a running sum kept as Int while it fits, else Decimal, or Double once a double is seen.
void accumulate(Ev& sum, const Ev& v) {
    // A null sum means nothing has been added yet. The first value sets the kind of the sum,
    // except that a boolean starts it as 0 or 1.
    if (sum.k == Kind::Null) {
        sum = v;
        if (sum.k == Kind::Bool) setInt(sum, v.b ? 1 : 0);
        return;
    }
    if (sum.k == Kind::Dbl || v.k == Kind::Dbl) return setDbl(sum, asDbl(sum) + asDbl(v));
    if (sum.k == Kind::Int && (v.k == Kind::Int || v.k == Kind::Bool)) {
        int64_t r;
        // On overflow nothing is returned here, and the addition is repeated in Decimal below.
        // From then on the sum is no Int any more, so it stays Decimal until a double arrives.
        if (!addOverflow(sum.i, asInt(v), &r)) return setInt(sum, r);
    }
    setDec(sum, asDec(sum) + asDec(v));
}

// Evaluates the argument for each row of the range and leaves the result in c, with its text owned
// by c.text. Sums and extremes are folded on the way; distinct, median and mode collect the values
// and sort them afterwards. False means that the values do not suit the function.
bool Evaluator::computeAggregate(const Node& n, long first, long last, AggCache& c) {
    const long savedRow = row;
    const bool collect = n.distinct || n.fn == Fn::Median || n.fn == Fn::Mode;
    // The views in values point at these strings. A vector would move short strings when it grows
    // and leave those views dangling.
    std::deque<std::string> texts;  // owned copies of collected text (deque keeps them in place)
    std::vector<Ev> values;
    Ev v, best, sum;
    int64_t count = 0;
    bool ok = true;
    c.text.clear();
    auto keep = [&](Ev& e) {  // makes a text value independent of node buffers
        if (e.k == Kind::Text) {
            texts.emplace_back(e.s);
            e.s = texts.back();
        }
    };
    for (long r = first; r <= last && ok; ++r) {
        row = r;
        eval(n.a, v);
        // First and Last are taken before nulls are skipped, so they give null when that very row
        // is null.
        if (n.fn == Fn::First && r == first) {
            best = v;
            keep(best);
        }
        if (n.fn == Fn::Last && r == last) {
            best = v;
            keep(best);
        }
        // Nulls take no part from here on: Count does not count them, and Avg does not divide by
        // them.
        if (v.k == Kind::Null) continue;
        if ((n.fn == Fn::Sum || n.fn == Fn::Avg || n.fn == Fn::Median) && !isNumber(v)) ok = false;
        if (collect) {
            // v's text may sit in a node buffer that the next row overwrites, so it is copied
            // before it is stored.
            keep(v);
            values.push_back(v);
            continue;
        }
        ++count;
        if (n.fn == Fn::Sum || n.fn == Fn::Avg) accumulate(sum, v);
        if (n.fn == Fn::AggMax || n.fn == Fn::AggMin) {
            bool cmpOk = true;
            // The first non-null value is taken without a comparison, since compareEv does not
            // accept a null.
            int cmp = best.k == Kind::Null ? 0 : compareEv(v, best, &cmpOk);
            if (!cmpOk) ok = false;
            if (best.k == Kind::Null || (n.fn == Fn::AggMax ? cmp > 0 : cmp < 0)) {
                best = v;
                if (best.k == Kind::Text) {
                    // The new extreme is copied into c.text and viewed there. Replaced candidates
                    // reuse the same string, so a long column keeps one text at a time.
                    c.text.assign(best.s);
                    best.s = c.text;
                }
            }
        }
    }
    // Restored ahead of the returns below, since a failed aggregate must not leave the evaluator
    // on another row either.
    row = savedRow;
    if (!ok) return false;

    if (collect) {
        bool cmpOk = true;
        // The comparator cannot report kinds that do not compare, so it clears cmpOk and the
        // result is rejected after the sort.
        std::stable_sort(values.begin(), values.end(),
                         [&](const Ev& x, const Ev& y) { return compareEv(x, y, &cmpOk) < 0; });
        if (!cmpOk) return false;
        if (n.distinct) {
            // std::unique removes equal neighbours only, which is enough because the values are
            // sorted: 5, 7, 5 becomes 5, 5, 7 and then 5, 7, so a distinct sum is 12.
            auto end = std::unique(values.begin(), values.end(),
                                   [&](const Ev& x, const Ev& y) { return compareEv(x, y, &cmpOk) == 0; });
            values.erase(end, values.end());
        }
        count = static_cast<int64_t>(values.size());
        // First and Last were settled by row position in the loop, so sorting and distinct do not
        // change them.
        if (n.fn != Fn::First && n.fn != Fn::Last) best = Ev();
        switch (n.fn) {
            case Fn::Sum:
            case Fn::Avg:
                for (const Ev& x : values) accumulate(sum, x);
                break;
            case Fn::AggMax:
                if (!values.empty()) best = values.back();
                break;
            case Fn::AggMin:
                if (!values.empty()) best = values.front();
                break;
            case Fn::Median:
                if (values.empty()) break;
                // With an odd count the middle value itself is returned, in its own kind. With an
                // even count the two middle ones are averaged: 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
                if (values.size() % 2 == 1) {
                    best = values[values.size() / 2];
                } else {
                    const Ev& x = values[values.size() / 2 - 1];
                    const Ev& y = values[values.size() / 2];
                    if (x.k == Kind::Dbl || y.k == Kind::Dbl) {
                        setDbl(best, (asDbl(x) + asDbl(y)) / 2);
                    } else {
                        setDec(best, ((asDec(x) + asDec(y)) / Decimal(2)).normalized());
                    }
                }
                break;
            case Fn::Mode: {  // the most frequent value; among equals the smallest
                size_t bestRun = 0;
                // Equal values are neighbours after the sort, so k jumps from run to run: 1, 1, 2,
                // 2, 2 has runs of 2 and 3, and the result is 2. The strict > below keeps the
                // earlier run on a tie.
                for (size_t k = 0; k < values.size();) {
                    size_t j = k;
                    while (j < values.size() && compareEv(values[k], values[j], &cmpOk) == 0) ++j;
                    if (j - k > bestRun) {
                        bestRun = j - k;
                        best = values[k];
                    }
                    k = j;
                }
                break;
            }
            default:
                break;
        }
        // The collected strings end with this function, while the cached result lives on, so the
        // winner is copied into c.text.
        if (best.k == Kind::Text) {
            c.text.assign(best.s);
            best.s = c.text;
        }
    }

    Ev& res = c.result;
    switch (n.fn) {
        case Fn::Count:
            setInt(res, count);
            break;
        case Fn::Sum:
            res = sum;
            if (res.k == Kind::Null) setInt(res, 0);  // a total over no values is 0
            break;
        case Fn::Avg:
            // An average over no values is null, unlike the sum, which also avoids dividing by
            // zero.
            if (count == 0) {
                setNull(res);
            } else if (sum.k == Kind::Dbl) {
                setDbl(res, sum.d / static_cast<double>(count));
            } else {
                setDec(res, (asDec(sum) / Decimal(static_cast<long long>(count))).normalized());
            }
            break;
        default:
            res = best;
            // First and Last may still view a string in texts, which ends with this function. A
            // text already in c.text is left alone.
            if (res.k == Kind::Text && res.s.data() != c.text.data()) {
                c.text.assign(res.s);
                res.s = c.text;
            }
            break;
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------------------------------------------------
// LIKE

LikePattern compileLike(std::string_view pattern) {
    // Sorts a pattern into a shape that eval can test with one string operation. Patterns that
    // keep the default shape go to likeMatch. There is no escape character: % and _ are wildcards
    // wherever they stand.
    LikePattern lp;
    lp.pattern = std::string(pattern);
    if (pattern.find('_') != std::string_view::npos) return lp;
    if (pattern.empty()) {  // as in SQL: only the empty text
        lp.shape = LikePattern::Exact;
        return lp;
    }
    size_t lead = 0, trail = 0;
    while (lead < pattern.size() && pattern[lead] == '%') ++lead;
    if (lead == pattern.size()) {  // only "%": every text matches
        // fixed stays empty, and find() of an empty text succeeds at position 0, so the contains
        // test accepts all texts.
        lp.shape = LikePattern::Contains;
        return lp;
    }
    while (trail < pattern.size() && pattern[pattern.size() - 1 - trail] == '%') ++trail;
    // The text between the outer % signs: for '%abc%' lead and trail are 1 and the middle is abc.
    // A % left inside it, as in 'a%b', needs the full matcher.
    std::string_view middle = pattern.substr(lead, pattern.size() - lead - trail);
    if (middle.find('%') != std::string_view::npos) return lp;
    lp.fixed = std::string(middle);
    // The side with the % is the open one: 'abc' is exact, 'abc%' a prefix, '%abc' a suffix and
    // '%abc%' contains.
    if (lead == 0 && trail == 0)
        lp.shape = LikePattern::Exact;
    else if (lead == 0)
        lp.shape = LikePattern::Prefix;
    else if (trail == 0)
        lp.shape = LikePattern::Suffix;
    else
        lp.shape = LikePattern::Contains;
    return lp;
}

// Matches without recursion by remembering the last % alone: where the pattern stands after it
// (starP) and where its share of the text ends (starS). Earlier % signs need no second try, since
// giving them more text could not help the part after the last one. The whole of s must be
// matched.
bool likeMatch(std::string_view s, std::string_view p) {
    size_t si = 0, pi = 0;
    size_t starP = std::string_view::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '%') {
            starP = ++pi;
            starS = si;
            continue;
        }
        if (pi < p.size() && p[pi] == '_') {
            // An underscore stands for one character, not one byte, so a three-byte Chinese
            // character is passed in one step.
            si += utf8Length(static_cast<unsigned char>(s[si]));
            ++pi;
            continue;
        }
        if (pi < p.size() && p[pi] == s[si]) {
            ++si;
            ++pi;
            continue;
        }
        if (starP == std::string_view::npos) return false;
        // With text aab and pattern %ab, the a matches at 0 but b meets the second a. The % then
        // takes one character, matching restarts at 1, and ab fits.
        pi = starP;  // let the last % swallow one more character and try again
        starS += utf8Length(static_cast<unsigned char>(s[starS]));
        si = starS;
    }
    while (pi < p.size() && p[pi] == '%') ++pi;
    // The text is used up, so the pattern fits if nothing but % signs was left of it.
    return pi == p.size();
}

// ------------------------------------------------------------------------------------------------------
// Expression

Expression::Expression() = default;
// Defined here, where ExpressionProgram is a complete type, as deleting it through a unique_ptr
// requires.
Expression::~Expression() = default;
Expression::Expression(Expression&& other) noexcept = default;
Expression& Expression::operator=(Expression&& other) noexcept = default;

// A deep copy: the new expression gets its own buffers and aggregate cache, so evaluating one does
// not disturb views or totals of the other.
Expression::Expression(const Expression& other)
    : program_(other.program_ ? std::make_unique<ExpressionProgram>(*other.program_) : nullptr),
      error_(other.error_),
      text_(other.text_) {}

Expression& Expression::operator=(const Expression& other) {
    // The copy is complete before it is moved in, so an exception during copying leaves this
    // expression as it was.
    if (this != &other) *this = Expression(other);
    return *this;
}

// A syntax or type error does not throw: the message stays in error_ and program_ stays null,
// which the other methods test for.
Expression Expression::parse(std::string_view text, const ExpressionContext& context) {
    Expression e;
    e.text_ = std::string(text);
    auto prog = std::make_unique<ExpressionProgram>();
    e.error_ = parseExpression(text, context, *prog);
    if (e.error_.empty()) {
        // The slots are indexed by node number, so they can be sized only when parsing has fixed
        // the number of nodes.
        prog->scratch.resize(prog->nodes.size());
        prog->cache.resize(prog->nodes.size());
        e.program_ = std::move(prog);
    }
    return e;
}

Type Expression::type() const {
    return program_ ? program_->nodes[program_->root].type : Type::Any;
}

bool Expression::hasAggregates() const {
    return program_ && program_->aggregates;
}

Value Expression::evaluate(const ExpressionContext& context, long row, std::string* error) const {
    if (!program_) {
        // An empty error_ without a program means that nothing was ever parsed into this object.
        if (error) *error = error_.empty() ? "no expression" : error_;
        return Value();
    }
    const Node& root = program_->nodes[program_->root];
    // The full row count is asked for only when the expression looks beyond its own row; otherwise
    // the rows the context already holds are enough.
    const bool allRows = program_->aggregates || program_->allRows;
    long rows = allRows ? context.rowCount() : context.heldRowCount();
    // The stored value is returned without the detour through Ev, which would also turn a blob
    // into null.
    if (root.op == Op::Column) {  // a plain column keeps its declared type
        if (row < 1 || row > rows) return Value::null(root.type);
        return context.value(row, root.column);
    }
    Evaluator ev{*program_, context, row, rows, {}};
    Ev out;
    ev.eval(program_->root, out);
    // After a failure the partial result is dropped for a null of the declared type. On success
    // *error is not touched, so a caller has to clear it beforehand.
    if (!ev.error.empty()) {
        if (error) *error = ev.error;
        return Value::null(root.type);
    }
    return toValue(out, root.type);
}

// The filter form of evaluate(): a missing program, a failure and a null result all answer false,
// and the reason is not reported.
bool Expression::test(const ExpressionContext& context, long row) const {
    if (!program_) return false;
    const bool allRows = program_->aggregates || program_->allRows;
    Evaluator ev{*program_, context, row, allRows ? context.rowCount() : context.heldRowCount(), {}};
    Ev out;
    ev.eval(program_->root, out);
    return ev.error.empty() && truth(out);
}

int compareText(std::string_view a, std::string_view b) {
    return textOrder(a, b);
}

int compareValues(const Value& a, const Value& b) {
    // Nulls equal each other and sort before other values, unlike in an expression, where a
    // comparison with null is null. A sort needs a definite answer for each pair.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    Ev x, y;
    fromValue(a, x);
    fromValue(b, y);
    // A blob is no value of the language (it evaluates as null): blobs order by kind, before every value.
    if (x.k == Kind::Null || y.k == Kind::Null) return sign3(static_cast<int>(x.k), static_cast<int>(y.k));
    // ok is ignored on purpose: for kinds that do not compare, compareEv still returns their kind
    // order, so a column of mixed kinds can be sorted.
    bool ok = true;
    return compareEv(x, y, &ok);
}

}  // namespace vt
