// The driver interface under the transaction object: one Backend per connected database (SQLite through
// the sqlite3 C API, PostgreSQL through libpq, an ODBC data source through unixODBC) and its prepared
// Statements.
//
// The transaction object decides *what* runs (translation, transaction state, outcome fields); a back-end
// only knows *how* to run it on its database: prepare, bind, step, read cells, open/commit/roll back a
// transaction, protect a statement with a savepoint where its database needs one, and map its errors onto
// the original server's error codes. Nothing outside the back-ends asks which database is connected.
//
// Reading rows is the hot path of every list, so a row is read cell by cell straight from the driver's
// buffers (Cell, declared with the transaction object, holds views, no copies) and converted into the
// caller's typed variables in place.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sql/convert.h"
#include "sql/dialect.h"
#include "sql/error_text.h"
#include "sql/maintenance.h"
#include "sql/transaction.h"
#include "value/value.h"

namespace vt {

namespace sql {
// Called while a long statement runs (Backend::setPump), so that the window of the work repaints.
using StatementPump = std::function<void()>;
// How often a statement that runs or waits calls its pump.
inline constexpr std::chrono::milliseconds kPumpStep{50};
}  // namespace sql

// One failure of a back-end call, already mapped onto the original server's codes.
struct DbError {
    long dbCode = 0;   // SQLDBCode
    std::string text;  // SQLErrText: the server's message, never a password
    bool connectionLost = false;
    bool transactionLost = false;  // the database rolled the whole transaction back on its own
    // The statement had waited (for a lock another connection holds) before it failed: a read that lost
    // its connection then is told, not made to wait once more on a new one.
    bool waited = false;
    // The failed statement was one sent ahead (RunMode::ahead): its place among those sent ahead since
    // answers were last read, counting from 0. -1: the statement that reported the failure failed itself.
    int ahead = -1;
    // A connect that reached no server: no address for its name, or nothing taking connections there
    // (the states 08V01 and 08V02); a server that refused the connect reached one.
    bool unreached = false;
};

// How a statement runs with respect to the transaction around it.
struct RunMode {
    bool begin = false;      // open the transaction first (lazy BEGIN)
    bool savepoint = false;  // inside a transaction: a failure must undo only this statement
    bool stream = false;     // the rows are read once, in order, as the server sends them (a retrieve)
    // Sent ahead: the statement goes out without its answer being awaited (it returns no rows); the
    // answer is read with the next statement that is awaited, which fails in its stead when it failed.
    // Only where the back-end sendsAhead(); a statement is sent ahead only when it has no savepoint.
    bool ahead = false;
    // A failure leaves the transaction as the database left it (failed, on a server): the caller rolls
    // back, to a savepoint or whole. Without it, a failure outside a savepoint ends a transaction that
    // the server put in error.
    bool keepFailed = false;
};

// A prepared statement, reused across executions. The back-end text numbers its parameters by distinct
// host variable (?1 / $1 = the first name): parameter k takes params[k-1], NULL when there is none.
class Statement {
  public:
    virtual ~Statement() = default;

