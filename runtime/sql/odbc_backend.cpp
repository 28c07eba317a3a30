// The ODBC back-end: a database named by an ODBC data source, reached through the unixODBC driver
// manager. The driver tells what the server is (SQL_DBMS_NAME), and that decides the dialect:
//
//   SQLite      the SQLite dialect. The server functions that the native SQLite back-end registers in
//               its own connection (getdate(), vt_add for "+", vt_int, vt_dateadd, ...) cannot be
//               registered through a driver, so statements that the dialect rewrites into them fail with
//               the driver's "no such function"; plain selects, inserts, updates, deletes, joins,
//               aggregates, TOP, and the table definitions of the schema work. Stored procedures are the
//               registered C++ ones, as on the native back-end. Foreign keys are switched on per session.
//   PostgreSQL  the PostgreSQL dialect, and every connect brings the schema to the dialect's server
//               functions as the native back-end does (preparePostgresqlSchema: one read when they are
//               current), so everything that runs on the native back-end runs here.
//               A failed statement inside a transaction undoes only itself through the driver's
//               statement-level rollback (its default: the data source must not set "Protocol" to a
//               rollback level of 0).
//   any other   the server is taken to speak the system's own dialect: statements go out as written,
//               only the host variables become "?" markers. Stored procedures are not called there.
//
// Transactions: the connection runs with autocommit off, so the driver opens a transaction before the
// first statement; COMMIT and ROLLBACK go through SQLEndTran. A statement that the transaction object runs
// outside a transaction (AutoCommit = true) switches the driver's autocommit on for as long as no
// transaction is open, so it is committed on its own as on the other back-ends.
//
// The dialect layer numbers placeholders by distinct host variable ("?1" / "$1"); ODBC only knows
// positional "?" markers, so each statement's markers are rewritten once at prepare and every marker
// binds the value of its host variable.
//
// Error mapping onto the original server's codes (SQLDBCode), from the driver's diagnostics:
//   SQLSTATE class 23 of no state of its own in sql::failures(), or SQLite's constraint code 19, by what
//   the native code or message says:
//       duplicate / unique                  2627  duplicate key
//       null                                 515  null not allowed
//       foreign key / check / reference      547  constraint conflict
//   SQLSTATE class 08 while connecting     10005  cannot connect (so is any other failure to connect)
//   SQLSTATE class 08 afterwards           10025  connection lost
//   a state of sql::failures()            its code (a PostgreSQL server's states pass through the driver)
//   anything else                         a server of the dialect: its native code; else (and when it
//                                         gives none) 50000, as on the native back-ends
// A failure is told by the kind of its state, else of its code (sql/error_text.h): the Chinese headline,
// the driver's words as the details.
// The password never reaches a message: it is cut out of every text before SQLErrText sees it.
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "sql/backend.h"
#include "sql/error_text.h"
#include "sql/postgresql_functions.h"
#include "sql/scan.h"
#include "sql/sqlite_locks.h"
#include "text/details.h"
#include "text/text.h"

