#include "u_win_line.h"

namespace {

constexpr long kTransparent = 536870912;
constexpr long kGrey = 8421504;  // red, green and blue 128
constexpr long kWhite = 16777215;

}  // namespace

u_win_line::u_win_line() {
    setClassName("u_win_line");
    setGeometry({0, 0, 2990, 72});
    // Only its lines are drawn: what lies under the object (a group's title right below the rule) shows
    // between them, on the button face of its window as before.
    setBackColor(kTransparent);
    ln_1 = add<vt::Line>("ln_1");
    ln_1->setLineColor(kGrey);
    ln_1->setLineThickness(4);
    ln_1->setPoints(-14, 20, 2985, 20);
    ln_2 = add<vt::Line>("ln_2");
    ln_2->setLineColor(kWhite);
    ln_2->setLineThickness(4);
    ln_2->setPoints(-14, 24, 2985, 24);
}
