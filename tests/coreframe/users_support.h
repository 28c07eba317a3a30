// The operator windows' tests: a database with a few accounts, their rights and log rows, an operator
// signed in, scripted dialogs, and modal windows driven from inside their own event loop.
#pragma once

#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <source_location>
#include <string>

#include "held_on_purpose.h"
#include "host_globals.h"
#include "login.h"
#include "password.h"
#include "platform/platform.h"
#include "program_window_fixture.h"
#include "register_coreframe.h"
#include "register_rootpane.h"
#include "schema/schema.h"
#include "window_fixture.h"

namespace users_test {

// Stands in for the frame that the lock screen enables again.
class w_main : public vt::Window {
  public:
    w_main() { setClassName("w_main"); }
};

class Fixture : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        vt::setApplicationFolder(dir_.path().toStdString());
        vt::setPasswordIterations(1000);
        exec("update t_user set u_password = :h where u_id = 'admin'", vt::hashPassword("adminpw"));
        exec(
            "insert into t_user (u_id, u_name, u_password, u_note, qx) values ('clerk', '张三', :h, '出纳', "
            "'1')",
            vt::hashPassword("old"));
        exec("insert into t_user (u_id, u_name, qx) values ('barred', '李四', '0')");
        exec("insert into t_user (u_id, u_name, qx) values ('noqx', '王五', null)");
        exec("insert into t_user (u_id, u_name, qx) values ('temp', '赵六', '1')");
        exec("insert into tsqx (yhbh, xm, qx) values ('temp', '保存', '1')");
        exec(
            "insert into t_popedom (u_id, menu_name, item_name, item_text, abled) "
            "values ('temp', 'm_main', 'm_about', '关于', '0')");
        exec("insert into car_xt_czygl (czymc, czykl) values ('张三', null)");
        exec("insert into howdo values (getdate(), getdate(), '修改口令成功', 'admin')");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
        vt::signIn({"clerk", "张三", ""});
        dialogs_ = &vt::test::scriptDialogsWhileHeldOnPurpose(pendingOnPurpose_);
        register_rootpane();
        register_coreframe();
        vt::registerClass<w_main>("w_main");
    }

    void exec(const std::string& sql, const std::string& param = {}) {
        const long rc = param.empty() ? db().execute(sql) : db().execute(sql, {vt::Value(param)});
        ASSERT_EQ(rc, 0) << sql << ": " << db().SQLErrText;
    }
    // Work another window leaves uncommitted on sqlca: the account 'pending'.
    void leavePendingWork() {
        exec("insert into t_user (u_id, u_name, qx) values ('pending', '未存', '1')");
        pendingOnPurpose_ = true;
    }
    // That work is neither thrown away nor committed: sqlca still holds it, a second workstation does not
    // see it. Ends it afterwards.
    void expectPendingWorkHeld(const std::string& after) {
        int64_t held = -1;
        ASSERT_EQ(db().selectInto("select count(*) from t_user where u_id = 'pending'", {}, {&held}), 0);
        EXPECT_EQ(held, 1) << after << " threw away another window's work";
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        int64_t seen = -1;
        ASSERT_EQ(other.selectInto("select count(*) from t_user where u_id = 'pending'", {}, {&seen}), 0);
        EXPECT_EQ(seen, 0) << after << " committed another window's work";
        other.disconnect();
        db().rollback();
        pendingOnPurpose_ = false;
    }
    // While the test's own work stands in for another window's (leavePendingWork), a box may show.
    bool pendingOnPurpose_ = false;

    // A number read after ending the open unit of work, so only committed rows count.
    long committedCount(const std::string& from) {
        db().rollback();
        int64_t n = -1;
        db().selectInto("select count(*) from " + from, {}, {&n});
        db().rollback();
        return static_cast<long>(n);
    }
    std::string storedPassword(const std::string& id) {
        db().rollback();
        vt::Value v;
        db().selectInto("select u_password from t_user where u_id = :id", {vt::Value(id)}, {&v});
        db().rollback();
        return v.isNull() ? std::string("<null>") : v.toString();
    }

    // Opens the modal window `name` (with `parm` when given) and runs `inside` once it shows; a window
    // still open afterwards is closed without asking.
    template <class W>
    bool inModal(const char* name, const std::function<void(W&)>& inside, const char* parm = nullptr) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            W* w = vt::openInstance<W>(name);
            ASSERT_NE(w, nullptr) << name;
            ran = true;
            inside(*w);
            if (vt::isOpen(name)) vt::closeAllWindows();
        });
        if (parm) {
            vt::OpenWithParm(name, std::string(parm));
        } else {
            vt::Open(name);
        }
        return ran;
    }

    // Keeps a picture of `w` in the folder VANTOREL_SCREENSHOT names, when it names one.
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }

    // The last box shown; a failure where it is read when none was.
    const vt::ScriptedDialogService::Shown& lastShown(
        std::source_location where = std::source_location::current()) const {
        return vt::test::lastShown(*dialogs_, where);
    }
    size_t shownCount() const { return dialogs_->shown().size(); }
    QTemporaryDir dir_;
};

}  // namespace users_test
