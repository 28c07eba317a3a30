// n_fileprop: the file dialogs and the folder browser of the backup windows, on the program's dialog
// service. The caller sets the inputs, calls a dialog and reads the outputs from the same object: the
// folder without its trailing separator, the names without their folder, the first name in `filename`,
// the count in `filecount`; the save dialog adds the chosen pair's extension to a name typed without one.
#pragma once

#include <string>
#include <vector>

#include "window/window.h"

class n_fileprop {
  public:
    static constexpr long ofn_allowmultiselect = 512;
    static constexpr long ofn_explorer = 524288;

    long flags = 0;
    long hwndparent = 0;
    std::string filter;  // description and pattern texts separated by TAB characters
    int filterindex = 1;
    std::string initialdir;
    std::string title;
    std::string filename;
    std::vector<std::string> files;
    std::string pathname;
    int filecount = 0;

    // The bitwise OR of the values (negative ones give no bit below bit 31); -1 with a message for fewer
    // than two values.
    long of_bitor(const std::vector<long>& values);
    // The chosen folder's full path, or "" when the clerk cancels.
    std::string of_browseforfolder(vt::Window* awi_parent, const std::string& as_caption);
    bool of_getfileopenname();
    bool of_savedialog();

  private:
    // The TAB-separated list as the dialog service's "description,pattern,..." filter, and its parts.
    std::vector<std::string> filterParts() const;
    std::string serviceFilter() const;
};
