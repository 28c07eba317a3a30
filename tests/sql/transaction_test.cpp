// The transaction object on the back-end this process runs on (SQLite or PostgreSQL, see testkit.h):
// outcome codes, error codes, transactions and the unit-of-work rules, cursors, procedures, conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include <functional>
#include <limits>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "sql/backend.h"
#include "sql/transaction.h"
#include "testkit.h"
#include "text/text.h"

namespace vt {
namespace {

DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(*Date::make(y, mo, d), *Time::make(h, mi, s));
}

Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

// A small bookkeeping schema: items and their notes, with a key, a NOT NULL column, a CHECK and a foreign
// key.
class SqlTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("create table item (id integer primary key, code char(10) not null, name varchar(40), "
            "amount decimal(12,2), born timestamp, qty integer check (qty >= 0))");
        run("create table note (id integer primary key, item_id integer not null references item(id), "
            "text varchar(20))");
        run("insert into item (id, code, name, amount, born, qty) values (1, 'A1', 'first', 12.50, "
            "'2024-01-05 10:00:00', 3)");
        run("insert into item (id, code, name, amount, born, qty) values (2, 'B2', 'second', 0.01, "
            "'2024-01-06 11:30:00', 5)");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    void run(std::string_view sql, const Params& params = {}) {
        ASSERT_EQ(db().execute(sql, params), 0) << sql << ": " << db().SQLErrText;
    }

    long count(std::string_view table = "item") {
        long n = -1;
        EXPECT_EQ(db().selectInto("select count(*) from " + std::string(table), {}, {&n}), 0)
            << db().SQLErrText;
        return n;
    }

    // The count as another workstation sees it: only committed rows.
    long committedCount() {
        Transaction other;
        EXPECT_EQ(connectOther(other), 0) << other.SQLErrText;
        long n = -1;
        EXPECT_EQ(other.selectInto("select count(*) from item", {}, {&n}), 0) << other.SQLErrText;
        other.rollback();
        other.disconnect();
        return n;
    }
};

// ---------------------------------------------------------------------------------------------------------
// Outcome codes of execute

struct OutcomeCase {
    const char* name;
    const char* sql;
    Params params;
    long code;
    long rows;
};

class OutcomeTest : public SqlTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, SetsCodeAndRows) {
    const OutcomeCase& c = GetParam();
    EXPECT_EQ(db().execute(c.sql, c.params), c.code) << db().SQLErrText;
    ASSERT_TRUE(db().SQLCode.has_value());
    EXPECT_EQ(*db().SQLCode, c.code);
    EXPECT_EQ(db().SQLNRows, c.rows);
    EXPECT_EQ(db().rowChanged(), c.code == 100) << "the mark of an UPDATE or DELETE that matched no row";
    if (c.code == -1) {
        EXPECT_NE(db().SQLDBCode, 0);
        EXPECT_FALSE(db().SQLErrText.empty());
    } else {
        EXPECT_EQ(db().SQLDBCode, 0);
        EXPECT_TRUE(db().SQLErrText.empty());
    }
    long id = 0;
    EXPECT_EQ(db().selectInto("select id from item where id = 99", {}, {&id}), 100);
    EXPECT_FALSE(db().rowChanged()) << "a read that finds no row changed none";
}

INSTANTIATE_TEST_SUITE_P(
    Statements, OutcomeTest,
    ::testing::Values(
        OutcomeCase{
            "InsertOne", "insert into item (id, code) values (:id, :code)", {Value(7), Value("C7")}, 0, 1},
        OutcomeCase{"UpdateTwo", "update item set qty = qty + :n", {Value(1)}, 0, 2},
        OutcomeCase{"UpdateNone", "update item set qty = 0 where id = :id", {Value(99)}, 100, 0},
        OutcomeCase{"DeleteNone", "delete from item where code = :c", {Value("none")}, 100, 0},
        OutcomeCase{"DeleteOne", "delete from item where code = :c", {Value("A1")}, 0, 1},
        OutcomeCase{"HostVariableTwice", "update item set qty = :n where id = :n", {Value(2)}, 0, 1},
        OutcomeCase{"MissingTable", "update no_such_table set x = 1", {}, -1, 0},
        OutcomeCase{"SyntaxError", "update item set where", {}, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// SELECT INTO

TEST_F(SqlTest, SelectIntoCopiesTheRow) {
    std::string code, name;
    Decimal amount;
    DateTime born;
    int32_t qty = 0;
    ASSERT_EQ(db().selectInto("select code, name, amount, born, qty from item where id = :id", {Value(1)},
                              {&code, &name, &amount, &born, &qty}),
              0)
        << db().SQLErrText;
    EXPECT_EQ(db().SQLNRows, 1);
    EXPECT_EQ(code.substr(0, 2), "A1");  // char(10) may come back padded
    EXPECT_EQ(name, "first");
    EXPECT_EQ(amount, dec("12.50"));
    EXPECT_EQ(born, at(2024, 1, 5, 10));
    EXPECT_EQ(qty, 3);
}

// No row (100) and several rows (-1) both leave every variable as it was.
TEST_F(SqlTest, SelectIntoWithoutOneRowLeavesVariablesUnchanged) {
    std::string name = "kept";
    Decimal amount = dec("7.25");
    DateTime born = at(2001, 2, 3);
    Value v("old");
    int32_t qty = 41;

    EXPECT_EQ(db().selectInto("select name, amount, born, name, qty from item where id = :id", {Value(99)},
                              {&name, &amount, &born, &v, &qty}),
              100);
    EXPECT_EQ(*db().SQLCode, 100);
    EXPECT_EQ(db().SQLNRows, 0);

    EXPECT_EQ(db().selectInto("select name, amount, born, name, qty from item order by id", {},
                              {&name, &amount, &born, &v, &qty}),
              -1);
    EXPECT_FALSE(db().SQLErrText.empty());

    EXPECT_EQ(name, "kept");
    EXPECT_EQ(amount, dec("7.25"));
    EXPECT_EQ(born, at(2001, 2, 3));
    EXPECT_EQ(v, Value("old"));
    EXPECT_EQ(qty, 41);
}

// A result column converts into the variable's type.
TEST_F(SqlTest, ColumnsConvertIntoTheVariablesType) {
    std::string fromNumber;
    Decimal fromText;
    DateTime fromDateText;
    int64_t fromDecimal = 0;
    double fromDecimalDouble = 0;
    Value typed = Value::null(Type::Long);
    ASSERT_EQ(
        db().selectInto("select qty, name, born, amount, amount, qty from item where id = 1", {},
                        {&fromNumber, &fromText, &fromDateText, &fromDecimal, &fromDecimalDouble, &typed}),
        0)
        << db().SQLErrText;
    EXPECT_EQ(fromNumber, "3");
    EXPECT_EQ(fromText, Decimal());  // "first" is no number
    EXPECT_EQ(fromDateText, at(2024, 1, 5, 10));
    EXPECT_EQ(fromDecimal, 12);  // truncated toward zero
    EXPECT_DOUBLE_EQ(fromDecimalDouble, 12.5);
    EXPECT_EQ(typed.type(), Type::Long);
    EXPECT_EQ(typed.toInt64(), 3);

    run("update item set name = :n where id = 1", {Value("12.50")});
    ASSERT_EQ(db().selectInto("select name from item where id = 1", {}, {&fromText}), 0);
    EXPECT_EQ(fromText, dec("12.50"));
}

// ---------------------------------------------------------------------------------------------------------
// Values through the database and back

TEST_F(SqlTest, NullsBindAndRead) {
    run("insert into item (id, code, name, amount, born, qty) values (:id, :code, :name, :amount, :born, "
        ":qty)",
        {Value(3), Value("N3"), Value(), Value::null(Type::Decimal), Value::null(Type::DateTime), Value()});
    std::string name = "x";
    Decimal amount = dec("1.5");
    DateTime born = at(2020, 1, 1);
    int32_t qty = 9;
    Value vName("x"), vAmount = Value::null(Type::Decimal);
    vAmount.assign(Value(dec("4")));
    ASSERT_EQ(db().selectInto(
                  "select name, amount, born, qty, name, amount from item where id = 3 and name is null", {},
                  {&name, &amount, &born, &qty, &vName, &vAmount}),
              0)
        << db().SQLErrText;
    EXPECT_EQ(name, "");
    EXPECT_EQ(amount, Decimal());
    EXPECT_EQ(born, DateTime());  // 1900-01-01 00:00:00
    EXPECT_EQ(qty, 0);
    EXPECT_TRUE(vName.isNull());
    EXPECT_TRUE(vAmount.isNull());
    EXPECT_EQ(vAmount.type(), Type::Decimal);
}

TEST_F(SqlTest, DecimalsKeepTheirCents) {
    const char* amounts[] = {"12.50", "0.01", "-3.07", "1234567.89", "99999999.99", "0.10"};
    int id = 10;
    for (const char* a : amounts) {
        run("insert into item (id, code, amount) values (:id, 'D', :a)", {Value(id), Value(dec(a))});
        Decimal back;
        ASSERT_EQ(db().selectInto("select amount from item where id = :id", {Value(id)}, {&back}), 0);
        EXPECT_EQ(back, dec(a)) << a << " read back as " << back.toString();
        long found = 0;
        ASSERT_EQ(db().selectInto("select count(*) from item where amount = :a and code = 'D'",
                                  {Value(dec(a))}, {&found}),
                  0);
        EXPECT_EQ(found, 1) << a;
        ++id;
    }
    // Binary arithmetic of the database still reads as the decimal a person expects.
    Decimal sum;
    ASSERT_EQ(db().selectInto("select amount + :b from item where id = 2", {Value(0.2)}, {&sum}), 0)
        << db().SQLErrText;
    EXPECT_EQ(sum, dec("0.21"));
}

// A double reads back as the same double: the smallest and largest, a fraction with no exact binary form;
// on the server also its words for no number and the infinities.
TEST_F(SqlTest, DoublesReadBackExactly) {
    run("create table reals (id int primary key, r double precision)");
    const std::vector<double> values = {0.1, -2.5, 123456.789, 1e-300, 4.9e-324, 1.7976931348623157e308};
    for (size_t k = 0; k < values.size(); ++k)
        run("insert into reals values (:id, :r)", {Value(long(k)), Value(values[k])});
    for (size_t k = 0; k < values.size(); ++k) {
        double back = 0;
        ASSERT_EQ(db().selectInto("select r from reals where id = :id", {Value(long(k))}, {&back}), 0)
            << db().SQLErrText;
        EXPECT_EQ(back, values[k]) << k;
    }
    if (!onPostgres()) return;
    double nan = 0, inf = 0, negInf = 0;
    ASSERT_EQ(db().selectInto("select cast('NaN' as double precision), cast('Infinity' as double precision), "
                              "cast('-Infinity' as double precision)",
                              {}, {&nan, &inf, &negInf}),
              0)
        << db().SQLErrText;
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(inf, std::numeric_limits<double>::infinity());
    EXPECT_EQ(negInf, -std::numeric_limits<double>::infinity());
}

TEST_F(SqlTest, DateTimesRoundTripToTheSecond) {
    DateTime when = at(2024, 2, 29, 13, 45, 7);
    run("insert into item (id, code, born) values (5, 'T', :b)", {Value(when)});
    DateTime back;
    Date day;
    Time time;
    long found = 0;
    ASSERT_EQ(db().selectInto("select born, born, born from item where born = :b", {Value(when)},
                              {&back, &day, &time}),
              0)
        << db().SQLErrText;
    EXPECT_EQ(back, when);
    EXPECT_EQ(day, *Date::make(2024, 2, 29));
    EXPECT_EQ(time, *Time::make(13, 45, 7));
    // A date compares as the start of its day.
    ASSERT_EQ(db().selectInto("select count(*) from item where born >= :d and born < :e",
                              {Value(*Date::make(2024, 2, 29)), Value(*Date::make(2024, 3, 1))}, {&found}),
              0)
        << db().SQLErrText;
    EXPECT_EQ(found, 1);
}

TEST_F(SqlTest, QueryReportsDeclaredColumnTypes) {
    std::vector<ColumnInfo> cols;
    std::vector<std::vector<Value>> rows;
    ASSERT_EQ(db().query(
                  "select id, code, name, amount, born from item order by id", {},
                  [&](const std::vector<ColumnInfo>& c) { cols = c; },
                  [&](const std::vector<Value>& r) {
                      rows.push_back(r);
                      return true;
                  }),
              0)
        << db().SQLErrText;
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[1].name, "code");
    EXPECT_EQ(cols[1].type, Type::String);
    if (!onPostgres()) {
        EXPECT_EQ(cols[1].length, 10);  // case-insensitive text on PostgreSQL carries no length
    }
    EXPECT_EQ(cols[3].type, Type::Decimal);
    EXPECT_EQ(cols[3].scale, 2);
    EXPECT_EQ(cols[4].type, Type::DateTime);
    EXPECT_TRUE(isNumeric(cols[0].type));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][3], Value(dec("0.01")));
    EXPECT_EQ(rows[1][4], Value(at(2024, 1, 6, 11, 30)));
    EXPECT_EQ(db().SQLNRows, 2);

    // The row callback stops the read early.
    int seen = 0;
    db().query("select id from item", {}, nullptr, [&](const std::vector<Value>&) { return ++seen < 1; });
    EXPECT_EQ(seen, 1);
}

