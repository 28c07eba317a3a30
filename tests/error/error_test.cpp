// Error reporting: the system error window shows and logs runtime and database errors (err_info.txt, GBK,
// 17 lines a block), the connection dump leaves every password out, and the message boxes of
// f_dw_dberror (for real failing statements on the back-end under test), f_pipeline_error and the stop
// box of a failed statement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "dwcontrol/datawindow_control.h"
#include "f_dberror_box.h"
#include "f_dw_dberror.h"
#include "f_error_trap.h"
#include "f_pipeline_error.h"
#include "platform/platform.h"
#include "print/print.h"
#include "register_ERROR.h"
#include "register_groundwork.h"
#include "testkit.h"
#include "text/text.h"
#include "u_dw.h"
#include "uf_error.h"
#include "w_error_trap.h"
#include "window/graphics.h"
#include "window/window.h"
#include "window_actions.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using vt::ScriptedDialogService;

namespace {

void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The lines of a file written in GBK with CR LF line ends (the text after the last line end is the
// last element, empty for a file that ends with a line end).
std::vector<std::string> gbkLines(const fs::path& file, std::vector<std::string>* raw = nullptr) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", start)) {
        if (raw) raw->push_back(bytes.substr(start, p - start));
        lines.push_back(vt::fromGbk(bytes.substr(start, p - start)).value_or("<not GBK>"));
        start = p + 2;
    }
    lines.push_back(vt::fromGbk(bytes.substr(start)).value_or("<not GBK>"));
    if (raw) raw->push_back(bytes.substr(start));
    return lines;
}

// A window with a data window of ten rows, for the follow-up calls of f_dw_dberror.
class w_codes : public vt::Window {
  public:
    vt::DataWindow* dw_1;
    w_codes() {
        setClassName("w_codes");
        setWindowType(vt::WindowType::Main);
        resize(2000, 800);
        dw_1 = add<vt::DataWindow>("dw_1", {0, 0, 1900, 300});
        dw_1->create(R"dw(release 6; datawindow(units=0 processing=0)
header(height=0) detail(height=72) summary(height=0) footer(height=0)
table(column=(type=char(10) name=code dbname="code"))
column(band=detail id=1 name=code tabsequence=10 x="10" y="4" width="400" height="64")
)dw");
        for (int i = 1; i <= 10; ++i) dw_1->setItem(dw_1->insertRow(0), "code", "C" + std::to_string(i));
    }
};

// A fresh current directory (the logs go there), scripted dialogs and the system-error hook set as the
// host sets it, on a fresh database of the back-end under test.
class ErrorReport : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        vt::test::DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_ERROR();
        vt::registerClass<w_codes>("w_codes");
        ASSERT_TRUE(dir_.isValid());
        previous_ = fs::current_path();
        fs::current_path(dir_.path().toStdString());
        folder_ = vt::applicationFolder();
        vt::error() = vt::ErrorObject();
        vt::setSystemErrorHook([](const vt::ErrorObject&) { f_error_trap(vt::sqlca()); });
    }
    void TearDown() override {
        vt::closeAllWindows();
        drain();
        vt::setSystemErrorHook(nullptr);
        if (!previous_.empty()) {
            fs::current_path(previous_);
            vt::setApplicationFolder(folder_);
        }
        vt::test::DatabaseWindowTest::TearDown();
    }

    // Runs `call`; when the error window opens, runs `inside` on it and then closes it with 继续(&C).
    // Returns whether the window was shown.
    bool withWindow(const std::function<void()>& call,
                    const std::function<void(w_error_trap&)>& inside = {}) {
        bool shown = false;
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* w = vt::openInstance<w_error_trap>("w_error_trap");
            if (!w) return;
            shown = true;
            if (inside) inside(*w);
            if (vt::isOpen("w_error_trap")) vt::test::clickButton(w->cb_continue);
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the error window did not close";
            vt::closeAllWindows();
        });
        look.start(0);
        guard.start(5000);
        call();
        EXPECT_FALSE(vt::isOpen("w_error_trap")) << "the window is modal: the call returns once it closed";
        return shown;
    }

    static std::string item(w_error_trap& w, const char* column) {
        return w.dw_error->getItem(1, column).toString();
    }

    fs::path logFile() const { return fs::path(dir_.path().toStdString()) / "err_info.txt"; }

    QTemporaryDir dir_;
    fs::path previous_;
    std::string folder_;
};

