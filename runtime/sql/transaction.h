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
//
// One save, one transaction: the object remembers whether any statement failed since the last COMMIT or
// ROLLBACK. A COMMIT after such a failure rolls back instead and reports the failure (SQLCode -1). A
// failed statement never poisons the rest of the unit of work: on PostgreSQL each statement inside a
// transaction runs under a savepoint, so later statements run as they would on the original server.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace vt {

class Backend;  // one driver per database (SQLite, PostgreSQL)
class Cursor;
class Procedure;

// Where SELECT INTO and FETCH put a column: a typed script variable. A NULL column makes a Value null and
// leaves the plain C++ types at their initial value ("" / 0 / 1900-01-01).
using Into = std::variant<std::string*, bool*, int16_t*, int32_t*, int64_t*, float*, double*, Decimal*, Date*,
                          Time*, DateTime*, Value*>;
using Params = std::vector<Value>;
using Intos = std::vector<Into>;

// What the database reports of one result column, for the data-window engine.
struct ColumnInfo {
    std::string name;
    Type type = Type::String;  // from the declared type where known
    int length = 0;            // char(n)
    int scale = 0;             // decimal(p, s)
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

    // EXECUTE IMMEDIATE / dynamic SQL with bound arguments (INSERT, UPDATE, DELETE, DDL, transaction
    // statements such as "begin transaction name", "commit transaction", "rollback transaction name",
    // "SET TRANSACTION ISOLATION LEVEL ..."). Returns SQLCode.
    long execute(std::string_view sql, const Params& params = {});
    // Singleton SELECT ... INTO: the first row is copied into `into`; no row gives 100 and leaves every
    // variable as it was; more than one row gives -1 (the original server's answer) and copies nothing.
    long selectInto(std::string_view sql, const Params& params, const Intos& into);
    // COMMIT and ROLLBACK statements.
    long commit();
    long rollback();

    // Cursors: DECLARE c CURSOR FOR <select>; OPEN; FETCH c INTO ...; CLOSE. Other statements may run on
    // the same transaction while a cursor is open.
    std::unique_ptr<Cursor> declareCursor(std::string_view select, const Params& params = {});

    // DECLARE p PROCEDURE FOR owner.name @a = :x, @b = :y OUTPUT; EXECUTE; FETCH; CLOSE.
    std::unique_ptr<Procedure> declareProcedure(std::string_view call, const Params& params = {});

    // The server clock: getdate() in any statement reads it. Tests pin it; nullopt follows the real clock.
    void setServerClock(std::optional<DateTime> fixed);
    DateTime serverNow() const;

    // Plain-query access for the data-window engine: runs a SELECT and hands each row to `row` as values
    // typed by the result columns. Sets the outcome fields like any statement. Returns SQLCode.
    long query(std::string_view sql, const Params& params,
               const std::function<void(const std::vector<ColumnInfo>&)>& columns,
               const std::function<bool(const std::vector<Value>&)>& row);
    // The key the last INSERT into a table with an identity column received.
    std::optional<int64_t> lastIdentity() const;

    // The driver, for runtime modules that need more than the above (schema installation, the engine).
    Backend* backend() const;

    // Whether any statement failed since the last COMMIT or ROLLBACK.
    bool unitOfWorkFailed() const;

    // The connection's state, defined where the object is implemented.
    struct Impl;

  private:
    friend class Cursor;
    friend class Procedure;
    friend class TxCursor;
    friend class TxProcedure;
    std::unique_ptr<Impl> impl_;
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

// The global transaction object of the scripts.
Transaction& sqlca();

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

}  // namespace vt
