#include "w_feiyong_dengji.h"

#include <cstdint>

#include "entry_form.h"
#include "form_banner.h"
#include "frame_colours.h"
#include "series_names.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

constexpr const char* kAddHeading = "车辆费用登记录入";
constexpr const char* kModifyHeading = "车辆费用登记修改";
constexpr long kSilver = 192 + 256 * 192 + 65536 * 192;
constexpr const char* kPeriods[] = {"所交年月", "所交季度", "所交年"};

bool empty(const vt::Value& v) {
    return v.isNull() || v.toString().empty();
}

void setDisplayOnly(vt::DataWindow* dw, const std::string& column, bool on) {
    dw->modify(column + ".edit.displayonly   =" + (on ? "true" : "no"));
}

}  // namespace

w_feiyong_dengji::w_feiyong_dengji() {
    setClassName("w_feiyong_dengji");
    setWindowType(vt::WindowType::Popup);
    setTitle(kAddHeading);
    resize(2309, 1608);
    setMaxBox(false);
    setResizable(false);
    setBackColor(vt::kButtonFace);
    setIcon("Information!");
    setCenter(true);

    pb_1 = add<vt::PictureButton>("pb_1", {2039, 344, 101, 88});
    pb_1->setPictureName("Custom050!");
    pb_1->setTabOrder(20);
    dw_1 = add<vt::DataWindow>("dw_1", {50, 312, 2139, 1028});
    dw_1->setDataObject("dw_feiyong_dengji");
    dw_1->setBorder(false);
    dw_1->setTabOrder(10);
    cb_3 = add<vt::CommandButton>("cb_3", {992, 1376, 366, 108});
    cb_3->setText("[F5]保存");
    cb_2 = add<vt::CommandButton>("cb_2", {1376, 1376, 366, 108});
    cb_2->setText("[ESC]放弃");
    for (vt::CommandButton* b : {cb_3, cb_2}) b->setFont("Arial", -9);
    st_3 = add<vt::StaticText>("st_3", {18, 36, 869, 96});
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setBackColor(kSilver);
    p_1 = add<vt::Picture>("p_1", {1001, 4, 1888, 200});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {5, 208, 2834, 12});
    gb_1 = add<vt::GroupBox>("gb_1", {27, 236, 2249, 1128});
    gb_1->setTextColor(kNavy);
    for (vt::GroupBox* g : {gb_2, gb_1}) g->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {9, 4, 1317, 200});
    r_1->setLineThickness(0);
    r_1->setLineColor(16777215);
    r_1->setFillColor(kSilver);
    dw_1->bringToTop();
    pb_1->bringToTop();
    st_3->bringToTop();

    on("open", [this](vt::Args&) { wf_open(openMessage().stringParm); });
    on("close", [this](vt::Args&) {
        if (addMode()) return;
        vt::Window* list = vt::openInstance("w_feiyong_dengji_view");
        if (auto* dw = list ? list->control<vt::DataWindow>("dw_1") : nullptr) {
            dw->setTransObject(vt::sqlca());
            dw->retrieve();
        }
    });
    banner_resize(this, p_1, r_1, gb_2);
    entry_form_keys(this, dw_1, cb_3);
    entry_itemerror(dw_1);
    // Enter moves to the next field; from the last one back to the first.
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        if (dw_1->getColumn() < 15) {
            dw_1->sendTab();
            return 1;
        }
        dw_1->setColumn(1);
        return 0;
    });
    dw_1->on("itemchanged", [this](vt::Args& a) -> vt::Value {
        const vt::Object* dwo = a.object(1);
        if (!dwo) return 0;
        const long row = a.toLong(0);
        if (dwo->name() == "收费标准") wf_unit_chosen(row, a.text(2));
        if (dwo->name() == "本次是否欠款") wf_owing_chosen(row, a.text(2));
        return 0;
    });

    pb_1->on("clicked", [this](vt::Args&) { vt::Open("w_find_cp", {.parent = this}); });
    cb_3->on("clicked", [this](vt::Args&) {
        if (wf_save()) {
            vt::MessageBox("数据", "数据保存成功！");
            vt::Close(this);
        }
    });
    const auto leaveSave = [this] { return wf_save("错误！！！", "保存失败"); };
    entry_leave_question(this, dw_1, leaveSave);
    // 放弃 asks on a new registration also when nothing was entered: the form stamped its time on the row.
    // "Yes" then meets the save's checks, which refuse the empty row.
    cb_2->on("clicked", [this, leaveSave](vt::Args&) {
        if (addMode() && !dw_1->holdsUserInput() && !entry_ask_leave(entry_form_transaction(dw_1), leaveSave))
            return;
        vt::Close(this);
    });
}

void w_feiyong_dengji::wf_open(const std::string& key) {
    is_收费编号 = key;
    vt::Transaction& sqlca = vt::sqlca();
    dw_1->setTransObject(sqlca);
    for (const char* column : {"收费标准", "所交年月", "所交季度", "所交年", "所欠金额"})
        setDisplayOnly(dw_1, column, false);
    if (addMode()) {
        dw_1->reset();
        const long row = dw_1->insertRow(0);
        dw_1->setColumn("收费编号");
        st_3->setText(kAddHeading);
        vt::DateTime now;
        if (sqlca.selectInto("select getdate ( ) from sysobjects", {}, {&now}) == 0) {
            dw_1->setItem(row, "收费时间", vt::Value(now));
        } else {
            sqlca.rollback();
        }
        return;
    }
    dw_1->retrieve({vt::Value(is_收费编号)});
    if (sqlca.unitOfWorkFailed()) sqlca.rollback();
    st_3->setText(kModifyHeading);
    // The unit and the period of a stored registration stay as they are.
    for (const char* column : {"收费标准", "所交年月", "所交季度", "所交年"})
        setDisplayOnly(dw_1, column, true);
}

