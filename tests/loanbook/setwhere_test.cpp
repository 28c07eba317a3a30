// gf_setwhere and f_setwhere: the text of the spliced SELECT, and the rows a narrowed retrieve brings on a
// fresh database of the back-end under test.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dwmodel/datastore.h"
#include "f_setwhere.h"
#include "gf_setwhere.h"
#include "sql/transaction.h"
#include "testkit.h"

namespace {

// ---- the splice itself ----

struct SpliceCase {
    const char* name;
    const char* select;
    const char* cond;
    std::optional<std::string> expected;  // nullopt: the statement is refused
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand beside the
// type. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SpliceCase& c, std::ostream* os) {
    *os << c.name;
}

class SpliceTest : public ::testing::TestWithParam<SpliceCase> {};

// Both sides are optional strings, so a refusal (nullopt) and an empty statement would not be
// taken for each other.
TEST_P(SpliceTest, BuildsTheNarrowedSelect) {
    EXPECT_EQ(setwhere_splice(GetParam().select, GetParam().cond), GetParam().expected);
}

// The blanks differ with the place of the splice. At the end of the statement one blank goes
// before the new word; before a later clause a new where gets three, and an existing where and the
// added and get two each. If the text in front ends in a line comment, a line break follows it,
// since the rest of the statement would otherwise become part of the comment.
const SpliceCase kSplices[] = {
    {"NewWhere", "select a from t", "b = 1", "select a from t where b = 1"},
    // The blanks around the condition are the ones the callers' SELECTs have always been given.
    {"NewWhereBeforeOrderBy", "select a from t order by a", "b = 1",
     "select a from t   where b = 1 order by a"},
    {"AndBeforeOrderBy", "select a from t where x = 1 order by a", "b = 1",
     "select a from t  where x = 1  and b = 1 order by a"},
    {"AndAtTheEnd", "select a from t where x = 1", "b = 1", "select a from t where x = 1 and b = 1"},
    {"GroupByWinsOverOrderBy", "select a, count(*) from t group by a order by a", "b = 1",
     "select a, count(*) from t   where b = 1 group by a order by a"},
    {"HavingWithoutGroupBy", "select count(*) from t having count(*) > 0", "b = 1",
     "select count(*) from t   where b = 1 having count(*) > 0"},
    {"ClauseWordsInAnySpacing", "select a from t group\n  by a", "b = 1",
     "select a from t   where b = 1 group\n  by a"},
    // AND must narrow every row, not just the last term of an OR.
    {"ExistingOrIsBracketed", "select a from t where x = 1 or y = 2", "b = 1",
     "select a from t where (x = 1 or y = 2) and b = 1"},
    {"ConditionOrIsBracketed", "select a from t where x = 1 order by a", "b = 1 or b = 2",
     "select a from t  where x = 1  and (b = 1 or b = 2) order by a"},
    {"OrInsideParenthesesNeedsNothing", "select a from t where (x = 1 or y = 2)", "b in (1, 2)",
     "select a from t where (x = 1 or y = 2) and b in (1, 2)"},
    {"NewWhereKeepsConditionOr", "select a from t", "b = 1 or b = 2", "select a from t where b = 1 or b = 2"},
    // Clauses of sub-selects and derived tables are not the outer statement's, however they are spaced.
    {"SubSelectInSelectList", "select a, (select max(c) from u where u.k = t.k) from t", "b = 1",
     "select a, (select max(c) from u where u.k = t.k) from t where b = 1"},
    {"SubSelectWithBlankAfterParenthesis", "select a, ( select max(c) from u where u.k = t.k ) from t",
     "b = 1", "select a, ( select max(c) from u where u.k = t.k ) from t where b = 1"},
    {"NestedParenthesesInSubSelect",
     "select a, (select max(c) from u where u.k in (1, 2) group by u.k order by 1) from t", "b = 1",
     "select a, (select max(c) from u where u.k in (1, 2) group by u.k order by 1) from t where b = 1"},
    {"DerivedTable", "select x.a from (select a from t where y = 1 order by a) x", "b = 1",
     "select x.a from (select a from t where y = 1 order by a) x where b = 1"},
    {"WordsInsideNamesAndConstants", "select somewhere, 'where x order by y' from t", "b = 1",
     "select somewhere, 'where x order by y' from t where b = 1"},
    {"QuotedNames", "select \"where\", [order by] from t", "b = 1",
     "select \"where\", [order by] from t where b = 1"},
    {"TrailingLineComment", "select a from t -- every row", "b = 1",
     "select a from t -- every row\n where b = 1"},
    {"ConditionEndingInComment", "select a from t order by a", "b = 1 -- mine",
     "select a from t   where b = 1 -- mine\n order by a"},
    {"EmptyConditionIsSplicedAsItIs", "select a from t where x = 1", "", "select a from t where x = 1 and "},
    {"UnionIsRefused", "select a from t where x = 1 union select a from u", "b = 1", std::nullopt},
    // A condition must keep to its brackets: one that closes them (or leaves one open, or runs a constant
    // or comment past its end) could put the rest of its text outside them, and is refused.
    {"CloseBracketOfItsOwnIsRefused", "select a from t where x = 1 or y = 2", "b = 1) or (1 = 1",
     std::nullopt},
    {"CloseBracketIsRefusedInANewWhere", "select a from t", "b = 1) or (1 = 1", std::nullopt},
    {"OpenBracketLeftIsRefused", "select a from t order by a", "b in (1, 2", std::nullopt},
    {"UnclosedConstantIsRefused", "select a from t order by a", "b = 'x", std::nullopt},
    {"UnclosedBlockCommentIsRefused", "select a from t where x = 1 or y = 2", "b = 1 /* x", std::nullopt},
    {"BracketsInsideConstantsAndCommentsAreText", "select a from t", "b = ')' /* ( */ -- )",
     "select a from t where b = ')' /* ( */ -- )\n"},
    {"UnionInSubSelectIsFine", "select a from t where k in (select k from u union select k from v)", "b = 1",
     "select a from t where k in (select k from u union select k from v) and b = 1"},
};

// The case names become the ends of the test names, as in
// Cases/SpliceTest.BuildsTheNarrowedSelect/NewWhere. GoogleTest wants them unique within the suite
// and made of letters, digits and underscores, so a new case needs a name without blanks.
INSTANTIATE_TEST_SUITE_P(Cases, SpliceTest, ::testing::ValuesIn(kSplices),
                         [](const auto& info) { return std::string(info.param.name); });

struct LowerCase {
    const char* name;
    const char* sql;
    const char* expected;
};

void PrintTo(const LowerCase& c, std::ostream* os) {
    *os << c.name;
}

class LowerTest : public ::testing::TestWithParam<LowerCase> {};

// Case may change only where SQL does not care. A lowered constant would select other data or show
// another text, and a quoted name may be case sensitive.
TEST_P(LowerTest, LowersAllButConstantsAndQuotedNames) {
    EXPECT_EQ(setwhere_lower(GetParam().sql), GetParam().expected);
}

// The doubled quote in 'It''S' belongs to the constant, so the S after it keeps its case while N
// and M outside are lowered. Chinese names pass through unchanged, next to keywords that are
// lowered.
const LowerCase kLowers[] = {
    {"KeywordsAndNames", "SELECT Code FROM T_Sw WHERE K > 1", "select code from t_sw where k > 1"},
    {"StringConstant", "SELECT 'Fleet A' AS Tag FROM T", "select 'Fleet A' as tag from t"},
    {"DoubledQuote", "WHERE N = 'It''S' AND M = 'X'", "where n = 'It''S' and m = 'X'"},
    {"QuotedNames", "SELECT \"Name\", [Code] FROM T", "select \"Name\", [Code] from t"},
    {"ChineseText", "SELECT 车牌 FROM 车辆 WHERE 状态 = '正常A'",
     "select 车牌 from 车辆 where 状态 = '正常A'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LowerTest, ::testing::ValuesIn(kLowers),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- on the database ----

const char* const kSyntax = R"dw(release 6;
datawindow(units=0 processing=0 )
detail(height=68 )
table(column=(type=long updatewhereclause=yes name=k dbname="t_sw.k" )
 column=(type=char(10) updatewhereclause=yes name=code dbname="t_sw.code" )
 column=(type=char(20) updatewhereclause=yes name=tag dbname="tag" )
 retrieve="SELECT k, code, 'Fleet A' AS tag FROM t_sw ORDER BY k" )
column(band=detail id=1 x="0" y="0" height="60" width="100" name=k )
column(band=detail id=2 x="100" y="0" height="60" width="100" name=code )
column(band=detail id=3 x="200" y="0" height="60" width="100" name=tag )
)dw";

// Gives each test a table t_sw with five rows and a DataStore whose SELECT reads it, bound to the
// test's transaction but not yet retrieved.
class SetWhereDbTest : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        vt::test::DatabaseTest::SetUp();
        // The base may have skipped the test or failed, and then there is no connection to create
        // the table on.
        if (IsSkipped() || HasFatalFailure()) return;
        vt::Transaction& t = db();
        ASSERT_EQ(t.execute("create table t_sw (k integer NOT NULL, code varchar(10), PRIMARY KEY (k))"), 0)
            << t.SQLErrText;
        // Codes repeat on purpose: k > 2 brings 3, 4 and 5, code = 'B02' brings 3 and 4, and the
        // two together still bring 3 and 4, so each condition leaves its own trace in the keys.
        const char* rows[][2] = {{"1", "A01"}, {"2", "A01"}, {"3", "B02"}, {"4", "B02"}, {"5", "C03"}};
        for (auto& r : rows)
            ASSERT_EQ(
                t.execute("insert into t_sw (k, code) values (:k, :c)", {vt::Value(std::stoi(r[0])), r[1]}),
                0)
                << t.SQLErrText;
        ASSERT_EQ(t.commit(), 0);
        std::string error;
        // create answers 1 on success; otherwise the reason is in `error`, which the failure
        // message prints.
        ASSERT_EQ(ds.create(kSyntax, &error), 1) << error;
        // Follows create and comes before any retrieve, which needs a transaction to send its
        // SELECT on.
        ds.setTransObject(t);
    }

