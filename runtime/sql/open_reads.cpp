// Reads left open between batches of rows, each on a connection of its own, and the one idle connection
// the last of them leaves for the next (Transaction::openRead).
#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "sql/open_reads.h"
#include "sql/transaction.h"
#include "sql/transaction_impl.h"

namespace vt {

// A read left open on a connection of its own: the statement holds the rows not yet handed; `pending`
// says that the one it stands on has not been handed yet. What runs on the read is done under its
// owner's lock, which the owner's watch takes to pause a read the clerk left alone.
class TxOpenRead final : public Transaction::OpenRead {
  public:
    TxOpenRead(OpenReads& owner, std::unique_ptr<Backend> conn, RowSink& sink)
        : owner_(&owner), conn_(std::move(conn)), sink_(sink) {
        owner.opened(this);
    }
    ~TxOpenRead() override {
        std::unique_lock<std::recursive_mutex> lock = locked();
        end();
    }
    // The transaction object is going: the read goes on, unlisted, and closes its connection at its end.
    void forget() { owner_ = nullptr; }

    // Runs the statement and hands its columns to the sink. False (`err` filled) when it cannot start.
    bool start(const sql::Translation& tr, const Params& params, long firstRows, DbError& err) {
        std::unique_lock<std::recursive_mutex> lock = locked();
        sql_ = tr.sql;
        params_ = params;
        hostCount_ = static_cast<int>(tr.hostNames.size());
        firstRows_ = firstRows;
        if (!open(err)) return false;
        pending_ = toFirstRow(*st_, sink_, err);
        if (err.dbCode != 0) return false;
        cells_.resize(st_->columns().size());
        if (!pending_) end();
        lastUse_ = std::chrono::steady_clock::now();
        return true;
    }

    // The read is told that `now` has come, with the clerk's pause it may wait inside a transaction.
    void pauseIfIdle(std::chrono::steady_clock::time_point now, std::chrono::milliseconds pause) {
        if (!st_ || paused_ || now - lastUse_ < pause) return;
        st_->pause();
        paused_ = true;
    }

    // The failure of a read that failed to start.
    void fail(const DbError& err) {
        std::unique_lock<std::recursive_mutex> lock = locked();
        failed(err);
    }

    long more(long rows) override {
        std::unique_lock<std::recursive_mutex> lock = locked();
        long handed = 0;
        DbError err;
        bool reopened = false;
        // Gone while the clerk paused (the server ended the idle session): read on from a new one.
        if (st_ && !conn_->connected()) {
            reopened = true;
            if (!reopen(err)) return failed(err);
        }
        if (st_) st_->expectRows(rows);
        while (st_ && handed < rows) {
            if (!pending_ && !st_->next(err)) {
                if (err.connectionLost && !reopened) {
                    reopened = true;
                    err = DbError{};
                    if (reopen(err)) continue;
                }
                if (err.dbCode == 0) {
                    end();
                    break;
                }
                return failed(err);
            }
            pending_ = false;
            for (size_t i = 0; i < cells_.size(); ++i) cells_[i] = st_->cell(static_cast<int>(i));
            ++handed;
            ++handedInAll_;
            if (!sink_.row(cells_)) end();
        }
        if (st_ && !pending_) st_->rowsTaken();
        lastUse_ = std::chrono::steady_clock::now();
        return handed;
    }
    bool done() const override { return !st_; }
    const std::string& failure() const override { return failure_; }
    long failureCode() const override { return failureCode_; }

  private:
    std::unique_lock<std::recursive_mutex> locked() {
        return owner_ ? std::unique_lock<std::recursive_mutex>(owner_->mutex())
                      : std::unique_lock<std::recursive_mutex>();
    }

    // Runs the statement on the read's connection.
    bool open(DbError& err) {
        st_ = conn_->prepareFirstRows(sql_, err);
        if (!st_) return false;
        st_->expectRows(firstRows_);
        RunMode m;
        m.stream = true;
        return st_->run(params_, hostCount_, m, err);
    }

    // The connection went: the select runs again on a new one, past the rows already handed, so that
    // the next row is the one the old connection would have given.
    bool reopen(DbError& err) {
        if (!owner_ || !owner_->opener) return false;
        std::unique_ptr<Backend> fresh = owner_->opener(err);
        if (!fresh) return false;
        st_.reset();
        conn_->closing();
        conn_ = std::move(fresh);
        paused_ = false;
        if (!open(err)) return false;
        pending_ = st_->next(err);
        st_->expectRows(500);
        for (long i = 0; i < handedInAll_ && pending_; ++i) pending_ = st_->next(err);
        return err.dbCode == 0;
    }

