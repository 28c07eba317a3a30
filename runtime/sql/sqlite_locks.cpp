// SQLite's locks on a database and its -shm, held by an open file description of their own.
//
// SQLite locks its files with POSIX record locks, and those belong to the process: closing any descriptor
// of a file releases every lock the process holds on it. Whatever else in the process opens the database,
// its -wal or its -shm and closes it again (a file dialog reading the type of the files it lists, a folder
// listing, an icon lookup, a copy) would drop the locks without SQLite knowing. Another program would then
// take the files as unused and reset the write-ahead log under the connection, which from then on writes
// into a log no one else reads (lost at the next crash), and two workstations could write at once.
//
// SQLite's unix VFS lets the program replace the system calls it makes. Here its open and close count the
// descriptors SQLite holds per file (device and inode), and its record locks become locks of one open file
// description per file, opened here beside SQLite's own and closed with SQLite's last descriptor of the
// file. Such locks conflict with the record locks of other processes (the sqlite3 shell, another
// instance) exactly as SQLite's own did, so the programs exclude one another as before; inside the
// process every connection to a file locks through the same description, as they all shared the
// process's locks before. What another part of the process opens and closes is no descriptor of SQLite's
// and leaves the locks alone.
#include "sql/sqlite_locks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/private_file.h"
#include "sql/database_files.h"

namespace vt::sql {
namespace {

using FileKey = std::pair<dev_t, ino_t>;

struct HeldFile {
    int descriptors = 0;  // SQLite's open descriptors of the file
    int lockFd = -1;      // the description its locks belong to, opened at the first lock
};

struct Registry {
    std::mutex mutex;
    std::map<FileKey, HeldFile> files;
    std::map<int, FileKey> descriptors;  // SQLite's descriptor -> its file
    pid_t owner = getpid();              // the process whose locks the descriptions hold
};

Registry& registry() {
    static Registry* r = new Registry;  // used until the process ends, by connections closed at exit too
    return *r;
}

using OpenFn = int (*)(const char*, int, int);
using CloseFn = int (*)(int);
using FcntlFn = int (*)(int, int, ...);

OpenFn systemOpen = nullptr;
CloseFn systemClose = nullptr;
FcntlFn systemFcntl = nullptr;

// A database file SQLite creates is a private file (platform/private_file.h): it holds the password hashes
// and the books (SQLite would make it readable by everyone). So is every other file SQLite creates but a
// journal (a backup's copy, its temporary files). The journals take the mode of the database file, as
// SQLite sets it on them, so those of a file that was there keep following it.
int countedOpen(const char* path, int flags, int mode) {
    const int fd = (flags & O_CREAT) && path && !isSqliteJournal(path) ? openPrivateFile(path, flags)
                                                                       : systemOpen(path, flags, mode);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return fd;
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    const FileKey key{st.st_dev, st.st_ino};
    ++r.files[key].descriptors;
    r.descriptors[fd] = key;
    return fd;
}

// SQLite's last descriptor of a file closes the description of its locks too: SQLite releases its locks
// before, and a file deleted meanwhile must not stay allocated (nor its inode number taken).
int countedClose(int fd) {
    int lockFd = -1;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> hold(r.mutex);
        if (auto d = r.descriptors.find(fd); d != r.descriptors.end()) {
            if (auto f = r.files.find(d->second); f != r.files.end() && --f->second.descriptors <= 0) {
                lockFd = f->second.lockFd;
                r.files.erase(f);
            }
            r.descriptors.erase(d);
        }
    }
    if (lockFd >= 0) systemClose(lockFd);
    return systemClose(fd);
}

// The description that holds the locks of the file SQLite's `fd` is open on; -1 for a descriptor SQLite
// did not open through countedOpen. A new description of the same file (through /proc, so that it can
// take write locks whatever mode SQLite opened `fd` in), or a duplicate of `fd` where that fails.
int lockDescription(int fd) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    if (r.owner != getpid()) {
        // A child of fork shares its parent's descriptions, and with them its locks: a process of its own
        // locks through descriptions of its own, as its record locks were its own.
        for (auto& [key, file] : r.files) {
            if (file.lockFd >= 0) systemClose(file.lockFd);
            file.lockFd = -1;
        }
        r.owner = getpid();
    }
    auto d = r.descriptors.find(fd);
    if (d == r.descriptors.end()) return -1;
    HeldFile& f = r.files[d->second];
    if (f.lockFd < 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        f.lockFd = systemOpen(self.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (f.lockFd < 0) f.lockFd = systemFcntl(fd, F_DUPFD_CLOEXEC, 0);
    }
    return f.lockFd;
}

int describedFcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    if (cmd != F_SETLK && cmd != F_SETLKW && cmd != F_GETLK) return systemFcntl(fd, cmd, arg);
    const int lockFd = lockDescription(fd);
    if (lockFd < 0) return systemFcntl(fd, cmd, arg);
    auto* lock = static_cast<struct flock*>(arg);
    lock->l_pid = 0;  // a description's lock names no process
    const int described = cmd == F_SETLK ? F_OFD_SETLK : cmd == F_SETLKW ? F_OFD_SETLKW : F_OFD_GETLK;
    return systemFcntl(lockFd, described, lock);
}

}  // namespace

void holdSqliteLocksPerFile() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return;
        systemOpen = reinterpret_cast<OpenFn>(vfs->xGetSystemCall(vfs, "open"));
        systemClose = reinterpret_cast<CloseFn>(vfs->xGetSystemCall(vfs, "close"));
        systemFcntl = reinterpret_cast<FcntlFn>(vfs->xGetSystemCall(vfs, "fcntl"));
        if (!systemOpen || !systemClose || !systemFcntl) return;
        // All three or none: the counts and the locks hang together.
        if (vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(countedOpen)) != SQLITE_OK)
            return;
        if (vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(countedClose)) !=
                SQLITE_OK ||
            vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(describedFcntl)) !=
                SQLITE_OK) {
            vfs->xSetSystemCall(vfs, "open", nullptr);
            vfs->xSetSystemCall(vfs, "close", nullptr);
        }
    });
}

}  // namespace vt::sql
