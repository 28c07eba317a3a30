// Printing of data windows: the page layout (bands, groups, page numbers, aggregates per page), page
// ranges, print jobs to PDF with copies, parity and skipped pages, line printing and raw bytes, the
// printer stand-in's settings, and the preview of the data-window control.
#include <QApplication>
#include <QFile>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "dwexport/saveas.h"
#include "dwrender/pagination.h"
#include "golden_page.h"
#include "pdf_text.h"
#include "platform/platform.h"
#include "print/print.h"
#include "test_faces.h"
#include "text_device.h"
#include "window/dialogs.h"
#include "window/graphics.h"
#include "window_fixture.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// The texts drawn on page n, top to bottom then left to right, joined by "|".
std::string pageText(const dw::Pagination& pages, long n) {
    return drawnText(2000, 4000, [&](QPainter& p) { pages.paintPage(p, n, QPoint(0, 0), 600); });
}

// ---------------------------------------------------------------------------------------------------------
// The report: pixel units; header 40, detail 20, group header and trailer 20, summary 30, footer 30.

std::string reportSyntax(bool groups, std::string extra = {}) {
    std::string s = R"x(release 6; datawindow(units=1 color=16777215 processing=0 )x" + extra + R"x()
header(height=40) detail(height=20) summary(height=30) footer(height=30)
table(column=(type=char(10) name=grp dbname="grp") column=(type=long name=amt dbname="amt"))
)x";
    if (groups) {
        s += R"x(group(level=1 header.height=20 trailer.height=20 by=("grp"))
column(band=header.1 id=1 name=grp_h x="0" y="0" width="100" height="20")
compute(band=trailer.1 name=c_gsum expression="'G=' + sum(amt for group 1)" x="0" y="0" width="200" height="20")
)x";
    }
    s += R"x(text(band=header name=t_title text="Fleet list" x="0" y="0" width="200" height="20")
column(band=detail id=1 name=grp x="0" y="0" width="100" height="20")
column(band=detail id=2 name=amt x="100" y="0" width="100" height="20")
compute(band=summary name=c_total expression="'T=' + sum(amt for all)" x="0" y="0" width="200" height="20")
compute(band=footer name=c_page expression="'Page ' + page() + ' of ' + pageCount() + ' P=' + sum(amt for page)" x="0" y="0" width="400" height="20")
)x";
    return s;
}

// Rows "grp" and amt = 1, 2, 3, ...
void fill(dw::DataStore& ds, const std::vector<std::string>& groups) {
    for (size_t i = 0; i < groups.size(); ++i) {
        const long r = ds.insertRow(0);
        ds.setItem(r, "grp", Value(groups[i]));
        ds.setItem(r, "amt", Value(int64_t(i + 1)));
    }
}

// A page as a compact text: H1 (group header), D<row>, T1 (trailer), S (summary).
std::string describePage(const dw::Page& p) {
    std::string out;
    for (const dw::PagedBand& b : p.bands) {
        if (!out.empty()) out += ' ';
        switch (b.band.kind) {
            case dw::BandKind::GroupHeader:
                out += "H" + std::to_string(b.band.level);
                break;
            case dw::BandKind::GroupTrailer:
                out += "T" + std::to_string(b.band.level);
                break;
            case dw::BandKind::Detail:
                out += "D" + std::to_string(b.band.row);
                break;
            case dw::BandKind::Summary:
                out += "S";
                break;
            default:
                out += "?";
                break;
        }
    }
    return out;
}

class TempFolder : public testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "vt_print_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        setApplicationFolder(dir_.string());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// ---------------------------------------------------------------------------------------------------------
// Pagination

struct PagingCase {
    std::string name;
    bool groups;
    std::vector<std::string> rows;
    int pageHeight;  // header 40 + footer 30 + body
    std::vector<std::string> pages;
};

class Paging : public testing::TestWithParam<PagingCase> {};

