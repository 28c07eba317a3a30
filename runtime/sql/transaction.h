// The transaction object and embedded SQL.
//
// Scripts write their SQL in the original server's T-SQL dialect; the dialect layer rewrites each
// statement once for the connected back-end (SQLite, PostgreSQL, or a server behind an ODBC data source)
// and the statement is cached.
// Host variables (":name") are always bound, never pasted into the text: the distinct names are bound
// in the order of their first appearance to the values given (":a ... :b ... :a" takes two values).
//
// After every statement the object holds the outcome the scripts test:
//   SQLCode    0 success, 100 no row (SELECT INTO, FETCH, UPDATE/DELETE that touched none), -1 error
//   SQLDBCode  the original server's error code (2627 duplicate key, 515 null not allowed, 547 foreign key
//              or check, 10005 cannot connect, 10025 connection lost, ...), 0 on success
//   SQLErrText the server's message, SQLNRows rows touched or fetched
//   rowChanged() an UPDATE or DELETE that matched no row: the row as the caller read it changed meanwhile
//
// One save, one transaction: the object remembers whether any statement failed since the last COMMIT or
// ROLLBACK. A COMMIT after such a failure rolls back instead and reports the failure (SQLCode -1). A
// failed statement never poisons the rest of the unit of work: on PostgreSQL each statement inside a
// transaction runs under a savepoint, so later statements run as they would on the original server.
// Data windows enlist their rows with the open unit of work (enlist), so that update flags reset inside it
// come back when it does not commit. A text holds one statement: several are refused (SQLDBCode 102).
//
// With AutoCommit off (the program's setting) the first statement after a COMMIT or ROLLBACK opens the
// unit of work. On PostgreSQL the savepoint, the statement and its release travel in one round trip, and a
// retrieve reads its rows as the server sends them (a statement run while rows are still coming first
// reads the rest into memory). Batch work writes its rows with insertRows, not one statement per row. A
// read (SELECT INTO, retrieve, cursor) that finds the connection gone runs again at once on a new connection
// when its unit of work has written nothing; a unit of work that wrote fails whole until it is ended.
//
// Between the clerk's actions no connection of the program waits inside a transaction. A unit of work that
// has only read ends (COMMIT) as soon as its last statement is given back (Impl::endIdleRead; on SQLite the
// back-end's own endIdleRead likewise); the rows a list holds stay as read. A read that fails ends such a
// unit of work as one that succeeds (a ROLLBACK), and no later COMMIT tells its failure again. A unit of
// work stays open for the window's COMMIT or ROLLBACK once it has written, taken a series lock
// (lockSeries), read rows FOR UPDATE or FOR SHARE, chosen its isolation, or is inside an explicit
// transaction, a savepoint, an open cursor or answers sent ahead. A read left open (openRead) keeps its
// own connection only while it has rows left, and a transaction there only until the clerk pauses (see
// OpenRead). A server that ends a session (idle_session_timeout, idle_in_transaction_session_timeout, an
// administrator) is met as a lost connection: a connection ended while it was idle is found gone before
// the next statement is sent (PgBackend::connected) and opened again, so a read reads on a new session; a
// read whose connection went while it ran reads once more (Impl::mayReadAgain), unless it had waited for a
// lock; a unit of work that had written is told "正在进行的操作没有保存" once, a read that fails is told
// without those words, each with the server's own words in the details only (sql::sessionGoneText). A
// backup or a restore opens the connection again first (reopenIfGone). tests/sql/session_test.cpp checks each
// of these against the server's own pg_stat_activity.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace vt {

class Backend;  // one driver per database (SQLite, PostgreSQL)
class Cursor;
class Procedure;
class Transaction;
struct DbError;

namespace txn {
// The outcome setters of every statement (transaction_impl.h).
inline void setOk(Transaction& t, long code, long rows);
long failOutcome(Transaction& t, const DbError& err);
}  // namespace txn

// Where SELECT INTO and FETCH put a column: a typed script variable. A NULL column makes a Value null and
// leaves the plain C++ types at their initial value ("" / 0 / 1900-01-01).
using Into = std::variant<std::string*, bool*, int16_t*, int32_t*, int64_t*, float*, double*, Decimal*, Date*,
                          Time*, DateTime*, Value*>;
