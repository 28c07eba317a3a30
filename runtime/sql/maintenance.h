// Backup and restore of the connected database: one service for every backup and restore window (the
// coreframe windows reach it through coreframe/db_maintenance.h, which hands it the schema installer).
//
//   SQLite      backup: the online backup API from the open connection into the target file, a consistent
//               snapshot of what is committed while the program and other workstations go on working.
//               The target may be no file of the database, nor may its working file <target>.part: not
//               the database file itself, its -wal, -shm or -journal (by name, through a link or by a
//               second name; also one not there yet, by its folder and name: sql/database_files.h).
//               restore: the file must be a SQLite database that holds every table of the open database
//               and passes the integrity check; it is read through SQLite (with the -wal file beside it,
//               which holds what was committed since its last checkpoint), copied into the database file
//               in one transaction, all or nothing, and refused while another connection reads or writes
//               the file. No file of the database (as for the backup's target) is a source.
//   PostgreSQL  backup: pg_dump in its custom format of the connection's schema, logged in as the
//               connection is (never a password on a command line or on disk).
//               restore: pg_restore of such a file in one transaction, replacing the schema's objects, only
//               while no other workstation of this system is connected to the schema.
//   ODBC        refused: such a database is backed up on its own server.
// Both first open sqlca's connection again when the server ended it while it was idle, as a read does. The
// PostgreSQL tools end with the program (sql::runTool): killed, it leaves no tool at work on the data.
// The session goes on with the restored data: its connection stays. The database file, its -wal and -shm
// and both kinds of backup are private files (platform/private_file.h; docs/architecture.md lists them all),
// its user's alone (0600) when new, whatever the umask; every backup put in place is 0600, whatever the mode
// of a file it replaces, and the -wal and -shm of an existing database take the database file's.
//
// Step by step, and what a cut (a crash, the power) leaves:
//
// SQLite backup (SqliteBackend::backupTo): a target that is a file of the database is refused, and so is
// one whose <target>.part is (a database named so); a <target>.part left by a backup cut short is removed; a
// second, read-only connection copies what is committed into a new <target>.part, a hundred pages a step,
// letting the windows' events through between steps and waiting while another workstation writes; SQLite
// checks every page of the .part (a damaged database, whose pages are copied as they are, is refused as
// damaged and its .part removed); the complete .part, made the user's alone, is renamed to the target. Cut
// short, at most <target>.part is left, removed by the next backup to that target; the database is never
// touched and an existing target stays whole.
//
// SQLite restore (restoreDatabase, then SqliteBackend::restoreFrom): the working copies that restores of
// processes that are gone left in the temporary folder are removed (as at the program's start); refused
// while the transaction object holds uncommitted work (a transaction that has only read ends), and when the
// source is a file of the database. From here on the backup's integrity check (PRAGMA integrity_check,
// every page and every index entry against its row, on the file mapped into memory: sql::sqliteIntegrity)
// reads the backup on a thread of its own (a backup that fails it is refused as damaged, nothing
// replaced), while the backup is copied through SQLite on another (a read-only connection on it and the
// backup API, so that its -wal file is read with it; the backup is left as it is) to
// vantorel-restore-<process>-XXXXXX.db in the temporary folder, a working file that keeps no journal and
// waits for no write to reach the disk, and the upgrade runs on the copy on that thread too (with
// the planner's statistics of what it lays; a copy it cannot bring up is refused: nothing is replaced); the
// copy must hold every table of the open database, and another connection on the file refuses it ("in
// use"); the journal leaves WAL and a thread of its own copies the copy's pages into the database file
// through connections of its own, in one transaction (the file keeps its name, inode and mode), while the
// windows' thread pumps: every page but the last, written and synced after their rollback journal, then,
// once the check answers that the backup is whole, the last page and the commit (a damaged backup: rolled
// back); the journal goes back to WAL and the copy is removed. Cut short before the commit, the database is
// as it was (SQLite's own journal undoes the pages written at the next open); the temporary copy (and its
// -wal, -shm) may be left in the temporary folder, readable by the user alone, until the next restore or
// start removes it.
//
// PostgreSQL backup (PgBackend::backupTo): a <target>.part left by a backup cut short is removed; pg_dump
// --format=custom of the connection's schema writes a new <target>.part, its password in a file that lives
// in memory only (handed to the tool as its descriptor 3, named by PGPASSFILE), after the password files
// an earlier build left in the temporary folder (vantorel-pgpass-*) are removed; the complete .part is
// made the user's alone and renamed to the target. Cut short, at most <target>.part is left, removed by the
// next backup to that target.
//
// PostgreSQL restore (PgBackend::restoreFrom, then restoreDatabase): refused while the transaction object
// holds uncommitted work or a transaction is open; pg_restore --list reads the backup's table of contents
// into <source>.list, and every table must lie in the connection's schema and the backup hold every table
// the schema holds now (the schema and the extensions are left out of the list); the connection trades its
// shared session lock on the schema for the exclusive one, which it gets only while no other workstation
// is connected to the schema ("in use" otherwise); pg_restore --clean --single-transaction
// --exit-on-error replaces the schema's objects, all or nothing, the lock goes back to shared and
// <source>.list is removed; a second connection (whose connect lays the dialect's server functions, which
// the backup held in an older form) runs the upgrade on the restored schema before any window writes
// again; when that fails the data is restored and the clerk is told to start the program again, whose
// start runs the installer once more. Cut short in pg_restore (the program killed ends the tool too), the
// server rolls the restore back; the <source>.list may be left beside the backup (it holds the table of
// contents only).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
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
    Unsupported,    // the connected database cannot be backed up or restored from here
    PendingWork,    // uncommitted work on the transaction object
    InUse,          // another workstation uses the database
    NoFile,         // no backup file was named
    NotFound,       // the named backup file is not there
    NotABackup,     // the file is no backup of this system (another kind of file, another program's database)
    DamagedBackup,  // the backup is damaged: it cannot be read whole or fails the engine's integrity check
    OtherBackEnd,   // a backup of the other back-end
    SameFile,       // the backup's target or the restore's source is a file of the database itself
    Outdated,       // the backup cannot be brought up to this build's schema: nothing was replaced
    NotUpgraded,    // restored, but bringing the restored data up to this build's schema failed
    Damaged,        // the database file is damaged: no backup was made of it
    Failed,         // the copy or the tool failed; the text says why
};

