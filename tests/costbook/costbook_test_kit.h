// What the costbook window tests share: a stored value read as the database holds it, and a value typed
// into a grid cell as the clerk types it.
#pragma once

#include <string>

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

}  // namespace costbook_test
