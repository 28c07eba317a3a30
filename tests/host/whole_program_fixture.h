// The program's window fixture with every class of the program registered as the program registers them
// at start (the host's, then the deliverables' in their lookup order), cleared again after the test.
#pragma once

#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>

#include "clerk_keys.h"
#include "deliverables.h"
#include "host.h"
#include "platform/platform.h"
#include "program_window_fixture.h"
#include "str_system.h"
#include "window/registry.h"
#include "window_fixture.h"

class WholeProgramTest : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::classes().clear();
        vt::registerHostClasses();
        vt::registerDeliverables();
    }
    void TearDown() override {
        ProgramWindowTest::TearDown();
        vt::classes().clear();
    }
};

// The same with an operator signed in (操作员甲 on the administrator's account), as the desk's forms expect.
class SignedInProgramTest : public WholeProgramTest {
  protected:
    void SetUp() override {
        WholeProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_yhmc", vt::Value("操作员甲"));
        str_sys = {};
        str_sys.userid = "admin";
        str_sys.username = "管理员";
    }
    void TearDown() override {
        WholeProgramTest::TearDown();
        str_sys = {};
    }
};

// The program with its frame open and the administrator's account signed in (李出纳 at the desk), its
// application folder one of the test's own (the settings forms write their start-up keys there): for the
// tables of forms each opened from its menu item as the clerk opens it. A test lays its rows (exec) and
// then opens the frame (openFrame).
class MenuFormTest : public WholeProgramTest {
  protected:
    void SetUp() override {
        WholeProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = vt::applicationFolder();
        vt::setApplicationFolder(folder_.path().toStdString());
        str_sys.userid = "admin";
        str_sys.username = "管理员";
        for (const char* name : {"gs_yhmc", "ls_czymc"}) vt::globals().set(name, vt::Value("李出纳"));
    }
    void TearDown() override {
        vt::closeAllWindows();
        vt::test::drain();
        dialogs_ = &vt::test::scriptDialogs();
        WholeProgramTest::TearDown();
        str_sys = {};
        if (previousFolder_) vt::setApplicationFolder(*previousFolder_);
    }

    void exec(const std::string& sql, const vt::Params& params = {}) {
        ASSERT_EQ(db().execute(sql, params), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    void openFrame() {
        frame_ = vt::Ref<vt::Window>(vt::Open("w_main").get());
        ASSERT_TRUE(frame_.isValid());
        vt::test::drain();
    }

    // Opens `className` from the frame's menu item `item` and runs `act` on it while it shows; answers
    // whether it closed.
    bool whileOpen(const char* item, const char* className, const std::function<void(vt::Window&)>& act) {
        bool ran = false, closed = false;
        vt::test::whenOpen<vt::Window>(className, [&](vt::Window& w) {
            ran = true;
            vt::test::activate(w);
            vt::Ref<vt::Window> alive(&w);
            act(w);
            vt::test::drain();
            closed = !alive || !alive->isOpen();
        });
        vt::test::triggerMenu(*frame_->menu(), item);
        vt::test::drain();
        EXPECT_TRUE(ran) << className << " did not open from " << item;
        return closed;
    }

    vt::Ref<vt::Window> frame_;

  private:
    QTemporaryDir folder_;
    std::optional<std::string> previousFolder_;
};
