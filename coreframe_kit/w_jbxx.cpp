#include "w_jbxx.h"

#include "sql/transaction.h"

w_jbxx::w_jbxx() {
    setClassName("w_jbxx");
    setWindowType(vt::WindowType::Response);
    move(823, 360);
    resize(1810, 1336);
    setBackColor(vt::kButtonFace);
    setTitle("");

    dw_1 = add<vt::DataWindow>("dw_1", {64, 56, 1179, 1124});
    dw_1->setTabOrder(10);
    cb_1 = add<vt::CommandButton>("cb_1", {1344, 92, 384, 96});
    cb_1->setText("新  增 [&I]");
    cb_1->setTabOrder(20);
    cb_2 = add<vt::CommandButton>("cb_2", {1344, 224, 384, 96});
    cb_2->setText("删  除 [&D]");
    cb_2->setTabOrder(40);
    cb_3 = add<vt::CommandButton>("cb_3", {1344, 356, 384, 96});
    cb_3->setText("存  盘 [&S]");
    cb_3->setTabOrder(50);
    cb_4 = add<vt::CommandButton>("cb_4", {1344, 1072, 384, 96});
    cb_4->setText("退  出 [&X]");
    cb_4->setTabOrder(60);
    gb_2 = add<vt::GroupBox>("gb_2", {27, 0, 1253, 1212});
    gb_2->setTabOrder(0);
    gb_1 = add<vt::GroupBox>("gb_1", {1298, 0, 457, 1212});
    gb_1->setTabOrder(0);
    st_1 = add<vt::StaticText>("st_1", {1362, 680, 343, 256});
    st_1->setText("提示：新增或删除数据后按保存按钮已保存数据！");
    st_1->setFont("Arial", -9);
    st_1->setVisible(false);
    for (vt::CommandButton* b : {cb_1, cb_2, cb_3, cb_4}) b->setFont("宋体", -9);

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    on("ue_insert", [this](vt::Args&) {
        const long row = dw_1->insertRow(0);
        dw_1->scrollToRow(row);
        dw_1->setRow(row);
        dw_1->setColumn(1);
        dw_1->setFocus();
    });
    on("ue_delete", [this](vt::Args&) { dw_1->deleteRow(dw_1->getRow()); });
    on("ue_save", [this](vt::Args&) {
        dw_1->acceptText();
        if (dw_1->model().modifiedCount() == 0 && dw_1->model().deletedCount() == 0) return;
        vt::Transaction& tx = vt::sqlca();
        if (dw_1->update() != 1 || tx.commit() != 0) {
            // Told once the failed save has let go of what it wrote.
            tx.rollback();
            vt::MessageBox("警告!", "数据保存失败！\r\n有可能是输入的记录重复，请检查！",
                           vt::MsgIcon::StopSign);
            return;
        }
        vt::MessageBox("提示", "数据保存成功!");
    });
    on("closequery", [this](vt::Args&) -> vt::Value {
        dw_1->acceptText();
        if (dw_1->model().modifiedCount() == 0 && dw_1->model().deletedCount() == 0) return 0;
        const int answer = vt::MessageBox("提示!", "数据已更改，是否退出？", vt::MsgIcon::Question,
                                          vt::MsgButtons::YesNo, 2);
        return answer == 1 ? 0 : 1;
    });
    on("key", [this](vt::Args& a) -> vt::Value { return ctrlKey(a.toLong(0), a.toLong(1)); });

    dw_1->bindEvent("ue_key", vt::EventId::KeyDown);
    dw_1->on("ue_key", [this](vt::Args& a) -> vt::Value { return ctrlKey(a.toLong(0), a.toLong(1)); });
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        dw_1->sendTab();
        return 1;
    });
    dw_1->on("dberror", [](vt::Args&) -> vt::Value { return 1; });

    cb_1->on("clicked", [this](vt::Args&) { triggerEvent("ue_insert"); });
    cb_2->on("clicked", [this](vt::Args&) { triggerEvent("ue_delete"); });
    cb_3->on("clicked", [this](vt::Args&) { triggerEvent("ue_save"); });
    cb_4->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

long w_jbxx::ctrlKey(long long key, long long flags) {
    if (flags != 2) return 0;
    switch (key) {
        case 'I':
            triggerEvent("ue_insert");
            return 1;
        case 'D':
            triggerEvent("ue_delete");
            return 1;
        case 'S':
            triggerEvent("ue_save");
            return 1;
        case 'X':
            vt::Close(this);
            return 1;
        default:
            return 0;
    }
}
