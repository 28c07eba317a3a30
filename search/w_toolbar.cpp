#include "w_toolbar.h"

#include <vector>

#include "us_statusbar_panel.h"
#include "window/dialogs.h"

w_toolbar::w_toolbar() : inv_supermenu(vt::Create<nvo_supermenu_class>()) {
    setClassName("w_toolbar");
    setTitle("窗口演示");
    setWindowType(vt::WindowType::Main);
    resize(2747, 1980);
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(true);
    setResizable(true);
    setWindowState(vt::WindowState::Maximized);
    setCenter(true);
    setBackColor(vt::kButtonFace);
    setIcon("Window!");
    // The host's main menu, when the host has one.
    if (std::unique_ptr<vt::Object> menu = vt::classes().create("m_main")) {
        if (auto* m = dynamic_cast<vt::Menu*>(menu.get())) {
            menu.release();
            setMenu(std::unique_ptr<vt::Menu>(m));
        }
    }

    st_spliter_m = add<uo_pfc_splitbar>("st_spliter_m", {814, 232, 18, 1476});
    st_spliter_m->setTabOrder(0);
    dw_2 = add<vt::DataWindow>("dw_2", {1189, 368, 1847, 1476});
    dw_2->setTabOrder(40);
    dw_1 = add<vt::DataWindow>("dw_1", {18, 228, 791, 1476});
    dw_1->setTabOrder(30);
    uo_statusbar_driver =
        add<vt::uo_pfc_statusbar>("uo_statusbar_driver", {0, 1712, 2747, vt::uo_pfc_statusbar::kHeight});
    uo_statusbar_driver->setTabOrder(30);
    uo_toolbar_driver = add<vt::uo_toolbar>("uo_toolbar_driver", {0, 0, 5001, 0});
    uo_toolbar_driver->of_resize();  // one row of buttons high
    uo_toolbar_driver->setTabOrder(20);

    on("open", [this](vt::Args&) {
        uo_toolbar_driver->of_setalign("bottom");
        uo_toolbar_driver->of_readmenu(menu());
        uo_toolbar_driver->of_draw();

        std::vector<us_statusbar_panel> lst_panel(3);
        lst_panel[0].width = 330;
        lst_panel[0].picturename = "pics\\info.bmp";
        lst_panel[0].font = {.facename = "Tahoma", .alignment = 0, .textsize = 9, .bold = false};
        lst_panel[1].text = "登录时间：ghghgh";
        lst_panel[1].width = 240;
        lst_panel[1].picturename = "pics\\dept.bmp";
        lst_panel[1].font = {.facename = "Tahoma", .alignment = 2, .textsize = 9};
        lst_panel[2].text = "登录用户：dfgfg";
        lst_panel[2].width = 200;
        lst_panel[2].picturename = "pics\\user2.bmp";
        lst_panel[2].font = {.facename = "Tahoma", .alignment = 2, .textsize = 9, .bold = true};
        uo_statusbar_driver->of_addpanels(lst_panel);
        wf_setmicrohelp("Ready..");

        st_spliter_m->of_register(dw_1, uo_pfc_splitbar::left);
        st_spliter_m->of_register(dw_2, uo_pfc_splitbar::right);

        inv_supermenu->menustyle = nvo_supermenu_class::style_officexp;
        inv_supermenu->of_registerwindow(this);
        inv_supermenu->of_setmenuicon("BYID", "m_add", "pics\\新建.ICO");
        inv_supermenu->of_setmenuicon("BYID", "m_adm", "pics\\保存.ICO");
        inv_supermenu->of_setmenuicon("byid", "m_prn", "pics\\打印.ICO");
        inv_supermenu->of_setmenuicon("byid", "m_del", "pics\\剪切.ICO");
    });
    on("resize", [this](vt::Args&) {
        uo_toolbar_driver->resize(width() - 20, uo_toolbar_driver->height());
        uo_toolbar_driver->of_resize();
        uo_statusbar_driver->of_resize();
        dw_1->move(dw_1->x(), uo_toolbar_driver->height());
        dw_2->move(dw_2->x(), uo_toolbar_driver->height());
        dw_1->resize(dw_1->width(), uo_statusbar_driver->y() - dw_1->y());
        dw_2->resize(width() - dw_2->x() - 50, dw_1->height());
        st_spliter_m->setGeometry({st_spliter_m->x(), dw_1->y(), st_spliter_m->width(), dw_1->height()});
    });

    on("ue_exit", [this](vt::Args&) { vt::Close(this); });
    on("ue_add", [](vt::Args&) { vt::MessageBox("", "呵呵"); });
    for (const char* quiet :
         {"ue_close", "ue_upd", "ue_del", "ue_qry", "ue_pro", "ue_prn", "ue_can", "ue_adm"})
        on(quiet, [](vt::Args&) {});
    defineFunction("wf_setmicrohelp", [this](vt::Args& a) -> vt::Value {
        wf_setmicrohelp(a.text(0));
        return {};
    });
}

void w_toolbar::wf_setmicrohelp(const std::string& as_help) {
    uo_statusbar_driver->of_settext(1, as_help);
}
