// w_car_vazarad_info_add " 保 险 单 录 入": the policy entry window. The clerk finds a vehicle (plate,
// owner or archive number), types one policy number, picks the insurer, sets the validity period and the
// handling date, types premium and sum insured per insured kind, generates one policy row per kind
// ("生成凭证") and saves them ("保 存") in one transaction.
//
// The generated rows belong to the vehicle, number and entries they were built from: any key in a vehicle
// search box, and every generation, first empties them and disables 保存, which only a generation that
// ends without a stop enables again. The save repeats the check of the policy number and takes the final
// row ids inside its transaction; when it fails the rows, the entries and 保存 stay as they were.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generation_watch.h"
#include "pfc_picture_command_button.h"
#include "plate_carried.h"
#include "policy_save.h"
#include "sql/transaction.h"
#include "uo_comctl_datetime.h"
#include "uo_gridsort.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class w_car_vazarad_info_add : public vt::Window {
  public:
    w_car_vazarad_info_add();

    vt::StaticText* st_7;
    vt::StaticText* st_4;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    uo_gridsort* dw_1;  // the vehicle card
    vt::StaticText* st_13;
    vt::SingleLineEdit* sle_baoxiandanhao;
    vt::StaticText* st_5;
    uo_comctl_datetime* uo_1;  // validity start
    vt::StaticText* st_3;
    uo_comctl_datetime* uo_2;  // validity end
    vt::StaticText* st_6;
    vt::CommandButton* cb_2;   // 刷新失效日期
    vt::CommandButton* cb_11;  // 刷新日期
    vt::StaticText* st_12;
    vt::SingleLineEdit* sle_vazarad;   // the insurer
    vt::DataWindow* dw_baoxiangongsi;  // the insurer pick list
    vt::StaticText* st_10;
    uo_comctl_datetime* uo_3;  // handling date
    vt::CheckBox* cbx_all;
    uo_gridsort* dw_luru;      // one row per insured kind
    uo_gridsort* dw_3;         // the generated policy rows
    vt::CommandButton* cb_10;  // 生成凭证
    vt::CommandButton* cb_save;
    pfc_picture_command_button* cb_exit;

    // Fills dw_luru with one row per insured kind and the vehicle's latest valid policy of each.
    void wf_luru(long ll_danganhao);
    // Copies the validity period into the current kind row, or into every kind row.
    void wf_beizhu(long ll_arge);
    void wf_beizhu_all(long ll_arge);
    // Builds the policy rows in dw_3 (生成凭证) and saves them (保 存).
    void wf_generate();
    bool wf_save();  // whether the policy was stored

    // The default end of a policy that starts on `start`: one year later, less one day.
    static vt::Date defaultEnd(vt::Date start);

  private:
    void loadVehicle(long id);
    // The generated rows no longer match what the form shows (an edit of what the generation read):
    // they are dropped and 保存 waits for the next generation.
    void wf_generation_stale() { generated_.changed(); }
    // wf_generate's run, its own writes into what it read dropping nothing.
    void generate();
    void blankVehicle();
    void setDates(bool allRows);
    // Whether the card shows a vehicle (else says so); the period of the pickers, when both are chosen.
    bool vehicleShown();
    bool periodChosen(vt::Date& start, vt::Date& end, const char* noEnd);
    void insurerChanged();
    void insurerAccepted();
    std::string tishi() const;
    // The rows the save checks (policy_save_prepare) before it stores them.
    std::vector<policy_line> saveLines() const;

    vehicle_lookup lookup_;
    // The vehicle on the card and the plate the register gave it when it was found.
    std::optional<plate_read> picked_;
    // What 生成凭证 read: the number, the insurer, the kind grid and the pickers.
    generation_watch generated_{[this] {
        if (dw_3->rowCount() == 0 && !cb_save->enabled()) return;
        dw_3->reset();
        cb_save->setEnabled(false);
    }};
};
