// Unit conversion, colour decoding, font fallbacks and the stock picture table.
#include "window/graphics.h"

#include <QApplication>
#include <QBitmap>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QStyle>

#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "platform/platform.h"
#include "window/object.h"

namespace vt {

namespace {

constexpr int kCharWidth = 7;    // pixels of the system font's average character, horizontally
constexpr int kCharHeight = 16;  // and vertically

int roundDiv(long long num, long long den) {
    // Rounds half away from zero.
    long long q = (std::llabs(num) * 2 + den) / (2 * den);
    return static_cast<int>(num < 0 ? -q : q);
}

// The classic desktop colours for system colour n (the order of the platform's colour indexes).
QColor systemColor(int n) {
    static const QColor table[] = {
        QColor(192, 192, 192),  // 0 scroll bar
        QColor(0, 128, 128),    // 1 desktop
        QColor(0, 0, 128),      // 2 active caption
        QColor(128, 128, 128),  // 3 inactive caption
        QColor(240, 240, 240),  // 4 menu
        QColor(255, 255, 255),  // 5 window
        QColor(0, 0, 0),        // 6 window frame
        QColor(0, 0, 0),        // 7 menu text
        QColor(0, 0, 0),        // 8 window text
        QColor(255, 255, 255),  // 9 caption text
        QColor(212, 208, 200),  // 10 active border
        QColor(212, 208, 200),  // 11 inactive border
        QColor(128, 128, 128),  // 12 application work space
        QColor(0, 120, 215),    // 13 highlight
        QColor(255, 255, 255),  // 14 highlight text
        QColor(240, 240, 240),  // 15 button face
        QColor(160, 160, 160),  // 16 button shadow
        QColor(109, 109, 109),  // 17 grey text
        QColor(0, 0, 0),        // 18 button text
        QColor(0, 0, 0),        // 19 inactive caption text
        QColor(255, 255, 255),  // 20 button highlight
        QColor(105, 105, 105),  // 21 3D dark shadow
        QColor(227, 227, 227),  // 22 3D light
        QColor(0, 0, 0),        // 23 info text
        QColor(255, 255, 225),  // 24 info background
    };
    if (n < 0 || n >= static_cast<int>(std::size(table))) return table[15];
    return table[n];
}

}  // namespace

int unitsToPixelsX(int units) {
    return roundDiv(static_cast<long long>(units) * kCharWidth, 32);
}
int unitsToPixelsY(int units) {
    return roundDiv(static_cast<long long>(units) * kCharHeight, 64);
}
int pixelsToUnitsX(int pixels) {
    return roundDiv(static_cast<long long>(pixels) * 32, kCharWidth);
}
int pixelsToUnitsY(int pixels) {
    return roundDiv(static_cast<long long>(pixels) * 64, kCharHeight);
}

long RGB(int r, int g, int b) {
    return (r & 255) + 256L * (g & 255) + 65536L * (b & 255);
}

QColor colorFromLong(long value) {
    const unsigned long v = static_cast<unsigned long>(value) & 0xFFFFFFFFUL;
    switch (v >> 24) {
        case 0x08:
            return systemColor(static_cast<int>(v & 0xFF));
        case 0x02:
            return systemColor(8);
        case 0x04:
            return systemColor(15);
        case 0x40:
            return systemColor(5);
        case 0x20:
            return QColor(Qt::transparent);
        default:
            return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                          static_cast<int>((v >> 16) & 0xFF));
    }
}

long longFromColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

// ---------------------------------------------------------------------------------------------------------

