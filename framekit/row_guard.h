// row_guard: an action on a row that a list read earlier (delete, void, restore, un-void, submit,
// receive, settle) states in its own statement the state it expects ("... where id = :id and bz_zuofei =
// 1"). When no row matches (the runtime's mark Transaction::rowChanged), nothing was written, and the
// clerk is told that the row changed meanwhile; the caller rolls its unit of work back and reads the list
// again. Every box of these waits until the unit of work has let go (Transaction::afterUnitOfWork): it
// shows right after the caller's ROLLBACK, never while this desk still holds what another desk may need.
// The actions answer the money rules' result (money_result: done, changed, or failed with the
// database's text; never refused), so that a rule built on them hands it on as it stands.
#pragma once

#include <functional>
#include <string>

#include "money_result.h"
#include "sql/transaction.h"

// The clerk's message for a row that another desk changed since the list was read.
inline constexpr const char* kRowChangedText = "该记录已被其他用户修改,请重新查询!";

// Runs the UPDATE or DELETE `sql`, whose WHERE states the state expected, inside the caller's unit of
// work, waiting for its answer: done when it touched at least one row, changed when it touched none,
// failed on a database error.
money_result row_act(vt::Transaction& tx, const std::string& sql, const vt::Params& params);

// row_act, with a changed row told (kRowChangedText); a failure's reason stays in SQLErrText for the
// caller's one box.
money_result row_act_told(vt::Transaction& tx, const std::string& sql, const vt::Params& params);

// row_act, with the clerk told what went wrong, once the unit of work has let go: kRowChangedText for a
// changed row, the database error report for a failed statement. True when done.
bool row_act_or_report(vt::Transaction& tx, const std::string& sql, const vt::Params& params);

// Tells the clerk that the row changed meanwhile, once the unit of work of `tx` holds no writes or locks
// (at once when it holds none; else right after the caller's ROLLBACK).
void row_changed_message(vt::Transaction& tx = vt::sqlca());

namespace vt {
class DataWindow;
namespace dw {
class DataStore;
}
}  // namespace vt

// Writes the changes of `dw` inside the caller's unit of work on `tx`, as row_act does for one statement:
// done; changed when an UPDATE or DELETE found its row changed since the read (the clerk is told with
// kRowChangedText alone); failed on a database error, whose reason stays in SQLErrText for the caller to
// tell in its one box (the engine's own report is not shown). The pending edit is not accepted here: a
// caller accepts it first, since a refused entry was told as the refusal. `resetFlags` false keeps the
// update flags for the caller to reset once its unit of work is committed.
money_result row_update(vt::DataWindow& dw, vt::Transaction& tx, bool resetFlags = true);
// The same for the rows of a data store (a data window's model handed to a rule).
money_result row_update(vt::dw::DataStore& rows, vt::Transaction& tx, bool resetFlags = true);
// The save of what the clerk marked or entered in `dw` as one unit of work: row_update and the COMMIT.
// True when committed; else rolled back and told once: a row changed meanwhile with kRowChangedText, any
// other failure (a write's or the COMMIT's) as `failed` titled `title`, the database's reason beneath it.
// `series`, when given, is the lock the save takes before its first write (Transaction::lockSeries), in the
// one order of the rules that take several.
bool row_save(vt::DataWindow& dw, vt::Transaction& tx, const std::string& title, const std::string& failed,
              const char* series = nullptr);

// After a failed submit of the marks of `list`: reads the list again through `reread` and puts back the
// marks (every column the clerk changed) on each row, found by its `key`, that is still listed; a row that
// left the list (another desk moved it on meanwhile) loses its marks. So the retry writes what still
// applies, and only that. Marks the clerk entered stay entered (DataWindow::holdsUserInput counts them).
void list_reread_keeping_marks(vt::DataWindow& list, const char* key, const std::function<void()>& reread);
