/*
 * Audits or un-audits the list's current row. Both entry points take the row's id through
 * currentId, build an update for the target's table and flag column, and pass it to committed,
 * which alone decides between commit and rollback, shows the message and reads the list again.
 */
#include "row_audit.h"

#include <optional>
#include <string>

#include "f_serverdatetime.h"
#include "sql/transaction.h"

namespace {

// The id of the current row of the list, or nothing (after the refusal) without one.
std::optional<long> currentId(list_frame& list, const row_audit_target& target, const char* noRow) {
    // DataWindow rows count from 1, so 0 means there is no current row.
    const long row = list.dw_1->getRow();
    if (row < 1) {
        vt::MessageBox("提示", noRow);
        return std::nullopt;
    }
    return static_cast<long>(list.dw_1->getItem(row, target.idColumn).toInt64());
}

// Runs `write` as one unit of work and reports it; true when it was committed.
template <class Write>
void committed(list_frame& list, Write write, const char* done, const char* failed) {
    vt::Transaction& tx = vt::sqlca();
    // The order matters: the row count is tested before the commit, so an update that matched no
    // row, say because the line was deleted meanwhile, is rolled back and reported as failed.
    if (!(write(tx) && tx.SQLNRows == 1 && tx.commit() == 0)) {
        // Rolled back before the message box, so that no locks are held while it waits for the
        // operator.
        tx.rollback();
        vt::MessageBox("提示", failed);
        return;
    }
    vt::MessageBox("提示", done);
    list.wf_retrieve();
}

}  // namespace

void row_audit(list_frame& list, const row_audit_target& target) {
    const std::optional<long> id = currentId(list, target, target.noRowAudit);
    if (!id) return;
    // Table and column names cannot be bound as parameters, so they are joined into the text; the
    // values are bound.
    const std::string sql = std::string("update ") + target.table + " set " + target.flagColumn +
                            " = '1', 审核时间 = :t, 审核人 = :who where id = :id";
    committed(
        list,
        [&](vt::Transaction& tx) {
            std::optional<vt::DateTime> now;
            // The clock is read first, and && stops there on failure, so *now is dereferenced only
            // when it holds a time.
            return f_serverdatetime(now) == 1 &&
                   tx.execute(sql, {vt::Value(*now), vt::globals().get("gs_yhmc"), vt::Value(*id)}) == 0;
        },
        "该条记录审核成功！", "该条记录审核失败！");
}

void row_unaudit(list_frame& list, const row_audit_target& target) {
    const std::optional<long> id = currentId(list, target, target.noRowUnaudit);
    if (!id) return;
    const std::string sql = std::string("update ") + target.table + " set " + target.flagColumn +
                            " = '0', 审核人 = '', 审核时间 = NULL where id = :id";
    committed(
        list, [&](vt::Transaction& tx) { return tx.execute(sql, {vt::Value(*id)}) == 0; },
        "该条记录放审核成功！", "该条记录放审核失败！");
}
