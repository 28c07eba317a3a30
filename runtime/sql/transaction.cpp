// The transaction object: connection, the embedded SQL forms (execute, SELECT INTO, cursors, procedures,
// plain queries for the data-window engine), the outcome fields, and the unit-of-work rules.
//
// Transactions: with AutoCommit off (the normal mode) the first statement after a COMMIT or ROLLBACK
// opens a real transaction. "begin transaction" counts nesting like the original server's @@trancount:
// "commit transaction" commits only at the outermost level, "rollback transaction <name>" rolls back all.
// Every statement that fails inside a transaction is remembered; the next COMMIT then rolls back and
// reports that failure instead of committing half a unit of work. A SELECT INTO that finds no row (100) is
// not a failure; an UPDATE or DELETE that touches no row answers 100 and is not a failure either.
//
// Statements are translated from the server's dialect once per text and kept prepared per connection.
#include "sql/transaction.h"
#include "text/invariant.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

#include "sql/backend.h"
#include "sql/dialect.h"
#include "sql/error_text.h"
#include "text/text.h"

namespace vt {
namespace {

constexpr size_t kCacheLimit = 512;  // prepared statements kept per connection

// A name of a table, column or procedure that goes into a statement as it is: letters, digits, "_" and any
// non-ASCII character (the schema's Chinese names), not led by a digit.
bool identifierChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

bool plainIdentifier(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front()))) return false;
    for (char c : s)
        if (!identifierChar(static_cast<unsigned char>(c))) return false;
    return true;
}

// The local clock to the second: the server clock of an embedded database when nothing pins it.
DateTime localNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    auto d = Date::make(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    auto t = Time::make(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
    return DateTime(d ? *d : Date(), t ? *t : Time());
}

// Reads the value of `key` inside "ConnectString='DSN=...;UID=...;PWD=...'" (keys without case).
std::string connectStringValue(std::string_view dbparm, std::string_view key) {
    std::string low = Lower(dbparm);
    size_t cs = low.find("connectstring");
    if (cs == std::string::npos) return {};
    size_t eq = low.find('=', cs);
    if (eq == std::string::npos) return {};
    size_t start = eq + 1;
    while (start < dbparm.size() && dbparm[start] == ' ') ++start;
    char quote = start < dbparm.size() && (dbparm[start] == '\'' || dbparm[start] == '"') ? dbparm[start] : 0;
    if (quote) ++start;
    size_t end = quote ? dbparm.find(quote, start) : dbparm.find(',', start);
    std::string_view body = dbparm.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!body.empty()) {
        size_t semi = body.find(';');
        std::string_view pair = body.substr(0, semi);
        size_t e = pair.find('=');
        if (e != std::string::npos) {
            std::string_view k = pair.substr(0, e);
            while (!k.empty() && k.front() == ' ') k.remove_prefix(1);
            while (!k.empty() && k.back() == ' ') k.remove_suffix(1);
            if (equalsNoCase(k, key)) return std::string(pair.substr(e + 1));
        }
        if (semi == std::string::npos) break;
        body.remove_prefix(semi + 1);
    }
    return {};
}

std::mutex& procedureMutex() {
    static std::mutex m;
    return m;
}
// The procedures of the program itself, run on every back-end (a subset of procedures()).
std::set<std::string>& programProcedures() {
    static std::set<std::string> names;
    return names;
}

// The procedures whose body is one SELECT, by lower-case name: run by the transaction on every back-end.
std::map<std::string, std::string>& selectProcedures() {
    static std::map<std::string, std::string> m;
    return m;
}

// The SELECT of procedure `name`, or nullopt.
std::optional<std::string> findSelectProcedure(std::string_view name) {
    std::lock_guard lock(procedureMutex());
    auto it = selectProcedures().find(Lower(name));
    if (it == selectProcedures().end()) return std::nullopt;
    return it->second;
}

std::map<std::string, ResultProcFn>& procedures() {
    static std::map<std::string, ResultProcFn> m;
    return m;
}

// A Value into a typed variable (procedure results), with the script's conversions.
void assignValue(const Value& v, const Into& into) {
    std::visit(
        [&](auto* out) {
            using T = std::remove_pointer_t<decltype(out)>;
            if constexpr (std::is_same_v<T, Value>) {
                if (out->type() == Type::Any)
                    *out = v;
                else
                    out->assign(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                *out = v.toString();
            } else if constexpr (std::is_same_v<T, bool>) {
                *out = v.toBool();
            } else if constexpr (std::is_integral_v<T>) {
                *out = static_cast<T>(v.toInt64());
            } else if constexpr (std::is_floating_point_v<T>) {
                *out = static_cast<T>(v.toDouble());
            } else if constexpr (std::is_same_v<T, Decimal>) {
                *out = v.toDecimal();
            } else if constexpr (std::is_same_v<T, Date>) {
                *out = v.toDate();
            } else if constexpr (std::is_same_v<T, Time>) {
                *out = v.toTime();
            } else if constexpr (std::is_same_v<T, DateTime>) {
                *out = v.toDateTime();
            }
        },
        into);
}

// Whether a T-SQL text holds more than one statement: a ";" outside literals, quoted names and comments
// that is followed by more than blanks, comments and further semicolons. The back-ends differ on such a
// text (SQLite runs the first statement only, PostgreSQL refuses it), so every back-end refuses it.
bool severalStatements(std::string_view sql) {
    const size_t n = sql.size();
    bool ended = false;  // a ";" was seen
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        const char next = i + 1 < n ? sql[i + 1] : 0;
        if (c == '-' && next == '-') {
            while (i < n && sql[i] != '\n') ++i;
        } else if (c == '/' && next == '*') {
            int depth = 0;  // the server nests comments
            while (i < n) {
                if (sql[i] == '/' && i + 1 < n && sql[i + 1] == '*') {
                    ++depth;
                    i += 2;
                } else if (sql[i] == '*' && i + 1 < n && sql[i + 1] == '/') {
                    i += 2;
                    if (--depth == 0) break;
                } else {
                    ++i;
                }
            }
        } else if (c == ';') {
            ended = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (ended) {
            return true;
        } else if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (++i; i < n; ++i) {
                if (sql[i] != close) continue;
                if (i + 1 < n && sql[i + 1] == close) {  // doubled: the character itself
                    ++i;
                    continue;
                }
                break;
            }
            ++i;
        } else {
            ++i;
        }
    }
    return false;
}

// One statement text: its translation and, once prepared, the back-end statement.
struct CachedStatement {
    sql::Translation tr;
    std::unique_ptr<Statement> st;
    bool inUse = false;
    bool byColumns = false;  // translated with what the database declares of its columns
};

// Whether a SELECT locks the rows it reads for the rest of its unit of work (FOR UPDATE, FOR SHARE and
// their kin, as the server reads them).
bool locksRows(std::string_view sql) {
    std::string low = Lower(sql);
    for (char& c : low)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    for (std::string_view clause : {" for update", " for no key update", " for share", " for key share"})
        if (low.find(clause) != std::string::npos) return true;
    return false;
}

}  // namespace

namespace sql {
const ResultProcFn* findProcedure(std::string_view name) {
    std::lock_guard lock(procedureMutex());
    auto it = procedures().find(Lower(name));
    return it == procedures().end() ? nullptr : &it->second;
}

const ResultProcFn* findProgramProcedure(std::string_view name) {
    std::lock_guard lock(procedureMutex());
    const std::string key = Lower(name);
    if (!programProcedures().count(key)) return nullptr;
    auto it = procedures().find(key);
    return it == procedures().end() ? nullptr : &it->second;
}

const ResultProcFn* findProcedureOrReport(const std::string& owner, const std::string& name, DbError& err) {
    const ResultProcFn* fn = findProcedure(name);
    if (!fn) {
        err.dbCode = 2812;  // the original server's "could not find stored procedure"
        err.text = "Could not find stored procedure '" + (owner.empty() ? name : owner + "." + name) + "'.";
    }
    return fn;
}

void runRegisteredProcedure(const ResultProcFn& fn, Transaction& t, std::vector<Value>& args,
                            const std::vector<bool>& output, std::vector<Value>& result, ResultSet* rows) {
    ResultSet ignored;
    long rv = fn(t, args, rows ? *rows : ignored);
    result.clear();
    result.emplace_back(static_cast<long long>(rv));
    for (size_t i = 0; i < args.size() && !rows; ++i)
        if (i < output.size() && output[i]) result.push_back(args[i]);
}

bool readResultSet(Statement& st, ResultSet& rows, DbError& err) {
    bool more = st.next(err);
    rows.columns = st.columns();
    const size_t n = rows.columns.size();
    while (more) {
        std::vector<Value> row(n);
        for (size_t i = 0; i < n; ++i)
            cellToValue(st.cell(static_cast<int>(i)), rows.columns[i].type, row[i]);
        rows.rows.push_back(std::move(row));
        more = st.next(err);
    }
    return err.dbCode == 0;
}
}  // namespace sql