namespace vt {
namespace {

// The first diagnostic record of a handle.
struct Diagnostic {
    std::string state;
    long native = 0;
    std::string message;
};

Diagnostic diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    Diagnostic d;
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    std::string message(512, '\0');
    SQLRETURN rc = SQLGetDiagRec(type, handle, 1, state, &native, reinterpret_cast<SQLCHAR*>(message.data()),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
        message.assign(static_cast<size_t>(length) + 1, '\0');
        rc = SQLGetDiagRec(type, handle, 1, state, &native, reinterpret_cast<SQLCHAR*>(message.data()),
                           static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc)) return d;
    d.state = reinterpret_cast<const char*>(state);
    d.native = native;
    message.resize(std::min(static_cast<size_t>(length), message.size()));
    // The first line is the server's message; the drivers add details and their own trailers after it.
    if (size_t nl = message.find('\n'); nl != std::string::npos) message.resize(nl);
    // Leading "[vendor][driver]" tags and a severity word say nothing to the user.
    size_t start = 0;
    while (start < message.size() && message[start] == '[') {
        size_t close = message.find(']', start);
        if (close == std::string::npos) break;
        start = close + 1;
    }
    message.erase(0, start);
    if (message.rfind("ERROR:", 0) == 0) message.erase(0, 6);
    while (!message.empty() && (message.front() == ' ')) message.erase(0, 1);
    while (!message.empty() && (message.back() == ' ' || message.back() == ';' || message.back() == '\r'))
        message.pop_back();
    d.message = std::move(message);
    return d;
}

// Replaces every occurrence of the password by "***".
std::string scrub(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    for (size_t p = text.find(secret); p != std::string::npos; p = text.find(secret, p + 3))
        text.replace(p, secret.size(), "***");
    return text;
}

bool contains(const std::string& lower, const char* word) {
    return lower.find(word) != std::string::npos;
}

// The original server's code for a failure the driver reported (see the table at the top).
long mapDiagnostic(const Diagnostic& d, sql::Dialect dialect, bool& connectionLost) {
    connectionLost = false;
    if (d.state.rfind("08", 0) == 0) {
        connectionLost = true;
        return 10025;
    }
    if (const sql::Failure* kind = sql::failureOfState(d.state)) {
        connectionLost = kind->sessionGone;
        return kind->code;
    }
    bool constraint =
        d.state.rfind("23", 0) == 0 || (dialect == sql::Dialect::SQLite && (d.native & 0xff) == 19);
    if (constraint) {
        if (d.native == 2627 || d.native == 2601 || d.native == 515 || d.native == 547)
            return d.native == 2601 ? 2627 : d.native;  // a server that speaks the dialect says it itself
        std::string low = Lower(d.message);
        if (contains(low, "unique") || contains(low, "duplicate")) return 2627;
        if (contains(low, "foreign key") || contains(low, "check") || contains(low, "reference")) return 547;
        if (contains(low, "null")) return 515;
    }
    // A server that speaks the dialect numbers its failures as the scripts know them; another driver's
    // own numbers (SQLite's and PostgreSQL's drivers answer 1 and the like) mean nothing there.
    return dialect == sql::Dialect::TSql && d.native != 0 ? d.native : 50000;
}

// A connect-string value, braced when it holds characters that would end or split it.
std::string connectValue(const std::string& v) {
    bool plain = !v.empty() && v.front() != ' ' && v.back() != ' ' && v.front() != '{' &&
                 v.find_first_of(";=}") == std::string::npos;
    if (plain) return v;
    std::string out = "{";
    for (char c : v) {
        out += c;
        if (c == '}') out += '}';
    }
    out += '}';
    return out;
}

// Rewrites the numbered placeholders of a translated statement ("?N"; "$N" in the PostgreSQL dialect)
// into ODBC's "?" markers. `order` gets, per marker, the index of its host variable (-1 binds NULL).
// Literals and quoted names are skipped.
std::string positionalMarkers(std::string_view text, sql::Dialect dialect, std::vector<int>& order) {
    std::string out;
    out.reserve(text.size());
    order.clear();
    const char mark = dialect == sql::Dialect::PostgreSQL ? '$' : '?';
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\'' || c == '"' || c == '[') {
            const size_t end = sql::skipQuoted(text, i);
            out.append(text.substr(i, end - i));
            i = end - 1;
            continue;
        }
        bool wordBefore = i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) ||
                                    text[i - 1] == '_' || static_cast<unsigned char>(text[i - 1]) >= 0x80);
        if (c == mark && !(mark == '$' && wordBefore)) {
            size_t j = i + 1;
            int n = 0;
            while (j < text.size() && digit(text[j])) n = n * 10 + (text[j++] - '0');
            if (j > i + 1 || mark == '?') {
                order.push_back(j > i + 1 ? n - 1 : -1);
                out += '?';
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

class OdbcBackend;

// One parameter's buffer: it must stay where it is until the statement has run.
struct ParamSlot {
    std::string text;
    int64_t i = 0;
    int32_t i32 = 0;
    double d = 0;
    SQLLEN indicator = 0;
};

class OdbcStatement final : public Statement {
  public:
    OdbcStatement(OdbcBackend* backend, SQLHSTMT h, std::vector<int> order)
        : backend_(backend), h_(h), order_(std::move(order)), slots_(order_.size()) {}
    ~OdbcStatement() override { SQLFreeHandle(SQL_HANDLE_STMT, h_); }

    bool run(const Params& params, int paramCount, RunMode mode, DbError& err) override;
    bool next(DbError& err) override;
    int columnCount() const override { return static_cast<int>(columns_.size()); }
    Cell cell(int column) const override { return cells_[static_cast<size_t>(column)]; }
    const std::vector<ColumnInfo>& columns() override { return columns_; }
    int64_t changes() const override { return changes_; }
    void reset() override {
        if (open_) SQLFreeStmt(h_, SQL_CLOSE);
        open_ = false;
        hasRows_ = false;
    }

  private:
    bool bind(const Params& params, int paramCount, DbError& err);
    void describe(SQLSMALLINT count);
    bool readCell(size_t col, DbError& err);

    OdbcBackend* backend_;
    SQLHSTMT h_;
    std::vector<int> order_;  // per "?" marker: the host variable it binds
    std::vector<ParamSlot> slots_;
    std::vector<ColumnInfo> columns_;
    std::vector<SQLSMALLINT> cTypes_;  // how each column is read: SQL_C_SBIGINT, SQL_C_DOUBLE, _CHAR, _BINARY
    std::vector<Cell> cells_;
    std::vector<std::string> buffers_;  // text and binary cells of the current row
    int64_t changes_ = 0;
    bool open_ = false;
    bool hasRows_ = false;
};

class OdbcBackend final : public Backend {
  public:
    OdbcBackend(SQLHENV env, SQLHDBC dbc, sql::Dialect dialect, std::string secret)
        : env_(env), dbc_(dbc), dialect_(dialect), secret_(std::move(secret)) {}
    ~OdbcBackend() override {
        if (inTxn_ && !lost_) SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }

    sql::Dialect dialect() const override { return dialect_; }
    bool connected() const override { return !lost_; }

    std::unique_ptr<Statement> prepare(std::string_view text, DbError& err) override {
        std::vector<int> order;
        std::string marked = positionalMarkers(text, dialect_, order);
        SQLHSTMT h = nullptr;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h))) {
            fail(SQL_HANDLE_DBC, dbc_, err);
            return nullptr;
        }
        if (!SQL_SUCCEEDED(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(marked.data()),
                                      static_cast<SQLINTEGER>(marked.size())))) {
            fail(SQL_HANDLE_STMT, h, err);
            SQLFreeHandle(SQL_HANDLE_STMT, h);
            return nullptr;
        }
        return std::make_unique<OdbcStatement>(this, h, std::move(order));
    }

    // With autocommit off the driver opens the transaction itself before the next statement.
    bool begin(DbError& err) override {
        if (!autocommit(false, err)) return false;
        inTxn_ = true;
        return true;
    }
    bool commit(DbError& err) override { return endTransaction(SQL_COMMIT, err); }
    bool rollback(DbError& err) override {
        bool ok = endTransaction(SQL_ROLLBACK, err);
        // A server clock pinned inside the transaction was rolled back with it: pin it again.
        if (ok && clockInTransaction_) {
            clockInTransaction_ = false;
            DbError ignored;
            applyClock(ignored);
        }
        return ok;
    }
    bool inTransaction() const override { return inTxn_; }

    bool setIsolation(std::string_view text, DbError& err) override {
        if (dialect_ == sql::Dialect::SQLite) return true;  // always serializable
        return exec(text, err);
    }

    bool exec(std::string_view text, DbError& err) override {
        if (!outsideTransaction(err)) return false;
        if (dialect_ != sql::Dialect::SQLite) return direct(std::string(text), err);
        // The SQLite driver takes one statement at a time: split where SQLite sees a complete one.
        std::string statement;
        for (char c : text) {
            statement += c;
            if (c == ';' && sqlite3_complete(statement.c_str())) {
                if (!direct(statement, err)) return false;
                statement.clear();
            }
        }
        bool blank = statement.find_first_not_of(" \t\r\n") == std::string::npos;
        return blank || direct(statement, err);
    }

    std::optional<int64_t> lastIdentity() override {
        const char* text = dialect_ == sql::Dialect::SQLite       ? "SELECT last_insert_rowid()"
                           : dialect_ == sql::Dialect::PostgreSQL ? "SELECT lastval()"
                                                                  : "SELECT @@IDENTITY";
        DbError ignored;
        std::optional<int64_t> id;
        if (!outsideTransaction(ignored)) return id;
        SQLHSTMT h = nullptr;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h))) return id;
        SQLBIGINT value = 0;
        SQLLEN ind = 0;
        if (SQL_SUCCEEDED(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)), SQL_NTS)) &&
            SQL_SUCCEEDED(SQLFetch(h)) && SQL_SUCCEEDED(SQLGetData(h, 1, SQL_C_SBIGINT, &value, 0, &ind)) &&
            ind != SQL_NULL_DATA && value != 0)
            id = value;
        SQLFreeHandle(SQL_HANDLE_STMT, h);
        return id;
    }

    // getdate() on PostgreSQL reads the session setting the support functions define. The SQLite driver
    // has no getdate() at all, and another server keeps its own clock.
    bool setClock(std::optional<DateTime> fixed, DbError& err) override {
        clock_ = fixed;
        if (dialect_ != sql::Dialect::PostgreSQL) return true;
        if (inTxn_) clockInTransaction_ = true;
        return applyClock(err);
    }

    bool callProcedure(Transaction& t, const std::string& owner, const std::string& name,
                       std::vector<Value>& args, const std::vector<bool>& output, std::vector<Value>& result,
                       RunMode mode, DbError& err, ResultSet* rows) override;

    // Fills `err` from the diagnostics of a failed call on `handle`.
    void fail(SQLSMALLINT type, SQLHANDLE handle, DbError& err) {
        Diagnostic d = diagnostic(type, handle);
        bool lost = false;
        err.dbCode = mapDiagnostic(d, dialect_, lost);
        // Some drivers report a dropped connection with a general state: ask the connection itself.
        SQLUINTEGER dead = SQL_CD_FALSE;
        if (!lost && SQL_SUCCEEDED(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
            dead == SQL_CD_TRUE) {
            lost = true;
            err.dbCode = 10025;
        }
        const std::string said = scrub(
            d.message.empty() ? "the ODBC driver reported a failure without a message" : d.message, secret_);
        err.connectionLost = lost;
        if (lost) {
            lost_ = true;
            inTxn_ = false;
            err.text = sql::sessionGoneText(d.state, said);
            return;
        }
        const sql::Failure* kind = sql::failureOfState(d.state);
        err.text = sql::failureText(kind ? kind : sql::failureOfCode(err.dbCode), said);
    }

    // Before a statement: a lazy BEGIN when the transaction object asks for one; outside a transaction the
    // statement commits on its own.
    bool prepareRun(const RunMode& mode, DbError& err) {
        if (mode.begin) return begin(err);
        return outsideTransaction(err);
    }

    // Sets up a new session: the dialect's server side and autocommit off.
    bool setUp(DbError& err) {
        bool ok = true;
        if (dialect_ == sql::Dialect::SQLite) {
            ok = direct("PRAGMA foreign_keys = ON", err);
        } else if (dialect_ == sql::Dialect::PostgreSQL) {
            ok = direct("SET DateStyle = 'ISO, YMD'; SET client_min_messages = warning", err) &&
                 sql::preparePostgresqlSchema(*this, err);
        }
        return ok && autocommit(false, err);
    }

  private:
    bool autocommit(bool on, DbError& err) {
        if (autocommitOn_ == on) return true;
        SQLRETURN rc =
            SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                              reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
        if (!SQL_SUCCEEDED(rc)) {
            fail(SQL_HANDLE_DBC, dbc_, err);
            return false;
        }
        autocommitOn_ = on;
        return true;
    }

    bool outsideTransaction(DbError& err) { return inTxn_ || autocommit(true, err); }

    bool endTransaction(SQLSMALLINT how, DbError& err) {
        if (lost_ && how == SQL_COMMIT) {  // the server has rolled back whatever was open
            inTxn_ = false;
            err.dbCode = 10025;
            err.connectionLost = true;
            err.text = sql::connectionLostText({});
            return false;
        }
        bool open = inTxn_ && !lost_;
        inTxn_ = false;
        if (!open) return true;
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, how))) {
            fail(SQL_HANDLE_DBC, dbc_, err);
            return false;
        }
        return true;
    }

    // Runs text without parameters and without rows.
    bool direct(const std::string& text, DbError& err) {
        SQLHSTMT h = nullptr;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h))) {
            fail(SQL_HANDLE_DBC, dbc_, err);
            return false;
        }
        SQLRETURN rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.data())),
                                     static_cast<SQLINTEGER>(text.size()));
        bool ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
        if (!ok) fail(SQL_HANDLE_STMT, h, err);
        SQLFreeHandle(SQL_HANDLE_STMT, h);
        return ok;
    }

    bool applyClock(DbError& err) {
        if (!outsideTransaction(err)) return false;
        std::string text = clock_ ? sql::dateTimeText(*clock_) : std::string();
        SQLHSTMT h = nullptr;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h))) {
            fail(SQL_HANDLE_DBC, dbc_, err);
            return false;
        }
        SQLLEN ind = static_cast<SQLLEN>(text.size());
        SQLBindParameter(h, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, text.size() + 1, 0, text.data(),
                         static_cast<SQLLEN>(text.size()), &ind);
        const char* pin = "SELECT set_config('vantorel.server_clock', ?, false)";
        bool ok =
            SQL_SUCCEEDED(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(pin)), SQL_NTS));
        if (!ok) fail(SQL_HANDLE_STMT, h, err);
        SQLFreeHandle(SQL_HANDLE_STMT, h);
        return ok;
    }

    SQLHENV env_;
    SQLHDBC dbc_;
    sql::Dialect dialect_;
    std::string secret_;
    bool autocommitOn_ = true;  // as every connection starts
    bool inTxn_ = false;
    bool lost_ = false;
    std::optional<DateTime> clock_;
    bool clockInTransaction_ = false;
};

