// Backup, restore and data clearing through their windows on the back-end under test, and the drawn
// progress bar of the restore window.
#include <sys/stat.h>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "clerk_keys.h"
#include "db_maintenance.h"
#include "text/details.h"
#include "u_win_line.h"
#include "uo_progress.h"
#include "users_support.h"
#include "w_backup.h"
#include "w_data_backup_asa.h"
#include "w_data_dele_all.h"
#include "w_restore.h"
#include "window/busy.h"

namespace users_test {
namespace {

class BackupTest : public Fixture {
  protected:
    std::string path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }
    long accounts() { return committedCount("t_user"); }
    // The clerk backs up to `file` through 数据备份: "..." picks it, F5 asked and confirmed. Answers what the
    // last box said.
    std::string backUpByF5(const std::string& file) {
        std::string told;
        inModal<w_data_backup_asa>("w_data_backup_asa", [&](w_data_backup_asa& w) {
            dialogs_->answerFileSave(file);
            vt::test::clickButton(w.cb_4);
            dialogs_->answerMessageBox(1);
            vt::test::press(Qt::Key_F5);
            told = lastShown().text;
        });
        return told;
    }
    // The clerk restores `file` through 数据恢复: "..." picks it, F5 asked twice and confirmed. Answers what
    // the last box said.
    std::string restoreByF5(const std::string& file) {
        std::string told;
        inModal<w_data_w_restore_asa>("w_data_w_restore_asa", [&](w_data_w_restore_asa& w) {
            dialogs_->answerFileOpen(file);
            vt::test::clickButton(w.cb_4);
            dialogs_->answerMessageBox(1);  // yes, overwrite
            dialogs_->answerMessageBox(1);
            vt::test::press(Qt::Key_F5);
            told = lastShown().text;
        });
        return told;
    }
};

TEST_F(BackupTest, TheSimpleDialogsBackUpAndRestoreTheDatabase) {
    const long before = accounts();
    // Backup: the field is filled only through "...", then F5 backs up and says so.
    inModal<w_data_backup_asa>("w_data_backup_asa", [&](w_data_backup_asa& w) {
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().text, "请输入备份数据库名称!");
        dialogs_->answerFileSave(path("备份 一.bak"));
        vt::test::clickButton(w.cb_4);
        EXPECT_EQ(w.sle_filename->text(), path("备份 一.bak"));
        dialogs_->answerMessageBox(1);
        vt::test::press(Qt::Key_F5);
        EXPECT_EQ(lastShown().text, "数据库备份成功");
        screenshot(w);
    });
    ASSERT_TRUE(std::filesystem::exists(path("备份 一.bak")));

    exec("delete from t_user where u_id = 'temp'");
    ASSERT_EQ(db().commit(), 0);
    ASSERT_EQ(accounts(), before - 1);

    // Restore: a wrong file is refused with the data untouched; the backup brings the account back.
    std::ofstream(path("notes.bak")) << "no database";
    inModal<w_data_w_restore_asa>("w_data_w_restore_asa", [&](w_data_w_restore_asa& w) {
        dialogs_->answerFileOpen(path("notes.bak"));
        vt::test::clickButton(w.cb_4);
        dialogs_->answerMessageBox(1);  // yes, overwrite
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(vt::splitDetails(lastShown().text).first,
                  "所选文件不是本系统的数据库备份，未恢复任何数据。");
        EXPECT_EQ(accounts(), before - 1);
        dialogs_->answerFileOpen(path("备份 一.bak"));
        vt::test::clickButton(w.cb_4);
        dialogs_->answerMessageBox(2);  // no: nothing happens
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(accounts(), before - 1);
        dialogs_->answerMessageBox(1);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().text, "数据恢复完毕!");
        screenshot(w);
    });
    EXPECT_EQ(accounts(), before);
}

// Stands in for the host's progress window: notes the mouse pointer while the restore waits.
class w_message_probe : public vt::Window {
  public:
    static inline std::vector<bool> hourglass;
    w_message_probe() {
        setClassName("w_message");
        on("open", [](vt::Args&) {
            const QCursor* c = QApplication::overrideCursor();
            hourglass.push_back(c && c->shape() == Qt::WaitCursor);
        });
    }
};

// The restore shows the hourglass while it waits for the procedure, and the arrow again afterwards.
TEST_F(BackupTest, TheRestoreWindowShowsTheHourglassWhileItWaits) {
    ASSERT_TRUE(coreframe::backupNow(path("good.bak")));
    ASSERT_EQ(vt::setSetting({"hosts.ini", "系统设置", "备份文件", ""}, path("good.bak")), 1);
    vt::registerClass<w_message_probe>("w_message");
    w_message_probe::hourglass.clear();
    vt::Open("w_restore");
    auto* w = vt::openInstance<w_restore>("w_restore");
    ASSERT_NE(w, nullptr);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_3);
    EXPECT_EQ(w_message_probe::hourglass, std::vector<bool>{true});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w->cb_3->enabled()) << "the restore went through";
}

