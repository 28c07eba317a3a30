/*
 * Builds a toolbar menu from a small table. Every click looks up the window that carries the menu
 * at that moment and either triggers the entry's event on it or, for an entry without an event,
 * closes it.
 */
#include "m_rybm.h"

m_rybm::m_rybm() {
    setClassName("m_rybm");
    vt::MenuItem* top = addItem("m_人员编码0", "人员编码");
    struct Entry {
        const char* name;
        const char* text;
        const char* picture;
        const char* event;  // empty: closes the window
        int space;
    };
    for (const Entry& e :
         {Entry{"m_新增", "新增", "New!", "ue_insert", 0},
          Entry{"m_修改", "修改", "Custom094!", "ue_modify", 0},
          Entry{"m_删除", "删除", "DeleteRow!", "ue_delete", 0}, Entry{"m_退出", "退出", "Exit!", "", 1}}) {
        vt::MenuItem* item = top->addItem(e.name, e.text);
        item->setMicroHelp(e.text);
        item->setToolbarItem(e.picture, e.text, 0, e.space);
        // The handler captures its own copy, because `e` is gone by the time a click arrives.
        const std::string event = e.event;
        item->on("clicked", [this, event](vt::Args&) {
            vt::Window* w = parentWindow();
            if (!w) return;
            if (event.empty()) {
                vt::Close(w);
            } else {
                w->triggerEvent(event);
            }
        });
    }
}
