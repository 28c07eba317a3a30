// The SQLite file as the rest of the process and other programs meet it: whatever else the process opens
// and closes of the database files (the file dialogs the program shows on their folder) leaves the
// connection's locks, so another program beside it writes into the same log and every save stays; a disk
// already full at the start is told as a full disk.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "held_locks.h"
#include "sql/error_text.h"
#include "sql/maintenance.h"
#include "sql/transaction.h"
#include "testkit.h"
#include "text/details.h"
#include "window/dialogs.h"

namespace vt {
namespace {

using test::locksHeldOn;

// Every write SQLite makes fails as on a full disk while one of these lives.
class FullDisk {
  public:
    FullDisk() : vfs_(sqlite3_vfs_find(nullptr)) {
        vfs_->xSetSystemCall(vfs_, "write", reinterpret_cast<sqlite3_syscall_ptr>(refuseWrite));
        vfs_->xSetSystemCall(vfs_, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(refusePwrite));
        vfs_->xSetSystemCall(vfs_, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(refusePwrite));
    }
    ~FullDisk() {
        for (const char* call : {"write", "pwrite", "pwrite64"}) vfs_->xSetSystemCall(vfs_, call, nullptr);
    }

  private:
    static ssize_t refuseWrite(int, const void*, size_t) {
        errno = ENOSPC;
        return -1;
    }
    static ssize_t refusePwrite(int, const void*, size_t, off_t) {
        errno = ENOSPC;
        return -1;
    }
    sqlite3_vfs* vfs_;
};

class SqliteFileTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (onPostgres()) GTEST_SKIP() << "the files of the embedded database only";
        file_ = db().Database;
        save("create table desk (id integer primary key, who varchar(20))");
    }

    void save(const std::string& sql) {
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    // The program saves row 1 and notes the locks it holds on the database and its -shm.
    void saveFirstAndNoteLocks() {
        save("insert into desk (id, who) values (1, 'program')");
        onDatabase_ = locksHeldOn(file_);
        onShm_ = locksHeldOn(file_ + "-shm");
        ASSERT_GT(onShm_, 0);
    }
    // The locks are still held (how many ranges the system lists for them depends on what the
    // connection last did).
    void expectLocksKept(const char* step) {
        if (onDatabase_ > 0) {
            EXPECT_GT(locksHeldOn(file_), 0) << step;
        }
        EXPECT_GT(locksHeldOn(file_ + "-shm"), 0) << step;
    }

    // The sqlite3 shell writes row 2 beside the program, the program saves row 3, and the shell reads all
    // three: the program and the shell write one file and one log, the locks kept throughout.
    void expectOneFileWithTheShell() {
        test::ShellAnswer wrote = test::sqliteShell(file_, "insert into desk (id, who) values (2, 'shell');");
        ASSERT_TRUE(wrote.ok) << wrote.out;
        expectLocksKept("after the shell wrote");
        save("insert into desk (id, who) values (3, 'program')");
        expectLocksKept("after the program saved again");
        test::ShellAnswer seen =
            test::sqliteShell(file_, "select group_concat(id) from (select id from desk order by id);");
        ASSERT_TRUE(seen.ok) << seen.out;
        EXPECT_EQ(seen.out, "1,2,3\n");
    }

    std::string file_;
    int onDatabase_ = 0, onShm_ = 0;
};

// A file dialog that lists the database's folder opens the database, its -wal and its -shm to read their
// type and closes them again. The connection keeps its locks all along, so the sqlite3 shell writing
// meanwhile joins the log the program writes, and the program's next save is in the file another program
// reads.
TEST_F(SqliteFileTest, ReadersOfTheFilesInTheProcessLeaveTheLocks) {
    saveFirstAndNoteLocks();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string path = file_ + suffix;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << path;
        char head[64];
        EXPECT_GE(::read(fd, head, sizeof head), 0) << path;
        ::close(fd);
    }
    expectLocksKept("after the files were opened and closed");
    expectOneFileWithTheShell();
}

