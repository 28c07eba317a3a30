#include "list_export.h"

#include <QFileInfo>
#include <QString>

#include <string>

#include "dwexport/docexport.h"
#include "dwexport/saveas.h"
#include "window/window.h"

std::string list_export_saved_text(const std::string& path) {
    return "存储文件成功!\n" + path + "\n\n是否打开这个文件?";
}

void list_export(vt::DataWindow* list, bool refuseEmpty, bool headings) {
    if (refuseEmpty && list->rowCount() < 1) {
        vt::MessageBox("提示", "无数据,不能导出");
        return;
    }
    vt::FileRequest request;
    request.title = "请输入保存的文件名";
    request.extension = "xlsx";
    request.filter = "excel files(*.xlsx),*.xlsx";  // one pattern: the dialog adds none
    if (vt::GetFileSaveName(request) != 1) return;
    // The workbook is written as .xlsx, also when ".xls" was typed: that is the file asked about.
    const std::string path = vt::dw::spreadsheetPath(request.path);
    if (QFileInfo::exists(QString::fromStdString(path)) &&
        vt::MessageBox("保存", "文件" + path + "已经存在，是否要覆盖?", vt::MsgIcon::Question,
                       vt::MsgButtons::YesNo) == 2)
        return;
    // What the list shows: a key or a flag it only retrieves stays out of the workbook.
    if (vt::dw::saveShownAsWorkbook(list->model(), path, headings) == 1) {
        if (vt::MessageBox("成功", list_export_saved_text(path), vt::MsgIcon::Question,
                           vt::MsgButtons::YesNo) == 1)
            vt::dw::openWithDesktopOrTell(path);
    } else
        vt::MessageBox("提示", "存储文件失败!", vt::MsgIcon::StopSign);
}
