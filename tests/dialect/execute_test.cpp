// The dialect table: statements in the server's dialect, run through the transaction object on the
// back-end that VANTOREL_TEST_DB names (sqlite, the default, or postgresql), each with the server's answer.
//
// Every case starts on a fresh database of the test kit, with the fixture schema created through the
// translator, so the column types, identity columns, defaults and case-insensitive text columns it yields
// are what the statements run against. The answer is the first cell of the first row as the driver holds
// it, so that the text the back-end gives is what is compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "sql/dialect.h"
#include "sql/transaction.h"
#include "testkit.h"

namespace vt::sql {
namespace {

// A datetime host variable: bound as the script's datetime, which each back-end binds as its own.
struct Stamp {
    // Held as text but a type of its own, so that hostValue can tell a datetime from a string. The
    // difference decides the answer: the text '2024-01-31' is less than the string '2024-01-31
    // 00:00:00', but read as a datetime it equals the Stamp of that moment, as
    // DateTextFromDayStartToDayEnd needs for its lower bound.
    std::string text;
};
using Param = std::variant<std::nullptr_t, long long, double, std::string, Stamp>;
// One named value for a statement. The name is written without the colon: {"p", ...} fills :p.
struct Host {
    const char* name;
    Param value;
};

// The first column of the first row as text ("NULL" for null), or the error text.
struct Outcome {
    // A select that yields no row leaves these defaults, ok with an empty value, which differs
    // from the "NULL" that a null cell gives.
    bool ok = true;
    std::string value;
};

// The clock that SetUp gives the server, without its half second. The two must change together,
// and so must the answers worked out from this day, such as 20240305 in YearMonthDay and -34 in
// DatediffDayNegative.
constexpr const char* kClock = "2024-03-05 10:20:30";

// A host value as a script holds it: whole numbers as long longs, fractions as decimals.
Value hostValue(const Param& p) {
    if (auto* v = std::get_if<long long>(&p)) return Value(*v);
    // std::to_string writes six decimals, so 2.5 reaches the parser as "2.500000" and a host value
    // with more decimals than that is rounded. The parse result is dereferenced unchecked, so it
    // has to be a number the parser takes.
    if (auto* v = std::get_if<double>(&p)) return Value(*Decimal::parse(std::to_string(*v)));
    if (auto* v = std::get_if<std::string>(&p)) return Value(*v);
    if (auto* v = std::get_if<Stamp>(&p)) return Value(ToDateTime(v->text));
    // Reached for nullptr alone. The null is typed as a string whatever it stands beside, so
    // DateaddByNullIsNull passes a string null as the number of months.
    return Value::null(Type::String);
}

// Turns a cell into the text the table's answers are written in. The result owns its characters,
// so it can be kept after the row callback has returned.
std::string cellText(const Cell& c) {
    switch (c.kind) {
        case Cell::Kind::Null:
            return "NULL";
        case Cell::Kind::Integer:
            return std::to_string(c.i);
        case Cell::Kind::Real:
            // Gives six decimals, 12.5 as "12.500000", which is why answers go through sameValue
            // and not through a plain comparison of strings.
            return std::to_string(c.d);
        default:
            // Any other kind is taken from its text without change, so padding, letter case and
            // the format of a date stay visible to the comparison.
            return std::string(c.s);
    }
}

// The fixture tables, in the portable form the schema files use.
const char* const kSchema[] = {
    "create table sysobjects (id integer not null)",
    "insert into sysobjects (id) values (1)",
    "create table 车辆 (id integer identity, 车牌号码 char(20) not null, 欠费总数 char(20) default '0', "
    "amt decimal(12,2) default 0 not null, d datetime default getdate(), code varchar(10) null, "
    "time integer, type char(10), note text, flag bit default 0, pic image, rate float, qty smallint, "
    "big bigint, n long, price money, born date, primary key (车牌号码))",
    "create unique index ix_车辆_code on 车辆 (code)",
    "insert into 车辆 (车牌号码, 欠费总数, amt, d, code, time, type) "
    "values ('ABC123', '10', 12.50, '2024-01-31 08:00:00', '0012', 7, 'car')",
    "insert into 车辆 (车牌号码, code) values ('xyz999', '0003')",
    "insert into 车辆 (车牌号码, code, amt) values ('QQ1', null, 1.25)",
    "create table codes (code char(10))",
    "insert into codes values ('0007')",
    "insert into codes values ('0012')",
};

// The fixture for both the table of cases and the single tests: SetUp builds the schema through
// exec, and the tests run their statements through the same exec, so both pass through the
// translator.
class DialectTable : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only. Without
        // this check the schema would be created on a database that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // half a second past: getdate() must drop it
        db().setServerClock(DateTime(*Date::make(2024, 3, 5), *Time::make(10, 20, 30, 500000)));
        // The order matters: a table has to exist before its rows and its index. sysobjects gets
        // exactly one row, so that "select ... from sysobjects" evaluates an expression once and
        // gives one answer.
        for (const char* s : kSchema) {
            Outcome o = exec(s);
            // Stops at the first statement that fails, and googletest then leaves out the test
            // body, so a broken schema shows as one error with its statement and not as a wrong
            // answer later.
            ASSERT_TRUE(o.ok) << s << ": " << o.value;
        }
    }