// The 17 lines of one block: every label 18 GBK bytes wide, then two empty lines after the asterisks.
void expectBlockShape(const std::vector<std::string>& raw, size_t first) {
    ASSERT_GE(raw.size(), first + 18);
    for (size_t i = first; i < first + 14; ++i) {
        ASSERT_GE(raw[i].size(), 18u) << "line " << i;
        EXPECT_EQ(raw[i].substr(16, 2), ": ") << "label of line " << i << " is not 18 bytes";
    }
    EXPECT_EQ(raw[first + 14], "");
    EXPECT_EQ(raw[first + 15], "        " + std::string(46, '*'));
    EXPECT_EQ(raw[first + 16], "");
    EXPECT_EQ(raw[first + 17], "") << "the write adds one more line end";
}

TEST_F(ErrorReport, RuntimeErrorOfAScriptReachesTheWindowAndTheLog) {
    vt::NonVisualObject script;
    script.setName("n_faulty");
    script.on("ue_fail", [](vt::Args&) -> vt::Value { throw std::runtime_error("boom"); });

    std::map<std::string, std::string> shown;
    EXPECT_TRUE(withWindow([&] { script.triggerEvent("ue_fail"); },
                           [&](w_error_trap& w) {
                               for (const char* c : {"errornum", "message", "object", "event", "userid",
                                                     "datetime_error", "application_error"}) {
                                   shown[c] = item(w, c);
                               }
                               EXPECT_EQ(w.title(), "错误信息");
                           }));
    EXPECT_EQ(shown["errornum"], "1");
    EXPECT_NE(shown["message"].find("boom"), std::string::npos) << shown["message"];
    EXPECT_EQ(shown["object"], "n_faulty");
    EXPECT_EQ(shown["event"], "ue_fail");
    EXPECT_NE(shown["datetime_error"].find("年"), std::string::npos) << shown["datetime_error"];

    std::vector<std::string> raw;
    std::vector<std::string> lines = gbkLines(logFile(), &raw);
    ASSERT_EQ(lines.size(), 19u) << "17 lines, the extra line end and nothing after it";
    expectBlockShape(raw, 0);
    EXPECT_EQ(lines[1], "       错误代码 : 1");
    EXPECT_EQ(lines[2], "       错误信息 : " + shown["message"]);
    EXPECT_EQ(lines[7], "           对象 : n_faulty");
    EXPECT_EQ(lines[8], "      事件/函数 : ue_fail");
    EXPECT_EQ(lines[13], "         用户名 : " + shown["userid"]);
    EXPECT_EQ(raw[1], vt::toGbk(lines[1])) << "the log is written in GBK";
    EXPECT_NE(raw[0], lines[0]) << "a Chinese label is not written as UTF-8";
}

// A script that stops with a system error after writing leaves nothing on the shared transaction: the
// next commit, by any window, stores none of it.
// Every row of the record stands inside its frame, the first one too: below the line the frame draws
// six pixels under its top, and above its bottom.
TEST_F(ErrorReport, EveryRowOfTheRecordStandsInsideItsFrame) {
    vt::DataWindow dw;
    dw.setDataObject("d_system_error");
    auto units = [&](const std::string& name, const char* what) {
        return std::stoi(dw.describe(name + what));
    };
    const int top = vt::unitsToPixelsY(units("gb_1", ".y")) + 6;
    const int bottom = vt::unitsToPixelsY(units("gb_1", ".y") + units("gb_1", ".height"));
    std::stringstream objects(dw.describe("datawindow.Objects"));
    int rows = 0;
    for (std::string name; std::getline(objects, name, '\t');) {
        const std::string type = dw.describe(name + ".type");
        if ((type != "text" && type != "column") || dw.describe(name + ".band") != "detail") continue;
        ++rows;
        EXPECT_GT(vt::unitsToPixelsY(units(name, ".y")), top) << name;
        EXPECT_LT(vt::unitsToPixelsY(units(name, ".y") + units(name, ".height")), bottom) << name;
    }
    EXPECT_EQ(rows, 28);
}

TEST_F(ErrorReport, AScriptStoppedByASystemErrorRollsItsWorkBack) {
    ASSERT_EQ(db().execute("create table t_half (id integer not null, owner varchar(20))"), 0);
    ASSERT_EQ(db().execute("insert into t_half (id, owner) values (1, 'old')"), 0);
    ASSERT_EQ(db().commit(), 0);
    vt::NonVisualObject script;
    script.setName("n_half");
    script.on("ue_correct", [&](vt::Args&) -> vt::Value {
        db().execute("update t_half set owner = 'half' where id = 1");
        throw std::out_of_range("stoll");
    });
    EXPECT_TRUE(withWindow([&] { script.triggerEvent("ue_correct"); }));
    EXPECT_FALSE(db().holdsUncommittedWork());
    ASSERT_EQ(db().commit(), 0);
    std::string owner;
    ASSERT_EQ(db().selectInto("select owner from t_half where id = 1", {}, {&owner}), 0);
    EXPECT_EQ(owner, "old");
}

