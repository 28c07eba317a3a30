// w_xs_anjie_mingxi_list: the instalment list, its filter, print and export.
#include "w_xs_anjie_mingxi_list.h"

#include "list_output.h"
#include "sql/transaction.h"
#include "window/center.h"

// Builds the report window and fills it once, in the open event. The buttons then filter, print or
// export the rows held by dw_1.
w_xs_anjie_mingxi_list::w_xs_anjie_mingxi_list() {
    setClassName("w_xs_anjie_mingxi_list");
    setWindowType(vt::WindowType::Popup);
    setTitle("按揭还款明细报表");
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(true);
    setResizable(true);
    setIcon("Information!");
    resize(3640, 2100);

    // The heading over the banner picture, framed by the rectangle and the group box.
    st_3 = add<vt::StaticText>("st_3", {1200, 80, 1300, 100});
    st_3->setText("按揭还款明细报表");
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setBackColor(536870912);
    st_3->setTabOrder(0);
    r_1 = add<vt::RectangleControl>("r_1", {40, 50, 3550, 150});
    p_1 = add<vt::Picture>("p_1", {40, 50, 3550, 150});
    p_1->setPictureName("BMP\\BT_1.bmp");
    gb_2 = add<vt::GroupBox>("gb_2", {20, 0, 3590, 220});
    dw_1 = add<vt::DataWindow>("dw_1", {20, 240, 3590, 1600});
    dw_1->setDataObject("dw_xs_ajhkb_search_list");
    dw_1->setScrollBars(true, true);
    // Tab order 0 leaves the grid out of the Tab sequence; the clicked handler below is what moves
    // the current row.
    dw_1->setTabOrder(0);
    cb_导入excel = add<vt::CommandButton>("cb_导入excel", {1700, 1880, 420, 100});
    cb_导入excel->setText("[F6]导入excel");
    cb_导入excel->setTabOrder(100);
    cb_退出 = add<vt::CommandButton>("cb_退出", {3100, 1880, 420, 100});
    cb_退出->setText("[F7]退出");
    cb_退出->setTabOrder(100);
    cb_保存 = add<vt::CommandButton>("cb_保存", {2170, 1880, 420, 100});
    cb_保存->setText("[F5] 打印记录");
    cb_保存->setTabOrder(110);
    cb_1 = add<vt::CommandButton>("cb_1", {2640, 1880, 420, 100});
    cb_1->setText("[F5]查询记录");
    cb_1->setTabOrder(120);

    on("open", [this](vt::Args&) {
        vt::window_center(this);
        // The transaction object has to be set before retrieve, which reads through it.
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
        // Releases what the read may have locked while the list stays on screen. The window writes
        // nothing, so the rollback discards no work of its own.
        vt::sqlca().rollback();
    });
    dw_1->on("clicked", [this](vt::Args& a) {
        // Argument 2 is the clicked row. A click that hits no row, such as one on the heading,
        // gives 0 and leaves the current row as it was; a click on the third row makes row 3
        // current.
        if (a.toLong(2) > 0) dw_1->setRow(a.toLong(2));
    });
    // The callback applies the filter to rows already in dw_1 and does not query the server. The
    // handlers here retrieve only at opening, so rows stored later are not picked up by filtering.
    cb_1->on("clicked", [this](vt::Args&) { list_filter(dw_1, [this] { dw_1->filter(); }); });
    cb_保存->on("clicked", [this](vt::Args&) {
        list_print(dw_1, vt::globals().get("is_报表标题").toString(), "收款明细报表", 1);
    });
    // Sends the rows of dw_1 out through list_export; this handler reads nothing in.
    cb_导入excel->on("clicked", [this](vt::Args&) { list_export(dw_1, true); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
}
