// Inside of the expression module: the parsed tree (a flat vector of nodes addressed by index), the
// evaluation value that carries text as a view instead of a copy, and the entry points the parser and the
// evaluator share. Nothing outside runtime/expression includes this file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expression/expression.h"

namespace vt {

// Kind of an evaluated value. Every integer width is Int, Real and Double are Dbl.
enum class Kind : uint8_t { Null, Bool, Int, Dec, Dbl, Text, Date, Time, DateTime };

// A value during evaluation. Text is a view into a cell of the context, a literal or a node's buffer, so
// reading and comparing cells copies nothing. Date uses dt.date(), Time uses dt.time().
struct Ev {
    Kind k = Kind::Null;
    bool b = false;
    int64_t i = 0;
    double d = 0;
    Decimal dec;
    DateTime dt;
    std::string_view s;
};

enum class Op : uint8_t {
    Literal,
    Column,
    Neg,
    Not,
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    And,
    Or,
    Like,
    NotLike,
    In,
    NotIn,
    IsNull,
    IsNotNull,
    Call,
    Aggregate,
    Case,
};

enum class Fn : uint8_t {
    None,
    If,
    IsNull,
    String,
    Number,
    Integer,
    Long,
    Real,
    Double,
    Dec,
    Date,
    DateTime,
    Time,
    Today,
    Now,
    Year,
    Month,
    Day,
    DaysAfter,
    RelativeDate,
    DayName,
    DayNumber,
    Hour,
    Minute,
    Second,
    Len,
    Left,
    Right,
    Mid,
    Pos,
    Trim,
    LeftTrim,
    RightTrim,
    Upper,
    Lower,
    Fill,
    Space,
    Replace,
    Match,
    Asc,
    Char,
    Abs,
    Mod,
    Round,
    Truncate,
    Int,
    Ceiling,
    Sign,
    Sqrt,
    Max,
    Min,
    Rgb,
    GetRow,
    CurrentRow,
    RowCount,
    Page,
    PageCount,
    IsRowNew,
    IsRowModified,
    LookupDisplay,
    Describe,
    RowHeight,
    // aggregates
    Sum,
    Count,
    Avg,
    First,
    Last,
    Median,
    Mode,
    AggMax,
    AggMin,
};

enum class Range : uint8_t { All, Group, Page };

// A LIKE pattern known at parse time, sorted into the shape that tests fastest.
struct LikePattern {
    enum Shape : uint8_t { Exact, Prefix, Suffix, Contains, General } shape = General;
    std::string fixed;    // the literal part for Exact/Prefix/Suffix/Contains
    std::string pattern;  // the whole pattern for General
};

// One "when" alternative of case(): a value, a range "a to b", or "is <op> v".
struct CaseTest {
    Op op = Op::Eq;  // Eq for a plain value; Le..Ge/Ne for "is"; Literal marks a "to" range
    int a = -1;
    int b = -1;  // upper bound of a range
};
struct CaseArm {
    std::vector<CaseTest> tests;
    int result = -1;
};

// Cached aggregate result, valid for one data version and one row range.
struct AggCache {
    bool valid = false;
    bool failed = false;
    uint64_t version = 0;
    long first = 0;
    long last = 0;
    Ev result;
    std::string text;
};

struct Node {
    Op op = Op::Literal;
    Fn fn = Fn::None;
    Type type = Type::Any;  // static type, Any when unknown
    int a = -1;             // first operand / subject
    int b = -1;             // second operand
    std::vector<int> args;  // call arguments, IN list; the top node of a chain of one operator level
                            // (a or b or c, a + b - c): the chain's nodes from the bottom up
    int column = -1;        // Column, LookupDisplay
    Ev lit;                 // Literal (text kind: the text is `text`)
    std::string text;       // literal text storage
    int like = -1;          // index into likes when the pattern is a literal
    // aggregates
    Range range = Range::All;
    int level = 0;
    bool distinct = false;
    // case
    std::vector<CaseArm> arms;
    int otherwise = -1;
};

struct ExpressionProgram {
    std::vector<Node> nodes;
    std::vector<LikePattern> likes;
    int root = -1;
    bool aggregates = false;
    bool allRows = false;  // it reads rowcount(): the count of every row, not of those read so far
    // Per-node working storage: text results and aggregate caches, reused from row to row.
    mutable std::vector<std::string> scratch;
    mutable std::vector<AggCache> cache;
};

// Parses into `prog`; returns an empty string or the error text.
std::string parseExpression(std::string_view text, const ExpressionContext& ctx, ExpressionProgram& prog);

// Kind helpers shared by parser and evaluator.
inline bool isNumericKind(Kind k) {
    return k == Kind::Int || k == Kind::Dec || k == Kind::Dbl;
}
// Sorts a LIKE pattern into its fastest shape.
LikePattern compileLike(std::string_view pattern);
// Full LIKE match with % (any run) and _ (one character); case-sensitive.
bool likeMatch(std::string_view s, std::string_view pattern);

}  // namespace vt