// A list's rows are read as they arrive: a row handler may run other statements on the same connection
// meanwhile, a handler that stops leaves the connection usable, and a read that fails half-way undoes only
// itself (the rest of the unit of work still reads).
TEST_F(SqlTest, RowsReadAsTheyArriveLeaveTheConnectionUsable) {
    for (int i = 3; i <= 300; ++i)
        run("insert into item (id, code, qty) values (:i, 'C', :q)", {Value(i), Value(i % 7)});
    // Another statement inside the read: every row still arrives, in order, and the writes hold.
    long seen = 0, last = 0;
    bool ordered = true;
    ASSERT_EQ(
        db().query("select id from item order by id", {}, nullptr,
                   [&](const std::vector<Value>& row) {
                       ordered = ordered && row[0].toInt64() > last;
                       last = row[0].toInt64();
                       if (++seen == 10) {
                           long qty = -1;
                           EXPECT_EQ(db().selectInto("select qty from item where id = 7", {}, {&qty}), 0)
                               << db().SQLErrText;
                           EXPECT_EQ(qty, 0);
                           EXPECT_EQ(db().execute("update item set qty = 99 where id = 8"), 0)
                               << db().SQLErrText;
                       }
                       return true;
                   }),
        0)
        << db().SQLErrText;
    EXPECT_EQ(seen, 300);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(db().SQLNRows, 300);
    // Stopped after one row: the next statements run and see the unit of work.
    seen = 0;
    db().query("select id from item", {}, nullptr, [&](const std::vector<Value>&) { return ++seen < 1; });
    EXPECT_EQ(seen, 1);
    long qty = -1;
    ASSERT_EQ(db().selectInto("select qty from item where id = 8", {}, {&qty}), 0) << db().SQLErrText;
    EXPECT_EQ(qty, 99);
    // A division by zero at id 150 ends the read with the server's code; the earlier writes stay.
    // (SQLite's division by zero answers null.)
    seen = 0;
    if (onPostgres()) {
        EXPECT_EQ(db().query("select id, 10 / (id - 150) from item order by id", {}, nullptr,
                             [&](const std::vector<Value>&) {
                                 ++seen;
                                 return true;
                             }),
                  -1);
        EXPECT_EQ(db().SQLDBCode, 8134) << db().SQLErrText;
        EXPECT_LT(seen, 150);
    }
    EXPECT_EQ(count(), 300);
    ASSERT_EQ(db().rollback(), 0) << db().SQLErrText;
    EXPECT_EQ(count(), 2);
}

