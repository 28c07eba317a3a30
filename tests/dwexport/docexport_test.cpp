// The word-processor and browser hand-overs: which objects are exported and under which heading, the
// word-processor document read back as a table (structure, text and page) and as LibreOffice Writer lays it
// out on pages, and what the two hand-overs write and open, with their failure messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <QXmlStreamReader>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dwexport/docexport.h"
#include "unzip.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using vt::dw::DataStore;

// Detail objects of every kind the column list must sort out: tagged and untagged columns, a code-table
// column, a hidden column, a computed field, an object named "asd", a text with a tag in the detail band
// and a computed field in the header band.
const char* const kSyntax = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=76 )
detail(height=68 )
table(column=(type=char(10) updatewhereclause=yes name=code dbname="code" )
 column=(type=long updatewhereclause=yes name=kind dbname="kind" values="客运{A}	1/货运	2/" )
 column=(type=char(40) updatewhereclause=yes name=note dbname="note" )
 column=(type=char(10) updatewhereclause=yes name=asd dbname="asd" )
 column=(type=char(10) updatewhereclause=yes name=secret dbname="secret" ) )
text(band=header text="编码" x="0" y="0" height="60" width="100" name=code_t )
compute(band=header expression="rowcount()" x="100" y="0" height="60" width="100" name=c_head tag="总数" )
column(band=detail id=1 x="0" y="0" height="60" width="100" name=code tag="编码" )
text(band=detail text="x" x="50" y="0" height="60" width="10" name=t_detail tag="文字" )
column(band=detail id=2 x="100" y="0" height="60" width="100" name=kind tag="类别" )
column(band=detail id=3 x="200" y="0" height="60" width="100" name=note )
column(band=detail id=4 x="300" y="0" height="60" width="100" name=asd tag="不导出" )
column(band=detail id=5 x="400" y="0" height="60" width="100" visible="0" name=secret tag="内部" )
compute(band=detail expression="kind * 10" x="500" y="0" height="60" width="100" name=c_ten tag="十倍" )
)dw";

struct Row {
    const char* code;
    long kind;
    const char* note;
};

std::unique_ptr<DataStore> model(const std::vector<Row>& rows, const char* syntax = kSyntax) {
    auto ds = std::make_unique<DataStore>();
    std::string error;
    EXPECT_EQ(ds->create(syntax, &error), 1) << error;
    for (const Row& r : rows) {
        long row = ds->insertRow(0);
        ds->setItem(row, "code", vt::Value(std::string(r.code)));
        ds->setItem(row, "kind", vt::Value(static_cast<int64_t>(r.kind)));
        ds->setItem(row, "note", vt::Value(std::string(r.note)));
        ds->setItem(row, "secret", vt::Value(std::string("s")));
        ds->setItem(row, "asd", vt::Value(std::string("a")));
    }
    return ds;
}

// The document's main part read back as a word processor reads it: the table as rows of cells (the
// texts of a cell's runs, <w:tab/> as a tab and <w:br/> as a line break), the width of each grid column,
// which rows head every page, which may not split, the page's size and the run's font size.
struct DocxTable {
    std::vector<std::vector<std::string>> rows;
    bool wellFormed = true;
    std::vector<long> widths;  // twips
    std::vector<bool> repeated, unsplit;
    long pageWidth = 0, pageHeight = 0;
    bool across = false;
    int halfPoints = 21;  // the size the document's defaults give, unless a run says otherwise
};