// A script that locked a document series (before writing anything) and stops with a system error lets go
// of the lock before the error window shows: while the window waits for the clerk, and after it, another
// desk takes the series at once (on SQLite the series lock is the database's write lock).
TEST_F(ErrorReport, AScriptStoppedHoldingASeriesLockLetsGoBeforeTheWindowShows) {
    vt::setLockWaitLimit(std::chrono::milliseconds(500));
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    vt::NonVisualObject script;
    script.setName("n_numbered");
    script.on("ue_save", [&](vt::Args&) -> vt::Value {
        EXPECT_EQ(db().lockSeries("vouchers"), 0) << db().SQLErrText;
        throw std::out_of_range("stoll");
    });
    bool held = true;
    long whileShown = -1;
    std::string busy;
    EXPECT_TRUE(withWindow([&] { script.triggerEvent("ue_save"); },
                           [&](w_error_trap&) {
                               held = db().holdsWritesOrLocks();
                               whileShown = other.lockSeries("vouchers");
                               busy = other.SQLErrText;
                               other.rollback();
                           }));
    EXPECT_FALSE(held) << "the error window showed while the series was locked";
    EXPECT_EQ(whileShown, 0) << busy;
    EXPECT_EQ(other.lockSeries("vouchers"), 0) << other.SQLErrText;
    other.rollback();
    other.disconnect();
    vt::setLockWaitLimit(std::chrono::seconds(10));
}

// A save's list whose database error reaches the clerk through an error window: dw_trap's dberror calls
// uf_error (as the rights window's list does), dw_svr is the lists' own control, whose dberror opens the
// data-window service's report (uf_db_error, w_system_error).
class w_locked_save : public vt::Window {
  public:
    vt::DataWindow* dw_trap;
    u_dw* dw_svr;
    w_locked_save() {
        setClassName("w_locked_save");
        setWindowType(vt::WindowType::Main);
        resize(2000, 800);
        const char* syntax = R"dw(release 6; datawindow(units=0 processing=1)
header(height=0) detail(height=72) summary(height=0) footer(height=0)
table(column=(type=char(10) update=yes updatewhereclause=yes key=yes name=code dbname="code")
 retrieve="select code from t_saved" update="t_saved" updatewhere=0 updatekeyinplace=yes)
column(band=detail id=1 name=code tabsequence=10 x="10" y="4" width="400" height="64")
)dw";
        dw_trap = add<vt::DataWindow>("dw_trap", {0, 0, 1900, 300});
        dw_trap->create(syntax);
        dw_trap->on("dberror", [](vt::Args&) { uf_error("数据窗口错误"); });
        dw_svr = add<u_dw>("dw_svr", {0, 400, 1900, 300});
        dw_svr->create(syntax);
    }
};

// The error window a data window's database error opens waits for the clerk only once this desk's unit
// of work has let go, at two desks in both orders: this desk locked a series and then its list's read is
// refused (the other desk then takes the series at once), or the other desk holds the row this desk's save
// writes, the save is refused after the wait (the other desk then goes on at once, and this desk's save
// goes through once it has).
struct LockedSave {
    const char* name;
    const char* window;  // the error window the list's dberror opens
    bool trap;           // dw_trap, else dw_svr
    bool thisDeskFirst;
};
void PrintTo(const LockedSave& c, std::ostream* os) {
    *os << c.name;
}
class ErrorWindowOfALockedSave : public ErrorReport, public ::testing::WithParamInterface<LockedSave> {};

