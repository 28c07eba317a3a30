// Private files: how a file of the program is made its user's alone, decided here once. A file that holds
// the books, their passwords or office data (the list below) gets the private mode 0600,
// readable and writable by its user and by no one else, whatever the umask: the mode is set with fchmod
// after the file is made, so a umask neither widens it nor takes the owner's own bits away.
//
// Whether a file that is there already is narrowed is the caller's choice: most keep its mode (the user's
// own choice stays), the secret key, the backups and the outside tools' files are narrowed.
//
// These files, and no others, are made private (`openPrivateFile` creates a file so, `preparePrivateFile`
// makes it ready for a writer that opens it by name, `makePrivateFile` gives the mode to a file that is
// open); a file that is there keeps its mode unless the list says otherwise:
// - The SQLite database file, and every other file SQLite creates but a journal (a backup's `.part`, SQLite's
//   own temporary files): `countedOpen`, `runtime/sql/sqlite_locks.cpp`. The `-wal`, `-shm` and `-journal`
//   take the database file's mode, which SQLite sets on them.
// - The settings files (the ini files, `registry.ini`): a rewritten one keeps its mode (`writeFileBytes`,
//   `runtime/platform/paths.cpp`).
// - `secret.key`: narrowed when others may read or write it; one that is not the user's is refused
//   (`runtime/platform/secret.cpp`).
// - Backups: the `.part` the SQLite backup or pg_dump writes; put in place, it is made private again,
// whatever
//   the mode of the file it replaces (`placeBackup`, `runtime/sql/maintenance.cpp`).
// - What the PostgreSQL tools write (pg_dump's `.part`, pg_restore's table of contents `<backup>.list`):
//   narrowed when it was there (`sql::runTool`); the tools' password, a file in memory handed over as their
//   descriptor 3 (`ToolPasswordFile`, `runtime/sql/postgresql_backend.cpp`).
// - The restore's working copy `vantorel-restore-<process>-XXXXXX.db` in the temporary folder (`scratchCopy`,
//   `runtime/sql/maintenance.cpp`); one a killed process left is removed at the next restore or start.
// - Exports: save-as in every format and the word document (`runtime/dwexport/`), the files handed to the
//   desktop's programs in the temporary folder (`handOver`, `runtime/dwexport/docexport.cpp`), the HTML table
//   of `u_dw` (`groundwork/u_dw.cpp`).
// - PDF files printed (`runtime/print/pdf_writer.cpp`).
// - The text-message outbox `sms_outbox.txt` (`runtime/platform/text_messages.cpp`).
// - The error logs `error.log` (`chargebook/f_listdberror.cpp`), `err_info.txt` and `app_ini.txt`
//   (`ERROR/w_error_trap.cpp`).
#pragma once

#include <string>

namespace vt {

// Gives the open file `fd` the private mode. False when the mode cannot be set.
bool makePrivateFile(int fd);

// Opens `path` as open(2) does with `flags` (O_CLOEXEC is added). A file the call creates (O_CREAT) has the
// private mode before any byte is written; a file that was there keeps its mode (O_CREAT | O_EXCL refuses
// it, as open does). The descriptor, or -1 with errno set.
int openPrivateFile(const std::string& path, int flags);

// Makes ready a file the program is about to write with office data in it (an export, a printed page, a
// log, the message outbox), for writers that open the file by its name: a new file is created empty with
// the private mode; a file that is there keeps its mode and its content for the writer to replace. Called
// with the path the writer then opens (which truncates or appends as it does). False when the file cannot
// be created or opened for writing.
bool preparePrivateFile(const std::string& path);

}  // namespace vt
