// schedule_window: the windows that show one vehicle's fixed monthly dues, the entry window w_dueroll_add
// and the query window w_dueroll_chaxun. The clerk finds the vehicle by plate, owner or file number; the
// vehicle card shows it and the grid one row per fixed fee type with its twelve monthly amounts: the live
// schedule of the chosen year, else the vehicle's latest live one as a template, else 1.00 in every month
// (a placeholder that is not saved while it stays untouched). The entry window runs the void rule before
// it loads a vehicle, edits the amounts, copies January to the other months and saves the rows of the
// chosen year (schedule_store.h); the query window only shows.
#pragma once

#include <memory>

#include "window/window.h"

namespace vt {
class DataWindow;
}
class vehicle_lookup;

struct schedule_window_kind {
    const char* className;
    const char* title;
    const char* heading;
    const char* plateLabel;     // the label of sle_chehao
    bool plateTitleFixed;       // the plate's not-found message under "提示" rather than gs_tishi
    const char* plateNotFound;  // its text
    const char* note;           // the red line under the grid
    const char* dataObject;     // the grid
    bool entry;                 // the year, "每月与1月相同" and the save
};

class schedule_window : public vt::Window {
  public:
    ~schedule_window() override;

    vt::DropDownListBox* ddlb_1 = nullptr;  // year (entry window)
    vt::StaticText* st_4 = nullptr;
    vt::CommandButton* cb_1;  // 关闭
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_3;
    vt::CommandButton* cb_11 = nullptr;  // 每月与1月相同
    vt::DataWindow* dw_luru;
    vt::CommandButton* cb_save = nullptr;
    vt::StaticText* st_7;
    vt::DataWindow* dw_1;
    vt::GroupBox* gb_1;

    // Appends the grid rows of the vehicle `danganhao` to dw_luru.
    void wf_luru(long danganhao);
    // "每月与1月相同": January of the current row into its other months.
    void wf_same_as_january();
    // The save of the entry window.
    void wf_save();

  protected:
    explicit schedule_window(const schedule_window_kind& kind);

  private:
    schedule_window_kind kind_;
    std::unique_ptr<vehicle_lookup> lookup_;
};
