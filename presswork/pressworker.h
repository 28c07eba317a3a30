// pressworker: the printer list of the classic print settings dialog, a drop-down list box that fills
// itself with the printers when it is created and shows the program's current printer. It only reads.
#pragma once

#include <string>

#include "window/window.h"

class pressworker : public vt::DropDownListBox {
  public:
    pressworker();

    // The program data folder, where the program keeps its win.ini.
    std::string uf_getwindowsdirectory() const;
    // Adds the printers, in the stand-in's order, at the end of the list; true when there was one.
    bool uf_getprinter();
};
