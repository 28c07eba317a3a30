// A test process that dies holding its PostgreSQL schema (a crash, a kill) leaves the schema behind, and
// the schema of the rows its laid schema started with: the next test process drops both as it starts, and
// keeps every schema still in use, those of a process that runs and those whose lock a session holds.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "testkit.h"

namespace {

constexpr const char* kChildEnv = "VANTOREL_TEST_CHILD_HOLDING_SCHEMA";
constexpr long kSchemaLockClass = 0x5654544B;

std::string schemaOf(pid_t pid) {
    return "vt_test_" + std::to_string(pid);
}

// The child's schema: a table with a row, which the kit keeps a copy of in the schema "<own>_laid".
long layLeftBehind(vt::Transaction& tx) {
    for (const char* sql : {"create table left_behind (id integer)", "insert into left_behind values (1)"})
        if (const long rc = tx.execute(sql); rc != 0) return rc;
    return tx.commit();
}

class LeftSchemas : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!onPostgres()) GTEST_SKIP() << "SQLite test files go with their temporary folder";
        admin_.Database = vt::test::postgresUrl();
        admin_.AutoCommit = true;
        ASSERT_EQ(admin_.connect(), 0) << admin_.SQLErrText;
    }
    void TearDown() override {
        if (admin_.connected()) admin_.disconnect();
        DatabaseTest::TearDown();
    }
    vt::test::SchemaLayer schemaLayer() const override {
        return std::getenv(kChildEnv) ? &layLeftBehind : nullptr;
    }

    // Starts this program as a test process that lays a table with a row in its schema, then waits for the
    // end of its standard input and is killed, as a crashed run ends. `before` runs once the process is
    // known and before it starts. Answers its process, its input's end in `input`.
    pid_t startChild(int& input, const std::function<void(pid_t)>& before = {}) {
        int go[2], in[2];
        if (pipe(go) != 0 || pipe(in) != 0) return -1;
        const pid_t pid = fork();
        if (pid == 0) {
            char c;
            close(go[1]);
            close(in[1]);
            if (read(go[0], &c, 1) != 1) _exit(126);
            dup2(in[0], 0);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            setenv(kChildEnv, "1", 1);
            execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=LeftSchemas.RunAsTheChildOfTheOthers",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(go[0]);
        close(in[0]);
        if (before) before(pid);
        const char c = 'g';
        EXPECT_EQ(write(go[1], &c, 1), 1);
        close(go[1]);
        input = in[1];
        return pid;
    }
    // Whether the schema `name` holds the child's table, waiting for it up to 30 s.
    bool holdsTable(const std::string& name, bool wait) {
        for (int i = 0; i < (wait ? 300 : 1); ++i) {
            int64_t n = 0;
            admin_.selectInto(
                "select count(*) from pg_tables where schemaname = :s and tablename = 'left_behind'",
                {vt::Value(name)}, {&n});
            if (n == 1) return true;
            if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    bool exists(const std::string& name) {
        int64_t n = 0;
        admin_.selectInto("select count(*) from pg_namespace where nspname = :s", {vt::Value(name)}, {&n});
        return n == 1;
    }
    // Whether the schema `name` of a process that died is dropped by a test process starting as `own`. The
    // server ends the dead process's session, and lets go of its lock, a moment after the process died:
    // up to 10 s.
    bool droppedOnceItsSessionEnded(const std::string& own, const std::string& name) {
        for (int i = 0; i < 100; ++i) {
            vt::test::dropLeftSchemas(admin_, own);
            if (!exists(name)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Ends the child whose input is `input` and waits for it.
    static void end(pid_t pid, int input) {
        close(input);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
    }

    vt::Transaction admin_;
};

// The child of the tests below; skipped when run on its own.
TEST_F(LeftSchemas, RunAsTheChildOfTheOthers) {
    if (!std::getenv(kChildEnv)) GTEST_SKIP() << "the child process of the tests below";
    char c;
    while (read(0, &c, 1) > 0) {
    }
    raise(SIGKILL);
}

TEST_F(LeftSchemas, TheSchemaOfAProcessThatDiedIsDroppedOnceNoSessionHoldsItsLock) {
    const std::string own = schemaOf(getpid());
    vt::Transaction holder;
    holder.Database = vt::test::postgresUrl();
    holder.AutoCommit = true;
    ASSERT_EQ(holder.connect(), 0) << holder.SQLErrText;
    const auto lockQuery = [](const char* call) {
        return std::string("select case when ") + call + "(" + std::to_string(kSchemaLockClass) +
               ", hashtext(:s)) then 1 else 0 end";
    };
    int input = -1;
    std::string dead;
    // Another session holds the lock of the child's schema from before the child starts, as a test
    // process on another machine holds its own.
    const pid_t pid = startChild(input, [&](pid_t child) {
        dead = schemaOf(child);
        int64_t got = 0;
        ASSERT_EQ(holder.selectInto(lockQuery("pg_try_advisory_lock"), {vt::Value(dead)}, {&got}), 0)
            << holder.SQLErrText;
        ASSERT_EQ(got, 1);
    });
    ASSERT_GT(pid, 0);
    const std::string laid = dead + "_laid";
    ASSERT_TRUE(holdsTable(laid, true)) << "the child kept no laid rows in " << laid;
    end(pid, input);
    ASSERT_TRUE(exists(dead)) << "the killed child's schema went with it";

    EXPECT_TRUE(vt::test::dropLeftSchemas(admin_, own).empty());
    EXPECT_TRUE(holdsTable(dead, false)) << "dropped while a session held its lock";
    EXPECT_TRUE(holdsTable(laid, false)) << "its laid rows dropped while a session held its lock";
    int64_t released = 0;
    ASSERT_EQ(holder.selectInto(lockQuery("pg_advisory_unlock"), {vt::Value(dead)}, {&released}), 0);
    EXPECT_TRUE(droppedOnceItsSessionEnded(own, dead)) << dead << " was left behind";
    EXPECT_TRUE(droppedOnceItsSessionEnded(own, laid)) << laid << " was left behind";
    EXPECT_TRUE(exists(own)) << "the caller's own schema was dropped";
}

TEST_F(LeftSchemas, TheSchemaOfAProcessThatRunsIsKeptUntilItDies) {
    const std::string own = schemaOf(getpid());
    int input = -1;
    const pid_t pid = startChild(input);
    ASSERT_GT(pid, 0);
    const std::string child = schemaOf(pid), laid = child + "_laid";
    ASSERT_TRUE(holdsTable(laid, true)) << "the child kept no laid rows in " << laid;
    vt::test::dropLeftSchemas(admin_, own);
    EXPECT_TRUE(holdsTable(child, false)) << "the schema of a running test process was dropped";
    EXPECT_TRUE(holdsTable(laid, false)) << "the laid rows of a running test process were dropped";
    end(pid, input);
    EXPECT_TRUE(droppedOnceItsSessionEnded(own, child)) << child << " was left behind";
    EXPECT_TRUE(droppedOnceItsSessionEnded(own, laid)) << laid << " was left behind";
}

}  // namespace