void w_feiyong_dengji::wf_unit_chosen(long row, const std::string& unit) {
    const char* open = unit == "年"   ? "所交年"
                       : unit == "月" ? "所交年月"
                       : unit == "季" ? "所交季度"
                                      : nullptr;
    if (!open) return;
    for (const char* period : kPeriods) {
        if (std::string(period) == open) continue;
        setDisplayOnly(dw_1, period, true);
        dw_1->setItem(row, period, vt::Value(std::string()));
    }
    setDisplayOnly(dw_1, open, false);
    dw_1->setColumn(open);
}

void w_feiyong_dengji::wf_owing_chosen(long row, const std::string& owing) {
    if (owing == "否") {
        dw_1->setItem(row, "所欠金额", vt::Value(vt::Decimal(0)));
        setDisplayOnly(dw_1, "所欠金额", true);
    } else if (owing == "是") {
        setDisplayOnly(dw_1, "所欠金额", false);
    } else {
        return;
    }
    dw_1->setColumn("费用到期时间");
}

bool w_feiyong_dengji::wf_check() {
    vt::Transaction& sqlca = vt::sqlca();
    const long row = dw_1->getRow();
    if (row < 1) return false;
    const vt::Value number = dw_1->getItem(row, "收费编号");
    const vt::Value plate = dw_1->getItem(row, "车牌号");
    const vt::Value charged = dw_1->getItem(row, "收费时间");
    const vt::Value due = dw_1->getItem(row, "费用到期时间");
    // The refusal names a field: the keyboard waits there. The unit of work ends before the box, so that
    // no other desk waits on its lock while the clerk reads it.
    const auto refuse = [this, &sqlca](const char* column, const char* title, const char* text) {
        sqlca.rollback();
        entry_refuse(dw_1, column, title, text);
        return false;
    };
    // A count that cannot be read stops the save: it cannot tell a registered vehicle or a new number.
    const auto counted = [&](const char* sql, const vt::Value& arg, int32_t& n) {
        if (sqlca.selectInto(sql, {arg}, {&n}) == 0) return true;
        sqlca.rollback();
        vt::MessageBox("数据", "数据保存失败！");
        return false;
    };
    if (empty(plate)) return refuse("车牌号", "提示", "车牌号不能为空，请填写<车牌号>再登记!.....");
    int32_t n = 0;
    if (!counted("select count(*) from table_车辆登记表 where 车牌号码 = :p", plate, n)) return false;
    if (n < 1) return refuse("车牌号", "提示", "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");
    if (empty(number)) return refuse("收费编号", "提示", "收费编号不能为空，请填写<收费编号>再登记!.....");
    if (due.isNull())
        return refuse("费用到期时间", "提示", "费用到期时间不能为空，请填写<费用到期时间>再登记!.....");
    const std::string trimmed = vt::Trim(number.toString());
    if (addMode()) {
        if (!trimmed.empty()) {
            if (!counted("select count(*) from tab_费用登记表 where ltrim(rtrim(收费编号)) = :n",
                         vt::Value(trimmed), n))
                return false;
            if (n > 0) return refuse("收费编号", "提示", "<收费编号>数据重复，请重新输入!.....");
        }
    } else if (trimmed.empty()) {
        return refuse("收费编号", "提示", "<收费编号>不能为，请重新输入!.....");
    }
    if (!charged.isNull() && charged.toDateTime() > due.toDateTime())
        return refuse("费用到期时间", "提醒", "你输入的费用到期时间小于收费时间，请重新填写！");
    return true;
}

bool w_feiyong_dengji::wf_save(const char* failureTitle, const char* failureText) {
    dw_1->acceptText();
    vt::Transaction& sqlca = vt::sqlca();
    // The entries' lock before the checks read: another desk storing the same number, or changing the
    // plate (which renames the entries under it), is waited for and then seen.
    if (sqlca.lockSeries(series::kFeeRegister) != 0) {
        sqlca.rollback();
        vt::MessageBox(failureTitle, failureText);
        return false;
    }
    if (!wf_check()) {
        sqlca.rollback();  // a refusal ended it before its box already
        return false;
    }
    if (dw_1->update(true, false) == 1 && sqlca.commit() == 0) {
        dw_1->model().resetUpdate();
        return true;
    }
    sqlca.rollback();
    vt::MessageBox(failureTitle, failureText);
    return false;
}

bool w_feiyong_dengji::of_holds_typing() const {
    // What the clerk typed into the field the cursor is in counts before it is taken into the row.
    if (dw_1->holdsUserInput()) return true;
    const vt::dw::DataStore& rows = dw_1->model();
    for (long row = 1; row <= rows.rowCount(); ++row) {
        const std::optional<vt::dw::RowStatus> status = rows.getItemStatus(row, 0);
        if (status == vt::dw::RowStatus::DataModified) return true;
        if (status != vt::dw::RowStatus::NewModified) continue;
        // The form itself stamps a new row's time.
        for (int c = 1; c <= rows.columnCount(); ++c)
            if (c != rows.columnIndex("收费时间") + 1 && !rows.getItem(row, c).isNull()) return true;
    }
    return false;
}

void w_feiyong_dengji::of_retarget(const std::string& key) {
    if (key == is_收费编号 || of_holds_typing()) return;
    // A finder left open picked for the record the form held: it closes with it.
    if (vt::closeOpenedFrom(this) != 1) return;
    vt::sqlca().rollback();
    wf_open(key);
}