// Nulls sort lowest on both back-ends; a key that cannot be null is sorted by its index on the server (a
// null-first key cannot use the ascending primary key: the server sorts every row before the first).
TEST_F(SqlTest, NullsSortLowestAndAKeyThatCannotBeNullReadsItsIndex) {
    for (int i = 3; i <= 400; ++i)
        run("insert into item (id, code, qty) values (:i, 'C', :q)",
            {Value(i), i % 5 == 0 ? Value::null(Type::Long) : Value(i % 7)});
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    auto ids = [&](const char* sql) {
        std::vector<long> out;
        EXPECT_EQ(db().query(sql, {}, nullptr,
                             [&](const std::vector<Value>& row) {
                                 out.push_back(long(row[0].toInt64()));
                                 return true;
                             }),
                  0)
            << db().SQLErrText;
        return out;
    };
    std::vector<long> byQty = ids("select id, qty from item order by qty, id");
    ASSERT_EQ(byQty.size(), 400u);
    EXPECT_EQ(byQty[0], 5);  // qty null: items 5, 10, ...
    EXPECT_EQ(byQty[1], 10);
    EXPECT_EQ(ids("select id from item order by qty desc, id desc").back(), 5);
    std::vector<long> descending = ids("select id from item order by id desc");
    EXPECT_EQ(descending.front(), 400);
    EXPECT_EQ(descending.back(), 1);
    if (!onPostgres()) return;

    // What the server is sent for a list sorted by its key, and how it reads it.
    std::string sent;
    db().backend()->onSend = [&](const Backend::SentStatement& s) { sent = std::string(s.sql); };
    EXPECT_EQ(ids("select top 5 id from item order by id"), (std::vector<long>{1, 2, 3, 4, 5}));
    db().backend()->onSend = nullptr;
    EXPECT_EQ(sent.find("NULLS"), std::string::npos) << sent;
    run("analyze item");
    DbError err;
    std::unique_ptr<Statement> plan = db().backend()->prepare("explain " + sent, err);
    ASSERT_TRUE(plan) << err.text;
    ASSERT_TRUE(plan->run({}, 0, RunMode{}, err)) << err.text;
    std::string lines;
    while (plan->next(err)) lines += std::string(plan->cell(0).s) + "\n";
    EXPECT_NE(lines.find("Index"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("Sort"), std::string::npos) << lines;
    // A key that may be null still sorts nulls lowest there.
    sent.clear();
    db().backend()->onSend = [&](const Backend::SentStatement& s) { sent = std::string(s.sql); };
    ids("select id from item order by qty, id");
    db().backend()->onSend = nullptr;
    EXPECT_NE(sent.find("qty NULLS FIRST, id"), std::string::npos) << sent;
}

// ---------------------------------------------------------------------------------------------------------
// Error codes of the original server

struct ErrorCase {
    const char* name;
    const char* sql;
    long dbCode;
};

class ErrorCodeTest : public SqlTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorCodeTest, MapsToTheServersCode) {
    EXPECT_EQ(db().execute(GetParam().sql), -1);
    EXPECT_EQ(db().SQLDBCode, GetParam().dbCode) << db().SQLErrText;
    EXPECT_FALSE(db().SQLErrText.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Violations, ErrorCodeTest,
    ::testing::Values(ErrorCase{"DuplicateKey", "insert into item (id, code) values (1, 'X')", 2627},
                      ErrorCase{"NullNotAllowed", "insert into item (id, code) values (8, null)", 515},
                      ErrorCase{"ForeignKey", "insert into note (id, item_id) values (1, 42)", 547},
                      ErrorCase{"Check", "update item set qty = -1 where id = 1", 547}),
    [](const auto& info) { return std::string(info.param.name); });

// Deleting a row that another row still references is the original's 547 too.
TEST_F(SqlTest, DeletingAReferencedRowIsAConstraintError) {
    run("insert into note (id, item_id) values (1, 1)");
    EXPECT_EQ(db().execute("delete from item where id = 1"), -1);
    EXPECT_EQ(db().SQLDBCode, 547) << db().SQLErrText;
}

TEST(ConnectTest, FailureIsCode10005WithoutThePassword) {
    Transaction t;
    t.Database = "/nonexistent-folder/deeper/vantorel.db";
    EXPECT_EQ(t.connect(), -1);
    EXPECT_EQ(t.SQLDBCode, 10005);
    EXPECT_FALSE(t.connected());

    Transaction pg;
    pg.DBMS = "ODBC";
    pg.DBParm = "ConnectString='DSN=postgresql://someone@127.0.0.1:1/x;UID=someone;PWD=Zq9-secret'";
    EXPECT_EQ(pg.connect(), -1);
    EXPECT_EQ(pg.SQLDBCode, 10005);
    EXPECT_EQ(pg.SQLErrText.find("Zq9-secret"), std::string::npos) << pg.SQLErrText;

    Transaction inUrl;
    inUrl.Database = "postgresql://someone:Zq9-secret@127.0.0.1:1/x";
    EXPECT_EQ(inUrl.connect(), -1);
    EXPECT_EQ(inUrl.SQLErrText.find("Zq9-secret"), std::string::npos) << inUrl.SQLErrText;

    EXPECT_EQ(t.execute("select 1"), -1);  // not connected
}

// ---------------------------------------------------------------------------------------------------------
// Transactions

TEST_F(SqlTest, NestedBeginCommitsOnlyAtTheOutermostLevel) {
    run("begin transaction action_begin");
    run("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE");
    run("insert into item (id, code) values (3, 'C')");
    run("begin transaction action_begin");
    run("insert into item (id, code) values (4, 'D')");
    run("commit transaction");  // inner: nothing is committed yet
    EXPECT_EQ(committedCount(), 2);
    run("commit transaction");
    EXPECT_EQ(committedCount(), 4);
}

TEST_F(SqlTest, RollbackByNameUndoesEveryLevel) {
    run("begin transaction action_begin");
    run("insert into item (id, code) values (3, 'C')");
    run("begin transaction action_begin");
    run("insert into item (id, code) values (4, 'D')");
    run("rollback transaction action_begin");
    EXPECT_EQ(*db().SQLCode, 0);
    EXPECT_EQ(count(), 2);
    // The nesting count starts again: one commit ends the next transaction.
    run("begin transaction action_begin");
    run("insert into item (id, code) values (5, 'E')");
    run("commit transaction");
    EXPECT_EQ(committedCount(), 3);
}

TEST_F(SqlTest, CommitAndRollbackWithNothingOpenSucceed) {
    EXPECT_EQ(db().commit(), 0);
    EXPECT_EQ(db().rollback(), 0);
    EXPECT_EQ(db().execute("commit transaction"), 0);
    EXPECT_EQ(db().execute("rollback transaction action_begin"), 0);
}

TEST_F(SqlTest, WorkIsPendingUntilCommitThenVisible) {
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(committedCount(), 2);
    EXPECT_EQ(db().commit(), 0);
    EXPECT_EQ(committedCount(), 3);
    run("delete from item where id = 3");
    EXPECT_EQ(db().rollback(), 0);
    EXPECT_EQ(count(), 3);
}

TEST_F(SqlTest, AutoCommitCommitsEachStatement) {
    db().AutoCommit = true;
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_EQ(committedCount(), 3);
    EXPECT_EQ(db().rollback(), 0);
    EXPECT_EQ(count(), 3);
    // A failure commits nothing and is no reason to fail a later commit.
    EXPECT_EQ(db().execute("insert into item (id, code) values (3, 'C')"), -1);
    EXPECT_EQ(db().commit(), 0);
}

// The table look-up answers from the database's dictionary in the middle of a save: the save's outcome
// fields, its open transaction and its rows stay as they were, and a name that is no table answers false.
TEST_F(SqlTest, TableExistsLeavesTheUnitOfWorkAlone) {
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_TRUE(db().tableExists("item"));
    EXPECT_TRUE(db().tableExists("note"));
    EXPECT_FALSE(db().tableExists("pbcatcol"));
    EXPECT_FALSE(db().tableExists("item' or 'x' = 'x"));
    EXPECT_EQ(*db().SQLCode, 0);
    EXPECT_EQ(db().SQLNRows, 1);
    EXPECT_FALSE(db().unitOfWorkFailed());
    EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(committedCount(), 3);

    Transaction idle;
    EXPECT_FALSE(idle.tableExists("item"));
}

// One save, one transaction: a commit after a failed statement rolls back and reports the failure.
TEST_F(SqlTest, CommitAfterAFailureRollsBackAndReportsIt) {
    run("insert into item (id, code) values (3, 'C')");
    ASSERT_EQ(db().execute("insert into item (id, code) values (1, 'dup')"), -1);
    std::string failure = db().SQLErrText;
    run("update item set qty = 9 where id = 2");  // later statements still run
    EXPECT_TRUE(db().unitOfWorkFailed());

    EXPECT_EQ(db().commit(), -1);
    EXPECT_EQ(*db().SQLCode, -1);
    EXPECT_EQ(db().SQLDBCode, 2627);
    EXPECT_EQ(db().SQLErrText, failure);
    EXPECT_FALSE(db().unitOfWorkFailed());
    EXPECT_EQ(committedCount(), 2);
    long qty = 0;
    ASSERT_EQ(db().selectInto("select qty from item where id = 2", {}, {&qty}), 0);
    EXPECT_EQ(qty, 5);

    // The next unit of work starts clean.
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_EQ(db().commit(), 0);
    EXPECT_EQ(committedCount(), 3);
}

// What a refused action tells waits for its unit of work to let go: told after the ROLLBACK has answered,
// in the order given, with the failure the ROLLBACK keeps, while another desk can write the rows the unit
// wrote; a report held (a number that may be taken again) stays through the ROLLBACK or COMMIT until its
// hold ends, told then or dropped.
TEST_F(SqlTest, WhatARefusalTellsWaitsForItsUnitOfWorkToLetGo) {
    std::vector<std::string> told;
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    setLockWaitLimit(std::chrono::milliseconds(300));
    run("update item set qty = 4 where id = 1");
    ASSERT_EQ(db().execute("insert into item (id, code) values (1, 'dup')"), -1);
    db().afterUnitOfWork([&] {
        told.push_back("row changed");
        EXPECT_FALSE(db().holdsWritesOrLocks()) << "told once the ROLLBACK has let go";
    });
    db().holdReports();
    db().holdReport([&] { told.push_back("earlier report"); });
    db().holdReport([&] { told.push_back("report"); });
    EXPECT_TRUE(told.empty()) << "told while the update is held";
    EXPECT_EQ(db().rollback(), 0);
    EXPECT_EQ(told, std::vector<std::string>{"row changed"});
    EXPECT_FALSE(db().holdsWritesOrLocks());
    EXPECT_EQ(db().SQLDBCode, 2627) << "the failure the ROLLBACK keeps, after what waited was told";
    EXPECT_EQ(other.execute("update item set qty = 6 where id = 1"), 0) << other.SQLErrText;
    EXPECT_EQ(other.commit(), 0) << other.SQLErrText;
    db().endReportHold(true);
    EXPECT_EQ(told, (std::vector<std::string>{"row changed", "report"}));

    // Held through a COMMIT, and dropped.
    told.clear();
    db().holdReports();
    run("update item set qty = 5 where id = 2");
    db().holdReport([&] { told.push_back("report"); });
    EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    db().endReportHold(false);
    db().afterUnitOfWork([&] { told.push_back("at once"); });
    EXPECT_EQ(told, std::vector<std::string>{"at once"}) << "nothing held: told at once";
    setLockWaitLimit(std::chrono::seconds(10));
    other.disconnect();
}

// A ROLLBACK the database refuses with the connection alive ends its session: the database undoes the work
// and lets go of its locks, another desk's write of the row goes through at once, the clerk is told then
// (before what waited for the unit of work), and the next save is a save of its own, not told the
// earlier failure. Ended by a ROLLBACK, or by a COMMIT that rolls back a failed unit of work.
TEST_F(SqlTest, ARefusedRollbackEndsItsSessionAndIsToldAtOnce) {
    for (const bool afterFailure : {false, true}) {
        SCOPED_TRACE(afterFailure ? "a failed unit of work" : "a unit of work that wrote");
        std::vector<std::string> told;
        vt::setRefusedRollbackNotice([&](const std::string& text) {
            told.push_back("notice");
            EXPECT_FALSE(db().holdsWritesOrLocks()) << "told once nothing is held";
            EXPECT_NE(text.find("数据库没有执行撤销"), std::string::npos) << text;
            EXPECT_NE(text.find("injected failure"), std::string::npos) << "the engine's words: " << text;
        });
        setLockWaitLimit(std::chrono::milliseconds(300));  // the server takes it as the connection opens
        Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        run("update item set qty = 4 where id = 1");
        if (afterFailure) db().markUnitOfWorkFailed(0, "the earlier failure");
        db().setRollbackFault([] { return 50000L; });
        db().afterUnitOfWork([&] { told.push_back("waiting box"); });
        EXPECT_EQ(db().rollback(), -1);
        db().setRollbackFault(nullptr);
        EXPECT_EQ(told, (std::vector<std::string>{"notice", "waiting box"}));
        EXPECT_NE(db().SQLErrText.find("数据库没有执行撤销"), std::string::npos) << db().SQLErrText;
        EXPECT_FALSE(db().holdsWritesOrLocks());
        EXPECT_FALSE(db().holdsUncommittedWork());
        EXPECT_FALSE(db().unitOfWorkFailed());
        EXPECT_EQ(other.execute("update item set qty = 6 where id = 1"), 0) << other.SQLErrText;
        EXPECT_EQ(other.commit(), 0) << other.SQLErrText;
        long qty = 0;
        ASSERT_EQ(db().selectInto("select qty from item where id = 1", {}, {&qty}), 0) << db().SQLErrText;
        EXPECT_EQ(qty, 6) << "the refused work was undone";
        run("update item set qty = 7 where id = 1");
        EXPECT_EQ(db().commit(), 0) << "the next save is its own: " << db().SQLErrText;
        vt::setRefusedRollbackNotice(nullptr);
        setLockWaitLimit(std::chrono::seconds(10));
        other.disconnect();
    }
}

// Work that fails above the SQL (a data window's row that changed underneath) fails the unit of work too.
TEST_F(SqlTest, MarkedUnitOfWorkRollsBackAtCommit) {
    run("insert into item (id, code) values (3, 'C')");
    db().markUnitOfWorkFailed(0, "Row changed between retrieve and update.");
    db().markUnitOfWorkFailed(547, "a later failure");
    EXPECT_EQ(*db().SQLCode, 0) << "marking leaves the outcome of the last statement";
    EXPECT_TRUE(db().unitOfWorkFailed());
    EXPECT_EQ(db().commit(), -1);
    EXPECT_EQ(db().SQLDBCode, 0);
    EXPECT_EQ(db().SQLErrText, "Row changed between retrieve and update.") << "the first failure is reported";
    EXPECT_EQ(committedCount(), 2);

    // ROLLBACK clears the mark: the retry commits.
    run("insert into item (id, code) values (3, 'C')");
    db().markUnitOfWorkFailed(0, "changed");
    EXPECT_EQ(db().rollback(), 0);
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_EQ(db().commit(), 0);
    EXPECT_EQ(committedCount(), 3);

    // With AutoCommit each statement is its own unit: there is nothing left to fail.
    db().AutoCommit = true;
    db().markUnitOfWorkFailed(0, "changed");
    EXPECT_FALSE(db().unitOfWorkFailed());
    EXPECT_EQ(db().commit(), 0);
}

TEST_F(SqlTest, NotFoundIsNoFailureOfTheSave) {
    long n = 0;
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_EQ(db().selectInto("select qty from item where id = 99", {}, {&n}), 100);
    EXPECT_EQ(db().execute("update item set qty = 1 where id = 99"), 100);
    EXPECT_FALSE(db().unitOfWorkFailed());
    EXPECT_EQ(db().commit(), 0);
    EXPECT_EQ(committedCount(), 3);
}

// A statement that cannot even be prepared counts as a failure of the unit of work too.
TEST_F(SqlTest, FailureBeforeTheFirstWriteStillFailsTheCommit) {
    EXPECT_EQ(db().execute("update item set where"), -1);
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_EQ(db().commit(), -1);
    EXPECT_EQ(committedCount(), 2);
}

// A read that fails in a unit of work that wrote nothing ends that unit as a read that succeeds does: no
// transaction is left open, and the save that follows is not rolled back for the read's failure.
TEST_F(SqlTest, AFailedReadEndsAUnitOfWorkThatWroteNothing) {
    std::string code;
    EXPECT_EQ(db().selectInto("select code from nosuch where id = 1", {}, {&code}), -1);
    EXPECT_EQ(db().SQLDBCode, 208) << db().SQLErrText;
    EXPECT_FALSE(db().unitOfWorkFailed());
    EXPECT_FALSE(db().backend()->inTransaction());
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(committedCount(), 3);
}

// Several statements in one text: SQLite would run the first and ignore the rest, PostgreSQL refuses the
// text. Every back-end refuses it before anything runs; a trailing ";" and comments after it are one
// statement still.
struct TextCase {
    const char* name;
    const char* sql;
    bool refused;
};

class StatementTextTest : public SqlTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StatementTextTest, OneStatementPerText) {
    const TextCase& c = GetParam();
    long code = db().execute(c.sql);
    if (c.refused) {
        EXPECT_EQ(code, -1);
        EXPECT_EQ(db().SQLDBCode, 102);
        EXPECT_NE(db().SQLErrText.find("several statements"), std::string::npos) << db().SQLErrText;
        EXPECT_TRUE(db().unitOfWorkFailed());
    } else {
        EXPECT_EQ(code, 0) << db().SQLErrText;
    }
    long qty = 0;
    ASSERT_EQ(db().selectInto("select qty from item where id = 1", {}, {&qty}), 0) << db().SQLErrText;
    EXPECT_EQ(qty, c.refused ? 3 : 7) << "a refused text runs none of its statements";
    EXPECT_EQ(count("note"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatementTextTest,
    ::testing::Values(
        TextCase{"UpdateThenDelete", "update item set qty = 7 where id = 1; delete from item", true},
        TextCase{"NoBlankAfterSemicolon", "update item set qty = 7 where id = 1;delete from note", true},
        TextCase{"AfterAComment", "update item set qty = 7 where id = 1; /* ; */ delete from item", true},
        TextCase{"AfterALiteralWithSemicolon",
                 "update item set qty = 7, name = 'a;b' where id = 1; delete from item", true},
        TextCase{"TrailingSemicolon", "update item set qty = 7 where id = 1;", false},
        TextCase{"SemicolonsAndComments", "update item set qty = 7 where id = 1 ; ; -- done\n /* end; */ ;",
                 false},
        TextCase{"SemicolonInLiteral", "update item set qty = 7, name = 'x;y' where id = 1", false},
        TextCase{"SemicolonInLineComment", "update item set qty = 7 -- a; b\n where id = 1", false}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Two workstations saving one after the other. A read that wrote nothing must not keep its view of the
// database: on SQLite a read transaction left open makes the next write fail at once ("database is
// locked") as soon as the other workstation has committed anything.
TEST_F(SqlTest, TwoWorkstationsSaveAlternately) {
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    Transaction* sides[2] = {&db(), &other};
    for (int round = 0; round < 4; ++round) {
        Transaction& me = *sides[round % 2];
        Transaction& them = *sides[1 - round % 2];
        long qty = 0;
        ASSERT_EQ(me.selectInto("select qty from item where id = 1", {}, {&qty}), 0) << me.SQLErrText;
        long rows = 0;  // the retrieve of a list
        ASSERT_EQ(me.query("select id, qty from item", {}, nullptr,
                           [&](const std::vector<Value>&) {
                               ++rows;
                               return true;
                           }),
                  0)
            << me.SQLErrText;
        ASSERT_EQ(them.execute("update item set qty = qty + 1 where id = 2"), 0) << them.SQLErrText;
        ASSERT_EQ(them.commit(), 0) << them.SQLErrText;
        ASSERT_EQ(me.execute("update item set qty = :q where id = 1", {Value(qty + 1)}), 0)
            << "round " << round << ": " << me.SQLErrText;
        ASSERT_EQ(me.commit(), 0) << me.SQLErrText;
    }
    long qty1 = 0, qty2 = 0;
    ASSERT_EQ(db().selectInto("select qty from item where id = 1", {}, {&qty1}), 0);
    ASSERT_EQ(db().selectInto("select qty from item where id = 2", {}, {&qty2}), 0);
    EXPECT_EQ(qty1, 3 + 4);
    EXPECT_EQ(qty2, 5 + 4);
    other.disconnect();
}

// Inside "begin transaction" a read that wrote nothing lets go of the database too, and the unit of work
// it belongs to still commits or rolls back everything it writes afterwards.
TEST_F(SqlTest, ReadsInsideANamedTransactionDoNotBlockTheOtherWorkstation) {
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    run("begin transaction action_begin");
    EXPECT_EQ(count(), 2);
    ASSERT_EQ(other.execute("insert into item (id, code) values (3, 'C')"), 0) << other.SQLErrText;
    ASSERT_EQ(other.commit(), 0) << other.SQLErrText;
    run("insert into item (id, code) values (4, 'D')");
    run("insert into item (id, code) values (5, 'E')");
    run("rollback transaction action_begin");
    EXPECT_EQ(committedCount(), 3);
    other.disconnect();
}

TEST_F(SqlTest, LostConnectionIsCode10025) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database has no connection to lose";
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    long pid = 0;
    ASSERT_EQ(db().selectInto("select pg_backend_pid()", {}, {&pid}), 0) << db().SQLErrText;
    // A unit of work that wrote: the statement after the loss cannot go on on a new connection.
    run("insert into item (id, code) values (3, 'C')");
    bool killed = false;
    ASSERT_EQ(other.selectInto("select pg_terminate_backend(:p)", {Value(pid)}, {&killed}), 0)
        << other.SQLErrText;
    ASSERT_TRUE(killed);
    other.disconnect();
    EXPECT_EQ(db().execute("insert into item (id, code) values (4, 'D')"), -1);
    EXPECT_EQ(db().SQLDBCode, 10025) << db().SQLErrText;
    EXPECT_FALSE(db().connected());
    EXPECT_EQ(db().commit(), -1);
}

// Ends the server process of `t`'s connection from a second connection, as an administrator or a server
// restart does, and waits until it is gone.
void terminateBackend(Transaction& other, Transaction& t) {
    long pid = 0;
    ASSERT_EQ(t.selectInto("select pg_backend_pid()", {}, {&pid}), 0) << t.SQLErrText;
    bool killed = false;
    ASSERT_EQ(other.selectInto("select pg_terminate_backend(:p)", {Value(pid)}, {&killed}), 0)
        << other.SQLErrText;
    ASSERT_TRUE(killed);
    for (long alive = 1; alive != 0;) {
        ASSERT_EQ(
            other.selectInto("select count(*) from pg_stat_activity where pid = :p", {Value(pid)}, {&alive}),
            0)
            << other.SQLErrText;
        other.rollback();
    }
}

// A connection lost while idle: a read (a SELECT INTO, a retrieve, a cursor) or a write that meets it runs
// on a new connection at once, since its unit of work had written nothing (the server's last words are
// read before the statement is sent); no restart is needed.
TEST_F(SqlTest, LostConnectionIsReopenedByAReadAndAtTheStatementAfterAWrite) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database has no connection to lose";
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    struct Read {
        const char* name;
        std::function<long(long&)> run;  // the count of items into its argument; the SQLCode
    };
    const Read reads[] = {
        {"select into", [&](long& n) { return db().selectInto("select count(*) from item", {}, {&n}); }},
        {"retrieve",
         [&](long& n) {
             return db().query("select id from item", {}, nullptr, [&](const std::vector<Value>&) {
                 ++n;
                 return true;
             });
         }},
        {"cursor",
         [&](long& n) {
             auto cursor = db().declareCursor("select count(*) from item");
             const long rc = cursor->open();
             if (rc == 0) cursor->fetch({&n});
             cursor->close();
             return rc;
         }},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(db().rollback(), 0);
        terminateBackend(other, db());
        long n = 0;
        EXPECT_EQ(r.run(n), 0) << db().SQLErrText;
        EXPECT_EQ(n, 2);
        EXPECT_TRUE(db().connected());
        EXPECT_FALSE(db().unitOfWorkFailed());
    }
    ASSERT_EQ(db().rollback(), 0);
    terminateBackend(other, db());
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(committedCount(), 3);
    other.disconnect();
}

// A read in a unit of work that wrote does not go on on a new connection: the work went with the old one.
TEST_F(SqlTest, AReadAfterAWriteOfItsUnitOfWorkFailsWithTheLostConnection) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database has no connection to lose";
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    run("insert into item (id, code) values (3, 'C')");
    terminateBackend(other, db());
    long n = 0;
    EXPECT_EQ(db().selectInto("select count(*) from item", {}, {&n}), -1);
    EXPECT_EQ(db().SQLDBCode, 10025);
    EXPECT_EQ(db().commit(), -1);
    db().rollback();
    EXPECT_EQ(committedCount(), 2);
    other.disconnect();
}

// A connection lost in the middle of a save: the save is reported failed, nothing of it is stored, no
// statement runs on half of it, and the retry after its rollback stores it once.
TEST_F(SqlTest, SaveThatLostItsConnectionFailsWholeAndIsRetried) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database has no connection to lose";
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    run("insert into item (id, code) values (3, 'C')");
    terminateBackend(other, db());

