#include "db_maintenance.h"

#include <algorithm>

#include <QCoreApplication>

#include "schema/schema.h"
#include "sql/transaction.h"
#include "text/details.h"
#include "window/busy.h"

namespace coreframe {
namespace {

vt::MaintenanceTools tools() {
    return {vt::setting(kPgDumpTool), vt::setting(kPgRestoreTool)};
}

void pump() {
    QCoreApplication::processEvents();
}

// A restore's pump: what each part has done, in the progress window under its text, and a bar of the
// whole (MaintenanceProgress::share), then the events. A restore that counts nothing (PostgreSQL's tool)
// shows the window's text alone.
vt::MaintenancePump restorePump(const vt::MaintenanceProgress& progress) {
    return [&progress] {
        if (progress.copied.whole > 0 || progress.checked.whole > 0) {
            auto percent = [](const vt::MaintenanceProgress::Part& part) {
                return std::to_string(static_cast<int>(100 * part.share())) + "%";
            };
            const double whole = progress.share();
            vt::BusyScope::progress("复制备份 " + percent(progress.copied) + "  检查备份 " +
                                        percent(progress.checked) + "  写入数据库 " +
                                        percent(progress.written),
                                    std::clamp(static_cast<int>(1000 * whole), 0, 999));
        }
        pump();
    };
}

// The installer's upgrade: tables, columns, indexes and triggers of this build (an earlier build's rounding
// triggers, which called a function of its own connection, are replaced).
std::string upgrade(vt::Transaction& tx) {
    if (vt::installSchema(tx) == 0) return {};
    return tx.SQLErrText.empty() ? "the upgrade failed" : tx.SQLErrText;
}

}  // namespace

// A backup or restore takes its time: the busy cursor and the progress window show it from the start.
vt::MaintenanceResult backupNow(const std::string& target) {
    vt::BusyScope busy("正在备份数据库,请稍候...", true);
    return vt::backupDatabase(vt::sqlca(), target, tools(), pump);
}

vt::MaintenanceResult restoreNow(const std::string& source) {
    vt::BusyScope busy("正在恢复数据库,请稍候...", true);
    vt::MaintenanceProgress progress;
    return vt::restoreDatabase(vt::sqlca(), source, tools(), restorePump(progress), upgrade, &progress);
}

std::string backupFileName() {
    const std::string db = vt::sqlca().Database;
    const size_t cut = db.find_last_of("/\\");
    std::string name = cut == std::string::npos ? db : db.substr(cut + 1);
    // A server database has no file: its backup is named after the database.
    if (db.rfind("postgres", 0) == 0) {
        const size_t q = name.find('?');
        name = name.substr(0, q) + ".dump";
    }
    return name;
}

std::string restoreFilter(const std::string& own) {
    const std::string name = backupFileName();
    return own + ",数据库备份 (" + name + ")," + name;
}

namespace {

// The reason a backup or restore gives (a tool's or the engine's words, a Chinese text with details of its
// own), for the details of the clerk's message.
std::string reasonOf(const vt::MaintenanceResult& r) {
    auto [text, details] = vt::splitDetails(r.text);
    return details.empty() ? text : text + "\n" + details;
}

}  // namespace

std::string backupFailureText(const vt::MaintenanceResult& r) {
    if (r.error == vt::MaintenanceError::Unsupported) return "请到数据库服务器上进行数据库备份、恢复操作。";
    if (r.error == vt::MaintenanceError::SameFile) return "要备份的数据库文件与原文件相同，不需要备份。";
    // A copy of a damaged file is no backup: the clerk is told what the damage asks for, its check's words
    // under the details.
    if (r.error == vt::MaintenanceError::Damaged) return "备份失败!" + r.text;
    return vt::withDetails("备份失败,请退出程序重试或者手工拷贝完成备份工作。", reasonOf(r));
}

std::string restoreFailureText(const vt::MaintenanceResult& r) {
    switch (r.error) {
        case vt::MaintenanceError::Unsupported:
            return "请到数据库服务器上进行数据库备份、恢复操作。";
        case vt::MaintenanceError::InUse:
            // Told, not asked: the box has only 确定, and nothing was restored.
            return (r.others > 0 ? "另有 " + std::to_string(r.others) + " 个工作站连接着数据库"
                                 : std::string("另有工作站正在使用数据库")) +
                   "，未恢复任何数据。\r\n请通知所有用户退出Morvask后再恢复。";
        case vt::MaintenanceError::PendingWork:
            return "请先保存或放弃其它窗口中未保存的修改，再恢复数据库。";
        case vt::MaintenanceError::SameFile:
            // What the open file holds is the data in use; its copy would lose what its journal keeps.
            return "要恢复的数据库文件与原文件相同，不需要恢复。";
        case vt::MaintenanceError::NoFile:
            return "没有指定要恢复的备份文件，未恢复任何数据。";
        case vt::MaintenanceError::NotFound:
            return vt::withDetails("找不到要恢复的备份文件，未恢复任何数据。", r.text);
        case vt::MaintenanceError::NotABackup:
            return vt::withDetails("所选文件不是本系统的数据库备份，未恢复任何数据。", reasonOf(r));
        case vt::MaintenanceError::DamagedBackup:
            return vt::withDetails(
                "所选备份文件已损坏(不能完整读出，或没有通过完整性检查)，未恢复任何数据。"
                "\r\n请选择另一份备份。",
                reasonOf(r));
        case vt::MaintenanceError::OtherBackEnd:
            return "所选文件是另一种数据库的备份，未恢复任何数据。";
        case vt::MaintenanceError::Outdated:
            return vt::withDetails("所选备份不能升级到本系统当前的数据库结构，未恢复任何数据。", reasonOf(r));
        case vt::MaintenanceError::NotUpgraded:
            return vt::withDetails(
                "数据已恢复，但升级数据库结构时出错。请退出程序后重新进入(进入时会再次升级)。", reasonOf(r));
        default:
            return vt::withDetails("数据恢复失败，数据未作改动。", reasonOf(r));
    }
}

void registerRestoreProcedure() {
    vt::registerProgramProcedure(
        "P_数据库恢复", [](vt::Transaction& tx, std::vector<vt::Value>& args) -> long {
            const std::string file =
                args.size() > 1 && !args[1].isNull() ? args[1].toString() : std::string();
            vt::MaintenanceProgress progress;
            vt::MaintenanceResult r =
                vt::restoreDatabase(tx, file, tools(), restorePump(progress), upgrade, &progress);
            std::string told = r ? std::string() : restoreFailureText(r);
            // The restore window takes its file from its setting: the clerk is told where it is named.
            if (r.error == vt::MaintenanceError::NoFile)
                told += "\r\n要恢复的备份文件在 " + std::string(kRestoreFile.file) + " 的[" +
                        std::string(kRestoreFile.section) + "]节“" + std::string(kRestoreFile.key) +
                        "”中指定。";
            if (args.size() > 2) args[2] = r ? vt::Value() : vt::Value(told);
            return r ? 0 : -1;
        });
}

}  // namespace coreframe
