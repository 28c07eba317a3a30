// uo_cmd_pic: the picture command button of the query sheets and the car-loan windows - a picture button
// 329 x 112 units with the 9-point Song face and the text "None" until its window sets its own.
// ib_czyqx says whether the operator may use the button; windows test it before acting on a click.
#pragma once

#include "window/window.h"

class uo_cmd_pic : public vt::PictureButton {
  public:
    uo_cmd_pic();

    bool ib_czyqx = true;
};