    EXPECT_EQ(db().execute("insert into note (id, item_id, text) values (1, 3, 'n')"), -1);
    EXPECT_EQ(db().SQLDBCode, 10025);
    // Not resumed on a new connection: the first half went with the old one.
    EXPECT_EQ(db().execute("update item set qty = 1 where id = 3"), -1);
    EXPECT_EQ(db().SQLDBCode, 10025);
    EXPECT_EQ(db().commit(), -1);
    EXPECT_EQ(db().SQLDBCode, 10025);
    // The save rolls back before it reports: the cause is still there to show.
    EXPECT_EQ(db().rollback(), 0);
    EXPECT_EQ(db().SQLDBCode, 10025);
    EXPECT_EQ(db().SQLErrText.rfind("与数据库服务器的连接已断开!", 0), 0u) << db().SQLErrText;
    EXPECT_EQ(committedCount(), 2);

    run("insert into item (id, code) values (3, 'C')");
    run("insert into note (id, item_id, text) values (1, 3, 'n')");
    EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(committedCount(), 3);
    other.disconnect();
}

// A save that rolls back before it reports leaves the database's code and text of the failure for the
// message; the next statement clears them.
TEST_F(SqlTest, RollbackKeepsTheFailureForTheCaller) {
    run("insert into item (id, code) values (3, 'C')");
    ASSERT_EQ(db().execute("insert into item (id, code) values (1, 'dup')"), -1);
    const std::string failure = db().SQLErrText;
    ASSERT_FALSE(failure.empty());
    EXPECT_EQ(db().rollback(), 0);
    EXPECT_EQ(*db().SQLCode, 0);
    EXPECT_EQ(db().SQLDBCode, 2627);
    EXPECT_EQ(db().SQLErrText, failure);
    EXPECT_EQ(committedCount(), 2);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db().SQLDBCode, 0);
    EXPECT_TRUE(db().SQLErrText.empty());
    EXPECT_EQ(db().rollback(), 0);
    EXPECT_EQ(db().SQLDBCode, 0);
}

