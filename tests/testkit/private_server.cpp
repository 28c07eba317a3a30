// The test program's own PostgreSQL server (see private_server.h).
#include "private_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "testkit.h"

namespace vt::test {
namespace {

// The newest installed server's binaries, as scripts/start-test-postgres.sh finds them.
std::string serverBindir() {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // empty answer is what start() reports as no installed binaries.
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::filesystem::path bin = e.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl"))
            found.push_back(bin);
    }
    if (found.empty()) return {};
    // The version is the folder above "bin", compared as a number: as texts "9" would sort after
    // "16", and the older server would be taken.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const auto version = [](const std::filesystem::path& p) {
            return std::atoi(p.parent_path().filename().c_str());
        };
        return version(a) < version(b);
    });
    return found.back().string();
}

// A loopback port nobody listens on now.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    // The port stays 0 here, which asks the system to pick a free one; getsockname then tells
    // which. A failure on the way answers 0.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// A text as one shell word.
std::string quoted(const std::string& s) {
    // A single quote closes the word, adds an escaped quote and opens the word again: it's becomes
    // 'it'\''s'.
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// initdb refuses to run as root: the cluster belongs to the postgres account then.
bool asRoot() {
    return geteuid() == 0;
}

// The prefix covers one simple command. A redirection that run() or admin_() appends is still
// opened by the calling shell, under the test program's own account.
std::string asOwner(const std::string& command) {
    return asRoot() ? "runuser -u postgres -- " + command : command;
}

// The first text of `problem` stands when SetUp() returns early on another back-end; a failed
// start() replaces it.
struct Kit {
    PrivateServer server;
    bool started = false;
    std::string problem = "the back-end under test is not PostgreSQL";
};

Kit& kit() {
    static Kit k;
    return k;
}

// Starts the server before the first test, so that the test kit's first connection goes to it.
class PrivateServerEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (databaseUnderTest() != Db::PostgreSQL) return;
        Kit& k = kit();
        k.started = k.server.start(k.problem);
        // This has to come before the first call of postgresUrl(), since the kit's schema object
        // reads the address once, as it is constructed.
        if (k.started) setenv("VANTOREL_PG_URL", k.server.url().c_str(), 1);
    }
    void TearDown() override {
        if (kit().started) kit().server.stop();
        kit().started = false;
    }
};

// The initialiser is what matters: it registers the environment before the tests run, and
// googletest then owns and deletes it.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new PrivateServerEnvironment);

}  // namespace

// Needs dir_ set and its folder present, as the shell opens kit.log there before it runs the
// command. Only an exit status of 0 counts as success.
bool PrivateServer::run(const std::string& command) const {
    return std::system((command + " >>" + quoted(dir_ + "/kit.log") + " 2>&1").c_str()) == 0;
}

