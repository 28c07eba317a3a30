#include "nvo_supermenu_class.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <cmath>

#include "text/text.h"

namespace {

constexpr const char* kIdProperty = "vt_menu_id";
constexpr int kMenu = 4;
constexpr int kMenuText = 7;
constexpr int kHighlight = 13;
constexpr int kHighlightText = 14;
constexpr int kButtonShadow = 16;
constexpr int kButtonHighlight = 20;
constexpr long kXpText = 1315860;
constexpr long kXpFrame = 10834000;
constexpr long kXpFill = 14796995;

QColor sysColor(int index) {
    return vt::colorFromLong(vt::kSystemColorBase + index);
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

void fillRect(QPainter& p, const vt::PixelRect& r, const QColor& c) {
    if (r.right > r.left && r.bottom > r.top)
        p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), c);
}

// The text from the top-left of `r`, "&" marking the access key, in colour `c`.
void drawText(QPainter& p, const std::string& text, const vt::PixelRect& r, const QColor& c) {
    p.setPen(c);
    p.drawText(QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, q(text));
}

// A one-pixel edge round `r`: raised (light top and left) or sunken (shadow top and left).
void drawEdge(QPainter& p, const vt::PixelRect& r, bool raised) {
    const QColor light = sysColor(kButtonHighlight);
    const QColor shadow = sysColor(kButtonShadow);
    const int l = r.left, t = r.top, rt = r.right - 1, b = r.bottom - 1;
    p.setPen(raised ? light : shadow);
    p.drawLine(l, t, rt, t);
    p.drawLine(l, t, l, b);
    p.setPen(raised ? shadow : light);
    p.drawLine(l, b, rt, b);
    p.drawLine(rt, t, rt, b);
}

void drawIcon(QPainter& p, const QIcon& icon, int x, int y, bool enabled) {
    if (!icon.isNull())
        icon.paint(&p, QRect(x, y, 16, 16), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
}

}  // namespace

// The look of the registered drop-downs: their items' sizes and paint come from the engine.
class SuperMenuStyle : public QProxyStyle {
  public:
    explicit SuperMenuStyle(nvo_supermenu_class* engine) : engine_(engine) {}