// ---------------------------------------------------------------------------------------------------------
// Statements

bool OdbcStatement::bind(const Params& params, int paramCount, DbError& err) {
    const sql::Dialect dialect = backend_->dialect();
    const bool sqlite = dialect == sql::Dialect::SQLite;
    for (size_t m = 0; m < order_.size(); ++m) {
        int k = order_[m];
        ParamSlot& slot = slots_[m];
        const Value* value = k >= 0 && k < paramCount && static_cast<size_t>(k) < params.size()
                                 ? &params[static_cast<size_t>(k)]
                                 : nullptr;
        SQLSMALLINT cType = SQL_C_CHAR, sqlType = SQL_VARCHAR, digits = 0;
        SQLULEN size = 1;
        SQLPOINTER data = nullptr;
        SQLLEN capacity = 0;
        auto text = [&](SQLSMALLINT type) {
            cType = SQL_C_CHAR;
            sqlType = type;
            size = std::max<SQLULEN>(slot.text.size(), 1);
            data = slot.text.data();
            capacity = static_cast<SQLLEN>(slot.text.size());
            slot.indicator = static_cast<SQLLEN>(slot.text.size());
        };
        auto integer = [&](int64_t v) {
            if (v >= INT32_MIN && v <= INT32_MAX) {
                slot.i32 = static_cast<int32_t>(v);  // int4 where it fits, as the server's functions expect
                cType = SQL_C_SLONG;
                sqlType = SQL_INTEGER;
                data = &slot.i32;
            } else {
                slot.i = v;
                cType = SQL_C_SBIGINT;
                sqlType = SQL_BIGINT;
                data = &slot.i;
            }
            size = 0;
            slot.indicator = 0;
        };
        auto real = [&](double v) {
            slot.d = v;
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            data = &slot.d;
            size = 0;
            slot.indicator = 0;
        };
        const Value::Data* v = value ? &value->data() : nullptr;
        switch (v ? v->index() : 0) {
            case 0:
                slot.text.clear();
                data = slot.text.data();
                slot.indicator = SQL_NULL_DATA;
                break;
            case 1:
                slot.text = std::get<std::string>(*v);
                text(SQL_VARCHAR);
                break;
            case 2:
                if (dialect ==
                    sql::Dialect::PostgreSQL) {  // untyped "1"/"0", as the native back-end sends it
                    slot.text = std::get<bool>(*v) ? "1" : "0";
                    text(SQL_VARCHAR);
                } else {
                    integer(std::get<bool>(*v) ? 1 : 0);
                }
                break;
            case 3:
                integer(std::get<int64_t>(*v));
                break;
            case 4:
                real(std::get<double>(*v));
                break;
            case 5: {
                const Decimal& d = std::get<Decimal>(*v);
                Decimal whole = d.truncate(0);
                if (sqlite) {
                    // As the native back-end stores it: whole numbers as integers, the rest as REAL.
                    if (whole == d && whole.mantissa() >= INT64_MIN && whole.mantissa() <= INT64_MAX)
                        integer(whole.toLongLong());
                    else
                        real(d.toDouble());
                } else {
                    slot.text = d.toString();
                    text(SQL_NUMERIC);
                    size_t dot = slot.text.find('.');
                    digits =
                        dot == std::string::npos ? 0 : static_cast<SQLSMALLINT>(slot.text.size() - dot - 1);
                    size = std::max<SQLULEN>(static_cast<SQLULEN>(digits) + 1, slot.text.size());
                }
                break;
            }
            case 6:
            case 8:
                slot.text = v->index() == 6 ? sql::dateTimeText(DateTime(std::get<Date>(*v), Time()))
                                            : sql::dateTimeText(std::get<DateTime>(*v));
                text(sqlite ? SQL_VARCHAR : SQL_TYPE_TIMESTAMP);
                break;
            case 7: {
                const Time& t = std::get<Time>(*v);
                char buf[16];
                int len = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
                slot.text.assign(buf, static_cast<size_t>(len));
                text(sqlite ? SQL_VARCHAR : SQL_TYPE_TIME);
                break;
            }
            case 9: {
                const Blob& b = std::get<Blob>(*v);
                slot.text.assign(reinterpret_cast<const char*>(b.data()), b.size());
                text(SQL_VARBINARY);
                cType = SQL_C_BINARY;
                break;
            }
            default:
                slot.indicator = SQL_NULL_DATA;
                break;
        }
        if (sqlType == SQL_TYPE_TIMESTAMP) size = 19;
        if (sqlType == SQL_TYPE_TIME) size = 8;
        SQLRETURN rc = SQLBindParameter(h_, static_cast<SQLUSMALLINT>(m + 1), SQL_PARAM_INPUT, cType, sqlType,
                                        size, digits, data, capacity, &slot.indicator);
        if (!SQL_SUCCEEDED(rc)) {
            backend_->fail(SQL_HANDLE_STMT, h_, err);
            return false;
        }
    }
    return true;
}

