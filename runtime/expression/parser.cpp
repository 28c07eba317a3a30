// Reading expression text into the node tree: the lexer (which also recognises the unquoted date, time
// and datetime literals the filter dialogs write, and keywords glued to the value before them), the
// recursive-descent parser with the language's precedence, the function table, and the static type checks
// that reject a comparison of text with a number before any row is read.
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "expression/program.h"
#include "text/invariant.h"
#include "text/text.h"

namespace vt {
namespace {

// ------------------------------------------------------------------------------------------------------
// Lexer

enum class T : uint8_t {
    // The order of these kinds matters: unexpected() uses a kind's number as an index into its
    // table of symbols, so a new kind has to go into both at the same place.
    End,
    Number,
    String,
    Ident,
    Literal,  // date, time or datetime literal, value in `value`
    // A column named by number. The lexer drops the # and keeps the digits, so #12 has the text
    // "12".
    ColNum,
    LParen,
    RParen,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Caret,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
};

// One token, passed from the lexer to the parser. Numbers travel as their source text and are
// converted in parsePrimary; dates and times are already converted and sit in value.
struct Tok {
    T t = T::End;
    // Stays empty for operators, brackets, commas and End, and unexpected() takes an empty text as
    // the sign to print the symbol of the kind instead.
    std::string text;  // identifier, string contents or number text
    size_t pos = 0;    // 1-based position in the expression text
    Ev value;          // Literal tokens
};

// Compares with the ASCII digits directly, so the result does not depend on the locale and a
// negative char is simply not a digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// The cast comes first because std::isalpha is undefined for a negative char. Bytes from 0x80 up
// count as letters, which keeps the bytes of a multi-byte UTF-8 character together in one name.
bool isIdentStart(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || c == '_' || c == '$' || u >= 0x80;
}
// A # may stand inside a name but not start one; at the start of a token it introduces a column
// number.
bool isIdentPart(char c) {
    return isIdentStart(c) || isDigit(c) || c == '#';
}

// Reads `count` digits at s[i] into *out (count 0: 1 or 2 digits). Advances i on success.
bool readDigits(std::string_view s, size_t& i, int minCount, int maxCount, int* out) {
    // Works on a copy of the position, so on failure both i and *out stay as they were and the
    // caller can try another reading. With a maximum of 2, "2024" stops after 20, sees a further
    // digit and fails. Callers ask for at most four digits, so v cannot overflow.
    size_t j = i;
    int v = 0;
    while (j < s.size() && isDigit(s[j]) && static_cast<int>(j - i) < maxCount) v = v * 10 + (s[j++] - '0');
    if (static_cast<int>(j - i) < minCount) return false;
    if (j < s.size() && isDigit(s[j])) return false;  // more digits than the field takes
    *out = v;
    i = j;
    return true;
}

// "hh:mm[:ss[.ffffff]]" at s[i]; advances i on success.
bool readTime(std::string_view s, size_t& i, Time* out) {
    // Everything is read through j, and i and *out change only after the whole time is accepted.
    // readNumberOrMoment depends on that when it falls back to a plain number.
    size_t j = i;
    int h = 0, m = 0, sec = 0, us = 0;
    if (!readDigits(s, j, 1, 2, &h) || j >= s.size() || s[j] != ':') return false;
    ++j;
    if (!readDigits(s, j, 2, 2, &m)) return false;
    // The second colon is taken only when a digit follows it, so "10:20:" yields 10:20 and leaves
    // the colon unread. Once a digit does follow, two are required, and "10:20:5" fails as a
    // whole.
    if (j < s.size() && s[j] == ':' && j + 1 < s.size() && isDigit(s[j + 1])) {
        ++j;
        if (!readDigits(s, j, 2, 2, &sec)) return false;
        if (j + 1 < s.size() && s[j] == '.' && isDigit(s[j + 1])) {
            ++j;
            int digits = 0;
            while (j < s.size() && isDigit(s[j])) {
                // Digits after the sixth are read but dropped, not rounded, which keeps us below
                // one million.
                if (digits < 6) us = us * 10 + (s[j] - '0');
                ++digits;
                ++j;
            }
            // Scales a short fraction to microseconds: ".5" gives us = 5 with one digit read, and
            // five multiplications make it 500000.
            for (; digits < 6; ++digits) us *= 10;
        }
    }
    // The digit counts do not limit the values, so a time that Time::make refuses fails here with
    // i unmoved.
    auto t = Time::make(h, m, sec, us);
    if (!t) return false;
    *out = *t;
    i = j;
    return true;
}

// Splits a text in one forward pass, choosing the kind of each token from its first character and
// at most a little look-ahead. It knows no keywords: "and" or "like" come out as Ident and the
// parser decides what they mean. An instance serves one call of run(), as the position is not set
// back.
class Lexer {
  public:
    explicit Lexer(std::string_view s) : s_(s) {}

    // Splits the whole text; returns "" or the error text.
    std::string run(std::vector<Tok>& out) {
        // One round skips the blanks and reads one token. The loop ends either with an error text
        // or by adding the End token.
        while (true) {
            while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
                ++i_;
            Tok tok;
            tok.pos = i_ + 1;
            if (i_ >= s_.size()) {
                // This token is T::End by default. The parser relies on it being the last one,
                // because that is what stops it from reading past the vector. Its position is one
                // past the text.
                out.push_back(std::move(tok));
                return {};
            }
            char c = s_[i_];
            if (c == '\'' || c == '"') {
                // On success the text holds the contents with the escapes resolved and without the
                // quotes.
                if (!readString(c, tok.text))
                    return "unterminated text starting at position " + std::to_string(tok.pos);
                tok.t = T::String;
            } else if (isDigit(c) || (c == '.' && i_ + 1 < s_.size() && isDigit(s_[i_ + 1]))) {
                std::string err = readNumberOrMoment(tok);
                if (!err.empty()) return err;
            } else if (c == '#' && i_ + 1 < s_.size() && isDigit(s_[i_ + 1])) {
                // Steps over the # so that j marks the first digit.
                size_t j = ++i_;
                while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
                tok.t = T::ColNum;
                tok.text = std::string(s_.substr(j, i_ - j));
            } else if (isIdentStart(c)) {
                size_t j = i_;
                while (i_ < s_.size() && isIdentPart(s_[i_])) ++i_;
                tok.t = T::Ident;
                tok.text = std::string(s_.substr(j, i_ - j));
            } else {
                ++i_;
                // One character of look-ahead for the two-character operators. At the end of the
                // text it is '\0', which matches none of them.
                char n = i_ < s_.size() ? s_[i_] : '\0';
                switch (c) {
                    case '(':
                        tok.t = T::LParen;
                        break;
                    case ')':
                        tok.t = T::RParen;
                        break;
                    case ',':
                        tok.t = T::Comma;
                        break;
                    case '+':
                        tok.t = T::Plus;
                        break;
                    // A minus is a token of its own here, so "a-1" is the name a, a Minus and the
                    // number 1. The minus signs inside a date literal do not reach this case, as
                    // readNumberOrMoment consumes them.
                    case '-':
                        tok.t = T::Minus;
                        break;
                    case '*':
                        tok.t = T::Star;
                        break;
                    case '/':
                        tok.t = T::Slash;
                        break;
                    case '^':
                        tok.t = T::Caret;
                        break;
                    case '=':
                        tok.t = T::Eq;
                        break;
                    case '<':
                        // Both <> and != become T::Ne, so the parser sees no difference between
                        // the two spellings.
                        if (n == '>') {
                            tok.t = T::Ne;
                            ++i_;
                        } else if (n == '=') {
                            tok.t = T::Le;
                            ++i_;
                        } else {
                            tok.t = T::Lt;
                        }
                        break;
                    case '>':
                        if (n == '=') {
                            tok.t = T::Ge;
                            ++i_;
                        } else {
                            tok.t = T::Gt;
                        }
                        break;
                    case '!':
                        // A single ! has no meaning in the language; negation is written as the
                        // word not.
                        if (n != '=') return "unexpected '!' at position " + std::to_string(tok.pos);
                        tok.t = T::Ne;
                        ++i_;
                        break;
                    default:
                        return "unexpected character '" + std::string(1, c) + "' at position " +
                               std::to_string(tok.pos);
                }
            }
            // Each token moves the lexer on, so the text is split in at most one token a character.
            VT_ASSERT(tok.pos <= s_.size() && i_ >= tok.pos,
                      "a token starts inside the text and takes at least one character of it");
            out.push_back(std::move(tok));
        }
    }

