// The system error window and the transaction object: a database error of a control opens the window
// with its report (passwords masked), the record, save and load of the report file, print, continue and
// exit; the database login read by u_transaction, with the stored password sealed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>

#include "clerk_keys.h"
#include "fixture.h"
#include "platform/platform.h"
#include "platform/secret.h"
#include "print/print.h"
#include "register_ERROR.h"
#include "u_dw.h"
#include "u_transaction.h"
#include "w_system_error.h"

namespace {

namespace fs = std::filesystem;

// A database test in a fresh application folder (the key file and the report files go there), with
// scripted dialogs.
class InAppFolder : public gw_test::GroundworkDb {
  protected:
    // A skip or fatal failure in the base SetUp returns only from that function, so it must be
    // asked for here, or the rest would run without a database.
    void SetUp() override {
        GroundworkDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dialogs_ = &vt::test::scriptDialogs();
        // mkdtemp writes the final name over the X characters, so it needs a string of its own
        // that can be changed.
        std::string templ = (fs::temp_directory_path() / "vt_gwdlg_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        previous_ = vt::applicationFolder();
        vt::setApplicationFolder(dir_.string());
    }
    // Runs even when SetUp stopped early, so dialogs_ and previous_ are tested before use. Windows
    // close first, while the scripted dialogs and the database are still there for their close
    // events.
    void TearDown() override {
        vt::closeAllWindows();
        if (dialogs_) {
            // An answer left over means that a dialog the test expected never opened.
            EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        }
        vt::setDialogService(nullptr);
        if (!previous_.empty()) vt::setApplicationFolder(previous_);
        // The error code keeps a failed removal from throwing, so the base TearDown is still
        // reached.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        GroundworkDb::TearDown();
    }

    // Null until SetUp gets past the base fixture.
    vt::ScriptedDialogService* dialogs_ = nullptr;
    fs::path dir_;
    std::string previous_;
};

class SystemError : public InAppFolder {
  protected:
    void SetUp() override {
        InAppFolder::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_ERROR();  // d_system_error
        // A reference to the runtime's one error record: what is set here is what the window
        // shows. The values differ from each other, so a field shown in the wrong column is
        // noticed.
        vt::ErrorObject& err = vt::error();
        err.number = 42;
        err.text = "division by zero";
        err.windowMenu = "w_demo";
        err.object = "cb_1";
        err.objectEvent = "clicked";
        err.line = 7;
    }
    void TearDown() override {
        // The record is global and would otherwise carry its values into the next test.
        vt::error() = vt::ErrorObject{};
        InAppFolder::TearDown();
    }
    // Gives null when the window is not open, which the tests use to see that it has closed.
    w_system_error* opened() { return vt::openInstance<w_system_error>("w_system_error"); }
};

TEST_F(SystemError, DatabaseErrorOfAControlOpensTheWindowWithItsMaskedReport) {
    u_dw dw;
    dw.setDataObject("dd_gw_kind");
    dw.triggerEvent("constructor");
    const std::string dbparm = db().DBParm;
    // Only the text of the property changes; the connection is already open and goes on working.
    // The old value is put back before the rollback.
    db().DBParm = "ConnectString='DSN=x;UID=sa;PWD=geheim'";
    ASSERT_NE(db().execute("insert into gw_kind (bm) values (null)"), 0);
    // The test raises the event itself, with the code and text of the insert that has just failed.
    // The answer 1 is the event's own result.
    EXPECT_EQ(dw.triggerEvent("dberror", {long(db().SQLDBCode), db().SQLErrText, "", 1, 1}).toInt64(), 1);
    db().DBParm = dbparm;
    db().rollback();
    w_system_error* w = opened();
    ASSERT_NE(w, nullptr);
    const std::string report = w->mle_report->text();
    EXPECT_NE(report.find("PWD=***"), std::string::npos) << report;
    // Finding the mask is not enough: a report could hold the masked text and the password as
    // well.
    EXPECT_EQ(report.find("geheim"), std::string::npos);
    // The record is the runtime's error record as it stands.
    const char* expected[] = {"42", "division by zero", "w_demo", "cb_1", "clicked", "7"};
    // Columns count from 1 and the array from 0, so column 1 is compared with "42". That is the
    // number from SetUp, not the code of the failed insert.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(w->dw_error->model().getItemString(1, c).toString(), expected[c - 1]);
    EXPECT_FALSE(w->dw_error->enabled());
    vt::test::clickButton(w->cb_continue);
    // Lets the events queued by the click run before the window is looked for.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened(), nullptr);
}

TEST_F(SystemError, ReportFileSavedWhereChosenAndOnlyOursLoaded) {
    vt::Open("w_system_error");
    w_system_error* w = opened();
    ASSERT_NE(w, nullptr);
    // In a subfolder, so that a file written under its bare name would land elsewhere and the
    // check below would fail.
    const std::string file = (dir_ / "sub" / "err.psr").string();
    fs::create_directories(dir_ / "sub");
    dialogs_->answerFileSave(file);
    vt::test::clickButton(w->cb_3);
    ASSERT_TRUE(fs::exists(file)) << "written to the path chosen, not a bare name";
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "Select File");