bool OdbcStatement::run(const Params& params, int paramCount, RunMode mode, DbError& err) {
    reset();
    changes_ = 0;
    if (!backend_->prepareRun(mode, err)) return false;
    if (!bind(params, paramCount, err)) return false;
    SQLRETURN rc = SQLExecute(h_);
    if (rc == SQL_NO_DATA) return true;  // an UPDATE or DELETE that touched no row
    if (!SQL_SUCCEEDED(rc)) {
        backend_->fail(SQL_HANDLE_STMT, h_, err);
        SQLFreeStmt(h_, SQL_CLOSE);
        return false;
    }
    open_ = true;
    SQLSMALLINT count = 0;
    SQLNumResultCols(h_, &count);
    if (count > 0) {
        hasRows_ = true;
        if (static_cast<size_t>(count) != columns_.size()) describe(count);
    } else {
        SQLLEN rows = 0;
        if (SQL_SUCCEEDED(SQLRowCount(h_, &rows)) && rows > 0) changes_ = rows;
    }
    return true;
}

// The result columns, and how each one is read: whole numbers and floating point as such, exact
// decimals, dates and text as text, binary data as bytes.
void OdbcStatement::describe(SQLSMALLINT count) {
    size_t n = static_cast<size_t>(count);
    columns_.assign(n, ColumnInfo{});
    cTypes_.assign(n, SQL_C_CHAR);
    cells_.assign(n, Cell{});
    buffers_.assign(n, std::string());
    for (size_t c = 0; c < n; ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(h_, static_cast<SQLUSMALLINT>(c + 1), name, sizeof name, &nameLength, &type, &size,
                       &digits, &nullable);
        ColumnInfo& info = columns_[c];
        info.name = reinterpret_cast<const char*>(name);
        SQLSMALLINT& cType = cTypes_[c];
        switch (type) {
            case SQL_BIT:
                info.type = Type::Boolean;
                cType = SQL_C_SBIGINT;
                break;
            case SQL_TINYINT:
            case SQL_SMALLINT:
                info.type = Type::Integer;
                cType = SQL_C_SBIGINT;
                break;
            case SQL_INTEGER:
                info.type = Type::Long;
                cType = SQL_C_SBIGINT;
                break;
            case SQL_BIGINT:
                info.type = Type::LongLong;
                cType = SQL_C_SBIGINT;
                break;
            case SQL_REAL:
                info.type = Type::Real;
                cType = SQL_C_DOUBLE;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
                info.type = Type::Double;
                cType = SQL_C_DOUBLE;
                break;
            case SQL_DECIMAL:
            case SQL_NUMERIC:
                info.type = Type::Decimal;
                info.scale = digits;
                break;
            case SQL_TYPE_DATE:
            case SQL_DATE:
                info.type = Type::Date;
                break;
            case SQL_TYPE_TIME:
            case SQL_TIME:
                info.type = Type::Time;
                break;
            case SQL_TYPE_TIMESTAMP:
            case SQL_TIMESTAMP:
                info.type = Type::DateTime;
                break;
            case SQL_BINARY:
            case SQL_VARBINARY:
            case SQL_LONGVARBINARY:
                info.type = Type::Blob;
                cType = SQL_C_BINARY;
                break;
            case SQL_CHAR:
            case SQL_VARCHAR:
            case SQL_WCHAR:
            case SQL_WVARCHAR:
                info.type = Type::String;
                if (size > 0 && size <= 8000) info.length = static_cast<int>(size);
                break;
            default:
                info.type = Type::String;
                break;
        }
        if (cType == SQL_C_CHAR || cType == SQL_C_BINARY)
            buffers_[c].resize(std::clamp<size_t>(static_cast<size_t>(size) + 1, 32, 4096));
    }
}