void registerProcedure(std::string name, ProcFn fn) {
    registerResultProcedure(std::move(name), [fn = std::move(fn)](Transaction& t, std::vector<Value>& args,
                                                                  ResultSet&) { return fn(t, args); });
}

void registerProgramProcedure(std::string name, ProcFn fn) {
    {
        std::lock_guard lock(procedureMutex());
        programProcedures().insert(Lower(name));
    }
    registerProcedure(std::move(name), std::move(fn));
}

void registerResultProcedure(std::string name, ResultProcFn fn) {
    std::lock_guard lock(procedureMutex());
    procedures()[Lower(name)] = std::move(fn);
}

void registerSelectProcedure(std::string name, std::string select) {
    std::lock_guard lock(procedureMutex());
    selectProcedures()[Lower(name)] = std::move(select);
}

class TxCursor;
class TxOpenRead;

struct Transaction::Impl {
    std::unique_ptr<Backend> backend;
    std::unordered_map<std::string, std::unique_ptr<CachedStatement>> cache;
    std::vector<TxCursor*> cursors;  // open cursors: closed when the connection goes
    std::optional<DateTime> clock;
    int trancount = 0;
    int statementsInTransaction = 0;
    bool wrote = false;  // a statement that may have written ran since the transaction began
    // The unit of work holds something a later statement of it relies on, though it wrote nothing: a
    // series lock, rows read FOR UPDATE or FOR SHARE, an isolation level chosen for it.
    bool holds = false;
    int leases = 0;  // statements lent and not yet given back (a row callback may run another)
    bool failed = false;
    long failedDbCode = 0;
    std::string failedText;
    bool lastWasInsert = false;
    std::optional<int64_t> insertedKey;  // the key the last INSERT answered itself (RETURNING)
    std::vector<std::weak_ptr<UnitOfWorkMember>> members;  // told when the unit of work ends
    // Opens the connection again with what CONNECT used (a server connection only).
    std::function<std::unique_ptr<Backend>(DbError&)> reopen;
    // Opens another connection to the same database, for a read left open (openRead); null where the
    // data source is reached no other way than through this one.
    std::function<std::unique_ptr<Backend>(DbError&)> openReader;
    std::vector<TxOpenRead*> openReads;  // the reads left open, each on its own connection
    // The connection of the last read that ended, kept for the next: a list opened after another reads on
    // it instead of opening (and reading the schema on) a connection of its own each time. Dropped when
    // the connection, the database or the clock changes.
    std::unique_ptr<Backend> idleReader;
    bool lost = false;      // the connection went: the next statement outside a unit of work reconnects
    bool lostWork = false;  // it went while the unit of work held work: nothing runs until COMMIT/ROLLBACK
    std::vector<std::pair<std::string, size_t>> savepoints;  // open savepoints, with members.size() then
    int reportHolds = 0;
    std::function<void()> heldReport;
    WriteFault writeFault;
    int answersAhead = 0;  // DeferredAnswers alive
    bool lastAhead = false;
    // What to do when the answer of a statement sent ahead tells a failure, by its place among them.
    std::vector<std::function<void(long, const std::string&)>> aheadReports;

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

    // Tells every enlisted member that is still alive how the unit of work ended, once.
    void settle(bool committed) {
        savepoints.clear();
        std::vector<std::weak_ptr<UnitOfWorkMember>> ended;
        ended.swap(members);
        for (const auto& m : ended)
            if (auto member = m.lock()) member->unitOfWorkEnded(committed);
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
        m.begin = !inTxn && (!autoCommit || trancount > 0);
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
        if (m.begin) statementsInTransaction = 0, wrote = false, holds = false;
        ++statementsInTransaction;
    }
    void ranStatement(const RunMode& m, const CachedStatement& e) {
        ranStatement(m);
        if (e.tr.kind == sql::StatementKind::Select && locksRows(e.tr.sql)) holds = true;
    }

    // A unit of work that has only read ends when its last statement is given back: between the clerk's
    // actions no connection of the program waits inside a transaction, holding what it read from another
    // workstation's restore, clearing or installer and from the server's clean-up. A unit of work that
    // wrote, or holds a lock or an isolation level for what it does next, or is inside an explicit
    // transaction, a savepoint, a cursor or answers still to come, stays for its COMMIT or ROLLBACK.
    void endIdleRead() {
        if (wrote || holds || failed || lostWork || lost || trancount > 0 || answersAhead > 0 || leases > 0 ||
            !cursors.empty() || !savepoints.empty() || !members.empty())
            return;
        if (!backend || !backend->connected() || !backend->inTransaction() || backend->sentAhead() > 0)
            return;
        DbError ignored;
        if (!backend->commit(ignored)) backend->rollback(ignored);
        statementsInTransaction = 0;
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
            err.text = failed && failedDbCode == 10025 ? failedText : sql::connectionLostText(opened.text);
            err.connectionLost = true;
            return false;
        }
        for (TxCursor* c : cursors) forgetCursor(c);
        cursors.clear();
        backend->closing();
        cache.clear();
        columns.reset();
        idleReader.reset();
        backend = std::move(fresh);
        lost = false;
        trancount = 0;
        statementsInTransaction = 0;
        wrote = false;
        holds = false;
        lastWasInsert = false;
        return true;
    }
    static void forgetCursor(TxCursor* c);

    // A read whose statement found the connection gone runs once more on a new connection when the unit
    // of work it belongs to holds nothing the new connection would lack: nothing written, no explicit
    // transaction, no failure before it, no answer still to come. Answers whether it may; the caller
    // then lets go of its statement and runs the read again through readAgain().
    bool mayReadAgain(const DbError& err) const {
        return err.connectionLost && !readingAgain && reopen && !wrote && trancount == 0 && !failed &&
               !lostWork && backend && backend->sentAhead() == 0;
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
    bool readingAgain = false;
};

namespace {

void setOk(Transaction& t, long code, long rows) {
    t.SQLCode = code;
    t.SQLDBCode = 0;
    if (!t.SQLErrText.empty()) t.SQLErrText.clear();
    t.SQLNRows = rows;
}

}  // namespace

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

void Transaction::Impl::forgetCursor(TxCursor* c) {
    c->forget(false);
}

// ---------------------------------------------------------------------------------------------------------
// Procedures: "owner.name @a = :x, @b = :y OUTPUT"

class TxProcedure final : public Procedure {
  public:
    TxProcedure(Transaction* t, std::string owner, std::string name, std::vector<Value> args,
                std::vector<bool> output, std::vector<int> hostIndex, Params params, std::string error)
        : t_(t),
          owner_(std::move(owner)),
          name_(std::move(name)),
          args_(std::move(args)),
          output_(std::move(output)),
          hostIndex_(std::move(hostIndex)),
          params_(std::move(params)),
          error_(std::move(error)) {}

    long execute() override { return run(nullptr); }
    // EXECUTE with the result set wanted in `rows`.
    long run(ResultSet* rows);
    long fetch(const Intos& into) override;
    long close() override {
        result_.clear();
        pending_ = false;
        setOk(*t_, 0, 0);
        return 0;
    }

  private:
    Transaction* t_;
    std::string owner_, name_;
    std::vector<Value> args_;  // literals; host variables are filled from params_ at each execute
    std::vector<bool> output_;
    std::vector<int> hostIndex_;  // per argument: index into params_, or -1 for a literal
    Params params_;
    std::string error_;  // a declaration that could not be read
    std::vector<Value> result_;
    bool pending_ = false;
};

// ---------------------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction() : impl_(std::make_unique<Impl>()) {}

// The transaction object is going: the reads it left open go on, on their own connections, unlisted.
static void forgetOpenReads(std::vector<TxOpenRead*>& reads);

Transaction::~Transaction() {
    forgetOpenReads(impl_->openReads);
    for (TxCursor* c : impl_->cursors) c->forget(true);
    impl_->cursors.clear();
    if (impl_->backend) {
        DbError ignored;
        impl_->backend->rollback(ignored);
        impl_->backend->closing();
        impl_->cache.clear();
    }
    impl_->settle(false);
}

