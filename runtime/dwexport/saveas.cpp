// Save-as of data windows: the tab text, CSV, HTML, spreadsheet and report-file writers, the report-file
// reader and the save-as dialog. The formats themselves are described in saveas.h.
//
// All writers read the same thing: the table columns of the definition in table order and the rows of the
// primary buffer as typed values (getItem), turned into data text by dataText(). Each file is built whole
// in memory and written with one write; a save answers 1 only when that write succeeded.
#include "dwexport/saveas.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/private_file.h"
#include "text/text.h"
#include "window/busy.h"
#include "window/dialogs.h"
#include "window/graphics.h"

namespace vt::dw {
namespace {

constexpr std::string_view kReportMagic = "vantorel report 1";

int failWith(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return -1;
}

// "hh:mm:ss", with ".ffffff" only when the time has microseconds, so that no value loses anything.
void appendTime(std::string& out, Time t) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    if (t.microsecond() != 0) n += std::snprintf(buf + n, sizeof buf - n, ".%06d", t.microsecond());
    out.append(buf, n);
}

void appendDate(std::string& out, Date d) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    out.append(buf, n);
}

// A value as data text: what every text format writes for a cell ("" for null). Numbers keep every place
// they have (decimals their scale, doubles the shortest text that reads back to the same number).
std::string dataText(const Value& v) {
    std::string out;
    const Value::Data& d = v.data();
    if (auto* x = std::get_if<Date>(&d)) {
        appendDate(out, *x);
    } else if (auto* x = std::get_if<Time>(&d)) {
        appendTime(out, *x);
    } else if (auto* x = std::get_if<DateTime>(&d)) {
        appendDate(out, x->date());
        out += ' ';
        appendTime(out, x->time());
    } else if (auto* x = std::get_if<bool>(&d)) {
        out = *x ? "1" : "0";
    } else if (auto* x = std::get_if<double>(&d)) {
        // The shortest digits that read back to the same number, never in exponent form, which neither
        // ImportFile nor every spreadsheet program reads as a number.
        char buf[400];
        auto r = v.type() == Type::Real
                     ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(*x), std::chars_format::fixed)
                     : std::to_chars(buf, buf + sizeof buf, *x, std::chars_format::fixed);
        out.assign(buf, r.ec == std::errc() ? r.ptr : buf);
    } else {
        out = String(v);
    }
    return out;
}

// The columns and rows a save writes, read once from the model.
struct Sheet {
    std::vector<ColumnSpec> columns;
    std::vector<std::string> headings;
    long rows = 0;
};

// The heading of a column: the text of its header text object "<name>_t", else the column name.
std::string headingOf(const Definition& def, const ColumnSpec& col) {
    const Clause* t = def.findObject(col.name + "_t");
    if (t && equalsNoCase(t->kind, "text")) return std::string(t->get("text"));
    return col.name;
}

Sheet readSheet(const DataStore& ds) {
    Sheet s;
    const Definition& def = ds.definition();
    s.columns = def.columns();
    s.headings.reserve(s.columns.size());
    for (const ColumnSpec& c : s.columns) s.headings.push_back(headingOf(def, c));
    s.rows = ds.rowCount();
    return s;
}

// An export holds office data (owners' names, phones, ID numbers): a new file is its user's alone.
bool writeFile(std::string_view path, std::string_view bytes, std::string* error) {
    std::ofstream f;
    if (preparePrivateFile(std::string(path))) f.open(std::string(path), std::ios::binary | std::ios::trunc);
    if (!f.is_open()) {
        if (error) *error = "cannot open " + std::string(path) + " for writing";
        return false;
    }
    f.write(bytes.data(), std::streamsize(bytes.size()));
    f.close();
    if (!f) {
        if (error) *error = "cannot write " + std::string(path);
        return false;
    }
    return true;
}

// ---- tab text and CSV ----

void appendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string delimitedText(const DataStore& ds, bool heading, bool csv) {
    Sheet s = readSheet(ds);
    std::string out;
    auto field = [&](std::string_view text, size_t c) {
        if (c > 0) out += csv ? ',' : '\t';
        if (csv) {
            appendCsvField(out, text);
            return;
        }
        // A tab or line break inside a value would split the field or the row: it is written as a blank.
        for (char ch : text) out += ch == '\t' || ch == '\r' || ch == '\n' ? ' ' : ch;
    };
    if (heading) {
        for (size_t c = 0; c < s.headings.size(); ++c) field(s.headings[c], c);
        out += "\r\n";
    }
    BusyScope busy("正在保存数据,请稍候...");
    for (long r = 1; r <= s.rows; ++r) {
        for (size_t c = 0; c < s.columns.size(); ++c) field(dataText(ds.getItem(r, int(c) + 1)), c);
        out += "\r\n";
        BusyScope::tick();
    }
    return toGbk(out);
}

// ---- HTML ----

void appendHtml(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

// ---- spreadsheet ----

// Number format of a numeric column: decimals show their places, other numbers as the spreadsheet likes.
std::string numberFormat(const ColumnSpec& c) {
    if (c.type.kind != ColumnKind::Decimal || c.type.size <= 0) return "";
    return "0." + std::string(size_t(c.type.size), '0');
}

bool isDateKind(ColumnKind k) {
    return k == ColumnKind::Date || k == ColumnKind::DateTime || k == ColumnKind::Timestamp ||
           k == ColumnKind::Time;
}

// The spreadsheet format of a date or time column as the data window shows it (its display format):
// "[shortdate]" and "[time]" as the program shows them, a picture of y, m, d, h, s as written, with the
// characters between the fields quoted. "" (the writer's default for the kind) for "[general]" or none.
std::string shownDateFormat(const Definition& def, const ColumnSpec& c) {
    if (!isDateKind(c.type.kind)) return "";
    const Clause* o = def.findObject(c.name);
    if (!o || !equalsNoCase(o->kind, "column")) return "";
    std::string f = Lower(Trim(o->get("format")));
    if (f.empty() || f == "[general]") return "";
    auto replaceAll = [&f](std::string_view from, std::string_view to) {
        for (size_t at = f.find(from); at != std::string::npos; at = f.find(from, at + to.size()))
            f.replace(at, from.size(), to);
    };
    replaceAll("[shortdate]", "yyyy-mm-dd");
    replaceAll("[time]", "hh:mm:ss");
    if (f.find_first_of("ymdhs") == std::string::npos || f.find('[') != std::string::npos) return "";
    // Anything but the field letters and the usual separators is a literal: quoted, so that the
    // spreadsheet reads "yyyy年mm月dd日" as the clerk sees it.
    std::string out;
    bool quoted = false;
    for (char ch : f) {
        const bool field = std::string_view("ymdhs-/:. ").find(ch) != std::string_view::npos;
        if (field == quoted) {
            out += '"';
            quoted = !quoted;
        }
        out += ch;
    }
    if (quoted) out += '"';
    return out;
}

// A real (single) column keeps its value as a float: written through the shortest decimal text that
// reads back to that float, 3.7 stays 3.7 (not 3.70000004768372).
double singleValue(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(x));
    if (r.ec != std::errc()) return x;
    double out = x;
    std::from_chars(buf, r.ptr, out);
    return out;
}

// Widths are in the spreadsheet's character units: a column of w characters is 7 w + 5 pixels wide in its
// default font.
constexpr double kMinColumnChars = 4;
constexpr double kMaxColumnChars = 60;

double charsOfPixels(int pixels) {
    return (pixels - 5) / 7.0;
}

// The widths of the lines of a UTF-8 text, in character units: characters from U+0800 up (Chinese among
// them) count two, others one.
std::vector<int> lineChars(std::string_view text) {
    std::vector<int> lines(1, 0);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\n')
            lines.push_back(0);
        else if ((b & 0xC0) != 0x80)
            lines.back() += b >= 0xE0 ? 2 : 1;
    }
    return lines;
}

double textChars(std::string_view text) {
    const std::vector<int> lines = lineChars(text);
    return *std::max_element(lines.begin(), lines.end());
}