TEST_P(ErrorWindowOfALockedSave, ShowsOnceThisDeskLetGo) {
    const LockedSave& c = GetParam();
    register_groundwork();
    vt::registerClass<w_locked_save>("w_locked_save");
    vt::setLockWaitLimit(std::chrono::milliseconds(500));
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    if (!c.thisDeskFirst) {
        ASSERT_EQ(db().execute("create table t_saved (code char(10) not null primary key)"), 0);
        ASSERT_EQ(db().execute("insert into t_saved (code) values ('A')"), 0);
        ASSERT_EQ(db().commit(), 0);
    }
    auto* w = vt::Open("w_locked_save").as<w_locked_save>();
    ASSERT_NE(w, nullptr);
    vt::DataWindow* list = c.trap ? w->dw_trap : static_cast<vt::DataWindow*>(w->dw_svr);
    list->setTransObject(db());
    int shown = 0;
    bool held = true;
    long otherWent = -1;
    std::string otherText;
    // Looked at from the loop of a modal window, and after each step for one that is not.
    const auto lookAtTheReport = [&] {
        vt::Window* report = vt::openInstance(c.window);
        if (!report) return;
        ++shown;
        held = db().holdsWritesOrLocks();
        if (c.thisDeskFirst) {
            otherWent = other.lockSeries("vouchers");
            otherText = other.SQLErrText;
            other.rollback();
        } else {
            EXPECT_EQ(other.commit(), 0) << other.SQLErrText;
            otherWent = other.execute("update t_saved set code = code where code = 'A'");
            otherText = other.SQLErrText;
            other.rollback();
        }
        vt::Close(report);
    };
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, lookAtTheReport);
    look.start(20);
    // A data window's default for a dberror script that answers nothing: the engine's box, once.
    if (c.trap) dialogs_->answerMessageBox(1);
    if (c.thisDeskFirst) {
        ASSERT_EQ(db().lockSeries("vouchers"), 0) << db().SQLErrText;
        EXPECT_EQ(list->retrieve(), -1) << "the read of a missing table";
    } else {
        ASSERT_EQ(other.execute("update t_saved set code = code where code = 'A'"), 0) << other.SQLErrText;
        ASSERT_EQ(list->retrieve(), 1) << db().SQLErrText;
        list->setItem(1, "code", "B");
        EXPECT_EQ(list->update(), -1) << "the row the other desk holds";
    }
    lookAtTheReport();
    // This desk's refused write holds nothing: its report may show at once.
    if (c.thisDeskFirst) {
        EXPECT_EQ(shown, 0) << "the error window showed before this desk let go";
    }
    db().rollback();  // the save's way out of a refusal
    lookAtTheReport();
    look.stop();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(held) << "the error window showed while this desk held its lock or write";
    EXPECT_EQ(otherWent, 0) << "the other desk waited on this one: " << otherText;
    if (!c.thisDeskFirst) {
        EXPECT_EQ(list->update(), 1) << db().SQLErrText;
        EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
        std::string code;
        ASSERT_EQ(db().selectInto("select code from t_saved", {}, {&code}), 0);
        EXPECT_EQ(code, "B");
    }
    vt::Close(w);
    other.disconnect();
    vt::setLockWaitLimit(std::chrono::seconds(10));
}