    // Ends the read and keeps its failure for the owner to tell.
    long failed(const DbError& err) {
        end();
        failure_ = sql::toldAfterRead(err.text);
        failureCode_ = err.dbCode;
        return -1;
    }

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
    // The select, to run again on a new connection, and the rows handed since it first ran.
    std::string sql_;
    Params params_;
    int hostCount_ = 0;
    long firstRows_ = 0;
    long handedInAll_ = 0;
    std::chrono::steady_clock::time_point lastUse_;
    bool paused_ = false;  // let go of its transaction
};

OpenReads::~OpenReads() {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    for (TxOpenRead* r : reads_) r->forget();
}

void OpenReads::opened(TxOpenRead* read) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    reads_.push_back(read);
    if (watcher_.joinable()) return;
    try {
        watcher_ = std::thread([this] { watch(); });
    } catch (const std::system_error&) {
        // No thread to spare: the reads stay in their transactions until they end.
    }
}

// Every little while, the reads the clerk left alone longer than the pause let go of their transactions.
void OpenReads::watch() {
    std::unique_lock<std::recursive_mutex> lock(mutex_);
    while (!stopping_) {
        const std::chrono::milliseconds pause = openReadPause();
        wake_.wait_for(lock,
                       std::clamp(pause / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(1000)));
        if (stopping_) break;
        const auto now = std::chrono::steady_clock::now();
        for (TxOpenRead* r : reads_) r->pauseIfIdle(now, pause);
    }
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
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        std::erase(reads_, read);
    }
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
// nothing another connection would not see (uncommitted work, an explicit transaction). Its own
// connection may have gone meanwhile (the server ended it while the clerk paused): the reads open theirs.
bool readsApart(const Transaction& tx, const Transaction::Impl& impl) {
    return impl.backend && impl.reads.opener && !impl.lostWork && !impl.work.wrote &&
           !tx.holdsUncommittedWork() && impl.work.trancount == 0;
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
    // A read refused here (it waited its limit for a lock, its table is missing) is told as it is: the
    // desk's own connection would wait for the same lock and be refused for the same cause.
    if (!read->start(*tr, params, firstRows, err)) {
        read->fail(err);
        failOutcome(*this, DbError{read->failureCode(), read->failure()});
        code = -1;
        return read;
    }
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

// Runs one read of readAtOnce to its end on `conn`, its outcome in `r` whether it read or failed.
void readToEnd(Backend& conn, const sql::Translation& tr, Transaction::ReadAtOnce& r) {
    DbError err;
    std::unique_ptr<Statement> st = conn.prepare(tr.sql, err);
    RunMode m;
    m.stream = true;
    if (!st || !st->run(r.params, static_cast<int>(tr.hostNames.size()), m, err)) {
        r.code = -1, r.rows = 0, r.dbCode = err.dbCode, r.error = sql::toldAfterRead(err.text);
        return;
    }
    const long rows = readAllRows(*st, *r.sink, err);
    st->reset();
    if (err.dbCode != 0) {
        r.code = -1, r.rows = 0, r.dbCode = err.dbCode, r.error = sql::toldAfterRead(err.text);
    } else {
        r.code = rows == 0 ? 100 : 0, r.rows = rows, r.dbCode = 0, r.error.clear();
    }
    VT_ASSERT(r.rows >= 0 && (r.code < 0 || (r.code == 100) == (r.rows == 0)),
              "a read at once answers 100 exactly when it read no row");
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
        VT_ASSERT(i < reads.size() && i < translated.size(), "a read at once beyond the reads asked for");
        DbError err;
        if (!conns[i]) conns[i] = opener(err);
        if (conns[i] && conns[i]->connected()) {
            started[i] = 1;
            readToEnd(*conns[i], translated[i], reads[i]);
        }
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
    // Only the first read's connection is left, to be the idle one; every other closed on its own thread.
    VT_ASSERT(std::none_of(conns.begin() + 1, conns.end(), [](const auto& c) { return c != nullptr; }),
              "a read at once on a thread of its own left its connection open");
    if (conns[0]) impl.reads.giveBack(std::move(conns[0]));
    // A read that started keeps its outcome, failed or not: it waited its limit or met its cause once,
    // and reading it again in turn would make the clerk wait and be told once more. One that got no
    // connection of its own (the server allows no more) reads here, in turn, as any read does, unless a
    // read here already found the server gone: the others are told that once, without trying again.
    const ReadAtOnce* gone = nullptr;
    for (size_t i = 0; i < reads.size(); ++i) {
        if (started[i]) continue;
        VT_ASSERT(!gone || gone->code < 0, "a read that found the server gone has failed");
        ReadAtOnce& r = reads[i];
        if (gone) {
            r.code = -1, r.rows = 0, r.dbCode = gone->dbCode, r.error = gone->error;
            continue;
        }
        queryCells(r.sql, r.params, *r.sink);
        r.code = SQLCode.value_or(-1), r.rows = SQLNRows, r.dbCode = SQLDBCode, r.error = SQLErrText;
        if (r.dbCode == 10025 || r.dbCode == 10005) gone = &r;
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