    void styled(QMenu* menu) {
        for (const QPointer<QMenu>& m : menus_) {
            if (m == menu) return;
        }
        menus_.emplace_back(menu);
        menu->setStyle(this);
    }
    void release() {
        for (const QPointer<QMenu>& m : menus_) {
            if (m) m->setStyle(nullptr);
        }
        menus_.clear();
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const QAction* a = type == CT_MenuItem ? actionByText(option, widget) : nullptr;
        const uint32_t id = a ? a->property(kIdProperty).toUInt() : 0;
        if (!id || a->isSeparator()) return QProxyStyle::sizeFromContents(type, option, size, widget);
        measureitemstruct mis;
        mis.ctltype = nvo_supermenu_class::odt_menu;
        mis.itemid = id;
        mis.itemwidth = static_cast<uint32_t>(size.width());
        mis.itemheight = static_cast<uint32_t>(QFontMetrics(engine_->of_getmenufont()).height());
        uint32_t child = 0;
        engine_->of_measureitem(child, mis);
        return QSize(static_cast<int>(mis.itemwidth) + (a->menu() ? 16 : 0),
                     static_cast<int>(mis.itemheight));
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const auto* menu = qobject_cast<const QMenu*>(widget);
        QAction* a = element == CE_MenuItem && mi && menu ? menu->actionAt(option->rect.center()) : nullptr;
        const uint32_t id = a ? a->property(kIdProperty).toUInt() : 0;
        if (!id || a->isSeparator()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        zdrawitemstruct dis;
        dis.ctltype = nvo_supermenu_class::odt_menu;
        dis.itemid = id;
        dis.itemstate = ((option->state & State_Selected) ? nvo_supermenu_class::ods_selected : 0) |
                        ((option->state & State_Enabled) ? 0 : nvo_supermenu_class::ods_grayed) |
                        (mi->checked ? nvo_supermenu_class::ods_checked : 0);
        dis.hdc = painter;
        const QRect r = option->rect;
        dis.rcitem = vt::PixelRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        painter->save();
        painter->setFont(engine_->of_getmenufont());
        uint32_t child = 0;
        engine_->of_drawitem(child, dis);
        painter->restore();
        if (a->menu()) {
            QStyleOption arrow(*option);
            arrow.rect = QRect(r.right() - 14, r.top(), 12, r.height());
            QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
        }
    }

  private:
    // The item an option describes: the first action of the drop-down with the option's text.
    static const QAction* actionByText(const QStyleOption* option, const QWidget* widget) {
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const auto* menu = qobject_cast<const QMenu*>(widget);
        if (!mi || !menu) return nullptr;
        for (const QAction* a : menu->actions()) {
            QString text = a->text();
            if (!a->shortcut().isEmpty()) text += '\t' + a->shortcut().toString(QKeySequence::NativeText);
            if (text == mi->text || a->text() == mi->text) return a;
        }
        return nullptr;
    }

    nvo_supermenu_class* engine_;
    std::vector<QPointer<QMenu>> menus_;
};

nvo_supermenu_class::nvo_supermenu_class() {
    setClassName("nvo_supermenu_class");
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        style_ = std::make_unique<SuperMenuStyle>(this);
}

// The drop-downs get their platform look back; the icons and the font go with the object.
nvo_supermenu_class::~nvo_supermenu_class() {
    if (style_) static_cast<SuperMenuStyle*>(style_.get())->release();
}

uint32_t nvo_supermenu_class::itemId(vt::MenuItem* item) {
    return item ? item->action()->property(kIdProperty).toUInt() : 0;
}

void nvo_supermenu_class::of_registerwindow(vt::Window* aw_win) {
    if (!aw_win) return;
    ll_winhandle = aw_win;
    if (vt::Menu* m = aw_win->menu()) of_registermenu(m, 0);
}

// Every item of the tree in depth-first order. An item keeps the id it carries; a repeated id (an item
// registered again, a second drop-down) takes the next counter value that no entry holds, so two entries
// never share an id. Items below the bar, separators excepted, are then measured and painted here.
void nvo_supermenu_class::of_registermenu(vt::MenuItem* am_menu, int ai_level) {
    if (!am_menu) return;
    for (vt::MenuItem* item : am_menu->items()) {
        uint32_t id = item->items().empty() ? itemId(item) : kSubmenuId;
        if (id == 0) {
            do {
                id = nextCommandId_++;
            } while (of_find_byid(id) != 0);
        }
        if (of_find_byid(id) != 0) {
            do {
                ++ii_num;
            } while (of_find_byid(static_cast<uint32_t>(ii_num)) != 0);
            id = static_cast<uint32_t>(ii_num);
        }
        item->action()->setProperty(kIdProperty, id);
        if (item->text() != "-" && ai_level != 0) {
            if (style_) static_cast<SuperMenuStyle*>(style_.get())->styled(am_menu->qmenu());
        }
        of_add(id, item->text(), item);
        of_registermenu(item, ai_level + 1);
    }
}

int nvo_supermenu_class::of_add(uint32_t al_itemid, const std::string& as_text, vt::MenuItem* am_menu) {
    ust_menuinfo entry;
    entry.itemid = al_itemid;
    entry.itemname = as_text;
    entry.menupt = am_menu;
    ist_menuinfo.push_back(std::move(entry));
    return static_cast<int>(ist_menuinfo.size());
}

int nvo_supermenu_class::of_find_byid(uint32_t al_itemid) const {
    for (size_t i = 0; i < ist_menuinfo.size(); ++i) {
        if (ist_menuinfo[i].itemid == al_itemid) return static_cast<int>(i + 1);
    }
    return 0;
}

int nvo_supermenu_class::of_find_byname(const std::string& as_itemname) const {
    for (size_t i = 0; i < ist_menuinfo.size(); ++i) {
        if (ist_menuinfo[i].itemname == as_itemname) return static_cast<int>(i + 1);
    }
    return 0;
}

int nvo_supermenu_class::of_find_bymenuid(const std::string& as_itemname) const {
    for (size_t i = 0; i < ist_menuinfo.size(); ++i) {
        const vt::MenuItem* m = ist_menuinfo[i].menupt.get();
        if (m && m->name() == as_itemname) return static_cast<int>(i + 1);
    }
    return 0;
}

// By the item's object name for the type words "BYID" and "ID" (any case), else by its text. The first
// icon loaded stays; a later call only changes the path kept.
void nvo_supermenu_class::of_setmenuicon(const std::optional<std::string>& as_type,
                                         const std::string& as_itemname, const std::string& as_icon) {
    const std::string type = as_type ? vt::Upper(*as_type) : std::string();
    const int index =
        type == "BYID" || type == "ID" ? of_find_bymenuid(as_itemname) : of_find_byname(as_itemname);
    if (index == 0) return;
    ust_menuinfo& entry = ist_menuinfo[static_cast<size_t>(index - 1)];
    entry.icon = as_icon;
    if (entry.hicon.isNull()) {
        entry.hicon = vt::iconFromName(as_icon);
        if (vt::MenuItem* m = entry.menupt.get(); m && !entry.hicon.isNull())
            m->action()->setIcon(entry.hicon);
    }
}

QFont nvo_supermenu_class::of_getmenufont() {
    if (!il_menufont) il_menufont = QApplication::font("QMenu");
    return *il_menufont;
}

void nvo_supermenu_class::of_measureitem(uint32_t&, measureitemstruct& mis) {
    if (mis.ctltype != odt_menu) return;
    const int index = of_find_byid(mis.itemid);
    if (index == 0) return;
    const ust_menuinfo& entry = ist_menuinfo[static_cast<size_t>(index - 1)];
    const vt::MenuItem* m = entry.menupt.get();
    if (!m || !m->visible()) {
        mis.itemheight = 0;
        return;
    }
    mis.itemheight += 6;
    const QFontMetrics fm(of_getmenufont());
    const QRect extent =
        fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, q(entry.itemname));
    mis.itemwidth = static_cast<uint32_t>(extent.width() + 25);
}

