// The password change, the lock screen and the operation log viewer on both back-ends: passwords are only
// ever checked and stored through their hashes, and each change commits together with its log row.
#include <gtest/gtest.h>

#include "clerk_keys.h"
#include "users_support.h"
#include "w_change_password.h"
#include "w_see_howdo.h"
#include "w_system_locked.h"

namespace {

using users_test::Fixture;

class PasswordChange : public Fixture {
  protected:
    w_change_password* open() {
        auto* w = vt::Open("w_change_password").as<w_change_password>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void type(w_change_password* w, const char* old, const char* fresh, const char* again) {
        vt::test::typeOver(w->sle_1, old);
        vt::test::typeOver(w->sle_2, fresh);
        vt::test::typeOver(w->sle_3, again);
    }
};

// Each refusal shows its own message, keeps the window open and stores nothing; the checks run in
// order (old password first), and only a mismatch of the new entries empties them.
TEST_F(PasswordChange, RefusalsInCheckOrder) {
    struct Case {
        const char* name;
        const char* old;
        const char* fresh;
        const char* again;
        const char* title;
        const char* text;
        const char* keptFresh;
    };
    const Case cases[] = {
        {"empty old", "", "new", "new", "系统错误！", "请输入你原来的密码！\r\n然后再试用\n", "new"},
        {"wrong old wins over differing new", "OLD", "a", "b", "信息提示", "原口令不一致，请重新输入 !", "a"},
        {"old with a trailing space", "old ", "new", "new", "信息提示", "原口令不一致，请重新输入 !", "new"},
        {"new entries differ in case", "old", "new", "NEW", "信息提示", "新口令不一致，请重新设置 !", ""},
        {"two empty new entries", "old", "", "", "信息提示", "新口令不能为空，请重新设置 !", ""},
    };
    w_change_password* w = open();
    ASSERT_NE(w, nullptr);
    screenshot(*w);
    const std::string before = storedPassword("clerk");
    for (const Case& c : cases) {
        type(w, c.old, c.fresh, c.again);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w->cb_3);
        EXPECT_EQ(lastShown().title, c.title) << c.name;
        EXPECT_EQ(lastShown().text, c.text) << c.name;
        EXPECT_EQ(w->sle_2->text(), c.keptFresh) << c.name;
        EXPECT_TRUE(vt::isOpen("w_change_password")) << c.name;
    }
    EXPECT_EQ(storedPassword("clerk"), before);
    EXPECT_EQ(committedCount("howdo"), 1);
}

TEST_F(PasswordChange, StoresTheNewHashAndCommitsTheLogRowWithIt) {
    w_change_password* w = open();
    ASSERT_NE(w, nullptr);
    type(w, "old", "n3w", "n3w");
    dialogs_->answerMessageBox(1);
    vt::test::pressTab();         // out of the box, which keeps its keys: on 确定
    vt::test::press(Qt::Key_F5);  // saves
    EXPECT_EQ(lastShown().text, "口令更改成功 !");
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_change_password"));
    const std::string stored = storedPassword("clerk");
    EXPECT_TRUE(vt::verifyPassword("n3w", stored));
    EXPECT_EQ(stored.find("n3w"), std::string::npos);
    EXPECT_EQ(committedCount("howdo where whichdo = '修改口令成功' and who = 'clerk'"), 1);
    EXPECT_EQ(vt::globals().get("gs_yhkl").toString(), "");
}

// The log row cannot be written: the password stays as it was and the failure is shown, not success.
TEST_F(PasswordChange, AFailedLogRowUndoesThePassword) {
    exec("drop table howdo");
    ASSERT_EQ(db().commit(), 0);
    const std::string before = storedPassword("clerk");
    w_change_password* w = open();
    ASSERT_NE(w, nullptr);
    type(w, "old", "n3w", "n3w");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_3);
    EXPECT_EQ(lastShown().title, "错误");
    EXPECT_TRUE(vt::isOpen("w_change_password"));
    EXPECT_EQ(storedPassword("clerk"), before);
}

