// Menu items as Qt actions, menu bars and toolbars built from the item tree.
#include "window/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

namespace {

// The length goes along because a string_view need not end in a zero byte.
QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Depth-first walk in creation order.
void collect(const MenuItem* item, std::vector<MenuItem*>& out) {
    // Each item comes before its own children; `item` itself is not added, and hidden items and
    // separators are.
    for (MenuItem* c : item->items()) {
        out.push_back(c);
        collect(c, out);
    }
}

// The micro-help goes to the window that shows the menu (the frame, for a sheet's menu).
void showMicroHelp(MenuItem* item) {
    // An item whose tree has no Menu at its root, or whose window is gone, shows nothing.
    Menu* m = item->menu();
    Window* w = m ? m->parentWindow() : nullptr;
    if (w) w->setMicroHelp(item->microHelp());
}

}  // namespace

MenuItem::MenuItem() : Object("menu") {}

MenuItem::~MenuItem() {
    // Children first: their actions live in this item's drop-down.
    while (!owned_.empty()) owned_.pop_back();
    // Both were created without a parent, so nothing in Qt deletes them. Deleting the action also
    // takes it out of the menus, bars and windows it was added to.
    delete qmenu_;
    delete action_;
}

// The returned pointer lives as long as this item. A drop-down already filled shows the new item
// only after the next rebuild().
MenuItem* MenuItem::addItem(std::string name, std::string_view text) {
    auto item = std::make_unique<MenuItem>();
    MenuItem* p = item.get();
    p->setName(std::move(name));
    p->setParentObject(this);
    p->parentItem_ = this;
    p->setText(text);
    children_.push_back(p);
    owned_.push_back(std::move(item));
    return p;
}

// Duplicate names are not refused by addItem(); the first match in depth-first order wins.
MenuItem* MenuItem::item(std::string_view name) const {
    const std::string key = lowerName(name);
    std::vector<MenuItem*> all;
    collect(this, all);
    for (MenuItem* i : all) {
        if (lowerName(i->name()) == key) return i;
    }
    return nullptr;
}

// Null when the topmost item is a plain MenuItem, so callers must check.
Menu* MenuItem::menu() {
    MenuItem* top = this;
    while (top->parentItem_) top = top->parentItem_;
    return dynamic_cast<Menu*>(top);
}

// Until the first call the setters only store their values; the action is built from those here,
// and from then on each setter passes its change to it.
QAction* MenuItem::action() {
    if (!action_) {
        // A separator shows as a line alone: some styles would draw its "-" beside the line.
        action_ = new QAction(text_ == "-" ? QString() : q(text_));
        action_->setSeparator(text_ == "-");
        action_->setEnabled(enabled_);
        action_->setVisible(visible_);
        action_->setCheckable(checked_);
        action_->setChecked(checked_);
        action_->setShortcut(shortcutFromCode(shortcut_));
        action_->setShortcutContext(Qt::WindowShortcut);
        // With the action as context object the connections end when the destructor deletes it, so
        // `this` is never used after the item is gone.
        QObject::connect(action_, &QAction::triggered, action_, [this] { click(); });
        QObject::connect(action_, &QAction::hovered, action_, [this] { showMicroHelp(this); });
    }
    return action_;
}

QMenu* MenuItem::qmenu() {
    if (!qmenu_) qmenu_ = new QMenu;
    return qmenu_;
}

void MenuItem::setText(std::string_view t) {
    text_ = std::string(t);
    if (action_) {
        action_->setText(text_ == "-" ? QString() : q(text_));
        action_->setSeparator(text_ == "-");
    }
    if (qmenu_) qmenu_->setTitle(q(text_));
}

void MenuItem::setEnabled(bool e) {
    enabled_ = e;
    if (action_) action_->setEnabled(e);
}

void MenuItem::setVisible(bool v) {
    visible_ = v;
    if (action_) action_->setVisible(v);
}

void MenuItem::setChecked(bool c) {
    checked_ = c;
    if (action_) {
        // Once checkable, an item stays so: setChecked(true) then setChecked(false) leaves it
        // checkable and unchecked, while an item never checked stays uncheckable.
        action_->setCheckable(c || action_->isCheckable());
        action_->setChecked(c);
    }
}

