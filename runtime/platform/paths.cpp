// The application folder and the resolution of the script's file names to paths on this machine, plus
// the whole-file helpers the ini functions and the registry store share.
//
// The scripts name files relative to the working directory, with backslashes and in whatever case the
// author typed ("BMP\BT_1.bmp" for "bmp/bt_1.bmp"). Resolution never runs a shell and never changes the
// process's working directory: it only reads folder listings.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/private_file.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace vt {

namespace {

std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}

std::string& folderSlot() {
    static std::string folder;
    return folder;
}

bool hasDriveLetter(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

// The entry of `dir` whose name equals `name` without case; the first in name order when several do, so
// the choice does not depend on the order of the folder listing. Empty when none.
std::string findNoCase(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    std::string best;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equalsNoCase(entry, name) && (best.empty() || entry < best)) best = std::move(entry);
    }
    return best;
}

}  // namespace

std::string applicationFolder() {
    std::lock_guard lock(folderMutex());
    std::string& folder = folderSlot();
    if (folder.empty()) {
        std::error_code ec;
        fs::path cwd = fs::current_path(ec);
        folder = ec ? std::string(".") : cwd.string();
    }
    return folder;
}

void setApplicationFolder(std::string folder) {
    std::lock_guard lock(folderMutex());
    folderSlot() = std::move(folder);
}

std::string resolvePath(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (hasDriveLetter(p)) return p;

    fs::path current = (!p.empty() && p[0] == '/') ? fs::path("/") : fs::path(applicationFolder());
    bool onDisk = true;  // false once a component exists in no spelling: the rest is kept as written
    size_t i = 0;
    while (i <= p.size()) {
        size_t slash = p.find('/', i);
        if (slash == std::string::npos) slash = p.size();
        std::string_view part(p.data() + i, slash - i);
        i = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current.has_relative_path() ? current.parent_path() : current;
            continue;
        }
        if (onDisk) {
            std::error_code ec;
            fs::path exact = current / part;
            if (fs::exists(fs::symlink_status(exact, ec))) {
                current = std::move(exact);
                continue;
            }
            std::string found = findNoCase(current, part);
            if (!found.empty()) {
                current /= found;
                continue;
            }
            onDisk = false;
        }
        current /= part;
    }
    return current.string();
}

namespace platform_detail {

std::mutex& fileMutex() {
    static std::mutex m;
    return m;
}

std::optional<std::string> readFileBytes(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;  // reading one would throw
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The temporary file is private (platform/private_file.h); that of an existing file is given the old file's
// permission bits before anything is written, so a private file is never readable by others on the way. A
// new file stays private, one a crashed earlier writer left under the temporary name too: the program's
// settings name its database and hold its passwords. The data reaches the disk before the rename.
bool writeFileBytes(const std::string& path, std::string_view bytes) {
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    const int fd = openPrivateFile(temp, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return false;
    bool ok = existed ? ::fchmod(fd, old.st_mode & 07777) == 0 : makePrivateFile(fd);
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    std::error_code ec;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::string_view trimBlanks(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace platform_detail

}  // namespace vt
