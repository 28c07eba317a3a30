// The statements of the transaction object: each text translated once into the connected back-end's
// dialect, prepared once per connection and lent to one execution at a time, and what the database declares
// of its columns for the statements whose translation depends on it.
#include "sql/transaction.h"
#include "sql/transaction_impl.h"

namespace vt {

void Transaction::Impl::Lease::release() {
    if (!entry) return;
    if (entry->st) entry->st->reset();
    if (!own) entry->inUse = false;
    entry = nullptr;
    own.reset();
    if (impl && --impl->leases == 0) impl->endIdleRead();
}

// Translates (once per text) and prepares (once per connection). A statement still in use (an open cursor
// over the same text) lends a fresh one that lives for that execution only.
bool Transaction::Impl::acquire(std::string_view text, Lease& lease, DbError& err,
                                std::string_view returning) {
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
        for (auto i = cache.begin(); i != cache.end();) i = i->second->inUse ? std::next(i) : cache.erase(i);
    }
    lease.entry = fresh.get();
    cache.emplace(std::move(key), std::move(fresh));
    return true;
}

// What the database declares of its columns, read once per connection from its own dictionary for a
// statement that sorts; a CREATE INDEX reads the columns of its own table only: an install lays a table,
// its indexes, the next table, ...
const sql::ColumnNullability* Transaction::Impl::columnsFor(std::string_view text) {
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
bool Transaction::Impl::readColumns(const std::string& where, const Params& params,
                                    sql::ColumnNullability& out) {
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
void Transaction::Impl::forgetColumns() {
    if (!columns) return;
    columns.reset();
    for (auto i = cache.begin(); i != cache.end();)
        i = i->second->byColumns && !i->second->inUse ? cache.erase(i) : std::next(i);
}

}  // namespace vt
