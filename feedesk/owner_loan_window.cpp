/*
 * Builds what the owner loan windows share and wires the vehicle lookup to the loan list. The
 * constructor lays out the banner, lookup boxes and vehicle panel, then hands desk_lookup two
 * callbacks: one for an emptied panel, one for a found vehicle. Both keep picked_ in step with the
 * panel. The loan list and exit button come from placeList, which the constructor does not call.
 * It has to run before the open event, whose handler uses dw_list.
 */
#include "owner_loan_window.h"

#include "desk_lookup.h"
#include "frame_colours.h"
#include "sql/transaction.h"
#include "window/center.h"

owner_loan_window::owner_loan_window(const owner_loan_labels& labels, int width, int height) {
    setClassName(labels.className);
    setWindowType(vt::WindowType::Response);
    setTitle(labels.title);
    resize(width, height);
    setBackColor(67108864);
    setCenter(true);

    st_7 = add<vt::StaticText>("st_7", {30, 16, 1300, 140});
    st_7->setText(labels.banner);
    st_7->setFont("宋体", -18, 700, true);
    st_7->setTextColor(kNavy);
    st_7->setBorder(vt::StaticText::Border::Box);
    st_16 = lookup_label(*this, "st_16", {40, 204, 290, 72}, labels.plate, kNavy);
    sle_chehao = lookup_box(*this, "sle_chehao", {340, 188, 520, 100}, 10);
    st_11 = lookup_label(*this, "st_11", {930, 204, 290, 72}, "车主姓名:", kNavy);
    sle_chezhu = lookup_box(*this, "sle_chezhu", {1230, 188, 520, 100}, 20);
    st_9 = lookup_label(*this, "st_9", {1820, 204, 290, 72}, labels.archive, kNavy);
    sle_id = lookup_box(*this, "sle_id", {2120, 188, 520, 100}, 30);
    for (vt::StaticText* st : {st_16, st_11, st_9}) st->setFont("宋体", -10, 700);
    // The frame runs from 20 to width - 50 and the panel below from 40 to width - 70, so the panel
    // stays 20 units inside on both sides at any width.
    gb_1 = add<vt::GroupBox>("gb_1", {20, 310, width - 70, 540});
    gb_1->setText("车辆基本信息");
    gb_1->setTextColor(kNavy);
    dw_1 = add<vt::DataWindow>("dw_1", {40, 370, width - 110, 460});
    dw_1->setDataObject("dw_car_gkdj_info_feiyong_search");
    dw_1->setBorder(false);
    dw_1->setTabOrder(0);

    lookup_ = desk_lookup(
        dw_1, sle_chehao, sle_chezhu, sle_id,
        [this] {
            // Dropped before the hook runs, so an override of wf_panel_emptied that asks
            // plateReadFor already gets an empty plate.
            picked_.reset();
            wf_panel_emptied();
        },
        [this](long id) {
            // What the register gives the vehicle now: a save checks it still does, whatever the clerk
            // types over in the panel.
            if (dw_1->rowCount() >= 1)
                picked_ = {dw_1->getItem(1, "id"), dw_1->getItem(1, "车牌号码").toString()};
            wf_luru(id);
        });

    on("open", [this](vt::Args&) {
        vt::window_center(this);
        dw_1->insertRow(0);
        dw_list->setTransObject(vt::sqlca());
    });
}

// Defined here because the header only forward-declares vehicle_lookup, and deleting the
// unique_ptr's object needs the complete type.
owner_loan_window::~owner_loan_window() = default;

void owner_loan_window::placeList(vt::Rect list, vt::Rect exit, const char* exitText) {
    dw_list = add<vt::DataWindow>("dw_list", list);
    dw_list->setDataObject("d_haikuanjihua_list");
    dw_list->setScrollBars(false, true);
    dw_list->setCurrentRowLit(true);
    cb_exit = add<vt::CommandButton>("cb_exit", exit);
    cb_exit->setText(exitText);
    cb_exit->setCancel(true);
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void owner_loan_window::wf_luru(long /*ll_danganhao*/) {
    // With no row in the panel a null id is passed as the retrieval argument.
    dw_list->retrieve({dw_1->rowCount() >= 1 ? dw_1->getItem(1, "id") : vt::Value()});
}
