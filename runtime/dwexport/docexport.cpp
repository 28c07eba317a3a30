// The word-processor and browser hand-overs: the export column list, the word-processor document writer
// and the two functions that write a file and open it with the desktop's program. See docexport.h for the
// formats.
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
#include "dwexport/zipwrite.h"
#include "expression/expression.h"
#include "platform/private_file.h"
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

// A code point as UTF-8.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-8 text as the content of a run: "&", "<" and ">" escaped, tabs as <w:tab/>, line breaks (LF, CR LF
// or CR) as <w:br/>, other control characters and what XML cannot hold dropped, malformed bytes as U+FFFD.
// Getting this wrong makes the word processor refuse the whole document.
void appendRunText(std::string& out, std::string_view text) {
    out += "<w:t xml:space=\"preserve\">";
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const uint32_t cp = c < 0x80 ? text[i++] : nextCodePoint(text, i);
        if (cp == '&') {
            out += "&amp;";
        } else if (cp == '<') {
            out += "&lt;";
        } else if (cp == '>') {
            out += "&gt;";
        } else if (cp == '\t') {
            out += "</w:t><w:tab/><w:t xml:space=\"preserve\">";
        } else if (cp == '\r' || cp == '\n') {
            if (cp == '\r' && i < text.size() && text[i] == '\n') ++i;
            out += "</w:t><w:br/><w:t xml:space=\"preserve\">";
        } else if ((cp >= 0x20 && cp != 0x7F && cp != 0xFFFE && cp != 0xFFFF)) {
            appendUtf8(out, cp);
        }
    }
    out += "</w:t>";
}

// The page, in twips: A4 with margins of 20 mm, upright or across.
constexpr long kPageShort = 11906, kPageLong = 16838, kMargin = 1134;
constexpr long kUprightWidth = kPageShort - 2 * kMargin;  // 170 mm of text
constexpr long kAcrossWidth = kPageLong - 2 * kMargin;    // 257 mm
// The gap each cell keeps on either side of its text.
constexpr long kCellGap = 108;
// The table's font size in half points: 10.5 points, and at the least 7 points when the columns need a
// smaller face to keep every value whole on the page.
constexpr int kFontHalfPoints = 21, kLeastHalfPoints = 14;

