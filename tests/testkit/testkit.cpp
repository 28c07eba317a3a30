// The test database kit: fresh databases per test on SQLite or PostgreSQL (see testkit.h).
#include "testkit.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>

#include "sql/backend.h"
#include "sql/database_files.h"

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

// The schema beside a process's own that holds the rows its laid schema started with ("vt_test_<pid>_laid").
constexpr std::string_view kLaidSuffix = "_laid";

// The process a test schema's name gives ("vt_test_<pid>", or its schema of laid rows), or 0 for another
// name; `own` takes the name of that process's own schema.
pid_t processOfSchema(const std::string& schema, std::string& own) {
    const std::string prefix = kSchemaPrefix;
    if (schema.size() <= prefix.size() || schema.compare(0, prefix.size(), prefix) != 0) return 0;
    own = schema;
    if (own.size() > kLaidSuffix.size() && own.ends_with(kLaidSuffix))
        own.resize(own.size() - kLaidSuffix.size());
    const std::string digits = own.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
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

// The rows of a statement of the server's own SQL, each row's cells as texts (a null as "").
using Rows = std::vector<std::vector<std::string>>;

bool readRows(Statement& st, Rows& rows, DbError& err) {
    rows.clear();
    if (!st.run({}, 0, RunMode{}, err)) return false;
    while (st.next(err)) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < st.columnCount(); ++c) {
            const Cell cell = st.cell(c);
            row.push_back(cell.kind == Cell::Kind::Text      ? std::string(cell.s)
                          : cell.kind == Cell::Kind::Integer ? std::to_string(cell.i)
                                                             : std::string());
        }
    }
    st.reset();
    return err.dbCode == 0 && err.text.empty();
}

bool readRows(Backend& be, const std::string& sql, Rows& rows, DbError& err) {
    std::unique_ptr<Statement> st = be.prepare(sql, err);
    return st && readRows(*st, rows, err);
}