TEST_F(BackupTest, TheRestoreWindowCallsTheProcedureAndRunsItsBar) {
    ASSERT_TRUE(coreframe::backupNow(path("good.bak")));
    exec("delete from t_user where u_id = 'temp'");
    ASSERT_EQ(db().commit(), 0);
    const long after = accounts();

    vt::Open("w_restore");
    auto* w = vt::openInstance<w_restore>("w_restore");
    ASSERT_NE(w, nullptr);
    // No backup file named in hosts.ini: the procedure's error text is shown as it is; no run.
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_3);
    EXPECT_EQ(lastShown().title, "提示");
    EXPECT_EQ(lastShown().text,
              "没有指定要恢复的备份文件，未恢复任何数据。\r\n要恢复的备份文件在 hosts.ini "
              "的[系统设置]节“备份文件”中指定。");
    EXPECT_TRUE(w->cb_3->enabled());
    EXPECT_FALSE(db().AutoCommit);
    EXPECT_EQ(accounts(), after);

    ASSERT_EQ(vt::setSetting({"hosts.ini", "系统设置", "备份文件", ""}, path("good.bak")), 1);
    dialogs_->answerMessageBox(2);  // no
    vt::test::clickButton(w->cb_3);
    EXPECT_EQ(accounts(), after);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_3);
    EXPECT_EQ(accounts(), after + 1);
    EXPECT_FALSE(w->cb_3->enabled());
    EXPECT_FALSE(db().AutoCommit);  // the session's mode is back
    // The completion run: twenty ticks to 100%, the end announced once.
    for (int i = 1; i < 20; ++i) w->triggerEvent("timer");
    EXPECT_EQ(w->st_2->paintedText(), "95%");
    EXPECT_EQ(shownCount(), 4u);
    dialogs_->answerMessageBox(1);
    w->triggerEvent("timer");
    EXPECT_EQ(w->st_2->paintedText(), "100%");
    EXPECT_EQ(lastShown().text, "数据恢复完毕!");
    screenshot(*w);
}