    // Runs `tsql` on sqlca with the hosts bound by name.
    Outcome exec(const std::string& tsql, const std::vector<Host>& hosts = {}) {
        // This translation serves only to learn the host names and the kind of statement. The
        // database object is given the original text below and not this result.
        const Translation t = translate(tsql, Dialect::SQLite);
        Params params;
        // Values are passed by position, so they are collected in the order of hostNames, whatever
        // order the case lists them in. Hosts the statement does not name are ignored, which lets
        // a setup and its query share one list.
        for (const std::string& name : t.hostNames) {
            auto h = std::find_if(hosts.begin(), hosts.end(),
                                  [&](const Host& given) { return name == given.name; });
            // ADD_FAILURE marks the test as failed but goes on, so a null is pushed below to keep
            // one value for each name and the later values in their places.
            if (h == hosts.end()) ADD_FAILURE() << "no value for :" << name;
            params.push_back(h == hosts.end() ? Value() : hostValue(h->value));
        }
        Outcome o;
        long rc = 0;
        // Only a select gives a value; any other statement that succeeds answers with an empty
        // one. A query opening with WITH has to be of this kind too, or
        // WithNamingItselfIsRecursive would never see its 12.
        if (t.kind == StatementKind::Select) {
            bool first = true;
            rc = db().queryCells(tsql, params, nullptr, [&](std::span<const Cell> row) {
                // Later rows change nothing, so a case whose query gives several rows needs an
                // order or a top 1 to have a definite answer.
                if (first) o.value = cellText(row[0]);
                first = false;
                return true;
            });
        } else {
            rc = db().execute(tsql, params);
        }
        // Only -1 counts as a failure; any other code leaves the outcome ok. The statement is
        // appended to the error, which makes the text very long for a generated statement.
        if (rc == -1) return {false, db().SQLErrText + " in: " + tsql};
        return o;
    }
};

// Numbers compare by value (the back-ends print 12.5 and 12.50); everything else as text.
bool sameValue(const std::string& want, const std::string& got) {
    // Equal texts need no parsing. This is also the only way for dates and words to match, since
    // strtod does not read them to their end.
    if (want == got) return true;
    char* e1;
    char* e2;
    double a = std::strtod(want.c_str(), &e1), b = std::strtod(got.c_str(), &e2);
    // Both texts must be numbers to their last character: "2024-03-05" stops at the first dash and
    // so stays text. The checks for empty are needed because strtod reads nothing from "" and
    // still ends on the terminator, which would make "" equal to "0". Leading zeros do not count
    // here, so "0012" equals "12".
    return !want.empty() && !got.empty() && *e1 == 0 && *e2 == 0 && std::fabs(a - b) < 1e-9;
}

