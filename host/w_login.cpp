// The log-in window's checks and messages. The password edits are emptied after every check, so the
// typed password stays nowhere once it has been compared.
#include "w_login.h"

#include "host.h"
#include "platform/platform.h"
#include "sql/transaction.h"

namespace vt {
namespace {

// The account of the last successful log-in on this workstation, proposed at the next.
constexpr Setting kLastUser{"app.ini", "Login", "LastUser", ""};

void tip(const std::string& text) {
    MessageBox("提示", text, MsgIcon::Exclamation);
}

}  // namespace

w_login::w_login() {
    setClassName("w_login");
    setWindowType(WindowType::Main);
    setTitle("系统登录");
    resize(1500, 760);
    setCenter(true);
    setMaxBox(false);
    setResizable(false);

    st_userid = add<StaticText>("st_userid", {120, 100, 350, 72});
    st_userid->setText("用户名:");
    sle_userid = add<SingleLineEdit>("sle_userid", {500, 90, 800, 88});
    sle_userid->setLimit(10);
    st_password = add<StaticText>("st_password", {120, 220, 350, 72});
    st_password->setText("密  码:");
    sle_password = add<SingleLineEdit>("sle_password", {500, 210, 800, 88});
    sle_password->setPassword(true);
    st_confirm = add<StaticText>("st_confirm", {120, 340, 350, 72});
    st_confirm->setText("确认密码:");
    st_confirm->setVisible(false);
    sle_confirm = add<SingleLineEdit>("sle_confirm", {500, 330, 800, 88});
    sle_confirm->setPassword(true);
    sle_confirm->setVisible(false);
    cb_ok = add<CommandButton>("cb_ok", {430, 500, 320, 100});
    cb_ok->setText("确定(&O)");
    cb_ok->setDefault(true);
    cb_cancel = add<CommandButton>("cb_cancel", {800, 500, 320, 100});
    cb_cancel->setText("取消(&C)");
    cb_cancel->setCancel(true);

    // The last user is proposed: the clerk types the password alone.
    on("open", [this](Args&) {
        sle_userid->setText(setting(kLastUser));
        if (sle_userid->text().empty())
            sle_userid->setFocus();
        else
            sle_password->setFocus();
    });
    cb_ok->on("clicked", [this](Args&) {
        if (choosing_) {
            wf_choose_password();
        } else {
            wf_login();
        }
    });
    cb_cancel->on("clicked", [this](Args&) { Close(this); });
}

void w_login::wf_login() {
    OperatorRow who;
    LoginResult r = checkLogin(sqlca(), sle_userid->text(), sle_password->text(), who);
    sle_password->setText("");
    switch (r) {
        case LoginResult::Ok:
            wf_signed_in(who);
            return;
        case LoginResult::EmptyUser:
            tip("请输入用户名!");
            sle_userid->setFocus();
            return;
        case LoginResult::Refused:
            tip("用户名或密码错误!");
            sle_password->setFocus();
            return;
        case LoginResult::Barred:
            tip("该用户已被禁止使用!");
            return;
        case LoginResult::NoPassword:
            tip("该用户尚未设置密码,请与管理员联系!");
            return;
        case LoginResult::ChoosePassword:
            tip("首次登录,请为管理员设置密码(输入两次)!");
            choosing_ = true;
            sle_userid->setDisplayOnly(true);
            st_confirm->setVisible(true);
            sle_confirm->setVisible(true);
            sle_password->setFocus();
            return;
        case LoginResult::DatabaseError:
            MessageBox("错误", "读取用户资料失败!\n" + sqlca().SQLErrText, MsgIcon::StopSign);
            return;
    }
}

void w_login::wf_choose_password() {
    std::string first = sle_password->text();
    std::string second = sle_confirm->text();
    sle_password->setText("");
    sle_confirm->setText("");
    if (first.empty()) {
        tip("密码不能为空!");
        sle_password->setFocus();
        return;
    }
    if (first != second) {
        tip("两次输入的密码不一致!");
        sle_password->setFocus();
        return;
    }
    OperatorRow who;
    LoginResult r = setFirstPassword(sqlca(), sle_userid->text(), first, who);
    if (r == LoginResult::Ok) {
        wf_signed_in(who);
    } else if (r == LoginResult::DatabaseError) {
        MessageBox("错误", "保存密码失败!\n" + sqlca().SQLErrText, MsgIcon::StopSign);
    } else {
        tip("该用户已设置密码,请重新登录!");
        choosing_ = false;
        sle_userid->setDisplayOnly(false);
        st_confirm->setVisible(false);
        sle_confirm->setVisible(false);
    }
}

// The frame opens before this window closes, so the program never runs out of windows in between.
void w_login::wf_signed_in(const OperatorRow& who) {
    setSetting(kLastUser, sle_userid->text());
    signIn(who);
    openMainFrame();
    Close(this);
}

}  // namespace vt
