#include "w_change_password.h"

#include "coreframe_users.h"
#include "form_banner.h"
#include "login.h"
#include "password.h"
#include "sql/transaction.h"
#include "str_system.h"

namespace {

constexpr long kWhite = 16777215;

void info(const std::string& title, const std::string& text) {
    vt::MessageBox(title, text);
}

}  // namespace

w_change_password::w_change_password() {
    setClassName("w_change_password");
    setWindowType(vt::WindowType::Popup);
    setTitle("用户修改密码");
    resize(1929, 1216);
    setCenter(true);
    setMaxBox(false);
    setResizable(false);
    setBackColor(vt::kButtonFace);

    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1248, 200});
    banner_band(r_1);
    st_3 = add<vt::StaticText>("st_3", {23, 40, 681, 96});
    st_3->setText("用户修改密码");
    banner_heading(st_3, kWhite);
    p_1 = add<vt::Picture>("p_1", {946, 0, 1184, 200});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 196, 2501, 12});
    st_3->bringToTop();  // the heading lies over its band
    gb_1 = add<vt::GroupBox>("gb_1", {101, 264, 1673, 652});
    gb_1->setText("用户修改密码");
    st_1 = add<vt::StaticText>("st_1", {453, 368, 247, 80});
    st_1->setText("原密码：");
    sle_1 = add<vt::SingleLineEdit>("sle_1", {777, 344, 571, 100});
    sle_1->setTabOrder(10);
    st_2 = add<vt::StaticText>("st_2", {462, 540, 238, 80});
    st_2->setText("新密码：");
    sle_2 = add<vt::SingleLineEdit>("sle_2", {777, 520, 571, 100});
    sle_2->setTabOrder(20);
    st_4 = add<vt::StaticText>("st_4", {357, 712, 343, 80});
    st_4->setText("确认新密码：");
    sle_3 = add<vt::SingleLineEdit>("sle_3", {777, 700, 571, 100});
    sle_3->setTabOrder(30);
    cb_3 = add<vt::CommandButton>("cb_3", {635, 972, 366, 108});
    cb_3->setText("[F5]保存");
    cb_2 = add<vt::CommandButton>("cb_2", {1019, 972, 366, 108});
    cb_2->setText("[ESC]放弃");
    for (vt::SingleLineEdit* e : {sle_1, sle_2, sle_3}) e->setPassword(true);
    for (vt::Control* c :
         std::initializer_list<vt::Control*>{gb_1, st_1, sle_1, st_2, sle_2, st_4, sle_3, cb_3, cb_2})
        c->setFont("Arial", -9);

    on("key", [this](vt::Args& a) -> vt::Value {
        const long long key = a.toLong(0);
        if (key == vt::KeyEscape) {
            vt::Close(this);
            return 1;
        }
        if (key == vt::KeyF1 + 4) {
            cb_3->triggerEvent("clicked");
            return 1;
        }
        return 0;
    });
    on("resize", [this](vt::Args&) { users_banner_resize(this, p_1, r_1, gb_2); });
    cb_3->on("clicked", [this](vt::Args&) {
        if (sle_1->text().empty()) {
            info("系统错误！", "请输入你原来的密码！\r\n然后再试用\n");
            return;
        }
        wf_change_kl2();
    });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_change_password::wf_change_kl2() {
    const bool hidden = str_sys.userid == vt::kHiddenAccount;
    change({"update t_user set u_password = :h where u_id = :id", str_sys.userid, str_sys.userid, hidden});
}

void w_change_password::wf_change_kl1() {
    change({"update car_xt_czygl set czykl = :h where czymc = :id", vt::globals().get("ls_czymc").toString(),
            vt::globals().get("gs_yhmc").toString(), false});
}

// The old password is the logged-in operator's, checked through its stored hash; the new one is stored
// hashed, and the log row commits with it.
void w_change_password::change(const Target& target) {
    vt::Transaction& tx = vt::sqlca();
    if (!vt::verifyOperatorPassword(tx, sle_1->text())) {
        info("信息提示", "原口令不一致，请重新输入 !");
        sle_1->setFocus();
        return;
    }
    if (sle_2->text() != sle_3->text()) {
        sle_2->setText("");
        sle_3->setText("");
        info("信息提示", "新口令不一致，请重新设置 !");
        sle_2->setFocus();
        return;
    }
    if (sle_3->text().empty()) {
        info("信息提示", "新口令不能为空，请重新设置 !");
        sle_2->setFocus();
        return;
    }
    const std::string hash = vt::hashPassword(sle_3->text());
    if (!target.hidden) {
        const long rc = tx.execute(target.sql, {vt::Value(hash), vt::Value(target.id)});
        if (rc == -1) {
            users_report_failure(tx);
            return;
        }
        if (rc != 0) {
            // The account is gone since its password was checked.
            tx.rollback();
            info("信息提示", "原口令不一致，请重新输入 !");
            sle_1->setFocus();
            return;
        }
    }
    if (users_log(tx, "修改口令成功", target.who) != 0) {
        users_report_failure(tx);
        return;
    }
    if (target.hidden && vt::setSetting(vt::kHiddenAccountPassword, hash) != 1) {
        tx.rollback();
        vt::MessageBox("错误", "无法保存 app.ini 中的账户设置!", vt::MsgIcon::StopSign);
        return;
    }
    if (tx.commit() != 0) {
        users_report_failure(tx);
        return;
    }
    info("信息提示", "口令更改成功 !");
    vt::Close(this);
}
