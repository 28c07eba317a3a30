// The transaction object over ODBC data sources: one defined for a SQLite file (SQLite ODBC driver) and one
// for the PostgreSQL test server (PostgreSQL ODBC driver), in ODBC configuration files of the test's own
// (ODBCSYSINI / ODBCINI point to a temporary folder; nothing system-wide is touched). Each behaviour runs
// through both data sources; the PostgreSQL one skips when the server cannot be reached, unless
// VANTOREL_PG_REQUIRED=1. Also: how a connect target chooses ODBC, and the dialect's pass-through form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "schema/schema.h"
#include "sql/backend.h"
#include "sql/database_files.h"
#include "sql/dialect.h"
#include "sql/transaction.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultPgUrl = "postgresql://vantorel@127.0.0.1:55432/vantorel";
constexpr const char* kSecret = "Zq9-secret";

// The first of the usual driver folders that holds `file`, or "".
std::string findDriver(const char* file) {
    std::vector<fs::path> dirs{"/usr/lib/odbc", "/usr/lib64", "/usr/local/lib/odbc"};
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib", ec))
        if (e.is_directory(ec)) dirs.push_back(e.path() / "odbc");
    for (const auto& d : dirs)
        if (fs::exists(d / file, ec)) return (d / file).string();
    return {};
}

// The parts of a postgresql://user@host:port/database address.
struct PgAddress {
    std::string user = "vantorel", host = "127.0.0.1", port = "5432", database = "vantorel";
};
PgAddress parsePgUrl(std::string url) {
    PgAddress a;
    url = url.substr(url.find("://") + 3);
    url = url.substr(0, url.find('?'));
    if (size_t at = url.find('@'); at != std::string::npos) {
        a.user = url.substr(0, std::min(at, url.find(':')));
        url = url.substr(at + 1);
    }
    size_t slash = url.find('/');
    if (slash != std::string::npos) a.database = url.substr(slash + 1);
    std::string hostPort = url.substr(0, slash);
    size_t colon = hostPort.find(':');
    a.host = hostPort.substr(0, colon);
    if (colon != std::string::npos) a.port = hostPort.substr(colon + 1);
    return a;
}

// The ODBC configuration of this process: drivers, data sources, the SQLite file, the PostgreSQL schema.
struct OdbcWorld {
    fs::path dir;
    std::string sqliteDriver, pgDriver;
    std::string pgUrl;
    std::string schema = "vt_odbc_" + std::to_string(getpid());
    Transaction admin;  // native PostgreSQL connection that owns the test schema
    bool pgReachable = false;
    std::string pgProblem;

    OdbcWorld() {
        std::string pattern = (fs::temp_directory_path() / "vantorel-odbc-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir = made;
        const char* url = std::getenv("VANTOREL_PG_URL");
        pgUrl = url && *url ? url : kDefaultPgUrl;
        sqliteDriver = findDriver("libsqlite3odbc.so");
        pgDriver = findDriver("psqlodbcw.so");
        PgAddress pg = parsePgUrl(pgUrl);
        std::ofstream(dir / "odbcinst.ini")
            << "[VtSQLite]\nDriver=" << sqliteDriver << "\n[VtPostgreSQL]\nDriver=" << pgDriver << "\n";
        std::ofstream(dir / "odbc.ini")
            << "[vt_lite]\nDriver=VtSQLite\nDatabase=" << (dir / "lite.db").string() << "\n"
            << "[vt_pg]\nDriver=VtPostgreSQL\nServername=" << pg.host << "\nPort=" << pg.port
            << "\nDatabase=" << pg.database << "\nUsername=" << pg.user
            << "\nConnSettings=SET search_path TO " << schema << ",public\n"
            << "[vt_pg_down]\nDriver=VtPostgreSQL\nServername=127.0.0.1\nPort=1\nDatabase=x\n";
        setenv("ODBCSYSINI", dir.c_str(), 1);
        setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);

        admin.Database = pgUrl;
        admin.AutoCommit = true;
        if (admin.connect() != 0) {
            pgProblem = admin.SQLErrText;
            return;
        }
        pgReachable = true;
    }
    ~OdbcWorld() {
        if (pgReachable) {
            DbError ignored;
            admin.backend()->exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE", ignored);
            admin.disconnect();
        }
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // Gives the data source an empty database.
    bool reset(const std::string& dsn, std::string& error) {
        if (dsn == "vt_lite") {
            sql::removeSqliteFiles((dir / "lite.db").string());
            return true;
        }
        DbError err;
        if (admin.backend()->exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema,
                                  err))
            return true;
        error = err.text;
        return false;
    }
};

