#include "n_fileprop.h"

#include <sys/xattr.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/platform.h"
#include "text/text.h"
#include "window/dialogs.h"

namespace {

// The folder and the name of a chosen path, the folder without its trailing separator ("C:" for a file
// in a drive's root).
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) {
        folder.clear();
        name = path;
        return;
    }
    folder = path.substr(0, cut);
    name = path.substr(cut + 1);
}

namespace fs = std::filesystem;

// Answers of the shell operations besides 0: no file matched the source, the target name is taken, the
// file system refused.
constexpr unsigned long kNoSource = 2;
constexpr unsigned long kTargetExists = 183;
constexpr unsigned long kRefused = 5;

// Where a file keeps the attribute flags that this file system has no place for (archive, hidden, system).
constexpr const char* kAttributesName = "user.vantorel.attributes";
constexpr long kDirectory = 16;
constexpr long kNormal = 128;

bool hasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// The bytes of the UTF-8 character that `name` starts with.
size_t charLength(std::string_view name) {
    const auto lead = static_cast<unsigned char>(name.front());
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return n < name.size() ? n : name.size();
}

// "*" any run, "?" one character, without case as the original's file system compares names. One pass
// that goes back only to the latest "*": time linear in the name times the pattern, whatever the stars.
bool matches(std::string_view pattern, std::string_view name) {
    size_t p = 0, s = 0;
    size_t starP = std::string_view::npos, starS = 0;
    while (s < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starS = s;
            continue;
        }
        if (p < pattern.size()) {
            const size_t n = charLength(name.substr(s));
            if (pattern[p] == '?') {
                ++p;
                s += n;
                continue;
            }
            const size_t m = charLength(pattern.substr(p));
            if (vt::equalsNoCase(pattern.substr(p, m), name.substr(s, n))) {
                p += m;
                s += n;
                continue;
            }
        }
        // A mismatch: the latest star takes one more character of the name.
        if (starP == std::string_view::npos) return false;
        starS += charLength(name.substr(starS));
        s = starS;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The paths a source stands for: the one it names (when it exists), or the files its wildcard matches.
std::vector<fs::path> sources(const std::string& from) {
    const fs::path path(vt::resolvePath(from));
    std::vector<fs::path> found;
    std::error_code ec;
    if (!hasWildcard(path.filename().string())) {
        if (fs::exists(fs::symlink_status(path, ec))) found.push_back(path);
        return found;
    }
    const std::string pattern = path.filename().string();
    for (const fs::directory_entry& e : fs::directory_iterator(path.parent_path(), ec))
        if (e.is_regular_file(ec) && matches(pattern, e.path().filename().string()))
            found.push_back(e.path());
    return found;
}

// `target`, or when that name is taken the first free "name (n).ext" beside it.
fs::path freeName(const fs::path& target) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target, ec))) return target;
    for (int n = 2;; ++n) {
        fs::path other = target.parent_path() / (target.stem().string() + " (" + std::to_string(n) + ")" +
                                                 target.extension().string());
        if (!fs::exists(fs::symlink_status(other, ec))) return other;
    }
}

// Copies or moves what `from` stands for to `to`: into `to` when it is a folder (or when several files
// go there, a folder made for them), else to the name `to`.
unsigned long transfer(const std::string& from, const std::string& to, bool move) {
    const std::vector<fs::path> items = sources(from);
    if (items.empty()) return kNoSource;
    const fs::path target(vt::resolvePath(to));
    std::error_code ec;
    const bool intoFolder = fs::is_directory(target, ec) || items.size() > 1 || hasWildcard(from);
    if (intoFolder && !fs::is_directory(target, ec) && !fs::create_directory(target, ec)) return kRefused;
    for (const fs::path& item : items) {
        const fs::path dest = freeName(intoFolder ? target / item.filename() : target);
        if (move) {
            fs::rename(item, dest, ec);
            if (ec) {  // another file system: copy, then remove
                ec.clear();
                fs::copy(item, dest, fs::copy_options::recursive, ec);
                if (!ec) fs::remove_all(item, ec);
            }
        } else {
            fs::copy(item, dest, fs::copy_options::recursive, ec);
        }
        if (ec) return kRefused;
    }
    return 0;
}

