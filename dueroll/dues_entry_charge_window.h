// dues_entry_charge_window: the charging windows of the fixed dues whose amounts are typed into one row of
// an entry grid dw_2 under the plan list (the month grid of the monthly dues, the year and amount of the
// yearly ones): the lookup boxes matching plate and owner whole, Enter in the entry grid moving on as Tab
// does, "保存" running the member's save, and the hidden receipt layout dw_fapiao printed after a charge.
// What is typed into dw_2 and not charged is asked about on every way out; Yes charges it.
#pragma once

#include "dues_charge_window.h"

class dues_entry_charge_window : public dues_charge_window {
  public:
    vt::DataWindow* dw_fapiao;
    vt::StaticText* st_4;
    vt::DataWindow* dw_2;
    vt::GroupBox* gb_2;

    // Charges what dw_2 holds; answers whether the charge is stored.
    virtual bool wf_save() = 0;

  protected:
    struct Entry {
        const char* frame;  // gb_2's caption
        const char* grid;   // dw_2's data object
        vt::Rect gridRect;
        const char* receipt;  // dw_fapiao's layout
        const char* hint;     // st_4
        vt::Rect hintRect;
    };
    dues_entry_charge_window(const Layout& layout, const Entry& entry);

    // A charge of the vehicle on the panel by the operator signed in; the owner also becomes is_车主姓名.
    // `year` names the plan the charge is for, as the plan list shows it (dues_charge::listedPlan).
    dues_charge wf_panel_charge(const vt::Value& year);
};
