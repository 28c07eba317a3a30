// The data-window expression language over a small in-memory table: values of expressions (arithmetic,
// text in GBK bytes, dates, conditionals, LIKE/IN/null logic, row and page functions), the loose filter
// texts the dialogs generate, aggregates over all rows, groups and pages, and parse errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "expression/expression.h"

namespace vt {
// Lives in namespace vt because GoogleTest finds PrintTo by argument-dependent lookup. The type is
// printed as well, so that a failure tells a null Decimal from a null Boolean, or a text "5" from
// a number 5.
void PrintTo(const Value& v, std::ostream* os) {
    *os << (v.isNull() ? std::string("null") : String(v)) << " (" << typeName(v.type()) << ")";
}
}  // namespace vt

namespace {

using vt::Type;
using vt::Value;

// The parse result is dereferenced without a check, so the text has to be a valid decimal. Taking
// text rather than a double keeps values such as 0.3 exact.
Value dec(const char* text) {
    return Value(*vt::Decimal::parse(text));
}
// The parts must form a real calendar date, since the result of make() is dereferenced directly;
// the same goes for stamp() below.
Value day(int y, int m, int d) {
    return Value(*vt::Date::make(y, m, d));
}
Value stamp(int y, int m, int d, int h, int mi, int s) {
    return Value(vt::DateTime(*vt::Date::make(y, m, d), *vt::Time::make(h, mi, s)));
}
Value null(Type t) {
    return Value::null(t);
}

// Four rows, two groups by `code` (rows 1-2 and 3-4), two rows per page. Row 2 is modified, row 4 new,
// row 2 current.
class Table : public vt::ExpressionContext {
  public:
    // The position of a column in the list is its index in every row, so both lists in the
    // constructor have to keep the same order.
    struct Column {
        std::string name;
        Type type;
    };

    // The values are chosen so that cases can be told apart: row 3 has null in amount, rate, day
    // and stamp, row 4 has a qty of 0, and score holds 2 twice for the distinct and mode cases.
    // Changing a value shifts the expected sums further down; qty adds up to 3 + 5 + 7 + 0 = 15
    // and amount to 119.75. The column order counts too: groupRows() reads code as index 7, and
    // the expression #2 means name.
    Table() {
        columns = {{"id", Type::Long},        {"name", Type::String}, {"amount", Type::Decimal},
                   {"qty", Type::Long},       {"rate", Type::Double}, {"day", Type::Date},
                   {"stamp", Type::DateTime}, {"code", Type::String}, {"score", Type::Long}};
        rows = {
            {Value(1), Value("张三"), dec("12.50"), Value(3), Value(0.5), day(2024, 1, 5),
             stamp(2024, 1, 5, 10, 20, 30), Value("A01"), Value(1)},
            {Value(2), Value("李四"), dec("100.00"), Value(5), Value(1.5), day(2024, 2, 29),
             stamp(2024, 2, 29, 0, 0, 0), Value("A01"), Value(2)},
            {Value(3), Value("abc"), null(Type::Decimal), Value(7), null(Type::Double), null(Type::Date),
             null(Type::DateTime), Value("B02"), Value(2)},
            {Value(4), Value("Abd"), dec("7.25"), Value(0), Value(2.0), day(2023, 12, 31),
             stamp(2023, 12, 31, 23, 59, 59), Value("B02"), Value(3)},
        };
    }