long storedAttributes(const std::string& path) {
    char buf[16] = {};
    const ssize_t n = getxattr(path.c_str(), kAttributesName, buf, sizeof buf - 1);
    return n > 0 ? std::atol(buf) : 0;
}

// The attribute word of an existing file: the kept flags, the directory bit and read-only as the missing
// write permission.
long attributeWord(const std::string& path, const fs::file_status& status) {
    long word = storedAttributes(path);
    if (fs::is_directory(status)) word |= kDirectory;
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) word |= n_fileprop::filereadonly;
    return word;
}

bool lessNoCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
}

}  // namespace

bool n_fileprop::lb_stop = false;

std::vector<std::string> n_fileprop::filterParts() const {
    std::vector<std::string> parts;
    if (filter.empty()) return parts;
    size_t start = 0;
    for (size_t tab; (tab = filter.find('\t', start)) != std::string::npos; start = tab + 1)
        parts.push_back(filter.substr(start, tab - start));
    parts.push_back(filter.substr(start));
    return parts;
}

std::string n_fileprop::serviceFilter() const {
    std::string out;
    for (const std::string& p : filterParts()) out += (out.empty() ? "" : ",") + p;
    return out;
}

long n_fileprop::of_bitor(const std::vector<long>& values) {
    if (values.size() < 2) {
        vt::MessageBox("错误", "这个函数需要2个值!", vt::MsgIcon::StopSign);
        return -1;
    }
    auto has = [](long x, int bit) { return x >= 0 && ((x >> bit) & 1) != 0; };
    long result = 0;
    long a = values[0];
    for (size_t n = 1; n < values.size(); ++n) {
        const long b = values[n];
        for (int bit = 0; bit < 31; ++bit)
            if ((has(a, bit) || has(b, bit)) && !has(result, bit)) result += 1L << bit;
        // Bit 31 is the sign of a 32-bit long: only its own value, -2147483648, holds it.
        constexpr long kBit31 = -2147483648L;
        if ((a == kBit31 || b == kBit31) && result >= 0) result += kBit31;
        a = result;
    }
    return result;
}

std::string n_fileprop::of_browseforfolder(vt::Window*, const std::string& as_caption) {
    std::string path;
    return vt::GetFolder(as_caption, path) == 1 ? path : std::string();
}

bool n_fileprop::of_getfileopenname() {
    files.clear();
    filecount = 0;
    vt::FileRequest req;
    req.title = title;
    req.filter = serviceFilter();
    req.directory = initialdir;
    req.multiple = (flags & ofn_allowmultiselect) != 0 && (flags & ofn_explorer) != 0;
    if (vt::GetFileOpenName(req) != 1) {
        filename.clear();
        return false;
    }
    std::vector<std::string> chosen = req.files.empty() ? std::vector<std::string>{req.path} : req.files;
    for (const std::string& path : chosen) {
        std::string folder, name;
        splitPath(path, folder, name);
        if (files.empty()) pathname = folder;
        if (!name.empty()) files.push_back(name);
    }
    filecount = static_cast<int>(files.size());
    filename = files.empty() ? std::string() : files.front();
    return filecount > 0;
}

bool n_fileprop::of_savedialog() {
    vt::FileRequest req;
    req.title = title;
    req.filter = serviceFilter();
    req.directory = initialdir;
    req.path = filename;
    if (vt::GetFileSaveName(req) != 1) {
        filename.clear();
        return false;
    }
    splitPath(req.path, pathname, filename);
    // A name typed without an extension takes the chosen pair's pattern, without its first character.
    const std::vector<std::string> parts = filterParts();
    const size_t pattern = static_cast<size_t>(filterindex) * 2 - 1;
    if (std::filesystem::path(filename).extension().empty() && filterindex > 0 && pattern < parts.size() &&
        !parts[pattern].empty())
        filename += parts[pattern].substr(1);
    return !filename.empty();
}

