#include "sql/error_text.h"

#include <filesystem>

#include "text/details.h"

namespace vt::sql {
namespace {

std::string withDriverText(std::string text, std::string_view driverText) {
    if (!driverText.empty()) text.append("\n").append(driverText);
    return text;
}

}  // namespace

// How the connection went (the driver's line, the server's refusal of a new session while it restarts) is
// in the server's or the driver's English: it goes to the details, for the administrator.
std::string connectionLostText(std::string_view driverText, std::string_view reason) {
    return withDetails(
        "与数据库服务器的连接已断开!" + std::string(reason) + std::string(kNotSaved) + "请重新操作。",
        driverText);
}

std::string serverRefusalText(std::string_view state, std::string_view serverText) {
    struct Meaning {
        std::string_view state;
        std::string_view reason;  // why the session ended; the headline itself for a refused statement
        bool ended;               // the server ended the session (else it refused the statement)
    };
    static constexpr Meaning kMeanings[] = {
        {"57P01", "服务器在关闭,或管理员结束了这个连接。", true},
        {"57P02", "服务器异常中止了。", true},
        {"57P03", "服务器正在启动或关闭,暂时不接受连接。", true},
        {"57P04", "数据库已被删除。", true},
        {"57P05", "连接空闲的时间超过了服务器的限制。", true},
        {"25P03", "未完成的操作停顿的时间超过了服务器的限制。", true},
        {"57014", "数据库服务器取消了这项操作:它执行的时间超过了服务器的限制(或被管理员取消)。", false},
        {"40P01", "与另一个工作站的操作冲突:两边都在等待对方锁住的数据。", false},
        {"40001", "与另一个工作站的操作冲突:另一个工作站同时修改了要用的数据。", false},
        {"53300", "数据库服务器的连接数已满,不能再连接。请关闭其它工作站上不用的本系统,稍后重新操作。",
         false},
    };
    for (const Meaning& m : kMeanings) {
        if (m.state != state) continue;
        if (m.ended) return connectionLostText(serverText, m.reason);
        // A full server took no statement of this one: nothing of the unit of work went with it.
        if (state == "53300") return withDetails(std::string(m.reason), serverText);
        return withDetails(std::string(m.reason) + std::string(kNotSaved) + "请重新操作。", serverText);
    }
    return {};
}

std::string toldAfterRead(std::string text) {
    const size_t end = text.find(kDetailsHeading);
    const size_t at = text.find(kNotSaved);
    if (at != std::string::npos && at < end) text.erase(at, kNotSaved.size());
    return text;
}

std::string diskFullText(std::string_view driverText) {
    return withDriverText("磁盘已满,数据库无法写入!请腾出磁盘空间后重新操作。", driverText);
}

std::string busyText(std::string_view holder, std::string_view driverText, std::string_view where) {
    std::string text = "数据库正忙!";
    if (!holder.empty()) text.append(holder).append("。");
    text += "请稍后重新操作。";
    // The engine's English line and the file it names tell the clerk nothing: they go to the details.
    std::string details(where);
    if (!driverText.empty()) details.append(details.empty() ? "" : "\n").append(driverText);
    return withDetails(std::move(text), details);
}

std::string damagedFileText(std::string_view file, bool damaged) {
    const std::string path(file);
    const std::string name = std::filesystem::path(path).filename().string();
    return (damaged ? "数据库文件已损坏: " : "这个文件不是数据库(或已损坏得无法识别): ") + path +
           "\n系统没有改动它。请把这个文件移到别处保存,再把最近的一份数据库备份(备份文件夹中的 " + name +
           ",或备份时所起名的文件)复制到这个位置,改名为 " + name + ",然后重新启动程序。";
}

std::string headedText(long dbCode, std::string_view driverText) {
    const char* headline = nullptr;
    switch (dbCode) {
        case 10025:
            return connectionLostText(driverText);
        case 1105:
            return diskFullText(driverText);
        case 1222:
            return busyText({}, driverText);
        case 2627:
            headline = "数据重复!数据库中已有相同编号的记录。";
            break;
        case 515:
            headline = "缺少必须填写的数据!";
            break;
        case 547:
            headline = "数据与其他记录不符(仍被引用或不合规则)!";
            break;
        case 245:
            headline = "数据格式不正确!";
            break;
        case 8115:
            headline = "数值超出范围!";
            break;
        case 8152:
            headline = "文字太长,超出栏目的长度!";
            break;
        case 8134:
            headline = "计算中除数为零!";
            break;
        case 1205:
            headline = "与另一个工作站的操作冲突!正在进行的操作没有保存,请重新操作。";
            break;
        case 208:
        case 207:
        case 102:
            headline = "数据库语句错误!请与系统管理员联系。";
            break;
        case 10005:
            headline = "无法连接数据库!";
            break;
        default:
            return std::string(driverText);
    }
    return withDriverText(headline, driverText);
}

}  // namespace vt::sql