TEST_P(Paging, BandsFallOnPages) {
    const PagingCase& c = GetParam();
    dw::DataStore ds;
    ASSERT_EQ(ds.create(reportSyntax(c.groups)), 1);
    fill(ds, c.rows);
    dw::Renderer r(ds);
    dw::Pagination pages(r);
    pages.setPageHeight(c.pageHeight);
    std::vector<std::string> got;
    for (long n = 1; const dw::Page* p = pages.page(n); ++n) got.push_back(describePage(*p));
    EXPECT_EQ(got, c.pages);
    EXPECT_EQ(pages.count(), long(c.pages.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Print, Paging,
    testing::Values(
        PagingCase{"PlainRowsFillPages",
                   false,
                   {"a", "a", "a", "a", "a", "a", "a"},
                   170,
                   {"D1 D2 D3 D4 D5", "D6 D7 S"}},
        PagingCase{
            "SummaryThatDoesNotFitTakesANewPage", false, {"a", "a", "a", "a"}, 170, {"D1 D2 D3 D4", "S"}},
        PagingCase{"GroupHeadersAndTrailersTakeRoom",
                   true,
                   {"A", "A", "A", "B", "B", "B", "B", "C"},
                   170,
                   {"H1 D1 D2 D3 T1", "H1 D4 D5 D6 D7", "T1 H1 D8 T1", "S"}},
        PagingCase{"BandTallerThanAPageStandsAlone", false, {"a", "a"}, 85, {"D1", "D2", "S"}},
        PagingCase{"EmptyReportHasOnePage", false, {}, 170, {"S"}}),
    [](const testing::TestParamInfo<PagingCase>& i) { return i.param.name; });

TEST(Print, PageNumbersAndAggregatesPerPageGroupAndReport) {
    dw::DataStore ds;
    ASSERT_EQ(ds.create(reportSyntax(true)), 1);
    fill(ds, {"A", "A", "A", "B", "B", "B", "B", "C"});
    dw::Renderer r(ds);
    dw::Pagination pages(r);
    pages.setPageHeight(170);
    // The text layout of each page: title, rows, trailers with group sums, footer with the page's sum.
    EXPECT_EQ(pageText(pages, 1), "Fleet list|A|A|1|A|2|A|3|G=6|Page 1 of 4 P=6");
    EXPECT_EQ(pageText(pages, 2), "Fleet list|B|B|4|B|5|B|6|B|7|Page 2 of 4 P=22");
    EXPECT_EQ(pageText(pages, 3), "Fleet list|G=22|C|C|8|G=8|Page 3 of 4 P=8");
    // The summary alone on the last page still says the last page.
    EXPECT_EQ(pageText(pages, 4), "Fleet list|T=36|Page 4 of 4 P=8");
    // Outside painting, page() of a row is the page it prints on.
    EXPECT_EQ(pages.pageOfRow(4), 2);
    EXPECT_EQ(pages.pageOfRow(8), 3);
    EXPECT_EQ(pages.pageOfRow(9), 0);

    // Objects created at run time print where they stand.
    ASSERT_EQ(
        ds.modify(
            R"(create text(band=summary name=t_sign text="Signed" x="300" y="0" width="100" height="20"))"),
        "");
    EXPECT_EQ(pageText(pages, 4), "Fleet list|T=36|Signed|Page 4 of 4 P=8");
}

TEST(Print, FirstPageIsLaidOutWithoutTheRest) {
    dw::DataStore ds;
    ASSERT_EQ(ds.create(reportSyntax(false)), 1);
    fill(ds, std::vector<std::string>(1000, "a"));
    dw::Renderer r(ds);
    dw::Pagination pages(r);
    pages.setPageHeight(170);
    ASSERT_NE(pages.page(1), nullptr);
    EXPECT_EQ(pages.pagesLaidOut(), 1);
    EXPECT_EQ(pages.count(), 201);  // 200 full pages, the summary on its own
    // A change of the rows drops the layout: 995 rows fill 199 pages.
    for (int i = 0; i < 5; ++i) ds.deleteRow(1);
    EXPECT_EQ(pages.page(199)->lastRow, 995);
    EXPECT_EQ(pages.count(), 200);
}

// Long texts wrap inside their column, as far as its height allows.

// The lines of text drawn on a page: the texts drawn at one height joined, top to bottom.
std::vector<std::string> drawnLines(const dw::Pagination& pages, long n) {
    TextDevice dev(2000, 4000);
    {
        QPainter p(&dev);
        pages.paintPage(p, n, QPoint(0, 0), 600);
    }
    std::map<long, std::vector<TextItem>> rows;
    for (const TextItem& i : dev.engine.items) rows[std::lround(i.at.y())].push_back(i);
    std::vector<std::string> out;
    for (auto& [y, items] : rows) {
        std::stable_sort(items.begin(), items.end(),
                         [](const TextItem& a, const TextItem& b) { return a.at.x() < b.at.x(); });
        std::string line;
        for (const TextItem& i : items) line += i.text;
        out.push_back(line);
    }
    return out;
}

struct WrapCase {
    std::string name;
    std::string text;
    int lines;                       // the column's height, in lines of its font
    std::vector<std::string> drawn;  // what must be drawn, when known exactly
    int drawnLines;                  // how many lines are drawn
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class Wrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, LongTextWrapsInsideItsColumn) {
    const WrapCase& c = GetParam();
    const QFont font = makeFont("宋体", -9);
    TextDevice probe(10, 10);
    const QFontMetrics fm(font, &probe);
    constexpr int kWidth = 200;
    const int height = c.lines * fm.height();
    dw::DataStore ds;
    ASSERT_EQ(
        ds.create("release 6; datawindow(units=1 processing=0) detail(height=" + std::to_string(height + 10) +
                  ")\ntable(column=(type=char(400) name=note dbname=\"note\"))\n"
                  "column(band=detail id=1 name=note x=\"0\" y=\"0\" width=\"" +
                  std::to_string(kWidth + 2) + "\" height=\"" + std::to_string(height) + "\")\n"),
        1);
    ds.setItem(ds.insertRow(0), "note", Value(c.text));
    dw::Renderer r(ds);
    dw::Pagination pages(r);
    pages.setPageHeight(1000);
    const std::vector<std::string> lines = drawnLines(pages, 1);
    if (!c.drawn.empty()) {
        EXPECT_EQ(lines, c.drawn);
    }
    ASSERT_EQ(int(lines.size()), c.drawnLines) << testing::PrintToString(lines);
    // The lines are the text from its start, in order, each within the column; a Latin text breaks
    // between words only.
    const QString text = QString::fromStdString(c.text).replace('\n', ' ');
    qsizetype at = 0;
    for (const std::string& l : lines) {
        const QString line = QString::fromStdString(l).trimmed();
        while (at < text.size() && text[at] == ' ') ++at;
        EXPECT_EQ(text.mid(at, line.size()), line) << l;
        at += line.size();
        if (c.lines > 1) {
            EXPECT_LE(fm.horizontalAdvance(line), kWidth) << l;
        }
        if (text[0].unicode() < 0x80 && at < text.size()) {
            EXPECT_EQ(text[at], ' ') << l;
        }
    }
}

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Print, Wrapping,
    testing::Values(
        // A 235-character note in a column three lines high: three full lines, the rest cut.
        WrapCase{"ChineseBreaksBetweenAnyCharacters", repeated("车辆挂靠费用说明", 29) + "备注完", 3, {}, 3},
        WrapCase{"LatinBreaksBetweenWords", repeated("fee ledger entry ", 14), 3, {}, 3},
        WrapCase{"ShortTextStaysOnOneLine", "短备注", 3, {"短备注"}, 1},
        WrapCase{"LineBreaksStartNewLines", "两行\n第二行", 3, {"两行", "第二行"}, 2},
        WrapCase{"OneLineColumnShowsOneLine", repeated("车辆挂靠费用说明", 29), 1, {}, 1}),
    [](const testing::TestParamInfo<WrapCase>& i) { return i.param.name; });

// ---------------------------------------------------------------------------------------------------------
// Page ranges

struct RangeCase {
    std::string name;
    std::string text;
    int include;
    std::vector<long> pages;  // of 1..8; empty with bad = true: refused
    bool bad = false;
};

class Ranges : public testing::TestWithParam<RangeCase> {};

TEST_P(Ranges, ChoosePages) {
    const RangeCase& c = GetParam();
    std::string error;
    const auto ranges = print::parsePageRange(c.text, &error);
    if (c.bad) {
        EXPECT_FALSE(ranges) << c.text;
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(ranges) << error;
    EXPECT_EQ(print::selectPages(*ranges, c.include, 8), c.pages);
}

INSTANTIATE_TEST_SUITE_P(Print, Ranges,
                         testing::Values(RangeCase{"EmptyIsAll", "", 0, {1, 2, 3, 4, 5, 6, 7, 8}},
                                         RangeCase{"ZeroIsAll", "0", 0, {1, 2, 3, 4, 5, 6, 7, 8}},
                                         RangeCase{"ListAndRange", "1,3,5-7", 0, {1, 3, 5, 6, 7}},
                                         RangeCase{"BlanksAndOverlap", " 2 - 4 , 3 ", 0, {2, 3, 4}},
                                         RangeCase{"PastTheEndIsDropped", "7-12", 0, {7, 8}},
                                         RangeCase{"EvenPages", "", 1, {2, 4, 6, 8}},
                                         RangeCase{"OddPagesOfARange", "2-6", 2, {3, 5}},
                                         RangeCase{"FullWidthDashRefused", "1－3", 0, {}, true},
                                         RangeCase{"LetterRefused", "1,a", 0, {}, true},
                                         RangeCase{"EmptyItemRefused", "1,,3", 0, {}, true},
                                         RangeCase{"BackwardsRefused", "5-3", 0, {}, true},
                                         RangeCase{"PageZeroInAListRefused", "0,2", 0, {}, true},
                                         RangeCase{"OpenRangeRefused", "3-", 0, {}, true}),
                         [](const testing::TestParamInfo<RangeCase>& i) { return i.param.name; });

// ---------------------------------------------------------------------------------------------------------
// Printing to PDF

// Pages of a PDF file: its page objects.
int pdfPages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    int n = 0;
    for (size_t at = s.find("/Type /Page"); at != std::string::npos; at = s.find("/Type /Page", at + 1)) {
        if (s.compare(at, 12, "/Type /Pages") != 0) ++n;
    }
    return n;
}

class PrintToPdf : public TempFolder {
  protected:
    // 8 rows in groups A(3) B(4) C(1) on small pages: 4 pages at zoom 100 (see the pagination cases).
    void SetUp() override {
        TempFolder::SetUp();
        // A5 paper is 793.7 px high: with top/bottom margins of 311 and 312 px the page holds 170 px.
        ASSERT_EQ(ds_.create(
                      reportSyntax(true, "print.paper.size=11 print.margin.top=311 print.margin.bottom=312")),
                  1);
        fill(ds_, {"A", "A", "A", "B", "B", "B", "B", "C"});
        file_ = (dir_ / "out.pdf").string();
        ASSERT_EQ(ds_.modify("DataWindow.Print.Filename='" + file_ + "'"), "");
    }
    dw::DataStore ds_;
    std::string file_;
};

struct JobCase {
    std::string name;
    std::string modify;
    int pdfPages;
    std::vector<std::string> printed;  // "page/copy" as printpage saw them
};

class PrintJobs : public PrintToPdf, public testing::WithParamInterface<JobCase> {};

TEST_P(PrintJobs, PagesCopiesAndParity) {
    const JobCase& c = GetParam();
    if (!c.modify.empty()) {
        ASSERT_EQ(ds_.modify(c.modify), "");
    }
    std::vector<std::string> seen;
    long ended = -1;
    print::PrintEvents ev;
    ev.printPage = [&](long page, long copy) {
        seen.push_back(std::to_string(page) + "/" + std::to_string(copy));
        return 0L;
    };
    ev.printEnd = [&](long n) { ended = n; };
    std::string error;
    ASSERT_EQ(print::printDataStore(ds_, ev, &error), 1) << error;
    EXPECT_EQ(pdfPages(file_), c.pdfPages);
    EXPECT_EQ(seen, c.printed);
    EXPECT_EQ(ended, c.pdfPages);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintJobs,
    testing::Values(
        JobCase{"AllPages", "", 4, {"1/1", "2/1", "3/1", "4/1"}},
        JobCase{"RangeZeroIsAll", "DataWindow.Print.Page.Range='0'", 4, {"1/1", "2/1", "3/1", "4/1"}},
        JobCase{"Range", "DataWindow.Print.Page.Range='1,3-4'", 3, {"1/1", "3/1", "4/1"}},
        JobCase{"EvenPages", "DataWindow.Print.Page.RangeInclude=1", 2, {"2/1", "4/1"}},
        JobCase{"CopiesCollated",
                "DataWindow.Print.Copies=2 DataWindow.Print.Page.Range='1-2'",
                4,
                {"1/1", "2/1", "1/2", "2/2"}},
        JobCase{"CopiesUncollated",
                "DataWindow.Print.Copies=2 DataWindow.Print.Collate=no DataWindow.Print.Page.Range='1-2'",
                4,
                {"1/1", "1/2", "2/1", "2/2"}},
        // Double zoom: a page holds 85 layout pixels, 15 after the header and footer, so each
        // of the 14 body bands and the summary stands on a page of its own.
        JobCase{"ZoomDoublesTheBands",
                "DataWindow.Zoom=200",
                15,
                {"1/1", "2/1", "3/1", "4/1", "5/1", "6/1", "7/1", "8/1", "9/1", "10/1", "11/1", "12/1",
                 "13/1", "14/1", "15/1"}},
        // Scale wins over zoom (the two are never multiplied).
        JobCase{"ScaleOverridesZoom",
                "DataWindow.Zoom=200 DataWindow.Print.Scale=100",
                4,
                {"1/1", "2/1", "3/1", "4/1"}}),
    [](const testing::TestParamInfo<JobCase>& i) { return i.param.name; });

TEST_F(PrintToPdf, PrintpageReturningOneSkipsThePage) {
    print::PrintEvents ev;
    ev.printPage = [](long page, long) { return page == 2 ? 1L : 0L; };
    long ended = 0;
    ev.printEnd = [&](long n) { ended = n; };
    ASSERT_EQ(print::printDataStore(ds_, ev), 1);
    EXPECT_EQ(pdfPages(file_), 3);
    EXPECT_EQ(ended, 3);
    const std::string text = pdfText(file_);
    if (text.empty()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_NE(text.find("Page 1 of 4"), std::string::npos);
    EXPECT_EQ(text.find("Page 2 of 4"), std::string::npos);
    EXPECT_NE(text.find("Page 3 of 4"), std::string::npos);
    EXPECT_NE(text.find("T=36"), std::string::npos);
}

TEST_F(PrintToPdf, BadRangeOrUnwritableFileFailsWithoutOutput) {
    ASSERT_EQ(ds_.modify("DataWindow.Print.Page.Range='1,x'"), "");
    std::string error;
    EXPECT_EQ(print::printDataStore(ds_, {}, &error), -1);
    EXPECT_NE(error.find("position 3"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(file_));

    ASSERT_EQ(ds_.modify("DataWindow.Print.Page.Range='' DataWindow.Print.Filename='" +
                         (dir_ / "no/such/x.pdf").string() + "'"),
              "");
    EXPECT_EQ(print::printDataStore(ds_, {}, &error), -1);
}

// A print that cannot be written whole (here the disk takes no more than 3000 bytes of a file) leaves
// neither a damaged file under its name nor its temporary file beside it; an earlier file of that name
// stays as it was, and the clerk is told.
TEST_F(PrintToPdf, AFailedPrintLeavesNoDamagedFile) {
    std::ofstream(file_) << "earlier print";
    std::vector<std::string> told;
    print::setPrintFailedNotice([&](const std::string& path) { told.push_back(path); });
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 3000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const int rc = print::printDataStore(ds_, {}, &error);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    print::setPrintFailedNotice(nullptr);
    EXPECT_EQ(rc, -1);
    std::ifstream in(file_);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier print");
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(told, std::vector<std::string>{file_});
}

// A print makes its file its user's alone; printed over a file that is there, it keeps that file's mode
// (the file written beside it takes the name).
TEST_F(PrintToPdf, APrintKeepsTheModeOfItsFile) {
    const struct {
        int mode;  // of the file there; 0: none
        int expected;
    } cases[] = {{0, 0600}, {0644, 0644}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::remove(file_);
        if (c.mode != 0) {
            std::ofstream(file_) << "earlier print";
            fs::permissions(file_, fs::perms(c.mode));
        }
        ASSERT_EQ(print::printDataStore(ds_), 1);
        EXPECT_EQ(int(fs::status(file_).permissions()), c.expected);
        EXPECT_EQ(pdfPages(file_), 4);
    }
}

TEST_F(PrintToPdf, LandscapeAndPaperSizeShapeThePage) {
    // Margins of 100 px: upright A5 holds the whole report (523 px of body); landscape A5 (559 px high)
    // leaves 289 px, less than the 310 px of bands, so the summary goes to a second page.
    ASSERT_EQ(ds_.modify("DataWindow.Print.Margin.Top=100 DataWindow.Print.Margin.Bottom=100"), "");
    ASSERT_EQ(print::printDataStore(ds_), 1);
    EXPECT_EQ(pdfPages(file_), 1);
    ASSERT_EQ(ds_.modify("DataWindow.Print.Orientation=1"), "");
    ASSERT_EQ(print::printDataStore(ds_), 1);
    EXPECT_EQ(pdfPages(file_), 2);
    const print::PageSetup s = print::pageSetup(ds_, print::kPdfPrinter);
    EXPECT_TRUE(s.landscape);
    EXPECT_NEAR(s.paperMm.width(), 210, 0.01);
    EXPECT_NEAR(s.paperMm.height(), 148, 0.01);
    // Orientation 2 turns a landscape paper upright.
    ASSERT_EQ(ds_.modify("DataWindow.Print.Orientation=2 DataWindow.Print.Paper.Size=4"), "");
    const print::PageSetup p = print::pageSetup(ds_, print::kPdfPrinter);
    EXPECT_LT(p.paperMm.width(), p.paperMm.height());
}

TEST_F(TempFolder, ChineseReceiptPrintsInItsFacesOrTheirFallbacks) {
    dw::DataStore ds;
    const std::string syntax = R"x(release 6; datawindow(units=1 processing=0 print.paper.size=11)
header(height=60) detail(height=24) summary(height=0) footer(height=0)
table(column=(type=char(40) name=mc dbname="mc") column=(type=decimal(2) name=je dbname="je"))
text(band=header name=t_1 text="收款收据" x="0" y="0" width="300" height="40" font.face="黑体" font.height="-16" font.weight="700")
column(band=detail id=1 name=mc x="0" y="0" width="300" height="24" font.face="宋体")
column(band=detail id=2 name=je x="300" y="0" width="150" height="24" format="###,###.00" font.face="楷体_GB2312")
)x";
    ASSERT_EQ(ds.create(syntax), 1);
    long r = ds.insertRow(0);
    ds.setItem(r, "mc", Value(std::string("停车费（白）存根")));
    ds.setItem(r, "je", Value(0.0));
    const std::string file = (dir_ / "receipt.pdf").string();
    ASSERT_EQ(ds.modify("DataWindow.Print.Filename='" + file + "' DataWindow.Print.DocumentName='收款收据'"),
              "");
    ASSERT_EQ(print::printDataStore(ds), 1);
    EXPECT_EQ(pdfPages(file), 1);
    const std::string text = pdfText(file);
    if (text.empty()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_NE(text.find("收款收据"), std::string::npos) << text;
    EXPECT_NE(text.find("停车费（白）存根"), std::string::npos) << text;
    EXPECT_NE(text.find(".00"), std::string::npos) << text;  // 0 in "###,###.00"
}

// The words of a PDF with their boxes (points, two places) through pdftotext, a line per word and a
// "page" line before each page's words; the faces the file embeds come first. "" when the tools are missing.
std::string pdfWords(const std::string& path) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdffonts").isEmpty())
        return {};
    auto run = [](const QString& tool, const QStringList& args) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(20000);
        return p.readAllStandardOutput().toStdString();
    };
    std::string out = "fonts";
    std::istringstream fonts(run("pdffonts", {QString::fromStdString(path)}));
    std::string line;
    for (int n = 0; std::getline(fonts, line); ++n) {
        if (n < 2) continue;  // the heading and its rule
        std::string name = line.substr(0, line.find(' '));
        if (size_t plus = name.find('+'); plus != std::string::npos) name = name.substr(plus + 1);
        out += " " + name;
    }
    out += "\n";
    int page = 0;
    for (const PdfWord& w : pdfWordBoxes(path)) {
        for (; page < w.page; ++page) out += "page\n";
        char coords[96];
        std::snprintf(coords, sizeof coords, " %.2f %.2f %.2f %.2f", w.xMin, w.yMin, w.xMax, w.yMax);
        out += w.text + coords + "\n";
    }
    return out;
}

// A printed report keeps its words where they stood: every text, column and computed field of a grouped
// report in several faces, weights and alignments, wrapped notes and repeated values, over three pages,
// compared word by word with the reference file of the run's Chinese family (golden/pdf_words.txt for the
// default run, golden/pdf_words.<run>.txt for the others, VANTOREL_UPDATE_GOLDEN=1 writes it). A machine
// whose faces differ from the reference's skips the comparison, unless the run's faces are required.
TEST_F(TempFolder, PrintedWordsStayWhereTheyStood) {
    dw::DataStore ds;
    const std::string syntax = R"x(release 6;
datawindow(units=1 color=16777215 processing=0 print.paper.size=11 print.margin.left=30 print.margin.top=30
 print.margin.right=30 print.margin.bottom=30 )
header(height=50) detail(height=36) summary(height=30) footer(height=24)
table(column=(type=char(10) name=grp dbname="grp") column=(type=long name=id dbname="id")
 column=(type=char(40) name=mc dbname="mc") column=(type=decimal(2) name=je dbname="je")
 column=(type=date name=rq dbname="rq") column=(type=char(200) name=bz dbname="bz"))
group(level=1 header.height=22 trailer.height=22 by=("grp"))
text(band=header name=t_title text="车辆收费明细表" x="0" y="0" width="500" height="28" alignment="2" font.face="黑体" font.height="-14" font.weight="700")
text(band=header name=t_id text="序号" x="0" y="30" width="40" height="18" font.face="宋体")
text(band=header name=t_mc text="车主 Owner" x="40" y="30" width="120" height="18" font.face="宋体" font.underline="1")
text(band=header name=t_je text="金额  " x="160" y="30" width="90" height="18" alignment="1" font.face="宋体")
text(band=header name=t_rq text="日期" x="250" y="30" width="80" height="18" alignment="2" font.face="宋体")
text(band=header name=t_bz text="备注" x="330" y="30" width="170" height="18" font.face="Arial" font.italic="1")
column(band=header.1 id=1 name=grp_h x="0" y="2" width="200" height="18" font.face="黑体" font.weight="700")
column(band=detail id=2 name=id x="0" y="0" width="40" height="18" font.face="宋体")
column(band=detail id=3 name=mc x="40" y="0" width="120" height="18" font.face="宋体")
column(band=detail id=4 name=je x="160" y="0" width="90" height="18" format="#,##0.00" alignment="1" font.face="宋体" font.weight="400	if(je > 500, 700, 400)")
column(band=detail id=5 name=rq x="250" y="0" width="80" height="18" format="yyyy-mm-dd" alignment="2" font.face="Arial")
column(band=detail id=6 name=bz x="330" y="0" width="170" height="34" font.face="宋体")
compute(band=trailer.1 name=c_gsum expression="'小计 ' + string(sum(je for group 1), '#,##0.00')" x="160" y="2" width="200" height="18" font.face="楷体_GB2312")
compute(band=summary name=c_total expression="'合计 ' + string(sum(je for all), '#,##0.00')" x="160" y="4" width="200" height="20" font.face="宋体" font.weight="700")
compute(band=footer name=c_page expression="'第 ' + page() + ' 页 共 ' + pageCount() + ' 页'" x="0" y="2" width="500" height="20" alignment="2" font.face="宋体")
)x";
    ASSERT_EQ(ds.create(syntax), 1) << ds.lastError();
    const char* owners[] = {"湘A10001 张三", "李四 Transport Co.", "王五", "赵六运输有限公司长沙分公司",
                            "R&D\t车队"};
    const char* notes[] = {"", "按月缴费", "车辆挂靠费用说明：本车自二〇二六年起按季度缴纳管理费与服务费",
                           "fee ledger entry for the quarter, paid in cash at the counter"};
    for (int i = 1; i <= 40; ++i) {
        const long r = ds.insertRow(0);
        ds.setItem(r, "grp", Value(std::string(i <= 18 ? "一队" : i <= 33 ? "二队" : "三队")));
        ds.setItem(r, "id", Value(int64_t(i)));
        ds.setItem(r, "mc", Value(std::string(owners[i % 5])));
        ds.setItem(r, "je", Value(double(i * 37 % 1000) + (i % 4) * 0.25));
        ds.setItem(r, "rq", Value(*Date::make(2026, 1 + i % 12, 1 + i % 28)));
        ds.setItem(r, "bz", Value(std::string(notes[i % 4])));
    }
    const std::string file = (dir_ / "words.pdf").string();
    ASSERT_EQ(ds.modify("DataWindow.Print.Filename='" + file + "'"), "");
    ASSERT_EQ(print::printDataStore(ds), 1);
    EXPECT_EQ(pdfPages(file), 3);
    const std::string words = pdfWords(file);
    if (words.empty()) GTEST_SKIP() << "pdftotext or pdffonts is not installed";
    const QString run = testFace().name;
    const QString reference =
        QStringLiteral(PRINT_GOLDEN_DIR "/pdf_words") + (run == "wqy" ? QString() : "." + run) + ".txt";
    QFile in(reference);
    if (!std::getenv("VANTOREL_UPDATE_GOLDEN") && in.open(QIODevice::ReadOnly)) {
        const std::string fonts = in.readLine().toStdString();
        const std::string printed = words.substr(0, words.find('\n') + 1);
        if (fonts != printed) {
            if (std::getenv("VANTOREL_FACES_REQUIRED"))
                FAIL() << "the faces printed, " << printed << "are not the reference's: " << fonts;
            GTEST_SKIP() << "the faces differ from the reference's: " << fonts;
        }
    }
    expectGoldenPage(words.substr(0, words.size() - 1), reference);
}