std::string literalOf(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// What the schema's catalogue holds, read in one statement by the probe below: a change of any table,
// column, default, index, constraint, trigger, rule, policy, sequence, function, operator, type, comment or
// grant in the schema, or statistics gathered on one of its tables, changes it. A catalogue row that is
// changed gets a new version, whose xmin is newer than that of every row read before: counting the rows of
// each kind and summing their xmins tells every change. The rows of the tables themselves are described by
// their columns, as the truncation of a table writes a new version of its row.
std::string catalogueSignature(const std::string& ns) {
    const std::string inNs = " = " + ns;
    auto count = [](const std::string& from) {
        return "(SELECT count(*) || ':' || coalesce(sum(x.xmin::text::bigint), 0) FROM " + from + ")";
    };
    return "md5(concat_ws(',', (SELECT string_agg(text, ',' ORDER BY oid) FROM rel), "
           "(SELECT sum(analyzed) FROM rel), " +
           count("pg_namespace x WHERE x.oid" + inNs) + ", " +
           count("pg_attribute x WHERE x.attrelid IN (SELECT oid FROM rel)") + ", " +
           count("pg_attrdef x WHERE x.adrelid IN (SELECT oid FROM rel)") + ", " +
           count("pg_index x WHERE x.indrelid IN (SELECT oid FROM rel)") + ", " +
           count("pg_constraint x WHERE x.connamespace" + inNs) + ", " +
           count("pg_trigger x WHERE x.tgrelid IN (SELECT oid FROM rel)") + ", " +
           count("pg_rewrite x WHERE x.ev_class IN (SELECT oid FROM rel)") + ", " +
           count("pg_policy x WHERE x.polrelid IN (SELECT oid FROM rel)") + ", " +
           count("pg_sequence x WHERE x.seqrelid IN (SELECT oid FROM rel)") + ", " +
           count("pg_description x WHERE x.objoid IN (SELECT oid FROM rel)") + ", " +
           count("pg_proc x WHERE x.pronamespace" + inNs) + ", " +
           count("pg_operator x WHERE x.oprnamespace" + inNs) + ", " +
           count("pg_type x WHERE x.typnamespace" + inNs) + ", " +
           count("pg_collation x WHERE x.collnamespace" + inNs) + ", " +
           count("pg_opclass x WHERE x.opcnamespace" + inNs) + ", " +
           count("pg_opfamily x WHERE x.opfnamespace" + inNs) + ", " +
           count("pg_conversion x WHERE x.connamespace" + inNs) + ", " +
           count("pg_ts_config x WHERE x.cfgnamespace" + inNs) + ", " +
           count("pg_ts_dict x WHERE x.dictnamespace" + inNs) + ", " +
           count("pg_extension x WHERE x.extnamespace" + inNs) + ", " +
           count("pg_statistic_ext x WHERE x.stxnamespace" + inNs) + "))";
}

// The process's PostgreSQL schema, kept through an administrative connection that holds its session lock
// while the process runs; dropped at exit, and by the next test process when this one died first.
//
// A fixture that lays a schema on every test (DatabaseTest::schemaLayer) gets it laid once: the kit then
// keeps what the laying left, the catalogue's signature, the rows (copied into the schema "<name>_laid") and
// the sequences' values, and before the next test of that fixture brings the schema back to it, emptying
// every table a test wrote to, putting back the laid rows a test touched and setting back the sequences a
// test moved. A test that changed the catalogue, a failure on the way, or a test of another fixture gets the
// schema dropped and made anew, as every test did before.
struct PgSchema {
    Transaction admin;
    std::string name;
    bool reachable = false;
    std::string problem;

    // A table that held rows once laid.
    struct Filled {
        std::string table;   // qualified
        std::string refill;  // puts its laid rows back
        // Its rows as the probe reads them while no test touched them: their count and the least and the
        // greatest xmin among them. A row written later has a newer xmin; a row deleted lowers the count.
        std::string rows;
    };
    struct Laid {
        SchemaLayer layer = nullptr;
        // Prepared on admin: the signature, the tables written to, the laid tables' rows, the sequences
        // moved.
        std::unique_ptr<Statement> probe;
        std::string signature;
        std::vector<Filled> filled;
        std::vector<std::string> setvals;  // by sequence: sets it back
    };
    std::unique_ptr<Laid> laid;
    std::string locked;     // the server's number of the session of admin that holds the schema's lock
    bool laidMade = false;  // the schema of laid rows may exist
    bool told = false;      // why the laid schema is not kept was said once

    std::string laidName() const { return name + std::string(kLaidSuffix); }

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
        locked = sessionOf();
        dropLeftSchemas(admin, name);
    }
    ~PgSchema() {
        if (!reachable) return;
        // A probe prepared on a session the object has replaced since (the server restarted or ended it
        // during the last test) cannot be freed through that session any longer: it is let go, as
        // holdSession lets it go before a test.
        if (laid && sessionOf() != locked) (void)laid->probe.release();
        laid.reset();
        DbError ignored;
        admin.backend()->exec(
            "DROP SCHEMA IF EXISTS " + laidName() + " CASCADE; DROP SCHEMA IF EXISTS " + name + " CASCADE",
            ignored);
        admin.disconnect();
    }
    // The server's number of admin's session: "" when it answers nothing (the server ended it).
    std::string sessionOf() {
        Rows rows;
        DbError err;
        if (!admin.backend() || !readRows(*admin.backend(), "SELECT pg_backend_pid()::text", rows, err) ||
            rows.size() != 1 || rows[0].empty())
            return {};
        return rows[0][0];
    }

    // Makes sure the kit's session is there before a test is set up: the server may have ended it (a
    // restart, pg_terminate_backend), or the transaction object opened a new one after such an end, and
    // on a new session neither the schema's lock nor the probe of laid rows stands. The kit then connects
    // anew where it has to, takes the lock again and forgets what it kept of the laid schema (the next
    // test lays it anew). The probe prepared on a session the object has replaced cannot be freed
    // through that session any longer and is let go. False, with `why`, when no session can be opened.
    bool holdSession(std::string& why) {
        std::string session = sessionOf();
        if (session.empty()) {
            admin.disconnect();
            if (admin.connect() != 0 || (session = sessionOf()).empty()) {
                why = admin.SQLErrText.empty() ? "the server answers nothing" : admin.SQLErrText;
                return false;
            }
        }
        if (session == locked) return true;
        if (laid) {
            (void)laid->probe.release();
            laid.reset();
        }
        if (!lockSchema(admin, name)) {
            why = "cannot take the lock of the schema " + name + " again";
            return false;
        }
        locked = session;
        return true;
    }

    // Empties the schema: each test starts with no tables, as with a new SQLite file.
    bool reset(std::string& error) {
        laid.reset();
        DbError err;
        const std::string dropLaid = laidMade ? "DROP SCHEMA IF EXISTS " + laidName() + " CASCADE; " : "";
        if (!admin.backend()->exec(
                dropLaid + "DROP SCHEMA IF EXISTS " + name + " CASCADE; CREATE SCHEMA " + name, err)) {
            error = err.text;
            return false;
        }
        laidMade = false;
        return true;
    }

    // Brings the schema back to what `layer` laid, as keep() found it; false when it cannot (the catalogue
    // changed, another layer, a failure), leaving the schema to reset().
    bool restore(SchemaLayer layer) {
        if (!laid || laid->layer != layer) return false;
        Backend& be = *admin.backend();
        DbError err;
        Rows rows;
        if (!readRows(*laid->probe, rows, err)) return false;
        std::set<std::string> written, counted;  // counted: by a vacuum or an analysis
        std::vector<std::string> filledRows(laid->filled.size());
        std::string setvals;
        bool signed_ = false;
        for (const std::vector<std::string>& row : rows) {
            if (row.size() != 3) return false;
            if (row[0] == "signature") {
                if (row[2] != laid->signature) return false;
                signed_ = true;
            } else if (row[0] == "written") {
                written.insert(name + "." + row[1]);
                if (row[2] == "true") counted.insert(name + "." + row[1]);
            } else if (row[0] == "filled" || row[0] == "moved") {
                const size_t k = std::stoul(row[1]);
                if (k >= (row[0] == "filled" ? filledRows.size() : laid->setvals.size())) return false;
                if (row[0] == "filled") filledRows[k] = row[2];
                if (row[0] == "moved") setvals += laid->setvals[k];
            }
        }
        if (!signed_) return false;
        std::string refill;
        std::vector<size_t> refilled;
        for (size_t k = 0; k < laid->filled.size(); ++k) {
            const Filled& f = laid->filled[k];
            if (filledRows[k] == f.rows && !counted.count(f.table)) {
                written.erase(f.table);
                continue;
            }
            written.insert(f.table);
            refill += f.refill;
            refilled.push_back(k);
        }
        if (written.empty() && setvals.empty()) return true;
        std::string sql = "BEGIN; SET LOCAL lock_timeout = 10000; ";
        if (!written.empty()) {
            sql += "TRUNCATE ";
            for (auto it = written.begin(); it != written.end(); ++it)
                sql += (it == written.begin() ? "" : ", ") + *it;
            sql += "; ";
        }
        sql += refill + setvals;
        // The rows put back carry this transaction's xmin.
        Rows xid;
        const bool ok = be.exec(sql, err) &&
                        readRows(be, "SELECT (txid_current() % 4294967296)::text", xid, err) &&
                        xid.size() == 1 && be.exec("COMMIT", err);
        if (!ok) {
            DbError ignored;
            be.exec("ROLLBACK", ignored);
            return false;
        }
        for (size_t k : refilled) {
            Filled& f = laid->filled[k];
            f.rows = f.rows.substr(0, f.rows.find(':')) + ":" + xid[0][0] + ":" + xid[0][0];
        }
        return true;
    }

    // Keeps what `layer` has just laid in the schema, made anew for this test, for restore(). Where it
    // cannot, every test of the fixture gets the schema laid anew, said once on the error output.
    void keep(SchemaLayer layer) {
        std::string why;
        if (!keepOrSay(layer, why)) {
            laid.reset();
            if (!told) std::fprintf(stderr, "test kit: each test lays its schema anew (%s)\n", why.c_str());
            told = true;
        }
    }

    bool keepOrSay(SchemaLayer layer, std::string& why) {
        laid.reset();
        Backend& be = *admin.backend();
        DbError err;
        Rows rows;
        auto failed = [&](const char* what) {
            why = std::string(what) + ": " + err.text;
            return false;
        };
        // What putting rows back would not bring back: the rows of a relation of another kind (a
        // materialised view), what the rules or triggers of a table do as rows go in.
        if (!readRows(
                be,
                "SELECT n.oid::text, (SELECT count(*) FROM pg_class c WHERE c.relnamespace = n.oid AND "
                "(c.relkind NOT IN ('r', 'i', 'S', 'v', 'c') OR c.relkind = 'r' AND c.relhasrules))::text, "
                "(SELECT count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid WHERE "
                "c.relnamespace = n.oid AND NOT t.tgisinternal)::text FROM pg_namespace n WHERE n.nspname "
                "= " +
                    literalOf(name),
                rows, err) ||
            rows.size() != 1)
            return failed("reading the schema");
        const std::string ns = rows[0][0];
        if (rows[0][1] != "0" || rows[0][2] != "0") {
            why = "it holds relations of another kind than tables and views, or rules or triggers";
            return false;
        }
        Rows tables;
        if (!readRows(
                be,
                "SELECT quote_ident(c.relname), (SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY "
                "a.attnum) FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT "
                "a.attisdropped AND a.attgenerated = '') FROM pg_class c WHERE c.relnamespace = " +
                    ns + " AND c.relkind = 'r' ORDER BY c.oid",
                tables, err))
            return failed("reading its tables");
        auto kept = std::make_unique<Laid>();
        kept->layer = layer;
        // The probe, in parts: the laid tables' rows, the sequences moved.
        std::string filledRows, moved;
        std::string copy =
            "DROP SCHEMA IF EXISTS " + laidName() + " CASCADE; CREATE SCHEMA " + laidName() + "; ";
        if (!tables.empty()) {
            std::string holding;
            for (size_t k = 0; k < tables.size(); ++k)
                holding += (k ? " UNION ALL SELECT " : "SELECT ") + std::to_string(k) +
                           " WHERE EXISTS (SELECT 1 FROM " + name + "." + tables[k][0] + ")";
            if (!readRows(be, holding, rows, err)) return failed("reading which tables hold rows");
            for (const std::vector<std::string>& row : rows) {
                const std::vector<std::string>& table = tables[std::stoul(row[0])];
                if (table[1].empty()) {
                    why = "the table " + table[0] + " has no column to put its rows back through";
                    return false;
                }
                const std::string own = name + "." + table[0], copied = laidName() + "." + table[0];
                copy += "CREATE TABLE " + copied + " AS SELECT * FROM " + own + "; ";
                filledRows += " UNION ALL SELECT 'filled', '" + std::to_string(kept->filled.size()) +
                              "', count(*) || ':' || coalesce(min(xmin::text::bigint), 0) || ':' || "
                              "coalesce(max(xmin::text::bigint), 0) FROM " +
                              own;
                kept->filled.push_back({own,
                                        "INSERT INTO " + own + " (" + table[1] +
                                            ") OVERRIDING SYSTEM VALUE SELECT " + table[1] + " FROM " +
                                            copied + "; ",
                                        ""});
            }
        }
        Rows sequences;
        if (!readRows(be,
                      "SELECT quote_ident(relname) FROM pg_class WHERE relnamespace = " + ns +
                          " AND relkind = 'S' ORDER BY oid",
                      sequences, err))
            return failed("reading its sequences");
        if (!sequences.empty()) {
            std::string values;
            for (size_t k = 0; k < sequences.size(); ++k)
                values += (k ? " UNION ALL SELECT " : "SELECT ") + std::to_string(k) +
                          ", last_value::text, is_called::text FROM " + name + "." + sequences[k][0];
            if (!readRows(be, values, rows, err) || rows.size() != sequences.size())
                return failed("reading its sequences' values");
            for (const std::vector<std::string>& row : rows) {
                const std::string sequence = name + "." + sequences[std::stoul(row[0])][0];
                moved += " UNION ALL SELECT 'moved', '" + row[0] + "', '' FROM " + sequence +
                         " WHERE (last_value, is_called) IS DISTINCT FROM (" + row[1] + "::bigint, " +
                         row[2] + ")";
                kept->setvals.push_back("SELECT setval(" + literalOf(sequence) + ", " + row[1] + ", " +
                                        row[2] + "); ");
            }
        }
        if (!be.exec(copy, err)) return failed("copying the laid rows");
        laidMade = true;
        // A table is written to once it holds a page (a row a test deleted or rolled back too), and counted
        // once a vacuum or an analysis read it.
        const std::string probe =
            "WITH rel AS MATERIALIZED (SELECT c.oid, c.relkind, c.relname, c.relpages, c.reltuples, "
            "CASE c.relkind WHEN 'r' THEN pg_relation_size(c.oid) END AS size, "
            "CASE c.relkind WHEN 'r' THEN pg_stat_get_analyze_count(c.oid) + "
            "pg_stat_get_autoanalyze_count(c.oid) END AS analyzed, "
            "concat_ws(' ', c.oid, c.relname, c.relkind, c.relpersistence, c.reloptions, c.relacl, "
            "c.relowner, "
            "c.reltype, c.relrowsecurity, c.relforcerowsecurity, c.relreplident, c.relispartition, "
            "c.relhasrules, "
            "c.relhastriggers, c.relhassubclass, c.reltablespace, c.relam, c.reloftype, c.relnatts, "
            "c.relchecks, "
            "c.relhasindex, c.relpartbound, c.reltoastrelid) AS text FROM pg_class c WHERE c.relnamespace "
            "= " +
            ns + ") SELECT 'signature', '', " + catalogueSignature(ns) +
            " UNION ALL SELECT 'written', quote_ident(relname), (relpages <> 0 OR reltuples <> -1)::text "
            "FROM rel "
            "WHERE relkind = 'r' AND (size > 0 OR relpages <> 0 OR reltuples <> -1)" +
            filledRows + moved;
        kept->probe = be.prepare(probe, err);
        if (!kept->probe || !readRows(*kept->probe, rows, err)) return failed("reading the catalogue");
        for (const std::vector<std::string>& row : rows) {
            if (row.size() != 3) continue;
            if (row[0] == "signature") kept->signature = row[2];
            if (row[0] == "filled") kept->filled[std::stoul(row[1])].rows = row[2];
            if (row[0] == "moved" || (row[0] == "written" && row[2] == "true")) {
                why = "its tables or sequences changed while they were read";
                return false;
            }
        }
        if (kept->signature.empty()) return failed("reading the catalogue's signature");
        laid = std::move(kept);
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
        std::string owner;
        const pid_t pid = processOfSchema(schema, owner);
        // A schema whose process still runs here is in use, whether or not that process holds the lock
        // (a kit from before the lock); one whose lock another session holds is in use wherever its
        // process runs. The schema of a process's laid rows goes with the lock of its own schema.
        if (owner == own || pid <= 0 || processRuns(pid) || !lockSchema(admin, owner)) continue;
        DbError err;
        // A statement of the dead process that the server still runs holds its tables: left for later.
        if (admin.backend()->exec(
                "SET lock_timeout = 2000; DROP SCHEMA IF EXISTS " + schema + " CASCADE; RESET lock_timeout",
                err))
            dropped.push_back(schema);
        else
            admin.backend()->exec("RESET lock_timeout", err);
        unlockSchema(admin, owner);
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
    const SchemaLayer layer = schemaLayer();
    bool kept = false;  // the schema laid for an earlier test, brought back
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
        ASSERT_TRUE(schema.holdSession(error)) << "the test kit's session on the server: " << error;
        kept = layer && schema.restore(layer);
        if (!kept) {
            ASSERT_TRUE(schema.reset(error)) << error;
        }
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
    if (!layer) return;
    ASSERT_EQ(layer(t), 0) << t.SQLErrText;
    if (databaseUnderTest() == Db::PostgreSQL && !kept) pgSchema().keep(layer);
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
        sql::removeSqliteFiles(target_);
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
