// Private files: how a file of the program is made its user's alone, decided here once. A file that holds
// the books, their passwords or office data (docs/architecture.md lists which) gets the private mode 0600,
// readable and writable by its user and by no one else, whatever the umask: the mode is set with fchmod
// after the file is made, so a umask neither widens it nor takes the owner's own bits away.
//
// Whether a file that is there already is narrowed is the caller's choice: most keep its mode (the user's
// own choice stays), the secret key, the backups and the outside tools' files are narrowed.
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