unsigned long n_fileprop::of_filecopy(unsigned long, const std::string& as_fromfile,
                                      const std::string& as_tofile) {
    return transfer(as_fromfile, as_tofile, false);
}

unsigned long n_fileprop::of_movefile(unsigned long, const std::string& as_fromfile,
                                      const std::string& as_tofile) {
    return transfer(as_fromfile, as_tofile, true);
}

unsigned long n_fileprop::of_renamefile(unsigned long, const std::string& as_fromfile,
                                        const std::string& as_tofile) {
    const std::vector<fs::path> items = sources(as_fromfile);
    if (items.size() != 1) return items.empty() ? kNoSource : kRefused;
    fs::path target(vt::resolvePath(as_tofile));
    if (!target.has_parent_path()) target = items.front().parent_path() / target;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) return kTargetExists;
    fs::rename(items.front(), target, ec);
    return ec ? kRefused : 0;
}

unsigned long n_fileprop::of_deletefile(unsigned long, const std::string& as_file) {
    const std::vector<fs::path> items = sources(as_file);
    if (items.empty()) return kNoSource;
    std::error_code ec;
    for (const fs::path& item : items) {
        fs::remove_all(item, ec);
        if (ec) return kRefused;
    }
    return 0;
}

unsigned long n_fileprop::of_deletefiletorubish(unsigned long, const std::string& as_pfrom) {
    const std::vector<fs::path> items = sources(as_pfrom);
    if (items.empty()) return kNoSource;
    for (const fs::path& item : items)
        if (!QFile::moveToTrash(QString::fromStdString(item.string()))) return kRefused;
    return 0;
}

short n_fileprop::of_setfoldericon(const std::string& as_folder, std::optional<bool> as_flags) {
    if (as_flags.value_or(true)) return 0;
    const std::string folder = vt::resolvePath(as_folder);
    removexattr(folder.c_str(), kAttributesName);
    std::error_code ec;
    fs::remove(fs::path(folder) / "desktop.ini", ec);
    return 1;
}

unsigned long n_fileprop::of_createfolder(const std::string& as_foldername) {
    std::error_code ec;
    return fs::create_directory(vt::resolvePath(as_foldername), ec) && !ec ? 1 : 0;
}

void n_fileprop::of_showsystemabout(long, const std::string&, const std::string&) {}

unsigned long n_fileprop::of_setfileattribute(const std::string& as_file, bool ab_archive, bool ab_readonly,
                                              bool ab_hidden, bool ab_system) {
    const std::string path = vt::resolvePath(as_file);
    std::error_code ec;
    if (!fs::exists(path, ec)) return 0;
    const long kept =
        (ab_archive ? filearchive : 0) + (ab_hidden ? filehidden : 0) + (ab_system ? filesystem : 0);
    if (kept == 0) {
        if (removexattr(path.c_str(), kAttributesName) != 0 && errno != ENODATA) return 0;
    } else {
        const std::string word = std::to_string(kept);
        if (setxattr(path.c_str(), kAttributesName, word.data(), word.size(), 0) != 0) return 0;
    }
    constexpr fs::perms kWrite = fs::perms::owner_write;
    fs::permissions(path, kWrite, ab_readonly ? fs::perm_options::remove : fs::perm_options::add, ec);
    return ec ? 0 : 1;
}

