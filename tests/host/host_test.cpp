// The host program driven in-process on Qt's offscreen platform, in a temporary application folder with
// its own SQLite database: start-up, the log-in window, the frame with its menu, and the host's windows.
// Every message box is scripted; nothing waits for a person.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCursor>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwmodel/datastore.h"
#include "host.h"
#include "host_globals.h"
#include "host_services.h"
#include "login.h"
#include "m_main.h"
#include "password.h"
#include "platform/platform.h"
#include "platform/text_messages.h"
#include "print/print.h"
#include "sql/transaction.h"
#include "text/details.h"
#include "uo_toolbar.h"
#include "w_login.h"
#include "w_main.h"
#include "w_message.h"
#include "w_note_message.h"
#include "w_sms_main.h"
#include "window/busy.h"
#include "window/graphics.h"
#include "window/window.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using vt::ScriptedDialogService;

namespace {

QApplication& application() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Stand-ins for windows of other modules that the main menu opens by class name.
std::vector<std::string>& opened() {
    static std::vector<std::string> log;
    return log;
}

// Two record sheets of the frame.
class w_cheliang_feiyong_dengji : public vt::Window {
  public:
    w_cheliang_feiyong_dengji() {
        setClassName("w_cheliang_feiyong_dengji");
        setTitle("收费单据");
        on("open", [this](vt::Args&) { opened().push_back("w_cheliang_feiyong_dengji"); });
    }
};

class w_xs_ajgl : public vt::Window {
  public:
    w_xs_ajgl() {
        setClassName("w_xs_ajgl");
        setTitle("按揭管理");
    }
};

class w_qiankuan_add : public vt::Window {
  public:
    w_qiankuan_add() {
        setClassName("w_qiankuan_add");
        setWindowType(vt::WindowType::Popup);
        on("open", [](vt::Args&) { opened().push_back("w_qiankuan_add"); });
    }
};

class w_system_locked : public vt::Window {
  public:
    w_system_locked() {
        setClassName("w_system_locked");
        setWindowType(vt::WindowType::Popup);
        on("open", [this](vt::Args&) {
            vt::Window* frame = vt::FindWindowA("", vt::kFrameTitle);
            opened().push_back(std::string("w_system_locked, frame ") +
                               (frame && !frame->enabled() ? "disabled" : "enabled"));
        });
    }
};

// The splash window's contract with the host: it opens the log-in by name and closes. This stand-in
// does so at once instead of after its timer.
class w_splash : public vt::Window {
  public:
    w_splash() {
        setClassName("w_splash");
        setWindowType(vt::WindowType::Popup);
        on("open", [this](vt::Args&) {
            opened().push_back("w_splash");
            vt::Open("w_login");
            vt::Close(this);
        });
    }
};

// A pop-up without a title bar, as the splash is defined.
class w_untitled : public vt::Window {
  public:
    w_untitled() {
        setClassName("w_untitled");
        setWindowType(vt::WindowType::Popup);
        setTitleBar(false);
        setMaxBox(false);
    }
};

// A fresh, empty working directory that the program takes as its application folder.
class HostStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        application();
        vt::setPasswordIterations(1000);
        dialogs_ = &vt::test::scriptDialogs();
        opened().clear();
        // Each test starts with only the host's and the deliverables' classes, and the quick splash.
        vt::classes().clear();
        vt::registerClass<w_splash>("w_splash");
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("vantorel_host_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        vt::setApplicationFolder(dir_.string());
    }
    void TearDown() override {
        vt::closeAllWindows();
        drain();
        vt::test::endDialogs(*dialogs_);
        vt::sqlca().disconnect();
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    vt::HostStart start() {
        return vt::startHost([this](const std::string& text) { errors_.push_back(text); });
    }

    // Starts and returns the open log-in window.
    vt::w_login* startToLogin() {
        vt::HostStart s = start();
        EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
        auto* login = vt::openInstance<vt::w_login>("w_login");
        EXPECT_NE(s.first, nullptr);
        EXPECT_NE(login, nullptr);
        return login;
    }

    // Types the user, the password and, where the window asks for it, the password again over the log-in
    // boxes with keys, and presses OK.
    static void type(vt::w_login* login, const std::string& user, const std::string& password,
                     const std::string& confirm = {}) {
        vt::test::typeOver(login->sle_userid, user);
        vt::test::typeOver(login->sle_password, password);
        if (login->sle_confirm->visible()) vt::test::typeOver(login->sle_confirm, confirm);
        vt::test::clickButton(login->cb_ok);
        drain();
    }

    // Logs in as the administrator on a new database, choosing the password.
    vt::Window* loginAsNewAdmin(const std::string& password = "Adm-1") {
        vt::w_login* login = startToLogin();
        if (!login) return nullptr;
        dialogs_->answerMessageBox(1);  // "choose a password"
        type(login, "admin", "");
        type(login, "admin", password, password);
        return vt::openInstance("w_main");
    }

    std::vector<std::string> shownTexts() const {
        std::vector<std::string> out;
        for (const auto& s : dialogs_->shown()) out.push_back(s.text);
        return out;
    }

    fs::path previous_, dir_;
    std::vector<std::string> errors_;
    ScriptedDialogService* dialogs_ = nullptr;
};

TEST_F(HostStartTest, FirstStartWritesIniCreatesDatabaseAndOpensTheLogin) {
    vt::w_login* login = startToLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(vt::isOpen("w_main")) << "the frame waits for the log-in";
    ASSERT_TRUE(fs::exists(dir_ / "app.ini"));
    EXPECT_EQ(vt::ProfileString("app.ini", "Data Source", "Local DSN", "<missing>"), "vantorel.db");
    ASSERT_TRUE(fs::exists(dir_ / "vantorel.db"));
    int32_t users = 0;
    EXPECT_EQ(vt::sqlca().selectInto("select count(*) from t_user", {}, {&users}), 0);
    EXPECT_EQ(users, 3);

    // Globals that do not depend on the operator are there before the log-in.
    EXPECT_EQ(vt::globals().get("gs_tishi").toString(), "提示");
    EXPECT_EQ(vt::globals().get("is_报表标题").toString(), "Vantorel");
    EXPECT_EQ(vt::globals().get("gs_path").toString(), dir_.string());
    EXPECT_EQ(vt::globals().get("is_shoujicount").type(), vt::Type::Long);
    EXPECT_EQ(vt::globals().get("li_sr_tshu").type(), vt::Type::Decimal);
    EXPECT_EQ(str_sys.systemname, "Vantorel");
    EXPECT_EQ(str_sys.userid, "");
}

// A restore killed at work (SQLite) leaves its working copy, the whole books, in the temporary folder: the
// next start removes the copies of processes that are gone and keeps those of a process at work.
TEST_F(HostStartTest, AStartRemovesTheWorkingCopiesThatRestoresOfEndedProgramsLeft) {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const fs::path temp = fs::temp_directory_path();
    const std::string left = (temp / ("vantorel-restore-" + std::to_string(gone) + "-Killed.db")).string();
    const fs::path atWork = temp / ("vantorel-restore-" + std::to_string(::getpid()) + "-AtWork.db");
    for (const std::string& f : {left, left + "-wal", atWork.string()}) std::ofstream(f) << "the books";
    ASSERT_NE(startToLogin(), nullptr);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(left + "-wal"));
    EXPECT_TRUE(fs::exists(atWork));
    fs::remove(atWork);
}

