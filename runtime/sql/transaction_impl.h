// The inside of the transaction object, shared by the files that implement it: the connection's state
// (Transaction::Impl) with its statement cache and its unit of work, the statement lent to one execution,
// the cursor, and the helpers that set the outcome fields. The files: transaction.cpp (connect, the
// statement runner of execute, SELECT INTO and the reads, the clock), unit_of_work.cpp (COMMIT, ROLLBACK,
// savepoints, what is told once the unit of work ends), deferred_answers.cpp (answers sent ahead, held
// reports, write faults), open_reads.cpp (reads left open on a connection of their own and their idle
// connection, and reads run at once), procedures.cpp (cursors and procedures), connect_text.cpp (the connect
// string and the masking of passwords).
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
// failure its COMMIT reports, and what is told when it ends.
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
    void begin() {
        statements = 0;
        wrote = false;
        holds = false;
    }
    // The unit of work ends, or its transaction went with the connection: the nesting goes too. What it
    // failed with is told or dropped by the caller.
    void reset() {
        trancount = 0;
        begin();
    }
    // Fails the unit of work; the first failure is the one its COMMIT reports.
    void fail(long dbCode, std::string text) {
        if (!failed) {
            failedDbCode = dbCode;
            failedText = std::move(text);
        }
        failed = true;
        failedReading = false;
    }
    void forgetFailure() {
        failed = failedReading = false;
        failedDbCode = 0;
        failedText.clear();
    }
    // Whether it has done nothing a ROLLBACK would lose: no write, nothing held, no explicit transaction.
    bool onlyRead() const { return !wrote && !holds && trancount == 0; }

    // Tells every enlisted member that is still alive how the unit of work ended, once.
    void settle(bool committed) {
        savepoints.clear();
        std::vector<std::weak_ptr<UnitOfWorkMember>> ended;
        ended.swap(members);
        for (const auto& m : ended)
            if (auto member = m.lock()) member->unitOfWorkEnded(committed);
    }
};

}  // namespace txn

using namespace txn;

class TxCursor;
class TxOpenRead;

struct Transaction::Impl {
    // The connection, and how it is opened again after the server let it go.
    std::unique_ptr<Backend> backend;
    // Opens the connection again with what CONNECT used (a server connection only).
    std::function<std::unique_ptr<Backend>(DbError&)> reopen;
    std::optional<DateTime> clock;
    bool lost = false;      // the connection went: the next statement outside a unit of work reconnects
    bool lostWork = false;  // it went while the unit of work held work: nothing runs until COMMIT/ROLLBACK

    // The statements: prepared ones kept per text, those lent out, the open cursors (closed when the
    // connection goes), and what the last one left.
    std::unordered_map<std::string, std::unique_ptr<CachedStatement>> cache;
    int leases = 0;  // statements lent and not yet given back (a row callback may run another)
    std::vector<TxCursor*> cursors;
    bool lastWasInsert = false;
    std::optional<int64_t> insertedKey;  // the key the last INSERT answered itself (RETURNING)
    bool readingAgain = false;           // a read that met a lost connection runs once more (readAgain)

    UnitOfWork work;

    // The reads left open (openRead), each on its own connection, and the idle connection of the last one
    // to end.
    OpenReads reads;

    // Statements sent ahead of their answers (DeferredAnswers) and the reports of failures held back.
    int answersAhead = 0;  // DeferredAnswers alive
    bool lastAhead = false;
    // What to do when the answer of a statement sent ahead tells a failure, by its place among them.
    std::vector<std::function<void(long, const std::string&)>> aheadReports;
    int reportHolds = 0;
    // What is told once the unit of work has let go of its writes and locks (afterUnitOfWork), in the
    // order given; a report held (holdReport) waits there too until its hold ends, whatever ends the unit.
    struct Told {
        std::function<void()> tell;
        bool held = false;
    };
    std::vector<Told> told;

    // What a test watches or breaks.
    WriteFault writeFault;
    RollbackFault rollbackFault;
    StatementWatch statementWatch;

