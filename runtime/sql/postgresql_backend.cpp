// The PostgreSQL back-end: the shared server of several workstations, reached through libpq.
//
// Each statement is prepared on the server once per kind of arguments and run with text parameters. A
// cursor's result comes back whole, so rows are read from memory and other statements may run while it is
// open; a retrieve (RunMode::stream) reads its rows one by one as they arrive (single-row mode), so a list
// never holds the server's copy of its rows beside its own. Should another statement need the connection
// while rows are still coming, the rest of them is first read into memory. Inside a transaction a statement
// runs under a savepoint, so that a failed statement undoes only itself and the rest of the unit of work
// stays usable, as on the original server. BEGIN, SAVEPOINT, the statement and RELEASE go out as one
// pipeline: one round trip per statement. A statement sent ahead (RunMode::ahead) stays in the pipeline
// unanswered: its answer is read with the next statement that is awaited (or the COMMIT), so that the
// writes of a save and the read or the COMMIT after them cost one round trip together.
//
// A failure is mapped by its SQLSTATE through the table of sql::failures() (sql/error_text.h): the
// original server's code (SQLDBCode), its meaning in Chinese, the server's words as the details; a state
// of no kind there is 50000 with the server's own words. A connect that fails is 10005, told by
// sql::connectText with its kind: a server that did not answer within kConnectWait; the state of the
// server's refusal (no such database or role, a wrong password, no more connections on the server or for
// the role), which libpq's verbose words carry; else what the program finds of the address (a host name
// of no address, nothing taking connections there); else the driver's words alone, as the details.
#include <libpq-fe.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/private_file.h"
#include "sql/backend.h"
#include "sql/error_text.h"
#include "text/details.h"

#include "sql/postgresql_connect.h"
#include "sql/postgresql_functions.h"

namespace vt {
namespace {

// Type oids of the built-in types we read and bind.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083,
              kTimestamp = 1114, kTimestamptz = 1184, kNumeric = 1700;

// Removes a password from a message before it reaches SQLErrText.
std::string scrub(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    for (size_t p = text.find(secret); p != std::string::npos; p = text.find(secret, p + 3))
        text.replace(p, secret.size(), "***");
    return text;
}

std::string trimMessage(const char* m) {
    std::string s = m ? m : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Waits until the connection holds its next result whole. A statement the server keeps waiting (for a lock
// another workstation holds) is announced once, when the first step of the wait has passed without an
// answer, as the embedded database announces its lock waits; the program then shows the busy cursor.
// With a pump (Backend::setPump) the wait calls it every kPumpStep.
void awaitResult(PGconn* conn, bool& announced, const sql::StatementPump& pump = {}) {
    while (PQisBusy(conn)) {
        pollfd p{PQsocket(conn), POLLIN, 0};
        if (p.fd < 0) return;  // the failure shows in the result
        const int step = !announced ? static_cast<int>(sql::kLockWaitStep.count())
                         : pump     ? static_cast<int>(sql::kPumpStep.count())
                                    : -1;
        const int ready = poll(&p, 1, step);
        if (ready == 0) {
            if (!announced) sql::databaseWaitBegins();
            announced = true;
            if (pump) pump();
            continue;
        }
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || PQconsumeInput(conn) == 0) return;
    }
}

Oid paramText(const Value& value, std::string& out, int& format);

// Undoes a failed statement: back to its own savepoint when it had one; otherwise a transaction the
// server has put in error is rolled back, and `err` says the transaction was lost.
void undoFailedStatement(PGconn* conn, bool savepoint, DbError& err) {
    if (savepoint) {
        PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT vt_statement; RELEASE SAVEPOINT vt_statement"));
    } else if (PQtransactionStatus(conn) == PQTRANS_INERROR) {
        PQclear(PQexec(conn, "ROLLBACK"));
        err.transactionLost = true;
    }
}

// The password of a connection for the outside tools, in a file that lives in memory only and only the
// user may read (libpq ignores a password file others can read): no crash leaves it on a disk. The tool
// gets it as its descriptor 3 (sql::runTool's `handOver`) and reads it by that name. Without a password
// no file is made and path() is empty; a file that cannot be made leaves failed() true. Earlier builds
// wrote the file into the temporary folder, where a crash left it with the password in clear: such
// files of the user are removed here first.
class ToolPasswordFile {
  public:
    explicit ToolPasswordFile(const std::string& password) {
        removeStranded();
        if (password.empty()) return;
        fd_ = memfd_create("vantorel-pgpass", MFD_CLOEXEC);
        if (fd_ < 0) {
            failed_ = true;
            return;
        }
        // Any host, port, database and user: the file serves the one connection it was made for.
        std::string line = "*:*:*:*:";
        for (const char c : password) {
            if (c == ':' || c == '\\') line += '\\';
            line += c;
        }
        line += '\n';
        failed_ = !makePrivateFile(fd_) || write(fd_, line.data(), line.size()) != ssize_t(line.size());
    }
    ~ToolPasswordFile() {
        if (fd_ >= 0) close(fd_);
    }
    ToolPasswordFile(const ToolPasswordFile&) = delete;
    ToolPasswordFile& operator=(const ToolPasswordFile&) = delete;

    std::string path() const { return fd_ >= 0 ? "/dev/fd/3" : std::string(); }
    int handOver() const { return fd_; }
    bool failed() const { return failed_; }

  private:
    static void removeStranded() {
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::temp_directory_path(ec), ec)) {
            const std::string name = entry.path().filename().string();
            struct stat st {};
            if (name.rfind("vantorel-pgpass-", 0) == 0 && lstat(entry.path().c_str(), &st) == 0 &&
                S_ISREG(st.st_mode) && st.st_uid == getuid())
                unlink(entry.path().c_str());
        }
    }

    int fd_ = -1;
    bool failed_ = false;
};

class PgBackend;

class PgStatement final : public Statement {
  public:
    PgStatement(PgBackend* backend, std::string sql) : backend_(backend), sql_(std::move(sql)) {}
    ~PgStatement() override;

    bool run(const Params& params, int paramCount, RunMode mode, DbError& err) override;

    bool next(DbError& err) override {
        if (streaming_) return advanceStream(err);
        return res_ && ++row_ < rows_;
    }
    int columnCount() const override { return res_ ? PQnfields(res_) : 0; }

    Cell cell(int col) const override {
        Cell c;
        read(col, c);
        return c;
    }

    long readRows(size_t columns, RowSink& sink, DbError& err) override {
        if (streaming_) {
            long n = sql::readRowsWith(
                columns, cells_, sink, [this](int i, Cell& c) { read(i, c); },
                [this, &err] { return advanceStream(err); });
            if (streaming_) endStream(err);  // the sink stopped early: the rest is not wanted
            return n;
        }
        return sql::readRowsWith(
            columns, cells_, sink, [this](int i, Cell& c) { read(i, c); }, [this] { return ++row_ < rows_; });
    }

    // Another statement needs the connection while rows are still coming: reads the rest of this
    // statement's results into memory and leaves the pipeline.
    void drainStream();
    // A plan sent ahead that the server did not make: it is prepared again at the next run.
    void forgetPrepared(const std::string& name) {
        std::erase_if(prepared_, [&](const Prepared& p) { return p.name == name; });
    }

    const std::vector<ColumnInfo>& columns() override { return columns_; }
    int64_t changes() const override { return changes_; }

