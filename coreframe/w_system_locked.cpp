#include "w_system_locked.h"

#include "coreframe_users.h"
#include "form_banner.h"
#include "login.h"
#include "sql/transaction.h"

namespace {

constexpr long kWhite = 16777215;
constexpr const char* kRetry = "请输入锁定前用户的正确的密码！\r\n然后再试用\n";

}  // namespace

w_system_locked::w_system_locked() {
    setClassName("w_system_locked");
    setWindowType(vt::WindowType::Response);
    setTitle("VantorelV6.0-系统锁定");
    resize(1920, 1104);
    setCenter(true);
    setControlMenu(false);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    setBackColor(vt::kButtonFace);

    r_1 = add<vt::RectangleControl>("r_1", {5, 0, 965, 176});
    banner_band(r_1);
    st_3 = add<vt::StaticText>("st_3", {14, 16, 613, 92});
    st_3->setText("系统当前用户已经锁定");
    st_3->setFont("Arial", -9, 700);
    st_3->setBackColor(kWhite);
    p_1 = add<vt::Picture>("p_1", {978, 0, 1152, 180});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 176, 2501, 12});
    st_3->bringToTop();  // the heading lies over its band
    gb_1 = add<vt::GroupBox>("gb_1", {96, 236, 1650, 536});
    gb_1->setText("请输入当前用户的密码解出锁定");
    st_1 = add<vt::StaticText>("st_1", {361, 480, 338, 80});
    st_1->setText("解锁密码：");
    sle_1 = add<vt::SingleLineEdit>("sle_1", {741, 460, 681, 112});
    sle_1->setTabOrder(10);
    sle_1->setPassword(true);
    cb_3 = add<vt::CommandButton>("cb_3", {754, 820, 366, 108});
    cb_3->setText("[F5]确定");
    cb_3->setDefault(true);  // Enter submits; F5 and Esc do nothing
    for (vt::Control* c : std::initializer_list<vt::Control*>{gb_1, st_1, sle_1, cb_3})
        c->setFont("Arial", -9);

    on("open", [this](vt::Args&) { sle_1->setFocus(); });
    on("resize", [this](vt::Args&) { users_banner_resize(this, p_1, r_1, gb_2); });
    // Nothing but the password closes the lock.
    on("closequery", [this](vt::Args&) -> vt::Value { return unlocked_ ? 0 : 1; });
    cb_3->on("clicked", [this](vt::Args&) {
        if (sle_1->text().empty()) {
            vt::MessageBox("系统错误！", kRetry);
            return;
        }
        wf_change_kl2();
    });
}

void w_system_locked::wf_change_kl2() {
    if (!vt::verifyOperatorPassword(vt::sqlca(), sle_1->text())) {
        vt::MessageBox("密码错误！", kRetry);
        // The wrong entry stays, selected in its field, so that the next one typed replaces it.
        sle_1->setFocus();
        sle_1->selectText(1, static_cast<int>(sle_1->text().size()));
        return;
    }
    vt::MessageBox("密码正确！", "欢迎再次进入本系统！\r\n继续使用本软件\n");
    if (vt::Window* frame = vt::openInstance("w_main")) frame->setEnabled(true);
    unlocked_ = true;
    vt::Close(this);
}