  private:
    // Quoted text with the language's ~ escapes; the quote that opened it closes it.
    bool readString(char quote, std::string& out) {
        // Skips the opening quote, which the caller has looked at but not consumed.
        ++i_;
        while (i_ < s_.size()) {
            char c = s_[i_++];
            // The other kind of quote is ordinary text here, so "it's" needs no escape inside
            // double quotes.
            if (c == quote) return true;
            // A ~ as the very last character has nothing to escape. It is added as plain text, and
            // the loop then ends without a closing quote.
            if (c == '~' && i_ < s_.size()) {
                char e = s_[i_++];
                switch (e) {
                    case 't':
                        out += '\t';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    default:
                        out += e;
                        break;  // ~' ~" ~~ and any other character stand for themselves
                }
                continue;
            }
            out += c;
        }
        return false;
    }

    // A number, or a date / datetime / time literal written without quotes (2024-01-05, 10:20:30,
    // 2024-05-01 00:00:00 as the filter dialogs paste a date's default text).
    std::string readNumberOrMoment(Tok& tok) {
        // The readings are tried from the most specific to the least: date, then time, then
        // number. Starting with the number would split 10:20 into 10 and a stray colon. Each
        // attempt moves its own copy of the position, and i_ is set only once a reading has
        // succeeded.
        size_t j = i_;
        int y = 0, m = 0, d = 0;
        // A date needs exactly four digits and a minus with no blank between. So 2024-1-5 is a
        // date, while 2024 - 1 - 5 is a subtraction that gives 2018.
        if (readDigits(s_, j, 4, 4, &y) && j < s_.size() && s_[j] == '-') {
            size_t k = j + 1;
            if (readDigits(s_, k, 1, 2, &m) && k < s_.size() && s_[k] == '-') {
                ++k;
                if (readDigits(s_, k, 1, 2, &d)) {
                    auto date = Date::make(y, m, d);
                    // Text with the shape of a date that is not a valid one is an error; it does
                    // not fall back to being read as a subtraction.
                    if (!date) return "invalid date at position " + std::to_string(tok.pos);
                    tok.t = T::Literal;
                    tok.value.k = Kind::Date;
                    tok.value.dt = DateTime(*date, Time());
                    // An optional time after blanks makes it a datetime.
                    size_t t = k;
                    while (t < s_.size() && (s_[t] == ' ' || s_[t] == 'T')) ++t;
                    Time tm;
                    // The time is taken only if something separates it from the day. When no time
                    // follows, k still points right after the day, so the skipped blanks or T
                    // remain for the next token: "2024-05-01 10" is a date and then the number 10.
                    if (t > k && readTime(s_, t, &tm)) {
                        tok.value.k = Kind::DateTime;
                        tok.value.dt = DateTime(*date, tm);
                        k = t;
                    }
                    // Keeps the spelling from the source, because syntax errors quote the token's
                    // text.
                    tok.text = std::string(s_.substr(i_, k - i_));
                    i_ = k;
                    return {};
                }
            }
        }
        // The date attempt may have moved j past four digits, so the time reading starts again
        // from the beginning of the token.
        j = i_;
        Time tm;
        if (readTime(s_, j, &tm)) {
            tok.t = T::Literal;
            tok.value.k = Kind::Time;
            // A time is stored in the same dt field as dates, next to a default Date. Code reading
            // the value has to look at the kind Time and leave the date part alone.
            tok.value.dt = DateTime(Date(), tm);
            tok.text = std::string(s_.substr(i_, j - i_));
            i_ = j;
            return {};
        }
        // Plain number: digits [. digits] [e[+-]digits]. A letter right after it starts the next token
        // ("5AND" is 5 followed by AND).
        j = i_;
        while (j < s_.size() && isDigit(s_[j])) ++j;
        // Digits after the point are optional, so "5." is a number, and ".5" arrives here with no
        // digits before the point. A second point ends the token.
        if (j < s_.size() && s_[j] == '.') {
            ++j;
            while (j < s_.size() && isDigit(s_[j])) ++j;
        }
        if (j < s_.size() && (s_[j] == 'e' || s_[j] == 'E')) {
            size_t e = j + 1;
            if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
            // The e counts as an exponent only with a digit behind it, after an optional sign.
            // "5e3" is one number, whereas "5else" is 5 followed by the word else.
            if (e < s_.size() && isDigit(s_[e])) {
                j = e;
                while (j < s_.size() && isDigit(s_[j])) ++j;
            }
        }
        tok.t = T::Number;
        tok.text = std::string(s_.substr(i_, j - i_));
        i_ = j;
        return {};
    }

