// The schema installer on a fresh database of the back-end under test: a new database gains the runtime's
// catalogue, a second install changes nothing, an older database gains only what it lacks, and a bad
// statement undoes the whole run and names itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "schema/schema.h"
#include "sql/backend.h"
#include "sql/stored_day.h"
#include "testkit.h"

namespace {

using vt::SchemaFile;

class SchemaTest : public vt::test::DatabaseTest {
  protected:
    // Number of rows of `table`, or -1 when the table cannot be read (it does not exist). A failed read
    // leaves the unit of work failed, so it is rolled back at once: the reads wrote nothing.
    long count(const std::string& table) {
        int32_t n = 0;
        if (db().selectInto("select count(*) from " + table, {}, {&n}) != 0) {
            db().rollback();
            return -1;
        }
        return n;
    }
};

TEST_F(SchemaTest, NewDatabaseGetsTheOneRowCatalogue) {
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    EXPECT_EQ(count("sysobjects"), 1);
    // The one row is what lets a computed value be read "from sysobjects".
    vt::DateTime now;
    db().setServerClock(vt::DateTime(*vt::Date::make(2024, 5, 6), *vt::Time::make(7, 8, 9)));
    EXPECT_EQ(db().selectInto("select getdate ( ) from sysobjects ", {}, {&now}), 0) << db().SQLErrText;
    EXPECT_EQ(now, vt::DateTime(*vt::Date::make(2024, 5, 6), *vt::Time::make(7, 8, 9)));
}

TEST_F(SchemaTest, SecondInstallChangesNothing) {
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    // A row of the database's own: a second install neither re-creates the table nor adds the set-up row.
    ASSERT_EQ(db().execute("insert into sysobjects (id, name, type) values (2, 'mine', 'U')"), 0);
    ASSERT_EQ(db().commit(), 0);
    EXPECT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    EXPECT_EQ(count("sysobjects"), 2);
    std::string name;
    EXPECT_EQ(db().selectInto("select name from sysobjects where id = 2", {}, {&name}), 0);
    EXPECT_EQ(name, "mine");
}

// Two owners: the older database has both tables, then loses one.
const std::vector<SchemaFile> kTwoOwners = {
    {"first",
     "-- first owner\n"
     "CREATE TABLE t_first (id integer NOT NULL, name varchar(20) NULL, PRIMARY KEY (id));\n"
     "INSERT INTO t_first (id, name) VALUES (1, 'set-up');\n"},
    {"second",
     "CREATE TABLE t_second (\n"
     "    id integer NOT NULL,\n"
     "    code char(4) NOT NULL,\n"
     "    amount decimal(12,2) NOT NULL DEFAULT 0,\n"
     "    PRIMARY KEY (id)\n"
     ");\n"
     "CREATE UNIQUE INDEX ix_second_code ON t_second (code);\n"
     "INSERT INTO t_second (id, code) VALUES (1, 'A001');\n"},
};

TEST_F(SchemaTest, OlderDatabaseGainsTheMissingTableOnly) {
    ASSERT_EQ(vt::installSchema(db(), kTwoOwners), 0) << db().SQLErrText;
    ASSERT_EQ(db().execute("insert into t_first (id, name) values (2, 'user row')"), 0);
    ASSERT_EQ(db().execute("drop table t_second"), 0);
    ASSERT_EQ(db().commit(), 0);

    ASSERT_EQ(vt::installSchema(db(), kTwoOwners), 0) << db().SQLErrText;
    EXPECT_EQ(count("t_first"), 2);   // kept its rows, set-up row not added again
    EXPECT_EQ(count("t_second"), 1);  // re-created with its set-up row

    // The new table came with its index and its default.
    EXPECT_EQ(db().execute("insert into t_second (id, code) values (2, 'A001')"), -1);
    EXPECT_EQ(db().SQLDBCode, 2627);
    db().rollback();
    vt::Decimal amount = 7;
    EXPECT_EQ(db().selectInto("select amount from t_second where id = 1", {}, {&amount}), 0);
    EXPECT_EQ(amount, vt::Decimal(0));
}

TEST_F(SchemaTest, QuotedSemicolonsAndCommentMarkersStayInTheirRow) {
    const std::vector<SchemaFile> files = {
        {"quoted",
         "/* a block; with a semicolon */\n"
         "CREATE TABLE t_text (id integer NOT NULL, txt varchar(60) NULL, PRIMARY KEY (id));\n"
         "INSERT INTO t_text (id, txt) VALUES (1, 'a;b -- c /* d */ it''s');  -- trailing comment\n"
         "INSERT INTO t_text (id, txt) VALUES (2, '车辆;登记')\n"},
    };
    ASSERT_EQ(vt::installSchema(db(), files), 0) << db().SQLErrText;
    std::string txt;
    EXPECT_EQ(db().selectInto("select txt from t_text where id = 1", {}, {&txt}), 0);
    EXPECT_EQ(txt, "a;b -- c /* d */ it's");
    EXPECT_EQ(db().selectInto("select txt from t_text where id = 2", {}, {&txt}), 0);
    EXPECT_EQ(txt, "车辆;登记");
}

// An older build's schema and the newer one that adds columns (with defaults the old rows take), a key
// index, an index over the non-empty values of a new column, and a table with its set-up row.
const std::vector<SchemaFile> kOlder = {
    {"register",
     "CREATE TABLE t_reg (id int identity NOT NULL, plate char(20) NOT NULL, PRIMARY KEY (id));\n"
     "INSERT INTO t_reg (plate) VALUES ('SET-UP');\n"},
};
const std::vector<SchemaFile> kNewer = {
    {"register",
     "CREATE TABLE t_reg (\n"
     "    id int identity NOT NULL,\n"
     "    plate char(20) NOT NULL,\n"
     "    arrears decimal(18,2) NOT NULL DEFAULT 0,\n"
     "    state char(10) NULL DEFAULT '1',\n"
     "    number char(50) NULL,\n"
     "    PRIMARY KEY (id)\n"
     ");\n"
     "CREATE UNIQUE INDEX ux_reg_plate ON t_reg (plate);\n"
     "CREATE UNIQUE INDEX ux_reg_number ON t_reg (number) WHERE number <> '';\n"
     "INSERT INTO t_reg (plate) VALUES ('SET-UP');\n"},
    {"later",
     "CREATE TABLE t_later (code char(4) NOT NULL, PRIMARY KEY (code)); INSERT INTO t_later VALUES ('L1');"},
};

TEST_F(SchemaTest, OlderDatabaseGainsColumnsIndexesAndTablesAndKeepsItsRows) {
    ASSERT_EQ(vt::installSchema(db(), kOlder), 0) << db().SQLErrText;
    ASSERT_EQ(db().execute("insert into t_reg (plate) values ('A-1')"), 0);
    ASSERT_EQ(db().execute("insert into t_reg (plate) values ('B-2')"), 0);
    ASSERT_EQ(db().commit(), 0);

    ASSERT_EQ(vt::installSchema(db(), kNewer), 0) << db().SQLErrText;
    EXPECT_EQ(count("t_reg"), 3);  // the rows kept, the set-up row not added again
    EXPECT_EQ(count("t_later"), 1);
    vt::Decimal arrears = 7;
    std::string state;
    EXPECT_EQ(db().selectInto("select arrears, state from t_reg where plate = 'b-2'", {}, {&arrears, &state}),
              0)
        << db().SQLErrText;
    EXPECT_EQ(arrears, vt::Decimal(0));
    EXPECT_EQ(state, "1");

    // The new indexes hold: one row per plate; numbers unique where not empty.
    EXPECT_EQ(db().execute("insert into t_reg (plate) values ('a-1')"), -1);
    EXPECT_EQ(db().SQLDBCode, 2627);
    db().rollback();
    EXPECT_EQ(db().execute("update t_reg set number = '' where plate in ('A-1', 'B-2')"), 0)
        << db().SQLErrText;
    EXPECT_EQ(db().execute("update t_reg set number = 'N1' where plate = 'A-1'"), 0);
    EXPECT_EQ(db().execute("update t_reg set number = 'n1' where plate = 'B-2'"), -1);
    EXPECT_EQ(db().SQLDBCode, 2627);
    db().rollback();

    // Once up to date, another start adds nothing.
    ASSERT_EQ(vt::installSchema(db(), kNewer), 0) << db().SQLErrText;
    EXPECT_EQ(count("t_reg"), 3);
    EXPECT_EQ(count("t_later"), 1);
}

// On SQLite every index whose first column is a day has beside it the index of that column's texts out of
// the program's form: a database of a build before it gains it at the next start, holding the texts it
// already has (a text that is no day, one in words, 'now', which the index reads without the clock), and
// keeps it as rows are written. The server keeps no texts in a day column: it gets none.
TEST_F(SchemaTest, OlderDatabaseGainsTheIndexOfItsDaysOutOfForm) {
    const std::vector<SchemaFile> days = {
        {"payments",
         "CREATE TABLE t_pay (id int NOT NULL, paid datetime NULL, PRIMARY KEY (id));\n"
         "CREATE INDEX ix_pay_paid ON t_pay (paid);\n"}};
    ASSERT_EQ(vt::installSchema(db(), days), 0) << db().SQLErrText;
    const auto laid = [this] {
        int32_t n = -1;
        EXPECT_EQ(
            db().selectInto("select count(*) from sqlite_master where name = 'ix_pay_paid_odd'", {}, {&n}), 0)
            << db().SQLErrText;
        db().rollback();
        return n;
    };
    if (onPostgres()) {
        int32_t n = -1;
        ASSERT_EQ(
            db().selectInto("select count(*) from pg_indexes where indexname = 'ix_pay_paid_odd'", {}, {&n}),
            0);
        EXPECT_EQ(n, 0);
        return;
    }
    ASSERT_EQ(laid(), 1);
    vt::DbError err;
    for (const char* sql :
         {"DROP INDEX ix_pay_paid_odd",
          "INSERT INTO t_pay VALUES (1, '2026-02-28 10:00:00'), (2, '2026-02-30 10:00:00'), "
          "(3, '2026年1月1日'), (4, 'now'), (5, NULL), (6, '2026-02-28')"})
        ASSERT_TRUE(db().backend()->exec(sql, err)) << sql << ": " << err.text;
    ASSERT_EQ(laid(), 0);

    ASSERT_EQ(vt::installSchema(db(), days), 0) << db().SQLErrText;
    EXPECT_EQ(laid(), 1);
    ASSERT_TRUE(db().backend()->exec("INSERT INTO t_pay VALUES (7, 'now'), (8, '2026-02-28 24:00:00')", err))
        << err.text;
    ASSERT_EQ(db().commit(), 0);
    std::string odd;
    ASSERT_GE(db().query("select id from t_pay indexed by ix_pay_paid_odd where " +
                             vt::sql::sqliteOddDay("paid") + " order by id",
                         {}, nullptr,
                         [&](const std::vector<vt::Value>& row) {
                             odd += (odd.empty() ? "" : " ") + row[0].toString();
                             return true;
                         }),
              0)
        << db().SQLErrText;
    EXPECT_EQ(odd, "2 3 4 7 8");
}

// The first builds installed the runtime's catalogue, the data-window catalogues and the users' tables:
// such a database, with its operators and log, gains every later table and keeps what it holds.
TEST_F(SchemaTest, DatabaseOfTheFirstBuildsGainsTheLaterTables) {
    std::vector<SchemaFile> first;
    for (const SchemaFile& f : vt::schemaFiles())
        if (f.owner == "runtime" || f.owner == "groundwork_catalog" || f.owner == "users") first.push_back(f);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(vt::installSchema(db(), first), 0) << db().SQLErrText;
    ASSERT_EQ(db().execute("update t_user set u_note = '老账户' where u_id = 'admin'"), 0);
    ASSERT_EQ(db().execute("insert into howdo values (getdate(), getdate(), '登录', 'admin')"), 0);
    ASSERT_EQ(db().commit(), 0);

    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    EXPECT_EQ(count("t_user"), 3);
    EXPECT_EQ(count("howdo"), 1);
    std::string note;
    EXPECT_EQ(db().selectInto("select u_note from t_user where u_id = 'admin'", {}, {&note}), 0);
    EXPECT_EQ(note, "老账户");
    EXPECT_EQ(count("table_车辆登记表"), 0);
    EXPECT_EQ(count("chedui_cheliang"), 0);
    EXPECT_GE(count("cheliang_feiyongleixing"), 1);  // the set-up rows of the new tables
}

TEST_F(SchemaTest, RefusesAnotherProgramsDatabaseAndLeavesItAsItIs) {
    ASSERT_EQ(
        db().execute("create table other_program (id int NOT NULL, note varchar(20) NULL, PRIMARY KEY (id))"),
        0);
    ASSERT_EQ(db().execute("insert into other_program (id, note) values (1, 'theirs')"), 0);
    ASSERT_EQ(db().commit(), 0);

    EXPECT_EQ(vt::installSchema(db()), -1);
    EXPECT_EQ(db().SQLDBCode, vt::kNotOurDatabase);
    EXPECT_NE(db().SQLErrText.find("不是本系统的数据库"), std::string::npos) << db().SQLErrText;
    EXPECT_EQ(count("sysobjects"), -1);
    EXPECT_EQ(count("t_user"), -1);
    EXPECT_EQ(count("other_program"), 1);
}

// A workstation in the middle of a save keeps nobody from starting: an installed database is only read.
// Only a missing piece waits for the write lock, and a wait that ends without it says what it waited for.
TEST_F(SchemaTest, StartBesideAWorkstationThatWritesTakesNoWriteLock) {
    ASSERT_EQ(vt::installSchema(db(), kTwoOwners), 0) << db().SQLErrText;
    vt::Transaction writer;
    ASSERT_EQ(connectOther(writer), 0) << writer.SQLErrText;
    ASSERT_EQ(writer.execute("insert into t_first (id, name) values (2, 'pending')"), 0) << writer.SQLErrText;

    vt::Transaction start;
    ASSERT_EQ(connectOther(start), 0) << start.SQLErrText;
    vt::DbError err;
    // A short wait for the lock, in place of the usual ten seconds.
    ASSERT_TRUE(
        start.backend()->exec(onPostgres() ? "SET lock_timeout = 50" : "PRAGMA busy_timeout = 50", err))
        << err.text;
    EXPECT_EQ(vt::installSchema(start, kTwoOwners), 0) << start.SQLErrText;

    // A missing piece needs the lock: the installer of another start holds it (a second workstation's
    // write lock on SQLite).
    writer.rollback();
    ASSERT_EQ(db().execute("drop table t_second"), 0);
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    ASSERT_EQ(writer.execute("insert into t_first (id, name) values (2, 'pending')"), 0) << writer.SQLErrText;
    if (onPostgres()) {
        ASSERT_TRUE(writer.backend()->exec(
            "SELECT pg_advisory_lock(735012002, hashtext(coalesce(current_schema(), '')))", err))
            << err.text;
    }
    EXPECT_EQ(vt::installSchema(start, kTwoOwners), -1);
    EXPECT_NE(start.SQLErrText.find("补齐它们要等到数据库的写入锁"), std::string::npos) << start.SQLErrText;
    EXPECT_NE(start.SQLErrText.find("\"second\""), std::string::npos) << start.SQLErrText;
    EXPECT_NE(start.SQLErrText.find("数据库正忙!"), std::string::npos) << start.SQLErrText;
    writer.rollback();
    writer.disconnect();
    EXPECT_EQ(vt::installSchema(start, kTwoOwners), 0) << start.SQLErrText;
    EXPECT_EQ(count("t_second"), 1);
    EXPECT_EQ(count("t_first"), 1);
}

// Several programs started at the same moment on one new database: each waits for the one installing and
// then finds everything there.
TEST_F(SchemaTest, FirstStartsAtOnceAllSucceed) {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int k = 0; k < 3; ++k) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            vt::Transaction t;
            if (connectOther(t) != 0) {
                std::fprintf(stderr, "connect: %s\n", t.SQLErrText.c_str());
                _exit(2);
            }
            char c;
            (void)!read(go[0], &c, 1);  // returns when the parent closes its end: all start together
            long rc = vt::installSchema(t);
            if (rc != 0) std::fprintf(stderr, "install: %s\n", t.SQLErrText.c_str());
            _exit(rc == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a start failed";
    }
    EXPECT_EQ(count("sysobjects"), 1);
    EXPECT_EQ(count("t_user"), 3);
}

