// w_user_manage_qx: the rights window. An account is chosen in the list on the left; the tree on the right
// mirrors the whole main menu with a tick per item, and four boxes above it hold the function rights.
// Ticks spread one level to the parent (and with Ctrl to the children); a save replaces the account's
// stored rights in one transaction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "dwmodel/datastore.h"
#include "u_tv.h"
#include "uo_toolbar.h"
#include "window/window.h"

class w_user_manage_qx : public vt::Window {
  public:
    vt::StaticText* st_1;
    vt::Picture* p_1;
    vt::SingleLineEdit* sle_1;
    vt::StaticText* st_3;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_1;
    vt::CheckBox* cbx_4;
    vt::CheckBox* cbx_2;
    vt::CheckBox* cbx_3;
    vt::CheckBox* cbx_1;
    vt::GroupBox* gb_1;
    vt::DataWindow* dw_1;
    u_tv* tv_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_3;
    vt::uo_toolbar* uo_1;
    vt::GroupBox* gb_4;

    std::unique_ptr<vt::Menu> lmenu;
    long local_level = 0;
    std::string s_prior_class;
    std::string is_menu_name;
    vt::dw::DataStore ds_menu;
    std::string iv_uid;

    w_user_manage_qx();
    ~w_user_manage_qx() override;

    // Adds `amenu` and everything below it to the tree.
    void get_menu(vt::MenuItem* amenu);
    // The first item from handle 2 on whose data is `data`; 0 when none.
    long get_tv_handle(vt::TreeView* tv_this, const std::string& data) const;
    void delete_tv(vt::TreeView* tv_this);
    int wf_get_tv_total(vt::TreeView* tv_this) const;
    // Shows the rights held in ds_menu in the tree.
    void wf_setstate();
    // Applies the rights held in ds_menu to a live menu.
    void set_user_menu(vt::MenuItem* amenu);
    // Appends a row for the current account to `ds_1`.
    void of_savemenu(vt::dw::DataStore& ds_1, const std::string& item_name, const std::string& item_text,
                     const std::string& abled);
    // Ticks every item of the tree.
    void of_selectall();

  private:
    std::unique_ptr<vt::Menu> toolbarMenu_;
    vt::CheckBox* functionBox(int i) const;
    // Loads the current account's rights into the tree and the boxes.
    void loadRights();
    // Replaces the current account's stored menu rights, and its function rights when `functions`;
    // false when refused (told).
    bool saveRights(bool functions);
    // The tree's ticks from handle 2 on, and the four boxes, as shown now.
    std::vector<int> treeShown() const;
    std::vector<bool> boxesShown() const;
    // What the current account has stored, as last loaded or saved: the form holds no change while it
    // shows that.
    std::vector<int> treeStored_;
    std::vector<bool> boxesStored_;
    // Spreads a tick or untick of `handle` to its parent and, with Ctrl, to its children.
    void spread(long handle);
    void setChildren(long handle, int state);
};