INSTANTIATE_TEST_SUITE_P(
    TwoDesks, ErrorWindowOfALockedSave,
    ::testing::Values(LockedSave{"UfErrorThisDeskFirst", "w_error_trap", true, true},
                      LockedSave{"UfErrorTheOtherDeskFirst", "w_error_trap", true, false},
                      LockedSave{"UfDbErrorThisDeskFirst", "w_system_error", false, true},
                      LockedSave{"UfDbErrorTheOtherDeskFirst", "w_system_error", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorReport, FailedStatementReachesTheWindowAndEachReportAddsOneBlock) {
    ASSERT_EQ(db().execute("create table t_code (code char(10) not null primary key)"), 0) << db().SQLErrText;
    ASSERT_EQ(db().execute("insert into t_code (code) values (:c)", {"A"}), 0) << db().SQLErrText;
    ASSERT_EQ(db().execute("insert into t_code (code) values (:c)", {"A"}), -1);
    ASSERT_EQ(db().SQLDBCode, 2627);
    const std::string translation =
        "  译文: 您新增的记录已存在，插入失败! 也许是网络冲突，请您稍后再做此项操作。";

    for (int report = 1; report <= 2; ++report) {
        SCOPED_TRACE(report);
        int result = 0;
        std::map<std::string, std::string> shown;
        EXPECT_TRUE(withWindow([&] { result = f_error_trap(db()); },
                               [&](w_error_trap& w) {
                                   for (const char* c :
                                        {"errornum", "sqlca_error", "sqldbca_error", "sqltext_error",
                                         "database_error", "radical_error"}) {
                                       shown[c] = item(w, c);
                                   }
                               }));
        EXPECT_EQ(result, 1);
        EXPECT_EQ(shown["errornum"], "0");
        EXPECT_EQ(shown["sqlca_error"], "-1");
        EXPECT_EQ(shown["sqldbca_error"], "2627");
        EXPECT_EQ(shown["sqltext_error"], db().SQLErrText + translation)
            << "translated once, on every report";
        EXPECT_EQ(shown["radical_error"], "");
    }
    std::vector<std::string> raw;
    std::vector<std::string> lines = gbkLines(logFile(), &raw);
    ASSERT_EQ(lines.size(), 37u) << "two blocks of 18 line ends";
    expectBlockShape(raw, 0);
    expectBlockShape(raw, 18);
    EXPECT_EQ(lines[3], "SQL语句错误代码 : -1");
    EXPECT_EQ(lines[4 + 18], " 数据库错误代码 : 2627");
    EXPECT_EQ(lines[5 + 18], " 数据库错误信息 : " + db().SQLErrText + translation);
}

TEST_F(ErrorReport, NothingToReportShowsAndLogsNothing) {
    ASSERT_EQ(db().execute("create table t_ok (code char(10) null)"), 0);
    ASSERT_EQ(*db().SQLCode, 0);
    EXPECT_FALSE(withWindow([&] { EXPECT_EQ(f_error_trap(db()), 1); }));
    // uf_error sets no number: with sqlca clean the text is kept but nothing is shown.
    EXPECT_FALSE(withWindow([&] { uf_error("x"); }));
    EXPECT_EQ(vt::error().text, "x");
    EXPECT_FALSE(fs::exists(logFile()));
}

struct TranslationCase {
    const char* name;
    int number;
    long dbCode;
    const char* messageTail;  // appended to the error record's text
    const char* sqlTextTail;  // appended to SQLErrText
};

class Translations : public ErrorReport, public testing::WithParamInterface<TranslationCase> {};

// Reported twice: the record's text carries its translation once, and the database text is translated
// afresh from SQLErrText each time.
TEST_P(Translations, AppendOnceToTheRecordAndToTheDatabaseText) {
    const TranslationCase& c = GetParam();
    vt::Transaction t;
    t.SQLCode = c.dbCode ? -1 : 0;
    t.SQLDBCode = c.dbCode;
    t.SQLErrText = "server says";
    vt::error().number = c.number;
    vt::error().text = "script says";
    for (int report = 1; report <= 2; ++report) {
        std::string message, sqltext;
        EXPECT_TRUE(withWindow([&] { f_error_trap(t); },
                               [&](w_error_trap& w) {
                                   message = item(w, "message");
                                   sqltext = item(w, "sqltext_error");
                               }));
        EXPECT_EQ(message, std::string("script says") + c.messageTail) << "report " << report;
        EXPECT_EQ(sqltext, std::string("server says") + c.sqlTextTail) << "report " << report;
    }
    EXPECT_EQ(vt::error().text, std::string("script says") + c.messageTail) << "the record itself keeps it";
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Translations,
    testing::Values(
        TranslationCase{"Number1004", 1004, 0, "  译文: 对象没有被提及 !", ""},
        TranslationCase{"Number1008", 1008, 0, "  译文: 数据窗口没有指定的行号或列号（列名）!", ""},
        TranslationCase{"Number1014", 1014, 0, "  译文: 数据窗口列的数据类型和 GetItem 类函数不匹配 !", ""},
        TranslationCase{"LogFull1105", 0, 1105, "", "  译文: 数据库日志满,请通知系统管理员清日志!"},
        TranslationCase{"Network932", 0, -932, "", "  译文: 请检查网络是否正常工作!"},
        TranslationCase{"Database10004", 0, 10004, "", "  译文: 请检查数据库是否正常工作!"},
        TranslationCase{"Server999", 0, 999, "", "  译文: 请检查服务器是否正常工作!"},
        TranslationCase{"Untranslated1106", 7, 1106, "", ""},
        TranslationCase{"BothAtOnce", 1008, 999, "  译文: 数据窗口没有指定的行号或列号（列名）!",
                        "  译文: 请检查服务器是否正常工作!"}),
    [](const testing::TestParamInfo<TranslationCase>& i) { return std::string(i.param.name); });

TEST_F(ErrorReport, TheDumpOfTheDoubleClickedEventAndTheLogNeverHoldAPassword) {
    vt::Transaction& s = db();
    const std::string keepDatabase = s.Database, keepParm = s.DBParm;
    s.LogPass = "Lp-secret1";
    s.DBPass = "Db-secret2";
    s.DBParm = "ConnectString='DSN=acc;UID=sa;PWD=Pw-secret3',DisableBind=1";
    s.Database = "postgresql://clerk:Url-secret4@db.example/office";
    s.LogID = "clerk";
    vt::error().number = 1004;
    EXPECT_TRUE(withWindow([&] { f_error_trap(s); },
                           [&](w_error_trap& w) {
                               EXPECT_EQ(item(w, "database_error"),
                                         "postgresql://clerk:***@db.example/office");
                               w.triggerEvent("doubleclicked", {0, 10, 10});
                           }));
    s.Database = keepDatabase;
    s.DBParm = keepParm;
    s.LogPass.clear();
    s.DBPass.clear();

    std::vector<std::string> dump = gbkLines(fs::path(dir_.path().toStdString()) / "app_ini.txt");
    ASSERT_EQ(dump.size(), 16u) << "fifteen lines and nothing after the last line end";
    EXPECT_EQ(dump[0], " \t ");
    EXPECT_EQ(dump[3], "       sqlca.DBMS : \t");
    EXPECT_EQ(dump[4], "    sqlca.Database: postgresql://clerk:***@db.example/office\t");
    EXPECT_EQ(dump[5], "      sqlca.LogID : clerk\t");
    EXPECT_EQ(dump[6], "    sqlca.LogPass : \t");
    EXPECT_EQ(dump[9], "     sqlca.DBPass : \t");
    EXPECT_EQ(dump[11], "     sqlca.DbParm : ConnectString='DSN=acc;UID=sa;PWD=***',DisableBind=1\t");
    EXPECT_EQ(dump[13], "        " + std::string(46, '*') + "\t");
    for (const fs::path& f : {fs::path("app_ini.txt"), fs::path("err_info.txt")}) {
        std::ifstream in(fs::path(dir_.path().toStdString()) / f, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all.find("secret"), std::string::npos) << f << " holds a password";
    }
}

TEST_F(ErrorReport, TheTimerScrollsTheRecordDownAndBackToTheTop) {
    vt::error().number = 1008;
    EXPECT_TRUE(withWindow(
        [&] { f_error_trap(db()); },
        [&](w_error_trap& w) {
            auto position = [&] {
                return std::atol(w.dw_error->describe("DataWindow.VerticalScrollPosition").c_str());
            };
            const long maximum = std::atol(w.dw_error->describe("DataWindow.VerticalScrollMaximum").c_str());
            ASSERT_GT(maximum, 0);
            EXPECT_EQ(position(), 0);
            std::vector<long> seen;
            for (int tick = 0; tick < 3; ++tick) {
                w.triggerEvent("timer");
                seen.push_back(position());
            }
            EXPECT_GT(seen[0], 0);
            EXPECT_GT(seen[1], seen[0]);
            EXPECT_GT(seen[2], seen[1]);
            for (long tick = 0; tick < maximum && position() < maximum; ++tick) w.triggerEvent("timer");
            EXPECT_EQ(position(), maximum);
            w.triggerEvent("timer");
            w.triggerEvent("timer");
            EXPECT_LT(position(), maximum) << "past the end it starts again at the top";
        }));
}

TEST_F(ErrorReport, EnterAndPrintOnlyMoveTheFocusToContinueAndTheRecordScrollsToItsLastRow) {
    vt::setApplicationFolder(dir_.path().toStdString());
    ASSERT_EQ(vt::print::setDefaultPrinter("PDF"), 1);
    ASSERT_EQ(vt::print::setPdfFolder(dir_.path().toStdString()), 1);
    const std::string before = vt::print::lastOutputFile();
    vt::error().number = 1008;
    EXPECT_TRUE(withWindow(
        [&] { f_error_trap(db()); },
        [&](w_error_trap& w) {
            EXPECT_FALSE(w.cb_1->enabled()) << "no mail system: the button stays disabled";
            QApplication::setActiveWindow(w.widget());
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.widget()));
            // Enter on the record presses the default button 打印(&P), which only moves the focus to 继续.
            w.dw_error->setFocus();
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(w.focusedControl(), w.cb_continue);
            w.cb_exit->setFocus();
            vt::test::clickButton(w.cb_print);
            EXPECT_EQ(w.focusedControl(), w.cb_continue);
            // Enter on a focused button clicks that button: on 打印 it prints nothing either.
            w.cb_print->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(w.focusedControl(), w.cb_continue);
            EXPECT_TRUE(w.isOpen());
            EXPECT_EQ(vt::print::lastOutputFile(), before) << "nothing is printed";
            for (const auto& entry : fs::directory_iterator(dir_.path().toStdString()))
                EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
            // The form is taller than the control, which stays enabled so that the
            // operator can scroll down to its last rows.
            EXPECT_TRUE(w.dw_error->enabled());
            EXPECT_GT(std::atoi(w.dw_error->describe("DataWindow.VerticalScrollMaximum").c_str()), 0);
            EXPECT_EQ(w.dw_error->editorWidget(), nullptr) << "the record is display only";
            // The next Enter, on the focused 继续, leaves the window.
            w.cb_continue->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(w.isOpen()) << "Enter on 继续 continues";
        }));
}

