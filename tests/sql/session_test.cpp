// What a connect does to the server and what a session leaves open between the clerk's actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sql/backend.h"
#include "sql/postgresql_functions.h"
#include "sql/transaction.h"
#include "testkit.h"
#include "text/details.h"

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
        setOpenReadPause(savedPause_);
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
    std::chrono::milliseconds savedPause_ = openReadPause();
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
    // Waits until `holds` (the server ends a session when it gets to it, the watch of the open reads looks
    // every little while); false when it still does not hold after a minute.
    static bool eventually(const std::function<bool()>& holds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!holds()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // The server's process of `t`'s session.
    static long pidOf(Transaction& t) {
        long pid = 0;
        EXPECT_EQ(t.selectInto("select pg_backend_pid()", {}, {&pid}), 0) << t.SQLErrText;
        return pid;
    }
    // The server's processes of the sessions on the test's schema (each holds the schema's shared lock), the
    // watcher's aside.
    std::vector<long> schemaSessions() {
        std::vector<long> pids;
        watcher_.queryCells(
            "select a.pid from pg_stat_activity a join pg_locks l on l.pid = a.pid where l.locktype = "
            "'advisory' and l.classid = 1448363074 "
            "and l.objid::bigint = (hashtext(current_schema())::bigint & 4294967295) "
            "and a.pid <> pg_backend_pid()",
            {}, {}, [&](std::span<const Cell> cells) {
                pids.push_back(cells[0].kind == Cell::Kind::Integer ? static_cast<long>(cells[0].i)
                                                                    : std::stol(std::string(cells[0].s)));
                return true;
            });
        return pids;
    }
    // Waits until the server no longer lists the session of process `pid`.
    bool gone(long pid) {
        return eventually([&] {
            long n = -1;
            watcher_.selectInto("select count(*) from pg_stat_activity where pid = :pid", {Value(pid)}, {&n});
            return n == 0;
        });
    }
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

// A list left open past the clerk's pause holds no transaction on the server: another desk takes the
// table at once, and the next scroll reads on from where the list stopped, in its order. Its session
// ended meanwhile (the server's limit on idle sessions), the next scroll reads on from a new one.
TEST_F(IdleTest, AListLeftOpenHoldsNoTransactionPastTheClerksPause) {
    setLockWaitLimit(std::chrono::milliseconds(1000));
    ASSERT_EQ(db().execute("insert into t (k, v) select g, 'x' from generate_series(4, 1500) g"), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    long desk = 0;
    ASSERT_EQ(db().selectInto("select pg_backend_pid()", {}, {&desk}), 0) << db().SQLErrText;
    struct Keys final : RowSink {
        std::vector<long> keys;
        bool row(std::span<const Cell> cells) override {
            keys.push_back(cells[0].kind == Cell::Kind::Integer ? static_cast<long>(cells[0].i)
                                                                : std::stol(std::string(cells[0].s)));
            return true;
        }
    };
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "its session ended meanwhile" : "its session kept");
        Keys rows;
        long code = 0;
        // The clerk looks at the first rows for as long as the test looks at the server; then the pause is
        // past.
        setOpenReadPause(std::chrono::hours(1));
        auto read = db().openRead("select k, v from t order by k", {}, rows, 5, code);
        ASSERT_TRUE(read) << db().SQLErrText;
        ASSERT_EQ(code, 0) << db().SQLErrText;
        EXPECT_EQ(waitingInTransaction(), 1) << "while the clerk looks at the first rows";
        setOpenReadPause(std::chrono::milliseconds(200));
        EXPECT_TRUE(eventually([&] { return waitingInTransaction() == 0; })) << "past the pause";
        long another = 0;
        {
            Transaction other;
            ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
            another = pidOf(other);
            EXPECT_EQ(other.execute("lock table t in access exclusive mode"), 0) << other.SQLErrText;
            EXPECT_EQ(other.rollback(), 0);
            other.disconnect();
        }
        if (ended) {
            // The other desk's session may still be on its way out; the list's own ends before the next
            // scroll.
            long n = 0;
            ASSERT_EQ(watcher_.selectInto(
                          "select count(*) filter (where pg_terminate_backend(a.pid, 60000)) from "
                          "pg_stat_activity a join pg_locks l on l.pid = a.pid where l.locktype = 'advisory' "
                          "and l.classid = 1448363074 "
                          "and l.objid::bigint = (hashtext(current_schema())::bigint & 4294967295) "
                          "and a.pid <> pg_backend_pid() and a.pid <> :desk and a.pid <> :other",
                          {Value(desk), Value(another)}, {&n}),
                      0)
                << watcher_.SQLErrText;
            EXPECT_EQ(n, 1) << "the list's own session";
        }
        EXPECT_EQ(read->more(LONG_MAX), 1500 - 5) << read->failure();
        EXPECT_TRUE(read->done());
        std::vector<long> expected(1500);
        std::iota(expected.begin(), expected.end(), 1L);
        EXPECT_EQ(rows.keys, expected);
        EXPECT_EQ(waitingInTransaction(), 0);
    }
}