bool Transaction::connected() const {
    return impl_->backend && impl_->backend->connected();
}
Backend* Transaction::backend() const {
    return impl_->backend.get();
}
bool Transaction::tableExists(std::string_view table) const {
    Backend* b = impl_->backend.get();
    if (!b || !b->connected()) return false;
    const char* sql = nullptr;
    switch (b->dialect()) {
        case sql::Dialect::SQLite:
            sql = "select 1 from sqlite_master where type = 'table' and name = ?1";
            break;
        case sql::Dialect::PostgreSQL:
            sql =
                "select 1 from pg_catalog.pg_tables where tablename = $1 "
                "and schemaname = any (current_schemas(false))";
            break;
        case sql::Dialect::TSql:
            sql = "select 1 from information_schema.tables where table_name = ?1";
            break;
    }
    DbError err;
    std::unique_ptr<Statement> st = b->prepare(sql, err);
    if (!st) return false;
    RunMode mode;
    mode.savepoint = b->inTransaction();
    const Params params{Value(std::string(table))};
    if (!st->run(params, 1, mode, err)) return false;
    const bool found = st->next(err);
    st->reset();
    return found;
}
bool Transaction::unitOfWorkFailed() const {
    return impl_->failed;
}

bool Transaction::holdsUncommittedWork() const {
    return impl_->backend && impl_->backend->inTransaction() && impl_->wrote;
}

bool Transaction::inUnitOfWork() const {
    return impl_->backend && (!AutoCommit || impl_->trancount > 0 || impl_->backend->inTransaction());
}

void Transaction::enlist(std::weak_ptr<UnitOfWorkMember> member) {
    if (!inUnitOfWork() || member.expired()) return;
    auto& list = impl_->members;
    // The positions of the members mark the open savepoints: none is moved while one is open.
    if (impl_->savepoints.empty())
        std::erase_if(list, [](const std::weak_ptr<UnitOfWorkMember>& m) { return m.expired(); });
    for (const auto& m : list)
        if (!m.owner_before(member) && !member.owner_before(m)) return;
    list.push_back(std::move(member));
}

Transaction::FailureMark Transaction::failureMark() const {
    return {impl_->failed, impl_->failedDbCode, impl_->failedText};
}

void Transaction::restoreFailureMark(FailureMark mark) {
    impl_->failed = mark.failed;
    impl_->failedDbCode = mark.dbCode;
    impl_->failedText = std::move(mark.text);
}

void Transaction::markUnitOfWorkFailed(long dbCode, std::string text) {
    Impl& impl = *impl_;
    bool inTxn = impl.backend && impl.backend->inTransaction();
    if (AutoCommit && impl.trancount == 0 && !inTxn) return;
    if (!impl.failed) {
        impl.failedDbCode = dbCode;
        impl.failedText = std::move(text);
    }
    impl.failed = true;
}

namespace {
long failOutcome(Transaction& t, const DbError& err) {
    t.SQLCode = -1;
    t.SQLDBCode = err.dbCode;
    t.SQLErrText = err.text;
    t.SQLNRows = 0;
    return -1;
}
}  // namespace

// Records a failed statement: the outcome fields, and for a statement inside a transaction the failure
// that the next COMMIT reports. A lost transaction or connection also resets the nesting count.
static long failStatement(Transaction& t, Transaction::Impl& impl, const DbError& err, bool inTransaction) {
    // With AutoCommit off every statement belongs to the unit of work, even before its BEGIN went out.
    if (!t.AutoCommit || impl.trancount > 0 || inTransaction || err.transactionLost) {
        if (!impl.failed) {
            impl.failedDbCode = err.dbCode;
            impl.failedText = err.text;
        }
        impl.failed = true;
    }
    if (err.connectionLost && !impl.lost) {
        impl.lost = true;
        // Work written before the loss is gone with the server's transaction: the unit of work stays
        // failed until it is ended.
        impl.lostWork = impl.wrote || impl.trancount > 0;
    }
    // The database may have ended the whole transaction on its own (SQLite after some errors).
    bool lost = err.transactionLost || err.connectionLost ||
                (inTransaction && impl.backend && !impl.backend->inTransaction());
    if (lost) {
        impl.savepoints.clear();
        impl.trancount = 0;
        impl.statementsInTransaction = 0;
        impl.wrote = false;
        impl.holds = false;
    }
    failOutcome(t, err);
    impl.reportAhead(err);
    return -1;
}

// A statement that could not start: not connected, or on a connection that went (which fails the unit of
// work like any failed statement).
static long failUnready(Transaction& t, Transaction::Impl& impl, const DbError& err) {
    if (!err.connectionLost) return failOutcome(t, err);
    return failStatement(t, impl, err, true);
}

namespace {
bool savepointName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return false;
    return true;
}
}  // namespace

long Transaction::savepoint(std::string_view name) {
    if (!impl_->backend) return failOutcome(*this, DbError{0, "the transaction object is not connected"});
    if (!savepointName(name)) return failOutcome(*this, DbError{102, "not a savepoint name"});
    DbError err;
    RunMode m = impl_->mode(AutoCommit);
    if (!m.savepoint && !m.keepFailed)
        return failOutcome(*this, DbError{0, "a savepoint needs a unit of work"});
    if (m.keepFailed) impl_->goesAhead();
    if (m.begin) {
        const bool begun =
            m.keepFailed ? impl_->backend->sendAhead("BEGIN", err) : impl_->backend->begin(err);
        if (!begun) return failStatement(*this, *impl_, err, false);
        impl_->statementsInTransaction = 0, impl_->wrote = false, impl_->holds = false;
    }
    const bool tsql = impl_->backend->dialect() == sql::Dialect::TSql;
    const std::string text = (tsql ? "save transaction " : "savepoint ") + std::string(name);
    if (m.keepFailed) {
        if (!impl_->backend->sendAhead(text, err)) return failStatement(*this, *impl_, err, true);
    } else if (!impl_->backend->exec(text, err)) {
        return failStatement(*this, *impl_, err, true);
    }
    impl_->savepoints.emplace_back(std::string(name), impl_->members.size());
    setOk(*this, 0, 0);
    return 0;
}

namespace {
// The innermost open savepoint of this name; open.size() when none is open.
size_t openSavepoint(const std::vector<std::pair<std::string, size_t>>& open, std::string_view name) {
    for (size_t i = open.size(); i-- > 0;)
        if (open[i].first == name) return i;
    return open.size();
}
}  // namespace

long Transaction::rollbackToSavepoint(std::string_view name) {
    if (!impl_->backend) return failOutcome(*this, DbError{0, "the transaction object is not connected"});
    auto& open = impl_->savepoints;
    const size_t at = openSavepoint(open, name);
    if (at == open.size() || !impl_->backend->inTransaction())
        return failOutcome(*this, DbError{0, "no such savepoint: " + std::string(name)});
    DbError err;
    const bool tsql = impl_->backend->dialect() == sql::Dialect::TSql;
    impl_->lastAhead = false;
    // What went ahead since the savepoint is undone whatever it answers.
    DbError discarded;
    impl_->backend->readAnswers(discarded);
    impl_->aheadReports.clear();
    if (!impl_->backend->exec((tsql ? "rollback transaction " : "rollback to savepoint ") + std::string(name),
                              err))
        return failStatement(*this, *impl_, err, true);
    // The members that enlisted since the savepoint are told that their writes were undone.
    const size_t since = std::min(open[at].second, impl_->members.size());
    open.resize(at + 1);  // the savepoint stays, later ones go
    std::vector<std::weak_ptr<UnitOfWorkMember>> undone(impl_->members.begin() + static_cast<long>(since),
                                                        impl_->members.end());
    impl_->members.resize(since);
    for (const auto& m : undone)
        if (auto member = m.lock()) member->unitOfWorkEnded(false);
    setOk(*this, 0, 0);
    return 0;
}

long Transaction::releaseSavepoint(std::string_view name) {
    if (!impl_->backend) return failOutcome(*this, DbError{0, "the transaction object is not connected"});
    auto& open = impl_->savepoints;
    const size_t at = openSavepoint(open, name);
    if (at == open.size() || !impl_->backend->inTransaction())
        return failOutcome(*this, DbError{0, "no such savepoint: " + std::string(name)});
    DbError err;
    impl_->lastAhead = false;
    // T-SQL has no release: the savepoint's work simply stays with the transaction. Answers sent ahead
    // are read with the release: a failure among them keeps the savepoint, to be rolled back to.
    const std::string text = "release savepoint " + std::string(name);
    if (impl_->backend->dialect() != sql::Dialect::TSql) {
        const bool ahead = impl_->backend->sentAhead() > 0;
        const bool released = ahead ? impl_->backend->sendAhead(text, err) && impl_->backend->readAnswers(err)
                                    : impl_->backend->exec(text, err);
        if (!released) {
            if (err.ahead < 0) open.resize(at);
            return failStatement(*this, *impl_, err, true);
        }
    }
    open.resize(at);
    setOk(*this, 0, 0);
    return 0;
}