struct Case {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    const char* tsql;
    const char* want;  // the first column of the first row; nullptr: the statement must fail
    // Offered to the setup as well as to the statement. In RelativeUpdate only the setup uses :v:
    // it adds 7 to '10', and the select then reads 17.
    std::vector<Host> hosts = {};
    // Must succeed, or the case fails before its own statement runs. A change is tested by making
    // it here and reading it back with the select in tsql.
    const char* setup = nullptr;  // a statement run before, on the same database
};

// Googletest finds this by argument lookup, so it has to stay in the namespace of Case. Without it
// a failure would print the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.tsql;
}

// DialectTable is already a googletest fixture, so only the parameter interface is added. TEST_F
// can go on using DialectTable without a parameter.
class DialectCase : public DialectTable, public testing::WithParamInterface<Case> {};

// Runs once for each entry of kCases, each time with a new fixture and so with the three rows of
// 车辆 as SetUp left them. No case sees the changes of another.
TEST_P(DialectCase, GivesTheServersResult) {
    const Case& c = GetParam();
    if (c.setup) {
        Outcome s = exec(c.setup, c.hosts);
        ASSERT_TRUE(s.ok) << s.value;
    }
    Outcome o = exec(c.tsql, c.hosts);
    // Any error will do, as its text is not compared. The return is needed because o.value then
    // holds that text and there is no answer to check it against.
    if (!c.want) {
        EXPECT_FALSE(o.ok) << "succeeded with " << o.value;
        return;
    }
    ASSERT_TRUE(o.ok) << o.value;
    // The predicate form prints both values when they differ.
    EXPECT_PRED2(sameValue, c.want, o.value);
}

