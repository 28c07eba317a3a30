// The inside of the transaction object, shared by the files that implement it: its state
// (Transaction::Impl), the unit of work and its queue, the statement lent to one execution, the cursor, and
// the helpers that set the outcome fields. A statement from a window to its box: transaction.cpp (connect,
// the statement runner of execute, SELECT INTO and the reads, the outcome fields, the clock) through
// statement_cache.cpp (translated once, prepared once per connection) and reconnect.cpp (a connection that
// went, opened again), into unit_of_work.cpp (the unit's core, top to bottom: begin, the statements' marks,
// COMMIT or ROLLBACK, then the queue of what is told), which savepoints.cpp and deferred_answers.cpp
// (answers sent ahead, the tests' faults) serve; open_reads.cpp (reads left open on a connection of their
// own, and reads run at once), procedures.cpp (cursors and procedures), connect_text.cpp (the connect string
// and the masking of passwords).
#pragma once

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sql/backend.h"
#include "sql/dialect.h"
#include "sql/error_text.h"
#include "sql/open_reads.h"
#include "sql/transaction.h"
#include "text/details.h"
#include "text/invariant.h"
#include "text/text.h"

namespace vt {
namespace txn {

constexpr size_t kCacheLimit = 512;  // prepared statements kept per connection

// A name of a table, column or procedure that goes into a statement as it is: letters, digits, "_" and any
// non-ASCII character (the schema's Chinese names), not led by a digit.
bool plainIdentifier(std::string_view s);
// The local clock to the second: the server clock of an embedded database when nothing pins it.
DateTime localNow();
// Reads the value of `key` inside "ConnectString='DSN=...;UID=...;PWD=...'" (keys without case).
std::string connectStringValue(std::string_view dbparm, std::string_view key);
// Whether a T-SQL text holds more than one statement (every back-end refuses such a text).
bool severalStatements(std::string_view sql);
// Whether a SELECT locks the rows it reads for the rest of its unit of work (FOR UPDATE, FOR SHARE and
// their kin, as the server reads them).
bool locksRows(std::string_view sql);

// One statement text: its translation and, once prepared, the back-end statement.
struct CachedStatement {
    sql::Translation tr;
    std::unique_ptr<Statement> st;
    bool inUse = false;
    bool byColumns = false;  // translated with what the database declares of its columns
};

// The unit of work: the statements run since its transaction began and what they leave it holding, the
// failure its COMMIT reports, and what is told when it ends. Its steps are in unit_of_work.cpp.
struct UnitOfWork {
    int trancount = 0;   // "begin transaction" statements not yet committed
    int statements = 0;  // statements run since the transaction began
    bool wrote = false;  // a statement that may have written ran since the transaction began
    // The unit of work holds something a later statement of it relies on, though it wrote nothing: a
    // series lock, rows read FOR UPDATE or FOR SHARE, an isolation level chosen for it.
    bool holds = false;
    // The first failure since the last COMMIT or ROLLBACK, which the COMMIT reports.
    bool failed = false;
    // Every failure of the unit of work so far was a read's, and it had written nothing before: the unit
    // ends with it (Impl::endIdleRead).
    bool failedReading = false;
    long failedDbCode = 0;
    std::string failedText;
    std::vector<std::weak_ptr<UnitOfWorkMember>> members;    // told when the unit of work ends
    std::vector<std::pair<std::string, size_t>> savepoints;  // open savepoints, with members.size() then

    // A transaction begins on the database: nothing has run in it yet.
    void begin();
    // The unit of work ends, or its transaction went with the connection: the nesting goes too. What it
    // failed with is told or dropped by the caller.
    void reset();
    // Fails the unit of work; the first failure is the one its COMMIT reports.
    void fail(long dbCode, std::string text);
    void forgetFailure();
    // Whether it has done nothing a ROLLBACK would lose: no write, nothing held, no explicit transaction.
    bool onlyRead() const { return !wrote && !holds && trancount == 0; }
    // Tells every enlisted member that is still alive how the unit of work ended, once.
    void settle(bool committed);
};

// What is told once the unit of work has let go of its writes and locks (afterUnitOfWork), in the order
// given: the one queue of the transaction object. A report held (ReportHold) waits there in its place, the
// latest replacing any earlier one, until its hold ends, whatever ends the unit of work meanwhile.
class AfterWork {
  public:
    void add(std::function<void()> tell) { queue_.push_back({std::move(tell), false}); }
    // Told before everything that waits.
    void addFirst(std::function<void()> tell) { queue_.insert(queue_.begin(), {std::move(tell), false}); }
    void holdReport(std::function<void()> report);
    void hold() { ++holds_; }
    bool holding() const { return holds_ > 0; }
    // Ends one hold. At the outermost the report held is let go: to be told in its place (show) or dropped.
    void endHold(bool show);
    // Whether something waits that is not held.
    bool due() const;
    // Takes what is due, in order; a report still held stays.
    std::vector<std::function<void()>> takeDue();
    void clear() { queue_.clear(); }