Transaction::DeferredAnswers::DeferredAnswers(Transaction& tx) : tx_(tx) {
    ++tx_.impl_->answersAhead;
}

Transaction::DeferredAnswers::~DeferredAnswers() {
    Impl& impl = *tx_.impl_;
    if (--impl.answersAhead > 0 || !impl.backend || impl.backend->sentAhead() == 0) return;
    DbError err;
    if (!impl.backend->readAnswers(err)) failStatement(tx_, impl, err, true);
}

bool Transaction::answerDeferred() const {
    return impl_->lastAhead;
}

void Transaction::whenAheadFails(std::function<void(long dbCode, const std::string& text)> failed) {
    if (!impl_->lastAhead || !impl_->backend) return;
    const int sent = impl_->backend->sentAhead();
    if (sent < 1) return;
    impl_->aheadReports.resize(static_cast<size_t>(sent));
    impl_->aheadReports.back() = std::move(failed);
}

void Transaction::holdReports() {
    ++impl_->reportHolds;
}

void Transaction::endReportHold(bool show) {
    if (impl_->reportHolds > 0) --impl_->reportHolds;
    if (impl_->reportHolds > 0) return;
    std::function<void()> report = std::move(impl_->heldReport);
    impl_->heldReport = nullptr;
    if (show && report) report();
}

bool Transaction::reportsHeld() const {
    return impl_->reportHolds > 0;
}

void Transaction::holdReport(std::function<void()> report) {
    impl_->heldReport = std::move(report);
}

void Transaction::setWriteFault(WriteFault fault) {
    impl_->writeFault = std::move(fault);
}

long Transaction::lockSeries(std::string_view series) {
    DbError err;
    if (!impl_->ready(err)) return failUnready(*this, *impl_, err);
    impl_->lastAhead = false;
    RunMode m = impl_->modeAhead(AutoCommit);
    if (!impl_->backend->lockSeries(series, m, err)) return failStatement(*this, *impl_, err, m.savepoint);
    impl_->ranStatement(m);
    impl_->holds = true;
    impl_->lastWasInsert = false;
    setOk(*this, 0, 0);
    return 0;
}

long Transaction::connect() {
    if (impl_->backend) disconnect();
    std::string dsn = connectStringValue(DBParm, "DSN");
    std::string target = dsn.empty() ? Database : dsn;
    std::string user = connectStringValue(DBParm, "UID");
    std::string password = connectStringValue(DBParm, "PWD");
    if (user.empty()) user = LogID;
    if (password.empty()) password = LogPass;
    DbError err;
    if (target.empty()) {
        err.dbCode = 10005;
        err.text = "no database is named to connect to";
        return failOutcome(*this, err);
    }
    std::string low = Lower(target.substr(0, 13));
    if (low.rfind("postgresql://", 0) == 0 || low.rfind("postgres://", 0) == 0) {
        impl_->backend = openPostgresql(target, user, password, err);
    } else if (std::string source = odbcDataSourceName(target, !dsn.empty());
               !source.empty() || low == "odbc:") {
        impl_->backend = openOdbc(source, user, password, err);  // "odbc:" alone names none: 10005
    } else {
        Impl* impl = impl_.get();
        impl_->backend = openSqlite(
            target, [impl] { return impl->clock ? *impl->clock : localNow(); }, err);
    }
    if (!impl_->backend) return failOutcome(*this, err);
    if (impl_->clock && !impl_->backend->setClock(impl_->clock, err)) {
        impl_->backend.reset();
        return failOutcome(*this, err);
    }
    impl_->reopen = nullptr;
    impl_->openReader = nullptr;
    impl_->idleReader.reset();
    impl_->columns.reset();
    if (impl_->backend->dialect() == sql::Dialect::SQLite) {
        impl_->openReader = [target, impl = impl_.get()](DbError& e) {
            const std::optional<DateTime> clock = impl->clock;
            return openSqlite(
                target, [clock] { return clock ? *clock : localNow(); }, e);
        };
    } else if (low.rfind("postgresql://", 0) == 0 || low.rfind("postgres://", 0) == 0) {
        impl_->openReader = [target, user, password, impl = impl_.get()](DbError& e) {
            std::unique_ptr<Backend> reader = openPostgresql(target, user, password, e);
            if (reader && impl->clock && !reader->setClock(impl->clock, e)) reader.reset();
            // A read left open is planned for its first rows, but the server weighs compiling it by the
            // cost of all of them: over years of receipts it would compile the plan (a tenth of a second
            // and more) before the first rows go out.
            if (reader && !reader->exec("SET jit = off", e)) reader.reset();
            return reader;
        };
    }
    if (impl_->backend->dialect() != sql::Dialect::SQLite) {
        const bool server = low.rfind("postgresql://", 0) == 0 || low.rfind("postgres://", 0) == 0;
        const std::string source = server ? std::string() : odbcDataSourceName(target, !dsn.empty());
        impl_->reopen = [server, target, source, user, password](DbError& e) {
            return server ? openPostgresql(target, user, password, e) : openOdbc(source, user, password, e);
        };
    }
    impl_->lost = false;
    impl_->lostWork = false;
    impl_->trancount = 0;
    impl_->statementsInTransaction = 0;
    impl_->wrote = false;
    impl_->holds = false;
    impl_->failed = false;
    impl_->lastWasInsert = false;
    setOk(*this, 0, 0);
    return 0;
}

// DISCONNECT ends pending work as COMMIT does (rolled back instead when a statement failed).
long Transaction::disconnect() {
    if (!impl_->backend) {
        DbError err{0, "the transaction object is not connected"};
        return failOutcome(*this, err);
    }
    long rc = commit();
    for (TxCursor* c : impl_->cursors) c->forget(false);
    impl_->cursors.clear();
    impl_->backend->closing();
    impl_->cache.clear();
    impl_->backend.reset();
    impl_->idleReader.reset();
    return rc;
}

long Transaction::execute(std::string_view sql, const Params& params, Answer answer) {
    return executeReturning(sql, params, {}, answer == Answer::MayGoAhead);
}

long Transaction::executeInsert(std::string_view sql, const Params& params, std::string_view identityColumn) {
    const bool returning = impl_->backend && impl_->backend->insertReturnsKey();
    return executeReturning(sql, params, returning ? identityColumn : std::string_view(), false);
}