DocxTable readDocx(const std::string& xml) {
    DocxTable t;
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    std::string cell;
    bool inText = false;
    while (!r.atEnd()) {
        r.readNext();
        const QStringView name = r.name();
        const QString val = r.attributes().value("w:val").toString();
        if (r.isStartElement()) {
            if (name == u"tr") {
                t.rows.emplace_back();
                t.repeated.push_back(false);
                t.unsplit.push_back(false);
            } else if (name == u"tblHeader") {
                t.repeated.back() = true;
            } else if (name == u"cantSplit") {
                t.unsplit.back() = true;
            } else if (name == u"tc") {
                cell.clear();
            } else if (name == u"t") {
                inText = true;
            } else if (name == u"tab") {
                cell += '\t';
            } else if (name == u"br") {
                cell += '\n';
            } else if (name == u"gridCol") {
                t.widths.push_back(r.attributes().value("w:w").toLong());
            } else if (name == u"sz") {
                t.halfPoints = val.toInt();
            } else if (name == u"pgSz") {
                t.pageWidth = r.attributes().value("w:w").toLong();
                t.pageHeight = r.attributes().value("w:h").toLong();
                t.across = r.attributes().value("w:orient") == u"landscape";
            }
        } else if (r.isEndElement()) {
            if (name == u"t") inText = false;
            if (name == u"tc") t.rows.back().push_back(cell);
        } else if (r.isCharacters() && inText) {
            cell += r.text().toString().toStdString();
        }
    }
    if (r.hasError()) t.wellFormed = false;
    return t;
}

// The document file as a word processor opens it: a zip archive with the package's parts.
DocxTable readDocxFile(const std::string& archive) {
    const auto parts = vt::test::unzip(archive);
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                             "word/styles.xml", "word/document.xml"})
        if (!parts.count(part)) {
            DocxTable bad;
            bad.wellFormed = false;
            return bad;
        }
    return readDocx(parts.at("word/document.xml"));
}

TEST(ExportColumns, DetailColumnsAndComputesInObjectOrderWithTheirTags) {
    auto ds = model({});
    vt::dw::ExportColumns cols = vt::dw::exportColumns(*ds);
    // No header compute, no detail text, no "asd"; the hidden column stays; an untagged column gets what
    // Describe answers for its tag, with no substitute.
    EXPECT_EQ(cols.names, (std::vector<std::string>{"code", "kind", "note", "secret", "c_ten"}));
    EXPECT_EQ(cols.headings,
              (std::vector<std::string>{"编码", "类别", ds->describe("note.tag"), "内部", "十倍"}));
    EXPECT_NE(cols.headings[2], "note");
}

TEST(WordDocument, TableOfHeadingsAndShownTexts) {
    auto ds = model({{"A1", 1, "普通"},
                     {"B{2}", 2, "路径 C:\\tmp\\x <a&b>"},
                     {"C3", 3, "两行\r\n第二行\t制表"},
                     {"D4", 1, "表情😀\x01"}});
    const std::string doc = vt::dw::wordDocument(*ds);
    DocxTable t = readDocx(doc);
    ASSERT_TRUE(t.wellFormed) << doc;
    ASSERT_EQ(t.rows.size(), 5u);
    using V = std::vector<std::string>;
    const std::string untagged = ds->describe("note.tag");
    EXPECT_EQ(t.rows[0], (V{"编码", "类别", untagged, "内部", "十倍"}));
    // Code-table columns show their display text (a value not in the table shows itself), computed
    // fields their value; markup characters, backslashes, line breaks, tabs and characters beyond the BMP
    // survive; a control character, which XML cannot hold, is dropped.
    EXPECT_EQ(t.rows[1], (V{"A1", "客运{A}", "普通", "s", "10"}));
    EXPECT_EQ(t.rows[2], (V{"B{2}", "货运", "路径 C:\\tmp\\x <a&b>", "s", "20"}));
    EXPECT_EQ(t.rows[3], (V{"C3", "3", "两行\n第二行\t制表", "s", "30"}));
    EXPECT_EQ(t.rows[4], (V{"D4", "客运{A}", "表情😀", "s", "10"}));
}

TEST(WordDocument, EmptyModelGivesTheHeadingRowAndNoEntriesGiveNoTable) {
    auto ds = model({});
    DocxTable t = readDocx(vt::dw::wordDocument(*ds));
    ASSERT_TRUE(t.wellFormed);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0], "编码");

    const char* const noDetail = R"dw(release 6;