// A long grid list printed to PDF keeps its text: a Latin face whose Chinese comes from another face keeps
// "湘A10001" one word, the Chinese face's many distinct texts (placed glyph by glyph once the face has
// shown it lays them out so) copy out as typed, and every face is embedded, only the glyphs it shows,
// with its text map.
TEST_F(TempFolder, PrintedGridKeepsItsTextExtractableInEmbeddedSubsets) {
    dw::DataStore ds;
    const std::string syntax =
        R"x(release 6; datawindow(units=1 color=16777215 processing=1 print.paper.size=9)
header(height=24) detail(height=20) summary(height=0) footer(height=0)
table(column=(type=char(20) name=hp dbname="hp") column=(type=char(20) name=bz dbname="bz"))
text(band=header name=hp_t text="号牌" x="0" y="2" width="160" height="20" font.face="宋体")
column(band=detail id=1 name=hp x="0" y="0" width="160" height="20" font.face="DejaVu Sans")
column(band=detail id=2 name=bz x="160" y="0" width="200" height="20" font.face="宋体")
)x";
    ASSERT_EQ(ds.create(syntax), 1) << ds.lastError();
    for (int i = 1; i <= 60; ++i) {
        const long r = ds.insertRow(0);
        ds.setItem(r, "hp", Value(std::string("湘A1") + std::to_string(1000 + i) + " 张三"));
        ds.setItem(r, "bz", Value("备注 " + std::to_string(i) + " 号车"));
    }
    const std::string file = (dir_ / "grid.pdf").string();
    ASSERT_EQ(ds.modify("DataWindow.Print.Filename='" + file + "'"), "");
    ASSERT_EQ(print::printDataStore(ds), 1);
    const std::string words = pdfWords(file);
    if (words.empty()) GTEST_SKIP() << "pdftotext or pdffonts is not installed";
    for (int i : {1, 9, 30, 60}) {
        const std::string n = std::to_string(i);
        EXPECT_NE(words.find("\n湘A1" + std::to_string(1000 + i) + " "), std::string::npos) << i << words;
        EXPECT_NE(words.find("\n张三 "), std::string::npos) << words;
        EXPECT_NE(words.find("\n备注 "), std::string::npos) << words;
        EXPECT_NE(words.find("\n" + n + " "), std::string::npos) << i << words;
        EXPECT_NE(words.find("\n号车 "), std::string::npos) << words;
    }
    QProcess fonts;
    fonts.start("pdffonts", {QString::fromStdString(file)});
    fonts.waitForFinished(20000);
    std::istringstream list(fonts.readAllStandardOutput().toStdString());
    std::string line;
    int faces = 0;
    for (int n = 0; std::getline(list, line); ++n) {
        if (n < 2) continue;  // the heading and its rule
        ++faces;
        std::istringstream fields(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        // name type... encoding emb sub uni object ID: "emb" and "uni" stand before the object number
        ASSERT_GE(words.size(), 6u) << line;
        const size_t uni = words.size() - 3;
        EXPECT_EQ(words[uni - 2] + words[uni], "yesyes") << line;
    }
    EXPECT_GE(faces, 2);
    // The installed Chinese faces take megabytes whole: the file carries only the glyphs it shows.
    EXPECT_LT(fs::file_size(file), 200u * 1024) << fs::file_size(file);
}

