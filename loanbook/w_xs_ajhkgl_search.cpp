// w_xs_ajhkgl_search: the search box, the instalment grid and its save, export and print.
#include "w_xs_ajhkgl_search.h"

#include "list_output.h"
#include "sql/transaction.h"
#include "w_xs_ajhkgl.h"
#include "window/center.h"

// Builds a fixed-size response window and wires its buttons. Nothing is read at opening: the grid
// stays empty until 查找 runs wf_find, and the save, export and print buttons then work on whatever
// rows dw_1 holds.
w_xs_ajhkgl_search::w_xs_ajhkgl_search() : wroot_sheet("") {
    setClassName("w_xs_ajhkgl_search");
    setWindowType(vt::WindowType::Response);
    setTitle("按揭还款管理");
    setResizable(false);
    setMinBox(false);
    setMaxBox(false);
    resize(3600, 1960);

    st_1 = add<vt::StaticText>("st_1", {30, 44, 540, 64});
    st_1->setText("请输入按揭自编号：");
    sle_1 = add<vt::SingleLineEdit>("sle_1", {580, 30, 900, 88});
    sle_1->setTabOrder(10);
    dw_1 = add<vt::DataWindow>("dw_1", {20, 150, 3550, 1500});
    dw_1->setTabOrder(10);
    dw_1->setDataObject("d_xs_ajhkb_search");
    dw_1->setScrollBars(true, true);
    cb_1 = add<vt::CommandButton>("cb_1", {1520, 26, 300, 96});
    cb_1->setText("查找");
    cb_1->setTabOrder(20);
    pb_2 = add<uo_cmd_pic>("pb_2", {2130, 1700, 329, 112});
    pb_2->setText("保存(&S)");
    pb_2->setPictureName(".\\程序模板\\bmp\\cmd\\save.gif");
    pb_2->setTabOrder(30);
    pb_3 = add<uo_cmd_pic>("pb_3", {3220, 1700, 329, 112});
    pb_3->setText("退出(&E)");
    pb_3->setPictureName(".\\程序模板\\bmp\\cmd\\exit.gif");
    pb_3->setTabOrder(30);
    cb_2 = add<vt::CommandButton>("cb_2", {2500, 1708, 300, 96});
    cb_2->setText("导出");
    cb_2->setTabOrder(40);
    cb_3 = add<vt::CommandButton>("cb_3", {2860, 1708, 300, 96});
    cb_3->setText("打印");
    cb_3->setTabOrder(50);

    on("open", [this](vt::Args&) { vt::window_center(this); });
    cb_1->on("clicked", [this](vt::Args&) { wf_find(); });
    pb_2->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_2->on("clicked", [this](vt::Args&) { list_export(dw_1, false); });
    // The report title is looked up in the globals at each click, so a title changed while the
    // window is open shows on the next print.
    cb_3->on("clicked", [this](vt::Args&) {
        list_print(dw_1, vt::globals().get("is_报表标题").toString(), "按揭还款管理", 0);
    });
    pb_3->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

// The typed code is a LIKE pattern as it stands, blanks included: "%" and "_" match as wildcards.
void w_xs_ajhkgl_search::wf_find() {
    const std::string is_code = sle_1->text();
    // Stops before the progress window opens. A code of blanks only is not empty and does go on to
    // the search.
    if (is_code.empty()) {
        vt::MessageBox("提示信息", "请填入按揭自编号后再查询！");
        return;
    }
    // The progress window's text is on screen before the read, which paints nothing until it ends.
    if (vt::Window* progress = vt::OpenWithParm("w_message", std::string("正在统计数据...")).get())
        progress->paintNow();
    // The grid must be bound to sqlca before it can retrieve.
    dw_1->setTransObject(vt::sqlca());
    const long found = dw_1->retrieve({vt::Value(is_code)});
    // Ends the transaction the read may have opened, so that no locks are held while the clerk
    // edits the grid. The retrieve wrote nothing that could be lost.
    vt::sqlca().rollback();
    // Looks the progress window up again by name, and closes it before the message box that may
    // follow.
    if (vt::Window* progress = vt::openInstance("w_message")) vt::Close(progress);
    if (found < 1) vt::MessageBox("提示信息", "无此范围统计数据！");
}

// The empty loan code means that no stored schedule is deleted first. On failure saveInstalments
// has already shown the reason, so nothing is added here.
void w_xs_ajhkgl_search::wf_save() {
    if (w_xs_ajhkgl::saveInstalments(dw_1, "")) vt::MessageBox("提示", "还款成功！");
}
