#include "fee_bill_editor.h"

#include <optional>
#include <utility>

#include "datawindow/definition.h"
#include "dwcontrol/datawindow_control.h"
#include "entry_form.h"
#include "f_failure_box.h"
#include "f_serverdatetime.h"
#include "fee_bill_form.h"
#include "gf_center_window.h"
#include "gf_dw_printpreview_popup.h"
#include "sql/report_hold.h"
#include "sql/transaction.h"
#include "str_system.h"

namespace {

constexpr const char* kNewMode = "结算登记录入";
constexpr const char* kModifyMode = "结算登记修改";

bool empty(const vt::Value& v) {
    return v.isNull() || v.toString().empty();
}

}  // namespace

const fee_bill_layout& fee_bill_editor::editorLayout() {
    static const fee_bill_layout layout{
        "车辆收费管理",        {649, 272, 3483, 2072}, {0, 0, 3401, 1728},     {37, 64, 3328, 1632},
        {841, 256, 105, 80},   {3035, 796, 343, 60},   {73, 856, 3214, 600},   {2231, 1476, 274, 60},
        {2619, 1468, 279, 68}, {1755, 1760, 334, 112}, {2085, 1760, 334, 112}, {2414, 1760, 334, 112}};
    return layout;
}

const fee_bill_layout& fee_bill_editor::entryFormLayout() {
    static const fee_bill_layout layout{
        "车辆应收款管理",      {649, 272, 3328, 1956}, {37, 0, 3255, 1664},    {73, 64, 3182, 1568},
        {878, 256, 105, 80},   {2743, 832, 343, 60},   {73, 928, 3109, 512},   {1975, 1472, 274, 60},
        {2304, 1472, 293, 64}, {1682, 1728, 334, 112}, {2048, 1728, 334, 112}, {2377, 1728, 334, 112}};
    return layout;
}

const fee_bill_layout& fee_bill_editor::designLayout() {
    static const fee_bill_layout layout{
        "车辆收费管理",        {649, 272, 3872, 2292}, {0, 0, 3401, 1728},     {37, 64, 3328, 1632},
        {841, 256, 105, 80},   {3035, 796, 343, 60},   {73, 856, 3287, 612},   {2231, 1476, 274, 60},
        {2619, 1468, 279, 68}, {1755, 1760, 334, 112}, {2085, 1760, 334, 112}, {2414, 1760, 334, 112}};
    return layout;
}