bool OdbcStatement::next(DbError& err) {
    if (!hasRows_) return false;
    SQLRETURN rc = SQLFetch(h_);
    if (rc == SQL_NO_DATA) {
        hasRows_ = false;
        return false;
    }
    if (!SQL_SUCCEEDED(rc)) {
        hasRows_ = false;
        backend_->fail(SQL_HANDLE_STMT, h_, err);
        return false;
    }
    for (size_t c = 0; c < cells_.size(); ++c)
        if (!readCell(c, err)) {
            hasRows_ = false;
            return false;
        }
    return true;
}

// Reads one cell of the fetched row into its buffer (text and bytes, grown as long values need).
bool OdbcStatement::readCell(size_t col, DbError& err) {
    Cell& cell = cells_[col];
    const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(col + 1);
    const SQLSMALLINT cType = cTypes_[col];
    SQLLEN ind = 0;
    if (cType == SQL_C_SBIGINT || cType == SQL_C_DOUBLE) {
        SQLRETURN rc = cType == SQL_C_SBIGINT ? SQLGetData(h_, number, cType, &cell.i, 0, &ind)
                                              : SQLGetData(h_, number, cType, &cell.d, 0, &ind);
        if (!SQL_SUCCEEDED(rc)) {
            backend_->fail(SQL_HANDLE_STMT, h_, err);
            return false;
        }
        cell.kind = ind == SQL_NULL_DATA     ? Cell::Kind::Null
                    : cType == SQL_C_SBIGINT ? Cell::Kind::Integer
                                             : Cell::Kind::Real;
        return true;
    }
    std::string& buf = buffers_[col];
    const size_t terminator = cType == SQL_C_CHAR ? 1 : 0;
    size_t have = 0;
    for (;;) {
        if (buf.size() < have + 32) buf.resize(std::max(buf.size() * 2, have + 32));
        SQLRETURN rc =
            SQLGetData(h_, number, cType, buf.data() + have, static_cast<SQLLEN>(buf.size() - have), &ind);
        if (rc == SQL_NO_DATA) break;  // every piece was read
        if (!SQL_SUCCEEDED(rc)) {
            backend_->fail(SQL_HANDLE_STMT, h_, err);
            return false;
        }
        if (ind == SQL_NULL_DATA) {
            cell.kind = Cell::Kind::Null;
            return true;
        }
        size_t room = buf.size() - have - terminator;
        if (rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || static_cast<size_t>(ind) > room)) {
            have += room;  // truncated: the rest comes with the next call
            if (ind != SQL_NO_TOTAL) buf.resize(have + (static_cast<size_t>(ind) - room) + terminator + 1);
            continue;
        }
        have += static_cast<size_t>(ind);
        break;
    }
    cell.kind = cType == SQL_C_CHAR ? Cell::Kind::Text : Cell::Kind::Blob;
    cell.s = std::string_view(buf.data(), have);
    return true;
}

