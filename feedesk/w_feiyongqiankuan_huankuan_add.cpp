/*
 * Adapts the shared collection form to fleet lookup: fleetForm() sets the options the base
 * constructor takes, and the body then adjusts captions and positions of controls the base already
 * holds.
 */
#include "w_feiyongqiankuan_huankuan_add.h"

#include <initializer_list>

namespace {

collection_form_settings fleetForm() {
    collection_form_settings s;
    s.lookup = collection_form_settings::Lookup::Fleet;
    s.allFeeKinds = true;
    s.repaymentAlwaysShown = true;
    s.readServerClock = false;
    s.receipt = {40, true, true};
    return s;
}

}  // namespace

w_feiyongqiankuan_huankuan_add::w_feiyongqiankuan_huankuan_add() : w_shoukuan_add(fleetForm()) {
    setClassName("w_feiyongqiankuan_huankuan_add");
    resize(4695, 2836);
    st_16->setText("车牌号尾数:");
    st_7->setBackColor(15780518);  // RGB(166,202,240)
    cb_11->setText("刷新日期");
    repaymentInDateRow(-52);
    // The two grids are stacked: 1000 + 1344 = 2344 starts the second, which ends at 2536, just
    // above the buttons at 2560.
    dw_luru->setGeometry({9, 1000, 4594, 1344});
    dw_fapiaomingxi->setGeometry({9, 2344, 4594, 192});
    for (vt::Control* b : std::initializer_list<vt::Control*>{cb_10, cb_save, cb_exit}) b->move(b->x(), 2560);
    // The window is narrower than the other forms: so are the bands across it.
    gb_2->resize(4640, gb_2->height());
    gb_1->resize(4659, gb_1->height());
    dw_1->setGeometry({27, dw_1->y(), 4650, dw_1->height()});
}