    // Reads column 1, which is k, in the order the rows stand in the object. Rows count from 1. A
    // comparison with this list therefore checks the sort order as well as the choice of rows.
    std::vector<long> keys() const {
        std::vector<long> out;
        for (long r = 1; r <= ds.rowCount(); ++r) out.push_back(long(ds.getItem(r, 1).toInt64()));
        return out;
    }

    vt::dw::DataStore ds;
};

// Which of the two functions a case calls; they share one table because they differ in how they
// treat the text and an empty condition.
enum class Fn { Gf, F };

struct DbCase {
    const char* name;
    Fn fn;
    const char* select;  // set before the call (nullptr: the definition's)
    // A vt::Value and not a string, so that a case can pass a typed null.
    vt::Value cond;
    // The number of rows retrieved, or -1 for a failure. A class name that gf_setwhere does not
    // take gives 0.
    long result;
    std::vector<long> keys;  // rows in the object afterwards
    // The SELECT left in the object, without the condition; its case shows whether the function
    // got as far as lowering the text.
    const char* selectAfter;
    // Goes to gf_setwhere alone. It stands last with a default, so most cases can leave it out.
    const char* className = "datastore";
};

void PrintTo(const DbCase& c, std::ostream* os) {
    *os << c.name;
}

class SetWhereCaseTest : public SetWhereDbTest, public ::testing::WithParamInterface<DbCase> {};

