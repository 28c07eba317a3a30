// The locks a process holds on a file, as /proc/locks lists them: its record locks and the locks of open
// file descriptions (listed without a process, or with the one that took them), the file named by its
// device and inode. For tests of the SQLite files' locks, in a test process or inside the program.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace vt::test {

inline int locksHeldOn(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    const std::string self = std::to_string(getpid());
    std::ifstream in("/proc/locks");
    int held = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, pid, file;
        fields >> number >> kind;
        if (kind == "->") continue;  // a waiter, not a lock held
        fields >> advisory >> mode >> pid >> file;
        if (file != id) continue;
        if ((kind == "POSIX" && pid == self) || (kind == "OFDLCK" && (pid == "-1" || pid == self))) ++held;
    }
    return held;
}

}  // namespace vt::test
