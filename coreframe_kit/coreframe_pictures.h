// coreframe_pictures: the pictures the kit's windows carry with them (the splash picture, the about box's
// banner and logo, the tips window's light bulb, the backup window's side picture), drawn by the program
// itself. A window shows the file of the same name when one is installed beside the program, and this picture
// otherwise.
#pragma once

#include <string_view>

#include "value/value.h"

namespace vt {
class Picture;
}

// The picture of a resource name ("pic\splash.jpg", "BMP\BT_1.bmp", "pics\nvlogo.jpg",
// "pics\doyouknow.bmp", "nvpic\about.BMP"; case and slashes do not matter) as PNG bytes; empty for an
// unknown name.
vt::Blob coreframe_picture(std::string_view name);

// Shows the picture `name` on `p`: the installed file when it can be read, else the built-in picture.
bool coreframe_show_picture(vt::Picture* p, std::string_view name);
