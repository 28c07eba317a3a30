// n_fileprop: the file dialogs and the folder browser of the backup windows, on the program's dialog
// service. The caller sets the inputs, calls a dialog and reads the outputs from the same object: the
// folder without its trailing separator, the names without their folder, the first name in `filename`,
// the count in `filecount`; the save dialog adds the chosen pair's extension to a name typed without one.
//
// The file operations answer as the shell and kernel calls of the original did: the five shell operations
// 0 on success and a nonzero code otherwise, the others nonzero on success and 0 otherwise. A source path
// whose name holds a wildcard ("*.bak") stands for the files it matches, never for folders. Copy and move
// give a file whose name is taken in the target another name instead of overwriting it. The property
// sheet, the system's about box and folder icons belong to a desktop this program does not run on: they
// answer failure.
//
// The file search lists each folder into a list box, adds the files found to a list view and then searches
// the sub-folders, handling the window messages once per folder so that a stop asked from a window event
// takes effect at the next folder. The stop is one for the whole program; each new search clears it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "window/controls.h"
#include "window/window.h"

class n_fileprop {
  public:
    static constexpr long ofn_allowmultiselect = 512;
    static constexpr long ofn_explorer = 524288;
    static constexpr long filenormal = 0;
    static constexpr long filereadonly = 1;
    static constexpr long filehidden = 2;
    static constexpr long filesystem = 4;
    static constexpr long filearchive = 32;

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

    unsigned long of_filecopy(unsigned long hwnd, const std::string& as_fromfile,
                              const std::string& as_tofile);
    unsigned long of_deletefile(unsigned long hwnd, const std::string& as_file);
    unsigned long of_movefile(unsigned long hwnd, const std::string& as_fromfile,
                              const std::string& as_tofile);
    unsigned long of_renamefile(unsigned long hwnd, const std::string& as_fromfile,
                                const std::string& as_tofile);
    // Into the desktop's trash.
    unsigned long of_deletefiletorubish(unsigned long hwnd, const std::string& as_pfrom);
    // False removes the folder's desktop.ini and answers 1; true or null (an icon) answers 0.
    short of_setfoldericon(const std::string& as_folder, std::optional<bool> as_flags);
    // One level: a missing parent or an existing folder answers 0.
    unsigned long of_createfolder(const std::string& as_foldername);
    void of_showsystemabout(long al_windowhandle, const std::string& as_caption, const std::string& as_about);
    // The attribute word of the flags (archive 32, read-only 1, hidden 2, system 4) given to the file:
    // read-only as its write permission, the others kept with the file.
    unsigned long of_setfileattribute(const std::string& as_file, bool ab_archive, bool ab_readonly,
                                      bool ab_hidden, bool ab_system);
    // The flags of the file's attribute word (directory 16 besides the four above); answers the word when it
    // is 0 or 128 (normal), else 1, also for a file that cannot be read (every flag false).
    unsigned long of_getfileattribute(const std::string& as_filename, bool& ab_archive, bool& ab_readonly,
                                      bool& ab_hidden, bool& ab_system, bool& ab_isdirectory);
    void of_getfiletimes(const std::string& as_filename);
    unsigned long of_showproperties(const std::string& filename1, unsigned long handle);

    // Adds to `a_control` every file of `as_path` (with or without its trailing "\") and of its sub-folders
    // whose name matches `as_filter`, labelled with its folder, "\" and its name, picture index 1. A
    // folder's files come before its sub-folders, which are searched one after another in listing order;
    // the mask applies to the sub-folders' names too. `lb_file` holds each folder's listing in turn (see
    // of_listfolder). Answers 0 when a stop came before the search could start, else 1. The second form
    // shows in `st_status` the folder (with its trailing "\") whose files are being added.
    unsigned long of_searchfile(const std::string& as_path, const std::string& as_filter,
                                vt::ListView& a_control, vt::ListBox& lb_file);
    unsigned long of_searchfile(const std::string& as_path, const std::string& as_filter,
                                vt::ListView& a_control, vt::ListBox& lb_file, vt::StaticText& st_status);
    // Stops every search under way at its next folder.
    static void of_stopfilesearch();
    // Fills `lb_file` with the listing of `as_pattern` (a folder and a mask, matched without case): the
    // names of the matching files that carry at least one of the read-only, hidden, system and archive
    // flags, then "[..]" and the matching sub-folders, each in square brackets. A folder that cannot be
    // read lists nothing.
    static void of_listfolder(vt::ListBox& lb_file, const std::string& as_pattern);

  private:
    static unsigned long searchFolder(std::string as_path, const std::string& as_filter,
                                      vt::ListView& a_control, vt::ListBox& lb_file,
                                      vt::StaticText* st_status);
    static bool lb_stop;

    // The TAB-separated list as the dialog service's "description,pattern,..." filter, and its parts.
    std::vector<std::string> filterParts() const;
    std::string serviceFilter() const;
};
