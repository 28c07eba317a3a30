// The Chinese families the program names and where their files are: the one table of them for the tests
// and the benches. A test that needs a given family adds the family's own font files to the application's
// fonts and draws in it by name, whatever the machine would prefer; the kit's font configuration of a run
// (test_faces.h) takes its families and its folders from here.
//
// The files are looked for in the folder where the family's Debian package installs them, usr/share/fonts
// under the folder VANTOREL_TEST_FONT_ROOT names (where the packages are unpacked, `dpkg-deb -x`) and then
// under the system's root, so a machine with the packages installed runs the same code.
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
    std::string folder;      // the Debian package's folder under usr/share/fonts
    std::string package;
    std::vector<std::string> files;     // the regular face's file first
    std::vector<std::string> kin = {};  // the other families its files bring that a run of it draws with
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
         {"wqy-microhei.ttc"},
         {"WenQuanYi Micro Hei Mono"}},
        {"WenQuanYi Zen Hei",
         "WenQuanYiZenHei",
         false,
         "truetype/wqy",
         "fonts-wqy-zenhei",
         {"wqy-zenhei.ttc"},
         {"WenQuanYi Zen Hei Mono", "WenQuanYi Zen Hei Sharp"}},
        {"AR PL UMing CN", "UMingCN", false, "truetype/arphic", "fonts-arphic-uming", {"uming.ttc"}},
        {"AR PL UKai CN", "UKaiCN", false, "truetype/arphic", "fonts-arphic-ukai", {"ukai.ttc"}},
    };
    return all;
}

inline const ChineseFamily* chineseFamily(const std::string& family) {
    for (const ChineseFamily& f : chineseFamilies())
        if (f.family == family) return &f;
    return nullptr;
}

// The families of a run of the tests as VANTOREL_TEST_FACE names it (test_faces.h); `everyRegion` takes the
// other regions of a collection's faces too (TC, HK, JP and KR beside SC).
struct FaceRun {
    std::string name;
    std::vector<std::string> families;
    bool everyRegion = false;
};

inline const std::vector<FaceRun>& faceRuns() {
    static const std::vector<FaceRun> runs = {
        {"wqy", {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei"}},
        {"wqy-microhei", {"WenQuanYi Micro Hei"}},
        {"wqy-zenhei", {"WenQuanYi Zen Hei"}},
        {"noto", {"Noto Sans CJK SC", "Noto Serif CJK SC", "Noto Sans Mono CJK SC"}, true},
        {"noto-sans", {"Noto Sans CJK SC"}},
        {"noto-serif", {"Noto Serif CJK SC"}},
        {"noto-mono", {"Noto Sans Mono CJK SC"}},
        {"uming", {"AR PL UMing CN"}},
        {"ukai", {"AR PL UKai CN"}},
    };
    return runs;
}

// The folder the font packages are installed or unpacked into: VANTOREL_TEST_FONT_ROOT, else "/".
inline std::filesystem::path testFontRoot() {
    const char* root = std::getenv("VANTOREL_TEST_FONT_ROOT");
    return root && *root ? std::filesystem::path(root) : std::filesystem::path("/");
}

// Where a root holds the packages' fonts.
inline std::filesystem::path fontsFolder(const std::filesystem::path& root) {
    return root / "usr/share/fonts";
}

// The file's path, or "" when neither root has it.
inline std::string chineseFaceFile(const ChineseFamily& f, const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::path& root : {testFontRoot(), fs::path("/")})
        if (const fs::path path = fontsFolder(root) / f.folder / file; fs::is_regular_file(path, ec))
            return path.string();
    return {};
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
