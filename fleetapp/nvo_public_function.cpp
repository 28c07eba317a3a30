/*
 * Carries out a set of general services with Linux calls: text search and replacement, file and
 * folder handling, questions about mounted disks, and a few on the user, program, printer and
 * network. Path texts pass through nativePath before they reach the system. Copies and moves share
 * copyBeside, putInPlace and moveFile, which build a complete file under a temporary name before
 * it takes the target name. The disk methods rest on mountOf and driveType, which read the mount
 * table afresh at each call. Failure is answered with false, an empty optional or text, 0 or -1
 * rather than a message.
 */
#include "nvo_public_function.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/platform.h"
#include "tcdll.h"
#include "text/text.h"
#include "window/center.h"
#include "window/dialogs.h"
#include "window/window.h"

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// The system's path text as a path of this machine: either separator, a relative name taken from the
// application folder.
std::string nativePath(const std::string& text) {
    // A leading separator of either kind marks an absolute path, of which just the backslashes
    // change: \data\a.txt becomes /data/a.txt.
    if (!text.empty() && isSeparator(text.front())) {
        std::string p = text;
        std::replace(p.begin(), p.end(), '\\', '/');
        return p;
    }
    return vt::resolvePath(text);
}

bool isAbsolute(const std::string& text) {
    return !text.empty() && isSeparator(text.front());
}

// The folder part of a path text including its last separator ("" when it has none), and the rest.
std::string folderOf(const std::string& text) {
    const size_t at = text.find_last_of("/\\");
    return at == std::string::npos ? std::string() : text.substr(0, at + 1);
}
// A path that ends in a separator has an empty file name, which uf_file_getattributes has to allow
// for.
std::string fileNameOf(const std::string& text) {
    const size_t at = text.find_last_of("/\\");
    return at == std::string::npos ? text : text.substr(at + 1);
}

// lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
// existing.
bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Looks at the owner's write bit alone; it does not tell whether this process may write the file.
bool readOnly(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

// Writes a copy of `from` into a new temporary file in the folder of `to`, with the source's permissions,
// flushed to disk. The temporary file's path, or "" when the copy failed (nothing is left behind).
std::string copyBeside(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return {};
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return {};
    }
    std::string folder = folderOf(to);
    // The temporary file lies in the target's folder so that the later rename or link stays within
    // one file system.
    std::string temp = folder + ".vt_copy_XXXXXX";
    // mkstemp writes the chosen name over the X characters, so it needs a writable buffer that
    // ends in NUL.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int out = mkstemp(name.data());
    if (out < 0) {
        close(in);
        return {};
    }
    temp = name.data();
    bool ok = true;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data came; reading again loses nothing.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // write may accept less than it was given. If 40000 of 65536 bytes are taken, the next
        // turn offers the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    // mkstemp creates the file with access for its owner only, so the source's permissions are set
    // here. The flush comes before the file gets its final name, so that name does not stand for
    // contents not yet on disk.
    ok = ok && fchmod(out, st.st_mode & 07777) == 0 && fsync(out) == 0;
    // close may report a late write error, so its result counts too. It stands first in the
    // expression so that the descriptor is closed even after an earlier failure.
    ok = close(out) == 0 && ok;
    close(in);
    if (!ok) {
        unlink(temp.c_str());
        return {};
    }
    return temp;
}

// Puts a finished file in place: replacing `to` atomically, or, when `keepExisting`, only when `to` does
// not exist. The temporary file is gone afterwards either way.
bool putInPlace(const std::string& temp, const std::string& to, bool keepExisting) {
    bool ok;
    if (keepExisting) {
        // link fails when the target name exists, so the check and the creation are one step and
        // another program cannot slip a file in between.
        ok = link(temp.c_str(), to.c_str()) == 0;
        unlink(temp.c_str());
    } else {
        ok = rename(temp.c_str(), to.c_str()) == 0;
        if (!ok) unlink(temp.c_str());
    }
    return ok;
}

