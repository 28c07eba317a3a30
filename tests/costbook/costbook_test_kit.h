// What the costbook window tests share: a stored value read as the database holds it, a value typed into
// a grid cell as the clerk types it, and the query a list gave the database with its plan.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace costbook_test {

// One value read outside the open unit of work, as trimmed text ("null" for NULL).
inline std::string readOne(vt::Transaction& db, const std::string& sql) {
    db.rollback();
    vt::Value v;
    db.selectInto(sql, {}, {&v});
    db.rollback();
    return v.isNull() ? "null" : vt::Trim(v.toString());
}

// Types `text` into `column` of `row` with the clerk's keys and leaves the cell.
inline void type(vt::DataWindow* dw, long row, const char* column, const std::string& text) {
    vt::test::typeIntoCell(dw, row, column, text);
}

// The query a list's query step gave the database (`step` clicks its button), and on the embedded database
// its plan as planned with its arguments unbound (the plan's shape is the same); an empty plan elsewhere.
struct SentQuery {
    std::string sql, plan;
};
inline SentQuery sentQuery(vt::Transaction& db, const std::function<void()>& step) {
    SentQuery q;
    db.setStatementWatch([&](std::string_view text) {
        if (text.find("vt_rows") != std::string_view::npos) q.sql = std::string(text);
    });
    step();
    db.setStatementWatch(nullptr);
    if (q.sql.empty() || db.Database.rfind("postgresql:", 0) == 0) return q;
    db.query("explain query plan " + q.sql, {}, nullptr, [&](const std::vector<vt::Value>& row) {
        for (const vt::Value& v : row) q.plan += v.toString() + " ";
        q.plan += "\n";
        return true;
    });
    return q;
}

}  // namespace costbook_test
