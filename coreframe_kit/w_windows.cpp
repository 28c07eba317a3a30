#include "w_windows.h"

w_windows::w_windows() {
    setClassName("w_windows");
    resize(1979, 1124);
    setTitle("Untitled");
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(true);
    setResizable(true);
    setBackColor(vt::kButtonFace);
    setIcon("AppIcon!");
    setCenter(true);
}