TEST_F(ErrorReport, EscLeavesTheErrorWindowAsContinueDoes) {
    vt::error().number = 1008;
    EXPECT_TRUE(withWindow([&] { f_error_trap(db()); },
                           [&](w_error_trap& w) {
                               QApplication::setActiveWindow(w.widget());
                               ASSERT_TRUE(QTest::qWaitForWindowActive(w.widget()));
                               w.dw_error->setFocus();
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                               EXPECT_FALSE(w.isOpen());
                           }));
}

// How each code of f_dw_dberror comes about: a real failing statement, or a connection that fails.
struct DbErrorCase {
    const char* name;
    long (*provoke)(vt::Transaction& db, bool postgres);  // returns the SQLDBCode of the failure
    long code;                                            // 0: a code f_dw_dberror does not handle
    long row;
    const char* title;
    const char* text;
    vt::MsgIcon icon;
};

class DbErrorCodes : public ErrorReport, public testing::WithParamInterface<DbErrorCase> {};

TEST_P(DbErrorCodes, ShowTheirMessageAndPutTheDataWindowOnTheRow) {
    const DbErrorCase& c = GetParam();
    if (std::string(c.name) == "ConnectionLost10025" && !onPostgres()) {
        GTEST_SKIP() << "an embedded database has no connection to lose";
    }
    const long code = c.provoke(db(), onPostgres());
    db().rollback();  // the failure's unit of work ends before its message is shown
    if (c.code)
        ASSERT_EQ(code, c.code);
    else
        ASSERT_NE(code, 0);

    auto* w = vt::Open("w_codes").as<w_codes>();
    ASSERT_NE(w, nullptr);
    w->dw_1->setRow(1);
    w->dw_1->selectRow(2, true);
    if (c.code) dialogs_->answerMessageBox(1);
    EXPECT_EQ(f_dw_dberror(code, w->dw_1, c.row), c.code ? 1 : 0);
    if (!c.code) {
        EXPECT_TRUE(dialogs_->shown().empty());
        return;
    }
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, c.title);
    EXPECT_EQ(dialogs_->shown()[0].text, c.text);
    EXPECT_EQ(dialogs_->shown()[0].icon, c.icon);
    if (c.code == 2627) {
        EXPECT_EQ(w->dw_1->getSelectedRow(0), c.row);
        EXPECT_EQ(w->dw_1->getSelectedRow(c.row), 0) << "only the failing row stays selected";
        EXPECT_EQ(w->dw_1->getRow(), c.row) << "scrolled to the row";
    } else if (c.code == 515) {
        EXPECT_EQ(w->dw_1->getRow(), c.row);
    } else {
        EXPECT_EQ(w->dw_1->getRow(), 1);
        EXPECT_EQ(w->dw_1->getSelectedRow(0), 2);
    }
}

