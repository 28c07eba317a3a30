// nvo_supermenu_class: icon menus. A window holds one for its life, sets menustyle, registers itself once
// its menu is attached (of_registerwindow) and names the icon of items with of_setmenuicon. From then on
// the drop-down items of the window's menu (not the bar, not separators) are measured and painted by
// this object in one of five looks: an icon column at the left, the text beside it, disabled items
// embossed. The highlight differs by look: the whole item (style_normal), a raised icon box beside a
// highlighted band (style_office2k, style_style3, style_gradient with a colour ramp), or a framed light
// box (style_officexp).
//
// The registry lists every item of the menu tree in depth-first order with the id the item carries; a
// lookup answers the first entry that matches, 0 when none.
#pragma once

#include <QIcon>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/tooltip.h"
#include "window/window.h"

class QPainter;
class QStyle;

struct ust_menuinfo {
    uint32_t itemid = 0;
    std::string itemname;
    std::string icon;
    vt::Ref<vt::MenuItem> menupt;
    QIcon hicon;  // null until an icon was loaded
};

// A measure request: the item's id in, its width and height (pixels) out.
struct measureitemstruct {
    uint32_t ctltype = 0;
    uint32_t ctlid = 0;
    uint32_t itemid = 0;
    uint32_t itemwidth = 0;
    uint32_t itemheight = 0;
    uint32_t itemdata = 0;
};

// A paint request: the item's id and state bits, where to paint and the item's rectangle (pixels).
struct zdrawitemstruct {
    uint32_t ctltype = 0;
    uint32_t ctlid = 0;
    uint32_t itemid = 0;
    uint32_t itemaction = 0;
    uint32_t itemstate = 0;
    QPainter* hdc = nullptr;
    vt::PixelRect rcitem;
    uint32_t itemdata = 0;
};

class nvo_supermenu_class : public vt::NonVisualObject {
  public:
    static constexpr int style_normal = 1;
    static constexpr int style_office2k = 2;
    static constexpr int style_style3 = 3;
    static constexpr int style_gradient = 4;
    static constexpr int style_officexp = 5;
    // The id of an item that opens a drop-down of its own.
    static constexpr uint32_t kSubmenuId = 0xFFFFFFFFu;
    static constexpr uint32_t odt_menu = 1;
    static constexpr uint32_t ods_selected = 1;
    static constexpr uint32_t ods_grayed = 2;
    static constexpr uint32_t ods_checked = 8;
    static constexpr uint32_t ods_noaccel = 0x100;

    int menustyle = style_normal;
    vt::Ref<vt::Window> ll_winhandle;
    std::vector<ust_menuinfo> ist_menuinfo;  // index i + 1 is entry i
    int ii_num = 0;
    std::optional<QFont> il_menufont;

    nvo_supermenu_class();
    ~nvo_supermenu_class() override;

    void of_registerwindow(vt::Window* aw_win);
    void of_registermenu(vt::MenuItem* am_menu, int ai_level);
    int of_add(uint32_t al_itemid, const std::string& as_text, vt::MenuItem* am_menu);
    int of_find_bymenuid(const std::string& as_itemname) const;
    int of_find_byid(uint32_t al_itemid) const;
    int of_find_byname(const std::string& as_itemname) const;
    void of_setmenuicon(const std::optional<std::string>& as_type, const std::string& as_itemname,
                        const std::string& as_icon);
    // Accepted and ignored.
    void of_setvisible(const std::string&, const std::string&, bool) {}
    QFont of_getmenufont();
    void of_measureitem(uint32_t& childid, measureitemstruct& mis);
    void of_drawitem(uint32_t& childid, zdrawitemstruct& dis);
    void of_drawtext(QPainter& hdc, const std::string& as_text, vt::PixelRect ast_rect, bool ab_enabled);
    void of_xprect(QPainter& hdc, const vt::PixelRect& rect);
    void of_fillwithgradient(QPainter& hdc, const vt::PixelRect& rect, long colorfrom, long colorto);

    // The id a menu item carries after registration; 0 when it is not registered.
    static uint32_t itemId(vt::MenuItem* item);

  private:
    // The look of the registered drop-downs: it hands their measure and paint requests to this object.
    std::unique_ptr<QStyle> style_;
    // Ids of command items seen for the first time; apart from the counter ii_num.
    uint32_t nextCommandId_ = 1000;
};