fee_bill_editor::fee_bill_editor(const char* className, const fee_bill_layout& layout, fee_bill_policy policy)
    : policy_(policy) {
    setClassName(className);
    setWindowType(vt::WindowType::Response);
    setTitle(layout.title);
    move(layout.window.x, layout.window.y);
    resize(layout.window.width, layout.window.height);
    setMinBox(false);
    setMaxBox(false);

    st_2 = add<vt::StaticText>("st_2", {1829, 96, 457, 72});
    st_2->setFont("Arial", -12);
    st_2->setVisible(false);
    dw_print = add<vt::DataWindow>("dw_print", {2409, 8, 686, 400});
    dw_print->setDataObject("dw_feiyong_dengji_new_print");
    dw_print->setVisible(false);
    dw_print->setTabOrder(20);
    pb_1 = add<vt::PictureButton>("pb_1", layout.pb_1);
    pb_1->setPictureName("pic\\search.gif");
    pb_1->setTabOrder(20);
    dw_detail = add<vt::DataWindow>("dw_detail", layout.dw_detail);
    dw_detail->setDataObject("dw_car_feiyong_dengji_new_detail");
    dw_detail->setScrollBars(true, true);
    dw_detail->setTabOrder(20);
    cb_1 = add<vt::CommandButton>("cb_1", layout.cb_1);
    cb_1->setText("打印");
    cb_1->setTabOrder(60);
    shl_2 = add<vt::StaticHyperLink>("shl_2", layout.shl_2);
    shl_2->setText("删除费用");
    shl_1 = add<vt::StaticHyperLink>("shl_1", layout.shl_1);
    shl_1->setText("增加费用");
    st_1 = add<vt::StaticText>("st_1", layout.st_1);
    st_1->setText("车主缴费：");
    st_1->setFont("Arial", -9, 700);
    cb_4 = add<vt::CommandButton>("cb_4", layout.cb_4);
    cb_4->setText("取消");
    cb_4->setTabOrder(50);
    dw_main = add<vt::DataWindow>("dw_main", layout.dw_main);
    dw_main->setDataObject("dw_car_feiyong_dengji_new_total");
    dw_main->setBorder(false);
    dw_main->setTabOrder(10);
    gb_1 = add<vt::GroupBox>("gb_1", layout.gb_1);
    gb_1->setFont("Arial", -12);
    cb_3 = add<vt::CommandButton>("cb_3", layout.cb_3);
    cb_3->setText("保存");
    cb_3->setTabOrder(50);
    cb_3->bringToTop();

    on("open", [this](vt::Args&) { wf_open(); });
    on("close", [this](vt::Args&) { wf_close(); });
    pb_1->on("clicked", [this](vt::Args&) { wf_pick_vehicle(); });
    shl_1->on("clicked", [this](vt::Args&) { wf_add_line(); });
    shl_2->on("clicked", [this](vt::Args&) { wf_delete_line(); });
    cb_1->on("clicked", [this](vt::Args&) { wf_print(); });
    cb_3->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_4->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_4->setCancel(true);
    entry_leave_question(
        this, vt::sqlca(), [this] { return dw_main->holdsUserInput() || dw_detail->holdsUserInput(); },
        [this] { return wf_save(true); });

    fee_bill_form_wire_lines(dw_main, dw_detail);
    entry_itemerror(dw_detail);
}

bool fee_bill_editor::newBill() const {
    return headerMode() == kNewMode;
}

std::string fee_bill_editor::headerMode() const {
    return dw_main->describe("t_1.text");
}

void fee_bill_editor::wf_open() {
    gf_center_window(this);
    is_收费编号 = openMessage().stringParm;
    vt::Transaction& sqlca = vt::sqlca();
    dw_main->setTransObject(sqlca);
    dw_detail->setTransObject(sqlca);
    const bool isNew = is_收费编号.empty();
    if (isNew) {
        fee_bill_form_new(dw_main);
        dw_detail->reset();
        is_收费编号 = dw_main->getItem(dw_main->getRow(), "收费编号").toString();
    } else {
        dw_main->retrieve({vt::Value(is_收费编号)});
        dw_detail->retrieve({vt::Value(is_收费编号)});
    }
    fee_bill_form_end_failed_reads();
    // A stored bill keeps its lines and its vehicle: its postings are made.
    for (vt::Control* c : {static_cast<vt::Control*>(shl_1), static_cast<vt::Control*>(shl_2),
                           static_cast<vt::Control*>(dw_detail), static_cast<vt::Control*>(pb_1)})
        c->setEnabled(isNew);
    // Nor does its header take another vehicle.
    const std::string protect = isNew ? "0" : "1";
    dw_main->modify("车牌号.Protect=" + protect + " 车主姓名.Protect=" + protect +
                    " 档案号.Protect=" + protect);
    const char* mode = isNew ? kNewMode : kModifyMode;
    st_2->setText(mode);
    dw_main->modify(std::string("t_1.text=") + vt::dw::tildeQuote(mode));
    dw_main->modify("t_8.text=''");
}

void fee_bill_editor::wf_close() {
    if (st_2->text() == kModifyMode) entry_reread_list("w_cheliang_feiyong_dengji_new_list");
}

void fee_bill_editor::wf_pick_vehicle() {
    is_收费编号 = dw_main->getItem(dw_main->getRow(), "收费编号").toString();
    vt::Open("w_car_find_caiwu_new", {.parent = this});
    // The lines belong to the vehicle: a new one starts them afresh.
    dw_detail->reset();
}

