// Translation of single statements: kind, host variables, placeholders and errors, for both back-ends.
// What the rewritten SQL does is checked by running it (execute_test.cpp); the text is asserted here only
// where its shape is the point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/dialect.h"

namespace vt::sql {
namespace {

struct TranslateCase {
    const char* name;
    const char* tsql;
    StatementKind kind;
    std::vector<std::string> hosts;
    std::vector<int> placeholders;
    const char* sqlite = nullptr;  // expected SQLite text, when the text is the point
    const char* error = nullptr;   // expected error (a part of it)
    const char* transactionName = "";
};

void PrintTo(const TranslateCase& c, std::ostream* os) {
    *os << c.tsql;
}

class TranslateTest : public testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateTest, KindHostsAndErrors) {
    const TranslateCase& c = GetParam();
    for (Dialect d : {Dialect::SQLite, Dialect::PostgreSQL}) {
        SCOPED_TRACE(d == Dialect::SQLite ? "sqlite" : "postgresql");
        Translation t = translate(c.tsql, d);
        if (c.error) {
            EXPECT_NE(t.error.find(c.error), std::string::npos) << "error: " << t.error;
            continue;
        }
        ASSERT_EQ(t.error, "");
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.hostNames, c.hosts);
        EXPECT_EQ(t.placeholders, c.placeholders);
        EXPECT_EQ(t.transactionName, c.transactionName);
        // the placeholders in the text are the ones listed, in order
        std::vector<int> seen;
        const char mark = d == Dialect::SQLite ? '?' : '$';
        for (size_t i = 0; i < t.sql.size(); ++i)
            if (t.sql[i] == mark && i + 1 < t.sql.size() &&
                std::isdigit(static_cast<unsigned char>(t.sql[i + 1])))
                seen.push_back(std::stoi(t.sql.substr(i + 1)) - 1);
        EXPECT_EQ(seen, c.placeholders) << t.sql;
        if (c.sqlite && d == Dialect::SQLite) {
            EXPECT_EQ(t.sql, c.sqlite);
        }
        bool transactionStatement =
            c.kind == StatementKind::BeginTransaction || c.kind == StatementKind::CommitTransaction ||
            c.kind == StatementKind::RollbackTransaction || c.kind == StatementKind::SetIsolation;
        EXPECT_EQ(t.sql.empty(), transactionStatement) << t.sql;
    }
}