    // A statement goes ahead of its answer: the places start again once the answers were read.
    void goesAhead() {
        if (backend->sentAhead() == 0) aheadReports.clear();
        lastAhead = true;
    }
    // Tells the statement sent ahead whose answer `err` is of its failure.
    void reportAhead(const DbError& err) {
        if (err.ahead < 0 || static_cast<size_t>(err.ahead) >= aheadReports.size()) return;
        auto report = std::move(aheadReports[static_cast<size_t>(err.ahead)]);
        aheadReports.clear();
        if (report) report(err.dbCode, err.text);
    }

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
        void release() {
            if (!entry) return;
            if (entry->st) entry->st->reset();
            if (!own) entry->inUse = false;
            entry = nullptr;
            own.reset();
            if (impl && --impl->leases == 0) impl->endIdleRead();
        }
        CachedStatement* operator->() const { return entry; }
    };

    // Translates (once per text) and prepares (once per connection). Returns false with `err` filled.
    // `returning` names a column whose value the statement answers as its row (an INSERT's new key).
    bool acquire(std::string_view text, Lease& lease, DbError& err, std::string_view returning = {}) {
        if (statementWatch) statementWatch(text);
        lease.release();
        lease.impl = this;
        std::string key(text);
        if (!returning.empty()) key.append(1, '\0').append(returning);
        auto it = cache.find(key);
        if (it != cache.end() && !it->second->inUse) {
            lease.entry = it->second.get();
            lease.entry->inUse = true;
            ++leases;
            return true;
        }
        auto fresh = std::make_unique<CachedStatement>();
        if (it != cache.end()) {
            fresh->tr = it->second->tr;
        } else {
            const sql::ColumnNullability* columns = columnsFor(text);
            fresh->byColumns = columns != nullptr;
            fresh->tr = sql::translate(text, backend->dialect(), columns);
            if (!returning.empty() && fresh->tr.error.empty())
                fresh->tr.sql += " RETURNING " + std::string(returning);
        }
        if (!fresh->tr.error.empty()) {
            err.dbCode = 102;
            err.text = fresh->tr.error;
            return false;
        }
        if (it == cache.end() && severalStatements(text)) {
            err.dbCode = 102;
            err.text = "several statements in one text: run each statement on its own";
            return false;
        }
        bool control = fresh->tr.kind == sql::StatementKind::BeginTransaction ||
                       fresh->tr.kind == sql::StatementKind::CommitTransaction ||
                       fresh->tr.kind == sql::StatementKind::RollbackTransaction ||
                       fresh->tr.kind == sql::StatementKind::SetIsolation;
        if (!control) {
            fresh->st = backend->prepare(fresh->tr.sql, err);
            if (!fresh->st) return false;
        }
        fresh->inUse = true;
        ++leases;
        if (it != cache.end()) {  // the cached one is busy: this one lives for this execution only
            lease.own = std::move(fresh);
            lease.entry = lease.own.get();
            return true;
        }
        if (cache.size() >= kCacheLimit) {
            for (auto i = cache.begin(); i != cache.end();)
                i = i->second->inUse ? std::next(i) : cache.erase(i);
        }
        lease.entry = fresh.get();
        cache.emplace(std::move(key), std::move(fresh));
        return true;
    }

    // What the database declares of its columns, read once per connection from its own dictionary for a
    // statement that sorts (on a server: see sql::ColumnNullability); null where it does not matter or
    // cannot be read. A statement that changes tables forgets it (forgetColumns). A CREATE INDEX reads
    // the columns of its own table only: an install lays a table, its indexes, the next table, ...
    std::optional<sql::ColumnNullability> columns;
    sql::ColumnNullability indexedTable;
    const sql::ColumnNullability* columnsFor(std::string_view text) {
        if (backend->dialect() != sql::Dialect::PostgreSQL) return nullptr;
        const std::string low = Lower(text);
        const size_t index = low.find(" index ");
        if (low.rfind("create", 0) == 0 && index != std::string::npos) {
            // create [unique] index name on table (keys)
            const size_t on = low.find(" on ", index), paren = low.find('(', index);
            if (on == std::string::npos || paren == std::string::npos || paren < on) return nullptr;
            std::string table = std::string(Trim(std::string_view(low).substr(on + 4, paren - on - 4)));
            if (const size_t dot = table.rfind('.'); dot != std::string::npos) table = table.substr(dot + 1);
            if (table.size() >= 2 && (table.front() == '"' || table.front() == '['))
                table = table.substr(1, table.size() - 2);
            indexedTable.clear();
            if (!readColumns(" and lower(c.relname) = $1", {Value(table)}, indexedTable)) return nullptr;
            return &indexedTable;
        }
        if (low.find("order") == std::string::npos) return nullptr;
        if (columns) return &*columns;
        sql::ColumnNullability read;
        if (!readColumns("", {}, read)) return nullptr;
        columns = std::move(read);
        return &*columns;
    }
    // The columns of the visible tables (those `where` narrows them to) with whether each is NOT NULL.
    bool readColumns(const std::string& where, const Params& params, sql::ColumnNullability& out) {
        static constexpr const char* kColumns =
            "select c.relname, a.attname, a.attnotnull::int from pg_catalog.pg_attribute a "
            "join pg_catalog.pg_class c on c.oid = a.attrelid where a.attnum > 0 and not a.attisdropped "
            "and c.relkind in ('r', 'p', 'v', 'm', 'f') and pg_catalog.pg_table_is_visible(c.oid)";
        DbError err;
        std::unique_ptr<Statement> st = backend->prepare(kColumns + where, err);
        if (!st) return false;
        RunMode m;
        m.savepoint = backend->inTransaction();
        if (!st->run(params, static_cast<int>(params.size()), m, err)) return false;
        while (st->next(err)) {
            const Cell flag = st->cell(2);
            const bool notNull = flag.kind == Cell::Kind::Integer ? flag.i != 0 : flag.s == "1";
            out[Lower(st->cell(0).s)][Lower(st->cell(1).s)] = notNull;
        }
        st->reset();
        return err.dbCode == 0;
    }
    // A statement changed tables: what was read of their columns, and what was translated by it, goes.
    void forgetColumns() {
        if (!columns) return;
        columns.reset();
        for (auto i = cache.begin(); i != cache.end();)
            i = i->second->byColumns && !i->second->inUse ? cache.erase(i) : std::next(i);
    }

    // How the next statement runs: a lazy BEGIN when one is due, a savepoint whenever it runs inside one.
    // Inside DeferredAnswers no savepoint: the action gives up at the first failure.
    RunMode mode(bool autoCommit) const {
        RunMode m;
        bool inTxn = backend->inTransaction();
        m.begin = !inTxn && (!autoCommit || work.trancount > 0);
        m.savepoint = inTxn || m.begin;
        if (m.savepoint && answersAhead > 0 && backend->sendsAhead())
            m.savepoint = false, m.keepFailed = true;
        return m;
    }
    // The mode of a statement that answers no rows: ahead of its answer where it may go.
    RunMode modeAhead(bool autoCommit) {
        RunMode m = mode(autoCommit);
        m.ahead = m.keepFailed;
        if (m.ahead) goesAhead();
        return m;
    }

    void ranStatement(const RunMode& m) {
        if (m.begin) work.begin();
        ++work.statements;
    }
    void ranStatement(const RunMode& m, const CachedStatement& e) {
        ranStatement(m);
        if (e.tr.kind == sql::StatementKind::Select && locksRows(e.tr.sql)) work.holds = true;
    }

    // A unit of work that has only read ends when its last statement is given back: between the clerk's
    // actions no connection of the program waits inside a transaction, holding what it read from another
    // workstation's restore, clearing or installer and from the server's clean-up. A unit of work that
    // wrote, or holds a lock or an isolation level for what it does next, or is inside an explicit
    // transaction, a savepoint, a cursor or answers still to come, stays for its COMMIT or ROLLBACK.
    // A failed read ends such a unit of work as one that succeeded does: it wrote nothing, so its
    // ROLLBACK loses nothing, and the failure, answered to the statement itself, is not told again by a
    // later COMMIT of work that begins after it.
    void endIdleRead() {
        if (!work.onlyRead() || (work.failed && !work.failedReading) || lostWork || lost ||
            answersAhead > 0 || leases > 0 || !cursors.empty() || !work.savepoints.empty() ||
            !work.members.empty())
            return;
        if (!backend || !backend->connected() || backend->sentAhead() > 0) return;
        DbError ignored;
        if (work.failed) {
            work.forgetFailure();
            if (backend->inTransaction()) backend->rollback(ignored);
        } else if (backend->inTransaction() && !backend->commit(ignored)) {
            backend->rollback(ignored);
        }
        work.statements = 0;
    }

    // Whether a statement can run now. A connection that went is opened again first, unless the unit of
    // work it held had written: that one is reported failed until COMMIT or ROLLBACK ends it, and never
    // goes on half-way on the new connection.
    bool ready(DbError& err) {
        if (!backend) {
            err = DbError{0, "the transaction object is not connected"};
            return false;
        }
        if (!lost && backend->connected()) return true;
        if (!lost) {
            // Found gone before a statement failed on it (ended while idle): what the unit of work held
            // went with it.
            lost = true;
            lostWork = !work.onlyRead();
        }
        // A statement still running (a row callback that runs another) keeps the old connection's
        // statements: nothing is opened again under it.
        bool running = false;
        for (const auto& [text, entry] : cache) running = running || entry->inUse;
        std::unique_ptr<Backend> fresh;
        DbError opened;
        if (!lostWork && !running && reopen) {
            fresh = reopen(opened);
            if (fresh && clock && !fresh->setClock(clock, opened)) fresh.reset();
        }
        if (!fresh) {
            err.dbCode = 10025;
            // A server that refused the new connection for a reason of its own is told by that reason's
            // kind (sql::connectText: its words before the details); one that could only not connect is
            // told as the connection lost.
            const bool told = !splitDetails(opened.text).first.empty();
            err.text = work.failed && work.failedDbCode == 10025 ? work.failedText
                       : told                                    ? opened.text
                       : lostWork                                ? backend->goneText()
                                                                 : sql::connectionLostText(opened.text);
            err.connectionLost = true;
            return false;
        }
        for (TxCursor* c : cursors) forgetCursor(c);
        cursors.clear();
        backend->closing();
        cache.clear();
        columns.reset();
        reads.dropIdle();
        backend = std::move(fresh);
        lost = false;
        if (work.failedReading)
            work.failed = work.failedReading = false;  // told to the read that met the loss
        work.reset();
        lastWasInsert = false;
        return true;
    }
    static void forgetCursor(TxCursor* c);

    // A read whose statement found the connection gone runs once more on a new connection when the unit
    // of work it belongs to holds nothing the new connection would lack: nothing written, no explicit
    // transaction, no failure before it, no answer still to come. A read that had waited for a lock
    // before the server ended its session is told at once instead: it would wait its limit once more.
    // Answers whether it may; the caller then lets go of its statement and runs the read again through
    // readAgain().
    bool mayReadAgain(const DbError& err) const {
        return err.connectionLost && !err.waited && !readingAgain && reopen && !work.wrote &&
               work.trancount == 0 && !work.failed && !lostWork && backend && backend->sentAhead() == 0;
    }
    template <class Read>
    long readAgain(Lease& lease, const Read& read) {
        lease.release();
        lost = true;  // the next statement opens the connection again
        readingAgain = true;
        const long rc = read();
        readingAgain = false;
        return rc;
    }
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
// Hands `sink` the columns, then every row, of a statement that ran; answers the rows handed, `err` filled
// when reading failed.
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
