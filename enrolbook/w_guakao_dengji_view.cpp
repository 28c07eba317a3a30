#include "w_guakao_dengji_view.h"

#include <QFileInfo>

#include "dwexport/saveas.h"
#include "gf_dw_printpreview_popup.h"
#include "rootpane_banner.h"
#include "sql/transaction.h"
#include "str_printtool.h"

namespace {

constexpr long kWhite = 16777215;

}  // namespace

w_guakao_dengji_view::w_guakao_dengji_view() {
    setClassName("w_guakao_dengji_view");
    setWindowType(vt::WindowType::Popup);
    setTitle("挂靠登记修改");
    resize(4713, 2528);
    setBackColor(vt::kButtonFace);
    setCenter(true);

    st_3 = add<vt::StaticText>("st_3", {41, 40, 1000, 96});
    st_3->setText("挂靠登记修改");
    rootpane_heading(st_3, kWhite);
    st_1 = add<vt::StaticText>("st_1", {2117, 236, 1000, 96});
    st_1->setText("挂靠登记修改");
    rootpane_heading(st_1, vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1248, 196});
    r_1->setLineThickness(0);
    r_1->setLineColor(kWhite);
    r_1->setFillColor(kWhite);
    p_1 = add<vt::Picture>("p_1", {1248, 0, 3474, 196});
    rootpane_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 188, 4713, 12});
    gb_2->setBackColor(vt::kButtonFace);

    dw_1 = add<vt::DataWindow>("dw_1", {73, 336, 4535, 1776});
    dw_1->setDataObject("dw_guakaodeng_xin_view");
    dw_2 = add<vt::DataWindow>("dw_2", {658, 800, 686, 400});
    dw_2->setVisible(false);
    dw_2->setDataObject("dw_guakaodeng_xin_xiu_list_print");

    const auto button = [this](const char* name, const char* text, int x) {
        vt::CommandButton* b = add<vt::CommandButton>(name, {x, 2148, 357, 108});
        b->setText(text);
        b->setFont("宋体", -9);
        return b;
    };
    cb_查询 = button("cb_查询", "[F1]查询车辆", 869);
    cb_修改 = button("cb_修改", "[F2]修改车辆", 1230);
    cb_删除 = button("cb_删除", "[F3]删除车辆", 1577);
    cb_2 = button("cb_2", "[F4]打印资料", 1934);
    cb_保存 = button("cb_保存", "[F5]打印车辆", 2290);
    cb_导入excel = button("cb_导入excel", "[F6]导入excel", 2651);
    cb_1 = button("cb_1", "[F7]短信群发  ", 3013);
    cb_退出 = button("cb_退出", "[F8]退出", 3374);
    dw_1->bringToTop();
    st_3->bringToTop();

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    dw_1->on("clicked", [this](vt::Args& a) {
        const long row = a.toLong(2);
        if (row > 0) dw_1->setRow(row);
    });
    dw_1->on("doubleclicked", [this](vt::Args& a) {
        if (a.toLong(2) > 0) cb_修改->triggerEvent("clicked");
    });
    cb_查询->on("clicked", [this](vt::Args&) { wf_filter(); });
    cb_修改->on("clicked", [this](vt::Args&) { wf_modify(); });
    cb_删除->on("clicked", [this](vt::Args&) { wf_delete(); });
    cb_2->on("clicked", [this](vt::Args&) {
        dw_2->setTransObject(vt::sqlca());
        dw_2->retrieve();
        gf_dw_printpreview_popup(dw_2);
    });
    cb_保存->on("clicked", [this](vt::Args&) { wf_print_tool(); });
    cb_导入excel->on("clicked", [this](vt::Args&) { wf_export(); });
    cb_1->on("clicked", [this](vt::Args&) { wf_sms(); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_guakao_dengji_view::wf_filter() {
    dw_1->setSort("");
    vt::OpenWithParm("w_dw_filter", static_cast<vt::Object*>(dw_1));
    dw_1->retrieve();
    dw_1->filter();
    if (dw_1->rowCount() < 1) {
        vt::MessageBox("提示", "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！",
                       vt::MsgIcon::Exclamation);
        dw_1->setFilter("");
        dw_1->filter();
        return;
    }
    dw_1->setRow(1);
    dw_1->scrollToRow(1);
}

void w_guakao_dengji_view::wf_modify() {
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row == 0) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    vt::OpenWithParm("w_guakao_dengji", dw_1->getItem(row, "登记编号").toString());
}

void w_guakao_dengji_view::wf_delete() {
    const long row = dw_1->getRow();
    if (row == 0) {
        vt::MessageBox("提示", "没有数据不能删除");
        return;
    }
    if (vt::MessageBox("注意", "是否真的删除当前行数据？", vt::MsgIcon::Question, vt::MsgButtons::YesNo) ==
        1) {
        vt::Transaction& tx = vt::sqlca();
        dw_1->deleteRow(row);
        if (dw_1->update(true, false) == 1) {
            dw_1->model().resetUpdate();
            tx.commit();
        } else {
            tx.rollback();
        }
    }
    dw_1->retrieve();
    dw_1->filter();
}

void w_guakao_dengji_view::wf_print_tool() {
    if (dw_1->rowCount() < 1) {
        vt::MessageBox("提示", "无打印数据");
        return;
    }
    str_printtool parm;
    parm.str_dw = vt::Ref<vt::DataWindow>(dw_1);
    parm.str_title_1 = "挂靠车辆信息列表";
    parm.str_title_2 = vt::globals().get("is_报表标题").toString();
    parm.str_title_3 = "todaypage";
    parm.str_underline_1 = 1;
    parm.str_underline_2 = 0;
    parm.str_underline_3 = 0;
    parm.str_align_3 = 3;
    vt::OpenWithParm("w_printtool", std::move(parm));
}

void w_guakao_dengji_view::wf_export() {
    if (dw_1->rowCount() < 1) {
        vt::MessageBox("提示", "无数据,不能导出");
        return;
    }
    vt::FileRequest request;
    request.title = "请输入保存的文件名";
    request.extension = "xlsx";
    request.filter = "excel files(*.xlsx),*.xlsx";
    if (vt::GetFileSaveName(request) != 1) return;
    // The workbook is written as .xlsx, also when ".xls" was typed: that is the file asked about.
    const std::string path = vt::dw::spreadsheetPath(request.path);
    if (QFileInfo::exists(QString::fromStdString(path)) &&
        vt::MessageBox("保存", "文件" + path + "已经存在，是否要覆盖?", vt::MsgIcon::Question,
                       vt::MsgButtons::YesNo) == 2)
        return;
    if (vt::dw::saveAs(dw_1->model(), path, vt::dw::SaveAsType::Excel, true) == 1)
        vt::MessageBox("成功", "存储文件成功!");
}

void w_guakao_dengji_view::wf_sms() {
    const long rows = dw_1->rowCount();
    if (rows < 1) {
        vt::MessageBox("提示", "无数据,不能发短信");
        return;
    }
    vt::globals().set("is_shoujicount", vt::Value(static_cast<int>(rows)));
    if (rows == 1) {
        vt::globals().set("is_电话号码", vt::Value(dw_1->getItem(1, "电话号码2").toString()));
        vt::Open("w_sms_guakaoall_main");
        return;
    }
    // The numbers are gathered afresh, so no owner of an earlier list receives this message.
    std::string numbers;
    for (long row = 1; row <= rows; ++row) {
        const vt::Value number = dw_1->getItem(row, "电话号码2");
        if (number.isNull() || number.toString().empty()) {
            vt::globals().set("is_电话号码", vt::Value(numbers));
            vt::MessageBox("提示", "资料列表中有电话号码为空，请填写电话号码后再发送短信!");
            return;
        }
        numbers = number.toString() + ";" + numbers;
    }
    vt::globals().set("is_电话号码", vt::Value(numbers));
    vt::Open("w_sms_guakaoall_main");
}