// ---------------------------------------------------------------------------------------------------------
// Print jobs of the script language, raw bytes and the printer stand-in

TEST_F(TempFolder, LinePrintingJobWritesItsLinesToThePdfPrinter) {
    ASSERT_EQ(print::setDefaultPrinter(print::kPdfPrinter), 1);
    const long job = print::PrintOpen("System Error");
    ASSERT_GT(job, 0);
    EXPECT_EQ(print::Print(job, "System error message - 2026-01-05 - 10:20:30"), 1);
    EXPECT_EQ(print::Print(job, "Error Number  : 42"), 1);
    for (int i = 0; i < 80; ++i) print::Print(job, "line " + std::to_string(i));
    EXPECT_EQ(print::PrintClose(job), 1);
    EXPECT_EQ(print::Print(job, "after close"), -1);
    const std::string out = print::lastOutputFile();
    EXPECT_EQ(out, (dir_ / "print" / "System Error-1.pdf").string());
    EXPECT_EQ(pdfPages(out), 2);
    const std::string text = pdfText(out);
    if (text.empty()) GTEST_SKIP() << "pdftotext is not installed";
    // (pdftotext folds runs of blanks, so the padding itself is not seen here)
    EXPECT_NE(text.find("Error Number : 42"), std::string::npos) << text;
}

