// The word-processor and browser hand-overs: the export column list, the RTF table writer and the two
// functions that write a file and open it with the desktop's program. See docexport.h for the formats.
#include "dwexport/docexport.h"

#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dwexport/saveas.h"
#include "expression/expression.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/graphics.h"

namespace vt::dw {
namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// One UTF-16 code unit as RTF writes it: a signed 16-bit decimal, with "?" as the one-character
// stand-in for readers that do not know \u (\uc1 is declared in the header).
void appendUnit(std::string& out, uint32_t unit) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<int16_t>(unit)));
    out.append(buf, n);
}

// Decodes one UTF-8 sequence at s[i]; advances i. A malformed byte decodes as U+FFFD so that bad input
// never eats the text after it.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not text.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

// UTF-8 text as RTF body text: the control characters "\", "{" and "}" escaped, tabs as \tab, line breaks
// (LF, CR LF or CR) as \line, other control bytes dropped, everything outside ASCII as \u escapes
// (characters beyond the BMP as their surrogate pair). Getting this wrong garbles or truncates the document.
void appendRtfText(std::string& out, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c == '\t') {
                out += "\\tab ";
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
                out += "\\line ";
            } else if (c >= 0x20 && c != 0x7F) {
                out += static_cast<char>(c);
            }
            continue;
        }
        const uint32_t cp = nextCodePoint(text, i);
        if (cp > 0xFFFF) {
            appendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            appendUnit(out, cp);
        }
    }
}

// Table geometry, in twips: the text width of an A4 page with the word processor's default margins, the
// gap each cell keeps on either side of its text, and the width of one character of the table's font
// (10.5 points): a Chinese character a full em, any other at most 0.6 em, which covers the Latin letters
// and digits of the faces a word processor substitutes when the document's face is missing.
constexpr long kTextWidth = 9638;  // 170 mm
constexpr long kCellGap = 108;
constexpr long kEm = 210;
constexpr long kHalfWidth = 126;

// The width a text needs in the table's font, measured by its widest line (`whole`) or its widest piece
// that may not be broken (a run of characters other than blanks, Chinese characters each on their own).
long textTwips(std::string_view text, bool whole) {
    long widest = 0, run = 0;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const uint32_t cp = b < 0x80 ? text[i++] : nextCodePoint(text, i);
        const bool breaks = cp == '\n' || cp == '\r' || (!whole && (cp == ' ' || cp == '\t'));
        if (breaks) {
            run = 0;
            continue;
        }
        const bool wide = cp >= 0x2E80;
        if (wide && !whole) run = 0;
        run += wide ? kEm : kHalfWidth;
        widest = std::max(widest, run);
        if (wide && !whole) run = 0;
    }
    return widest;
}

// The width of each column of the table. A column is as wide as the data window shows its object, or as
// its widest line when that is wider. When those widths do not fit on the page, the widest columns give
// up width first, each down to its widest unbreakable piece at the least (at most a quarter of the page):
// amounts, dates and short columns keep their width while long texts wrap in fewer, wider lines.
std::vector<long> columnTwips(const DataStore& ds, const ExportColumns& cols,
                              const std::vector<std::vector<std::string>>& texts) {
    constexpr long kCellExtra = 2 * kCellGap + kEm / 2;  // the gaps, and half a character to spare
    const bool pixels = ds.describe("datawindow.units") != "0";
    std::vector<long> least(cols.names.size()), wanted(cols.names.size());
    for (size_t c = 0; c < cols.names.size(); ++c) {
        long units = 0;
        const std::string w = ds.describe(cols.names[c] + ".width");
        std::from_chars(w.data(), w.data() + w.size(), units);
        const long shown = 15 * std::max(0L, pixels ? units : long(unitsToPixelsX(int(units))));
        long piece = 0, line = 0;
        for (const std::vector<std::string>& row : texts) {
            piece = std::max(piece, textTwips(row[c], false));
            line = std::max(line, textTwips(row[c], true));
        }
        least[c] = std::min(piece + kCellExtra, kTextWidth / 4);
        wanted[c] = std::max({least[c], shown, std::min(line + kCellExtra, kTextWidth)});
    }
    // The widths when no column may be wider than `cap`.
    auto capped = [&](long cap) {
        std::vector<long> out(least.size());
        for (size_t c = 0; c < out.size(); ++c) out[c] = std::max(least[c], std::min(wanted[c], cap));
        return out;
    };
    auto total = [](const std::vector<long>& widths) {
        long sum = 0;
        for (long w : widths) sum += w;
        return sum;
    };
    if (total(wanted) <= kTextWidth) return wanted;
    const long leastSum = total(least);
    if (leastSum >= kTextWidth) {
        // Not even the unbreakable pieces fit: the columns share the page in proportion to them.
        for (long& w : least) w = std::max(2 * kCellGap, w * kTextWidth / leastSum);
        return least;
    }
    long fits = 0, over = kTextWidth;  // total(capped(fits)) <= page < total(capped(over))
    while (over - fits > 1) {
        const long mid = (fits + over) / 2;
        (total(capped(mid)) <= kTextWidth ? fits : over) = mid;
    }
    return capped(fits);
}

