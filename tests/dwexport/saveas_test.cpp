// Save-as of a small model in every format: the exact text of the text formats, the report file and the tab
// text read back into a model, the spreadsheet opened as the zip archive it is, and the failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "dwexport/docexport.h"
#include "dwexport/saveas.h"
#include "text/text.h"
#include "unzip.h"
#include "window/busy.h"
#include "window/dialogs.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using vt::dw::DataStore;
using vt::dw::SaveAsType;

// Seven columns of every kind; "qty" has no header text, the others do.
const char* const kSyntax = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=76 )
detail(height=68 )
table(column=(type=char(10) updatewhereclause=yes name=code dbname="code" )
 column=(type=decimal(2) updatewhereclause=yes name=amount dbname="amount" )
 column=(type=long updatewhereclause=yes name=qty dbname="qty" )
 column=(type=number updatewhereclause=yes name=rate dbname="rate" )
 column=(type=date updatewhereclause=yes name=day dbname="day" )
 column=(type=datetime updatewhereclause=yes name=at dbname="at" )
 column=(type=char(40) updatewhereclause=yes name=note dbname="note" ) )
text(band=header text="编码" x="0" y="0" height="60" width="100" name=code_t )
text(band=header text="金额" x="100" y="0" height="60" width="100" name=amount_t )
text(band=header text="费率" x="200" y="0" height="60" width="100" name=rate_t )
text(band=header text="日期" x="300" y="0" height="60" width="100" name=day_t )
text(band=header text="时间" x="400" y="0" height="60" width="100" name=at_t )
text(band=header text="备注,说明" x="500" y="0" height="60" width="100" name=note_t )
column(band=detail id=1 x="0" y="0" height="60" width="100" name=code )
column(band=detail id=2 x="100" y="0" height="60" width="100" format="#,##0.00" name=amount )
column(band=detail id=3 x="200" y="0" height="60" width="100" name=qty )
column(band=detail id=4 x="300" y="0" height="60" width="100" name=rate )
column(band=detail id=5 x="400" y="0" height="60" width="100" name=day )
column(band=detail id=6 x="500" y="0" height="60" width="100" name=at )
column(band=detail id=7 x="600" y="0" height="60" width="100" name=note )
htmltable(border="1" cellpadding="0" cellspacing="0" generatecss="no" nowrap="yes")
)dw";

vt::Date day(int y, int m, int d) {
    return *vt::Date::make(y, m, d);
}

vt::DateTime at(int y, int mo, int d, int h, int mi, int s, int us = 0) {
    return vt::DateTime(day(y, mo, d), *vt::Time::make(h, mi, s, us));
}

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class SaveAsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vt_dwexport_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        std::string error;
        ASSERT_EQ(ds.create(kSyntax, &error), 1) << error;
        // Inserted out of order, with a row the filter keeps out: saves write what the list shows.
        addRow("B02", vt::Decimal::parse("-0.05"), vt::Value::null(vt::Type::Long), 2.5,
               vt::Value::null(vt::Type::Date), at(2024, 2, 29, 23, 59, 59, 250000), "a,b \"q\"");
        addRow("Z99", vt::Decimal::parse("1"), 1, 1.0, day(2024, 1, 1), at(2024, 1, 1, 0, 0, 0), "hidden");
        addRow("A01", vt::Decimal::parse("12.50"), 3, 0.125, day(2024, 1, 5), at(2024, 1, 5, 8, 30, 0),
               "普通");
        addRow("C03", vt::Decimal::parse("1000000"), 7, 1e-7, day(1899, 12, 31),
               vt::Value::null(vt::Type::DateTime), vt::Value::null(vt::Type::String));
        ASSERT_EQ(ds.setFilter("code <> 'Z99'"), 1);
        ASSERT_EQ(ds.filter(), 1);
        ASSERT_EQ(ds.setSort("code A"), 1);
        ASSERT_EQ(ds.sort(), 1);
        ASSERT_EQ(ds.rowCount(), 3);
    }

    void TearDown() override { fs::remove_all(dir); }

    void addRow(vt::Value code, std::optional<vt::Decimal> amount, vt::Value qty, vt::Value rate, vt::Value d,
                vt::Value t, vt::Value note) {
        long r = ds.insertRow(0);
        const vt::Value values[] = {code, *amount, qty, rate, d, t, note};
        for (int c = 0; c < 7; ++c) {
            if (!values[c].isNull()) {
                ASSERT_EQ(ds.setItem(r, c + 1, values[c]), 1) << ds.lastError();
            }
        }
    }

    // The rows of two models hold the same values (`textNullIsEmpty`: a null text may read back as "").
    static void expectSameRows(const DataStore& a, const DataStore& b, bool textNullIsEmpty) {
        ASSERT_EQ(a.rowCount(), b.rowCount());
        for (long r = 1; r <= a.rowCount(); ++r) {
            for (int c = 1; c <= 7; ++c) {
                const vt::Value x = a.getItem(r, c), y = b.getItem(r, c);
                SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
                if (textNullIsEmpty && (c == 1 || c == 7) && (x.isNull() || y.isNull())) {
                    EXPECT_EQ(x.toString(), y.toString());
                    continue;
                }
                EXPECT_EQ(x.isNull(), y.isNull());
                EXPECT_TRUE(x == y) << x.toString() << " vs " << y.toString();
            }
        }
    }

    fs::path dir;
    DataStore ds;
};

