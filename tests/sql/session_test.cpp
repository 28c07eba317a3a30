// What a connect does to the server and what a session leaves open between the clerk's actions.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "sql/backend.h"
#include "sql/postgresql_functions.h"
#include "sql/transaction.h"
#include "testkit.h"

namespace vt {
namespace {

class SessionTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        test::DatabaseTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        if (!onPostgres()) GTEST_SKIP() << "the server's functions and locks are PostgreSQL's";
    }
    void TearDown() override {
        setLockWaitLimit(saved_);
        test::DatabaseTest::TearDown();
    }

    // One text cell of a one-row query on sqlca().
    std::string text(const std::string& sql) {
        std::string out;
        db().queryCells(
            sql, {}, [](const std::vector<ColumnInfo>&) {},
            [&](std::span<const Cell> cells) {
                out = cells.empty() || cells[0].kind == Cell::Kind::Null ? std::string()
                                                                         : std::string(cells[0].s);
                return false;
            });
        EXPECT_EQ(db().SQLCode, 0) << db().SQLErrText;
        db().rollback();
        return out;
    }

    // Every function of the test's schema with the transaction that last wrote it.
    std::string functionVersions() {
        return text(
            "SELECT string_agg(p.oid::text || ':' || p.xmin::text, ',' ORDER BY p.oid) FROM pg_proc p "
            "WHERE p.pronamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())");
    }

    static std::string mark() { return "vt_support_" + std::string(sql::postgresqlSupportVersion()); }

    std::chrono::milliseconds saved_ = lockWaitLimit();
};

TEST_F(SessionTest, AConnectToAnInstalledSchemaWritesNothingIntoTheCatalogue) {
    const std::string before = functionVersions();
    ASSERT_FALSE(before.empty());
    for (int i = 0; i < 3; ++i) {
        Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        other.disconnect();
    }
    EXPECT_EQ(functionVersions(), before);
    EXPECT_EQ(text("SELECT vt_support_version()"), std::string(sql::postgresqlSupportVersion()));
}

TEST_F(SessionTest, AConnectWaitsForNoLockAnotherWorkstationHolds) {
    setLockWaitLimit(std::chrono::milliseconds(1000));
    // Another workstation inside its unit of work holding the database's and the schema's install locks,
    // and a row lock on a table a session reads.
    Transaction holder;
    ASSERT_EQ(connectOther(holder), 0) << holder.SQLErrText;
    DbError err;
    ASSERT_TRUE(holder.backend()->exec(
        "BEGIN; SELECT pg_advisory_xact_lock(735012001); "
        "SELECT pg_advisory_xact_lock(735012002, hashtext(coalesce(current_schema(), '')))",
        err))
        << err.text;
    Transaction other;
    EXPECT_EQ(connectOther(other), 0) << other.SQLErrText;
    holder.backend()->exec("ROLLBACK", err);
}

TEST_F(SessionTest, ASchemaAnOlderProgramLaidGetsTheCurrentFunctionsAtTheNextConnect) {
    // An older program's functions: another version's mark and another getdate().
    ASSERT_EQ(db().execute("ALTER FUNCTION " + mark() + "() RENAME TO vt_support_0123456789abcdef"), 0)
        << db().SQLErrText;
    ASSERT_EQ(
        db().execute("CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp LANGUAGE sql STABLE AS $f$ "
                     "SELECT CAST('2001-01-01' AS timestamp) $f$"),
        0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    EXPECT_EQ(text("SELECT vt_support_version()"), std::string(sql::postgresqlSupportVersion()));
    EXPECT_NE(text("SELECT CAST(getdate() AS text)").substr(0, 4), "2001");
    EXPECT_EQ(
        text("SELECT string_agg(proname, ',' ORDER BY proname) FROM pg_proc WHERE substr(proname, 1, 11) = "
             "'vt_support_' AND pronamespace = to_regnamespace(current_schema())"),
        mark() + ",vt_support_version")
        << "the older mark goes";
}

TEST_F(SessionTest, FiftyWorkstationsStartingAtOnceAllConnect) {
    // The schema as an older program left it, so that the first of them installs while the rest queue.
    ASSERT_EQ(db().execute("DROP FUNCTION " + mark() + "()"), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    constexpr int kDesks = 50;
    std::vector<Transaction> desks(kDesks);
    std::vector<long> codes(kDesks, -99);
    std::vector<std::string> texts(kDesks);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int i = 0; i < kDesks; ++i) {
        desks[i].Database = db().Database;
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            codes[i] = desks[i].connect();
            texts[i] = desks[i].SQLErrText;
        });
    }
    go = true;
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kDesks; ++i) EXPECT_EQ(codes[i], 0) << "desk " << i << ": " << texts[i];
    for (Transaction& t : desks) t.disconnect();
    EXPECT_EQ(text("SELECT vt_support_version()"), std::string(sql::postgresqlSupportVersion()));
}