// Each kind of failure the engine gives for real is told by its meaning alone, the engine's words under the
// details only; the original server's code stays as it was. A kind the embedded database does not refuse
// (it computes on) is left out there.
TEST_F(SqlTest, EachKindOfFailureIsToldByItsMeaningWithTheEnginesWordsInTheDetails) {
    const char* const constraint = "数据与其他记录不符(仍被引用或不合规则)!";
    const char* const statement = "数据库语句错误!请与系统管理员联系。";
    struct Case {
        const char* name;
        const char* sql;
        long code;
        const char* told;  // the clerk's part of the text
        bool serverOnly;
    };
    const Case cases[] = {
        {"duplicate key", "insert into item (id, code) values (1, 'X')", 2627,
         "数据重复!数据库中已有相同编号的记录。", false},
        {"null not allowed", "insert into item (id, code) values (3, null)", 515, "缺少必须填写的数据!",
         false},
        {"foreign key", "insert into note (id, item_id) values (1, 99)", 547, constraint, false},
        {"check", "update item set qty = -1 where id = 1", 547, constraint, false},
        {"no such table", "delete from nowhere", 208, statement, false},
        {"no such column", "update item set nosuch = 1 where id = 1", 207, statement, false},
        {"overflow", "update item set amount = 1e20 where id = 1", 8115, "数值超出范围!", true},
        {"division by zero", "update item set qty = qty / 0 where id = 1", 8134, "计算中除数为零!", true},
        {"not a number", "update item set qty = cast(:n as integer) where id = 1", 245, "数据格式不正确!",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.serverOnly && !onPostgres()) continue;
        EXPECT_EQ(db().execute(c.sql, {Value(std::string(50, 'x'))}), -1);
        EXPECT_EQ(db().SQLDBCode, c.code) << db().SQLErrText;
        const auto [message, details] = splitDetails(db().SQLErrText);
        EXPECT_EQ(message, c.told) << db().SQLErrText;
        EXPECT_TRUE(std::any_of(details.begin(), details.end(),
                                [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }))
            << "the engine's own words: " << db().SQLErrText;
        db().rollback();
    }
}

// Two workstations each waiting for the other's row: the server ends one of them, which is told as a
// conflict with another workstation.
TEST_F(SqlTest, ADeadlockIsToldAsAConflictWithAnotherWorkstation) {
    if (!onPostgres()) GTEST_SKIP() << "the embedded database lets one writer in at a time";
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    run("update item set qty = 7 where id = 1");
    ASSERT_EQ(other.execute("update item set qty = 7 where id = 2"), 0) << other.SQLErrText;
    // The one the server ends rolls back, and so lets the other go on.
    long theirs = 0, theirCode = 0;
    std::string theirText;
    std::thread t([&] {
        theirs = other.execute("update item set qty = 8 where id = 1");
        theirCode = other.SQLDBCode;
        theirText = other.SQLErrText;
        other.rollback();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long mine = db().execute("update item set qty = 8 where id = 2");
    const long myCode = db().SQLDBCode;
    const std::string myText = db().SQLErrText;
    db().rollback();
    t.join();
    other.disconnect();
    ASSERT_NE(mine == -1, theirs == -1) << "one of the two is ended, the other goes on";
    const long code = mine == -1 ? myCode : theirCode;
    const std::string& text = mine == -1 ? myText : theirText;
    EXPECT_EQ(code, 1205) << text;
    EXPECT_EQ(text.rfind("与另一个工作站的操作冲突", 0), 0u) << text;
}

// A database that another workstation keeps busy, and a full disk: told in Chinese, the driver's words
// under the details only.
TEST_F(SqlTest, BusyDatabaseAndFullDiskAreToldInChinese) {
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("update item set qty = 7 where id = 1"), 0) << other.SQLErrText;
    DbError err;
    // Wait briefly instead of the usual ten seconds.
    ASSERT_TRUE(
        db().backend()->exec(onPostgres() ? "SET lock_timeout = 50" : "PRAGMA busy_timeout = 50", err))
        << err.text;
    EXPECT_EQ(db().execute("update item set qty = 8 where id = 1"), -1);
    EXPECT_EQ(db().SQLDBCode, 1222);
    EXPECT_EQ(db().SQLErrText.rfind("数据库正忙!", 0), 0u) << db().SQLErrText;
    if (!onPostgres()) {
        EXPECT_NE(db().SQLErrText.find("另一个工作站正在写入数据库"), std::string::npos);
    }
    EXPECT_TRUE(test::toldInChinese(db().SQLErrText)) << db().SQLErrText;
    EXPECT_FALSE(splitDetails(db().SQLErrText).second.empty()) << db().SQLErrText;
    db().rollback();
    other.rollback();
    other.disconnect();

    if (onPostgres()) return;  // a server's disk cannot be filled from here
    ASSERT_TRUE(db().backend()->exec("PRAGMA max_page_count = 1", err)) << err.text;
    EXPECT_EQ(db().execute("insert into item (id, code, name) values (3, 'C', :n)",
                           {Value(std::string(8000, 'x'))}),
              -1);
    EXPECT_EQ(db().SQLDBCode, 1105);
    EXPECT_EQ(splitDetails(db().SQLErrText),
              std::make_pair(std::string("磁盘已满,数据库无法写入!请腾出磁盘空间后重新操作。"),
                             std::string("database or disk is full")));
    db().rollback();
}

// A lock another workstation keeps is waited for as long as the limit says (ten seconds unless set), on
// both back-ends: then the statement fails with the busy report, nothing of it is stored, and once the
// lock is free the same statement goes through.
TEST_F(SqlTest, AWaitForALockEndsAtTheLimitWithTheBusyReport) {
    setLockWaitLimit(std::chrono::milliseconds(300));
    ASSERT_EQ(db().disconnect(), 0);
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("update item set qty = 7 where id = 1"), 0) << other.SQLErrText;
    const auto start = std::chrono::steady_clock::now();
    const long rc = db().execute("update item set qty = 8 where id = 1");
    const auto waited = std::chrono::steady_clock::now() - start;
    setLockWaitLimit(std::chrono::seconds(10));
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(db().SQLDBCode, 1222);
    EXPECT_EQ(db().SQLErrText.rfind("数据库正忙!", 0), 0u) << db().SQLErrText;
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::seconds(5)) << "waited past the limit";
    db().rollback();
    ASSERT_EQ(other.commit(), 0);
    other.disconnect();
    run("update item set qty = 8 where id = 1");
    EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    long qty = 0;
    EXPECT_EQ(db().selectInto("select qty from item where id = 1", {}, {&qty}), 0);
    EXPECT_EQ(qty, 8);
}