    void reset() override {
        if (streaming_) {
            DbError ignored;
            endStream(ignored);
        }
        if (res_) PQclear(res_);
        res_ = nullptr;
        rows_ = 0;
        row_ = -1;
    }

  private:
    struct Prepared {
        std::vector<Oid> types;
        std::string name;
    };

    void describe();
    bool runStatement(const Params& params, int paramCount, RunMode mode, DbError& err);
    // The next result of the streamed statement: from memory once drained, else from the connection.
    PGresult* take();
    // Moves to the next streamed row: false at the end of the rows or on error (the stream is then over).
    bool advanceStream(DbError& err);
    // Reads what remains of the stream up to its sync point, discarding rows; on a failure undoes the
    // statement as run() does. `failed` tells that the stream already ended in the error in `err`.
    void endStream(DbError& err, bool failed = false);
    // The cell `col` of the current row: text and numbers read in place from the result.
    void read(int col, Cell& c) const {
        c = Cell();
        // Only an empty value may be a null: most cells cost two calls of libpq, not three.
        const size_t len = static_cast<size_t>(PQgetlength(res_, row_, col));
        if (len == 0 && PQgetisnull(res_, row_, col)) return;
        const char* v = PQgetvalue(res_, row_, col);
        switch (kinds_[static_cast<size_t>(col)]) {
            case Cell::Kind::Integer:
                c.kind = Cell::Kind::Integer;
                if (*v == 't' || *v == 'f')
                    c.i = *v == 't';
                else
                    std::from_chars(v, v + len, c.i);
                break;
            case Cell::Kind::Real:
                c.kind = Cell::Kind::Real;
                // from_chars also reads "NaN" and "Infinity"; strtod whatever it would not take
                if (std::from_chars(v, v + len, c.d).ec != std::errc()) c.d = std::strtod(v, nullptr);
                break;
            case Cell::Kind::Blob: {
                c.kind = Cell::Kind::Blob;
                size_t n = 0;
                unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
                std::string& buf = blobs_[static_cast<size_t>(col)];
                buf.assign(reinterpret_cast<const char*>(raw), raw ? n : 0);
                PQfreemem(raw);
                c.s = buf;
                break;
            }
            default:
                c.kind = Cell::Kind::Text;
                c.s = std::string_view(v, len);
                break;
        }
    }

    PgBackend* backend_;
    std::string sql_;
    std::vector<Prepared> prepared_;  // one per kind of arguments
    PGresult* res_ = nullptr;
    int rows_ = 0;
    int row_ = -1;
    int64_t changes_ = 0;
    std::vector<ColumnInfo> columns_;
    std::vector<Cell::Kind> kinds_;
    mutable std::vector<std::string> blobs_;
    std::vector<Cell> cells_;  // the cells readRows hands over
    // Streaming: whether rows are still coming, what the pipeline holds after the statement, the results
    // read ahead when another statement needed the connection.
    bool streaming_ = false;
    bool streamSavepoint_ = false;
    bool drained_ = false;
    bool streamRowsEnded_ = true;
    std::deque<PGresult*> pending_;
    // Parameter buffers, reused between runs.
    std::vector<std::string> texts_;
    std::vector<const char*> values_;
    std::vector<int> lengths_, formats_;
    std::vector<Oid> types_;
};

class PgBackend final : public Backend {
  public:
    PgBackend(PGconn* conn, std::string secret) : conn_(conn), secret_(std::move(secret)) {
        passOn_ = PQsetNoticeReceiver(conn_, &PgBackend::notice, this);
    }
    ~PgBackend() override {
        closing_ = true;
        seriesLock_.reset();
        PQfinish(conn_);
    }

    sql::Dialect dialect() const override { return sql::Dialect::PostgreSQL; }
    // A session the server ended while the program left it idle (its idle_session_timeout or
    // idle_in_transaction_session_timeout, a restart, pg_terminate_backend) has its last words and the end
    // of the socket waiting to be read: they are read here, without a round trip, so that the statement
    // after a pause finds the connection gone before it is sent, not by its failure.
    // The server's words arrive before the socket's end: a session told it is ended counts as gone.
    bool connected() const override {
        if (PQstatus(conn_) != CONNECTION_OK || ended_) return false;
        for (int i = 0; i < 4 && !ended_; ++i) {
            pollfd p{PQsocket(conn_), POLLIN, 0};
            if (p.fd < 0 || poll(&p, 1, 0) <= 0 || PQconsumeInput(conn_) == 0) break;
            PQisBusy(conn_);  // parses what came: the server's last words reach notice()
        }
        return PQstatus(conn_) == CONNECTION_OK && !ended_;
    }
    // The server's last words (read by connected()) carry its SQLSTATE and its reason: told by their
    // meaning, its words as the details.
    std::string goneText() const override { return sql::sessionGoneText(endState_, endSaid_); }

    std::unique_ptr<Statement> prepare(std::string_view text, DbError&) override {
        return std::make_unique<PgStatement>(this, std::string(text));
    }
    std::unique_ptr<Statement> prepareFirstRows(std::string_view text, DbError& err) override;

    bool begin(DbError& err) override { return simple("BEGIN", err); }
    bool commit(DbError& err) override {
        if (!ahead_.empty()) return commitAfterAhead(err);
        if (!quiet(err)) return false;
        if (!inTransaction()) return true;
        PGresult* r = PQexec(conn_, "COMMIT");
        const bool ok = committed(r, err);
        PQclear(r);
        clockSetInTransaction_ = false;
        return ok;
    }
    // Whether the COMMIT's result `r` tells a commit. A transaction the server had already marked failed
    // answers COMMIT with ROLLBACK.
    bool committed(PGresult* r, DbError& err) {
        if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
            error(r, err);
            return false;
        }
        if (std::strcmp(PQcmdStatus(r), "ROLLBACK") != 0) return true;
        err.dbCode = 50000;
        err.text = "the transaction was rolled back by the server";
        return false;
    }
    bool rollback(DbError& err) override {
        settle();
        unreported_.reset();  // what failed ahead is undone with the rest
        if (!inTransaction()) return true;
        bool ok = simple("ROLLBACK", err);
        restoreClock();
        return ok;
    }
    bool inTransaction() const override {
        if (!ahead_.empty()) return true;  // statements go ahead inside a transaction only
        settle();
        auto s = PQtransactionStatus(conn_);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }

    bool setIsolation(std::string_view sql, DbError& err) override {
        return simple(std::string(sql).c_str(), err);
    }

    bool exec(std::string_view sql, DbError& err) override { return simple(std::string(sql).c_str(), err); }

    // Statements sent ahead of their answers (RunMode::ahead): each step of theirs in the order sent,
    // with the place of its statement among them.
    struct AheadStep {
        enum Kind { kBegin, kPrepare, kExecute } kind;
        int statement;
        PgStatement* owner;  // a plan being made: forgotten by its statement when the server refused it
        std::string name;
    };
    bool sendsAhead() const override { return true; }
    int sentAhead() const override { return aheadStatements_; }
    void noteAhead(AheadStep step) { ahead_.push_back(std::move(step)); }
    // The place of the next statement sent ahead.
    int nextAhead() { return aheadStatements_++; }