using S = std::string;
// The answers follow from the fixture rows, so a change to kSchema can shift many of them. The
// amounts are 12.50, 0 by default and 1.25, which sum to 13.75, so AbsOfSum gives |13.75 - 100| =
// 86.25. 欠费总数 is '10' in row 1, so TextTimesAndDividedByNumber gives 30 - 5 + 2 = 27. From 5 March
// 2024 back to 31 January is 5 days and the 29 of February, hence -34. QQ1 has a null code and
// serves the null cases; xyz999 takes its d from the default, the server clock.
const Case kCases[] = {
    // the server clock, to the second
    {"GetdateFromSysobjects", "select getdate ( ) from sysobjects", kClock},
    {"DistinctGetdate", "select distinct getdate() from sysobjects", kClock},
    {"NowIsTheServerClock", "select now() from sysobjects", kClock},
    {"TodayIsMidnight", "select today() from sysobjects", "2024-03-05 00:00:00"},
    {"DefaultGetdate", "select d from 车辆 where 车牌号码 = 'xyz999'", kClock},
    {"NowAndTodayInInsert",
     "select count(*) from 车辆 where d = now() and born = today()",
     "1",
     {},
     "insert into 车辆 (车牌号码, d, born) values ('N1', now(), today())"},
    // TOP, isnull
    {"TopOneOfOrderBy", "select top 1 车牌号码 from 车辆 order by id desc", "QQ1"},
    {"TopInSubquery", "select count(*) from 车辆 where id = (select top 1 id from 车辆 order by amt desc)",
     "1"},
    {"IsnullOfMaxOnNoRow",
     "select isnull(max(code), '0000') from 车辆 where left(code, 2) = :p",
     "0000",
     {{"p", S("99")}}},
    {"IsnullKeepsValue", "select isnull(code, 'x') from 车辆 where 车牌号码 = 'ABC123'", "0012"},
    // convert
    {"ConvertDatetimeStyle121", "select convert(char(10), d, 121) from 车辆 where 车牌号码 = 'ABC123'",
     "2024-01-31"},
    {"ConvertStyle121DayRange",
     "select count(*) from 车辆 where convert(char(10), d, 121) = convert(char(10), :day, 121)",
     "1",
     {{"day", S("2024-01-31 17:00:00")}}},
    {"ConvertIntegerOfText", "select max(convert(integer, code)) + 1 from codes", "13"},
    {"ConvertIntegerFailsOnLetters",
     "select max(convert(integer, code)) from codes",
     nullptr,
     {},
     "insert into codes values ('A001')"},
    {"ConvertIntegerFailsOnFraction", "select convert(int, '12.5') from sysobjects", nullptr},
    {"ConvertDecimalRounds", "select convert(decimal(10,2), '12.345') from sysobjects", "12.35"},
    {"ConvertDecimalFailsOnLetters", "select convert(decimal(10,2), 'x') from sysobjects", nullptr},
    {"ConvertNumberToVarchar",
     "select convert(varchar(10), qty) from 车辆 where qty = 42",
     "42",
     {},
     "update 车辆 set qty = 42 where 车牌号码 = 'QQ1'"},
    {"ConvertDatetimeOfText", "select convert(datetime, '2024-01-31') from sysobjects",
     "2024-01-31 00:00:00"},
    {"ConvertDatetimeFailsOnNoDate", "select convert(datetime, '2024-02-30') from sysobjects", nullptr},
    // date arithmetic
    {"DateaddMonthToMonthEnd", "select dateadd(mm, 1, d) from 车辆 where 车牌号码 = 'ABC123'",
     "2024-02-29 08:00:00"},
    {"DateaddYearFromLeapDay", "select dateadd(yy, 1, '2024-02-29') from sysobjects", "2025-02-28 00:00:00"},
    {"DateaddDaysFromHosts",
     "select dateadd(dd, :n, :dt) from sysobjects",
     "2024-02-29 23:59:59",
     {{"n", 0LL - 1}, {"dt", S("2024-03-01 23:59:59")}}},
    {"DateaddHoursCrossMidnight", "select dateadd(hh, 15, d) from 车辆 where 车牌号码 = 'ABC123'",
     "2024-01-31 23:00:00"},
    {"DateaddMinutesBack", "select dateadd(mi, -90, '2024-03-01 00:30:00') from sysobjects",
     "2024-02-29 23:00:00"},
    {"DatediffYearCountsBoundaries",
     "select datediff(yy, '2023-12-31 23:59:59', '2024-01-01 00:00:00') from sysobjects", "1"},
    {"DatediffMonthCountsBoundaries", "select datediff(month, '2024-01-31', '2024-02-01') from sysobjects",
     "1"},
    {"DatediffDayIgnoresTime",
     "select datediff(dd, '2024-03-01 23:00:00', '2024-03-02 01:00:00') from sysobjects", "1"},
    {"DatediffDayNegative", "select datediff(day, getdate(), d) from 车辆 where 车牌号码 = 'ABC123'", "-34"},
    {"DatediffHourBoundary",
     "select datediff(hh, '2024-03-01 10:59:59', '2024-03-01 11:00:00') from sysobjects", "1"},
    {"DatediffMinute", "select datediff(mi, '2024-03-01 10:00:59', '2024-03-01 10:02:00') from sysobjects",
     "2"},
    {"DatediffSecond", "select datediff(ss, '2024-03-01 10:00:00', '2024-03-01 10:01:01') from sysobjects",
     "61"},
    {"WithNamingItselfIsRecursive",
     "with n (i) as (select 1 union all select i + 1 from n where i < :last) select count(*) from n",
     "12",
     {{"last", 12LL}}},
    {"WithOfTwoExpressions", "with a (x) as (select 2), b (y) as (select x * 3 from a) select y from b", "6"},
    {"DateaddOfDateadd",
     "select dateadd(dd, -1, dateadd(mm, :n, '2024-01-01')) from sysobjects",
     "2024-02-29 00:00:00",
     {{"n", 2LL}}},
    {"DateaddOfNullIsNull", "select dateadd(dd, 1, code) from 车辆 where 车牌号码 = 'QQ1'", "NULL"},
    {"DateaddByNullIsNull",
     "select dateadd(mm, :n, d) from 车辆 where 车牌号码 = 'ABC123'",
     "NULL",
     {{"n", nullptr}}},
    {"DatediffWithNullIsNull", "select datediff(dd, code, '2024-01-31') from 车辆 where 车牌号码 = 'QQ1'",
     "NULL"},
    {"DatepartOfNullIsNull", "select datepart(ss, code) from 车辆 where 车牌号码 = 'QQ1'", "NULL"},
    {"DatepartMonth", "select datepart(mm, d) from 车辆 where 车牌号码 = 'ABC123'", "1"},
    {"DatepartHour", "select datepart(hh, d) from 车辆 where 车牌号码 = 'ABC123'", "8"},
    {"YearMonthDay",
     "select year(getdate()) * 10000 + month(getdate()) * 100 + day(getdate()) from sysobjects", "20240305"},
    {"DateRangeWithBoundDatetimes",
     "select count(*) from 车辆 where d >= :a and d <= :b",
     "1",
     {{"a", S("2024-01-31 00:00:00")}, {"b", S("2024-01-31 23:59:59")}}},
    // text functions
    {"Left", "select left(车牌号码, 3) from 车辆 where id = 1", "ABC"},
    {"Right", "select right(车牌号码, 3) from 车辆 where id = 1", "123"},
    {"RightOfChinese", "select right('京A12', 3) from sysobjects", "A12"},
    {"Substring", "select substring(车牌号码, 2, 3) from 车辆 where id = 1", "BC1"},
    {"CharindexIgnoresCase", "select charindex('c1', 车牌号码) from 车辆 where id = 1", "3"},
    {"CharindexNotFound", "select charindex('zz', 车牌号码) from 车辆 where id = 1", "0"},
    {"LenIgnoresTrailingBlanks", "select len('ab  ') from sysobjects", "2"},
    {"LenKeepsLeadingBlanks", "select len('  ab') from sysobjects", "4"},
    {"UpperLower", "select upper('ab') + lower('CD') from sysobjects", "ABcd"},
    {"AbsOfSum", "select abs(sum(amt) - 100) from 车辆", "86.25"},
    {"Round", "select round(amt, 1) from 车辆 where 车牌号码 = 'QQ1'", "1.3"},
    {"LeftCompareIgnoresCase",
     "select count(*) from 车辆 where left(车牌号码, 3) = :p",
     "1",
     {{"p", S("abc")}}},
    // "+"
    {"PlusConcatenatesTexts", "select 'ab' + 'cd' from sysobjects", "abcd"},
    {"PlusAddsNumbers", "select 1 + 2 from sysobjects", "3"},
    {"PlusConvertsTextBesideNumber", "select 欠费总数 + 5 from 车辆 where id = 1", "15"},
    {"PlusTextHostBesideNumberColumn", "select time + :v from 车辆 where id = 1", "10", {{"v", S("3")}}},
    {"PlusNumberHostToTextColumn", "select 欠费总数 + :v from 车辆 where id = 1", "12.5", {{"v", 2.5}}},
    {"PlusTextNotANumberFails", "select 'abc' + 1 from sysobjects", nullptr},
    {"PlusWithNullIsNull",
     "select isnull(欠费总数 + :v, 'null') from 车辆 where id = 1",
     "null",
     {{"v", nullptr}}},
    {"PlusNullColumn", "select isnull(code + 'x', 'null') from 车辆 where 车牌号码 = 'QQ1'", "null"},
    {"RelativeUpdate",
     "select 欠费总数 from 车辆 where id = 1",
     "17",
     {{"v", 7LL}},
     "update 车辆 set 欠费总数 = 欠费总数 + :v where id = 1"},
    {"RelativeUpdateOfNumber",
     "select amt from 车辆 where id = 1",
     "13.75",
     {{"v", 1.25}},
     "update 车辆 set amt = amt + :v where id = 1"},
    {"LikePatternBuiltWithPlus",
     "select count(*) from 车辆 where 车牌号码 LIKE '%' + :s + '%'",
     "1",
     {{"s", S("bc1")}}},
    {"LikePatternUserWildcard",
     "select count(*) from 车辆 where 车牌号码 LIKE '%' + :s + '%'",
     "3",
     {{"s", S("_")}}},
    {"LikePatternTakesABackslashAsItself",
     "select count(*) from 车辆 where 车牌号码 LIKE '%' + :s + '%'",
     "1",
     {{"s", S("Q\\B")}},
     "insert into 车辆 (车牌号码) values ('Q\\B7')"},
    {"LikePatternOfNullMatchesNothing",
     "select count(*) from 车辆 where 车牌号码 LIKE '%' + :s + '%'",
     "0",
     {{"s", nullptr}}},
    // case, identifiers, comparisons
    {"TextColumnIgnoresCase", "select count(*) from 车辆 where 车牌号码 = 'abc123'", "1"},
    {"OrderIgnoresCase",
     "select top 1 车牌号码 from 车辆 order by 车牌号码 desc",
     "Zeta",
     {},
     "insert into 车辆 (车牌号码) values ('Zeta')"},
    {"TwoLiteralsIgnoreCase", "select case when 'a' = 'A' then 1 else 0 end from sysobjects", "1"},
    {"TwoHostsIgnoreCase",
     "select count(*) from sysobjects where :a = :b",
     "1",
     {{"a", S("X")}, {"b", S("x")}}},
    {"MixedCaseIdentifiers", "select COUNT(*) from 车辆 where CODE = '0012' and 车辆.Code = '0012'", "1"},
    {"KeywordColumns", "select type from 车辆 where time = 7", "car"},
    {"TextColumnEqualsNumber", "select count(*) from 车辆 where 欠费总数 = 10", "1"},
    {"NotEqualSkipsNull", "select count(*) from 车辆 where code <> '0012'", "1"},
    // identity, defaults, DDL
    {"IdentityNumbersRows",
     "select count(*) from 车辆 where id > 3 and 车牌号码 = 'NEW1'",
     "1",
     {},
     "insert into 车辆 (车牌号码) values ('NEW1')"},
    {"DefaultsFillUnlistedColumns",
     "select 欠费总数 + '/' + convert(varchar(10), flag) from 车辆 where 车牌号码 = 'NEW1'",
     "0/0",
     {},
     "insert into 车辆 (车牌号码) values ('NEW1')"},
    {"NotNullIsEnforced", "insert into 车辆 (车牌号码, amt) values ('N2', null)", nullptr},
    {"PrimaryKeyIsEnforced", "insert into 车辆 (车牌号码) values ('abc123')", nullptr},
    {"UniqueIndexIsEnforced", "insert into 车辆 (车牌号码, code) values ('N3', '0012')", nullptr},
    {"DecimalKeepsCents", "select amt from 车辆 where 车牌号码 = 'ABC123'", "12.5"},
    // the server's implicit conversions: a text compared with a datetime is read as one
    {"DateTextFromDayStartToDayEnd",
     "select count(*) from 车辆 where convert(char(10), d, 121) >= :start and convert(char(10), d, 121) <= "
     ":end",
     "1",
     {{"start", Stamp{"2024-01-31 00:00:00"}}, {"end", Stamp{"2024-01-31 23:59:59"}}}},
    {"DateTextBeforeTheRange",
     "select count(*) from 车辆 where convert(char(10), d, 121) >= :start",
     "0",
     {{"start", Stamp{"2024-01-31 00:00:01"}}},
     "update 车辆 set d = '2024-01-31 23:00:00' where d > '2024-03-01'"},
    {"DatetimeAgainstDateText",
     "select count(*) from 车辆 where :day = convert(char(8), d, 112)",
     "1",
     {{"day", Stamp{"2024-01-31 00:00:00"}}}},
    {"DatetimeColumnAgainstDateLiteral",
     "select count(*) from 车辆 where d <= '2024-01-31' and d = '2024/1/31' and d > '2024-01-30 23:59'",
     "1",
     {},
     "update 车辆 set d = '2024-01-31 00:00:00', note = convert(char(10), d, 121), qty = 1 "
     "where 车牌号码 = 'ABC123'"},
    // 'name' = expression in a select list names the column
    {"AliasOfCorrelatedSubselect",
     "select 'carcode' = (select code from 车辆 where 车牌号码 = t.车牌号码), 'x''y' = 1 from 车辆 t "
     "where 车牌号码 = 'ABC123'",
     "0012"},
    {"AliasIsNoComparison", "select top 1 'n' = amt * 2 from 车辆 order by amt desc", "25"},
    {"AliasReadByName",
     "select count(*) from (select distinct 'total' = sum(amt), 'rows' = count(*) from 车辆) s "
     "where total > 13 and s.rows = 3",
     "1"},
    // arithmetic on a text that holds a number
    {"RelativeUpdateSubtracts",
     "select 欠费总数 from 车辆 where id = 1",
     "7.5",
     {{"v", 2.5}},
     "update 车辆 set 欠费总数 = 欠费总数 - :v where id = 1"},
    {"TextTimesAndDividedByNumber",
     "select 欠费总数 * 3 - 欠费总数 / 2 + 欠费总数 % 4 from 车辆 where id = 1", "27"},
    // a text compared with a number compares as numbers
    {"TextColumnGreaterThanNumber", "select count(*) from 车辆 where 欠费总数 > 9", "1"},
    {"TextColumnWithLeadingZeros", "select count(*) from codes where code = 12 or 7 = code", "2"},
    {"TextColumnAgainstNegativeNumber", "select count(*) from 车辆 where 欠费总数 > -1 and 欠费总数 < 9",
     "2"},
    {"NotExistsInUpdate",
     "select count(*) from 车辆 where flag = 1",
     "2",
     {},
     "update 车辆 set flag = 1 where flag = 0 and not exists (select 1 from codes where code = 车辆.code)"},
};