// Moves a file; within one file system by one rename, across file systems by a copy that is put in place
// before the source is removed.
bool moveFile(const std::string& from, const std::string& to, bool keepExisting) {
    if (keepExisting) {
        // The no-replace flag makes the kernel refuse an existing target in the same step as the
        // rename.
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EINVAL || errno == ENOSYS) {  // a file system without no-replace renames
            // A hard link also refuses an existing target. When it fails it sets errno anew, and
            // the test for a different file system below uses that value.
            if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0;
        }
    } else if (rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    // Any failure other than two different file systems is final, such as an existing target or
    // missing permission.
    if (errno != EXDEV) return false;
    const std::string temp = copyBeside(from, to);
    if (temp.empty() || !putInPlace(temp, to, keepExisting)) return false;
    // The source goes last, so a failure before this point leaves it in place. If the removal
    // itself fails, both files exist and the answer is false.
    return unlink(from.c_str()) == 0;
}

// One line of the mount table: device, mount point, file-system type.
struct Mount {
    std::string device, point, type;
};

// Octal escapes of the mount table ("\040" a blank).
std::string unescapeMount(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() + 0 && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            // The three digits are read in base 8: 040 is 32, a blank. Adding 3 to i, with the
            // loop's own step, passes over the whole escape.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<Mount> mounts() {
    std::vector<Mount> list;
    std::ifstream in("/proc/self/mounts");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Mount m;
        // The first three fields are enough; the mount options behind them are not read. A line
        // with fewer fields is dropped.
        if (fields >> m.device >> m.point >> m.type) {
            m.device = unescapeMount(m.device);
            m.point = unescapeMount(m.point);
            list.push_back(std::move(m));
        }
    }
    return list;
}

// The mount that holds an existing path: the longest mount point that is a prefix of its real path.
std::optional<Mount> mountOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::error_code ec;
    // Resolves symbolic links, so a link is judged by the disk its target lies on. It fails for a
    // path that does not exist, and the answer is then empty.
    const std::filesystem::path real = std::filesystem::canonical(nativePath(text), ec);
    if (ec) return std::nullopt;
    const std::string p = real.string();
    std::optional<Mount> best;
    for (const Mount& m : mounts()) {
        // The separator after the prefix matters: /mnt/usbdisk starts with /mnt/usb but does not
        // lie in it. The root has to be named apart because its point already ends in the
        // separator.
        const bool inside = p == m.point || m.point == "/" ||
                            (p.size() > m.point.size() && p.compare(0, m.point.size(), m.point) == 0 &&
                             p[m.point.size()] == '/');
        // With equal length the later line wins, because a later mount on the same point covers
        // the earlier one.
        if (inside && (!best || m.point.size() >= best->point.size())) best = m;
    }
    return best;
}

// The drive word of a mount: the kind of store behind it; nothing for the kernel's own file systems.
std::optional<std::string> driveType(const Mount& m) {
    static const std::map<std::string, std::string, std::less<>> kinds = {
        {"iso9660", "CDROM"}, {"udf", "CDROM"},         {"tmpfs", "RAMDISK"}, {"ramfs", "RAMDISK"},
        {"nfs", "REMOTE"},    {"nfs4", "REMOTE"},       {"cifs", "REMOTE"},   {"smb3", "REMOTE"},
        {"9p", "REMOTE"},     {"fuse.sshfs", "REMOTE"}, {"ceph", "REMOTE"},
    };
    static const std::vector<std::string> kernel = {
        "proc",       "sysfs",       "devpts",   "cgroup",  "cgroup2",   "mqueue",  "debugfs",
        "securityfs", "pstore",      "bpf",      "tracefs", "configfs",  "fusectl", "hugetlbfs",
        "autofs",     "binfmt_misc", "devtmpfs", "nsfs",    "rpc_pipefs"};
    // The file-system type is tested before the mount point, so a CD mounted below /media/ is
    // still CDROM and not REMOVABLE.
    if (auto k = kinds.find(m.type); k != kinds.end()) return k->second;
    if (std::find(kernel.begin(), kernel.end(), m.type) != kernel.end()) return std::nullopt;
    if (m.point.rfind("/media/", 0) == 0 || m.point.rfind("/run/media/", 0) == 0) return "REMOVABLE";
    return "FIXED";
}