    int columnCount() const override { return static_cast<int>(columns.size()); }
    // Compares without regard to ASCII case, so QTY finds qty. The sizes are compared first
    // because std::equal takes its length from the column name and would run past the end of a
    // shorter request. The cast to unsigned char is needed since tolower is undefined for negative
    // values, which bytes of non-ASCII text can be.
    int columnIndex(std::string_view name) const override {
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string& c = columns[i].name;
            if (c.size() == name.size() && std::equal(c.begin(), c.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                }))
                return static_cast<int>(i);
        }
        // Indexes count from 0, so "not found" needs a value outside that range.
        return -1;
    }
    Type columnType(int column) const override { return columns[column].type; }
    long rowCount() const override { return static_cast<long>(rows.size()); }
    // Rows count from 1 and columns from 0. Nothing is checked here, so the caller has to keep row
    // within 1 to rowCount(); the case that evaluates qty at row 0 expects null without this
    // lookup being made.
    const Value& value(long row, int column) const override { return rows[row - 1][column]; }
    // Tells an expression whether aggregates it has worked out still hold; a change to the rows
    // that leaves this number as it was may go unnoticed.
    uint64_t dataVersion() const override { return version; }
    long currentRow() const override { return 2; }
    bool isRowNew(long row) const override { return row == 4; }
    bool isRowModified(long row) const override { return row == 2; }
    // Integer division puts two rows on a page: rows 1 and 2 give 1, rows 3 and 4 give 2.
    // pageRows() is the inverse and has to change together with this.
    long pageOf(long row) const override { return (row + 1) / 2; }
    long pageCount() const override { return 2; }
    // Page 2 gives rows 3 to 4. The bounds are written even for a page that does not exist, so
    // they mean something only when the result is true.
    bool pageRows(long page, long* first, long* last) const override {
        *first = page * 2 - 1;
        *last = page * 2;
        return page >= 1 && page <= 2;
    }
    // Starts at the given row and widens both ways while the neighbour has the same code: from row
    // 4, first moves to 3 and stops there because row 2 has A01, giving 3 to 4. This needs rows of
    // one group to be adjacent and code to hold text in each row. The row is checked before
    // value() is called, so row 0 is refused instead of read.
    bool groupRows(int level, long row, long* first, long* last) const override {
        if (level != 1 || row < 1 || row > rowCount()) return false;
        const std::string code = *value(row, 7).string();
        *first = row;
        *last = row;
        while (*first > 1 && *value(*first - 1, 7).string() == code) --*first;
        while (*last < rowCount() && *value(*last + 1, 7).string() == code) ++*last;
        return true;
    }
    // Only code has display texts of its own, which differ from the stored values so that a test
    // can see which of the two it was given; other columns go to the base class.
    std::string lookupDisplay(int column, long row) const override {
        if (columns[column].name == "code") return *value(row, column).string() == "A01" ? "甲类" : "乙类";
        return ExpressionContext::lookupDisplay(column, row);
    }
    // Knows the single request t.x, whose answer is text: the Describe case has to convert "120"
    // before adding 1 to get 121. Any other request gives "!".
    std::string describe(std::string_view request) const override { return request == "t.x" ? "120" : "!"; }

    // The column has to exist, since the index is used unchecked. Raising the version with the
    // write is what makes aggregates over the old value be computed again; code that changes rows
    // directly has to raise it itself.
    void set(long row, const std::string& column, Value v) {
        rows[row - 1][columnIndex(column)] = std::move(v);
        ++version;
    }

    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
    uint64_t version = 1;
};

// GoogleTest builds a new fixture object for each test, so a test may change its table without
// affecting the next one. The clock, by contrast, is set once for a whole suite.
class ExpressionTest : public ::testing::Test {
  protected:
    // Makes today() give 2024-03-01 and now() 08:30:00, which the expected values rely on. The
    // derived fixtures inherit this function, so the clock is set for their suites as well.
    static void SetUpTestSuite() { vt::setWorkstationClock(stamp(2024, 3, 1, 8, 30, 0).toDateTime()); }
    // Clears the fixed time again so that it does not reach suites that run later in the same
    // process.
    static void TearDownTestSuite() { vt::setWorkstationClock(std::nullopt); }

    // Parsing needs the table because column names and types are resolved at this point. EXPECT is
    // used since ASSERT cannot return from a function with a result; an invalid expression is
    // therefore still handed back, with the failure already recorded.
    vt::Expression parse(const std::string& text) {
        vt::Expression e = vt::Expression::parse(text, table);
        EXPECT_TRUE(e.valid()) << text << ": " << e.error();
        return e;
    }
    // Rows 1..4 that pass the expression as a filter.
    std::vector<long> matching(const std::string& text) {
        // Goes through test() and not evaluate(), so a null result leaves the row out: amount > 10
        // is null on row 3 and lists rows 1 and 2 only.
        vt::Expression e = parse(text);
        std::vector<long> out;
        for (long r = 1; r <= table.rowCount(); ++r)
            if (e.test(table, r)) out.push_back(r);
        return out;
    }

    Table table;
};

// ---------------------------------------------------------------------------------------------------------
// Values of expressions

struct ValueCase {
    // Becomes part of the test's name, so it has to be unique within its table and made of letters
    // and digits.
    const char* name;
    const char* expr;
    // Counted from 1; 0 stands for evaluating outside the rows.
    long row;
    Value expected;
};
// Without this overload GoogleTest would print the raw bytes of the struct as the parameter of a
// failed test. The two other case types have one for the same reason.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.expr;
}