    // Binds and starts the statement. For a statement with rows, the first row is read by next().
    // Returns false and fills `err` on failure.
    virtual bool run(const Params& params, int paramCount, RunMode mode, DbError& err) = 0;
    // Advances to the next row: true with a row, false at the end or on error (err.dbCode != 0).
    virtual bool next(DbError& err) = 0;
    virtual int columnCount() const = 0;
    virtual Cell cell(int column) const = 0;
    // Hands the current row (the last next() answered true) and every row after it to `sink`, `columns`
    // cells a row, until the end or until the sink stops; answers the rows handed over (err.dbCode != 0
    // when reading failed). The default reads through next() and cell(); a back-end reads its own
    // buffers in one loop.
    virtual long readRows(size_t columns, RowSink& sink, DbError& err);
    // Result columns with the types their declarations give (or the first row's storage where none).
    virtual const std::vector<ColumnInfo>& columns() = 0;
    // Rows inserted, updated or deleted by the last run (DML only).
    virtual int64_t changes() const = 0;
    // Ends the current execution and frees its result; the statement can run again.
    virtual void reset() = 0;
    // For a statement read a batch at a time (prepareFirstRows): the caller takes about `rows` rows now,
    // so the next batch brings no more than that; and every row answered so far was copied, so a batch
    // read to its end need not be kept. By default nothing: a statement that steps row by row holds one.
    virtual void expectRows(long rows) { (void)rows; }
    virtual void rowsTaken() {}
    // For such a statement left unread a while: lets go of the transaction it reads in while keeping its
    // place, so that the connection holds no transaction on the server. By default nothing.
    virtual void pause() {}
};

class Backend {
  public:
    virtual ~Backend() = default;

    virtual sql::Dialect dialect() const = 0;
    virtual bool connected() const = 0;
    // What a connection found gone (connected() false) is told with: the server's reason when it said one
    // as it ended the session (a session ended while the program left it idle), as a statement that met
    // the end is told (sql::sessionGoneText); else that the connection went.
    virtual std::string goneText() const { return sql::connectionLostText({}); }

    // Prepares `sql` (already in the back-end's dialect). A back-end may defer the work to the first run.
    virtual std::unique_ptr<Statement> prepare(std::string_view sql, DbError& err) = 0;
    // Prepares a SELECT that is read a batch at a time while the connection serves nothing else (a read
    // left open, Transaction::openRead): planned for its first rows, as a server plans a cursor. The
    // statement runs with RunMode::stream. By default the plain statement, which steps row by row.
    virtual std::unique_ptr<Statement> prepareFirstRows(std::string_view sql, DbError& err) {
        return prepare(sql, err);
    }

    // Transaction control on the database itself.
    virtual bool begin(DbError& err) = 0;
    virtual bool commit(DbError& err) = 0;
    virtual bool rollback(DbError& err) = 0;
    // Whether the database has a transaction open (it may have ended one on its own after an error).
    virtual bool inTransaction() const = 0;

    // Applies "SET TRANSACTION ISOLATION LEVEL ..." to a transaction that has run nothing yet.
    virtual bool setIsolation(std::string_view sql, DbError& err) = 0;

    // Runs text without parameters and without rows (several statements allowed): schema installation.
    virtual bool exec(std::string_view sql, DbError& err) = 0;

    // The key the last INSERT received from an identity column, if any.
    virtual std::optional<int64_t> lastIdentity() = 0;
    // Whether the database has an operation of its own that inserts many rows (copyRows); otherwise the
    // caller writes INSERT statements.
    virtual bool copiesRows() const { return false; }
    // Inserts rows into `table` in that operation (see Transaction::insertRows; names already checked),
    // setting `rows` to the rows inserted.
    virtual bool copyRows(std::string_view table, const std::vector<std::string>& columns,
                          const std::vector<Value>& values, RunMode mode, DbError& err, int64_t& rows) {
        (void)table, (void)columns, (void)values, (void)mode, (void)rows;
        err = DbError{50000, "the database has no operation of its own for many rows"};
        return false;
    }
    // Whether an INSERT can answer its new key as a result row ("... RETURNING column"), in the same round
    // trip; otherwise lastIdentity() asks for it.
    virtual bool insertReturnsKey() const { return false; }

    // Whether statements can be sent ahead of their answers (RunMode::ahead), how many were sent since the
    // answers were last read, and reading those answers now: false with the first failure in `err` (its
    // `ahead` set). sendAhead sends a statement of the program's own (no parameters, no rows, such as a
    // savepoint) ahead of its answer.
    virtual bool sendsAhead() const { return false; }
    virtual int sentAhead() const { return 0; }
    virtual bool readAnswers(DbError& err) {
        (void)err;
        return true;
    }
    virtual bool sendAhead(std::string_view sql, DbError& err) { return exec(sql, err); }

