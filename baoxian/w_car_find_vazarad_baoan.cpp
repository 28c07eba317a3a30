#include "w_car_find_vazarad_baoan.h"

#include "accident_case.h"
#include "finder_search.h"
#include "host_globals.h"
#include "w_vazarad_shigu_baoan_add_new.h"

namespace {

// Plate and owner from the list; the register id as the case keeps it, and the vehicle's insurer as the
// register holds it (the clerk may change it on the form).
class handover_case_row : public handover_opener_row {
  public:
    handover_case_row()
        : handover_opener_row("w_vazarad_shigu_baoan_add_new", "dw_1",
                              {{"chehao", "车牌号码"}, {"chezhu", "车主姓名"}}) {}

    void handOver(const vt::DataWindow& list, long row) override {
        long targetRow = 0;
        vt::DataWindow* form = target(targetRow);
        if (!form) return;
        handover_opener_row::handOver(list, row);
        const int64_t id = list.getItem(row, "id").toInt64();
        vt::Value insurer = vt::Value::null(vt::Type::String);
        vt::sqlca().selectInto("select 保险公司 from table_车辆登记表 where id = :id", {vt::Value(id)},
                               {&insurer});
        form->setItem(targetRow, "baoxiangongsi", insurer);
        form->setItem(targetRow, "danganhao", vt::Value(case_vehicle_key(static_cast<long>(id))));
        // The plate the register gives the vehicle now: the save checks it still does.
        if (auto* opener = dynamic_cast<w_vazarad_shigu_baoan_add_new*>(form->window()))
            opener->wf_vehicle_picked({vt::Value(id), list.getItem(row, "车牌号码").toString()});
    }
};

}  // namespace

w_car_find_vazarad_baoan::w_car_find_vazarad_baoan()
    : w_vehicle_finder(std::make_unique<handover_case_row>()) {
    setClassName("w_car_find_vazarad_baoan");
    setWindowType(vt::WindowType::Response);
    setTitle("查询车牌号");
    resize(2194, 1776);
    setMinBox(false);
    setMaxBox(false);
}

w_vehicle_finder::Preset w_car_find_vazarad_baoan::of_preset() {
    if (finder_kind_column(popwindowreturn.leixing) && !popwindowreturn.inputvalue.empty())
        return {popwindowreturn.leixing, popwindowreturn.inputvalue};
    return {};
}