// The second save function changes the operator's row of car_xt_czygl, checked against the same hash.
TEST_F(PasswordChange, OperatorTableVariantStoresAHashAndLogsTheName) {
    w_change_password* w = open();
    ASSERT_NE(w, nullptr);
    type(w, "old", "n3w", "n3w");
    dialogs_->answerMessageBox(1);
    w->wf_change_kl1();
    EXPECT_EQ(lastShown().text, "口令更改成功 !");
    db().rollback();
    vt::Value czykl;
    db().selectInto("select czykl from car_xt_czygl where czymc = '张三'", {}, {&czykl});
    EXPECT_TRUE(vt::verifyPassword("n3w", czykl.toString()));
    EXPECT_EQ(committedCount("howdo where who = '张三'"), 1);
    EXPECT_TRUE(vt::verifyPassword("old", storedPassword("clerk"))) << "t_user is not touched";
}

// An operator row that is gone by the time of the update changes nothing and says so.
TEST_F(PasswordChange, ARowGoneBeforeTheUpdateIsReported) {
    exec("delete from car_xt_czygl");
    ASSERT_EQ(db().commit(), 0);
    w_change_password* w = open();
    ASSERT_NE(w, nullptr);
    type(w, "old", "n3w", "n3w");
    const size_t before = shownCount();
    dialogs_->answerMessageBox(1);
    w->wf_change_kl1();
    ASSERT_EQ(shownCount(), before + 1) << "a message, not silence";
    EXPECT_EQ(lastShown().text, "原口令不一致，请重新输入 !");
    EXPECT_TRUE(vt::isOpen("w_change_password"));
    EXPECT_EQ(committedCount("howdo"), 1);
}

// Checking the old password, and unlocking the screen, read the stored hash without ending the unit of
// work another window holds.
TEST_F(PasswordChange, CheckingTheOldPasswordLeavesOtherWindowsWorkAlone) {
    w_change_password* w = open();
    ASSERT_NE(w, nullptr);
    // The boxes wait for the other window's work to end, and show then.
    leavePendingWork();
    type(w, "wrong", "n3w", "n3w");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_3);
    expectPendingWorkHeld("checking the old password");
    EXPECT_EQ(lastShown().text, "原口令不一致，请重新输入 !");
    vt::Close(w);
    leavePendingWork();
    inModal<w_system_locked>("w_system_locked", [&](w_system_locked& lock) {
        for (const char* typed : {"wrong", "old"}) {
            vt::test::typeOver(lock.sle_1, typed);
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(lock.cb_3);
        }
    });
    expectPendingWorkHeld("unlocking the screen");
    EXPECT_EQ(lastShown().title, "密码正确！");
}

// The hidden account keeps its password in the settings, where the log-in reads it.
TEST_F(PasswordChange, HiddenAccountChangesItsSetting) {
    ASSERT_EQ(vt::setSetting(vt::kHiddenAccountPassword, vt::hashPassword("hid")), 1);
    vt::signIn({"quimbel", "quimbel", ""});
    w_change_password* w = open();
    ASSERT_NE(w, nullptr);
    type(w, "hid", "n3w", "n3w");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_3);
    EXPECT_EQ(lastShown().text, "口令更改成功 !");
    EXPECT_TRUE(vt::verifyPassword("n3w", vt::setting(vt::kHiddenAccountPassword)));
    EXPECT_EQ(storedPassword("quimbel"), "<null>");
    EXPECT_EQ(committedCount("howdo where who = 'quimbel'"), 1);
}

class LockScreen : public Fixture {};

TEST_F(LockScreen, OnlyTheOperatorsPasswordUnlocksAndEnablesTheFrame) {
    vt::Ref<vt::Window> frame = vt::Open("w_main");
    ASSERT_TRUE(frame);
    frame->setEnabled(false);
    bool unlocked = inModal<w_system_locked>("w_system_locked", [&](w_system_locked& w) {
        screenshot(w);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().title, "系统错误！");
        for (const char* wrong : {"OLD", "old ", "adminpw"}) {
            vt::test::typeOver(w.sle_1, wrong);
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_3);
            EXPECT_EQ(lastShown().title, "密码错误！") << wrong;
            EXPECT_EQ(lastShown().text, "请输入锁定前用户的正确的密码！\r\n然后再试用\n");
            EXPECT_EQ(w.sle_1->text(), wrong);
        }
        vt::Close(&w);
        EXPECT_TRUE(vt::isOpen("w_system_locked")) << "no way out but the password";
        EXPECT_FALSE(frame->enabled());
        vt::test::typeOver(w.sle_1, "old");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().title, "密码正确！");
        EXPECT_TRUE(frame->enabled());
        EXPECT_FALSE(vt::isOpen("w_system_locked"));
    });
    EXPECT_TRUE(unlocked);
}

