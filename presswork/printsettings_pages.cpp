/*
 * Builds the margin and output pages of print settings dialogs, along with small makers for their
 * controls and the wiring of spin buttons, page-range choice and orientation pictures. Each page
 * maker places the controls, hooks up their events and returns a struct of pointers, through which
 * the dialog can read the values later. The steps and checks come from printsettings. Nothing here
 * writes to the data window.
 */
#include "printsettings_pages.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <functional>
#include <optional>

#include "printsettings.h"
#include "window/dialogs.h"
#include "window/graphics.h"

namespace printsettings {

namespace {

constexpr const char* kFace = "宋体";

// Each arrow of a spin button rewrites its field with the step's answer; a refused step leaves it.
void wireSpin(vt::ScrollBar* bar, vt::SingleLineEdit* field,
              const std::function<std::optional<std::string>(std::string_view, bool)>& step) {
    // The handlers hold their own copy of step: a function name passed in becomes a temporary
    // std::function that ends with the call. The field is held by pointer and must live as long as
    // its bar.
    for (const bool up : {true, false}) {
        bar->on(up ? "lineup" : "linedown", [field, step, up](vt::Args&) {
            if (auto next = step(field->text(), up)) field->setText(*next);
        });
    }
}

// Used in pairs: a dark line with a white one 4 units below, such as ln_1 at 84 and ln_2 at 88,
// gives an engraved divider.
vt::Line* rule(vt::Container& on, const char* name, int x1, int y1, int x2, int y2, long color) {
    auto* l = on.add<vt::Line>(name);
    l->setLineThickness(4);
    l->setLineColor(color);
    l->setPoints(x1, y1, x2, y2);
    return l;
}

}  // namespace

namespace {

// A control with a text in the dialogs' font, at its tab order (0: out of the Tab chain).
template <class C>
C* texted(vt::Container& on, const char* name, const char* text, vt::Rect r, int tabOrder) {
    auto* c = on.add<C>(name, r);
    c->setText(text);
    c->setFont(kFace, -9);
    // A negative order, as label passes, leaves the control's own tab order alone.
    if (tabOrder >= 0) c->setTabOrder(tabOrder);
    return c;
}

}  // namespace

vt::StaticText* label(vt::Container& on, const char* name, const char* text, vt::Rect r, bool disabled) {
    auto* t = texted<vt::StaticText>(on, name, text, r, -1);
    if (disabled) t->setEnabled(false);
    return t;
}

vt::RadioButton* radio(vt::Container& on, const char* name, const char* text, vt::Rect r) {
    return texted<vt::RadioButton>(on, name, text, r, 0);
}

vt::CheckBox* checkBox(vt::Container& on, const char* name, const char* text, vt::Rect r) {
    return texted<vt::CheckBox>(on, name, text, r, 0);
}

vt::GroupBox* groupBox(vt::Container& on, const char* name, const char* text, vt::Rect r, int tabOrder) {
    return texted<vt::GroupBox>(on, name, text, r, tabOrder);
}

vt::CommandButton* button(vt::Container& on, const char* name, const char* text, vt::Rect r, int tabOrder) {
    return texted<vt::CommandButton>(on, name, text, r, tabOrder);
}

vt::DataWindow* takeDataWindow(vt::Window& dialog) {
    auto* dw = dialog.openMessage().powerObjectParm.as<vt::DataWindow>();
    // An opening parameter that is not a data window closes the dialog and gives null, so a caller
    // must test for null before going on.
    if (!dw) vt::Close(&dialog);
    return dw;
}

bool refuseRange(vt::Tab& tab, vt::RadioButton* range, vt::SingleLineEdit* box) {
    if (!rangeRefused(range->checked(), box->text())) return false;
    vt::MessageBox(kRangeTitle, kRangeMessage);
    // The page is switched before the focus is set, so box has to lie on the first page for the
    // user to land in it.
    tab.selectTab(1);
    box->setFocus();
    return true;
}

vt::SingleLineEdit* numberField(vt::Container& on, const char* name, vt::Rect r, int tabOrder) {
    auto* e = on.add<vt::SingleLineEdit>(name, r);
    e->setFont(kFace, -9);
    // The user cannot type here, so values come from the spin steps or from setText in code.
    e->setDisplayOnly(true);
    e->setTabOrder(tabOrder);
    return e;
}

vt::ScrollBar* spinButton(vt::Container& on, const char* name, vt::Rect r) {
    auto* s = on.add<vt::ScrollBar>(name, r, true);
    s->setTabOrder(0);
    // The bar lies over its field and could be covered by it: vsb_left spans 498 to 567 inside
    // sle_left's 343 to 572.
    s->bringToTop();
    return s;
}

vt::Picture* picture(vt::Container& on, const char* name, const char* file, vt::Rect r) {
    auto* p = on.add<vt::Picture>(name, r);
    p->setOriginalSize(true);
    p->setPictureName(file);
    p->setTabOrder(0);
    return p;
}

void groupRadios(std::initializer_list<vt::RadioButton*> buttons) {
    // The list must not be empty, as its first button becomes the group's parent; Qt deletes the
    // group with that button. A QButtonGroup is exclusive by default, even across buttons with
    // different parents. The cast below is unchecked, so each widget must be a QAbstractButton.
    auto* group = new QButtonGroup((*buttons.begin())->widget());
    for (vt::RadioButton* b : buttons) group->addButton(static_cast<QAbstractButton*>(b->widget()));
}

void wirePageRange(vt::RadioButton* all, vt::RadioButton* current, vt::RadioButton* range,
                   vt::SingleLineEdit* box) {
    range->on("clicked", [box](vt::Args&) {
        box->setEnabled(true);
        box->setFocus();
    });
    // Leaving the typed range clears the box, so a return to it starts blank and refuseRange
    // refuses until something is typed.
    for (vt::RadioButton* other : {all, current}) {
        other->on("clicked", [box](vt::Args&) {
            box->setText("");
            box->setEnabled(false);
        });
    }
}

void wireOrientation(vt::RadioButton* portrait, vt::RadioButton* landscape, vt::Picture* p_t,
                     vt::Picture* p_l) {
    landscape->on("clicked", [p_t, p_l](vt::Args&) {
        // One picture is visible at a time, a state that showOrientation sets up. A click on the
        // side already chosen finds its picture showing and does nothing.
        if (p_l->visible()) return;
        p_l->setVisible(true);
        p_t->setVisible(false);
    });
    portrait->on("clicked", [p_t, p_l](vt::Args&) {
        if (p_t->visible()) return;
        p_t->setVisible(true);
        p_l->setVisible(false);
    });
}

void showOrientation(bool landscape, vt::RadioButton* portrait, vt::RadioButton* landscape_, vt::Picture* p_t,
                     vt::Picture* p_l) {
    landscape_->setChecked(landscape);
    p_l->setVisible(landscape);
    portrait->setChecked(!landscape);
    p_t->setVisible(!landscape);
}

// ---------------------------------------------------------------------------------------------------------

std::array<std::string, 4> MarginsPage::texts() const {
    // Same order as LoadedMargins::shown, because writeChangedMargins compares the two by index.
    return {sle_left->text(), sle_top->text(), sle_right->text(), sle_bottom->text()};
}

// The texts go in exactly as loaded, so an untouched field compares equal later and is not
// written.
void MarginsPage::show(const LoadedMargins& margins) {
    sle_left->setText(margins.shown[0]);
    sle_top->setText(margins.shown[1]);
    sle_right->setText(margins.shown[2]);
    sle_bottom->setText(margins.shown[3]);
}

MarginsPage addMarginsPage(vt::Tab& tab, int bottomY, bool quietLabels) {
    MarginsPage m;
    m.page = tab.addPage("tabpage_page", "页边距");
    m.page->setPictureName("ListBox!");
    vt::TabPage& p = *m.page;
    picture(p, "p_page", "BMP\\P_3.bmp", {731, 292, 453, 520});
    // bottomY moves the bottom field together with its bar and label: 800 would put them at 800,
    // 808 and 816.
    m.vsb_bottom = spinButton(p, "vsb_bottom", {1033, bottomY + 8, 69, 64});
    m.vsb_right = spinButton(p, "vsb_right", {1691, 492, 69, 64});
    m.vsb_top = spinButton(p, "vsb_top", {1019, 188, 69, 64});
    auto* unit = label(p, "st_3", "单位：厘米", {1403, 152, 366, 76}, quietLabels);
    unit->setFont(kFace, -9, 700);
    unit->setTextColor(vt::RGB(255, 0, 0));
    label(p, "st_12", "右(R)：", {1294, 488, 206, 60}, quietLabels);
    label(p, "st_11", " 左(&L)：", {87, 496, 233, 60}, quietLabels);
    label(p, "st_10", "下(&B)", {667, bottomY + 16, 187, 60}, quietLabels);
    label(p, "st_9", "上(&T)：", {626, 188, 178, 56}, quietLabels)->bringToTop();
    m.vsb_left = spinButton(p, "vsb_left", {498, 484, 69, 64});
    m.sle_left = numberField(p, "sle_left", {343, 476, 229, 80}, 80);
    m.sle_top = numberField(p, "sle_top", {864, 180, 229, 80}, 80);
    m.sle_right = numberField(p, "sle_right", {1536, 484, 229, 80}, 60);
    m.sle_bottom = numberField(p, "sle_bottom", {878, bottomY, 229, 80}, 60);
    groupBox(p, "gb_4", "页边距", {37, 60, 1815, 964}, 30);
    // Wired last, because each pair needs both pointers and the bars are created before their
    // fields.
    for (auto [bar, field] : {std::pair{m.vsb_left, m.sle_left}, std::pair{m.vsb_top, m.sle_top},
                              std::pair{m.vsb_right, m.sle_right}, std::pair{m.vsb_bottom, m.sle_bottom}})
        wireSpin(bar, field, stepMargin);
    return m;
}

// ---------------------------------------------------------------------------------------------------------

int OtherPage::rangeInclude() const {
    // The answer is the code writeRangeInclude takes; with neither button checked it is 0, all
    // pages.
    if (rb_printdouble->checked()) return 1;
    if (rb_printsingle->checked()) return 2;
    return 0;
}

void OtherPage::fileOff() {
    // The name stays in the field, which does no harm as writeFile ignores it when toFile is
    // false.
    cbx_printtofile->setChecked(false);
    sle_printtofile->setEnabled(false);
    cb_selectfile->setEnabled(false);
}

OtherPage addOtherPage(vt::Tab& tab, const char* tabPicture, bool quietLabels) {
    OtherPage o;
    o.page = tab.addPage("tabpage_other", "其它");
    o.page->setPictureName(tabPicture);
    vt::TabPage& p = *o.page;
    o.rb_printsingle = radio(p, "rb_printsingle", "打印奇数页", {1307, 828, 357, 76});
    o.rb_printdouble = radio(p, "rb_printdouble", "打印偶数页", {759, 832, 357, 76});
    o.rb_printall = radio(p, "rb_printall", "打印所有页", {247, 836, 357, 76});
    o.rb_printall->setChecked(true);
    label(p, "st_18", "份", {777, 616, 110, 60}, quietLabels);
    label(p, "st_17", "打印份数：", {215, 612, 288, 76}, quietLabels);
    label(p, "st_16", "副本", {59, 524, 146, 76}, quietLabels);
    o.cb_selectfile = p.add<vt::CommandButton>("cb_selectfile", {1595, 368, 105, 84});
    o.cb_selectfile->setText("…");
    o.cb_selectfile->setFont(kFace, -9);
    o.cb_selectfile->setTabOrder(100);
    o.sle_printtofile = p.add<vt::SingleLineEdit>("sle_printtofile", {622, 372, 937, 80});
    o.sle_printtofile->setFont(kFace, -9);
    o.sle_printtofile->setTabOrder(90);
    o.cbx_printtofile = checkBox(p, "cbx_printtofile", "打印到文件", {206, 372, 357, 76});
    // Uses the check box, the name field and the button, so it must come after all three are made.
    o.fileOff();
    label(p, "st_15", "输出", {55, 276, 146, 76}, quietLabels);
    label(p, "st_14", "缩放", {64, 60, 146, 76}, quietLabels);
    label(p, "st_8", "% 正常尺寸", {791, 160, 288, 76}, quietLabels);
    o.vsb_bile = spinButton(p, "vsb_bile", {681, 148, 69, 64});
    o.sle_bili = numberField(p, "sle_bili", {526, 140, 229, 80}, 70);
    o.sle_bili->setText("100");
    label(p, "st_7", "缩放比例：", {224, 152, 288, 76}, quietLabels);
    rule(p, "ln_1", 215, 84, 1893, 84, vt::kWindowText);
    rule(p, "ln_2", 215, 88, 1893, 88, vt::RGB(255, 255, 255));
    rule(p, "ln_3", 206, 292, 1883, 292, vt::kWindowText);
    rule(p, "ln_4", 201, 296, 1879, 296, vt::RGB(255, 255, 255));
    rule(p, "ln_5", 206, 544, 1883, 544, vt::RGB(255, 255, 255));
    rule(p, "ln_6", 206, 540, 1883, 540, vt::kWindowText);
    groupBox(p, "gb_3", "打印范围", {50, 712, 1838, 308}, 80);
    o.vsb_copies = spinButton(p, "vsb_copies", {667, 612, 69, 64});
    o.sle_copies = numberField(p, "sle_copies", {512, 604, 229, 80}, 90);
    // The start value matters: stepCopies refuses both ways from a text that reads as 0, so a
    // blank field would stay stuck.
    o.sle_copies->setText("1");

    wireSpin(o.vsb_bile, o.sle_bili, stepZoom);
    wireSpin(o.vsb_copies, o.sle_copies, stepCopies);
    // o is captured by value, as the local is gone once the function returns. The copy holds the
    // pointers set so far, so a control that the handler uses must be created before this line.
    o.cbx_printtofile->on("clicked", [o](vt::Args&) {
        const bool on = o.cbx_printtofile->checked();
        o.sle_printtofile->setEnabled(on);
        o.cb_selectfile->setEnabled(on);
        if (on) o.sle_printtofile->setFocus();
    });
    o.cb_selectfile->on("clicked", [o](vt::Args&) {
        // Cancelling keeps the earlier name.
        if (auto path = chooseOutputFile()) o.sle_printtofile->setText(*path);
    });
    return o;
}

}  // namespace printsettings