struct MaintenanceResult {
    MaintenanceError error = MaintenanceError::None;
    std::string text;  // what failed, for the log and the message; never a password
    long others = -1;  // refused as in use: the other workstations connected, -1 when unknown
    explicit operator bool() const { return error == MaintenanceError::None; }
};

// Called between the steps of a long backup or restore, so that the caller's window stays responsive.
using MaintenancePump = std::function<void()>;

// How far a SQLite restore is, for its window: the parts that run side by side, each as its work counts
// it: the pages of the backup copied into the working copy, the steps of the engine's integrity check of
// the backup (of a whole estimated from the rows and indexes it reads), the pages written into the
// database. Written by the restore's threads, read by the pump on the windows' thread. A part whose whole
// is 0 has not started; a PostgreSQL restore counts nothing (its tool tells no progress).
struct MaintenanceProgress {
    struct Part {
        std::atomic<int64_t> done{0}, whole{0};
        // How much of the part is done, 0 to 1.
        double share() const {
            const int64_t w = whole.load();
            return w > 0 ? std::clamp(static_cast<double>(done.load()) / static_cast<double>(w), 0.0, 1.0)
                         : 0.0;
        }
        void set(int64_t doneNow, int64_t wholeNow) {
            whole = wholeNow;
            done = doneNow;
        }
    };
    Part copied, checked, written;
    // How much of the whole restore is done, 0 to 1, as its window's bar shows it: each part weighed by the
    // time it takes. The copy and the write pass over the pages once, the copy beside the check; the check
    // reads every page and then looks every row up in its table's indexes, nine tenths of a restore's time
    // on the generator's offices (10.8 s of 11.9, 118.8 of 119.7).
    double share() const { return (copied.share() + 18 * checked.share() + written.share()) / 20; }
};
// The integrity check of a restore's backup, asked from the thread that copies its pages: waits for the
// check's end and answers "" when the backup is whole, else what is wrong.
using SourceVerdict = std::function<std::string()>;

MaintenanceResult backupDatabase(Transaction& tx, const std::string& target,
                                 const MaintenanceTools& tools = {}, const MaintenancePump& pump = {});
// Brings a database of this system up to the running build (the schema installer, which lies above the
// runtime), on the connected transaction object it is given: "" when it succeeded, else what failed.
using MaintenanceUpgrade = std::function<std::string(Transaction&)>;

// With `upgrade`, the restored data is brought up to the running build before anything writes again: on
// SQLite a copy of the backup is upgraded and that copy restored (a backup the upgrade cannot bring up is
// refused, Outdated, with nothing replaced); on PostgreSQL the restored schema is upgraded through a second
// connection, whose connect also lays the dialect's server functions (NotUpgraded when that fails).
// With `progress`, a SQLite restore counts its parts there as they go (the pump may show them).
MaintenanceResult restoreDatabase(Transaction& tx, const std::string& source,
                                  const MaintenanceTools& tools = {}, const MaintenancePump& pump = {},
                                  const MaintenanceUpgrade& upgrade = {},
                                  MaintenanceProgress* progress = nullptr);

// Removes the working copies of SQLite restores that a process left in the temporary folder when it ended
// before it removed them (killed, a crash): those of the user's processes that are gone, by the process
// named in the copy's name; a copy of a process that runs is in use and stays. Called by every restore and
// by the program's start.
void removeStrandedRestoreCopies();

}  // namespace vt
