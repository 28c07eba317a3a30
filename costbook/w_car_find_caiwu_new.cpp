#include "w_car_find_caiwu_new.h"

#include <memory>
#include <utility>
#include <vector>

#include "fee_bill_editor.h"

namespace {

// Into the header of the fee bill editor the finder was opened from.
class handover_fee_bill : public handover_opener_header {
  public:
    explicit handover_fee_bill(const vt::Window& finder)
        : handover_opener_header("w_cheliang_feiyong_dengji_new", "dw_main",
                                 {{"车牌号", "车牌号码"},
                                  {"车主姓名", "车主姓名"},
                                  {"车辆类别", "车辆类型"},
                                  {"电话号码", "电话号码2"},
                                  {"所在区域", "所在区域"},
                                  {"身份证号码", "身份证号"},
                                  {"车主地址", "车主地址"},
                                  {"档案号", "登记编号"}},
                                 "t_8", "欠费总数"),
          finder_(finder) {}

    void bind() override {
        if (auto* editor = dynamic_cast<fee_bill_editor*>(finder_.parentWindow())) {
            bindTo(editor);
        } else {
            handover_opener_header::bind();
        }
    }

  private:
    const vt::Window& finder_;
};

}  // namespace

w_car_find_caiwu_new::w_car_find_caiwu_new() : w_vehicle_finder(std::make_unique<handover_fee_bill>(*this)) {
    setClassName("w_car_find_caiwu_new");
    // Not modal: owned by the editor, so that it can be used while the modal editor is open.
    setWindowType(vt::WindowType::Popup);
    setTitle("查询车牌号");
    resize(2190, 1760);
    cb_1->captionalign = uo_commandbutton::align_right;
}
