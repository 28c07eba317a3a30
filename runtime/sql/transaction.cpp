// The transaction object: connect and disconnect, the statement runner behind execute, SELECT INTO and the
// plain queries of the data-window engine, the outcome fields (and KeptOutcome), series locks and the
// server clock. Its state and the map of the files that implement it are in transaction_impl.h: the unit
// of work's core is unit_of_work.cpp.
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

#include <atomic>
#include <cctype>
#include <ctime>
#include <mutex>
#include <thread>

#include "sql/kept_outcome.h"
#include "sql/transaction_impl.h"

namespace vt {
namespace txn {

namespace {

// A name of a table, column or procedure that goes into a statement as it is: letters, digits, "_" and any
// non-ASCII character (the schema's Chinese names), not led by a digit.
bool identifierChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

}  // namespace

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

}  // namespace txn

// ---------------------------------------------------------------------------------------------------------
// Transaction
Transaction::Transaction() : impl_(std::make_unique<Impl>()) {}

Transaction::~Transaction() {
    for (TxCursor* c : impl_->cursors) c->forget(true);
    impl_->cursors.clear();
    if (impl_->backend) {
        DbError ignored;
        impl_->backend->rollback(ignored);
        impl_->backend->closing();
        impl_->cache.clear();
    }
    impl_->work.settle(false);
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
    return impl_->work.failed;
}

bool Transaction::inUnitOfWork() const {
    return impl_->backend && (!AutoCommit || impl_->work.trancount > 0 || impl_->backend->inTransaction());
}

void Transaction::enlist(std::weak_ptr<UnitOfWorkMember> member) {
    if (!inUnitOfWork() || member.expired()) return;
    auto& list = impl_->work.members;
    // The positions of the members mark the open savepoints: none is moved while one is open.
    if (impl_->work.savepoints.empty())
        std::erase_if(list, [](const std::weak_ptr<UnitOfWorkMember>& m) { return m.expired(); });
    for (const auto& m : list)
        if (!m.owner_before(member) && !member.owner_before(m)) return;
    list.push_back(std::move(member));
}

Transaction::FailureMark Transaction::failureMark() const {
    const UnitOfWork& work = impl_->work;
    return {work.failed, work.failedDbCode, work.failedText};
}

void Transaction::restoreFailureMark(FailureMark mark) {
    UnitOfWork& work = impl_->work;
    work.failed = mark.failed;
    work.failedReading = false;
    work.failedDbCode = mark.dbCode;
    work.failedText = std::move(mark.text);
}

void Transaction::failRowChanged(std::string report) {
    SQLCode = -1;
    SQLDBCode = 0;
    SQLErrText = std::move(report);
    SQLNRows = 0;
    rowChanged_ = true;
}

void Transaction::markUnitOfWorkFailed(long dbCode, std::string text) {
    Impl& impl = *impl_;
    bool inTxn = impl.backend && impl.backend->inTransaction();
    if (AutoCommit && impl.work.trancount == 0 && !inTxn) return;
    impl.work.fail(dbCode, std::move(text));
}

KeptOutcome::KeptOutcome(Transaction& tx)
    : tx_(tx),
      code_(tx.SQLCode),
      dbCode_(tx.SQLDBCode),
      text_(tx.SQLErrText),
      rows_(tx.SQLNRows),
      rowChanged_(tx.rowChanged()) {}

KeptOutcome::~KeptOutcome() {
    if (rowChanged_)
        tx_.failRowChanged(text_);
    else
        txn::setOk(tx_, 0, 0);
    tx_.SQLCode = code_;
    tx_.SQLDBCode = dbCode_;
    tx_.SQLErrText = std::move(text_);
    tx_.SQLNRows = rows_;
}

namespace txn {

long failOutcome(Transaction& t, const DbError& err) {
    t.SQLCode = -1;
    t.SQLDBCode = err.dbCode;
    t.SQLErrText = err.text;
    t.SQLNRows = 0;
    t.rowChanged_ = false;
    return -1;
}

// Records a failed statement: the outcome fields, and for a statement inside a transaction the failure
// that the next COMMIT reports. A lost transaction or connection also resets the nesting count.
long failStatement(Transaction& t, Transaction::Impl& impl, const DbError& err, bool inTransaction) {
    UnitOfWork& work = impl.work;
    work.failedReading = false;
    // With AutoCommit off every statement belongs to the unit of work, even before its BEGIN went out.
    if (!t.AutoCommit || work.trancount > 0 || inTransaction || err.transactionLost)
        work.fail(err.dbCode, err.text);
    if (err.connectionLost && !impl.lost) {
        impl.lost = true;
        // Work written before the loss is gone with the server's transaction: the unit of work stays
        // failed until it is ended.
        impl.lostWork = work.wrote || work.trancount > 0;
    }
    // The database may have ended the whole transaction on its own (SQLite after some errors).
    bool lost = err.transactionLost || err.connectionLost ||
                (inTransaction && impl.backend && !impl.backend->inTransaction());
    if (lost) {
        work.savepoints.clear();
        work.reset();
    }
    failOutcome(t, err);
    impl.reportAhead(err);
    return -1;
}

long failRead(Transaction& t, Transaction::Impl& impl, const DbError& err, bool inTransaction) {
    UnitOfWork& work = impl.work;
    const bool onlyReads = (!work.failed || work.failedReading) && work.onlyRead() && !impl.lostWork;
    if (onlyReads) {
        // Nothing was under way to be lost: the clerk is not told of work unsaved.
        DbError told = err;
        told.text = sql::toldAfterRead(err.text);
        failStatement(t, impl, told, inTransaction);
    } else {
        failStatement(t, impl, err, inTransaction);
    }
    work.failedReading = work.failed && onlyReads;
    // The connection went with nothing of the unit's on it: the unit of work ended there.
    if (work.failedReading && impl.lost && !impl.lostWork) work.failed = work.failedReading = false;
    return -1;
}

// A statement that could not start: not connected, or on a connection that went (which fails the unit of
// work like any failed statement).
long failUnready(Transaction& t, Transaction::Impl& impl, const DbError& err) {
    if (!err.connectionLost) return failOutcome(t, err);
    return failStatement(t, impl, err, true);
}

}  // namespace txn

long Transaction::lockSeries(std::string_view series) {
    DbError err;
    if (!impl_->ready(err)) return failUnready(*this, *impl_, err);
    if (impl_->statementWatch) impl_->statementWatch("lock series " + std::string(series));
    impl_->lastAhead = false;
    RunMode m = impl_->modeAhead(AutoCommit);
    if (!impl_->backend->lockSeries(series, m, err)) return failStatement(*this, *impl_, err, m.savepoint);
    impl_->ranStatement(m);
    impl_->work.holds = true;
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
    impl_->reads.opener = nullptr;
    impl_->reads.dropIdle();
    impl_->columns.reset();
    if (impl_->backend->dialect() == sql::Dialect::SQLite) {
        impl_->reads.opener = [target, impl = impl_.get()](DbError& e) {
            const std::optional<DateTime> clock = impl->clock;
            return openSqlite(
                target, [clock] { return clock ? *clock : localNow(); }, e);
        };
    } else if (low.rfind("postgresql://", 0) == 0 || low.rfind("postgres://", 0) == 0) {
        impl_->reads.opener = [target, user, password, impl = impl_.get()](DbError& e) {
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
    impl_->work.reset();
    impl_->work.failed = false;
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
    impl_->reads.dropIdle();
    impl_->after.clear();  // a unit of work the COMMIT kept open went with the connection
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
            ++impl_->work.trancount;
            setOk(*this, 0, 0);
            return 0;
        case sql::StatementKind::CommitTransaction:
            VT_ASSERT(impl_->work.trancount >= 0, "a negative transaction nesting");
            if (impl_->work.trancount > 1) {
                --impl_->work.trancount;
                setOk(*this, 0, 0);
                return 0;
            }
            return commit();
        case sql::StatementKind::RollbackTransaction:
            return rollback();
        case sql::StatementKind::SetIsolation: {
            // The first thing a transaction does sets its isolation. Later only the original server takes
            // a level (for the statements after it); elsewhere it is accepted as it stands: the embedded
            // database is serializable throughout, and PostgreSQL refuses a level after the first query.
            RunMode m = impl_->mode(AutoCommit);
            bool fresh = m.begin || (inTxn && impl_->work.statements == 0);
            const bool later = !fresh && inTxn && impl_->backend->dialect() == sql::Dialect::TSql;
            if ((fresh && (m.begin || inTxn)) || later) {
                if (m.begin && !impl_->backend->begin(err)) return failStatement(*this, *impl_, err, false);
                if (m.begin) impl_->work.begin();
                std::string text = lease->tr.sql.empty() ? std::string(sql) : lease->tr.sql;
                if (!impl_->backend->setIsolation(text, err)) return failStatement(*this, *impl_, err, true);
                impl_->work.holds = true;  // the level is for what the unit of work does next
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
        impl_->work.wrote = true;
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
    if (kind != sql::StatementKind::Select) impl_->work.wrote = true;
    bool dml = kind == sql::StatementKind::Insert || kind == sql::StatementKind::Update ||
               kind == sql::StatementKind::Delete;
    long rows = dml ? static_cast<long>(st->changes()) : 0;
    long code =
        (kind == sql::StatementKind::Update || kind == sql::StatementKind::Delete) && rows == 0 ? 100 : 0;
    setOk(*this, code, rows);
    rowChanged_ = code == 100;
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
        if (impl_->statementWatch) impl_->statementWatch(head);
        if (impl_->writeFault) {
            if (long code = impl_->writeFault(head); code != 0)
                return failStatement(*this, *impl_, DbError{code, sql::headedText(code, "injected failure")},
                                     m.savepoint);
        }
        if (!impl_->backend->copyRows(table, columns, values, m, err, rows))
            return failStatement(*this, *impl_, err, m.savepoint);
        impl_->ranStatement(m);
        impl_->work.wrote = true;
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

long txn::startRead(Transaction& t, Transaction::Impl& impl, std::string_view sql, const Params& params,
                    bool stream, Transaction::Impl::Lease& lease, RunMode& m,
                    const std::function<long()>& noStatement, const std::function<long()>& again) {
    DbError err;
    if (!impl.ready(err)) {
        if (impl.work.onlyRead() && !impl.lostWork) err.text = sql::toldAfterRead(err.text);
        return failUnready(t, impl, err);
    }
    const bool inTxn = impl.backend->inTransaction();
    if (!impl.acquire(sql, lease, err)) {
        failRead(t, impl, err, inTxn);
        impl.endIdleRead();  // no statement was lent, so none is given back to end the unit of work
        return -1;
    }
    if (!lease->st) return noStatement();
    m = impl.mode(t.AutoCommit);
    m.stream = stream;
    if (!lease->st->run(params, static_cast<int>(lease->tr.hostNames.size()), m, err)) {
        if (impl.mayReadAgain(err)) return impl.readAgain(lease, again);
        const long rc = failRead(t, impl, err, m.savepoint);
        lease.release();
        return rc;
    }
    impl.ranStatement(m, *lease.entry);
    impl.lastWasInsert = false;
    return kStarted;
}

long Transaction::selectInto(std::string_view sql, const Params& params, const Intos& into) {
    Impl::Lease lease;
    RunMode m;
    // A transaction statement has no row.
    if (const long rc = startRead(
            *this, *impl_, sql, params, false, lease, m, [&] { return execute(sql, params); },
            [&] { return selectInto(sql, params, into); });
        rc != kStarted)
        return rc;
    Statement* st = lease->st.get();
    DbError err;
    if (!st->next(err)) {
        if (err.dbCode != 0) return failRead(*this, *impl_, err, m.savepoint);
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
        return failRead(*this, *impl_, many, m.savepoint);
    }
    if (err.dbCode != 0) return failRead(*this, *impl_, err, m.savepoint);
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

// ---------------------------------------------------------------------------------------------------------
// Clock, queries, identity

void Transaction::setServerClock(std::optional<DateTime> fixed) {
    impl_->clock = fixed;
    impl_->reads.dropIdle();
    if (impl_->backend) {
        DbError err;
        impl_->backend->setClock(fixed, err);
    }
}

DateTime Transaction::serverNow() const {
    if (impl_->clock) return *impl_->clock;
    return localNow();
}

bool txn::toFirstRow(Statement& st, RowSink& sink, DbError& err) {
    const bool row = st.next(err);
    if (err.dbCode == 0) sink.columns(st.columns());
    return row;
}

long txn::readAllRows(Statement& st, RowSink& sink, DbError& err) {
    const long rows = toFirstRow(st, sink, err) ? st.readRows(st.columns().size(), sink, err) : 0;
    sink.end();
    return rows;
}

// Runs a SELECT and hands each row to `row` as the driver's cells, gathered into one reused array (one
// virtual read per cell, no allocation per row). Every caller of the engine's retrieve reads through
// here: a fault in the outcome or unit-of-work handling shows in every list.
long Transaction::queryCells(std::string_view sql, const Params& params, RowSink& sink) {
    Impl::Lease lease;
    RunMode m;
    // Read once, in order: the rows may come as the server sends them.
    if (const long rc = startRead(
            *this, *impl_, sql, params, true, lease, m, [&] { return execute(sql, params); },
            [&] { return queryCells(sql, params, sink); });
        rc != kStarted)
        return rc;
    DbError err;
    const long rows = readAllRows(*lease->st, sink, err);
    if (err.dbCode != 0) return failRead(*this, *impl_, err, m.savepoint);
    long code = rows == 0 ? 100 : 0;
    setOk(*this, code, rows);
    return code;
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

Transaction& sqlca() {
    static Transaction t;
    return t;
}

namespace {
// The hook shows the busy cursor on the window's thread; a read running on a thread of its own (one of
// several read at once) waits while that thread waits for it, and is not told. Those threads ask whose
// the hook is while the window's thread may set it: both go under the lock, the hook runs outside it.
struct DatabaseWaitHook {
    std::mutex mutex;
    std::function<void()> hook;
    std::thread::id thread;
};

DatabaseWaitHook& databaseWaitHook() {
    static DatabaseWaitHook hook;
    return hook;
}
}  // namespace

namespace {
std::function<void(const std::string&)>& refusedRollbackNotice() {
    static std::function<void(const std::string&)> notice;
    return notice;
}
}  // namespace

void setRefusedRollbackNotice(std::function<void(const std::string& text)> notice) {
    refusedRollbackNotice() = std::move(notice);
}

void sql::tellRefusedRollback(const std::string& text) {
    if (const auto& notice = refusedRollbackNotice()) notice(text);
}

void setDatabaseWaitHook(std::function<void()> hook) {
    DatabaseWaitHook& told = databaseWaitHook();
    std::lock_guard<std::mutex> lock(told.mutex);
    told.hook = std::move(hook);
    told.thread = std::this_thread::get_id();
}

namespace {
// A length of time the program waits, read on any thread; tests shorten it.
class Duration {
  public:
    explicit Duration(std::chrono::milliseconds initial) : ms_(initial.count()) {}
    void set(std::chrono::milliseconds d) { ms_ = d.count(); }
    std::chrono::milliseconds get() const { return std::chrono::milliseconds(ms_.load()); }

  private:
    std::atomic<std::chrono::milliseconds::rep> ms_;
};
Duration lockWait{std::chrono::seconds(10)};
Duration openReadIdle{std::chrono::seconds(30)};
}  // namespace

void setLockWaitLimit(std::chrono::milliseconds limit) {
    lockWait.set(limit);
}
std::chrono::milliseconds lockWaitLimit() {
    return lockWait.get();
}
void setOpenReadPause(std::chrono::milliseconds pause) {
    openReadIdle.set(pause);
}
std::chrono::milliseconds openReadPause() {
    return openReadIdle.get();
}

void sql::databaseWaitBegins() {
    DatabaseWaitHook& told = databaseWaitHook();
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(told.mutex);
        if (told.thread != std::this_thread::get_id()) return;
        hook = told.hook;
    }
    if (hook) hook();
}

int Transaction::openTransactions() const {
    VT_ASSERT(impl_->work.trancount >= 0, "a negative transaction nesting");
    return impl_->work.trancount;
}

}  // namespace vt