// The lines a text takes when it wraps in a column `width` characters wide (a character spare for breaks
// between words).
int wrappedLines(std::string_view text, double width) {
    const double perLine = std::max(1.0, width - 1);
    int n = 0;
    for (int chars : lineChars(text)) n += std::max(1, int(std::ceil(chars / perLine)));
    return n;
}

// The width the data window gives a column's display object, in pixels; 0 when the column has none.
int shownPixels(const Definition& def, const std::string& name) {
    const Clause* o = def.findObject(name);
    if (!o || !equalsNoCase(o->kind, "column")) return 0;
    int units = 0;
    const std::string_view w = o->get("width");
    std::from_chars(w.data(), w.data() + w.size(), units);
    const bool pixels = !equalsNoCase(def.datawindowClause().get("units", "0"), "0");
    return std::max(0, pixels ? units : unitsToPixelsX(units));
}

lxw_datetime toLxw(Date d, Time t) {
    lxw_datetime x{};
    x.year = d.year();
    x.month = d.month();
    x.day = d.day();
    x.hour = t.hour();
    x.min = t.minute();
    x.sec = t.second() + t.microsecond() / 1e6;
    return x;
}

}  // namespace

std::string workbookNumberFormat(const ColumnSpec& c) {
    return numberFormat(c);
}

std::string workbookNumberFormat(const Definition& def, const ColumnSpec& c) {
    return isDateKind(c.type.kind) ? shownDateFormat(def, c) : numberFormat(c);
}

int workbookShownPixels(const Definition& def, const std::string& name) {
    return shownPixels(def, name);
}