    // A view, not a copy, so the text has to outlive the lexer. The tokens hold their own strings
    // and do not depend on it.
    std::string_view s_;
    size_t i_ = 0;
};

// ------------------------------------------------------------------------------------------------------
// Static types

enum class TC : uint8_t { Any, Text, Num, Bool, Date, Time };

// Folds the column and result types into the few classes the static checks tell apart. Date and
// DateTime share a class, so they may be compared with each other; Time is separate. A type not
// listed becomes Any, which the checks let through.
TC classOf(Type t) {
    if (isNumeric(t)) return TC::Num;
    switch (t) {
        case Type::String:
            return TC::Text;
        case Type::Boolean:
            return TC::Bool;
        case Type::Date:
        case Type::DateTime:
            return TC::Date;
        case Type::Time:
            return TC::Time;
        default:
            return TC::Any;
    }
}

// The wording used in error messages, as in "cannot compare text with number".
const char* className(TC c) {
    switch (c) {
        case TC::Text:
            return "text";
        case TC::Num:
            return "number";
        case TC::Bool:
            return "boolean";
        case TC::Date:
            return "date";
        case TC::Time:
            return "time";
        default:
            return "value";
    }
}

// Any matches every class because the real type is not known while parsing. Booleans and numbers
// may be mixed in either order; other pairs have to be of the same class.
bool comparable(TC a, TC b) {
    if (a == TC::Any || b == TC::Any || a == b) return true;
    return (a == TC::Bool && b == TC::Num) || (a == TC::Num && b == TC::Bool);
}

bool isIntType(Type t) {
    return t == Type::Integer || t == Type::UInt || t == Type::Long || t == Type::ULong ||
           t == Type::LongLong;
}

// Result type of + - * of two numbers.
Type arithmeticType(Type a, Type b) {
    // The order of these tests sets the priority. An unknown operand makes the result unknown,
    // then a floating type wins, and two integers widen to LongLong. What is left is Decimal:
    // Integer with Decimal gives Decimal, but Decimal with Real gives Double.
    if (a == Type::Any || b == Type::Any) return Type::Any;
    if (a == Type::Real || a == Type::Double || b == Type::Real || b == Type::Double) return Type::Double;
    if (isIntType(a) && isIntType(b)) return Type::LongLong;
    return Type::Decimal;
}

// Gives a literal its static type from the kind of its value, so that literals and columns go
// through the same checks.
Type kindType(Kind k) {
    switch (k) {
        case Kind::Bool:
            return Type::Boolean;
        case Kind::Int:
            return Type::LongLong;
        case Kind::Dec:
            return Type::Decimal;
        case Kind::Dbl:
            return Type::Double;
        case Kind::Text:
            return Type::String;
        case Kind::Date:
            return Type::Date;
        case Kind::Time:
            return Type::Time;
        case Kind::DateTime:
            return Type::DateTime;
        default:
            return Type::Any;
    }
}

// ------------------------------------------------------------------------------------------------------
// Function table

struct FnInfo {
    // Has to be lower case, since findFunction lowers the name it looks for but not the names in
    // the table.
    const char* name;
    Fn fn;
    // Both bounds are inclusive, and parseCall checks them for plain functions. Aggregates leave
    // parseCall before that check, and the syntax read by parseAggregate limits their arguments
    // instead.
    int minArgs;
    int maxArgs;
};

// case is absent because parseCall recognises it before looking here. max and min are listed as
// aggregates, and parseAggregate turns them into the scalar functions when a second argument
// appears.
const FnInfo kFunctions[] = {
    {"if", Fn::If, 3, 3},
    {"isnull", Fn::IsNull, 1, 1},
    {"string", Fn::String, 1, 2},
    {"number", Fn::Number, 1, 1},
    {"integer", Fn::Integer, 1, 1},
    {"long", Fn::Long, 1, 1},
    {"real", Fn::Real, 1, 1},
    {"double", Fn::Double, 1, 1},
    {"dec", Fn::Dec, 1, 1},
    {"date", Fn::Date, 1, 3},
    {"datetime", Fn::DateTime, 1, 2},
    {"time", Fn::Time, 1, 3},
    {"today", Fn::Today, 0, 0},
    {"now", Fn::Now, 0, 0},
    {"year", Fn::Year, 1, 1},
    {"month", Fn::Month, 1, 1},
    {"day", Fn::Day, 1, 1},
    {"daysafter", Fn::DaysAfter, 2, 2},
    {"relativedate", Fn::RelativeDate, 2, 2},
    {"dayname", Fn::DayName, 1, 1},
    {"daynumber", Fn::DayNumber, 1, 1},
    {"hour", Fn::Hour, 1, 1},
    {"minute", Fn::Minute, 1, 1},
    {"second", Fn::Second, 1, 1},
    {"len", Fn::Len, 1, 1},
    {"left", Fn::Left, 2, 2},
    {"right", Fn::Right, 2, 2},
    {"mid", Fn::Mid, 2, 3},
    {"pos", Fn::Pos, 2, 3},
    {"trim", Fn::Trim, 1, 1},
    {"lefttrim", Fn::LeftTrim, 1, 1},
    {"righttrim", Fn::RightTrim, 1, 1},
    {"upper", Fn::Upper, 1, 1},
    {"lower", Fn::Lower, 1, 1},
    {"fill", Fn::Fill, 2, 2},
    {"space", Fn::Space, 1, 1},
    {"replace", Fn::Replace, 4, 4},
    {"match", Fn::Match, 2, 2},
    {"asc", Fn::Asc, 1, 1},
    {"char", Fn::Char, 1, 1},
    {"abs", Fn::Abs, 1, 1},
    {"mod", Fn::Mod, 2, 2},
    {"round", Fn::Round, 2, 2},
    {"truncate", Fn::Truncate, 2, 2},
    {"int", Fn::Int, 1, 1},
    {"ceiling", Fn::Ceiling, 1, 1},
    {"sign", Fn::Sign, 1, 1},
    {"sqrt", Fn::Sqrt, 1, 1},
    {"rgb", Fn::Rgb, 3, 3},
    {"getrow", Fn::GetRow, 0, 0},
    {"currentrow", Fn::CurrentRow, 0, 0},
    {"rowcount", Fn::RowCount, 0, 0},
    {"page", Fn::Page, 0, 0},
    {"pagecount", Fn::PageCount, 0, 0},
    {"isrownew", Fn::IsRowNew, 0, 0},
    {"isrowmodified", Fn::IsRowModified, 0, 0},
    {"lookupdisplay", Fn::LookupDisplay, 1, 1},
    {"describe", Fn::Describe, 1, 1},
    {"rowheight", Fn::RowHeight, 0, 0},
    // aggregates (max and min with two arguments are the scalar functions)
    {"sum", Fn::Sum, 1, 1},
    {"count", Fn::Count, 1, 1},
    {"avg", Fn::Avg, 1, 1},
    {"first", Fn::First, 1, 1},
    {"last", Fn::Last, 1, 1},
    {"median", Fn::Median, 1, 1},
    {"mode", Fn::Mode, 1, 1},
    {"max", Fn::AggMax, 1, 2},
    {"min", Fn::AggMin, 1, 2},
};

// Ignores case and answers a pointer into the static table, which stays valid and is not to be
// freed, or nullptr for an unknown name.
const FnInfo* findFunction(std::string_view name) {
    std::string lower = Lower(name);
    for (const auto& f : kFunctions)
        if (lower == f.name) return &f;
    return nullptr;
}

// Rests on the order of the enumerators in Fn: whatever is numbered from Sum upwards is parsed as
// an aggregate. A scalar function added behind Sum would be sent to parseAggregate.
bool isAggregate(Fn f) {
    return f >= Fn::Sum;
}

// ------------------------------------------------------------------------------------------------------
// Parser

// How deeply sub-expressions may nest (brackets, function arguments, prefix operators). Real expressions
// stay far below; the bound keeps parsing and evaluating within the stack.
constexpr int kMaxExpressionDepth = 128;

// Has one method for each level of precedence, from parseOr, which binds loosest, down to
// parsePrimary. Each answers the index of the node it built, or -1 with err_ set. Operands are
// added before the node that uses them, and operandsComeFirst checks this order afterwards.
class Parser {
  public:
    // Takes over the tokens but keeps references to the context and the program, so both have to
    // outlive the parser.
    Parser(std::vector<Tok> toks, const ExpressionContext& ctx, ExpressionProgram& prog)
        : toks_(std::move(toks)), ctx_(ctx), prog_(prog) {
        VT_ASSERT(!toks_.empty() && toks_.back().t == T::End, "the tokens of a text end with its End token");
    }

