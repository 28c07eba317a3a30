// w_about: the about box: product name, version, logo and support link; closes on its OK button, on
// Enter at that button, or on Esc. The logo and the support line open the support address in the
// desktop's default browser.
#pragma once

#include <string_view>

#include "window/window.h"

class w_about : public vt::Window {
  public:
    static constexpr std::string_view kTitle = "关于 Vantorel";
    // Short enough for the support line to show it whole.
    static constexpr std::string_view kSupportUrl = "https://vantorel.example";
    static const std::string_view kVersion;  // the program's version number

    vt::StaticText* st_7;
    vt::Picture* p_2;
    vt::GroupBox* gb_2;
    vt::PictureHyperLink* phl_1;
    vt::StaticText* st_2;
    vt::StaticText* st_3;
    vt::StaticHyperLink* shl_1;
    vt::GroupBox* gb_1;
    vt::CommandButton* cb_1;
    vt::RectangleControl* r_1;

    w_about();
};