// A statement that waits for a lock another workstation holds (the write lock of the file; the row on the
// server) tells the program, which shows the busy cursor meanwhile; the statement goes on once the lock is
// free.
TEST_F(SqlTest, WaitForAnotherWorkstationIsAnnounced) {
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("update item set qty = 7 where id = 1"), 0) << other.SQLErrText;
    // The other workstation commits once the wait was told, or after three seconds when it never is.
    std::atomic<int> waits{0};
    setDatabaseWaitHook([&] { ++waits; });
    std::thread release([&] {
        for (int i = 0; i < 300 && waits == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        other.commit();
    });
    if (onPostgres())
        EXPECT_EQ(db().execute("update item set qty = 8 where id = 1"), 0) << db().SQLErrText;
    else
        EXPECT_EQ(db().lockSeries("item"), 0) << db().SQLErrText;
    setDatabaseWaitHook(nullptr);
    release.join();
    EXPECT_EQ(waits, 1);
    run("update item set qty = 8 where id = 1");
    EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    long qty = 0;
    EXPECT_EQ(db().selectInto("select qty from item where id = 1", {}, {&qty}), 0);
    EXPECT_EQ(qty, 8);
    other.disconnect();
}

// The server's locks are one space for all its databases' schemas: a series locked by a desk of these
// books keeps another desk of the same books waiting, never a desk keeping other books in another schema.
TEST_F(SqlTest, ASeriesLockKeepsWaitingOnlyTheDesksOfTheSameBooks) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database is one file of one office";
    setLockWaitLimit(std::chrono::milliseconds(300));
    ASSERT_EQ(db().disconnect(), 0);
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    const std::string books = "vt_other_books_" + std::to_string(getpid());
    Transaction elsewhere;
    ASSERT_EQ(connectOther(elsewhere), 0) << elsewhere.SQLErrText;
    DbError err;
    ASSERT_TRUE(elsewhere.backend()->exec("CREATE SCHEMA IF NOT EXISTS " + books + "; COMMIT", err))
        << err.text;
    ASSERT_TRUE(elsewhere.backend()->exec("SET search_path TO " + books, err)) << err.text;
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.lockSeries("vouchers"), 0) << other.SQLErrText;

    EXPECT_EQ(elsewhere.lockSeries("vouchers"), 0) << elsewhere.SQLErrText;
    EXPECT_EQ(db().lockSeries("vouchers"), -1);
    EXPECT_EQ(db().SQLErrText.rfind("数据库正忙!", 0), 0u) << db().SQLErrText;

    db().rollback();
    other.rollback();
    elsewhere.rollback();
    EXPECT_TRUE(elsewhere.backend()->exec("DROP SCHEMA " + books + " CASCADE; COMMIT", err)) << err.text;
    setLockWaitLimit(std::chrono::seconds(10));
    other.disconnect();
    elsewhere.disconnect();
}

// A failed write or read in the middle of a transaction leaves the rest of the work usable.
TEST_F(SqlTest, FailedStatementDoesNotPoisonTheTransaction) {
    run("begin transaction action_begin");
    run("insert into item (id, code) values (3, 'C')");
    EXPECT_EQ(db().execute("insert into item (id, code) values (3, 'again')"), -1);
    run("insert into item (id, code) values (4, 'D')");
    long n = 0;
    EXPECT_EQ(db().selectInto("select count(*) from no_such_table", {}, {&n}), -1);
    EXPECT_EQ(db().SQLDBCode, 208) << db().SQLErrText;
    EXPECT_EQ(count(), 4);
    std::string code;
    EXPECT_EQ(db().selectInto("select code from item where id = 3", {}, {&code}), 0) << db().SQLErrText;
    EXPECT_EQ(code.substr(0, 1), "C");
    // The script decides: here it rolls back.
    run("rollback transaction action_begin");
    EXPECT_EQ(count(), 2);
}

// ---------------------------------------------------------------------------------------------------------
// Answers read later (DeferredAnswers): on the server a write goes out without waiting for its answer, and
// its failure is reported by the statement that reads the answer; on SQLite each statement answers at once.

TEST_F(SqlTest, AWriteSentAheadThatFailsFailsTheUnitOfWorkWhereverItsAnswerIsRead) {
    enum class ReadBy { Select, Commit, EndOfScope };
    for (ReadBy by : {ReadBy::Select, ReadBy::Commit, ReadBy::EndOfScope}) {
        SCOPED_TRACE(static_cast<int>(by));
        {
            Transaction::DeferredAnswers ahead(db());
            run("insert into item (id, code) values (3, 'C')");
            const long duplicate = db().execute("insert into item (id, code) values (1, 'dup')");
            EXPECT_EQ(duplicate, onPostgres() ? 0 : -1) << "the server's answer comes later";
            db().execute("insert into item (id, code) values (4, 'D')");
            if (by == ReadBy::Select) {
                long n = 0;
                const long read = db().selectInto("select count(*) from item", {}, {&n});
                EXPECT_EQ(read, onPostgres() ? -1 : 0);
                if (onPostgres()) {
                    EXPECT_EQ(db().SQLDBCode, 2627) << db().SQLErrText;
                }
            }
            if (by == ReadBy::Commit) {
                EXPECT_EQ(db().commit(), -1);
                EXPECT_EQ(db().SQLDBCode, 2627) << db().SQLErrText;
            }
        }
        if (by != ReadBy::Commit) {
            EXPECT_TRUE(db().unitOfWorkFailed());
            EXPECT_EQ(db().commit(), -1);
            EXPECT_EQ(db().SQLDBCode, 2627) << db().SQLErrText;
        }
        EXPECT_EQ(committedCount(), 2) << "nothing of the unit of work is stored";
        // The next unit of work starts clean.
        run("insert into item (id, code) values (3, 'C')");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
        EXPECT_EQ(committedCount(), 3);
        run("delete from item where id = 3");
        ASSERT_EQ(db().commit(), 0);
    }
}

TEST_F(SqlTest, AnAttemptUnderASavepointIsUndoneWhenAWriteAheadFailed) {
    {
        Transaction::DeferredAnswers ahead(db());
        run("insert into item (id, code) values (3, 'C')");
        const Transaction::FailureMark before = db().failureMark();
        ASSERT_EQ(db().savepoint("attempt"), 0) << db().SQLErrText;
        // The release reads the answers of what went ahead: its failure is theirs, and the savepoint stays.
        const bool written = db().execute("insert into item (id, code) values (1, 'dup')") == 0 &&
                             db().releaseSavepoint("attempt") == 0;
        EXPECT_FALSE(written);
        EXPECT_EQ(db().SQLDBCode, 2627) << db().SQLErrText;
        EXPECT_EQ(db().rollbackToSavepoint("attempt"), 0) << db().SQLErrText;
        EXPECT_EQ(db().releaseSavepoint("attempt"), 0) << db().SQLErrText;
        db().restoreFailureMark(before);
        run("insert into item (id, code) values (4, 'D')");
        EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    EXPECT_EQ(committedCount(), 4);
}

// The COMMIT that reads the answers of a failed attempt leaves the unit of work open and failed where the
// server skipped it, so that the attempt can be undone and the rest committed.
TEST_F(SqlTest, ACommitThatReadsAFailedWriteAheadKeepsTheUnitOfWorkForItsSavepoint) {
    {
        Transaction::DeferredAnswers ahead(db());
        run("insert into item (id, code) values (3, 'C')");
        const Transaction::FailureMark before = db().failureMark();
        ASSERT_EQ(db().savepoint("attempt"), 0) << db().SQLErrText;
        if (db().execute("insert into item (id, code) values (1, 'dup')") == 0) {
            EXPECT_TRUE(onPostgres()) << "only a server answers later";
            EXPECT_EQ(db().commitOrKeep(), -1);
            EXPECT_EQ(db().SQLDBCode, 2627) << db().SQLErrText;
        }
        EXPECT_TRUE(db().unitOfWorkFailed());
        EXPECT_EQ(db().rollbackToSavepoint("attempt"), 0) << db().SQLErrText;
        EXPECT_EQ(db().releaseSavepoint("attempt"), 0) << db().SQLErrText;
        db().restoreFailureMark(before);
        run("insert into item (id, code) values (4, 'D')");
        EXPECT_EQ(db().commitOrKeep(), 0) << db().SQLErrText;
    }
    EXPECT_EQ(committedCount(), 4);
}

// A statement whose plan the server refused while it went ahead is planned again at its next run.
TEST_F(SqlTest, AStatementRefusedAheadRunsOnceItsTableExists) {
    {
        Transaction::DeferredAnswers ahead(db());
        db().execute("insert into later (id) values (1)");
        EXPECT_EQ(db().commit(), -1);
        EXPECT_EQ(db().SQLDBCode, 208) << db().SQLErrText;
    }
    db().rollback();
    run("create table later (id integer)");
    ASSERT_EQ(db().commit(), 0);
    {
        Transaction::DeferredAnswers ahead(db());
        EXPECT_EQ(db().execute("insert into later (id) values (1)"), 0) << db().SQLErrText;
        EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    EXPECT_EQ(count("later"), 1);
}

// ---------------------------------------------------------------------------------------------------------
// Cursors

TEST_F(SqlTest, CursorFetchesEveryRowWhileOtherStatementsRun) {
    for (int id = 3; id <= 6; ++id)
        run("insert into item (id, code, qty) values (:id, 'X', :id)", {Value(id)});
    auto cursor =
        db().declareCursor("select id, code, amount from item where qty >= :min order by id", {Value(0)});
    ASSERT_EQ(cursor->open(), 0) << db().SQLErrText;
    std::vector<int32_t> ids;
    int32_t id = 0;
    std::string code;
    Decimal amount;
    while (cursor->fetch({&id, &code, &amount}) == 0) {
        ids.push_back(id);
        // Nested statements on the same transaction, including the cursor's own text.
        long same = 0;
        ASSERT_EQ(db().selectInto("select count(*) from item where qty >= :min", {Value(0)}, {&same}), 0)
            << db().SQLErrText;
        EXPECT_EQ(same, 6);
        ASSERT_EQ(db().execute("insert into note (id, item_id) values (:id, :id)", {Value(id)}), 0)
            << db().SQLErrText;
    }
    EXPECT_EQ(*db().SQLCode, 100);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cursor->fetch({&id}), 100);
    EXPECT_EQ(cursor->close(), 0);
    EXPECT_EQ(count("note"), 6);

    // Reopened, it starts again from the first row.
    ASSERT_EQ(cursor->open(), 0);
    ASSERT_EQ(cursor->fetch({&id}), 0);
    EXPECT_EQ(id, 1);
    cursor->close();
    EXPECT_EQ(cursor->fetch({&id}), -1);  // closed
}

TEST_F(SqlTest, CursorOverAFailingQueryReportsTheError) {
    auto cursor = db().declareCursor("select x from no_such_table");
    EXPECT_EQ(cursor->open(), -1);
    EXPECT_EQ(db().SQLDBCode, 208) << db().SQLErrText;
    int32_t x = 0;
    EXPECT_EQ(cursor->fetch({&x}), -1);
}

// ---------------------------------------------------------------------------------------------------------
// Procedures, identity, the server clock

TEST_F(SqlTest, ProcedureReturnsItsValueThenTheOutputParameters) {
    if (onPostgres()) {
        DbError err;
        ASSERT_TRUE(db().backend()->exec(
            "create function p_restore(out rv integer, who text, file text, inout err text) as $$ "
            "begin err := who || ':' || file; rv := 7; end $$ language plpgsql",
            err))
            << err.text;
    } else {
        registerProcedure("P_Restore", [](Transaction&, std::vector<Value>& args) -> long {
            args.at(2) = Value(args.at(0).toString() + ":" + args.at(1).toString());
            return 7;
        });
    }
    auto proc = db().declareProcedure("dbo.p_restore @who = :user, @file = :file, @err = :err OUTPUT",
                                      {Value("admin"), Value("x.bak"), Value()});
    ASSERT_EQ(proc->execute(), 0) << db().SQLErrText;
    long rv = 0;
    std::string err = "unset";
    ASSERT_EQ(proc->fetch({&rv, &err}), 0);
    EXPECT_EQ(rv, 7);
    EXPECT_EQ(err, "admin:x.bak");
    EXPECT_EQ(proc->fetch({&rv, &err}), 100);
    EXPECT_EQ(proc->close(), 0);

    auto missing = db().declareProcedure("dbo.p_nowhere @a = :a", {Value(1)});
    EXPECT_EQ(missing->execute(), -1);
}

// A procedure as a row source: "1 execute owner.name;0 @a = :a" with its result set.
TEST_F(SqlTest, ProcedureResultSetReachesTheCaller) {
    if (onPostgres()) {
        DbError err;
        ASSERT_TRUE(db().backend()->exec(
            "create function p_items(min_qty integer) returns table(code varchar, qty integer) as $$ "
            "select trim(code)::varchar, qty from item where qty >= min_qty order by id $$ language sql",
            err))
            << err.text;
    } else {
        registerResultProcedure("p_items", [](Transaction& t, std::vector<Value>& args, ResultSet& rows) {
            t.query(
                "select code, qty from item where qty >= :q order by id", {args.at(0)},
                [&](const std::vector<ColumnInfo>& cols) { rows.columns = cols; },
                [&](const std::vector<Value>& r) {
                    rows.rows.push_back(r);
                    return true;
                });
            return 0L;
        });
    }
    struct Case {
        long minQty;
        long code;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{4, 0, {"B2:5"}}, Case{0, 0, {"A1:3", "B2:5"}}, Case{9, 100, {}}}) {
        std::vector<std::string> got;
        size_t columns = 0;
        long code = db().queryProcedure(
            "1 execute dbo.p_items;0 @min_qty = :min_qty", {Value(c.minQty)},
            [&](const std::vector<ColumnInfo>& cols) { columns = cols.size(); },
            [&](const std::vector<Value>& r) {
                got.push_back(r.at(0).toString() + ":" + r.at(1).toString());
                return true;
            });
        EXPECT_EQ(code, c.code) << db().SQLErrText;
        EXPECT_EQ(columns, 2u);
        EXPECT_EQ(got, c.rows);
        EXPECT_EQ(db().SQLNRows, static_cast<long>(c.rows.size()));
    }
    EXPECT_EQ(db().queryProcedure("execute p_none @a = :a", {Value(1)}, nullptr, nullptr), -1);
    EXPECT_TRUE(db().unitOfWorkFailed());
}