// The row definition of a table row: single-line borders on all sides and the columns' right edges. The
// heading row is marked to be repeated at the top of every page the table runs onto.
std::string rowDefinition(const std::vector<long>& widths, bool heading) {
    std::string out = heading ? "\\trowd\\trhdr" : "\\trowd";
    out += "\\trgaph108\\trleft0";
    out.reserve(out.size() + widths.size() * 100);
    long right = 0;
    for (long w : widths) {
        right += w;
        out +=
            "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
            "\\clbrdrr\\brdrs\\brdrw10\\cellx";
        out += std::to_string(right);
    }
    return out;
}

}  // namespace

ExportColumns exportColumns(const DataStore& ds) {
    ExportColumns out;
    const std::string objects = ds.describe("datawindow.Objects");
    std::string rest(trimBlanks(objects));
    rest += '\t';
    std::string_view text = rest;
    while (true) {
        const size_t tab = text.find('\t');
        if (tab == std::string_view::npos) break;
        const std::string name(text.substr(0, tab));
        text.remove_prefix(tab + 1);
        if (name.empty() || name == "asd") continue;
        const std::string type = ds.describe(name + ".type");
        if (type != "column" && type != "compute") continue;
        if (ds.describe(name + ".band") != "detail") continue;
        out.names.push_back(name);
        out.headings.push_back(ds.describe(name + ".tag"));
        const bool computed = type == "compute";
        out.computed.push_back(computed);
        out.formulas.push_back(computed ? ds.describe(name + ".expression") : "LookupDisplay(" + name + ")");
    }
    return out;
}

std::string exportCellText(const DataStore& ds, const ExportColumns& columns, size_t entry, long row) {
    if (entry >= columns.formulas.size()) return {};
    return ds.evaluate(columns.formulas[entry], row);
}

std::string wordDocument(const DataStore& ds) {
    const ExportColumns cols = exportColumns(ds);
    const long rows = ds.rowCount();
    std::string out =
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1"
        "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n";
    if (!cols.names.empty()) {
        // The texts first, the heading row with them: the column widths depend on all of them.
        std::vector<std::vector<std::string>> texts;
        texts.reserve(size_t(rows) + 1);
        texts.push_back(cols.headings);
        for (long r = 1; r <= rows; ++r) {
            std::vector<std::string>& row = texts.emplace_back();
            row.reserve(cols.names.size());
            for (size_t c = 0; c < cols.names.size(); ++c) row.push_back(exportCellText(ds, cols, c, r));
        }
        const std::vector<long> widths = columnTwips(ds, cols, texts);
        const std::string headingDef = rowDefinition(widths, true), rowDef = rowDefinition(widths, false);
        for (size_t r = 0; r < texts.size(); ++r) {
            out += r == 0 ? headingDef : rowDef;
            out += '\n';
            for (const std::string& text : texts[r]) {
                out += "\\pard\\intbl\\plain\\f0\\fs21 ";
                appendRtfText(out, text);
                out += "\\cell\n";
            }
            out += "\\row\n";
        }
    }
    out += "\\pard\\plain\\f0\\fs21\\par\n}";
    return out;
}

int writeWordDocument(const DataStore& ds, std::string_view path, std::string* error) {
    const std::string doc = wordDocument(ds);
    std::ofstream f{std::filesystem::path(std::u8string(path.begin(), path.end())),
                    std::ios::binary | std::ios::trunc};
    if (f) f.write(doc.data(), static_cast<std::streamsize>(doc.size()));
    if (f) f.close();
    if (!f) {
        if (error) *error = "cannot write " + std::string(path);
        return -1;
    }
    return 1;
}