// A line padded with blanks keeps its columns with Chinese in it: a Chinese character is two columns wide,
// whatever the width of the CJK face it comes from.
TEST_F(TempFolder, LinePrintingKeepsTheColumnsOfChineseText) {
    ASSERT_EQ(print::setDefaultPrinter(print::kPdfPrinter), 1);
    const long job = print::PrintOpen("columns");
    for (const char* line : {"车辆状态  42  正常", "plate       7", "ab          9"})
        ASSERT_EQ(print::Print(job, line), 1);
    ASSERT_EQ(print::PrintClose(job), 1);
    std::map<std::string, double> at;
    for (const PdfWord& w : pdfWordBoxes(print::lastOutputFile())) at[w.text] = w.xMin;
    if (at.empty()) GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(at.size(), 7u);
    const double cell = (at["42"] - at["车辆状态"]) / 10;
    EXPECT_NEAR(at["7"], at["42"] + 2 * cell, 0.1);
    EXPECT_NEAR(at["9"], at["7"], 0.1);
    EXPECT_NEAR(at["正常"], at["42"] + 4 * cell, 0.1);
    EXPECT_NEAR(at["plate"], at["车辆状态"], 0.1);
    EXPECT_NEAR(at["ab"], at["plate"], 0.1);
}

TEST_F(TempFolder, RawBytesSetThePageLengthOrReachARawQueue) {
    ASSERT_EQ(print::setDefaultPrinter(print::kPdfPrinter), 1);
    dw::DataStore ds;
    ASSERT_EQ(ds.create(reportSyntax(false)), 1);
    fill(ds, std::vector<std::string>(30, "a"));
    // ESC "2" (1/6 inch lines), ESC "C" 22: a page of 22 lines = 3 2/3 inches, 352 px; less the layout's
    // header and footer 282 px of body = 14 rows a page; 30 rows and the summary make 3 pages.
    long job = print::PrintOpen();
    ASSERT_EQ(print::PrintSend(job,
                               "\x1b"
                               "2"),
              1);
    ASSERT_EQ(print::PrintSend(job, std::string("\x1b"
                                                "C") +
                                        char(22)),
              1);
    ASSERT_EQ(print::PrintDataWindow(job, ds), 1);
    ASSERT_EQ(print::PrintClose(job), 1);
    EXPECT_EQ(pdfPages(print::lastOutputFile()), 3);

    // A raw queue gets the bytes untouched and the page keeps its paper.
    std::vector<std::string> sent;
    print::setRawSink([&](const std::string& printer, const std::string& bytes) {
        sent.push_back(printer + ":" + bytes);
        return 1;
    });
    ASSERT_EQ(print::setPrinterRaw(print::kPdfPrinter, true), 1);
    job = print::PrintOpen("voucher");
    ASSERT_EQ(print::PrintSend(job,
                               "\x1b"
                               "2"),
              1);
    ASSERT_EQ(print::PrintSend(job, std::string("\x1b"
                                                "C") +
                                        char(22)),
              1);
    ASSERT_EQ(print::PrintDataWindow(job, ds), 1);
    ASSERT_EQ(print::PrintClose(job), 1);
    EXPECT_EQ(sent, (std::vector<std::string>{"PDF:\x1b"
                                              "2",
                                              std::string("PDF:\x1b"
                                                          "C") +
                                                  char(22)}));
    EXPECT_EQ(pdfPages(print::lastOutputFile()), 1);  // A4 holds all 30 rows
    print::setRawSink(nullptr);
}