using K = StatementKind;
const TranslateCase kTranslateCases[] = {
    {"DistinctHostsInOrderOfFirstAppearance",
     "select a from t where b = :x and c = :Y or d = :X",
     K::Select,
     {"x", "Y"},
     {0, 1, 0},
     "select a from t where b = ?1 and c = ?2 or d = ?1"},
    {"HostsInLiteralsAndCommentsAreText",
     "select ':a', \"b\" from t -- :c\n where /* :d /* nested :e */ */ x = :f and y = 'it''s :g'",
     K::Select,
     {"f"},
     {0}},
    {"DoubleColonIsACastNotAHost", "select a::int from t where b = :b", K::Select, {"b"}, {0}},
    {"StructureFieldAndChineseHostNames",
     "insert into t values (:lstr.code, :gs_操作员姓名)",
     K::Insert,
     {"lstr.code", "gs_操作员姓名"},
     {0, 1}},
    {"ArgumentsRewrittenOutOfOrderKeepHostNumbers",
     "select charindex(:find, :s), dateadd(dd, :n, :dt) from t",
     K::Select,
     {"find", "s", "n", "dt"},
     {1, 0, 2, 3}},
    {"Update", "UPDATE t SET a = 1", K::Update, {}, {}},
    {"Delete", "  delete from t", K::Delete, {}, {}},
    {"BeginTransactionWithName",
     "begin transaction action_begin",
     K::BeginTransaction,
     {},
     {},
     nullptr,
     nullptr,
     "action_begin"},
    {"BeginTran", "BEGIN TRAN", K::BeginTransaction, {}, {}},
    {"CommitTransaction", "commit transaction", K::CommitTransaction, {}, {}},
    {"CommitWork", "COMMIT WORK;", K::CommitTransaction, {}, {}},
    {"RollbackTransactionWithName",
     "rollback transaction action_begin",
     K::RollbackTransaction,
     {},
     {},
     nullptr,
     nullptr,
     "action_begin"},
    {"SetIsolation", "SET TRANSACTION ISOLATION LEVEL SERIALIZABLE", K::SetIsolation, {}, {}},
    {"DdlIsOther", "create index ix_a on t (a)", K::Other, {}, {}},
    {"TopInSubqueryLimitsTheSubquery",
     "select a from t where id = (select top 1 id from t order by id desc) order by a",
     K::Select,
     {},
     {},
     "select a from t where id = (select id from t order by id desc LIMIT 1) order by a"},
    {"WholeNumberLiteralsStayNative",
     "select 1 + 2, -1 - 2 * 3 from t",
     K::Select,
     {},
     {},
     "select 1 + 2, -1 - 2 * 3 from t"},
    {"FractionLiteralsGoThroughTheExactFunctions",
     "select 1.005 * 100, -1 + 2.5 * 3 from t",
     K::Select,
     {},
     {},
     "select vt_mul(1.005, 100), (vt_add(-1, vt_mul(2.5, 3)) COLLATE NOCASE) from t"},
    {"PlusKeepsPrecedenceAndLeftToRight",
     "select a - b + c * d + 'x' from t",
     K::Select,
     {},
     {},
     "select (vt_add(vt_add(vt_sub(a, b), vt_mul(c, d)), 'x') COLLATE NOCASE) from t"},
    {"MoneyDifferencesAndProductsAreExact",
     "update t set a = a - :x * -1.05 where b - isnull(c, 0) = 0 and d / e * f > 1",
     K::Update,
     {"x"},
     {0},
     "update t set a = vt_sub(a, vt_mul(?1, -1.05)) where vt_sub(b, (coalesce(c, 0) COLLATE NOCASE)) = "
     "CAST(0 AS "
     "NUMERIC) and vt_mul(d / e, f) > CAST(1 AS NUMERIC)"},
    {"StarsThatAreNoProductStay",
     "select count(*), t.*, u.a from t, u",
     K::Select,
     {},
     {},
     "select count(*), t.*, u.a from t, u"},
    {"IdentityColumnBecomesTheRowKey",
     "create table t (id int identity primary key, a char(2) not null default 'x')",
     K::Other,
     {},
     {},
     "create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, a CHAR(2) COLLATE NOCASE not null DEFAULT 'x')"},
    {"TwoIdentityColumns",
     "create table t (a int identity, b int identity)",
     K::Other,
     {},
     {},
     nullptr,
     "one identity column"},
    {"AddedColumnIsTypedAsInCreateTable",
     "alter table t add 欠费 decimal(18,2) not null default 0",
     K::Other,
     {},
     {},
     "alter table t ADD COLUMN 欠费 DECIMAL(18,2) not null DEFAULT 0"},
    {"AddedTextColumnIgnoresCase",
     "ALTER TABLE t ADD COLUMN b char(10) NULL",
     K::Other,
     {},
     {},
     "ALTER TABLE t ADD COLUMN b CHAR(10) COLLATE NOCASE NULL"},
    {"AddedIdentityColumn", "alter table t add id int identity", K::Other, {}, {}, nullptr, "identity"},
    {"UnterminatedString", "select 'abc from t", K::Select, {}, {}, nullptr, "unterminated string"},
    {"UnbalancedParentheses", "select (a from t", K::Select, {}, {}, nullptr, "unbalanced"},
    {"UnknownConvertStyle", "select convert(char(10), d, 999) from t", K::Select, {}, {}, nullptr, "style"},
    {"UnknownDatePart", "select dateadd(fortnight, 1, d) from t", K::Select, {}, {}, nullptr, "date part"},
    {"UnknownColumnType", "create table t (a widget)", K::Other, {}, {}, nullptr, "type"},
    {"EmptyStatement", " -- nothing\n ;", K::Other, {}, {}, nullptr, "empty"},
    // the rewriter marks host variables with these two bytes: none may come from the statement
    {"ControlByteInBracketedName", "select [a\001z] from t", K::Select, {}, {}, nullptr, "control"},
    {"ControlByteInQuotedName",
     "select \"a\002z\" from t where b = :b",
     K::Select,
     {},
     {},
     nullptr,
     "control"},
    {"ControlByteInLiteral", "select 'a\001z' from t", K::Select, {}, {}, nullptr, "control"},
};