bool OdbcBackend::callProcedure(Transaction& t, const std::string& owner, const std::string& name,
                                std::vector<Value>& args, const std::vector<bool>& output,
                                std::vector<Value>& result, RunMode mode, DbError& err, ResultSet* rows) {
    if (dialect_ == sql::Dialect::SQLite) {
        // The registered C++ procedures, which run their statements through the transaction object.
        const ResultProcFn* fn = sql::findProcedureOrReport(owner, name, err);
        if (!fn) return false;
        if (mode.begin && !begin(err)) return false;
        sql::runRegisteredProcedure(*fn, t, args, output, result, rows);
        return true;
    }
    if (dialect_ != sql::Dialect::PostgreSQL) {
        err.dbCode = 50000;
        err.text = "stored procedures are not called through this data source";
        return false;
    }
    // A server function found by name through the search path; the names were checked to be plain
    // identifiers by the caller, the values are bound.
    std::string text = "SELECT * FROM " + name + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", $" : "$") + std::to_string(i + 1);
    text += ")";
    std::unique_ptr<Statement> st = prepare(text, err);
    if (!st || !st->run(args, static_cast<int>(args.size()), mode, err)) return false;
    result.clear();
    if (rows) {
        result.emplace_back(0LL);
        return sql::readResultSet(*st, *rows, err);
    }
    if (st->next(err)) {
        const auto& cols = st->columns();
        for (int c = 0; c < st->columnCount(); ++c) {
            Value v;
            sql::cellToValue(st->cell(c), cols[static_cast<size_t>(c)].type, v);
            result.push_back(std::move(v));
        }
    }
    if (err.dbCode != 0) return false;
    size_t next = 1;  // after the return value come the OUTPUT parameters, in order
    for (size_t i = 0; i < args.size() && next < result.size(); ++i)
        if (i < output.size() && output[i]) args[i] = result[next++];
    return true;
}

