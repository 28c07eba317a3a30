#include "change_form.h"

#include <optional>

#include "f_serverdatetime.h"
#include "record_number.h"
#include "rootpane_banner.h"
#include "sql/document_number.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

constexpr long kGrey = 192 + 256 * 192 + 65536 * 192;
constexpr long long kF5 = vt::KeyF1 + 4;

void failed() {
    vt::MessageBox("数据", "数据保存失败！");
}

}  // namespace

change_form::change_form(const Look& look) : look_(look) {
    setClassName(look.className);
    setWindowType(vt::WindowType::Popup);
    setTitle(look.title);
    resize(look.width, look.height);
    setMaxBox(false);
    setResizable(false);
    setIcon("Information!");
    setBackColor(vt::kButtonFace);
    setCenter(true);

    pb_1 = add<vt::PictureButton>("pb_1", look.pick);
    pb_1->setPictureName("Custom050!");
    pb_1->setTabOrder(20);
    dw_1 = add<vt::DataWindow>("dw_1", look.form);
    dw_1->setDataObject(look.dataObject);
    dw_1->setBorder(false);
    dw_1->setTabOrder(10);
    cb_3 = add<vt::CommandButton>("cb_3", {look.buttonsX, look.buttonsY, 366, 108});
    cb_3->setText("[F5]保存");
    cb_leave = add<vt::CommandButton>(look.leaveName, {look.buttonsX + 384, look.buttonsY, 366, 108});
    cb_leave->setText("[ESC]放弃");
    for (vt::CommandButton* b : {cb_3, cb_leave}) b->setFont("Arial", -9);
    p_1 = add<vt::Picture>("p_1", {992, 12, 1888, 200});
    rootpane_picture(p_1);
    gb_1 = add<vt::GroupBox>("gb_1", look.frame);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 220, look.width, 12});
    for (vt::GroupBox* g : {gb_1, gb_2}) g->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 8, 1298, 212});
    r_1->setLineColor(16777215);
    r_1->setFillColor(kGrey);
    st_3 = add<vt::StaticText>("st_3", {0, 48, 1100, 96});
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setBackColor(kGrey);
    st_3->bringToTop();
    pb_1->bringToTop();

    on("open", [this](vt::Args&) {
        is_key = openMessage().stringParm;
        dw_1->setTransObject(vt::sqlca());
        if (is_key.empty()) {
            st_3->setText(look_.addCaption);
            wf_new_row(true);
            return;
        }
        dw_1->retrieve({vt::Value(is_key)});
        st_3->setText(look_.modifyCaption);
        if (look_.timeEditableOnModify)
            dw_1->modify(std::string(look_.timeColumn) + ".edit.displayonly   =false");
    });
    on("resize", [this](vt::Args&) {
        const int w = width();
        p_1->move(w - p_1->width(), p_1->y());
        r_1->resize(w - p_1->width() + 100, r_1->height());
        gb_2->resize(w, gb_2->height());
    });
    // Esc leaves at once, without the leave question; F5 saves.
    on("key", [this](vt::Args& a) -> vt::Value {
        const long long key = a.toLong(0);
        if (key == vt::KeyEscape) {
            vt::Close(this);
            return 1;
        }
        if (key == kF5) {
            cb_3->triggerEvent("clicked");
            return 1;
        }
        return 0;
    });
    dw_1->bindEvent("ue_key", vt::EventId::KeyDown);
    dw_1->on("ue_key", [this](vt::Args& a) -> vt::Value {
        const long long key = a.toLong(0);
        if (key != vt::KeyEscape && key != kF5) return 0;
        return triggerEvent("key", {key, a.toLong(1)});
    });
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        if (look_.enterToFirst > 0 && dw_1->getColumn() >= look_.enterToFirst)
            dw_1->setColumn(1);
        else
            dw_1->sendTab();
        return 1;
    });
    dw_1->on("itemerror", [this](vt::Args&) -> vt::Value {
        vt::MessageBox("数据类型不匹配",
                       "请在数据窗口第" + std::to_string(dw_1->getColumn()) + "列输入正确的格式!");
        return 1;
    });
    // A number taken meanwhile is retried with the next one without reporting the refused insert.
    dw_1->on("dberror", [this](vt::Args& a) -> vt::Value {
        if (quietDuplicate_ && a.toLong(0) == 2627) return 1;
        return {};
    });
    pb_1->on("clicked", [this](vt::Args&) { vt::Open(look_.finder); });
    cb_3->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_leave->on("clicked", [this](vt::Args&) { wf_leave(); });
    on("close", [this](vt::Args&) {
        if (st_3->text() != look_.modifyCaption) return;
        vt::Window* list = vt::openInstance(look_.list);
        if (auto* dw = list ? list->control<vt::DataWindow>("dw_1") : nullptr) {
            dw->setTransObject(vt::sqlca());
            dw->retrieve();
        }
    });
}

