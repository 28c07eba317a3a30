/*
 * Loads and stores the single account row, keeping the password column in stored_ while the window
 * shows only a mask for it. wf_save tells from the mask whether to keep stored_ or to seal what
 * was typed. After a successful commit stored_ and boxes_ are renewed together, so the next save
 * and the leave question start from what the table holds.
 */
#include "w_sys_sms_setup.h"

#include "entry_form.h"
#include "f_dberror_box.h"
#include "platform/secret.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

// Returns false so that a caller can report and leave in one statement.
bool failed() {
    vt::MessageBox("警告", "设置失败，请重新设置！", vt::MsgIcon::StopSign);
    return false;
}

}  // namespace

w_sys_sms_setup::w_sys_sms_setup() {
    setClassName("w_sys_sms_setup");
    setTitle("短信网关设置");
    setIcon("Application!");
    setResizable(true);
    setCenter(true);
    resize(1993, 1184);

    gb_1 = add<vt::GroupBox>("gb_1", {110, 60, 1760, 680});
    gb_1->setText("请输入短信网关ID和密码：");
    st_1 = add<vt::StaticText>("st_1", {240, 230, 480, 80});
    st_1->setText("短信网关ID：");
    sle_1 = add<vt::SingleLineEdit>("sle_1", {740, 216, 960, 96});
    st_2 = add<vt::StaticText>("st_2", {240, 470, 480, 80});
    st_2->setText("短信网关密码：");
    sle_2 = add<vt::SingleLineEdit>("sle_2", {740, 456, 960, 96});
    sle_2->setPassword(true);
    cb_1 = add<vt::CommandButton>("cb_1", {520, 840, 366, 108});
    cb_1->setText("确定");
    cb_2 = add<vt::CommandButton>("cb_2", {1100, 840, 366, 108});
    cb_2->setText("关闭");
    cb_2->setCancel(true);
    boxes_ = entry_boxes({sle_1, sle_2});

    on("open", [this](vt::Args&) { wf_load(); });
    cb_1->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    entry_leave_question(
        this, vt::sqlca(), [this] { return boxes_.changed(); }, [this] { return wf_save(); });
}

void w_sys_sms_setup::wf_load() {
    vt::Transaction& tx = vt::sqlca();
    std::string user;
    stored_.clear();
    if (tx.selectInto("select smsuser , smspassword from table_sms where id = 101", {}, {&user, &stored_}) ==
        -1) {
        const std::string text = tx.SQLErrText;
        tx.rollback();
        f_dberror_box(text);
        return;
    }
    sle_1->setText(vt::Trim(user));
    stored_ = vt::Trim(stored_);
    // The mask has eight characters whatever the length of the password; an empty column leaves
    // the box empty.
    sle_2->setText(stored_.empty() ? std::string() : std::string(kStoredMask));
    boxes_.stored();
}

// The mask left as shown keeps the stored password (sealed now if it was stored in clear); anything typed
// is sealed and replaces it.
bool w_sys_sms_setup::wf_save() {
    const std::string user = vt::Trim(sle_1->text());
    const std::string typed = vt::Trim(sle_2->text());
    // Stays empty when the box was cleared, and the update then empties the stored password too.
    std::string sealed;
    // The mask counts only while a password is stored, and the box is compared untrimmed.
    if (!stored_.empty() && sle_2->text() == kStoredMask) {
        sealed = stored_;
        // A value that is already sealed is written back unchanged; sealing it again would wrap it
        // twice.
        if (!vt::isSealedSecret(sealed)) {
            const std::optional<std::string> now = vt::sealSecret(sealed);
            if (!now) return failed();
            sealed = *now;
        }
    } else if (!typed.empty()) {
        const std::optional<std::string> now = vt::sealSecret(typed);
        // Leaves before any statement has run, so there is nothing to roll back and the typed text
        // does not reach the table.
        if (!now) return failed();
        sealed = *now;
    }
    vt::Transaction& tx = vt::sqlca();
    const long code = tx.execute("update table_sms set smsuser = :u , smspassword = :p where id = 101",
                                 {vt::Value(user), vt::Value(sealed)});
    // Any code but 0 fails the save, not just -1.
    if (code != 0 || tx.commit() != 0) {
        tx.rollback();
        failed();
        return false;
    }
    // Changed only after the commit: following a failed save the mask still stands for the old
    // password.
    stored_ = sealed;
    boxes_.stored();
    vt::MessageBox("提示", "设置成功！");
    return true;
}
