// The built program as a process of its own: started in an empty folder on Qt's offscreen platform, driven
// by the stand-in user of user_driver.cpp, and watched until it ends. A program whose windows are all
// gone but whose event loop still runs never ends, and the test says so after a minute.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool ended = false;
    int exitCode = -1;
    std::string messages;  // what the stand-in user read in message boxes, one "message: " line each
};

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vantorel_program_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts the program in `folder` with the stand-in user following `course`; `asUser` runs it under that
    // user id (the test must be root for it). Waits up to a minute for it to end.
    // `argument`, when given, is passed to the program (the desktop entry's "--user-data").
    Outcome run(const std::string& course, const fs::path& folder, uid_t asUser = 0,
                const char* argument = nullptr) {
        const fs::path log = dir_ / "driver.log";
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(120);
            FILE* err = std::fopen(log.c_str(), "w");
            if (!err) ::_exit(121);
            ::dup2(::fileno(err), 2);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("LD_PRELOAD", VANTOREL_USER_DRIVER, 1);
            ::setenv("VANTOREL_DRIVE", course.c_str(), 1);
            if (asUser != 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(asUser) != 0 || ::setuid(asUser) != 0)) {
                ::_exit(122);
            }
            ::execl(VANTOREL_PROGRAM, VANTOREL_PROGRAM, argument, static_cast<char*>(nullptr));
            ::_exit(123);
        }
        Outcome r;
        if (pid < 0) return r;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                r.ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!r.ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        } else if (WIFEXITED(status)) {
            r.exitCode = WEXITSTATUS(status);
        }
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        r.messages = text.str();
        return r;
    }

    fs::path dir_;
};

// Every way out from inside ends the process, with exit code 0.
TEST_F(ProgramTest, LeavingFromInsideEndsTheProcess) {
    for (const char* course : {"cancel", "escape", "menu-exit", "toolbar-exit"}) {
        SCOPED_TRACE(course);
        const fs::path folder = dir_ / course;
        fs::create_directories(folder);
        Outcome r = run(course, folder);
        EXPECT_TRUE(r.ended) << "the process still ran a minute later\n" << r.messages;
        EXPECT_EQ(r.exitCode, 0) << r.messages;
        EXPECT_EQ(r.messages.find("driver:"), std::string::npos) << r.messages;
    }
}

// The program on its default database, vantorel.db in its folder: each kind of file dialog shown on that
// folder and cancelled leaves the program's locks, so the sqlite3 shell writing beside it joins the same
// log, and the program's next save (the administrator's first password) is in the file after the program
// is killed.
TEST_F(ProgramTest, FileDialogsOnTheDatabasesFolderLoseNoSave) {
    Outcome r = run("dialogs-kill", dir_);
    EXPECT_TRUE(r.ended) << r.messages;
    std::vector<int> locks;
    for (size_t at = r.messages.find("locks: "); at != std::string::npos;
         at = r.messages.find("locks: ", at + 1))
        locks.push_back(std::stoi(r.messages.substr(at + 7)));
    ASSERT_EQ(locks.size(), 8u) << r.messages;  // before and after each dialog, after the shell, at the frame
    for (int held : locks) EXPECT_GT(held, 0) << r.messages;
    EXPECT_NE(r.messages.find("shell: 0"), std::string::npos) << r.messages;

    const std::string command =
        "sqlite3 '" + (dir_ / "vantorel.db").string() +
        "' \"select count(*) from shell_desk; select count(*) from t_user where u_id = "
        "'admin' and u_password like 'pbkdf2%';\" 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string seen;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) seen.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << seen;
    EXPECT_EQ(seen, "1\n1\n") << r.messages;
}

// Started from the desktop entry, the program keeps its files in a folder of its own under the user's data
// home, never in the folder it is started in (the home folder itself); from a shell, in that folder.
TEST_F(ProgramTest, FromTheDesktopEntryTheFilesGoUnderTheUsersDataHome) {
    const fs::path home = dir_ / "home";
    const fs::path dataHome = dir_ / "data";
    fs::create_directories(home);
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    Outcome r = run("cancel", home, 0, "--user-data");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(r.ended) << r.messages;
    EXPECT_TRUE(fs::exists(dataHome / "vantorel" / "app.ini")) << r.messages;
    EXPECT_TRUE(fs::exists(dataHome / "vantorel" / "vantorel.db"));
    EXPECT_TRUE(fs::is_empty(home)) << "nothing lands in the folder the desktop started it in";
    const fs::path shell = dir_ / "shell";
    fs::create_directories(shell);
    r = run("cancel", shell);
    EXPECT_TRUE(fs::exists(shell / "app.ini")) << r.messages;
}