long Transaction::executeReturning(std::string_view sql, const Params& params, std::string_view returning,
                                   bool mayGoAhead) {
    DbError err;
    impl_->lastAhead = false;
    if (!impl_->ready(err)) return failUnready(*this, *impl_, err);
    Impl::Lease lease;
    bool inTxn = impl_->backend->inTransaction();
    impl_->insertedKey.reset();
    if (!impl_->acquire(sql, lease, err, returning)) return failStatement(*this, *impl_, err, inTxn);
    switch (lease->tr.kind) {
        case sql::StatementKind::BeginTransaction:
            ++impl_->trancount;
            setOk(*this, 0, 0);
            return 0;
        case sql::StatementKind::CommitTransaction:
            VT_ASSERT(impl_->trancount >= 0, "a negative transaction nesting");
            if (impl_->trancount > 1) {
                --impl_->trancount;
                setOk(*this, 0, 0);
                return 0;
            }
            return commit();
        case sql::StatementKind::RollbackTransaction:
            return rollback();
        case sql::StatementKind::SetIsolation: {
            // Only the first thing a transaction does may set its isolation; later it is accepted silently.
            RunMode m = impl_->mode(AutoCommit);
            bool fresh = m.begin || (inTxn && impl_->statementsInTransaction == 0);
            if (fresh && (m.begin || inTxn)) {
                if (m.begin && !impl_->backend->begin(err)) return failStatement(*this, *impl_, err, false);
                if (m.begin) impl_->statementsInTransaction = 0, impl_->wrote = false, impl_->holds = false;
                std::string text = lease->tr.sql.empty() ? std::string(sql) : lease->tr.sql;
                if (!impl_->backend->setIsolation(text, err)) return failStatement(*this, *impl_, err, true);
                impl_->holds = true;  // the level is for what the unit of work does next
            }
            setOk(*this, 0, 0);
            return 0;
        }
        default:
            break;
    }
    if (lease->tr.kind == sql::StatementKind::Other) impl_->forgetColumns();
    Statement* st = lease->st.get();
    const bool write = lease->tr.kind == sql::StatementKind::Insert ||
                       lease->tr.kind == sql::StatementKind::Update ||
                       lease->tr.kind == sql::StatementKind::Delete;
    RunMode m = impl_->mode(AutoCommit);
    if (impl_->writeFault && write) {
        if (long code = impl_->writeFault(sql); code != 0)
            return failStatement(*this, *impl_, DbError{code, sql::headedText(code, "injected failure")},
                                 m.savepoint);
    }
    if (write && mayGoAhead && returning.empty()) m = impl_->modeAhead(AutoCommit);
    if (!st->run(params, static_cast<int>(lease->tr.hostNames.size()), m, err))
        return failStatement(*this, *impl_, err, m.savepoint);
    impl_->ranStatement(m, *lease.entry);
    if (m.ahead) {
        impl_->wrote = true;
        impl_->lastWasInsert = lease->tr.kind == sql::StatementKind::Insert;
        setOk(*this, 0, 0);
        return 0;
    }
    while (st->next(err)) {
        if (returning.empty() || impl_->insertedKey || st->columnCount() < 1) continue;
        const Cell key = st->cell(0);
        if (key.kind == Cell::Kind::Integer) impl_->insertedKey = key.i;
    }
    if (err.dbCode != 0) return failStatement(*this, *impl_, err, m.savepoint);
    auto kind = lease->tr.kind;
    impl_->lastWasInsert = kind == sql::StatementKind::Insert;
    if (kind != sql::StatementKind::Select) impl_->wrote = true;
    bool dml = kind == sql::StatementKind::Insert || kind == sql::StatementKind::Update ||
               kind == sql::StatementKind::Delete;
    long rows = dml ? static_cast<long>(st->changes()) : 0;
    long code =
        (kind == sql::StatementKind::Update || kind == sql::StatementKind::Delete) && rows == 0 ? 100 : 0;
    setOk(*this, code, rows);
    return code;
}

long Transaction::insertRows(std::string_view table, const std::vector<std::string>& columns,
                             const std::vector<Value>& values) {
    bool named = plainIdentifier(table) && !columns.empty() && values.size() % columns.size() == 0;
    for (const std::string& c : columns) named = named && plainIdentifier(c);
    DbError err;
    if (!named) {
        err.dbCode = 102;
        err.text = "insertRows: the table, the columns or the number of values are not as expected";
        return failStatement(*this, *impl_, err, impl_->backend && impl_->backend->inTransaction());
    }
    if (values.empty()) {
        setOk(*this, 0, 0);
        return 0;
    }
    if (!impl_->ready(err)) return failUnready(*this, *impl_, err);
    const size_t width = columns.size();
    std::string head = "insert into " + std::string(table) + " (";
    for (size_t c = 0; c < width; ++c) head += (c ? ", " : "") + columns[c];
    head += ") values ";
    int64_t rows = 0;
    if (impl_->backend->copiesRows()) {
        const RunMode m = impl_->mode(AutoCommit);
        if (impl_->writeFault) {
            if (long code = impl_->writeFault(head); code != 0)
                return failStatement(*this, *impl_, DbError{code, sql::headedText(code, "injected failure")},
                                     m.savepoint);
        }
        if (!impl_->backend->copyRows(table, columns, values, m, err, rows))
            return failStatement(*this, *impl_, err, m.savepoint);
        impl_->ranStatement(m);
        impl_->wrote = true;
        impl_->lastWasInsert = false;
        setOk(*this, 0, static_cast<long>(rows));
        return 0;
    }
    // INSERTs of many rows each, about 2,000 values to a statement.
    const size_t total = values.size() / width;
    const size_t chunk = std::max<size_t>(1, 2000 / width);
    for (size_t first = 0; first < total; first += chunk) {
        const size_t count = std::min(chunk, total - first);
        std::string sql = head;
        Params params(values.begin() + static_cast<std::ptrdiff_t>(first * width),
                      values.begin() + static_cast<std::ptrdiff_t>((first + count) * width));
        for (size_t r = 0, k = 0; r < count; ++r) {
            sql += r ? ", (" : "(";
            for (size_t c = 0; c < width; ++c) sql += (c ? ", :v" : ":v") + std::to_string(k++);
            sql += ")";
        }
        if (execute(sql, params) != 0) return SQLCode.value_or(-1);
        rows += SQLNRows;
    }
    SQLNRows = static_cast<long>(rows);
    return 0;
}

long Transaction::selectInto(std::string_view sql, const Params& params, const Intos& into) {
    DbError err;
    if (!impl_->ready(err)) return failUnready(*this, *impl_, err);
    Impl::Lease lease;
    bool inTxn = impl_->backend->inTransaction();
    if (!impl_->acquire(sql, lease, err)) return failStatement(*this, *impl_, err, inTxn);
    if (!lease->st) return execute(sql, params);  // a transaction statement has no row
    RunMode m = impl_->mode(AutoCommit);
    Statement* st = lease->st.get();
    if (!st->run(params, static_cast<int>(lease->tr.hostNames.size()), m, err)) {
        if (impl_->mayReadAgain(err))
            return impl_->readAgain(lease, [&] { return selectInto(sql, params, into); });
        return failStatement(*this, *impl_, err, m.savepoint);
    }
    impl_->ranStatement(m, *lease.entry);
    impl_->lastWasInsert = false;
    if (!st->next(err)) {
        if (err.dbCode != 0) return failStatement(*this, *impl_, err, m.savepoint);
        setOk(*this, 100, 0);  // no row: every variable keeps its value
        return 100;
    }
    // Keep the first row aside: a second row means nothing is copied.
    int n = std::min<int>(st->columnCount(), static_cast<int>(into.size()));
    std::vector<Cell> cells(static_cast<size_t>(n));
    std::vector<std::pair<size_t, size_t>> spans(static_cast<size_t>(n));
    std::string store;
    for (int i = 0; i < n; ++i) {
        Cell c = st->cell(i);
        if (c.kind == Cell::Kind::Text || c.kind == Cell::Kind::Blob) {
            spans[static_cast<size_t>(i)] = {store.size(), c.s.size()};
            store.append(c.s);
        }
        cells[static_cast<size_t>(i)] = c;
    }
    std::vector<Type> types(static_cast<size_t>(n), Type::Any);
    const auto& cols = st->columns();
    for (int i = 0; i < n && i < static_cast<int>(cols.size()); ++i)
        types[static_cast<size_t>(i)] = cols[static_cast<size_t>(i)].type;
    if (st->next(err)) {
        DbError many{0, "Select returned more than one row"};
        return failStatement(*this, *impl_, many, m.savepoint);
    }
    if (err.dbCode != 0) return failStatement(*this, *impl_, err, m.savepoint);
    for (int i = 0; i < n; ++i) {
        Cell& c = cells[static_cast<size_t>(i)];
        if (c.kind == Cell::Kind::Text || c.kind == Cell::Kind::Blob) {
            auto [off, len] = spans[static_cast<size_t>(i)];
            c.s = std::string_view(store).substr(off, len);
        }
        sql::assignCell(c, types[static_cast<size_t>(i)], into[static_cast<size_t>(i)]);
    }
    setOk(*this, 0, 1);
    return 0;
}

long Transaction::commit() {
    return commitUnit(false);
}

long Transaction::commitOrKeep() {
    return commitUnit(true);
}

