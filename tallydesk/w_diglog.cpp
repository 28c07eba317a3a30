#include "w_diglog.h"

namespace {

constexpr const char* kCustomSection = "自定义";

}  // namespace

w_diglog::w_diglog() {
    setClassName("w_diglog");
    // The picker takes the room under the banner; the grid starts below it.
    uo_1 = add<uo_date_sec>("uo_1", {0, 208, 1769, 268});
    uo_1->setTabOrder(10);
    dw_1->move(0, 472);
    dw_1->resize(3433, 1456);
    for (vt::Control* c : uo_1->controls()) of_pass_keys(*c);

    // A preset range ends at the moment of the query; a custom end time is the person's own.
    uo_cb_1->on("clicked", [this](vt::Args&) {
        const std::string section = uo_1->ddlb_section->text();
        if (section != kCustomSection) {
            uo_1->em_2->setText(vt::String(vt::Value(vt::Now().time()), "hh:mm:ss"));
        }
    });
}
