/*
 * Turns the texts of print dialogs into data window print properties and back, and gives one
 * access point to the printers. Properties travel as text through describe and modify; margins are
 * converted by marginToCm on the way in and marginFromCm on the way out, and the spin steps work
 * on the shown text in between. readMargins must run before writeChangedMargins, which compares
 * against its result. The printer calls share one replaceable table of functions, the only state
 * here that changes between calls.
 */
#include "printsettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "datawindow/definition.h"
#include "dwcontrol/datawindow_control.h"
#include "print/print.h"
#include "text/text.h"
#include "value/value.h"
#include "window/dialogs.h"
#include "window/graphics.h"

namespace printsettings {

namespace {

using vt::Decimal;

// Plain decimal text without trailing zeros: "2.5", "100", "0".
std::string plain(const Decimal& d) {
    return d.normalized().toString();
}

// Rounded to one place, from a double product (the double is first made a decimal).
std::string oneDecimal(double v) {
    return plain(Decimal::fromDouble(v).round(1));
}

bool set(vt::DataWindow& dw, std::string_view path, std::string_view value) {
    // modify answers with an empty string on success and an error text otherwise. The value goes
    // in raw here, which suits bare numbers; free text goes through setText, whose quoting keeps
    // it one value.
    return dw.modify(std::string(path) + "=" + std::string(value)).empty();
}

bool setText(vt::DataWindow& dw, std::string_view path, std::string_view value) {
    return set(dw, path, vt::dw::tildeQuote(value));
}

const char* marginPath(Margin which) {
    switch (which) {
        case Margin::Left:
            return "DataWindow.Print.Margin.Left";
        case Margin::Top:
            return "DataWindow.Print.Margin.Top";
        case Margin::Right:
            return "DataWindow.Print.Margin.Right";
        case Margin::Bottom:
            return "DataWindow.Print.Margin.Bottom";
    }
    return "";
}

Axis axisOf(Margin which) {
    // The axis matters only for layout units, whose size in pixels differs between across and
    // down.
    return which == Margin::Left || which == Margin::Right ? Axis::Horizontal : Axis::Vertical;
}

PrinterStandIn runtimeStandIn() {
    return {
        [] { return vt::print::printers(); },
        [] { return vt::print::defaultPrinter(); },
        [](std::string_view name) {
            // knownPrinter asks the table now installed. Building this table calls none of its
            // entries, so the first use of standIn() does not re-enter its own initialisation.
            return knownPrinter(name) ? vt::print::printerDevice(name) : std::string();
        },
        [](std::string_view name) { return vt::print::setDefaultPrinter(name); },
    };
}

PrinterStandIn& standIn() {
    static PrinterStandIn s = runtimeStandIn();
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Paper

const std::array<PaperItem, 43>& paperTable() {
    // The index is the item number less one: A4 sits at index 8 as item 9 with code 9. The last
    // two rows break the match of item and code, so the code must be read from the row and not
    // worked out from the selection.
    static const std::array<PaperItem, 43> table = {{
        {"Letter 8 1/2 x 11英寸", 1, "21.59cm", "27.94cm"},
        {"Letter Transverse 8 1/2 x 11 英寸", 2, "21.59cm", "27.94cm"},
        {"Tabloid 17 x 11 英寸", 3, "27.94cm", "43.18cm"},
        {"Ledger 17 x11 英寸", 4, "43.18cm", "27.94cm"},
        {"Legal 8 1/2 x 14 英寸", 5, "21.59cm", "35.56cm"},
        {"Statement 5 1/2 x 8 1/2 英寸", 6, "13.97cm", "21.59cm"},
        {"Executive 7 1/4 x 10 1/2 英寸", 7, "18.42cm", "26.67cm"},
        {"A3 297 x 420 毫米", 8, "29.69cm", "42.01cm"},
        {"A4 210 x 297 毫米", 9, "21.00cm", "29.70cm"},
        {"A4 Transverse 210 x 297 毫米", 10, "21.00cm", "29.70cm"},
        {"A5 148 x 210 毫米", 11, "14.80cm", "21.00cm"},
        {"B4 250 x 354 毫米", 12, "25.70cm", "36.40cm"},
        {"B5 182 x 257 毫米", 13, "18.20cm", "25.70cm"},
        {"Folio 8 1/2 x 13 英寸", 14, "21.59cm", "33.02cm"},
        {"Quarto 215 x 275 毫米", 15, "21.50cm", "27.50cm"},
        {"10 x 14 英寸", 16, "25.40cm", "35.56cm"},
        {"11 x 17 英寸", 17, "27.94cm", "43.18cm"},
        {"Note 8 1/2 x 11 英寸", 18, "21.59cm", "27.94cm"},
        {"Envelope 3 7/8 x 8 7/8", 19, "9.83cm", "22.53cm"},
        {"Envelope 4 1/8 x 9 1/2", 20, "10.48cm", "24.13cm"},
        {"Envelope 4 1/2 x 10 3/8", 21, "11.43cm", "26.35cm"},
        {"Envelope 4 x 11 1/276", 22, "12.07cm", "27.94cm"},
        {"Envelope 5 x 11 1/2", 23, "12.70cm", "29.21cm"},
        {"C size sheet", 24, "43.18cm", "55.88cm"},
        {"D size sheet", 25, "55.88cm", "86.36cm"},
        {"E size sheet", 26, "86.36cm", "111.76cm"},
        {"Envelope DL 110 x 220 毫米", 27, "11.00cm", "22.00cm"},
        {"Envelope C5 162 x 229 毫米", 28, "16.20cm", "22.90cm"},
        {"Envelope C3 324 x 458 毫米", 29, "32.40cm", "45.80cm"},
        {"Envelope C4 229 x 324 毫米", 30, "22.90cm", "32.40cm"},
        {"Envelope C6 114 x 162 毫米", 31, "11.40cm", "16.20cm"},
        {"Envelope C65 114 x 229 毫米", 32, "11.40cm", "22.90cm"},
        {"Envelope B4 250 x 353 毫米", 33, "25.00cm", "35.30cm"},
        {"Envelope B5 176 x 250 毫米", 34, "17.60cm", "25.00cm"},
        {"Envelope B6 176 x 125 毫米", 35, "17.60cm", "12.50cm"},
        {"Envelope 110 x 230 毫米", 36, "11.00cm", "23.00cm"},
        {"Envelope Monarch 3.875 x 7.5 英寸", 37, "9.84cm", "19.05cm"},
        {"6 3/4 Envelope 3 5/8 x 6 1/2 英寸", 38, "9.22cm", "16.51cm"},
        {"US Std Fanfold 14 7/8 x 11 英寸", 39, "37.78cm", "27.94cm"},
        {"German Std Fanfold 8 1/2 x 12 英寸", 40, "21.59cm", "30.48cm"},
        {"German Legal Fanfold 8 1/2 x 13 英寸", 41, "21.59cm", "33.02cm"},
        {"打印机默认纸张", 0, "", ""},
        {"用户自定义", 256, "", ""},
    }};
    return table;
}

// ---------------------------------------------------------------------------------------------------------
// Margins

std::string marginToCm(std::string_view value, std::string_view units, Axis axis) {
    const bool across = axis == Axis::Horizontal;
    if (units == "0") {
        // Layout units become whole pixels first, then count 0.026 cm each in exact decimals: 96
        // pixels give 2.496, shown as "2.5".
        const int pixels = across ? vt::unitsToPixelsX(vt::Long(value)) : vt::unitsToPixelsY(vt::Long(value));
        return plain((Decimal(pixels) * Decimal::fromParts(26, 3)).round(1));
    }
    const double v = vt::Double(value);
    if (units == "1") return oneDecimal(v * 0.026);
    if (units == "2") return oneDecimal(v / 1000 * 2.54);
    if (units == "3") return oneDecimal(v / 1000);
    return std::string(value);
}

// Not an exact inverse of marginToCm: 96 pixels show as "2.5", but 2.5 * 38 writes back 95.
// Because of this drift writeChangedMargins has to leave unchanged texts alone.
std::string marginFromCm(std::string_view cm, std::string_view units, Axis axis) {
    const double x = vt::Double(cm);
    auto whole = [](double v) { return plain(Decimal::fromDouble(v).round(0)); };
    // The count is cut here but rounded for the pixel unit below: 0.7 cm is 26.6, giving 26 pixels
    // in this branch and 27 in the next. The clamp must come before the cast, as casting a double
    // outside the int16_t range is undefined.
    if (units == "0") {
        // 38 pixels to the centimetre, cut to a whole (16-bit) pixel count, then into layout units.
        const auto pixels = static_cast<int16_t>(std::clamp(std::trunc(x * 38), -32768.0, 32767.0));
        return std::to_string(axis == Axis::Horizontal ? vt::pixelsToUnitsX(pixels)
                                                       : vt::pixelsToUnitsY(pixels));
    }
    if (units == "1") return whole(x * 38);
    if (units == "2") return whole(x * 395);
    if (units == "3") return whole(x * 1000);
    return std::string(cm);
}

// ---------------------------------------------------------------------------------------------------------
// Spin steps

std::optional<std::string> stepMargin(std::string_view text, bool up) {
    const double v = vt::Double(text);
    if (up ? !(v < 100) : !(v > 0)) return std::nullopt;
    return oneDecimal(up ? v + 0.1 : v - 0.1);
}

std::optional<std::string> stepWhole(std::string_view text, int delta,
                                     const std::function<bool(double)>& allowed) {
    // The test sees the value before the step, so a whole number reaches a limit but does not pass
    // it: stepZoom takes 399 to 400 and refuses at 400.
    const double v = vt::Double(text);
    if (!allowed(v)) return std::nullopt;
    return plain(Decimal::fromDouble(v + delta));
}

std::optional<std::string> stepZoom(std::string_view text, bool up) {
    if (up) return stepWhole(text, 1, [](double v) { return v < 400; });
    return stepWhole(text, -1, [](double v) { return v > 10; });
}

std::optional<std::string> stepCopies(std::string_view text, bool up) {
    if (up) return stepWhole(text, 1, [](double v) { return v > 0; });
    return stepWhole(text, -1, [](double v) { return v > 1; });
}

std::string stepPaperSize(std::string_view text, bool up, double upper) {
    // Drops the two bytes of "cm"; the length guard keeps size() - 2 from wrapping round on a
    // shorter text.
    const std::string_view number = text.substr(0, text.size() < 2 ? 0 : text.size() - 2);
    const double v = vt::Double(number);
    // In hundredths of a centimetre, so that a step onto a whole or a tenth keeps its two places.
    long long cents;
    // Only the bound in the direction of travel is checked: "0.50cm" goes up to "0.51cm", while
    // down it jumps to "1.27cm". llround recovers whole hundredths from a product that a double
    // may hold slightly off.
    if (up)
        cents = v >= upper ? std::llround(upper * 100) : std::llround(v * 100) + 1;
    else
        cents = v <= kPaperMin ? std::llround(kPaperMin * 100) : std::llround(v * 100) - 1;
    return Decimal::fromParts(cents, 2).toString() + "cm";
}

std::optional<double> paperSizeCm(std::string_view text) {
    const std::string_view number = text.substr(0, text.size() < 2 ? 0 : text.size() - 2);
    // stepPaperSize takes an unreadable text as 0; here it stays apart as nullopt, which
    // userPaperRefusal turns into a message.
    if (!vt::IsNumber(number)) return std::nullopt;
    return vt::Double(number);
}

const char* userPaperRefusal(std::optional<double> widthCm, std::optional<double> heightCm) {
    // The bounds themselves are accepted, and the width is judged first: with both sizes wrong
    // only the width message comes back.
    if (!widthCm || *widthCm < kPaperMin || *widthCm > kPaperMaxWidth)
        return "自定义纸张的宽度尺寸不对，应在『1.27cm-41.91cm』之间！ ";
    if (!heightCm || *heightCm < kPaperMin || *heightCm > kPaperMaxHeight)
        return "自定义纸张的高度尺寸不对，应在『1.27cm-231.19cm』之间！ ";
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Output and pages

bool rangeRefused(bool typedRangeChosen, std::string_view typed) {
    if (!typedRangeChosen) return false;
    const std::string range = vt::Trim(typed);
    return range.empty() || !vt::print::parsePageRange(range);
}

std::string printFileName(std::string_view typed) {
    std::string name(typed);
    // The ending is matched in either case and the dot is kept: "a.PRN" becomes "a.pdf".
    if (name.size() >= 4 && vt::Lower(name.substr(name.size() - 4)) == ".prn")
        name.replace(name.size() - 3, 3, "pdf");
    return name;
}

std::optional<std::string> chooseOutputFile() {
    vt::FileRequest request;
    request.title = kFileTitle;
    request.extension = kFileExtension;
    request.filter = kFileFilter;
    // Any answer but 1 counts as cancelled, a failure of the dialog included.
    if (vt::GetFileSaveName(request) != 1) return std::nullopt;
    return request.path;
}

// ---------------------------------------------------------------------------------------------------------
// Writes

bool writeOrientation(vt::DataWindow& dw, bool portrait) {
    return set(dw, "DataWindow.Print.Orientation", portrait ? "2" : "1");
}

bool writePaper(vt::DataWindow& dw, int code) {
    return set(dw, "DataWindow.Print.Paper.Size", std::to_string(code));
}

bool writeCollate(vt::DataWindow& dw, bool collate) {
    return setText(dw, "DataWindow.Print.Collate", collate ? "Yes" : "No");
}

bool writeZoom(vt::DataWindow& dw, std::string_view zoom) {
    const std::string percent = std::to_string(vt::Integer(zoom));
    // Scale is written only when Zoom was taken; if Scale then fails, the new Zoom stays.
    return set(dw, "DataWindow.Zoom", percent) && set(dw, "DataWindow.Print.Scale", percent);
}

bool writeCopies(vt::DataWindow& dw, std::string_view copies) {
    return setText(dw, "DataWindow.Print.Copies", copies);
}

bool writeFile(vt::DataWindow& dw, bool toFile, std::string_view name) {
    // The empty name is written and not skipped, as a name from an earlier print would otherwise
    // stay in force.
    const bool named = toFile && !vt::Trim(name).empty();
    return setText(dw, "DataWindow.Print.Filename", named ? printFileName(name) : std::string());
}

bool writeRangeInclude(vt::DataWindow& dw, int include) {
    return set(dw, "DataWindow.Print.Page.RangeInclude", std::to_string(include));
}

bool writeRange(vt::DataWindow& dw, Pages pages, std::string_view typed) {
    std::string range;
    // With row 12 current the expression is evaluate('page()',12), and the answer is that row's
    // page. Pages::All matches neither branch and leaves the range empty.
    if (pages == Pages::Current)
        range = dw.describe("evaluate('page()'," + std::to_string(dw.getRow()) + ")");
    else if (pages == Pages::Typed)
        range = vt::Trim(typed);
    return setText(dw, "DataWindow.Print.Page.Range", range);
}

LoadedMargins readMargins(vt::DataWindow& dw) {
    LoadedMargins m;
    m.units = dw.describe("DataWindow.Units");
    // The enumerator serves as the array index, so the order of Margin and the order of the texts
    // in shown must stay the same.
    for (Margin which : {Margin::Left, Margin::Top, Margin::Right, Margin::Bottom})
        m.shown[size_t(which)] = marginToCm(dw.describe(marginPath(which)), m.units, axisOf(which));
    return m;
}

bool writeChangedMargins(vt::DataWindow& dw, const LoadedMargins& loaded,
                         const std::array<std::string, 4>& now, const std::vector<Margin>& order) {
    for (Margin which : order) {
        const size_t i = size_t(which);
        // Texts are compared, not numbers. loaded is not refreshed, so a later call with the same
        // snapshot still compares against the first reading.
        if (now[i] == loaded.shown[i]) continue;
        // A refused write ends the loop, and margins earlier in the order keep their new values.
        if (!set(dw, marginPath(which), marginFromCm(now[i], loaded.units, axisOf(which)))) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Printers

const PrinterStandIn& printers() {
    return standIn();
}

void setPrinterStandIn(PrinterStandIn s) {
    // Only list decides whether the table counts as empty. A table with list set needs the other
    // three as well, since calling an empty std::function throws.
    standIn() = s.list ? std::move(s) : runtimeStandIn();
}

bool knownPrinter(std::string_view name) {
    if (name.empty()) return false;
    const std::vector<std::string> list = printers().list();
    // The whole name must match, upper and lower case included.
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::pair<std::string, std::string> splitDevice(std::string_view entry) {
    const size_t comma = entry.find(',');
    if (comma == std::string_view::npos) return {std::string(entry), std::string(entry)};
    // Later commas stay in the second half: "A,B,C" gives "A" and "B,C".
    return {std::string(entry.substr(0, comma)), std::string(entry.substr(comma + 1))};
}

int makeCurrent(std::string_view name) {
    if (!knownPrinter(name)) return -1;
    return printers().choose(name);
}

}  // namespace printsettings