OdbcWorld& world() {
    static OdbcWorld w;
    return w;
}

struct Source {
    const char* name;
    const char* dsn;
    sql::Dialect dialect;
};

// A connected transaction object on a fresh database of one data source, with a small fixture: items
// with a key, a unique code that may not be null, a CHECK, and notes with a foreign key to the items.
class OdbcTest : public ::testing::TestWithParam<Source> {
  protected:
    void SetUp() override {
        OdbcWorld& w = world();
        ASSERT_FALSE(w.sqliteDriver.empty()) << "SQLite ODBC driver missing: run scripts/install-deps.sh";
        if (onPostgres()) {
            ASSERT_FALSE(w.pgDriver.empty()) << "PostgreSQL ODBC driver missing: run scripts/install-deps.sh";
            const char* required = std::getenv("VANTOREL_PG_REQUIRED");
            if (!w.pgReachable && required && *required == '1')
                FAIL() << "PostgreSQL test server not reachable (" << w.pgProblem << ")";
            if (!w.pgReachable)
                GTEST_SKIP() << "PostgreSQL test server not reachable (" << w.pgProblem
                             << "); start it with scripts/start-test-postgres.sh";
        }
        std::string error;
        ASSERT_TRUE(w.reset(GetParam().dsn, error)) << error;
        ASSERT_EQ(connect(db), 0) << db.SQLErrText;
        ASSERT_EQ(db.backend()->dialect(), GetParam().dialect);
        run("create table item (id integer primary key, code char(10) not null unique, name varchar(40), "
            "amount decimal(12,2), born datetime, qty integer check (qty >= 0))");
        run("create table note (id integer primary key, item_id integer references item(id))");
        run("insert into item (id, code, name, amount, born, qty) values (1, 'A1', 'first', 12.50, "
            "'2024-01-05 10:00:00', 3)");
        run("insert into item (id, code, name, amount, born, qty) values (2, 'B2', '第二', 0.01, "
            "'2024-01-06 11:30:00', 5)");
        ASSERT_EQ(db.commit(), 0) << db.SQLErrText;
    }
    void TearDown() override {
        if (db.connected()) {
            db.rollback();
            db.disconnect();
        }
    }

    bool onPostgres() const { return GetParam().dialect == sql::Dialect::PostgreSQL; }

    long connect(Transaction& t) const {
        t.DBMS = "ODBC";
        t.Database = GetParam().dsn;
        return t.connect();
    }

    void run(std::string_view sql, const Params& params = {}) {
        ASSERT_EQ(db.execute(sql, params), 0) << sql << ": " << db.SQLErrText;
    }

    // Rows of `item` that another workstation sees: only committed ones.
    long committedCount() {
        Transaction other;
        EXPECT_EQ(connect(other), 0) << other.SQLErrText;
        long n = -1;
        EXPECT_EQ(other.selectInto("select count(*) from item", {}, {&n}), 0) << other.SQLErrText;
        other.disconnect();
        return n;
    }

    Transaction db;
};

