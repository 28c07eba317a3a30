#include "f_pipeline_error.h"

#include <string>

#include "window/window.h"

void f_pipeline_error(const vt::Value& ai_error_no) {
    if (ai_error_no.isNull()) return;
    const long long code = ai_error_no.toInt64();
    std::string ls_msg;
    switch (code) {
        case -1:
            ls_msg = "数据管道打开失败!";
            break;
        case -2:
            ls_msg = "列太多!";
            break;
        case -3:
            ls_msg = "目标表已经存在!";
            break;
        case -4:
            ls_msg = "源表不存在!";
            break;
        case -5:
            ls_msg = "连接错误!";
            break;
        case -6:
            ls_msg = "错误的检索变元!";
            break;
        case -7:
            ls_msg = "列不匹配!";
            break;
        case -8:
            ls_msg = "源数据库中有致命的SQL错误!";
            break;
        case -9:
            ls_msg = "目数据库标中有致命的SQL错误!";
            break;
        case -10:
            ls_msg = "超出了最大的错误数!";
            break;
        case -12:
            ls_msg = "表语法错!";
            break;
        case -13:
            ls_msg = "没有提供必需的键标!";
            break;
        case -15:
            ls_msg = "管道操作已经进行!";
            break;
        case -16:
            ls_msg = "源数据库中有错误!";
            break;
        case -17:
            ls_msg = "目标数据库中有错误!";
            break;
        case -18:
            ls_msg = "目标数据库是只读的!";
            break;
        default:
            break;
    }
    if (code == 1) return;
    vt::MessageBox("数据管道错误", ls_msg + "  错误号: " + std::to_string(code) + " .");
}
