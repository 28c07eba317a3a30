/*
 * Hands committed text to the list in iuo_dw and offers a popup menu whose item tags are column
 * names. Committing posts showend, so the list searches after the handler has ended and writes its
 * row back later through il_id and the text. The menu comes from f_setpopmenu or, failing that,
 * from the four column fields at the first right click.
 */
#include "uo_editfind.h"

#include "text/text.h"
#include "uo_editfind_dw.h"

uo_editfind::uo_editfind() {
    setClassName("uo_editfind");
    resize(521, 116);
    setFont("宋体", -9);

    on("modified", [this](vt::Args&) {
        // Cleared before the empty test, so emptying the box leaves a null id instead of the
        // previous row's.
        il_id = vt::Value::null(vt::Type::Long);
        const std::string t = vt::Trim(text());
        if (t.empty()) return;
        uo_editfind_dw* list = iuo_dw.get();
        if (list == nullptr) {
            vt::error().signal(2, "Null object reference: iuo_dw");
            return;
        }
        list->is_retrieve = t;
        // Until a field is chosen, the field shown checked (编码) is the one searched.
        if (list->is_rcol.empty()) list->is_rcol = is_code;
        list->postEvent("showend");
        list->setVisible(true);
        list->setFocus();
    });
    on("rbuttondown", [this](vt::Args& a) {
        if (!m_pop) {
            m_popmenu_find* menu = newMenu();
            menu->m_编码->setTag(is_code);
            menu->m_名称->setTag(is_name);
            menu->m_拼音码->setTag(is_pym);
            menu->m_自定义码->setTag(is_zdym);
        }
        vt::Window* w = window();
        if (w) m_pop->popMenu(w, int(a.toLong(1)) + 500, int(a.toLong(2)) + 240);
    });
}

uo_editfind::~uo_editfind() = default;

m_popmenu_find* uo_editfind::newMenu() {
    m_pop = std::make_unique<m_popmenu_find>();
    // Takes iuo_dw as it stands now, so the list must be attached before a menu is built.
    m_pop->uo_dw = iuo_dw.get();
    return m_pop.get();
}

void uo_editfind::f_setpopmenu(const std::string& ls_string) {
    m_popmenu_find* menu = newMenu();
    const auto& items = menu->items();
    std::string rest = ls_string;
    const size_t count = vt::Len(rest);
    size_t li_menu = 0;
    bool lb_setup = true;
    // A name counts once its comma is found: "a,'',c," tags item 1 with a, greys item 2, tags item
    // 3 with c and posts clicked to item 1 alone.
    for (size_t pass = 0; pass < count; ++pass) {
        const size_t comma = rest.find(',');
        if (comma == std::string::npos) continue;
        const std::string ls_pos = rest.substr(0, comma);
        rest = rest.substr(comma + 1);
        ++li_menu;
        if (li_menu > items.size()) continue;
        vt::MenuItem* item = items[li_menu - 1];
        if (vt::Trim(ls_pos) == "''") {
            item->setEnabled(false);
        } else {
            item->setTag(ls_pos);
            if (lb_setup) {
                item->postEvent("clicked");
                lb_setup = false;
            }
        }
    }
}