void change_form::tip(const std::string& text) {
    vt::MessageBox("提示", text);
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

std::string change_form::wf_get_code() {
    std::string number;
    if (alterdesk_next_number(vt::sqlca(), look_.table, look_.numberColumn, look_.numberWidth, number) != 0)
        number = alterdesk_pad_number(1, look_.numberWidth);
    // Proposing reads only: it holds nothing open.
    vt::sqlca().rollback();
    return number;
}

change_form::Check change_form::wf_check_duplicate(long row, bool add) {
    if (!add) return Check::Passed;
    const std::string number = vt::Trim(dw_1->getItem(row, look_.numberColumn).toString());
    // The proposed number is replaced by the next free one when the record is stored.
    if (number == provisional_) return Check::Passed;
    int32_t count = 0;
    if (vt::sqlca().selectInto(
            "select count(*) from " + std::string(look_.table) + " where " + look_.numberColumn + " = :no",
            {vt::Value(number)}, {&count}) != 0)
        return Check::Failed;
    if (count > 0) {
        tip(std::string("<") + look_.numberColumn + ">数据重复，请重新输入!.....");
        dw_1->setFocus();
        return Check::Refused;
    }
    return Check::Passed;
}

change_form::Check change_form::wf_check_plate(long row) {
    const vt::Value plate = dw_1->getItem(row, "车牌号");
    if (blank(plate)) {
        tip("车牌号不能为空，请填写<车牌号>再登记!.....");
        return Check::Refused;
    }
    long count = 0;
    if (!wf_count_plate(plate, count)) return Check::Failed;
    if (count < 1) {
        tip("你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");
        dw_1->setFocus();
        return Check::Refused;
    }
    return Check::Passed;
}

change_form::Check change_form::wf_check_record(long row, bool add, const char* numberEmpty,
                                                const char* timeEmpty) {
    if (const Check plate = wf_check_plate(row); plate != Check::Passed) return plate;
    if (numberBlank(row)) {
        tip(numberEmpty);
        return Check::Refused;
    }
    if (blank(dw_1->getItem(row, "操作员"))) {
        tip("操作员不能为空，请填写<操作员>再登记!.....");
        return Check::Refused;
    }
    if (dw_1->getItem(row, look_.timeColumn).isNull()) {
        tip(timeEmpty);
        return Check::Refused;
    }
    return wf_check_duplicate(row, add);
}

bool change_form::wf_count_plate(const vt::Value& plate, long& count) {
    int32_t n = 0;
    if (vt::sqlca().selectInto("select count(*) from table_车辆登记表 where 车牌号码 = :plate", {plate},
                               {&n}) != 0)
        return false;
    count = n;
    return true;
}

void change_form::wf_new_row(bool proposals) {
    dw_1->reset();
    const long row = dw_1->insertRow(0);
    provisional_.clear();
    dw_1->setFocus();
    dw_1->setColumn(look_.numberColumn);
    if (!proposals) return;
    std::optional<vt::DateTime> now;
    if (f_serverdatetime(now) == 1 && now) dw_1->setItem(row, look_.timeColumn, vt::Value(*now));
    dw_1->setItem(row, "操作员", vt::Value(operatorName()));
    provisional_ = wf_get_code();
    dw_1->setItem(row, look_.numberColumn, vt::Value(provisional_));
}

bool change_form::wf_save(bool leaving) {
    if (dw_1->acceptText() != 1) return false;
    vt::Transaction& tx = vt::sqlca();
    const long row = dw_1->getRow();
    const auto status = dw_1->model().getItemStatus(row, 0);
    const bool add =
        status && (*status == vt::dw::RowStatus::New || *status == vt::dw::RowStatus::NewModified);
    const Check check = wf_check(row, add);
    if (check == Check::Refused) return false;
    if (check == Check::Failed || row < 1) {
        tx.rollback();
        failed();
        return false;
    }
    const bool numbered = add && vt::Trim(dw_1->getItem(row, look_.numberColumn).toString()) == provisional_;
    // The record first, then the register: a record refused for a number taken meanwhile is written again
    // under the next one.
    long registered = 0;
    auto write = [&](const std::string* number) {
        if (number) dw_1->setItem(row, look_.numberColumn, vt::Value(*number));
        quietDuplicate_ = number != nullptr;
        const bool written = dw_1->update(true, false) == 1;
        quietDuplicate_ = false;
        if (!written) return false;
        registered = wf_register(row, add);
        return registered == 0;
    };
    bool stored = false;
    if (numbered) {
        stored = vt::saveWithDocumentNumber(
                     tx, look_.table,
                     [&]() -> std::optional<std::string> {
                         std::string number;
                         if (alterdesk_next_number(tx, look_.table, look_.numberColumn, look_.numberWidth,
                                                   number) != 0)
                             return std::nullopt;
                         return number;
                     },
                     [&](const std::string& number) { return write(&number); })
                     .has_value();
    } else {
        stored = write(nullptr);
    }
    if (!stored || tx.commit() != 0) {
        tx.rollback();
        if (registered == 1) return false;  // refused with the form's own message
        if (leaving)
            vt::MessageBox("错误！！！", "保存失败");
        else
            failed();
        return false;
    }
    dw_1->model().resetUpdate();
    if (leaving) return true;
    vt::MessageBox("数据", "数据保存成功！");
    dw_1->setTransObject(tx);
    wf_new_row(add);
    return true;
}

void change_form::wf_leave() {
    if (dw_1->acceptText() != 1) return;
    if (dw_1->model().modifiedCount() == 0) {
        vt::Close(this);
        return;
    }
    const int answer = vt::MessageBox("保存数据", "你是否要保存你所填写的数据？", vt::MsgIcon::Question,
                                      vt::MsgButtons::YesNoCancel);
    if (answer == 3) return;
    if (answer == 2) {
        vt::sqlca().rollback();
        vt::Close(this);
        return;
    }
    if (wf_save(true)) vt::Close(this);
}
