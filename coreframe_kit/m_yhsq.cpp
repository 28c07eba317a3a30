/*
 * Builds a save and a quit command whose handlers fetch the parent window at click time, so a
 * click without a window does nothing.
 */
#include "m_yhsq.h"

m_yhsq::m_yhsq() {
    setClassName("m_yhsq");
    vt::MenuItem* top = addItem("m_用户授权", "用户授权");
    vt::MenuItem* save = top->addItem("m_保存", "保存");
    save->setMicroHelp("保存");
    save->setToolbarItem("Save!", "保存");
    save->on("clicked", [this](vt::Args&) {
        if (vt::Window* w = parentWindow()) w->triggerEvent("ue_save");
    });
    vt::MenuItem* quit = top->addItem("m_退出", "退出");
    quit->setMicroHelp("退出");
    quit->setToolbarItem("Exit!", "退出", 0, 1);
    quit->on("clicked", [this](vt::Args&) {
        if (vt::Window* w = parentWindow()) vt::Close(w);
    });
}
