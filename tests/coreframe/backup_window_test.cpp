// The backup window w_backup with its bases, the process runner and the file dialogs of n_fileprop.
#include <QThread>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "clerk_keys.h"
#include "db_maintenance.h"
#include "n_fileprop.h"
#include "nvo_process.h"
#include "text/details.h"
#include "users_support.h"
#include "w_backup.h"

namespace users_test {
namespace {

class BackupWindowTest : public Fixture {
  protected:
    std::string path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }
    vt::Value bauck(const char* column) {
        db().rollback();
        vt::Value v;
        db().selectInto(std::string("select ") + column + " from sys_item where item_id = 'bauck'", {}, {&v});
        db().rollback();
        return v;
    }
};

TEST_F(BackupWindowTest, BacksUpIntoADatedFolderAndRecordsItAlone) {
    // Work another window left uncommitted on sqlca is neither committed nor thrown away by the backup
    // window: sqlca still holds it afterwards, a second workstation does not see it.
    leavePendingWork();
    inModal<w_backup>("w_backup", [&](w_backup& w) {
        EXPECT_TRUE(w.sle_3->text().empty());
        // A base folder whose parent is missing cannot be created.
        // The questions are asked at once; a box of one button waits for the other window's work to end.
        vt::test::typeOver(w.sle_1, path("no/such/base"));
        dialogs_->answerMessageBox(1);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().text, "目录" + path("no/such/base") + "不存,是否要创建?");
        vt::test::typeOver(w.sle_1, path("备份") + "/");
        dialogs_->answerMessageBox(1);  // create it
        dialogs_->answerMessageBox(1);  // success
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(w.st_1->text(), "备份完成...");
        const std::string dated = w.sle_1->text();
        EXPECT_EQ(dated.size(), path("备份").size() + 13);
        EXPECT_TRUE(std::filesystem::exists(dated + "/" + coreframe::backupFileName()));
        vt::Close(&w);
    });
    const size_t shown = shownCount();
    expectPendingWorkHeld("the backup window");
    // Told once that work ended, in their order.
    ASSERT_EQ(shownCount(), shown + 2);
    EXPECT_EQ(dialogs_->shown()[shown].text, "创建目录失败,请稍候再试!");
    EXPECT_EQ(lastShown().text, "数据库备份成功");
}

// The folder the window proposes lies in the program data folder: the first backup into it asks to create
// it and succeeds.
TEST_F(BackupWindowTest, TheFirstBackupIntoTheProposedFolderSucceeds) {
    inModal<w_backup>("w_backup", [&](w_backup& w) {
        const std::string base = w.sle_1->text();
        EXPECT_EQ(base, path("backup"));
        dialogs_->answerMessageBox(1);  // create it
        dialogs_->answerMessageBox(1);  // success
        vt::test::clickButton(w.cb_3);
        ASSERT_GE(shownCount(), 2u);
        EXPECT_EQ(dialogs_->shown()[shownCount() - 2].text, "目录" + base + "不存,是否要创建?");
        EXPECT_EQ(lastShown().text, "数据库备份成功");
        EXPECT_TRUE(std::filesystem::exists(w.sle_1->text() + "/" + coreframe::backupFileName()));
        EXPECT_EQ(bauck("memo").toString(), w.sle_1->text()) << "recorded and committed";
        vt::Close(&w);
    });
    // The next opening shows the last backup and proposes its file for the restore.
    inModal<w_backup>("w_backup", [&](w_backup& w) {
        EXPECT_EQ(w.sle_4->text(), bauck("memo").toString());
        EXPECT_FALSE(w.sle_3->text().empty());
        EXPECT_EQ(w.sle_2->text(), w.sle_4->text() + "/" + coreframe::backupFileName());
        vt::Close(&w);
    });
}