// The company's name of the settings is the report title; a blank one gives the program's name, so that
// a printed list never lacks the title its layout leaves room for.
TEST_F(HostStartTest, TheReportTitleIsTheCompanysNameOrTheProgramsName) {
    ASSERT_EQ(vt::SetProfileString("app.ini", "System", "ReportTitle", "顺达运输"), 1);
    ASSERT_NE(startToLogin(), nullptr);
    EXPECT_EQ(vt::globals().get("is_报表标题").toString(), "顺达运输");
    EXPECT_EQ(str_sys.usercorp, "顺达运输");
    vt::closeAllWindows();
    drain();
    ASSERT_EQ(vt::SetProfileString("app.ini", "System", "ReportTitle", " "), 1);
    ASSERT_NE(startToLogin(), nullptr);
    EXPECT_EQ(vt::globals().get("is_报表标题").toString(), "Vantorel");
}

TEST_F(HostStartTest, SplashOpensFirstAndHandsOverToTheLogin) {
    vt::HostStart s = start();
    ASSERT_NE(s.first, nullptr);
    drain();
    EXPECT_EQ(opened(), (std::vector<std::string>{"w_splash"}));
    EXPECT_FALSE(vt::isOpen("w_splash"));
    EXPECT_TRUE(vt::isOpen("w_login"));
}

TEST_F(HostStartTest, FirstLoginChoosesAdministratorPasswordThenOpensTheFrame) {
    vt::w_login* login = startToLogin();
    ASSERT_NE(login, nullptr);
    dialogs_->answerMessageBox(1);
    type(login, "admin", "");
    EXPECT_TRUE(login->choosingPassword());
    EXPECT_TRUE(login->sle_confirm->visible());

    dialogs_->answerMessageBox(1);
    type(login, "admin", "Adm-1", "Adm-2");
    EXPECT_TRUE(vt::isOpen("w_login"));
    EXPECT_FALSE(vt::isOpen("w_main"));

    type(login, "admin", "Adm-1", "Adm-1");
    vt::Window* frame = vt::openInstance("w_main");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(vt::isOpen("w_login"));
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"首次登录,请为管理员设置密码(输入两次)!", "两次输入的密码不一致!"}));

    std::string stored;
    vt::sqlca().selectInto("select u_password from t_user where u_id = 'admin'", {}, {&stored});
    EXPECT_TRUE(vt::isPasswordHash(stored)) << stored;

    EXPECT_EQ(str_sys.userid, "admin");
    EXPECT_EQ(str_sys.username, "管理员");
    EXPECT_EQ(vt::globals().get("gs_userid").toString(), "admin");
    EXPECT_EQ(vt::globals().get("ls_czymc").toString(), "管理员");
    EXPECT_EQ(vt::globals().get("gs_yhkl").toString(), "") << "the typed password is not kept";
}

TEST_F(HostStartTest, FirstLoginTypedInAnotherCaseStoresThePasswordAndOpensTheFrame) {
    vt::w_login* login = startToLogin();
    ASSERT_NE(login, nullptr);
    dialogs_->answerMessageBox(1);
    type(login, "Admin", "");
    ASSERT_TRUE(login->choosingPassword());
    type(login, "Admin", "Adm-1", "Adm-1");
    EXPECT_NE(vt::openInstance("w_main"), nullptr);
    EXPECT_FALSE(vt::isOpen("w_login"));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"首次登录,请为管理员设置密码(输入两次)!"}));
    EXPECT_EQ(str_sys.userid, "admin");
}

TEST_F(HostStartTest, WrongPasswordUnknownUserAndBarredAccountStayAtTheLogin) {
    ASSERT_NE(loginAsNewAdmin("Adm-1"), nullptr);
    ASSERT_EQ(vt::sqlca().execute("insert into t_user (u_id, u_name, u_password, qx) values "
                                  "('wang', '王', :pw, '0')",
                                  {vt::Value(vt::hashPassword("Wang-1"))}),
              0);
    ASSERT_EQ(vt::sqlca().commit(), 0);
    vt::closeAllWindows();
    drain();
    vt::sqlca().disconnect();
    dialogs_->clear();

    vt::w_login* login = startToLogin();
    ASSERT_NE(login, nullptr);
    for (int i = 0; i < 4; ++i) dialogs_->answerMessageBox(1);
    type(login, "admin", "adm-1");
    type(login, "zhao", "Adm-1");
    type(login, "wang", "Wang-1");
    type(login, "", "x");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"用户名或密码错误!", "用户名或密码错误!",
                                                      "该用户已被禁止使用!", "请输入用户名!"}));
    EXPECT_TRUE(vt::isOpen("w_login"));
    EXPECT_FALSE(vt::isOpen("w_main"));
    EXPECT_EQ(login->sle_password->text(), "") << "the typed password is cleared after each check";

    type(login, "admin", "Adm-1");
    EXPECT_TRUE(vt::isOpen("w_main"));
}

TEST_F(HostStartTest, CancellingTheLoginOpensNothing) {
    vt::w_login* login = startToLogin();
    ASSERT_NE(login, nullptr);
    vt::test::clickButton(login->cb_cancel);
    drain();
    EXPECT_TRUE(vt::openWindows().empty());
}

