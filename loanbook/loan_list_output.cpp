// loan_list_output: filter, print and export of the car-loan lists.
#include "loan_list_output.h"

#include <QFileInfo>

#include "dwexport/saveas.h"
#include "str_printtool.h"
#include "window/window.h"

void loan_list_filter(vt::DataWindow* dw) {
    dw->setSort("");
    vt::OpenWithParm("w_dw_filter", dw);
    dw->filter();
    if (dw->rowCount() == 0) {
        vt::MessageBox("提示", "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！",
                       vt::MsgIcon::Exclamation);
        dw->setFilter("");
        dw->filter();
        return;
    }
    dw->setRow(1);
    dw->scrollToRow(1);
}

void loan_list_print(vt::DataWindow* dw, const std::string& title2, int underline1) {
    if (dw->rowCount() < 1) {
        vt::MessageBox("提示", "无打印数据");
        return;
    }
    str_printtool parm;
    parm.str_dw = vt::Ref<vt::DataWindow>(dw);
    parm.str_title_1 = vt::globals().get("is_报表标题").toString();
    parm.str_title_2 = title2;
    parm.str_title_3 = "todaypage";
    parm.str_underline_1 = underline1;
    parm.str_underline_2 = 0;
    parm.str_underline_3 = 0;
    parm.str_align_3 = 3;
    vt::OpenWithParm("w_printtool", std::move(parm));
}

void loan_list_export(vt::DataWindow* dw, bool refuseEmpty) {
    if (refuseEmpty && dw->rowCount() < 1) {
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
    if (vt::dw::saveAs(dw->model(), path, vt::dw::SaveAsType::Excel, true) == 1)
        vt::MessageBox("成功", "存储文件成功!");
}