    bool sendAhead(std::string_view sql, DbError& err) override {
        drainStream();
        bool sent =
            PQenterPipelineMode(conn_) == 1 &&
            PQsendQueryParams(conn_, std::string(sql).c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        noteAhead({AheadStep::kExecute, nextAhead(), nullptr, {}});
        if (sent) sent = PQflush(conn_) == 0;
        if (!sent) error(nullptr, err);
        return sent;
    }

    // Reads the answers of the statements sent ahead, inside the pipeline of the statement that reads
    // them (its sync follows them): false with the first failure, its place in `err.ahead`. After a
    // failure the server skipped everything up to the sync.
    bool takeAhead(bool& announced, DbError& err) {
        bool ok = true;
        for (const AheadStep& step : ahead_) {
            awaitResult(conn_, announced, pump_);
            PGresult* r = PQgetResult(conn_);
            if (!r) {  // the connection broke
                if (ok) error(nullptr, err), err.ahead = step.statement;
                ok = false;
                break;
            }
            const auto status = PQresultStatus(r);
            if (status == PGRES_FATAL_ERROR && ok) {
                error(r, err);
                err.ahead = step.statement;
                ok = false;
            }
            if (step.kind == AheadStep::kPrepare && status != PGRES_COMMAND_OK)
                step.owner->forgetPrepared(step.name);
            PQclear(r);
            PQclear(PQgetResult(conn_));  // the null that ends each step's results
        }
        ahead_.clear();
        aheadStatements_ = 0;
        return ok;
    }

    // Reads the answers sent ahead in a round trip of their own.
    bool readAnswers(DbError& err) override {
        if (ahead_.empty()) return true;
        PQpipelineSync(conn_);
        bool announced = false;
        const bool ok = takeAhead(announced, err);
        toSync();
        PQexitPipelineMode(conn_);
        return ok;
    }

    // The answers sent ahead and the COMMIT in one round trip. After a failure among them the server
    // skipped the COMMIT: the transaction stays, failed, for the caller to roll back.
    bool commitAfterAhead(DbError& err) {
        PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(conn_);
        bool announced = false;
        bool ok = takeAhead(announced, err);
        awaitResult(conn_, announced, pump_);
        PGresult* r = PQgetResult(conn_);
        if (ok) ok = committed(r, err);
        if (r) {
            PQclear(r);
            PQclear(PQgetResult(conn_));
        }
        toSync();
        PQexitPipelineMode(conn_);
        clockSetInTransaction_ = false;
        return ok;
    }

    // Reads the pipeline's results up to its sync point.
    void toSync() {
        for (PGresult* r = PQgetResult(conn_); r; r = PQgetResult(conn_)) {
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync) break;
        }
    }

    // Backups hold the connection's schema (public in a normal installation). The tools reach the server
    // as this connection does; the password travels in a file in memory that only the user can read. They
    // never ask for a password at a terminal: in a process group of their own they would wait there.
    MaintenanceResult backupTo(const std::string& target, const MaintenanceTools& tools,
                               const MaintenancePump& pump) override {
        std::string schema;
        if (!currentSchema(schema)) return {MaintenanceError::Failed, "cannot read the connection's schema"};
        const ToolPasswordFile passwordFile(secret_);
        if (passwordFile.failed()) return {MaintenanceError::Failed, "cannot write the tools' password file"};
        // The dump goes to a new "<target>.part" (one an earlier backup left when cut short goes first),
        // the user's alone, put in the target's place when complete.
        std::string partial = target + ".part";
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        std::string out;
        int rc =
            sql::runTool({tools.pgDump, "--format=custom", "--no-password", "--schema=\"" + schema + "\""},
                         toolEnvironment(passwordFile), pump, out, partial, passwordFile.handOver());
        if (rc != 0) {
            std::filesystem::remove(partial, ec);
            return {MaintenanceError::Failed,
                    scrub(trimMessage(out.empty() ? "pg_dump failed" : out.c_str()), secret_)};
        }
        ec = sql::placeBackup(partial, target);
        if (ec) return {MaintenanceError::Failed, "cannot write the backup file: " + ec.message()};
        return {};
    }