// A procedure whose body is one SELECT runs on either back-end as the same text: the call's arguments
// take the SELECT's host variables in order of first use (a second use reads the same value), the owner
// and the group number name nothing, and a SELECT the database refuses fails the call.
TEST_F(SqlTest, SelectProcedureRunsItsSelectOnEveryBackEnd) {
    registerSelectProcedure("p_总额",
                            "select count(*) as n, sum(amount) as total from item where qty >= :low and "
                            "qty <= :high and (:low < 100 or id = 0)");
    struct Case {
        long low, high;
        std::string row;
    };
    for (const Case& c : {Case{0, 9, "2 12.51"}, Case{4, 9, "1 0.01"}, Case{6, 9, "0 null"}}) {
        std::vector<std::string> got;
        const long code =
            db().queryProcedure("1 execute owner7.p_总额;0 @low = :low, @high = :high",
                                {Value(c.low), Value(c.high)}, nullptr, [&](const std::vector<Value>& r) {
                                    got.push_back(r.at(0).toString() + " " +
                                                  (r.at(1).isNull() ? "null" : String(r.at(1), "0.00")));
                                    return true;
                                });
        EXPECT_EQ(code, 0) << db().SQLErrText;
        EXPECT_EQ(got, std::vector<std::string>{c.row}) << c.low;
    }
    registerSelectProcedure("p_总额", "select nosuchcolumn from item where qty >= :low");
    EXPECT_EQ(db().queryProcedure("execute p_总额 @low = :low", {Value(0)}, nullptr, nullptr), -1);
    EXPECT_FALSE(db().unitOfWorkFailed()) << "a unit of work that only read ends with its failed read";
}

TEST_F(SqlTest, QueryCellsHandsTheDriversCells) {
    run("insert into item (id, code, name) values (3, 'C3', null)");
    std::vector<std::string> seen;
    std::vector<std::string> names;
    long code = db().queryCells(
        "select id, name from item where id >= :low order by id", {Value(2)},
        [&](const std::vector<ColumnInfo>& cols) {
            for (const ColumnInfo& c : cols) names.push_back(c.name);
        },
        [&](std::span<const Cell> cells) {
            EXPECT_EQ(cells.size(), 2u);
            EXPECT_EQ(cells[0].kind, Cell::Kind::Integer);
            std::string name = cells[1].kind == Cell::Kind::Null ? "<null>" : std::string(cells[1].s);
            seen.push_back(std::to_string(cells[0].i) + " " + name);
            return true;
        });
    EXPECT_EQ(code, 0) << db().SQLErrText;
    EXPECT_EQ(names, (std::vector<std::string>{"id", "name"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"2 second", "3 <null>"}));
    EXPECT_EQ(db().SQLNRows, 2);

    // Stopping early counts the rows handed over; no row still names the columns and answers 100.
    long rows = 0;
    EXPECT_EQ(db().queryCells("select id from item", {}, nullptr,
                              [&](std::span<const Cell>) { return ++rows < 2; }),
              0);
    EXPECT_EQ(db().SQLNRows, 2);
    names.clear();
    EXPECT_EQ(db().queryCells(
                  "select id from item where id > 99", {},
                  [&](const std::vector<ColumnInfo>& cols) { names.push_back(cols.at(0).name); }, nullptr),
              100);
    EXPECT_EQ(names, std::vector<std::string>{"id"});

    // A failing query fails the unit of work like any statement, and later statements still run.
    EXPECT_EQ(db().queryCells("select nosuch from item", {}, nullptr, nullptr), -1);
    EXPECT_TRUE(db().unitOfWorkFailed());
    run("update item set qty = 1 where id = 1");
    EXPECT_EQ(db().commit(), -1);
    EXPECT_EQ(count(), 2);
}