int writeWorkbook(const WorkbookTable& s, const std::string& path, bool heading, std::string* error) {
    const size_t columns = s.headings.size();
    if (s.rows + (heading ? 1 : 0) > LXW_ROW_MAX) return failWith(error, "too many rows for one worksheet");
    if (columns > LXW_COL_MAX) return failWith(error, "too many columns for one worksheet");

    // The writer only reports a folder it cannot write to on stderr; find out first, quietly. The file it
    // then writes keeps the mode made here: a new one is its user's alone.
    if (!preparePrivateFile(path)) return failWith(error, "cannot open " + path);
    // A long list takes seconds: the clerk sees the work and the screen stays painted.
    BusyScope busy("正在保存数据,请稍候...");
    lxw_workbook* wb = workbook_new(path.c_str());
    if (!wb) return failWith(error, "cannot create " + path);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* dateFmt = workbook_add_format(wb);
    format_set_num_format(dateFmt, "yyyy-mm-dd");
    lxw_format* dateTimeFmt = workbook_add_format(wb);
    format_set_num_format(dateTimeFmt, "yyyy-mm-dd hh:mm:ss");
    lxw_format* timeFmt = workbook_add_format(wb);
    format_set_num_format(timeFmt, "hh:mm:ss");
    std::vector<lxw_format*> numberFmts(columns, nullptr);
    for (size_t c = 0; c < columns && c < s.numberFormats.size(); ++c) {
        const std::string& f = s.numberFormats[c];
        if (f.empty()) continue;
        numberFmts[c] = workbook_add_format(wb);
        format_set_num_format(numberFmts[c], f.c_str());
    }

    // Each column as wide as the data window shows it, or as its widest value or heading when that is wider
    // (one character more, for the cell's margins), so that no number or date shows as "###". A text with a
    // line break, or too long for its column, wraps inside the cell.
    std::vector<double> widths(columns);
    for (size_t c = 0; c < columns; ++c) {
        double w = heading ? textChars(s.headings[c]) + 1 : 0;
        for (long r = 1; r <= s.rows; ++r) {
            const Value v = s.cell(r, c);
            if (!v.isNull()) w = std::max(w, textChars(dataText(v)) + 1);
            BusyScope::tick();
        }
        if (c < s.shownPixels.size()) w = std::max(w, charsOfPixels(s.shownPixels[c]));
        widths[c] = std::clamp(w, kMinColumnChars, kMaxColumnChars);
    }
    lxw_format* wrapFmt = workbook_add_format(wb);
    format_set_text_wrap(wrapFmt);
    format_set_align(wrapFmt, LXW_ALIGN_VERTICAL_TOP);
    // The heading row: bold (wrapped as the other cells when it does not fit its column).
    lxw_format* headFmt = workbook_add_format(wb);
    format_set_bold(headFmt);
    lxw_format* headWrapFmt = workbook_add_format(wb);
    format_set_bold(headWrapFmt);
    format_set_text_wrap(headWrapFmt);
    format_set_align(headWrapFmt, LXW_ALIGN_VERTICAL_TOP);

    lxw_error err = LXW_NO_ERROR;
    auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR) err = e;
    };
    for (size_t c = 0; c < columns; ++c)
        check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr));
    // A row with wrapped text is made as high as its most lines: not every spreadsheet program works that
    // out when it opens the file.
    int rowLines = 1;
    auto writeText = [&](lxw_row_t row, size_t c, const std::string& text, bool head = false) {
        const int lines = wrappedLines(text, widths[c]);
        rowLines = std::max(rowLines, lines);
        lxw_format* f = head ? (lines > 1 ? headWrapFmt : headFmt) : (lines > 1 ? wrapFmt : nullptr);
        check(worksheet_write_string(ws, row, lxw_col_t(c), text.c_str(), f));
    };
    auto endRow = [&](lxw_row_t row) {
        constexpr double kLinePoints = 15, kMaxRowPoints = 409;
        if (rowLines > 1)
            check(worksheet_set_row(ws, row, std::min(kMaxRowPoints, rowLines * kLinePoints), nullptr));
        rowLines = 1;
    };
    lxw_row_t row = 0;
    if (heading) {
        for (size_t c = 0; c < s.headings.size(); ++c) writeText(row, c, s.headings[c], true);
        endRow(row++);
        // The heading stays in view while scrolling, filters its column, and heads every printed page.
        if (columns > 0) {
            worksheet_freeze_panes(ws, 1, 0);
            check(worksheet_autofilter(ws, 0, 0, lxw_row_t(s.rows), lxw_col_t(columns - 1)));
            check(worksheet_repeat_rows(ws, 0, 0));
        }
    }
    // A list is wider than high: printed across, as many columns as it has fit one page's width.
    worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9);  // A4
    worksheet_fit_to_pages(ws, 1, 0);
    for (long r = 1; r <= s.rows && err == LXW_NO_ERROR; endRow(row), ++r, ++row) {
        BusyScope::tick();
        for (size_t c = 0; c < columns; ++c) {
            const Value v = s.cell(r, c);
            if (v.isNull()) continue;
            const lxw_col_t col = lxw_col_t(c);
            const Value::Data& d = v.data();
            if (auto* x = std::get_if<int64_t>(&d)) {
                check(worksheet_write_number(ws, row, col, double(*x), numberFmts[c]));
            } else if (auto* x = std::get_if<double>(&d)) {
                const double n = v.type() == Type::Real ? singleValue(*x) : *x;
                check(worksheet_write_number(ws, row, col, n, numberFmts[c]));
            } else if (auto* x = std::get_if<Decimal>(&d)) {
                check(worksheet_write_number(ws, row, col, x->toDouble(), numberFmts[c]));
            } else if (auto* x = std::get_if<Date>(&d); x && x->year() >= 1900) {
                lxw_datetime t = toLxw(*x, Time());
                check(worksheet_write_datetime(ws, row, col, &t, numberFmts[c] ? numberFmts[c] : dateFmt));
            } else if (auto* x = std::get_if<DateTime>(&d); x && x->date().year() >= 1900) {
                lxw_datetime t = toLxw(x->date(), x->time());
                check(
                    worksheet_write_datetime(ws, row, col, &t, numberFmts[c] ? numberFmts[c] : dateTimeFmt));
            } else if (auto* x = std::get_if<Time>(&d)) {
                check(worksheet_write_number(ws, row, col, double(x->microseconds()) / 86400e6,
                                             numberFmts[c] ? numberFmts[c] : timeFmt));
            } else {
                // Texts, and dates before the spreadsheet's first day, go in as text.
                writeText(row, c, dataText(v));
            }
        }
    }
    lxw_error closed = workbook_close(wb);  // writes the file and frees the workbook
    if (err != LXW_NO_ERROR) {
        std::remove(path.c_str());
        return failWith(error, std::string("spreadsheet: ") + lxw_strerror(err));
    }
    if (closed != LXW_NO_ERROR) return failWith(error, std::string("spreadsheet: ") + lxw_strerror(closed));
    return 1;
}

