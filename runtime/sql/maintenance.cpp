#include "sql/maintenance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "sql/backend.h"

extern char** environ;

namespace vt {

MaintenanceResult Backend::backupTo(const std::string&, const MaintenanceTools&, const MaintenancePump&) {
    return {MaintenanceError::Unsupported, "this database is backed up on its own server"};
}

MaintenanceResult Backend::restoreFrom(const std::string&, const MaintenanceTools&, const MaintenancePump&) {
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

int runTool(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const MaintenancePump& pump, std::string& output, const std::string& stdoutFile) {
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) {
        output = "cannot start " + argv.front();
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (!stdoutFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv.front().c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (rc != 0) {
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
    // A program the search path does not hold fails inside the child: posix_spawnp may report it as exit 127.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && output.empty())
        output = "cannot start " + argv.front();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sql

MaintenanceResult backupDatabase(Transaction& tx, const std::string& target, const MaintenanceTools& tools,
                                 const MaintenancePump& pump) {
    Backend* b = tx.backend();
    if (!b || !b->connected()) return {MaintenanceError::NotConnected, "the database is not connected"};
    return b->backupTo(target, tools, pump);
}

MaintenanceResult restoreDatabase(Transaction& tx, const std::string& source, const MaintenanceTools& tools,
                                  const MaintenancePump& pump) {
    Backend* b = tx.backend();
    if (!b || !b->connected()) return {MaintenanceError::NotConnected, "the database is not connected"};
    if (tx.holdsUncommittedWork())
        return {MaintenanceError::PendingWork, "the transaction object holds uncommitted work"};
    // A transaction that has only read is ended: the restore replaces what it read. The lists still
    // reading on connections of their own read their rows first.
    tx.finishOpenReads();
    if (b->inTransaction() && tx.rollback() != 0) return {MaintenanceError::Failed, tx.SQLErrText};
    return b->restoreFrom(source, tools, pump);
}

}  // namespace vt