namespace {
// The faces the system names, each with the families that stand for it here, in order.
const std::unordered_map<std::string, QStringList>& chineseFaces() {
    static const std::unordered_map<std::string, QStringList> faces = {
        // 宋体 draws every Latin letter, digit and blank at half the width of a Chinese character, and
        // labels line up their words with blanks on that: the CJK faces that do the same come first.
        {"宋体",
         {"SimSun", "NSimSun", "Noto Sans Mono CJK SC", "WenQuanYi Zen Hei Mono", "WenQuanYi Micro Hei Mono",
          "Noto Serif CJK SC", "Noto Sans CJK SC", "AR PL UMing CN"}},
        {"新宋体",
         {"NSimSun", "SimSun", "Noto Sans Mono CJK SC", "WenQuanYi Zen Hei Mono", "WenQuanYi Micro Hei Mono",
          "Noto Serif CJK SC", "Noto Sans CJK SC", "AR PL UMing CN"}},
        {"黑体", {"SimHei", "Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei"}},
        {"楷体_gb2312", {"KaiTi_GB2312", "KaiTi", "AR PL UKai CN", "Noto Serif CJK SC"}},
        {"楷体", {"KaiTi", "KaiTi_GB2312", "AR PL UKai CN", "Noto Serif CJK SC"}},
        {"仿宋_gb2312", {"FangSong_GB2312", "FangSong", "Noto Serif CJK SC"}},
        {"华文行楷", {"STXingkai", "AR PL UKai CN", "Noto Serif CJK SC"}},
        {"system", {"DejaVu Sans"}},
    };
    return faces;
}
// Every face ends with the CJK fonts, so Chinese text in an Arial caption still shows.
const QStringList& cjkTail() {
    static const QStringList tail = {
        "Noto Sans CJK SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
        "AR PL UMing CN",   "AR PL UKai CN",       "Droid Sans Fallback",
    };
    return tail;
}
}  // namespace

QStringList namedFontFamilies() {
    QStringList all;
    for (const auto& [face, families] : chineseFaces())
        for (const QString& f : families)
            if (!all.contains(f)) all << f;
    for (const QString& f : cjkTail())
        if (!all.contains(f)) all << f;
    return all;
}

