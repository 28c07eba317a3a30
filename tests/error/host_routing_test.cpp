// The host program's part in error reporting, driven in-process on the offscreen platform in a temporary
// application folder: start-up registers ERROR and routes runtime errors to the system error window and
// the database errors that data windows leave unanswered to f_dw_dberror (from a window's open script on); a
// splash that is gone before Open returns still leads to the log-in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <stdexcept>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "host.h"
#include "platform/platform.h"
#include "sql/transaction.h"
#include "w_error_trap.h"
#include "window/window.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using vt::ScriptedDialogService;

namespace {

void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A splash that hands over at once: it queues the log-in and closes inside its own open event, so the
// host's Open finds it gone and, the window being modal, gets no window back.
class w_splash : public vt::Window {
  public:
    w_splash() {
        setClassName("w_splash");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            vt::Close(this);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { vt::Open("w_login"); }, Qt::QueuedConnection);
        });
    }
};

// Two data windows over one table, one without a dberror script and one with its own, that both save a
// duplicate key in the window's open script, before the window is shown.
const char* const kDuplicates = R"dw(release 6; datawindow(units=0 processing=1)
header(height=0) detail(height=80) summary(height=0) footer(height=0)
table(column=(type=char(10) key=yes update=yes updatewhereclause=yes name=code dbname="t_dup.code")
 retrieve="select code from t_dup" update="t_dup" updatewhere=0 updatekeyinplace=no)
column(band=detail id=1 name=code x="0" y="8" width="800" height="64")
)dw";

class w_two_lists : public vt::Window {
  public:
    vt::DataWindow* dw_plain;
    vt::DataWindow* dw_own;
    long plainSaved = 0, ownSaved = 0;
    w_two_lists() {
        setClassName("w_two_lists");
        dw_plain = add<vt::DataWindow>("dw_plain", {0, 0, 1000, 300});
        dw_own = add<vt::DataWindow>("dw_own", {0, 400, 1000, 300});
        dw_own->on("dberror", [](vt::Args&) -> vt::Value { return 1; });
        on("open", [this](vt::Args&) {
            vt::sqlca().execute("create table t_dup (code char(10) not null primary key)");
            vt::sqlca().execute("insert into t_dup (code) values ('A')");
            vt::sqlca().commit();
            plainSaved = saveDuplicate(dw_plain);
            ownSaved = saveDuplicate(dw_own);
        });
    }
    static long saveDuplicate(vt::DataWindow* dw) {
        dw->create(kDuplicates);
        dw->setTransObject(vt::sqlca());
        dw->setItem(dw->insertRow(0), "code", "A");
        // A failed save ends its unit of work; the report is told then.
        const long saved = dw->update();
        vt::sqlca().rollback();
        return saved;
    }
};

class HostRouting : public testing::Test {
  protected:
    void SetUp() override {
        dialogs_ = &vt::test::scriptDialogs();
        vt::classes().clear();
        vt::registerClass<w_splash>("w_splash");
        vt::registerClass<w_two_lists>("w_two_lists");
        ASSERT_TRUE(dir_.isValid());
        previous_ = fs::current_path();
        fs::current_path(dir_.path().toStdString());
        vt::setApplicationFolder(dir_.path().toStdString());
        start_ = vt::startHost([this](const std::string& text) { errors_.push_back(text); });
        drain();
    }
    void TearDown() override {
        vt::closeAllWindows();
        drain();
        vt::setSystemErrorHook(nullptr);
        vt::test::endDialogs(*dialogs_);
        vt::sqlca().disconnect();
        fs::current_path(previous_);
    }

    ScriptedDialogService* dialogs_ = nullptr;
    QTemporaryDir dir_;
    fs::path previous_;
    vt::HostStart start_;
    std::vector<std::string> errors_;
};

TEST_F(HostRouting, StartsWhenTheSplashIsGoneBeforeOpenReturns) {
    EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
    EXPECT_EQ(start_.exitCode, 0);
    EXPECT_TRUE(vt::isOpen("w_login"));
    EXPECT_EQ(start_.first.get(), vt::openInstance("w_login"));
    EXPECT_FALSE(vt::isOpen("w_splash"));
    EXPECT_TRUE(vt::classes().contains("w_error_trap"));
}

TEST_F(HostRouting, ARuntimeErrorOpensTheErrorWindowAndTheProgramCarriesOn) {
    vt::NonVisualObject script;
    script.setName("n_faulty");
    script.on("ue_fail", [](vt::Args&) -> vt::Value { throw std::runtime_error("boom"); });
    std::string shown;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* w = vt::openInstance<w_error_trap>("w_error_trap")) {
            shown = w->dw_error->getItem(1, "event").toString();
            vt::test::clickButton(w->cb_continue);
        }
    });
    look.start(0);
    script.triggerEvent("ue_fail");
    EXPECT_EQ(shown, "ue_fail");
    EXPECT_FALSE(vt::isOpen("w_error_trap"));
    EXPECT_TRUE(vt::isOpen("w_login")) << "the error window ends nothing";
    EXPECT_TRUE(fs::exists(fs::path(dir_.path().toStdString()) / "err_info.txt"));
}

TEST_F(HostRouting, DatabaseErrorsInAnOpenScriptGetTheErrorTextsUnlessTheDataWindowAnswers) {
    ASSERT_TRUE(vt::sqlca().connected());
    dialogs_->answerMessageBox(1);
    auto* w = vt::Open("w_two_lists").as<w_two_lists>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->plainSaved, -1);
    EXPECT_EQ(w->ownSaved, -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u) << "the data window's own answer keeps its message away";
    EXPECT_EQ(dialogs_->shown()[0].title, "警告!");
    EXPECT_EQ(dialogs_->shown()[0].text, "对不起，编码重复，请重新录入!");
}

}  // namespace
