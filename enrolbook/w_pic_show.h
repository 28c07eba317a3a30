// The picture viewers: one picture over the whole client area, closed by "退 出" or a click on the
// picture. w_pic_show shows the bytes stored in cheliang_Pic for popwindowreturn's kind (leixing) and
// archive number (inputvalue); the path viewers w_pic_show_car, w_pic_show_jiashi and
// w_pic_show_zhigezheng show the image file whose path the register holds for the registration number in
// popwindowreturn.inputvalue. A missing picture leaves the viewer empty.
#pragma once

#include <string>

#include "window/window.h"

class w_pic_show : public vt::Window {
  public:
    vt::CommandButton* cb_1;
    vt::Picture* p_1;

    w_pic_show();
    // A path viewer: its class name and the register column holding the path.
    w_pic_show(const std::string& className, std::string column);

  private:
    void build(const std::string& className, int width, int height);
    void showStored();
    void showPath();

    std::string column_;
};
