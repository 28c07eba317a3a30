#include "w_find_baoting.h"

#include "text/text.h"

namespace {

// The forms that open this finder, in the order they are looked for when it was not opened over one.
constexpr const char* kForms[] = {"w_car_baoting_dengji", "w_car_feiyong_daoqi_chuli"};

// The plate goes into the opener's grid; the opener is the form the finder stands over.
class handover_layup : public handover_opener_row {
  public:
    explicit handover_layup(const vt::Window& finder)
        : handover_opener_row("", "dw_1", {{"车牌号", "车牌号码"}}), finder_(finder) {}

    void bind() override {
        if (vt::Window* parent = finder_.parentWindow()) {
            for (const char* form : kForms) {
                if (vt::equalsNoCase(parent->className(), form)) return bindTo(parent);
            }
        }
        for (const char* form : kForms) {
            if (vt::Window* open = vt::openInstance(form)) return bindTo(open);
        }
    }

  private:
    const vt::Window& finder_;
};

}  // namespace

w_find_baoting::w_find_baoting() : w_vehicle_finder(std::make_unique<handover_layup>(*this)) {
    setClassName("w_find_baoting");
    setTitle("查询产品");
    resize(2190, 1760);
    dw_1->setScrollBars(true, false);
}
