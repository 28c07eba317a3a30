// The user list and the add-user window on both back-ends: the hidden account stays hidden, passwords are
// never shown and are stored hashed, and an account is deleted with all its rights in one transaction.
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "clerk_keys.h"
#include "dwmodel/datastore.h"
#include "text/text.h"
#include "users_support.h"
#include "w_rybm.h"
#include "w_user_manage.h"

namespace {

using users_test::Fixture;

using vt::test::typeIntoCell;

// Types `text` into the cell as the clerk does: the cell made current, then the keys into its editor (into
// the grid itself when the cell opens none).
void keysInto(vt::DataWindow* dw, long row, const char* column, const char* text) {
    dw->setRow(row);
    dw->setColumn(column);
    QWidget* target = dw->editorWidget() ? dw->editorWidget() : dw->canvas();
    target->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
    QTest::keyClicks(target, QString::fromUtf8(text));
    dw->acceptText();
}

long rowOf(vt::DataWindow* dw, const std::string& id) {
    for (long r = 1; r <= dw->rowCount(); ++r)
        if (dw->getItem(r, "u_id").toString() == id) return r;
    return 0;
}

class UserList : public Fixture {};

TEST_F(UserList, ListsEveryAccountButTheHiddenOneWithoutTheirPasswords) {
    inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
        screenshot(w);
        std::vector<std::string> ids;
        for (long r = 1; r <= w.dw_1->rowCount(); ++r) {
            ids.push_back(w.dw_1->getItem(r, "u_id").toString());
            EXPECT_EQ(w.dw_1->getItem(r, "u_password").toString(), "") << ids.back();
        }
        EXPECT_EQ(ids, (std::vector<std::string>{"admin", "barred", "clerk", "noqx", "sys", "temp"}));
        EXPECT_EQ(w.dw_1->model().modifiedCount(), 0);
        EXPECT_EQ(w.dw_1->describe("u_password.format"), "'*****';'*****'");
        vt::test::focusCell(w.dw_1, 1, "u_name");
        vt::test::press(Qt::Key_S, Qt::ControlModifier);  // with nothing changed it says nothing
        EXPECT_EQ(shownCount(), 0u);
    });
}

// A typed password is stored as its hash; an edit of another column leaves the stored one alone.
TEST_F(UserList, TypedPasswordsAreStoredHashedAndOthersKept) {
    inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
        const long temp = rowOf(w.dw_1, "temp");
        typeIntoCell(w.dw_1, temp, "u_password", "s3cret");
        EXPECT_EQ(w.dw_1->getItem(temp, "u_password").toString().find("s3cret"), std::string::npos);
        typeIntoCell(w.dw_1, rowOf(w.dw_1, "clerk"), "u_note", "会计");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().title, "数据");
        EXPECT_EQ(lastShown().text, "数据保存成功！");
    });
    EXPECT_TRUE(vt::verifyPassword("s3cret", storedPassword("temp")));
    EXPECT_TRUE(vt::verifyPassword("old", storedPassword("clerk")));
}

TEST_F(UserList, CtrlDDeletesTheAccountWithAllItsRightsAtOnce) {
    inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
        vt::test::clickCell(w.dw_1, rowOf(w.dw_1, "temp"), "u_name");
        dialogs_->answerMessageBox(1);
        dialogs_->answerMessageBox(1);
        vt::test::press(Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(shownCount(), 2u);
        EXPECT_EQ(dialogs_->shown()[0].text, "此操作将直接执行，不需再按保存按钮！\r\n确定删除此用户吗？");
        EXPECT_EQ(lastShown().text, "数据保存成功！");
        EXPECT_EQ(rowOf(w.dw_1, "temp"), 0);
    });
    EXPECT_EQ(committedCount("t_user where u_id = 'temp'"), 0);
    EXPECT_EQ(committedCount("t_popedom where u_id = 'temp'"), 0);
    EXPECT_EQ(committedCount("tsqx where yhbh = 'temp'"), 0);
}

// The button asks first; No changes nothing (unsaved edits stay), Yes removes the account and its rights.
TEST_F(UserList, DeleteButtonAsksAndRemovesTheRightsToo) {
    inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
        typeIntoCell(w.dw_1, rowOf(w.dw_1, "clerk"), "u_note", "未保存");
        w.dw_1->setRow(rowOf(w.dw_1, "temp"));
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w.cb_2);
        EXPECT_EQ(lastShown().title, "注意");
        EXPECT_EQ(lastShown().text, "是否真的删除当前行数据？");
        EXPECT_EQ(w.dw_1->getItem(rowOf(w.dw_1, "clerk"), "u_note").toString(), "未保存");
        EXPECT_NE(rowOf(w.dw_1, "temp"), 0);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_2);
        EXPECT_EQ(rowOf(w.dw_1, "temp"), 0);
    });
    EXPECT_EQ(committedCount("t_user where u_id = 'temp'"), 0);
    EXPECT_EQ(committedCount("t_popedom where u_id = 'temp'"), 0);
    EXPECT_EQ(committedCount("tsqx where yhbh = 'temp'"), 0);
}

