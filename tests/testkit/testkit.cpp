// The test database kit: fresh databases per test on SQLite or PostgreSQL (see testkit.h).
#include "testkit.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "sql/backend.h"

namespace vt::test {
namespace {

constexpr const char* kDefaultPgUrl = "postgresql://vantorel@127.0.0.1:55432/vantorel";

// The temporary folder of this process's SQLite files, removed at exit.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantorel-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

TempFolder& tempFolder() {
    static TempFolder folder;
    return folder;
}

constexpr const char* kSchemaPrefix = "vt_test_";
// The class of the session lock by which a test process says its schema is in use ("VTTK").
constexpr long kSchemaLockClass = 0x5654544B;

// The process a test schema's name gives ("vt_test_<pid>"), or 0 for another name.
pid_t processOfSchema(const std::string& schema) {
    const std::string prefix = kSchemaPrefix;
    if (schema.size() <= prefix.size() || schema.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = schema.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(digits));
}

// Whether the process `pid` runs on this machine.
bool processRuns(pid_t pid) {
    return kill(pid, 0) == 0 || errno == EPERM;
}

// Takes the session lock of `schema` on `admin`, unless another session holds it.
bool lockSchema(Transaction& admin, const std::string& schema) {
    int64_t got = 0;
    return admin.selectInto("select case when pg_try_advisory_lock(" + std::to_string(kSchemaLockClass) +
                                ", hashtext(:s)) then 1 else 0 end",
                            {Value(schema)}, {&got}) == 0 &&
           got == 1;
}

void unlockSchema(Transaction& admin, const std::string& schema) {
    int64_t ignored = 0;
    admin.selectInto("select case when pg_advisory_unlock(" + std::to_string(kSchemaLockClass) +
                         ", hashtext(:s)) then 1 else 0 end",
                     {Value(schema)}, {&ignored});
}

// The process's PostgreSQL schema, kept through an administrative connection that holds its session lock
// while the process runs; dropped at exit, and by the next test process when this one died first.
struct PgSchema {
    Transaction admin;
    std::string name;
    bool reachable = false;
    std::string problem;

    PgSchema() {
        name = kSchemaPrefix + std::to_string(getpid());
        admin.Database = postgresUrl();
        admin.AutoCommit = true;
        if (admin.connect() != 0) {
            problem = admin.SQLErrText;
            return;
        }
        reachable = true;
        lockSchema(admin, name);
        dropLeftSchemas(admin, name);
    }
    ~PgSchema() {
        if (!reachable) return;
        DbError ignored;
        admin.backend()->exec("DROP SCHEMA IF EXISTS " + name + " CASCADE", ignored);
        admin.disconnect();
    }
    // Empties the schema: each test starts with no tables, as with a new SQLite file.
    bool reset(std::string& error) {
        DbError err;
        if (!admin.backend()->exec("DROP SCHEMA IF EXISTS " + name + " CASCADE; CREATE SCHEMA " + name,
                                   err)) {
            error = err.text;
            return false;
        }
        return true;
    }
};

PgSchema& pgSchema() {
    static PgSchema schema;
    return schema;
}

}  // namespace

std::vector<std::string> dropLeftSchemas(Transaction& admin, const std::string& own) {
    std::vector<std::string> dropped;
    std::string names;
    if (admin.selectInto("select coalesce(string_agg(nspname, ','), '') from pg_namespace where "
                         "position(:prefix in nspname) = 1",
                         {Value(kSchemaPrefix)}, {&names}) != 0)
        return dropped;
    for (size_t at = 0; at < names.size();) {
        size_t end = names.find(',', at);
        if (end == std::string::npos) end = names.size();
        const std::string schema = names.substr(at, end - at);
        at = end + 1;
        const pid_t pid = processOfSchema(schema);
        // A schema whose process still runs here is in use, whether or not that process holds the lock
        // (a kit from before the lock); one whose lock another session holds is in use wherever its
        // process runs.
        if (schema == own || pid <= 0 || processRuns(pid) || !lockSchema(admin, schema)) continue;
        DbError err;
        // A statement of the dead process that the server still runs holds its tables: left for later.
        if (admin.backend()->exec(
                "SET lock_timeout = 2000; DROP SCHEMA IF EXISTS " + schema + " CASCADE; RESET lock_timeout",
                err))
            dropped.push_back(schema);
        else
            admin.backend()->exec("RESET lock_timeout", err);
        unlockSchema(admin, schema);
    }
    return dropped;
}

namespace {

int testNumber = 0;

void resetSqlca() {
    Transaction& t = sqlca();
    t.DBMS.clear();
    t.Database.clear();
    t.DBParm.clear();
    t.LogID.clear();
    t.LogPass.clear();
    t.AutoCommit = false;
}

}  // namespace

Db databaseUnderTest() {
    const char* v = std::getenv("VANTOREL_TEST_DB");
    return v && std::string(v) == "postgresql" ? Db::PostgreSQL : Db::SQLite;
}

std::string postgresUrl() {
    const char* v = std::getenv("VANTOREL_PG_URL");
    return v && *v ? std::string(v) : std::string(kDefaultPgUrl);
}

ShellAnswer sqliteShell(const std::string& file, const std::string& sql) {
    ShellAnswer answer;
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) {
        ADD_FAILURE() << "the sqlite3 shell is not installed (scripts/install-deps.sh installs it)";
        return answer;
    }
    const std::filesystem::path script = tempFolder().path / ("shell-" + std::to_string(getpid()) + ".sql");
    {
        std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(script.c_str(), "w"), std::fclose);
        if (!out) return answer;
        std::fwrite(sql.data(), 1, sql.size(), out.get());
    }
    const std::string command = "sqlite3 -bail '" + file + "' < '" + script.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return answer;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) answer.out.append(buffer, n);
    answer.ok = pclose(pipe) == 0;
    std::filesystem::remove(script);
    return answer;
}