datawindow(units=0 )
header(height=76 )
detail(height=68 )
table(column=(type=char(10) name=code dbname="code" ) )
text(band=header text="编码" x="0" y="0" height="60" width="100" name=code_t )
)dw";
    auto bare = model({{"A", 1, ""}}, noDetail);
    DocxTable none = readDocx(vt::dw::wordDocument(*bare));
    EXPECT_TRUE(none.wellFormed);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.widths.empty());
    EXPECT_FALSE(none.across);
}

TEST(WordDocument, ColumnsAreAsWideAsTheDataWindowShowsThemAndTheHeadingRowRepeats) {
    auto ds = model({{"A1", 1, "普通"}, {"B2", 2, "路径 C:\\tmp"}});
    // 400 and 800 units are 88 and 175 pixels: 1320 and 2625 twips.
    ASSERT_EQ(ds->modify("code.width=400 kind.width=800 note.width=600 secret.width=200 c_ten.width=300"),
              "");
    DocxTable t = readDocx(vt::dw::wordDocument(*ds));
    ASSERT_EQ(t.widths.size(), 5u);
    EXPECT_EQ(t.widths[0], 1320);
    EXPECT_EQ(t.widths[1], 2625);
    EXPECT_LT(t.widths[3], t.widths[2]);
    EXPECT_EQ(t.repeated, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(t.unsplit, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(t.across);
    EXPECT_EQ(t.pageWidth, 11906);
}

// A list of ten columns as the clerks export them: codes with leading zeros, plates, names, amounts,
// dates and date-times, counts, phones and a long note.
const char* const kList = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=76 )
detail(height=68 )
table(column=(type=char(10) name=code dbname="code" )
 column=(type=char(12) name=plate dbname="plate" )
 column=(type=char(20) name=owner dbname="owner" )
 column=(type=decimal(2) name=amount dbname="amount" )
 column=(type=decimal(2) name=fee dbname="fee" )
 column=(type=date name=day dbname="day" )
 column=(type=datetime name=at dbname="at" )
 column=(type=long name=terms dbname="terms" )
 column=(type=char(20) name=phone dbname="phone" )
 column=(type=char(200) name=note dbname="note" ) )
column(band=detail id=1 x="0" y="0" height="60" width="120" name=code tag="编号" )
column(band=detail id=2 x="120" y="0" height="60" width="200" name=plate tag="车牌号" )
column(band=detail id=3 x="320" y="0" height="60" width="200" name=owner tag="车主" )
column(band=detail id=4 x="520" y="0" height="60" width="150" name=amount tag="金额" )
column(band=detail id=5 x="670" y="0" height="60" width="150" name=fee tag="管理费" )
column(band=detail id=6 x="820" y="0" height="60" width="150" name=day tag="登记日期" )
column(band=detail id=7 x="970" y="0" height="60" width="200" name=at tag="收款时间" )
column(band=detail id=8 x="1170" y="0" height="60" width="100" name=terms tag="期数" )
column(band=detail id=9 x="1270" y="0" height="60" width="200" name=phone tag="电话" )
column(band=detail id=10 x="1470" y="0" height="60" width="600" name=note tag="备注" )
)dw";

std::unique_ptr<DataStore> list(long rows, const std::string& note) {
    auto ds = std::make_unique<DataStore>();
    std::string error;
    EXPECT_EQ(ds->create(kList, &error), 1) << error;
    for (long i = 1; i <= rows; ++i) {
        const long row = ds->insertRow(0);
        char code[8];
        std::snprintf(code, sizeof code, "%03ld", i);
        ds->setItem(row, "code", vt::Value(std::string(code)));
        ds->setItem(row, "plate", vt::Value("湘A" + std::to_string(10000 + i)));
        ds->setItem(row, "owner", vt::Value(std::string("张三丰")));
        ds->setItem(row, "amount", vt::Value(*vt::Decimal::parse("100000000.00")));
        ds->setItem(row, "fee", vt::Value(*vt::Decimal::parse("1234.56")));
        ds->setItem(row, "day", vt::Value(*vt::Date::make(2026, 12, 19)));
        ds->setItem(row, "at",
                    vt::Value(vt::DateTime(*vt::Date::make(2026, 12, 19), *vt::Time::make(9, 30, 5))));
        ds->setItem(row, "terms", vt::Value(int64_t(360)));
        ds->setItem(row, "phone", vt::Value(std::string("13907310000")));
        ds->setItem(row, "note", vt::Value(note));
    }
    return ds;
}