  private:
    struct Told {
        std::function<void()> tell;
        bool held = false;
    };
    std::vector<Told> queue_;
    int holds_ = 0;
};

}  // namespace txn

using namespace txn;

class TxCursor;
class TxOpenRead;

// The state of one transaction object, in the order a statement meets it: the connection (opened again
// after the server let it go: reconnect.cpp), the statements prepared on it (statement_cache.cpp), the unit
// of work they run in and what is told when it ends (unit_of_work.cpp, savepoints.cpp), the reads left
// open on connections of their own (open_reads.cpp), the answers sent ahead (deferred_answers.cpp) and the
// hooks of the tests.
struct Transaction::Impl {
    // The connection, and how it is opened again after the server let it go.
    std::unique_ptr<Backend> backend;
    // Opens the connection again with what CONNECT used (a server connection only).
    std::function<std::unique_ptr<Backend>(DbError&)> reopen;
    std::optional<DateTime> clock;
    bool lost = false;      // the connection went: the next statement outside a unit of work reconnects
    bool lostWork = false;  // it went while the unit of work held work: nothing runs until COMMIT/ROLLBACK
    bool readingAgain = false;  // a read that met a lost connection runs once more (readAgain)

    // Whether a statement can run now. A connection that went is opened again first, unless the unit of
    // work it held had written: that one is reported failed until COMMIT or ROLLBACK ends it, and never
    // goes on half-way on the new connection.
    bool ready(DbError& err);
    // A ROLLBACK the database refused with the connection alive: the session is ended in its place (a
    // new connection opened, the old one closed, whose database undoes what it held and lets go of its
    // locks). False, and nothing changed, when no new connection opens.
    bool endRefusedSession(DbError& err);
    // Puts `fresh` in the place of the connection: the old one's cursors, statements and idle reads go.
    void takeConnection(std::unique_ptr<Backend> fresh);
    // A read whose statement found the connection gone runs once more on a new connection when the unit
    // of work it belongs to holds nothing the new connection would lack: nothing written, no explicit
    // transaction, no failure before it, no answer still to come. A read that had waited for a lock
    // before the server ended its session is told at once instead: it would wait its limit once more.
    // Answers whether it may; the caller then lets go of its statement and runs the read again through
    // readAgain().
    bool mayReadAgain(const DbError& err) const;
    struct Lease;
    long readAgain(Lease& lease, const std::function<long()>& read);

    // The statements: prepared ones kept per text, those lent out, the open cursors (closed when the
    // connection goes), and what the last one left.
    std::unordered_map<std::string, std::unique_ptr<CachedStatement>> cache;
    int leases = 0;  // statements lent and not yet given back (a row callback may run another)
    std::vector<TxCursor*> cursors;
    bool lastWasInsert = false;
    std::optional<int64_t> insertedKey;  // the key the last INSERT answered itself (RETURNING)
    // What the database declares of its columns, read once per connection from its own dictionary for a
    // statement that sorts (on a server: see sql::ColumnNullability); `indexedTable` for a CREATE INDEX.
    std::optional<sql::ColumnNullability> columns;
    sql::ColumnNullability indexedTable;

    // A statement lent to one execution. A statement still in use (an open cursor over the same text)
    // lends a fresh one that is not kept.
    struct Lease {
        CachedStatement* entry = nullptr;
        std::unique_ptr<CachedStatement> own;
        Impl* impl = nullptr;
        Lease() = default;
        Lease(Lease&& o) noexcept : entry(o.entry), own(std::move(o.own)), impl(o.impl) { o.entry = nullptr; }
        Lease& operator=(Lease&& o) noexcept {
            release();
            entry = o.entry;
            own = std::move(o.own);
            impl = o.impl;
            o.entry = nullptr;
            return *this;
        }
        ~Lease() { release(); }
        // Gives the statement back; the last one given back ends a unit of work that only read.
        void release();
        CachedStatement* operator->() const { return entry; }
    };
    // Translates (once per text) and prepares (once per connection). Returns false with `err` filled.
    // `returning` names a column whose value the statement answers as its row (an INSERT's new key).
    bool acquire(std::string_view text, Lease& lease, DbError& err, std::string_view returning = {});
    // What the database declares of the columns `text` reads; null where it does not matter or cannot be
    // read. A statement that changes tables forgets it (forgetColumns).
    const sql::ColumnNullability* columnsFor(std::string_view text);
    bool readColumns(const std::string& where, const Params& params, sql::ColumnNullability& out);
    void forgetColumns();
    static void forgetCursor(TxCursor* c);