// A table of rows that an older build laid without the index a newer build adds beside a new table: the
// newer build's first start lays both in one run, telling how far it is.
const std::vector<SchemaFile> kRowsBefore = {
    {"first", "CREATE TABLE t_rows (id integer NOT NULL, code varchar(20) NULL, PRIMARY KEY (id));"},
};
const std::vector<SchemaFile> kRowsAfter = {
    kRowsBefore[0],
    {"second",
     "CREATE TABLE t_more (id integer NOT NULL, PRIMARY KEY (id));"
     "CREATE INDEX ix_rows_code ON t_rows (code);"},
};

class SchemaProgressTest : public SchemaTest {
  protected:
    // Lays kRowsBefore with `rows` rows and the statistics an office of years has.
    void layRowsBefore(int rows) {
        ASSERT_EQ(vt::installSchema(db(), kRowsBefore), 0) << db().SQLErrText;
        ASSERT_EQ(db().execute("insert into t_rows (id, code) select n, 'C' || n from (" + numbers(rows) +
                               ") as numbers"),
                  0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
        vt::DbError err;
        ASSERT_TRUE(db().backend()->exec(onPostgres() ? "ANALYZE t_rows" : "ANALYZE", err)) << err.text;
    }
    // The numbers 1 to `n` as rows of the column n.
    std::string numbers(int n) const {
        if (onPostgres()) return "select generate_series(1, " + std::to_string(n) + ") as n";
        return "with recursive c(n) as (select 1 union all select n + 1 from c where n < " +
               std::to_string(n) + ") select n from c";
    }
    bool hasIndex(const std::string& name) {
        int32_t n = 0;
        const std::string sql = onPostgres()
                                    ? "select count(*) from pg_indexes where indexname = '" + name + "'"
                                    : "select count(*) from sqlite_master where name = '" + name + "'";
        EXPECT_EQ(db().selectInto(sql, {}, {&n}), 0) << db().SQLErrText;
        db().rollback();
        return n == 1;
    }
};

// Each step is told before it runs, weighed by the rows it reads, and the statistics of the indexed table
// last, before the commit: the whole grows to its total in order.
TEST_F(SchemaProgressTest, AnInstallTellsEachStepAndTheStatisticsWeighedByTheirRows) {
    layRowsBefore(2000);
    std::vector<vt::SchemaProgress> told;
    vt::SchemaOptions options;
    options.progress = [&](const vt::SchemaProgress& p) {
        if (told.empty() || told.back().step != p.step || told.back().stage != p.stage) told.push_back(p);
    };
    ASSERT_EQ(vt::installSchema(db(), kRowsAfter, options), 0) << db().SQLErrText;
    // A lock statement slowed by a loaded machine is told as a wait for another workstation: a wait
    // comes first or not at all.
    while (!told.empty() && told.front().stage == vt::SchemaProgress::Stage::Waiting)
        told.erase(told.begin());
    ASSERT_GE(told.size(), 3u);
    using Stage = vt::SchemaProgress::Stage;
    EXPECT_EQ(told.back().stage, Stage::Statistics);
    const double total = told.front().total;
    EXPECT_GT(total, 4000) << "the index and the statistics each weigh the table's 2,000 rows";
    for (size_t i = 0; i + 1 < told.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(told[i].stage, Stage::Laying);
        EXPECT_EQ(told[i].step, static_cast<int>(i) + 1);
        EXPECT_EQ(told[i].steps, static_cast<int>(told.size()) - 1);
        EXPECT_LE(told[i].done, told[i + 1].done);
        EXPECT_EQ(told[i].total, total);
    }
    EXPECT_GT(told.back().done, total / 2 - 1) << "the index is laid before the statistics";
    EXPECT_LT(told.back().done, total);
    EXPECT_TRUE(hasIndex("ix_rows_code"));
    if (!onPostgres()) {
        int32_t weighed = 0;
        ASSERT_EQ(
            db().selectInto("select count(*) from sqlite_stat1 where idx = 'ix_rows_code'", {}, {&weighed}),
            0);
        EXPECT_EQ(weighed, 1) << "the new index has its statistics";
        db().rollback();
    }
}

// The statistics are a step for each table laid on, each told as it starts; each reads what the planner
// lacks: of a table whose indexes have their statistics, the index laid (the others' stay as they were);
// of a table never analysed, every index.
TEST_F(SchemaProgressTest, TheStatisticsAreAStepForEachTableAndReadWhatThePlannerLacks) {
    if (onPostgres()) GTEST_SKIP() << "the server gathers its statistics itself";
    const std::vector<SchemaFile> before = {
        {"first",
         "CREATE TABLE t_kept (id integer NOT NULL, code varchar(20) NULL, kind integer NULL, PRIMARY KEY "
         "(id));"
         "CREATE INDEX ix_kept_kind ON t_kept (kind);"
         "CREATE TABLE t_fresh (id integer NOT NULL, code varchar(20) NULL, PRIMARY KEY (id));"},
    };
    const std::vector<SchemaFile> after = {
        before[0],
        {"second",
         "CREATE INDEX ix_kept_code ON t_kept (code); CREATE INDEX ix_fresh_code ON t_fresh (code);"},
    };
    ASSERT_EQ(vt::installSchema(db(), before), 0) << db().SQLErrText;
    for (const char* table : {"t_kept", "t_fresh"})
        ASSERT_EQ(db().execute(std::string("insert into ") + table + " (id, code) select n, 'C' || n from (" +
                               numbers(500) + ") as numbers"),
                  0)
            << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    vt::DbError err;
    // The statistics of the index there, marked to tell whether they are gathered again.
    ASSERT_TRUE(
        db().backend()->exec("ANALYZE t_kept; UPDATE sqlite_stat1 SET stat = '500 7' WHERE idx = "
                             "'ix_kept_kind'; ANALYZE sqlite_master",
                             err))
        << err.text;
    std::vector<vt::SchemaProgress> told;
    vt::SchemaOptions options;
    options.progress = [&](const vt::SchemaProgress& p) {
        if (p.stage == vt::SchemaProgress::Stage::Statistics && (told.empty() || told.back().step != p.step))
            told.push_back(p);
    };
    ASSERT_EQ(vt::installSchema(db(), after, options), 0) << db().SQLErrText;
    ASSERT_EQ(told.size(), 2u);
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].step, static_cast<int>(i) + 1);
        EXPECT_EQ(told[i].steps, 2);
        EXPECT_LT(told[i].done, told[i].total);
    }
    EXPECT_LT(told[0].done, told[1].done) << "the bar moves from one table to the next";
    auto stat = [&](const std::string& index) {
        std::string s;
        EXPECT_EQ(db().selectInto("select stat from sqlite_stat1 where idx = :i", {vt::Value(index)}, {&s}),
                  0)
            << index << ": " << db().SQLErrText;
        db().rollback();
        return s;
    };
    EXPECT_EQ(stat("ix_kept_kind"), "500 7") << "read once only";
    EXPECT_EQ(stat("ix_kept_code"), "500 1");
    EXPECT_EQ(stat("ix_fresh_code"), "500 1");
}

