#include "w_parent_base.h"

#include "check_digit.h"
#include "entry_form.h"
#include "form_banner.h"
#include "text/text.h"

namespace {

constexpr long kWhite = 16777215;
constexpr int kF5 = 116;

}  // namespace

w_parent_base::w_parent_base() {
    setClassName("w_parent_base");
    setWindowType(vt::WindowType::Response);
    resize(1920, 1256);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    setBackColor(vt::kButtonFace);
    setCenter(true);

    dw_print = add<vt::DataWindow>("dw_print", {1143, 160, 827, 560});
    dw_print->setVisible(false);
    dw_print->setDataObject("dw_spbq_dy");
    cb_3 = add<vt::CommandButton>("cb_3", {635, 972, 366, 108});
    cb_3->setText("[F5]保存");
    cb_2 = add<vt::CommandButton>("cb_2", {1019, 972, 366, 108});
    cb_2->setText("[ESC]放弃");
    st_3 = add<vt::StaticText>("st_3", {23, 40, 681, 96});
    banner_heading(st_3, kWhite);
    p_1 = add<vt::Picture>("p_1", {946, 0, 1184, 200});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 196, 2501, 12});
    gb_2->setTextColor(vt::kWindowText);
    gb_2->setBackColor(vt::kButtonFace);
    gb_1 = add<vt::GroupBox>("gb_1", {101, 264, 1673, 652});
    gb_1->setBackColor(vt::kButtonFace);
    gb_4 = add<vt::GroupBox>("gb_4", {59, 1780, 1993, 772});
    gb_4->setTabOrder(20);
    gb_4->setTextColor(8388608);
    gb_4->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1248, 200});
    banner_band(r_1);
    for (vt::Control* c : std::initializer_list<vt::Control*>{cb_3, cb_2, gb_2, gb_1, gb_4})
        c->setFont("Arial", -9);

    // Esc and F5 are handled here once; any other key is left to the runtime.
    on("key", [this](vt::Args& a) -> vt::Value {
        const long long key = a.toLong(0);
        if (key == vt::KeyEscape) {
            vt::Close(this);
            return vt::Value(1);
        }
        if (key == kF5) {
            cb_3->triggerEvent("clicked");
            return vt::Value(1);
        }
        return vt::Value(0);
    });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    banner_resize(this, p_1, r_1, gb_2);
}

std::optional<std::string> w_parent_base::check_digit(const std::optional<std::string>& barcode) {
    if (!barcode) return std::nullopt;
    return ::check_digit(vt::Value(*barcode)).toString();
}