// A database file that may be written, in a folder that may not: the start-up error says that the folder is
// the problem. Root may write anywhere, so root runs the program as "nobody".
TEST_F(ProgramTest, DatabaseInAFolderThatTakesNoNewFilesIsExplained) {
    const uid_t user = ::geteuid() == 0 ? 65534 : 0;
    const fs::path folder = dir_ / "data";
    fs::create_directories(folder);
    if (user != 0) {
        ASSERT_EQ(::chown(folder.c_str(), user, user), 0);
    }
    Outcome first = run("cancel", folder, user);  // lays the database and leaves
    ASSERT_TRUE(first.ended) << first.messages;
    ASSERT_TRUE(fs::exists(folder / "vantorel.db")) << first.messages;
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    Outcome second = run("", folder, user);
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(second.ended) << second.messages;
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(
        second.messages.find("message: 无法连接数据库!\n数据库文件所在的文件夹不可写入: " + folder.string()),
        std::string::npos)
        << second.messages;
    EXPECT_NE(second.messages.find("\"Local DSN\""), std::string::npos) << second.messages;
}

// A database file the program may not write, in a folder it may: the start says so, naming the file,
// instead of letting every save fail later.
TEST_F(ProgramTest, ReadOnlyDatabaseFileIsRefusedAtTheStart) {
    const uid_t user = ::geteuid() == 0 ? 65534 : 0;
    const fs::path folder = dir_ / "data";
    fs::create_directories(folder);
    if (user != 0) {
        ASSERT_EQ(::chown(folder.c_str(), user, user), 0);
    }
    Outcome first = run("cancel", folder, user);  // lays the database and leaves
    ASSERT_TRUE(first.ended) << first.messages;
    const fs::path file = folder / "vantorel.db";
    ASSERT_TRUE(fs::exists(file)) << first.messages;
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    Outcome second = run("", folder, user);
    EXPECT_TRUE(second.ended) << second.messages;
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.messages.find("message: 无法连接数据库!\n数据库文件是只读的: " + file.string()),
              std::string::npos)
        << second.messages;
}

// An empty file where app.ini names the database is not a new system, a folder there is no database, and
// a file that is no database (other bytes, a header overwritten) or a damaged one is told as such: the
// start refuses each, names it in Chinese with what to do, and leaves it as it is. A file that is no
// database is no fault of the setting: it is told to be restored, not looked for elsewhere; the engine's
// words are under the details only.
TEST_F(ProgramTest, AnEmptyFileAFolderOrADamagedFileWhereTheDatabaseShouldBeIsRefused) {
    const fs::path folder = dir_ / "data";
    fs::create_directories(folder);
    const fs::path file = folder / "vantorel.db";
    // A database the program laid, its first page (the table of its tables) overwritten past its header.
    Outcome laid = run("cancel", folder);
    ASSERT_TRUE(laid.ended) << laid.messages;
    std::string database;
    {
        std::ifstream in(file, std::ios::binary);
        database.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(database.size(), 4096u);
    std::string damaged = database;
    for (size_t i = 100; i < 4096; ++i) damaged[i] = static_cast<char>(0xA5);
    std::string header = database;
    for (size_t i = 0; i < 100; ++i) header[i] = static_cast<char>(0x5A);
    const std::string restore = "\n系统没有改动它。请把";
    enum class Kind { Empty, Folder, Text, Header, Damaged };
    struct Case {
        Kind kind;
        std::string told;
        bool setting;         // the setting is named to be checked
        const char* details;  // the engine's words, under the details; none: no details
    } cases[] = {
        {Kind::Empty, "数据库文件是空的(0 字节): " + file.string() + restore, false, nullptr},
        {Kind::Folder, "数据库文件的位置上是一个文件夹: " + file.string(), true,
         "unable to open database file"},
        {Kind::Text, "这个文件不是数据库(或已损坏得无法识别): " + file.string() + restore, false,
         "file is not a database"},
        {Kind::Header, "这个文件不是数据库(或已损坏得无法识别): " + file.string() + restore, false,
         "file is not a database"},
        {Kind::Damaged, "数据库文件已损坏: " + file.string() + restore, false, "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        fs::remove_all(file);
        for (const char* journal : {"-wal", "-shm"})
            fs::remove(folder / ("vantorel.db" + std::string(journal)));
        std::string bytes;
        if (c.kind == Kind::Folder) {
            fs::create_directory(file);
        } else {
            bytes = c.kind == Kind::Text      ? std::string("车辆登记表 1 2 3\n")
                    : c.kind == Kind::Header  ? header
                    : c.kind == Kind::Damaged ? damaged
                                              : "";
            std::ofstream(file, std::ios::binary) << bytes;
        }
        Outcome r = run("", folder);
        EXPECT_TRUE(r.ended) << r.messages;
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.messages.find("message: 无法连接数据库!\n" + c.told), std::string::npos) << r.messages;
        EXPECT_EQ(r.messages.find("\"Local DSN\"") != std::string::npos, c.setting) << r.messages;
        const size_t details = r.messages.find("\ndetails: ");
        if (c.details) {
            EXPECT_NE(details, std::string::npos) << r.messages;
            EXPECT_NE(r.messages.find(c.details, details), std::string::npos) << r.messages;
            EXPECT_EQ(r.messages.find(c.details), r.messages.find(c.details, details)) << "details only";
        } else {
            EXPECT_EQ(details, std::string::npos) << r.messages;
        }
        EXPECT_EQ(fs::is_directory(file), c.kind == Kind::Folder);
        if (c.kind != Kind::Folder) {
            std::ifstream in(file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << "left as it was";
        }
    }
}

}  // namespace
