/*
 * Lays out the list of cases awaiting payment to the owner and fills it from the open event. No
 * handler here edits or saves, so leaving needs no question about unsaved work.
 */
#include "w_vazarad_shigu_baoan_weijiesuan.h"

#include "accident_stage_list.h"
#include "accident_stage_row.h"

w_vazarad_shigu_baoan_weijiesuan::w_vazarad_shigu_baoan_weijiesuan() {
    setClassName("w_vazarad_shigu_baoan_weijiesuan");
    setWindowType(vt::WindowType::Response);
    setTitle("车主待结算清单");
    setMinBox(false);
    setMaxBox(false);
    resize(4443, 2304);
    setCenter(true);

    st_7 = place_banner(*this, "st_7", {55, 20, 905, 100}, "车主待结算清单");
    st_1 = add<vt::StaticText>("st_1", {2002, 36, 453, 76});
    st_1->setText("当前状态");
    st_1->setFont("宋体", -11);
    st_1->setBorder(vt::StaticText::Border::Box);
    accident_stage_row(*this, AccidentStage::Compensation, 910, 164);
    dw_1 = add<vt::DataWindow>("dw_1", {105, 300, 4297, 1644});
    dw_1->setDataObject("d_vazarad_weijiesuan");
    dw_1->setScrollBars(true, true);
    cb_exit = accident_exit_button(*this, {3500, 1996, 471, 116}, 10);

    on("open", [this](vt::Args&) {
        // The connection must be set before retrieve, which reads through it; swapped, the list
        // would have no database to read from.
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
}