TEST_F(HostStartTest, TipsWindowAskedForAtStartOutlivesTheLogin) {
    ASSERT_EQ(vt::SetProfileString("setup.ini", "user", "doyouknow", "1"), 1);
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    drain();
    EXPECT_FALSE(vt::isOpen("w_login"));
    vt::Window* tips = vt::openInstance("w_doyouknow");
    ASSERT_NE(tips, nullptr) << "it went with the log-in window";
    EXPECT_EQ(tips->title(), "每日一帖");
    EXPECT_TRUE(tips->widget()->isVisible());
}

TEST_F(HostStartTest, ReminderBoardAskedForAtStartOpensOverTheFrame) {
    ASSERT_EQ(vt::SetProfileString("setup.ini", "auto_message", "automessage", "1"), 1);
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    drain();
    auto* board = vt::openInstance<w_note_message>("w_note_message");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->parentWindow(), frame);
    EXPECT_TRUE(board->widget()->isVisible());
}

TEST_F(HostStartTest, TheFixedDuesAccrualRunsAfterTheLogInAndClosesWithTheFrame) {
    vt::w_login* login = startToLogin();
    ASSERT_NE(login, nullptr);
    // Switched on from the first of the month: the month of today is due at the log-in.
    vt::Transaction& tx = vt::sqlca();
    ASSERT_EQ(tx.execute("update sys_parameter set Param_int = 1 where Class_name in "
                         "('zidongkouchugudingfeiyong', 'zidongkouchugudingfeiyongriqi')"),
              0)
        << tx.SQLErrText;
    ASSERT_EQ(tx.commit(), 0);
    dialogs_->answerMessageBox(1);
    type(login, "admin", "");
    type(login, "admin", "Adm-1", "Adm-1");
    vt::Window* frame = vt::openInstance("w_main");
    ASSERT_NE(frame, nullptr);
    drain();
    vt::Window* accrual = vt::openInstance("w_koukuan_auto");
    ASSERT_NE(accrual, nullptr);
    EXPECT_FALSE(accrual->widget() && accrual->widget()->isVisible());
    const QDate today = QDate::currentDate();
    int32_t runs = 0;
    ASSERT_EQ(tx.selectInto("select count(*) from cheliang_gudingkoukuan where niandu = :y and yuefen = :m",
                            {vt::Value(today.year()), vt::Value(today.month())}, {&runs}),
              0)
        << tx.SQLErrText;
    tx.rollback();
    EXPECT_EQ(runs, 1);
    vt::Close(frame);
    drain();
    EXPECT_FALSE(vt::isOpen("w_koukuan_auto"));
}

// Message boxes show their standard buttons as a Chinese system does; the system's own texts stay.
TEST_F(HostStartTest, StandardButtonsSpeakChinese) {
    ASSERT_NE(startToLogin(), nullptr);
    QMessageBox box(QMessageBox::Question, "提示", "是否保存?",
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    std::vector<std::string> texts;
    for (auto b : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No}) {
        texts.push_back(box.button(b)->text().remove('&').toStdString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"确定", "取消", "是(Y)", "否(N)"}));
    EXPECT_EQ(box.text().toStdString(), "是否保存?");

    // A picker's calendar names its months and days in Chinese whatever the desktop's language (the
    // tests run under LANG=C).
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().language(), QLocale::Chinese);
    EXPECT_EQ(calendar.locale().monthName(8).toStdString(), "八月");
}

// The toolkit's own file dialog speaks Chinese: its labels, buttons and the columns of its list.
// The program's own file dialogs, whatever the desktop's language: the labels, buttons and columns, the
// kind of a folder, a file's size and its date.
TEST_F(HostStartTest, TheProgramsFileDialogsSpeakChinese) {
    ASSERT_NE(startToLogin(), nullptr);
    fs::create_directories(dir_ / "docs" / "备份");
    {
        QFile file(QString::fromStdString((dir_ / "docs" / "a.BAK").string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
    }
    const QString folder = QString::fromStdString((dir_ / "docs").string());
    const QString englishMonths = "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec";
    vt::QtDialogService service;
    vt::FileRequest backup;
    backup.title = "选择要恢复的数据库文件";
    backup.extension = "BAK";
    backup.filter = "Backup Files (*.BAK),*.BAK";
    backup.directory = folder.toStdString();
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        {"open", [&] { EXPECT_EQ(service.fileOpen(backup), 0); }},
        {"save", [&] { EXPECT_EQ(service.fileSave(backup), 0); }},
        {"folder",
         [&] {
             std::string path = folder.toStdString();
             EXPECT_EQ(service.chooseFolder("选择文件夹", path), 0);
         }},
    };
    for (const auto& [kind, open] : kinds) {
        SCOPED_TRACE(kind);
        QStringList texts;
        QStringList rows;
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* view = dialog->findChild<QTreeView*>();
            QAbstractItemModel* model = view ? view->model() : nullptr;
            const QModelIndex root = view ? view->rootIndex() : QModelIndex();
            const int wanted = std::string_view(kind) == "folder" ? 1 : 2;
            if ((!model || model->rowCount(root) < wanted) && waited.elapsed() < 5000) return;
            seen = true;
            for (QLabel* l : dialog->findChildren<QLabel*>()) texts << l->text();
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) texts << b->text();
            for (int c = 0; model && c < model->columnCount(root); ++c)
                texts << model->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; model && r < model->rowCount(root); ++r) {
                QStringList cells;
                for (int c = 0; c < model->columnCount(root); ++c)
                    cells << model->index(r, c, root).data().toString();
                rows << cells.join('|');
            }
            dialog->reject();
        });
        poll.start();
        open();
        poll.stop();
        ASSERT_TRUE(seen) << "no file dialog of the program's own was shown";
        const QString all = texts.join('|');
        for (const char* english :
             {"Look in", "File name", "Files of type", "Open", "Save", "Cancel", "Size", "Date Modified"})
            EXPECT_FALSE(all.contains(QLatin1String(english))) << english << " in " << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromUtf8("修改日期"))) << all.toStdString();
        const QString folderRow = rows.filter(QString::fromUtf8("备份|")).value(0);
        EXPECT_TRUE(folderRow.contains(QString::fromUtf8("文件夹"))) << folderRow.toStdString();
        for (const QString& row : rows) {
            EXPECT_FALSE(row.contains(QRegularExpression(englishMonths))) << row.toStdString();
            EXPECT_FALSE(row.contains(QLatin1String("bytes"))) << row.toStdString();
            EXPECT_FALSE(row.contains(QLatin1String("Folder"))) << row.toStdString();
        }
        if (std::string_view(kind) != "folder") {
            const QString fileRow = rows.filter(QLatin1String("a.BAK|")).value(0);
            EXPECT_TRUE(fileRow.contains(QLatin1String("4.88 KiB"))) << fileRow.toStdString();
            const QString day =
                QLocale(QLocale::Chinese, QLocale::China)
                    .toString(QFileInfo(folder + "/a.BAK").lastModified(), QLocale::ShortFormat);
            EXPECT_TRUE(fileRow.contains(day)) << fileRow.toStdString() << " wants " << day.toStdString();
        }
    }
}

