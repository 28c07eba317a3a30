/*
 * Shows one fee bill with its lines and prints it. wf_open takes the bill number from the open
 * message and either loads that bill read-only or, with an empty number, starts a new one; is_收费编号
 * then carries the number through picking and printing. The constructor's flag chooses between two
 * variants, which differ in class name, search button and heading. New bills, line handling and
 * printing are left to the fee_bill_form functions.
 */
#include "w_cheliang_feiyong_dengji_new_view.h"

#include "datawindow/definition.h"
#include "fee_bill_form.h"
#include "gf_center_window.h"
#include "sql/transaction.h"

w_cheliang_feiyong_dengji_new_view::w_cheliang_feiyong_dengji_new_view(bool earlier) : earlier_(earlier) {
    setClassName(earlier ? "w_cheliang_feiyong_dengji_new_viewold" : "w_cheliang_feiyong_dengji_new_view");
    setWindowType(vt::WindowType::Response);
    setTitle("车辆收费录入");
    resize(3351, 1948);
    setMinBox(false);
    setMaxBox(false);

    // Creation order: what lies over the header form comes before it.
    if (earlier) {
        // Exists in the earlier variant only, so pb_1 must be tested before use, as is done where
        // its click is wired.
        pb_1 = add<vt::PictureButton>("pb_1", {1755, 256, 105, 80});
        pb_1->setPictureName("search.gif");
        pb_1->setFont("Arial", -9);
        pb_1->setTabOrder(20);
    }
    // dw_main covers y 64 to 1632 and this grid y 928 to 1456, so the grid lies wholly within the
    // header form's height.
    dw_detail = add<vt::DataWindow>("dw_detail", {73, 928, 3118, 528});
    dw_detail->setDataObject("dw_car_feiyong_dengji_new_detail");
    dw_detail->setScrollBars(true, true);
    dw_detail->setTabOrder(20);
    st_1 = add<vt::StaticText>("st_1", {2743, 832, 343, 60});
    st_1->setText("车主缴费：");
    st_1->setFont("Arial", -9, 700);
    cb_1 = add<vt::CommandButton>("cb_1", {2085, 1696, 334, 112});
    cb_1->setText("打印");
    cb_1->setTabOrder(60);
    cb_4 = add<vt::CommandButton>("cb_4", {2414, 1696, 334, 112});
    cb_4->setText("取消");
    cb_4->setTabOrder(50);
    dw_main = add<vt::DataWindow>("dw_main", {37, 64, 3218, 1568});
    dw_main->setDataObject("dw_car_feiyong_dengji_new_total");
    dw_main->setBorder(false);
    dw_main->setTabOrder(10);
    gb_1 = add<vt::GroupBox>("gb_1", {0, 0, 3291, 1664});
    dw_print = add<vt::DataWindow>("dw_print", {2409, 8, 686, 400});
    dw_print->setDataObject("dw_feiyong_dengji_new_print");
    // Never shown: it only holds the receipt layout that wf_print passes on to be filled.
    dw_print->setVisible(false);

    on("open", [this](vt::Args&) { wf_open(); });
    cb_1->on("clicked", [this](vt::Args&) { wf_print(); });
    cb_4->on("clicked", [this](vt::Args&) { vt::Close(this); });
    if (pb_1) pb_1->on("clicked", [this](vt::Args&) { wf_pick_vehicle(); });
    fee_bill_form_wire_lines(dw_main, dw_detail);
}

void w_cheliang_feiyong_dengji_new_view::wf_open() {
    gf_center_window(this);
    is_收费编号 = openMessage().stringParm;
    dw_main->setTransObject(vt::sqlca());
    dw_detail->setTransObject(vt::sqlca());
    if (is_收费编号.empty()) {
        fee_bill_form_new(dw_main);
        const long line = dw_detail->insertRow(0);
        // fee_bill_form_new has put the number into the header by now; it is copied to the first
        // line so that header and line belong to the same bill.
        is_收费编号 = dw_main->getItem(dw_main->getRow(), "收费编号").toString();
        dw_detail->setItem(line, "收费编号", vt::Value(is_收费编号));
    } else {
        // Header and lines are two reads by the same number; a failure in either is dealt with
        // once, after both.
        dw_main->retrieve({vt::Value(is_收费编号)});
        dw_detail->retrieve({vt::Value(is_收费编号)});
        fee_bill_form_end_failed_reads();
        // A stored bill is shown as stored: its receipt must be the bill the database holds.
        dw_main->modify("DataWindow.ReadOnly=yes");
        dw_detail->modify("DataWindow.ReadOnly=yes");
    }
    // Replaces the layout's heading after loading; the earlier variant keeps the one from its data
    // object.
    if (!earlier_) dw_main->modify(std::string("t_1.text=") + vt::dw::tildeQuote("结算登记查看明细"));
}

void w_cheliang_feiyong_dengji_new_view::wf_pick_vehicle() {
    is_收费编号 = dw_main->getItem(dw_main->getRow(), "收费编号").toString();
    // The finder looks at its parent window to decide which header receives the vehicle, so this
    // window is passed as parent.
    vt::Open("w_car_find_caiwu_new", {.parent = this});
    dw_detail->reset();
}

void w_cheliang_feiyong_dengji_new_view::wf_print() {
    const std::string printed = fee_bill_form_print(dw_main, dw_detail, dw_print);
    // An empty answer leaves the remembered number unchanged; otherwise it becomes the number of
    // the bill that was printed.
    if (!printed.empty()) is_收费编号 = printed;
}