// What a session leaves open once the clerk's action is done: the connections of this test's schema (every
// connection of the program holds the schema's shared lock) that wait inside a transaction, as the server
// lists them.
class IdleTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_EQ(connectOther(watcher_), 0) << watcher_.SQLErrText;
        watcher_.AutoCommit = true;
        ASSERT_EQ(db().execute("create table t (k int not null primary key, v varchar(20))"), 0)
            << db().SQLErrText;
        ASSERT_EQ(db().execute("insert into t (k, v) values (1, 'a'), (2, 'b'), (3, 'c')"), 0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    void TearDown() override {
        watcher_.disconnect();
        SessionTest::TearDown();
    }
    long waitingInTransaction() { return test::connectionsWaitingInTransaction(); }
    Transaction watcher_;
};

TEST_F(IdleTest, AUnitOfWorkThatOnlyReadEndsWithItsRead) {
    struct Step {
        const char* what;
        std::function<long(Transaction&)> act;
    };
    const std::vector<Step> steps = {
        {"select into",
         [](Transaction& t) {
             std::string v;
             return t.selectInto("select v from t where k = 1", {}, {&v});
         }},
        {"a read of rows",
         [](Transaction& t) { return t.query("select k, v from t order by k", {}, {}, {}); }},
        {"a read stopped after its first row",
         [](Transaction& t) {
             return t.queryCells("select k from t order by k", {}, {},
                                 [](std::span<const Cell>) { return false; });
         }},
        {"a read that runs another from its rows",
         [](Transaction& t) {
             return t.query("select k from t order by k", {}, {}, [&t](const std::vector<Value>&) {
                 std::string v;
                 t.selectInto("select v from t where k = 2", {}, {&v});
                 return true;
             });
         }},
        {"a cursor fetched and closed",
         [](Transaction& t) {
             auto c = t.declareCursor("select k from t order by k");
             long k = 0;
             if (c->open() != 0) return -1L;
             while (c->fetch({&k}) == 0) {
             }
             return c->close();
         }},
        {"a read that finds nothing",
         [](Transaction& t) {
             std::string v;
             return t.selectInto("select v from t where k = 99", {}, {&v}) == 100 ? 0L : -1L;
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_GE(step.act(db()), 0) << db().SQLErrText;
        EXPECT_EQ(waitingInTransaction(), 0);
        EXPECT_FALSE(db().backend()->inTransaction());
    }
}

TEST_F(IdleTest, AUnitOfWorkThatWroteOrLockedWaitsForItsCommit) {
    struct Step {
        const char* what;
        std::function<long(Transaction&)> act;
    };
    const std::vector<Step> steps = {
        {"a write", [](Transaction& t) { return t.execute("update t set v = 'x' where k = 1"); }},
        {"a series lock", [](Transaction& t) { return t.lockSeries("vouchers"); }},
        {"rows read for update",
         [](Transaction& t) {
             std::string v;
             return t.selectInto("select v from t where k = 1 for update", {}, {&v});
         }},
        {"an explicit transaction", [](Transaction& t) { return t.execute("begin transaction"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(step.act(db()), 0) << db().SQLErrText;
        // The read that follows belongs to the same unit of work, which stays open for the window's end.
        std::string v;
        EXPECT_EQ(db().selectInto("select v from t where k = 2", {}, {&v}), 0) << db().SQLErrText;
        EXPECT_EQ(waitingInTransaction(), 1);
        EXPECT_EQ(db().rollback(), 0) << db().SQLErrText;
        EXPECT_EQ(waitingInTransaction(), 0);
    }
}

TEST_F(IdleTest, AListReadingAsTheClerkScrollsHoldsItsOwnConnectionOnlyWhileRowsAreLeft) {
    struct Rows final : RowSink {
        long n = 0;
        bool row(std::span<const Cell>) override { return ++n, true; }
    } rows;
    long code = 0;
    auto read = db().openRead("select k, v from t order by k", {}, rows, 1, code);
    ASSERT_TRUE(read) << db().SQLErrText;
    ASSERT_EQ(code, 0);
    EXPECT_FALSE(read->done());
    EXPECT_FALSE(db().backend()->inTransaction());
    EXPECT_LE(waitingInTransaction(), 1);  // the list's own connection, while it has rows to give
    read->more(100);
    EXPECT_TRUE(read->done());
    EXPECT_EQ(rows.n, 3);
    EXPECT_EQ(waitingInTransaction(), 0);
}

TEST_F(IdleTest, ASessionTheServerEndedWhileIdleIsOpenedAgainByTheNextRead) {
    std::string v;
    ASSERT_EQ(db().selectInto("select v from t where k = 1", {}, {&v}), 0) << db().SQLErrText;
    long pid = 0;
    ASSERT_EQ(db().selectInto("select pg_backend_pid()", {}, {&pid}), 0) << db().SQLErrText;
    long ended = 0;
    ASSERT_EQ(watcher_.selectInto("select count(*) from (select pg_terminate_backend(:pid)) x", {Value(pid)},
                                  {&ended}),
              0)
        << watcher_.SQLErrText;
    EXPECT_EQ(db().selectInto("select v from t where k = 2", {}, {&v}), 0) << db().SQLErrText;
    EXPECT_EQ(v, "b");
}

}  // namespace
}  // namespace vt