class ExpressionValue : public ExpressionTest, public ::testing::WithParamInterface<ValueCase> {};

// The error text is checked first, because a failed evaluation also gives null and could otherwise
// pass for a case that expects null.
TEST_P(ExpressionValue, Evaluates) {
    const ValueCase& c = GetParam();
    vt::Expression e = parse(c.expr);
    std::string error;
    Value v = e.evaluate(table, c.row, &error);
    EXPECT_EQ(error, "") << c.expr;
    EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.expr << " gave " << ::testing::PrintToString(v);
    // Two nulls need no comparison. The type passed to null() in a case is therefore not checked;
    // only the fact that the result is null counts.
    if (!v.isNull() && !c.expected.isNull()) {
        // Numbers are compared by value across types, so Value(7) also accepts a decimal 7. The
        // types themselves are covered by the ResultTypes test.
        EXPECT_EQ(vt::compareValues(v, c.expected), 0)
            << c.expr << " gave " << ::testing::PrintToString(v) << ", expected "
            << ::testing::PrintToString(c.expected);
        // string() is null for a value that is not text, so this keeps a text result apart from a
        // number or date.
        EXPECT_EQ(v.string() != nullptr, c.expected.string() != nullptr)
            << c.expr << ": text versus non-text";
    }
}

// Expected values follow from the rows of Table. Text is counted in GBK bytes, two for each
// Chinese character: left(name, 3) on 张三 would cut the second character in half and so gives 张
// alone. Chains run from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64, not 2 ^ 9 = 512. The median of the
// qty values 0, 3, 5 and 7 is (3 + 5) / 2 = 4, their average 15 / 4 = 3.75, and the distinct
// scores add up to 1 + 2 + 3 = 6.
const ValueCase kValueCases[] = {
    // arithmetic and precedence
    {"MulBeforeAdd", "1 + 2 * 3", 1, Value(7)},
    {"Parentheses", "(1 + 2) * 3", 1, Value(9)},
    {"PowerBeforeMul", "2 * 3 ^ 2", 1, Value(18.0)},
    {"UnaryMinusOnColumn", "-qty + 10", 1, Value(7)},
    {"NegativeLiteralCompare", "qty > -1", 4, Value(true)},
    {"DivisionIsExact", "10 / 4", 1, dec("2.5")},
    {"DecimalTimesLong", "amount * qty", 1, dec("37.5")},
    {"DecimalsStayExact", "0.1 + 0.2 = 0.3", 1, Value(true)},
    {"DivisionByZeroIsNull", "qty / 0", 1, null(Type::Decimal)},
    {"NullInArithmetic", "amount + 1", 3, null(Type::Decimal)},
    {"ModOfNegative", "mod(-7, 3)", 1, Value(-1)},
    {"ModOfRow", "Mod (getRow(),2)", 3, Value(1)},
    {"RoundHalfAwayFromZero", "round(-2.345, 2)", 1, dec("-2.35")},
    {"Truncate", "truncate(2.349, 2)", 1, dec("2.34")},
    {"IntIsFloor", "int(-2.5)", 1, Value(-3)},
    {"Ceiling", "ceiling(2.1)", 1, Value(3)},
    {"IntOfDouble", "int(rate) + ceiling(rate)", 2, Value(3)},
    {"AbsAndSign", "abs(-3) * sign(-2.5)", 1, Value(-3)},
    {"Sqrt", "sqrt(16)", 1, Value(4.0)},
    {"Rgb", "rgb(206,227,237)", 1, Value(206 + 227 * 256 + 237 * 65536)},
    {"ScalarMax", "max(qty, 4)", 1, Value(4)},
    {"ScalarMinText", "min('b', 'a')", 1, Value("a")},
    {"LongOverflowPromotes", "9223372036854775807 + 1", 1, dec("9223372036854775808")},
    {"HugeCountTakesAll", "left(name, 1e300) + mid(name, 3, 1e300)", 1, Value("张三三")},
    {"HugeNegativeCountTakesNone", "right(name, -1e300) + left(name, -1e300)", 1, Value("")},
    {"HugeStepEndsTheCalendar", "relativedate(day, 1e300)", 1, day(9999, 12, 31)},
    {"HugeRealIsTheLargestSingle", "real(1e300) > 3e38 and real(-1e300) < -3e38", 1, Value(true)},
    // text, counted in GBK bytes
    {"LenCountsGbkBytes", "len(name)", 1, Value(4)},
    {"LeftKeepsWholeCharacters", "left(name, 3)", 1, Value("张")},
    {"MidFromByte", "mid('车牌A123', 5)", 1, Value("A123")},
    {"PosInBytes", "pos(name, '三')", 1, Value(3)},
    {"Upper", "upper(name)", 3, Value("ABC")},
    {"ConcatenatesNumbers", "'第 ' + page() + ' 页 共 ' + pageCount() + '页'", 3, Value("第 2 页 共 2页")},
    {"StringWithFormat", "string(amount, '#,##0.00')", 2, Value("100.00")},
    {"StringOfDateUpperCaseCodes", "STRING(day,'YYYY-MM-DD')", 1, Value("2024-01-05")},
    {"StringOfToday", "string(today(),'yyyy年mm月dd日')", 1, Value("2024年03月01日")},
    {"TildeEscapes", "'it~'s' + \"~t\"", 1, Value("it's\t")},
    {"TrimFillSpace", "trim('  x ') + fill('*', 3) + space(1)", 1, Value("x*** ")},
    {"Replace", "replace('abcdef', 2, 3, 'X')", 1, Value("aXef")},
    {"AscChar", "char(asc('A') + 1)", 1, Value("B")},
    {"Match", "match('A123', '^A[0-9]+$')", 1, Value(true)},
    {"NumberOfText", "number('12.5') + integer('3') + long('4')", 1, Value(19.5)},
    {"DecOfText", "dec('0.10') * 3", 1, dec("0.3")},
    // dates and times
    {"YearOfDate", "year(day)", 2, Value(2024)},
    {"MonthOfDateTime", "month(stamp)", 2, Value(2)},
    {"HourOfDateTime", "hour(stamp)", 1, Value(10)},
    {"DaysAfterLeapDay", "daysafter(day, date('2024-03-01'))", 2, Value(1)},
    {"RelativeDate", "relativedate(day, 1)", 2, day(2024, 3, 1)},
    {"DayName", "dayname(date(2024-01-07))", 1, Value("Sunday")},
    {"DayNumber", "daynumber(date(2024-01-07))", 1, Value(1)},
    {"UnquotedDateLiteral", "day = Date(2024-01-05)", 1, Value(true)},
    {"UnquotedDateTimeLiteral", "DateTime(2024-01-05 10:20:30) = stamp", 1, Value(true)},
    {"DateTimeRangeLiterals", "stamp >=2024-01-05 00:00:00 and stamp < 2024-01-05 23:59:59", 1, Value(true)},
    {"DateBeforeDateTime", "day < stamp", 1, Value(true)},
    {"TimeLiteral", "time(stamp) = Time(10:20:30)", 1, Value(true)},
    {"Today", "today()", 1, day(2024, 3, 1)},
    {"NowIsTime", "now()", 1, Value(*vt::Time::make(8, 30, 0))},
    // conditionals and null
    {"If", "if(qty > 4, 'big', 'small')", 1, Value("small")},
    {"IfNullConditionTakesElse", "If(amount > 10, 1, 0)", 3, Value(0)},
    {"CaseValueList", "case(code when 'A01' then '甲' when 'B02', 'B03' then '乙' else '丙')", 4,
     Value("乙")},
    {"CaseElse", "case(name when 'x' then 1 else 2)", 1, Value(2)},
    {"CaseRange", "case(qty when 1 to 4 then 'low' when is >= 5 then 'high' else 'none')", 2, Value("high")},
    {"CaseNoMatchNoElse", "case(qty when 99 then 1)", 1, null(Type::LongLong)},
    {"IsNullFunction", "isnull(amount)", 3, Value(true)},
    {"NullOrTrueIsTrue", "amount > 10 or qty = 7", 3, Value(true)},
    {"NullAndTrueIsNull", "amount > 10 and qty = 7", 3, null(Type::Boolean)},
    {"NullAndFalseIsFalse", "amount > 10 and qty = 0", 3, Value(false)},
    {"NotNullIsNull", "not (amount > 10)", 3, null(Type::Boolean)},
    {"OrChainNullThenFalse", "qty = 1 or amount > 10 or qty = 2", 3, null(Type::Boolean)},
    {"OrChainTrueAfterNull", "qty = 1 or amount > 10 or qty = 7 or qty = 2", 3, Value(true)},
    {"AndChainFalseAfterNull", "qty = 7 and amount > 10 and qty = 0 and qty = 7", 3, Value(false)},
    {"AndChainAllTrue", "qty = 7 and id = 3 and code = 'B02'", 3, Value(true)},
    {"MixedChainsKeepPrecedence", "qty = 1 or qty = 7 and id = 4 or id = 3 and code = 'B02'", 3, Value(true)},
    {"SubtractionChainIsLeftToRight", "10 - 3 - 2 + 1 - qty", 1, Value(3)},
    {"DivisionChainIsLeftToRight", "100 / 5 / 2 * 3", 1, dec("30")},
    {"PowerChainIsLeftToRight", "2 ^ 3 ^ 2", 1, Value(64.0)},
    {"ConcatenationChain", "name + '-' + qty + '-' + code", 1, Value("张三-3-A01")},
    // comparisons of text are case-sensitive and order by GBK
    {"TextEqualityIsCaseSensitive", "name = 'ABC'", 3, Value(false)},
    {"GbkOrder", "'李四' < '张三'", 1, Value(true)},
    {"LikeUnderscoreIsOneCharacter", "name like '_三'", 1, Value(true)},
    {"LikeIsCaseSensitive", "name like 'A%'", 3, Value(false)},
    {"LikeInnerWildcards", "name like 'a%c'", 3, Value(true)},
    {"NotLike", "name NOT LIKE '%b%'", 4, Value(false)},
    {"LikeOnNullIsNull", "string(amount) like '1%'", 3, null(Type::Boolean)},
    {"InList", "code in ('X', 'A01')", 1, Value(true)},
    {"NotInNumbers", "qty not in (3, 5)", 2, Value(false)},
    {"IsNotNull", "amount IS NOT NULL", 3, Value(false)},
    // row, page and view functions
    {"GetRow", "getrow()", 3, Value(3)},
    {"CurrentRowHighlight", "if( getrow() =currentRow(), 1, 0)", 2, Value(1)},
    {"RowCount", "rowcount()", 1, Value(4)},
    {"IsRowNew", "isRowNew()", 4, Value(true)},
    {"IsRowModified", "isRowModified()", 2, Value(true)},
    {"LookupDisplay", "LookUpDisplay(code)", 1, Value("甲类")},
    {"Describe", "integer(describe(\"t.x\")) + 1", 1, Value(121)},
    {"ColumnNumber", "#2", 1, Value("张三")},
    {"ColumnOutsideRowsIsNull", "qty", 0, null(Type::Long)},
    {"ColumnNamesIgnoreCase", "QTY", 2, Value(5)},
    // aggregates
    {"SumAll", "sum(amount for all)", 1, dec("119.75")},
    {"SumWithoutRangeIsAll", "sum(qty)", 1, Value(15)},
    {"CountSkipsNull", "count(amount for all)", 1, Value(3)},
    {"AvgAll", "avg(qty for all)", 1, dec("3.75")},
    {"MaxTextByGbk", "max(name for all)", 1, Value("张三")},
    {"MinDate", "min(day for all)", 1, day(2023, 12, 31)},
    {"SumGroupFirst", "sum(qty for group 1)", 1, Value(8)},
    {"SumGroupSecond", "sum(qty for group 1)", 4, Value(7)},
    {"SumPage", "sum(qty for page)", 4, Value(7)},
    {"CountDistinct", "count(code for all distinct)", 1, Value(2)},
    {"SumDistinct", "sum(score  for   all  distinct )", 1, Value(6)},
    {"Median", "median(qty for all)", 1, dec("4")},
    {"Mode", "mode(score for all)", 1, Value(2)},
    {"FirstLast", "first(name for all) + last(name for all)", 1, Value("张三Abd")},
    {"SumOfExpression", "sum(if(qty = 7, 0, qty) for all)", 1, Value(8)},
    {"PaddedAggregate", "sum(  qty  for all )", 1, Value(15)},
    {"CompareWithAggregate", "qty > avg(qty for all)", 2, Value(true)},
};