// A second workstation that starts while the first lays the new build's pieces waits for it past the lock
// wait limit, telling its window meanwhile (which repaints), then finds everything there.
TEST_F(SchemaProgressTest, ASecondStartWaitsForTheFirstForAsLongAsItWorks) {
    layRowsBefore(10);
    const auto limit = std::chrono::milliseconds(150);
    vt::setLockWaitLimit(limit);  // the server takes it as the connection opens
    vt::Transaction first, second;
    ASSERT_EQ(connectOther(first), 0) << first.SQLErrText;
    ASSERT_EQ(connectOther(second), 0) << second.SQLErrText;
    // The first start's installer holds its lock: the database's write lock on SQLite.
    vt::DbError err;
    ASSERT_TRUE(first.backend()->exec(
        onPostgres() ? "SELECT pg_advisory_lock(735012002, hashtext(coalesce(current_schema(), '')))"
                     : "BEGIN IMMEDIATE",
        err))
        << err.text;
    const auto began = std::chrono::steady_clock::now();
    int waits = 0;
    bool released = false;
    vt::SchemaOptions options;
    options.progress = [&](const vt::SchemaProgress& p) {
        if (p.stage != vt::SchemaProgress::Stage::Waiting) return;
        ++waits;
        if (released || std::chrono::steady_clock::now() - began < 4 * limit) return;
        released = true;
        vt::DbError e;
        EXPECT_TRUE(first.backend()->exec(
            onPostgres() ? "SELECT pg_advisory_unlock(735012002, hashtext(coalesce(current_schema(), '')))"
                         : "ROLLBACK",
            e))
            << e.text;
    };
    EXPECT_EQ(vt::installSchema(second, kRowsAfter, options), 0) << second.SQLErrText;
    EXPECT_TRUE(released) << "the second start waited past the lock wait limit";
    EXPECT_GT(waits, 4) << "its window was told again and again while it waited";
    EXPECT_TRUE(hasIndex("ix_rows_code"));
    EXPECT_EQ(count("t_more"), 0);
    vt::setLockWaitLimit(std::chrono::seconds(10));
    first.disconnect();
    second.disconnect();
}

