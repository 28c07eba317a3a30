#include "n_fileprop.h"

#include <filesystem>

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

}  // namespace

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