    // The record takes no keys: a changed line, put in past it, shows the load.
    vt::test::setValueDirectly(w->dw_error, 1, "message", vt::Value("changed"));
    const std::string junk = (dir_ / "junk.psr").string();
    {
        std::FILE* f = std::fopen(junk.c_str(), "w");
        std::fputs("not a report", f);
        std::fclose(f);
    }
    // The foreign file comes first, while the line still reads "changed"; after the good file is
    // loaded, a wrongly accepted one could not be told by that text.
    dialogs_->answerFileOpen(junk);
    vt::test::clickButton(w->cb_4);
    EXPECT_EQ(w->dw_error->model().getItemString(1, "message").toString(), "changed")
        << "a foreign file is not loaded";
    dialogs_->answerFileOpen(file);
    vt::test::clickButton(w->cb_4);
    EXPECT_EQ(w->dw_error->model().getItemString(1, "message").toString(), "division by zero");
    // Saving again proposes the loaded file.
    dialogs_->answerFileSave("");
    vt::test::clickButton(w->cb_3);
    // The path of the last file loaded stays in the window.
    EXPECT_EQ(w->is_reportfile, file);
}

// Printing goes to the PDF printer in the test's own folder, and the text is read back with
// pdftotext. Without that program the pipe gives no text and the test is skipped, but only after
// the name of the output file has been checked.
TEST_F(SystemError, PrintsTheSixLinesOfTheRecord) {
    ASSERT_EQ(vt::print::setPdfFolder((dir_ / "print").string()), 1);
    ASSERT_EQ(vt::print::setDefaultPrinter(vt::print::kPdfPrinter), 1);
    vt::Open("w_system_error");
    vt::test::clickButton(opened()->cb_print);
    const std::string out = vt::print::lastOutputFile();
    EXPECT_EQ(fs::path(out).filename(), "System Error-1.pdf");
    std::string text;
    if (std::FILE* p = ::popen(("pdftotext -layout '" + out + "' - 2>/dev/null").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) text += buf;
        ::pclose(p);
    }
    if (text.empty()) GTEST_SKIP() << "pdftotext is not installed";
    // pdftotext folds runs of blanks at times: compare with single blanks.
    auto fold = [](std::string s) {
        // Erases one blank of each pair until no pair is left. The expected lines go through the
        // same folding, since their labels are padded with blanks.
        for (size_t i; (i = s.find("  ")) != std::string::npos;) s.erase(i, 1);
        return s;
    };
    text = fold(text);
    for (const char* line :
         {"System error message - ", "Error Number  : 42", "Error Message : division by zero",
          "Window/Menu   : w_demo", "Object        : cb_1", "Event         : clicked", "Line Number   : 7"})
        EXPECT_NE(text.find(fold(line)), std::string::npos) << line << "\n" << text;
}

// A window with unsaved work: its close query keeps it open.
class w_gw_busy : public vt::Window {
  public:
    w_gw_busy() { setClassName("w_gw_busy"); }
};

TEST_F(SystemError, ExitClosesEveryWindowTheNormalWay) {
    vt::registerClass<w_gw_busy>("w_gw_busy");
    vt::Window* other = vt::Open("w_gw_busy");
    ASSERT_NE(other, nullptr);
    bool asked = false;
    // The answer 1 refuses the close; the flag shows that the window was asked and not merely
    // passed over.
    other->on("closequery", [&](vt::Args&) -> vt::Value {
        asked = true;
        return 1;  // unsaved work: stay open
    });
    vt::Open("w_system_error");
    vt::test::clickButton(opened()->cb_exit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_EQ(opened(), nullptr) << "the error window itself went first";
    EXPECT_TRUE(vt::isOpen("w_gw_busy")) << "the window with unsaved work stays";
}

class LoginParameters : public InAppFolder {
  protected:
    // The password is sealed only after the base SetUp has set the application folder, because the
    // key file belongs there.
    void SetUp() override {
        InAppFolder::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string sealed = *vt::sealSecret("db-geheim");
        // The log-in id also connects: on a server it must be a role that exists.
        ASSERT_EQ(db().execute("insert into sys_loginparameter (userid, db_login_id, db_password) values "
                               "('vantorel', 'dbclerk', :p)",
                               {sealed}),
                  0);
        // The object under test reads through a connection of its own, which sees only committed
        // rows.
        ASSERT_EQ(db().commit(), 0);
        // Connected just to learn the name of the test database, which the calls below pass on.
        vt::Transaction probe;
        ASSERT_EQ(connectOther(probe), 0);
        database_ = probe.Database;
        probe.disconnect();
    }
    std::string database_;
};

TEST_F(LoginParameters, ReadsTheLoginThroughTheObjectAndOpensTheSealedPassword) {
    u_transaction t;
    // id and pass go both ways: id enters as the user to look up and returns as the database
    // login. The other two must come back untouched.
    std::string id = "vantorel", pass = "", user = "u", dbpass = "dp";
    EXPECT_TRUE(t.uf_getdbpassword("", "", database_, "", id, pass, user, dbpass));
    EXPECT_EQ(id, "dbclerk");
    EXPECT_EQ(pass, "db-geheim");
    EXPECT_EQ(user, "u");
    EXPECT_EQ(dbpass, "dp");
    EXPECT_FALSE(t.connected());
    EXPECT_FALSE(t.AutoCommit);

    ASSERT_EQ(db().execute("update sys_loginparameter set db_password = 'plain'"), 0);
    ASSERT_EQ(db().commit(), 0);
    // The first call left "dbclerk" here, for which the table has no row.
    id = "vantorel";
    EXPECT_TRUE(t.uf_getdbpassword("", "", database_, "", id, pass, user, dbpass));
    EXPECT_EQ(pass, "plain") << "a value stored before sealing is handed back as it stands";
}

TEST_F(LoginParameters, MissingRowAndFailedConnectionSayWhy) {
    u_transaction t;
    ASSERT_EQ(db().execute("delete from sys_loginparameter"), 0);
    ASSERT_EQ(db().commit(), 0);
    std::string id = "vantorel", pass = "", user, dbpass;
    // Queued before the call, because the message box opens inside it.
    dialogs_->answerMessageBox(1);
    EXPECT_FALSE(t.uf_getdbpassword("", "", database_, "", id, pass, user, dbpass));
    EXPECT_EQ(id, "vantorel");
    EXPECT_EQ(pass, "");
    EXPECT_FALSE(t.connected());
    EXPECT_NE(vt::test::lastShown(*dialogs_).text.find("连接资料库配置错误，请与系统管理员联系！原因是："),
              std::string::npos);

    dialogs_->answerMessageBox(1);
    // The folders on this path do not exist, so the connection itself fails and the other message
    // is due; above, the connection worked and only the row was missing.
    EXPECT_FALSE(t.uf_getdbpassword("", "", (dir_ / "no" / "such" / "db.sqlite").string(), "", id, pass, user,
                                    dbpass));
    EXPECT_NE(vt::test::lastShown(*dialogs_).text.find("无法连接资料库，请与系统管理员联系！原因是："),
              std::string::npos);
    EXPECT_EQ(pass, "");
}

}  // namespace
