// fleetapp: the application object of the stand-alone calendar program. It reads the skin's name from
// content.ini into gs_skintopic and opens the calendar notepad; the program ends when that window closes.
#pragma once

#include <string>

class fleetapp {
  public:
    // The application's name and its standard objects.
    void create();
    // The command line is not read.
    void open(const std::string& commandline);
    void destroy();
};
