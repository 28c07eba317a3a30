// w_shoukuan_add67 "收 款 凭 证 录 入": the collection voucher form with a search button over the right end
// of each lookup box. A button opens the vehicle finder on the whole vehicle list, writes the chosen
// vehicle's plate, owner or registration number into its own box and loads the vehicle. Every fee kind is
// listed, and the registration-number lookup ends the transaction after its read.
#pragma once

#include "w_shoukuan_add.h"

class w_shoukuan_add67 : public w_shoukuan_add {
  public:
    w_shoukuan_add67();

    vt::PictureButton* pb_1;  // over the plate box
    vt::PictureButton* pb_2;  // over the owner box
    vt::PictureButton* pb_3;  // over the registration-number box
};
