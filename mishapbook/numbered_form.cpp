#include "numbered_form.h"

#include "check_digit.h"
#include "f_barcode2string.h"
#include "rootpane_banner.h"
#include "rootpane_form.h"
#include "sql/document_number.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

constexpr long kSilver = 192 + 256 * 192 + 65536 * 192;
constexpr long kNavy = 8388608;

// A value with only blanks counts as empty.
std::string trimmed(const vt::Value& v) {
    return v.isNull() ? std::string() : vt::Trim(v.toString());
}

}  // namespace

numbered_form::numbered_form(const Look& look) : look_(look) {
    setClassName(look.className);
    setWindowType(vt::WindowType::Popup);
    setTitle(look.title);
    resize(look.width, look.height);
    setMaxBox(false);
    setResizable(false);
    setBackColor(vt::kButtonFace);
    setIcon("Information!");
    setCenter(true);

    pb_1 = add<vt::PictureButton>("pb_1", look.finderButton);
    pb_1->setPictureName("Custom050!");
    pb_1->setTabOrder(20);
    dw_1 = add<vt::DataWindow>("dw_1", look.grid);
    dw_1->setDataObject(look.dataObject);
    dw_1->setBorder(false);
    dw_1->setTabOrder(10);
    cb_3 = add<vt::CommandButton>("cb_3", {look.saveX, look.buttonsY, 366, 108});
    cb_3->setText("[F5]保存");
    cb_2 = add<vt::CommandButton>("cb_2", {look.leaveX, look.buttonsY, 366, 108});
    cb_2->setText("[ESC]放弃");
    for (vt::CommandButton* b : {cb_3, cb_2}) b->setFont("Arial", -9);
    st_3 = add<vt::StaticText>("st_3", {18, 36, 869, 96});
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setBackColor(kSilver);
    p_1 = add<vt::Picture>("p_1", look.banner);
    rootpane_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, look.lineY, look.width, look.lineHeight});
    gb_1 = add<vt::GroupBox>("gb_1", look.frame);
    gb_1->setTextColor(kNavy);
    for (vt::GroupBox* g : {gb_2, gb_1}) g->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {9, 4, 1317, 200});
    r_1->setLineThickness(0);
    r_1->setLineColor(kSilver);
    r_1->setFillColor(kSilver);

    on("open", [this](vt::Args&) { wf_open(openMessage().stringParm); });
    rootpane_banner_resize(this, p_1, r_1, gb_2);
    rootpane_form_keys(this, dw_1, cb_3);
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        dw_1->sendTab();
        return 1;
    });
    rootpane_itemerror(dw_1);
    // The data window's own error report is shown; the form's message follows it.
    dw_1->on("dberror", [](vt::Args&) -> vt::Value { return 0; });

    pb_1->on("clicked", [this](vt::Args&) { vt::Open(look_.finder); });
    cb_3->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_2->on("clicked", [this](vt::Args&) { wf_leave(); });
    on("close", [this](vt::Args&) {
        if (st_3->text() != look_.modifyCaption) return;
        vt::Window* list = vt::openInstance(look_.list);
        if (auto* dw = list ? list->control<vt::DataWindow>("dw_1") : nullptr) {
            dw->setTransObject(vt::sqlca());
            dw->retrieve();
        }
    });
}

std::optional<std::string> numbered_form::nextNumber(vt::Transaction& tx, std::string_view table,
                                                     std::string_view column) {
    return vt::nextInSeries(tx, table, column, "", 5);
}

std::string numbered_form::wf_get_code() {
    return nextNumber(vt::sqlca(), look_.table, look_.numberColumn).value_or("00001");
}