// A password changed since the log-in is the one that unlocks: the stored hash is read on every attempt.
// After a wrong password the clerk types the right one straight away, with Enter: the wrong one, still in
// its field, is replaced by what is typed.
TEST_F(LockScreen, TheNextPasswordTypedReplacesTheWrongOne) {
    inModal<w_system_locked>("w_system_locked", [&](w_system_locked& w) {
        vt::test::activate(w);
        ASSERT_EQ(vt::test::focused(), w.sle_1->widget());
        vt::test::typeText("adminpw");
        dialogs_->answerMessageBox(1);
        vt::test::pressEnter();
        EXPECT_EQ(lastShown().title, "密码错误！");
        EXPECT_EQ(w.sle_1->text(), "adminpw");
        ASSERT_EQ(vt::test::focused(), w.sle_1->widget());
        vt::test::typeText("old");
        dialogs_->answerMessageBox(1);
        vt::test::pressEnter();
        EXPECT_EQ(lastShown().title, "密码正确！");
    });
}

TEST_F(LockScreen, ReadsTheStoredPasswordOnEveryAttempt) {
    exec("update t_user set u_password = :h where u_id = 'clerk'", vt::hashPassword("later"));
    ASSERT_EQ(db().commit(), 0);
    inModal<w_system_locked>("w_system_locked", [&](w_system_locked& w) {
        vt::test::typeOver(w.sle_1, "old");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().title, "密码错误！");
        vt::test::typeOver(w.sle_1, "later");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().title, "密码正确！");
    });
}

class OperationLog : public Fixture {};

TEST_F(OperationLog, ClearingLeavesOneCommittedRowNamingTheOperator) {
    inModal<w_see_howdo>("w_see_howdo", [&](w_see_howdo& w) {
        screenshot(w);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().title, "清除日志");
        EXPECT_EQ(lastShown().text, "清除日志完毕");
        EXPECT_EQ(w.dw_1->rowCount(), 0) << "the grid is read between the deletion and the new row";
        w.dw_1->triggerEvent("ue_retrieve");
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "whichdo").toString(), "清除运行日志");
        EXPECT_EQ(w.dw_1->getItem(1, "who").toString(), "张三");
    });
    EXPECT_EQ(committedCount("howdo"), 1);
    EXPECT_EQ(committedCount("howdo where who = '张三' and whichdo = '清除运行日志'"), 1);
}

// A value that does not fit its column is refused with the column's number.
TEST_F(OperationLog, WrongTypeNamesTheColumn) {
    inModal<w_see_howdo>("w_see_howdo", [&](w_see_howdo& w) {
        dialogs_->answerMessageBox(1);
        vt::test::typeIntoCell(w.dw_1, 1, "whattime", "not a date");
        EXPECT_EQ(lastShown().title, "数据类型不匹配");
        EXPECT_EQ(lastShown().text, "请在数据窗口第1列输入正确的格式!");
        EXPECT_FALSE(w.dw_1->getItem(1, "whattime").isNull());
    });
}

// The new log row is refused: the deletion is rolled back with it and the failure is shown.
TEST_F(OperationLog, AFailedClearingIsReportedAndKeepsTheLog) {
    exec("drop table howdo");
    exec(
        "create table howdo (whattime datetime null, daytime datetime null, whichdo varchar(50) null, "
        "who varchar(50) null check (who <> 'nobody'))");
    exec("insert into howdo values (getdate(), getdate(), '修改口令成功', 'admin')");
    ASSERT_EQ(db().commit(), 0);
    vt::globals().set("gs_yhmc", vt::Value("nobody"));
    inModal<w_see_howdo>("w_see_howdo", [&](w_see_howdo& w) {
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().title, "错误");
        EXPECT_EQ(w.dw_1->rowCount(), 1);
    });
    EXPECT_EQ(committedCount("howdo"), 1);
}

}  // namespace