// A backup an earlier build made, whose rounding triggers call a function of that build's connection
// (vt_scaled, gone since): restored, the database takes an amount at once, through this program and through
// any other SQLite program. A backup the upgrade cannot bring up (two rows of one month where this build
// keeps months unique) is refused before anything is replaced.
TEST_F(BackupTest, ARestoredOlderBackupIsBroughtUpBeforeAnythingWrites) {
    if (db().Database.rfind("postgres", 0) == 0) GTEST_SKIP() << "the rounding triggers are SQLite's";
    ASSERT_TRUE(coreframe::backupNow(path("old.bak")));
    ASSERT_TRUE(coreframe::backupNow(path("stale.bak")));
    // The sqlite3 shell: none of this program's functions, which is how the files are also used.
    auto shell = [](const std::string& file, const std::string& sql) {
        const std::string command = "sqlite3 '" + file + "' \"" + sql + "\" 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string said;
        if (!pipe) return std::string("cannot start the sqlite3 shell");
        for (char buf[256]; std::fgets(buf, sizeof buf, pipe);) said += buf;
        const int rc = ::pclose(pipe);
        return rc == 0 ? said : said + " (exit " + std::to_string(rc) + ")";
    };
    ASSERT_EQ(
        shell(path("old.bak"),
              "DROP TRIGGER [vt_scale_应收款表_insert]; CREATE TRIGGER [vt_scale_应收款表_insert] AFTER "
              "INSERT ON 应收款表 FOR EACH ROW WHEN vt_scaled(new.增加欠款, 2) <> new.增加欠款 BEGIN "
              "UPDATE 应收款表 SET 增加欠款 = vt_scaled(增加欠款, 2) WHERE rowid = new.rowid; END;"),
        "");
    ASSERT_NE(shell(path("old.bak"), "INSERT INTO 应收款表 (车牌号, 增加欠款) VALUES ('粤A1', 1.5);")
                  .find("no such function: vt_scaled"),
              std::string::npos)
        << "an earlier build's file";
    ASSERT_EQ(shell(path("stale.bak"),
                    "DROP INDEX ux_gudingkoukuan_month; INSERT INTO cheliang_gudingkoukuan "
                    "(id, niandu, yuefen) VALUES (1, 2026, 5), (2, 2026, 5);"),
              "");
    exec("delete from t_user where u_id = 'temp'");
    ASSERT_EQ(db().commit(), 0);
    const long after = accounts();

    vt::MaintenanceResult stale = coreframe::restoreNow(path("stale.bak"));
    EXPECT_EQ(stale.error, vt::MaintenanceError::Outdated) << stale.text;
    EXPECT_EQ(coreframe::restoreFailureText(stale).rfind(
                  "所选备份不能升级到本系统当前的数据库结构，未恢复任何数据。", 0),
              0u);
    EXPECT_EQ(accounts(), after) << "nothing replaced";

    vt::MaintenanceResult old = coreframe::restoreNow(path("old.bak"));
    ASSERT_TRUE(old) << old.text;
    EXPECT_EQ(accounts(), after + 1);
    exec("insert into 应收款表 (车牌号, 增加欠款) values ('粤A12345', 12.34)");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(shell(db().Database, "INSERT INTO 应收款表 (车牌号, 增加欠款) VALUES ('粤B1', 5.5);"), "");
    EXPECT_EQ(shell(db().Database, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%vt_scaled%';"),
              "0\n");
    EXPECT_EQ(shell(db().Database, "SELECT 增加欠款 FROM 应收款表 ORDER BY id;"), "12.34\n5.5\n");
    EXPECT_EQ(committedCount("应收款表"), 2);
}

// Every window whose backup or restore lets the clerk's input through: while the work runs, the close
// box, Esc, a script's Close and F5 (a second start) change nothing; the work's end is told once, in the
// window, which closes normally afterwards.
TEST_F(BackupTest, AWindowAtWorkNeitherClosesNorStartsAgainTheHiddenRestoreByItsClickedEvent) {
    ASSERT_TRUE(coreframe::backupNow(path("good.bak")));
    ASSERT_EQ(vt::setSetting({"hosts.ini", "系统设置", "备份文件", ""}, path("good.bak")), 1);
    struct Case {
        const char* window;
        const char* work;
        std::function<vt::CommandButton*(vt::Window&)> prepare;  // the clerk's answers; the button to click
        const char* told;  // the message that tells the end; none: the window's bar does
    } cases[] = {
        {"w_backup", "backup",
         [&](vt::Window& w) {
             dialogs_->answerMessageBox(1);  // create the folder
             dialogs_->answerMessageBox(1);
             return static_cast<w_backup&>(w).cb_3;
         },
         "数据库备份成功"},
        // The restore row lies below the window's lower edge, where no clerk reaches it: its key is
        // pressed by its clicked event.
        {"w_backup", "restore by the clicked event",
         [&](vt::Window& w) {
             auto& b = static_cast<w_backup&>(w);
             vt::test::typeOver(b.sle_2, path("good.bak"));
             for (int i = 0; i < 3; ++i) dialogs_->answerMessageBox(1);
             return b.cb_4;
         },
         "数据恢复完毕!"},
        {"w_data_backup_asa", "backup",
         [&](vt::Window& w) {
             auto& d = static_cast<w_data_backup_asa&>(w);
             dialogs_->answerFileSave(path("asa.bak"));
             vt::test::clickButton(d.cb_4);
             dialogs_->answerMessageBox(1);
             return d.cb_3;
         },
         "数据库备份成功"},
        {"w_data_w_restore_asa", "restore",
         [&](vt::Window& w) {
             auto& d = static_cast<w_data_w_restore_asa&>(w);
             dialogs_->answerFileOpen(path("good.bak"));
             vt::test::clickButton(d.cb_4);
             dialogs_->answerMessageBox(1);
             dialogs_->answerMessageBox(1);
             return d.cb_3;
         },
         "数据恢复完毕!"},
        {"w_restore", "restore",
         [&](vt::Window& w) {
             dialogs_->answerMessageBox(1);
             return static_cast<w_restore&>(w).cb_3;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.work);
        auto check = [&](vt::Window& w) {
            vt::Ref<vt::Window> alive(&w);
            vt::test::activate(w);
            vt::CommandButton* start = c.prepare(w);
            start->setFocus();
            int tried = 0;
            // The clerk's tries, from inside the work's first pump.
            QTimer::singleShot(0, [&] {
                ++tried;
                w.widget()->close();  // the close box
                EXPECT_EQ(vt::Close(&w), -1);
                if (!QApplication::focusWidget()) w.widget()->setFocus();  // the button went grey
                vt::test::press(Qt::Key_Escape);
                vt::test::press(Qt::Key_F5);
                EXPECT_TRUE(alive && alive->isOpen());
            });
            const size_t before = shownCount();
            if (std::string_view(c.work).ends_with("by the clicked event"))
                start->triggerEvent("clicked");
            else
                vt::test::clickButton(start);
            EXPECT_EQ(tried, 1) << "the work let events through";
            ASSERT_TRUE(alive && alive->isOpen());
            if (c.told) {
                EXPECT_EQ(lastShown().text, c.told);
            }
            EXPECT_GT(shownCount(), before);
            vt::test::drain();
            EXPECT_EQ(vt::Close(&w), 1) << "closes once the work is done";
        };
        const std::string_view name = c.window;
        if (name == "w_restore") {
            vt::Open("w_restore");
            auto* w = vt::openInstance<w_restore>("w_restore");
            ASSERT_NE(w, nullptr);
            check(*w);
        } else if (name == "w_backup") {
            inModal<w_backup>(c.window, check);
        } else if (name == "w_data_backup_asa") {
            inModal<w_data_backup_asa>(c.window, check);
        } else {
            inModal<w_data_w_restore_asa>(c.window, check);
        }
        EXPECT_FALSE(vt::isOpen(c.window));
    }
}

// The file dialogs of backup and restore keep their titles and filters; the restore dialogs begin with
// theirs (帐套恢复 lists the simple backup's files first).
TEST_F(BackupTest, TheFileDialogsKeepTheirTitlesAndFiltersTheHiddenOneByItsClickedEvent) {
    struct Case {
        const char* window;
        vt::ScriptedDialogService::Kind kind;
        const char* title;
        const char* filter;
    } cases[] = {
        {"w_data_backup_asa", vt::ScriptedDialogService::Kind::FileSave, "请输入备份文件名",
         "Backup Files (*.BAK),*.BAK"},
        {"w_data_w_restore_asa", vt::ScriptedDialogService::Kind::FileOpen, "选择要恢复的数据库文件",
         "Backup Files (*.BAK),*.BAK,"},
        {"w_backup", vt::ScriptedDialogService::Kind::FileOpen, "选择要恢复的数据库文件",
         "AnyWhere DB Files (*.DB),*.DB,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const std::string_view name = c.window;
        if (name == "w_backup") {
            // The restore row of 数据库备份 lies below the window's lower edge, where no clerk reaches it:
            // its "选择文件" is pressed by its clicked event.
            inModal<w_backup>(c.window, [&](w_backup& w) {
                dialogs_->answerFileOpen("");
                w.cb_5->triggerEvent("clicked");
            });
        } else if (name == "w_data_backup_asa") {
            inModal<w_data_backup_asa>(c.window, [&](w_data_backup_asa& w) {
                dialogs_->answerFileSave("");
                vt::test::clickButton(w.cb_4);
            });
        } else {
            inModal<w_data_w_restore_asa>(c.window, [&](w_data_w_restore_asa& w) {
                dialogs_->answerFileOpen("");
                vt::test::clickButton(w.cb_4);
            });
        }
        ASSERT_FALSE(dialogs_->shown().empty());
        const auto& shown = lastShown();
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(shown.title, c.title);
        if (c.kind == vt::ScriptedDialogService::Kind::FileSave)
            EXPECT_EQ(shown.text, c.filter);
        else
            EXPECT_EQ(shown.text.substr(0, std::strlen(c.filter)), c.filter);
    }
}

// Every restore dialog lists, after its own entry, the backups 数据库备份 writes into its dated folders (the
// database file, or the server database's dump): the clerk picks the backup from that list and it
// restores.
TEST_F(BackupTest, TheRestoreDialogsListTheBackupsOfTheBackupWindow) {
    const long before = accounts();
    std::filesystem::path written;
    inModal<w_backup>("w_backup", [&](w_backup& w) {
        vt::test::typeOver(w.sle_1, path("backup"));
        dialogs_->answerMessageBox(1);  // create it
        dialogs_->answerMessageBox(1);  // success
        vt::test::clickButton(w.cb_3);
        ASSERT_EQ(lastShown().text, "数据库备份成功");
        for (const auto& e : std::filesystem::directory_iterator(w.sle_1->text())) written = e.path();
        vt::Close(&w);
    });
    ASSERT_FALSE(written.empty());
    const QString name = QString::fromStdString(written.filename().string());
    ASSERT_TRUE(name.endsWith(onPostgres() ? ".dump" : ".db")) << name.toStdString();
    const QString otherBackEnds = QFileInfo(name).completeBaseName() + (onPostgres() ? ".db" : ".dump");
    // The entries "description,pattern,..." of the dialog last shown: its first is the dialog's own, its
    // second lists the backup written above and no file of the other back-end's backup.
    auto expectListed = [&](const QString& own) {
        const QStringList entries = QString::fromStdString(lastShown().text).split(',');
        ASSERT_GE(entries.size(), 4);
        EXPECT_EQ(entries[0] + "," + entries[1], own);
        EXPECT_TRUE(QDir::match(entries[3], name)) << entries[3].toStdString();
        EXPECT_FALSE(QDir::match(entries[3], otherBackEnds));
    };
    auto forget = [&] {
        exec("delete from t_user where u_id = 'temp'");
        ASSERT_EQ(db().commit(), 0);
        ASSERT_EQ(accounts(), before - 1);
    };

    forget();
    inModal<w_data_w_restore_asa>("w_data_w_restore_asa", [&](w_data_w_restore_asa& w) {
        dialogs_->answerFileOpen(written.string());
        vt::test::clickButton(w.cb_4);
        expectListed("Backup Files (*.BAK),*.BAK");
        dialogs_->answerMessageBox(1);  // yes, overwrite
        dialogs_->answerMessageBox(1);
        vt::test::press(Qt::Key_F5);
        EXPECT_EQ(lastShown().text, "数据恢复完毕!");
    });
    EXPECT_EQ(accounts(), before) << "帐套恢复";

    forget();
    inModal<w_backup>("w_backup", [&](w_backup& w) {
        // The restore row lies below the window's lower edge: its buttons are pressed by their events.
        dialogs_->answerFileOpen(written.string());
        w.cb_5->triggerEvent("clicked");
        expectListed("AnyWhere DB Files (*.DB),*.DB");
        EXPECT_EQ(w.sle_2->text(), written.string());
        for (int i = 0; i < 3; ++i) dialogs_->answerMessageBox(1);
        w.cb_4->triggerEvent("clicked");
        EXPECT_EQ(lastShown().text, "数据恢复完毕!");
        vt::Close(&w);
    });
    EXPECT_EQ(accounts(), before) << "数据库备份";
}

// Every file of the database in use (the database file, its -wal, -shm and -journal; by its name, through
// a link or by a second name, the -journal not there in WAL mode) is refused as the target of the backup
// the clerk names and as the source of every restore, before anything is written: the box says so, none
// of the files is replaced or made, and the work saved since the backup stays, for this workstation and
// for another one. A backup in place of the -wal had every other connection read the database as damaged;
// the database copied onto itself would bring back what its last checkpoint holds.
//   w_data_backup_asa     数据备份: "..." then F5
//   w_data_w_restore_asa  帐套恢复: "..." then "[F5]保存"
//   w_backup              数据库备份: the restore row's field typed, "开始恢复" (by its clicked event)
//   w_restore             数据恢复: hosts.ini names the file, "[F5]恢复" (the restore procedure)
TEST_F(BackupTest, TheDatabasesOwnFilesAreRefusedAsBackupTargetsAndRestoreSources) {
    if (onPostgres()) {
        // A server's database has no file here: its dump may take any name.
        EXPECT_EQ(backUpByF5(path("vantorel.db-wal")), "数据库备份成功");
        char head[5] = {};
        std::ifstream(path("vantorel.db-wal"), std::ios::binary).read(head, sizeof head);
        EXPECT_EQ(std::string(head, sizeof head), "PGDMP");
        return;
    }
    ASSERT_TRUE(coreframe::backupNow(path("good.bak")));
    // Saved after the backup: in the database's -wal, not yet in the file itself.
    exec("delete from t_user where u_id = 'temp'");
    ASSERT_EQ(db().commit(), 0);
    const long saved = accounts();
    const std::string file = db().Database;
    struct Own {
        std::string name;
        bool there;
        ino_t inode;
        uintmax_t links;
    };
    std::vector<Own> own;
    std::vector<std::string> names;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string name = file + suffix;
        const bool there = std::filesystem::exists(name);
        ASSERT_EQ(there, std::string(suffix) != "-journal") << name;
        names.push_back(name);
        names.push_back(path((std::string("link") + suffix).c_str()));
        std::filesystem::create_symlink(name, names.back());
        if (there) {
            names.push_back(path((std::string("second name") + suffix).c_str()));
            std::filesystem::create_hard_link(name, names.back());
        }
        struct stat st {};
        ASSERT_EQ(::stat(name.c_str(), &st) == 0, there);
        own.push_back({name, there, st.st_ino, there ? std::filesystem::hard_link_count(name) : 0});
    }
    const std::string backupRefused = "要备份的数据库文件与原文件相同，不需要备份。";
    const std::string restoreRefused = "要恢复的数据库文件与原文件相同，不需要恢复。";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(backUpByF5(name), backupRefused);
        EXPECT_FALSE(std::filesystem::exists(name + ".part"));
        EXPECT_EQ(restoreByF5(name), restoreRefused);
        EXPECT_EQ(accounts(), saved) << "帐套恢复";
        inModal<w_backup>("w_backup", [&](w_backup& w) {
            vt::test::typeOver(w.sle_2, name);
            for (int i = 0; i < 3; ++i) dialogs_->answerMessageBox(1);
            w.cb_4->triggerEvent("clicked");  // its restore row lies below the window's edge, as designed
            EXPECT_EQ(lastShown().text, restoreRefused);
        });
        EXPECT_EQ(accounts(), saved) << "数据库备份";
        ASSERT_EQ(vt::setSetting(coreframe::kRestoreFile, name), 1);
        vt::Open("w_restore");
        auto* w = vt::openInstance<w_restore>("w_restore");
        ASSERT_NE(w, nullptr);
        dialogs_->answerMessageBox(1);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w->cb_3);
        EXPECT_EQ(lastShown().text, restoreRefused);
        EXPECT_TRUE(w->cb_3->enabled()) << "no run of the bar";
        vt::Close(w);
        EXPECT_EQ(accounts(), saved) << "数据恢复";
    }
    // Every file is the one it was (none replaced, no second name added), the -journal still not there.
    for (const Own& o : own) {
        SCOPED_TRACE(o.name);
        struct stat now {};
        ASSERT_EQ(::stat(o.name.c_str(), &now) == 0, o.there);
        if (!o.there) continue;
        EXPECT_EQ(now.st_ino, o.inode);
        EXPECT_EQ(std::filesystem::hard_link_count(o.name), o.links);
    }
    // Another workstation reads the database whole, with what was saved since the backup and what is
    // saved now.
    exec("delete from t_user where u_id = 'barred'");
    ASSERT_EQ(db().commit(), 0);
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    long check = -1;
    ASSERT_EQ(other.selectInto("select count(*) from t_user", {}, {&check}), 0) << other.SQLErrText;
    EXPECT_EQ(check, saved - 1);
    other.disconnect();
    // The backup itself restores.
    EXPECT_EQ(restoreByF5(path("good.bak")), "数据恢复完毕!");
    EXPECT_EQ(accounts(), saved + 1);
}

