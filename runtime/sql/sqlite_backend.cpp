// The SQLite back-end: the embedded database of one workstation, reached through the sqlite3 C API.
//
// Statements are prepared once (persistent) and stepped directly; cells are read from SQLite's own
// buffers. Dates and datetimes are stored as text "yyyy-mm-dd hh:mm:ss", decimals as REAL (or INTEGER when
// whole). Foreign keys are enforced, and a busy database is waited for before a lock error is reported.
// Several workstations share one file (WAL journal): a transaction that has only read ends when its
// statements are done (endIdleRead), so a later write starts from the newest state and waits for the
// busy timeout while another workstation writes, instead of failing at once.
//
// Error mapping onto the original server's codes (SQLDBCode):
//   SQLITE_CONSTRAINT_UNIQUE, _PRIMARYKEY     2627  duplicate key
//   SQLITE_CONSTRAINT_NOTNULL                  515  null not allowed
//   SQLITE_CONSTRAINT_FOREIGNKEY, _CHECK       547  constraint conflict
//   SQLITE_BUSY*, SQLITE_LOCKED*              1222  lock request timed out
//   SQLITE_FULL, an I/O error of a full disk  1105  no space left
//   SQLITE_MISMATCH                            245  conversion failed
//   "no such table"                            208  invalid object name
//   "no such column"                           207  invalid column name
//   syntax errors                              102  incorrect syntax
//   cannot open the file                     10005  cannot connect
//   SQLITE_CORRUPT, SQLITE_NOTADB              824  the file damaged or no database, at the start or since
//                                                   (sql::damagedFileText)
//   anything else                            50000  with the server's own message
// The texts come from the table of sql::failures() by the code: its headline, the engine's words as the
// details; a connect that fails is told by sql::connectText.
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "sql/backend.h"
#include "sql/database_files.h"
#include "sql/error_text.h"
#include "text/details.h"
#include "text/text.h"

#include "sql/sqlite_functions.h"
#include "sql/sqlite_locks.h"