// One call per case, checked from three sides: the answer, the rows now in the object and the
// SELECT left behind. For GfNewWhere that is 3, the keys 3, 4 and 5, and the original SELECT in
// lower case with no trace of k > 2.
TEST_P(SetWhereCaseTest, RetrievesNarrowedAndPutsTheSelectBack) {
    const DbCase& c = GetParam();
    if (c.select) {
        // Replaces the SELECT of the definition before the call; it must be accepted, or the case
        // would test the wrong text.
        ASSERT_EQ(ds.setSQLSelect(c.select), 1);
    }
    const long got = c.fn == Fn::Gf ? gf_setwhere(&ds, c.cond, c.className) : f_setwhere(&ds, c.cond);
    // A failed retrieve can leave its reason in the object or in the transaction, so both are
    // printed.
    EXPECT_EQ(got, c.result) << ds.lastError() << " / " << db().SQLErrText;
    EXPECT_EQ(keys(), c.keys);
    EXPECT_EQ(ds.getSQLSelect(), c.selectAfter);
    // The constant of the select list still reads as written.
    if (!c.keys.empty()) {
        // Column 3 is the constant 'Fleet A'. Lowering the whole SELECT without regard to quotes
        // would bring fleet a here while the keys stayed right.
        EXPECT_EQ(ds.getItem(1, 3).toString(), "Fleet A");
    }
}

// What stays in the object once its SELECT has been lowered and the condition taken out again.
const char* const kLowered = "select k, code, 'Fleet A' as tag from t_sw order by k";
// Has to match the retrieve text in kSyntax letter for letter, since cases that must not touch the
// SELECT compare with it.
const char* const kOriginal = "SELECT k, code, 'Fleet A' AS tag FROM t_sw ORDER BY k";