void nvo_supermenu_class::of_drawitem(uint32_t&, zdrawitemstruct& request) {
    zdrawitemstruct dis = request;
    if (!dis.hdc) return;
    const int index = of_find_byid(dis.itemid);
    if (index == 0) return;  // not registered: nothing to paint
    const ust_menuinfo& entry = ist_menuinfo[static_cast<size_t>(index - 1)];
    vt::MenuItem* item = entry.menupt.get();
    if (!item || !item->visible()) return;
    QPainter& hdc = *dis.hdc;
    vt::PixelRect rtmp = dis.rcitem;
    vt::PixelRect text = dis.rcitem;
    text.left += 24;
    text.top += 4;
    const bool enabled = item->enabled();
    const bool highlighted = enabled && (dis.itemstate == 257 || dis.itemstate == 1);
    const std::string& name = entry.itemname;
    const QIcon& icon = entry.hicon;

    if (!highlighted) {
        if (enabled) {
            fillRect(hdc, rtmp, sysColor(kMenu));
            of_drawtext(hdc, name, text, true);
            drawIcon(hdc, icon, rtmp.left + 3, rtmp.top + 3, true);
        } else {
            of_drawtext(hdc, name, text, false);
            drawIcon(hdc, icon, rtmp.left + 3, rtmp.top + 3, false);
        }
        return;
    }
    switch (menustyle) {
        case style_normal:
            fillRect(hdc, rtmp, sysColor(kHighlight));
            drawIcon(hdc, icon, rtmp.left + 3, rtmp.top + 3, true);
            drawText(hdc, name, text, sysColor(kHighlightText));
            break;
        case style_office2k:
        case style_style3:
        case style_gradient: {
            rtmp.top += 1;
            rtmp.left += 1;
            rtmp.bottom = rtmp.top + 21;
            rtmp.right = rtmp.left + 21;
            drawEdge(hdc, rtmp, true);
            rtmp.left += 22;
            rtmp.right = text.right - 1;
            if (menustyle == style_office2k) {
                drawEdge(hdc, rtmp, false);
                drawText(hdc, name, text, sysColor(kHighlight));
            }
            if (entry.icon.empty()) rtmp.left = 0;
            if (menustyle == style_gradient) {
                of_fillwithgradient(hdc, rtmp, vt::kSystemColorBase + kHighlight,
                                    vt::kSystemColorBase + kMenu);
            } else {
                fillRect(hdc, rtmp, sysColor(kHighlight));
            }
            drawText(hdc, name, text, sysColor(kHighlightText));
            break;
        }
        case style_officexp:
            rtmp.bottom -= 1;
            rtmp.right -= 1;
            fillRect(hdc, rtmp, sysColor(kHighlightText));
            of_xprect(hdc, rtmp);
            drawIcon(hdc, icon, rtmp.left + 2, rtmp.top + 2, true);
            drawText(hdc, name, text, vt::colorFromLong(kXpText));
            break;
        default:
            break;  // no such look: nothing is painted
    }
}

