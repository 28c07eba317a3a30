// The host program's part in error reporting, driven in-process on the offscreen platform in a temporary
// application folder: start-up registers ERROR and routes runtime errors to the system error window and
// the database errors of data windows without a script of their own to f_dw_dberror; a splash that is
// gone before Open returns still leads to the log-in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <stdexcept>

#include "dwcontrol/datawindow_control.h"
#include "host.h"
#include "platform/platform.h"
#include "sql/transaction.h"
#include "w_error_trap.h"
#include "window/window.h"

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

// Two data windows: one without a dberror script, one with its own.
class w_two_lists : public vt::Window {
  public:
    vt::DataWindow* dw_plain;
    vt::DataWindow* dw_own;
    w_two_lists() {
        setClassName("w_two_lists");
        dw_plain = add<vt::DataWindow>("dw_plain", {0, 0, 1000, 300});
        dw_own = add<vt::DataWindow>("dw_own", {0, 400, 1000, 300});
        dw_own->on("dberror", [](vt::Args&) -> vt::Value { return 5; });
    }
};

class HostRouting : public testing::Test {
  protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogService>(
            [](const std::string& what) { ADD_FAILURE() << "unexpected dialog: " << what; });
        dialogs_ = scripted.get();
        vt::setDialogService(std::move(scripted));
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
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u) << "a queued dialog answer was never used";
        vt::setDialogService(nullptr);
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
    EXPECT_EQ(start_.first, vt::openInstance("w_login"));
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
            w->cb_continue->click();
        }
    });
    look.start(0);
    script.triggerEvent("ue_fail");
    EXPECT_EQ(shown, "ue_fail");
    EXPECT_FALSE(vt::isOpen("w_error_trap"));
    EXPECT_TRUE(vt::isOpen("w_login")) << "the error window ends nothing";
    EXPECT_TRUE(fs::exists(fs::path(dir_.path().toStdString()) / "err_info.txt"));
}

TEST_F(HostRouting, DataWindowsWithoutTheirOwnScriptAnswerDatabaseErrorsWithTheErrorTexts) {
    auto* w = dynamic_cast<w_two_lists*>(vt::Open("w_two_lists"));
    ASSERT_NE(w, nullptr);
    drain();
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(w->dw_plain->triggerEvent("dberror", {547, "conflict", "delete", 0, 1}).toInt64(), 1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "此表中的数据已被用，不能被删除!");
    EXPECT_EQ(w->dw_plain->triggerEvent("dberror", {50000, "other", "delete", 0, 1}).toInt64(), 0)
        << "a code without a text is left to the engine's own message";
    EXPECT_EQ(w->dw_own->triggerEvent("dberror", {547, "conflict", "delete", 0, 1}).toInt64(), 5);
    EXPECT_EQ(dialogs_->shown().size(), 1u) << "a data window's own script is not overridden";
}

}  // namespace