    // The restore replaces the objects of the schema with those of the backup in one transaction, leaving
    // the schema itself and the extensions alone. It runs only while no other connection of the system
    // holds the schema's shared session lock, which every connection takes when it connects.
    MaintenanceResult restoreFrom(const std::string& source, const MaintenanceTools& tools,
                                  const MaintenancePump& pump, const SourceVerdict&,
                                  MaintenanceProgress::Part*) override {
        switch (sql::backupKind(source)) {
            case sql::BackupKind::PostgresqlDump:
                break;
            case sql::BackupKind::Sqlite:
                return {MaintenanceError::OtherBackEnd, "the file is a backup of a SQLite database"};
            default:
                return {MaintenanceError::NotABackup, "the file is not a database backup"};
        }
        if (inTransaction()) return {MaintenanceError::PendingWork, "a transaction is open on the database"};
        std::string schema;
        if (!currentSchema(schema)) return {MaintenanceError::Failed, "cannot read the connection's schema"};
        // The table of contents: every table must lie in this schema, and the runtime's catalogue be there.
        const ToolPasswordFile passwordFile(secret_);
        if (passwordFile.failed()) return {MaintenanceError::Failed, "cannot write the tools' password file"};
        std::string list = source + ".list";
        std::string out;
        int rc = sql::runTool({tools.pgRestore, "--list", source}, toolEnvironment(passwordFile), pump, out,
                              list, passwordFile.handOver());
        std::ifstream in(list);
        std::stringstream kept;
        bool ours = false, foreign = false;
        std::set<std::string> tables;
        static const std::regex table(R"(^\d+; \d+ \d+ TABLE (\S+) (\S+) .*)");
        static const std::regex skip(R"(^\d+; \d+ \d+ (SCHEMA|EXTENSION|COMMENT - (SCHEMA|EXTENSION)) .*)");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_match(line, m, table) && m[1] != "DATA") {
                if (m[1] != schema) foreign = true;
                if (m[2] == "sysobjects") ours = true;
                tables.insert(m[2]);
            }
            if (!std::regex_match(line, skip)) kept << line << '\n';
        }
        in.close();
        // A backup of this system holds every table the schema holds now.
        if (ours) {
            PGresult* r = PQexec(conn_,
                                 "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                 "current_schema() AND table_type = 'BASE TABLE'");
            if (PQresultStatus(r) != PGRES_TUPLES_OK) ours = false;
            for (int i = 0; ours && i < PQntuples(r); ++i) ours = tables.contains(PQgetvalue(r, i, 0));
            PQclear(r);
        }
        std::error_code ec;
        if (rc != 0 || !ours || foreign) {
            std::filesystem::remove(list, ec);
            return {MaintenanceError::NotABackup,
                    rc != 0 ? scrub(trimMessage(out.c_str()), secret_)
                            : std::string("the file is not a backup of this database")};
        }
        std::ofstream(list, std::ios::trunc) << kept.str();
        DbError err;
        if (!exclusiveUse(true, err)) {
            std::filesystem::remove(list, ec);
            MaintenanceResult refused{MaintenanceError::InUse,
                                      err.text.empty() ? "another connection uses the database" : err.text};
            refused.others = otherSessions();
            return refused;
        }
        out.clear();
        rc = sql::runTool({tools.pgRestore, "--no-password", "--clean", "--if-exists", "--single-transaction",
                           "--exit-on-error", "--no-owner", "--no-privileges", "--use-list=" + list,
                           "--dbname=" + std::string(PQdb(conn_)), source},
                          toolEnvironment(passwordFile), pump, out, {}, passwordFile.handOver());
        // The restored functions are those of the program that made the backup, and one made before the
        // functions carried their version marks leaves this program's marks standing over them: the marks
        // (vt_support_...) go, so that the next connect lays this program's functions again.
        if (rc == 0) {
            DbError ignored;
            simple(
                "DO $m$ DECLARE f regprocedure; BEGIN FOR f IN SELECT p.oid FROM pg_proc p WHERE "
                "p.pronamespace = "
                "to_regnamespace(quote_ident(current_schema())) AND p.proname LIKE 'vt\\_support\\_%' LOOP "
                "EXECUTE format('DROP FUNCTION %s', f); END LOOP; END $m$",
                ignored);
        }
        exclusiveUse(false, err);
        std::filesystem::remove(list, ec);
        if (rc != 0)
            return {MaintenanceError::Failed,
                    scrub(trimMessage(out.empty() ? "pg_restore failed" : out.c_str()), secret_)};
        return {};
    }

    // Every connection of the system holds a shared session lock on its schema; a restore trades its own
    // for the exclusive one, which it gets only when no other connection holds the shared one.
    static constexpr std::string_view kHoldSchemaLock =
        "SELECT pg_advisory_lock_shared(1448363074, hashtext(current_schema()))";
    bool holdSchemaLock(DbError& err) { return simple(std::string(kHoldSchemaLock).c_str(), err); }
    // The other connections of this program on the current schema (each holds its shared lock while it
    // is connected); -1 when the server cannot tell.
    long otherSessions() {
        PGresult* r = PQexec(conn_,
                             "SELECT count(DISTINCT pid) FROM pg_locks WHERE locktype = 'advisory' AND "
                             "classid = 1448363074::oid AND objid = hashtext(current_schema())::oid AND "
                             "objsubid = 2 AND granted AND pid <> pg_backend_pid()");
        long n = -1;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) n = std::atol(PQgetvalue(r, 0, 0));
        PQclear(r);
        return n;
    }
    bool exclusiveUse(bool take, DbError& err) {
        if (!take) {
            return simple("SELECT pg_advisory_unlock(1448363074, hashtext(current_schema()))", err) &&
                   holdSchemaLock(err);
        }
        if (!simple("SELECT pg_advisory_unlock_shared(1448363074, hashtext(current_schema()))", err))
            return false;
        PGresult* r = PQexec(conn_, "SELECT pg_try_advisory_lock(1448363074, hashtext(current_schema()))");
        bool got = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && PQgetvalue(r, 0, 0)[0] == 't';
        PQclear(r);
        if (!got) {
            DbError ignored;
            holdSchemaLock(ignored);
            err.text = "another connection uses the database";
        }
        return got;
    }

    // A transaction-scoped advisory lock on the series' name within the connection's schema: released by
    // the COMMIT or ROLLBACK that ends the transaction, kept when the statement's own savepoint is
    // released. The lock space is the server's, so the schema is part of the key: books kept in another
    // schema of the same database never wait for this one's series.
    bool lockSeries(std::string_view series, RunMode mode, DbError& err) override {
        // Prepared once per connection: the lock costs its one round trip and frees nothing afterwards.
        if (!seriesLock_)
            seriesLock_ = std::make_unique<PgStatement>(this,
                                                        "SELECT pg_advisory_xact_lock(hashtextextended("
                                                        "coalesce(current_schema(), '') || '/' || $1, 0))");
        PgStatement& st = *seriesLock_;
        if (!st.run({Value(std::string(series))}, 1, mode, err)) return false;
        while (st.next(err)) {
        }
        st.reset();
        return err.dbCode == 0;
    }

    bool insertReturnsKey() const override { return true; }

    // COPY ... FROM STDIN in text form: the server plans nothing and parses each value once, where INSERTs
    // of thousands of arguments cost it more to plan than to run. Under the statement's savepoint, as any
    // statement.
    bool copiesRows() const override { return true; }
    bool copyRows(std::string_view table, const std::vector<std::string>& columns,
                  const std::vector<Value>& values, RunMode mode, DbError& err, int64_t& rows) override {
        rows = 0;
        if (!quiet(err)) return false;
        auto plain = [&](const char* sql) {
            PGresult* r = PQexec(conn_, sql);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok) error(r, err);
            PQclear(r);
            return ok;
        };
        if (mode.begin && !plain("BEGIN")) return false;
        if (mode.savepoint && !plain("SAVEPOINT vt_statement")) return false;
        std::string sql = "COPY " + std::string(table) + " (";
        for (size_t c = 0; c < columns.size(); ++c) sql += (c ? ", " : "") + columns[c];
        sql += ") FROM STDIN";
        PGresult* r = PQexec(conn_, sql.c_str());
        bool ok = PQresultStatus(r) == PGRES_COPY_IN;
        if (!ok) error(r, err);
        PQclear(r);
        if (ok) {
            std::string buffer, text;
            const size_t width = columns.size();
            for (size_t i = 0; i < values.size() && ok; ++i) {
                if (values[i].isNull()) {
                    buffer += "\\N";
                } else {
                    int format = 0;
                    paramText(values[i], text, format);
                    if (format == 1) {  // bytes: the server's hex form
                        static constexpr char kHex[] = "0123456789abcdef";
                        buffer += "\\\\x";
                        for (unsigned char b : text) buffer += kHex[b >> 4], buffer += kHex[b & 15];
                    } else {
                        for (char ch : text) {
                            switch (ch) {
                                case '\\':
                                    buffer += "\\\\";
                                    break;
                                case '\t':
                                    buffer += "\\t";
                                    break;
                                case '\n':
                                    buffer += "\\n";
                                    break;
                                case '\r':
                                    buffer += "\\r";
                                    break;
                                default:
                                    buffer += ch;
                            }
                        }
                    }
                }
                buffer += (i + 1) % width == 0 ? '\n' : '\t';
                if (buffer.size() >= 65536 || i + 1 == values.size()) {
                    ok = PQputCopyData(conn_, buffer.data(), static_cast<int>(buffer.size())) == 1;
                    buffer.clear();
                }
            }
            ok = PQputCopyEnd(conn_, ok ? nullptr : "the rows could not be sent") == 1 && ok;
            bool announced = false;
            awaitResult(conn_, announced, pump_);
            for (PGresult* done = PQgetResult(conn_); done; done = PQgetResult(conn_)) {
                if (PQresultStatus(done) == PGRES_COMMAND_OK) {
                    const char* tuples = PQcmdTuples(done);
                    if (tuples && *tuples) rows = std::strtoll(tuples, nullptr, 10);
                } else if (err.dbCode == 0) {
                    error(done, err);
                    ok = false;
                }
                PQclear(done);
            }
            if (!ok && err.dbCode == 0) error(nullptr, err);
        }
        if (err.connectionLost) return false;
        if (!ok) {
            if (!mode.keepFailed) undoFailedStatement(conn_, mode.savepoint, err);
            return false;
        }
        if (mode.savepoint && !plain("RELEASE SAVEPOINT vt_statement")) return false;
        return true;
    }

    // The key of the last insert, in one round trip: inside a transaction lastval() runs under a savepoint
    // sent with it (it fails where the session has drawn no key yet), and only such a failure costs a
    // second trip to undo it.
    std::optional<int64_t> lastIdentity() override {
        settle();
        bool txn = inTransaction();
        std::optional<int64_t> id;
        if (PQsendQuery(conn_, txn ? "SAVEPOINT vt_identity; SELECT lastval(); RELEASE SAVEPOINT vt_identity"
                                   : "SELECT lastval()") != 1)
            return id;
        bool failed = false;
        for (PGresult* r = PQgetResult(conn_); r; r = PQgetResult(conn_)) {
            auto st = PQresultStatus(r);
            if (st == PGRES_FATAL_ERROR) failed = true;
            if (st == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
                id = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
            PQclear(r);
        }
        if (txn && failed) {
            id.reset();
            PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT vt_identity; RELEASE SAVEPOINT vt_identity"));
        }
        return id;
    }

    bool setClock(std::optional<DateTime> fixed, DbError& err) override {
        clock_ = fixed;
        if (inTransaction()) clockSetInTransaction_ = true;
        return applyClock(err);
    }

    bool callProcedure(Transaction& t, const std::string& owner, const std::string& name,
                       std::vector<Value>& args, const std::vector<bool>& output, std::vector<Value>& result,
                       RunMode mode, DbError& err, ResultSet* rows) override {
        // The function is found by name through the search path: the original's owner ("dbo") names no
        // schema here. Names were checked to be plain identifiers by the caller; values are bound.
        (void)owner;
        if (const ResultProcFn* fn = sql::findProgramProcedure(name)) {
            if (mode.begin && !begin(err)) return false;
            sql::runRegisteredProcedure(*fn, t, args, output, result, rows);
            return true;
        }
        std::string text = "SELECT * FROM " + name + "(";
        for (size_t i = 0; i < args.size(); ++i) text += (i ? ", $" : "$") + std::to_string(i + 1);
        text += ")";
        PgStatement st(this, text);
        if (!st.run(args, static_cast<int>(args.size()), mode, err)) return false;
        result.clear();
        if (rows) {  // a function returning a table: its rows are the result set
            result.emplace_back(0LL);
            return sql::readResultSet(st, *rows, err);
        }
        if (st.next(err)) {
            const auto& cols = st.columns();
            for (int c = 0; c < st.columnCount(); ++c) {
                Value v;
                sql::cellToValue(st.cell(c), cols[static_cast<size_t>(c)].type, v);
                result.push_back(std::move(v));
            }
        }
        // The function's columns after the return value are the OUTPUT parameters, in order.
        size_t next = 1;
        for (size_t i = 0; i < args.size() && next < result.size(); ++i)
            if (i < output.size() && output[i]) args[i] = result[next++];
        return true;
    }

    // Fills `err` from a failed result (or the connection when r is null), by the kind of its SQLSTATE.
    void error(PGresult* r, DbError& err) {
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const sql::Failure* kind = state ? sql::failureOfState(state) : nullptr;
        if (PQstatus(conn_) != CONNECTION_OK) {
            err.dbCode = 10025;
            err.connectionLost = true;
            // The server's own words when it said why it ended the session, else the driver's.
            const bool ended = kind && kind->sessionGone && primary;
            const std::string said =
                scrub(ended ? std::string(primary) : trimMessage(PQerrorMessage(conn_)), secret_);
            err.text = sql::sessionGoneText(ended ? state : "", said);
            return;
        }
        const std::string said =
            scrub(primary ? std::string(primary) : trimMessage(PQerrorMessage(conn_)), secret_);
        err.dbCode = kind ? kind->code : 50000;
        err.connectionLost = kind && kind->sessionGone;
        err.text = kind && kind->code == 1222 ? sql::busyText("另一个连接锁住了要用的数据", said)
                                              : sql::failureText(kind, said);
    }

    bool currentSchema(std::string& schema) {
        settle();
        PGresult* r = PQexec(conn_, "SELECT current_schema()");
        bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0);
        if (ok) schema = PQgetvalue(r, 0, 0);
        PQclear(r);
        return ok && !schema.empty();
    }

    // The connection's address for pg_dump and pg_restore; the password, when there is one, in
    // `passwordFile` (which the environment names), never in the environment itself.
    std::vector<std::string> toolEnvironment(const ToolPasswordFile& passwordFile) const {
        std::vector<std::string> env;
        if (const char* h = PQhost(conn_); h && *h) env.push_back(std::string("PGHOST=") + h);
        if (const char* p = PQport(conn_); p && *p) env.push_back(std::string("PGPORT=") + p);
        if (const char* u = PQuser(conn_); u && *u) env.push_back(std::string("PGUSER=") + u);
        if (const char* d = PQdb(conn_); d && *d) env.push_back(std::string("PGDATABASE=") + d);
        if (!passwordFile.path().empty()) env.push_back("PGPASSFILE=" + passwordFile.path());
        env.push_back("PGCONNECT_TIMEOUT=5");
        // A tool that ended with the program (sql::runTool) leaves its session to the server, which
        // notices the client gone at its next read or, asked so, within a second in a long statement too:
        // the restore's transaction rolls back and its locks go at once.
        if (PQserverVersion(conn_) >= 140000) {
            const char* inherited = std::getenv("PGOPTIONS");
            env.push_back(std::string("PGOPTIONS=") +
                          (inherited && *inherited ? inherited + std::string(" ") : "") +
                          "-c client_connection_check_interval=1000");
        }
        return env;
    }

    bool simple(const char* sql, DbError& err) {
        if (!quiet(err)) return false;
        PGresult* r = pump_ ? pumpedExec(sql) : PQexec(conn_, sql);
        auto st = PQresultStatus(r);
        bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
        if (!ok) error(r, err);
        PQclear(r);
        return ok;
    }

    bool applyClock(DbError& err) {
        settle();
        std::string text = clock_ ? sql::dateTimeText(*clock_) : std::string();
        const char* values[1] = {text.c_str()};
        PGresult* r = PQexecParams(conn_, "SELECT set_config('vantorel.server_clock', $1, false)", 1, nullptr,
                                   values, nullptr, nullptr, 0);
        bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok) error(r, err);
        PQclear(r);
        return ok;
    }

    // A rollback also undoes a clock pinned inside the transaction: pin it again.
    void restoreClock() {
        if (!clockSetInTransaction_) return;
        clockSetInTransaction_ = false;
        DbError ignored;
        applyClock(ignored);
    }

    void closing() override { closing_ = true; }
    bool isClosing() const { return closing_; }

    void setPump(sql::StatementPump pump) override { pump_ = std::move(pump); }
    const sql::StatementPump& pump() const { return pump_; }

    // PQexec's answer (the last result; the first failure, after which the server ran nothing more), its
    // wait pumped.
    PGresult* pumpedExec(const char* sql) {
        if (PQsendQuery(conn_, sql) != 1) return nullptr;
        PGresult* last = nullptr;
        bool announced = true;  // a long statement is no lock wait
        for (;;) {
            awaitResult(conn_, announced, pump_);
            PGresult* r = PQgetResult(conn_);
            if (!r) break;
            if (last && PQresultStatus(last) == PGRES_FATAL_ERROR) {
                PQclear(r);
                continue;
            }
            PQclear(last);
            last = r;
        }
        return last;
    }

    PGconn* conn() const { return conn_; }
    std::string nextName() { return "vt_s" + std::to_string(++names_); }

    // The statement whose rows are still coming, if any; drainStream() reads the rest of them into memory
    // so that the connection can take another statement. settle() also reads the answers sent ahead,
    // keeping a failure among them for the next call that reports one (quiet()), and leaves the
    // connection free for a plain query.
    PgStatement* streaming = nullptr;
    void drainStream() const;
    void settle() const;
    bool quiet(DbError& err) {
        settle();
        if (!unreported_) return true;
        err = *unreported_;
        unreported_.reset();
        return false;
    }

  private:
    // What the server says outside any statement: a FATAL one ends the session (the connection is gone,
    // whatever the socket says yet); the rest goes where libpq sends it.
    static void notice(void* self, const PGresult* r) {
        auto* backend = static_cast<PgBackend*>(self);
        const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
        if (severity && (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0)) {
            backend->ended_ = true;
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const char* said = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            backend->endState_ = state ? state : "";
            backend->endSaid_ = scrub(said ? said : "", backend->secret_);
            return;
        }
        if (backend->passOn_) backend->passOn_(nullptr, r);
    }

    PGconn* conn_;
    sql::StatementPump pump_;
    PQnoticeReceiver passOn_ = nullptr;
    bool ended_ = false;
    std::string endState_, endSaid_;  // the SQLSTATE and the words of the server's last message
    std::string secret_;
    std::optional<DateTime> clock_;
    bool clockSetInTransaction_ = false;
    int names_ = 0;
    bool closing_ = false;
    std::unique_ptr<PgStatement> seriesLock_;
    std::vector<AheadStep> ahead_;
    int aheadStatements_ = 0;
    mutable std::optional<DbError> unreported_;  // a failure sent ahead, read where nobody was told
};