    // The server clock getdate() reads: pinned, or nullopt for the real clock.
    virtual bool setClock(std::optional<DateTime> fixed, DbError& err) = 0;

    // The connection is about to close: statements being destroyed need not free anything on the server.
    virtual void closing() {}

    // Gathers the statistics the planner chooses its indexes by, where the back-end keeps none of its own
    // accord (SQLite; PostgreSQL's autovacuum keeps them): of `tables` (lower case), of every table when
    // empty. Called once the schema laid new tables or indexes, for the tables they are on; without them
    // SQLite takes any index over a full scan, even one that matches most rows. `laid` names the indexes
    // just laid (lower case): of a table whose other indexes all have their statistics, only those are read.
    virtual bool gatherStatistics(DbError& err, const std::set<std::string>& tables = {},
                                  const std::set<std::string>& laid = {}) {
        (void)err, (void)tables, (void)laid;
        return true;
    }

    // While `pump` is set (null ends it), a statement of this connection calls it every kPumpStep or so
    // while it runs or waits for a lock another connection holds: the owner of a long piece of work (the
    // schema installer at a first start) keeps its window painted. The pump must not use the connection.
    virtual void setPump(sql::StatementPump pump) { (void)pump; }

    // For the benchmarks, which replay an action's statements on a plain connection: told of each
    // statement as a server back-end sends it, in its own SQL with its arguments as the server receives
    // them (text, null where absent; format 1 binary; type 0 untyped). Null (the default) tells nobody.
    struct SentStatement {
        std::string_view sql;
        std::span<const char* const> values;
        std::span<const int> lengths, formats;
        std::span<const unsigned> types;
    };
    std::function<void(const SentStatement&)> onSend;

    // The tables of three-character pieces the database holds (SQLite's full-text tables of trigrams), by
    // the column whose texts each holds as its column `value` ("table.column", lower case; it may hold
    // texts no row holds any longer). The schema installer lays them and tells them here; a query for a
    // part of such a column's text takes the texts holding the part from the piece table and reads their
    // rows. Empty: every such query reads every row.
    std::map<std::string, std::string> pieceTables;
    // The columns whose texts' pieces of one and two characters an index holds (PostgreSQL's, through the
    // server function vt_holds_short_piece; "table.column", lower case): a query for a part of one or two
    // characters of such a column asks for it in the words that index serves. Told by the schema installer.
    std::set<std::string> shortPieceColumns;

    // Backup and restore (see maintenance.h). The default refuses both.
    virtual MaintenanceResult backupTo(const std::string& target, const MaintenanceTools& tools,
                                       const MaintenancePump& pump);
    // `verdict`, when given, answers the integrity check of the backup the source is a copy of (empty when
    // whole, else what is wrong), waiting for it while it runs: the pages are copied meanwhile and committed
    // only once it answers whole. Without it the source is checked itself. `written`, when given, counts the
    // pages written into the database.
    virtual MaintenanceResult restoreFrom(const std::string& source, const MaintenanceTools& tools,
                                          const MaintenancePump& pump, const SourceVerdict& verdict = {},
                                          MaintenanceProgress::Part* written = nullptr);
    // Whether `path` names one of the files of the database this connection has open (the database file,
    // its -wal, -shm or -journal; by its name, through a link or by a second name): never the source of a
    // restore nor the target of a backup. A server's database has no file here.
    virtual bool isFileOfDatabase(const std::string& path) const {
        (void)path;
        return false;
    }

    // Holds the lock of the document series `series` until the transaction ends (opening it first when
    // `mode` says so): whoever asks for the same series waits until then. The default takes no lock and
    // leaves the work to the unique index of the numbered column.
    virtual bool lockSeries(std::string_view series, RunMode mode, DbError& err) {
        return !mode.begin || begin(err);
    }