long connectionsWaitingInTransaction() {
    if (databaseUnderTest() != Db::PostgreSQL) return 0;
    PgSchema& schema = pgSchema();
    if (!schema.reachable) return -1;
    int64_t n = -1;
    const long rc = schema.admin.selectInto(
        "select count(*) from pg_locks l join pg_stat_activity a on a.pid = l.pid "
        "where l.locktype = 'advisory' and l.classid = 1448363074 "
        "and l.objid::bigint = (hashtext(:schema)::bigint & 4294967295) "
        "and a.state like 'idle in transaction%'",
        {Value(schema.name)}, {&n});
    return rc == 0 ? static_cast<long>(n) : -1;
}

void DatabaseTest::SetUp() {
    resetSqlca();
    if (databaseUnderTest() == Db::PostgreSQL) {
        PgSchema& schema = pgSchema();
        // The test command starts a server and sets VANTOREL_PG_REQUIRED: there a missing server is a
        // failure.
        const char* required = std::getenv("VANTOREL_PG_REQUIRED");
        if (!schema.reachable && required && *required == '1')
            FAIL() << "PostgreSQL test server not reachable (" << schema.problem << ")";
        if (!schema.reachable)
            GTEST_SKIP() << "PostgreSQL test server not reachable (" << schema.problem
                         << "); start it with scripts/start-test-postgres.sh or set VANTOREL_PG_URL";
        std::string error;
        ASSERT_TRUE(schema.reset(error)) << error;
        std::string url = postgresUrl();
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += "options=-csearch_path%3D" + schema.name + "%2Cpublic";
        target_ = url;
    } else {
        ASSERT_FALSE(tempFolder().path.empty()) << "cannot create a temporary folder";
        target_ = (tempFolder().path / ("test" + std::to_string(++testNumber) + ".db")).string();
    }
    Transaction& t = sqlca();
    t.Database = target_;
    ASSERT_EQ(t.connect(), 0) << t.SQLErrText;
}

void DatabaseTest::TearDown() {
    Transaction& t = sqlca();
    setWorkstationClock(std::nullopt);
    t.setServerClock(std::nullopt);
    if (t.connected()) {
        t.rollback();
        t.disconnect();
    }
    resetSqlca();
    if (databaseUnderTest() == Db::SQLite && !target_.empty()) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(target_ + suffix, ec);
    }
}

long DatabaseTest::connectOther(Transaction& t) const {
    t.Database = target_;
    return t.connect();
}

void DatabaseTest::pinClocks(const DateTime& now) {
    setWorkstationClock(now);
    sqlca().setServerClock(now);
}

}  // namespace vt::test