// The program killed in the middle of an install (after its first step) leaves the database as it was;
// the next start lays everything.
TEST_F(SchemaProgressTest, AStartKilledWhileItLaysLeavesTheDatabaseAsBefore) {
    layRowsBefore(100);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        vt::Transaction t;
        if (connectOther(t) != 0) _exit(2);
        vt::SchemaOptions options;
        options.progress = [](const vt::SchemaProgress& p) {
            if (p.stage == vt::SchemaProgress::Stage::Laying && p.step == 2) ::kill(::getpid(), SIGKILL);
        };
        vt::installSchema(t, kRowsAfter, options);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the start was killed in its second step";
    EXPECT_EQ(count("t_more"), -1) << "the first step's table went with the run";
    EXPECT_FALSE(hasIndex("ix_rows_code"));
    EXPECT_EQ(count("t_rows"), 100);
    ASSERT_EQ(vt::installSchema(db(), kRowsAfter), 0) << db().SQLErrText;
    EXPECT_EQ(count("t_more"), 0);
    EXPECT_TRUE(hasIndex("ix_rows_code"));
}

struct FailureCase {
    const char* name;
    const char* badStatement;  // follows a good CREATE TABLE t_good
    const char* reported;      // part of the statement the error must name
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SchemaFailureTest : public SchemaTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SchemaFailureTest, UndoesTheRunAndNamesTheStatement) {
    const std::vector<SchemaFile> files = {
        {"good",
         "CREATE TABLE t_good (id integer NOT NULL, PRIMARY KEY (id));"
         "INSERT INTO t_good (id) VALUES (1);"},
        {"bad", GetParam().badStatement},
    };
    EXPECT_EQ(vt::installSchema(db(), files), -1);
    EXPECT_EQ(db().SQLCode, -1);
    EXPECT_NE(db().SQLErrText.find(GetParam().reported), std::string::npos) << db().SQLErrText;
    EXPECT_NE(db().SQLErrText.find("bad"), std::string::npos) << db().SQLErrText;
    EXPECT_EQ(count("t_good"), -1);  // nothing of the run is left
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaFailureTest,
    ::testing::Values(
        // Refused by the server: the good table is created first, then rolled back.
        FailureCase{"ServerError", "CREATE TABLE t_bad (id integer NOT NULL,, PRIMARY KEY (id));", "t_bad"},
        FailureCase{"SetUpRowBreaksKey",
                    "CREATE TABLE t_dup (id integer NOT NULL, PRIMARY KEY (id));"
                    "INSERT INTO t_dup (id) VALUES (1); INSERT INTO t_dup (id) VALUES (1);",
                    "INSERT INTO t_dup"},
        // Refused by the installer before anything is sent.
        FailureCase{"UnknownKind", "DROP TABLE t_good;", "DROP TABLE t_good"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
