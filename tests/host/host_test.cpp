// The host program driven in-process on Qt's offscreen platform, in a temporary application folder with
// its own SQLite database: start-up, the log-in window, the frame with its menu, and the host's windows.
// Every message box is scripted; nothing waits for a person.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QMenuBar>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host.h"
#include "host_globals.h"
#include "host_services.h"
#include "login.h"
#include "m_main.h"
#include "password.h"
#include "platform/platform.h"
#include "sql/transaction.h"
#include "uo_toolbar.h"
#include "w_login.h"
#include "w_message.h"
#include "w_sms_main.h"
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

class w_guakao_dengji : public vt::Window {
  public:
    w_guakao_dengji() {
        setClassName("w_guakao_dengji");
        on("open",
           [this](vt::Args&) { opened().push_back("w_guakao_dengji(" + openMessage().stringParm + ")"); });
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

    // Types into the log-in window and presses OK.
    static void type(vt::w_login* login, const std::string& user, const std::string& password,
                     const std::string& confirm = {}) {
        login->sle_userid->setText(user);
        login->sle_password->setText(password);
        login->sle_confirm->setText(confirm);
        login->cb_ok->click();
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
    EXPECT_EQ(vt::globals().get("is_shoujicount").type(), vt::Type::Integer);
    EXPECT_EQ(vt::globals().get("li_sr_tshu").type(), vt::Type::Decimal);
    EXPECT_EQ(str_sys.systemname, "Vantorel");
    EXPECT_EQ(str_sys.userid, "");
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
    login->cb_cancel->click();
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
    // Only what works: windows that are not built have no item.
    EXPECT_EQ(menu->item("m_guakao_dengji"), nullptr);
    EXPECT_EQ(menu->item("m_user_manage_qx"), nullptr);
    EXPECT_FALSE(menu->item("m_car")->visible()) << "a drop-down without items is left out";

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
    vt::registerClass<w_guakao_dengji>("w_guakao_dengji");
    vt::registerClass<w_qiankuan_add>("w_qiankuan_add");
    vt::registerClass<w_system_locked>("w_system_locked");
    vt::Window* frame = loginAsNewAdmin();
    ASSERT_NE(frame, nullptr);
    opened().clear();
    vt::Menu* menu = frame->menu();
    ASSERT_NE(menu->item("m_guakao_dengji"), nullptr);
    EXPECT_TRUE(menu->item("m_car")->visible());

    menu->item("m_guakao_dengji")->click();
    ASSERT_EQ(frame->sheets().size(), 1u) << "a record window opens as a sheet of the frame";
    EXPECT_EQ(frame->activeSheet()->className(), "w_guakao_dengji");

    menu->item("m_qiankuan_add")->click();
    EXPECT_EQ(frame->sheets().size(), 1u) << "a dialog opens as its own window";
    EXPECT_TRUE(vt::isOpen("w_qiankuan_add"));

    menu->item("m_system_locked")->click();
    EXPECT_EQ(opened(), (std::vector<std::string>{"w_guakao_dengji()", "w_qiankuan_add",
                                                  "w_system_locked, frame disabled"}));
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
    EXPECT_EQ(items.front(), "m_exit");
    for (const char* name : {"m_cascade", "m_tile", "m_layer", "m_icons"}) {
        EXPECT_NE(std::find(items.begin(), items.end(), name), items.end()) << name;
    }
    EXPECT_EQ(std::find(items.begin(), items.end(), "m_window"), items.end()) << "no button for a drop-down";
    EXPECT_EQ(bar->buttons().front()->text(), "退出系统(&X)");
    bar->of_hidebottom();
    bar->of_draw();
    EXPECT_EQ(bar->buttons().front()->text(), "");
    bar->buttons().front()->triggerEvent("clicked");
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
    EXPECT_EQ(w->st_1->text(), "正在统计数据...");
    vt::closeMessageWindow();
    drain();
    EXPECT_FALSE(vt::isOpen("w_message"));
    vt::closeMessageWindow();
}

TEST_F(HostStartTest, MessagingWindowShowsReceiversAndSaysWhenNoGatewayIsSet) {
    vt::registerHostClasses();
    vt::declareHostGlobals();
    for (const auto& k : vt::smsWindowKinds())
        EXPECT_TRUE(vt::classes().contains(k.className)) << k.className;
    vt::globals().set("is_电话号码", vt::Value("13900000003;13900000002;13900000001;"));
    vt::globals().set("is_shoujicount", vt::Value(3));
    auto* w = dynamic_cast<vt::w_sms_main*>(vt::Open("w_sms_guakaoall_main"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->receivers(), (std::vector<std::string>{"13900000003", "13900000002", "13900000001"}));
    EXPECT_NE(w->st_count->text().find("3"), std::string::npos);

    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    w->cb_send->click();  // no text yet
    w->mle_text->setText("请按时缴费");
    w->cb_send->click();  // no gateway
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"请输入短信内容!", "尚未设置短信网关,不能发送短信!"}));