// The database file damaged while the program runs (its last page overwritten by another program): the
// backup the clerk starts makes no copy of it and tells the clerk that the file is damaged and what to
// do, as the start would; no backup is recorded.
TEST_F(BackupWindowTest, ADamagedDatabaseIsToldAndNotBackedUp) {
    if (onPostgres()) GTEST_SKIP() << "the pages of the embedded database's file";
    const std::string file = db().Database;
    // What the log holds goes into the file with the last connection.
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    ASSERT_EQ(db().disconnect(), 0) << db().SQLErrText;
    ASSERT_FALSE(std::filesystem::exists(file + "-wal"));
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    inModal<w_backup>("w_backup", [&](w_backup& w) {
        {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(0, std::ios::end);
            const long size = static_cast<long>(f.tellg());
            f.seekp(size - 4096);
            f << std::string(4096, static_cast<char>(0xA5));
        }
        vt::test::typeOver(w.sle_1, path("备份") + "/");
        dialogs_->answerMessageBox(1);  // create it
        dialogs_->answerMessageBox(1);  // the failure
        vt::test::clickButton(w.cb_3);
        const std::string told = vt::splitDetails(lastShown().text).first;
        EXPECT_EQ(told.rfind("备份失败!数据库文件已损坏: " + file + "\n系统没有改动它。", 0), 0u) << told;
        EXPECT_EQ(told.find("malformed"), std::string::npos) << told;
        EXPECT_NE(w.st_1->text(), "备份成功");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path("备份")))
            EXPECT_FALSE(entry.is_regular_file()) << "a backup file was left: " << entry.path();
        vt::Close(&w);
    });
    EXPECT_TRUE(bauck("memo").isNull() || bauck("memo").toString().empty());
}

// Work another window held on sqlca while the clerk paused, ended by the server's limit on a transaction
// left idle: the backup the clerk then starts tells why the work went, in Chinese, the server's words under
// the details only, and leaves that work failed for its own window, whose save is not reported done.
TEST_F(BackupWindowTest, ABackupAfterTheServerEndedTheHeldWorkTellsWhy) {
    if (!onPostgres()) GTEST_SKIP() << "the server's limit on a transaction left idle";
    ASSERT_EQ(db().disconnect(), 0) << db().SQLErrText;
    db().Database += "%20-cidle_in_transaction_session_timeout%3D300";
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    leavePendingWork();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the clerk pauses
    const std::string why =
        "与数据库服务器的连接已断开!未完成的操作停顿的时间超过了服务器的限制。正在进行的操作没有保存";
    dialogs_->answerMessageBox(1);  // the opening could not record its first day
    inModal<w_backup>("w_backup", [&](w_backup& w) {
        vt::test::typeOver(w.sle_1, path("备份") + "/");
        dialogs_->answerMessageBox(1);  // create it
        dialogs_->answerMessageBox(1);  // the failure
        vt::test::clickButton(w.cb_3);
        const auto [message, details] = vt::splitDetails(lastShown().text);
        EXPECT_EQ(message, "备份失败,请退出程序重试或者手工拷贝完成备份工作。");
        EXPECT_EQ(details.rfind(why, 0), 0u) << details;
        EXPECT_NE(details.find("idle-in-transaction timeout"), std::string::npos) << details;
        vt::Close(&w);
    });
    // The window that held the work saves it: told why it was not saved.
    EXPECT_EQ(db().commit(), -1);
    EXPECT_EQ(vt::splitDetails(db().SQLErrText).first.rfind(why, 0), 0u) << db().SQLErrText;
    pendingOnPurpose_ = false;
    EXPECT_EQ(committedCount("t_user where u_id = 'pending'"), 0);
}

// What the window shows: its side picture drawn (not one flat colour), and the invisible tab page of its
// base created.
TEST_F(BackupWindowTest, ItsPictureIsDrawnAndItsBasesTabPageIsThere) {
    inModal<w_backup>("w_backup", [&](w_backup& w) {
        vt::test::drain();
        const QImage img = w.p_1->widget()->grab().toImage();
        ASSERT_FALSE(img.isNull());
        std::set<QRgb> colours;
        for (int y = 0; y < img.height(); y += 4)
            for (int x = 0; x < img.width(); x += 4) colours.insert(img.pixel(x, y));
        EXPECT_GT(colours.size(), 10u);
        ASSERT_EQ(w.tab_1->pages().size(), 1u);
        EXPECT_EQ(w.tab_1->pages()[0], w.tabpage_1);
        EXPECT_EQ(w.tabpage_1->name(), "tabpage_1");
        EXPECT_FALSE(w.tabpage_1->visible());
        EXPECT_FALSE(w.tab_1->visible());
        screenshot(w);
        vt::Close(&w);
    });
}

