// expiry_form: the one expiry handling form, registered under the class name of each kind
// (w_car_guakao_daoqi_chuli, w_car_vazarad_daoqi_chuli, ...) with that kind's settings.
//
// Opened with a plate and "new" it prepares a new handling of that vehicle: the owner and the current
// (old) values read from the register, the operator, the server's time and a provisional number; the clerk
// types the new values and a remark, the rest is display-only. Opened with a handling number it shows that
// handling for correction. A save checks the required new values, then in one transaction takes the final
// number, writes the filled new values to the vehicle's register row and stores the history row; any
// failure rolls everything back and keeps the form as typed. Correcting a handling writes the register only
// when it is the vehicle's latest handling of its kind, so an old correction never rolls a due date back.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "expiry_kind.h"
#include "str_nv_cardaoqi_chuli.h"
#include "window/window.h"

class expiry_form : public vt::Window {
  public:
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_2;
    vt::Picture* p_1;
    vt::GroupBox* gb_1;
    vt::GroupBox* gb_2;
    vt::RectangleControl* r_1;
    vt::StaticText* st_3;

    std::string is_车牌号;
    std::string is_status;
    str_nv_cardaoqi_chuli str_nv_cardaoqi_chuli_;

    explicit expiry_form(const expiry_kind& kind);

    const expiry_kind& kind() const { return kind_; }
    bool newMode() const { return st_3->text() == kind_.newCaption; }
    // True when the clerk has typed into the form since it was prepared.
    bool holdsInput() const;
    // Prepares the form for a hand-over: a new handling of a plate, or a stored handling by its number.
    void wf_open(const str_nv_cardaoqi_chuli& parm);
    // The save of the save button and F5; true when the handling was stored.
    bool wf_save();

  private:
    void prepareNew();
    bool wf_check();
    bool wf_write();

    const expiry_kind& kind_;
};
