// Start-up of the host program, driven in-process on Qt's offscreen platform in a temporary working
// directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "host.h"
#include "platform/platform.h"
#include "sql/transaction.h"

namespace fs = std::filesystem;

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "host_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A fresh, empty working directory that the program takes as its application folder.
class HostStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        application();
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("vantorel_host_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        vt::setApplicationFolder(dir_.string());
    }
    void TearDown() override {
        vt::sqlca().disconnect();
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    vt::HostStart start() {
        return vt::startHost([this](const std::string& text) { errors_.push_back(text); });
    }

    fs::path previous_, dir_;
    std::vector<std::string> errors_;
};

TEST_F(HostStartTest, FirstStartWritesIniCreatesDatabaseAndShowsFrame) {
    vt::HostStart s = start();
    ASSERT_TRUE(s.frame) << (errors_.empty() ? "" : errors_.front());
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(s.frame->windowTitle().toStdString(), "Vantorel");
    EXPECT_TRUE(s.frame->isVisible());

    ASSERT_TRUE(fs::exists(dir_ / "app.ini"));
    EXPECT_EQ(vt::ProfileString("app.ini", "Data Source", "Local DSN", "<missing>"), "vantorel.db");
    ASSERT_TRUE(fs::exists(dir_ / "vantorel.db"));
    int32_t rows = 0;
    EXPECT_EQ(vt::sqlca().selectInto("select count(*) from sysobjects", {}, {&rows}), 0);
    EXPECT_EQ(rows, 1);
    s.frame->close();
    vt::sqlca().disconnect();

    // The next start finds both files and opens the same database.
    vt::HostStart again = start();
    ASSERT_TRUE(again.frame) << (errors_.empty() ? "" : errors_.front());
    rows = 0;
    EXPECT_EQ(vt::sqlca().selectInto("select count(*) from sysobjects", {}, {&rows}), 0);
    EXPECT_EQ(rows, 1);
    again.frame->close();
}

TEST_F(HostStartTest, ConnectionFailureIsShownWithoutPasswordAndEndsTheProgram) {
    // Nothing listens on port 1 of the loopback address: the connection is refused at once.
    ASSERT_EQ(vt::SetProfileString("app.ini", "Data Source", "Local DSN",
                                   "postgresql://vantorel:Pw-9x7q@127.0.0.1:1/vantorel"),
              1);
    vt::HostStart s = start();
    EXPECT_FALSE(s.frame);
    EXPECT_NE(s.exitCode, 0);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("数据库连接失败"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("127.0.0.1"), std::string::npos) << errors_[0];
    EXPECT_EQ(errors_[0].find("Pw-9x7q"), std::string::npos) << errors_[0];
}

struct RedactCase {
    const char* name;
    const char* dsn;
    const char* shown;
};

void PrintTo(const RedactCase& c, std::ostream* os) {
    *os << c.name;
}

class RedactDsnTest : public ::testing::TestWithParam<RedactCase> {};

TEST_P(RedactDsnTest, HidesOnlyThePassword) {
    EXPECT_EQ(vt::redactDsn(GetParam().dsn), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedactDsnTest,
    ::testing::Values(
        RedactCase{"SqliteFile", "data/vantorel.db", "data/vantorel.db"},
        RedactCase{"NoPassword", "postgresql://vantorel@127.0.0.1:55432/db",
                   "postgresql://vantorel@127.0.0.1:55432/db"},
        RedactCase{"UserAndPassword", "postgresql://u:p@ss@host/db", "postgresql://u:***@host/db"},
        RedactCase{"PasswordParameter", "postgresql://host/db?user=u&PASSWORD=xyz&sslmode=disable",
                   "postgresql://host/db?user=u&PASSWORD=***&sslmode=disable"},
        RedactCase{"BothForms", "postgres://u:a1@host/db?password=b2",
                   "postgres://u:***@host/db?password=***"}),
    [](const ::testing::TestParamInfo<RedactCase>& info) { return std::string(info.param.name); });

}  // namespace
