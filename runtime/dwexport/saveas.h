// Save-as of data windows: the rows of a model written to a file in one of the engine's formats, the
// HTML table of its rows, and the engine's own report file (definition and data) read back into a model.
//
// What every format writes: the rows of the primary buffer (the rows the filter lets through, in their
// current order) and the table columns in table order, each value as data, not as display text: numbers
// keep all their places (a decimal(2) amount keeps its cents), dates are written "yyyy-mm-dd", times
// "hh:mm:ss" and datetimes "yyyy-mm-dd hh:mm:ss" (with ".ffffff" only when there are microseconds), nulls
// as empty fields. The heading of a column is the text of its header text object "<column>_t", or the
// column name when there is none.
//
//   Text       tab-separated, CR LF after each row, in the GBK code page (what ImportFile reads back); a
//              tab, CR or LF inside a value or heading is written as a blank, so every row reads back whole.
//   CSV        comma-separated, a field quoted only when it holds a comma, a quote or a line break, CR LF,
//              in the GBK code page (what a spreadsheet program on the users' workstations opens).
//   HTMLTable  a plain UTF-8 page (its charset declared) holding the HTML table of the rows.
//   Excel      a real .xlsx workbook with one worksheet: numbers as numbers (decimals with their places
//              as the number format), dates and times as spreadsheet dates, texts as texts. Each column is
//              as wide as the data window shows it or as its widest value, whichever is wider (within
//              bounds); a text with a line break, or too long for its column, wraps, and its row is made
//              high enough for its lines. A real (single) column is written by its shortest decimal
//              text (3.7, not 3.70000004768372), a date or time in the format its column shows. The heading
//              row is bold, frozen and filtered, and heads every printed page; the sheet prints landscape
//              on A4, as wide as one page. A path ending in ".xls" is written as the same name with ".xlsx".
//   PSReport   the report file: see saveReport() below.
//
// Nothing throws across this interface: the save functions answer 1 on success and -1 on failure, as
// the script's SaveAs does, and tell why through `error` when asked.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dwmodel/datastore.h"

namespace vt::dw {

enum class SaveAsType { Text, CSV, HTMLTable, Excel, PSReport };

// SaveAs(path, type, colheading): writes the model's rows to `path`, replacing the file. `colHeading` adds
// a heading row (Text, CSV, HTMLTable, Excel; the report file always carries its headings).
int saveAs(const DataStore& ds, std::string_view path, SaveAsType type, bool colHeading = true,
           std::string* error = nullptr);

// The table columns a data window shows (1-based numbers, in table order): those with a column object
// of their own in the detail band that is not hidden. A column only retrieved (a key, a flag) is not
// among them.
std::vector<int> shownColumns(const DataStore& ds);
// The Excel save of the shown columns alone, each under its heading: what a list holds for the clerk.
int saveShownAsWorkbook(const DataStore& ds, std::string_view path, bool colHeading = true,
                        std::string* error = nullptr);

// SaveAs() with no arguments: asks the user for the file and, through its extension (.txt, .csv, .htm or
// .html, .xlsx or .xls, .psr), the format, then saves with headings. -1 when the user cancels, when the
// extension names no format, or when the save fails.
int saveAsAsk(const DataStore& ds);

// A worksheet to write: headings, and per column the number format ("" for the spreadsheet's own) and
// the width the data window shows it at (pixels, 0 for none); `cell` gives the value of a row (1-based)
// and column (0-based). Values are written by kind, as the Excel save describes above: numbers as numbers,
// dates and times as spreadsheet dates, texts (and dates before 1900) as text cells.
struct WorkbookTable {
    std::vector<std::string> headings;
    std::vector<std::string> numberFormats;
    std::vector<int> shownPixels;
    long rows = 0;
    std::function<Value(long row, size_t column)> cell;
};
// Writes the table as a one-sheet .xlsx workbook to `path` (replacing it), with a heading row when asked.
int writeWorkbook(const WorkbookTable& table, const std::string& path, bool heading = true,
                  std::string* error = nullptr);
// The number format and shown width the Excel save gives a table column: decimals with their places, a
// date or time column in the format the data window shows it (the first form knows no display format).
std::string workbookNumberFormat(const ColumnSpec& column);
std::string workbookNumberFormat(const Definition& def, const ColumnSpec& column);
int workbookShownPixels(const Definition& def, const std::string& name);

// The file an Excel save writes: `path` with ".xls" (any case) at its end turned into ".xlsx".
std::string spreadsheetPath(std::string_view path);

// The HTML table of the model's rows, with a heading row when asked (DataWindow.Data.HTMLTable): the
// table's border, padding, spacing and nowrap come from the definition's htmltable clause. UTF-8 text;
// "" when the model has no columns.
std::string htmlTable(const DataStore& ds, bool colHeading = true);

// The report file (".psr"): a UTF-8 text file that carries the definition with its run-time changes and the
// rows of the primary buffer, so that a model shows the same report again after loadReport():
//
//   vantorel report 1                    the format and its version
//   syntax <n>                           n = bytes of the definition syntax that follows
//   <the definition syntax>              DataWindow.Syntax, then one LF
//   rows <r> columns <c>                 r data lines follow, each with c fields
//   <field> TAB <field> ... LF           one line per row
//
// A field is the value as data ("\N" for null) with "\" written "\\", tab "\t", LF "\n" and CR "\r".
// Numbers are written exactly (decimals with their places, doubles with all their digits).
int saveReport(const DataStore& ds, std::string_view path, std::string* error = nullptr);

// Whether a data-object name is the path of a report file (ends in ".psr", any case).
bool isReportFile(std::string_view name);

// Replaces the model's definition and rows by those of a report file, as Create() does (the transaction
// binding stays). The rows come in unmodified: there is nothing to update. 1 on success, -1 when the file
// cannot be read or is no report file (the model is then left as it was).
int loadReport(DataStore& ds, std::string_view path, std::string* error = nullptr);

}  // namespace vt::dw