namespace vt {
namespace {

long mapSqliteError(int extended, std::string_view msg) {
    switch (extended) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return 2627;
        case SQLITE_CONSTRAINT_NOTNULL:
            return 515;
        case SQLITE_CONSTRAINT_FOREIGNKEY:
        case SQLITE_CONSTRAINT_CHECK:
            return 547;
        case SQLITE_MISMATCH:
            return 245;
        case SQLITE_FULL:
            return 1105;
        case SQLITE_CANTOPEN:
            return 10005;
        default:
            break;
    }
    int primary = extended & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return 1222;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return sql::kDamagedCode;
    if (primary == SQLITE_ERROR) {
        if (msg.find("no such table") != std::string_view::npos) return 208;
        if (msg.find("no such column") != std::string_view::npos) return 207;
        if (msg.find("syntax error") != std::string_view::npos ||
            msg.find("incomplete input") != std::string_view::npos)
            return 102;
    }
    return 50000;
}

// What SQLITE_CORRUPT or SQLITE_NOTADB (`rc`) says of the file.
sql::FileFault fileFault(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT ? sql::FileFault::damaged : sql::FileFault::notADatabase;
}

// Waits while another connection holds the lock a statement needs, lockWaitLimit() in all (ten seconds)
// before the lock error is reported; the program is told when a wait begins, so that it shows the busy
// cursor.
// With a pump (Backend::setPump, `pump` then points at it), the window of the work repaints while it waits.
int waitWhileBusy(void* pump, int count) {
    if (count == 0) sql::databaseWaitBegins();
    if (count * sql::kLockWaitStep >= lockWaitLimit()) return 0;
    if (pump) (*static_cast<sql::StatementPump*>(pump))();
    std::this_thread::sleep_for(sql::kLockWaitStep);
    return 1;
}

// The code of the error `db` last met: a write the full disk refused counts as SQLITE_FULL wherever SQLite
// met it (the -shm grown on opening a database is an I/O error to SQLite, the disk being full).
int errorCode(sqlite3* db) {
    const int extended = sqlite3_extended_errcode(db);
    if ((extended & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC) return SQLITE_FULL;
    return extended;
}

void waitWhenBusy(sqlite3* db) {
    sqlite3_busy_handler(db, waitWhileBusy, nullptr);
}

// The partial indexes that have no statistics, with the statistics of an empty index.
constexpr const char* kUnweighedPartialIndexes =
    "SELECT t.name, l.name, '0' || (SELECT group_concat(' 0', '') FROM pragma_index_info(l.name)) "
    "FROM sqlite_master t, pragma_index_list(t.name) l WHERE t.type = 'table' AND l.partial "
    "AND NOT EXISTS (SELECT 1 FROM sqlite_stat1 s WHERE s.idx = l.name)";

// ANALYZE leaves a partial index that holds no row without statistics (the unprinted receipts where every
// one is printed, the voided ones where none is), and PRAGMA optimize then analyses again, at each close
// of a connection that read it, every table with such an index: seconds on a file of years of records,
// for as long as the index stays empty. After an analysis such an index is what ANALYZE found, empty, and
// gets those statistics; the planner weighs it as holding few rows, and PRAGMA optimize analyses its
// table again as any other once the table has grown. Answers whether statistics were written; they are
// read again then, as the next statements are planned. Writes nothing when every index has its own.
bool weighEmptyPartialIndexes(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kUnweighedPartialIndexes, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;  // never analysed: no sqlite_stat1
    }
    const bool unweighed = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (!unweighed) return false;
    const std::string insert =
        std::string("INSERT INTO sqlite_stat1 (tbl, idx, stat) ") + kUnweighedPartialIndexes;
    return sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_exec(db, "ANALYZE sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// What a restore says of a file that fails the integrity check.
constexpr const char* kUnreadable = "the file cannot be read whole or is damaged";

class SqliteBackend;

// Whether the file keeps its texts in UTF-8, as every file the program makes does.
bool keepsUtf8(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    bool utf8 = false;
    if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* t = sqlite3_column_text(st, 0))
            utf8 = std::strcmp(reinterpret_cast<const char*>(t), "UTF-8") == 0;
    sqlite3_finalize(st);
    return utf8;
}

class SqliteStatement final : public Statement {
  public:
    SqliteStatement(SqliteBackend* backend, sqlite3* db, sqlite3_stmt* st, bool utf8)
        : backend_(backend), db_(db), st_(st), utf8_(utf8) {}
    ~SqliteStatement() override { sqlite3_finalize(st_); }

    bool run(const Params& params, int paramCount, RunMode mode, DbError& err) override;

    bool next(DbError& err) override {
        if (firstPending_) {
            firstPending_ = false;
            return firstIsRow_;
        }
        if (!firstIsRow_) return false;  // the first step already ended the statement
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail(err);
        firstIsRow_ = false;
        return false;
    }

    int columnCount() const override { return sqlite3_column_count(st_); }

    Cell cell(int col) const override {
        Cell c;
        read(col, c);
        return c;
    }

    long readRows(size_t columns, RowSink& sink, DbError& err) override {
        return sql::readRowsWith(
            columns, row_, sink, [this](int i, Cell& c) { read(i, c); }, [&] { return next(err); });
    }
    const std::vector<ColumnInfo>& columns() override {
        if (!columnsKnown_) {
            int n = sqlite3_column_count(st_);
            columns_.clear();
            columns_.reserve(static_cast<size_t>(n));
            bool guessed = false;
            for (int i = 0; i < n; ++i) {
                const char* decl = sqlite3_column_decltype(st_, i);
                const char* name = sqlite3_column_name(st_, i);
                columns_.push_back(sql::columnInfoFromDeclared(name ? name : "", decl ? decl : ""));
                if (!decl) {
                    // An expression: its type is what the current row holds. A whole number says nothing
                    // about the rows after it (a sum is whole in one group and has cents in the next), so
                    // such a column stays untyped and each cell is read by what it holds.
                    guessed = true;
                    switch (sqlite3_column_type(st_, i)) {
                        case SQLITE_INTEGER:
                            columns_.back().type = Type::Any;
                            break;
                        case SQLITE_FLOAT:
                            columns_.back().type = Type::Double;
                            break;
                        case SQLITE_BLOB:
                            columns_.back().type = Type::Blob;
                            break;
                        default:
                            break;
                    }
                }
            }
            // A guess made without a row is not kept: the next run may have one.
            columnsKnown_ = !guessed || firstIsRow_;
        }
        return columns_;
    }

    int64_t changes() const override { return changes_; }

    void reset() override;

    void fail(DbError& err);

  private:
    // Reads the cell through the column's value object: one lookup of the column instead of one per
    // accessor. The value is only read here, on the statement's own thread, as the column accessors would.
    void read(int col, Cell& c) const {
        sqlite3_value* v = sqlite3_column_value(st_, col);
        switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                c.kind = Cell::Kind::Integer;
                c.i = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT:
                c.kind = Cell::Kind::Real;
                c.d = sqlite3_value_double(v);
                break;
            case SQLITE_TEXT: {
                c.kind = Cell::Kind::Text;
                // A text of a UTF-8 file read as its bytes: the text accessor would first copy it to end it
                // with a zero, which a cell, holding its length, does not need.
                auto p = reinterpret_cast<const char*>(utf8_ ? sqlite3_value_blob(v) : sqlite3_value_text(v));
                c.s = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
                break;
            }
            case SQLITE_BLOB: {
                c.kind = Cell::Kind::Blob;
                auto p = static_cast<const char*>(sqlite3_value_blob(v));
                c.s = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
                break;
            }
            default:
                c.kind = Cell::Kind::Null;
                break;
        }
    }

    SqliteBackend* backend_;
    std::vector<Cell> row_;  // the cells readRows hands over
    sqlite3* db_;
    sqlite3_stmt* st_;
    std::vector<ColumnInfo> columns_;
    bool utf8_;  // the file keeps its texts in UTF-8
    bool columnsKnown_ = false;
    bool firstPending_ = false;
    bool firstIsRow_ = false;
    int64_t changes_ = 0;
};

// What a copy through SQLite's backup has copied, in pages, of how many.
void countPages(sqlite3_backup* b, MaintenanceProgress::Part& counted) {
    const int pages = sqlite3_backup_pagecount(b);
    counted.set(pages - sqlite3_backup_remaining(b), pages);
}

// What SQLite's check of every page of `db` finds wrong (its first finding), empty when the pages are
// whole. The caller's window stays responsive while it reads.
std::string pagesDamaged(sqlite3* db, const MaintenancePump& pump) {
    if (pump)
        sqlite3_progress_handler(
            db, 100000, [](void* p) { return (*static_cast<const MaintenancePump*>(p))(), 0; },
            const_cast<MaintenancePump*>(&pump));
    sqlite3_stmt* st = nullptr;
    std::string found;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) != SQLITE_OK) {
        found = sqlite3_errmsg(db);
    } else if (const int rc = sqlite3_step(st); rc != SQLITE_ROW) {
        found = sqlite3_errmsg(db);
    } else if (const unsigned char* t = sqlite3_column_text(st, 0);
               !t || std::strcmp(reinterpret_cast<const char*>(t), "ok") != 0) {
        found = t ? reinterpret_cast<const char*>(t) : "the check answered nothing";
    }
    sqlite3_finalize(st);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return found;
}

