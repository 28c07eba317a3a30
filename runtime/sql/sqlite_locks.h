// SQLite's locks held per open file description, so that nothing else the process does with the database
// files can release them (see sqlite_locks.cpp).
#pragma once

namespace vt::sql {

// Makes every SQLite connection of the process lock its files through one open file description per
// file. Called before the first connection opens; the later calls do nothing.
void holdSqliteLocksPerFile();

}  // namespace vt::sql