long duplicateKey(vt::Transaction& db, bool) {
    db.execute("create table t_k (code char(10) not null primary key)");
    db.execute("insert into t_k (code) values ('A')");
    db.execute("insert into t_k (code) values ('A')");
    return db.SQLDBCode;
}
long missingCode(vt::Transaction& db, bool) {
    db.execute("create table t_k (code char(10) not null, name char(10) null)");
    db.execute("insert into t_k (name) values ('x')");
    return db.SQLDBCode;
}
long rowInUse(vt::Transaction& db, bool) {
    db.execute("create table t_p (code char(10) not null primary key)");
    db.execute("create table t_c (id int not null primary key, code char(10) null references t_p (code))");
    db.execute("insert into t_p (code) values ('A')");
    db.execute("insert into t_c (id, code) values (1, 'A')");
    db.execute("delete from t_p where code = 'A'");
    return db.SQLDBCode;
}
long cannotConnect(vt::Transaction&, bool postgres) {
    vt::Transaction other;
    other.Database = postgres ? "postgresql://vantorel@127.0.0.1:1/vantorel" : "/nonexistent-folder/sub/x.db";
    other.connect();
    return other.SQLDBCode;
}
long connectionLost(vt::Transaction& db, bool) {
    vt::Transaction other;
    other.Database = db.Database;
    if (other.connect() != 0) return -1;
    int32_t pid = 0;
    other.selectInto("select pg_backend_pid()", {}, {&pid});
    // Inside a unit of work: what the next statement needs went with the session (a session that held
    // nothing would just be opened again).
    other.execute("begin transaction");
    db.execute("select pg_terminate_backend(:pid)", {pid});
    other.execute("select 1");
    return other.SQLDBCode;
}
long noSuchTable(vt::Transaction& db, bool) {
    db.execute("delete from t_none");
    return db.SQLDBCode;
}

INSTANTIATE_TEST_SUITE_P(
    RealFailures, DbErrorCodes,
    testing::Values(DbErrorCase{"Duplicate2627", duplicateKey, 2627, 7, "警告!",
                                "对不起，编码重复，请重新录入!", vt::MsgIcon::StopSign},
                    DbErrorCase{"MissingCode515", missingCode, 515, 3, "提示:Primary!", "第 3 行缺少编码!",
                                vt::MsgIcon::Information},
                    DbErrorCase{"InUse547", rowInUse, 547, 4, "提示!", "此表中的数据已被用，不能被删除!",
                                vt::MsgIcon::Information},
                    DbErrorCase{"CannotConnect10005", cannotConnect, 10005, 4, "提示!", "数据库连接失败!",
                                vt::MsgIcon::Information},
                    DbErrorCase{"ConnectionLost10025", connectionLost, 10025, 4, "提示!",
                                "网络故障，请与数据库管理员联系!", vt::MsgIcon::Information},
                    DbErrorCase{"OtherCodeLeftToTheEngine", noSuchTable, 0, 4, "", "",
                                vt::MsgIcon::Information}),
    [](const testing::TestParamInfo<DbErrorCase>& i) { return std::string(i.param.name); });