// A backup or a restore after the server ended the idle session (its idle_session_timeout) connects again
// first, as a read does, and works at once.
TEST_F(BackupTest, ABackupAndARestoreAfterTheServerEndedTheIdleSessionWork) {
    if (db().Database.rfind("postgres", 0) != 0) GTEST_SKIP() << "the server's limit on idle sessions";
    const auto pause = [&] {
        exec("set idle_session_timeout = 300");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
        std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the clerk pauses
    };
    pause();
    EXPECT_EQ(backUpByF5(path("after a pause.bak")), "数据库备份成功");
    exec("delete from t_user where u_id = 'temp'");
    ASSERT_EQ(db().commit(), 0);
    const long after = accounts();
    pause();
    EXPECT_EQ(restoreByF5(path("after a pause.bak")), "数据恢复完毕!");
    EXPECT_EQ(accounts(), after + 1);
}

// A restore that another workstation's connection refuses says so: nothing was restored and, on the
// server, how many workstations are connected; the data stays as it was.
TEST_F(BackupTest, ARefusedRestoreSaysNothingWasRestoredAndWhoIsConnected) {
    ASSERT_TRUE(coreframe::backupNow(path("good.bak")));
    exec("delete from t_user where u_id = 'temp'");
    ASSERT_EQ(db().commit(), 0);
    const long before = accounts();
    vt::Transaction others[2];
    for (vt::Transaction& o : others) ASSERT_EQ(connectOther(o), 0) << o.SQLErrText;
    // The embedded database: another connection reading the file.
    auto cursor = others[0].declareCursor("select u_id from t_user");
    ASSERT_EQ(cursor->open(), 0) << others[0].SQLErrText;
    std::string id;
    ASSERT_EQ(cursor->fetch({&id}), 0);
    const bool server = db().Database.rfind("postgres", 0) == 0;
    inModal<w_data_w_restore_asa>("w_data_w_restore_asa", [&](w_data_w_restore_asa& w) {
        dialogs_->answerFileOpen(path("good.bak"));
        vt::test::clickButton(w.cb_4);
        dialogs_->answerMessageBox(1);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().text,
                  std::string(server ? "另有 2 个工作站连接着数据库" : "另有工作站正在使用数据库") +
                      "，未恢复任何数据。\r\n请通知所有用户退出Morvask后再恢复。");
        EXPECT_EQ(lastShown().buttons, vt::MsgButtons::OK);
    });
    EXPECT_EQ(accounts(), before);
    cursor->close();
    for (vt::Transaction& o : others) {
        o.rollback();
        o.disconnect();
    }
}

