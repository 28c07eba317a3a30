#include "sql/maintenance.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/private_file.h"
#include "sql/backend.h"
#include "sql/database_files.h"

extern char** environ;

namespace vt {

MaintenanceResult Backend::backupTo(const std::string&, const MaintenanceTools&, const MaintenancePump&) {
    return {MaintenanceError::Unsupported, "this database is backed up on its own server"};
}

MaintenanceResult Backend::restoreFrom(const std::string&, const MaintenanceTools&, const MaintenancePump&,
                                       const SourceVerdict&, MaintenanceProgress::Part*) {
    return {MaintenanceError::Unsupported, "this database is restored on its own server"};
}

namespace sql {

BackupKind backupKind(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return BackupKind::Unreadable;
    char head[16] = {};
    in.read(head, sizeof head);
    std::string_view h(head, static_cast<size_t>(in.gcount()));
    if (h == std::string_view("SQLite format 3\0", 16)) return BackupKind::Sqlite;
    if (h.substr(0, 5) == "PGDMP") return BackupKind::PostgresqlDump;
    return BackupKind::Other;
}

std::error_code placeBackup(const std::string& partial, const std::string& target) {
    // The backup is private whatever it replaces: a file that was there at a wider mode does not lend it.
    const int fd = ::open(partial.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {errno, std::generic_category()};
    const bool made = makePrivateFile(fd);
    const int why = errno;
    close(fd);
    if (!made) return {why, std::generic_category()};
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    return ec;
}

namespace {

// The file the system would run for `name`: a name with a slash as it stands, a bare name from the first
// folder of the search path that holds it as a program. Empty when none does.
std::string programOnPath(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t at = 0; at <= folders.size();) {
        size_t end = folders.find(':', at);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > at ? folders.substr(at, end - at) : std::string(".");
        const std::string file = folder + "/" + name;
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0)
            return file;
        at = end + 1;
    }
    return {};
}

}  // namespace

int runTool(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const MaintenancePump& pump, std::string& output, const std::string& stdoutFile, int handOver) {
    // What a tool writes is a backup or a backup's table of contents: a private file, also when a file of
    // that name was there before.
    int out = -1;
    if (!stdoutFile.empty()) {
        out = openPrivateFile(stdoutFile, O_WRONLY | O_CREAT | O_TRUNC);
        if (out < 0 || !makePrivateFile(out)) {
            if (out >= 0) close(out);
            output = "cannot write " + stdoutFile;
            return -1;
        }
    }
    // The program's path, found on the search path before the fork: the child only makes system calls.
    const std::string program = programOnPath(argv.front());
    int err[2];
    if (program.empty() || pipe2(err, O_CLOEXEC) != 0) {
        if (out >= 0) close(out);
        output = "cannot start " + argv.front();
        return -1;
    }
    // The caller's settings replace inherited ones of the same name (a PGDATABASE of the shell must not
    // send the tool to another database).
    auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view name = nameOf(*e);
        bool replaced = false;
        for (const std::string& x : extraEnv) replaced = replaced || nameOf(x) == name;
        if (!replaced) env.emplace_back(*e);
    }
    for (const std::string& x : extraEnv) env.push_back(x);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The tool ends with the program: the kernel sends it SIGKILL when the thread that started it ends (this
    // one, the windows' thread, lives as long as the program), a crash or a kill included. Otherwise a
    // restore would go on after the program, without the lock that keeps the other workstations out, and
    // replace the data under them; with its client gone the server rolls the tool's transaction back.
    // A program ended before the child asked for that signal is no longer its parent: the child then ends
    // at once. The tool has a process group of its own, apart from the program's (a terminal's Ctrl-C
    // reaches the program, whose end ends the tool).
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only system calls from here to exec: the fork copied one thread of a process of several.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
        setpgid(0, 0);
        // The descriptors are moved above the three standard ones first, so that none of them is
        // overwritten before it is placed (a pipe opened as 2 where the program's standard error is closed).
        const int from[3] = {err[1], out, handOver};
        const int to[3] = {2, 1, 3};
        int moved[3] = {-1, -1, -1};
        for (int i = 0; i < 3; ++i)
            if (from[i] >= 0 && (moved[i] = fcntl(from[i], F_DUPFD_CLOEXEC, 10)) < 0) _exit(127);
        for (int i = 0; i < 3; ++i)
            if (moved[i] >= 0 && dup2(moved[i], to[i]) < 0) _exit(127);
        execve(program.c_str(), args.data(), envp.data());
        _exit(127);
    }
    if (pid > 0) setpgid(pid, pid);  // as the child does, whichever comes first
    close(err[1]);
    if (out >= 0) close(out);
    if (pid < 0) {
        close(err[0]);
        output = "cannot start " + argv.front();
        return -1;
    }
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    auto drain = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(err[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<size_t>(n));
    };
    for (;;) {
        drain();
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (pump) pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    drain();
    close(err[0]);
    // A program that could not be run ends the child with 127.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && output.empty())
        output = "cannot start " + argv.front();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sql

namespace {

// How sqlca logs in, taken on the windows' thread for a connection another thread opens.
struct Login {
    std::string DBMS, Database, ServerName, LogID, LogPass, DBParm, UserID, DBPass;
    explicit Login(const Transaction& tx)
        : DBMS(tx.DBMS),
          Database(tx.Database),
          ServerName(tx.ServerName),
          LogID(tx.LogID),
          LogPass(tx.LogPass),
          DBParm(tx.DBParm),
          UserID(tx.UserID),
          DBPass(tx.DBPass) {}
};

// Runs `upgrade` on a connection of its own to `database`, logged in as `tx` is. The installer gathers the
// statistics of what it lays and a backup carries those of the rest; a database analysed never (a backup
// of an early build) has them gathered whole. Empty when it succeeded, else what failed.
std::string upgradeOn(const Login& tx, const std::string& database, const MaintenanceUpgrade& upgrade) {
    Transaction other;
    other.DBMS = tx.DBMS;
    other.Database = database;
    other.ServerName = tx.ServerName;
    other.LogID = tx.LogID;
    other.LogPass = tx.LogPass;
    other.DBParm = database == tx.Database ? tx.DBParm : std::string();
    other.UserID = tx.UserID;
    other.DBPass = tx.DBPass;
    std::string why;
    if (other.connect() != 0) {
        why = other.SQLErrText.empty() ? "cannot connect to the database" : other.SQLErrText;
    } else {
        // The restore's working copy is removed after use: what the upgrade writes need not reach the disk.
        DbError ignored;
        if (database != tx.Database && other.backend() && other.backend()->dialect() == sql::Dialect::SQLite)
            other.backend()->exec("PRAGMA synchronous = OFF", ignored);
        why = upgrade(other);
        int32_t analysed = 1;
        if (why.empty() && other.backend() && other.backend()->dialect() == sql::Dialect::SQLite &&
            other.selectInto("select count(*) from sqlite_master where name = 'sqlite_stat1'", {},
                             {&analysed}) == 0 &&
            analysed == 0)
            other.backend()->gatherStatistics(ignored);
        other.rollback();
    }
    other.disconnect();
    return why;
}

// The restore's working copies in the temporary folder: "vantorel-restore-<process>-XXXXXX.db", by the
// process that made it.
constexpr std::string_view kScratchPrefix = "vantorel-restore-";

// A copy of the SQLite database `source` in the temporary folder (named in `copy`), readable by the user
// alone, read through SQLite: what a -wal file beside the source holds is copied with it, and a file
// SQLite cannot read whole is refused. Its pages are counted in `copied` when given.
MaintenanceResult scratchCopy(const std::string& source, std::string& copy,
                              MaintenanceProgress::Part* copied) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        return {MaintenanceError::Failed,
                "cannot write a copy of the backup in the temporary folder: " + ec.message()};
    std::string name =
        (folder / (std::string(kScratchPrefix) + std::to_string(getpid()) + "-XXXXXX.db")).string();
    const int fd = mkstemps(name.data(), 3);
    const bool made = fd >= 0 && makePrivateFile(fd);  // mkstemps leaves the umask its say
    if (fd >= 0) close(fd);
    if (!made) {
        if (fd >= 0) ::unlink(name.c_str());
        return {MaintenanceError::Failed, "cannot write a copy of the backup in the temporary folder"};
    }
    MaintenanceResult copiedWhole = sql::copySqliteDatabase(source, name, false, copied);
    if (copiedWhole) {
        copy = name;
        return {};
    }
    sql::removeSqliteFiles(name);
    return copiedWhole;
}

// Opens sqlca's connection again when the server ended it while it was idle, as the next read would: a
// backup or a restore after a pause works at once. The connection it finds there, or null with `why`.
Backend* liveBackend(Transaction& tx, std::string& why) {
    if (!tx.backend()) {
        why = "the database is not connected";
        return nullptr;
    }
    if (tx.reopenIfGone() != 0) {
        why = tx.SQLErrText;
        return nullptr;
    }
    return tx.backend();
}

}  // namespace

void removeStrandedRestoreCopies() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kScratchPrefix)) continue;
        // The process's number, then "-XXXXXX.db" or a journal of it.
        const size_t digits = kScratchPrefix.size(), dash = name.find('-', digits);
        if (dash == std::string::npos || dash == digits || dash - digits > 9 ||
            name.find_first_not_of("0123456789", digits) != dash)
            continue;
        std::string base = name;
        for (std::string_view suffix : sql::kSqliteJournals)
            if (base.ends_with(suffix)) base.resize(base.size() - suffix.size());
        if (!base.ends_with(".db")) continue;
        const pid_t owner = static_cast<pid_t>(std::stol(name.substr(digits, dash - digits)));
        // Only the copy of a process that is gone: one at work is in use (a process of another user, which
        // the signal may not reach, is there as well).
        if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid())
            continue;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
}