    std::string run() {
        int root = parseOr();
        VT_ASSERT(depth_ == 0, "every level of nesting entered while parsing is left again");
        // An error comes before the check for leftover tokens, because after a failure the
        // position is merely where parsing stopped.
        if (!err_.empty()) return err_;
        // parseOr stops at the first token it cannot use. For "1 2" it returns after the 1, and
        // the 2 is reported here.
        if (cur().t != T::End) return unexpected();
        VT_ASSERT(root >= 0 && size_t(root) < prog_.nodes.size(), "a parsed expression has its top node");
        // The root is set only after a complete parse. On an error the nodes added so far remain
        // in the program and root is not touched.
        prog_.root = root;
        return {};
    }

  private:
    // The parser never steps past the End token: every step follows a token that is not End.
    const Tok& cur() const {
        VT_ASSERT(i_ < toks_.size(), "a token read past the end of the text");
        return toks_[i_];
    }
    // Clamped to the last token, so looking ahead near the end answers End.
    const Tok& peek(size_t n = 1) const { return toks_[std::min(i_ + n, toks_.size() - 1)]; }
    // Only Ident tokens can be keywords, so the quoted text 'and' is not mistaken for the
    // operator.
    bool isWord(const Tok& t, std::string_view w) const { return t.t == T::Ident && equalsNoCase(t.text, w); }

    // Describes the token at the current position, so callers have to report before they step over
    // the offending token.
    std::string unexpected() {
        const Tok& t = cur();
        if (t.t == T::End) return "unexpected end of expression";
        std::string what = t.text;
        if (what.empty()) {
            // Indexed by the kind of token, in the order of T. The first six entries are blank
            // because those kinds normally carry a text of their own, or are handled above as End.
            static const char* sym[] = {"",  "",  "",  "",  "",  "",   "(", ")",  ",", "+",
                                        "-", "*", "/", "^", "=", "<>", "<", "<=", ">", ">="};
            VT_ASSERT(size_t(t.t) < std::size(sym), "a symbol for every kind of token");
            what = sym[static_cast<int>(t.t)];
        }
        return "syntax error at position " + std::to_string(t.pos) + " near '" + what + "'";
    }
    int fail(std::string msg) {
        // The first error is the one closest to its cause, so a later one raised while the calls
        // unwind does not replace it.
        if (err_.empty()) err_ = std::move(msg);
        return -1;
    }
    int failHere() { return fail(unexpected()); }
    // Consumes the token only if it matches. On a mismatch the position stays, so the message
    // names the token that was found.
    bool expect(T t) {
        if (cur().t != t) {
            failHere();
            return false;
        }
        ++i_;
        return true;
    }

    // Answers an index because the vector may move its nodes when it grows. For the same reason a
    // reference obtained from node() must not be used after another add().
    int add(Node n) {
        prog_.nodes.push_back(std::move(n));
        return static_cast<int>(prog_.nodes.size()) - 1;
    }
    // A failed sub-expression answers -1 with the error set; its callers look at the error before its node.
    Node& node(int i) {
        VT_ASSERT(i >= 0 && size_t(i) < prog_.nodes.size(), "an operand node the program does not hold");
        return prog_.nodes[i];
    }
    TC tc(int i) { return classOf(node(i).type); }

    // Also builds the operators with one operand, which pass -1 for b.
    int binary(Op op, int a, int b, Type type) {
        Node n;
        n.op = op;
        n.a = a;
        n.b = b;
        n.type = type;
        return add(std::move(n));
    }

    // Counts the levels of a nested sub-expression (brackets, arguments, prefix operators) while it is
    // read; past kMaxExpressionDepth the parse fails instead of running out of stack.
    class Nesting {
      public:
        // The level is counted even when the limit is exceeded, so that the destructor's decrement
        // always balances it. A constructor cannot return the failure, hence callers look at err_
        // right afterwards. The outermost parseOr takes one level itself, which leaves room for
        // 127 nested brackets.
        explicit Nesting(Parser& p) : p_(p) {
            if (++p_.depth_ > kMaxExpressionDepth)
                p_.fail("expression nested too deeply (more than " + std::to_string(kMaxExpressionDepth) +
                        " levels)");
        }
        ~Nesting() { --p_.depth_; }
        // A copy would lower the depth a second time when it is destroyed.
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

      private:
        Parser& p_;
    };

    // A chain "a op b op c ..." is a left-leaning row of binary nodes. Its top node lists the row from
    // the bottom up, so the evaluator walks a chain of any length in a loop.
    int chain(std::vector<int>& spine) {
        // For "a or b or c" the spine holds the node of (a or b) and then the top node, and the
        // top node receives both indexes. A single operator gets no list, its a and b being
        // enough.
        if (spine.size() > 1) node(spine.back()).args = spine;
        return spine.empty() ? -1 : spine.back();
    }