// Every way the server refuses a statement or ends a session is told by its meaning in Chinese, the
// server's own words kept for the details, a read without a word of work unsaved: a statement the server
// cancels at its statement_timeout, then each state as a statement raises it.
TEST_F(IdleTest, TheServersRefusalsAreToldByTheirMeaningWithItsWordsInTheDetails) {
    {
        SCOPED_TRACE("statement_timeout");
        Transaction desk;
        desk.Database = db().Database + "%20-cstatement_timeout%3D200";
        ASSERT_EQ(desk.connect(), 0) << desk.SQLErrText;
        std::string v;
        EXPECT_EQ(desk.selectInto("select cast(pg_sleep(2) as varchar(10))", {}, {&v}), -1);
        EXPECT_EQ(desk.SQLErrText.rfind("数据库服务器取消了这项操作", 0), 0u) << desk.SQLErrText;
        EXPECT_TRUE(test::toldInChinese(desk.SQLErrText)) << desk.SQLErrText;
        EXPECT_NE(splitDetails(desk.SQLErrText).second.find("statement timeout"), std::string::npos)
            << desk.SQLErrText;
        EXPECT_EQ(desk.SQLErrText.find("没有保存"), std::string::npos) << "a read: " << desk.SQLErrText;
        EXPECT_EQ(desk.execute("insert into t (k, v) select 11, cast(pg_sleep(2) as varchar(10))"), -1);
        EXPECT_NE(desk.SQLErrText.find("正在进行的操作没有保存"), std::string::npos) << desk.SQLErrText;
        EXPECT_EQ(desk.rollback(), 0) << desk.SQLErrText;
        EXPECT_EQ(desk.selectInto("select v from t where k = 1", {}, {&v}), 0) << desk.SQLErrText;
        desk.disconnect();
    }
    // Every state of the table of failures, as the server raises it: its code, and the message that begins
    // with its meaning, says the session went where it did and the work unsaved where it was lost. A state
    // added to the table needs its line here.
    struct Case {
        const char* state;
        long dbCode;
        const char* begins;  // the message
    };
    const Case cases[] = {
        {"23505", 2627, "数据重复!数据库中已有相同编号的记录。"},
        {"23502", 515, "缺少必须填写的数据!"},
        {"23503", 547, "数据与其他记录不符(仍被引用或不合规则)!"},
        {"23514", 547, "数据与其他记录不符(仍被引用或不合规则)!"},
        {"22P02", 245, "数据格式不正确!"},
        {"22003", 8115, "数值超出范围!"},
        {"22001", 8152, "文字太长,超出栏目的长度!"},
        {"22012", 8134, "计算中除数为零!"},
        {"42P01", 208, "数据库语句错误!请与系统管理员联系。"},
        {"42703", 207, "数据库语句错误!请与系统管理员联系。"},
        {"42601", 102, "数据库语句错误!请与系统管理员联系。"},
        {"53100", 1105, "磁盘已满,数据库无法写入!请腾出磁盘空间后重新操作。"},
        {"08001", 10005, "无法连接数据库!"},
        {"HYT01", 10005, "数据库服务器在规定的时间内没有应答"},
        {"XX001", 824, "数据库中的数据已损坏!"},
        {"57014", 50000, "数据库服务器取消了这项操作:它执行的时间超过了服务器的限制"},
        {"55P03", 1222, "数据库正忙!另一个连接锁住了要用的数据"},
        {"40P01", 1205, "与另一个工作站的操作冲突:两边都在等待对方锁住的数据"},
        {"40001", 1205, "与另一个工作站的操作冲突:另一个工作站同时修改了要用的数据"},
        {"08", 10025, "与数据库服务器的连接已断开!正在进行的操作没有保存"},
        {"57P01", 10025, "与数据库服务器的连接已断开!服务器在关闭,或管理员结束了这个连接"},
        {"57P02", 10025, "与数据库服务器的连接已断开!服务器异常中止了"},
        {"57P03", 10025, "与数据库服务器的连接已断开!服务器正在启动或关闭"},
        {"57P04", 10025, "与数据库服务器的连接已断开!数据库已被删除"},
        {"57P05", 10025, "与数据库服务器的连接已断开!连接空闲的时间超过了服务器的限制"},
        {"25P03", 10025, "与数据库服务器的连接已断开!未完成的操作停顿的时间超过了服务器的限制"},
        {"53300", 10005, "数据库服务器的连接数已满"},
        {"3D000", 10005, "数据库服务器上没有设置中的数据库"},
        {"28000", 10005, "数据库服务器不接受这个用户登录"},
        {"28P01", 10005, "数据库服务器拒绝了登录:密码不正确"},
        {"08V01", 10005, "找不到数据库服务器"},
        {"08V02", 10005, "数据库服务器没有在运行"},
    };
    Transaction desk;
    ASSERT_EQ(connectOther(desk), 0) << desk.SQLErrText;
    for (const sql::Failure& kind : sql::failures()) {
        const std::string state =
            kind.state.size() == 2 ? std::string(kind.state) + "006" : std::string(kind.state);
        SCOPED_TRACE(state);
        const Case* c = std::find_if(std::begin(cases), std::end(cases),
                                     [&](const Case& k) { return k.state == kind.state; });
        ASSERT_NE(c, std::end(cases)) << "no line for the state";
        DbError err;
        EXPECT_FALSE(desk.backend()->exec(
            "DO $$ BEGIN RAISE EXCEPTION 'the server said so' USING ERRCODE = '" + state + "'; END $$", err));
        EXPECT_EQ(err.dbCode, c->dbCode) << err.text;
        EXPECT_EQ(err.connectionLost, kind.sessionGone) << err.text;
        const auto [message, details] = splitDetails(err.text);
        EXPECT_EQ(message.rfind(c->begins, 0), 0u) << err.text;
        EXPECT_EQ(message.rfind("与数据库服务器的连接已断开!", 0) == 0, kind.sessionGone) << err.text;
        EXPECT_EQ(message.find("正在进行的操作没有保存,请重新操作。") != std::string::npos, kind.workLost)
            << err.text;
        EXPECT_TRUE(test::toldInChinese(err.text)) << err.text;
        EXPECT_EQ(details, "the server said so") << err.text;
    }
    desk.disconnect();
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

// A read that fails, alone or among reads at once, is told once with its Chinese reason within one wait
// limit: a read at once that failed is not read again in turn on the desk's own connection, nor a read
// the server ended while it waited for a lock; a failed read leaves no transaction open, so no later
// COMMIT tells its failure again. A session the server ended for idleness is met as a lost connection:
// the read reads on a new session, a unit of work that had written is told that nothing was saved. The
// server's limits are set for the desk's own sessions only.
TEST_F(IdleTest, AFailedReadIsToldOnceAndLeavesNoTransactionOpen) {
    setLockWaitLimit(std::chrono::milliseconds(1500));
    enum class Trouble { LockHeld, SessionsEnded, MissingTable, IdleSession, IdleInTransaction };
    struct Case {
        const char* what;
        Trouble trouble;
        long dbCode;         // 0: the read reads
        const char* reason;  // what the text begins with
    };
    const std::vector<Case> cases = {
        {"a lock held past the limit", Trouble::LockHeld, 1222, "数据库正忙!"},
        {"sessions ended by the server while they wait", Trouble::SessionsEnded, 10025,
         "与数据库服务器的连接已断开!"},
        {"a missing table", Trouble::MissingTable, 208, "数据库语句错误!"},
        {"a session ended for its idleness", Trouble::IdleSession, 0, ""},
        {"a unit of work ended for its idleness in its transaction", Trouble::IdleInTransaction, 10025,
         "与数据库服务器的连接已断开!未完成的操作停顿的时间超过了服务器的限制。正在进行的操作没有保存"},
    };
    struct Rows final : RowSink {
        bool row(std::span<const Cell>) override { return true; }
    };
    for (const Case& c : cases) {
        for (const char* how : {"a single read", "reads at once", "a list read as needed"}) {
            const bool atOnce = how == std::string_view("reads at once");
            const bool asNeeded = how == std::string_view("a list read as needed");
            // A unit of work that wrote reads in turn: another connection would not see its writes.
            if ((atOnce || asNeeded) && c.trouble == Trouble::IdleInTransaction) continue;
            SCOPED_TRACE(std::string(c.what) + ", " + how);
            const std::vector<long> before =
                c.trouble == Trouble::IdleSession ? schemaSessions() : std::vector<long>();
            Transaction desk;
            desk.Database = db().Database;
            if (c.trouble == Trouble::IdleSession) desk.Database += "%20-cidle_session_timeout%3D300";
            if (c.trouble == Trouble::IdleInTransaction)
                desk.Database += "%20-cidle_in_transaction_session_timeout%3D300";
            ASSERT_EQ(desk.connect(), 0) << desk.SQLErrText;
            const std::string sql =
                std::string("select k, v from ") + (c.trouble == Trouble::MissingTable ? "nosuch" : "t");
            // The board opened once already: its reads left a connection idle for the next.
            Rows rows;
            {
                std::vector<Transaction::ReadAtOnce> first(1);
                first[0].sql = "select k from t", first[0].sink = &rows;
                ASSERT_TRUE(desk.readAtOnce(first));
                ASSERT_EQ(first[0].code, 0) << first[0].error;
            }
            Transaction holder;
            DbError err;
            if (c.trouble == Trouble::LockHeld || c.trouble == Trouble::SessionsEnded) {
                ASSERT_EQ(connectOther(holder), 0) << holder.SQLErrText;
                ASSERT_TRUE(holder.backend()->exec("BEGIN; LOCK TABLE t IN ACCESS EXCLUSIVE MODE", err))
                    << err.text;
            }
            // The server ends every session of the test's schema that waits for a lock.
            std::atomic<bool> stop{false};
            std::thread ender;
            if (c.trouble == Trouble::SessionsEnded) {
                ender = std::thread([&] {
                    while (!stop) {
                        long ended = 0;
                        watcher_.selectInto(
                            "select count(pg_terminate_backend(a.pid)) from pg_stat_activity a "
                            "join pg_locks l on l.pid = a.pid where l.locktype = 'advisory' "
                            "and l.classid = 1448363074 "
                            "and l.objid::bigint = (hashtext(current_schema())::bigint & 4294967295) "
                            "and a.wait_event_type = 'Lock'",
                            {}, {&ended});
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    }
                });
            }
            // The sessions the server's limit ends: the desk's own, inside its unit of work; idle, that one
            // and the one its reads at once left for the next.
            std::vector<long> sessions;
            if (c.trouble == Trouble::IdleInTransaction) sessions.push_back(pidOf(desk));
            if (c.trouble == Trouble::IdleSession)
                for (long pid : schemaSessions())
                    if (std::find(before.begin(), before.end(), pid) == before.end()) sessions.push_back(pid);
            if (c.trouble == Trouble::IdleInTransaction) {
                ASSERT_EQ(desk.execute("insert into t (k, v) values (10, 'w')"), 0) << desk.SQLErrText;
            }
            // The clerk pauses until the server's limit ends them.
            ASSERT_EQ(sessions.empty(),
                      c.trouble != Trouble::IdleSession && c.trouble != Trouble::IdleInTransaction);
            for (long pid : sessions) {
                ASSERT_TRUE(gone(pid)) << "the server's limit never ended the session";
            }
            Backend* own = desk.backend();
            long sent = 0;
            own->onSend = [&sent](const Backend::SentStatement&) { ++sent; };
            std::vector<std::pair<long, std::string>> told;  // the code and text of each read
            if (atOnce) {
                std::vector<Rows> sinks(4);
                std::vector<Transaction::ReadAtOnce> reads(4);
                for (size_t i = 0; i < reads.size(); ++i) reads[i].sql = sql, reads[i].sink = &sinks[i];
                ASSERT_TRUE(desk.readAtOnce(reads));
                EXPECT_EQ(sent, 0) << "read again in turn on the desk's own connection";
                for (const Transaction::ReadAtOnce& r : reads) {
                    desk.takeOutcome(r);
                    told.emplace_back(desk.SQLCode.value_or(-1) < 0 ? desk.SQLDBCode : 0, desk.SQLErrText);
                }
            } else if (asNeeded) {
                long code = 0;
                std::unique_ptr<Transaction::OpenRead> read = desk.openRead(sql, {}, rows, 5, code);
                if (!read) code = desk.queryCells(sql, {}, rows);  // as the list reads where it cannot apart
                told.emplace_back(code < 0 ? desk.SQLDBCode : 0, desk.SQLErrText);
                EXPECT_EQ(sent, 0) << "read again on the desk's own connection";
            } else {
                const long rc = desk.queryCells(sql, {}, rows);
                told.emplace_back(rc < 0 ? desk.SQLDBCode : 0, desk.SQLErrText);
                if (c.dbCode != 0 && c.trouble != Trouble::MissingTable && desk.backend() == own) {
                    EXPECT_LE(sent, 1) << "read again";
                }
            }
            stop = true;
            if (ender.joinable()) ender.join();
            if (holder.connected()) holder.backend()->exec("ROLLBACK", err);
            for (const auto& [code, text] : told) {
                EXPECT_EQ(code, c.dbCode) << text;
                EXPECT_EQ(text.rfind(c.reason, 0), 0u) << text;
                // The server's own words are kept for the details only; a read had nothing to save.
                const std::string message = splitDetails(text).first;
                const bool english = std::any_of(message.begin(), message.end(), [](char ch) {
                    return std::isalpha(static_cast<unsigned char>(ch)) != 0;
                });
                if (c.trouble == Trouble::IdleInTransaction || c.trouble == Trouble::SessionsEnded) {
                    EXPECT_FALSE(english) << "the server's own words: " << text;
                }
                EXPECT_EQ(message.find("没有保存") != std::string::npos,
                          c.trouble == Trouble::IdleInTransaction)
                    << text;
            }
            // Told once: nothing is left to tell at the end of the unit of work.
            if (c.trouble == Trouble::IdleInTransaction) {
                EXPECT_TRUE(desk.unitOfWorkFailed());
                EXPECT_EQ(desk.rollback(), 0) << desk.SQLErrText;
            } else {
                EXPECT_FALSE(desk.unitOfWorkFailed());
                EXPECT_EQ(desk.commit(), 0) << desk.SQLErrText;
            }
            EXPECT_EQ(waitingInTransaction(), 0);
            // And the desk reads on.
            long n = 0;
            EXPECT_EQ(desk.selectInto("select count(*) from t", {}, {&n}), 0) << desk.SQLErrText;
            EXPECT_EQ(n, 3);
            EXPECT_EQ(waitingInTransaction(), 0);
            desk.disconnect();
            holder.disconnect();
        }
    }
}

// A unit of work that held its session for more than a read and lost it while the clerk paused is told why
// the server ended it, by its meaning, the server's words under the details only: by the statement that
// finds the session gone and by the COMMIT that does. Nothing of it is on the server, and the desk works on
// after its ROLLBACK.
TEST_F(IdleTest, AUnitOfWorkWhoseSessionTheServerEndedIsToldWhy) {
    enum class End { IdleInTransaction, Administrator, IdleSession };
    struct Case {
        const char* state;
        End end;
        const char* held;    // what the unit of work did before the pause
        bool atCommit;       // the COMMIT finds the session gone (else the next statement)
        const char* reason;  // the server's reason, told after the headline
        const char* said;    // in the server's words, under the details
    };
    const char* write = "insert into t (k, v) values (10, 'w')";
    const Case cases[] = {
        {"25P03", End::IdleInTransaction, write, false, "未完成的操作停顿的时间超过了服务器的限制。",
         "idle-in-transaction timeout"},
        {"25P03", End::IdleInTransaction, write, true, "未完成的操作停顿的时间超过了服务器的限制。",
         "idle-in-transaction timeout"},
        {"57P01", End::Administrator, write, false, "服务器在关闭,或管理员结束了这个连接。",
         "administrator command"},
        {"57P01", End::Administrator, write, true, "服务器在关闭,或管理员结束了这个连接。",
         "administrator command"},
        // An explicit transaction begun holds its session, which has sent nothing yet: the limit on idle
        // sessions ends it.
        {"57P05", End::IdleSession, "begin transaction", false, "连接空闲的时间超过了服务器的限制。",
         "idle-session timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) +
                     (c.atCommit ? ", found at the commit" : ", found by a statement"));
        Transaction desk;
        desk.Database = db().Database;
        if (c.end == End::IdleInTransaction)
            desk.Database += "%20-cidle_in_transaction_session_timeout%3D300";
        if (c.end == End::IdleSession) desk.Database += "%20-cidle_session_timeout%3D300";
        ASSERT_EQ(desk.connect(), 0) << desk.SQLErrText;
        long pid = 0;
        ASSERT_EQ(desk.selectInto("select pg_backend_pid()", {}, {&pid}), 0) << desk.SQLErrText;
        ASSERT_EQ(desk.execute(c.held), 0) << desk.SQLErrText;
        if (c.end == End::Administrator) {
            long ended = 0;
            ASSERT_EQ(watcher_.selectInto("select count(*) from (select pg_terminate_backend(:pid)) x",
                                          {Value(pid)}, {&ended}),
                      0)
                << watcher_.SQLErrText;
        }
        // The clerk pauses until the session is ended.
        ASSERT_TRUE(gone(pid)) << "the server never ended the session";
        std::string v;
        const long rc = c.atCommit ? desk.commit() : desk.selectInto("select v from t where k = 1", {}, {&v});
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(desk.SQLDBCode, 10025);
        const auto [message, details] = splitDetails(desk.SQLErrText);
        EXPECT_EQ(message, std::string("与数据库服务器的连接已断开!") + c.reason +
                               "正在进行的操作没有保存,请重新操作。");
        EXPECT_NE(details.find(c.said), std::string::npos) << desk.SQLErrText;
        if (!c.atCommit) {
            EXPECT_EQ(desk.rollback(), 0) << desk.SQLErrText;
        }
        long n = 0;
        EXPECT_EQ(desk.selectInto("select count(*) from t", {}, {&n}), 0) << desk.SQLErrText;
        EXPECT_EQ(n, 3) << "nothing of the unit of work is on the server";
        desk.disconnect();
    }
}

}  // namespace
}  // namespace vt