using Params = std::vector<Value>;
using Intos = std::vector<Into>;

// One column of the current row, as the driver holds it: no copy and no conversion. Text and Blob views
// stay valid until the next row is read.
struct Cell {
    enum class Kind : uint8_t { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    int64_t i = 0;
    double d = 0;
    std::string_view s;  // Text and Blob
};

// What the database reports of one result column, for the data-window engine.
struct ColumnInfo {
    std::string name;
    Type type = Type::String;  // from the declared type where known
    int length = 0;            // char(n)
    int scale = 0;             // decimal(p, s)
};

// Takes the rows of a result as the back-end reads them: the result columns once, before any row (also
// when there is none), then one call per row with its cells, valid during that call only.
class RowSink {
  public:
    virtual ~RowSink() = default;
    virtual void columns(const std::vector<ColumnInfo>& cols) {}
    // Where the back-end reads the next row's cells, `width` of them, before it hands them to row(); null
    // for the back-end's own.
    virtual Cell* rowSpace(size_t width) { return nullptr; }
    // False stops the read.
    virtual bool row(std::span<const Cell> cells) = 0;
    // After the last row of a read to its end, whether it ended or failed, before the read answers.
    virtual void end() {}
};

// Something whose state follows the unit of work it wrote in: a data window's update flags, which its
// Update resets at once but which come back when that unit of work rolls back. The transaction object tells
// each enlisted member once how the unit of work ended.
class UnitOfWorkMember {
  public:
    virtual ~UnitOfWorkMember() = default;
    // `committed` is true after a successful COMMIT; false after ROLLBACK, a COMMIT that rolled back or
    // failed, or the object going away with work pending.
    virtual void unitOfWorkEnded(bool committed) = 0;
};

class Transaction {
  public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Connection fields, as the scripts set and read them. DBParm may carry
    // "ConnectString='DSN=...;UID=...;PWD=...'"; Database holds the SQLite file, the postgresql:// address
    // or the ODBC data source name.
    std::string DBMS;
    std::string Database;
    std::string ServerName;
    std::string LogID;
    std::string LogPass;
    std::string DBParm;
    std::string Lock;
    std::string UserID;
    std::string DBPass;
    bool AutoCommit = false;

    // Outcome of the last statement. SQLCode is null only before the first statement.
    std::optional<long> SQLCode;
    long SQLDBCode = 0;
    std::string SQLErrText;
    long SQLNRows = 0;

    // The runtime's mark of a row changed meanwhile: the last statement was an UPDATE or DELETE whose
    // WHERE matched no row, run by execute() (SQLCode 100) or by a data window's update, which then fails
    // (failRowChanged). Where the WHERE states the row as the caller read it (its key, and the state or
    // the values it expects), another workstation changed or removed the row since: the one test of that
    // event, never the outcome's text. Every statement sets it anew.
    bool rowChanged() const { return rowChanged_; }
    // Fails the last write as one whose row changed: SQLCode -1, SQLDBCode 0, SQLErrText `report`,
    // SQLNRows 0 and rowChanged(). For a write above the SQL that expected its row (a data window's
    // update); the unit of work is left for the caller to mark (markUnitOfWorkFailed).
    void failRowChanged(std::string report);

    // CONNECT / DISCONNECT. The target is the DSN inside DBParm's ConnectString when there is one, else
    // Database, and it is read in this order:
    //   "postgresql://..." or "postgres://..."  PostgreSQL;
    //   "odbc:NAME"                               the ODBC data source NAME;
    //   a database file (odbcDataSourceName)      SQLite, creating the file when missing;
    //   any other name                            the ODBC data source of that name when DBParm's
    //                                             ConnectString gives it or unixODBC defines it, else a
    //                                             SQLite file of that name, created when missing.
    // UID and PWD of the ConnectString, else LogID and LogPass, log in to a server. The schema module
    // fills a new database. Returns SQLCode.
    long connect();
    long disconnect();
    bool connected() const;
    // Opens the connection again when it went (a server that ended the session while it was idle), as
    // the next statement would: for work that uses the connection without a statement of its own (a
    // backup, a restore). A unit of work that had written stays failed, as for a statement. Returns
    // SQLCode: 0 when a statement can run now, else -1 with the reason in SQLErrText.
    long reopenIfGone();