// Joins the matching mount points with semicolons, sorted and without duplicates, since several
// mounts can share one point. No match gives an empty text.
std::string mountPointsOf(const std::function<bool(const Mount&)>& wanted) {
    std::vector<std::string> points;
    for (const Mount& m : mounts())
        if (wanted(m) && std::find(points.begin(), points.end(), m.point) == points.end())
            points.push_back(m.point);
    std::sort(points.begin(), points.end());
    std::string out;
    for (const std::string& p : points) out += (out.empty() ? "" : ";") + p;
    return out;
}

// Forms part of the lock file's name in uf_application_isrunning, so two programs with the same
// name would share one lock. Without a Qt name, the name the program was started under is used.
std::string applicationName() {
    if (QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty())
        return QCoreApplication::applicationName().toStdString();
    return program_invocation_short_name;
}

std::optional<std::string> modulePath() {
    std::error_code ec;
    // The kernel keeps this link pointing at the running executable, whatever the current folder
    // is.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe.string();
}

}  // namespace

nvo_public_function::nvo_public_function() {
    setClassName("nvo_public_function");
}

// ---- texts ----

long nvo_public_function::uf_string_rightpos(const std::optional<std::string>& as_string1,
                                             const std::optional<std::string>& as_string2,
                                             std::optional<long> al_start,
                                             std::optional<bool> ab_overendpos) const {
    // Positions count GBK bytes from 1, so a Chinese character takes two; 0 means not found or
    // unusable input. A start of 0 or past the end means the end of the text.
    if (!as_string1 || !as_string2 || !al_start || *al_start < 0 || as_string2->empty()) return 0;
    const std::string text = vt::toGbk(*as_string1);
    const std::string sought = vt::toGbk(*as_string2);
    long start = *al_start;
    if (start == 0 || start > static_cast<long>(text.size())) start = static_cast<long>(text.size());
    // Normally the match must end at or before start; with ab_overendpos it need only begin there.
    // For bc in abcabc with start 5, the first searches abcab and gives 2, the second searches
    // abcabc and gives 5.
    const size_t keep = ab_overendpos.value_or(false) ? static_cast<size_t>(start) + sought.size() - 1
                                                      : static_cast<size_t>(start);
    const std::string cut = text.substr(0, std::min(keep, text.size()));
    if (cut.size() < sought.size()) return 0;
    long last = 0;
    // The search moves on by one byte, so overlapping matches count: aa in aaa is found at 2.
    for (size_t at = cut.find(sought); at != std::string::npos; at = cut.find(sought, at + 1))
        last = static_cast<long>(at) + 1;
    return last;
}

std::optional<std::string> nvo_public_function::uf_string_replaceall(
    std::optional<std::string> as_string1, const std::optional<std::string>& as_string2,
    const std::optional<std::string>& as_string3) const {
    // With no text to look for, the input comes back unchanged; an empty one would match at every
    // position.
    if (!as_string1 || !as_string2 || as_string2->empty()) return as_string1;
    size_t at = as_string1->find(*as_string2);
    if (at == std::string::npos) return as_string1;
    // A null replacement makes the result null, but not before a match is found; a text without a
    // match is returned as it is.
    if (!as_string3) return std::nullopt;
    while (at != std::string::npos) {
        as_string1->replace(at, as_string2->size(), *as_string3);
        // The search resumes behind the inserted text, so replacing a with aa ends instead of
        // matching its own output.
        at = as_string1->find(*as_string2, at + as_string3->size());
    }
    return as_string1;
}

std::optional<double> nvo_public_function::uf_string_compute(
    const std::optional<std::string>& as_expression) const {
    if (!as_expression) return std::nullopt;
    // A blank expression counts as 0, whereas a null one stays null.
    if (vt::Trim(*as_expression).empty()) return 0.0;
    return tcdll::GetEquationValue(*as_expression);
}

// ---- files ----