TEST_F(HostStartTest, FrameHasTitleMenuAndStatusLine) {
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Vantorel");
    EXPECT_EQ(frame->windowType(), vt::WindowType::MDIHelp);
    // To look at it: VANTOREL_SCREENSHOT=/tmp/frame.png host_test --gtest_filter='*FrameHas*'
    if (QString path = qEnvironmentVariable("VANTOREL_SCREENSHOT"); !path.isEmpty()) {
        drain();
        EXPECT_TRUE(frame->widget()->grab().save(path));
    }
    vt::Menu* menu = frame->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->className(), "m_main");
    ASSERT_NE(menu->item("m_exit"), nullptr);
    ASSERT_NE(menu->item("m_cascade"), nullptr);
    // Every window of the menu is built now, so each has its item.
    EXPECT_NE(menu->item("m_guakao_dengji"), nullptr);
    EXPECT_NE(menu->item("m_qiankuan_add"), nullptr);
    for (const char* item : {"m_user_manage_qx", "m_rybm", "m_user_manage", "m_change_password",
                             "m_system_locked", "m_see_howdo"})
        EXPECT_NE(menu->item(item), nullptr) << item;
    EXPECT_TRUE(menu->item("m_loan")->visible());

    EXPECT_EQ(frame->microHelp(), "就绪");
    frame->setMicroHelp("退出本系统");
    EXPECT_EQ(frame->microHelp(), "退出本系统");

    EXPECT_EQ(vt::FindWindowA("", "Vantorel"), frame);
    EXPECT_EQ(vt::FindWindowA("w_main", "Vantorel"), frame);
    EXPECT_EQ(vt::FindWindowA("w_login", "Vantorel"), nullptr);
    EXPECT_EQ(vt::bringFrameToFront(), 1);

    menu->item("m_exit")->click();
    drain();
    EXPECT_FALSE(vt::isOpen("w_main"));
}

TEST_F(HostStartTest, MenuItemsOpenTheirWindowsByClassName) {
    vt::registerClass<w_cheliang_feiyong_dengji>("w_cheliang_feiyong_dengji");
    vt::registerClass<w_qiankuan_add>("w_qiankuan_add");
    vt::registerClass<w_system_locked>("w_system_locked");
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    opened().clear();
    vt::Menu* menu = frame->menu();
    ASSERT_NE(menu->item("m_feiyong_dengji"), nullptr);
    EXPECT_TRUE(menu->item("m_car")->visible());

    menu->item("m_feiyong_dengji")->click();
    ASSERT_EQ(frame->sheets().size(), 1u) << "a record sheet opens as a sheet of the frame";
    EXPECT_EQ(frame->activeSheet()->className(), "w_cheliang_feiyong_dengji");

    menu->item("m_qiankuan_add")->click();
    EXPECT_EQ(frame->sheets().size(), 1u) << "a dialog opens as its own window";
    EXPECT_TRUE(vt::isOpen("w_qiankuan_add"));

    menu->item("m_system_locked")->click();
    EXPECT_EQ(opened(), (std::vector<std::string>{"w_cheliang_feiyong_dengji", "w_qiankuan_add",
                                                  "w_system_locked, frame disabled"}));
}

// How a window stands, as the clerk sees it.
std::string kindOf(vt::Window* frame, vt::Window* w) {
    const std::vector<vt::Window*> sheets = frame->sheets();
    if (std::find(sheets.begin(), sheets.end(), w) != sheets.end()) return "sheet";
    QWidget* top = w->widget();
    if (!top->isWindow()) return "inside another window";
    if (top->isModal()) return "modal";
    if (top->parentWidget() == frame->widget() && w->owner() == frame) return "pop-up of the frame";
    if (!top->parentWidget() && !w->owner()) return "on its own";
    return "owned by another window";
}

// Where a window of its own lies on the desk: "" when wholly inside the part of the frame's work area (below
// its menu and toolbar, above its status bar) that is on the screen, else where it is.
std::string offTheDesk(vt::Window* frame, vt::Window* w) {
    QWidget* top = w->widget();
    if (!top->isWindow()) return {};
    QWidget* work = frame->mdiArea()->parentWidget();
    const QRect area =
        QRect(work->mapToGlobal(QPoint(0, 0)), work->size()).intersected(top->screen()->availableGeometry());
    const QRect at = top->frameGeometry();
    if (area.contains(at)) return {};
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    return text(at) + " outside " + text(area);
}

// offTheDesk once the window manager has framed the window (at once without one).
std::string offTheDeskWhenFramed(vt::Window* frame, vt::Window* w) {
    if (QTest::qWaitFor([&] { return offTheDesk(frame, w).empty(); }, 1000)) return {};
    return offTheDesk(frame, w) + " a second after it was shown";
}

std::string kindOfDefinition(const vt::MainMenuEntry& e) {
    std::unique_ptr<vt::Object> object = vt::classes().create(e.className);
    auto* w = dynamic_cast<vt::Window*>(object.get());
    if (!w) return "no window";
    switch (w->windowType()) {
        case vt::WindowType::Response:
            return "modal";
        case vt::WindowType::Popup:
            return "pop-up of the frame";
        case vt::WindowType::Main:
            return e.openAs == vt::OpenAs::Sheet ? "sheet" : "on its own";
        default:
            return "a kind the menu does not open";
    }
}

