#include "sql/error_text.h"

namespace vt::sql {
namespace {

std::string withDriverText(std::string text, std::string_view driverText) {
    if (!driverText.empty()) text.append("\n").append(driverText);
    return text;
}

}  // namespace

std::string connectionLostText(std::string_view driverText) {
    return withDriverText("与数据库服务器的连接已断开!正在进行的操作没有保存,请重新操作。", driverText);
}

std::string diskFullText(std::string_view driverText) {
    return withDriverText("磁盘已满,数据库无法写入!请腾出磁盘空间后重新操作。", driverText);
}

std::string busyText(std::string_view holder, std::string_view driverText) {
    std::string text = "数据库正忙!";
    if (!holder.empty()) text.append(holder).append("。");
    text += "请稍后重新操作。";
    return withDriverText(std::move(text), driverText);
}

}  // namespace vt::sql