// A long read, whose rows come as the server sends them: every row arrives once, in order, with its text;
// a reader that stops early, at its first rows or deep in the read, is answered the rows it took, and the
// connection serves the next statement at once; a row that fails the statement midway (on the server)
// fails the read with its reason and leaves the connection usable.
TEST_F(SqlTest, ALongReadGivesEveryRowOnceAndStopsWhereTheReaderStops) {
    constexpr long kRows = 30000;
    run("create table plate (id integer primary key, text varchar(20) not null)");
    std::vector<Value> values;
    for (long k = 1; k <= kRows; ++k) {
        values.push_back(Value(k));
        values.push_back(Value("湘A" + std::to_string(k * 7)));
    }
    ASSERT_EQ(db().insertRows("plate", {"id", "text"}, values), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;

    for (long stopAt : {0L, 2L, 5000L, 29999L}) {
        SCOPED_TRACE(stopAt);
        long rows = 0;
        bool inOrder = true;
        const long code = db().queryCells(
            "select id, text from plate order by id", {}, nullptr, [&](std::span<const Cell> c) {
                ++rows;
                inOrder = inOrder && c[0].i == rows && c[1].s == "湘A" + std::to_string(rows * 7);
                return rows != stopAt;
            });
        EXPECT_EQ(code, 0) << db().SQLErrText;
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(rows, stopAt == 0 ? kRows : stopAt);
        EXPECT_EQ(db().SQLNRows, rows);
        EXPECT_EQ(count("plate"), kRows);
        EXPECT_FALSE(db().unitOfWorkFailed());
    }

    if (!onPostgres()) return;  // the embedded database divides by zero into a null
    long rows = 0;
    EXPECT_EQ(db().queryCells("select id, 100 / (20000 - id) from plate order by id", {}, nullptr,
                              [&](std::span<const Cell>) { return ++rows, true; }),
              -1);
    EXPECT_NE(db().SQLErrText.find("zero"), std::string::npos) << db().SQLErrText;
    EXPECT_LT(rows, 20000);
    ASSERT_EQ(db().rollback(), 0) << db().SQLErrText;
    EXPECT_EQ(count("plate"), kRows);
}

// Reads run at once: each gives the rows, code and failure a read in turn gives, each on a connection of
// its own; while the unit of work holds a write none runs, as another connection would not see it.
TEST_F(SqlTest, ReadsAtOnceGiveWhatReadsInTurnGive) {
    struct Rows final : RowSink {
        std::vector<std::string> seen;
        bool row(std::span<const Cell> cells) override {
            std::string line;
            for (const Cell& c : cells)
                line += (line.empty() ? "" : " ") + (c.kind == Cell::Kind::Integer ? std::to_string(c.i)
                                                     : c.kind == Cell::Kind::Null  ? std::string("<null>")
                                                                                   : std::string(c.s));
            seen.push_back(line);
            return true;
        }
    };
    struct Case {
        const char* sql;
        Params params;
        long code;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"select id, code from item where id >= :low order by id", {Value(1)}, 0, {"1 A1", "2 B2"}},
        {"select name from item where id = :id", {Value(99)}, 100, {}},
        {"select nosuch from item", {}, -1, {}},
        {"select count(*) from item", {}, 0, {"2"}},
    };
    std::vector<Rows> sinks(cases.size());
    std::vector<Transaction::ReadAtOnce> reads(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        reads[i].sql = cases[i].sql;
        reads[i].params = cases[i].params;
        reads[i].sink = &sinks[i];
    }
    ASSERT_TRUE(db().readAtOnce(reads));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].sql);
        EXPECT_EQ(reads[i].code, cases[i].code) << reads[i].error;
        EXPECT_EQ(sinks[i].seen, cases[i].rows);
        db().takeOutcome(reads[i]);
        EXPECT_EQ(db().SQLCode, cases[i].code);
        EXPECT_EQ(db().SQLNRows, static_cast<long>(cases[i].rows.size()));
        EXPECT_EQ(db().SQLErrText.empty(), cases[i].code >= 0);
        EXPECT_EQ(db().SQLDBCode != 0, cases[i].code < 0);
    }
    db().rollback();

    if (onPostgres()) {
        long own = 0;
        ASSERT_EQ(db().selectInto("select pg_backend_pid()", {}, {&own}), 0) << db().SQLErrText;
        db().rollback();
        std::vector<Rows> pids(3);
        std::vector<Transaction::ReadAtOnce> asked(pids.size());
        for (size_t i = 0; i < pids.size(); ++i)
            asked[i].sql = "select pg_backend_pid()", asked[i].sink = &pids[i];
        ASSERT_TRUE(db().readAtOnce(asked));
        std::vector<std::string> seen;
        for (const Rows& r : pids) seen.push_back(r.seen.at(0));
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "a connection each";
        EXPECT_EQ(std::find(seen.begin(), seen.end(), std::to_string(own)), seen.end())
            << "none on the object's own connection";
    }

    run("insert into item (id, code) values (3, 'C3')");
    Rows unread;
    std::vector<Transaction::ReadAtOnce> held(1);
    held[0].sql = "select id from item";
    held[0].sink = &unread;
    EXPECT_FALSE(db().readAtOnce(held));
    EXPECT_TRUE(unread.seen.empty());
    EXPECT_EQ(db().SQLCode, 0) << "the insert's outcome stands";
}

// The busy cursor is the window's: a wait is told on the thread that set the hook, never on a thread a
// read at once runs on, where the cursor could be set but never put back.
TEST_F(SqlTest, OnlyWaitsOnTheHooksOwnThreadAreTold) {
    std::mutex m;
    std::vector<std::thread::id> told;
    setDatabaseWaitHook([&] {
        std::lock_guard lock(m);
        told.push_back(std::this_thread::get_id());
    });
    std::thread([] { sql::databaseWaitBegins(); }).join();
    EXPECT_TRUE(told.empty()) << "a wait on another thread";
    sql::databaseWaitBegins();
    EXPECT_EQ(told, std::vector<std::thread::id>{std::this_thread::get_id()});
    if (onPostgres()) {
        // Each read outlasts one step of the wait, so every one of them would tell.
        told.clear();
        std::vector<Transaction::ReadAtOnce> reads(3);
        struct Ignore final : RowSink {
            bool row(std::span<const Cell>) override { return true; }
        } ignore;
        for (Transaction::ReadAtOnce& r : reads) r.sql = "select 1 from pg_sleep(0.1)", r.sink = &ignore;
        ASSERT_TRUE(db().readAtOnce(reads));
        for (const Transaction::ReadAtOnce& r : reads) EXPECT_EQ(r.code, 0) << r.error;
        EXPECT_EQ(told, std::vector<std::thread::id>{std::this_thread::get_id()})
            << "the read on this thread";
        db().rollback();
    }
    setDatabaseWaitHook(nullptr);
}

// Many rows in one operation store what single INSERTs store (texts with the characters a bulk format
// escapes, nulls, exact amounts, times), and a refused row leaves nothing
// of the operation while the rest of the unit of work stays usable.
TEST_F(SqlTest, InsertRowsStoresWhatInsertsStore) {
    const std::vector<std::string> columns{"id", "code", "name", "amount", "born", "qty"};
    const std::vector<Value> rows{Value(3),
                                  Value("C\\3"),
                                  Value("tab\there\nline \\N 中文"),
                                  Value(*Decimal::parse("1000.25")),
                                  Value(ToDateTime("2026-12-19 08:30:05")),
                                  Value(0),
                                  Value(4),
                                  Value("D4"),
                                  Value(),
                                  Value(),
                                  Value(),
                                  Value(),
                                  Value(5),
                                  Value("E5"),
                                  Value(""),
                                  Value(*Decimal::parse("-0.01")),
                                  Value(),
                                  Value(7)};
    ASSERT_EQ(db().insertRows("item", columns, rows), 0) << db().SQLErrText;
    EXPECT_EQ(db().SQLNRows, 3);
    std::vector<std::string> seen;
    db().query("select id, code, name, amount, born, qty from item where id >= 3 order by id", {}, nullptr,
               [&](const std::vector<Value>& r) {
                   std::string line;
                   for (const Value& v : r)
                       line += (v.isNull() ? std::string("<null>") : Trim(v.toString())) + "|";
                   seen.push_back(line);
                   return true;
               });
    EXPECT_EQ(seen,
              (std::vector<std::string>{"3|C\\3|tab\there\nline \\N 中文|1000.25|2026-12-19 08:30:05|0|",
                                        "4|D4|<null>|<null>|<null>|<null>|", "5|E5||-0.01|<null>|7|"}));
    // A duplicate key and a refused check: nothing of either operation stays.
    EXPECT_EQ(db().insertRows("item", {"id", "code"}, {Value(6), Value("F6"), Value(1), Value("again")}), -1);
    EXPECT_EQ(db().SQLDBCode, 2627) << db().SQLErrText;
    EXPECT_EQ(db().insertRows("item", {"id", "code", "qty"}, {Value(7), Value("G7"), Value(-1)}), -1);
    run("insert into item (id, code) values (8, 'H8')");
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(db().commit(), -1) << "the failed operations failed the unit of work";
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db().insertRows("item", {"id", "code; drop table item"}, {Value(9), Value("I9")}), -1);
    db().rollback();
}

TEST_F(SqlTest, LastIdentityIsTheKeyOfTheInsert) {
    run("create table counter (id int identity primary key, label varchar(10))");
    run("insert into counter (label) values ('a')");
    run("insert into counter (label) values ('b')");
    EXPECT_EQ(db().lastIdentity(), std::optional<int64_t>(2));
    long n = 0;
    db().selectInto("select count(*) from counter", {}, {&n});
    EXPECT_EQ(db().lastIdentity(), std::nullopt);  // the last statement inserted nothing
}

// Nulls sort lowest on both back-ends: first when a key ascends, last when it descends, and below the
// empty text; in every statement, a subquery's too.
TEST_F(SqlTest, NullsSortLowest) {
    run("insert into item (id, code, name, amount, born) values (3, 'C3', null, null, null)");
    run("insert into item (id, code, name, amount, born) values (4, 'D4', '', -1, null)");
    struct Case {
        const char* orderBy;
        std::vector<int64_t> ids;
    };
    for (const Case& c :
         {Case{"name", {3, 4, 1, 2}}, Case{"name asc", {3, 4, 1, 2}}, Case{"name desc", {2, 1, 4, 3}},
          Case{"amount desc, id", {1, 2, 4, 3}}, Case{"amount, id desc", {3, 4, 2, 1}},
          Case{"born desc, id", {2, 1, 3, 4}}, Case{"born, 2 desc", {4, 3, 1, 2}},
          Case{"case when id > 2 then null else name end desc, id", {2, 1, 3, 4}}}) {
        std::vector<int64_t> ids;
        ASSERT_EQ(db().query(std::string("select id, code from item order by ") + c.orderBy, {}, nullptr,
                             [&](const std::vector<Value>& row) {
                                 ids.push_back(row[0].toInt64());
                                 return true;
                             }),
                  0)
            << db().SQLErrText;
        EXPECT_EQ(ids, c.ids) << c.orderBy;
    }
    long id = 0;
    ASSERT_EQ(db().selectInto("select top 1 id from item order by born desc", {}, {&id}), 0);
    EXPECT_EQ(id, 2);
    ASSERT_EQ(db().selectInto("select id from item where id = (select top 1 id from item order by name)", {},
                              {&id}),
              0);
    EXPECT_EQ(id, 3);
}

TEST_F(SqlTest, PinnedServerClockAnswersGetdate) {
    run("create table if not exists sysobjects (id integer)");
    long rows = 0;
    ASSERT_EQ(db().selectInto("select count(*) from sysobjects", {}, {&rows}), 0);
    if (rows == 0) run("insert into sysobjects (id) values (1)");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    DateTime pinned = at(2024, 3, 5, 10, 20, 30);
    pinClocks(pinned);
    EXPECT_EQ(db().serverNow(), pinned);
    DateTime now;
    ASSERT_EQ(db().selectInto("select getdate() from sysobjects", {}, {&now}), 0) << db().SQLErrText;
    EXPECT_EQ(now, pinned);
    // It stays pinned across a rollback.
    db().rollback();
    ASSERT_EQ(db().selectInto("select getdate() from sysobjects", {}, {&now}), 0) << db().SQLErrText;
    EXPECT_EQ(now, pinned);
}

}  // namespace
}  // namespace vt