long Transaction::commitUnit(bool keepAfterAheadFailure) {
    if (!impl_->backend) return failOutcome(*this, DbError{0, "the transaction object is not connected"});
    const bool wrote = impl_->wrote;
    const int trancount = impl_->trancount, statements = impl_->statementsInTransaction;
    impl_->trancount = 0;
    impl_->statementsInTransaction = 0;
    impl_->wrote = false;
    impl_->holds = false;
    impl_->lostWork = false;  // the unit of work ends here: the next statement may reconnect
    DbError err;
    if (impl_->lost && !impl_->failed && wrote) {
        // Work was written on a connection that went since: it is not on the server.
        impl_->failed = true;
        impl_->failedDbCode = 10025;
        impl_->failedText = sql::connectionLostText("");
    }
    if (impl_->failed) {
        // One save, one transaction: a unit of work with a failed statement is rolled back, not committed.
        impl_->failed = false;
        impl_->backend->rollback(err);
        impl_->settle(false);
        DbError reported{impl_->failedDbCode, impl_->failedText};
        return failOutcome(*this, reported);
    }
    impl_->lastAhead = false;
    if (!impl_->backend->commit(err)) {
        if (keepAfterAheadFailure && err.ahead >= 0 && !err.connectionLost &&
            impl_->backend->inTransaction()) {
            // The server skipped the COMMIT after the failure: the unit of work stays, failed.
            impl_->trancount = trancount;
            impl_->statementsInTransaction = statements;
            impl_->wrote = wrote;
            return failStatement(*this, *impl_, err, true);
        }
        if (err.connectionLost) impl_->lost = true;
        DbError ignored;
        if (impl_->backend->inTransaction()) impl_->backend->rollback(ignored);
        impl_->settle(false);
        failOutcome(*this, err);
        impl_->reportAhead(err);
        return -1;
    }
    impl_->settle(true);
    setOk(*this, 0, 0);
    return 0;
}

// A ROLLBACK that ends a failed unit of work keeps what the database said of the failure in SQLDBCode and
// SQLErrText, so that a save that rolls back before it reports still tells the real cause.
long Transaction::rollback() {
    if (!impl_->backend) return failOutcome(*this, DbError{0, "the transaction object is not connected"});
    impl_->trancount = 0;
    impl_->statementsInTransaction = 0;
    impl_->wrote = false;
    impl_->holds = false;
    impl_->lostWork = false;
    long keptCode = 0;
    std::string keptText;
    if (impl_->failed) {
        keptCode = impl_->failedDbCode;
        keptText = impl_->failedText;
    } else if (SQLCode.value_or(0) < 0) {
        keptCode = SQLDBCode;
        keptText = SQLErrText;
    }
    impl_->failed = false;
    impl_->lastAhead = false;
    impl_->aheadReports.clear();
    DbError err;
    bool ok = impl_->lost || impl_->backend->rollback(err);
    if (!ok && err.connectionLost)
        ok = impl_->lost = true;  // the server let go of the work with the connection
    impl_->settle(false);
    if (!ok) return failOutcome(*this, err);
    setOk(*this, 0, 0);
    SQLDBCode = keptCode;
    SQLErrText = std::move(keptText);
    return 0;
}

std::unique_ptr<Cursor> Transaction::declareCursor(std::string_view select, const Params& params) {
    return std::make_unique<TxCursor>(this, std::string(select), params);
}

long TxCursor::open() {
    if (!t_) return -1;
    Transaction::Impl& impl = *t_->impl_;
    detach();
    DbError err;
    if (!impl.ready(err)) return failUnready(*t_, impl, err);
    bool inTxn = impl.backend->inTransaction();
    if (!impl.acquire(sql_, lease_, err)) return failStatement(*t_, impl, err, inTxn);
    if (!lease_->st) {
        lease_.release();
        return failStatement(*t_, impl, DbError{0, "a cursor needs a SELECT"}, inTxn);
    }
    RunMode m = impl.mode(t_->AutoCommit);
    if (!lease_->st->run(params_, static_cast<int>(lease_->tr.hostNames.size()), m, err)) {
        if (impl.mayReadAgain(err)) return impl.readAgain(lease_, [&] { return open(); });
        lease_.release();
        return failStatement(*t_, impl, err, m.savepoint);
    }
    impl.ranStatement(m, *lease_.entry);
    impl.lastWasInsert = false;
    VT_ASSERT(std::find(impl.cursors.begin(), impl.cursors.end(), this) == impl.cursors.end(),
              "a cursor opened again is listed once");
    open_ = true;
    impl.cursors.push_back(this);
    setOk(*t_, 0, 0);
    return 0;
}

long TxCursor::fetch(const Intos& into) {
    if (!t_) return -1;
    if (!open_) return failOutcome(*t_, DbError{0, "the cursor is not open"});
    VT_ASSERT(lease_.entry && lease_->st, "an open cursor holds its statement");
    VT_ASSERT(std::count(t_->impl_->cursors.begin(), t_->impl_->cursors.end(), this) == 1,
              "an open cursor is listed once with its transaction");
    Statement* st = lease_->st.get();
    DbError err;
    if (!st->next(err)) {
        if (err.dbCode != 0) {
            Transaction::Impl& impl = *t_->impl_;
            return failStatement(*t_, impl, err, impl.backend->inTransaction());
        }
        setOk(*t_, 100, 0);
        return 100;
    }
    if (!columns_) columns_ = &st->columns();
    const std::vector<ColumnInfo>& cols = *columns_;
    size_t n = std::min(into.size(), cols.size());
    for (size_t i = 0; i < n; ++i) sql::assignCell(st->cell(static_cast<int>(i)), cols[i].type, into[i]);
    setOk(*t_, 0, 1);
    return 0;
}

void TxCursor::detach() {
    if (!open_ && !lease_.entry) return;
    const bool wasOpen = open_;
    lease_.release();
    columns_ = nullptr;
    open_ = false;
    if (t_) {
        auto& list = t_->impl_->cursors;
        const auto listed = std::find(list.begin(), list.end(), this);
        VT_ASSERT(!wasOpen || listed != list.end(), "an open cursor is listed with its transaction");
        if (listed != list.end()) list.erase(listed);
        t_->impl_->endIdleRead();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Procedures

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::unique_ptr<Procedure> Transaction::declareProcedure(std::string_view call, const Params& params) {
    std::string error;
    std::string owner, name;
    std::vector<Value> args;
    std::vector<bool> output;
    std::vector<int> hostIndex;
    std::vector<std::string> hostNames;

    std::string_view rest = trim(call);
    // A data window writes its source as "1 execute owner.name;0 ...": the count and the verb go.
    auto skipWord = [&rest](auto accept) {
        size_t e = 0;
        while (e < rest.size() && !std::isspace(static_cast<unsigned char>(rest[e]))) ++e;
        if (e == 0 || e == rest.size() || !accept(rest.substr(0, e))) return;
        rest = trim(rest.substr(e));
    };
    skipWord([](std::string_view w) {
        for (char c : w)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    });
    skipWord([](std::string_view w) { return equalsNoCase(w, "execute") || equalsNoCase(w, "exec"); });
    size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    std::string_view full = rest.substr(0, end);
    rest = trim(rest.substr(end));
    if (size_t semi = full.find(';'); semi != std::string_view::npos)
        full = full.substr(0, semi);  // "name;1"
    if (size_t dot = full.rfind('.'); dot != std::string_view::npos) {
        owner = std::string(full.substr(0, dot));
        name = std::string(full.substr(dot + 1));
    } else {
        name = std::string(full);
    }
    if (!plainIdentifier(name) || (!owner.empty() && !plainIdentifier(owner)))
        error = "the procedure name is not a plain name";

    // Arguments: "[@param =] :host [OUTPUT]" or a literal, separated by commas.
    while (error.empty() && !rest.empty()) {
        size_t comma = std::string_view::npos;
        bool quoted = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\'') quoted = !quoted;
            if (rest[i] == ',' && !quoted) {
                comma = i;
                break;
            }
        }
        std::string_view arg = trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : trim(rest.substr(comma + 1));
        if (!arg.empty() && arg.front() == '@') {
            size_t eq = arg.find('=');
            arg = eq == std::string_view::npos ? std::string_view() : trim(arg.substr(eq + 1));
        }
        bool out = false;
        for (std::string_view word : {std::string_view("output"), std::string_view("out")}) {
            if (arg.size() > word.size() && equalsNoCase(arg.substr(arg.size() - word.size()), word) &&
                std::isspace(static_cast<unsigned char>(arg[arg.size() - word.size() - 1]))) {
                out = true;
                arg = trim(arg.substr(0, arg.size() - word.size()));
                break;
            }
        }
        output.push_back(out);
        if (!arg.empty() && arg.front() == ':') {
            std::string host = Lower(arg.substr(1));
            size_t k = 0;
            while (k < hostNames.size() && hostNames[k] != host) ++k;
            if (k == hostNames.size()) hostNames.push_back(host);
            hostIndex.push_back(static_cast<int>(k));
            args.emplace_back();
        } else if (arg.size() >= 2 && arg.front() == '\'' && arg.back() == '\'') {
            std::string text;
            for (size_t i = 1; i + 1 < arg.size(); ++i) {
                text += arg[i];
                if (arg[i] == '\'' && arg[i + 1] == '\'') ++i;
            }
            hostIndex.push_back(-1);
            args.emplace_back(std::move(text));
        } else if (equalsNoCase(arg, "null")) {
            hostIndex.push_back(-1);
            args.emplace_back();
        } else if (auto d = Decimal::parse(arg)) {
            hostIndex.push_back(-1);
            args.emplace_back(*d);
        } else {
            error = "cannot read the procedure argument '" + std::string(arg) + "'";
        }
    }
    return std::make_unique<TxProcedure>(this, std::move(owner), std::move(name), std::move(args),
                                         std::move(output), std::move(hostIndex), params, std::move(error));
}

