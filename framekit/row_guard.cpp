#include "row_guard.h"

#include "dwcontrol/datawindow_control.h"
#include "dwmodel/datastore.h"
#include "f_dberror_box.h"
#include "f_failure_box.h"
#include "sql/report_hold.h"
#include "window/window.h"

money_result row_act(vt::Transaction& tx, const std::string& sql, const vt::Params& params) {
    return money_result::written(tx, tx.execute(sql, params, vt::Transaction::Answer::Awaited));
}

void row_changed_message(vt::Transaction& tx) {
    tx.afterUnitOfWork([] { vt::MessageBox("提示", kRowChangedText); });
}

money_result row_act_told(vt::Transaction& tx, const std::string& sql, const vt::Params& params) {
    const money_result acted = row_act(tx, sql, params);
    if (acted.state == money_result::status::changed) row_changed_message(tx);
    return acted;
}

bool row_act_or_report(vt::Transaction& tx, const std::string& sql, const vt::Params& params) {
    const money_result acted = row_act_told(tx, sql, params);
    if (acted.state == money_result::status::failed)
        tx.afterUnitOfWork([error = acted.error] { f_dberror_box(error); });
    return acted.ok();
}

namespace {

// `update` writes the rows; the engine's report is never shown: a row changed meanwhile is told with this
// system's text, any other failure by the caller, with its own text and the reason left in SQLErrText.
money_result held_update(vt::Transaction& tx, const std::function<int()>& update) {
    bool changed = false;
    {
        const vt::ReportHold held(tx);  // dropped as it goes
        if (update() == 1) return money_result::done();
        changed = tx.rowChanged();
    }
    if (!changed) return money_result::failed(tx);
    row_changed_message(tx);
    return money_result::changed();
}

}  // namespace

money_result row_update(vt::DataWindow& dw, vt::Transaction& tx, bool resetFlags) {
    return held_update(tx, [&] { return dw.update(false, resetFlags); });
}

money_result row_update(vt::dw::DataStore& rows, vt::Transaction& tx, bool resetFlags) {
    return held_update(tx, [&] { return rows.update(false, resetFlags); });
}

bool row_save(vt::DataWindow& dw, vt::Transaction& tx, const std::string& title, const std::string& failed,
              const char* series) {
    const money_result outcome =
        series && tx.lockSeries(series) != 0 ? money_result::failed(tx) : row_update(dw, tx);
    if (outcome.ok() && tx.commit() == 0) return true;
    // The reason is the failed write's or the COMMIT's; the rollback leaves it to be told.
    const std::string reason = tx.SQLErrText;
    tx.rollback();
    if (outcome.state != money_result::status::changed) f_failure_box(title, failed, reason);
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