// A filter built from a long selection of codes: thousands of terms in one chain of OR (or AND).
TEST_F(DialectTable, LongFlatChainsRun) {
    // None of the x codes is in the table, so the long chain of OR adds no row and the chain of
    // AND removes none. The terms appended after the loop alone decide the counts.
    std::string anyOf = "select count(*) from codes where code = 'x0'";
    std::string allOf = "select count(*) from codes where code <> 'x0'";
    // With the first term this makes 10500 in each chain. Nested one level per term, that is far
    // deeper than the 1000 levels SQLite allows an expression by default.
    for (int i = 1; i < 10500; ++i) {
        anyOf += " or code = 'x" + std::to_string(i) + "'";
        allOf += " and code <> 'x" + std::to_string(i) + "'";
    }
    // '0012' matches the first added term. '0007' matches the bracket, being between '0000' and
    // '0008' and greater than '0', of which it is a longer form. That makes 2, and it also mixes a
    // bracketed AND into the chain of OR.
    Outcome o = exec(anyOf + " or code = '0012' or (code between '0000' and '0008' and code > '0')");
    // The error text contains the whole statement, well over a hundred thousand characters here,
    // so only its start is printed.
    ASSERT_TRUE(o.ok) << o.value.substr(0, 300);
    EXPECT_EQ(o.value, "2");
    // Both codes pass every <> term, and the range then keeps '0007' and drops '0012', which
    // leaves 1.
    o = exec(allOf + " and code between '0000' and '0010'");
    ASSERT_TRUE(o.ok) << o.value.substr(0, 300);
    EXPECT_EQ(o.value, "1");
}

// The generator names each test after its case instead of by its index, so a single case can be
// picked with a filter and keeps its name when others are added before it.
INSTANTIATE_TEST_SUITE_P(Dialect, DialectCase, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt::sql
