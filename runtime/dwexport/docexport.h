// Hand-over exports of data windows to other desktop programs: a document for the word processor and an
// HTML page shown in the desktop's browser, plus the export column list and cell text they share with the
// spreadsheet hand-over.
//
// The word-processor document is an Office Open XML document (.docx): the format whose table heading row
// every word processor on the users' workstations repeats on each page, LibreOffice Writer included (it
// does not repeat an RTF heading row). Its text is UTF-8, so it does not depend on the workstation's code
// page.
//
// Each hand-over writes its file, then asks the desktop to open it with the program registered for its
// type (a file URL handed to vt::openUrl; no command line is ever built). Tests replace the opener with
// vt::setUrlOpener() and check what would be opened.
//
// Nothing throws across this interface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dwmodel/datastore.h"

namespace vt::dw {

// The columns a hand-over export writes: the detail-band objects of type "column" or "compute", in the
// order Describe("datawindow.Objects") lists them, hidden ones included, except one named "asd" (names
// and types compared exactly). The heading of each is Describe(name + ".tag") as it stands, even empty.
struct ExportColumns {
    std::vector<std::string> names;
    std::vector<std::string> headings;
    std::vector<bool> computed;         // a computed field: its text is its expression's value
    std::vector<std::string> formulas;  // what is evaluated per row for each entry
};
ExportColumns exportColumns(const DataStore& ds);

// The text a list entry shows for a row: the shown (code-table) text of a column, the value of a computed
// field's expression. An expression the model cannot evaluate answers its error text ("!"), which is
// exported like any other text.
std::string exportCellText(const DataStore& ds, const ExportColumns& columns, size_t entry, long row);

// The value a list entry gives a spreadsheet cell: a character column, or one that shows a code table or
// drop-down, gives its shown text (codes keep their leading zeros); other columns give their value as data
// (numbers as numbers, dates as dates); a computed field gives its expression's value (its error text when
// the expression cannot be evaluated).
Value exportCellValue(const DataStore& ds, const ExportColumns& columns, size_t entry, long row);

// The spreadsheet hand-over: a one-sheet .xlsx workbook of the export columns, the headings in its first
// row, one row per row of the primary buffer, each cell typed by exportCellValue(). 1, or -1 with `error`.
int writeSpreadsheet(const DataStore& ds, std::string_view path, std::string* error = nullptr);
// gf_output_excel: writes the workbook to a new file in the system's temporary folder and opens it with the
// desktop's spreadsheet program; answers as outputWord() does.
int outputSpreadsheet(const DataStore& ds, std::string* written = nullptr);

// The main part of the document (word/document.xml): one table of (rows + 1) rows and one column per
// export entry, the headings in its first row (repeated at the top of every page; no row is split over
// two pages), then one row per row of the primary buffer. A column is as wide as the data window shows
// its object, or as its widest line. Numbers, dates and codes never break inside the value: a table too
// wide for the upright page is laid across the page, and only when it is too wide across as well do its
// widest columns narrow, long texts wrapping while amounts, dates and codes keep their width (a smaller
// font, down to 7 points, when even that does not fit). With no export entries it holds no table.
std::string wordDocument(const DataStore& ds);
// Writes the .docx document of wordDocument() to `path`, replacing the file. 1, or -1 with `error`.
int writeWordDocument(const DataStore& ds, std::string_view path, std::string* error = nullptr);

// gf_output_word: writes the document to a new file in the system's temporary folder (each export a new
// document; earlier ones stay open) and opens it with the desktop's program for .docx files. 1 when it was
// handed over. 0 when the file cannot be written, after the message "信息提示" / "导出文件无法写入：<path>";
// 0 as well when no program takes the file, which is then kept, after a message that gives its full path
// (both with the exclamation icon). `written`, when given, receives the path of the file written.
int outputWord(const DataStore& ds, std::string* written = nullptr);

// The file gf_output_html writes: "untiled1.htm" in the working folder `directory`.
std::string htmlExportPath(std::string_view directory);

// gf_output_html: saves the rows as an HTML table page with headings (SaveAs HTMLTable) to
// htmlExportPath(directory), overwriting the previous export, and opens it with the desktop's browser
// (whether that starts is not reported). 1 on a successful save; -1 after the message "信息提示" /
// "导出HTML格式失败!" (exclamation) when the save fails, and then nothing is opened.
int outputHtml(const DataStore& ds, std::string_view directory);

// Opens a local file with the desktop's default program for its type, through vt::openUrl.
bool openWithDesktop(std::string_view path);
// The same, telling the user when no program takes the file: "信息提示" / "没有找到可以打开此文件的程序。"
// with the path where the file stays (exclamation). Whether it was handed over.
bool openWithDesktopOrTell(std::string_view path);

}  // namespace vt::dw
