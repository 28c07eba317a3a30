// Backup and restore of the connected database: one service for every backup and restore window.
//
//   SQLite      backup: the online backup API from the open connection into the target file, a consistent
//               snapshot of what is committed while the program and other workstations go on working.
//               The target may not be the database file itself (through a link or not).
//               restore: the file must be a SQLite database that holds every table of the open database
//               and passes the integrity check; it is copied into the open connection in one step, all or
//               nothing, and refused while another connection reads or writes the file.
//   PostgreSQL  backup: pg_dump in its custom format of the connection's schema, the connection's own
//               credentials handed to the tool through its environment (never on a command line).
//               restore: pg_restore of such a file in one transaction, replacing the schema's objects, only
//               while no other workstation of this system is connected to the schema.
//   ODBC        refused: such a database is backed up on its own server.
// The session goes on with the restored data: its connection stays. A restore is refused while the
// transaction object holds uncommitted work. Step by step, and what is left on disk when either is cut
// short: docs/architecture.md, "Backup and restore".
#pragma once

#include <functional>
#include <string>

#include "sql/transaction.h"

namespace vt {

// The outside programs of the PostgreSQL back-end: a bare name is found on the search path.
struct MaintenanceTools {
    std::string pgDump = "pg_dump";
    std::string pgRestore = "pg_restore";
};

enum class MaintenanceError {
    None,
    NotConnected,
    Unsupported,   // the connected database cannot be backed up or restored from here
    PendingWork,   // uncommitted work on the transaction object
    InUse,         // another workstation uses the database
    NotABackup,    // the file is no backup of this system (missing, unreadable, another kind of file)
    OtherBackEnd,  // a backup of the other back-end
    SameFile,      // the backup's target is the database file itself
    Outdated,      // the backup cannot be brought up to this build's schema: nothing was replaced
    NotUpgraded,   // restored, but bringing the restored data up to this build's schema failed
    Failed,        // the copy or the tool failed; the text says why
};

struct MaintenanceResult {
    MaintenanceError error = MaintenanceError::None;
    std::string text;  // what failed, for the log and the message; never a password
    long others = -1;  // refused as in use: the other workstations connected, -1 when unknown
    explicit operator bool() const { return error == MaintenanceError::None; }
};

// Called between the steps of a long backup or restore, so that the caller's window stays responsive.
using MaintenancePump = std::function<void()>;

MaintenanceResult backupDatabase(Transaction& tx, const std::string& target,
                                 const MaintenanceTools& tools = {}, const MaintenancePump& pump = {});
// Brings a database of this system up to the running build (the schema installer, which lies above the
// runtime), on the connected transaction object it is given: "" when it succeeded, else what failed.
using MaintenanceUpgrade = std::function<std::string(Transaction&)>;

// With `upgrade`, the restored data is brought up to the running build before anything writes again: on
// SQLite a copy of the backup is upgraded and that copy restored (a backup the upgrade cannot bring up is
// refused, Outdated, with nothing replaced); on PostgreSQL the restored schema is upgraded through a second
// connection, whose connect also lays the dialect's server functions (NotUpgraded when that fails).
MaintenanceResult restoreDatabase(Transaction& tx, const std::string& source,
                                  const MaintenanceTools& tools = {}, const MaintenancePump& pump = {},
                                  const MaintenanceUpgrade& upgrade = {});

}  // namespace vt