TEST_F(UserList, TheAdministratorAndTheLoggedInOperatorCannotBeDeleted) {
    inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
        for (const char* id : {"admin", "clerk"}) {
            w.dw_1->setRow(rowOf(w.dw_1, id));
            dialogs_->answerMessageBox(1);
            w.triggerEvent("ue_delete");
            EXPECT_EQ(lastShown().text, "不能删除该用户！") << id;
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_2);
            EXPECT_EQ(lastShown().text, "不能删除该用户！") << id;
            EXPECT_NE(rowOf(w.dw_1, id), 0) << id;
        }
    });
    EXPECT_EQ(committedCount("t_user where u_id in ('admin', 'clerk')"), 2);
}

// 存盘 refuses what would shut the accounts' manager out: the administrator or the signed-in operator
// barred from the computer, the administrator's password emptied. Nothing is stored; the row is shown.
TEST_F(UserList, TheAdministratorAndTheSignedInOperatorCannotBeBarredNorTheAdministratorLeftWithoutPassword) {
    struct Case {
        const char* name;
        const char* account;
        const char* column;
        const char* message;
    };
    const Case cases[] = {
        {"the administrator barred", "admin", "qx", "不能禁止管理员使用电脑！"},
        {"the signed-in operator barred", "clerk", "qx", "不能禁止自己使用电脑！"},
        {"the administrator's password emptied", "admin", "u_password", "管理员的密码不能为空！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
            vt::test::activate(w);
            const long row = rowOf(w.dw_1, c.account);
            if (std::string(c.column) == "qx") {
                vt::test::focusCell(w.dw_1, row, "qx");
                ASSERT_TRUE(vt::test::pick("禁止"));
                vt::test::pressTab();
            } else {
                // A password typed and then taken away again.
                keysInto(w.dw_1, row, "u_password", "x");
                typeIntoCell(w.dw_1, row, "u_password", "");
                ASSERT_TRUE(w.dw_1->getItem(row, "u_password").isNull());
            }
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_3);
            EXPECT_EQ(lastShown().text, c.message);
            EXPECT_EQ(w.dw_1->getRow(), row);
            w.dw_1->model().resetUpdate();
        });
        EXPECT_EQ(committedCount("t_user where u_id in ('admin', 'clerk') and qx = '1'"), 2);
        EXPECT_TRUE(vt::verifyPassword("adminpw", storedPassword("admin")));
    }
    // Barring another account is stored as before.
    inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
        vt::test::activate(w);
        vt::test::focusCell(w.dw_1, rowOf(w.dw_1, "temp"), "qx");
        ASSERT_TRUE(vt::test::pick("禁止"));
        vt::test::pressTab();
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().text, "数据保存成功！");
    });
    EXPECT_EQ(committedCount("t_user where u_id = 'temp' and qx = '0'"), 1);
}

// A duplicate account fails the save, the rows stay as typed and the close asks first.
TEST_F(UserList, FailedSaveKeepsTheRowsAndTheCloseAsks) {
    inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
        vt::test::clickButton(w.cb_1);
        const long row = w.dw_1->rowCount();
        EXPECT_EQ(w.dw_1->getRow(), row);
        typeIntoCell(w.dw_1, row, "u_id", "temp");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().text, "数据保存失败！");
        EXPECT_EQ(w.dw_1->getItem(row, "u_id").toString(), "temp");
        dialogs_->answerMessageBox(2);
        vt::Close(&w);
        EXPECT_EQ(lastShown().text, "数据已更改，是否退出？");
        EXPECT_EQ(lastShown().defaultButton, 2);
        EXPECT_TRUE(vt::isOpen("w_rybm"));
        dialogs_->answerMessageBox(1);
        vt::Close(&w);
        EXPECT_FALSE(vt::isOpen("w_rybm"));
    });
    EXPECT_EQ(committedCount("t_user"), 7);
}