// GfAndWithExistingOr shows the brackets at work: (A01 or B02) and k > 2 brings 3 and 4, while
// without them A01 would let 1 and 2 through as well. A null condition and a union end before the
// text is lowered; an empty one goes to the server as a dangling and, fails there, and the lowered
// SELECT is put back all the same. For f_setwhere a null, empty or blank condition means a plain
// retrieve of all five rows.
const DbCase kDbCases[] = {
    {"GfNewWhere", Fn::Gf, nullptr, "k > 2", 3, {3, 4, 5}, kLowered},
    {"GfConditionKeepsItsCase", Fn::Gf, nullptr, "code = 'B02'", 2, {3, 4}, kLowered},
    {"GfAndWithExistingOr",
     Fn::Gf,
     "SELECT k, code, 'Fleet A' AS tag FROM t_sw WHERE code = 'A01' OR code = 'B02'",
     "k > 2",
     2,
     {3, 4},
     "select k, code, 'Fleet A' as tag from t_sw where code = 'A01' or code = 'B02'"},
    {"GfSubSelectWithBlank",
     Fn::Gf,
     "SELECT k, code, 'Fleet A' AS tag FROM t_sw WHERE k IN ( SELECT k FROM t_sw WHERE code = 'B02' ) ORDER "
     "BY k",
     "k > 3",
     1,
     {4},
     "select k, code, 'Fleet A' as tag from t_sw where k in ( select k from t_sw where code = 'B02' ) order "
     "by k"},
    {"GfDataWindowChild", Fn::Gf, nullptr, "k = 5", 1, {5}, kLowered, "datawindowchild"},
    {"GfOtherClassRetrievesNothing", Fn::Gf, nullptr, "k > 2", 0, {}, kOriginal, "u_ds_custom"},
    {"GfNullConditionRetrievesNothing",
     Fn::Gf,
     nullptr,
     vt::Value::null(vt::Type::String),
     -1,
     {},
     kOriginal},
    {"GfEmptyConditionFailsAtTheServer",
     Fn::Gf,
     "SELECT k, code, 'Fleet A' AS tag FROM t_sw WHERE k > 0",
     "",
     -1,
     {},
     "select k, code, 'Fleet A' as tag from t_sw where k > 0"},
    {"GfUnionIsRefused",
     Fn::Gf,
     "SELECT k, code, 'Fleet A' AS tag FROM t_sw WHERE k = 1 UNION SELECT k, code, 'x' FROM t_sw",
     "k > 2",
     -1,
     {},
     "SELECT k, code, 'Fleet A' AS tag FROM t_sw WHERE k = 1 UNION SELECT k, code, 'x' FROM t_sw"},
    {"FTrimsAndLowers",
     Fn::F,
     "  SELECT k, code, 'Fleet A' AS tag FROM t_sw ORDER BY k  ",
     "  CODE = 'C03'  ",
     1,
     {5},
     kLowered},
    {"FEmptyConditionOnlyRetrieves", Fn::F, nullptr, "", 5, {1, 2, 3, 4, 5}, kOriginal},
    {"FBlankConditionOnlyRetrieves", Fn::F, nullptr, " ", 5, {1, 2, 3, 4, 5}, kOriginal},
    {"FNullConditionOnlyRetrieves",
     Fn::F,
     nullptr,
     vt::Value::null(vt::Type::String),
     5,
     {1, 2, 3, 4, 5},
     kOriginal},
};

INSTANTIATE_TEST_SUITE_P(Cases, SetWhereCaseTest, ::testing::ValuesIn(kDbCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The object is tested before anything is read from it, and a missing one answers -1 like any
// other failure.
TEST_F(SetWhereDbTest, NullObjectAnswersMinusOne) {
    EXPECT_EQ(gf_setwhere(nullptr, "k > 1"), -1);
    EXPECT_EQ(f_setwhere(nullptr, "k > 1"), -1);
}

// Putting the SELECT back must not disturb the rows already retrieved: 1 and 2 stay. The next
// plain retrieve brings all 5, which it could not if k < 3 were still in the text. The class name
// datawindow is accepted here too.
TEST_F(SetWhereDbTest, RowsOfTheNarrowedRetrieveStayAndTheNextRetrieveIsWhole) {
    ASSERT_EQ(gf_setwhere(&ds, "k < 3", "datawindow"), 2);
    EXPECT_EQ(keys(), (std::vector<long>{1, 2}));
    EXPECT_EQ(ds.retrieve(), 5);
}

// An object without a SELECT cannot take a condition: its rows must not be reloaded unnarrowed.
TEST_F(SetWhereDbTest, ObjectWithoutSelectKeepsItsRows) {
    // Its table has a column but no retrieve text, so there is nothing to splice into.
    vt::dw::DataStore external;
    ASSERT_EQ(external.create(R"dw(release 6;
datawindow(units=0 processing=0 )
detail(height=68 )
table(column=(type=long updatewhereclause=yes name=k dbname="k" ) )
)dw"),
              1);
    // With a transaction set, the refusal below can only come from the missing SELECT.
    external.setTransObject(db());
    // Row 0 means append. The two rows are there to be lost: a retrieve or a reset inside either
    // function would change the count checked at the end.
    external.insertRow(0);
    external.insertRow(0);
    EXPECT_EQ(gf_setwhere(&external, "k > 1"), -1);
    EXPECT_EQ(f_setwhere(&external, "k > 1"), -1);
    EXPECT_EQ(external.rowCount(), 2);
}

}  // namespace