long TxProcedure::run(ResultSet* rows) {
    Transaction::Impl& impl = *t_->impl_;
    DbError err;
    if (!impl.ready(err)) return failUnready(*t_, impl, err);
    result_.clear();
    pending_ = false;
    bool inTxn = impl.backend->inTransaction();
    if (!error_.empty()) return failStatement(*t_, impl, DbError{102, error_}, inTxn);
    for (size_t i = 0; i < args_.size(); ++i) {
        int k = hostIndex_[i];
        if (k >= 0)
            args_[i] = static_cast<size_t>(k) < params_.size() ? params_[static_cast<size_t>(k)] : Value();
    }
    if (std::optional<std::string> select = findSelectProcedure(name_)) {
        // The body is a SELECT: the dialect layer runs it like any query, on whichever back-end.
        ResultSet ignored;
        ResultSet& out = rows ? *rows : ignored;
        const long code = t_->query(
            *select, args_, [&out](const std::vector<ColumnInfo>& cols) { out.columns = cols; },
            [&out](const std::vector<Value>& r) {
                out.rows.push_back(r);
                return true;
            });
        if (code < 0) return -1;
        result_.emplace_back(0LL);
        pending_ = true;
        setOk(*t_, 0, 0);
        return 0;
    }
    RunMode m = impl.mode(t_->AutoCommit);
    if (!impl.backend->callProcedure(*t_, owner_, name_, args_, output_, result_, m, err, rows))
        return failStatement(*t_, impl, err, m.savepoint);
    impl.ranStatement(m);
    impl.wrote = true;  // a procedure may write
    impl.lastWasInsert = false;
    pending_ = true;
    setOk(*t_, 0, 0);
    return 0;
}

long TxProcedure::fetch(const Intos& into) {
    if (!pending_) {
        setOk(*t_, 100, 0);
        return 100;
    }
    pending_ = false;
    for (size_t i = 0; i < into.size() && i < result_.size(); ++i) assignValue(result_[i], into[i]);
    setOk(*t_, 0, 1);
    return 0;
}

// Runs the procedure for its result set. The rows are read whole before they are handed on, so `row`
// may run other statements on this transaction object.
long Transaction::queryProcedure(std::string_view call, const Params& params,
                                 const std::function<void(const std::vector<ColumnInfo>&)>& columns,
                                 const std::function<bool(const std::vector<Value>&)>& row) {
    std::unique_ptr<Procedure> declared = declareProcedure(call, params);
    auto* proc = static_cast<TxProcedure*>(declared.get());
    ResultSet rows;
    if (proc->run(&rows) != 0) return -1;
    if (columns) columns(rows.columns);
    long n = 0;
    for (const std::vector<Value>& r : rows.rows) {
        ++n;
        if (row && !row(r)) break;
    }
    long code = n == 0 ? 100 : 0;
    setOk(*this, code, n);
    return code;
}

// ---------------------------------------------------------------------------------------------------------
// Clock, queries, identity

void Transaction::setServerClock(std::optional<DateTime> fixed) {
    impl_->clock = fixed;
    impl_->idleReader.reset();
    if (impl_->backend) {
        DbError err;
        impl_->backend->setClock(fixed, err);
    }
}

DateTime Transaction::serverNow() const {
    if (impl_->clock) return *impl_->clock;
    return localNow();
}

// Runs a SELECT and hands each row to `row` as the driver's cells, gathered into one reused array (one
// virtual read per cell, no allocation per row). Every caller of the engine's retrieve reads through
// here: a fault in the outcome or unit-of-work handling shows in every list.
long Transaction::queryCells(std::string_view sql, const Params& params, RowSink& sink) {
    DbError err;
    if (!impl_->ready(err)) return failUnready(*this, *impl_, err);
    Impl::Lease lease;
    bool inTxn = impl_->backend->inTransaction();
    if (!impl_->acquire(sql, lease, err)) return failStatement(*this, *impl_, err, inTxn);
    if (!lease->st) return execute(sql, params);
    RunMode m = impl_->mode(AutoCommit);
    m.stream = true;  // read once, in order: the rows may come as the server sends them
    Statement* st = lease->st.get();
    if (!st->run(params, static_cast<int>(lease->tr.hostNames.size()), m, err)) {
        // No row has reached the sink yet: the read may start again on a new connection.
        if (impl_->mayReadAgain(err))
            return impl_->readAgain(lease, [&] { return queryCells(sql, params, sink); });
        return failStatement(*this, *impl_, err, m.savepoint);
    }
    impl_->ranStatement(m, *lease.entry);
    impl_->lastWasInsert = false;
    // The first row comes before the columns: an expression column takes the type of what it holds.
    bool more = st->next(err);
    const std::vector<ColumnInfo>& cols = st->columns();
    sink.columns(cols);
    long rows = more ? st->readRows(cols.size(), sink, err) : 0;
    if (err.dbCode != 0) return failStatement(*this, *impl_, err, m.savepoint);
    long code = rows == 0 ? 100 : 0;
    setOk(*this, code, rows);
    return code;
}

// A read left open on a connection of its own: the statement holds the rows not yet handed; `pending`
// says that the one it stands on has not been handed yet.
class TxOpenRead final : public Transaction::OpenRead {
  public:
    TxOpenRead(std::vector<TxOpenRead*>& open, std::unique_ptr<Backend>& idle, std::unique_ptr<Backend> conn,
               RowSink& sink)
        : open_(&open), idle_(&idle), conn_(std::move(conn)), sink_(sink) {
        open.push_back(this);
    }
    ~TxOpenRead() override { end(); }
    // The transaction object is going: it no longer lists this read, nor keeps its connection.
    void forget() {
        open_ = nullptr;
        idle_ = nullptr;
    }

    // Runs the statement and hands its columns to the sink. False (`err` filled) when it cannot start.
    bool start(const sql::Translation& tr, const Params& params, long firstRows, DbError& err) {
        st_ = conn_->prepareFirstRows(tr.sql, err);
        if (!st_) return false;
        st_->expectRows(firstRows);
        RunMode m;
        m.stream = true;
        if (!st_->run(params, static_cast<int>(tr.hostNames.size()), m, err)) return false;
        pending_ = st_->next(err);
        if (err.dbCode != 0) return false;
        sink_.columns(st_->columns());
        cells_.resize(st_->columns().size());
        if (!pending_) end();
        return true;
    }

    long more(long rows) override {
        long handed = 0;
        DbError err;
        if (st_) st_->expectRows(rows);
        while (st_ && handed < rows) {
            if (!pending_ && !st_->next(err)) {
                end();
                if (err.dbCode == 0) break;
                failure_ = err.text;
                failureCode_ = err.dbCode;
                return -1;
            }
            pending_ = false;
            for (size_t i = 0; i < cells_.size(); ++i) cells_[i] = st_->cell(static_cast<int>(i));
            ++handed;
            if (!sink_.row(cells_)) end();
        }
        if (st_ && !pending_) st_->rowsTaken();
        return handed;
    }
    bool done() const override { return !st_; }
    const std::string& failure() const override { return failure_; }
    long failureCode() const override { return failureCode_; }

  private:
    void end() {
        if (st_) st_->reset();
        st_.reset();
        // The statement's end left the connection outside any transaction: it serves the next read.
        if (conn_ && idle_ && !*idle_ && conn_->connected() && !conn_->inTransaction())
            *idle_ = std::move(conn_);
        if (conn_) conn_->closing();
        conn_.reset();
        if (open_) std::erase(*open_, this);
        open_ = nullptr;
        idle_ = nullptr;
    }

    std::vector<TxOpenRead*>* open_;
    std::unique_ptr<Backend>* idle_;
    std::unique_ptr<Backend> conn_;
    RowSink& sink_;
    std::unique_ptr<Statement> st_;
    bool pending_ = false;
    std::vector<Cell> cells_;
    std::string failure_;
    long failureCode_ = 0;
};