// Every item of the main menu, chosen on the frame's menu bar, opens its window in the kind the window's
// definition gives; chosen a second time, a window holding nothing typed opens afresh in its place.
// Each also opens inside the frame's work area on the screen.
TEST_F(HostStartTest, EveryMenuItemOpensItsWindowInItsOwnKindAndAfreshWhenChosenAgain) {
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    vt::Menu* menu = frame->menu();
    int checked = 0;
    for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
        if (e.lockFrame || !menu->item(std::string(e.item))) continue;
        SCOPED_TRACE(std::string(e.item) + " -> " + std::string(e.className));
        const std::string expected = kindOfDefinition(e);
        QAction* action = menu->item(std::string(e.item))->action();
        std::string seen = "not open";
        if (expected == "modal") {
            QTimer::singleShot(0, [&] {
                if (vt::Window* w = vt::openInstance(e.className)) {
                    seen = kindOf(frame, w);
                    EXPECT_EQ(offTheDeskWhenFramed(frame, w), "");
                    vt::Close(w);
                }
            });
            action->trigger();
            drain();
            EXPECT_EQ(seen, expected);
            EXPECT_FALSE(vt::isOpen(e.className)) << "the menu's call returned once the dialog closed";
            ++checked;
            continue;
        }
        action->trigger();
        drain();
        vt::Ref<vt::Window> first(vt::openInstance(e.className));
        ASSERT_TRUE(first.isValid());
        EXPECT_EQ(kindOf(frame, first.get()), expected);
        EXPECT_EQ(offTheDeskWhenFramed(frame, first.get()), "");
        if (first->holdsUserInput()) continue;
        action->trigger();
        drain();
        vt::Window* second = vt::openInstance(e.className);
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(first.isValid()) << "the window opened afresh in place of the one left untouched";
        EXPECT_EQ(kindOf(frame, second), expected);
        vt::Close(second);
        drain();
        ++checked;
    }
    EXPECT_GT(checked, 150);
    dialogs_ = &vt::test::scriptDialogs();
}

std::vector<std::string> windowMenu(vt::Window* frame);

// The main menu is a map of the work: a drop-down per task with its access key, submenus with theirs,
// every window's item once, the destructive items away from the exit; the daily jobs on the toolbar.
TEST_F(HostStartTest, MainMenuIsAMapByTaskWithTheDailyJobsOnTheToolbar) {
    vt::registerClass<w_cheliang_feiyong_dengji>("w_cheliang_feiyong_dengji");
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    vt::Menu* menu = frame->menu();
    std::vector<std::string> top;
    for (vt::MenuItem* g : menu->items())
        if (g->visible()) top.push_back(g->text());
    EXPECT_EQ(
        top, (std::vector<std::string>{"系统(&S)", "车辆登记(&C)", "收费收款(&F)", "服务费(&D)", "保险(&I)",
                                       "事故理赔(&A)", "借款按揭(&L)", "到期处理(&E)", "提醒(&T)", "报表(&R)",
                                       "基础数据(&B)", "窗口(&W)", "帮助(&H)"}));
    // Every drop-down and submenu has an access key, no drop-down is a wall, separators stand between items.
    std::function<void(vt::MenuItem*)> walk = [&](vt::MenuItem* m) {
        if (m->items().empty()) return;
        SCOPED_TRACE(m->name());
        if (m != menu) {
            EXPECT_NE(m->text().find("(&"), std::string::npos) << m->text();
            EXPECT_LE(m->items().size(), 20u);
        }
        EXPECT_NE(m->items().front()->text(), "-");
        EXPECT_NE(m->items().back()->text(), "-");
        for (vt::MenuItem* i : m->items()) walk(i);
    };
    walk(menu);
    int entries = 0;
    for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
        if (!vt::classes().contains(e.className)) continue;
        ++entries;
        EXPECT_NE(menu->item(std::string(e.item)), nullptr) << e.item;
    }
    EXPECT_GT(entries, 180);
    // The exit ends the system drop-down after a separator; the clearing of data sits in a submenu.
    const std::vector<vt::MenuItem*>& system = menu->item("m_system")->items();
    ASSERT_GE(system.size(), 2u);
    EXPECT_EQ(system.back()->name(), "m_exit");
    EXPECT_EQ(system[system.size() - 2]->text(), "-");
    EXPECT_EQ(menu->item("m_data_dele_all")->parentItem()->name(), "m_sys_clear");
    EXPECT_EQ(menu->item("m_feiyong_dengji")->parentItem()->name(), "m_finance");

    // The toolbar: the daily jobs, then the exit; the reminder board opens again after it was closed.
    QToolBar* bar = frame->widget()->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> buttons;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) buttons.push_back(a->text().toStdString());
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"挂靠登记", "收费登记", "收款凭证", "个人提醒", "服务总台", "退出"}));
    for (int round = 0; round < 2; ++round) {
        bar->actions().at(3)->trigger();
        drain();
        vt::Window* board = vt::openInstance("w_note_message");
        ASSERT_NE(board, nullptr) << "round " << round;
        vt::Close(board);
        drain();
    }
}

// The window menu lists the pop-ups too; Ctrl+F4 closes the active sheet.
TEST_F(HostStartTest, WindowMenuListsPopupsAndCtrlF4ClosesTheActiveSheet) {
    vt::registerClass<w_cheliang_feiyong_dengji>("w_cheliang_feiyong_dengji");
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    frame->menu()->item("m_feiyong_dengji")->click();
    frame->menu()->item("m_bus_color_weihu")->click();
    drain();
    ASSERT_EQ(frame->sheets().size(), 1u);
    const std::vector<std::string> listed = windowMenu(frame);
    ASSERT_GE(listed.size(), 2u);
    EXPECT_NE(listed[listed.size() - 2].find("收费单据"), std::string::npos);
    EXPECT_NE(listed.back().find("车身颜色设置"), std::string::npos);

    vt::MenuItem* close = frame->menu()->item("m_close_sheet");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    vt::test::triggerMenu(*frame->menu(), "m_close_sheet");
    EXPECT_TRUE(frame->sheets().empty()) << "Ctrl+F4 closed the sheet";
    EXPECT_TRUE(vt::isOpen("w_bus_color_weihu"));
}

// The code tables are maintained from one drop-down, each in a window of its own beside the frame.
TEST_F(HostStartTest, BaseDataMenuOpensTheCodeTables) {
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    vt::MenuItem* group = frame->menu()->item("m_basedata");
    ASSERT_NE(group, nullptr);
    const auto tables = std::count_if(group->items().begin(), group->items().end(),
                                      [](const vt::MenuItem* i) { return i->text() != "-"; });
    EXPECT_EQ(tables, 11);
    frame->menu()->item("m_bus_color_weihu")->click();
    vt::Window* w = vt::openInstance("w_bus_color_weihu");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowType(), vt::WindowType::Popup);
    EXPECT_EQ(w->title(), "车身颜色设置");
    EXPECT_TRUE(frame->sheets().empty());
}