// A restore refused for what the backup is or for the disk tells the clerk in the system's words what
// happened and that nothing was restored; the engine's English words are under the details, never in the
// message itself. A damaged backup is told as damaged, not as another program's file.
TEST_F(BackupTest, ARefusedRestoreTellsWhyTheEnginesWordsUnderTheDetails) {
    ASSERT_TRUE(coreframe::backupNow(path("good.bak")));
    exec("delete from t_user where u_id = 'temp'");
    ASSERT_EQ(db().commit(), 0);
    const long before = accounts();
    std::ofstream(path("text.bak")) << "not a backup at all";
    const bool sqlite = db().Database.rfind("postgres", 0) != 0;
    if (sqlite) {
        // Pages near the start of the backup overwritten, past their headers.
        std::string bytes;
        {
            std::ifstream in(path("good.bak"), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_GT(bytes.size(), 5 * 4096u);
        for (size_t i = 4096 + 100; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
        std::ofstream(path("damaged.bak"), std::ios::binary) << bytes;
        std::ofstream(path("not a folder")) << "the temporary folder named by a file";
    }
    struct Case {
        const char* name;
        std::string file;
        std::string told;    // how the message begins
        bool details;        // with the engine's words under the details
        const char* tmpdir;  // the temporary folder the working copy goes to, when not the usual
    };
    std::vector<Case> cases = {
        {"another kind of file", path("text.bak"), "所选文件不是本系统的数据库备份，未恢复任何数据。", true,
         nullptr},
    };
    if (sqlite) {
        cases.push_back({"damaged", path("damaged.bak"), "所选备份文件已损坏", true, nullptr});
        cases.push_back({"no room for the working copy", path("good.bak"), "数据恢复失败，数据未作改动。",
                         true, "not a folder"});
    }
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string usual = tmpdir ? tmpdir : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tmpdir) setenv("TMPDIR", path(c.tmpdir).c_str(), 1);
        const std::string told = restoreByF5(c.file);
        if (c.tmpdir) tmpdir ? setenv("TMPDIR", usual.c_str(), 1) : unsetenv("TMPDIR");
        const auto [message, details] = vt::splitDetails(told);
        EXPECT_EQ(message.rfind(c.told, 0), 0u) << told;
        EXPECT_EQ(message.find_first_of("ABCDEFGHIJKLNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                  std::string::npos)
            << "English words in the message itself: " << told;
        EXPECT_EQ(!details.empty(), c.details) << told;
        EXPECT_EQ(accounts(), before) << "nothing restored";
    }
}

// While a SQLite restore runs, the progress window shows what it does and how far: the copy of the
// backup, its check and the pages written into the database, each by its own count, with a bar.
TEST_F(BackupTest, TheRestoreShowsItsCopyItsCheckAndThePagesWrittenWithABar) {
    if (db().Database.rfind("postgres", 0) == 0) GTEST_SKIP() << "PostgreSQL's tool tells no progress";
    ASSERT_TRUE(coreframe::backupNow(path("good.bak")));
    std::vector<std::pair<std::string, int>> shown;
    vt::setBusyWindow({[](const std::string&) {}, [] {},
                       [&](const std::string&, const std::string& doing, int permille) {
                           shown.emplace_back(doing, permille);
                       }});
    EXPECT_EQ(restoreByF5(path("good.bak")), "数据恢复完毕!");
    vt::setBusyWindow({});
    ASSERT_FALSE(shown.empty());
    int last = 0;
    for (const auto& [doing, permille] : shown) {
        EXPECT_EQ(doing.rfind("复制备份 ", 0), 0u) << doing;
        EXPECT_NE(doing.find("  检查备份 "), std::string::npos) << doing;
        EXPECT_NE(doing.find("  写入数据库 "), std::string::npos) << doing;
        EXPECT_GE(permille, last) << doing;
        EXPECT_LT(permille, 1000) << "full only once done";
        last = permille;
    }
}

// Esc closes both simple dialogs wherever the keyboard is: in the file field, on "...", on a button.
TEST_F(BackupTest, EscClosesTheSimpleDialogsFromEveryControl) {
    for (const char* name : {"w_data_backup_asa", "w_data_w_restore_asa"}) {
        for (const char* at : {"sle_filename", "cb_4", "cb_3"}) {
            SCOPED_TRACE(std::string(name) + " " + at);
            bool closed = false;
            auto esc = [&](w_data_file_dialog& w) {
                vt::Ref<vt::Window> alive(&w);
                vt::test::activate(w);
                vt::Control* c = std::string_view(at) == "sle_filename"
                                     ? static_cast<vt::Control*>(w.sle_filename)
                                 : std::string_view(at) == "cb_4" ? w.cb_4
                                                                  : w.cb_3;
                c->setFocus();
                ASSERT_TRUE(c->hasFocus());
                vt::test::pressEsc();
                closed = !alive || !alive->isOpen();
            };
            if (std::string_view(name) == "w_data_backup_asa")
                inModal<w_data_backup_asa>(name, esc);
            else
                inModal<w_data_w_restore_asa>(name, esc);
            EXPECT_TRUE(closed);
            EXPECT_EQ(shownCount(), 0u) << "nothing else happened";
        }
    }
}

TEST_F(BackupTest, ClearingDeletesNothingAndSaysSo) {
    const long before = accounts();
    for (const char* name : {"w_data_dele_all", "w_data_dele_all_asa"}) {
        auto check = [&](vt::Window& w, ClearingBoxes& boxes, vt::CommandButton* confirm) {
            boxes.cbx_kcs->setChecked(true);
            vt::test::clickButton(boxes.cbx_hp);
            EXPECT_FALSE(boxes.cbx_kcs->checked()) << name;
            EXPECT_FALSE(boxes.cbx_kcs->enabled()) << name;
            vt::test::clickButton(boxes.cbx_hp);
            EXPECT_TRUE(boxes.cbx_kcs->enabled()) << name;
            EXPECT_FALSE(boxes.cbx_kcs->checked()) << name;
            boxes.cbx_1->setChecked(true);
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(confirm);
            EXPECT_EQ(lastShown().text, "所选项目在本系统中没有数据，未清除任何数据。");
            EXPECT_TRUE(w.isOpen());
            screenshot(w);
        };
        if (std::string_view(name) == "w_data_dele_all")
            inModal<w_data_dele_all>(name, [&](w_data_dele_all& w) {
                check(w, w.boxes, w.cb_ok);
                // The separator under the band shows both its lines on screen: grey over white.
                vt::test::drain();
                const QImage shot = w.widget()->grab().toImage();
                QWidget* line = w.uo_2->widget();
                ASSERT_NE(line, nullptr);
                const QPoint top = line->mapTo(w.widget(), QPoint(line->width() / 2, 0));
                bool grey = false, whiteBelowGrey = false;
                for (int y = top.y(); y < top.y() + line->height() && y < shot.height(); ++y) {
                    const QRgb px = shot.pixel(top.x(), y);
                    if (px == qRgb(128, 128, 128)) grey = true;
                    if (grey && px == qRgb(255, 255, 255)) whiteBelowGrey = true;
                }
                EXPECT_TRUE(grey);
                EXPECT_TRUE(whiteBelowGrey);
            });
        else
            inModal<w_data_dele_all_asa>(name, [&](w_data_dele_all_asa& w) {
                check(w, w.boxes, w.cb_3);
                int inView = 0;
                for (vt::CheckBox* b : w.boxes.all) inView += b->x() >= 0;
                EXPECT_EQ(inView, 11);
            });
    }
    EXPECT_EQ(accounts(), before);
}

TEST(UoProgress, TextPositionAndFontTables) {
    uo_progress bar;
    EXPECT_EQ(bar.paintedText(), "0%");
    struct Case {
        const char* pos;
        const char* text;
    } cases[] = {{"1", "100%"},    {"0.456", "45%"},   {"0.999", "99%"},
                 {"-0.2", "-20%"}, {"-0.205", "-21%"}, {"1.5", "150%"}};
    for (const Case& c : cases) {
        bar.of_setpos(*vt::Decimal::parse(c.pos));
        EXPECT_EQ(bar.paintedText(), c.text) << c.pos;
    }
    bar.of_setpos(*vt::Decimal::parse("0.456"));
    EXPECT_EQ(bar.boundary(1000), 456);
    // Forward steps under half a point are not stored; backward and equal ones are.
    bar.of_setpos(*vt::Decimal::parse("0.10"));
    EXPECT_EQ(bar.of_setpos(*vt::Decimal::parse("0.104")), *vt::Decimal::parse("0.10"));
    EXPECT_EQ(bar.of_getpos(), *vt::Decimal::parse("0.10"));
    bar.of_setpos(*vt::Decimal::parse("0.105"));
    EXPECT_EQ(bar.of_getpos(), *vt::Decimal::parse("0.105"));
    bar.of_setpos(*vt::Decimal::parse("0.5"));
    bar.of_setpos(*vt::Decimal::parse("0.499"));
    EXPECT_EQ(bar.of_getpos(), *vt::Decimal::parse("0.499"));
    bar.of_setshowtext("备份中");
    EXPECT_EQ(bar.paintedText(), "备份中");
    // Sizes outside the table paint at 9 points; faces outside the table as "System".
    EXPECT_EQ(bar.of_settextsize(13), 9);
    EXPECT_EQ(bar.of_gettextsize(), 9);
    bar.of_settextsize(14);
    EXPECT_EQ(bar.font().lfheight, -19);
    EXPECT_EQ(bar.of_setfamily("Tahoma"), "宋体");
    EXPECT_EQ(bar.font().lfcharset, 0);
    EXPECT_EQ(bar.of_getfamily(), "System");
    bar.of_setfamily("Arial");
    EXPECT_EQ(bar.font().lfpitchandfamily, 34);
    EXPECT_FALSE(bar.of_setstrikeout(true));
    EXPECT_TRUE(bar.of_isstrikeout());
}

}  // namespace
}  // namespace users_test