INSTANTIATE_TEST_SUITE_P(Sources, OdbcTest,
                         ::testing::Values(Source{"SQLite", "vt_lite", sql::Dialect::SQLite},
                                           Source{"PostgreSQL", "vt_pg", sql::Dialect::PostgreSQL}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Outcome codes

struct Outcome {
    const char* statement;
    long sqlCode;
    long dbCode;
};

// Each statement runs on the fixture by itself (rolled back after it), with the code the scripts test.
TEST_P(OdbcTest, StatementsGiveTheOriginalOutcomeCodes) {
    const Outcome cases[] = {
        {"insert into item (id, code, qty) values (3, 'C3', 1)", 0, 0},
        {"update item set qty = 4 where id = 1", 0, 0},
        {"update item set qty = 1 where id = 99", 100, 0},
        {"delete from item where id = 99", 100, 0},
        {"insert into item (id, code, qty) values (3, 'A1', 1)", -1, 2627},  // unique code
        {"insert into item (id, code, qty) values (1, 'Z9', 1)", -1, 2627},  // key
        {"insert into item (id, code, qty) values (3, null, 1)", -1, 515},
        {"update item set qty = -1 where id = 1", -1, 547},          // check
        {"insert into note (id, item_id) values (1, 42)", -1, 547},  // foreign key
        {"delete from item where id = 1 and 1 = 1", 0, 0},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(db.execute(c.statement), c.sqlCode) << db.SQLErrText;
        if (c.dbCode != 0) {
            EXPECT_EQ(db.SQLDBCode, c.dbCode) << db.SQLErrText;
        }
        if (c.sqlCode == -1) {
            EXPECT_FALSE(db.SQLErrText.empty());
        }
        db.rollback();
    }
    EXPECT_EQ(db.execute("select nothing from nowhere"), -1);
    EXPECT_NE(db.SQLDBCode, 0);
    db.rollback();
    // A failure of no kind answers 50000, as on the native back-ends, whatever the driver numbers it.
    const char* noKind =
        GetParam().dialect == sql::Dialect::SQLite ? "select json('{')" : "select substring('abc', 1, -1)";
    EXPECT_EQ(db.execute(noKind), -1);
    EXPECT_EQ(db.SQLDBCode, 50000) << db.SQLErrText;
    db.rollback();
}

// Several statements in one text are refused before anything runs, as on the other back-ends.
TEST_P(OdbcTest, SeveralStatementsInOneTextAreRefused) {
    EXPECT_EQ(db.execute("update item set qty = 4 where id = 1; delete from note"), -1);
    EXPECT_EQ(db.SQLDBCode, 102) << db.SQLErrText;
    db.rollback();
    long qty = 0;
    ASSERT_EQ(db.selectInto("select qty from item where id = 1", {}, {&qty}), 0) << db.SQLErrText;
    EXPECT_NE(qty, 4);
    EXPECT_EQ(db.execute("update item set qty = 4 where id = 1;"), 0) << db.SQLErrText;
    db.rollback();
}

// SELECT INTO: the row's values into typed variables; no row gives 100 and leaves every variable as it was;
// two rows give -1. A host variable used twice, and names bound out of their textual order, must bind the
// right values to the driver's positional markers.
TEST_P(OdbcTest, SelectIntoBindsHostVariablesAndKeepsVariablesOnNoRow) {
    std::string code = "unchanged", name;
    long qty = 77;
    Decimal amount;
    DateTime born;
    EXPECT_EQ(db.selectInto("select code, name, amount, born, qty from item where qty = :q and id = :id",
                            {Value(5), Value(2)}, {&code, &name, &amount, &born, &qty}),
              0)
        << db.SQLErrText;
    EXPECT_EQ(code.substr(0, 2), "B2");
    EXPECT_EQ(name, "第二");
    EXPECT_EQ(amount, *Decimal::parse("0.01"));
    EXPECT_EQ(born, DateTime(*Date::make(2024, 1, 6), *Time::make(11, 30, 0)));
    EXPECT_EQ(qty, 5);

    long n = -1;
    EXPECT_EQ(db.selectInto("select count(*) from item where id = :k or qty = :k", {Value(3)}, {&n}), 0);
    EXPECT_EQ(n, 1);  // qty 3 matches, id 3 does not: both markers took :k

    code = "unchanged";
    qty = 77;
    EXPECT_EQ(db.selectInto("select code, qty from item where id = :id", {Value(42)}, {&code, &qty}), 100);
    EXPECT_EQ(code, "unchanged");
    EXPECT_EQ(qty, 77);

    EXPECT_EQ(db.selectInto("select code from item", {}, {&code}), -1);
    EXPECT_EQ(code, "unchanged");
}

// Values of every kind go in through parameters and come back as they went.
TEST_P(OdbcTest, ParametersOfEachKindRoundTrip) {
    const DateTime when(*Date::make(2023, 12, 31), *Time::make(23, 59, 58));
    run("insert into item (id, code, name, amount, born, qty) values (:id, :code, :name, :amount, :born, "
        ":qty)",
        {Value(10), Value("K10"), Value("长文本 'quoted' " + std::string(5000, 'x')),
         Value(*Decimal::parse("1234.56")), Value(when), Value()});
    std::string name;
    Decimal amount;
    DateTime born;
    Value qty = Value::null(Type::Long);
    ASSERT_EQ(db.selectInto("select name, amount, born, qty from item where code = :c and born = :b",
                            {Value("K10"), Value(when)}, {&name, &amount, &born, &qty}),
              0)
        << db.SQLErrText;
    EXPECT_EQ(name, "长文本 'quoted' " + std::string(5000, 'x'));  // longer than the first read buffer
    EXPECT_EQ(amount, *Decimal::parse("1234.56"));
    EXPECT_EQ(born, when);
    EXPECT_TRUE(qty.isNull());
}

// A cursor reads every row in order, ends with 100, and other statements run while it is open.
TEST_P(OdbcTest, CursorFetchesAllRowsThenEnds) {
    auto c = db.declareCursor("select id, code from item where qty >= :min order by id", {Value(0)});
    ASSERT_EQ(c->open(), 0) << db.SQLErrText;
    std::vector<long> ids;
    long id = 0;
    std::string code;
    while (c->fetch({&id, &code}) == 0) {
        ids.push_back(id);
        long n = 0;
        EXPECT_EQ(db.selectInto("select count(*) from item where id = :id", {Value(id)}, {&n}), 0);
        EXPECT_EQ(n, 1);
    }
    EXPECT_EQ(db.SQLCode, 100);
    EXPECT_EQ(ids, (std::vector<long>{1, 2}));
    EXPECT_EQ(c->close(), 0);
    EXPECT_EQ(c->open(), 0);  // and again
    EXPECT_EQ(c->fetch({&id}), 0);
    EXPECT_EQ(id, 1);
    c->close();
}

// ---------------------------------------------------------------------------------------------------------
// Transactions

TEST_P(OdbcTest, CommitKeepsAndRollbackUndoes) {
    run("insert into item (id, code, qty) values (3, 'C3', 1)");
    EXPECT_EQ(committedCount(), 2);  // not yet committed: AutoCommit is off
    EXPECT_EQ(db.commit(), 0) << db.SQLErrText;
    EXPECT_EQ(committedCount(), 3);
    run("delete from item where id = 3");
    EXPECT_EQ(db.rollback(), 0);
    long n = 0;
    EXPECT_EQ(db.selectInto("select count(*) from item", {}, {&n}), 0);
    EXPECT_EQ(n, 3);
}

// One save, one transaction: after a failed statement the unit of work goes on (the next statements run
// normally, on PostgreSQL too), and its COMMIT rolls everything back and reports the failure.
TEST_P(OdbcTest, CommitAfterAFailureRollsTheWholeUnitBack) {
    run("begin transaction save");
    run("insert into item (id, code, qty) values (3, 'C3', 1)");
    EXPECT_EQ(db.execute("insert into item (id, code, qty) values (4, 'A1', 1)"), -1);
    long n = 0;
    EXPECT_EQ(db.selectInto("select count(*) from item", {}, {&n}), 0) << db.SQLErrText;
    EXPECT_EQ(n, 3);  // the failed insert undid only itself
    run("update item set qty = 9 where id = 1");
    EXPECT_EQ(db.execute("commit transaction"), -1);
    EXPECT_EQ(db.SQLDBCode, 2627);
    EXPECT_EQ(committedCount(), 2);
    long qty = 0;
    EXPECT_EQ(db.selectInto("select qty from item where id = 1", {}, {&qty}), 0);
    EXPECT_EQ(qty, 3);
    // The next unit of work is a fresh one.
    run("insert into item (id, code, qty) values (5, 'E5', 1)");
    EXPECT_EQ(db.commit(), 0) << db.SQLErrText;
    EXPECT_EQ(committedCount(), 3);
}

// With AutoCommit on, every statement is committed on its own; "begin transaction" still groups.
TEST_P(OdbcTest, AutoCommitCommitsEachStatement) {
    db.AutoCommit = true;
    run("insert into item (id, code, qty) values (3, 'C3', 1)");
    EXPECT_EQ(committedCount(), 3);
    run("begin transaction t");
    run("insert into item (id, code, qty) values (4, 'D4', 1)");
    EXPECT_EQ(committedCount(), 3);
    run("rollback transaction t");
    run("insert into item (id, code, qty) values (5, 'E5', 1)");
    EXPECT_EQ(committedCount(), 4);
}

// ---------------------------------------------------------------------------------------------------------
// The server side of the dialect

// PostgreSQL runs the dialect's server functions through ODBC as it does natively: the pinned server
// clock, "+" between texts. SQLite through ODBC has none of them (the driver owns its connection).
TEST_P(OdbcTest, ServerFunctionsOfTheDialect) {
    const DateTime pinned(*Date::make(2024, 3, 5), *Time::make(10, 20, 30));
    db.setServerClock(pinned);
    DateTime now;
    std::string joined;
    long got = db.selectInto("select getdate(), code + name from item where id = 1", {}, {&now, &joined});
    if (onPostgres()) {
        ASSERT_EQ(got, 0) << db.SQLErrText;
        EXPECT_EQ(now, pinned);
        EXPECT_EQ(joined.substr(0, 2), "A1");
        EXPECT_EQ(joined.substr(joined.size() - 5), "first");
    } else {
        EXPECT_EQ(got, -1);
    }
    db.setServerClock(std::nullopt);
}

// A connection that the server drops is 10025 on the next statement.
TEST_P(OdbcTest, LostConnectionIs10025) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database has no connection to lose";
    long pid = 0;
    ASSERT_EQ(db.selectInto("select pg_backend_pid()", {}, {&pid}), 0) << db.SQLErrText;
    db.commit();
    ASSERT_EQ(world().admin.execute("select pg_terminate_backend(:pid)", {Value(pid)}), 0)
        << world().admin.SQLErrText;
    for (int i = 0; i < 50 && db.execute("update item set qty = 1 where id = 1") == 0; ++i) usleep(20000);
    EXPECT_EQ(db.SQLCode, -1);
    EXPECT_EQ(db.SQLDBCode, 10025) << db.SQLErrText;
    EXPECT_FALSE(db.connected());
}

// ---------------------------------------------------------------------------------------------------------
// Connecting

// A failed connect is 10005, and its message never shows the password.
TEST(OdbcConnectTest, FailureIs10005WithoutThePassword) {
    world();
    struct Case {
        const char* name;
        std::string database, dbparm;
    };
    const Case cases[] = {
        {"unknownSource", "odbc:vt_nowhere", ""},
        {"explicitUnknownSource", "",
         "ConnectString='DSN=vt_nowhere;UID=someone;PWD=" + std::string(kSecret) + "'"},
        {"serverDown", "", "ConnectString='DSN=vt_pg_down;UID=someone;PWD=" + std::string(kSecret) + "'"},
        {"emptyName", "odbc:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transaction t;
        t.Database = c.database;
        t.DBParm = c.dbparm;
        t.LogPass = kSecret;
        EXPECT_EQ(t.connect(), -1);
        EXPECT_EQ(t.SQLDBCode, 10005);
        EXPECT_FALSE(t.connected());
        EXPECT_FALSE(t.SQLErrText.empty());
        EXPECT_EQ(t.SQLErrText.find(kSecret), std::string::npos) << t.SQLErrText;
    }
}

// Which targets name an ODBC data source (vt_lite and vt_pg are defined in the test's odbc.ini).
TEST(OdbcConnectTest, TargetNamesADataSourceByTheRule) {
    OdbcWorld& w = world();
    std::ofstream(w.dir / "vt_file_named_like_a_source") << "";
    const fs::path existing = w.dir / "vt_file_named_like_a_source";
    struct Case {
        const char* name;
        std::string target;
        bool explicitSource;
        std::string source;
    };
    const Case cases[] = {
        {"prefixAlwaysOdbc", "odbc:anything", false, "anything"},
        {"prefixWithoutCase", "ODBC:vt_lite", false, "vt_lite"},
        {"definedName", "vt_lite", false, "vt_lite"},
        {"definedNameOtherCase", "VT_PG", false, "VT_PG"},
        {"undefinedNameIsAFile", "nvsoftdemo", false, ""},
        {"undefinedNameFromConnectString", "nvsoftdemo", true, "nvsoftdemo"},
        {"pathIsAFile", "data/vt_lite", true, ""},
        {"extensionIsAFile", "vt_lite.db", true, ""},
        {"sqliteExtensionIsAFile", "VT_LITE.SQLITE", false, ""},
        {"serverAddress", "postgresql://u@h/d", true, ""},
        {"empty", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(odbcDataSourceName(c.target, c.explicitSource), c.source);
    }
    // An existing file wins over a defined name: the working folder is the existing file's.
    fs::path cwd = fs::current_path();
    fs::current_path(w.dir);
    EXPECT_EQ(odbcDataSourceName("vt_file_named_like_a_source", true), "");
    std::ofstream(w.dir / "vt_lite") << "";
    EXPECT_EQ(odbcDataSourceName("vt_lite"), "");
    fs::remove(w.dir / "vt_lite");
    fs::current_path(cwd);
}

// CONNECT follows the rule: a defined name reaches the data source's own database file, an undefined bare
// name is a new SQLite file in the working folder, and the ConnectString's DSN beats Database.
TEST(OdbcConnectTest, ConnectGoesWhereTheTargetPoints) {
    OdbcWorld& w = world();
    std::string error;
    ASSERT_TRUE(w.reset("vt_lite", error));
    fs::path cwd = fs::current_path();
    fs::current_path(w.dir);

    Transaction t;
    t.Database = "vt_lite";
    ASSERT_EQ(t.connect(), 0) << t.SQLErrText;
    ASSERT_EQ(t.execute("create table mark (id integer)"), 0) << t.SQLErrText;
    t.commit();
    t.disconnect();
    EXPECT_TRUE(fs::exists(w.dir / "lite.db"));
    EXPECT_FALSE(fs::exists(w.dir / "vt_lite"));

    t.Database = "not_a_source";
    ASSERT_EQ(t.connect(), 0) << t.SQLErrText;
    t.disconnect();
    EXPECT_TRUE(fs::exists(w.dir / "not_a_source"));

    t.Database = "not_a_source";
    t.DBParm = "ConnectString='DSN=vt_lite;UID=someone;PWD=" + std::string(kSecret) + "'";
    ASSERT_EQ(t.connect(), 0) << t.SQLErrText;
    long n = -1;
    EXPECT_EQ(t.selectInto("select count(*) from mark", {}, {&n}), 0) << t.SQLErrText;
    EXPECT_EQ(n, 0);
    t.disconnect();
    fs::current_path(cwd);
}

// A server that speaks the dialect itself gets the statement as written, host variables as "?N".
TEST(OdbcDialectTest, PassThroughReplacesOnlyHostVariables) {
    sql::Translation t = sql::translate(
        "select top 5 [order].code, getdate() from [order] where name = :n and code + 'x' = :c or id = :n -- "
        "note",
        sql::Dialect::TSql);
    ASSERT_TRUE(t.error.empty()) << t.error;
    EXPECT_EQ(
        t.sql,
        "select top 5 [order].code, getdate() from [order] where name = ?1 and code + 'x' = ?2 or id = ?1");
    EXPECT_EQ(t.hostNames, (std::vector<std::string>{"n", "c"}));
    EXPECT_EQ(t.kind, sql::StatementKind::Select);
    EXPECT_EQ(sql::translate("commit transaction", sql::Dialect::TSql).kind,
              sql::StatementKind::CommitTransaction);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The system's schema installs through a data source as it does on the native back-ends, once, and its
// fleet view writes through to the register.
TEST_P(OdbcTest, SchemaInstallsOnceThroughTheDataSource) {
    run("drop table note");
    run("drop table item");
    ASSERT_EQ(db.commit(), 0) << db.SQLErrText;
    ASSERT_EQ(installSchema(db), 0) << db.SQLErrText;
    ASSERT_EQ(installSchema(db), 0) << db.SQLErrText;
    long users = 0;
    EXPECT_EQ(db.selectInto("select count(*) from t_user", {}, {&users}), 0) << db.SQLErrText;
    EXPECT_EQ(users, 3);
    run("insert into table_车辆登记表 (车牌号码, 车主姓名) values ('湘F1', '赵六')");
    // (The SQLite driver counts no row for a write its view's trigger does: the statement answers 100.)
    EXPECT_GE(db.execute("update chedui_cheliang set qiankuan = 8.5 where chehao = '湘F1'"), 0)
        << db.SQLErrText;
    ASSERT_EQ(db.commit(), 0) << db.SQLErrText;
    Decimal arrears;
    EXPECT_EQ(db.selectInto("select 欠费总数 from table_车辆登记表 where 车牌号码 = '湘F1'", {}, {&arrears}),
              0);
    EXPECT_EQ(arrears, *Decimal::parse("8.5"));
}

}  // namespace
}  // namespace vt