    std::vector<std::string> sentTo;
    vt::setSmsSender([&](const std::vector<std::string>& numbers, const std::string& text, std::string&) {
        sentTo = numbers;
        return text == "请按时缴费";
    });
    dialogs_->answerMessageBox(1);
    w->cb_send->click();
    vt::setSmsSender(nullptr);
    EXPECT_EQ(sentTo.size(), 3u);
    EXPECT_EQ(dialogs_->shown().back().text, "短信发送成功!");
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

TEST_F(HostStartTest, ConnectionFailureIsShownWithoutPasswordAndEndsTheProgram) {
    // Nothing listens on port 1 of the loopback address: the connection is refused at once.
    ASSERT_EQ(vt::SetProfileString("app.ini", "Data Source", "Local DSN",
                                   "postgresql://vantorel:Pw-9x7q@127.0.0.1:1/vantorel"),
              1);
    vt::HostStart s = start();
    EXPECT_EQ(s.first, nullptr);
    EXPECT_NE(s.exitCode, 0);
    EXPECT_TRUE(vt::openWindows().empty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("数据库连接失败"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("127.0.0.1"), std::string::npos) << errors_[0];
    EXPECT_EQ(errors_[0].find("Pw-9x7q"), std::string::npos) << errors_[0];
}

TEST_F(HostStartTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItIs) {
    {
        vt::Transaction other;
        other.Database = (dir_ / "other.db").string();
        ASSERT_EQ(other.connect(), 0) << other.SQLErrText;
        ASSERT_EQ(other.execute("create table invoices (no int NOT NULL, PRIMARY KEY (no))"), 0);
        ASSERT_EQ(other.execute("insert into invoices (no) values (7)"), 0);
        ASSERT_EQ(other.commit(), 0);
        other.disconnect();
    }
    ASSERT_EQ(vt::SetProfileString("app.ini", "Data Source", "Local DSN", "other.db"), 1);
    vt::HostStart s = start();
    EXPECT_EQ(s.first, nullptr);
    EXPECT_NE(s.exitCode, 0);
    EXPECT_TRUE(vt::openWindows().empty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("不是本系统的数据库"), std::string::npos) << errors_[0];

    vt::Transaction other;
    other.Database = (dir_ / "other.db").string();
    ASSERT_EQ(other.connect(), 0);
    int32_t tables = 0;
    EXPECT_EQ(other.selectInto("select count(*) from sqlite_master", {}, {&tables}), 0);
    EXPECT_EQ(tables, 1);  // the other program's table alone, without an index or a table of ours
    other.disconnect();
}

// The data source is shown through the one password masker (its forms are tested with maskPasswords).
TEST(RedactDsn, HidesThePasswordOfTheDataSource) {
    EXPECT_EQ(vt::redactDsn("postgres://u:a1@host/db?password=b2"), "postgres://u:***@host/db?password=***");
    EXPECT_EQ(vt::redactDsn("data/vantorel.db"), "data/vantorel.db");
}

}  // namespace