namespace {

// The workbook of the table columns numbered in `numbers` (1-based), in that order.
int saveExcel(const DataStore& ds, const std::string& path, const std::vector<int>& numbers, bool heading,
              std::string* error) {
    const Sheet s = readSheet(ds);
    WorkbookTable t;
    t.rows = s.rows;
    for (int n : numbers) {
        const ColumnSpec& c = s.columns[size_t(n - 1)];
        t.headings.push_back(s.headings[size_t(n - 1)]);
        t.numberFormats.push_back(workbookNumberFormat(ds.definition(), c));
        t.shownPixels.push_back(shownPixels(ds.definition(), c.name));
    }
    t.cell = [&ds, numbers](long row, size_t column) { return ds.getItem(row, numbers[column]); };
    return writeWorkbook(t, path, heading, error);
}

int saveExcel(const DataStore& ds, const std::string& path, bool heading, std::string* error) {
    std::vector<int> all(size_t(ds.definition().columnCount()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i) + 1;
    return saveExcel(ds, path, all, heading, error);
}

// ---- report file ----

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

// One field of a data line back to its text; nullopt for "\N" (null).
std::optional<std::string> unescapeField(std::string_view f) {
    if (f == "\\N") return std::nullopt;
    std::string out;
    out.reserve(f.size());
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '\\' || i + 1 == f.size()) {
            out += f[i];
            continue;
        }
        char n = f[++i];
        out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return out;
}

// Reads one LF-ended line from `text` at `pos`; false at the end of the text.
bool nextLine(std::string_view text, size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    size_t lf = text.find('\n', pos);
    if (lf == std::string_view::npos) lf = text.size();
    line = text.substr(pos, lf - pos);
    pos = lf + 1;
    return true;
}

// A field's text as a value of the column's script type; nullopt when it does not read as one.
std::optional<Value> fieldValue(const ColumnSpec& c, const std::optional<std::string>& text) {
    const Type t = c.type.valueType();
    if (!text) return Value::null(t);
    const std::string& s = *text;
    switch (t) {
        case Type::Decimal: {
            auto d = Decimal::parse(s);
            if (!d) return std::nullopt;
            return Value(*d);
        }
        case Type::Double:
        case Type::Real: {
            double x = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), x);
            if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
            return Value(x).as(t);
        }
        case Type::Long:
        case Type::ULong:
        case Type::LongLong:
        case Type::Integer:
        case Type::UInt: {
            long long x = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), x);
            if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
            return Value(x).as(t);
        }
        case Type::Date:
            if (!IsDate(s)) return std::nullopt;
            return Value(ToDate(s));
        case Type::Time:
            if (!IsTime(s)) return std::nullopt;
            return Value(ToTime(s));
        case Type::DateTime:
            if (!IsDate(s)) return std::nullopt;
            return Value(ToDateTime(s));
        default:
            return Value(s);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

std::string spreadsheetPath(std::string_view path) {
    std::string out(path);
    if (endsWithNoCase(path, ".xls")) out += path.back() == 'S' ? 'X' : 'x';
    return out;
}

bool isReportFile(std::string_view name) {
    return endsWithNoCase(name, ".psr");
}

