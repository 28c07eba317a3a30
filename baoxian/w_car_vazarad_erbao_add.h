// w_car_vazarad_erbao_add " 二  保 录  入": the maintenance entry form. The clerk finds a vehicle (plate,
// owner, a telephone or engine number, or the archive number), sees its maintenance history, picks the
// kind, the handling date and the validity period, generates the record ("生成凭证") and saves it
// ("保  存").
//
// The generated row belongs to the vehicle and the entries it was built from: any key in a search box,
// and every generation, first empties it and disables 保存, which only a generation that ends without a
// stop enables again. The save checks the vehicle's current validity again and takes the final record
// number inside its transaction; when it fails the row and 保存 stay as they were.
//
// Every way out (退  出, Esc, the close box) asks the leave question while the form holds what the clerk
// entered for a record and has not stored: a generated record, a kind picked, a date or a tick changed
// from what the form proposed (at open, and after each stored record). What is typed into the search
// boxes is a search, not a record, and leaves without a question.
#pragma once

#include <optional>
#include <string>

#include "generation_watch.h"
#include "pfc_picture_command_button.h"
#include "sql/transaction.h"
#include "uo_comctl_datetime.h"
#include "uo_gridsort.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class w_car_vazarad_erbao_add : public vt::Window {
  public:
    w_car_vazarad_erbao_add();

    vt::StaticText* st_7;
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_13;
    vt::SingleLineEdit* sle_qita;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    uo_gridsort* dw_1;  // the vehicle panel
    vt::StaticText* st_4;
    vt::DataWindow* dw_jidujianleixing;
    vt::StaticText* st_10;
    uo_comctl_datetime* uo_3;  // handling date
    vt::StaticText* st_5;
    uo_comctl_datetime* uo_1;  // validity start
    vt::StaticText* st_3;
    uo_comctl_datetime* uo_2;  // validity end
    vt::StaticText* st_6;
    vt::CheckBox* cbx_1;       // 已办理
    vt::CheckBox* cbx_2;       // 已付款
    uo_gridsort* dw_list;      // the vehicle's history
    uo_gridsort* dw_3;         // the generated record
    vt::CommandButton* cb_10;  // 生成凭证
    vt::CommandButton* cb_save;
    pfc_picture_command_button* cb_exit;

    void wf_generate();
    // Answers whether the record was stored.
    bool wf_save();

  private:
    // The dates and ticks chosen for the record, as the pickers and check boxes show them.
    struct Choices {
        std::string handled, start, end;
        bool done = false, paid = false;
        bool operator==(const Choices&) const = default;
    };
    Choices choices() const;
    bool holdsEntries() const;
    void loadVehicle(long id);
    void blankVehicle();
    std::string tishi() const;

    // wf_generate's run, its own writes into what it read dropping nothing.
    void generate();

    vehicle_lookup lookup_;
    Choices proposed_;  // what the form proposed: at open, then as the last stored record had them
    // What 生成凭证 read: the vehicle panel, the kind, the three days and the two ticks.
    generation_watch generated_{[this] {
        dw_3->reset();
        cb_save->setEnabled(false);
    }};
};
