// The files of a SQLite database, listed once: the database file and what SQLite keeps beside it under the
// same name and a suffix, the write-ahead log (-wal), its shared-memory index (-shm) and the rollback
// journal (-journal). Whatever creates, removes or refuses a file of a database asks here: the open hook
// that tells a journal from the files it makes private (sqlite_locks.cpp), the backup's and the restore's
// refusal of a database's own files (sqlite_backend.cpp), the removal of the restore's working copy
// (maintenance.cpp).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vt::sql {

// The suffixes of a database's journals, added to the database file's name.
inline constexpr std::array<std::string_view, 3> kSqliteJournals = {"-wal", "-shm", "-journal"};

// Whether `path` names a journal of a database (its name ends in one of the suffixes).
bool isSqliteJournal(std::string_view path);

// The files of the database `database`: the file itself, then its journals.
std::vector<std::string> sqliteFiles(const std::string& database);

// Removes the database `database`, its file and every journal beside it; a file that is not there is no
// failure.
void removeSqliteFiles(const std::string& database);

// Whether `path` names one of the files of the database `database`. A file that is there is the same file
// by its device and inode (through a link or a second name of it). A name whose file is not there yet (the
// -journal of a database in WAL mode) is one by the folder it lies in and its name, links followed: the
// folder by its device and inode, so that it is the same folder also when reached through a second path
// (a link to the folder, a bind mount). What a backup wrote there SQLite would take for the database's
// own file, log or journal.
bool namesSqliteFile(const std::string& database, const std::string& path);

}  // namespace vt::sql