std::vector<std::pair<std::string, vt::Value>> numbered_form::wf_prepare(long row) {
    proposed_ = wf_get_code();
    dw_1->setItem(row, look_.numberColumn, vt::Value(proposed_));
    return {{look_.numberColumn, vt::Value(proposed_)}};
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
    if (addMode()) {
        st_3->setText(look_.addCaption);
        wf_fresh_row(true);
    } else {
        dw_1->retrieve({vt::Value(is_编号)});
        prepared_.clear();
        proposed_.clear();
        st_3->setText(look_.modifyCaption);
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
    vt::sqlca().rollback();
    wf_open(key);
}

bool numbered_form::wf_check_row(long row, bool added) {
    const auto refuse = [&](const char* title, const std::string& text) {
        dw_1->setRow(row);
        dw_1->scrollToRow(row);
        vt::MessageBox(title, text);
        dw_1->setFocus();
        return false;
    };
    const auto countFailed = [] {
        vt::sqlca().rollback();
        vt::MessageBox("数据", "数据保存失败！");
        return false;
    };
    vt::Transaction& tx = vt::sqlca();
    const std::string plate = trimmed(dw_1->getItem(row, look_.plateColumn));
    const std::string number = trimmed(dw_1->getItem(row, look_.numberColumn));
    int32_t count = 0;
    if (added) {
        if (plate.empty()) return refuse("提示", look_.addPlateEmpty);
        if (tx.selectInto("select count(*) from table_车辆登记表 where 车牌号码 = :plate",
                          {dw_1->getItem(row, look_.plateColumn)}, {&count}) != 0)
            return countFailed();
        if (count < 1) return refuse("提示", "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");
        // The proposed number is taken afresh when the row is written.
        if (number.empty() || number == proposed_) return true;
    } else {
        if (plate.empty()) return refuse("提示", look_.modifyPlateEmpty);
        if (number.empty()) return refuse("提醒", look_.numberEmpty);
    }
    const vt::Value id = dw_1->getItem(row, "id");
    if (tx.selectInto("select count(*) from " + std::string(look_.table) + " where ltrim(rtrim(" +
                          look_.numberColumn + ")) = :no and id <> :id",
                      {vt::Value(number), id.isNull() ? vt::Value(0) : id}, {&count}) != 0)
        return countFailed();
    if (count > 0) return refuse("提示", look_.numberInUse);
    return true;
}

bool numbered_form::wf_write() {
    vt::Transaction& tx = vt::sqlca();
    // Opened on a plate that has no record left: there is nothing to store.
    if (dw_1->rowCount() == 0) return false;
    // A new record that still holds the proposal is written under the series' next free number.
    long numbered = 0;
    for (long row = 1; row <= dw_1->rowCount() && !proposed_.empty(); ++row) {
        if (dw_1->model().getItemStatus(row, 0) == vt::dw::RowStatus::NewModified &&
            trimmed(dw_1->getItem(row, look_.numberColumn)) == proposed_) {
            numbered = row;
            break;
        }
    }
    bool written = false;
    if (numbered > 0) {
        const std::optional<std::string> number = vt::saveWithDocumentNumber(
            tx, look_.table, [&] { return nextNumber(tx, look_.table, look_.numberColumn); },
            [&](const std::string& n) {
                dw_1->setItem(numbered, look_.numberColumn, vt::Value(n));
                return dw_1->update() == 1;
            });
        if (number) proposed_ = *number;
        written = number.has_value();
    } else {
        written = dw_1->update() == 1;
    }
    if (!written || tx.commit() != 0) {
        tx.rollback();
        return false;
    }
    return true;
}

bool numbered_form::wf_store(const char* failureTitle, const char* failureText) {
    if (dw_1->acceptText() != 1) return false;
    for (long row = 1; row <= dw_1->rowCount(); ++row) {
        const std::optional<vt::dw::RowStatus> status = dw_1->model().getItemStatus(row, 0);
        if (status == vt::dw::RowStatus::DataModified || status == vt::dw::RowStatus::NewModified) {
            if (!wf_check_row(row, status == vt::dw::RowStatus::NewModified)) return false;
        }
    }
    if (!wf_write()) {
        vt::MessageBox(failureTitle, failureText);
        return false;
    }
    return true;
}

bool numbered_form::wf_save() {
    if (!wf_store("数据", "数据保存失败！")) return false;
    vt::MessageBox("数据", "数据保存成功！");
    wf_saved();
    return true;
}

void numbered_form::wf_leave() {
    if (rootpane_leave_wants_save(this, dw_1) && wf_store("错误！！！", "保存失败")) vt::Close(this);
}

std::string numbered_form::f_barcode2string(const vt::Value& barcode) {
    return ::f_barcode2string(barcode);
}

vt::Value numbered_form::check_digit(const vt::Value& barcode) {
    return ::check_digit(barcode);
}