    // EXECUTE IMMEDIATE / dynamic SQL with bound arguments (INSERT, UPDATE, DELETE, DDL, transaction
    // statements such as "begin transaction name", "commit transaction", "rollback transaction name",
    // "SET TRANSACTION ISOLATION LEVEL ..."). Returns SQLCode. An isolation level set first in a unit of
    // work is the level of all of it. One set later (after a series lock taken first) reaches a server
    // that takes a level inside its transaction (the original server, through ODBC); the embedded
    // database is serializable throughout; PostgreSQL takes a level only before the first statement, and
    // the unit of work keeps its level there (the series lock taken first is what orders it).
    // Inside DeferredAnswers an INSERT, UPDATE or DELETE may go ahead of its answer; `Awaited` keeps one
    // whose row count the caller reads.
    enum class Answer { MayGoAhead, Awaited };
    long execute(std::string_view sql, const Params& params = {}, Answer answer = Answer::MayGoAhead);
    // Singleton SELECT ... INTO: the first row is copied into `into`; no row gives 100 and leaves every
    // variable as it was; more than one row gives -1 (the original server's answer) and copies nothing.
    long selectInto(std::string_view sql, const Params& params, const Intos& into);
    // Inserts many rows into `table`: `values` holds them row after row, one value per name of `columns`
    // (plain names). The back-end's quickest way (PostgreSQL: COPY, no statement to plan; others:
    // INSERTs of many rows each); for the unit of work it is one statement (its BEGIN, its savepoint, its
    // failure). Returns SQLCode; SQLNRows holds the rows inserted.
    long insertRows(std::string_view table, const std::vector<std::string>& columns,
                    const std::vector<Value>& values);
    // COMMIT and ROLLBACK statements. Each tells, once it has answered, what afterUnitOfWork kept. A
    // ROLLBACK the database refuses with the connection alive ends its session (a new connection takes
    // its place; the database undoes the work and lets go of its locks), answers -1 and tells the clerk
    // at once (setRefusedRollbackNotice), then what waited. Where no new connection opens, the
    // transaction stays there, holding what it wrote and locked: the unit of work keeps its marks, failed
    // (a later COMMIT rolls back), and what waits to be told waits for the ROLLBACK or COMMIT that ends it.
    long commit();
    // A ROLLBACK takes nothing to tell: what a refused action tells the clerk it tells as a box of one
    // button (MessageBox), which, asked while the unit of work holds writes or locks, waits by itself in
    // the queue of afterUnitOfWork (window/dialogs.h), the one way a box waits for the unit of work. A
    // refusal rolls back and then tells, so that what goes with its box (the focus put back on the field
    // at fault, a progress window closed) follows the ROLLBACK, and a failure told reads the outcome the
    // ROLLBACK keeps (the failure's code and text):
    //   tx.rollback();
    //   vt::MessageBox("提示", "...");
    long rollback();
    // COMMIT, except that where a statement sent ahead of its answer failed (DeferredAnswers), which the
    // server then skipped the COMMIT for, the unit of work stays open and failed, to be rolled back to a
    // savepoint taken before the failure or whole. Returns SQLCode.
    long commitOrKeep();

    // Cursors: DECLARE c CURSOR FOR <select>; OPEN; FETCH c INTO ...; CLOSE. Other statements may run on
    // the same transaction while a cursor is open.
    std::unique_ptr<Cursor> declareCursor(std::string_view select, const Params& params = {});

    // DECLARE p PROCEDURE FOR owner.name @a = :x, @b = :y OUTPUT; EXECUTE; FETCH; CLOSE. The call may
    // carry a group number ("name;1") and be led by "execute" (or a count and "execute", as a data
    // window's procedure source is written: "1 execute owner.name;0 @a = :a").
    std::unique_ptr<Procedure> declareProcedure(std::string_view call, const Params& params = {});
    // Runs the procedure of `call` (the form above; host variables take `params` in order of first use)
    // and hands its result set to `columns` (once, also when there is no row) and `row`; false from
    // `row` stops. On PostgreSQL the procedure is a function returning a table. Returns SQLCode: 0 with
    // rows, 100 without, -1 on failure (which fails the unit of work like any statement).
    long queryProcedure(std::string_view call, const Params& params,
                        const std::function<void(const std::vector<ColumnInfo>&)>& columns,
                        const std::function<bool(const std::vector<Value>&)>& row);

