#include "w_user_manage.h"

#include "coreframe_users.h"
#include "entry_form.h"
#include "sql/transaction.h"

w_user_manage::w_user_manage() {
    setClassName("w_user_manage");
    setTitle("增加用户");
    resize(2711, 1412);

    st_3->move(41, 32);
    st_3->resize(681, 96);
    st_3->setText("用户帐号管理");
    p_1->move(946, 0);
    p_1->resize(1733, 200);
    gb_2->resize(2683, 12);
    gb_1->move(64, 236);
    gb_1->resize(2514, 864);
    cb_2->move(1042, 1176);
    cb_2->setText("[F6]删 除 ");
    cb_3->setText("[F5]新增");
    cb_3->setTabOrder(0);

    dw_1 = add<vt::DataWindow>("dw_1", {78, 276, 2478, 812});
    dw_1->setDataObject("dw_rybm");
    dw_1->setTabOrder(10);
    dw_1->bringToTop();
    users_guard_passwords(dw_1);
    // Esc leaves from the grid too, as its [ESC]关闭 says.
    entry_forward_keys(this, dw_1);
    // cb_1 saves (its ancestor, cb_3, has no script); cb_4 closes like cb_2.
    cb_1 = add<vt::CommandButton>("cb_1", {1408, 1176, 366, 108});
    cb_1->setText("[F5]存盘");
    cb_1->setTabOrder(20);
    cb_4 = add<vt::CommandButton>("cb_4", {1774, 1176, 366, 108});
    cb_4->setText("[ESC]关闭");
    cb_4->setTabOrder(30);
    for (vt::CommandButton* b : {cb_1, cb_4}) b->setFont("Arial", -9);

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        freshRow();
    });
    cb_4->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_1->on("clicked", [this](vt::Args&) {
        if (!saveRow()) return;
        if (openMessage().stringParm != "new") {
            vt::MessageBox("提示", "数据保存成功");
            return;
        }
        if (vt::MessageBox("提示", "数据保存成功，是否继续添加？", vt::MsgIcon::Question,
                           vt::MsgButtons::YesNo, 2) != 1)
            return;
        const long row = freshRow();
        dw_1->setItem(row, "qx", vt::Value("1"));
        dw_1->setItem(row, "u_password", vt::Value(std::string()));
        dw_1->setFocus();
        dw_1->setColumn("u_id");
    });
    // An account typed and not saved is not dropped unasked; saved on the way out, no next one is offered.
    entry_leave_question(this, dw_1, [this] {
        if (!saveRow()) return false;
        vt::MessageBox("提示", "数据保存成功");
        return true;
    });
}

bool w_user_manage::saveRow() {
    vt::Transaction& tx = vt::sqlca();
    if (dw_1->update() == 1 && tx.commit() == 0) return true;
    tx.rollback();
    vt::MessageBox("错误", "数据保存出错");
    return false;
}

long w_user_manage::freshRow() {
    dw_1->reset();
    return dw_1->insertRow(0);
}