long total(const std::vector<long>& widths) {
    long sum = 0;
    for (long w : widths) sum += w;
    return sum;
}

// Upright while the table fits; across the page before any column narrows; past that the note wraps and
// every amount, date and code keeps the width it needs.
TEST(WordDocument, AWideTableIsLaidAcrossBeforeItsColumnsNarrow) {
    auto few = model({{"A1", 1, "普通"}});
    DocxTable upright = readDocx(vt::dw::wordDocument(*few));
    EXPECT_FALSE(upright.across);
    EXPECT_LE(total(upright.widths), 11906 - 2 * 1134);

    auto ten = list(3, "已核");
    DocxTable across = readDocx(vt::dw::wordDocument(*ten));
    EXPECT_TRUE(across.across);
    EXPECT_EQ(across.pageWidth, 16838);
    EXPECT_EQ(across.pageHeight, 11906);
    EXPECT_GT(total(across.widths), 11906 - 2 * 1134) << "too wide upright";
    EXPECT_LE(total(across.widths), 16838 - 2 * 1134);
    EXPECT_EQ(across.halfPoints, 21);

    std::string note;
    for (int i = 0; i < 12; ++i) note += "首付已交，余款按月还清 ";
    ten = list(3, note);
    DocxTable narrowed = readDocx(vt::dw::wordDocument(*ten));
    ASSERT_EQ(narrowed.widths.size(), 10u);
    EXPECT_TRUE(narrowed.across);
    EXPECT_LE(total(narrowed.widths), 16838 - 2 * 1134);
    EXPECT_GE(total(narrowed.widths), 16838 - 2 * 1134 - 10);
    EXPECT_EQ(narrowed.widths[3], across.widths[3]) << "the amount keeps its width";
    EXPECT_EQ(narrowed.widths[6], across.widths[6]) << "the date-time keeps its width";
    EXPECT_LT(narrowed.widths[9], 60 * 210) << "the note wraps";
}

// Opens a document in LibreOffice Writer (headless) and hands back the text of each page as pdftotext lays
// it out, and whether the pages lie across; empty when LibreOffice or pdftotext is missing.
struct Pages {
    std::vector<std::string> text;
    bool across = false;
};

std::string tool(const char* name) {
    return QStandardPaths::findExecutable(name).toStdString();
}

std::vector<Pages> openInWriter(const std::vector<fs::path>& documents, const fs::path& dir) {
    const std::string soffice = tool("soffice"), pdftotext = tool("pdftotext"), pdfinfo = tool("pdfinfo");
    if (soffice.empty() || pdftotext.empty() || pdfinfo.empty()) return {};
    QStringList args{
        QString::fromStdString(
            "-env:UserInstallation=" +
            QUrl::fromLocalFile(QString::fromStdString((dir / "profile").string())).toString().toStdString()),
        "--headless",
        "--convert-to",
        "pdf",
        "--outdir",
        QString::fromStdString(dir.string())};
    for (const fs::path& d : documents) args << QString::fromStdString(d.string());
    QProcess office;
    office.start(QString::fromStdString(soffice), args);
    EXPECT_TRUE(office.waitForFinished(240000)) << "LibreOffice did not finish";
    std::vector<Pages> out;
    for (const fs::path& d : documents) {
        const QString pdf = QString::fromStdString((dir / d.stem()).string() + ".pdf");
        QProcess text, info;
        text.start(QString::fromStdString(pdftotext), {"-layout", pdf, "-"});
        text.waitForFinished(60000);
        info.start(QString::fromStdString(pdfinfo), {pdf});
        info.waitForFinished(60000);
        Pages p;
        const QString all = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& page : all.split(u'\f', Qt::SkipEmptyParts))
            if (!page.trimmed().isEmpty()) p.text.push_back(page.toStdString());
        const QRegularExpressionMatch size =
            QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(info.readAllStandardOutput());
        p.across = size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
        out.push_back(std::move(p));
    }
    return out;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// What a clerk sees when the word processor opens the export: a list of ten columns lies across the page,
