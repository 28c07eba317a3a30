// wroot_sheet: the sheet's design settings, its menu instance, st_ggggg, and the open, post-open and F1
// scripts of the base.
#include "wroot_sheet.h"

#include <memory>

wroot_sheet::wroot_sheet(std::string menuName) : menuName_(std::move(menuName)) {
    setClassName("wroot_sheet");
    setTitle("vevi");
    setIcon(".\\bmp\\wx2.ico");
    move(283, 356);
    resize(2459, 1284);
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(false);
    setResizable(true);
    setBackColor(67108864);

    if (menuName_ == "m_work") setMenu(std::make_unique<m_work>());

    st_ggggg = add<vt::StaticText>("st_ggggg", {5, 4, 402, 48});
    st_ggggg->setVisible(false);
    st_ggggg->setFont("宋体", -9, 400);
    st_ggggg->setTextColor(33554432);
    st_ggggg->setBackColor(67108864);
    st_ggggg->on("constructor", [this](vt::Args&) {
        setRedraw(true);
        im_work = dynamic_cast<m_work*>(menu());
    });

    // The designed title (or the one a descendant set before opening) stays in the tag; later title
    // changes do not reach it.
    on("open", [this](vt::Args&) {
        setTag(title());
        iw_window = nextSheet(this);
        postEvent("ue_postopen");
    });
    on("activate", [](vt::Args&) {});
    on("ue_postopen", [this](vt::Args&) { setRedraw(true); });

    // The key-down message of the sheet: F1 is asked of the live keyboard, not of the key pressed, so any
    // key going down while F1 is held raises help too.
    on("key", [this](vt::Args& a) { triggerEvent("ue_keydown", {a[0], a[1]}); });
    on("ue_keydown", [this](vt::Args&) {
        if (vt::KeyDown(vt::KeyF1)) triggerEvent("ue_help");
    });

    defineFunction("wf_setmenuenable", [this](vt::Args& a) -> vt::Value {
        wf_setmenuenable(dynamic_cast<vt::Menu*>(a.object(0)), a.text(1));
        return {};
    });
}

void wroot_sheet::wf_setmenuenable(vt::Menu*, const std::string&) {}