// The base window's key event answers 1 for every key; the buttons keep Tab and Space all the same.
TEST_F(BackupWindowTest, ButtonsKeepTabAndSpace) {
    {
        bool closed = false;
        inModal<w_backup>("w_backup", [&](w_backup& w) {
            vt::Ref<w_backup> alive(&w);
            vt::test::activate(w);
            w.cb_1->setFocus();
            vt::test::pressTab();
            ASSERT_TRUE(w.cb_2->hasFocus()) << "Tab moves on from the button";
            vt::test::press(Qt::Key_Space);  // 取消(Esc) closes the window
            closed = !alive || !alive->isOpen();
            if (!closed) vt::Close(&w);
        });
        EXPECT_TRUE(closed);
    }
}

TEST(BackupDatedFolder, StripsOneTrailingSeparator) {
    EXPECT_EQ(w_backup::datedFolder("/data/backup", "202612181030"), "/data/backup/202612181030");
    EXPECT_EQ(w_backup::datedFolder("/data/backup/", "202612181030"), "/data/backup/202612181030");
    EXPECT_EQ(w_backup::datedFolder("D:\\", "202612181030"), "D:/202612181030");
}

TEST(NvoProcess, StartsWaitsRefusesASecondStartAndTerminates) {
    nvo_process p;
    EXPECT_FALSE(p.uf_createprocess("vantorel-no-such-program", false));
    EXPECT_EQ(p.il_processid, 0);
    EXPECT_FALSE(p.uf_isrunning());
    EXPECT_FALSE(p.uf_destroyprocess());
    ASSERT_TRUE(p.uf_createprocess("sleep 30", false));
    EXPECT_TRUE(p.uf_isrunning());
    unsigned long code = 0;
    EXPECT_TRUE(p.getexitcodeprocess(p.il_processid, code));
    EXPECT_EQ(code, nvo_process::kStillActive);
    EXPECT_FALSE(p.uf_createprocess("true", false));  // one process at a time
    // No time-out: a running process is given up at once, terminated when asked.
    p.ib_destroy_after_wait = true;
    EXPECT_EQ(p.uf_wait(), -1);
    EXPECT_EQ(p.il_processid, 0);
    ASSERT_TRUE(p.uf_createprocess("sh -c 'exit 3'", false));
    p.il_maxtime = 30;
    EXPECT_GE(p.uf_wait(), 0);
    EXPECT_FALSE(p.uf_isrunning());
    EXPECT_TRUE(p.uf_createprocess("true", false));  // the ended one is forgotten
    EXPECT_EQ(p.uf_findwindow("no window has this title"), 0u);
}

class FilePropTest : public vt::test::WindowFixture {};

TEST_F(FilePropTest, DialogsFillTheObjectAndBitOrCombines) {
    auto& dialogs = *dialogs_;
    n_fileprop f;
    f.filter = "表格\t*.xls\t全部\t*.*";
    dialogs.answerFileOpen("/data/a.db");
    ASSERT_TRUE(f.of_getfileopenname());
    EXPECT_EQ(f.pathname, "/data");
    EXPECT_EQ(f.filename, "a.db");
    EXPECT_EQ(f.filecount, 1);
    dialogs.answerFileOpen("");
    EXPECT_FALSE(f.of_getfileopenname());
    EXPECT_EQ(f.filecount, 0);
    EXPECT_EQ(f.pathname, "/data");  // kept from before
    dialogs.answerFileSave("/out/report");
    ASSERT_TRUE(f.of_savedialog());
    EXPECT_EQ(f.filename, "report.xls");
    dialogs.answerFileSave("/out/report.doc");
    ASSERT_TRUE(f.of_savedialog());
    EXPECT_EQ(f.filename, "report.doc");
    dialogs.answerFolder("");
    EXPECT_EQ(f.of_browseforfolder(nullptr, "选择文件夹"), "");
    struct Case {
        std::vector<long> in;
        long out;
    } cases[] = {{{1, 2}, 3}, {{1, 2, 4}, 7}, {{5, 5}, 5}, {{-1, 2}, 2}};
    for (const Case& c : cases) EXPECT_EQ(f.of_bitor(c.in), c.out);
    dialogs.answerMessageBox(1);
    EXPECT_EQ(f.of_bitor({8}), -1);
    EXPECT_EQ(vt::test::lastShown(dialogs).text, "这个函数需要2个值!");
}

}  // namespace
}  // namespace users_test