// Enter moves to the next column of the same row; Ctrl with Shift is no command.
TEST_F(UserList, EnterMovesToTheNextColumnAndShiftedKeysDoNothing) {
    inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
        vt::test::clickCell(w.dw_1, 2, "u_name");
        EXPECT_EQ(w.dw_1->getColumnName(), "u_name");
        vt::test::pressEnter();
        EXPECT_EQ(w.dw_1->getRow(), 2);
        EXPECT_EQ(w.dw_1->getColumnName(), "u_note");
        const long rows = w.dw_1->rowCount();
        vt::test::press(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(w.dw_1->rowCount(), rows);
        vt::test::press(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(w.dw_1->rowCount(), rows + 1);
        EXPECT_EQ(w.dw_1->getRow(), rows + 1);
        vt::Close(&w);
        EXPECT_FALSE(vt::isOpen("w_rybm")) << "an empty new row is no change: no question";
    });
}

// A stored account keeps its id (the administrator, the signed-in operator and any other): keys typed into
// its 用户号 change nothing, and the save renames nobody. A new row's id takes the keys.
TEST_F(UserList, AStoredAccountKeepsItsIdWhileANewRowTakesOne) {
    inModal<w_rybm>("w_rybm", [&](w_rybm& w) {
        for (const char* id : {"admin", "clerk", "temp"}) {
            const long row = rowOf(w.dw_1, id);
            keysInto(w.dw_1, row, "u_id", "zz");
            EXPECT_EQ(vt::Trim(w.dw_1->getItem(row, "u_id").toString()), id);
        }
        vt::test::clickButton(w.cb_1);
        const long row = w.dw_1->rowCount();
        keysInto(w.dw_1, row, "u_id", "newbie");
        EXPECT_EQ(w.dw_1->getItem(row, "u_id").toString(), "newbie");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_EQ(lastShown().text, "数据保存成功！");
    });
    EXPECT_EQ(committedCount("t_user where u_id in ('admin', 'clerk', 'temp', 'newbie')"), 4);
    EXPECT_EQ(committedCount("t_user where u_id like '%zz%'"), 0);
    EXPECT_EQ(committedCount("tsqx where yhbh = 'temp'"), 1) << "the rights stay with their account";
}

TEST_F(UserList, AccountFormReadsTheOneAccountAsked) {
    vt::dw::DataStore form("d_rybm_new");
    form.setTransObject(db());
    ASSERT_EQ(form.retrieve({vt::Value("clerk")}), 1);
    EXPECT_EQ(form.getItem(1, form.columnNumber("u_name")).toString(), "张三");
    EXPECT_GT(form.columnNumber("mdbh"), 0);
    EXPECT_EQ(form.describe("qx.values"), "允许\t1/禁止\t0/");
    EXPECT_EQ(form.retrieve({vt::Value("quimbel' or 'a' = 'a")}), 0);
}

class AddUser : public Fixture {};

TEST_F(AddUser, InAddingModeEachSaveOffersTheNextAccount) {
    inModal<w_user_manage>(
        "w_user_manage",
        [&](w_user_manage& w) {
            ASSERT_EQ(w.dw_1->rowCount(), 1);
            screenshot(w);
            typeIntoCell(w.dw_1, 1, "u_id", "new1");
            typeIntoCell(w.dw_1, 1, "u_name", "新人");
            typeIntoCell(w.dw_1, 1, "u_password", "pw1");
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_1);
            EXPECT_EQ(lastShown().text, "数据保存成功，是否继续添加？");
            EXPECT_EQ(lastShown().defaultButton, 2);
            ASSERT_EQ(w.dw_1->rowCount(), 1);
            EXPECT_EQ(w.dw_1->getItem(1, "qx").toString(), "1");
            EXPECT_TRUE(w.dw_1->getItem(1, "u_id").isNull());
            typeIntoCell(w.dw_1, 1, "u_id", "temp");  // exists already
            dialogs_->answerMessageBox(1);            // the data window's own error report
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_1);
            EXPECT_EQ(lastShown().title, "错误");
            EXPECT_EQ(lastShown().text, "数据保存出错");
            EXPECT_EQ(w.dw_1->getItem(1, "u_id").toString(), "temp");
        },
        "new");
    EXPECT_TRUE(vt::verifyPassword("pw1", storedPassword("new1")));
    EXPECT_EQ(committedCount("t_user where u_id = 'temp'"), 1);
}

TEST_F(AddUser, WithoutAddingModeASaveSaysSoAndKeepsTheRow) {
    inModal<w_user_manage>(
        "w_user_manage",
        [&](w_user_manage& w) {
            typeIntoCell(w.dw_1, 1, "u_id", "new2");
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_1);
            EXPECT_EQ(lastShown().text, "数据保存成功");
            EXPECT_EQ(w.dw_1->getItem(1, "u_id").toString(), "new2");
            vt::test::clickButton(w.cb_2);  // "[F6]删 除 " closes without deleting
            EXPECT_FALSE(vt::isOpen("w_user_manage"));
        },
        "NEW");
    EXPECT_EQ(committedCount("t_user where u_id = 'new2'"), 1);
}

}  // namespace
