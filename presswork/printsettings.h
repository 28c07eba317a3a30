// The print-settings core behind the two print settings dialogs (the classic preview's
// w_dw_prnpreview_printer and the print tool's w_printer): the paper table, the margin conversion between
// a data window's units and the centimetres the dialogs show, the spin steps of their number fields, the
// page-range check, the output file name, the writes of the print properties and the printer calls.
//
// The dialogs keep their own layouts, texts and step orders; what they do alike lives here once.
//
// Printers. The printer list, the current printer and a printer's "driver,port" entry come from the
// runtime's printer stand-in; "making a printer the default" sets the program's current printer and never
// the machine's default. Tests replace the stand-in with setPrinterStandIn().
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt {
class DataWindow;
}

namespace printsettings {

// ---- paper ----

struct PaperItem {
    const char* text;    // the list's item text
    int code;            // DataWindow.Print.Paper.Size it stands for
    const char* width;   // the width and height texts the paper page shows ("21.00cm"); "" none
    const char* height;  // (the user-defined item keeps whatever was shown)
};
// Items 1..41 are the standard paper codes, 42 the printer's own paper (code 0), 43 the user-defined size
// (code 256). The classic dialog lists the first 42.
inline constexpr int kPrinterPaper = 42;
inline constexpr int kUserPaper = 43;
const std::array<PaperItem, 43>& paperTable();

// ---- margins ----

enum class Axis { Horizontal, Vertical };
// A margin as the dialogs show it: centimetres rounded to one place ("2.5"), from the data window's value
// in its DataWindow.Units ("0" layout units, "1" pixels, "2" 1/1000 inch, "3" 1/1000 cm). For another unit
// code the value is shown as it stands.
std::string marginToCm(std::string_view value, std::string_view units, Axis axis);
// The centimetres written back in the data window's units (whole numbers); another unit code gets the
// centimetre text unchanged.
std::string marginFromCm(std::string_view cm, std::string_view units, Axis axis);

// ---- spin steps (nullopt: the step is refused and the field keeps its text) ----

// A margin: 0.1 cm up while below 100, down while above 0, kept on the 0.1 grid.
std::optional<std::string> stepMargin(std::string_view text, bool up);
// A whole-number field: +1 while `allowed(value)`, or -1; the value is the text read as a number (a text
// that is no number reads as 0).
std::optional<std::string> stepWhole(std::string_view text, int delta,
                                     const std::function<bool(double)>& allowed);
// The zoom (10..400) and the copies (1 upwards, no ceiling).
std::optional<std::string> stepZoom(std::string_view text, bool up);
std::optional<std::string> stepCopies(std::string_view text, bool up);
// A user-defined paper size "21.00cm": 0.01 cm, snapping to the bound it moves towards when at or past it.
inline constexpr double kPaperMin = 1.27, kPaperMaxWidth = 41.91, kPaperMaxHeight = 231.19;
std::string stepPaperSize(std::string_view text, bool up, double upper);
// The number of centimetres in such a text ("21.00cm" gives 21); nullopt when it reads as no number.
std::optional<double> paperSizeCm(std::string_view text);
// The message that refuses a user-defined paper size (a size that is no number, or out of its bounds), or
// null when both are accepted.
const char* userPaperRefusal(std::optional<double> widthCm, std::optional<double> heightCm);

// ---- output and pages ----

// "页码范围选择出错！ " applies: the typed-range choice with a blank range or one that reads as no page list.
bool rangeRefused(bool typedRangeChosen, std::string_view typed);
inline constexpr const char* kRangeTitle = "提示";
inline constexpr const char* kRangeMessage = "页码范围选择出错！ ";
// The file a print to file writes: the printer-file extension ".prn" becomes ".pdf", the only file the
// runtime prints to; anything else stays as typed.
std::string printFileName(std::string_view typed);
// The save-file dialog's default extension and filter for the output file.
inline constexpr const char* kFileTitle = "打印到文件";
inline constexpr const char* kFileExtension = "pdf";
inline constexpr const char* kFileFilter = "打印机文件 (*.pdf),*.pdf,所有文件(*.*),*.*";
// Asks for the output file; the full path chosen, or nullopt when cancelled.
std::optional<std::string> chooseOutputFile();

// ---- writes of the print properties (each true when the data window took it) ----

bool writeOrientation(vt::DataWindow& dw, bool portrait);
bool writePaper(vt::DataWindow& dw, int code);
bool writeCollate(vt::DataWindow& dw, bool collate);
// Left, top, right, bottom as the DataWindow.Print.Margin.* names them.
enum class Margin { Left, Top, Right, Bottom };
// DataWindow.Zoom and DataWindow.Print.Scale, both from the zoom text read as a whole number.
bool writeZoom(vt::DataWindow& dw, std::string_view zoom);
bool writeCopies(vt::DataWindow& dw, std::string_view copies);
// The output file when printing to a file with a name that is not blank; otherwise the file is cleared,
// so that later prints go to the printer.
bool writeFile(vt::DataWindow& dw, bool toFile, std::string_view name);
// 0 all, 1 even, 2 odd pages.
bool writeRangeInclude(vt::DataWindow& dw, int include);
enum class Pages { All, Current, Typed };
// "" for all pages, the page of the current row, or the trimmed typed range.
bool writeRange(vt::DataWindow& dw, Pages pages, std::string_view typed);

// The margin texts as loaded, so that only a margin the user changed is written back (a margin confirmed
// unchanged keeps its exact value).
struct LoadedMargins {
    std::string units;
    std::array<std::string, 4> shown;  // left, top, right, bottom
};
LoadedMargins readMargins(vt::DataWindow& dw);
// Writes the margins whose text differs from the loaded one, in the order given.
bool writeChangedMargins(vt::DataWindow& dw, const LoadedMargins& loaded,
                         const std::array<std::string, 4>& now, const std::vector<Margin>& order);

// ---- printers ----

struct PrinterStandIn {
    std::function<std::vector<std::string>()> list;
    std::function<std::string()> current;
    std::function<std::string(std::string_view)> device;  // "driver,port"; "" for an unknown printer
    std::function<int(std::string_view)> choose;          // 1, or -1 for a printer not in the list
};
// The runtime's printer stand-in unless a test put another in place; an empty stand-in restores it.
const PrinterStandIn& printers();
void setPrinterStandIn(PrinterStandIn standIn);

bool knownPrinter(std::string_view name);
// A "driver,port" entry split at its first comma; without a comma both halves are the whole entry.
std::pair<std::string, std::string> splitDevice(std::string_view entry);
// Makes a listed printer the program's current printer; an empty or unknown name writes nothing (-1).
int makeCurrent(std::string_view name);

}  // namespace printsettings