void fee_bill_editor::wf_add_line() {
    const long head = dw_main->getRow();
    is_收费编号 = dw_main->getItem(head, "收费编号").toString();
    const vt::Value plate = dw_main->getItem(head, "车牌号");
    if (empty(plate)) {
        vt::MessageBox("提醒", "车牌号不能为空，请先输入车牌号后在添加费用");
        return;
    }
    const long row = dw_detail->insertRow(0);
    dw_detail->scrollToRow(row);
    dw_detail->setRow(row);
    dw_detail->setColumn("费用名称");
    dw_detail->setItem(row, "收费编号", vt::Value(is_收费编号));
    dw_detail->setItem(row, "车牌号", plate);
    dw_detail->setFocus();
}

void fee_bill_editor::wf_delete_line() {
    const long row = dw_detail->getRow();
    if (row < 1 || row > dw_detail->rowCount()) {
        vt::MessageBox("提示", "没有数据不能删除");
        return;
    }
    if (vt::MessageBox("注意", "是否真的删除当前行数据？", vt::MsgIcon::Question, vt::MsgButtons::YesNo) != 1)
        return;
    // Only a new bill's lines can be deleted, and they are written by the save alone.
    dw_detail->deleteRow(row);
}

void fee_bill_editor::wf_print() {
    const std::string printed = fee_bill_form_print(dw_main, dw_detail, dw_print);
    if (!printed.empty()) is_收费编号 = printed;
}

bool fee_bill_editor::wf_save(bool leaving) {
    dw_main->acceptText();
    dw_detail->acceptText();
    const long head = dw_main->getRow() > 0 ? dw_main->getRow() : 1;
    vt::globals().set("is_档案号", vt::Value(dw_main->getItem(head, "档案号").toString()));
    vt::globals().set("is_车主姓名", vt::Value(dw_main->getItem(head, "车主姓名").toString()));
    vt::globals().set("is_车辆类别", vt::Value(dw_main->getItem(head, "车辆类别").toString()));
    is_收费编号 = dw_main->getItem(head, "收费编号").toString();
    if (empty(dw_main->getItem(head, "车牌号"))) {
        vt::MessageBox("提醒", "车牌号不能为空，请先输入车牌号");
        return false;
    }
    if (dw_detail->rowCount() < 1) {
        vt::MessageBox("提醒", "缴费明细不能为空，请先输入缴纳的费用");
        return false;
    }
    const bool isNew = newBill();
    if (isNew && policy_.payment_check && fee_bill_underpaid_line(dw_detail->model()) > 0) {
        vt::MessageBox("提示", "本次实收不能小于欠款。");
        return false;
    }
    // Asked now, printed once the bill is stored, with its final number.
    const bool print = vt::MessageBox("提示信息", "你确定要打印吗?", vt::MsgIcon::Exclamation,
                                      vt::MsgButtons::YesNo, 2) == 1;
    money_result saved;
    {
        // A failure is told once, by the editor's text with its reason.
        vt::Transaction& tx = vt::sqlca();
        const vt::ReportHold held(tx);
        saved = money_commit(
            tx, fee_bill_save(tx, dw_main->model(), dw_detail->model(), isNew, policy_, str_sys.userid));
    }
    // A header changed meanwhile was told as such by the save.
    if (saved.state == money_result::status::changed) return false;
    if (!saved.ok()) {
        // Everything typed stays for the retry.
        f_failure_box("数据", "数据保存失败！", saved.error);
        return false;
    }
    is_收费编号 = dw_main->getItem(head, "收费编号").toString();
    if (print) wf_print();
    vt::MessageBox("数据", "数据保存成功！");
    if (leaving) return true;
    if (isNew) {
        triggerEvent("open");
    } else {
        vt::Close(this);
    }
    return true;
}
