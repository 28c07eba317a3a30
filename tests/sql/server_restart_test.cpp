// The server restarted while the desk's reads wait for a table another desk holds: each read that waited
// is told once that the connection is gone, at once and not after the wait limit, the reads that were done
// keep their rows, and nothing of the program is left inside a transaction. Runs on a server of the test
// program's own, which may be restarted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "private_server.h"
#include "sql/backend.h"
#include "sql/transaction.h"
#include "testkit.h"
#include "text/details.h"

namespace vt {
namespace {

class ServerRestart : public test::DatabaseTest {
  protected:
    void SetUp() override {
        std::string why;
        server_ = test::privateServer(why);
        if (!server_) GTEST_SKIP() << "no server of this program's own to restart: " << why;
        test::DatabaseTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_EQ(db().execute("create table t (k int not null primary key, v varchar(20))"), 0)
            << db().SQLErrText;
        ASSERT_EQ(db().execute("insert into t (k, v) values (1, 'a'), (2, 'b'), (3, 'c')"), 0)
            << db().SQLErrText;
        ASSERT_EQ(db().execute("create table u (k int not null primary key)"), 0) << db().SQLErrText;
        ASSERT_EQ(db().execute("insert into u (k) values (1), (2)"), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    void TearDown() override {
        setLockWaitLimit(saved_);
        if (server_) server_->releaseHeld();  // a test that failed while it held the table
        if (server_) test::DatabaseTest::TearDown();
    }

    test::PrivateServer* server_ = nullptr;
    std::chrono::milliseconds saved_ = lockWaitLimit();
};

struct Rows final : RowSink {
    long n = 0;
    bool row(std::span<const Cell>) override { return ++n, true; }
};

TEST_F(ServerRestart, AReadWaitingForALockIsToldOnceThatTheConnectionIsGone) {
    // Far longer than the test: a read told only at the limit fails it.
    setLockWaitLimit(std::chrono::milliseconds(60000));
    for (const char* how : {"a single read", "reads at once", "a list read as needed"}) {
        SCOPED_TRACE(how);
        const bool atOnce = how == std::string_view("reads at once");
        const bool asNeeded = how == std::string_view("a list read as needed");
        Transaction desk;
        ASSERT_EQ(connectOther(desk), 0) << desk.SQLErrText;
        std::string schema;
        ASSERT_EQ(desk.selectInto("select current_schema()", {}, {&schema}), 0) << desk.SQLErrText;
        ASSERT_TRUE(server_->holdThroughRestart(schema + ".t"));

        std::vector<std::pair<long, std::string>> told;  // the code and text of each read that waited
        Backend* own = desk.backend();
        long sent = 0;
        own->onSend = [&sent](const Backend::SentStatement&) { ++sent; };
        const auto started = std::chrono::steady_clock::now();
        if (atOnce) {
            // The board: two lists of the held table, two of another that read at once.
            std::vector<Rows> sinks(4);
            std::vector<Transaction::ReadAtOnce> reads(4);
            for (size_t i = 0; i < reads.size(); ++i)
                reads[i].sql = i % 2 == 0 ? "select k, v from t" : "select k from u",
                reads[i].sink = &sinks[i];
            std::thread restarter = server_->restartOnceWaiting(2);
            ASSERT_TRUE(desk.readAtOnce(reads));
            restarter.join();
            EXPECT_EQ(sent, 0) << "read again in turn on the desk's own connection";
            for (size_t i = 0; i < reads.size(); ++i) {
                desk.takeOutcome(reads[i]);
                if (i % 2 == 0) {
                    told.emplace_back(desk.SQLCode.value_or(-1) < 0 ? desk.SQLDBCode : 0, desk.SQLErrText);
                } else {
                    EXPECT_EQ(desk.SQLCode.value_or(-1), 0) << desk.SQLErrText;
                    EXPECT_EQ(sinks[i].n, 2) << "the other table's list shows its rows";
                }
            }
        } else if (asNeeded) {
            Rows rows;
            long code = 0;
            std::thread restarter = server_->restartOnceWaiting(1);
            std::unique_ptr<Transaction::OpenRead> read =
                desk.openRead("select k, v from t", {}, rows, 5, code);
            if (!read) code = desk.queryCells("select k, v from t", {}, rows);
            restarter.join();
            told.emplace_back(code < 0 ? desk.SQLDBCode : 0, desk.SQLErrText);
            EXPECT_EQ(sent, 0) << "read again on the desk's own connection";
        } else {
            Rows rows;
            std::thread restarter = server_->restartOnceWaiting(1);
            const long rc = desk.queryCells("select k, v from t", {}, rows);
            restarter.join();
            told.emplace_back(rc < 0 ? desk.SQLDBCode : 0, desk.SQLErrText);
            if (desk.backend() == own) {
                EXPECT_LE(sent, 1) << "read again";
            }
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(50))
            << "told only at the wait limit";
        ASSERT_TRUE(server_->releaseHeld());
        // The server's own words are kept for the details only; a read had nothing to save.
        for (const auto& [code, text] : told) {
            const std::string message = splitDetails(text).first;
            EXPECT_EQ(code, 10025) << text;
            EXPECT_EQ(message.rfind("与数据库服务器的连接已断开!", 0), 0u) << text;
            EXPECT_FALSE(
                std::any_of(message.begin(), message.end(),
                            [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }))
                << "the server's own words: " << text;
            EXPECT_EQ(message.find("没有保存"), std::string::npos) << text;
        }
        // Told once: nothing is left to tell at the end of the unit of work, and the desk reads on.
        EXPECT_FALSE(desk.unitOfWorkFailed());
        EXPECT_EQ(desk.commit(), 0) << desk.SQLErrText;
        EXPECT_EQ(test::connectionsWaitingInTransaction(), 0);
        long n = 0;
        EXPECT_EQ(desk.selectInto("select count(*) from t", {}, {&n}), 0) << desk.SQLErrText;
        EXPECT_EQ(n, 3);
        EXPECT_EQ(test::connectionsWaitingInTransaction(), 0);
        desk.disconnect();
        // sqlca lost its session with the restart too: the next read opens another.
        EXPECT_EQ(db().selectInto("select count(*) from u", {}, {&n}), 0) << db().SQLErrText;
    }
}

// The server down when the clerk reads (stopped for its restart), up again for the next read: the read is
// told once that the connection is gone, in Chinese, the server's and the driver's words kept for the
// details, and the next read reads on a new session.
TEST_F(ServerRestart, AReadWhileTheServerIsDownIsToldInChineseAndTheNextReadsOn) {
    struct Case {
        const char* what;
        bool atOnce;
    };
    for (const Case& c : {Case{"a single read", false}, Case{"reads at once", true}}) {
        SCOPED_TRACE(c.what);
        Transaction desk;
        ASSERT_EQ(connectOther(desk), 0) << desk.SQLErrText;
        long n = 0;
        ASSERT_EQ(desk.selectInto("select count(*) from t", {}, {&n}), 0) << desk.SQLErrText;
        std::string problem;
        ASSERT_TRUE(server_->halt(problem)) << problem;
        std::vector<std::string> told;
        if (c.atOnce) {
            std::vector<Rows> sinks(2);
            std::vector<Transaction::ReadAtOnce> reads(2);
            for (size_t i = 0; i < reads.size(); ++i)
                reads[i].sql = "select k from u", reads[i].sink = &sinks[i];
            ASSERT_TRUE(desk.readAtOnce(reads));
            for (const Transaction::ReadAtOnce& r : reads) {
                EXPECT_LT(r.code, 0);
                told.push_back(r.error);
            }
        } else {
            EXPECT_EQ(desk.selectInto("select count(*) from t", {}, {&n}), -1);
            told.push_back(desk.SQLErrText);
            EXPECT_EQ(desk.SQLDBCode, 10025);
        }
        ASSERT_TRUE(server_->resume(problem)) << problem;
        for (const std::string& text : told) {
            const std::string message = splitDetails(text).first;
            EXPECT_EQ(message.rfind("与数据库服务器的连接已断开!", 0), 0u) << text;
            EXPECT_FALSE(
                std::any_of(message.begin(), message.end(),
                            [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }))
                << "English in the box: " << text;
            EXPECT_EQ(message.find("没有保存"), std::string::npos) << "a read: " << text;
        }
        EXPECT_EQ(desk.rollback(), 0) << desk.SQLErrText;
        EXPECT_EQ(desk.selectInto("select count(*) from t", {}, {&n}), 0) << desk.SQLErrText;
        EXPECT_EQ(n, 3);
        EXPECT_EQ(test::connectionsWaitingInTransaction(), 0);
        desk.disconnect();
    }
}

}  // namespace
}  // namespace vt