// The argument's type oid and text as the server receives it. Strings go untyped, so that the server reads
// them as whatever the column compares with (a text year against an integer column, as the scripts do).
Oid paramText(const Value& value, std::string& out, int& format) {
    format = 0;
    const Value::Data& v = value.data();
    switch (v.index()) {
        case 1:
            out = std::get<std::string>(v);
            return 0;
        case 2:
            out = std::get<bool>(v) ? "1" : "0";
            return 0;
        case 3: {
            char buf[24];
            int64_t i = std::get<int64_t>(v);
            auto r = std::to_chars(buf, buf + sizeof buf, i);
            out.assign(buf, r.ptr);
            // int4 where it fits: it widens implicitly, and functions such as left() take an int4.
            return i >= INT32_MIN && i <= INT32_MAX ? kInt4 : kInt8;
        }
        case 4: {
            char buf[40];
            int n = std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v));
            out.assign(buf, static_cast<size_t>(n));
            return kFloat8;
        }
        case 5:
            out = std::get<Decimal>(v).toString();
            return kNumeric;
        case 6:
            out = sql::dateTimeText(DateTime(std::get<Date>(v), Time()));
            return kTimestamp;
        case 7: {
            const Time& t = std::get<Time>(v);
            char buf[24];
            int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%06d", t.hour(), t.minute(), t.second(),
                                  t.microsecond());
            out.assign(buf, static_cast<size_t>(n));
            return kTime;
        }
        case 8:
            out = sql::dateTimeText(std::get<DateTime>(v));
            return kTimestamp;
        case 9: {
            const Blob& b = std::get<Blob>(v);
            out.assign(reinterpret_cast<const char*>(b.data()), b.size());
            format = 1;
            return kBytea;
        }
        default:
            return 0;
    }
}