    // The server clock: getdate() in any statement reads it. Tests pin it; nullopt follows the real clock.
    void setServerClock(std::optional<DateTime> fixed);
    DateTime serverNow() const;

    // Plain-query access for the data-window engine: runs a SELECT and hands each row to `row` as values
    // typed by the result columns. Sets the outcome fields like any statement. Returns SQLCode.
    long query(std::string_view sql, const Params& params,
               const std::function<void(const std::vector<ColumnInfo>&)>& columns,
               const std::function<bool(const std::vector<Value>&)>& row);
    // The same as query() without building Values: each row reaches `row` as the driver's cells, one per
    // result column, to be converted by the caller with the column types `columns` received (they are
    // known once the first row is read, so `columns` runs before the first row, also when there is none).
    // The cells are valid only during the call. Returning false from `row` stops the read. Outcome fields,
    // the lazy BEGIN, the unit-of-work failure and the PostgreSQL savepoint are those of any statement.
    long queryCells(std::string_view sql, const Params& params,
                    const std::function<void(const std::vector<ColumnInfo>&)>& columns,
                    const std::function<bool(std::span<const Cell>)>& row);
    // The same with the rows handed to `sink` by the back-end's own loop: no call through a function
    // object per row.
    long queryCells(std::string_view sql, const Params& params, RowSink& sink);

    // A read left open between batches of rows, for a list that shows its first rows at once and reads
    // on as the clerk scrolls (a data window retrieving as needed). It runs on a connection of its own,
    // opened for it and closed when the read ends, so that the window's writes, COMMIT and ROLLBACK on
    // this object never run inside it, and it reads the database as it stood when it was opened, as a
    // read of every row at once would have. The outcome fields are set once, by openRead.
    // On the server a read the clerk leaves alone longer than openReadPause() holds no transaction: the
    // rows left are kept by the server for the read (its cursor is held past the COMMIT that ends the
    // transaction, and with it every lock and the snapshot the server's clean-up waits for), and the next
    // scroll reads on from them. Should its connection go meanwhile (the server ended the idle session),
    // the next scroll runs the select again on a new connection and reads on past the rows already
    // handed, in the select's order, as if the connection had stayed.
    class OpenRead {
      public:
        virtual ~OpenRead() = default;
        // Hands up to `rows` more rows to the sink the read was opened with; answers the rows handed, or
        // -1 when reading failed (`failure` says why; the rows handed before stay handed). The read ends
        // (done) at its last row, when the sink stops it or when it fails.
        virtual long more(long rows) = 0;
        virtual bool done() const = 0;
        virtual const std::string& failure() const = 0;
        virtual long failureCode() const = 0;
    };
    // Opens such a read of `sql` and hands its columns and first `firstRows` rows to `sink`, which must
    // outlive it. Null when this object reads nothing that way: not connected, a data source other than
    // the embedded database or the server, no other connection could be opened, or the open unit of work
    // holds writes that another connection would not see (the caller then reads with queryCells). With a
    // read, `code` is SQLCode (0 rows read, 100 none, -1 failed: a read that failed to start there is
    // done, its failure in the outcome fields, and is not read again).
    std::unique_ptr<OpenRead> openRead(std::string_view sql, const Params& params, RowSink& sink,
                                       long firstRows, long& code);
    // Reads every read left open to its end (its rows reach their sinks), so that no other connection of
    // this object holds the database: before the database is restored.
    void finishOpenReads();

