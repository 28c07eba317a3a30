// Decimal columns on SQLite hold what the server holds: every amount at the column's places. SQLite
// stores whatever a statement writes, so each table with decimal columns gets two triggers that round a
// written amount to its column's scale (half away from zero, as the server's numeric does). Laying them
// on a table also rounds the amounts already there, so a database that an earlier build wrote (binary
// fractions such as 1000.3000000000001, amounts with a third place) holds exact figures from then on.
//
// The triggers are plain SQLite: an amount is read as the decimal of 15 significant digits it stands for
// (printf, as the program reads a stored binary fraction) and rounded by SQLite's own round(), so the file
// stays a database that any SQLite program (the sqlite3 shell, a data source's driver) writes, its
// amounts held there as the program holds them. An earlier build's triggers called a function of the
// program's own connection, which other programs lack: they are replaced at the next start, as any
// trigger whose text differs.
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "sql/backend.h"
#include "text/text.h"

namespace vt::sql {
namespace {

std::string quoteName(std::string_view name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + '"';
}

std::string quoteLiteral(std::string_view text) {
    std::string r = "'";
    for (char c : text) {
        if (c == '\'') r += '\'';
        r += c;
    }
    return r + '\'';
}

// The scale of a declared type "DECIMAL(p,s)" / "NUMERIC(p,s)"; -1 for any other type.
int declaredScale(std::string_view type) {
    std::string t = Lower(std::string(type));
    size_t open = t.find('(');
    if (open == std::string::npos) return -1;
    std::string base = Trim(t.substr(0, open));
    if (base != "decimal" && base != "numeric") return -1;
    size_t comma = t.find(',', open);
    if (comma == std::string::npos) return 0;
    int s = 0;
    bool digits = false;
    for (size_t k = comma + 1; k < t.size() && t[k] != ')'; ++k) {
        if (std::isdigit(static_cast<unsigned char>(t[k]))) {
            s = s * 10 + (t[k] - '0');
            digits = true;
        } else if (t[k] != ' ') {
            return -1;
        }
    }
    return digits && s <= 18 ? s : -1;
}

// Every row of `sql`, the cells as text.
bool rows(Backend& be, const std::string& sql, DbError& err, std::vector<std::vector<std::string>>& out) {
    std::unique_ptr<Statement> st = be.prepare(sql, err);
    if (!st || !st->run({}, 0, RunMode{}, err)) return false;
    while (st->next(err)) {
        std::vector<std::string> row;
        for (int c = 0; c < st->columnCount(); ++c) {
            Cell cell = st->cell(c);
            if (cell.kind == Cell::Kind::Text)
                row.emplace_back(cell.s);
            else if (cell.kind == Cell::Kind::Integer)
                row.push_back(std::to_string(cell.i));
            else
                row.emplace_back();
        }
        out.push_back(std::move(row));
    }
    st->reset();
    return err.dbCode == 0 && err.text.empty();
}

// The amount `x` as a decimal column of `scale` places holds it, in SQLite's own functions.
std::string heldAt(const std::string& x, const std::string& scale) {
    return "round(CAST(printf('%.15g', " + x + ") AS REAL), " + scale + ")";
}

}  // namespace

bool holdDecimalsAtScale(Backend& be, DbError& err, bool* missing) {
    if (be.dialect() != Dialect::SQLite) return true;
    std::vector<std::vector<std::string>> tables, triggers;
    if (!rows(
            be,
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
            err, tables) ||
        !rows(be, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger'", err, triggers))
        return false;
    auto triggerSql = [&](const std::string& name) -> const std::string* {
        for (const auto& t : triggers)
            if (t.size() == 2 && t[0] == name) return &t[1];
        return nullptr;
    };
    for (const auto& row : tables) {
        const std::string& table = row[0];
        std::vector<std::vector<std::string>> cols;
        if (!rows(be, "SELECT name, type FROM pragma_table_info(" + quoteLiteral(table) + ")", err, cols))
            return false;
        std::vector<std::pair<std::string, int>> money;
        for (const auto& c : cols)
            if (c.size() == 2)
                if (int s = declaredScale(c[1]); s >= 0) money.emplace_back(c[0], s);
        if (money.empty()) continue;
        std::string names, when, set;
        for (const auto& [name, scale] : money) {
            const std::string q = quoteName(name), s = std::to_string(scale);
            if (!names.empty()) {
                names += ", ";
                when += " OR ";
                set += ", ";
            }
            names += q;
            // Only a REAL holds a fraction: whole numbers, NULL and texts that are no number stay as written.
            when += "(typeof(new." + q + ") = 'real' AND new." + q + " <> " + heldAt("new." + q, s) + ")";
            set += q + " = CASE WHEN typeof(" + q + ") = 'real' THEN " + heldAt(q, s) + " ELSE " + q + " END";
        }
        const std::string t = quoteName(table);
        const std::string body = " BEGIN UPDATE " + t + " SET " + set + " WHERE rowid = new.rowid; END";
        const std::string insertName = "vt_scale_" + table + "_insert",
                          updateName = "vt_scale_" + table + "_update";
        const std::string insertSql = "CREATE TRIGGER " + quoteName(insertName) + " AFTER INSERT ON " + t +
                                      " FOR EACH ROW WHEN " + when + body;
        const std::string updateSql = "CREATE TRIGGER " + quoteName(updateName) + " AFTER UPDATE OF " +
                                      names + " ON " + t + " FOR EACH ROW WHEN " + when + body;
        const std::string* haveInsert = triggerSql(insertName);
        const std::string* haveUpdate = triggerSql(updateName);
        if (haveInsert && *haveInsert == insertSql && haveUpdate && *haveUpdate == updateSql) continue;
        if (missing) {  // only asked whether anything is to be done
            *missing = true;
            return true;
        }
        // New triggers (a new table, a column added, an earlier build's): the old ones go first (they may
        // call what this connection lacks), then the amounts already stored are rounded, then the new
        // triggers are laid.
        std::string old = when;
        for (size_t k; (k = old.find("new.")) != std::string::npos;) old.erase(k, 4);
        if (!be.exec("DROP TRIGGER IF EXISTS " + quoteName(insertName), err) ||
            !be.exec("DROP TRIGGER IF EXISTS " + quoteName(updateName), err) ||
            !be.exec("UPDATE " + t + " SET " + set + " WHERE " + old, err) || !be.exec(insertSql, err) ||
            !be.exec(updateSql, err))
            return false;
    }
    return true;
}

}  // namespace vt::sql