void PgBackend::drainStream() const {
    if (streaming) streaming->drainStream();
}

void PgBackend::settle() const {
    drainStream();
    if (ahead_.empty()) return;
    auto* self = const_cast<PgBackend*>(this);
    DbError err;
    if (!self->readAnswers(err) && !unreported_) unreported_ = err;
}

// A SELECT read a batch at a time through a cursor of its own, which the server plans for its first rows
// (a plain statement is planned for all of them: a sort of every row before the first one). The cursor
// lives in a transaction of the connection's own, which only reads; reset ends both. It is declared to be
// held past its transaction's COMMIT: a pause ends the transaction, the server keeping the rows left for
// the cursor, and the batches after it are fetched outside any transaction.
class PgCursorRead final : public Statement {
  public:
    PgCursorRead(PgBackend* backend, std::string_view select)
        : backend_(backend),
          declare_(backend, "DECLARE vt_open_read NO SCROLL CURSOR WITH HOLD FOR " + std::string(select)) {}
    ~PgCursorRead() override { reset(); }

    bool run(const Params& params, int paramCount, RunMode, DbError& err) override {
        reset();
        RunMode declare;
        declare.begin = true;
        open_ = declare_.run(params, paramCount, declare, err);
        return open_ && fetchBatch(err);
    }
    bool next(DbError& err) override {
        if (!open_) return false;
        if (fetch_ && fetch_->next(err)) {
            ++inBatch_;
            return true;
        }
        if (err.dbCode != 0 || inBatch_ < asked_) return false;
        return fetchBatch(err) && next(err);
    }
    int columnCount() const override { return fetch_ ? fetch_->columnCount() : 0; }
    Cell cell(int column) const override { return fetch_->cell(column); }
    const std::vector<ColumnInfo>& columns() override { return fetch_->columns(); }
    int64_t changes() const override { return 0; }
    void reset() override {
        if (fetch_) fetch_->reset();
        declare_.reset();
        if (open_ && backend_->connected()) {
            DbError ignored;
            if (backend_->inTransaction())
                backend_->rollback(ignored);
            else
                backend_->exec("CLOSE vt_open_read", ignored);  // held past a pause
        }
        open_ = false;
    }
    void pause() override {
        if (!open_ || !backend_->connected() || !backend_->inTransaction()) return;
        DbError ignored;
        backend_->commit(ignored);
    }
    // A list asks for the rows it shows, then for what the clerk scrolls to: the batch follows, up to
    // kBatch a round trip for a read to the end.
    void expectRows(long rows) override { batch_ = std::clamp(rows, 1L, kBatch); }
    // The rows a batch brought are the list's once handed: the batch read to its end is let go at once
    // rather than held until the clerk scrolls on.
    void rowsTaken() override {
        if (fetch_ && inBatch_ == asked_) fetch_->reset();
    }

  private:
    static constexpr long kBatch = 500;
    bool fetchBatch(DbError& err) {
        inBatch_ = 0;
        if (!fetch_ || fetchSize_ != batch_) {
            fetch_ = std::make_unique<PgStatement>(
                backend_, "FETCH FORWARD " + std::to_string(batch_) + " FROM vt_open_read");
            fetchSize_ = batch_;
        }
        asked_ = batch_;
        return fetch_->run({}, 0, RunMode{}, err);
    }

    PgBackend* backend_;
    PgStatement declare_;
    std::unique_ptr<PgStatement> fetch_;
    bool open_ = false;
    long batch_ = kBatch;  // the rows the next FETCH asks for
    long fetchSize_ = 0;   // the rows fetch_ asks for
    long asked_ = 0;       // the rows the last FETCH asked for: fewer came only at the end
    long inBatch_ = 0;
};

std::unique_ptr<Statement> PgBackend::prepareFirstRows(std::string_view text, DbError&) {
    return std::make_unique<PgCursorRead>(this, text);
}