TEST_F(TempFolder, PrinterSettingsLiveInTheApplicationStores) {
    EXPECT_EQ(print::printers().back(), "PDF");
    EXPECT_EQ(print::setDefaultPrinter("no such printer"), -1);
    ASSERT_EQ(print::setDefaultPrinter("PDF"), 1);
    EXPECT_EQ(ProfileString("win.ini", "windows", "device", ""), "PDF,PDF,FILE:");
    EXPECT_EQ(print::defaultPrinter(), "PDF");
    ASSERT_EQ(print::publishPrinters(), 1);
    EXPECT_EQ(ProfileString("win.ini", "Devices", "PDF", ""), "PDF,FILE:");

    // User-defined forms: range checks, then paper 256 prints on the printer's form.
    std::string error;
    EXPECT_EQ(print::addForm("ZUB_FORM", 1.2, 10, &error), -1);
    EXPECT_NE(error.find("1.27"), std::string::npos);
    EXPECT_EQ(print::addForm("ZUB_FORM", 21, 231.2, &error), -1);
    ASSERT_EQ(print::addForm("ZUB_FORM", 24.1, 9.33), 1);
    EXPECT_EQ(print::setPrinterForm("PDF", "NO_FORM"), -1);
    ASSERT_EQ(print::setPrinterForm("PDF", "ZUB_FORM"), 1);
    const auto size = print::paperSizeMm(256, "PDF");
    ASSERT_TRUE(size);
    EXPECT_NEAR(size->width(), 241, 0.01);
    EXPECT_NEAR(size->height(), 93.3, 0.01);
    EXPECT_NEAR(print::paperSizeMm(9, "PDF")->height(), 297, 0.01);
    EXPECT_FALSE(print::paperSizeMm(42, "PDF"));
}

// ---------------------------------------------------------------------------------------------------------
// The control: preview, Evaluate of page(), HTML table, report files

class ControlPreview : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        print::setDefaultPrinter(print::kPdfPrinter);
        dw_ = std::make_unique<DataWindow>();
        dw_->setName("dw_print");
        ASSERT_EQ(dw_->create(
                      reportSyntax(true, "print.paper.size=11 print.margin.top=311 print.margin.bottom=312")),
                  1);
        fill(dw_->model(), {"A", "A", "A", "B", "B", "B", "B", "C"});
        dw_->widget()->resize(700, 800);
    }
    std::unique_ptr<DataWindow> dw_;
};

TEST_F(ControlPreview, PagesAreNavigatedByPrintedPage) {
    EXPECT_EQ(dw_->describe("evaluate('pagecount()',1)"), "4");
    EXPECT_EQ(dw_->describe("evaluate('page()',5)"), "2");
    ASSERT_EQ(dw_->modify("datawindow.print.preview=yes datawindow.print.preview.rulers=yes"), "");
    EXPECT_TRUE(dw_->previewing());
    std::vector<long> scrolled;
    dw_->on("scrollvertical", [&](Args& a) -> Value {
        scrolled.push_back(long(a.toLong(0)));
        return Value();
    });
    EXPECT_EQ(dw_->scrollNextPage(), 4);  // page 2 starts at row 4, which becomes current
    EXPECT_EQ(dw_->getRow(), 4);
    EXPECT_EQ(dw_->describe("DataWindow.FirstRowOnPage"), "4");
    EXPECT_EQ(dw_->describe("DataWindow.LastRowOnPage"), "7");
    EXPECT_EQ(dw_->scrollToRow(9999999), 1);
    EXPECT_EQ(dw_->previewPage(), 3);
    dw_->scrollNextPage();
    EXPECT_EQ(dw_->previewPage(), 4);  // the summary page
    dw_->scrollNextPage();
    EXPECT_EQ(dw_->previewPage(), 4);  // no move past the end
    EXPECT_EQ(dw_->scrollToRow(0), 1);
    EXPECT_EQ(dw_->previewPage(), 1);
    dw_->scrollPriorPage();
    EXPECT_EQ(dw_->previewPage(), 1);
    EXPECT_EQ(scrolled.size(), 4u);

    // The preview paints a white page on grey; a larger preview zoom shows a larger page.
    const QImage small = dw_->grab().toImage();
    EXPECT_EQ(small.pixelColor(5, 5), QColor(240, 240, 240));  // ruler
    ASSERT_EQ(dw_->modify("datawindow.print.preview.zoom=50"), "");
    const QImage half = dw_->grab().toImage();
    EXPECT_EQ(half.pixelColor(30 + 400, 30 + 100), QColor(128, 128, 128));
    EXPECT_EQ(small.pixelColor(30 + 400, 30 + 100), QColor(Qt::white));
}

