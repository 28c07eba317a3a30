#include "row_guard.h"

#include "dwcontrol/datawindow_control.h"
#include "dwmodel/datastore.h"
#include "dwmodel/row_changed.h"
#include "f_dberror_box.h"
#include "f_failure_box.h"
#include "window/window.h"

row_outcome row_act(vt::Transaction& tx, const std::string& sql, const vt::Params& params) {
    const long rc = tx.execute(sql, params);
    if (rc < 0) return row_outcome::failed;
    return rc == 0 && tx.SQLNRows > 0 ? row_outcome::done : row_outcome::changed;
}

void row_changed_message() {
    vt::MessageBox("提示", kRowChangedText);
}

row_outcome row_act_told(vt::Transaction& tx, const std::string& sql, const vt::Params& params) {
    const row_outcome outcome = row_act(tx, sql, params);
    if (outcome == row_outcome::changed) row_changed_message();
    return outcome;
}

bool row_act_or_report(vt::Transaction& tx, const std::string& sql, const vt::Params& params) {
    const row_outcome outcome = row_act_told(tx, sql, params);
    if (outcome == row_outcome::failed) f_dberror_box(tx.SQLErrText);
    return outcome == row_outcome::done;
}

namespace {

// `update` writes the rows; the engine's report is never shown: a row changed meanwhile is told with this
// system's text, any other failure by the caller, with its own text and the reason left in SQLErrText.
row_outcome held_update(vt::Transaction& tx, const std::function<int()>& update) {
    tx.holdReports();
    if (update() == 1) {
        tx.endReportHold(false);
        return row_outcome::done;
    }
    const bool changed = tx.SQLDBCode == 0 && tx.SQLErrText == vt::dw::kRowChangedText;
    tx.endReportHold(false);
    if (!changed) return row_outcome::failed;
    row_changed_message();
    return row_outcome::changed;
}

}  // namespace

row_outcome row_update(vt::DataWindow& dw, vt::Transaction& tx, bool resetFlags) {
    return held_update(tx, [&] { return dw.update(false, resetFlags); });
}

row_outcome row_update(vt::dw::DataStore& rows, vt::Transaction& tx, bool resetFlags) {
    return held_update(tx, [&] { return rows.update(false, resetFlags); });
}

bool row_save(vt::DataWindow& dw, vt::Transaction& tx, const std::string& title, const std::string& failed) {
    const row_outcome outcome = row_update(dw, tx);
    if (outcome == row_outcome::done && tx.commit() == 0) return true;
    // The reason is the failed write's or the COMMIT's; the rollback leaves it to be told.
    const std::string reason = tx.SQLErrText;
    tx.rollback();
    if (outcome != row_outcome::changed) f_failure_box(title, failed, reason);
    return false;
}

void list_reread_keeping_marks(vt::DataWindow& list, const char* key, const std::function<void()>& reread) {
    struct Mark {
        vt::Value key;
        std::vector<std::pair<int, vt::Value>> items;
        bool entered;
    };
    const vt::dw::DataStore& model = list.model();
    const int keyColumn = model.columnNumber(key);
    const int columns = model.columnCount();
    std::vector<Mark> marks;
    for (long row = 1; row <= model.rowCount(); ++row) {
        Mark mark{model.getItem(row, keyColumn), {}, model.isEntered(row)};
        for (int c = 1; c <= columns; ++c)
            if (model.getItemStatus(row, c) == vt::dw::RowStatus::DataModified)
                mark.items.emplace_back(c, model.getItem(row, c));
        if (!mark.items.empty()) marks.push_back(std::move(mark));
    }
    reread();
    for (const Mark& mark : marks) {
        for (long row = 1; row <= list.rowCount(); ++row) {
            const vt::Value k = list.model().getItem(row, keyColumn);
            if (k.isNull() || mark.key.isNull() || k.toString() != mark.key.toString()) continue;
            for (const auto& [c, v] : mark.items) list.model().setItem(row, c, v);
            // What the clerk marked stays the clerk's: the leave question still asks about it.
            if (mark.entered) list.model().markEntered(row);
            break;
        }
    }
}