    int parseOr() {
        // Brackets, function arguments and IN items all come back through this method, so counting
        // a level here bounds the recursion for all of them.
        Nesting nesting(*this);
        if (!err_.empty()) return -1;
        int left = parseAnd();
        std::vector<int> spine;
        // The error is tested before anything else, so the -1 of a failed operand does not become
        // the left side of a new node.
        while (err_.empty() && isWord(cur(), "or")) {
            ++i_;
            int right = parseAnd();
            if (!err_.empty()) return -1;
            // The node built so far becomes the left operand of the next one, which makes the
            // operators group from the left: "a or b or c" is (a or b) or c.
            left = binary(Op::Or, left, right, Type::Boolean);
            spine.push_back(left);
        }
        chain(spine);
        return left;
    }

    // Sits below parseOr and therefore binds tighter: "a or b and c" is read as a or (b and c).
    int parseAnd() {
        int left = parseNot();
        std::vector<int> spine;
        while (err_.empty() && isWord(cur(), "and")) {
            ++i_;
            int right = parseNot();
            if (!err_.empty()) return -1;
            left = binary(Op::And, left, right, Type::Boolean);
            spine.push_back(left);
        }
        chain(spine);
        return left;
    }

    int parseNot() {
        if (isWord(cur(), "not")) {
            // The level is counted only when a not is really there, so an ordinary operand passes
            // through without using one up.
            Nesting nesting(*this);
            if (!err_.empty()) return -1;
            ++i_;
            // Calls itself to allow "not not a". A comparison lies one level below, so "not a = b"
            // means not (a = b).
            int operand = parseNot();
            if (!err_.empty()) return -1;
            return binary(Op::Not, operand, -1, Type::Boolean);
        }
        return parseCompare();
    }

    // Answers 0 or -1, not a node index. It reads the types of both nodes, so callers first make
    // sure that both operands were parsed.
    int checkComparable(int a, int b, const char* what) {
        if (!comparable(tc(a), tc(b)))
            return fail(std::string("cannot compare ") + className(tc(a)) + " with " + className(tc(b)) +
                        " (" + what + ")");
        return 0;
    }

    // Reads at most one comparison. In "a < b < c" the second < is left over and ends as a syntax
    // error, because a comparison cannot be the bare left side of another.
    int parseCompare() {
        int left = parseAdditive();
        if (!err_.empty()) return -1;
        const Tok& t = cur();
        // Op::Literal stands for "no comparison operator found" here, as no comparison has that
        // value.
        Op op = Op::Literal;
        switch (t.t) {
            case T::Eq:
                op = Op::Eq;
                break;
            case T::Ne:
                op = Op::Ne;
                break;
            case T::Lt:
                op = Op::Lt;
                break;
            case T::Le:
                op = Op::Le;
                break;
            case T::Gt:
                op = Op::Gt;
                break;
            case T::Ge:
                op = Op::Ge;
                break;
            default:
                break;
        }
        if (op != Op::Literal) {
            ++i_;
            int right = parseAdditive();
            if (!err_.empty()) return -1;
            if (checkComparable(left, right, "comparison") < 0) return -1;
            return binary(op, left, right, Type::Boolean);
        }
        bool negated = false;
        // The word after not is checked before not is consumed, so a not followed by something
        // else stays in place and is named in the error.
        if (isWord(t, "not") && (isWord(peek(), "like") || isWord(peek(), "in"))) {
            negated = true;
            ++i_;
        }
        if (isWord(cur(), "like")) {
            ++i_;
            int right = parseAdditive();
            if (!err_.empty()) return -1;
            // An operand of unknown type is accepted, because its value may still turn out to be
            // text.
            if ((tc(left) != TC::Text && tc(left) != TC::Any) ||
                (tc(right) != TC::Text && tc(right) != TC::Any))
                return fail("LIKE needs text on both sides");
            int n = binary(negated ? Op::NotLike : Op::Like, left, right, Type::Boolean);
            // Fetched only after binary() has added its node, since that may move the nodes and
            // leave an earlier reference dangling.
            const Node& r = node(right);
            if (r.op == Op::Literal && r.lit.k == Kind::Text) {
                // A pattern written as a literal is the same for all rows, so it is compiled once
                // here and the node keeps its index in likes. With any other pattern the index
                // keeps its default.
                prog_.likes.push_back(compileLike(r.text));
                node(n).like = static_cast<int>(prog_.likes.size()) - 1;
            }
            return n;
        }
        if (isWord(cur(), "in")) {
            ++i_;
            if (!expect(T::LParen)) return -1;
            Node n;
            n.op = negated ? Op::NotIn : Op::In;
            n.type = Type::Boolean;
            n.a = left;
            while (true) {
                // Each item is a full expression, so columns and calls are allowed as well as
                // literals. The list needs at least one item: for "in ()" the parse fails at the
                // closing bracket.
                int item = parseOr();
                if (!err_.empty()) return -1;
                // The items are compared with the left side and not with each other, as that is
                // the comparison the operator makes.
                if (checkComparable(left, item, "IN list") < 0) return -1;
                n.args.push_back(item);
                if (cur().t == T::Comma) {
                    ++i_;
                    continue;
                }
                if (!expect(T::RParen)) return -1;
                break;
            }
            return add(std::move(n));
        }
        if (negated) return failHere();
        if (isWord(cur(), "is")) {
            ++i_;
            bool isNot = false;
            if (isWord(cur(), "not")) {
                isNot = true;
                ++i_;
            }
            if (!isWord(cur(), "null")) return failHere();
            ++i_;
            // Works for an operand of any type, so there is no type check, and b stays -1.
            return binary(isNot ? Op::IsNotNull : Op::IsNull, left, -1, Type::Boolean);
        }
        return left;
    }

    int parseAdditive() {
        int left = parseMultiplicative();
        std::vector<int> spine;
        while (err_.empty() && (cur().t == T::Plus || cur().t == T::Minus)) {
            bool plus = cur().t == T::Plus;
            ++i_;
            int right = parseMultiplicative();
            if (!err_.empty()) return -1;
            TC a = tc(left), b = tc(right);
            Type type = Type::Any;
            // Tested before the numeric case, and only for plus. One text operand is enough: 'No.
            // ' + 5 has the type String, while 'a' - 1 ends in the error below.
            if (plus && (a == TC::Text || b == TC::Text)) {
                type = Type::String;  // text + anything concatenates
            } else if ((a == TC::Num || a == TC::Any) && (b == TC::Num || b == TC::Any)) {
                // If either side is of unknown type, the sum is unknown too.
                type = arithmeticType(node(left).type, node(right).type);
            } else {
                // Dates and times land here, so date + 1 is refused with "cannot add number to
                // date"; relativedate() is in the function table for that. The right operand is
                // named first because the sentence reads "add b to a".
                return fail(std::string("cannot ") + (plus ? "add " : "subtract ") + className(b) +
                            (plus ? " to " : " from ") + className(a));
            }
            left = binary(plus ? Op::Add : Op::Sub, left, right, type);
            spine.push_back(left);
        }
        chain(spine);
        return left;
    }