unsigned long n_fileprop::of_getfileattribute(const std::string& as_filename, bool& ab_archive,
                                              bool& ab_readonly, bool& ab_hidden, bool& ab_system,
                                              bool& ab_isdirectory) {
    ab_archive = ab_readonly = ab_hidden = ab_system = ab_isdirectory = false;
    const std::string path = vt::resolvePath(as_filename);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return 1;
    long word = attributeWord(path, status);
    if (word == 0) word = kNormal;
    if (word == kNormal) return static_cast<unsigned long>(word);
    ab_archive = (word & filearchive) != 0;
    ab_isdirectory = (word & kDirectory) != 0;
    ab_system = (word & filesystem) != 0;
    ab_hidden = (word & filehidden) != 0;
    ab_readonly = (word & filereadonly) != 0;
    return 1;
}

void n_fileprop::of_getfiletimes(const std::string&) {}

unsigned long n_fileprop::of_showproperties(const std::string&, unsigned long) {
    return 0;
}

void n_fileprop::of_listfolder(vt::ListBox& lb_file, const std::string& as_pattern) {
    lb_file.reset();
    const fs::path pattern(vt::resolvePath(as_pattern));
    const fs::path folder = pattern.parent_path();
    const std::string mask = pattern.filename().string();
    constexpr long kListed = filereadonly | filehidden | filesystem | filearchive;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::string name = it->path().filename().string();
        // As on the file systems the masks were written for, "name.*" also takes a name without an extension.
        const bool anyExtension = mask.ends_with(".*") && matches(mask.substr(0, mask.size() - 2), name);
        if (!anyExtension && !matches(mask, name)) continue;
        // A link to a folder is not entered: it could lead back to a folder above.
        const fs::file_status own = it->symlink_status(ec);
        if (fs::is_directory(own)) {
            folders.push_back("[" + name + "]");
        } else {
            const fs::file_status status = it->status(ec);
            if (fs::is_regular_file(status) && (attributeWord(it->path().string(), status) & kListed) != 0)
                files.push_back(name);
        }
    }
    std::sort(files.begin(), files.end(), lessNoCase);
    std::sort(folders.begin(), folders.end(), lessNoCase);
    if (folder.has_relative_path()) folders.insert(folders.begin(), "[..]");
    for (const std::string& name : files) lb_file.addItem(name);
    for (const std::string& name : folders) lb_file.addItem(name);
}

void n_fileprop::of_stopfilesearch() {
    lb_stop = true;
}

unsigned long n_fileprop::of_searchfile(const std::string& as_path, const std::string& as_filter,
                                        vt::ListView& a_control, vt::ListBox& lb_file) {
    lb_stop = false;
    return searchFolder(as_path, as_filter, a_control, lb_file, nullptr);
}

unsigned long n_fileprop::of_searchfile(const std::string& as_path, const std::string& as_filter,
                                        vt::ListView& a_control, vt::ListBox& lb_file,
                                        vt::StaticText& st_status) {
    lb_stop = false;
    return searchFolder(as_path, as_filter, a_control, lb_file, &st_status);
}

unsigned long n_fileprop::searchFolder(std::string as_path, const std::string& as_filter,
                                       vt::ListView& a_control, vt::ListBox& lb_file,
                                       vt::StaticText* st_status) {
    QCoreApplication::processEvents();
    if (lb_stop) return 0;
    if (as_path.empty() || as_path.back() != '\\') as_path += '\\';
    of_listfolder(lb_file, as_path + as_filter);
    std::vector<std::string> folders;
    const int count = lb_file.totalItems();
    for (int i = 1; i <= count; ++i) {
        const std::string entry = lb_file.itemText(i);
        if (entry.starts_with('[')) {
            folders.push_back(entry);
        } else if (!vt::Trim(entry).empty()) {
            if (st_status) st_status->setText(as_path);
            a_control.addItem(as_path + entry, 1);
        }
    }
    for (const std::string& entry : folders) {
        if (entry == "[..]" || entry == "[.]") continue;
        searchFolder(as_path + entry.substr(1, entry.size() - 2) + "\\", as_filter, a_control, lb_file,
                     st_status);
    }
    return 1;
}
