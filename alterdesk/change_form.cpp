/*
 * Carries one record in dw_1 from opening to storing. The key passed at opening selects between
 * wf_new_row and retrieving a record. wf_save takes the series lock, runs the derived form's
 * wf_check, writes the record and then wf_register inside wf_store_rows, and ends by starting a
 * new row. The number proposed in wf_new_row links these steps, since the duplicate check and the
 * save both compare the row's number with it. The check helpers show their own message before they
 * answer Refused, while Failed leaves the message to wf_save.
 */
#include "change_form.h"

#include <optional>

#include "entry_form.h"
#include "f_serverdatetime.h"
#include "sql/transaction.h"
#include "text/text.h"

// The frame of the change forms: the banner across the top, the buttons side by side.
numbered_frame::Look change_form::frameLook(numbered_frame::Look look) {
    look.banner = {992, 12, 1888, 200};
    look.heading = {0, 48, 1100, 96};
    look.band = {0, 8, 1298, 212};
    look.lineY = 220;
    look.lineHeight = 12;
    look.leaveX = look.saveX + 384;
    look.quietRetry = true;
    return look;
}

change_form::change_form(const Look& look) : numbered_frame(frameLook(look)), look_(look) {
    on("open", [this](vt::Args&) {
        is_key = openMessage().stringParm;
        dw_1->setTransObject(vt::sqlca());
        if (wf_show_mode(is_key)) {
            wf_new_row();
            return;
        }
        dw_1->retrieve({vt::Value(is_key)});
        wf_modify_mode(true);
    });
    cb_3->on("clicked", [this](vt::Args&) { wf_save(); });
    wf_leave_with([this] { return wf_save(true); });
}

// Called with true when a record is opened and with false after a stored change. A form opened to
// add does not come through here and keeps the settings of its data object.
void change_form::wf_modify_mode(bool modify) {
    if (look_.timeEditableOnModify)
        dw_1->modify(std::string(look_.timeColumn) + ".edit.displayonly   =" + (modify ? "false" : "true"));
    if (look_.vehicleFixedOnModify) {
        dw_1->modify(std::string("车牌号.Protect=") + (modify ? "1" : "0"));
        pb_1->setEnabled(!modify);
    }
}

void change_form::tip(const std::string& text) {
    vt::MessageBox("提示", text);
}

void change_form::refuse(const char* column, const std::string& text) {
    wf_refuse(column, "提示", text);
}

bool change_form::blank(const vt::Value& v) {
    return v.isNull() || v.toString().empty();
}

std::string change_form::operatorName() const {
    return vt::globals().get("gs_yhmc").toString();
}

bool change_form::numberBlank(long row) const {
    const vt::Value number = dw_1->getItem(row, look_.numberColumn);
    return number.isNull() || vt::Trim(number.toString()).empty();
}

change_form::Check change_form::wf_check_duplicate(long row, bool add) {
    if (!add) return Check::Passed;
    const std::string number = vt::Trim(dw_1->getItem(row, look_.numberColumn).toString());
    // The proposed number is replaced by the next free one when the record is stored.
    if (number == proposed()) return Check::Passed;
    int32_t count = 0;
    // Any code but 0 is Failed, so a count that could not be read does not pass as "no duplicate".
    if (vt::sqlca().selectInto(
            "select count(*) from " + std::string(look_.table) + " where " + look_.numberColumn + " = :no",
            {vt::Value(number)}, {&count}) != 0)
        return Check::Failed;
    if (count > 0) {
        refuse(look_.numberColumn, std::string("<") + look_.numberColumn + ">数据重复，请重新输入!.....");
        return Check::Refused;
    }
    return Check::Passed;
}

change_form::Check change_form::wf_check_plate(long row) {
    const vt::Value plate = dw_1->getItem(row, "车牌号");
    if (blank(plate)) {
        refuse("车牌号", "车牌号不能为空，请填写<车牌号>再登记!.....");
        return Check::Refused;
    }
    long count = 0;
    if (!wf_count_plate(plate, count)) return Check::Failed;
    if (count < 1) {
        refuse("车牌号", "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");
        return Check::Refused;
    }
    return Check::Passed;
}