// A page larger than the view at its zoom scrolls both ways, as in any viewer: both scroll bars are
// offered, the arrows, the wheel (Shift for across) and the bars move over the page with the rulers kept
// at the edges, scrolling right shows the page's right edge, and the wheel goes on to the next page at
// the bottom of one. A page that fits offers no bar.
TEST_F(ControlPreview, APageLargerThanTheViewScrollsBothWays) {
    ASSERT_EQ(dw_->modify("datawindow.print.preview=yes datawindow.print.preview.rulers=yes "
                          "datawindow.print.preview.zoom=200"),
              "");
    QWidget* canvas = dw_->canvas();
    dw_->widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dw_->widget()));
    QScrollBar* across = nullptr;
    QScrollBar* down = nullptr;
    for (QScrollBar* bar : dw_->widget()->findChildren<QScrollBar*>())
        (bar->orientation() == Qt::Horizontal ? across : down) = bar;
    ASSERT_TRUE(across && down);
    ASSERT_TRUE(across->isVisible()) << "the page at 200% is wider than the view";
    ASSERT_TRUE(down->isVisible());
    std::vector<long> scrolled;
    dw_->on("scrollvertical", [&](Args& a) -> Value {
        scrolled.push_back(long(a.toLong(0)));
        return Value();
    });
    const int w = canvas->width();
    const int h = canvas->height();
    const QColor grey(128, 128, 128);
    auto at = [&](int x, int y) { return canvas->grab().toImage().pixelColor(x, y); };
    EXPECT_EQ(at(w - 5, h / 2), QColor(Qt::white)) << "the page runs on past the view";

    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(w / 2, h / 2));
    ASSERT_TRUE(canvas->hasFocus());
    for (int i = 0; i < 200 && dw_->previewOffset().x() < across->maximum(); ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_GT(across->maximum(), 0);
    EXPECT_EQ(dw_->previewOffset().x(), across->maximum());
    EXPECT_EQ(across->value(), across->maximum());
    EXPECT_EQ(at(w - 5, h / 2), grey) << "the grey beyond the page's right edge";
    EXPECT_EQ(at(w - 15, h / 2), QColor(Qt::white)) << "the page's right edge";
    EXPECT_EQ(at(5, h / 2), QColor(240, 240, 240)) << "the left ruler stays in place";
    EXPECT_TRUE(scrolled.empty()) << "no vertical move";

    auto turn = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(w / 2, h / 2), canvas->mapToGlobal(QPointF(w / 2, h / 2)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &e);
    };
    const int right = dw_->previewOffset().x();
    turn(120, Qt::ShiftModifier);
    EXPECT_LT(dw_->previewOffset().x(), right) << "Shift turns the wheel across";
    EXPECT_EQ(dw_->previewOffset().y(), 0);
    across->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(dw_->previewOffset().x(), 0);

    // Down the page, on to the next page from its top, and back up to the first page's bottom.
    for (int i = 0; i < 400 && dw_->previewOffset().y() < down->maximum(); ++i) turn(-120, Qt::NoModifier);
    EXPECT_EQ(dw_->previewOffset().y(), down->maximum());
    EXPECT_EQ(dw_->previewPage(), 1);
    EXPECT_FALSE(scrolled.empty()) << "a vertical scroll raises scrollvertical";
    EXPECT_EQ(at(w / 2, h - 5), grey) << "below the page's bottom edge";
    turn(-120, Qt::NoModifier);
    EXPECT_EQ(dw_->previewPage(), 2);
    EXPECT_EQ(dw_->previewOffset().y(), 0);
    QTest::keyClick(canvas, Qt::Key_Up);
    EXPECT_EQ(dw_->previewPage(), 1);
    EXPECT_EQ(dw_->previewOffset().y(), down->maximum());
    QTest::keyClick(canvas, Qt::Key_PageDown);
    EXPECT_EQ(dw_->previewPage(), 2) << "Page Down moves by page";
    EXPECT_EQ(dw_->previewOffset().y(), 0);

    ASSERT_EQ(dw_->modify("datawindow.print.preview.zoom=50"), "");
    EXPECT_FALSE(across->isVisible());
    EXPECT_FALSE(down->isVisible());
    EXPECT_EQ(dw_->previewOffset(), QPoint(0, 0));
}

TEST_F(ControlPreview, PrintRaisesTheControlsPrintEventsForItsOwners) {
    const std::string file = (dir_ / "control.pdf").string();
    ASSERT_EQ(dw_->modify("DataWindow.Print.Filename='" + file + "'"), "");
    std::vector<std::string> seen;
    dw_->on("printpage", [&](Args& a) -> Value {
        seen.push_back("page " + a.text(0) + "/" + a.text(1));
        return a.toLong(0) == 2 ? 1 : 0;
    });
    dw_->on("printend", [&](Args& a) { seen.push_back("end " + a.text(0)); });
    std::string error;
    ASSERT_EQ(dw_->print(&error), 1) << error;
    EXPECT_EQ(seen, (std::vector<std::string>{"page 1/1", "page 2/1", "page 3/1", "page 4/1", "end 3"}));
    EXPECT_EQ(pdfPages(file), 3);
}

// The clerk's prints to the PDF printer: the file named in the print dialog (once), else a new file named
// after the document (else its data object) in the printer's folder, never over an earlier print; each
// path is told, and only the program's user may read it. A file the script names is its own business and
// is not told.
TEST_F(TempFolder, PrintsToFileGoWhereTheClerkSeesThem) {
    ASSERT_EQ(print::setDefaultPrinter(print::kPdfPrinter), 1);
    std::vector<std::string> told;
    print::setPrintedFileNotice([&](const std::string& path) { told.push_back(path); });
    dw::DataStore ds;
    ASSERT_EQ(ds.create(reportSyntax(false, "print.documentname=\"收款凭据\"")), 1);
    for (int i = 0; i < 3; ++i) ds.setItem(ds.insertRow(0), "grp", Value(std::string("r")));
    const fs::path folder = dir_ / "print";

    ScriptedDialogService* dialogs = &vt::test::scriptDialogs();
    const std::string chosen = (dir_ / "我的凭据.pdf").string();
    dialogs->answerPrintSetup(1, "PDF", chosen);
    ASSERT_EQ(PrintSetup(), 1);
    setDialogService(nullptr);
    ASSERT_EQ(print::printDataStore(ds), 1);
    ASSERT_EQ(print::printDataStore(ds), 1);
    ASSERT_EQ(print::printDataStore(ds), 1);
    const std::vector<std::string> want{chosen, (folder / "收款凭据-1.pdf").string(),
                                        (folder / "收款凭据-2.pdf").string()};
    EXPECT_EQ(told, want);
    for (const std::string& f : want) EXPECT_EQ(pdfPages(f), 1) << f;
    // What is printed names owners, plates and phones: only the program's user reads the files.
    for (const std::string& f : want)
        EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << f;

    ASSERT_EQ(ds.modify("DataWindow.Print.Filename='" + (dir_ / "script.pdf").string() + "'"), "");
    ASSERT_EQ(print::printDataStore(ds), 1);
    EXPECT_EQ(told.size(), 3u) << "a file the script names is not told";

    // A data object whose layout names no document prints under its own name.
    dw::registerDataObject("print_test", "d_fleet_list", reportSyntax(false));
    dw::DataStore named("d_fleet_list");
    named.setItem(named.insertRow(0), "grp", Value(std::string("r")));
    ASSERT_EQ(print::printDataStore(named), 1);
    EXPECT_EQ(told.back(), (folder / "d_fleet_list-1.pdf").string());
    print::setPrintedFileNotice(nullptr);
}

