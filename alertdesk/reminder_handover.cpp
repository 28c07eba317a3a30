#include "reminder_handover.h"

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

bool reminder_handover(vt::DataWindow& list, std::string_view phone_column, std::string_view sms_window) {
    const long rows = list.rowCount();
    if (rows < 1) {
        vt::MessageBox("提示", "无数据,不能发短信");
        return false;
    }
    for (long row = 1; row <= rows; ++row) {
        const vt::Value number = list.getItem(row, phone_column);
        if (number.isNull() || number.toString().empty()) {
            vt::MessageBox("提示", "资料列表中有电话号码为空，请填写电话号码后再发送短信!");
            return false;
        }
    }
    // The last row first; more than one number each ends with ";".
    std::string numbers;
    if (rows == 1) {
        numbers = list.getItem(1, phone_column).toString();
    } else {
        for (long row = rows; row >= 1; --row) numbers += list.getItem(row, phone_column).toString() + ";";
    }
    vt::globals().set("is_shoujicount", vt::Value(static_cast<int>(rows)));
    vt::globals().set("is_电话号码", vt::Value(numbers));
    vt::Open(sms_window);
    return true;
}