change_form::Check change_form::wf_check_record(long row, bool add, const char* numberEmpty,
                                                const char* timeEmpty) {
    // The first check that does not pass ends the run, so the order decides which message appears:
    // with plate and number both empty, only the plate's is shown.
    if (const Check plate = wf_check_plate(row); plate != Check::Passed) return plate;
    if (numberBlank(row)) {
        refuse(look_.numberColumn, numberEmpty);
        return Check::Refused;
    }
    if (blank(dw_1->getItem(row, "操作员"))) {
        refuse("操作员", "操作员不能为空，请填写<操作员>再登记!.....");
        return Check::Refused;
    }
    if (dw_1->getItem(row, look_.timeColumn).isNull()) {
        refuse(look_.timeColumn, timeEmpty);
        return Check::Refused;
    }
    return wf_check_duplicate(row, add);
}

bool change_form::wf_count_plate(const vt::Value& plate, long& count) {
    // `count` is written only on success; after a failure the caller's value is unchanged.
    int32_t n = 0;
    if (vt::sqlca().selectInto("select count(*) from table_车辆登记表 where 车牌号码 = :plate", {plate},
                               {&n}) != 0)
        return false;
    count = n;
    return true;
}

void change_form::wf_new_row() {
    dw_1->reset();
    const long row = dw_1->insertRow(0);
    // Emptied first, so that the last record's number is no longer the proposal while the new one
    // is worked out.
    setProposed({});
    dw_1->setFocus();
    dw_1->setColumn(look_.numberColumn);
    std::optional<vt::DateTime> now;
    // Without a server time the row is still offered, but wf_check_record refuses it as long as
    // its time is null.
    if (f_serverdatetime(now) == 1 && now) dw_1->setItem(row, look_.timeColumn, vt::Value(*now));
    if (look_.proposesOperator) dw_1->setItem(row, "操作员", vt::Value(operatorName()));
    setProposed(wf_get_code());
    // Proposing reads only: it holds nothing open.
    vt::sqlca().rollback();
    dw_1->setItem(row, look_.numberColumn, vt::Value(proposed()));
}

bool change_form::wf_save(bool leaving) {
    // Moves the text still being edited into the row, so the checks see it. A rejected entry stops
    // the save before the lock is taken.
    if (dw_1->acceptText() != 1) return false;
    vt::Transaction& tx = vt::sqlca();
    const long row = dw_1->getRow();
    // Column 0 asks for the status of the row as a whole. A row without a status does not count as
    // new.
    const auto status = dw_1->model().getItemStatus(row, 0);
    const bool add =
        status && (*status == vt::dw::RowStatus::New || *status == vt::dw::RowStatus::NewModified);
    // Locked before the checks, so the duplicate count and the write that relies on it fall under
    // the same lock.
    if (!wf_lock_series()) {
        wf_tell_failure(leaving);
        return false;
    }
    const Check check = wf_check(row, add);
    if (check == Check::Refused) return false;
    if (check == Check::Failed || row < 1) {
        tx.rollback();
        wf_tell_failure(false);
        return false;
    }
    const bool numbered = add && vt::Trim(dw_1->getItem(row, look_.numberColumn).toString()) == proposed();
    // The record first, then the register: a record refused for a number taken meanwhile is written again
    // under the next one.
    long registered = 0;
    // With 0012 proposed and left alone, the row is passed and may be given the next number; with
    // 0015 typed over it, 0 is passed and the typed number stays.
    const bool stored = wf_store_rows(numbered ? row : 0, [&] {
        // The second argument keeps the update flags, so a record that has to be written again
        // still counts as unsaved. They are cleared by resetUpdate once record and register are
        // both stored.
        if (dw_1->update(true, false) != 1) return false;
        registered = wf_register(row, add);
        return registered == 0;
    });
    if (!stored) {
        if (registered == 1) return false;  // refused with the form's own message
        wf_tell_failure(leaving);
        return false;
    }
    dw_1->model().resetUpdate();
    // On leaving, the window is about to close, so neither the success message nor a new row
    // follows.
    if (leaving) return true;
    wf_tell_saved();
    dw_1->setTransObject(tx);
    if (!add) {
        // The next save adds a record: the heading and the fields say so.
        is_key.clear();
        wf_show_mode(is_key);
        wf_modify_mode(false);
    }
    // Whatever was stored, the next record is an add: it starts as one does.
    wf_new_row();
    return true;
}