// Copies the database of the file `source` into the file `target` through SQLite's backup, reading through
// a connection of its own, so that it copies what is committed (a -wal file beside the source with it)
// and leaves the source as it is. A backup (`pump` given, an empty one too) copies a hundred pages a
// step, keeps the caller's window responsive between the steps, waits while a writer holds the file and
// checks every page of the copy: a damaged database makes a damaged copy, which is no backup (and would
// take the place of a good one of the same name). A copy of a backup to restore from (`pump` null) is
// read whole in one step, or with `counted` a thousand pages a step, counted there; what reads it next
// checks it. A copy that is not `durable` (the restore's working file) keeps no journal and syncs nothing
// to the disk.
MaintenanceResult copyThroughBackup(const char* source, const std::string& target,
                                    const MaintenancePump* pump, bool durable = true,
                                    MaintenanceProgress::Part* counted = nullptr) {
    const bool backup = pump != nullptr;
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    MaintenanceResult result;
    auto fail = [&](sqlite3* db, const char* what) {
        result = {MaintenanceError::Failed,
                  std::string(what) + (db ? std::string(": ") + sqlite3_errmsg(db) : "")};
    };
    if (sqlite3_open_v2(source, &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fail(src, backup ? "cannot read the database" : "cannot read the file");
    } else if (sqlite3_open_v2(target.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
               SQLITE_OK) {
        fail(dst, backup ? "cannot write the backup file" : "cannot write the copy");
    } else {
        sqlite3_busy_timeout(src, 10000);
        if (!durable)
            sqlite3_exec(dst, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                         nullptr);
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        if (!b) {
            fail(dst, backup ? "cannot start the backup" : "cannot copy the file");
        } else if (!backup) {
            int rc;
            if (counted) {
                while ((rc = sqlite3_backup_step(b, 1000)) == SQLITE_OK) countPages(b, *counted);
                countPages(b, *counted);
            } else {
                rc = sqlite3_backup_step(b, -1);
            }
            sqlite3_backup_finish(b);
            // A backup SQLite cannot read whole is damaged; any other failure is the disk's or the engine's.
            if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
                result = {MaintenanceError::DamagedBackup,
                          std::string(kUnreadable) + ": " + sqlite3_errstr(rc)};
            else if (rc != SQLITE_DONE)
                result = {MaintenanceError::Failed,
                          std::string("cannot copy the file: ") + sqlite3_errstr(rc)};
        } else {
            int rc;
            while ((rc = sqlite3_backup_step(b, 100)) == SQLITE_OK || rc == SQLITE_BUSY ||
                   rc == SQLITE_LOCKED) {
                if (*pump) (*pump)();
                if (rc != SQLITE_OK) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            sqlite3_backup_finish(b);
            if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) {
                result = {MaintenanceError::Damaged,
                          withDetails(sql::damagedFileText(source, fileFault(rc)), sqlite3_errstr(rc))};
            } else if (rc != SQLITE_DONE) {
                fail(dst, "the backup failed");
            } else if (std::string damage = pagesDamaged(dst, *pump); !damage.empty()) {
                // The pages are copied as they are: a damaged database makes a damaged backup, which is no
                // backup (and would take the place of a good one of the same name).
                result = {MaintenanceError::Damaged,
                          withDetails(sql::damagedFileText(source, sql::FileFault::damaged), damage)};
            }
        }
    }
    sqlite3_close_v2(src);
    sqlite3_close_v2(dst);
    return result;
}

class SqliteBackend final : public Backend {
  public:
    explicit SqliteBackend(sqlite3* db) : db_(db), utf8_(keepsUtf8(db)) {}
    ~SqliteBackend() override {
        sqlite3_finalize(begin_);
        sqlite3_finalize(commit_);
        sqlite3_finalize(rollback_);
        // Statistics kept current as the tables grow: the tables this connection read whose statistics
        // are missing or were taken when they held a twenty-fifth of their rows are analysed again. It
        // does not wait for another workstation's lock; the next close tries again.
        sqlite3_busy_timeout(db_, 0);
        weighEmptyPartialIndexes(db_);  // what an analysis by PRAGMA optimize left without statistics
        sqlite3_exec(db_, "PRAGMA optimize", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }

    sql::Dialect dialect() const override { return sql::Dialect::SQLite; }
    bool connected() const override { return db_ != nullptr; }

    std::unique_ptr<Statement> prepare(std::string_view text, DbError& err) override {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v3(db_, text.data(), static_cast<int>(text.size()),
                                    SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) {
            error(err);
            sqlite3_finalize(st);
            return nullptr;
        }
        if (!st) {  // only blanks or a comment: an empty statement that does nothing
            rc = sqlite3_prepare_v3(db_, "SELECT 1 WHERE 0", -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
            if (rc != SQLITE_OK) return error(err), nullptr;
        }
        return std::make_unique<SqliteStatement>(this, db_, st, utf8_);
    }

    bool begin(DbError& err) override { return control(begin_, "BEGIN", err); }
    // A unit of work that wrote checks the file again before it commits: moved since its first write,
    // the COMMIT would go into the old name's -wal and the save be reported done.
    bool commit(DbError& err) override {
        if (sqlite3_get_autocommit(db_)) return true;
        if (sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE && !fileInPlace(err)) return false;
        return control(commit_, "COMMIT", err);
    }
    bool rollback(DbError& err) override {
        if (sqlite3_get_autocommit(db_)) return true;
        return control(rollback_, "ROLLBACK", err);
    }
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

    // A transaction that has only read lets go of the database as soon as no statement is running. Its
    // read snapshot would otherwise outlive the retrieve, and once another workstation commits, the first
    // write of this one could not move up to that snapshot and would fail at once ("database is locked",
    // SQLITE_BUSY_SNAPSHOT) instead of waiting for the busy timeout. The next statement begins anew, so
    // the unit of work still holds everything written from its first write on.
    void endIdleRead() {
        if (sqlite3_get_autocommit(db_) || sqlite3_txn_state(db_, nullptr) != SQLITE_TXN_READ) return;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
            if (sqlite3_stmt_busy(s)) return;  // an open cursor still reads from the snapshot
        DbError ignored;
        control(commit_, "COMMIT", ignored);
    }

    bool setIsolation(std::string_view, DbError&) override { return true; }  // always serializable

    // Notes the file the connection opened: its device and inode as its path names it now.
    void noteFile() {
        const char* file = sqlite3_db_filename(db_, "main");
        struct stat st {};
        if (file && *file && ::stat(file, &st) == 0) {
            path_ = file;
            device_ = st.st_dev;
            inode_ = st.st_ino;
        }
    }

    // Whether the path still names the file the connection opened, asked before a unit of work writes and
    // again before it commits.
    // A file moved, renamed or deleted while the program runs stays open here: the writes would go into
    // its -wal under the old name, which nobody opens with it, and the moved file would lack them (after
    // a crash, also those saved before the move). Nothing is written then; with the file put back, the
    // same save goes through.
    bool fileInPlace(DbError& err) const {
        if (path_.empty()) return true;  // a database in memory
        struct stat st {};
        if (::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_ && st.st_nlink > 0)
            return true;
        err.dbCode = 50000;
        err.connectionLost = false;
        err.text = "数据库文件 " + path_ +
                   " 已被移动、改名或删除(或换成了另一个文件),这次的修改没有保存。\n"
                   "请把数据库文件放回原处,再重新保存(窗口中输入的内容仍然保留)。";
        return false;
    }

    // Whether a write now begins the unit of work's writing: the database's write lock is not held yet.
    bool writeBegins() const { return sqlite3_txn_state(db_, "main") != SQLITE_TXN_WRITE; }

    // SQLite has one writer at a time: a series is locked by taking the database's write lock (waiting
    // for the busy timeout). A transaction that has written holds it already; one that has not written yet
    // starts again with BEGIN IMMEDIATE, losing nothing but its read snapshot; one whose cursor still reads
    // takes it by a write that changes nothing in the runtime's own catalogue.
    bool lockSeries(std::string_view, RunMode mode, DbError& err) override {
        if (sqlite3_get_autocommit(db_) && !mode.begin) return true;  // no unit of work to hold it
        if (sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE) return true;
        if (!fileInPlace(err)) return false;
        endIdleRead();
        if (!sqlite3_get_autocommit(db_)) {
            if (sqlite3_txn_state(db_, "main") == SQLITE_TXN_READ)
                return exec("UPDATE sysobjects SET id = id WHERE 0", err);
            if (!rollback(err)) return false;  // BEGIN without a statement yet: nothing to lose
        }
        return exec("BEGIN IMMEDIATE", err);
    }

    // Every index read whole: a sample (analysis_limit) reads the first entries of an index, which for a
    // flag such as "voided" all hold the same value, and so tells the planner that the flag picks a
    // thousand rows of millions (2,000,000 rows, a flag of 7 values: 1,001 rows a value where each has
    // 285,715); it then prefers that index to a range of days. What is read whole is what the planner
    // lacks: of a table whose other indexes have their statistics, the indexes just laid; of any other,
    // every index. Seconds on a file of years of records, once, when a new build laid its indexes.
    bool gatherStatistics(DbError& err, const std::set<std::string>& tables,
                          const std::set<std::string>& laid) override {
        std::string analyse = tables.empty() ? "ANALYZE;" : "";
        for (const std::string& t : tables) {
            std::vector<std::string> fresh;
            bool othersWeighed = true;
            sqlite3_stmt* st = nullptr;
            // The table's indexes, each with whether the statistics hold it (none before the first ANALYZE).
            const bool listed = sqlite3_prepare_v2(db_,
                                                   "SELECT i.name, EXISTS (SELECT 1 FROM sqlite_stat1 s "
                                                   "WHERE s.idx = i.name) FROM sqlite_master i "
                                                   "WHERE i.type = 'index' AND lower(i.tbl_name) = ?1",
                                                   -1, &st, nullptr) == SQLITE_OK;
            if (listed) {
                sqlite3_bind_text(st, 1, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    if (laid.count(Lower(name)))
                        fresh.push_back(name);
                    else
                        othersWeighed = othersWeighed && sqlite3_column_int(st, 1) != 0;
                }
            }
            sqlite3_finalize(st);
            if (listed && othersWeighed && !fresh.empty()) {
                for (const std::string& index : fresh) analyse += "ANALYZE \"" + index + "\";";
            } else {
                analyse += "ANALYZE \"" + t + "\";";
            }
        }
        if (!exec(analyse, err)) return false;
        weighEmptyPartialIndexes(db_);
        return true;
    }

    // The engine calls back every few thousand of its steps; the pump runs every kPumpStep of them, and in
    // each step of a wait for another workstation's lock.
    void setPump(sql::StatementPump pump) override {
        pump_ = std::move(pump);
        if (!pump_) {
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
            waitWhenBusy(db_);
            return;
        }
        pumped_ = std::chrono::steady_clock::now();
        sqlite3_progress_handler(
            db_, 4000,
            [](void* self) {
                auto* be = static_cast<SqliteBackend*>(self);
                const auto now = std::chrono::steady_clock::now();
                if (now - be->pumped_ >= sql::kPumpStep) {
                    be->pumped_ = now;
                    be->pump_();
                }
                return 0;
            },
            this);
        sqlite3_busy_handler(db_, waitWhileBusy, &pump_);
    }

    bool exec(std::string_view text, DbError& err) override {
        std::string copy(text);
        if (sqlite3_exec(db_, copy.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            error(err);
            return false;
        }
        return true;
    }

    // The backup reads through a connection of its own, so that it holds what is committed and nothing
    // that this connection has not committed yet; it copies a hundred pages a step and waits while a
    // writer holds the file. It writes beside the target (a "<target>.part" an earlier backup left when it
    // was cut short goes first) and puts the file in its place when complete.
    MaintenanceResult backupTo(const std::string& target, const MaintenanceTools&,
                               const MaintenancePump& pump) override {
        const char* file = sqlite3_db_filename(db_, "main");
        if (!file || !*file) return {MaintenanceError::Unsupported, "the database has no file"};
        // A backup put in place of the open file would take every later commit into the unlinked old one;
        // as its -wal, -shm or -journal SQLite would take it for the database's own log, index or journal,
        // and every connection would read the database as damaged. The working file is removed first and
        // written over: the database's own file there (a database named "<target>.part") would be lost.
        std::error_code ec;
        std::string partial = target + ".part";
        if (isFileOfDatabase(target) || isFileOfDatabase(partial))
            return {MaintenanceError::SameFile, "the target is a file of the database itself"};
        std::filesystem::remove(partial, ec);
        MaintenanceResult result = copyThroughBackup(file, partial, &pump);
        if (result) {
            ec = sql::placeBackup(partial, target);
            if (ec) result = {MaintenanceError::Failed, "cannot write the backup file: " + ec.message()};
        }
        if (!result) std::filesystem::remove(partial, ec);
        return result;
    }

    // The database's file and its journals (sql::namesSqliteFile): by device and inode where the file is
    // there, by the folder's identity and the name where it is not yet.
    bool isFileOfDatabase(const std::string& path) const override {
        const char* file = sqlite3_db_filename(db_, "main");
        return file && *file && sql::namesSqliteFile(file, path);
    }

    // The restore copies a database of this system (it holds the runtime's catalogue) into the file in one
    // transaction: all pages or none. Another connection reading or writing the file makes it fail with
    // "database is locked", the data unchanged. The pages are copied on a thread of its own while this one
    // pumps (replacePages).
    MaintenanceResult restoreFrom(const std::string& source, const MaintenanceTools&,
                                  const MaintenancePump& pump, const SourceVerdict& verdict,
                                  MaintenanceProgress::Part* written) override {
        // The open file copied onto itself would restore what its last checkpoint holds, without the
        // commits its -wal file keeps since; its -wal, -shm or -journal is no database.
        if (isFileOfDatabase(source))
            return {MaintenanceError::SameFile, "the backup is a file of the database itself"};
        switch (sql::backupKind(source)) {
            case sql::BackupKind::Sqlite:
                break;
            case sql::BackupKind::PostgresqlDump:
                return {MaintenanceError::OtherBackEnd, "the file is a backup of a PostgreSQL database"};
            default:
                return {MaintenanceError::NotABackup, "the file is not a database backup"};
        }
        const char* file = sqlite3_db_filename(db_, "main");
        if (!file || !*file) return {MaintenanceError::Unsupported, "the database has no file"};
        endIdleRead();
        if (!sqlite3_get_autocommit(db_))
            return {MaintenanceError::PendingWork, "a transaction is open on the database"};
        sqlite3* src = nullptr;
        MaintenanceResult result;
        if (sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            result = {MaintenanceError::NotABackup,
                      std::string("cannot read the file: ") + sqlite3_errmsg(src)};
        } else {
            std::string why;
            DbError moved;
            if (!holdsThisSystem(src, why)) {
                result = {why == kUnreadable ? MaintenanceError::DamagedBackup : MaintenanceError::NotABackup,
                          why};
            } else if (!fileInPlace(moved)) {
                result = {MaintenanceError::Failed, moved.text};
            } else if (!aloneOnFile()) {
                result = {MaintenanceError::InUse, "another connection uses the database"};
            } else {
                const SourceVerdict check =
                    verdict ? verdict : [&source] { return sql::sqliteIntegrity(source); };
                std::future<MaintenanceResult> copied = std::async(
                    std::launch::async, replacePages, std::string(file), source, std::cref(check), written);
                while (copied.wait_for(sql::kLockWaitStep) != std::future_status::ready)
                    if (pump) pump();
                result = copied.get();
                // A window's read meanwhile (it waited for the copy's lock) lets go, so the journal can
                // change.
                endIdleRead();
                DbError ignored;
                exec("PRAGMA journal_mode = WAL", ignored);
            }
        }
        sqlite3_close_v2(src);
        return result;
    }

    // Copies the pages of the database `source` into the database file `path` through connections of its
    // own (the windows' thread keeps this one's; a read of it meanwhile waits for the lock as another
    // workstation's would), in one transaction journaled in the file's rollback journal: every page but
    // the last while `verdict` runs, then, once it answers that the source is whole, the last and the
    // commit, counting the pages written in `counted` when given. Refused, or cut short before the commit,
    // the database is as it was (SQLite's journal undoes the pages written at the next open).
    static MaintenanceResult replacePages(const std::string& path, const std::string& source,
                                          const SourceVerdict& verdict, MaintenanceProgress::Part* counted) {
        sqlite3* dst = nullptr;
        sqlite3* src = nullptr;
        MaintenanceResult result;
        if (sqlite3_open_v2(path.c_str(), &dst, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            result = {MaintenanceError::Failed, sqlite3_errmsg(src ? src : dst)};
        } else {
            waitWhenBusy(dst);
            sqlite3_exec(dst, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);  // as the program's
            sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
            // A step of no page takes both locks and counts the source's pages.
            int rc = b ? sqlite3_backup_step(b, 0) : sqlite3_errcode(dst);
            while (rc == SQLITE_OK && sqlite3_backup_remaining(b) > 1) {
                if (counted) countPages(b, *counted);
                rc = sqlite3_backup_step(b, std::min(sqlite3_backup_remaining(b) - 1, 1000));
            }
            if (rc == SQLITE_OK && counted) countPages(b, *counted);
            // The pages written and on the disk before the answer (the journal first, as SQLite keeps it):
            // the commit then has the last page to write and little to wait for.
            if (rc == SQLITE_OK) rc = sqlite3_db_cacheflush(dst);
            sqlite3_file* written = nullptr;
            if (rc == SQLITE_OK &&
                sqlite3_file_control(dst, "main", SQLITE_FCNTL_FILE_POINTER, &written) == SQLITE_OK &&
                written && written->pMethods)
                rc = written->pMethods->xSync(written, SQLITE_SYNC_NORMAL);
            if (rc == SQLITE_OK) {
                if (std::string damage = verdict(); !damage.empty())
                    result = {MaintenanceError::DamagedBackup, damage};
                else if ((rc = sqlite3_backup_step(b, -1)) == SQLITE_DONE && counted)
                    countPages(b, *counted);
            }
            if (b) sqlite3_backup_finish(b);  // rolls back what is not done
            if (result) {
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    result = {MaintenanceError::InUse, "another connection uses the database"};
                else if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
                    result = {MaintenanceError::DamagedBackup,
                              std::string(kUnreadable) + ": " + sqlite3_errstr(rc)};
                else if (rc != SQLITE_DONE)
                    result = {MaintenanceError::Failed, sqlite3_errstr(rc)};
            }
        }
        sqlite3_close_v2(src);
        sqlite3_close_v2(dst);
        return result;
    }

    // Whether `src` is a database of this system: it holds every table of the open database.
    bool holdsThisSystem(sqlite3* src, std::string& why) {
        auto column = [](sqlite3* db, const char* sql, std::vector<std::string>& out) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            sqlite3_finalize(st);
            return rc == SQLITE_DONE;
        };
        static const char* kTables =
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name";
        std::vector<std::string> ours, theirs;
        if (!column(db_, kTables, ours)) {
            why = "cannot read the tables of the database";
            return false;
        }
        if (!column(src, kTables, theirs)) {
            why = kUnreadable;
            return false;
        }
        for (const std::string& t : ours) {
            if (!std::binary_search(theirs.begin(), theirs.end(), t)) {
                why = "the file is not a database of this system (it has no table " + t + ")";
                return false;
            }
        }
        return true;
    }

    // Whether no other connection has the file open: leaving the shared WAL journal needs every other
    // connection gone (asked without waiting). The journal stays in rollback mode until the caller is done.
    bool aloneOnFile() {
        sqlite3_busy_timeout(db_, 0);
        sqlite3_stmt* st = nullptr;
        bool alone = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = DELETE", -1, &st, nullptr) == SQLITE_OK &&
                     sqlite3_step(st) == SQLITE_ROW &&
                     std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "delete") == 0;
        sqlite3_finalize(st);
        waitWhenBusy(db_);
        if (!alone) {
            DbError ignored;
            exec("PRAGMA journal_mode = WAL", ignored);
        }
        return alone;
    }

    std::optional<int64_t> lastIdentity() override {
        sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
        if (id == 0) return std::nullopt;
        return id;
    }

    bool setClock(std::optional<DateTime>, DbError&) override { return true; }  // getdate() asks the object

    bool callProcedure(Transaction& t, const std::string& owner, const std::string& name,
                       std::vector<Value>& args, const std::vector<bool>& output, std::vector<Value>& result,
                       RunMode mode, DbError& err, ResultSet* rows) override {
        const ResultProcFn* fn = sql::findProcedureOrReport(owner, name, err);
        if (!fn) return false;
        if (mode.begin && !begin(err)) return false;
        sql::runRegisteredProcedure(*fn, t, args, output, result, rows);
        return true;
    }

    void error(DbError& err) const {
        const char* msg = sqlite3_errmsg(db_);
        err.text = msg ? msg : "";
        err.dbCode = mapSqliteError(errorCode(db_), err.text);
        err.connectionLost = false;
        if (const int primary = errorCode(db_) & 0xff;
            primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
            // The file was damaged or overwritten since the program opened it: told as the start tells it.
            err.text = withDetails(sql::damagedFileText(sqlite3_db_filename(db_, "main"), fileFault(primary)),
                                   err.text);
        } else if (err.dbCode == 1222)
            err.text = sql::busyText("另一个工作站正在写入数据库", err.text,
                                     "数据库文件: " + std::string(sqlite3_db_filename(db_, "main")));
        else
            err.text = sql::headedText(err.dbCode, err.text);
    }

  private:
    // BEGIN / COMMIT / ROLLBACK, each prepared once.
    bool control(sqlite3_stmt*& st, const char* text, DbError& err) {
        if (!st && sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            error(err);
            sqlite3_finalize(st);
            st = nullptr;
            return false;
        }
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            error(err);
            return false;
        }
        return true;
    }

    sqlite3* db_;
    bool utf8_;  // the file keeps its texts in UTF-8
    sql::StatementPump pump_;
    std::chrono::steady_clock::time_point pumped_;
    std::string path_;  // the database file as opened, and what its path named then
    dev_t device_ = 0;
    ino_t inode_ = 0;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    friend class SqliteStatement;
};

void SqliteStatement::reset() {
    sqlite3_reset(st_);
    firstPending_ = false;
    firstIsRow_ = false;
    backend_->endIdleRead();
}

void SqliteStatement::fail(DbError& err) {
    backend_->error(err);
    sqlite3_reset(st_);
}

bool SqliteStatement::run(const Params& params, int paramCount, RunMode mode, DbError& err) {
    if (mode.begin && !backend_->begin(err)) return false;
    firstPending_ = false;
    firstIsRow_ = false;
    changes_ = 0;
    // Bind every parameter; a missing argument binds NULL.
    for (int i = 0; i < paramCount; ++i) {
        size_t k = static_cast<size_t>(i);
        int rc = SQLITE_OK;
        if (k >= params.size()) {
            rc = sqlite3_bind_null(st_, i + 1);
        } else {
            const Value::Data& v = params[k].data();
            switch (v.index()) {
                case 0:
                    rc = sqlite3_bind_null(st_, i + 1);
                    break;
                case 1: {
                    const std::string& s = std::get<std::string>(v);
                    rc = sqlite3_bind_text(st_, i + 1, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                    break;
                }
                case 2:
                    rc = sqlite3_bind_int(st_, i + 1, std::get<bool>(v) ? 1 : 0);
                    break;
                case 3:
                    rc = sqlite3_bind_int64(st_, i + 1, std::get<int64_t>(v));
                    break;
                case 4:
                    rc = sqlite3_bind_double(st_, i + 1, std::get<double>(v));
                    break;
                case 5: {
                    // A whole decimal stays an integer (keys, counters); one with a fraction is a REAL.
                    const Decimal& d = std::get<Decimal>(v);
                    Decimal whole = d.truncate(0);
                    if (whole == d && whole.mantissa() >= INT64_MIN && whole.mantissa() <= INT64_MAX)
                        rc = sqlite3_bind_int64(st_, i + 1, whole.toLongLong());
                    else
                        rc = sqlite3_bind_double(st_, i + 1, d.toDouble());
                    break;
                }
                case 6: {
                    std::string t = sql::dateTimeText(DateTime(std::get<Date>(v), Time()));
                    rc =
                        sqlite3_bind_text(st_, i + 1, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                case 7: {
                    const Time& t = std::get<Time>(v);
                    char buf[16];
                    int len =
                        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
                    rc = sqlite3_bind_text(st_, i + 1, buf, len, SQLITE_TRANSIENT);
                    break;
                }
                case 8: {
                    std::string t = sql::dateTimeText(std::get<DateTime>(v));
                    rc =
                        sqlite3_bind_text(st_, i + 1, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                case 9: {
                    const Blob& b = std::get<Blob>(v);
                    rc = sqlite3_bind_blob(st_, i + 1, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
                    break;
                }
                default:
                    break;
            }
        }
        if (rc != SQLITE_OK) {
            fail(err);
            return false;
        }
    }
    if (!sqlite3_stmt_readonly(st_) && backend_->writeBegins() && !backend_->fileInPlace(err)) {
        sqlite3_reset(st_);
        return false;
    }
    const sqlite3_int64 totalBefore = sqlite3_total_changes64(db_);
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) {
        firstPending_ = true;
        firstIsRow_ = true;
        return true;
    }
    if (rc != SQLITE_DONE) {
        fail(err);
        return false;
    }
    changes_ = sqlite3_changes64(db_);
    // A write through a view is done by the view's INSTEAD OF trigger, whose rows SQLite does not count as
    // the statement's own: count them, as the back-ends with updatable views do.
    if (changes_ == 0 && !sqlite3_stmt_readonly(st_)) changes_ = sqlite3_total_changes64(db_) - totalBefore;
    firstPending_ = true;
    return true;
}

}  // namespace

namespace {

// The engine's steps of its integrity check of `db`, estimated from what it reads: a table's rows, found
// in the planner's statistics or, for a table never analysed, by its last rowid, about 3 steps each and
// 2 for each column (its type and constraints checked), and each entry of each of its indexes 3 and one
// for each column of the index (as this engine's progress handler counts them).
int64_t integritySteps(sqlite3* db) {
    auto each = [db](const std::string& sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
    };
    auto text = [](sqlite3_stmt* st, int c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    std::map<std::string, int64_t> analysed;
    each("SELECT tbl, max(CAST(stat AS INTEGER)) FROM sqlite_stat1 GROUP BY tbl",
         [&](sqlite3_stmt* st) { analysed[text(st, 0)] = sqlite3_column_int64(st, 1); });
    double steps = 0;
    each(
        "SELECT t.name, 2 * (SELECT count(*) FROM pragma_table_info(t.name)) + "
        "(SELECT total(3 + (SELECT count(*) FROM pragma_index_info(l.name))) "
        "FROM pragma_index_list(t.name) l) FROM sqlite_master t "
        "WHERE t.type = 'table' AND coalesce(t.sql, '') NOT LIKE 'CREATE VIRTUAL%'",
        [&](sqlite3_stmt* st) {
            const std::string name = text(st, 0);
            const double perRow = 3 + sqlite3_column_double(st, 1);
            int64_t rows = 0;
            if (const auto a = analysed.find(name); a != analysed.end()) {
                rows = a->second;
            } else {
                std::string quoted = "\"";
                for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
                each("SELECT max(rowid) FROM " + quoted + "\"",
                     [&](sqlite3_stmt* last) { rows = sqlite3_column_int64(last, 0); });
            }
            steps += perRow * static_cast<double>(std::max<int64_t>(rows, 0));
        });
    // A table's steps a row vary with its columns' types and its partial indexes, whose conditions the
    // check works out for every row: counted table by table on the generator's offices, 0.67 to 1.42 of the
    // estimate, 0.94 to 1.07 in all. The whole is taken a fifth above it, so that the bar runs on to the
    // check's end rather than stand near it (checkStepsTold past nine tenths).
    return std::max<int64_t>(1, static_cast<int64_t>(1.2 * steps));
}

// How often the check's progress handler is called, in the engine's steps.
constexpr int kCheckStep = 1000;

}  // namespace

int64_t sql::checkStepsTold(int64_t counted, int64_t whole) {
    if (whole <= 1) return 0;
    const double w = static_cast<double>(whole), knee = 0.9 * w, c = static_cast<double>(counted);
    const double told = c <= knee ? c : w - (w - knee) * std::exp(-(c - knee) / (w - knee));
    return std::clamp<int64_t>(static_cast<int64_t>(told), 0, whole - 1);
}

std::string sql::sqliteIntegrity(const std::string& path, MaintenanceProgress::Part* checked) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // The restore's copy of the file reads it meanwhile: a lock of its read is waited for. The file is
    // mapped as far as the engine maps (2 GB here) and the pages past that kept in a cache of 256 MB for
    // the check's time: the check reads the indexes in the order of their tables' rows.
    std::string found;
    bool opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                  sqlite3_busy_timeout(db, 10000) == SQLITE_OK &&
                  sqlite3_exec(db, "PRAGMA mmap_size = 9223372036854775807; PRAGMA cache_size = -262144",
                               nullptr, nullptr, nullptr) == SQLITE_OK;
    // The steps counted, told as the part done (checkStepsTold: the whole is an estimate).
    struct Counting {
        MaintenanceProgress::Part* part;
        int64_t counted = 0;
    } counting{checked};
    if (opened && checked) {
        checked->set(0, integritySteps(db));
        sqlite3_progress_handler(
            db, kCheckStep,
            [](void* p) {
                auto* c = static_cast<Counting*>(p);
                c->counted += kCheckStep;
                c->part->done = sql::checkStepsTold(c->counted, c->part->whole.load());
                return 0;
            },
            &counting);
    }
    if (!opened || sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK ||
        sqlite3_step(st) != SQLITE_ROW) {
        found = db ? sqlite3_errmsg(db) : "out of memory";
    } else {
        const unsigned char* t = sqlite3_column_text(st, 0);
        const std::string first = t ? reinterpret_cast<const char*>(t) : "the check answered nothing";
        if (first != "ok" || sqlite3_step(st) != SQLITE_DONE) found = first;
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    if (checked) checked->done = checked->whole.load();
    return found.empty() ? std::string() : std::string(kUnreadable) + ": " + found;
}

MaintenanceResult sql::copySqliteDatabase(const std::string& source, const std::string& target, bool durable,
                                          MaintenanceProgress::Part* copied) {
    return copyThroughBackup(source.c_str(), target, nullptr, durable, copied);
}

std::unique_ptr<Backend> openSqlite(const std::string& path, const std::function<DateTime()>& clock,
                                    DbError& err) {
    // Before the library starts: no count of the memory it takes, which would make every allocation of
    // every connection wait for one lock (lists read at once read on connections of their own).
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    sql::holdSqliteLocksPerFile();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A file the system may not write opens for reading only: every save would fail later.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
        err.dbCode = 10005;
        err.text = sql::connectText(nullptr, "cannot open the database file for writing: " + path);
        sqlite3_close_v2(db);
        return nullptr;
    }
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        waitWhenBusy(db);
        // The schema check also proves the file is a database (a text file opens but fails here).
        rc = sqlite3_exec(db,
                          "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                          "SELECT count(*) FROM sqlite_master;",
                          nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // A disk full already is told as a write that meets it is, a damaged file as a statement that meets
        // the damage later: by the code, not as a file that cannot be opened.
        const int code = db ? errorCode(db) : SQLITE_NOMEM;
        const std::string said =
            std::string("cannot open the database file: ") + (db ? sqlite3_errmsg(db) : "out of memory");
        const long kind = mapSqliteError(code, "");
        if (kind == sql::kDamagedCode) {
            err.dbCode = kind;
            err.text = withDetails(sql::damagedFileText(path, fileFault(code)), said);
        } else {
            err.dbCode = kind == 1105 ? 1105 : 10005;
            err.text = sql::connectText(sql::failureOfCode(err.dbCode), said);
        }
        sqlite3_close_v2(db);
        return nullptr;
    }
    if (!sql::registerSqliteFunctions(db, clock)) {
        err.dbCode = 10005;
        err.text = sql::connectText(
            nullptr, std::string("cannot prepare the database session: ") + sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return nullptr;
    }
    auto backend = std::make_unique<SqliteBackend>(db);
    backend->noteFile();
    return backend;
}

}  // namespace vt