    // Calls a stored procedure (SQLite: a registered C++ function; PostgreSQL: a function). `args` are
    // the declared parameters in order; OUTPUT parameters are written back. On success `result` holds the
    // return value followed by the OUTPUT parameters. With `rows` the procedure's result set is wanted
    // instead: every row it answers goes there (on PostgreSQL every row of the function), `result` holds
    // the return value only.
    virtual bool callProcedure(Transaction& t, const std::string& owner, const std::string& name,
                               std::vector<Value>& args, const std::vector<bool>& output,
                               std::vector<Value>& result, RunMode mode, DbError& err,
                               ResultSet* rows = nullptr) = 0;
};

namespace sql {

// A back-end's statement begins to wait for a lock another connection holds: tells the hook of
// setDatabaseWaitHook. The embedded database retries its lock in steps of kLockWaitStep and tells at the
// first; the server queues the wait itself, and a statement it has not answered within one step is told.
void databaseWaitBegins();
inline constexpr std::chrono::milliseconds kLockWaitStep{10};

// What a file is by its first bytes, for the restore's checks.
enum class BackupKind { Unreadable, Sqlite, PostgresqlDump, Other };
BackupKind backupKind(const std::string& path);

// Runs the outside program argv[0] (found on the search path) with `extraEnv` ("NAME=value") added to the
// environment, its standard output into `stdoutFile` when one is given, and waits for it, calling `pump`
// between polls. Answers its exit code, or -1 when it could not be started or did not exit; its error
// output lands in `output`. The standard output file is truncated and made private
// (platform/private_file.h), one that was there as well. `handOver`, when not -1, is open in the program
// as its descriptor 3 (and in no other program started meanwhile). The program runs in a process group of
// its own and ends with this program (the kernel kills it when the calling thread ends, a kill or a crash
// included): called on the windows' thread, which lasts as long as the program.
int runTool(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const MaintenancePump& pump, std::string& output, const std::string& stdoutFile = {},
            int handOver = -1);

// Copies the SQLite database `source` into `target` (a new, empty file) through SQLite itself, so that
// what a -wal file beside the source holds is copied too; the source is opened read-only and left as it
// is. A file SQLite cannot read whole is not copied: DamagedBackup when the engine finds it damaged,
// Failed for any other reason (the disk, the engine), with the engine's words. A copy that is not
// `durable` (a working file, removed after use) keeps no journal and waits for no write to reach the
// disk: cut short, it is no database. `copied`, when given, counts the pages copied.
MaintenanceResult copySqliteDatabase(const std::string& source, const std::string& target,
                                     bool durable = true, MaintenanceProgress::Part* copied = nullptr);
// Whether the SQLite database `path` passes the engine's integrity check (PRAGMA integrity_check: every
// page of every table and index, and every index entry against its row), read through a read-only
// connection of its own (so any thread may ask), with the file mapped into memory: the check looks every
// row up in each of its table's indexes, which through a small page cache reads the file from the disk
// again and again. Empty when it passes, else the engine's first finding. `checked`, when given, counts
// the check's steps.
std::string sqliteIntegrity(const std::string& path, MaintenanceProgress::Part* checked = nullptr);
// The steps of a check told as done when `counted` of an estimated `whole` are counted: the count itself up
// to nine tenths of the whole, then ever more slowly towards the whole (a tenth of what is left for each
// tenth of the whole counted), so that a check longer than its estimate still moves; below the whole until
// the check ends.
int64_t checkStepsTold(int64_t counted, int64_t whole);

// Puts the finished backup `partial` in place of `target`, the user's alone (platform/private_file.h),
// whatever the mode of a file it replaces.
std::error_code placeBackup(const std::string& partial, const std::string& target);

}  // namespace sql

// Opens the back-end for `target` (a file path, a postgresql:// address or an ODBC data source).
// `user`/`password` come from the connect string when given. `clock` is the transaction object's server clock
// for getdate(). What a connect does, by back-end (every connection of the program connects so: a
// workstation's start, a reconnect after a lost connection, a list's own reading connection):
//   SQLite      opens the file (WAL journal, foreign keys on, the busy wait) and registers the dialect's
//               functions in the connection itself; it takes no lock another workstation holds.
//   PostgreSQL  sets the session (date style, messages, lock_timeout at the lock-wait limit), then reads
//               once (postgresqlSupportCheckSql, postgresql_functions.h) whether citext is in the database
//               and the session's schema holds this version of the dialect's functions. When both hold,
//               nothing more: no lock, no write into the catalogue. When not, the functions are installed
//               in a transaction of their own under the schema's advisory lock (735012002 and the schema's
//               hash, the lock the schema installer also takes), with the database's lock (735012001) only
//               while citext itself is created; the check is read again under the lock, so the second of
//               two first starts writes nothing. Last, the session takes the schema's shared session lock
//               (1448363074 and the schema's hash), which conflicts only with a restore's exclusive one.
//   ODBC        to PostgreSQL, the same check and install through the driver; other servers get nothing.
std::unique_ptr<Backend> openSqlite(const std::string& path, const std::function<DateTime()>& clock,
                                    DbError& err);
std::unique_ptr<Backend> openPostgresql(const std::string& url, const std::string& user,
                                        const std::string& password, DbError& err);
// Connects to the ODBC data source `dsn`; the driver's server decides the dialect (odbc_backend.cpp).
std::unique_ptr<Backend> openOdbc(const std::string& dsn, const std::string& user,
                                  const std::string& password, DbError& err);

namespace sql {

// The loop of Statement::readRows: `read(column, cell)` fills a cell of the current row, `advance()` moves
// to the next row (false at the end). Back-ends instantiate it with their own readers, so the loop makes
// no virtual call per cell.
template <class Read, class Advance>
long readRowsWith(size_t columns, std::vector<Cell>& cells, RowSink& sink, Read read, Advance advance) {
    cells.resize(columns);
    long rows = 0;
    do {
        ++rows;
        Cell* out = sink.rowSpace(columns);
        if (!out) out = cells.data();
        for (size_t i = 0; i < columns; ++i) read(static_cast<int>(i), out[i]);
        if (!sink.row(std::span<const Cell>(out, columns))) break;
    } while (advance());
    return rows;
}

// The procedure registered under `name` (without owner, any case), or null.
const ResultProcFn* findProcedure(std::string_view name);
// The program procedure `name` (registerProgramProcedure), or null.
const ResultProcFn* findProgramProcedure(std::string_view name);
// The registered C++ procedure `name`; when none is registered, fills `err` with the original server's
// "could not find stored procedure" (2812) and answers null.
const ResultProcFn* findProcedureOrReport(const std::string& owner, const std::string& name, DbError& err);
// Runs a registered procedure: `result` gets its return value, then the OUTPUT arguments (none when the
// procedure fills the result set `rows`).
void runRegisteredProcedure(const ResultProcFn& fn, Transaction& t, std::vector<Value>& args,
                            const std::vector<bool>& output, std::vector<Value>& result, ResultSet* rows);
// Reads every row of a statement that has run into `rows` (the columns too). False with `err` filled
// when reading fails.
bool readResultSet(Statement& st, ResultSet& rows, DbError& err);

// SQLite: lays on every table with decimal columns the triggers that hold a written amount at its
// column's places, as the server's numeric columns do, rounding the amounts already stored when a
// table first gets them (or gets them anew, after a column was added). Other back-ends: nothing to do.
// Runs inside the caller's transaction (the schema installer's). Given `missing`, it only reads: it sets
// *missing when some table lacks its triggers (or has outdated ones) and writes nothing.
bool holdDecimalsAtScale(Backend& be, DbError& err, bool* missing = nullptr);
}  // namespace sql

}  // namespace vt
