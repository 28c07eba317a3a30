// The Chinese families the program names, for a test that needs a given family: the test adds the family's
// own font files to the application's fonts and draws in it by name, whatever the machine would prefer.
// The files are looked for in the folder where the family's Debian package installs them, under the folder
// VANTOREL_TEST_FONT_ROOT names (where the packages are unpacked, `dpkg-deb -x`) and then under the
// system's root, so a machine with the packages installed runs the same code.
#pragma once

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace vt::test {

struct ChineseFamily {
    std::string family;      // as the program names it
    std::string postScript;  // the regular face's PostScript name, as a PDF names the face it embeds
    bool cff;                // CFF outlines (else TrueType)
    std::string folder;      // the Debian package's folder under /usr/share/fonts
    std::string package;
    std::vector<std::string> files;  // the regular face's file first
};

inline void PrintTo(const ChineseFamily& f, std::ostream* os) {
    *os << f.family;
}

inline const std::vector<ChineseFamily>& chineseFamilies() {
    static const std::vector<ChineseFamily> all = {
        {"Noto Sans CJK SC",
         "NotoSansCJKsc-Regular",
         true,
         "opentype/noto",
         "fonts-noto-cjk",
         {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"}},
        {"Noto Serif CJK SC",
         "NotoSerifCJKsc-Regular",
         true,
         "opentype/noto",
         "fonts-noto-cjk",
         {"NotoSerifCJK-Regular.ttc", "NotoSerifCJK-Bold.ttc"}},
        {"Noto Sans Mono CJK SC",
         "NotoSansMonoCJKsc-Regular",
         true,
         "opentype/noto",
         "fonts-noto-cjk",
         {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"}},
        {"WenQuanYi Micro Hei",
         "WenQuanYiMicroHei",
         false,
         "truetype/wqy",
         "fonts-wqy-microhei",
         {"wqy-microhei.ttc"}},
        {"WenQuanYi Zen Hei",
         "WenQuanYiZenHei",
         false,
         "truetype/wqy",
         "fonts-wqy-zenhei",
         {"wqy-zenhei.ttc"}},
        {"AR PL UMing CN", "UMingCN", false, "truetype/arphic", "fonts-arphic-uming", {"uming.ttc"}},
        {"AR PL UKai CN", "UKaiCN", false, "truetype/arphic", "fonts-arphic-ukai", {"ukai.ttc"}},
    };
    return all;
}

// The file's path, or "" when neither folder has it.
inline std::string chineseFaceFile(const ChineseFamily& f, const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path("usr/share/fonts") / f.folder / file;
    if (const char* root = std::getenv("VANTOREL_TEST_FONT_ROOT"); root && *root)
        if (fs::is_regular_file(fs::path(root) / folder, ec)) return (fs::path(root) / folder).string();
    return fs::is_regular_file(fs::path("/") / folder, ec) ? (fs::path("/") / folder).string()
                                                           : std::string();
}

// Adds the family's files to the application's fonts (once a file); answers "" when the family can be
// drawn in by its name, or why not (for the test to skip with).
inline std::string addChineseFamily(const ChineseFamily& f) {
    static std::map<std::string, QStringList> added;  // file -> the families it brought
    QStringList families;
    for (const std::string& file : f.files) {
        const std::string path = chineseFaceFile(f, file);
        if (path.empty()) {
            if (&file == &f.files.front())
                return file + " (package " + f.package + ") is in usr/share/fonts/" + f.folder +
                       " neither of the system nor of VANTOREL_TEST_FONT_ROOT";
            continue;
        }
        auto it = added.find(path);
        if (it == added.end()) {
            const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
            it = added.emplace(path, id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id))
                     .first;
        }
        families += it->second;
    }
    if (!families.contains(QString::fromStdString(f.family)))
        return "the files of " + f.family + " do not hold it: " + families.join(", ").toStdString();
    return {};
}

}  // namespace vt::test