INSTANTIATE_TEST_SUITE_P(Dialect, TranslateTest, testing::ValuesIn(kTranslateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TranslateTest, PostgreSqlPlaceholdersAreNumberedWithDollar) {
    Translation t = translate("select a from t where b = :b and c like :c", Dialect::PostgreSQL);
    EXPECT_EQ(
        t.sql,
        "select a from t where b = $1 and lower(CAST(c AS text)) like lower(CAST($2 AS text)) ESCAPE ''");
}

// A LIKE compares the lower-case texts of both sides (an index of the lower-case column serves a prefix);
// NOT LIKE and an ESCAPE of the statement's own keep their places.
TEST(TranslateTest, PostgreSqlLikeComparesLowerCaseTexts) {
    struct Case {
        const char* tsql;
        const char* pg;
    };
    for (const Case& c : {
             Case{"select a from t where t.c not like 'x%' escape '!' and d = 1",
                  "select a from t where lower(CAST(t.c AS text)) not like lower(CAST('x%' AS text)) escape "
                  "'!' and d = 1"},
             Case{"select a from t where c + 'b' like :p + '%'",
                  "select a from t where lower(CAST(c + 'b' AS text)) like lower(CAST($1 + '%' AS text)) "
                  "ESCAPE ''"},
         })
        EXPECT_EQ(translate(c.tsql, Dialect::PostgreSQL).sql, c.pg) << c.tsql;
}

// On PostgreSQL an index key sorts nulls lowest, as the translated ORDER BY asks.
TEST(TranslateTest, PostgreSqlIndexKeysSortNullsLowest) {
    EXPECT_EQ(translate("create index ix on t (a, b desc) where a <> ''", Dialect::PostgreSQL).sql,
              "create index ix on t (a NULLS FIRST, b desc NULLS LAST) where a <> ''");
}

// A key naming a NOT NULL column keeps its own order on PostgreSQL, so that its index (a primary key's)
// serves it, and an index key of such a column is laid in that order; every key that may hold a null
// still sorts nulls lowest.
TEST(TranslateTest, PostgreSqlKeysOfNotNullColumnsKeepTheirIndexOrder) {
    const ColumnNullability columns = {
        {"shoukuan", {{"id", true}, {"danganhao", false}, {"bz_zuofei", true}}},
        {"cheliang", {{"id", true}, {"chehao", true}, {"danganhao", true}}},
    };
    const struct {
        const char* tsql;
        const char* pg;
    } cases[] = {
        {"select id, danganhao from shoukuan where bz_zuofei <> 1 order by id, danganhao",
         "select id, danganhao from shoukuan where bz_zuofei <> 1 order by id, danganhao NULLS FIRST"},
        {"select id from shoukuan order by id desc", "select id from shoukuan order by id desc"},
        {"select top 20 id from shoukuan order by id", "select id from shoukuan order by id LIMIT 20"},
        {"select s.id from dbo.shoukuan s order by s.id DESC, s.danganhao asc",
         "select s.id from dbo.shoukuan s order by s.id DESC, s.danganhao asc NULLS FIRST"},
        // the select list names something else after the column
        {"select danganhao as id from shoukuan order by id",
         "select danganhao as id from shoukuan order by id NULLS FIRST"},
        {"select 'id' = danganhao from shoukuan order by id",
         "select danganhao AS id from shoukuan order by id NULLS FIRST"},
        // two tables hold the column: it is ambiguous unqualified, known qualified
        {"select c.danganhao from shoukuan s, cheliang c where s.id = c.id order by c.danganhao, s.danganhao",
         "select c.danganhao from shoukuan s, cheliang c where s.id = c.id order by c.danganhao, s.danganhao "
         "NULLS FIRST"},
        // an outer join may give a null for any column of its other side; a table not known may hold any
        {"select s.id from shoukuan s left join cheliang c on c.id = s.id order by c.id",
         "select s.id from shoukuan s left join cheliang c on c.id = s.id order by c.id NULLS FIRST"},
        {"select id from other order by id", "select id from other order by id NULLS FIRST"},
        {"select id from shoukuan where id in (select id from cheliang) order by id",
         "select id from shoukuan where id in (select id from cheliang) order by id NULLS FIRST"},
        {"select id from shoukuan order by id + 0", "select id from shoukuan order by id + 0 NULLS FIRST"},
        // an index in the order those keys ask for: a key of a NOT NULL column in the column's own order
        {"create index ix on shoukuan (bz_zuofei, danganhao, id desc)",
         "create index ix on shoukuan (bz_zuofei, danganhao NULLS FIRST, id desc)"},
        {"create index ix on dbo.shoukuan (id, danganhao desc)",
         "create index ix on dbo.shoukuan (id, danganhao desc NULLS LAST)"},
        {"create index ix on other (id)", "create index ix on other (id NULLS FIRST)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translate(c.tsql, Dialect::PostgreSQL, &columns).sql, c.pg) << c.tsql;
        EXPECT_EQ(translate(c.tsql, Dialect::SQLite, &columns).sql, translate(c.tsql, Dialect::SQLite).sql);
    }
}

TEST(TranslateTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    for (std::string open : {"(", "case when 1 = 1 then "}) {
        std::string tsql = "select a from t where b = ";
        const std::string close = open == "(" ? ")" : " end";
        for (int i = 0; i < 15000; ++i) tsql += open;
        tsql += ":x";
        for (int i = 0; i < 15000; ++i) tsql += close;
        Translation t = translate(tsql, Dialect::PostgreSQL);
        EXPECT_NE(t.error.find("nested too deeply"), std::string::npos) << t.error;
        EXPECT_TRUE(t.hostNames.empty());
    }
    // as deep as the back-ends still parse
    std::string ok = "select a from t where b = " + std::string(90, '(') + "1" + std::string(90, ')');
    EXPECT_EQ(translate(ok, Dialect::SQLite).error, "");
}

TEST(TranslateTest, ErrorsLeaveNoHostNames) {
    Translation t = translate("select convert(widget, :a) from t", Dialect::SQLite);
    EXPECT_NE(t.error, "");
    EXPECT_TRUE(t.hostNames.empty());
    EXPECT_TRUE(t.sql.empty());
}

}  // namespace
}  // namespace vt::sql