void MenuItem::setShortcut(int code) {
    shortcut_ = code;
    if (action_) action_->setShortcut(shortcutFromCode(code));
}

// Only stored here; the toolbar picks it up at the next fillToolBar(). An empty picture name keeps
// the item off the toolbar.
void MenuItem::setToolbarItem(std::string pictureName, std::string text, int order, int space) {
    toolbarName_ = std::move(pictureName);
    toolbarText_ = std::move(text);
    toolbarOrder_ = order;
    toolbarSpace_ = space;
}

// Two passes keep creation order within each group: A, B (shifted), C gives A, C, B.
std::vector<MenuItem*> MenuItem::displayOrder() const {
    std::vector<MenuItem*> out;
    for (MenuItem* c : children_) {
        if (!c->shiftToRight_) out.push_back(c);
    }
    for (MenuItem* c : children_) {
        if (c->shiftToRight_) out.push_back(c);
    }
    return out;
}

// Rebuilds the drop-down from the children; an item with children gets its drop-down as its action's
// menu.
void MenuItem::rebuild() {
    QMenu* m = qmenu();
    // clear() deletes only actions the menu owns; the items' actions have no parent, so they
    // survive and are added again below.
    m->clear();
    m->setTitle(q(text_));
    for (MenuItem* c : displayOrder()) {
        QAction* a = c->action();
        if (!c->children_.empty()) {
            c->rebuild();
            a->setMenu(c->qmenu());
        }
        m->addAction(a);
    }
}

void MenuItem::popMenu(Window* window, int x, int y) {
    if (window) window->popMenu(this, x, y);
}

Menu::Menu() : MenuItem() {}

void Menu::fillMenuBar(QMenuBar* bar) {
    bar->clear();
    for (MenuItem* top : displayOrder()) {
        QAction* a = top->action();
        if (!top->items().empty()) {
            top->rebuild();
            a->setMenu(top->qmenu());
        }
        bar->addAction(a);
    }
    // Shortcuts of the items work wherever the window has the focus, also for items in closed drop-downs.
    if (QWidget* w = bar->window()) {
        std::vector<MenuItem*> all;
        collect(this, all);
        for (MenuItem* i : all) {
            // The check leaves actions from an earlier fill alone. An item first given a shortcut
            // after the fill joins the window at the next one.
            if (i->shortcut() != 0 && !w->actions().contains(i->action())) w->addAction(i->action());
        }
    }
}

std::vector<MenuItem*> Menu::toolbarItems() const {
    std::vector<MenuItem*> all;
    collect(this, all);
    std::vector<MenuItem*> out;
    for (MenuItem* i : all) {
        // Only the item's own flags count: one below a hidden parent still gets a button, and a
        // disabled one does too.
        if (!i->toolbarItemName().empty() && i->toolbarItemVisible() && i->visible()) out.push_back(i);
    }
    // Ties keep the depth-first order.
    std::stable_sort(out.begin(), out.end(), [](const MenuItem* a, const MenuItem* b) {
        return a->toolbarItemOrder() < b->toolbarItemOrder();
    });
    return out;
}

void Menu::fillToolBar(QToolBar* bar) {
    bar->clear();
    for (MenuItem* i : toolbarItems()) {
        // Any space above 0 gives one separator, whatever its size, and none before the first
        // button.
        if (i->toolbarItemSpace() > 0 && !bar->actions().isEmpty()) bar->addSeparator();
        QString text = q(i->toolbarItemText().empty() ? i->text() : i->toolbarItemText());
        // "&Save\tCtrl+S" becomes "Save": the part before the tab, without the access-key mark.
        text = text.section('\t', 0, 0).remove('&');
        // The button is an action separate from the item's own, so a later setEnabled() or
        // setText() on the item does not change it.
        QAction* a = bar->addAction(iconFromName(i->toolbarItemName()), text);
        a->setEnabled(i->enabled());
        a->setObjectName(QString::fromStdString(i->name()));
        // The button keeps a plain pointer to the item, so the menu must outlive the buttons made
        // from it.
        QObject::connect(a, &QAction::triggered, a, [i] { i->click(); });
        QObject::connect(a, &QAction::hovered, a, [i] { showMicroHelp(i); });
    }
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

}  // namespace vt