// A layout without margins still prints clear of the paper's edge, on paper and in the preview alike.
TEST_F(TempFolder, PagesKeepAMarginPrintersCanPrint) {
    dw::DataStore ds;
    ASSERT_EQ(ds.create(reportSyntax(false,
                                     "print.margin.left=0 print.margin.top=0 print.margin.right=0 "
                                     "print.margin.bottom=0 print.orientation=1")),
              1);
    const print::PageSetup p = print::pageSetup(ds, print::kPdfPrinter);
    const int least = int(std::ceil(print::kLeastMarginMm * 96 / 25.4));
    for (int m : {p.marginLeft, p.marginTop, p.marginRight, p.marginBottom}) EXPECT_EQ(m, least);
    ASSERT_EQ(ds.modify("DataWindow.Print.Margin.Left=200"), "");
    EXPECT_EQ(print::pageSetup(ds, print::kPdfPrinter).marginLeft, 200) << "a wider margin stays";
}

// Whether every word of a printed A4 page ends inside its least right margin: the page shows it whole.
bool endsInsideThePage(const std::string& file) {
    const std::vector<PdfWord> words = pdfWordBoxes(file);
    EXPECT_FALSE(words.empty()) << "pdftotext read no word of " << file;
    const double right = 210 / 25.4 * 72 - print::kLeastMarginMm / 25.4 * 72;
    for (const PdfWord& w : words)
        if (w.xMax > right + 0.01) return false;
    return !words.empty();
}

// A layout that fits the paper but not between its margins (the accident report's, 3550 units wide on A4
// with margins of 110) prints whole: its page number at the right edge ends as it does on the layout. One
// wider than the paper keeps its margins and its size. A layout that fits stays as it was.
TEST_F(TempFolder, ALayoutThatFitsThePaperPrintsWhole) {
    const auto report = [](int right) {
        return "release 6; datawindow(units=0 processing=0 print.paper.size=9 print.margin.left=110 "
               "print.margin.right=110 print.margin.top=96 print.margin.bottom=96)\n"
               "header(height=0) detail(height=220) summary(height=0) footer(height=0)\n"
               "table(column=(type=char(20) name=a dbname=\"a\"))\n"
               "column(band=detail id=1 alignment=\"0\" x=\"20\" y=\"4\" height=\"64\" width=\"" +
               std::to_string(right - 20) +
               "\" name=a font.face=\"宋体\" font.height=\"-9\")\n"
               "compute(band=detail alignment=\"1\" expression=\"'第 ' + page() + ' 页，共 ' + "
               "pageCount()+'页'\" "
               "x=\"2600\" y=\"150\" height=\"64\" width=\"900\" name=compute_2 font.face=\"宋体\" "
               "font.height=\"-9\")\n";
    };
    const int least = int(std::ceil(print::kLeastMarginMm * 96 / 25.4));
    const int margin = int(std::lround(110 * 7 / 32.0));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    {
        dw::DataStore ds;
        ASSERT_EQ(ds.create(report(3550)), 1);
        ds.setItem(ds.insertRow(0), "a", Value(std::string("城东")));
        const print::PageSetup p = print::pageSetup(ds, print::kPdfPrinter);
        EXPECT_EQ(p.marginLeft, least);
        EXPECT_EQ(p.marginRight, least);
        EXPECT_LT(p.zoom, 100);
        EXPECT_LE(int(std::ceil(3550 * 7 / 32.0 * p.zoom / 100.0)), int(210 * 96 / 25.4) - 2 * least);
        const std::string file = (dir_ / "accident.pdf").string();
        ASSERT_EQ(ds.modify("DataWindow.Print.Filename='" + file + "'"), "");
        ASSERT_EQ(print::printDataStore(ds), 1);
        EXPECT_TRUE(endsInsideThePage(file)) << "the page number reaches past the right margin";
    }
    {
        dw::DataStore ds;  // wider than the paper
        ASSERT_EQ(ds.create(report(4000)), 1);
        const print::PageSetup p = print::pageSetup(ds, print::kPdfPrinter);
        EXPECT_EQ(p.marginLeft, margin);
        EXPECT_EQ(p.zoom, 100);
    }
    {
        dw::DataStore ds;  // fits between the margins
        ASSERT_EQ(ds.create(report(3200).replace(report(3200).find("x=\"2600\""), 8, "x=\"2200\"")), 1);
        const print::PageSetup p = print::pageSetup(ds, print::kPdfPrinter);
        EXPECT_EQ(p.marginLeft, margin);
        EXPECT_EQ(p.marginRight, margin);
        EXPECT_EQ(p.zoom, 100);
    }
}

// The print set-up dialog starts on the current printer and its choice becomes the current printer.
TEST_F(TempFolder, PrintSetupAppliesTheChosenPrinter) {
    ASSERT_EQ(print::setDefaultPrinter(print::kPdfPrinter), 1);
    ScriptedDialogService* dialogs = &vt::test::scriptDialogs();
    dialogs->answerPrintSetup(1, "no such printer");
    dialogs->answerPrintSetup(1, "PDF");
    EXPECT_EQ(PrintSetup(), -1) << "a printer that is not in the list is refused";
    EXPECT_EQ(print::defaultPrinter(), "PDF");
    EXPECT_EQ(PrintSetup(), 1);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[0].text, "PDF");
    EXPECT_EQ(print::defaultPrinter(), "PDF");
    setDialogService(nullptr);
}

TEST_F(ControlPreview, HtmlTableAndReportFiles) {
    const std::string html = dw_->describe("DataWindow.Data.HTMLTable");
    EXPECT_NE(html.find("<table"), std::string::npos);
    EXPECT_NE(html.find(">B<"), std::string::npos);
    const std::string psr = (dir_ / "saved.psr").string();
    ASSERT_EQ(dw::saveReport(dw_->model(), psr), 1);
    DataWindow other;
    EXPECT_EQ(other.setDataObject(psr), 1);
    EXPECT_EQ(other.rowCount(), 8);
    EXPECT_EQ(other.describe("t_title.text"), "Fleet list");
    EXPECT_EQ(other.setDataObject((dir_ / "missing.psr").string()), -1);
}

}  // namespace
}  // namespace vt::test