// its heading on top of every page, and no code, amount, count, phone, date or date-time broken inside
// the value; a list of three columns stays upright.
TEST(WordDocument, LibreOfficeWriterShowsTheHeadingOnEveryPageAndEveryValueWhole) {
    const fs::path dir = fs::temp_directory_path() / ("vt_docexport_writer_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    constexpr long kRows = 120;
    auto ten = list(kRows, "首付已交，余款按月还清");
    auto few = model({{"001", 1, "普通"}, {"002", 2, "备注"}});
    ASSERT_EQ(vt::dw::writeWordDocument(*ten, (dir / "ten.docx").string()), 1);
    ASSERT_EQ(vt::dw::writeWordDocument(*few, (dir / "few.docx").string()), 1);
    const std::vector<Pages> shown = openInWriter({dir / "ten.docx", dir / "few.docx"}, dir);
    if (shown.empty()) GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
    ASSERT_EQ(shown.size(), 2u);

    const Pages& pages = shown[0];
    ASSERT_GE(pages.text.size(), 2u) << "the list runs over several pages";
    EXPECT_TRUE(pages.across);
    std::string all;
    for (size_t p = 0; p < pages.text.size(); ++p) {
        const std::string& page = pages.text[p];
        const size_t firstRow = page.find(" A10");  // pdftotext parts a Chinese character from a Latin one
        ASSERT_NE(firstRow, std::string::npos) << "page " << p + 1 << ":\n" << page;
        for (const char* heading : {"编号", "车牌号", "金额", "管理费", "期数", "电话"})
            EXPECT_NE(page.substr(0, firstRow).find(heading), std::string::npos)
                << heading << " heads page " << p + 1 << ":\n"
                << page;
        all += page;
    }
    for (const char* value : {"100000000.00", "1234.56", "2026-12-19 09:30:05", "13907310000"})
        EXPECT_EQ(occurrences(all, value), size_t(kRows)) << value << " whole in every row:\n"
                                                          << pages.text[0];
    EXPECT_EQ(occurrences(all, "2026-12-19"), size_t(2 * kRows)) << pages.text[0];
    // Each row's line starts with its code and holds its plate.
    for (long i = 1; i <= kRows; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%03ld", i);
        const QRegularExpression line(QString("^\\s*%1\\s.*湘 ?A%2\\s").arg(code).arg(10000 + i),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(QString::fromStdString(all)).hasMatch()) << code;
    }

    EXPECT_FALSE(shown[1].across);
    ASSERT_EQ(shown[1].text.size(), 1u);
    EXPECT_NE(shown[1].text[0].find("普通"), std::string::npos);
    fs::remove_all(dir);
}

// Fixture for the hand-overs: a scratch folder, the opener replaced by a recorder, scripted dialogs.
class HandOver : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("vt_docexport_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        vt::setUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return openResult_;
        });
        dialogs_ = &vt::test::scriptDialogs();
    }
    void TearDown() override {
        vt::setUrlOpener(nullptr);
        vt::setDialogService(std::make_unique<vt::ScriptedDialogService>());
        fs::remove_all(dir_);
    }
    static std::string fileUrl(const std::string& path) {
        return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    fs::path dir_;
    std::vector<std::string> opened_;
    bool openResult_ = true;
    vt::ScriptedDialogService* dialogs_ = nullptr;
};