PgStatement::~PgStatement() {
    reset();
    // A statement dropped from the cache frees its server-side plans, unless the connection is closing.
    if (backend_->isClosing() || prepared_.empty() || !backend_->connected()) return;
    backend_->settle();
    for (const auto& p : prepared_) PQclear(PQexec(backend_->conn(), ("DEALLOCATE " + p.name).c_str()));
}

bool PgStatement::run(const Params& params, int paramCount, RunMode mode, DbError& err) {
    reset();
    backend_->drainStream();
    changes_ = 0;
    PGconn* conn = backend_->conn();
    size_t n = paramCount > 0 ? static_cast<size_t>(paramCount) : 0;
    texts_.resize(n);
    values_.assign(n, nullptr);
    lengths_.assign(n, 0);
    formats_.assign(n, 0);
    types_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (i >= params.size() || params[i].isNull()) continue;
        types_[i] = paramText(params[i], texts_[i], formats_[i]);
        values_[i] = texts_[i].data();
        lengths_[i] = static_cast<int>(texts_[i].size());
    }
    if (backend_->onSend) backend_->onSend({sql_, values_, lengths_, formats_, types_});
    const Prepared* prep = nullptr;
    for (const auto& p : prepared_)
        if (p.types == types_) prep = &p;
    std::string newName;
    if (!prep) newName = backend_->nextName();
    const std::string& name = prep ? prep->name : newName;

    if (mode.ahead && !mode.savepoint && !mode.stream) {
        // [BEGIN] [PREPARE] EXECUTE into the pipeline, unanswered; sent now, so that the server runs it
        // while the program goes on.
        bool sent = PQenterPipelineMode(conn) == 1;
        const int index = backend_->nextAhead();
        if (mode.begin) {
            sent = sent && PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
            backend_->noteAhead({PgBackend::AheadStep::kBegin, index, nullptr, {}});
        }
        if (!prep) {
            sent = sent &&
                   PQsendPrepare(conn, name.c_str(), sql_.c_str(), static_cast<int>(n), types_.data()) == 1;
            backend_->noteAhead({PgBackend::AheadStep::kPrepare, index, this, name});
            prepared_.push_back({types_, name});
        }
        sent = sent && PQsendQueryPrepared(conn, name.c_str(), static_cast<int>(n), values_.data(),
                                           lengths_.data(), formats_.data(), 0) == 1;
        backend_->noteAhead({PgBackend::AheadStep::kExecute, index, nullptr, {}});
        if (sent) sent = PQflush(conn) == 0;
        if (!sent) backend_->error(nullptr, err);
        return sent;
    }

    // One pipeline: [answers sent ahead] [BEGIN] [SAVEPOINT] [PREPARE] EXECUTE [RELEASE], then a sync.
    enum Step { kBegin, kSavepoint, kPrepare, kExecute, kRelease };
    Step steps[5];
    int count = 0;
    bool sent = PQenterPipelineMode(conn) == 1;
    auto sendPlain = [&](const char* sql, Step s) {
        if (sent) sent = PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        steps[count++] = s;
    };
    if (mode.begin) sendPlain("BEGIN", kBegin);
    if (mode.savepoint) sendPlain("SAVEPOINT vt_statement", kSavepoint);
    if (!prep) {
        if (sent)
            sent = PQsendPrepare(conn, name.c_str(), sql_.c_str(), static_cast<int>(n), types_.data()) == 1;
        steps[count++] = kPrepare;
    }
    if (sent)
        sent = PQsendQueryPrepared(conn, name.c_str(), static_cast<int>(n), values_.data(), lengths_.data(),
                                   formats_.data(), 0) == 1;
    steps[count++] = kExecute;
    if (mode.savepoint) sendPlain("RELEASE SAVEPOINT vt_statement", kRelease);
    if (sent) sent = PQpipelineSync(conn) == 1;

    bool failed = !sent;
    bool prepared = false;
    bool announced = false;
    // A statement sent ahead that failed fails this one, which the server then skipped.
    bool aheadFailed = false;
    if (sent && backend_->sentAhead() > 0) aheadFailed = failed = !backend_->takeAhead(announced, err);
    if (sent) {
        for (int i = 0; i < count; ++i) {
            if (steps[i] == kExecute && mode.stream && !failed) PQsetSingleRowMode(conn);
            awaitResult(conn, announced, backend_->pump());
            PGresult* r = PQgetResult(conn);
            if (!r) {  // the connection broke mid-pipeline
                failed = true;
                backend_->error(nullptr, err);
                break;
            }
            auto st = PQresultStatus(r);
            if (st == PGRES_FATAL_ERROR) {
                if (!failed) backend_->error(r, err);
                failed = true;
            } else if (steps[i] == kPrepare && st == PGRES_COMMAND_OK) {
                prepared = true;
            } else if (steps[i] == kExecute && st == PGRES_SINGLE_TUPLE) {
                // The first row of a stream: the rest follows as it is read, then the release and the
                // sync, still in the pipeline.
                if (!prep && prepared) prepared_.push_back({types_, name});
                res_ = r;
                rows_ = 1;
                row_ = -1;
                streaming_ = true;
                streamSavepoint_ = mode.savepoint;
                streamRowsEnded_ = false;
                backend_->streaming = this;
                describe();
                return true;
            } else if (steps[i] == kExecute && (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK)) {
                res_ = r;
                r = nullptr;
            }
            if (r) PQclear(r);
            PQclear(PQgetResult(conn));  // the null that ends each step's results
        }
        // Up to the sync point.
        for (PGresult* r = PQgetResult(conn); r; r = PQgetResult(conn)) {
            bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync) break;
        }
    } else {
        backend_->error(nullptr, err);
    }
    PQexitPipelineMode(conn);
    if (!prep && prepared) prepared_.push_back({types_, name});

    if (failed) {
        reset();
        if (err.dbCode == 0) backend_->error(nullptr, err);
        err.waited = announced;
        if (err.connectionLost || aheadFailed || mode.keepFailed) return false;
        undoFailedStatement(conn, mode.savepoint, err);
        return false;
    }
    if (res_) {
        rows_ = PQntuples(res_);
        const char* tuples = PQcmdTuples(res_);
        if (tuples && *tuples) changes_ = std::strtoll(tuples, nullptr, 10);
        describe();
    }
    return true;
}

PGresult* PgStatement::take() {
    if (!drained_) return PQgetResult(backend_->conn());
    if (pending_.empty()) return nullptr;
    PGresult* r = pending_.front();
    pending_.pop_front();
    return r;
}

void PgStatement::drainStream() {
    PGconn* conn = backend_->conn();
    for (int nulls = 0;;) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            if (PQstatus(conn) != CONNECTION_OK || ++nulls > 1) break;
            pending_.push_back(nullptr);
            continue;
        }
        nulls = 0;
        bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        pending_.push_back(r);
        if (sync) break;
    }
    PQexitPipelineMode(conn);
    drained_ = true;
    backend_->streaming = nullptr;
}