// The window menu as it opens: its own items, then the open sheets in opening order, the active one checked.
std::vector<std::string> windowMenu(vt::Window* frame) {
    QMenu* dropDown = frame->menu()->item("m_window")->qmenu();
    emit dropDown->aboutToShow();
    std::vector<std::string> out;
    for (QAction* a : dropDown->actions()) {
        out.push_back(a->isSeparator() ? "-" : (a->isChecked() ? "* " : "") + a->text().toStdString());
    }
    return out;
}

TEST_F(HostStartTest, WindowMenuListsTheOpenSheetsAndActivatesTheChosenOne) {
    vt::registerClass<w_cheliang_feiyong_dengji>("w_cheliang_feiyong_dengji");
    vt::registerClass<w_xs_ajgl>("w_xs_ajgl");
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> own{"层叠(&C)", "平铺(&T)", "重叠(&L)", "排列图标(&I)",
                                       "关闭(&O)\tCtrl+F4"};
    EXPECT_EQ(windowMenu(frame), own);

    frame->menu()->item("m_feiyong_dengji")->click();
    frame->menu()->item("m_xs_ajgl")->click();
    ASSERT_EQ(frame->sheets().size(), 2u);
    std::vector<std::string> expected = own;
    expected.insert(expected.end(), {"-", "&1 收费单据", "* &2 按揭管理"});
    EXPECT_EQ(windowMenu(frame), expected);

    QMenu* dropDown = frame->menu()->item("m_window")->qmenu();
    dropDown->actions().at(own.size() + 1)->trigger();
    EXPECT_EQ(frame->activeSheet()->className(), "w_cheliang_feiyong_dengji");
    expected = own;
    expected.insert(expected.end(), {"-", "* &1 收费单据", "&2 按揭管理"});
    EXPECT_EQ(windowMenu(frame), expected) << "shown again, the list is made anew";

    vt::Close(frame->activeSheet());
    drain();
    expected = own;
    expected.insert(expected.end(), {"-", "* &1 按揭管理"});
    EXPECT_EQ(windowMenu(frame), expected);
}

TEST_F(HostStartTest, ToolbarObjectHasOneButtonPerItemRunningIt) {
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    vt::Menu* menu = frame->menu();
    auto bar = vt::Create<vt::uo_toolbar>();
    EXPECT_EQ(bar->of_readmenu(menu), 1);
    EXPECT_EQ(bar->of_setalign("botton"), 1);
    EXPECT_EQ(bar->of_setbuttonsize(300, 200), 1);
    EXPECT_EQ(bar->of_setbuttonsize(0, 200), -1);
    int drawn = bar->of_draw();
    EXPECT_EQ(bar->of_draw(), drawn) << "drawing again makes no second set";
    std::vector<std::string> items;
    for (vt::uo_toolbar_button* b : bar->buttons()) items.push_back(b->item()->name());
    EXPECT_EQ(static_cast<int>(items.size()), drawn);
    for (const char* name : {"m_exit", "m_cascade", "m_tile", "m_layer", "m_icons"}) {
        EXPECT_NE(std::find(items.begin(), items.end(), name), items.end()) << name;
    }
    EXPECT_EQ(std::find(items.begin(), items.end(), "m_window"), items.end()) << "no button for a drop-down";
    const size_t exit = size_t(std::find(items.begin(), items.end(), "m_exit") - items.begin());
    ASSERT_LT(exit, items.size());
    EXPECT_EQ(bar->buttons()[exit]->text(), "退出系统(&X)");
    bar->of_hidebottom();
    bar->of_draw();
    EXPECT_EQ(bar->buttons()[exit]->text(), "");
    // Shown on its own, as wide as its buttons, the exit button clicked.
    const QRect buttons = bar->widget()->childrenRect();
    bar->widget()->resize(buttons.right() + 1, buttons.bottom() + 1);
    bar->widget()->show();
    vt::test::clickButton(bar->buttons()[exit]);
    drain();
    EXPECT_FALSE(vt::isOpen("w_main")) << "the exit button ran the exit item";
}

TEST_F(HostStartTest, ProgressWindowOpensWithTextAndClosesQuietly) {
    vt::closeMessageWindow();  // not open: nothing happens
    EXPECT_EQ(vt::Close(vt::openInstance("w_message")), -1);
    vt::registerHostClasses();
    vt::openMessageWindow("正在接收数据..");
    auto* w = vt::openInstance<vt::w_message>("w_message");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_1->text(), "正在接收数据..");
    vt::openMessageWindow("正在统计数据...");
    EXPECT_EQ(vt::openWindows().size(), 1u);
    w = vt::openInstance<vt::w_message>("w_message");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_1->text(), "正在统计数据...");
    vt::closeMessageWindow();
    drain();
    EXPECT_FALSE(vt::isOpen("w_message"));
    vt::closeMessageWindow();
}

// The desk shows who works, on what day and database, and the next log-in proposes the last user, the
// cursor waiting in the password.
TEST_F(HostStartTest, StatusBarShowsOperatorDateAndDatabaseAndTheLoginProposesTheLastUser) {
    vt::Window* frame = loginAsNewAdmin("Adm-1");
    ASSERT_NE(frame, nullptr);
    auto* bar = static_cast<vt::w_main*>(frame)->uo_statusbar;
    drain();
    EXPECT_EQ(bar->of_gettext(1), "操作员: 管理员");
    EXPECT_EQ(bar->of_gettext(2), "日期: " + QDate::currentDate().toString("yyyy-MM-dd").toStdString());
    EXPECT_EQ(bar->of_gettext(3), "数据库: SQLite vantorel.db");
    EXPECT_TRUE(bar->widget()->isVisible());
    EXPECT_EQ(bar->widget()->parentWidget(), frame->widget()->statusBar()) << "beside the micro-help";
    EXPECT_EQ(vt::ProfileString("app.ini", "Login", "LastUser", ""), "admin");
    vt::Close(frame);
    drain();
    vt::sqlca().disconnect();

    vt::w_login* login = startToLogin();
    ASSERT_NE(login, nullptr);
    drain();
    EXPECT_EQ(login->sle_userid->text(), "admin");
    vt::test::activate(*login);
    EXPECT_EQ(QApplication::focusWidget(), login->sle_password->widget()) << "the password is asked for";
}

