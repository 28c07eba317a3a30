// owner_loan_window: what the owner loan registration and query windows share. The banner, the three
// lookup boxes over the vehicle panel dw_1 (plate, owner, registration number; every key empties the
// panel, Enter finds the vehicle and lists its loans through wf_luru), the loan list dw_list of the
// vehicle in the panel (live loans, newest first, the current row highlighted) and cb_exit, which Esc
// clicks too. A response window, centred; a member that takes an entry asks the leave question on every
// way out while it is unsaved.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "dwcontrol/datawindow_control.h"
#include "value/value.h"
#include "window/window.h"

class vehicle_lookup;

struct owner_loan_labels {
    const char* className;
    const char* title;
    const char* banner;
    const char* plate;  // the plate box's label
    const char* archive;
    const char* exit;
};

class owner_loan_window : public vt::Window {
  public:
    owner_loan_window(const owner_loan_labels& labels, int width, int height);
    ~owner_loan_window() override;

    vt::StaticText* st_7;
    vt::StaticText* st_16;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    vt::GroupBox* gb_1;
    vt::DataWindow* dw_1;
    vt::DataWindow* dw_list = nullptr;
    vt::CommandButton* cb_exit = nullptr;

    // Lists the loans of the vehicle in the panel (the argument is not read: the panel's id is).
    virtual void wf_luru(long ll_danganhao);

  protected:
    // The plate the register gave `vehicle` when the clerk found it; empty for another vehicle (none read).
    std::string plateReadFor(const vt::Value& vehicle) const {
        return picked_ && !vehicle.isNull() && !picked_->first.isNull() &&
                       picked_->first.toInt64() == vehicle.toInt64()
                   ? picked_->second
                   : std::string();
    }

    // Places the loan list and the exit button (each window has them at its own place and tab order).
    void placeList(vt::Rect list, vt::Rect exit, const char* exitText);
    // Called whenever a key in a lookup box has emptied the panel.
    virtual void wf_panel_emptied() {}

  private:
    std::unique_ptr<vehicle_lookup> lookup_;
    // The vehicle the panel showed when it was found, and its plate then.
    std::optional<std::pair<vt::Value, std::string>> picked_;
};