TEST_F(HandOver, HtmlIsSavedAsUntiled1AndOpenedEveryTime) {
    auto ds = model({{"A1", 1, "甲"}});
    const std::string file = (dir_ / "untiled1.htm").string();
    EXPECT_EQ(vt::dw::htmlExportPath(dir_.string()), file);
    EXPECT_EQ(vt::dw::outputHtml(*ds, dir_.string()), 1);
    const std::string first = slurp(file);
    EXPECT_NE(first.find("<table"), std::string::npos);
    EXPECT_NE(first.find("甲"), std::string::npos);

    // A second export overwrites the same file and opens it again; a browser that does not start is
    // not reported.
    ds->setItem(1, "note", vt::Value(std::string("乙")));
    openResult_ = false;
    EXPECT_EQ(vt::dw::outputHtml(*ds, dir_.string()), 1);
    const std::string second = slurp(file);
    EXPECT_EQ(second.find("甲"), std::string::npos);
    EXPECT_NE(second.find("乙"), std::string::npos);
    EXPECT_EQ(opened_, (std::vector<std::string>{fileUrl(file), fileUrl(file)}));
    EXPECT_TRUE(dialogs_->shown().empty());
}

TEST_F(HandOver, HtmlSaveFailureIsReportedAndOpensNothing) {
    auto ds = model({{"A1", 1, "甲"}});
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(vt::dw::outputHtml(*ds, (dir_ / "missing" / "folder").string()), -1);
    EXPECT_TRUE(opened_.empty());
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, "信息提示");
    EXPECT_EQ(dialogs_->shown()[0].text, "导出HTML格式失败!");
    EXPECT_EQ(dialogs_->shown()[0].icon, vt::MsgIcon::Exclamation);
}

TEST_F(HandOver, WordWritesANewDocumentPerExportAndOpensIt) {
    auto ds = model({{"A1", 2, "甲"}});
    std::string first, second;
    ASSERT_EQ(vt::dw::outputWord(*ds, &first), 1);
    ASSERT_EQ(vt::dw::outputWord(*ds, &second), 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(opened_, (std::vector<std::string>{fileUrl(first), fileUrl(second)}));
    EXPECT_EQ(fs::path(first).extension(), ".docx");
    DocxTable t = readDocxFile(slurp(first));
    ASSERT_TRUE(t.wellFormed);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1][1], "货运");
    EXPECT_TRUE(dialogs_->shown().empty());
    fs::remove(first);
    fs::remove(second);
}

TEST_F(HandOver, WordWithNoProgramToOpenItSaysWhereTheDocumentIs) {
    auto ds = model({{"A1", 2, "甲"}});
    openResult_ = false;
    dialogs_->answerMessageBox(1);
    std::string path;
    EXPECT_EQ(vt::dw::outputWord(*ds, &path), 0);
    ASSERT_EQ(opened_, (std::vector<std::string>{fileUrl(path)}));
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, "信息提示");
    EXPECT_EQ(dialogs_->shown()[0].text, "没有找到可以打开此文件的程序。\n文件已保存在：" + path);
    EXPECT_EQ(dialogs_->shown()[0].icon, vt::MsgIcon::Exclamation);
    // The document is kept, whole, for the user to open by hand.
    EXPECT_TRUE(fs::path(path).is_absolute());
    EXPECT_EQ(readDocxFile(slurp(path)).rows.size(), 2u);
    fs::remove(path);
}

TEST_F(HandOver, WordThatCannotBeWrittenSaysSoAndOpensNothing) {
    auto ds = model({{"A1", 2, "甲"}});
    // The temporary folder is a file: nothing can be written in it.
    const std::string notAFolder = (dir_ / "file").string();
    std::ofstream(notAFolder) << "x";
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(notAFolder));
    dialogs_->answerMessageBox(1);
    std::string path = "untouched";
    EXPECT_EQ(vt::dw::outputWord(*ds, &path), 0);
    qputenv("TMPDIR", tmp);
    EXPECT_EQ(path, "untouched");
    EXPECT_TRUE(opened_.empty());
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "导出文件无法写入：" + notAFolder);
}

}  // namespace
