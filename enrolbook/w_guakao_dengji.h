// w_guakao_dengji "车辆挂靠登记": the form on which a vehicle is registered (opened with "") or a
// registered one edited (opened with its registration number). The mode is the caption of st_3. Every
// save, and "Yes" on leaving with changes, runs the same checks: plate, owner and service fee required,
// no registration number or plate of another vehicle. A save that fails keeps what was typed.
#pragma once

#include <optional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "sql/transaction.h"
#include "window/window.h"

class w_guakao_dengji : public vt::Window {
  public:
    vt::StaticText* st_1;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::RectangleControl* r_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::DataWindow* dw_1;
    vt::DataWindow* dw_2;
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_2;

    std::string is_登记编号;

    w_guakao_dengji();

    static constexpr const char* kAddCaption = "车辆入籍登记录入添加";
    static constexpr const char* kModifyCaption = "车辆入籍登记录入修改";

    // Which of a registration's number and plate another vehicle has already, as the form refuses them:
    // "登记编号" or "车牌号码" (the number is looked at first and only when not blank), "" when neither;
    // `own` is the number the form was opened with, its own row left out ("" for a new vehicle). Takes
    // the register's lock first, held until the unit of work ends, so that two desks registering one
    // plate at once find each other's vehicle; nullopt when a statement failed.
    static std::optional<std::string> registration_clash(vt::Transaction& tx, const vt::Value& number,
                                                         const vt::Value& plate, const std::string& own);

  protected:
    // What a window built as this form changes of it.
    struct Look {
        const char* className;
        const char* title;
        const char* openCaption;  // the caption of a form opened on a registration
        int width;
        int height;
        vt::Rect frame;    // gb_1
        vt::Rect card;     // dw_1
        int buttonsY;      // the row of cb_3, cb_1 and cb_2
        bool feeRequired;  // the save asks for the service fee
        bool viewers;      // the picture fields open their viewers (else they choose a file)
        bool saveHidden;   // the save button is hidden on an opened registration (F5 still saves)
        bool refreshList;  // closing on a registration reads the registration list again
    };
    explicit w_guakao_dengji(const Look& look);

  private:
    bool addMode() const;
    // One new empty row, ready for the next vehicle.
    void freshRow();
    // The checks every save runs; shows the refusal and answers false when one refuses.
    bool wf_check();
    // A refusal of the save for what `column` holds: the message, then the keyboard in that field.
    void refuse(const char* column, const std::string& text);
    // Writes the row and commits; answers whether it was stored.
    bool wf_write();
    void wf_save();
    // The save of a Yes to the leave question.
    bool wf_leave_save();
    // The file dialog of a picture label: stores the chosen path in `column`.
    void wf_choose_picture(const char* column);
    void wf_show_picture(const char* viewer);

    Look look_;
};
