// Layout units, colours as the 4GL's long values, fonts by face, and pictures by name.
//
// Layout units. Every position and size of a window or control is given in layout units and converted to
// pixels per axis. One unit is 1/32 of the system font's average character width horizontally and 1/64 of
// its height vertically. We fix that font at 7 x 16 pixels (the classic 96-dpi system font), so
//     pixels = units * 7 / 32 horizontally   (a 3653-unit-wide window is 799 pixels)
//     pixels = units * 16 / 64 vertically    (a 2400-unit-high window is 600 pixels)
// rounded to the nearest pixel. Fixed constants make a window come out the size it was designed at on
// every desktop and in the headless tests.
//
// Colours. A long value R + 256*G + 65536*B. The high byte selects special colours: 0x08 + n is system
// colour n, 0x02 window text, 0x04 button face, 0x40 window background, 0x20 transparent; any other high
// byte is ignored and the low three bytes are read as RGB.
//
// Pictures. A name containing "!" is a stock picture ("Save!", "Exit!"); otherwise it is a file path,
// relative to the working directory, with "\" read as "/". ".bmp" files used as icons take their top-left
// pixel as the transparent colour.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

#include <string>
#include <string_view>

namespace vt {

int unitsToPixelsX(int units);
int unitsToPixelsY(int units);
int pixelsToUnitsX(int pixels);
int pixelsToUnitsY(int pixels);

// The script's RGB(r, g, b).
long RGB(int r, int g, int b);
// The colour a long value stands for; transparent for the transparent codes.
QColor colorFromLong(long value);
// The long value of an RGB colour.
long longFromColor(const QColor& c);

// System colour codes used by the system (134217728 + n).
inline constexpr long kSystemColorBase = 134217728;
inline constexpr long kWindowText = 33554432;
inline constexpr long kButtonFace = 67108864;
inline constexpr long kWindowBackground = 1073741824;
inline constexpr long kTransparent = 536870912;

// A font by face, the 4GL's way: a negative height is points, a positive one pixels; weight 400 normal,
// 700 bold. The Chinese faces the system names (宋体, 黑体, 楷体_GB2312, 华文行楷, ...) fall back to the CJK
// fonts installed here (Noto CJK, WenQuanYi, AR PL), and any face falls back to them for Chinese text.
QFont makeFont(std::string_view face, int height = -9, int weight = 400, bool italic = false,
               bool underline = false);
// Every family makeFont may name, for a face of the system or as the Chinese fall-back of any face.
QStringList namedFontFamilies();

// A stock picture by name ("Save!", case-insensitive); a generic picture for an unknown stock name.
QIcon stockIcon(std::string_view name);
// An icon for a picture name: stock name, .ico file, or picture file (.bmp with its top-left pixel as
// the mask colour). Null icon when the file cannot be read.
QIcon iconFromName(std::string_view name);
// A picture for the picture control: stock name or picture file (bmp, gif, jpg, png, ico).
QPixmap pixmapFromName(std::string_view name);
// A picture file name in the system's notation (".\\bmp\\Cmd\\X.gif") to a path this platform opens:
// backslashes and case do not matter. A relative name is taken from the application folder, and when the
// file is not there, from the resource folder that ships with the program (its stock pictures).
QString picturePath(std::string_view name);
// The folder of the pictures shipped with the program: res/ of the tree the program was built from.
std::string resourceFolder();

}  // namespace vt
