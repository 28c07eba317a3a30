#include "m_popmenu_find.h"

#include "uo_editfind_dw.h"

m_popmenu_find::m_popmenu_find() {
    setClassName("m_popmenu_find");
    m_编码 = addItem("m_编码", "编码");
    m_名称 = addItem("m_名称", "名称");
    m_拼音码 = addItem("m_拼音码", "拼音码");
    m_自定义码 = addItem("m_自定义码", "自定义码");
    m_sep = addItem("m_-", "-");
    m_前二十条纪录 = addItem("m_前二十条纪录", "前二十条纪录");
    m_前五十条纪录 = addItem("m_前五十条纪录", "前五十条纪录");
    m_前一百条纪录 = addItem("m_前一百条纪录", "前一百条纪录");
    m_所有纪录 = addItem("m_所有纪录", "所有纪录");
    m_编码->setChecked(true);
    m_前二十条纪录->setChecked(true);

    vt::MenuItem* const fields[4] = {m_编码, m_名称, m_拼音码, m_自定义码};
    for (vt::MenuItem* item : fields) {
        item->on("clicked", [this, item, fields](vt::Args&) {
            if (item->tag().empty()) return;
            if (!uo_dw) return vt::error().signal(2, "Null object reference: uo_dw");
            if (item->checked()) {
                // The checked field is the one searched, also before anything was chosen.
                if (uo_dw->is_rcol.empty()) uo_dw->is_rcol = item->tag();
                return;
            }
            uo_dw->is_rcol = item->tag();
            checkOnly(item, fields);
        });
    }
    vt::MenuItem* const limits[4] = {m_前二十条纪录, m_前五十条纪录, m_前一百条纪录, m_所有纪录};
    const long rows[4] = {20, 50, 100, 0};
    for (int i = 0; i < 4; ++i) {
        vt::MenuItem* item = limits[i];
        item->on("clicked", [this, item, limits, n = rows[i]](vt::Args&) {
            if (item->checked()) return;
            if (!uo_dw) return vt::error().signal(2, "Null object reference: uo_dw");
            uo_dw->il_retrieverow = n;
            checkOnly(item, limits);
        });
    }
}

void m_popmenu_find::checkOnly(vt::MenuItem* item, vt::MenuItem* const group[4]) {
    for (int i = 0; i < 4; ++i) group[i]->setChecked(group[i] == item);
}