    // Several selects read at the same time, for a window that fills many lists as it opens: each runs
    // to its end on a connection of its own (as a read left open does, and under the same conditions),
    // on a thread of its own, and readAtOnce answers when every one has ended. A sink is called on its
    // read's thread and must touch nothing but its own rows. Each read keeps its outcome, a failure too
    // (it is never read again in turn: the clerk waits one limit, not one per list); only a read that
    // got no connection of its own reads in turn here. takeOutcome makes an outcome this object's, as if
    // the read had just run here. False when this object reads nothing that
    // way or a statement is no single select; then nothing was read and no outcome changed.
    struct ReadAtOnce {
        std::string_view sql;
        Params params;
        RowSink* sink = nullptr;
        // The outcome: SQLCode (0 rows read, 100 none, -1 failed), SQLNRows, and on failure the
        // database's code and text.
        long code = 0;
        long rows = 0;
        long dbCode = 0;
        std::string error;
    };
    bool readAtOnce(std::span<ReadAtOnce> reads);
    void takeOutcome(const ReadAtOnce& read);
    // The key the last INSERT into a table with an identity column received.
    std::optional<int64_t> lastIdentity() const;
    // Runs an INSERT (as execute does) into a table whose identity column is `identityColumn` (a plain
    // name), for a caller that reads lastIdentity() next: where the back-end answers the new key with the
    // insert itself (PostgreSQL's RETURNING), reading it costs no second round trip.
    long executeInsert(std::string_view sql, const Params& params, std::string_view identityColumn);
    // How many "begin transaction" are open (the server's nesting count); 0 outside an explicit one.
    int openTransactions() const;

    // The driver, for the runtime's own modules that need more than the above (schema installation).
    Backend* backend() const;
    // Whether the database holds the table `table` where the connection looks for tables. Asked of the
    // database's own dictionary on the driver, so that it never fails the unit of work nor touches the
    // outcome fields; false when not connected or when the dictionary cannot be read.
    bool tableExists(std::string_view table) const;

    // Whether any statement failed since the last COMMIT or ROLLBACK.
    bool unitOfWorkFailed() const;
    // Whether the open unit of work holds work not yet ended: a statement other than a SELECT (or a
    // procedure) ran in it, also where its connection went since. A unit that has only read holds none.
    bool holdsUncommittedWork() const;
    // Whether the open unit of work holds what another workstation may be waiting for: it wrote, or took a
    // lock (a series lock, rows read FOR UPDATE or FOR SHARE) or chose its isolation, until its COMMIT or
    // ROLLBACK has answered. No box waits for a person while it does: a message box of one button asked
    // then waits in the queue of afterUnitOfWork, and a question asked then is a fault (window/dialogs.h).
    bool holdsWritesOrLocks() const;
    // Runs `tell` once the open unit of work holds no writes or locks any more: right after the COMMIT or
    // ROLLBACK that ends it, its outcome fields set, or at once when it holds none. Several run in the
    // order given. For what a refusal found deep inside an action tells the clerk (a row changed
    // meanwhile, a control's failed save), so that its box shows once the caller's COMMIT or ROLLBACK has
    // let go of what another desk may need; the object going away drops what is left untold. One queue
    // holds these and the report held (holdReport).
    void afterUnitOfWork(std::function<void()> tell);
    // Marks the unit of work failed as a failed statement does, for work that fails above the SQL (a
    // data-window update whose row no longer matches): the next COMMIT rolls back and reports `dbCode` and
    // `text` with SQLCode -1; ROLLBACK clears the mark. The first failure of a unit of work is the one
    // reported. Outside a transaction (AutoCommit on, no "begin transaction") there is nothing to mark.
    // The outcome fields are left as they are.
    void markUnitOfWorkFailed(long dbCode, std::string text);

    // Locks the document series `series` (any text naming it) until the unit of work ends, so that a
    // second workstation taking a number of the same series waits until this one has committed or rolled
    // back: PostgreSQL takes a transaction-scoped advisory lock on the name, SQLite the database's write
    // lock; an ODBC data source takes none (its unique index and the caller's retry stand in). Starts the
    // unit of work as any statement does; outside one (AutoCommit on) the lock ends at once. Returns
    // SQLCode; a lock not had within the busy timeout fails the unit of work like a failed statement.
    long lockSeries(std::string_view series);

    // The unit of work's failure mark, to be put back after a failed statement that the caller handled
    // on its own (a document number another workstation stored first, saved again under the next one).
    struct FailureMark {
        bool failed = false;
        long dbCode = 0;
        std::string text;
    };
    FailureMark failureMark() const;
    void restoreFailureMark(FailureMark mark);

    // A savepoint of the open unit of work (started as any statement starts it), to undo one attempt of a
    // larger action: rollbackToSavepoint undoes every statement since `name`, and the data windows that
    // enlisted since get their update flags back as at a ROLLBACK; the unit of work stays open and its
    // failure mark is left as it is. `name` is the program's own (letters, digits, "_"). Returns SQLCode.
    long savepoint(std::string_view name);
    long rollbackToSavepoint(std::string_view name);
    long releaseSavepoint(std::string_view name);