TEST_F(ErrorReport, NullOrUnlistedCodeShowsNothing) {
    auto* w = vt::Open("w_codes").as<w_codes>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(f_dw_dberror(vt::Value(), w->dw_1, 1), 0);
    EXPECT_EQ(f_dw_dberror(1, w->dw_1, 1), 0);
    EXPECT_TRUE(dialogs_->shown().empty());
}

TEST(DbErrorBox, ShowsTheTextUnderItsHeadingWithThePasswordMasked) {
    vt::ScriptedDialogService* dialogs = &vt::test::scriptDialogs();
    dialogs->answerMessageBox(1);
    f_dberror_box("login failed; pwd=secret");
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].title, "错误");
    EXPECT_EQ(dialogs->shown()[0].text, "数据库错误!\nlogin failed; pwd=***");
    EXPECT_EQ(dialogs->shown()[0].icon, vt::MsgIcon::StopSign);
    vt::setDialogService(nullptr);
}

struct PipelineCase {
    const char* name;
    vt::Value code;
    const char* text;  // nullptr: no message box
};

class PipelineErrors : public testing::TestWithParam<PipelineCase> {};

TEST_P(PipelineErrors, ShowReasonAndNumber) {
    vt::ScriptedDialogService* dialogs = &vt::test::scriptDialogs();
    if (GetParam().text) dialogs->answerMessageBox(1);
    f_pipeline_error(GetParam().code);
    if (!GetParam().text) {
        EXPECT_TRUE(dialogs->shown().empty());
    } else {
        ASSERT_EQ(dialogs->shown().size(), 1u);
        EXPECT_EQ(dialogs->shown()[0].title, "数据管道错误");
        EXPECT_EQ(dialogs->shown()[0].text, GetParam().text);
    }
    vt::setDialogService(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PipelineErrors,
    testing::Values(PipelineCase{"Listed", -9, "目数据库标中有致命的SQL错误!  错误号: -9 ."},
                    PipelineCase{"LastListed", -18, "目标数据库是只读的!  错误号: -18 ."},
                    PipelineCase{"UnlistedHasEmptyReason", -11, "  错误号: -11 ."},
                    PipelineCase{"ZeroHasEmptyReason", 0, "  错误号: 0 ."},
                    PipelineCase{"SuccessShowsNothing", 1, nullptr},
                    PipelineCase{"NullShowsNothing", vt::Value(), nullptr}),
    [](const testing::TestParamInfo<PipelineCase>& i) { return std::string(i.param.name); });

}  // namespace

// The database's text is shown whole: the headline, the engine's words below it (the details) and the
// translation. Its field grows to the text and the rows below it move down, so that the record scrolls to
// every line of it and to the rows after.
TEST_F(ErrorReport, TheDatabaseTextIsShownWholeAndTheRecordScrollsToItsEnd) {
    vt::Transaction t;
    t.SQLCode = -1;
    t.SQLDBCode = 2627;
    const std::string engine =
        "ERROR:  duplicate key value violates unique constraint \"t_code_pkey\"\nDETAIL:  Key (code)=(A) "
        "already exists.\nCONTEXT:  SQL statement \"insert into t_code (code) values ($1)\" and more of what "
        "the engine said, line after line, longer than the field's own height holds.";
    struct Shown {
        std::string text;
        long scrollMaximum = 0;
    };
    auto report = [&](const std::string& text) {
        t.SQLErrText = text;
        Shown shown;
        EXPECT_TRUE(withWindow([&] { f_error_trap(t); },
                               [&](w_error_trap& w) {
                                   shown.text = item(w, "sqltext_error");
                                   shown.scrollMaximum = std::atol(
                                       w.dw_error->describe("DataWindow.VerticalScrollMaximum").c_str());
                                   vt::test::keepScreenshot(w, "system_error_long_text");
                               }));
        return shown;
    };
    const std::string translation =
        "  译文: 您新增的记录已存在，插入失败! 也许是网络冲突，请您稍后再做此项操作。";
    const Shown headline = report("您新增的记录已存在。");
    const Shown whole = report(vt::withDetails("您新增的记录已存在。", engine));
    EXPECT_EQ(whole.text, vt::withDetails("您新增的记录已存在。", engine) + translation);
    EXPECT_GT(whole.scrollMaximum, headline.scrollMaximum) << "the field grew with its text";
}