// The program's windows carry its own icon; long work shows in w_message; a print the clerk sends to a file
// names the file.
TEST_F(HostStartTest, DeskShowsTheProgramsIconLongWorkAndWherePrintsWent) {
    vt::w_login* login = startToLogin();
    ASSERT_NE(login, nullptr);
    // The log-in has no maximise box; a window without a title bar (the splash) gets no frame either.
    EXPECT_FALSE(login->widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    vt::registerClass<w_untitled>("w_untitled");
    vt::Ref<vt::Window> splash = vt::Open("w_untitled");
    ASSERT_TRUE(splash.isValid());
    EXPECT_TRUE(splash->widget()->windowFlags() & Qt::FramelessWindowHint);
    vt::Close(splash.get());
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull()) << "res/icons/vantorel-*.png";
    EXPECT_EQ(icon.pixmap(48).toImage(), vt::programIcon().pixmap(48).toImage());
    EXPECT_EQ(vt::iconFromName("AppIcon!").pixmap(48).toImage(), icon.pixmap(48).toImage())
        << "the splash's AppIcon! is the program's icon";

    vt::setBusyDelay(0);
    {
        vt::BusyScope busy("正在导出数据,请稍候...");
        EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                  Qt::WaitCursor);
        vt::BusyScope::tick();
        auto* w = vt::openInstance<vt::w_message>("w_message");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->st_1->text(), "正在导出数据,请稍候...");
    }
    vt::setBusyDelay(400);
    drain();
    EXPECT_FALSE(vt::isOpen("w_message"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    dialogs_->answerMessageBox(1);
    vt::dw::DataStore ds;
    ASSERT_EQ(ds.create("release 6; datawindow(units=1 processing=0 print.documentname=\"收款凭据\")\n"
                        "detail(height=20) table(column=(type=char(10) name=a dbname=\"a\"))\n"
                        "column(band=detail id=1 name=a x=\"0\" y=\"0\" width=\"100\" height=\"20\")"),
              1);
    ds.setItem(ds.insertRow(0), "a", vt::Value(std::string("x")));
    ASSERT_EQ(vt::print::setDefaultPrinter(vt::print::kPdfPrinter), 1);
    ASSERT_EQ(vt::print::printDataStore(ds), 1);
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text,
              "已打印到文件:\n" + (dir_ / "print" / "收款凭据-1.pdf").string());
}

TEST_F(HostStartTest, ResizeServiceIsFoundByItsName) {
    vt::registerHostClasses();
    std::unique_ptr<vt::Object> o = vt::classes().create("PFC_N_CST_RESIZE");
    auto* service = dynamic_cast<vt::pfc_n_cst_resize*>(o.get());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->of_setorigsize(100, 100), 1);
}

TEST_F(HostStartTest, MessagingWindowShowsReceiversAndQueuesTheMessage) {
    vt::registerHostClasses();
    vt::declareHostGlobals();
    for (const auto& k : vt::smsWindowKinds())
        EXPECT_TRUE(vt::classes().contains(k.className)) << k.className;
    vt::globals().set("is_电话号码", vt::Value("13900000003;13900000002;13900000001;"));
    vt::globals().set("is_shoujicount", vt::Value(3));
    auto* w = vt::Open("w_sms_guakaoall_main").as<vt::w_sms_main>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->receivers(), (std::vector<std::string>{"13900000003", "13900000002", "13900000001"}));
    EXPECT_NE(w->st_count->text().find("3"), std::string::npos);

    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_send);  // no text yet
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"请输入短信内容!"}));

    // Without a gateway the message goes to the outbox, and the clerk is told it was queued.
    vt::globals().set("gs_userid", vt::Value("0001"));
    vt::test::typeLinesOver(w->mle_text, "请按时缴费\n谢谢");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_send);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "短信已放入待发送队列!");
    QFile outbox(QString::fromStdString(vt::resolvePath("sms_outbox.txt")));
    ASSERT_TRUE(outbox.open(QIODevice::ReadOnly));
    const QStringList fields = QString::fromUtf8(outbox.readAll()).trimmed().split('\t');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[1].toStdString(), "0001");
    EXPECT_EQ(fields[2].toStdString(), "13900000003;13900000002;13900000001");
    EXPECT_EQ(fields[3].toStdString(), "请按时缴费\\n谢谢");
    // Phone numbers and what was sent to them: the outbox is its user's alone.
    EXPECT_EQ(outbox.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // An installed gateway takes the message instead; its refusal is reported.
    std::vector<std::string> sentTo;
    vt::setTextMessageSender([&](const vt::TextMessage& m, std::string& error) {
        sentTo = m.recipients;
        error = "refused";
        return false;
    });
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_send);
    vt::setTextMessageSender(nullptr);
    EXPECT_EQ(sentTo.size(), 3u);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "短信未能放入待发送队列!\nrefused");
}

struct SplitCase {
    const char* name;
    const char* numbers;
    std::vector<std::string> split;
};

class SplitPhoneNumbersTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPhoneNumbersTest, Splits) {
    EXPECT_EQ(vt::splitPhoneNumbers(GetParam().numbers), GetParam().split);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitPhoneNumbersTest,
                         ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OneAlone", "139", {"139"}},
                                           SplitCase{"EachFollowedBySemicolon", "2;1;", {"2", "1"}},
                                           SplitCase{"BlanksAndEmptyEntries", " 2 ;;1", {"2", "1"}}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.name);
                         });

// The progress window, noting each text it opens with, and what it showed as it closed.
class w_message_probe : public vt::w_message {
  public:
    w_message_probe() {
        on("open", [this](vt::Args&) { opened().push_back("w_message(" + st_1->text() + ")"); });
        on("close", [this](vt::Args&) {
            closedShowing() = st_1->text() + (hpb_1->visible() ? " | " + st_2->text() : "");
        });
    }
    static std::string& closedShowing() {
        static std::string shown;
        return shown;
    }
};

// A first start lays the schema under the progress window, which says so and how far it is (a new build
// on an existing database does the same with what it adds); the window closes before the log-in.
TEST_F(HostStartTest, AStartThatLaysTheSchemaShowsWhatItDoesAndHowFar) {
    vt::registerClass<w_message_probe>("w_message");
    w_message_probe::closedShowing().clear();
    ASSERT_NE(startToLogin(), nullptr);
    ASSERT_FALSE(opened().empty());
    EXPECT_EQ(opened().front(), "w_message(正在连接数据库,请稍候...)");
    EXPECT_EQ(std::count(opened().begin(), opened().end(), opened().front()), 1) << "one window throughout";
    const std::string& shown = w_message_probe::closedShowing();
    EXPECT_EQ(shown.rfind("正在更新数据库结构,请稍候... | 统计新索引的数据分布:第 ", 0), 0u)
        << "its last step shown as it closed: " << shown;
    EXPECT_FALSE(vt::isOpen("w_message"));
}