    // Answers read later. While a DeferredAnswers lives, on a back-end that can send statements ahead of
    // their answers (PostgreSQL), an INSERT, UPDATE or DELETE run by execute() or a data window's update,
    // the series lock and a savepoint go out without waiting for the server: they report success at once
    // (SQLNRows 0) and their answers are read with the next statement that waits for one (a SELECT, the
    // release of a savepoint, the COMMIT), in the same round trip. A failure among them is reported by
    // that statement, with the failed one's code and text, and the server skips everything after it: the
    // unit of work stays failed until ROLLBACK or a rollback to a savepoint taken before the failure.
    // Statements inside the scope run without a savepoint of their own. For an action that gives up at
    // its first failure and reads no row count of its writes; elsewhere (SQLite) statements run and
    // answer one by one as always. Data windows updated inside the scope must outlive it.
    class DeferredAnswers {
      public:
        explicit DeferredAnswers(Transaction& tx);
        // Reads the answers still outstanding: a failure among them fails the unit of work.
        ~DeferredAnswers();
        DeferredAnswers(const DeferredAnswers&) = delete;
        DeferredAnswers& operator=(const DeferredAnswers&) = delete;

      private:
        Transaction& tx_;
    };
    // Whether the last execute() went ahead of its answer.
    bool answerDeferred() const;
    // What to do, besides failing, when the answer of the last statement (one that went ahead) tells a
    // failure: called with its code and text once the statement that read the answer has failed.
    void whenAheadFails(std::function<void(long dbCode, const std::string& text)> failed);

    // Reports of failed updates held back while an action may still answer the failure on its own: held
    // through ReportHold (sql/report_hold.h), the one way, which says what a hold does and builds on
    // holdReports and endReportHold. A data window's database error report asks whether reports are held
    // and is then kept held (holdReport), else queued (afterUnitOfWork).
    void holdReports();
    void endReportHold(bool show);
    bool reportsHeld() const;
    void holdReport(std::function<void()> report);

    // For tests: asked before every INSERT, UPDATE or DELETE with its text; a non-zero answer fails the
    // statement with that database code (as the server would, 2627 a duplicate key) without running it.
    using WriteFault = std::function<long(std::string_view sql)>;
    void setWriteFault(WriteFault fault);
    // For tests: asked before every ROLLBACK of the unit of work that reaches the database; a non-zero
    // answer refuses it with that database code, the connection alive, as a server that refuses the
    // statement would (see rollback for what follows).
    using RollbackFault = std::function<long()>;
    void setRollbackFault(RollbackFault fault);
    // For tests: told, in the order they are sent, the text of every statement (read or write) and
    // "lock series NAME" for every lockSeries, so that a test can see what a rule reads before its locks.
    using StatementWatch = std::function<void(std::string_view text)>;
    void setStatementWatch(StatementWatch watch);

    // Whether a statement run now belongs to a unit of work that a later COMMIT or ROLLBACK ends (connected
    // with AutoCommit off, inside "begin transaction", or while the database holds a transaction open).
    // With AutoCommit on and none of these, each statement ends its own.
    bool inUnitOfWork() const;
    // Remembers `member` until the open unit of work ends, then tells it how (see UnitOfWorkMember). A
    // member enlisted twice is told once; one destroyed before the end is skipped. Outside a unit of work
    // nothing is remembered.
    void enlist(std::weak_ptr<UnitOfWorkMember> member);

    // The connection's state, defined where the object is implemented.
    struct Impl;