// Each kind of file dialog the program shows (open, save, folder), on the database's folder until it has
// listed the files there, then cancelled: the locks stay all along, and what the program and the shell
// write afterwards is in the file another program reads.
TEST_F(SqliteFileTest, FileDialogsOnTheDatabasesFolderLeaveTheLocks) {
    saveFirstAndNoteLocks();
    const std::string folder = std::filesystem::path(file_).parent_path().string();
    QtDialogService shown;
    // Cancels the dialog once it had time to list the folder, checking the locks while it is open.
    auto cancelLater = [&](const char* kind) {
        QTimer::singleShot(1500, [&, kind] {
            expectLocksKept(kind);
            QWidget* dialog = QApplication::activeModalWidget();
            EXPECT_NE(dialog, nullptr) << kind;
            if (dialog) dialog->close();
        });
    };
    FileRequest open{
        .title = "打开", .extension = {}, .filter = {}, .directory = folder, .path = {}, .files = {}};
    cancelLater("with the open dialog shown");
    EXPECT_EQ(shown.fileOpen(open), 0);
    FileRequest saveAs{
        .title = "另存为", .extension = "xls", .filter = {}, .directory = folder, .path = {}, .files = {}};
    cancelLater("with the save dialog shown");
    EXPECT_EQ(shown.fileSave(saveAs), 0);
    std::string chosen = folder;
    cancelLater("with the folder dialog shown");
    EXPECT_EQ(shown.chooseFolder("选择文件夹", chosen), 0);
    expectLocksKept("after the dialogs were cancelled");
    expectOneFileWithTheShell();
}

// A disk already full when the program connects: growing the -shm of the database fails, which SQLite
// tells as an I/O error; the program tells it as a save that meets the full disk does.
TEST_F(SqliteFileTest, DiskFullAtConnectIsToldAsDiskFull) {
    ASSERT_EQ(db().disconnect(), 0) << db().SQLErrText;  // the -wal and -shm go with the last connection
    Transaction t;
    t.Database = file_;
    {
        FullDisk full;
        EXPECT_NE(t.connect(), 0);
    }
    EXPECT_EQ(t.SQLDBCode, 1105) << t.SQLErrText;
    EXPECT_EQ(splitDetails(t.SQLErrText).first, "磁盘已满,数据库无法写入!请腾出磁盘空间后重新操作。")
        << t.SQLErrText;
    EXPECT_NE(splitDetails(t.SQLErrText).second.find("cannot open the database file"), std::string::npos)
        << t.SQLErrText;
    ASSERT_EQ(t.connect(), 0) << t.SQLErrText;  // space again: it connects
    t.disconnect();
}

// The database file moved, deleted or replaced while the program runs, before a save or between its
// first write and its COMMIT: the save is refused, naming the path, and nothing is reported saved that
// the file does not hold. A file moved back takes the same save again. The program's process is killed
// afterwards (no close puts the log into the file): the database holds every save reported and nothing
// else.
TEST_F(SqliteFileTest, ASaveIntoAFileMovedAwayIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> act;
    } cases[] = {
        {"moved", [](const std::string& f) { std::filesystem::rename(f, f + ".moved"); }},
        {"deleted", [](const std::string& f) { std::filesystem::remove(f); }},
        {"replaced",
         [](const std::string& f) {
             std::filesystem::rename(f, f + ".moved");
             std::filesystem::copy_file(f + ".moved", f);
         }},
    };
    for (const Case& c : cases)
        for (const bool beforeCommit : {false, true}) {
            SCOPED_TRACE(std::string(c.what) +
                         (beforeCommit ? " between the write and its commit" : " before the save"));
            const std::string path = file_ + "." + c.what + (beforeCommit ? ".commit" : "") + ".db";
            const std::string told = path + ".told";
            const pid_t pid = ::fork();
            if (pid == 0) {
                Transaction tx;
                tx.Database = path;
                if (tx.connect() != 0) ::_exit(10);
                if (tx.execute("create table desk (id integer primary key, who varchar(20))") != 0 ||
                    tx.execute("insert into desk (id, who) values (1, 'before')") != 0 || tx.commit() != 0)
                    ::_exit(11);
                if (!beforeCommit) c.act(path);
                long rc = tx.execute("insert into desk (id, who) values (2, 'after')");
                if (beforeCommit) {
                    if (rc != 0) ::_exit(14);
                    c.act(path);
                    rc = tx.commit();
                }
                if (FILE* out = std::fopen(told.c_str(), "w")) {
                    std::fputs(tx.SQLErrText.c_str(), out);
                    std::fclose(out);
                }
                if (rc == 0 && (beforeCommit || tx.commit() == 0)) ::_exit(12);  // reported saved
                tx.rollback();
                if (std::string_view(c.what) == "moved") {
                    std::filesystem::rename(path + ".moved", path);
                    if (tx.execute("insert into desk (id, who) values (2, 'after')") != 0 || tx.commit() != 0)
                        ::_exit(13);
                }
                ::_exit(0);  // killed: nothing closes the database
            }
            ASSERT_GT(pid, 0);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0)
                << "12: the save was reported done; 13: refused with the file back; 14: the write refused";
            std::ifstream in(told);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NE(text.find("数据库文件 " + path + " 已被移动、改名或删除"), std::string::npos) << text;
            struct Cleanup {
                std::string path;
                ~Cleanup() {
                    std::error_code ec;
                    for (const char* s : {"", "-wal", "-shm", ".moved", ".told"})
                        std::filesystem::remove(path + s, ec);
                }
            } cleanup{path};
            if (std::string_view(c.what) != "moved") continue;
            Transaction back;
            back.Database = path;
            ASSERT_EQ(back.connect(), 0) << back.SQLErrText;
            std::string rows;
            ASSERT_EQ(back.query("select id from desk order by id", {}, nullptr,
                                 [&](const std::vector<Value>& r) {
                                     rows += r[0].toString() + ";";
                                     return true;
                                 }),
                      0)
                << back.SQLErrText;
            EXPECT_EQ(rows, "1;2;");
            back.disconnect();
        }
}

