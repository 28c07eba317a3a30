// The backup and restore of the database as the coreframe windows use it: the runtime's one maintenance
// service on sqlca, with the tools' settings and the messages the clerk reads, and the restore procedure
// dbo.P_数据库恢复 that the restore window calls.
#pragma once

#include <string>

#include "platform/platform.h"
#include "sql/maintenance.h"

namespace coreframe {

// Where pg_dump and pg_restore are found (a bare name: on the search path).
inline constexpr vt::Setting kPgDumpTool{"app.ini", "Backup", "pg_dump", "pg_dump"};
inline constexpr vt::Setting kPgRestoreTool{"app.ini", "Backup", "pg_restore", "pg_restore"};

// The backup file the restore window 数据恢复 restores from (nothing in the program writes it).
inline constexpr vt::Setting kRestoreFile{"hosts.ini", "系统设置", "备份文件", ""};

// Backs the database of sqlca up into `target`, keeping the windows responsive meanwhile.
vt::MaintenanceResult backupNow(const std::string& target);
// Replaces the data of sqlca's database by the backup `source` (refused when others use it), brought up to
// this build's schema before anything writes again (the restore procedure restores so too).
vt::MaintenanceResult restoreNow(const std::string& source);

// The name a backup of sqlca's database takes in its dated folder under backup/: the database file's name,
// or for a server database the database's name with ".dump".
std::string backupFileName();
// A restore dialog's filter: `own` (the dialog's own entries) and then the entry that lists the backups
// 数据库备份 writes.
std::string restoreFilter(const std::string& own);

// The message for a failed backup or restore.
std::string backupFailureText(const vt::MaintenanceResult& r);
std::string restoreFailureText(const vt::MaintenanceResult& r);

// Registers dbo.P_数据库恢复 (@恢复者代码, @文件名, @错误信息 OUTPUT): restores from @文件名 and answers NULL
// in @错误信息 when the restore succeeded, else the failure text.
void registerRestoreProcedure();

}  // namespace coreframe
