// Reads left open between batches of rows, each on a connection of its own, and the one idle connection
// the last of them leaves for the next (Transaction::openRead).
#include <climits>
#include <optional>
#include <system_error>
#include <thread>

#include "sql/open_reads.h"
#include "sql/transaction.h"
#include "sql/transaction_impl.h"

namespace vt {

// A read left open on a connection of its own: the statement holds the rows not yet handed; `pending`
// says that the one it stands on has not been handed yet.
class TxOpenRead final : public Transaction::OpenRead {
  public:
    TxOpenRead(OpenReads& owner, std::unique_ptr<Backend> conn, RowSink& sink)
        : owner_(&owner), conn_(std::move(conn)), sink_(sink) {
        owner.opened(this);
    }
    ~TxOpenRead() override { end(); }
    // The transaction object is going: the read goes on, unlisted, and closes its connection at its end.
    void forget() { owner_ = nullptr; }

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
        OpenReads* owner = owner_;
        owner_ = nullptr;
        if (owner) {
            owner->ended(this, std::move(conn_));
        } else if (conn_) {
            conn_->closing();
            conn_.reset();
        }
    }

    OpenReads* owner_;
    std::unique_ptr<Backend> conn_;
    RowSink& sink_;
    std::unique_ptr<Statement> st_;
    bool pending_ = false;
    std::vector<Cell> cells_;
    std::string failure_;
    long failureCode_ = 0;
};

OpenReads::~OpenReads() {
    for (TxOpenRead* r : reads_) r->forget();
}

std::unique_ptr<Backend> OpenReads::connection(DbError& err) {
    if (std::unique_ptr<Backend> conn = idleConnection()) return conn;
    if (!opener) return nullptr;
    return opener(err);
}

std::unique_ptr<Backend> OpenReads::idleConnection() {
    std::unique_ptr<Backend> conn = std::move(idle_);
    if (conn && conn->connected() && !conn->inTransaction()) return conn;
    return nullptr;
}

void OpenReads::ended(TxOpenRead* read, std::unique_ptr<Backend> connection) {
    std::erase(reads_, read);
    giveBack(std::move(connection));
}

void OpenReads::giveBack(std::unique_ptr<Backend> connection) {
    // The statement's end left the connection outside any transaction: it serves the next read.
    if (connection && !idle_ && connection->connected() && !connection->inTransaction()) {
        idle_ = std::move(connection);
        return;
    }
    if (connection) connection->closing();
}

void OpenReads::finish() {
    while (!reads_.empty()) reads_.front()->more(LONG_MAX);
    idle_.reset();
}

void Transaction::finishOpenReads() {
    impl_->reads.finish();
}

namespace {

// Whether `tx` may read on a connection other than its own: it is connected, can open another, and holds
// nothing another connection would not see (uncommitted work, an explicit transaction).
bool readsApart(const Transaction& tx, const Transaction::Impl& impl) {
    return impl.backend && impl.reads.opener && !impl.lost && impl.backend->connected() &&
           !tx.holdsUncommittedWork() && impl.trancount == 0;
}

// `sql` translated for the connection when it is one single select, else nothing.
std::optional<sql::Translation> singleSelect(Transaction::Impl& impl, std::string_view sql) {
    sql::Translation tr = sql::translate(sql, impl.backend->dialect(), impl.columnsFor(sql));
    if (!tr.error.empty() || tr.kind != sql::StatementKind::Select || severalStatements(sql))
        return std::nullopt;
    return tr;
}

}  // namespace

std::unique_ptr<Transaction::OpenRead> Transaction::openRead(std::string_view sql, const Params& params,
                                                             RowSink& sink, long firstRows, long& code) {
    Impl& impl = *impl_;
    if (!readsApart(*this, impl)) return nullptr;
    const std::optional<sql::Translation> tr = singleSelect(impl, sql);
    if (!tr) return nullptr;
    DbError err;
    std::unique_ptr<Backend> conn = impl.reads.connection(err);
    if (!conn) return nullptr;
    auto read = std::make_unique<TxOpenRead>(impl.reads, std::move(conn), sink);
    if (!read->start(*tr, params, firstRows, err)) return nullptr;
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

}  // namespace vt

namespace vt {
namespace {

// Runs one read of readAtOnce to its end on `conn`; false when it could not start there.
bool readToEnd(Backend& conn, const sql::Translation& tr, Transaction::ReadAtOnce& r) {
    DbError err;
    std::unique_ptr<Statement> st = conn.prepare(tr.sql, err);
    RunMode m;
    m.stream = true;
    if (!st || !st->run(r.params, static_cast<int>(tr.hostNames.size()), m, err)) {
        r.code = -1, r.rows = 0, r.dbCode = err.dbCode, r.error = err.text;
        return false;
    }
    const bool more = st->next(err);
    const std::vector<ColumnInfo>& cols = st->columns();
    if (err.dbCode == 0) r.sink->columns(cols);
    const long rows = more ? st->readRows(cols.size(), *r.sink, err) : 0;
    st->reset();
    if (err.dbCode != 0) {
        r.code = -1, r.rows = 0, r.dbCode = err.dbCode, r.error = err.text;
    } else {
        r.code = rows == 0 ? 100 : 0, r.rows = rows, r.dbCode = 0, r.error.clear();
    }
    return true;
}

}  // namespace

bool Transaction::readAtOnce(std::span<ReadAtOnce> reads) {
    Impl& impl = *impl_;
    if (!readsApart(*this, impl)) return false;
    std::vector<sql::Translation> translated;
    translated.reserve(reads.size());
    for (const ReadAtOnce& r : reads) {
        std::optional<sql::Translation> tr = singleSelect(impl, r.sql);
        if (!tr || !r.sink) return false;
        translated.push_back(std::move(*tr));
    }
    if (reads.empty()) return true;
    // The idle connection serves the first read, here; every other read opens its own on its thread and
    // closes it there once read, so that neither the opening nor the closing goes one after the other.
    std::vector<std::unique_ptr<Backend>> conns(reads.size());
    std::vector<char> started(reads.size(), 0);
    conns[0] = impl.reads.idleConnection();
    const auto& opener = impl.reads.opener;
    const auto readOne = [&](size_t i) {
        DbError err;
        if (!conns[i]) conns[i] = opener(err);
        if (conns[i] && conns[i]->connected()) started[i] = readToEnd(*conns[i], translated[i], reads[i]);
        if (i > 0 && conns[i]) conns[i]->closing(), conns[i].reset();
    };
    std::vector<std::thread> threads;
    threads.reserve(reads.size() - 1);
    for (size_t i = 1; i < reads.size(); ++i) {
        try {
            threads.emplace_back(readOne, i);
        } catch (const std::system_error&) {
            readOne(i);  // the system gives no more threads: this one reads here
        }
    }
    readOne(0);
    for (std::thread& t : threads) t.join();
    if (conns[0]) impl.reads.giveBack(std::move(conns[0]));
    // A read that could not start on a connection of its own (none could be opened: the server allows no
    // more) reads here, in turn, as any read does.
    for (size_t i = 0; i < reads.size(); ++i) {
        if (started[i]) continue;
        ReadAtOnce& r = reads[i];
        queryCells(r.sql, r.params, *r.sink);
        r.code = SQLCode.value_or(-1), r.rows = SQLNRows, r.dbCode = SQLDBCode, r.error = SQLErrText;
    }
    return true;
}

void Transaction::takeOutcome(const ReadAtOnce& read) {
    if (read.code < 0) {
        failOutcome(*this, DbError{read.dbCode, read.error});
        return;
    }
    setOk(*this, read.code, read.rows);
}

}  // namespace vt