bool openWithDesktop(std::string_view path) {
    const QString file = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    return openUrl(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toStdString());
}

namespace {

// Writes a new file of the given extension in the system's temporary folder (kept after the call: the
// desktop program opens it as its own document) and opens it with the desktop's program for its type.
// 1 when handed over; 0 after a message when it cannot be written or no program takes it.
int handOver(std::string_view extension, const std::function<int(const std::string& path)>& write,
             std::string* written) {
    const QString folder = QDir::tempPath();
    QTemporaryFile file(folder + "/vantorel-export-XXXXXX." +
                        QString::fromUtf8(extension.data(), qsizetype(extension.size())));
    file.setAutoRemove(false);
    std::string path;
    bool saved = false;
    if (file.open()) {
        path = file.fileName().toStdString();
        file.close();
        saved = write(path) == 1;
        if (!saved) QFile::remove(file.fileName());
    }
    if (!saved) {
        const std::string where = path.empty() ? folder.toStdString() : path;
        MessageBox("信息提示", "导出文件无法写入：" + where, MsgIcon::Exclamation);
        return 0;
    }
    if (written) *written = path;
    if (!openWithDesktop(path)) {
        // The document stays where it was written, for the user to open by hand.
        MessageBox("信息提示", "没有找到可以打开此文件的程序。\n文件已保存在：" + path, MsgIcon::Exclamation);
        return 0;
    }
    return 1;
}

}  // namespace

int outputWord(const DataStore& ds, std::string* written) {
    return handOver(
        "rtf", [&ds](const std::string& path) { return writeWordDocument(ds, path); }, written);
}

Value exportCellValue(const DataStore& ds, const ExportColumns& columns, size_t entry, long row) {
    if (entry >= columns.formulas.size()) return {};
    if (columns.computed[entry]) {
        const Expression e = Expression::parse(columns.formulas[entry], ds);
        std::string error;
        const Value v = e.evaluate(ds, row, &error);
        if (!error.empty()) return Value(exportCellText(ds, columns, entry, row));
        return v;
    }
    const std::string& name = columns.names[entry];
    const int index = ds.columnIndex(name);  // 0-based
    const std::vector<ColumnSpec> specs = ds.definition().columns();
    const ColumnSpec* spec = index >= 0 && size_t(index) < specs.size() ? &specs[size_t(index)] : nullptr;
    const auto shows = [&](const char* property) {
        const std::string v = ds.describe(name + property);
        return !v.empty() && v != "?" && v != "!";
    };
    const bool showsCode = spec && (!spec->values.empty() || shows(".dddw.name"));
    if (!spec || spec->type.kind == ColumnKind::Char || showsCode)
        return Value(exportCellText(ds, columns, entry, row));
    return ds.getItem(row, index + 1);
}

int writeSpreadsheet(const DataStore& ds, std::string_view path, std::string* error) {
    const ExportColumns cols = exportColumns(ds);
    const std::vector<ColumnSpec> specs = ds.definition().columns();
    WorkbookTable t;
    t.headings = cols.headings;
    t.rows = ds.rowCount();
    for (size_t c = 0; c < cols.names.size(); ++c) {
        const int index = cols.computed[c] ? -1 : ds.columnIndex(cols.names[c]);  // 0-based
        t.numberFormats.push_back(index >= 0 && size_t(index) < specs.size()
                                      ? workbookNumberFormat(ds.definition(), specs[size_t(index)])
                                      : std::string());
        t.shownPixels.push_back(workbookShownPixels(ds.definition(), cols.names[c]));
    }
    t.cell = [&](long row, size_t column) { return exportCellValue(ds, cols, column, row); };
    return writeWorkbook(t, std::string(path), true, error);
}

int outputSpreadsheet(const DataStore& ds, std::string* written) {
    return handOver(
        "xlsx", [&ds](const std::string& path) { return writeSpreadsheet(ds, path); }, written);
}

std::string htmlExportPath(std::string_view directory) {
    std::string path(directory);
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path + "untiled1.htm";
}

int outputHtml(const DataStore& ds, std::string_view directory) {
    const std::string file = htmlExportPath(directory);
    if (saveAs(ds, file, SaveAsType::HTMLTable, true) == -1) {
        MessageBox("信息提示", "导出HTML格式失败!", MsgIcon::Exclamation);
        return -1;
    }
    openWithDesktop(file);  // a browser that does not start is not reported
    return 1;
}

}  // namespace vt::dw