std::string htmlTable(const DataStore& ds, bool colHeading) {
    Sheet s = readSheet(ds);
    if (s.columns.empty()) return "";
    std::string border = "1", padding = "0", spacing = "0";
    bool nowrap = true;
    for (const Clause& cl : ds.definition().clauses()) {
        if (!equalsNoCase(cl.kind, "htmltable")) continue;
        border = std::string(cl.get("border", border));
        padding = std::string(cl.get("cellpadding", padding));
        spacing = std::string(cl.get("cellspacing", spacing));
        nowrap = !equalsNoCase(cl.get("nowrap", "yes"), "no");
    }
    std::string out = "<table border=\"";
    appendHtml(out, border);
    out += "\" cellpadding=\"";
    appendHtml(out, padding);
    out += "\" cellspacing=\"";
    appendHtml(out, spacing);
    out += "\">\r\n";
    const char* cellOpen = nowrap ? "<td nowrap>" : "<td>";
    if (colHeading) {
        out += "<tr>";
        for (const std::string& h : s.headings) {
            out += nowrap ? "<th nowrap>" : "<th>";
            appendHtml(out, h);
            out += "</th>";
        }
        out += "</tr>\r\n";
    }
    for (long r = 1; r <= s.rows; ++r) {
        out += "<tr>";
        for (size_t c = 0; c < s.columns.size(); ++c) {
            out += cellOpen;
            appendHtml(out, dataText(ds.getItem(r, int(c) + 1)));
            out += "</td>";
        }
        out += "</tr>\r\n";
    }
    out += "</table>";
    return out;
}

int saveReport(const DataStore& ds, std::string_view path, std::string* error) {
    const Definition& def = ds.definition();
    const std::string syntax = def.syntax();
    const int columns = def.columnCount();
    const long rows = ds.rowCount();
    std::string out;
    out.reserve(syntax.size() + 64 + size_t(rows) * size_t(columns) * 8);
    out += kReportMagic;
    out += "\nsyntax " + std::to_string(syntax.size()) + "\n";
    out += syntax;
    out += "\nrows " + std::to_string(rows) + " columns " + std::to_string(columns) + "\n";
    for (long r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            if (c > 1) out += '\t';
            const Value v = ds.getItem(r, c);
            if (v.isNull())
                out += "\\N";
            else
                appendEscaped(out, dataText(v));
        }
        out += '\n';
    }
    return writeFile(path, out, error) ? 1 : -1;
}

