// User objects, tab controls and their pages.
#include "window/controls.h"

#include <QTabWidget>

#include <algorithm>

#include "window/controls_internal.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

using namespace controls_detail;

// ---------------------------------------------------------------------------------------------------------

UserObject::UserObject() : Control("userobject", ControlKind::UserObject) {
    auto* w = new QWidget;
    w->setFocusPolicy(Qt::NoFocus);
    setWidget(w);
}

QWidget* UserObject::area() const {
    return widget();
}

TabPage::TabPage() : Control("userobject", ControlKind::UserObject) {
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    setWidget(w);
}

void TabPage::setText(std::string_view t) {
    text_ = std::string(t);
    if (tab_) tab_->updatePage(this);
}

void TabPage::setPictureName(std::string name) {
    picture_ = std::move(name);
    if (tab_) tab_->updatePage(this);
}

QWidget* TabPage::area() const {
    return widget();
}

Tab::Tab() : Control("tab", ControlKind::Tab) {
    tabs_ = new QTabWidget;
    setWidget(tabs_);
    // Tab numbers are 1-based for scripts, so a move from the first tab to the third reports {1,
    // 3}, and 0 stands for no tab. last_ is updated even while scripting_ mutes the event, or the
    // next report would carry a stale old number.
    QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int index) {
        const int now = index + 1;
        const int old = last_;
        last_ = now;
        if (!scripting_ && now != old) triggerEvent("selectionchanged", {old, now});
    });
}

Tab::~Tab() {
    // Pages are Qt children of the tab widget; let them go first so each deletes its own widget. Each page
    // going turns the bar to another one: no selection change reaches a script then, as the window whose
    // script it is has gone already.
    ++scripting_;
    while (!owned_.empty()) owned_.pop_back();
}

// The tab takes ownership through owned_, while order_ keeps plain pointers in the order of
// adoption for the walks below. text_ is set directly because the page has no place in the tab
// widget until addTab.
void Tab::adoptPage(std::unique_ptr<TabPage> page, std::string name, std::string text) {
    TabPage* p = page.get();
    p->setName(std::move(name));
    p->setParentObject(this);
    p->tab_ = this;
    p->text_ = std::move(text);
    // Qt makes the first page added the current one and signals it; the counter keeps that from
    // reaching a script as a selection change.
    ++scripting_;
    tabs_->addTab(p->widget(), q(p->text_));
    if (last_ == 0) last_ = 1;
    --scripting_;
    order_.push_back(p);
    owned_.push_back(std::move(page));
}

void Tab::updatePage(TabPage* page) {
    const int i = tabs_->indexOf(page->widget());
    if (i < 0) return;
    tabs_->setTabText(i, q(page->text_));
    tabs_->setTabIcon(i, page->picture_.empty() ? QIcon() : iconFromName(page->picture_));
}

int Tab::selectedTab() const {
    return tabs_->currentIndex() + 1;
}

// Runs without raising scripting_, so a selection made here raises selectionchanged as a click
// does. Choosing the tab already current succeeds without an event.
int Tab::selectTab(int index) {
    if (index < 1 || index > tabs_->count()) return -1;
    tabs_->setCurrentIndex(index - 1);
    return index;
}

void Tab::setPageVisible(TabPage* page, bool visible) {
    const int i = tabs_->indexOf(page->widget());
    if (i >= 0) tabs_->setTabVisible(i, visible);
}

// A page gets its constructor event before its controls are constructed. destructPages mirrors
// this within each page, controls first, but walks the pages in the same forward order.
void Tab::constructPages() {
    for (TabPage* p : order_) {
        p->triggerEvent("constructor");
        p->constructControls();
    }
}

void Tab::destructPages() {
    for (TabPage* p : order_) {
        p->destructControls();
        p->triggerEvent("destructor");
    }
}

}  // namespace vt