    int parseMultiplicative() {
        int left = parsePower();
        std::vector<int> spine;
        while (err_.empty() && (cur().t == T::Star || cur().t == T::Slash)) {
            bool mul = cur().t == T::Star;
            ++i_;
            int right = parsePower();
            if (!err_.empty()) return -1;
            if (numericOperands(left, right, mul ? "*" : "/") < 0) return -1;
            Type type = arithmeticType(node(left).type, node(right).type);
            // Two whole numbers may divide into a fraction, so 1 / 2 is typed Decimal where 1 * 2
            // stays LongLong.
            if (!mul && type == Type::LongLong) type = Type::Decimal;
            left = binary(mul ? Op::Mul : Op::Div, left, right, type);
            spine.push_back(left);
        }
        chain(spine);
        return left;
    }

    // Answers 0 or -1 like checkComparable, and the message names the first operand that is not a
    // number.
    int numericOperands(int a, int b, const char* op) {
        for (int x : {a, b}) {
            if (tc(x) != TC::Num && tc(x) != TC::Any)
                return fail(std::string("operator ") + op + " needs numbers, not " + className(tc(x)));
        }
        return 0;
    }

    // The operands come from parseUnary, so a sign binds tighter than the power: -2 ^ 2 is (-2) ^
    // 2, which is 4. Powers group from the left: 2 ^ 3 ^ 2 is 8 ^ 2, which is 64.
    int parsePower() {
        int left = parseUnary();
        std::vector<int> spine;
        while (err_.empty() && cur().t == T::Caret) {
            ++i_;
            int right = parseUnary();
            if (!err_.empty()) return -1;
            if (numericOperands(left, right, "^") < 0) return -1;
            left = binary(Op::Pow, left, right, Type::Double);
            spine.push_back(left);
        }
        chain(spine);
        return left;
    }

    int parseUnary() {
        // A leading plus adds no node; the operand is handed back as it is. It still counts a
        // level, because a long row of signs recurses just as brackets do.
        if (cur().t == T::Plus) {
            Nesting nesting(*this);
            ++i_;
            return err_.empty() ? parseUnary() : -1;
        }
        if (cur().t == T::Minus) {
            Nesting nesting(*this);
            if (!err_.empty()) return -1;
            ++i_;
            int operand = parseUnary();
            if (!err_.empty()) return -1;
            if (tc(operand) != TC::Num && tc(operand) != TC::Any)
                return fail(std::string("cannot negate ") + className(tc(operand)));
            Node& o = node(operand);
            if (o.op == Op::Literal) {  // fold "-1" into the literal
                // Changes the node in place, which is possible because nothing else refers to it
                // yet. parsePrimary makes integers from digits alone, so their size is at most the
                // largest int64_t and the negation cannot overflow.
                if (o.lit.k == Kind::Int) o.lit.i = -o.lit.i;
                if (o.lit.k == Kind::Dec) o.lit.dec = -o.lit.dec;
                if (o.lit.k == Kind::Dbl) o.lit.d = -o.lit.d;
                return operand;
            }
            // The operand is not a literal, so its value is negated on evaluation; the result
            // keeps the operand's type.
            return binary(Op::Neg, operand, -1, o.type);
        }
        return parsePrimary();
    }

    // The value and the string are stored apart: for Kind::Text the value holds just the kind, and
    // the characters are in the node's text.
    int literal(Ev v, std::string text = {}) {
        Node n;
        n.op = Op::Literal;
        n.lit = v;
        n.text = std::move(text);
        n.type = kindType(v.k);
        return add(std::move(n));
    }

    int parsePrimary() {
        const Tok t = cur();
        switch (t.t) {
            case T::Number: {
                ++i_;
                Ev v;
                // The spelling decides the type: 12 is an integer, 1.50 a Decimal and 1e3 a
                // Double.
                bool plainInt = t.text.find_first_of(".eE") == std::string::npos;
                if (plainInt) {
                    int64_t x = 0;
                    auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), x);
                    // A whole number too large for int64_t fails here and goes on to Decimal, and
                    // from there to Double if Decimal::parse refuses it.
                    if (r.ec == std::errc() && r.ptr == t.text.data() + t.text.size()) {
                        v.k = Kind::Int;
                        v.i = x;
                        return literal(v);
                    }
                }
                if (t.text.find_first_of("eE") == std::string::npos) {
                    if (auto d = Decimal::parse(t.text)) {
                        v.k = Kind::Dec;
                        v.dec = *d;
                        return literal(v);
                    }
                }
                v.k = Kind::Dbl;
                v.d = std::strtod(t.text.c_str(), nullptr);
                return literal(v);
            }
            case T::String: {
                ++i_;
                Ev v;
                v.k = Kind::Text;
                return literal(v, t.text);
            }
            case T::Literal:
                ++i_;
                return literal(t.value);
            case T::ColNum: {
                ++i_;
                int n = std::atoi(t.text.c_str());
                // Numbers in the text start at 1 and indexes at 0, so #1 is the column with index
                // 0, and #0 is refused.
                if (n < 1 || n > ctx_.columnCount()) return fail("no column #" + t.text);
                return column(n - 1);
            }
            case T::LParen: {
                ++i_;
                int inner = parseOr();
                if (!err_.empty()) return -1;
                if (!expect(T::RParen)) return -1;
                // Brackets leave no node behind; they only change which nodes become operands.
                // That is why -(1) is still folded into a literal.
                return inner;
            }
            case T::Ident: {
                // A name directly before an opening bracket is a call, whatever columns exist. A
                // column called date or year can therefore still be used by its bare name.
                if (peek().t == T::LParen) return parseCall();
                // These words are checked before the columns, so a column with such a name is not
                // reachable by it.
                if (equalsNoCase(t.text, "true") || equalsNoCase(t.text, "false")) {
                    ++i_;
                    Ev v;
                    v.k = Kind::Bool;
                    v.b = equalsNoCase(t.text, "true");
                    return literal(v);
                }
                // Words that cannot be a value. They are caught before the lookup so that "a =
                // and" is reported as a syntax error and not as an unknown column. Words such as
                // page, group or to are not listed and may be column names.
                static const char* kKeywords[] = {"and",  "or",  "not",  "like", "in",  "is",
                                                  "null", "for", "then", "when", "else"};
                for (const char* k : kKeywords)
                    if (equalsNoCase(t.text, k)) return failHere();
                int index = ctx_.columnIndex(t.text);
                if (index < 0) return fail("unknown column '" + t.text + "'");
                ++i_;
                return column(index);
            }
            default:
                return failHere();
        }
    }

    // Takes the index counted from 0. The type comes from the context, and it is what lets the
    // checks above refuse a wrong comparison before a row is read.
    int column(int index) {
        Node n;
        n.op = Op::Column;
        n.column = index;
        n.type = ctx_.columnType(index);
        return add(std::move(n));
    }

