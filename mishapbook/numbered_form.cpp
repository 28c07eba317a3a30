#include "numbered_form.h"

#include "check_digit.h"
#include "entry_form.h"
#include "f_barcode2string.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

// A value with only blanks counts as empty.
std::string trimmed(const vt::Value& v) {
    return v.isNull() ? std::string() : vt::Trim(v.toString());
}

}  // namespace

// The heading and the plain band of these forms.
numbered_frame::Look numbered_form::framed(numbered_frame::Look look) {
    look.heading = {18, 36, 869, 96};
    look.band = {9, 4, 1317, 200};
    look.plainBand = true;
    return look;
}

numbered_form::numbered_form(const Look& look) : numbered_frame(framed(look)), look_(look) {
    cb_2 = cb_leave;
    on("open", [this](vt::Args&) { wf_open(openMessage().stringParm); });
    cb_3->on("clicked", [this](vt::Args&) { wf_save(); });
    wf_leave_with([this] { return wf_store(true); });
}

std::vector<std::pair<std::string, vt::Value>> numbered_form::wf_prepare(long row) {
    setProposed(wf_get_code());
    dw_1->setItem(row, look_.numberColumn, vt::Value(proposed()));
    return {{look_.numberColumn, vt::Value(proposed())}};
}

void numbered_form::wf_fresh_row(bool numbered) {
    dw_1->reset();
    const long row = dw_1->insertRow(0);
    dw_1->setFocus();
    dw_1->setColumn(look_.numberColumn);
    prepared_.clear();
    if (!numbered) return;
    // What the form put in, as the row holds it.
    for (auto& [column, value] : wf_prepare(row)) prepared_.emplace_back(column, dw_1->getItem(row, column));
}

void numbered_form::wf_open(const std::string& key) {
    is_编号 = key;
    dw_1->setTransObject(vt::sqlca());
    if (wf_show_mode(key)) {
        wf_fresh_row(true);
    } else {
        dw_1->retrieve({vt::Value(is_编号)});
        prepared_.clear();
        setProposed({});
    }
    wf_opened(addMode());
}

bool numbered_form::of_holds_typing() const {
    const vt::dw::DataStore& rows = dw_1->model();
    if (rows.deletedCount() > 0) return true;
    for (long row = 1; row <= rows.rowCount(); ++row) {
        const std::optional<vt::dw::RowStatus> status = rows.getItemStatus(row, 0);
        if (status == vt::dw::RowStatus::DataModified) return true;
        if (status != vt::dw::RowStatus::NewModified) continue;
        for (int c = 1; c <= rows.columnCount(); ++c) {
            const vt::Value v = rows.getItem(row, c);
            if (v.isNull()) continue;
            bool prepared = false;
            for (const auto& [column, value] : prepared_)
                if (rows.columnIndex(column) + 1 == c && value == v) prepared = true;
            if (!prepared) return true;
        }
    }
    return false;
}

void numbered_form::of_retarget(const std::string& key) {
    if (key == is_编号 || of_holds_typing()) return;
    // A finder left open picked for the record the form held: it closes with it.
    if (vt::closeOpenedFrom(this) != 1) return;
    vt::sqlca().rollback();
    wf_open(key);
}

bool numbered_form::wf_check_row(long row, bool added) {
    // The refusal names the plate or the number: the keyboard waits there, on the row refused.
    const auto refuse = [&](const char* column, const char* title, const std::string& text) {
        dw_1->setRow(row);
        dw_1->scrollToRow(row);
        wf_refuse(column, title, text);
        return false;
    };
    const auto countFailed = [] {
        vt::sqlca().rollback();
        wf_tell_failure(false);
        return false;
    };
    vt::Transaction& tx = vt::sqlca();
    const std::string plate = trimmed(dw_1->getItem(row, look_.plateColumn));
    const std::string number = trimmed(dw_1->getItem(row, look_.numberColumn));
    int32_t count = 0;
    if (added) {
        if (plate.empty()) return refuse(look_.plateColumn, "提示", look_.addPlateEmpty);
        if (tx.selectInto("select count(*) from table_车辆登记表 where 车牌号码 = :plate",
                          {dw_1->getItem(row, look_.plateColumn)}, {&count}) != 0)
            return countFailed();
        if (count < 1)
            return refuse(look_.plateColumn, "提示",
                          "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");
        // The proposed number is taken afresh when the row is written.
        if (number.empty() || number == proposed()) return true;
    } else {
        if (plate.empty()) return refuse(look_.plateColumn, "提示", look_.modifyPlateEmpty);
        if (number.empty()) return refuse(look_.numberColumn, "提醒", look_.numberEmpty);
    }
    const vt::Value id = dw_1->getItem(row, "id");
    if (tx.selectInto("select count(*) from " + std::string(look_.table) + " where ltrim(rtrim(" +
                          look_.numberColumn + ")) = :no and id <> :id",
                      {vt::Value(number), id.isNull() ? vt::Value(0) : id}, {&count}) != 0)
        return countFailed();
    if (count > 0) return refuse(look_.numberColumn, "提示", look_.numberInUse);
    return true;
}

bool numbered_form::wf_write() {
    // Opened on a plate that has no record left: there is nothing to store, and the series' lock goes.
    if (dw_1->rowCount() == 0) {
        vt::sqlca().rollback();
        return false;
    }
    // A new record that still holds the proposal is written under the series' next free number.
    long numbered = 0;
    for (long row = 1; row <= dw_1->rowCount() && !proposed().empty(); ++row) {
        if (dw_1->model().getItemStatus(row, 0) == vt::dw::RowStatus::NewModified &&
            trimmed(dw_1->getItem(row, look_.numberColumn)) == proposed()) {
            numbered = row;
            break;
        }
    }
    return wf_store_rows(numbered, [this] { return dw_1->update() == 1; });
}

bool numbered_form::wf_store(bool leaving) {
    if (dw_1->acceptText() != 1) return false;
    if (!wf_lock_series()) {
        wf_tell_failure(leaving);
        return false;
    }
    for (long row = 1; row <= dw_1->rowCount(); ++row) {
        const std::optional<vt::dw::RowStatus> status = dw_1->model().getItemStatus(row, 0);
        if (status == vt::dw::RowStatus::DataModified || status == vt::dw::RowStatus::NewModified) {
            if (!wf_check_row(row, status == vt::dw::RowStatus::NewModified)) return false;
        }
    }
    if (!wf_write()) {
        wf_tell_failure(leaving);
        return false;
    }
    return true;
}

bool numbered_form::wf_save() {
    if (!wf_store(false)) return false;
    wf_tell_saved();
    wf_saved();
    return true;
}

std::string numbered_form::f_barcode2string(const vt::Value& barcode) {
    return ::f_barcode2string(barcode);
}

vt::Value numbered_form::check_digit(const vt::Value& barcode) {
    return ::check_digit(barcode);
}