// Overwrites the pages of `file` from page `from` (counting from 1; 0: its last page) to its end in place,
// as another program writing over it or a failing disk does.
void overwritePages(const std::string& file, long from) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[18] = {};
    f.read(reinterpret_cast<char*>(header), sizeof header);
    const long page = header[16] * 256 + header[17] == 1 ? 65536 : header[16] * 256 + header[17];
    f.seekg(0, std::ios::end);
    const long size = static_cast<long>(f.tellg());
    if (from == 0) from = size / page;
    ASSERT_GE(size, from * page) << "the file has no page " << from;
    f.seekp((from - 1) * page);
    f << std::string(static_cast<size_t>(size - (from - 1) * page), static_cast<char>(0xA5));
    ASSERT_TRUE(f.good());
}

// A file damaged where the table of tables lies, with its header overwritten, or of other bytes: the connect
// answers the damaged kind by its code, told by the file's own words (the file, that the program left it as
// it is, what to do), the engine's words under the details only; the file is left as it was.
TEST_F(SqliteFileTest, AConnectToADamagedFileAnswersItsKindByCode) {
    save("create table ledger (id integer primary key, memo varchar(200))");
    ASSERT_EQ(db().disconnect(), 0) << db().SQLErrText;
    std::string database;
    {
        std::ifstream in(file_, std::ios::binary);
        database.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(database.size(), 4096u);
    std::string damaged = database, header = database;
    for (size_t i = 100; i < 4096; ++i) damaged[i] = static_cast<char>(0xA5);
    for (size_t i = 0; i < 100; ++i) header[i] = static_cast<char>(0x5A);
    struct Case {
        const char* what;
        std::string bytes;
        const char* told;
        const char* engine;
    } cases[] = {
        {"damaged", damaged, "数据库文件已损坏: ", "malformed"},
        {"its header overwritten", header, "这个文件不是数据库(或已损坏得无法识别): ", "not a database"},
        {"other bytes", std::string("车辆登记表 1 2 3\n"),
         "这个文件不是数据库(或已损坏得无法识别): ", "not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file_ + "-wal");
        std::filesystem::remove(file_ + "-shm");
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << c.bytes;
        Transaction t;
        t.Database = file_;
        EXPECT_EQ(t.connect(), -1);
        EXPECT_EQ(t.SQLDBCode, sql::kDamagedCode) << t.SQLErrText;
        const auto [message, details] = splitDetails(t.SQLErrText);
        EXPECT_EQ(message.rfind(c.told + file_ + "\n系统没有改动它。", 0), 0u) << t.SQLErrText;
        EXPECT_NE(details.find(c.engine), std::string::npos) << t.SQLErrText;
        std::ifstream in(file_, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes) << "left as it was";
    }
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << database;
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
}

// A database file damaged while the program runs (after its start and its login) is told where a statement
// meets the damage as the start tells a damaged file: the file, that the program left it as it is, and to
// copy the latest backup into its place, the engine's words under the details only. A read that meets it
// after its first rows fails whole, a save is not reported done, the backup makes no copy of the damaged
// pages (an earlier backup of its name stays), and the restore of a good backup puts the file right.
TEST_F(SqliteFileTest, DamageMetAfterTheStartIsToldAsTheStartTellsIt) {
    const std::string told =
        "数据库文件已损坏: " + file_ +
        "\n系统没有改动它。请把这个文件移到别处保存,再把最近的一份数据库备份(备份文件夹中的 " +
        std::filesystem::path(file_).filename().string() + ",或备份时所起名的文件)";
    const auto expectDamageTold = [&](const std::string& text) {
        const auto [message, details] = splitDetails(text);
        EXPECT_EQ(message.rfind(told, 0), 0u) << text;
        EXPECT_NE(details.find("malformed"), std::string::npos) << text;
        EXPECT_EQ(message.find("malformed"), std::string::npos) << text;
    };
    struct Case {
        const char* what;
        long from;  // the first page overwritten; the ledger's pages come last in the file
    } cases[] = {{"every page past the table of tables", 2}, {"the ledger's last page", 0}};
    save("create table ledger (id integer primary key, memo varchar(200))");
    for (int i = 1; i <= 100; ++i)
        ASSERT_EQ(db().execute("insert into ledger (id, memo) values (:i, :m)",
                               {Value(i), Value(std::string(180, 'x'))}),
                  0)
            << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    ASSERT_EQ(db().disconnect(), 0) << db().SQLErrText;  // the log goes into the file with it
    const std::string good = file_ + ".good";
    std::filesystem::copy_file(file_, good);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(good, file_, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
        overwritePages(file_, c.from);

        long n = 0;
        EXPECT_EQ(db().selectInto("select count(*) from ledger", {}, {&n}), -1);
        EXPECT_EQ(db().SQLDBCode, sql::kDamagedCode);
        expectDamageTold(db().SQLErrText);
        long rows = 0;
        EXPECT_EQ(db().query("select id, memo from ledger order by id", {}, nullptr,
                             [&](const std::vector<Value>&) { return ++rows, true; }),
                  -1)
            << rows << " rows read";
        expectDamageTold(db().SQLErrText);
        const long wrote = db().execute("update ledger set memo = 'y'");
        EXPECT_EQ(wrote, -1);
        expectDamageTold(db().SQLErrText);
        EXPECT_EQ(db().commit(), -1) << "the save is not reported done";
        expectDamageTold(db().SQLErrText);

        // An earlier backup of the same name stays as it is.
        const std::string target = file_ + ".backup";
        std::filesystem::copy_file(good, target, std::filesystem::copy_options::overwrite_existing);
        const MaintenanceResult backup = backupDatabase(db(), target);
        EXPECT_EQ(backup.error, MaintenanceError::Damaged) << backup.text;
        EXPECT_EQ(splitDetails(backup.text).first.rfind(told, 0), 0u) << backup.text;
        const auto bytes = [](const std::string& f) {
            std::ifstream in(f, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(bytes(target), bytes(good));
        EXPECT_FALSE(std::filesystem::exists(target + ".part"));
        std::filesystem::remove(target);
        // The restore of a good backup puts the damaged pages right.
        const MaintenanceResult restored = restoreDatabase(db(), good);
        EXPECT_TRUE(restored) << restored.text;
        EXPECT_EQ(db().selectInto("select count(*) from ledger", {}, {&n}), 0) << db().SQLErrText;
        EXPECT_EQ(n, 100);

        ASSERT_EQ(db().disconnect(), 0) << db().SQLErrText;
    }
    // Its header overwritten, the file is no database to the backup's own reading of it.
    std::filesystem::copy_file(good, file_, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    {
        std::fstream f(file_, std::ios::in | std::ios::out | std::ios::binary);
        f << std::string(100, static_cast<char>(0xA5));
    }
    const MaintenanceResult backup = backupDatabase(db(), file_ + ".backup");
    EXPECT_EQ(backup.error, MaintenanceError::Damaged) << backup.text;
    EXPECT_EQ(backup.text.rfind("这个文件不是数据库(或已损坏得无法识别): " + file_ + "\n系统没有改动它。", 0),
              0u)
        << backup.text;
    EXPECT_FALSE(std::filesystem::exists(file_ + ".backup"));
    std::filesystem::remove(good);
}

}  // namespace
}  // namespace vt
