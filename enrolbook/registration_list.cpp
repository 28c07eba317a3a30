#include "registration_list.h"

#include <QFileInfo>

#include "dwexport/saveas.h"
#include "gf_dw_printpreview_popup.h"
#include "rootpane_banner.h"
#include "sql/transaction.h"
#include "str_printtool.h"

namespace {

constexpr long kWhite = 16777215;

}  // namespace

registration_list::registration_list(const std::string& className, const std::string& title, int width,
                                     int height, int listHeight, vt::Rect cardPrint) {
    setClassName(className);
    setWindowType(vt::WindowType::Popup);
    setTitle(title);
    resize(width, height);
    setBackColor(vt::kButtonFace);
    setIcon("Information!");
    setCenter(true);

    st_3 = add<vt::StaticText>("st_3", {41, 40, 1000, 96});
    st_3->setText(title);
    rootpane_heading(st_3, kWhite);
    st_1 = add<vt::StaticText>("st_1", {2117, 236, 1000, 96});
    st_1->setText(title);
    rootpane_heading(st_1, vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1248, 196});
    r_1->setLineThickness(0);
    r_1->setLineColor(kWhite);
    r_1->setFillColor(kWhite);
    p_1 = add<vt::Picture>("p_1", {1248, 0, 3474, 196});
    rootpane_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 188, width, 12});
    gb_2->setBackColor(vt::kButtonFace);

    dw_1 = add<vt::DataWindow>("dw_1", {73, 336, 4535, listHeight});
    dw_1->setDataObject("dw_guakaodeng_xin_view");
    dw_2 = add<vt::DataWindow>("dw_2", cardPrint);
    dw_2->setVisible(false);
    dw_2->setDataObject("dw_guakaodeng_xin_xiu_list_print");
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
}

vt::CommandButton* registration_list::button(const char* name, const char* text, vt::Rect r) {
    vt::CommandButton* b = add<vt::CommandButton>(name, r);
    b->setText(text);
    return b;
}

void registration_list::wf_filter() {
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

void registration_list::wf_print_cards() {
    dw_2->setTransObject(vt::sqlca());
    dw_2->retrieve();
    gf_dw_printpreview_popup(dw_2);
}

void registration_list::wf_print_tool() {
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

void registration_list::wf_export() {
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

void registration_list::wf_open_current(const char* window) {
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row == 0) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    vt::OpenWithParm(window, dw_1->getItem(row, "登记编号").toString());
}
