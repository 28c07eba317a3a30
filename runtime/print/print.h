// Printing of data windows: page set-up from the DataWindow.Print.* properties, print jobs to a printer
// or a PDF file, the script language's print-job functions (PrintOpen, Print, PrintSend, PrintClose) and
// the printer stand-in.
//
// Page set-up. Paper from DataWindow.Print.Paper.Size (0 the printer's paper, 1..41 the standard paper
// codes, 256 the printer's user-defined form), orientation (0 the printer's, 1 landscape, 2 portrait),
// margins in the data window's units, and the print zoom: DataWindow.Print.Scale when it is set (not 0),
// else DataWindow.Zoom - never both multiplied, as dialogs write the same number into the two.
//
// A print job. Pages are chosen by DataWindow.Print.Page.Range ("" and "0" all pages, else "1,3,5-7") and
// Page.RangeInclude (0 all, 1 even, 2 odd); Copies (0 counts as 1) print collated or not as Collate says.
// The printpage(pagenumber, copy) event may skip a page by answering 1; printend(pagesprinted) follows the
// job. DataWindow.Print.Filename, when set, sends the job to that file as PDF; otherwise the current
// printer takes it. The built-in printer "PDF" writes the file the clerk chose in the print dialog, else a
// new file "<document name>-<n>.pdf" in its output folder, never over an earlier print, and tells the
// path (setPrintedFileNotice). The job's name is DataWindow.Print.DocumentName, else the data object's name.
// Every margin is at least kLeastMarginMm: no printer prints to the paper's edge. A layout no wider than
// the paper prints whole: the side margins give way to it down to that least, and the zoom takes it the
// rest of the way.
//
// Printer stand-in. The printer list is the system's print queues plus "PDF". The current printer is the
// application's own choice, kept in its registry store and in its win.ini stand-in ([windows] device);
// nothing here changes the machine's default printer. User-defined paper forms are kept in the registry
// store too.
//
// Raw bytes (PrintSend) reach the print queue untouched when the current printer is marked raw; otherwise
// they are left out, and the page length they set (ESC "C") stands in as the page height of the job.
//
// Linking this module gives the data-window control's preview the same page set-up as printing.
//
// Nothing throws across this interface: functions answer 1 (or a job number) on success and -1 on failure.
#pragma once

#include <QSizeF>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dwmodel/datastore.h"
#include "dwrender/printing.h"

