#include "u_vcs_microhelp.h"

#include <QTimer>

#include <algorithm>

#include "window/graphics.h"

namespace {

constexpr long kSilver = 12632256;
constexpr int kClockMilliseconds = 1000;

}  // namespace

u_vcs_microhelp::u_vcs_microhelp() {
    setClassName("u_vcs_microhelp");
    resize(1615, 74);
    setBackColor(vt::kButtonFace);

    st_vpanel = add<u_st_vpanel>("st_vpanel", {1046, 1, 68, 71});
    dw_time = add<vt::DataWindow>("dw_time", {1103, 0, 509, 71});
    dw_time->setDataObject("d_time_dynamic");
    auto cell = [this](const char* name, vt::Rect r, long colour) {
        auto* t = add<vt::StaticText>(name, r);
        t->setEnabled(false);
        t->setBorder(vt::StaticText::Border::Lowered);
        t->setTextColor(vt::kWindowText);
        t->setBackColor(colour);
        t->setFont("Times New Roman", -8, 400);
        t->setAlignment(vt::StaticText::Align::Left);
        return t;
    };
    st_rowcount = cell("st_rowcount", {0, 0, 150, 71}, kSilver);
    st_current = cell("st_current", {150, 0, 129, 71}, kSilver);
    st_help = cell("st_help", {278, 0, 754, 71}, vt::kButtonFace);

    clock_ = new QTimer(widget());
    QObject::connect(clock_, &QTimer::timeout, widget(), [this] { dw_time->canvas()->update(); });
    clock_->start(kClockMilliseconds);

    on("constructor", [this](vt::Args&) { triggerEvent("ue_open"); });
    on("ue_open", [this](vt::Args&) { registerBar(); });
    on("ue_resize", [this](vt::Args& a) { ue_resize(static_cast<int>(a.toLong(0))); });
    defineFunction("uf_setmicrohelp", [this](vt::Args& a) -> vt::Value {
        uf_setmicrohelp(a.text(0));
        return {};
    });
    defineFunction("uf_setrowcount", [this](vt::Args& a) -> vt::Value {
        uf_setrowcount(static_cast<long>(a.toLong(0)), static_cast<long>(a.toLong(1)));
        return {};
    });
}

void u_vcs_microhelp::registerBar() {
    st_vpanel->uf_register(this, st_help, dw_time, 1, 0);
}

void u_vcs_microhelp::ue_resize(int newwidth) {
    const int x0 = st_help->x();
    if (newwidth > x0) {
        // The bar's share of the room right of the help text; a strip left exactly that wide has no share.
        const long room = static_cast<long>(newwidth - x0) * (st_vpanel->x() - x0);
        const int before = width() - x0;
        const int i = before == 0 ? 0 : static_cast<int>(room * 1.0 / before);
        st_help->resize(std::max(i - 1, 1), st_help->height());
        dw_time->move(x0 + st_help->width() + 5, dw_time->y());
        st_vpanel->move(x0 + st_help->width() + 1, st_vpanel->y());
        dw_time->resize(std::max(newwidth - dw_time->x() - 1, 1), dw_time->height());
    }
    resize(newwidth, height());
    registerBar();
}

void u_vcs_microhelp::uf_setmicrohelp(const std::string& as_help) {
    st_help->setText(as_help);
}

void u_vcs_microhelp::uf_setrowcount(long al_rowcount, long al_curr) {
    st_rowcount->setText(std::to_string(al_rowcount));
    st_current->setText(std::to_string(al_curr));
}
