// A PostgreSQL server of the test program's own, for the tests that restart a server or change its
// settings, which the shared test server must never see. Linking vt_testkit_private_server into a test
// program starts one before its first test when PostgreSQL is the back-end under test: a throw-away cluster
// in a temporary folder, on a free loopback port, made with the installed server's initdb and pg_ctl (as
// the postgres account when the tests run as root), with role "vantorel" owning database "vantorel". The
// test kit's VANTOREL_PG_URL then names it, so that DatabaseTest works on it as on the shared one. The
// cluster is stopped and removed when the program ends.
#pragma once

#include <string>
#include <thread>

namespace vt::test {

class PrivateServer {
  public:
    // The server stopped and started again (its sessions ended as an administrator's restart ends them);
    // false with `problem` filled when it does not come back.
    bool restart(std::string& problem);
    // The server stopped (its sessions ended) and, later, started again; false with `problem` filled when
    // it does not stop or does not come back.
    bool halt(std::string& problem);
    bool resume(std::string& problem);
    // Runs `sql` as the server's superuser on the test database; `out` takes what it prints (one line per
    // row, cells separated by '|'). False when it failed.
    bool admin(const std::string& sql, std::string* out = nullptr);
    // The same on another database of the server ("postgres" for what spans the server).
    bool adminOn(const std::string& database, const std::string& sql) { return admin_(database, sql); }
    // A thread that restarts the server once `sessions` of the test database wait for a lock, and have
    // waited long enough for their desks to have told the wait: a read the server ends before it waited
    // at all is read again on a new session instead, as after any lost connection.
    std::thread restartOnceWaiting(int sessions);
    // `table` (qualified by its schema) locked by a transaction prepared on the server, which outlives a
    // restart: a lock a session held would go with the restart, and a read the restart had not yet ended
    // could take it and be answered meanwhile. releaseHeld() rolls it back.
    bool holdThroughRestart(const std::string& table) {
        return admin("BEGIN; LOCK TABLE " + table +
                     " IN ACCESS EXCLUSIVE MODE; PREPARE TRANSACTION 'vt_held'");
    }
    bool releaseHeld() { return admin("ROLLBACK PREPARED 'vt_held'"); }
    const std::string& url() const { return url_; }

    // Used by the kit only.
    bool start(std::string& problem);
    void stop();

  private:
    bool run(const std::string& command) const;
    bool control(const std::string& action, std::string& problem);
    bool admin_(const std::string& database, const std::string& sql, std::string* out = nullptr);
    std::string bindir_, dir_, url_;
    int port_ = 0;
};

// The program's own server, null with `why` filled when there is none: the back-end under test is not
// PostgreSQL, or no server could be made here (no server binaries installed, initdb refused).
PrivateServer* privateServer(std::string& why);

}  // namespace vt::test
