#include "w_rybm.h"

#include "coreframe_users.h"
#include "form_banner.h"
#include "sql/transaction.h"
#include "str_system.h"
#include "text/text.h"

namespace {

constexpr long kWhite = 16777215;

}  // namespace

w_rybm::w_rybm() {
    setClassName("w_rybm");
    setTitle("用户管理");
    resize(3177, 1840);

    // The header band: texts and picture over a white borderless edit.
    st_2 = add<vt::StaticText>("st_2", {59, 24, 590, 92});
    st_2->setText("用户管理");
    banner_heading(st_2, kWhite);
    st_3 = add<vt::StaticText>("st_3", {375, 132, 960, 60});
    st_3->setText("管理当前操作员的密码");
    st_3->setFont("Arial", -9);
    st_3->setBackColor(kWhite);
    p_1 = add<vt::Picture>("p_1", {1266, 0, 1829, 208});
    banner_picture(p_1);
    sle_1 = add<vt::SingleLineEdit>("sle_1", {0, 0, 3607, 204});
    users_band_edit(sle_1);
    sle_1->setTabOrder(40);
    gb_3 = add<vt::GroupBox>("gb_3", {9, 180, 3954, 44});

    dw_1->move(91, 296);
    dw_1->resize(2491, 1200);
    dw_1->setDataObject("dw_rybm");
    users_guard_passwords(dw_1);
    gb_1->move(59, 228);
    gb_1->resize(2565, 1344);
    gb_2->move(27, 0);
    gb_2->resize(2345, 1040);
    gb_2->setVisible(false);
    cb_1->move(2674, 332);
    cb_2->move(2674, 472);
    cb_3->move(2674, 612);
    cb_4->move(2670, 1004);
    for (vt::CommandButton* b : {cb_1, cb_2, cb_3, cb_4}) b->resize(393, 124);
    st_1->move(2423, 0);
    st_1->resize(1637, 64);
    st_1->setText("");

    // 新增: a new row at the end; the focus stays on the button.
    cb_1->on(
        "clicked",
        [this](vt::Args&) {
            const long row = dw_1->insertRow(0);
            dw_1->scrollToRow(row);
            dw_1->setColumn(1);
        },
        vt::ScriptMode::Override);
    // 存盘: writes whatever the grid holds, reporting either way.
    cb_3->on(
        "clicked",
        [this](vt::Args&) {
            if (dw_1->acceptText() != 1 || !savable()) return;
            vt::Transaction& tx = vt::sqlca();
            if (dw_1->update() == 1 && tx.commit() == 0) {
                vt::MessageBox("数据", "数据保存成功！");
                return;
            }
            tx.rollback();
            vt::MessageBox("数据", "数据保存失败！");
        },
        vt::ScriptMode::Override);
    // 删除: the current row's account with its rights, after a question; the list is read again.
    cb_2->on(
        "clicked",
        [this](vt::Args&) {
            const long row = dw_1->getRow();
            if (row < 1) return;
            const std::string account = storedAccount(row);
            if (!deletable(account)) return;
            if (vt::MessageBox("注意", "是否真的删除当前行数据？", vt::MsgIcon::Question,
                               vt::MsgButtons::YesNo, 1) != 1)
                return;
            vt::Transaction& tx = vt::sqlca();
            dw_1->deleteRow(row);
            if (deleteRights(account) == 0 && dw_1->update(true, false) == 1 && tx.commit() == 0) {
                dw_1->model().resetUpdate();
            } else {
                tx.rollback();
            }
            dw_1->retrieve();
        },
        vt::ScriptMode::Override);
    // Ctrl+D: the account and its rights at once, saved through 存盘.
    on(
        "ue_delete",
        [this](vt::Args&) {
            const long row = dw_1->getRow();
            if (row < 1) return;
            const std::string account = storedAccount(row);
            if (!deletable(account)) return;
            if (vt::MessageBox("提示", "此操作将直接执行，不需再按保存按钮！\r\n确定删除此用户吗？",
                               vt::MsgIcon::Question, vt::MsgButtons::YesNo, 1) != 1)
                return;
            if (deleteRights(account) != 0) {
                vt::sqlca().rollback();
                vt::MessageBox("警告", "删除权限表时发生错误，请重新登陆后重试！");
                return;
            }
            dw_1->deleteRow(row);
            cb_3->triggerEvent("clicked");
        },
        vt::ScriptMode::Override);
    on(
        "resize", [](vt::Args&) {}, vt::ScriptMode::Override);
}

std::string w_rybm::storedAccount(long row) const {
    const vt::dw::DataStore& m = dw_1->model();
    const auto status = m.getItemStatus(row, 0);
    if (!status || *status == vt::dw::RowStatus::New || *status == vt::dw::RowStatus::NewModified) return {};
    const vt::Value id = m.getItem(row, m.columnNumber("u_id"), vt::dw::Buffer::Primary, true);
    return id.isNull() ? std::string() : id.toString();
}

bool w_rybm::savable() {
    const vt::dw::DataStore& m = dw_1->model();
    const int qx = m.columnNumber("qx");
    const int password = m.columnNumber("u_password");
    for (long row = 1; row <= m.rowCount(); ++row) {
        const std::string account = storedAccount(row);
        if (account.empty()) continue;
        const bool admin = vt::equalsNoCase(account, "admin");
        const bool self = vt::equalsNoCase(account, str_sys.userid);
        const bool barred = m.getItem(row, qx).toString() == "0";
        const bool emptied = m.getItemStatus(row, password) == vt::dw::RowStatus::DataModified &&
                             m.getItem(row, password).isNull();
        std::string refusal;
        if (admin && barred)
            refusal = "不能禁止管理员使用电脑！";
        else if (self && barred)
            refusal = "不能禁止自己使用电脑！";
        else if (admin && emptied)
            refusal = "管理员的密码不能为空！";
        if (refusal.empty()) continue;
        dw_1->scrollToRow(row);
        dw_1->setRow(row);
        dw_1->setColumn(barred ? "qx" : "u_password");
        vt::MessageBox("提示", refusal);
        return false;
    }
    return true;
}

bool w_rybm::deletable(const std::string& account) const {
    if (account != "admin" && account != str_sys.userid) return true;
    vt::MessageBox("提示", "不能删除该用户！");
    return false;
}

long w_rybm::deleteRights(const std::string& account) const {
    if (account.empty()) return 0;
    vt::Transaction& tx = vt::sqlca();
    const long rc = tx.execute("delete from t_popedom where u_id = :id", {vt::Value(account)});
    if (rc == -1) return rc;
    return tx.execute("delete from tsqx where yhbh = :id", {vt::Value(account)}) == -1 ? -1 : 0;
}