bool nvo_public_function::uf_file_isavailable(const std::string& as_filename) const {
    // A relative name is refused here, and with it in the copy, move and rename methods, which all
    // test their source with this method.
    if (!isAbsolute(as_filename)) return false;
    // O_NONBLOCK keeps the open from waiting when the name is a pipe without a writer; the
    // regular-file test then rejects it.
    const int fd = open(nativePath(as_filename).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    // The exclusive lock is asked for without waiting, so a file on which another open descriptor
    // holds a lock is reported as unavailable at once.
    const bool available = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);  // releases the lock
    return available;
}

std::optional<std::string> nvo_public_function::uf_file_getattributes(const std::string& as_filename) const {
    struct stat st {};
    const std::string path = nativePath(as_filename);
    if (as_filename.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
    std::string name = fileNameOf(path);
    // For a folder written with a closing separator the name comes out empty, so the separators
    // are cut off first: /data/.cfg/ gives .cfg.
    if (name.empty()) name = fileNameOf(path.substr(0, path.find_last_not_of('/') + 1));
    std::string letters;
    if (readOnly(st)) letters += "R";
    // Hidden means a name with a leading dot, except the entries for the folder itself and its
    // parent. A read-only hidden folder gives RHD; an ordinary file gives an empty text, unlike
    // the empty optional for a missing one.
    if (name.size() > 1 && name.front() == '.' && name != "..") letters += "H";
    if (S_ISDIR(st.st_mode)) letters += "D";
    return letters;
}

bool nvo_public_function::uf_file_setattributes(const std::string& as_filename,
                                                const std::string& as_fileattributes) const {
    struct stat st {};
    const std::string path = nativePath(as_filename);
    if (as_filename.empty() || stat(path.c_str(), &st) != 0) return false;
    const std::string changes = vt::Upper(as_fileattributes);
    mode_t mode = st.st_mode & 07777;
    // R+ takes the write permission from everyone, while R- gives it back to the owner alone. If
    // both are present, R- is applied last and the owner can write. Other letters change nothing
    // and still answer true.
    if (changes.find("R+") != std::string::npos) mode &= ~static_cast<mode_t>(0222);
    if (changes.find("R-") != std::string::npos) mode |= S_IWUSR;
    return chmod(path.c_str(), mode) == 0;
}

bool nvo_public_function::uf_file_copy(const std::string& as_existingfilename,
                                       const std::string& as_newfilename,
                                       std::optional<bool> ab_securitymode) const {
    if (!uf_file_isavailable(as_existingfilename) || as_newfilename.empty()) return false;
    const std::string to = nativePath(as_newfilename);
    const std::string temp = copyBeside(nativePath(as_existingfilename), to);
    // With ab_securitymode true an existing target is kept and the copy fails; false or null
    // replaces it. The two-argument form passes true.
    return !temp.empty() && putInPlace(temp, to, ab_securitymode.value_or(false));
}

bool nvo_public_function::uf_file_copy(const std::string& as_existingfilename,
                                       const std::string& as_newfilename) const {
    return uf_file_copy(as_existingfilename, as_newfilename, true);
}

bool nvo_public_function::uf_file_move(const std::string& as_existingfilename, std::string as_newfilename,
                                       std::optional<bool> ab_securitymode) const {
    if (!uf_file_isavailable(as_existingfilename)) return false;
    // A target without a folder stays in the source's folder; an existing folder receives the file under
    // its own name.
    if (!isAbsolute(as_newfilename)) as_newfilename = folderOf(as_existingfilename) + as_newfilename;
    // Moving /in/a.txt to b.txt has become /in/b.txt by now; if the target is an existing folder
    // /out, it becomes /out/a.txt.
    const std::optional<std::string> attributes = uf_file_getattributes(as_newfilename);
    if (attributes && attributes->find('D') != std::string::npos) {
        if (!isSeparator(as_newfilename.back())) as_newfilename += '/';
        as_newfilename += fileNameOf(as_existingfilename);
    }
    // Refuses a move onto the file itself, comparing without regard to case. An empty target ends
    // here too, since it has grown into the source's folder plus the source's own name.
    if (vt::Upper(as_existingfilename) == vt::Upper(as_newfilename)) return false;
    const std::string to = nativePath(as_newfilename);
    const bool keepExisting = ab_securitymode.value_or(false);
    // An early answer for the usual case; moveFile checks again in the same step as the rename,
    // which covers a file that appears in between.
    if (keepExisting && exists(to)) return false;
    return moveFile(nativePath(as_existingfilename), to, keepExisting);
}

bool nvo_public_function::uf_file_move(const std::string& as_existingfilename,
                                       const std::string& as_newfilename) const {
    return uf_file_move(as_existingfilename, as_newfilename, true);
}

bool nvo_public_function::uf_file_delete(const std::string& as_filename,
                                         std::optional<bool> ab_securitymode) const {
    const std::string path = nativePath(as_filename);
    struct stat st {};
    // lstat makes a symbolic link count as itself, so the link is removed and its target stays.
    // Folders are refused; uf_directory_remove handles them.
    if (as_filename.empty() || lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // Unless the caller passes false, a read-only file is kept; null counts as true here, unlike
    // in copy and move. A link is exempt because its own mode says nothing about the target.
    if (ab_securitymode.value_or(true) && readOnly(st) && !S_ISLNK(st.st_mode)) return false;
    return unlink(path.c_str()) == 0;
}

bool nvo_public_function::uf_file_delete(const std::string& as_filename) const {
    return uf_file_delete(as_filename, true);
}

bool nvo_public_function::uf_file_rename(const std::string& as_oldfilename,
                                         std::string as_newfilename) const {
    if (!uf_file_isavailable(as_oldfilename)) return false;
    // A new name may carry a folder, but it must be the old one, compared without regard to
    // separator kind or case. Renaming /in/a.txt to /out/b.txt is refused.
    if (as_newfilename.find_first_of("/\\") != std::string::npos) {
        std::string a = folderOf(as_oldfilename), b = folderOf(as_newfilename);
        std::replace(a.begin(), a.end(), '\\', '/');
        std::replace(b.begin(), b.end(), '\\', '/');
        if (vt::Upper(a) != vt::Upper(b)) return false;
    } else {
        as_newfilename = folderOf(as_oldfilename) + as_newfilename;
    }
    if (uf_file_getattributes(as_newfilename)) return false;
    return moveFile(nativePath(as_oldfilename), nativePath(as_newfilename), true);
}

std::optional<vt::DateTime> nvo_public_function::uf_file_getdatetime(const std::string& as_filename,
                                                                     unsigned ai_mode) const {
    // The call hands its result back in these two texts, sized beforehand to ten and eight
    // characters.
    std::string date(10, ' '), time(8, ' ');
    if (!tcdll::GetFileDateTime(nativePath(as_filename), ai_mode, date, time)) return std::nullopt;
    return vt::DateTime(vt::ToDate(date), vt::ToTime(time));
}

// ---- folders ----

bool nvo_public_function::uf_directory_isavailable(const std::string& as_pathname) const {
    const std::optional<std::string> attributes = uf_file_getattributes(as_pathname);
    // The attributes follow symbolic links, so a link to a folder counts as a folder.
    return attributes && attributes->find('D') != std::string::npos;
}

bool nvo_public_function::uf_directory_create(const std::string& as_pathname) const {
    // Creates one level: the parent folder must exist, and a folder that is already there answers
    // false. The process's umask reduces the permissions given.
    return !as_pathname.empty() && mkdir(nativePath(as_pathname).c_str(), 0777) == 0;
}

bool nvo_public_function::uf_directory_remove(const std::string& as_pathname) const {
    // rmdir refuses a folder that still has entries, so nothing inside is deleted along with it.
    return !as_pathname.empty() && rmdir(nativePath(as_pathname).c_str()) == 0;
}

std::optional<std::string> nvo_public_function::uf_directory_getcurrent() const {
    std::error_code ec;
    const std::string current = std::filesystem::current_path(ec).string();
    if (ec || vt::Len(current) > 255) return std::nullopt;
    return current;
}

// Answers an empty optional in every case, as uf_directory_getsystem does, so a caller needs a
// path for having no folder.
std::optional<std::string> nvo_public_function::uf_directory_getwindows() const {
    return std::nullopt;
}

std::optional<std::string> nvo_public_function::uf_directory_getsystem() const {
    return std::nullopt;
}

std::optional<std::string> nvo_public_function::uf_directory_gettemp() const {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return std::nullopt;
    std::string real = std::filesystem::canonical(temp, ec).string();
    if (ec) return std::nullopt;
    // The closing separator lets a caller append a file name directly; it is added before the
    // length is tested and so counts towards the 255.
    if (real.back() != '/') real += '/';
    if (vt::Len(real) > 255) return std::nullopt;
    return real;
}

// The first argument is ignored. Anything but a confirmed choice gives an empty text.
std::string nvo_public_function::uf_directory_select(long, const std::string& as_title) const {
    std::string path;
    return vt::GetFolder(as_title, path) == 1 ? path : std::string();
}

// ---- disks ----

std::optional<std::string> nvo_public_function::uf_disk_gettype(const std::string& as_rootpathname) const {
    const std::optional<Mount> m = mountOf(as_rootpathname);
    // Empty both for a path that does not exist and for one on a kernel file system such as proc;
    // uf_disk_isavailable turns this into false.
    return m ? driveType(*m) : std::nullopt;
}

bool nvo_public_function::uf_disk_isavailable(const std::string& as_rootpathname) const {
    return uf_disk_gettype(as_rootpathname).has_value();
}

std::string nvo_public_function::uf_disk_getcdrom() const {
    return mountPointsOf([](const Mount& m) { return driveType(m) == std::optional<std::string>("CDROM"); });
}

std::string nvo_public_function::uf_disk_getavailable() const {
    return mountPointsOf([](const Mount& m) { return driveType(m).has_value(); });
}

std::optional<std::string> nvo_public_function::uf_disk_getvolumename(
    const std::string& as_rootpathname) const {
    const std::optional<Mount> m = mountOf(as_rootpathname);
    if (!m) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path device = std::filesystem::canonical(m->device, ec);
    if (ec) return std::string();
    // The entries of this folder are links named after the volume labels, each leading to a
    // device. The label is found by comparing resolved device paths. An empty text means no label
    // was found, an empty optional that no mount was.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/disk/by-label", ec)) {
        std::error_code ec2;
        if (std::filesystem::canonical(entry.path(), ec2) == device && !ec2) {
            std::string label = entry.path().filename().string();
            // Characters not allowed in the link's name are written as a backslash, x and two hex
            // digits; each such group of four becomes one character, so \x20 turns into a blank.
            for (size_t at; (at = label.find("\\x")) != std::string::npos;)
                label.replace(at, 4, 1, static_cast<char>(std::stoi(label.substr(at + 2, 2), nullptr, 16)));
            return label;
        }
    }
    return std::string();
}

std::optional<std::string> nvo_public_function::uf_disk_getserialnumber(
    const std::string& as_rootpathname) const {
    const std::optional<Mount> m = mountOf(as_rootpathname);
    struct statvfs fs {};
    if (!m || statvfs(m->point.c_str(), &fs) != 0) return std::nullopt;
    // The number is the file-system id the kernel reports for the mount, written in decimal.
    return std::to_string(static_cast<unsigned long>(fs.f_fsid));
}

double nvo_public_function::uf_disk_getfreespace(const std::string& as_rootpathname) const {
    if (!uf_disk_isavailable(as_rootpathname)) return -1;
    struct statvfs fs {};
    if (statvfs(nativePath(as_rootpathname).c_str(), &fs) != 0) return -1;
    // f_bavail counts the blocks open to ordinary users, without those reserved for root, in units
    // of f_frsize: 1000 blocks of 4096 bytes give 4096000. Failure is -1, so a full disk with 0
    // stays distinct.
    return static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize);
}