static void forgetOpenReads(std::vector<TxOpenRead*>& reads) {
    for (TxOpenRead* r : reads) r->forget();
    reads.clear();
}

void Transaction::finishOpenReads() {
    while (!impl_->openReads.empty()) impl_->openReads.front()->more(LONG_MAX);
    impl_->idleReader.reset();
}

std::unique_ptr<Transaction::OpenRead> Transaction::openRead(std::string_view sql, const Params& params,
                                                             RowSink& sink, long firstRows, long& code) {
    Impl& impl = *impl_;
    if (!impl.backend || !impl.openReader || impl.lost || !impl.backend->connected() ||
        holdsUncommittedWork() || impl.trancount > 0)
        return nullptr;
    const sql::Translation tr = sql::translate(sql, impl.backend->dialect(), impl.columnsFor(sql));
    if (!tr.error.empty() || tr.kind != sql::StatementKind::Select || severalStatements(sql)) return nullptr;
    DbError err;
    std::unique_ptr<Backend> conn = std::move(impl.idleReader);
    if (!conn || !conn->connected() || conn->inTransaction()) conn = impl.openReader(err);
    if (!conn) return nullptr;
    auto read = std::make_unique<TxOpenRead>(impl.openReads, impl.idleReader, std::move(conn), sink);
    if (!read->start(tr, params, firstRows, err)) return nullptr;
    const long rows = read->more(firstRows);
    if (rows < 0) {
        failOutcome(*this, DbError{read->failureCode(), read->failure()});
        code = -1;
        return read;
    }
    code = rows == 0 ? 100 : 0;
    setOk(*this, code, rows);
    return read;
}

long Transaction::queryCells(std::string_view sql, const Params& params,
                             const std::function<void(const std::vector<ColumnInfo>&)>& columns,
                             const std::function<bool(std::span<const Cell>)>& row) {
    struct Calls final : RowSink {
        const std::function<void(const std::vector<ColumnInfo>&)>& onColumns;
        const std::function<bool(std::span<const Cell>)>& onRow;
        Calls(const std::function<void(const std::vector<ColumnInfo>&)>& c,
              const std::function<bool(std::span<const Cell>)>& r)
            : onColumns(c), onRow(r) {}
        void columns(const std::vector<ColumnInfo>& cols) override {
            if (onColumns) onColumns(cols);
        }
        bool row(std::span<const Cell> cells) override { return !onRow || onRow(cells); }
    } calls(columns, row);
    return queryCells(sql, params, calls);
}

long Transaction::query(std::string_view sql, const Params& params,
                        const std::function<void(const std::vector<ColumnInfo>&)>& columns,
                        const std::function<bool(const std::vector<Value>&)>& row) {
    const std::vector<ColumnInfo>* cols = nullptr;
    std::vector<Value> values;
    return queryCells(
        sql, params,
        [&](const std::vector<ColumnInfo>& c) {
            cols = &c;
            values.resize(c.size());
            if (columns) columns(c);
        },
        [&](std::span<const Cell> cells) {
            for (size_t i = 0; i < cells.size(); ++i) sql::cellToValue(cells[i], (*cols)[i].type, values[i]);
            return !row || row(values);
        });
}

std::optional<int64_t> Transaction::lastIdentity() const {
    if (!impl_->backend || !impl_->lastWasInsert) return std::nullopt;
    if (impl_->insertedKey) return impl_->insertedKey;
    return impl_->backend->lastIdentity();
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A password key ("pwd" or "password", any case, not the tail of a longer word) at `pos` of the
// lower-cased text, followed by optional blanks and "=": the position after the "=" and the blanks that
// follow it, or npos.
size_t passwordValueAt(std::string_view low, size_t pos) {
    if (pos > 0 && std::isalnum(static_cast<unsigned char>(low[pos - 1]))) return std::string_view::npos;
    size_t e = pos;
    if (low.compare(pos, 8, "password") == 0)
        e += 8;
    else if (low.compare(pos, 3, "pwd") == 0)
        e += 3;
    else
        return std::string_view::npos;
    while (e < low.size() && isBlank(low[e])) ++e;
    if (e >= low.size() || low[e] != '=') return std::string_view::npos;
    ++e;
    while (e < low.size() && isBlank(low[e])) ++e;
    return e;
}

// The end of the value that starts at `b`: a braced value {..} (with }} for a brace inside), a quoted
// value '..' or ".." (with a doubled quote or a backslash for a quote inside), or a bare value up to
// ; & a blank or a line end. In a bare value a quote counts as part of the password unless it closes the
// text around the item (it is followed by the end, a separator or a blank), and a comma unless the next
// item ("name=") follows it.
size_t passwordValueEnd(std::string_view text, size_t b) {
    const size_t n = text.size();
    if (b >= n) return b;
    const char open = text[b];
    if (open == '{' || open == '\'' || open == '"') {
        const char close = open == '{' ? '}' : open;
        for (size_t e = b + 1; e < n; ++e) {
            if (open != '{' && text[e] == '\\') {
                ++e;
                continue;
            }
            if (text[e] != close) continue;
            if (e + 1 < n && text[e + 1] == close) {
                ++e;
                continue;
            }
            return e + 1;
        }
        return n;
    }
    size_t e = b;
    for (; e < n; ++e) {
        const char c = text[e];
        if (c == ';' || c == '&' || c == '\r' || c == '\n' || isBlank(c)) break;
        if (c == '\'' || c == '"') {
            const char next = e + 1 < n ? text[e + 1] : ';';
            if (std::string_view(";&,)'\" \t\r\n").find(next) != std::string_view::npos) break;
        }
        if (c == ',') {
            size_t k = e + 1;
            while (k < n && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_')) ++k;
            const size_t name = k - e - 1;
            while (k < n && isBlank(text[k])) ++k;
            if (name > 0 && k < n && text[k] == '=') break;
        }
    }
    return e;
}

// The password of the address "scheme://user:password@host..." whose "://" ends at `start`: the part
// between the first ":" of the user part and the last "@" before the host, which may hold "/", blanks and
// "@". Empty (npos) when the address carries no password.
std::pair<size_t, size_t> addressPassword(std::string_view text, size_t start) {
    size_t colon = std::string_view::npos;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            colon = i;
            break;
        }
        if (c == '@' || c == '/' || c == '?' || c == '#' || c == '\'' || c == '"' || isBlank(c) ||
            c == '\r' || c == '\n')
            return {std::string_view::npos, 0};
    }
    if (colon == std::string_view::npos) return {std::string_view::npos, 0};
    size_t at = std::string_view::npos;
    for (size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '?' || c == '#' || c == '\'' || c == '"' || c == '\r' || c == '\n') break;
        if (c == '@')
            at = i;
        else if ((c == '/' || isBlank(c)) && at != std::string_view::npos)
            break;  // past the "@": the host ends here
    }
    if (at == std::string_view::npos) return {std::string_view::npos, 0};
    return {colon + 1, at};
}

}  // namespace

std::string maskPasswords(std::string text) {
    // The password of an address "scheme://user:password@host".
    for (size_t p = text.find("://"); p != std::string::npos; p = text.find("://", p + 3)) {
        const auto [b, e] = addressPassword(text, p + 3);
        if (b == std::string::npos) continue;
        text.replace(b, e - b, "***");
    }
    // Connect-string items pwd=... and password=..., with or without blanks around "=".
    std::string low = Lower(text);
    for (size_t i = 0; i < low.size(); ++i) {
        const size_t b = passwordValueAt(low, i);
        if (b == std::string::npos) continue;
        const size_t e = passwordValueEnd(text, b);
        text.replace(b, e - b, "***");
        low.replace(b, e - b, "***");
        i = b + 2;
    }
    return text;
}

Transaction& sqlca() {
    static Transaction t;
    return t;
}

namespace {
std::function<void()>& databaseWaitHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void setDatabaseWaitHook(std::function<void()> hook) {
    databaseWaitHook() = std::move(hook);
}

namespace {
std::atomic<std::chrono::milliseconds::rep> lockWaitLimitMs{10000};
}  // namespace

void setLockWaitLimit(std::chrono::milliseconds limit) {
    lockWaitLimitMs = limit.count();
}

std::chrono::milliseconds lockWaitLimit() {
    return std::chrono::milliseconds(lockWaitLimitMs.load());
}

void sql::databaseWaitBegins() {
    if (databaseWaitHook()) databaseWaitHook()();
}

int Transaction::openTransactions() const {
    VT_ASSERT(impl_->trancount >= 0, "a negative transaction nesting");
    return impl_->trancount;
}

}  // namespace vt
