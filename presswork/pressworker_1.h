// pressworker_1: the printer helper of the print settings window w_printer. It lists the printers, names
// the current printer, splits a printer's device entry into device and port, makes a printer the current
// one, shows the print dialogs and keeps the user-defined paper form. Everything goes to the program's
// printer stand-in; the machine's default printer is never touched.
#pragma once

#include <string>
#include <vector>

#include "value/value.h"
#include "window/object.h"

class pressworker_1 : public vt::NonVisualObject {
  public:
    // "nt" on every platform this program runs on: the form-based user-defined paper is the one kept.
    std::string i_str_system = "windows";

    pressworker_1();

    // The current printer's name; "" after the message "取得默认打印机时出错！ " when there is none.
    std::string uf_getdefaultprinter();
    // Fills the list with the printers in the stand-in's order; their number.
    int uf_getprinterlist(std::vector<std::string>& str_printerlist);
    // The halves of a printer's "device,port" entry ("" for a printer without one).
    std::string uf_getportname(const std::string& ac_printername);
    std::string uf_getdevicename(const std::string& ac_printername);
    // Makes the printer the program's current printer: 1, or -1 for an empty or unknown name (nothing is
    // written then).
    int uf_setdefaultprinter(const std::string& ac_printername);
    // 0: the program's printer set-up dialog; else the print dialog, whose choices are not used.
    void uf_printsetup(int an_flag);
    // Keeps the form `ac_formname` of the given size in centimetres (width 1.27..41.91, height
    // 1.27..231.19), replacing one of that name: 1, or 0 after a message.
    int uf_addform(const std::string& ac_formname, const vt::Decimal& an_width, const vt::Decimal& an_height);
    // Gives the current printer a user-defined paper: the form of that name, or (with an empty name) a form
    // "ZUB_FORM" of the given size. 1, or 0 after a message.
    int uf_setuserdefinepaper(const std::string& ac_formname, const vt::Decimal& an_paperwidth,
                              const vt::Decimal& an_paperheight);
};
