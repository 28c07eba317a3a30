// u_ncs_menuenattrib: which of the thirteen standard data-window menu commands a u_dw control offers
// (its iuo_menuenable). Flags are addressed by item name, without regard to case and without trimming;
// a flag may hold null. Whoever builds the menu reads them through uf_getmenuenabled.
#pragma once

#include <optional>
#include <string>

#include "window/object.h"

class u_ncs_menuenattrib : public vt::NonVisualObject {
  public:
    u_ncs_menuenattrib();

    std::optional<bool> ib_savemenu = true;
    std::optional<bool> ib_saveasmenu = true;
    std::optional<bool> ib_insertmenu = true;
    std::optional<bool> ib_deletemenu = true;
    std::optional<bool> ib_updatemenu = true;
    std::optional<bool> ib_filtermenu = false;
    std::optional<bool> ib_sortmenu = false;
    std::optional<bool> ib_findmenu = false;
    std::optional<bool> ib_replacemenu = false;
    std::optional<bool> ib_querymenu = false;
    std::optional<bool> ib_retrievemenu = true;
    std::optional<bool> ib_pagemenu = true;
    std::optional<bool> ib_printmenu = true;

    // The item's flag (null when it holds null); false for any other name and for a null name.
    std::optional<bool> uf_getmenuenabled(const std::optional<std::string>& as_menuitem) const;
    // Stores `ab_switch` in the named item's flag; any other name, or a null one, changes nothing.
    void uf_setmenuenabled(const std::optional<std::string>& as_menuitem, std::optional<bool> ab_switch);
    void uf_setmenuitemfalse();

  private:
    std::optional<bool>* flag(const std::optional<std::string>& item);
};