// The start's words while it brings the database up: what it does now and a bar of how far it is; a
// workstation that waits for another's install shows the same words and a bar that moves by itself.
TEST_F(HostStartTest, TheProgressOfAnInstallIsShownInTheProgressWindow) {
    vt::registerHostClasses();
    vt::openMessageWindow("正在连接数据库,请稍候...");
    using Stage = vt::SchemaProgress::Stage;
    const vt::SchemaProgressSink first = vt::schemaProgressWindow();
    first({Stage::Laying, 300, 1000, 2, 19});
    auto* w = vt::openInstance<vt::w_message>("w_message");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_1->text(), "正在更新数据库结构,请稍候...");
    EXPECT_NE(w->st_2->text().find("第 2 项,共 19 项"), std::string::npos) << w->st_2->text();
    EXPECT_TRUE(w->hpb_1->visible());
    EXPECT_EQ(w->hpb_1->maxPosition(), 1000);
    EXPECT_EQ(w->hpb_1->position(), 300);
    // To look at it: VANTOREL_SCREENSHOT=/tmp/progress.png host_test --gtest_filter='*ProgressOfAnInstall*'
    if (QString path = qEnvironmentVariable("VANTOREL_SCREENSHOT"); !path.isEmpty()) {
        drain();
        EXPECT_TRUE(w->widget()->grab().save(path));
    }
    first({Stage::Statistics, 900, 1000, 2, 3});
    EXPECT_EQ(w->hpb_1->position(), 900);
    EXPECT_NE(w->st_2->text().find("统计新索引的数据分布:第 2 个表,共 3 个表"), std::string::npos)
        << w->st_2->text();

    const vt::SchemaProgressSink second = vt::schemaProgressWindow();
    second({Stage::Waiting, 0, 0, 0, 0});
    EXPECT_EQ(w->st_1->text(), "正在更新数据库结构,请稍候...");
    EXPECT_NE(w->st_2->text().find("另一个工作站"), std::string::npos) << w->st_2->text();
    EXPECT_EQ(w->hpb_1->maxPosition(), 0) << "no end known: the bar moves by itself";
    EXPECT_EQ(vt::openWindows().size(), 1u);
    vt::closeMessageWindow();
    drain();
}

// A PostgreSQL address that nothing listens on (refused at once), one that takes the connection but never
// answers, a host name that stands for no address and a database the server does not have: each ends the
// program with a Chinese text that says why and names the setting to check, keeps the driver's text under
// the details and shows no password; the wait message was up while connecting.
TEST_F(HostStartTest, ConnectionFailureIsExplainedWithoutPasswordAndEndsTheProgram) {
    vt::registerClass<w_message_probe>("w_message");
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&at), size), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&at), &size), 0);
    const std::string silentPort = std::to_string(ntohs(at.sin_port));

    // The server of the tests, for its refusals.
    const char* env = std::getenv("VANTOREL_PG_URL");
    std::string server =
        vt::serverAndDatabase(env && *env ? env : "postgresql://vantorel@127.0.0.1:55432/vantorel");
    server = server.substr(0, server.find('/'));
    struct Case {
        std::string at, driverSays, cause;  // server/database as the address has it
    };
    for (const Case& c : {Case{"127.0.0.1:1/vantorel", "127.0.0.1", "数据库服务器没有在运行"},
                          Case{"127.0.0.1:" + silentPort + "/vantorel", "timeout expired",
                               "数据库服务器在规定的时间内没有应答"},
                          Case{"vantorel-no-such-host.invalid:55432/vantorel",
                               "vantorel-no-such-host.invalid", "找不到数据库服务器"},
                          Case{server + "/vantorel_no_such_database", "vantorel_no_such_database",
                               "数据库服务器上没有设置中的数据库"}}) {
        SCOPED_TRACE(c.at);
        errors_.clear();
        opened().clear();
        ASSERT_EQ(vt::SetProfileString("app.ini", "Data Source", "Local DSN",
                                       "postgresql://vantorel:Pw-9x7q@" + c.at),
                  1);
        vt::HostStart s = start();
        EXPECT_EQ(s.first, nullptr);
        EXPECT_NE(s.exitCode, 0);
        EXPECT_TRUE(vt::openWindows().empty());
        EXPECT_EQ(opened(), (std::vector<std::string>{"w_message(正在连接数据库,请稍候...)"}));
        ASSERT_EQ(errors_.size(), 1u);
        const std::string& text = errors_[0];
        EXPECT_EQ(text.rfind("无法连接数据库!\n" + c.cause, 0), 0u) << text;
        const auto [told, details] = vt::splitDetails(text);
        for (const std::string& part : {std::string("app.ini"), std::string("\"Data Source\""),
                                        std::string("\"Local DSN\""), c.at.substr(0, c.at.find('/'))})
            EXPECT_NE(told.find(part), std::string::npos) << part << " in\n" << text;
        EXPECT_NE(details.find(c.driverSays), std::string::npos) << "the driver's words under the details:\n"
                                                                 << text;
        EXPECT_EQ(details.find("LOCATION"), std::string::npos) << text;
        EXPECT_EQ(text.find("Pw-9x7q"), std::string::npos) << text;
    }
    ::close(silent);
}

// The status line names the server and its database, never the user, a password or a connect option.
TEST(ServerAndDatabase, NamesTheServerAndTheDatabaseAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://vantorel:Pw-9x7q@127.0.0.1:55432/vantorel?options=-csearch_path%3Dt_1%2Cpublic",
         "127.0.0.1:55432/vantorel"},
        {"postgres://clerk@db.office/books", "db.office/books"},
        {"postgresql://clerk:a%40b@/books?host=/var/run/postgresql&password=c2", "/var/run/postgresql/books"},
        {"postgresql://clerk@db.office:5433", "db.office:5433/clerk"},
    };
    for (const auto& [address, shown] : cases) EXPECT_EQ(vt::serverAndDatabase(address), shown) << address;
}

// The data source is shown through the one password masker (its forms are tested with maskPasswords).
TEST(RedactDsn, HidesThePasswordOfTheDataSource) {
    EXPECT_EQ(vt::redactDsn("postgres://u:a1@host/db?password=b2"), "postgres://u:***@host/db?password=***");
    EXPECT_EQ(vt::redactDsn("data/vantorel.db"), "data/vantorel.db");
}

}  // namespace