// ---- tab text and CSV: the exact bytes ----

struct TextCase {
    const char* name;
    SaveAsType type;
    bool heading;
    const char* expected;  // UTF-8; the file holds it in GBK
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFormatTest : public SaveAsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextFormatTest, WritesTheShownRowsAsData) {
    const fs::path p = dir / "out.txt";
    std::string error;
    ASSERT_EQ(vt::dw::saveAs(ds, p.string(), GetParam().type, GetParam().heading, &error), 1) << error;
    EXPECT_EQ(readFile(p), vt::toGbk(GetParam().expected));
}

const TextCase kTextCases[] = {
    {"TextWithHeadings", SaveAsType::Text, true,
     "编码\t金额\tqty\t费率\t日期\t时间\t备注,说明\r\n"
     "A01\t12.50\t3\t0.125\t2024-01-05\t2024-01-05 08:30:00\t普通\r\n"
     "B02\t-0.05\t\t2.5\t\t2024-02-29 23:59:59.250000\ta,b \"q\"\r\n"
     "C03\t1000000.00\t7\t0.0000001\t1899-12-31\t\t\r\n"},
    {"TextWithoutHeadings", SaveAsType::Text, false,
     "A01\t12.50\t3\t0.125\t2024-01-05\t2024-01-05 08:30:00\t普通\r\n"
     "B02\t-0.05\t\t2.5\t\t2024-02-29 23:59:59.250000\ta,b \"q\"\r\n"
     "C03\t1000000.00\t7\t0.0000001\t1899-12-31\t\t\r\n"},
    {"CsvQuotesOnlyWhereNeeded", SaveAsType::CSV, true,
     "编码,金额,qty,费率,日期,时间,\"备注,说明\"\r\n"
     "A01,12.50,3,0.125,2024-01-05,2024-01-05 08:30:00,普通\r\n"
     "B02,-0.05,,2.5,,2024-02-29 23:59:59.250000,\"a,b \"\"q\"\"\"\r\n"
     "C03,1000000.00,7,0.0000001,1899-12-31,,\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextFormatTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveAsTest, TabTextReadsBackThroughImportFile) {
    // Tabs and line breaks inside a value (and a heading) come out as blanks, so no row falls apart.
    ASSERT_EQ(ds.setItem(1, "note", vt::Value("一\t二\r\n三\n四")), 1);
    ASSERT_EQ(ds.modify("code_t.text='编~t码'"), "");
    for (bool heading : {false, true}) {
        SCOPED_TRACE(heading ? "with headings" : "without headings");
        const fs::path p = dir / "rows.txt";
        ASSERT_EQ(vt::dw::saveAs(ds, p.string(), SaveAsType::Text, heading), 1);
        const std::string head = vt::toGbk(heading ? "编 码\t金额\t" : "A01\t");
        EXPECT_EQ(readFile(p).substr(0, head.size()), head);
        DataStore back;
        ASSERT_EQ(back.create(kSyntax), 1);
        ASSERT_EQ(back.importFile(p.string(), heading ? 2 : 1), 3) << back.lastError();
        EXPECT_EQ(back.getItem(1, "note").toString(), "一 二  三 四");
        DataStore expected;
        ASSERT_EQ(expected.create(kSyntax), 1);
        ds.rowsCopy(1, 3, vt::dw::Buffer::Primary, expected, 1, vt::dw::Buffer::Primary);
        ASSERT_EQ(expected.setItem(1, "note", vt::Value("一 二  三 四")), 1);
        expectSameRows(expected, back, true);
    }
}

// ---- HTML ----

TEST_F(SaveAsTest, HtmlTableFollowsTheHtmlTableClauseAndEscapes) {
    ASSERT_EQ(ds.setItem(1, "note", vt::Value("<b>&</b>")), 1);
    EXPECT_EQ(
        vt::dw::htmlTable(ds),
        "<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\">\r\n"
        "<tr><th nowrap>编码</th><th nowrap>金额</th><th nowrap>qty</th><th nowrap>费率</th>"
        "<th nowrap>日期</th><th nowrap>时间</th><th nowrap>备注,说明</th></tr>\r\n"
        "<tr><td nowrap>A01</td><td nowrap>12.50</td><td nowrap>3</td><td nowrap>0.125</td>"
        "<td nowrap>2024-01-05</td><td nowrap>2024-01-05 08:30:00</td><td "
        "nowrap>&lt;b&gt;&amp;&lt;/b&gt;</td>"
        "</tr>\r\n"
        "<tr><td nowrap>B02</td><td nowrap>-0.05</td><td nowrap></td><td nowrap>2.5</td><td nowrap></td>"
        "<td nowrap>2024-02-29 23:59:59.250000</td><td nowrap>a,b &quot;q&quot;</td></tr>\r\n"
        "<tr><td nowrap>C03</td><td nowrap>1000000.00</td><td nowrap>7</td><td nowrap>0.0000001</td>"
        "<td nowrap>1899-12-31</td><td nowrap></td><td nowrap></td></tr>\r\n"
        "</table>");
    EXPECT_EQ(vt::dw::htmlTable(DataStore()), "");
}

TEST_F(SaveAsTest, HtmlPageDeclaresItsCharsetAndHoldsTheTable) {
    const fs::path p = dir / "page.htm";
    ASSERT_EQ(vt::dw::saveAs(ds, p.string(), SaveAsType::HTMLTable, false), 1);
    const std::string page = readFile(p);
    EXPECT_EQ(page.rfind("<html>", 0), 0u);
    EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
    EXPECT_NE(page.find(vt::dw::htmlTable(ds, false)), std::string::npos);
    EXPECT_EQ(page.find("<th"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
}

// ---- the report file ----

TEST_F(SaveAsTest, ReportFileLoadsBackDefinitionAndRows) {
    ASSERT_EQ(ds.setItem(3, "note", vt::Value("tab\there\nline \\ end\r")), 1);
    ASSERT_EQ(ds.modify("code_t.text='编号'"), "");
    const fs::path p = dir / "error.psr";
    std::string error;
    ASSERT_EQ(vt::dw::saveAs(ds, p.string(), SaveAsType::PSReport, false, &error), 1) << error;

    DataStore back;
    ASSERT_EQ(vt::dw::loadReport(back, p.string(), &error), 1) << error;
    EXPECT_EQ(back.describe("code_t.text"), "编号");
    EXPECT_TRUE(back.definition() == ds.definition());
    expectSameRows(ds, back, false);
    EXPECT_EQ(back.modifiedCount(), 0);
    EXPECT_EQ(back.getItemStatus(1, 0), vt::dw::RowStatus::NotModified);
}

TEST_F(SaveAsTest, BrokenReportFileLeavesTheModelAsItWas) {
    const fs::path good = dir / "good.psr";
    ASSERT_EQ(vt::dw::saveReport(ds, good.string()), 1);
    const std::string text = readFile(good);
    const size_t lastRow = text.rfind('\n', text.size() - 2);
    const struct {
        const char* name;
        std::string content;
    } broken[] = {
        {"not a report", "release 6; datawindow()"},
        {"a row missing", text.substr(0, lastRow + 1)},
        {"text in a number column", std::string(text).replace(text.find("12.50"), 5, "12,5x")},
        {"a field too many", text.substr(0, text.size() - 1) + "\textra\n"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        const fs::path p = dir / "broken.psr";
        std::ofstream(p, std::ios::binary) << b.content;
        DataStore target;
        ASSERT_EQ(target.create(kSyntax), 1);
        target.insertRow(0);
        std::string error;
        EXPECT_EQ(vt::dw::loadReport(target, p.string(), &error), -1);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(target.rowCount(), 1);
    }
    DataStore target;
    EXPECT_EQ(vt::dw::loadReport(target, (dir / "missing.psr").string()), -1);
}

// ---- the spreadsheet ----

TEST_F(SaveAsTest, SpreadsheetIsAnXlsxWorkbookWithTypedCells) {
    // The name the user typed ends in .xls: the workbook is written beside it as .xlsx.
    const fs::path typed = dir / "list.xls";
    std::string error;
    ASSERT_EQ(vt::dw::saveAs(ds, typed.string(), SaveAsType::Excel, true, &error), 1) << error;
    EXPECT_FALSE(fs::exists(typed));
    ASSERT_TRUE(fs::exists(dir / "list.xlsx"));

    const auto files = vt::test::unzip(readFile(dir / "list.xlsx"));
    for (const char* member : {"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                               "xl/sharedStrings.xml", "xl/styles.xml"})
        EXPECT_TRUE(files.count(member)) << member;
    const std::string& sheet = files.at("xl/worksheets/sheet1.xml");
    const std::string& strings = files.at("xl/sharedStrings.xml");
    // A heading row and three rows; the hidden row is not there.
    EXPECT_NE(sheet.find("<row r=\"4\""), std::string::npos);
    EXPECT_EQ(sheet.find("<row r=\"5\""), std::string::npos);
    for (const char* s : {"编码", "qty", "备注,说明", "A01", "a,b \"q\"", "普通", "1899-12-31"})
        EXPECT_NE(strings.find(s), std::string::npos) << s;
    EXPECT_EQ(strings.find("hidden"), std::string::npos);
    // Numbers and dates are numbers (2024-01-05 is day 45296); amounts show their two places.
    for (const char* v : {"<v>12.5</v>", "<v>-0.05</v>", "<v>1000000</v>", "<v>45296</v>", "<v>3</v>"})
        EXPECT_NE(sheet.find(v), std::string::npos) << v;
    EXPECT_NE(files.at("xl/styles.xml").find("formatCode=\"0.00\""), std::string::npos);
}

// A save shows, once it lasts, the program's progress window, and takes it away when it is done.
TEST_F(SaveAsTest, LongSavesShowTheProgressWindow) {
    std::vector<std::string> shown;
    vt::setBusyWindow({[&](const std::string& text) { shown.push_back("open " + text); },
                       [&] { shown.push_back("close"); },
                       {}});
    vt::setBusyDelay(0);
    for (SaveAsType type : {SaveAsType::Excel, SaveAsType::CSV}) {
        ASSERT_EQ(vt::dw::saveAs(ds, (dir / "busy.out").string(), type, true), 1);
    }
    vt::setBusyDelay(400);
    vt::setBusyWindow({});
    EXPECT_EQ(shown, (std::vector<std::string>{"open 正在保存数据,请稍候...", "close",
                                               "open 正在保存数据,请稍候...", "close"}));
}

// Every export holds office data (a register holds owners' names, phones and ID numbers): under the usual
// umask a new file is its user's alone, whatever its format; a file that is there keeps its mode.
TEST_F(SaveAsTest, ANewExportIsItsUsersAloneAndAnExistingOneKeepsItsMode) {
    struct Case {
        const char* file;
        std::function<int(const std::string&)> write;
    };
    const Case cases[] = {
        {"rows.txt", [&](const std::string& p) { return vt::dw::saveAs(ds, p, SaveAsType::Text, true); }},
        {"rows.csv", [&](const std::string& p) { return vt::dw::saveAs(ds, p, SaveAsType::CSV, true); }},
        {"rows.htm",
         [&](const std::string& p) { return vt::dw::saveAs(ds, p, SaveAsType::HTMLTable, true); }},
        {"登记册.xlsx", [&](const std::string& p) { return vt::dw::saveAs(ds, p, SaveAsType::Excel, true); }},
        {"rows.psr",
         [&](const std::string& p) { return vt::dw::saveAs(ds, p, SaveAsType::PSReport, false); }},
        {"rows.docx", [&](const std::string& p) { return vt::dw::writeWordDocument(ds, p); }},
    };
    const mode_t umask = ::umask(022);
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write;
    const fs::perms shared = mine | fs::perms::group_read | fs::perms::others_read;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path p = dir / c.file;
        ASSERT_EQ(c.write(p.string()), 1);
        EXPECT_EQ(mode(p), mine);
        fs::permissions(p, shared);
        ASSERT_EQ(c.write(p.string()), 1);
        EXPECT_EQ(mode(p), shared) << "the user's own choice stays";
        EXPECT_GT(fs::file_size(p), 0u);
    }
    ::umask(umask);
}

TEST_F(SaveAsTest, SpreadsheetWithoutHeadingsStartsWithTheFirstRow) {
    const fs::path p = dir / "bare.xlsx";
    ASSERT_EQ(vt::dw::saveAs(ds, p.string(), SaveAsType::Excel, false), 1);
    const auto files = vt::test::unzip(readFile(p));
    EXPECT_EQ(files.at("xl/sharedStrings.xml").find("编码"), std::string::npos);
    EXPECT_EQ(files.at("xl/worksheets/sheet1.xml").find("<row r=\"4\""), std::string::npos);
}

// The <col> widths of a worksheet by column number, and the style index of each cell by reference ("G2").
std::map<int, double> columnWidths(const std::string& sheet) {
    std::map<int, double> out;
    for (size_t at = sheet.find("<col "); at != std::string::npos; at = sheet.find("<col ", at + 1)) {
        const int first = std::stoi(sheet.substr(sheet.find("min=\"", at) + 5));
        const int last = std::stoi(sheet.substr(sheet.find("max=\"", at) + 5));
        const double width = std::stod(sheet.substr(sheet.find("width=\"", at) + 7));
        for (int c = first; c <= last; ++c) out[c] = width;
    }
    return out;
}

std::string cellStyle(const std::string& sheet, const std::string& ref) {
    const size_t at = sheet.find("<c r=\"" + ref + "\"");
    if (at == std::string::npos) return "no cell";
    const size_t end = sheet.find('>', at);
    const size_t s = sheet.find(" s=\"", at);
    if (s == std::string::npos || s > end) return "";
    return sheet.substr(s + 4, sheet.find('"', s + 4) - s - 4);
}

TEST_F(SaveAsTest, SpreadsheetColumnsFitTheirDataAndLongTextsWrap) {
    // The code column is wider in the data window than its values; the note holds two lines and, in a
    // second row, a text longer than any sane column.
    ASSERT_EQ(ds.modify("code.width=400"), "");
    ASSERT_EQ(ds.setItem(1, "note", vt::Value("第一行\n第二行")), 1);
    ASSERT_EQ(ds.setItem(2, "note", vt::Value(std::string(300, 'x'))), 1);
    const fs::path p = dir / "wide.xlsx";
    ASSERT_EQ(vt::dw::saveAs(ds, p.string(), SaveAsType::Excel, true), 1);
    const auto files = vt::test::unzip(readFile(p));
    const std::string& sheet = files.at("xl/worksheets/sheet1.xml");
    const std::map<int, double> w = columnWidths(sheet);
    ASSERT_EQ(w.size(), 7u) << sheet;
    // 400 units are 88 pixels: 11.9 characters of the default font.
    EXPECT_NEAR(w.at(1), 11.9, 1);
    // An amount, a date and a date-time shown whole: 1000000.00, 2024-01-05, 2024-02-29 23:59:59.
    EXPECT_GE(w.at(2), 11);
    EXPECT_GE(w.at(5), 11);
    EXPECT_GE(w.at(6), 20);
    EXPECT_LE(w.at(7), 80);
    // The two-line note and the long one wrap, in the note column only; a one-line text does not.
    const std::string wrap = cellStyle(sheet, "G2");
    ASSERT_FALSE(wrap.empty());
    EXPECT_EQ(cellStyle(sheet, "G3"), wrap);
    EXPECT_EQ(cellStyle(sheet, "A2"), "");
    EXPECT_NE(cellStyle(sheet, "G1"), wrap) << "the heading is bold, not wrapped";
    // Rows with wrapped text are as high as their lines (15 points each): 2 and 5 lines, then one.
    auto rowHeight = [&](int r) {
        const size_t at = sheet.find("<row r=\"" + std::to_string(r) + "\"");
        const size_t ht = sheet.find(" ht=\"", at);
        return ht < sheet.find('>', at) ? std::stod(sheet.substr(ht + 5)) : 0.0;
    };
    EXPECT_EQ(rowHeight(2), 30);
    EXPECT_GE(rowHeight(3), 75);
    EXPECT_EQ(rowHeight(4), 0);
    const std::string& styles = files.at("xl/styles.xml");
    const size_t xfs = styles.find("<cellXfs");
    size_t xf = styles.find("<xf ", xfs);
    for (int i = std::stoi(wrap); i > 0; --i) xf = styles.find("<xf ", xf + 1);
    EXPECT_NE(styles.substr(xf, styles.find("</xf>", xf) - xf).find("wrapText=\"1\""), std::string::npos)
        << styles;
}

struct PathCase {
    const char* name;
    const char* path;
    const char* written;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class SpreadsheetPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SpreadsheetPathTest, XlsBecomesXlsx) {
    EXPECT_EQ(vt::dw::spreadsheetPath(GetParam().path), GetParam().written);
}

const PathCase kPaths[] = {
    {"Xls", "d:\\out\\车辆.xls", "d:\\out\\车辆.xlsx"},
    {"UpperCase", "LIST.XLS", "LIST.XLSX"},
    {"AlreadyXlsx", "list.xlsx", "list.xlsx"},
    {"OtherExtension", "list.txt", "list.txt"},
    {"NoDot", "listxls", "listxls"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpreadsheetPathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- failures and the dialog ----

TEST_F(SaveAsTest, EveryFormatFailsIntoAMissingFolder) {
    for (SaveAsType t : {SaveAsType::Text, SaveAsType::CSV, SaveAsType::HTMLTable, SaveAsType::Excel,
                         SaveAsType::PSReport}) {
        SCOPED_TRACE(int(t));
        std::string error;
        EXPECT_EQ(vt::dw::saveAs(ds, (dir / "no" / "such.xlsx").string(), t, true, &error), -1);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(vt::dw::saveAs(ds, "", SaveAsType::Text), -1);
}

TEST_F(SaveAsTest, DialogChoosesTheFormatByExtension) {
    vt::ScriptedDialogService& dialogs = vt::test::scriptDialogs();

    const fs::path csv = dir / "chosen.csv";
    dialogs.answerFileSave(csv.string());
    EXPECT_EQ(vt::dw::saveAsAsk(ds), 1);
    ASSERT_EQ(vt::dw::saveAs(ds, (dir / "direct.csv").string(), SaveAsType::CSV, true), 1);
    EXPECT_EQ(readFile(csv), readFile(dir / "direct.csv"));

    dialogs.answerFileSave((dir / "chosen.xls").string());
    EXPECT_EQ(vt::dw::saveAsAsk(ds), 1);
    EXPECT_TRUE(fs::exists(dir / "chosen.xlsx"));

    dialogs.answerFileSave("");  // cancelled
    EXPECT_EQ(vt::dw::saveAsAsk(ds), -1);
    dialogs.answerFileSave((dir / "chosen.doc").string());
    EXPECT_EQ(vt::dw::saveAsAsk(ds), -1);
    EXPECT_FALSE(fs::exists(dir / "chosen.doc"));
    ASSERT_EQ(dialogs.shown().size(), 4u);
    EXPECT_EQ(dialogs.shown().front().title, "另存为");
    EXPECT_TRUE(dialogs.shown().front().text.starts_with("文本文件 (*.txt),*.txt,"));
}

}  // namespace
