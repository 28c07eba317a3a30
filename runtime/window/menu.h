// Menus and toolbars. A menu class derives from Menu and builds its items in its constructor; a
// descendant menu class adds items or re-registers "clicked" on inherited ones (found by name), exactly
// as window classes do with controls. Item texts carry "&" before the access key and "\t" before the
// shortcut label; a text of "-" is a separator. An item's "clicked" runs when it is chosen or its
// shortcut is pressed; its micro-help appears in the frame's status line while the pointer is on it.
//
// The toolbar shows the items that have a toolbar picture, sorted by toolbar order (ties keep the
// depth-first item order), with a gap before an item that asks for space. Items marked "shift to right"
// are placed after the items of the same level that are not.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/object.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace vt {

class Window;
class Menu;

class MenuItem : public Object {
  public:
    MenuItem();
    ~MenuItem() override;

    // Appends a child item; the item takes ownership.
    MenuItem* addItem(std::string name, std::string_view text);
    // Item[]: the direct children in creation order.
    const std::vector<MenuItem*>& items() const { return children_; }
    // An item anywhere below this one by name (case-insensitive), or null.
    MenuItem* item(std::string_view name) const;
    MenuItem* parentItem() const { return parentItem_; }
    // The menu this item belongs to.
    Menu* menu();

    std::string text() const { return text_; }
    void setText(std::string_view t);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool checked() const { return checked_; }
    void setChecked(bool c);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    const std::string& microHelp() const { return microHelp_; }
    void setMicroHelp(std::string m) { microHelp_ = std::move(m); }
    // Shortcut code: key + 256 Ctrl + 512 Alt + 1024 Shift (Ctrl+F4 = 371); 0 none.
    int shortcut() const { return shortcut_; }
    void setShortcut(int code);
    void setShiftToRight(bool s) { shiftToRight_ = s; }
    bool shiftToRight() const { return shiftToRight_; }

    // Toolbar settings.
    void setToolbarItem(std::string pictureName, std::string text = {}, int order = 0, int space = 0);
    const std::string& toolbarItemName() const { return toolbarName_; }
    const std::string& toolbarItemText() const { return toolbarText_; }
    int toolbarItemOrder() const { return toolbarOrder_; }
    int toolbarItemSpace() const { return toolbarSpace_; }
    bool toolbarItemVisible() const { return toolbarVisible_; }
    void setToolbarItemVisible(bool v) { toolbarVisible_ = v; }

    // Runs the item as if chosen.
    void click() { triggerEvent("clicked"); }
    // Pops this item's drop-down up at a point of the window's work space (layout units).
    void popMenu(Window* window, int x, int y);

    // The Qt action of the item (built on first use); its drop-down for items with children.
    QAction* action();
    QMenu* qmenu();
    // Rebuilds the drop-down of this item and below from the items' order and settings.
    void rebuild();
    // Children in display order (shift-to-right items last).
    std::vector<MenuItem*> displayOrder() const;

  private:
    std::vector<std::unique_ptr<MenuItem>> owned_;
    std::vector<MenuItem*> children_;
    MenuItem* parentItem_ = nullptr;
    QAction* action_ = nullptr;
    QMenu* qmenu_ = nullptr;
    std::string text_;
    std::string tag_;
    std::string microHelp_;
    std::string toolbarName_;
    std::string toolbarText_;
    int toolbarOrder_ = 0;
    int toolbarSpace_ = 0;
    bool toolbarVisible_ = true;
    int shortcut_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool shiftToRight_ = false;
};

class Menu : public MenuItem {
  public:
    Menu();
    // The window the menu is shown on (ParentWindow).
    Window* parentWindow() const { return parentWindow_.get(); }
    void setParentWindow(Window* w) { parentWindow_ = w; }

    // Fills a menu bar with the top-level items.
    void fillMenuBar(QMenuBar* bar);
    // Fills a toolbar with the toolbar items; `microHelpTarget` receives their micro-help.
    void fillToolBar(QToolBar* bar);
    // The toolbar items in toolbar order.
    std::vector<MenuItem*> toolbarItems() const;

  private:
    Ref<Window> parentWindow_;
};

}  // namespace vt