MaintenanceResult backupDatabase(Transaction& tx, const std::string& target, const MaintenanceTools& tools,
                                 const MaintenancePump& pump) {
    std::string gone;
    Backend* b = liveBackend(tx, gone);
    if (!b) return {MaintenanceError::NotConnected, gone};
    return b->backupTo(target, tools, pump);
}

MaintenanceResult restoreDatabase(Transaction& tx, const std::string& source, const MaintenanceTools& tools,
                                  const MaintenancePump& pump, const MaintenanceUpgrade& upgrade,
                                  MaintenanceProgress* progress) {
    if (source.empty()) return {MaintenanceError::NoFile, "no backup file was named"};
    removeStrandedRestoreCopies();
    std::string gone;
    Backend* b = liveBackend(tx, gone);
    if (!b) return {MaintenanceError::NotConnected, gone};
    if (tx.holdsUncommittedWork())
        return {MaintenanceError::PendingWork, "the transaction object holds uncommitted work"};
    if (b->isFileOfDatabase(source))
        return {MaintenanceError::SameFile, "the backup is a file of the database itself"};
    if (sql::backupKind(source) == sql::BackupKind::Unreadable) {
        std::error_code ec;
        if (!std::filesystem::exists(source, ec))
            return {MaintenanceError::NotFound, "there is no file " + source};
    }
    // SQLite: the backup is upgraded on a copy, which is what is restored; a file the upgrade cannot bring
    // up is refused before anything is replaced.
    const bool sqlite =
        upgrade && b->dialect() == sql::Dialect::SQLite && sql::backupKind(source) == sql::BackupKind::Sqlite;
    std::string scratch;
    // SQLite: the backup's integrity check reads it on a thread of its own from the start, while its copy
    // is made and brought up and its pages are copied into the database, which commits them once the check
    // answers: the restore takes about as long as the check and one copy. This thread waits for the check
    // pumping, whatever the restore's end.
    std::shared_future<std::string> damage;
    auto checkDone = [&] {
        if (!damage.valid()) return std::string();
        while (damage.wait_for(sql::kLockWaitStep) != std::future_status::ready)
            if (pump) pump();
        return damage.get();
    };
    if (sqlite) {
        damage = std::async(std::launch::async, sql::sqliteIntegrity, source,
                            progress ? &progress->checked : nullptr)
                     .share();
        // The copy and its upgrade on a thread of their own too: this one pumps, so that the window shows
        // how far they are.
        auto pumping = [&](auto&& work) {
            auto done = std::async(std::launch::async, std::forward<decltype(work)>(work));
            while (done.wait_for(sql::kLockWaitStep) != std::future_status::ready)
                if (pump) pump();
            return done.get();
        };
        const MaintenanceResult copied =
            pumping([&] { return scratchCopy(source, scratch, progress ? &progress->copied : nullptr); });
        const Login login(tx);
        const std::string why =
            copied ? pumping([&] { return upgradeOn(login, scratch, upgrade); }) : std::string();
        if (!copied) {
            // A damaged backup is told as such, whatever else refused its copy.
            if (std::string damaged = checkDone(); !damaged.empty())
                return {MaintenanceError::DamagedBackup, damaged};
            return copied;
        }
        if (!why.empty()) {
            sql::removeSqliteFiles(scratch);
            if (std::string damaged = checkDone(); !damaged.empty())
                return {MaintenanceError::DamagedBackup, damaged};
            return {MaintenanceError::Outdated, why};
        }
        if (pump) pump();
    }
    // A transaction that has only read is ended: the restore replaces what it read. The lists still
    // reading on connections of their own read their rows first.
    tx.finishOpenReads();
    MaintenanceResult r;
    if (b->inTransaction() && tx.rollback() != 0) {
        r = {MaintenanceError::Failed, tx.SQLErrText};
    } else {
        const std::shared_future<std::string> check = damage;
        r = b->restoreFrom(sqlite ? scratch : source, tools, pump,
                           sqlite ? SourceVerdict([check] { return check.get(); }) : SourceVerdict(),
                           progress ? &progress->written : nullptr);
    }
    // A damaged backup is told as such, whatever else refused it.
    if (std::string damaged = checkDone(); !r && !damaged.empty())
        r = {MaintenanceError::DamagedBackup, damaged};
    if (sqlite) sql::removeSqliteFiles(scratch);
    // PostgreSQL: a second connection brings the restored schema up (its connect lays the dialect's server
    // functions, the backup's older ones among them), before anything writes again.
    if (r && upgrade && b->dialect() == sql::Dialect::PostgreSQL) {
        if (std::string why = upgradeOn(Login(tx), tx.Database, upgrade); !why.empty())
            return {MaintenanceError::NotUpgraded, why};
    }
    return r;
}

}  // namespace vt