bool PgStatement::advanceStream(DbError& err) {
    if (row_ < 0) {  // the first row, read by run()
        row_ = 0;
        return true;
    }
    PGresult* r = take();
    if (!r) {
        backend_->error(nullptr, err);
        endStream(err, true);
        return false;
    }
    switch (PQresultStatus(r)) {
        case PGRES_SINGLE_TUPLE:
            PQclear(res_);
            res_ = r;
            row_ = 0;
            return true;
        case PGRES_TUPLES_OK:
            PQclear(r);
            streamRowsEnded_ = true;
            endStream(err);
            return false;
        default:
            backend_->error(r, err);
            PQclear(r);
            endStream(err, true);
            return false;
    }
}

void PgStatement::endStream(DbError& err, bool failed) {
    PGconn* conn = backend_->conn();
    if (backend_->streaming == this) backend_->streaming = nullptr;
    streaming_ = false;
    if (res_) PQclear(res_);
    res_ = nullptr;
    rows_ = 0;
    row_ = -1;
    bool lost = false;
    // The rows nobody read, up to the statement's last result.
    while (!failed && !streamRowsEnded_) {
        PGresult* r = take();
        if (!r) {
            backend_->error(nullptr, err);
            failed = lost = true;
            break;
        }
        auto st = PQresultStatus(r);
        if (st == PGRES_TUPLES_OK) streamRowsEnded_ = true;
        if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK) {
            backend_->error(r, err);
            failed = true;
        }
        PQclear(r);
        if (failed) break;
    }
    if (failed && (err.connectionLost || PQstatus(conn) != CONNECTION_OK)) lost = true;
    // The release, if any, then the sync (a failed statement's release comes back aborted).
    for (int nulls = 0; !lost && nulls < 8;) {
        PGresult* r = take();
        if (!r) {
            if (PQstatus(conn) != CONNECTION_OK || (drained_ && pending_.empty())) break;
            ++nulls;
            continue;
        }
        nulls = 0;
        auto st = PQresultStatus(r);
        if (st == PGRES_FATAL_ERROR && !failed) {
            backend_->error(r, err);
            failed = true;
        }
        PQclear(r);
        if (st == PGRES_PIPELINE_SYNC) break;
    }
    for (PGresult* r : pending_) PQclear(r);
    pending_.clear();
    if (!drained_) PQexitPipelineMode(conn);
    drained_ = false;
    streamRowsEnded_ = true;
    if (!failed || lost || err.connectionLost) return;
    undoFailedStatement(conn, streamSavepoint_, err);
}

void PgStatement::describe() {
    int n = PQnfields(res_);
    if (static_cast<int>(columns_.size()) == n && !columns_.empty())
        return;  // the same statement, same shape
    columns_.assign(static_cast<size_t>(n), ColumnInfo{});
    kinds_.assign(static_cast<size_t>(n), Cell::Kind::Text);
    blobs_.assign(static_cast<size_t>(n), std::string());
    for (int c = 0; c < n; ++c) {
        ColumnInfo& info = columns_[static_cast<size_t>(c)];
        Cell::Kind& kind = kinds_[static_cast<size_t>(c)];
        info.name = PQfname(res_, c);
        int mod = PQfmod(res_, c);
        switch (PQftype(res_, c)) {
            case kBool:
                info.type = Type::Boolean;
                kind = Cell::Kind::Integer;
                break;
            case kInt2:
                info.type = Type::Integer;
                kind = Cell::Kind::Integer;
                break;
            case kInt4:
                info.type = Type::Long;
                kind = Cell::Kind::Integer;
                break;
            case kOid:
            case kInt8:
                info.type = Type::LongLong;
                kind = Cell::Kind::Integer;
                break;
            case kFloat4:
                info.type = Type::Real;
                kind = Cell::Kind::Real;
                break;
            case kFloat8:
                info.type = Type::Double;
                kind = Cell::Kind::Real;
                break;
            case kNumeric:
                info.type = Type::Decimal;
                if (mod >= 4) info.scale = (mod - 4) & 0xffff;
                break;
            case kDate:
                info.type = Type::Date;
                break;
            case kTime:
                info.type = Type::Time;
                break;
            case kTimestamp:
            case kTimestamptz:
                info.type = Type::DateTime;
                break;
            case kBytea:
                info.type = Type::Blob;
                kind = Cell::Kind::Blob;
                break;
            case kBpchar:
            case kVarchar:
                info.type = Type::String;
                if (mod >= 4) info.length = mod - 4;
                break;
            default:
                info.type = Type::String;
                break;  // text, citext and the rest
        }
    }
}

}  // namespace

std::string sql::sessionStartSql() {
    // The lock another workstation holds is waited for as long as on the embedded database.
    return "SET DateStyle = 'ISO, YMD'; SET client_min_messages = warning; SET lock_timeout = " +
           std::to_string(std::max<long long>(1, lockWaitLimit().count())) + "; " +
           std::string(PgBackend::kHoldSchemaLock) + "; " + std::string(sql::postgresqlSupportCheckSql());
}

std::unique_ptr<Backend> openPostgresql(const std::string& url, const std::string& user,
                                        const std::string& password, DbError& err) {
    // The password may also sit inside the address: keep it out of every message.
    std::string secret = password;
    if (PQconninfoOption* opts = PQconninfoParse(url.c_str(), nullptr)) {
        for (PQconninfoOption* o = opts; o->keyword; ++o)
            if (std::strcmp(o->keyword, "password") == 0 && o->val && secret.empty()) secret = o->val;
        PQconninfoFree(opts);
    }
    std::vector<const char*> keys{"dbname", "client_encoding", "application_name"};
    std::vector<const char*> values{url.c_str(), "UTF8", "vantorel"};
    if (!user.empty()) keys.push_back("user"), values.push_back(user.c_str());
    if (!password.empty()) keys.push_back("password"), values.push_back(password.c_str());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    bool timedOut = false;
    PGconn* conn = sql::connectWithin(keys.data(), values.data(), timedOut);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        err.dbCode = 10005;
        std::string said = conn ? trimMessage(PQerrorMessage(conn)) : "out of memory";
        if (timedOut) said = said.empty() ? "timeout expired" : said + " (timeout expired)";
        // Why, by the state of the server's refusal (no such database or role, a wrong password, no more
        // connections on the server or for the role), else by what the program finds of the address.
        std::string state = conn ? sql::refusedState(said) : std::string();
        if (state.empty() && conn && !timedOut) state = sql::unreachedState(conn);
        err.unreached = state == "08V01" || state == "08V02";
        said = scrub("cannot connect to the database server: " + said, secret);
        const sql::Failure* kind = timedOut ? sql::failureOfState("HYT01") : sql::failureOfState(state);
        err.text = sql::connectText(kind ? kind : sql::failureOfState("08001"), said);
        PQfinish(conn);
        return nullptr;
    }
    auto backend = std::make_unique<PgBackend>(conn, secret);
    DbError setup;
    // One round trip; only a schema without this version of the functions gets more.
    std::optional<int64_t> found;
    PGresult* r = PQexec(conn, sql::sessionStartSql().c_str());
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
    if (ok) found = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
    if (!ok) backend->error(r, setup);
    PQclear(r);
    if (ok) ok = sql::preparePostgresqlSchema(*backend, setup, found);
    if (!ok) {
        // Connected, but the session could not be made ready: what the server said is the details.
        err.dbCode = 10005;
        const auto [said, words] = splitDetails(setup.text);
        err.text = sql::connectText(
            nullptr, "cannot prepare the database session: " + said + (words.empty() ? "" : ": " + words));
        return nullptr;
    }
    return backend;
}

}  // namespace vt