QFont makeFont(std::string_view face, int height, int weight, bool italic, bool underline) {
    QStringList families;
    const std::string key = lowerName(face);
    if (auto it = chineseFaces().find(key); it != chineseFaces().end()) {
        families = it->second;
    } else if (!face.empty()) {
        families << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    }
    for (const QString& f : cjkTail()) {
        if (!families.contains(f)) families << f;
    }
    QFont font;
    font.setFamilies(families);
    if (height < 0) {
        font.setPointSize(-height);
    } else if (height > 0) {
        font.setPixelSize(height);
    }
    font.setWeight(weight >= 700 ? QFont::Bold
                                 : (weight <= 300 && weight > 0 ? QFont::Light : QFont::Normal));
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// ---------------------------------------------------------------------------------------------------------

// Looks the name up under the application folder, then under the program's resource folder, each
// component matched without case. A name found nowhere comes back as resolved under the application
// folder, so the caller's "cannot read" path is the one the operator would look for.
QString picturePath(std::string_view name) {
    std::string trimmed =
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed().toStdString();
    if (trimmed.empty()) return {};
    const std::string path = resolvePath(trimmed);
    std::error_code ec;
    const bool relative =
        trimmed[0] != '/' && trimmed[0] != '\\' && !(trimmed.size() > 1 && trimmed[1] == ':');
    if (relative && !std::filesystem::is_regular_file(path, ec)) {
        const std::string shipped = resolvePath(resourceFolder() + "/" + trimmed);
        if (std::filesystem::is_regular_file(shipped, ec)) return QString::fromStdString(shipped);
    }
    return QString::fromStdString(path);
}

// An installed program finds its pictures beside it (<prefix>/share/vantorel/res, as the install target
// puts them); a program run from its build tree finds them in the source tree.
std::string resourceFolder() {
    static const std::string folder = [] {
        if (QCoreApplication::instance()) {
            const QString installed = QCoreApplication::applicationDirPath() + "/../share/vantorel/res";
            if (QFileInfo(installed).isDir()) return QFileInfo(installed).canonicalFilePath().toStdString();
        }
        return std::string(VANTOREL_RESOURCE_DIR);
    }();
    return folder;
}

QIcon stockIcon(std::string_view name) {
    // The application's icon is the program's own once it has set one, not the toolkit's.
    if (lowerName(name) == "appicon!" && qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        !QApplication::windowIcon().isNull())
        return QApplication::windowIcon();
    static const std::unordered_map<std::string, QStyle::StandardPixmap> kStock = {
        {"save!", QStyle::SP_DialogSaveButton},
        {"exit!", QStyle::SP_DialogCloseButton},
        {"information!", QStyle::SP_MessageBoxInformation},
        {"asterisk!", QStyle::SP_MessageBoxInformation},
        {"error!", QStyle::SP_MessageBoxCritical},
        {"stopsign!", QStyle::SP_MessageBoxCritical},
        {"exclamation!", QStyle::SP_MessageBoxWarning},
        {"question!", QStyle::SP_MessageBoxQuestion},
        {"appicon!", QStyle::SP_ComputerIcon},
        {"retrieve!", QStyle::SP_BrowserReload},
        {"copy!", QStyle::SP_FileDialogNewFolder},
        {"find!", QStyle::SP_FileDialogContentsView},
        {"custom050!", QStyle::SP_FileDialogContentsView},
        {"print!", QStyle::SP_DriveFDIcon},
        {"preview!", QStyle::SP_FileDialogInfoView},
        {"vcrfirst!", QStyle::SP_MediaSkipBackward},
        {"vcrprior!", QStyle::SP_MediaSeekBackward},
        {"vcrnext!", QStyle::SP_MediaSeekForward},
        {"vcrlast!", QStyle::SP_MediaSkipForward},
        {"help!", QStyle::SP_DialogHelpButton},
        {"new!", QStyle::SP_FileIcon},
        {"deleterow!", QStyle::SP_TrashIcon},
        {"clear!", QStyle::SP_DialogResetButton},
        {"cascade!", QStyle::SP_TitleBarNormalButton},
        {"layer!", QStyle::SP_TitleBarNormalButton},
        {"window!", QStyle::SP_DesktopIcon},
        {"listbox!", QStyle::SP_FileDialogListView},
        {"menu5!", QStyle::SP_FileDialogListView},
        {"userobject!", QStyle::SP_DirIcon},
        {"compute!", QStyle::SP_FileDialogDetailedView},
        {"selectscript!", QStyle::SP_FileDialogStart},
        {"vscrollbar!", QStyle::SP_ArrowDown},
        {"custom072!", QStyle::SP_DialogApplyButton},
        {"custom070!", QStyle::SP_DialogOkButton},
        {"custom094!", QStyle::SP_DialogDiscardButton},
        {"custom038!", QStyle::SP_DialogYesButton},
    };
    const std::string key = lowerName(name);
    if (key == "none!" || !QApplication::instance()) return {};
    QStyle* style = QApplication::style();
    // The style decodes its picture files at every call: a tree of two hundred items, each set again when
    // its state changes, would decode them thousands of times. Kept once per picture for the style in use.
    static const QStyle* cachedFor = nullptr;
    static std::unordered_map<std::string, QIcon> made;
    if (cachedFor != style) {
        made.clear();
        cachedFor = style;
    }
    if (auto found = made.find(key); found != made.end()) return found->second;
    auto it = kStock.find(key);
    return made.emplace(key, style->standardIcon(it != kStock.end() ? it->second : QStyle::SP_FileIcon))
        .first->second;
}

QIcon iconFromName(std::string_view name) {
    if (name.find('!') != std::string_view::npos) return stockIcon(name);
    // A picture file is found, read and decoded once: a tree or list shows one picture on hundreds of
    // items, and each item set again would look through the folders and decode the file again. The
    // pictures beside the program do not change while it runs; a missing one is looked for again next time.
    static std::unordered_map<std::string, QIcon> byName;
    const std::string nameKey = applicationFolder() + '\n' + std::string(name);
    if (auto it = byName.find(nameKey); it != byName.end()) return it->second;
    const QString path = picturePath(name);
    static std::unordered_map<std::string, QIcon> loaded;
    const std::string pathKey = path.toStdString();
    if (auto it = loaded.find(pathKey); it != loaded.end())
        return byName.emplace(nameKey, it->second).first->second;
    QIcon icon;
    if (lowerName(name).find(".bmp") != std::string::npos) {
        QImage image(path);
        if (image.isNull()) return {};
        QPixmap pixmap = QPixmap::fromImage(image);
        const QColor mask = image.pixelColor(0, 0);
        pixmap.setMask(pixmap.createMaskFromColor(mask, Qt::MaskInColor));
        icon = QIcon(pixmap);
    } else {
        icon = QIcon(path);
        if (icon.availableSizes().isEmpty() && QPixmap(path).isNull()) return {};
    }
    loaded.emplace(pathKey, icon);
    byName.emplace(nameKey, icon);
    return icon;
}

QPixmap pixmapFromName(std::string_view name) {
    if (name.find('!') != std::string_view::npos) return stockIcon(name).pixmap(32, 32);
    return QPixmap(picturePath(name));
}

}  // namespace vt
