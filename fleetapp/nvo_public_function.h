// nvo_public_function: the utility object of files, folders, texts, disks, the user and machine, the
// running program, printer paper and a network ping. It keeps no state; declare one and call it.
//
// Paths are the system's texts: "\" and "/" both separate folders, and an absolute path starts with a
// separator. Every function reports failure only through its result (false, null, -1 or an empty text) and
// shows nothing. Functions that have no meaning on this platform (the Windows and system folders, setting
// the machine clock) answer as a failure.
#pragma once

#include <optional>
#include <string>

#include "value/value.h"
#include "window/object.h"

namespace vt {
class Window;
}

class nvo_public_function : public vt::NonVisualObject {
  public:
    static constexpr unsigned long bif_returnonlyfsdirs = 1;

    nvo_public_function();

    // ---- texts (lengths and positions in GBK bytes, from 1) ----
    // Start of the last occurrence of as_string2 at or before al_start (0: the whole text); with
    // ab_overendpos an occurrence that starts there may run past it. 0 when there is none.
    long uf_string_rightpos(const std::optional<std::string>& as_string1,
                            const std::optional<std::string>& as_string2, std::optional<long> al_start,
                            std::optional<bool> ab_overendpos) const;
    // Every occurrence replaced, left to right, without searching the inserted text again.
    std::optional<std::string> uf_string_replaceall(std::optional<std::string> as_string1,
                                                    const std::optional<std::string>& as_string2,
                                                    const std::optional<std::string>& as_string3) const;
    // The value of an arithmetic expression in the data-window expression language; 0 for a blank text,
    // null for a null or malformed expression (or one that is no number).
    std::optional<double> uf_string_compute(const std::optional<std::string>& as_expression) const;

    // ---- files ----
    // An absolute path of an existing plain file that can be opened with an exclusive lock.
    bool uf_file_isavailable(const std::string& as_filename) const;
    // "R" (not writable), "H" (hidden: a name starting with "."), "D" (a folder); null for a missing path.
    std::optional<std::string> uf_file_getattributes(const std::string& as_filename) const;
    // Applies "R+"/"R-" (the other tokens have no counterpart here); false for a missing path.
    bool uf_file_setattributes(const std::string& as_filename, const std::string& as_fileattributes) const;
    // Copy and move never remove an existing target before the new file is in place; with
    // ab_securitymode an existing target is kept and the call answers false.
    bool uf_file_copy(const std::string& as_existingfilename, const std::string& as_newfilename,
                      std::optional<bool> ab_securitymode) const;
    bool uf_file_copy(const std::string& as_existingfilename, const std::string& as_newfilename) const;
    bool uf_file_move(const std::string& as_existingfilename, std::string as_newfilename,
                      std::optional<bool> ab_securitymode) const;
    bool uf_file_move(const std::string& as_existingfilename, const std::string& as_newfilename) const;
    // With ab_securitymode a read-only file is not deleted.
    bool uf_file_delete(const std::string& as_filename, std::optional<bool> ab_securitymode) const;
    bool uf_file_delete(const std::string& as_filename) const;
    // A new name in the same folder only; never replaces anything.
    bool uf_file_rename(const std::string& as_oldfilename, std::string as_newfilename) const;
    // 0 last written, 1 status changed, 2 last read; null when the file cannot be read.
    std::optional<vt::DateTime> uf_file_getdatetime(const std::string& as_filename, unsigned ai_mode) const;

    // ---- folders ----
    bool uf_directory_isavailable(const std::string& as_pathname) const;
    bool uf_directory_create(const std::string& as_pathname) const;
    bool uf_directory_remove(const std::string& as_pathname) const;
    std::optional<std::string> uf_directory_getcurrent() const;
    std::optional<std::string> uf_directory_getwindows() const;  // always null here
    std::optional<std::string> uf_directory_getsystem() const;   // always null here
    // The temporary folder with every link resolved, ending with a separator.
    std::optional<std::string> uf_directory_gettemp() const;
    // The folder dialog; an empty text when cancelled.
    std::string uf_directory_select(long al_handle, const std::string& as_title) const;

    // ---- disks: the file system (mount point) that holds a path ----
    std::optional<std::string> uf_disk_gettype(const std::string& as_rootpathname) const;
    bool uf_disk_isavailable(const std::string& as_rootpathname) const;
    // Mount points, in alphabetical order, separated by ";".
    std::string uf_disk_getcdrom() const;
    std::string uf_disk_getavailable() const;
    std::optional<std::string> uf_disk_getvolumename(const std::string& as_rootpathname) const;
    std::optional<std::string> uf_disk_getserialnumber(const std::string& as_rootpathname) const;
    // Free bytes available to the user, exactly; -1 when the path is on no readable file system.
    double uf_disk_getfreespace(const std::string& as_rootpathname) const;

    // ---- system, program, printer, network ----
    std::optional<std::string> uf_system_getlogonname() const;
    std::string uf_system_computer_name() const;
    // Refused: the program does not set the machine clock. Always false.
    bool uf_system_setdatetime(const vt::DateTime& adt_systemdatetime) const;
    void uf_window_center(vt::Window* aw_window) const;
    // The running program's folder with its trailing separator, and its file name.
    std::optional<std::string> uf_application_getlocation() const;
    std::optional<std::string> uf_application_getfilename() const;
    // True while another process of the same program holds the program's lock; the first call of a
    // process takes the lock for the life of the process, and later calls of that process answer false.
    bool uf_application_isrunning() const;
    bool uf_printer_setpapersize(unsigned ai_width, unsigned ai_height, unsigned ai_orient) const;
    // One echo request to a dotted IPv4 address, 200 ms to answer; false where the system allows no
    // unprivileged echo socket.
    bool uf_network_ping(const std::string& as_ipaddr) const;

    void uf_about() const {}
};