bool PrivateServer::start(std::string& problem) {
    bindir_ = serverBindir();
    if (bindir_.empty()) {
        problem =
            "no PostgreSQL server binaries under /usr/lib/postgresql (scripts/install-deps.sh installs them)";
        return false;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        problem = "no temporary folder for the cluster";
        return false;
    }
    dir_ = pattern;
    // mkdtemp makes a folder that only its creator can enter, so as root it is handed to the
    // postgres account before initdb has to write in it.
    if (asRoot()) {
        const passwd* pg = getpwnam("postgres");
        if (!pg || chown(dir_.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
            problem = "no postgres account to own the cluster";
            std::filesystem::remove_all(dir_);
            dir_.clear();
            return false;
        }
    }
    const std::string data = dir_ + "/data";
    bool ok = run(asOwner(bindir_ + "/initdb -D " + quoted(data) +
                          " -U postgres -E UTF8 --locale=C.UTF-8 --auth=trust -N"));
    if (ok) {
        // Appended after initdb's own settings, as the last value of a setting wins. The port is
        // left out because each start passes it. Prepared transactions are off by default, and
        // holdThroughRestart() needs them.
        std::ofstream conf(data + "/postgresql.conf", std::ios::app);
        conf << "listen_addresses = '127.0.0.1'\nunix_socket_directories = '" << dir_
             << "'\nmax_connections = 100\nshared_buffers = 16MB\nfsync = off\nsynchronous_commit = off\n"
                "full_page_writes = off\nmax_prepared_transactions = 4\n";
        ok = conf.good();
    }
    // The port is free when it is picked, but another program may take it before the server does: then
    // another one.
    bool up = false;
    for (int attempt = 0; ok && !up && attempt < 3; ++attempt) {
        port_ = freePort();
        up = resume(problem);
    }
    ok = ok && up;
    // The role comes first because the database names it as owner. Both are made through
    // "postgres", as "vantorel" does not exist yet; the last two statements then run inside the
    // new database.
    ok = ok && admin_("postgres", "CREATE ROLE vantorel LOGIN") &&
         admin_("postgres", "CREATE DATABASE vantorel OWNER vantorel ENCODING 'UTF8' TEMPLATE template0") &&
         admin("CREATE EXTENSION IF NOT EXISTS citext") && admin("GRANT ALL ON SCHEMA public TO vantorel");
    if (!ok) {
        // The log's last line has to be read before stop(), which removes the folder with the log
        // in it.
        std::ifstream log(dir_ + "/kit.log");
        std::string tail, line;
        while (std::getline(log, line)) tail = line;
        problem = "a private PostgreSQL server could not be made here: " + tail;
        stop();
        return false;
    }
    url_ = "postgresql://vantorel@127.0.0.1:" + std::to_string(port_) + "/vantorel";
    return true;
}

// An empty dir_ means there is nothing to stop, so a second call does nothing. The immediate mode
// skips the orderly shutdown, as the data is thrown away next, and the folder goes even when
// pg_ctl fails because no server runs.
void PrivateServer::stop() {
    if (dir_.empty()) return;
    run(asOwner(bindir_ + "/pg_ctl -D " + quoted(dir_ + "/data") + " -m immediate -w stop"));
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
}

// The same port is passed again, so url_ stays valid across the restart.
bool PrivateServer::restart(std::string& problem) {
    return control("-m fast -w -t 60 -o '-p " + std::to_string(port_) + "' restart", problem);
}

// The folder and port_ are kept, which lets resume() bring back the same cluster at the same
// address.
bool PrivateServer::halt(std::string& problem) {
    return control("-m fast -w -t 60 stop", problem);
}

bool PrivateServer::resume(std::string& problem) {
    return control("-w -t 60 -o '-p " + std::to_string(port_) + "' start", problem);
}

// `action` goes to the shell unquoted because it holds several options, with quotes of its own
// around the port.
bool PrivateServer::control(const std::string& action, std::string& problem) {
    if (run(asOwner(bindir_ + "/pg_ctl -D " + quoted(dir_ + "/data") + " -l " + quoted(dir_ + "/server.log") +
                    " " + action)))
        return true;
    problem = "pg_ctl " + action + " failed on the private server (see " + dir_ + "/server.log)";
    return false;
}

bool PrivateServer::admin(const std::string& sql, std::string* out) {
    return admin_("vantorel", sql, out);
}

bool PrivateServer::admin_(const std::string& database, const std::string& sql, std::string* out) {
    const std::string command =
        asOwner(bindir_ + "/psql -h 127.0.0.1 -p " + std::to_string(port_) + " -U postgres -d " + database +
                " -v ON_ERROR_STOP=1 -qAt -c " + quoted(sql));
    // Without `out` the printed rows go to kit.log. With it only the errors go there, so that they
    // never mix with the value read.
    if (!out) return run(command);
    FILE* pipe = popen((command + " 2>>" + quoted(dir_ + "/kit.log")).c_str(), "r");
    if (!pipe) return false;
    out->clear();
    char buffer[4096];
    // Read to the end before pclose; the trailing newlines then go, so that "2\n" compares equal
    // to "2" in restartOnceWaiting().
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out->append(buffer, n);
    while (!out->empty() && out->back() == '\n') out->pop_back();
    return pclose(pipe) == 0;
}

// The thread uses this object, which must outlive it, and the caller has to join it.
std::thread PrivateServer::restartOnceWaiting(int sessions) {
    return std::thread([this, sessions] {
        // Only the program's own sessions count, and only while another session's lock holds them: a
        // worker of the server's own waiting on a table, or a session still starting, is no desk's read.
        const std::string waiting =
            "select count(*) from pg_stat_activity where wait_event_type = 'Lock' and "
            "backend_type = 'client backend' and datname = current_database() and "
            "cardinality(pg_blocking_pids(pid)) > 0";
        bool seen = false;
        std::string n;
        // 2400 rounds with pauses of 25 ms make at least 60 s. The count must match exactly, and
        // the asking session is not in it, as no lock blocks it. When the time runs out the test
        // fails, yet the restart still follows.
        for (int i = 0; i < 2400 && !seen; ++i) {
            seen = admin(waiting, &n) && n == std::to_string(sessions);
            if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        EXPECT_TRUE(seen) << sessions << " sessions never waited together for a lock (last seen: " << n
                          << ")";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::string problem;
        EXPECT_TRUE(restart(problem)) << problem;
    });
}

// `why` is written only when the answer is null.
PrivateServer* privateServer(std::string& why) {
    if (kit().started) return &kit().server;
    why = kit().problem;
    return nullptr;
}

}  // namespace vt::test