// Reads and checks the whole file before the model is touched, so a bad file changes nothing.
int loadReport(DataStore& ds, std::string_view path, std::string* error) {
    std::ifstream f{std::string(path), std::ios::binary};
    if (!f) return failWith(error, "cannot open " + std::string(path));
    std::stringstream buf;
    buf << f.rdbuf();
    const std::string text = buf.str();
    const std::string bad = std::string(path) + " is no report file";

    size_t pos = 0;
    std::string_view line;
    if (!nextLine(text, pos, line) || line != kReportMagic) return failWith(error, bad);
    if (!nextLine(text, pos, line) || line.substr(0, 7) != "syntax ") return failWith(error, bad);
    size_t length = 0;
    auto lr = std::from_chars(line.data() + 7, line.data() + line.size(), length);
    if (lr.ec != std::errc() || pos + length >= text.size() || text[pos + length] != '\n')
        return failWith(error, bad);
    const std::string_view syntax = std::string_view(text).substr(pos, length);
    pos += length + 1;

    std::string why;
    std::optional<Definition> def = Definition::parse(syntax, &why);
    if (!def) return failWith(error, bad + ": " + why);
    const std::vector<ColumnSpec> specs = def->columns();

    long rows = -1;
    int columns = -1;
    if (!nextLine(text, pos, line) ||
        std::sscanf(std::string(line).c_str(), "rows %ld columns %d", &rows, &columns) != 2 || rows < 0 ||
        columns != int(specs.size()))
        return failWith(error, bad);

    std::vector<std::vector<Value>> data;
    data.reserve(size_t(rows));
    for (long r = 0; r < rows; ++r) {
        if (!nextLine(text, pos, line)) return failWith(error, bad + ": rows missing");
        std::vector<std::string_view> fields;
        for (size_t start = 0;;) {
            size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        if (fields.size() != std::max<size_t>(specs.size(), 1) || (specs.empty() && !line.empty()))
            return failWith(error, bad + ": row " + std::to_string(r + 1) + " has " +
                                       std::to_string(fields.size()) + " fields");
        std::vector<Value> values;
        values.reserve(specs.size());
        for (size_t c = 0; c < specs.size(); ++c) {
            std::optional<Value> v = fieldValue(specs[c], unescapeField(fields[c]));
            if (!v) {
                return failWith(error, bad + ": row " + std::to_string(r + 1) + ", column " + specs[c].name +
                                           " holds no " + std::string(typeName(specs[c].type.valueType())));
            }
            values.push_back(std::move(*v));
        }
        data.push_back(std::move(values));
    }

    if (ds.create(syntax, &why) != 1) return failWith(error, why);
    for (const std::vector<Value>& values : data) {
        const long row = ds.insertRow(0);
        for (size_t c = 0; c < values.size(); ++c) {
            if (values[c].isNull()) continue;
            if (ds.setItem(row, int(c) + 1, values[c]) != 1)
                return failWith(error, "cannot set " + specs[c].name + ": " + ds.lastError());
        }
    }
    ds.resetUpdate();
    return 1;
}

int saveAs(const DataStore& ds, std::string_view path, SaveAsType type, bool colHeading, std::string* error) {
    if (path.empty()) return failWith(error, "no file name");
    switch (type) {
        case SaveAsType::Text:
            return writeFile(path, delimitedText(ds, colHeading, false), error) ? 1 : -1;
        case SaveAsType::CSV:
            return writeFile(path, delimitedText(ds, colHeading, true), error) ? 1 : -1;
        case SaveAsType::HTMLTable: {
            std::string page =
                "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                "charset=utf-8\">\r\n"
                "<title>";
            appendHtml(page, ds.dataObject());
            page += "</title>\r\n</head>\r\n<body>\r\n";
            page += htmlTable(ds, colHeading);
            page += "\r\n</body>\r\n</html>\r\n";
            return writeFile(path, page, error) ? 1 : -1;
        }
        case SaveAsType::Excel:
            return saveExcel(ds, spreadsheetPath(path), colHeading, error);
        case SaveAsType::PSReport:
            return saveReport(ds, path, error);
    }
    return failWith(error, "unknown save-as type");
}

std::vector<int> shownColumns(const DataStore& ds) {
    const Definition& def = ds.definition();
    std::vector<bool> shown(size_t(def.columnCount()), false);
    for (const Clause* o : def.objects()) {
        if (!equalsNoCase(o->kind, "column") || !equalsNoCase(o->get("band"), "detail")) continue;
        int number = 0;
        const std::string_view id = o->get("id");
        std::from_chars(id.data(), id.data() + id.size(), number);
        if (number < 1 || number > int(shown.size())) continue;
        if (ds.describe(std::string(o->objectName()) + ".visible") == "0") continue;
        shown[size_t(number - 1)] = true;
    }
    std::vector<int> out;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]) out.push_back(int(i) + 1);
    return out;
}

int saveShownAsWorkbook(const DataStore& ds, std::string_view path, bool colHeading, std::string* error) {
    if (path.empty()) return failWith(error, "no file name");
    return saveExcel(ds, spreadsheetPath(path), shownColumns(ds), colHeading, error);
}

int saveAsAsk(const DataStore& ds) {
    FileRequest request;
    request.title = "另存为";
    request.extension = "txt";
    request.filter =
        "文本文件 (*.txt),*.txt,CSV 文件 (*.csv),*.csv,Excel 文件 (*.xlsx),*.xlsx;*.xls,"
        "HTML 文件 (*.htm),*.htm;*.html,报表文件 (*.psr),*.psr";
    request.path = ds.dataObject();
    if (GetFileSaveName(request) != 1 || request.path.empty()) return -1;
    const std::string& p = request.path;
    SaveAsType type;
    if (endsWithNoCase(p, ".txt"))
        type = SaveAsType::Text;
    else if (endsWithNoCase(p, ".csv"))
        type = SaveAsType::CSV;
    else if (endsWithNoCase(p, ".xlsx") || endsWithNoCase(p, ".xls"))
        type = SaveAsType::Excel;
    else if (endsWithNoCase(p, ".htm") || endsWithNoCase(p, ".html"))
        type = SaveAsType::HTMLTable;
    else if (isReportFile(p))
        type = SaveAsType::PSReport;
    else
        return -1;
    return saveAs(ds, p, type, true);
}

}  // namespace vt::dw