    int parseCall() {
        const Tok name = cur();
        // case has its own syntax with when, then and else in place of a list of arguments, so it
        // is branched off before the function table is searched.
        if (equalsNoCase(name.text, "case")) {
            i_ += 2;
            return parseCase();
        }
        const FnInfo* info = findFunction(name.text);
        if (!info) return fail("unknown function '" + name.text + "'");
        i_ += 2;  // name and "("
        if (isAggregate(info->fn)) return parseAggregate(*info);

        Node n;
        n.op = Op::Call;
        n.fn = info->fn;
        // The program as a whole is marked, not the node, and the mark stays set however deep the
        // call sits in the expression.
        if (info->fn == Fn::RowCount) prog_.allRows = true;
        if (cur().t != T::RParen) {
            while (true) {
                int arg = parseOr();
                if (!err_.empty()) return -1;
                n.args.push_back(arg);
                if (cur().t == T::Comma) {
                    ++i_;
                    continue;
                }
                break;
            }
        }
        if (!expect(T::RParen)) return -1;
        int count = static_cast<int>(n.args.size());
        // Checked after the closing bracket, so a syntax error inside the arguments is reported in
        // preference to a wrong count. callType below indexes the arguments and needs this check
        // to have passed.
        if (count < info->minArgs || count > info->maxArgs)
            return fail("wrong number of arguments for " + Lower(name.text) + "()");
        if (info->fn == Fn::LookupDisplay) {
            const Node& a = node(n.args[0]);
            // The argument has to be a column itself, not a value computed from one, since the
            // column's index is copied into the call node.
            if (a.op != Op::Column) return fail("lookupdisplay() needs a column");
            n.column = a.column;
        }
        n.type = callType(n);
        return add(std::move(n));
    }

    // Needs n.args to be filled and counted already. The default covers the whole-number results,
    // so a new function that answers anything else needs a case of its own, or the type checks
    // will treat it as a number.
    Type callType(const Node& n) {
        auto argType = [&](size_t k) { return node(n.args[k]).type; };
        switch (n.fn) {
            case Fn::If:
                // Branches of different types make the result Any, which the static checks accept
                // everywhere: if(x, 1, 2.5) mixes LongLong and Decimal and so is Any.
                return argType(1) == argType(2) ? argType(1) : Type::Any;
            case Fn::IsNull:
            case Fn::Match:
            case Fn::IsRowNew:
            case Fn::IsRowModified:
                return Type::Boolean;
            case Fn::String:
            case Fn::DayName:
            case Fn::Left:
            case Fn::Right:
            case Fn::Mid:
            case Fn::Trim:
            case Fn::LeftTrim:
            case Fn::RightTrim:
            case Fn::Upper:
            case Fn::Lower:
            case Fn::Fill:
            case Fn::Space:
            case Fn::Replace:
            case Fn::Char:
            case Fn::LookupDisplay:
            case Fn::Describe:
                return Type::String;
            case Fn::Number:
            case Fn::Real:
            case Fn::Double:
            case Fn::Sqrt:
                return Type::Double;
            case Fn::Dec:
                return Type::Decimal;
            case Fn::Date:
            case Fn::Today:
            case Fn::RelativeDate:
                return Type::Date;
            case Fn::DateTime:
                return Type::DateTime;
            case Fn::Time:
            case Fn::Now:
                return Type::Time;
            case Fn::Abs:
            case Fn::Round:
            case Fn::Truncate:
                return argType(0);
            case Fn::Mod:
                return arithmeticType(argType(0), argType(1));
            case Fn::Max:
            case Fn::Min:
                // Two equal types are kept; otherwise the arithmetic rule applies, so max(1, 2.5)
                // is a Decimal.
                return argType(0) == argType(1) ? argType(0) : arithmeticType(argType(0), argType(1));
            default:
                return Type::LongLong;  // counts, positions, parts of dates, rows, pages, rgb
        }
    }

    // sum(x [for all|group n|page [distinct]]) and friends; max(a, b) / min(a, b) are scalar.
    int parseAggregate(const FnInfo& info) {
        // One flag is enough to track this, because a second aggregate is refused as soon as it is
        // met and the flag never has to count.
        if (inAggregate_) return fail("an aggregate cannot hold another aggregate");
        inAggregate_ = true;
        int arg = parseOr();
        inAggregate_ = false;
        if (!err_.empty()) return -1;
        Node n;
        // The comma after the first argument is what tells the scalar max(a, b) from the aggregate
        // max(a).
        if ((info.fn == Fn::AggMax || info.fn == Fn::AggMin) && cur().t == T::Comma) {
            ++i_;
            int second = parseOr();
            if (!err_.empty()) return -1;
            if (!expect(T::RParen)) return -1;
            if (checkComparable(arg, second, info.fn == Fn::AggMax ? "max" : "min") < 0) return -1;
            n.op = Op::Call;
            n.fn = info.fn == Fn::AggMax ? Fn::Max : Fn::Min;
            n.args = {arg, second};
            n.type = callType(n);
            // Returns before the aggregates mark is set, so the scalar form does not flag the
            // program.
            return add(std::move(n));
        }
        n.op = Op::Aggregate;
        n.fn = info.fn;
        n.a = arg;
        // The whole clause is optional. Without it, range, level and distinct keep the defaults of
        // Node.
        if (isWord(cur(), "for")) {
            ++i_;
            if (isWord(cur(), "all")) {
                n.range = Range::All;
                ++i_;
            } else if (isWord(cur(), "page")) {
                n.range = Range::Page;
                ++i_;
            } else if (isWord(cur(), "group")) {
                ++i_;
                if (cur().t != T::Number) return failHere();
                n.range = Range::Group;
                n.level = std::atoi(cur().text.c_str());
                // Group levels start at 1. The check comes before the token is consumed, so the
                // error for "group 0" points at the 0.
                if (n.level < 1) return failHere();
                ++i_;
            } else {
                return failHere();
            }
            // Read only within the for clause, so "sum(x distinct)" is a syntax error and "sum(x
            // for all distinct)" is accepted.
            if (isWord(cur(), "distinct")) {
                n.distinct = true;
                ++i_;
            }
        }
        if (!expect(T::RParen)) return -1;
        Type at = node(arg).type;
        TC ac = classOf(at);
        switch (info.fn) {
            case Fn::Sum:
            case Fn::Avg:
            case Fn::Median:
                if (ac != TC::Num && ac != TC::Any)
                    return fail(std::string(info.name) + "() needs numbers, not " + className(ac));
                if (info.fn == Fn::Sum) {
                    // The type is paired with itself to widen it as an addition would: a sum of
                    // Integer values is a LongLong, and a sum of Real values a Double.
                    n.type = at == Type::Any ? Type::Any : arithmeticType(at, at);
                } else {
                    // The average or median of whole numbers can have a fraction, so it is typed
                    // Decimal and not LongLong.
                    n.type = (at == Type::Double || at == Type::Real) ? Type::Double : Type::Decimal;
                }
                break;
            case Fn::Count:
                n.type = Type::LongLong;
                break;
            default:
                // The remaining aggregates pick one of the values they are given, so the result
                // has the type of the argument.
                n.type = at;
                break;
        }
        prog_.aggregates = true;
        return add(std::move(n));
    }