// Widths of the printable ASCII characters in thousandths of an em, in the face the document names for
// Latin text (Arial, which the word processors substitute with a face of the same widths).
constexpr short kAsciiWidths[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ to O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P to _
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` to o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};      // p to ~

bool isWide(uint32_t cp) {
    return cp >= 0x2E80;  // Chinese, Japanese and Korean characters, full-width forms, emoji
}

// A character's width in thousandths of an em, with 15 % to spare for a wider face where the named one
// and its look-alikes are missing (DejaVu Sans, whose digits are 0.64 em). Other characters are taken as
// wide as a Chinese character.
long charWidth(uint32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return kAsciiWidths[cp - 0x20] * 23 / 20;
    return 1000;
}

// The width a text needs, in thousandths of an em: its widest line (`whole`), or its widest piece that
// may not be broken: a run of characters other than blanks, where two Chinese characters side by side
// may part (so a plate "湘A00001" or a code stays whole, and a Chinese text wraps between characters).
long textWidth(std::string_view text, bool whole) {
    long widest = 0, run = 0;
    bool lastWide = false;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const uint32_t cp = b < 0x80 ? text[i++] : nextCodePoint(text, i);
        if (cp == '\n' || cp == '\r' || (!whole && (cp == ' ' || cp == '\t'))) {
            run = 0;
            lastWide = false;
            continue;
        }
        const bool wide = isWide(cp);
        if (wide && lastWide && !whole) run = 0;
        run += charWidth(cp);
        widest = std::max(widest, run);
        lastWide = wide;
    }
    return widest;
}

long sum(const std::vector<long>& widths) {
    long total = 0;
    for (long w : widths) total += w;
    return total;
}

// How the table is laid on the page: across or upright, its font size and the width of each column.
struct TableLayout {
    bool across = false;
    int halfPoints = kFontHalfPoints;
    std::vector<long> widths;  // twips
};

// What each column needs, measured once in thousandths of an em: its widest piece that may not break
// (an amount, a date, a code), its widest line, and the width the data window shows it at.
struct ColumnNeeds {
    std::vector<long> piece, line, shown;  // piece and line in thousandths of an em, shown in twips
    std::vector<bool> whole;               // a number or date column: its lines never break
};

ColumnNeeds columnNeeds(const DataStore& ds, const ExportColumns& cols,
                        const std::vector<std::vector<std::string>>& texts) {
    const bool pixels = ds.describe("datawindow.units") != "0";
    const std::vector<ColumnSpec> specs = ds.definition().columns();
    ColumnNeeds n;
    for (size_t c = 0; c < cols.names.size(); ++c) {
        long units = 0;
        const std::string w = ds.describe(cols.names[c] + ".width");
        std::from_chars(w.data(), w.data() + w.size(), units);
        n.shown.push_back(15 * std::max(0L, pixels ? units : long(unitsToPixelsX(int(units)))));
        // A column of numbers, dates or times (not one that shows a code table's texts) keeps each of
        // its values on one line.
        const int index = cols.computed[c] ? -1 : ds.columnIndex(cols.names[c]);
        const ColumnSpec* spec = index >= 0 && size_t(index) < specs.size() ? &specs[size_t(index)] : nullptr;
        const std::string dddw = ds.describe(cols.names[c] + ".dddw.name");
        const bool codes = spec && (!spec->values.empty() || (!dddw.empty() && dddw != "?" && dddw != "!"));
        n.whole.push_back(spec && spec->type.kind != ColumnKind::Char && !codes);
        long piece = 0, line = 0;
        for (size_t r = 0; r < texts.size(); ++r) {
            // The heading wraps as a text does, whatever its column holds.
            const bool whole = n.whole[c] && r > 0;
            piece = std::max(piece, textWidth(texts[r][c], whole));
            line = std::max(line, textWidth(texts[r][c], true));
        }
        n.piece.push_back(piece);
        n.line.push_back(line);
    }
    return n;
}

// The width of each column in a font of `halfPoints` on a page `page` twips wide: `least` gets each
// column's narrowest width (its unbreakable piece, a text's at most a quarter of the page), `wanted` the
// width it would like (as the data window shows it, or its widest line when that is wider).
void columnWidths(const ColumnNeeds& n, int halfPoints, long page, std::vector<long>& least,
                  std::vector<long>& wanted) {
    const long em = 10L * halfPoints;          // twips
    const long extra = 2 * kCellGap + em / 2;  // the gaps, and half a character to spare
    least.assign(n.piece.size(), 0);
    wanted.assign(n.piece.size(), 0);
    for (size_t c = 0; c < n.piece.size(); ++c) {
        const long piece = (n.piece[c] * em + 999) / 1000 + extra;
        least[c] = n.whole[c] ? std::min(piece, page) : std::min(piece, page / 4);
        const long line = (n.line[c] * em + 999) / 1000 + extra;
        wanted[c] = std::max({least[c], n.shown[c], std::min(line, page)});
    }
}

// A table that fits upright stays upright; one too wide is laid across the page before any column is
// narrowed. When it is too wide across as well, the widest columns give up width first, each down to its
// narrowest: amounts, dates and codes keep their width while long texts wrap in fewer, wider lines. When
// not even the narrowest widths fit, the font gets smaller (to 7 points at the least) until they do; past
// that the columns share the page in proportion to their narrowest widths.
TableLayout tableLayout(const ColumnNeeds& n) {
    TableLayout t;
    std::vector<long> least, wanted;
    columnWidths(n, kFontHalfPoints, kUprightWidth, least, wanted);
    if (sum(wanted) <= kUprightWidth) {
        t.widths = wanted;
        return t;
    }
    t.across = true;
    constexpr long page = kAcrossWidth;
    columnWidths(n, kFontHalfPoints, page, least, wanted);
    if (sum(wanted) <= page) {
        t.widths = wanted;
        return t;
    }
    while (sum(least) > page && t.halfPoints > kLeastHalfPoints)
        columnWidths(n, --t.halfPoints, page, least, wanted);
    const long leastSum = sum(least);
    if (leastSum >= page) {
        for (long& w : least) w = std::max(2 * kCellGap, w * page / leastSum);
        t.widths = least;
        return t;
    }
    // The widths when no column may be wider than `cap`.
    auto capped = [&](long cap) {
        std::vector<long> out(least.size());
        for (size_t c = 0; c < out.size(); ++c) out[c] = std::max(least[c], std::min(wanted[c], cap));
        return out;
    };
    long fits = 0, over = page;  // sum(capped(fits)) <= page < sum(capped(over))
    while (over - fits > 1) {
        const long mid = (fits + over) / 2;
        (sum(capped(mid)) <= page ? fits : over) = mid;
    }
    t.widths = capped(fits);
    return t;
}

const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

const char* const kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

const char* const kDocumentRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// The document's defaults: Latin text in Arial, Chinese in SimSun, paragraphs without spacing.
const char* const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr>"
    "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsia=\"SimSun\" w:cs=\"Arial\"/>"
    "<w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/><w:lang w:val=\"zh-CN\" w:eastAsia=\"zh-CN\"/>"
    "</w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
    "</w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
    "<w:tblPr><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
    "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr>"
    "</w:style></w:styles>";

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
    std::string body;
    TableLayout layout;
    if (!cols.names.empty()) {
        // The texts first, the heading row with them: the layout depends on all of them.
        std::vector<std::vector<std::string>> texts;
        texts.reserve(size_t(rows) + 1);
        texts.push_back(cols.headings);
        for (long r = 1; r <= rows; ++r) {
            std::vector<std::string>& row = texts.emplace_back();
            row.reserve(cols.names.size());
            for (size_t c = 0; c < cols.names.size(); ++c) row.push_back(exportCellText(ds, cols, c, r));
        }
        layout = tableLayout(columnNeeds(ds, cols, texts));
        const std::string size = std::to_string(layout.halfPoints);
        const std::string runProperties =
            layout.halfPoints == kFontHalfPoints
                ? std::string()
                : "<w:rPr><w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size + "\"/></w:rPr>";
        body += "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(sum(layout.widths)) +
                "\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/><w:tblBorders>";
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            body +=
                std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
        body += "</w:tblBorders></w:tblPr><w:tblGrid>";
        for (long w : layout.widths) body += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
        body += "</w:tblGrid>\n";
        for (size_t r = 0; r < texts.size(); ++r) {
            // No row parts at a page's end; the heading row heads every page the table runs onto.
            body += r == 0 ? "<w:tr><w:trPr><w:cantSplit/><w:tblHeader/></w:trPr>"
                           : "<w:tr><w:trPr><w:cantSplit/></w:trPr>";
            for (size_t c = 0; c < texts[r].size(); ++c) {
                body += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(layout.widths[c]) +
                        "\" w:type=\"dxa\"/></w:tcPr><w:p><w:r>" + runProperties;
                appendRunText(body, texts[r][c]);
                body += "</w:r></w:p></w:tc>";
            }
            body += "</w:tr>\n";
        }
        body += "</w:tbl>";
    }
    const long width = layout.across ? kPageLong : kPageShort,
               height = layout.across ? kPageShort : kPageLong;
    const std::string margin = std::to_string(kMargin);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>\n" +
           body + "<w:p/><w:sectPr><w:pgSz w:w=\"" + std::to_string(width) + "\" w:h=\"" +
           std::to_string(height) + "\"" + (layout.across ? " w:orient=\"landscape\"" : "") +
           "/><w:pgMar w:top=\"" + margin + "\" w:right=\"" + margin + "\" w:bottom=\"" + margin +
           "\" w:left=\"" + margin + "\" w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/></w:sectPr>" +
           "</w:body></w:document>\n";
}

int writeWordDocument(const DataStore& ds, std::string_view path, std::string* error) {
    std::string archive;
    if (!zipArchive({{"[Content_Types].xml", kContentTypes},
                     {"_rels/.rels", kPackageRels},
                     {"word/document.xml", wordDocument(ds)},
                     {"word/_rels/document.xml.rels", kDocumentRels},
                     {"word/styles.xml", kStyles}},
                    archive)) {
        if (error) *error = "the document is too large";
        return -1;
    }
    // A document of office data: a new file is its user's alone.
    bool written = false;
    if (preparePrivateFile(std::string(path))) {
        std::ofstream f{std::filesystem::path(std::u8string(path.begin(), path.end())),
                        std::ios::binary | std::ios::trunc};
        if (f) f.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        if (f) f.close();
        written = static_cast<bool>(f);
    }
    if (!written) {
        if (error) *error = "cannot write " + std::string(path);
        return -1;
    }
    return 1;
}

bool openWithDesktop(std::string_view path) {
    const QString file = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    return openUrl(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toStdString());
}

bool openWithDesktopOrTell(std::string_view path) {
    if (openWithDesktop(path)) return true;
    // The document stays where it was written, for the user to open by hand.
    MessageBox("信息提示", "没有找到可以打开此文件的程序。\n文件已保存在：" + std::string(path),
               MsgIcon::Exclamation);
    return false;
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
    // Made private here, whatever the umask: the writer keeps the mode of the file it finds.
    if (file.open() && makePrivateFile(file.handle())) {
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
    return openWithDesktopOrTell(path) ? 1 : 0;
}

}  // namespace

int outputWord(const DataStore& ds, std::string* written) {
    return handOver(
        "docx", [&ds](const std::string& path) { return writeWordDocument(ds, path); }, written);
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
