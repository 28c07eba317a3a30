// schedule_window: the windows that show one vehicle's fixed dues, the entry windows (w_dueroll_add, and
// the yearly w_dueroll_year_add) and the query windows (w_dueroll_chaxun, w_dueroll_chaxun_year). The
// clerk finds the vehicle by plate (the monthly entry window's box also takes any part of it), owner or file
// number; the vehicle card shows it and the grid one row per fixed fee type with its amounts (twelve
// months, or the year's total): the live schedule of the chosen year, else the vehicle's latest live one as a
// template, else a proposal. The monthly proposal is 1.00 in every month, a placeholder that is not saved
// while it stays untouched; the yearly one is the vehicle's 管理费金额 (0 when empty), and a yearly row whose
// amount is emptied is not saved. The entry windows run the void rule of their plan before they load a
// vehicle, edit the amounts (the monthly one copies January to the other months) and save the rows of the
// chosen year (schedule_store.h); a year chosen after the lookup loads the grid again for that year, but for
// the rows the clerk typed into, which keep what was typed. Every way out of an entry window (关闭 and Esc
// among them) asks the leave question while an amount typed into the grid is unsaved. The query windows only
// show. A plan kept for one fee type (the yearly one) lists that fee type alone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "fixed_plan.h"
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
    // The plate box also finds a vehicle by a part of its plate, several opening the finder (the monthly
    // entry window's "车号尾数:"); otherwise it finds the whole plate alone.
    bool platePart = false;
    const char* note;        // the red line under the grid; null: none
    const char* dataObject;  // the grid
    bool entry;              // the year, the save (and, monthly, "每月与1月相同")
    const fixed_plan* plan = &kMonthlyPlan;
    const char* card = "dw_car_gkdj_info_feiyong_search";  // the vehicle card dw_1
    const char* updateObject = nullptr;  // the hidden dw_guding_update, never read or saved; null: none
    int width = 4520, height = 2200;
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
    vt::StaticText* st_3 = nullptr;      // the note
    vt::CommandButton* cb_11 = nullptr;  // 每月与1月相同
    vt::DataWindow* dw_luru;
    vt::CommandButton* cb_save = nullptr;
    vt::StaticText* st_7;
    vt::DataWindow* dw_1;
    vt::GroupBox* gb_1;
    vt::DataWindow* dw_guding_update = nullptr;

    // Appends the grid rows of the vehicle `danganhao` to dw_luru.
    void wf_luru(long danganhao);
    // The grid again for the vehicle on the card, after the year was chosen.
    void wf_year_chosen();
    // "每月与1月相同": January of the current row into its other months.
    void wf_same_as_january();
    // The save of the entry window; answers whether the rows were written.
    bool wf_save();

  protected:
    explicit schedule_window(const schedule_window_kind& kind);

  private:
    schedule_window_kind kind_;
    std::unique_ptr<vehicle_lookup> lookup_;
    // The vehicle the card showed when it was found, and the plate the register gave it then.
    std::optional<std::pair<long, std::string>> picked_;
};