void nvo_supermenu_class::of_drawtext(QPainter& hdc, const std::string& as_text, vt::PixelRect ast_rect,
                                      bool ab_enabled) {
    if (ab_enabled) {
        drawText(hdc, as_text, ast_rect, sysColor(kMenuText));
        return;
    }
    ast_rect.left += 1;
    ast_rect.top += 1;
    drawText(hdc, as_text, ast_rect, sysColor(kButtonHighlight));
    ast_rect.left -= 1;
    ast_rect.top -= 1;
    drawText(hdc, as_text, ast_rect, sysColor(kButtonShadow));
}

void nvo_supermenu_class::of_xprect(QPainter& hdc, const vt::PixelRect& rect) {
    hdc.setPen(vt::colorFromLong(kXpFrame));
    hdc.drawLine(rect.left, rect.top, rect.right, rect.top);
    hdc.drawLine(rect.right, rect.top, rect.right, rect.bottom);
    hdc.drawLine(rect.right, rect.bottom, rect.left, rect.bottom);
    hdc.drawLine(rect.left, rect.bottom, rect.left, rect.top);
    if (rect.bottom - 1 < rect.top + 1) return;
    hdc.setPen(vt::colorFromLong(kXpFill));
    for (int i = rect.left + 1; i <= rect.right - 1; ++i) hdc.drawLine(i, rect.top + 1, i, rect.bottom - 1);
}

// A ramp anchored at x = 0 that reaches `colorto` at the column rect.right; a rectangle whose right edge
// is 0 is one column in `colorfrom`.
void nvo_supermenu_class::of_fillwithgradient(QPainter& hdc, const vt::PixelRect& rect, long colorfrom,
                                              long colorto) {
    const QColor from = vt::colorFromLong(colorfrom);
    const QColor to = vt::colorFromLong(colorto);
    auto channel = [&rect](int a, int b, int pix) {
        if (rect.right == 0) return a;
        return std::clamp(static_cast<int>(std::trunc(a + static_cast<double>(b - a) * pix / rect.right)), 0,
                          255);
    };
    if (rect.bottom - 1 < rect.top) return;
    for (int pix = rect.left; pix <= rect.right; ++pix) {
        hdc.setPen(QColor(channel(from.red(), to.red(), pix), channel(from.green(), to.green(), pix),
                          channel(from.blue(), to.blue(), pix)));
        hdc.drawLine(pix, rect.top, pix, rect.bottom - 1);
    }
}