  private:
    long commitUnit(bool keepAfterAheadFailure);
    // Runs what afterUnitOfWork kept, once the unit of work has let go; answers `code`.
    long toldAfter(long code);
    long rollbackUnit();
    long executeReturning(std::string_view sql, const Params& params, std::string_view returning,
                          bool mayGoAhead);
    friend class Cursor;
    friend class Procedure;
    friend class TxCursor;
    friend class TxProcedure;
    friend void txn::setOk(Transaction& t, long code, long rows);
    friend long txn::failOutcome(Transaction& t, const DbError& err);
    std::unique_ptr<Impl> impl_;
    bool rowChanged_ = false;
};

class Cursor {
  public:
    virtual ~Cursor() = default;
    virtual long open() = 0;                    // OPEN: runs the query
    virtual long fetch(const Intos& into) = 0;  // FETCH INTO: 0, 100 after the last row, -1 on error
    virtual long close() = 0;                   // CLOSE
};

class Procedure {
  public:
    virtual ~Procedure() = default;
    virtual long execute() = 0;                 // EXECUTE
    virtual long fetch(const Intos& into) = 0;  // FETCH: the return value, then the OUTPUT parameters
    virtual long close() = 0;
};

// A connection text (address, DBParm, server or database name, error text) with its passwords shown as
// "***": the password of "scheme://user:password@host" (which may hold "/", blanks and "@") and the value
// of every pwd or password item (any case, blanks allowed around "="): a quoted or an ODBC {braced} value
// whole, a bare value up to ; & a blank or a quote that closes the text around it. For every message, log
// or dump that names a connection.
std::string maskPasswords(std::string text);

// The global transaction object of the scripts.
Transaction& sqlca();

// Called when the database makes a statement wait for a lock that another connection holds (a second
// workstation writing the SQLite file), once as the wait begins; the program shows the busy cursor. Only
// statements on the thread that set the hook tell it. Null (the default) tells nobody.
void setDatabaseWaitHook(std::function<void()> hook);

// Shows the clerk that the database refused a ROLLBACK (the connection alive) and that the program ended
// the session so that the database undid the work (sql::refusedRollbackText): told at once, once the
// unit of work holds nothing, before what waited for it. The program shows a message box; null (the
// default) tells nobody.
void setRefusedRollbackNotice(std::function<void(const std::string& text)> notice);
namespace sql {
void tellRefusedRollback(const std::string& text);
}

// How long a statement waits for a lock another connection holds before it gives up with the busy report
// (SQLDBCode 1222, "数据库正忙!"): ten seconds unless set (tests shorten it). The embedded database reads it
// at every wait; the server takes it as its lock_timeout when a connection opens.
void setLockWaitLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds lockWaitLimit();

// How long a read left open (Transaction::OpenRead) may wait for the clerk's next scroll inside a
// transaction of the server: thirty seconds unless set (tests shorten it). Past it the read lets go of
// its transaction and keeps its place (see OpenRead).
void setOpenReadPause(std::chrono::milliseconds pause);
std::chrono::milliseconds openReadPause();

// The ODBC data source that a connect target names, or "" when it names a database file or a server
// address: "odbc:NAME" names NAME; a bare name (no path separator, no database file extension, no existing
// file) names itself when `explicitSource` (it came from a ConnectString) or when unixODBC defines a data
// source of that name (any case). The host uses it to leave such a name as it is instead of making it a
// path.
std::string odbcDataSourceName(std::string_view target, bool explicitSource = false);

// A stored procedure of the SQLite back-end: a C++ function registered by name (matched without case and
// without owner). `args` are the declared parameters in order; the function writes OUTPUT parameters into
// them and returns the procedure's return value. On PostgreSQL a procedure is a server function instead.
using ProcFn = std::function<long(Transaction&, std::vector<Value>& args)>;
void registerProcedure(std::string name, ProcFn fn);

// A procedure of the program itself, which runs in the program on every back-end (on PostgreSQL before any
// function of the database is looked for): the program's own maintenance procedures.
void registerProgramProcedure(std::string name, ProcFn fn);

// The rows a procedure answers besides its return value (a data window's stored-procedure source).
struct ResultSet {
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Value>> rows;
};
// A SQLite procedure that answers a result set: it fills `rows` besides doing what a ProcFn does. A
// procedure registered with registerProcedure answers no rows.
using ResultProcFn = std::function<long(Transaction&, std::vector<Value>& args, ResultSet& rows)>;
void registerResultProcedure(std::string name, ResultProcFn fn);

// A procedure whose body is one parameterised SELECT in the dialect the runtime translates: a call of
// `name` (any owner, any group number) runs `select` on every back-end, its distinct host variables in
// order of first use taking the call's arguments in order, and answers the SELECT's rows as its result
// set. A failing SELECT fails the call like any statement. A later registration of the name replaces it.
void registerSelectProcedure(std::string name, std::string select);

}  // namespace vt