// Whether the driver manager knows a data source of this name (user or system, any case).
bool dataSourceDefined(const std::string& name) {
    SQLHENV env = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return false;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    bool found = false;
    SQLCHAR dsn[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[256];
    SQLSMALLINT dsnLength = 0, descriptionLength = 0;
    for (SQLUSMALLINT dir = SQL_FETCH_FIRST;
         !found && SQL_SUCCEEDED(SQLDataSources(env, dir, dsn, sizeof dsn, &dsnLength, description,
                                                sizeof description, &descriptionLength));
         dir = SQL_FETCH_NEXT)
        found = equalsNoCase(reinterpret_cast<const char*>(dsn), name);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return found;
}

// Whether a connect target names a database file: a path separator, a ".db", ".sqlite", ".sqlite3" or
// ".db3" extension, ":memory:", or an existing file.
bool looksLikeDatabaseFile(std::string_view target) {
    if (target.find('/') != std::string_view::npos || target.find('\\') != std::string_view::npos)
        return true;
    if (target == ":memory:") return true;
    size_t dot = target.rfind('.');
    if (dot != std::string_view::npos) {
        std::string_view ext = target.substr(dot + 1);
        for (std::string_view known : {"db", "sqlite", "sqlite3", "db3"})
            if (equalsNoCase(ext, known)) return true;
    }
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(std::string(target)), ec);
}

}  // namespace

