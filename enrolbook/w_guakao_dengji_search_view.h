// w_guakao_dengji_search_view "车辆挂靠查看": a vehicle's registration card, opened from the look-up list
// with its registration number (caption "车辆入籍登记录入查看") or with none for a new vehicle. Built as
// the registration form: the card stays editable and F5 saves with the form's checks, the service fee
// apart; the save button shows only for a new vehicle; a double-click on a picture chooses its file.
#pragma once

#include "w_guakao_dengji.h"

class w_guakao_dengji_search_view : public w_guakao_dengji {
  public:
    static constexpr const char* kViewCaption = "车辆入籍登记录入查看";

    w_guakao_dengji_search_view()
        : w_guakao_dengji(Look{"w_guakao_dengji_search_view",
                               "车辆挂靠查看",
                               kViewCaption,
                               3707,
                               2528,
                               {20, 316, 3665, 1900},
                               {40, 366, 3630, 1840},
                               2250,
                               false,
                               false,
                               true,
                               false}) {}
};
