// The banner the rootpane windows share: a heading label in 楷体 16 pt bold on a band in the window
// background colour, the picture "BMP\BT_1.bmp" beside it and a separator below.
#pragma once

#include "window/window.h"

// The heading label's look, on the background colour `back`.
void banner_heading(vt::StaticText* st, long back);
// The band behind the heading: a white, transparent outline filled with the window background.
void banner_band(vt::RectangleControl* r);
// The banner picture.
void banner_picture(vt::Picture* p);