    // The unit of work the statements run in, and what is told once it has let go.
    UnitOfWork work;
    AfterWork after;
    // How the next statement runs: a lazy BEGIN when one is due, a savepoint whenever it runs inside one.
    // Inside DeferredAnswers no savepoint: the action gives up at the first failure.
    RunMode mode(bool autoCommit) const;
    // The mode of a statement that answers no rows: ahead of its answer where it may go.
    RunMode modeAhead(bool autoCommit);
    // A statement ran in mode `m` (`e`: the statement, whose rows it may lock).
    void ranStatement(const RunMode& m);
    void ranStatement(const RunMode& m, const CachedStatement& e);
    // Ends a unit of work that has only read, once its last statement is given back.
    void endIdleRead();

    // The reads left open (openRead), each on its own connection, and the idle connection of the last one
    // to end.
    OpenReads reads;

    // Statements sent ahead of their answers (DeferredAnswers).
    int answersAhead = 0;  // DeferredAnswers alive
    bool lastAhead = false;
    // What to do when the answer of a statement sent ahead tells a failure, by its place among them.
    std::vector<std::function<void(long, const std::string&)>> aheadReports;
    // A statement goes ahead of its answer: the places start again once the answers were read.
    void goesAhead();
    // Tells the statement sent ahead whose answer `err` is of its failure.
    void reportAhead(const DbError& err);

    // What a test watches or breaks.
    WriteFault writeFault;
    RollbackFault rollbackFault;
    StatementWatch statementWatch;
};

namespace txn {

inline void setOk(Transaction& t, long code, long rows) {
    t.SQLCode = code;
    t.SQLDBCode = 0;
    if (!t.SQLErrText.empty()) t.SQLErrText.clear();
    t.SQLNRows = rows;
    t.rowChanged_ = false;
}
// A failure that is no statement's: the outcome fields alone.
long failOutcome(Transaction& t, const DbError& err);
// Records a failed statement: the outcome fields, and for a statement inside a transaction the failure
// that the next COMMIT reports. A lost transaction or connection also resets the nesting count.
long failStatement(Transaction& t, Transaction::Impl& impl, const DbError& err, bool inTransaction);
// Records a failed read as failStatement does; a unit of work that had written nothing and failed only in
// reads ends with it once its statement is given back (Impl::endIdleRead).
long failRead(Transaction& t, Transaction::Impl& impl, const DbError& err, bool inTransaction);
// A statement that could not start: not connected, or on a connection that went (which fails the unit of
// work like any failed statement).
long failUnready(Transaction& t, Transaction::Impl& impl, const DbError& err);

// Steps a statement that ran onto its first row, then hands its columns to `sink`: the first row comes
// before the columns, for an expression column takes the type of what it holds. Answers whether it stands
// on a row; a step that failed (`err` filled) hands no columns.
bool toFirstRow(Statement& st, RowSink& sink, DbError& err);
// Hands `sink` the columns, then every row, of a statement that ran, and tells it the end; answers the rows
// handed, `err` filled when reading failed.
long readAllRows(Statement& st, RowSink& sink, DbError& err);

// What startRead answers when the statement runs: the caller reads its rows.
inline constexpr long kStarted = LONG_MIN;
// The statement runner of every read (SELECT INTO, the reads of rows, a cursor's OPEN): the connection made
// ready (opened again after a lost one), the statement of `sql` lent into `lease` and started in the unit of
// work's mode `m` (`stream`: its rows are read once, in order, as the server sends them). Answers kStarted;
// otherwise the code the read answers: a failure recorded as any statement's, what `noStatement` answers
// for a text that prepares no statement (a transaction statement), and a read that found the connection
// gone run once more on a new one through `again`, before any of its rows was handed on.
long startRead(Transaction& t, Transaction::Impl& impl, std::string_view sql, const Params& params,
               bool stream, Transaction::Impl::Lease& lease, RunMode& m,
               const std::function<long()>& noStatement, const std::function<long()>& again);

}  // namespace txn

// ---------------------------------------------------------------------------------------------------------
// Cursors

class TxCursor final : public Cursor {
  public:
    TxCursor(Transaction* t, std::string sql, Params params)
        : t_(t), sql_(std::move(sql)), params_(std::move(params)) {}
    ~TxCursor() override { detach(); }

    long open() override;
    long fetch(const Intos& into) override;
    long close() override {
        if (!t_) return -1;
        detach();
        setOk(*t_, 0, 0);
        return 0;
    }

    // The connection is going: drop the statement (and, when the object itself goes, the object).
    void forget(bool objectGone) {
        lease_.release();
        columns_ = nullptr;
        open_ = false;
        if (objectGone) t_ = nullptr;
    }

  private:
    void detach();
    long fail(const DbError& err);

    Transaction* t_;
    std::string sql_;
    Params params_;
    Transaction::Impl::Lease lease_;
    const std::vector<ColumnInfo>* columns_ = nullptr;
    bool open_ = false;

    friend class Transaction;
};

}  // namespace vt