    // case(subject when v[, v | v to w | is <op> v]... then r ... [else r])
    int parseCase() {
        // Starts behind "case(", which parseCall has already consumed. The node keeps the subject
        // in a, the arms in their written order and the else part in otherwise.
        Node n;
        n.op = Op::Case;
        n.a = parseOr();
        if (!err_.empty()) return -1;
        Type resultType = Type::Any;
        bool first = true, sameType = true;
        // The first result sets the type and each later one, else included, is compared with it. A
        // single difference makes the whole case Any.
        auto noteType = [&](int r) {
            if (first)
                resultType = node(r).type;
            else if (node(r).type != resultType)
                sameType = false;
            first = false;
        };
        while (isWord(cur(), "when")) {
            ++i_;
            CaseArm arm;
            // One arm may hold several tests separated by commas, all leading to the same result.
            while (true) {
                CaseTest test;
                if (isWord(cur(), "is")) {
                    ++i_;
                    switch (cur().t) {
                        case T::Eq:
                            test.op = Op::Eq;
                            break;
                        case T::Ne:
                            test.op = Op::Ne;
                            break;
                        case T::Lt:
                            test.op = Op::Lt;
                            break;
                        case T::Le:
                            test.op = Op::Le;
                            break;
                        case T::Gt:
                            test.op = Op::Gt;
                            break;
                        case T::Ge:
                            test.op = Op::Ge;
                            break;
                        default:
                            return failHere();
                    }
                    ++i_;
                    // Values are read with parseAdditive, so a comparison or an and needs brackets
                    // here, whereas the results after then take a full expression.
                    test.a = parseAdditive();
                } else {
                    test.a = parseAdditive();
                    if (err_.empty() && isWord(cur(), "to")) {
                        ++i_;
                        // Op::Literal marks a range from a to b, which is no comparison operator
                        // and so cannot be confused with the "is" tests. "when 1 to 5" gives a = 1
                        // and b = 5.
                        test.op = Op::Literal;
                        test.b = parseAdditive();
                        // The upper bound is checked here because the shared check below covers
                        // test.a alone.
                        if (err_.empty() && checkComparable(n.a, test.b, "case") < 0) return -1;
                    }
                }
                if (!err_.empty()) return -1;
                if (checkComparable(n.a, test.a, "case") < 0) return -1;
                arm.tests.push_back(test);
                if (cur().t == T::Comma) {
                    ++i_;
                    continue;
                }
                break;
            }
            if (!isWord(cur(), "then")) return failHere();
            ++i_;
            arm.result = parseOr();
            if (!err_.empty()) return -1;
            noteType(arm.result);
            n.arms.push_back(std::move(arm));
        }
        // At least one when is required, and the error names the token found in its place.
        if (n.arms.empty()) return failHere();
        if (isWord(cur(), "else")) {
            ++i_;
            n.otherwise = parseOr();
            if (!err_.empty()) return -1;
            noteType(n.otherwise);
        }
        if (!expect(T::RParen)) return -1;
        n.type = sameType ? resultType : Type::Any;
        return add(std::move(n));
    }

    // Not changed after construction, so references from cur() stay valid while the position moves
    // on.
    std::vector<Tok> toks_;
    const ExpressionContext& ctx_;
    ExpressionProgram& prog_;
    // Moves forward only; choices are made by looking ahead with peek(), not by going back.
    size_t i_ = 0;
    std::string err_;
    bool inAggregate_ = false;
    int depth_ = 0;
};

// Whether every operand of a node stands before it in the program, so that the tree has no loop and the
// evaluator's walk ends: the node's operands, its case arms and its arguments. The top node of a chain
// (a or b or c) lists itself last among the chain's nodes, so an argument may be the node itself there.
bool operandsComeFirst(const ExpressionProgram& prog) {
    for (size_t k = 0; k < prog.nodes.size(); ++k) {
        const Node& n = prog.nodes[k];
        const int self = int(k);
        // An unused operand is -1, which is below every index and so passes. Entries of args have
        // no such "none" value and are tested for being negative further down.
        auto before = [&](int operand) { return operand < self; };
        if (!before(n.a) || !before(n.b) || !before(n.otherwise)) return false;
        for (const CaseArm& arm : n.arms) {
            if (!before(arm.result)) return false;
            for (const CaseTest& t : arm.tests)
                if (!before(t.a) || !before(t.b)) return false;
        }
        // The operators whose loops call chain(). Nodes of other kinds, such as calls or IN lists,
        // may not refer to themselves.
        const bool chain = n.op == Op::And || n.op == Op::Or || n.op == Op::Add || n.op == Op::Sub ||
                           n.op == Op::Mul || n.op == Op::Div || n.op == Op::Pow;
        for (size_t i = 0; i < n.args.size(); ++i) {
            const bool last = i + 1 == n.args.size();
            // For "a or b or c" the nodes are a 0, b 1, or 2, c 3, or 4, and node 4 has the
            // arguments 2 and 4. The 2 stands before it, and the 4 is allowed as the last entry of
            // a chain.
            if (n.args[i] < 0 || !(before(n.args[i]) || (chain && last && n.args[i] == self))) return false;
        }
        // A negative index means that no compiled pattern belongs to the node.
        if (n.like >= int(prog.likes.size())) return false;
    }
    return true;
}

}  // namespace

// Answers "" on success and the error text otherwise. Nodes are appended to prog without clearing
// it first, and after an error prog may hold part of a tree, so it should be used only when the
// answer is empty.
std::string parseExpression(std::string_view text, const ExpressionContext& ctx, ExpressionProgram& prog) {
    std::vector<Tok> toks;
    std::string err = Lexer(text).run(toks);
    if (!err.empty()) return err;
    // A text of nothing but blanks yields the End token alone. It gets its own message here,
    // before the parser could call it an unexpected end.
    if (toks.size() == 1) return "empty expression";
    Parser parser(std::move(toks), ctx, prog);
    err = parser.run();
    VT_ASSERT(!err.empty() || operandsComeFirst(prog), "a parsed node reads an operand that comes after it");
    return err;
}

}  // namespace vt
