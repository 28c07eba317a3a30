#include "w_see_howdo.h"

#include "coreframe_users.h"
#include "form_banner.h"
#include "sql/transaction.h"

namespace {

constexpr long kWhite = 16777215;

}  // namespace

w_see_howdo::w_see_howdo() {
    setClassName("w_see_howdo");
    setWindowType(vt::WindowType::Response);
    setTitle("查看日志");
    setIcon("Information!");
    resize(3040, 1664);
    setCenter(true);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    setBackColor(vt::kButtonFace);

    r_1 = add<vt::RectangleControl>("r_1", {9, 8, 1243, 200});
    banner_band(r_1);
    st_3 = add<vt::StaticText>("st_3", {123, 52, 809, 96});
    st_3->setText("查看日志");
    banner_heading(st_3, kWhite);
    p_1 = add<vt::Picture>("p_1", {1248, 4, 1755, 188});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 188, 3013, 20});
    st_3->bringToTop();  // the heading lies over its band
    st_1 = add<vt::StaticText>("st_1", {1198, 220, 1079, 92});
    st_1->setText("查看日志");
    banner_heading(st_1, vt::kButtonFace);
    dw_1 = add<vt::DataWindow>("dw_1", {87, 312, 2830, 1024});
    dw_1->setDataObject("dw_seedo");
    cb_1 = add<vt::CommandButton>("cb_1", {882, 1400, 352, 108});
    cb_1->setText("[F3] 清除");
    cb_1->setTabOrder(130);
    cb_关闭 = add<vt::CommandButton>("cb_关闭", {1499, 1408, 352, 108});
    cb_关闭->setText("[F4] 关闭");
    cb_关闭->setTabOrder(120);
    for (vt::CommandButton* b : {cb_1, cb_关闭}) b->setFont("Arial", -9);

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    dw_1->on("ue_retrieve", [this](vt::Args&) { dw_1->retrieve(); });
    dw_1->on("clicked", [this](vt::Args& a) -> vt::Value {
        const long row = long(a.toLong(2));
        if (row > 0) dw_1->setRow(row);
        return vt::Value();
    });
    dw_1->on("itemerror", [this](vt::Args&) -> vt::Value {
        vt::MessageBox("数据类型不匹配",
                       "请在数据窗口第" + std::to_string(dw_1->getColumn()) + "列输入正确的格式!");
        return 1;
    });
    // No question: one click clears the whole log. The clearing and its own log row commit together.
    cb_1->on("clicked", [this](vt::Args&) {
        vt::Transaction& tx = vt::sqlca();
        if (tx.execute("delete from howdo") == -1) {
            users_report_failure(tx);
            return;
        }
        dw_1->setTransObject(tx);
        dw_1->retrieve();
        if (users_log(tx, "清除运行日志", vt::globals().get("gs_yhmc").toString()) != 0 || tx.commit() != 0) {
            users_report_failure(tx);
            dw_1->retrieve();
            return;
        }
        vt::MessageBox("清除日志", "清除日志完毕");
    });
    cb_关闭->on("clicked", [this](vt::Args&) { vt::Close(this); });
}