namespace vt::print {

// ---- page ranges ----

// Inclusive page ranges; empty = every page.
using PageRanges = std::vector<std::pair<long, long>>;

// Parses "1,3,5-7" (blanks allowed; "" and "0" mean every page). A character other than digits, blank,
// "-" and ",", an empty item, page 0 inside a list or a range whose end is before its start is an error:
// nullopt, and `error` names the position (1-based).
std::optional<PageRanges> parsePageRange(std::string_view text, std::string* error = nullptr);
// The pages of 1..count that the ranges and the parity (0 all, 1 even, 2 odd) keep, in ascending order.
std::vector<long> selectPages(const PageRanges& ranges, int rangeInclude, long count);

// ---- paper ----

// The least margin of a printed page, in millimetres.
inline constexpr double kLeastMarginMm = 5.0;

struct Paper {
    int code = 0;
    const char* name = "";
    double widthMm = 0;
    double heightMm = 0;
};
// The standard paper codes 1..41.
const std::vector<Paper>& standardPapers();
// The size in millimetres (portrait) of a paper code for a printer: 0 the printer's own (A4 when it does
// not say), 256 the printer's user-defined form; nullopt for an unknown code.
std::optional<QSizeF> paperSizeMm(int code, std::string_view printer);

// What a data window prints on, in the renderer's pixels (96 per inch, before the print zoom).
struct PageSetup {
    QSizeF paperMm;  // oriented as printed
    bool landscape = false;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;  // pixels
    int zoom = 100;                                                        // percent
    // The printable area in renderer pixels at the zoom (what one page of the layout holds).
    int bodyWidth() const;
    int bodyHeight() const;
};
// Reads the DataWindow.Print.* properties of a model for a printer. `pageHeightMm` > 0 replaces the
// paper's height (the page length raw bytes set).
PageSetup pageSetup(dw::DataStore& model, std::string_view printer, double pageHeightMm = 0);

// ---- printing a data window ----

using PrintEvents = dw::PrintEvents;

// Prints the model's primary buffer as its print properties say (see the top of this file). Answers 1, or
// -1 with `error` (a bad page range, no such printer, the file cannot be written).
int printDataStore(dw::DataStore& model, const PrintEvents& events = {}, std::string* error = nullptr);
// A data-window control's Print() reaches printDataStore through dw::modelPrinter(), which this module
// installs, with the control's printstart, printpage and printend events.

// ---- print jobs of the script language ----

// Opens a job on the current printer; answers the job number (> 0) or -1.
long PrintOpen(std::string_view jobName = "");
// One line of text in a fixed-pitch font; lines flow onto new pages.
int Print(long job, std::string_view line);
// Raw printer bytes (see the top of this file).
int PrintSend(long job, std::string_view bytes);
// A data window printed into the job (pages after the job's lines); print range and copies are not used.
int PrintDataWindow(long job, dw::DataStore& model);
// Sends the job to the printer (or file) and closes it.
int PrintClose(long job);
// Drops the job unprinted.
int PrintCancel(long job);

// ---- printer stand-in ----

// The built-in PDF printer.
inline constexpr std::string_view kPdfPrinter = "PDF";

std::vector<std::string> printers();
// The application's current printer: win.ini [windows] device (before the first comma, trimmed), else the
// system's default queue, else "PDF".
std::string defaultPrinter();
// Makes `name` the application's current printer (registry store and win.ini stand-in); -1 for a printer
// not in the list.
int setDefaultPrinter(std::string_view name);
// "driver,port" as win.ini [Devices] entries give it: a system queue answers its make and model and its
// queue name, the PDF printer "PDF,FILE:".
std::string printerDevice(std::string_view name);
// Writes the printer list where scripts look it up: win.ini [Devices] ("name=driver,port") and one key per
// printer in the registry store (values "Printer Driver" and "Port").
int publishPrinters();
// A raw queue takes PrintSend bytes untouched.
int setPrinterRaw(std::string_view printer, bool raw);
bool printerRaw(std::string_view printer);
// The folder where the PDF printer writes "<document name>.pdf" (default: "print" in the application
// folder) and the file the last job wrote.
int setPdfFolder(std::string_view folder);
std::string lastOutputFile();
// The file the clerk named in the print dialog ("" none): the next job of the PDF printer that names no
// file of its own (DataWindow.Print.Filename) writes it; later jobs write new files again.
void setPrintFile(std::string_view path);
// Told the path of every file that a job of the PDF printer wrote for the clerk (not the files scripts
// name), once the file is complete. The host shows it to the clerk; none by default.
using PrintedFileNotice = std::function<void(const std::string& path)>;
void setPrintedFileNotice(PrintedFileNotice notice);
// Told the path of every file that a job could not write whole (a full disk, a folder that cannot be
// written), the clerk's and the scripts' alike: nothing of the job stands under that name, and an earlier
// file of that name is left as it was. The host shows it to the clerk; none by default.
void setPrintFailedNotice(PrintedFileNotice notice);

// User-defined paper: the form's size in centimetres, width 1.27..41.91 and height 1.27..231.19.
int addForm(std::string_view name, double widthCm, double heightCm, std::string* error = nullptr);
std::optional<QSizeF> formSizeMm(std::string_view name);
// The form that paper code 256 means on a printer.
int setPrinterForm(std::string_view printer, std::string_view form);

// Where raw bytes go for a raw queue; tests replace it. The default hands them to the system's print
// service as a raw job.
using RawSink = std::function<int(const std::string& printer, const std::string& bytes)>;
void setRawSink(RawSink sink);

}  // namespace vt::print
