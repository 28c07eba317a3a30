// The T-SQL dialect layer: rewrites one statement written in the original server's dialect into the
// connected back-end's SQL, and replaces host variables (":name") by the back-end's placeholders.
// Pure text in, text out: the result depends only on the statement and the back-end, so the transaction
// object caches it by statement text.
//
// TSql is the pass-through for a server that speaks the dialect itself (reached through ODBC): the
// statement goes out as written, only its host variables become numbered "?N" placeholders.
//
// Text compares without case on both back-ends: SQLite's text columns are NOCASE, PostgreSQL's citext, and
// a LIKE there compares the lower-case texts of both sides, so that an expression index on the lower-case
// column serves a prefix. On PostgreSQL every index key sorts nulls lowest, as every ORDER BY does there.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vt::sql {

enum class Dialect { SQLite, PostgreSQL, TSql };

enum class StatementKind {
    Select,
    Insert,
    Update,
    Delete,
    BeginTransaction,     // "begin transaction [name]" / "begin tran"
    CommitTransaction,    // "commit [transaction|tran|work] [name]"
    RollbackTransaction,  // "rollback [transaction|tran|work] [name]"
    SetIsolation,         // "SET TRANSACTION ISOLATION LEVEL ..."
    Other,                // DDL and anything else
};

struct Translation {
    std::string sql;  // the back-end's statement ("" for transaction statements)
    StatementKind kind = StatementKind::Other;
    std::string transactionName;         // for begin/rollback with a name
    std::vector<std::string> hostNames;  // distinct host variable names, in order of first appearance
    std::vector<int> placeholders;       // for each placeholder in `sql`, in order: index into hostNames
    std::string error;                   // non-empty when the statement cannot be translated
};

// What the translator knows of the database's columns: per table (lower case) its columns (lower case),
// each with whether it is declared NOT NULL. PostgreSQL sorts nulls last where the original server sorts
// them first, so an ORDER BY key gets NULLS FIRST (NULLS LAST when descending) there; a key that names a
// NOT NULL column of a plain SELECT over tables gets none, so that an index in the column's own order
// (a primary key's) serves it.
using ColumnNullability = std::unordered_map<std::string, std::unordered_map<std::string, bool>>;

Translation translate(std::string_view tsql, Dialect dialect, const ColumnNullability* columns = nullptr);

}  // namespace vt::sql