// ---- system, program, printer, network ----

std::optional<std::string> nvo_public_function::uf_system_getlogonname() const {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    // pw_name points into the local buffer, so the name is copied out before the method returns.
    return std::string(found->pw_name);
}

std::string nvo_public_function::uf_system_computer_name() const {
    std::array<char, 256> name{};
    // Leaving out the last byte of the zeroed array keeps a closing NUL even when the name is cut
    // short.
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

bool nvo_public_function::uf_system_setdatetime(const vt::DateTime& adt_systemdatetime) const {
    const vt::Date d = adt_systemdatetime.date();
    const vt::Time t = adt_systemdatetime.time();
    return tcdll::SetSystemDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

void nvo_public_function::uf_window_center(vt::Window* aw_window) const {
    vt::centerWindow(aw_window, vt::CenterArea::Screen, 0.5, 0.5, vt::CenterClamp::None);
}

std::optional<std::string> nvo_public_function::uf_application_getlocation() const {
    const std::optional<std::string> path = modulePath();
    if (!path) return std::nullopt;
    // The folder keeps its closing separator, so a file name can be appended directly.
    return folderOf(*path);
}

std::optional<std::string> nvo_public_function::uf_application_getfilename() const {
    const std::optional<std::string> path = modulePath();
    if (!path) return std::nullopt;
    return fileNameOf(*path);
}

bool nvo_public_function::uf_application_isrunning() const {
    // The lock of the first call stays held (its descriptor open) until the process ends.
    static int held = -1;
    // This process already holds the lock, so no other instance does. Opening the file again would
    // give a second descriptor whose lock attempt collides with the first, and the program would
    // take itself for another one.
    if (held >= 0) return false;
    std::error_code ec;
    // The user id in the name gives each user a separate lock, so one user's instance does not
    // count as running for another.
    const std::filesystem::path lock = std::filesystem::temp_directory_path(ec) /
                                       (applicationName() + "-" + std::to_string(geteuid()) + ".lock");
    if (ec) return false;
    // O_CLOEXEC closes the descriptor in programs started from here; otherwise such a program
    // could keep the lock after this one has ended.
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock held elsewhere means that another instance runs; other errors answer false,
        // as a failed open does.
        const bool other = errno == EWOULDBLOCK;
        close(fd);
        return other;
    }
    held = fd;
    return false;
}

bool nvo_public_function::uf_printer_setpapersize(unsigned ai_width, unsigned ai_height,
                                                  unsigned ai_orient) const {
    return tcdll::SetPaperSize(ai_width, ai_height, ai_orient) == 1;
}

bool nvo_public_function::uf_network_ping(const std::string& as_ipaddr) const {
    in_addr address{};
    // Accepts a dotted IPv4 address, not a host name, and refuses the broadcast address.
    if (inet_pton(AF_INET, as_ipaddr.c_str(), &address) != 1 || address.s_addr == INADDR_NONE) return false;
    // A datagram ICMP socket does not need the privilege of a raw one. The kernel fills in
    // identifier and checksum, so both stay zero in the request.
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (sock < 0) return false;
    icmphdr request{};
    request.type = ICMP_ECHO;
    request.un.echo.sequence = htons(1);
    // The packet is the 8-byte header followed by 20 blanks, 28 bytes in all.
    std::array<char, sizeof(icmphdr) + 20> packet{};
    std::memcpy(packet.data(), &request, sizeof request);
    std::memset(packet.data() + sizeof request, ' ', 20);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    bool answered = false;
    if (sendto(sock, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0) {
        pollfd wait{sock, POLLIN, 0};
        // Waits at most 200 milliseconds for one packet; a host that replies later counts as not
        // answering.
        if (poll(&wait, 1, 200) == 1) {
            std::array<char, 1500> reply{};
            const ssize_t n = recv(sock, reply.data(), reply.size(), 0);
            icmphdr header{};
            // On this kind of socket the reply starts with the ICMP header, without the IP header
            // before it. A shorter packet is ignored, so no bytes beyond those received are
            // judged.
            if (n >= static_cast<ssize_t>(sizeof header)) {
                std::memcpy(&header, reply.data(), sizeof header);
                answered = header.type == ICMP_ECHOREPLY;
            }
        }
    }
    close(sock);
    return answered;
}