std::string odbcDataSourceName(std::string_view target, bool explicitSource) {
    if (startsWithNoCase(target, "odbc:")) return std::string(target.substr(5));
    if (target.empty() || startsWithNoCase(target, "postgresql://") ||
        startsWithNoCase(target, "postgres://"))
        return {};
    if (looksLikeDatabaseFile(target)) return {};
    std::string name(target);
    if (explicitSource || dataSourceDefined(name)) return name;
    return {};
}

std::unique_ptr<Backend> openOdbc(const std::string& dsn, const std::string& user,
                                  const std::string& password, DbError& err) {
    sql::holdSqliteLocksPerFile();  // a data source may be a SQLite file, opened by the same library
    err.dbCode = 10005;
    if (dsn.empty()) {
        err.text = sql::connectText(nullptr, "no ODBC data source is named to connect to");
        return nullptr;
    }
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        err.text = sql::connectText(nullptr, "cannot start the ODBC driver manager");
        return nullptr;
    }
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        err.text = sql::connectText(nullptr, "cannot start the ODBC driver manager");
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return nullptr;
    }
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
    std::string connect = "DSN=" + connectValue(dsn);
    if (!user.empty()) connect += ";UID=" + connectValue(user);
    if (!password.empty()) connect += ";PWD=" + connectValue(password);
    SQLRETURN rc =
        SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()),
                         static_cast<SQLSMALLINT>(connect.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    std::fill(connect.begin(), connect.end(), '\0');
    if (!SQL_SUCCEEDED(rc)) {
        Diagnostic d = diagnostic(SQL_HANDLE_DBC, dbc);
        // Told by the kind of its state where it is one of a connect (no answer in time, a server that
        // takes no more connections), else by the driver's words alone.
        const sql::Failure* kind = sql::failureOfState(d.state);
        err.text =
            sql::connectText(kind && kind->code == 10005 ? kind : nullptr,
                             scrub("cannot connect to the data source " + dsn + ": " + d.message, password));
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return nullptr;
    }
    char name[128] = {};
    SQLSMALLINT length = 0;
    SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length);
    std::string dbms = Lower(name);
    sql::Dialect dialect = dbms.find("sqlite") != std::string::npos       ? sql::Dialect::SQLite
                           : dbms.find("postgresql") != std::string::npos ? sql::Dialect::PostgreSQL
                                                                          : sql::Dialect::TSql;
    auto backend = std::make_unique<OdbcBackend>(env, dbc, dialect, password);
    DbError setup;
    if (!backend->setUp(setup)) {
        const auto [said, words] = splitDetails(setup.text);
        err.text = sql::connectText(
            nullptr, "cannot prepare the database session: " + said + (words.empty() ? "" : ": " + words));
        return nullptr;
    }
    err.dbCode = 0;
    return backend;
}

}  // namespace vt
