#include "sql/error_text.h"

#include <filesystem>

#include "text/details.h"

namespace vt::sql {
namespace {

constexpr std::string_view kStatementFault = "数据库语句错误!请与系统管理员联系。";
constexpr std::string_view kConstraint = "数据与其他记录不符(仍被引用或不合规则)!";
// A failure of no kind of the table: what it was is for the administrator to read in the details.
constexpr std::string_view kUnknownKind = "数据库执行这项操作时出错!请与系统管理员联系。";

// A state of its own comes before its class; the first of a code is what the code alone means.
constexpr Failure kFailures[] = {
    // {state, code, headline, session gone, work lost}
    {"23505", 2627, "数据重复!数据库中已有相同编号的记录。", false, false},
    {"23502", 515, "缺少必须填写的数据!", false, false},
    {"23503", 547, kConstraint, false, false},
    {"23514", 547, kConstraint, false, false},
    {"22P02", 245, "数据格式不正确!", false, false},
    {"22003", 8115, "数值超出范围!", false, false},
    {"22001", 8152, "文字太长,超出栏目的长度!", false, false},
    {"22012", 8134, "计算中除数为零!", false, false},
    {"40P01", 1205, "与另一个工作站的操作冲突:两边都在等待对方锁住的数据。", false, true},
    {"40001", 1205, "与另一个工作站的操作冲突:另一个工作站同时修改了要用的数据。", false, true},
    {"55P03", 1222, "数据库正忙!", false, false},
    {"53100", 1105, "磁盘已满,数据库无法写入!请腾出磁盘空间后重新操作。", false, false},
    {"42P01", 208, kStatementFault, false, false},
    {"42703", 207, kStatementFault, false, false},
    {"42601", 102, kStatementFault, false, false},
    {"57014", 50000, "数据库服务器取消了这项操作:它执行的时间超过了服务器的限制(或被管理员取消)。", false,
     true},
    {"08001", 10005, "无法连接数据库!", false, false},
    // A server that took no connection within the time the connect gives it (the state of the ODBC
    // standard; the native back-end tells it by its own wait running out).
    {"HYT01", 10005, "数据库服务器在规定的时间内没有应答,请确认地址和端口是数据库服务器的,且服务器在运行。",
     false, false},
    // The database itself is damaged; the embedded database tells its file by sql::damagedFileText.
    {"XX001", 824, "数据库中的数据已损坏!请与系统管理员联系。", false, false},
    // A full server (or a role at its own limit of connections) took no statement of this connection:
    // nothing of a unit of work went with it.
    {"53300", 10005, "数据库服务器的连接数已满,不能再连接。请关闭其它工作站上不用的本系统,稍后重新操作。",
     false, false},
    // The server's refusals of a connect, and what the program itself finds of a server it did not reach
    // (the states 08V01 and 08V02 are the program's own).
    {"3D000", 10005, "数据库服务器上没有设置中的数据库。请确认数据库的名称,或请系统管理员建立这个数据库。",
     false, false},
    {"28000", 10005,
     "数据库服务器不接受这个用户登录:服务器上没有这个用户,或不允许它从这台电脑连接。请确认用户名,"
     "或请系统管理员设置。",
     false, false},
    {"28P01", 10005, "数据库服务器拒绝了登录:密码不正确。请确认设置中的用户名和密码。", false, false},
    {"08V01", 10005,
     "找不到数据库服务器:设置中的服务器名称查不到地址。请确认服务器名称写得对、这台电脑的网络正常。", false,
     false},
    {"08V02", 10005,
     "数据库服务器没有在运行,或设置中的端口不是它的:这个地址上没有服务器接受连接。请确认服务器已启动,"
     "地址和端口是数据库服务器的。",
     false, false},
    {"08", 10025, "", true, true},
    {"57P01", 10025, "服务器在关闭,或管理员结束了这个连接。", true, true},
    {"57P02", 10025, "服务器异常中止了。", true, true},
    {"57P03", 10025, "服务器正在启动或关闭,暂时不接受连接。", true, true},
    {"57P04", 10025, "数据库已被删除。", true, true},
    {"57P05", 10025, "连接空闲的时间超过了服务器的限制。", true, true},
    {"25P03", 10025, "未完成的操作停顿的时间超过了服务器的限制。", true, true},
};

}  // namespace

std::span<const Failure> failures() {
    return kFailures;
}

const Failure* failureOfState(std::string_view state) {
    if (state.size() < 2) return nullptr;
    for (const Failure& f : kFailures)
        if (f.state == state) return &f;
    for (const Failure& f : kFailures)
        if (f.state.size() == 2 && f.state == state.substr(0, 2)) return &f;
    return nullptr;
}

const Failure* failureOfCode(long dbCode) {
    if (dbCode == 50000) return nullptr;
    for (const Failure& f : kFailures)
        if (f.code == dbCode) return &f;
    return nullptr;
}

std::string failureText(const Failure* failure, std::string_view engineText) {
    if (!failure) return withDetails(engineText.empty() ? "" : std::string(kUnknownKind), engineText);
    if (failure->code == 1222) return busyText({}, engineText);
    std::string text = failure->sessionGone ? "与数据库服务器的连接已断开!" : "";
    text += failure->headline;
    if (failure->workLost) text.append(kNotSaved).append("请重新操作。");
    return withDetails(std::move(text), engineText);
}

std::string connectText(const Failure* failure, std::string_view engineText) {
    if (!failure || failure == failureOfCode(10005)) return withDetails({}, engineText);
    return failureText(failure, engineText);
}

std::string headedText(long dbCode, std::string_view driverText) {
    return failureText(failureOfCode(dbCode), driverText);
}

std::string connectionLostText(std::string_view driverText) {
    return headedText(10025, driverText);
}

std::string sessionGoneText(std::string_view state, std::string_view serverText) {
    const Failure* f = failureOfState(state);
    return failureText(f && f->sessionGone ? f : failureOfCode(10025), serverText);
}

std::string busyText(std::string_view holder, std::string_view driverText, std::string_view where) {
    std::string text(failureOfCode(1222)->headline);
    if (!holder.empty()) text.append(holder).append("。");
    text += "请稍后重新操作。";
    // The file it names tells the clerk nothing either.
    std::string details(where);
    if (!driverText.empty()) details.append(details.empty() ? "" : "\n").append(driverText);
    return withDetails(std::move(text), details);
}

std::string refusedRollbackText(std::string_view driverText) {
    return withDetails(
        "数据库没有执行撤销(ROLLBACK):系统已断开这个连接并重新连接,数据库随连接撤销了这次没有保存的修改,"
        "并放开了它锁住的数据。请重新操作。",
        splitDetails(driverText).second.empty() ? driverText : splitDetails(driverText).second);
}

std::string toldAfterRead(std::string text) {
    const size_t end = text.find(kDetailsHeading);
    const size_t at = text.find(kNotSaved);
    if (at != std::string::npos && at < end) text.erase(at, kNotSaved.size());
    return text;
}

std::string damagedFileText(std::string_view file, FileFault fault) {
    const std::string path(file);
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string backup =
        "最近的一份数据库备份(备份文件夹中的 " + name + ",或备份时所起名的文件)复制到这个位置,改名为 " + name;
    switch (fault) {
        case FileFault::damaged:
        case FileFault::notADatabase:
            return (fault == FileFault::damaged ? "数据库文件已损坏: "
                                                : "这个文件不是数据库(或已损坏得无法识别): ") +
                   path + "\n系统没有改动它。请把这个文件移到别处保存,再把" + backup + ",然后重新启动程序。";
        case FileFault::empty:
            break;
    }
    return "数据库文件是空的(0 字节): " + path + "\n系统没有改动它。请把" + backup +
           ",然后重新启动程序;要建立新的数据库,请先删除这个空文件。";
}

}  // namespace vt::sql
