#include "f_dw_dberror.h"

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

int f_dw_dberror(const vt::Value& al_sqldbcode, vt::DataWindow* adw_dw, long al_row) {
    if (al_sqldbcode.isNull()) return 0;
    switch (al_sqldbcode.toInt64()) {
        case 2627:
            vt::MessageBox("警告!", "对不起，编码重复，请重新录入!", vt::MsgIcon::StopSign);
            if (adw_dw) {
                adw_dw->selectRow(0, false);
                adw_dw->scrollToRow(al_row);
                adw_dw->selectRow(al_row, true);
            }
            return 1;
        case 10005:
            vt::MessageBox("提示!", "数据库连接失败!");
            return 1;
        case 515:
            vt::MessageBox("提示:Primary!", "第 " + std::to_string(al_row) + " 行缺少编码!");
            if (adw_dw) {
                adw_dw->setFocus();
                adw_dw->setRow(al_row);
            }
            return 1;
        case 10025:
            vt::MessageBox("提示!", "网络故障，请与数据库管理员联系!");
            return 1;
        case 547:
            vt::MessageBox("提示!", "此表中的数据已被用，不能被删除!");
            return 1;
        default:
            return 0;
    }
}
