/*
 * Builds a list window from a Look and serves its buttons, handing most of the work on dw_1 to the
 * shared list_ functions. Buttons the Look does not name are not created, so the handlers are
 * attached only after testing the pointers; cb_action gets no handler here. With a heldTable, a
 * delete is checked twice through wf_holds_state_now: by wf_holds_state before the question, and
 * by wf_remove_unheld under the records' lock. After a delete the list is read again with its
 * filter.
 */
#include "change_list.h"

#include "f_dberror_box.h"
#include "form_banner.h"
#include "list_output.h"
#include "sql/transaction.h"

namespace {

constexpr long kWhite = 16777215;

}  // namespace

change_list::change_list(const Look& look) : look_(look) {
    setClassName(look.className);
    setWindowType(vt::WindowType::Popup);
    setTitle(look.title);
    resize(look.width, look.height);
    setIcon("Information!");
    setBackColor(vt::kButtonFace);
    setCenter(true);

    st_3 = add<vt::StaticText>("st_3", {41, 40, 1150, 96});
    st_3->setText(look.heading);
    banner_heading(st_3, kWhite);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1243, 196});
    r_1->setLineColor(kWhite);
    r_1->setFillColor(kWhite);
    p_1 = add<vt::Picture>("p_1", {1243, 0, 3474, 196});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 188, 4722, 36});
    gb_2->setBackColor(vt::kButtonFace);
    st_1 = add<vt::StaticText>("st_1", {1800, 240, 1150, 96});
    st_1->setText(look.title);
    banner_heading(st_1, vt::kButtonFace);
    dw_1 = add<vt::DataWindow>("dw_1", {73, 352, 4535, look.gridHeight});
    dw_1->setDataObject(look.dataObject);
    // Display only: nothing typed into the list can ride along with a delete.
    dw_1->modify("DataWindow.ReadOnly=yes");
    // r_1 was added after the heading and covers its place, so the heading has to be raised above
    // it.
    st_3->bringToTop();

    // The order of these calls is the order on screen, because button() places from left to right.
    // actionFirst decides whether the extra button leads the row or follows the delete button.
    if (look.actionName && look.actionFirst) cb_action = button(look.actionName, look.actionCaption);
    cb_查询 = button("cb_查询", look.queryCaption);
    if (look.modifyCaption) cb_修改 = button("cb_修改", look.modifyCaption);
    if (look.deleteName) cb_delete = button(look.deleteName, look.deleteCaption);
    if (look.actionName && !look.actionFirst) cb_action = button(look.actionName, look.actionCaption, 384);
    cb_保存 = button("cb_保存", look.printCaption);
    cb_导入excel = button("cb_导入excel", "[F6]导入excel", 379);
    cb_退出 = button("cb_退出", "[F7]退出", 366);

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    cb_查询->on("clicked", [this](vt::Args&) { wf_query(); });
    if (cb_修改) cb_修改->on("clicked", [this](vt::Args&) { wf_modify(); });
    if (cb_delete) cb_delete->on("clicked", [this](vt::Args&) { wf_delete(); });
    cb_保存->on("clicked", [this](vt::Args&) { wf_print(); });
    cb_导入excel->on("clicked", [this](vt::Args&) { wf_export(); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
    // wf_modify works on the current row, so a click has to move it there. A click that hits no
    // row gives 0 and leaves the current row alone.
    if (look.rowClicks || cb_修改) {
        dw_1->on("clicked", [this](vt::Args& a) {
            const long row = a.toLong(2);
            if (row > 0) dw_1->setRow(row);
        });
    }
    if (cb_修改) {
        dw_1->on("doubleclicked", [this](vt::Args& a) {
            // Goes through the button's event instead of calling wf_modify, so a double click does
            // whatever the button does.
            if (a.toLong(2) > 0) cb_修改->triggerEvent("clicked");
        });
    }
    dw_1->on("itemerror", [this](vt::Args&) -> vt::Value {
        vt::MessageBox("数据类型不匹配",
                       "请在数据窗口第" + std::to_string(dw_1->getColumn()) + "列输入正确的格式!");
        // 1 rejects the entry without the DataWindow's own error box, since a message has just
        // been shown.
        return 1;
    });
}

vt::CommandButton* change_list::button(const char* name, const char* caption, int width) {
    vt::CommandButton* b = add<vt::CommandButton>(name, {nextX_, look_.buttonsY, width, 108});
    b->setText(caption);
    b->setFont("Arial", -9);
    // Leaves a gap of 18: after a button 366 wide, the next one starts 384 further right.
    nextX_ += width + 18;
    return b;
}

void change_list::wf_retrieve() {
    dw_1->setTransObject(vt::sqlca());
    dw_1->retrieve();
    // Applies the filter in force to the rows just read, so a reread does not bring back rows the
    // user had filtered out.
    dw_1->filter();
}

void change_list::wf_query() {
    list_filter(
        dw_1,
        [this] {
            dw_1->retrieve();
            dw_1->filter();
        },
        look_.noData);
}

void change_list::wf_modify() {
    dw_1->acceptText();
    const long row = dw_1->getRow();
    // Row 0 means that there is no current row, as in an empty list; getItem needs a real one.
    if (row == 0) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    vt::message().stringParm = dw_1->getItem(row, look_.keyColumn).toString();
    // A change_form takes this key from its open message into is_key and so opens on the record
    // instead of adding one.
    vt::OpenWithParm(look_.form, dw_1->getItem(row, look_.keyColumn).toString());
}

void change_list::wf_delete() {
    list_delete(dw_1, list_delete_policy{
                          .allowed =
                              [this](long row) {
                                  // Without a heldTable the state is not looked at and each row
                                  // may be deleted.
                                  if (!look_.heldTable || !wf_holds_state(row)) return true;
                                  vt::MessageBox("提示", look_.heldMessage);
                                  return false;
                              },
                          .remove = [this](long row) { return wf_remove_unheld(row); },
                          .reread = [this] { wf_retrieve(); },
                      });
}

money_result change_list::wf_remove_unheld(long row) {
    if (!look_.heldTable) return list_delete_row(dw_1, row);
    // Another desk may have deleted the later record, or stored one, since the check before the question:
    // under the records' lock the record is checked again as it now stands.
    vt::Transaction& tx = vt::sqlca();
    if (tx.lockSeries(look_.heldTable) != 0) return money_result::failed(tx);
    const std::optional<bool> held = wf_holds_state_now(row);
    // A check without an answer ends the delete as a failure, not as permission.
    if (!held) return money_result::failed(tx);
    if (*held) {
        row_changed_message(tx);  // once the frame's ROLLBACK has let go of the records' lock
        return money_result::changed();
    }
    return list_delete_row(dw_1, row);
}

// The check made before the question. It ends its read with a rollback, so nothing stays open
// while the user decides, and keeps the error text from before that rollback for the report.
bool change_list::wf_holds_state(long row) {
    vt::Transaction& tx = vt::sqlca();
    const std::optional<bool> held = wf_holds_state_now(row);
    const std::string text = tx.SQLErrText;
    tx.rollback();
    if (!held) f_dberror_box(text);
    // A failed check answers true, which refuses the delete.
    return held.value_or(true);
}

// True when the vehicle is in the heldState condition and no later record of its plate exists, so
// this record is the one the state rests on. Gives nullopt when a count failed. It does not roll
// back: the caller ends the unit of work, and wf_remove_unheld still needs its lock afterwards.
std::optional<bool> change_list::wf_holds_state_now(long row) {
    vt::Transaction& tx = vt::sqlca();
    const vt::Value plate = dw_1->getItem(row, "车牌号");
    int32_t held = 0;
    // heldState is a piece of SQL put in as text; the brackets keep an "or" inside it from
    // bypassing the plate test.
    if (tx.selectInto(std::string("select count(*) from table_车辆登记表 where 车牌号码 = :plate and (") +
                          look_.heldState + ")",
                      {plate}, {&held}) != 0)
        return std::nullopt;
    if (held == 0) return false;
    // Later records of the plate: a later time, or the same time (or none) under a higher number.
    const std::string table = look_.heldTable, time = look_.heldTime, key = look_.keyColumn;
    const vt::Value number = dw_1->getItem(row, look_.keyColumn);
    const vt::Value at = dw_1->getItem(row, look_.heldTime);
    std::string sql = "select count(*) from " + table + " where 车牌号 = :plate and " + key + " <> :no and ";
    vt::Params params{plate, number};
    // A record without a time ranks before those with one. For record 0005 at 10:00, record 0007
    // at 10:00 is later by its number, while 0009 without a time is not later.
    if (at.isNull()) {
        sql += "(" + time + " is not null or " + key + " > :no2)";
        params.push_back(number);
    } else {
        sql += "(" + time + " > :at or (" + time + " = :at2 and " + key + " > :no2))";
        // The values follow the order of the placeholders: plate, no, at, at2, no2. A value used
        // twice is therefore passed twice.
        params.insert(params.end(), {at, at, number});
    }
    int32_t later = 0;
    if (tx.selectInto(sql, params, {&later}) != 0) return std::nullopt;
    return later == 0;
}

// For a delete with a step before it: the row is removed only if that step succeeded, otherwise
// its result goes to list_delete_end in place of the delete's.
void change_list::wf_delete_row(long row, money_result earlier) {
    list_delete_end(dw_1, earlier.ok() ? list_delete_row(dw_1, row) : earlier);
}

void change_list::wf_print() {
    // Without a printTitle of its own, the list prints under the window's title.
    list_print(dw_1, vt::globals().get("is_报表标题").toString(),
               look_.printTitle ? std::string(look_.printTitle) : title(), 0);
}

void change_list::wf_export() {
    list_export(dw_1);
}