// The lambda names each test after its case instead of its index, so a failure reads like
// Cases/ExpressionValue.Evaluates/MulBeforeAdd and can be selected by that name.
INSTANTIATE_TEST_SUITE_P(Cases, ExpressionValue, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Filter and find texts as the dialogs and linkage services write them

struct FilterCase {
    const char* name;
    const char* expr;
    // In ascending order, since matching() walks the rows upwards and the vectors are compared
    // element by element.
    std::vector<long> rows;
};
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.expr;
}

class ExpressionFilter : public ExpressionTest, public ::testing::WithParamInterface<FilterCase> {};

// An empty expected list is no loophole: a text that does not parse also selects nothing, but
// parse() inside matching() has then already failed the test.
TEST_P(ExpressionFilter, SelectsRows) {
    EXPECT_EQ(matching(GetParam().expr), GetParam().rows) << GetParam().expr;
}

// Null decides several of these. With amounts 12.50, 100.00, null and 7.25, not (amount > 10)
// keeps row 4 only, because on row 3 the negation of null is still null. DateAsText does list row
// 3: its day is null, but amount IS NULL makes the OR true. In AggregateInFilter the average is
// 3.75, which the qty values 5 and 7 of rows 2 and 3 reach. Keywords glued to a quote or a digit,
// and dates without quotes, have to parse as well.
const FilterCase kFilterCases[] = {
    {"QuoteGluedToAnd", "code = 'A01'AND name = '张三'", {1}},
    {"NumberGluedToAnd", "qty = 5AND code = 'A01'", {2}},
    {"NeverTrue", "1 = 2", {}},
    {"QuotedNeverTrue", "\"1 = 2\" = '1 = 2'", {1, 2, 3, 4}},
    {"PaddedOperators", "(code    = 'B02')  Or (qty   >= 5)", {2, 3, 4}},
    {"MixedCaseKeywords", "(name Like '%b%') And (qty    > 5)", {3}},
    {"SearchDialogConditions", " ( name LIKE '%b%') AND  ( qty >= 1 )  ", {3}},
    {"DateAsText", " (STRING(day,'YYYY-MM-DD') < '2024-02-01') OR  ( amount IS NULL  )  ", {1, 3, 4}},
    {"NotLikeAndIsNotNull", " ( name NOT LIKE '%b%') AND  ( amount IS NOT NULL  )  ", {1, 2}},
    {"CaseFreeSearchWithLower", "lower(name) like \"%ab%\"", {3, 4}},
    {"BlankBeforeParenthesis", "Lower (Left (name, 3)) = 'abc'", {3}},
    {"EvenRows", "Mod (getRow(),2) = 0", {2, 4}},
    {"NullCountsAsFalse", "amount > 10", {1, 2}},
    {"NotOfNullStaysFalse", "not (amount > 10)", {4}},
    {"AggregateInFilter", "qty >= avg(qty for all)", {2, 3}},
    {"DatetimeDefaultText", "stamp >=2024-01-05 00:00:00 and stamp < 2024-01-05 23:59:59", {1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionFilter, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Parse errors: the text names what is wrong

struct ErrorCase {
    const char* name;
    const char* expr;
    // Only a part is given, so the wording around it can change without breaking the case.
    const char* message;  // part of the error text
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.expr;
}

class ExpressionError : public ExpressionTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ExpressionError, IsRejected) {
    // Calls the parser directly, because the fixture's parse() would record the expected rejection
    // as a failure.
    vt::Expression e = vt::Expression::parse(GetParam().expr, table);
    EXPECT_FALSE(e.valid());
    EXPECT_NE(e.error().find(GetParam().message), std::string::npos) << GetParam().expr << ": " << e.error();
    // An invalid expression can still be tested and accepts no row, so a caller that skips valid()
    // gets an empty selection.
    EXPECT_FALSE(e.test(table, 1));
}

// All of these are refused while parsing, before a row is looked at. That includes type errors
// such as sum(name for all), as the column types come from the table, and the date 2024-02-30,
// which no calendar has. A date does not compare with quoted text, although STRING(day, ...) does.
const ErrorCase kErrorCases[] = {
    {"UnknownColumn", "nosuch = 1", "unknown column 'nosuch'"},
    {"UnknownFunction", "foo(1)", "unknown function 'foo'"},
    {"TextWithNumber", "name = 5", "cannot compare text with number"},
    {"NumberWithText", "qty = '5'", "cannot compare number with text"},
    {"DateWithText", "day = '2024-01-05'", "cannot compare date with text"},
    {"UnescapedQuote", "name = 'it's'", "position"},
    {"DanglingOperator", "qty >", "unexpected end"},
    {"TrailingLogicWord", "(qty > 1) AND ", "unexpected end"},
    {"UnterminatedText", "name = 'abc", "unterminated"},
    {"Empty", "   ", "empty"},
    {"ArgumentCount", "left(name)", "wrong number of arguments"},
    {"NestedAggregate", "sum(sum(qty for all) for all)", "aggregate"},
    {"SumOfText", "sum(name for all)", "needs numbers"},
    {"UnquotedLikePattern", "qty Like %5%", "unexpected character '%'"},
    {"SubtractText", "qty - 'a'", "cannot subtract"},
    {"NoSuchColumnNumber", "#99 = 1", "no column #99"},
    {"LookupDisplayNeedsColumn", "lookupdisplay(1)", "needs a column"},
    {"ImpossibleDate", "day = date(2024-02-30)", "invalid date"},
    {"BadGroupRange", "sum(qty for group x)", "syntax error"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionError, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Behaviour beyond single values

TEST_F(ExpressionTest, AggregateFollowsDataChanges) {
    // Evaluated before and after each change, so an outdated cached sum would show: 3 + 5 + 7 + 0
    // = 15, then 35 with 20 in row 4, and 15 again once that row is gone. The average in between
    // is 35 / 4 = 8.75, which lies above the 7 of row 3 and below the 20 of row 4.
    vt::Expression total = parse("sum(qty for all)");
    vt::Expression aboveAverage = parse("qty > avg(qty for all)");
    EXPECT_EQ(total.evaluate(table, 1).toInt64(), 15);
    table.set(4, "qty", Value(20));
    EXPECT_EQ(total.evaluate(table, 1).toInt64(), 35);
    EXPECT_FALSE(aboveAverage.test(table, 3));  // average is now 8.75
    EXPECT_TRUE(aboveAverage.test(table, 4));
    table.rows.pop_back();  // rows removed: only the version tells the cache
    ++table.version;
    EXPECT_EQ(total.evaluate(table, 1).toInt64(), 15);
}

TEST_F(ExpressionTest, EvaluationErrorsAreReported) {
    // The context has one group level only, and groups need a row.
    for (const char* text : {"sum(qty for group 2)", "count(id for group 1)", "space(3000000000)",
                             "fill('ab', 9223372036854775807) + name", "len(space(1e300))"}) {
        // These texts are well formed, so parse() must accept them; what goes wrong shows only on
        // evaluation.
        vt::Expression e = parse(text);
        std::string error;
        // Row 0 is what makes the group 1 count fail, as groupRows() refuses it; group 2 would
        // fail on any row. The oversized texts are reported instead of being cut, unlike the huge
        // counts given to left() and mid(), and len(space(1e300)) shows that an error in an
        // argument reaches the outer call.
        Value v = e.evaluate(table, 0, &error);
        // Null alone would not tell a failure from an ordinary null, so the error text has to be
        // filled as well.
        EXPECT_TRUE(v.isNull()) << text;
        EXPECT_NE(error, "") << text;
        EXPECT_FALSE(e.test(table, 0)) << text;
    }
}

TEST_F(ExpressionTest, ResultTypes) {
    // type() is known from parsing alone, without a row. Arithmetic on a Long column widens to
    // LongLong, a Double operand makes the result Double, and an if() whose branches are text and
    // number can only promise Any.
    EXPECT_EQ(parse("amount").type(), Type::Decimal);
    EXPECT_EQ(parse("amount").evaluate(table, 1).type(), Type::Decimal);  // a plain column keeps its type
    EXPECT_EQ(parse("qty + 1").type(), Type::LongLong);
    EXPECT_EQ(parse("amount * 2").type(), Type::Decimal);
    EXPECT_EQ(parse("rate * 2").type(), Type::Double);
    EXPECT_EQ(parse("name + qty").type(), Type::String);
    EXPECT_EQ(parse("code like 'A%' or qty = 1").type(), Type::Boolean);
    EXPECT_EQ(parse("if(qty > 1, 'a', 3)").type(), Type::Any);
    EXPECT_EQ(parse("count(id for all)").type(), Type::LongLong);
}

TEST_F(ExpressionTest, CopiesEvaluateIndependently) {
    // Copy and original are evaluated on different rows, and both results are read only
    // afterwards, so that working state shared between the two can show up as a wrong text.
    vt::Expression original = parse("upper(name) + '!'");
    vt::Expression copy = original;
    Value fromCopy = copy.evaluate(table, 3);
    Value fromOriginal = original.evaluate(table, 4);
    EXPECT_EQ(*fromCopy.string(), "ABC!");
    EXPECT_EQ(*fromOriginal.string(), "ABD!");
    EXPECT_EQ(copy.text(), "upper(name) + '!'");
}

// Long chains, as a filter built from a long selection of codes, are read and evaluated in a loop; deep
// nesting is refused with an error instead of exhausting the stack.
TEST_F(ExpressionTest, LongChainsEvaluate) {
    // Far more terms than the depth at which nesting is refused below, so the length of a chain
    // must not count as nesting.
    const int terms = 30000;
    std::string codes, all, sum, text;
    for (int k = 0; k < terms; ++k) {
        codes += "code = 'X" + std::to_string(k) + "' or ";
        all += "qty >= 0 and ";
        sum += "1 + ";
        // The text chain stops at 5000 terms; with the closing 'b' the result is 5001 bytes long.
        if (k < 5000) text += "'a' + ";
    }
    // The last term has no operator after it, since a dangling one is a parse error. It is also
    // the only one that matches: no row has a code X0 to X29999, so rows 3 and 4 are found only if
    // the chain is evaluated to its end.
    codes += "code = 'B02'";
    // qty >= 0 holds on all four rows, including the 0 of row 4, so the last term alone removes
    // row 4.
    all += "id < 4";
    sum += "qty";
    text += "'b'";
    EXPECT_EQ(matching(codes), (std::vector<long>{3, 4}));
    EXPECT_EQ(matching(all), (std::vector<long>{1, 2, 3}));
    // 30000 ones plus the qty of row 2, which is 5.
    EXPECT_EQ(parse(sum).evaluate(table, 2).toInt64(), terms + 5);
    EXPECT_EQ(parse(text).evaluate(table, 1).string()->size(), 5001u);
}

TEST_F(ExpressionTest, DeepNestingIsRefused) {
    // Puts depth copies of open before inner and as many of close after it: depth 2 with "(1 + ",
    // "qty" and ")" gives (1 + (1 + qty)). Prefix operators pass an empty close.
    auto nested = [](int depth, const std::string& open, const std::string& inner, const std::string& close) {
        std::string out;
        for (int k = 0; k < depth; ++k) out += open;
        out += inner;
        for (int k = 0; k < depth; ++k) out += close;
        return out;
    };
    const int deep = 20000;
    // Each text nests through a different construct: parentheses, a function argument, not, unary
    // minus, a sum in parentheses and a branch of if(). The limit has to hold for each of them,
    // since one unlimited path is enough to exhaust the stack.
    for (const std::string& text :
         {nested(deep, "(", "qty", ")"), nested(deep, "abs(", "qty", ")"),
          nested(deep, "not ", "qty = 1", ""), nested(deep, "- ", "qty", ""),
          nested(deep, "(1 + ", "qty", ")"), nested(deep, "if(qty > 1, ", "1", ", 0)")}) {
        vt::Expression e = vt::Expression::parse(text, table);
        // Only the start is printed; the longest of these texts has 320001 characters.
        EXPECT_FALSE(e.valid()) << text.substr(0, 20);
        EXPECT_NE(e.error().find("nested too deeply"), std::string::npos) << e.error();
    }
    // Nesting as deep as any real expression goes is read and evaluated.
    EXPECT_EQ(parse(nested(60, "(1 + ", "qty", ")")).evaluate(table, 1).toInt64(), 63);
    // Thirty negations cancel out because the number is even, leaving qty = 3, which is row 1. The
    // sum above adds 60 ones to the 3 of that row.
    EXPECT_EQ(matching(nested(30, "not (", "qty = 3", ")")), (std::vector<long>{1}));
}

// Only the sign of the result is relied on. Null has a place in this order, below 0 and equal to a
// null of another type, whereas a comparison inside an expression gives null. 李 comes before 张 in
// GBK (C0EE and D5C5) but after it by code point (U+674E and U+5F20), so that pair shows which
// order is used.
TEST(CompareValues, OrdersAsTheLanguageDoes) {
    EXPECT_LT(vt::compareValues(Value(), Value(0)), 0);  // null first
    EXPECT_EQ(vt::compareValues(Value(), Value::null(Type::String)), 0);
    EXPECT_LT(vt::compareValues(Value(2), dec("2.5")), 0);  // across number types
    EXPECT_EQ(vt::compareValues(Value(2.0), dec("2.00")), 0);
    EXPECT_LT(vt::compareValues(Value("李四"), Value("张三")), 0);  // GBK, not code point, order
    EXPECT_LT(vt::compareValues(Value("Z"), Value("a")), 0);        // case-sensitive
    // A plain date counts as midnight of its day, so one second past midnight is already later.
    EXPECT_LT(vt::compareValues(day(2024, 1, 5), stamp(2024, 1, 5, 0, 0, 1)), 0);
}

}  // namespace
