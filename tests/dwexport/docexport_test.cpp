// The word-processor and browser hand-overs: which objects are exported and under which heading, the RTF
// document read back as a table (structure and text), and what the two hand-overs write and open, with
// their failure messages.
#include <gtest/gtest.h>

#include <QString>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dwexport/docexport.h"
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

// A small RTF reader for what the writer produces: the table as rows of cells, the cell texts decoded
// (\uN? escapes, escaped "\", "{", "}", \tab, \line). It also checks that the document is 7-bit text with
// balanced groups, which is what lets any word processor read it whatever its code page.
struct RtfTable {
    std::vector<std::vector<std::string>> rows;
    bool wellFormed = true;
    int rowDefinitions = 0;
    std::vector<std::vector<long>> widths;  // per row definition: the width of each cell, in twips
    std::vector<bool> repeated;             // per row definition: repeated on every page (\trhdr)
};

RtfTable readRtf(const std::string& doc) {
    RtfTable t;
    std::vector<std::string> row;
    std::u16string cell;
    bool inCell = false;
    int depth = 0;
    for (size_t i = 0; i < doc.size();) {
        const char c = doc[i];
        if (static_cast<unsigned char>(c) >= 0x80) t.wellFormed = false;
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            if (depth < 0 || (depth == 0 && i + 1 != doc.size())) t.wellFormed = false;
            ++i;
            continue;
        }
        if (c != '\\') {
            if (inCell && c != '\n') cell += static_cast<char16_t>(c);
            ++i;
            continue;
        }
        ++i;
        if (i < doc.size() && !std::isalpha(static_cast<unsigned char>(doc[i]))) {
            if (inCell) cell += static_cast<char16_t>(doc[i]);
            ++i;
            continue;
        }
        size_t start = i;
        while (i < doc.size() && std::isalpha(static_cast<unsigned char>(doc[i]))) ++i;
        const std::string word = doc.substr(start, i - start);
        size_t numStart = i;
        if (i < doc.size() && doc[i] == '-') ++i;
        while (i < doc.size() && std::isdigit(static_cast<unsigned char>(doc[i]))) ++i;
        const std::string num = doc.substr(numStart, i - numStart);
        if (i < doc.size() && doc[i] == ' ') ++i;
        if (word == "intbl") {
            inCell = true;
        } else if (word == "cell") {
            row.push_back(QString::fromStdU16String(cell).toStdString());
            cell.clear();
            inCell = false;
        } else if (word == "row") {
            t.rows.push_back(std::move(row));
            row.clear();
        } else if (word == "trowd") {
            ++t.rowDefinitions;
            t.widths.emplace_back();
            t.repeated.push_back(false);
        } else if (word == "trhdr") {
            t.repeated.back() = true;
        } else if (word == "cellx") {
            long left = 0;
            for (long w : t.widths.back()) left += w;
            t.widths.back().push_back(std::stol(num) - left);
        } else if (word == "u" && inCell) {
            cell += static_cast<char16_t>(static_cast<int16_t>(std::stoi(num)));
            if (i < doc.size() && doc[i] == '?') ++i;  // the \uc1 stand-in character
        } else if (word == "tab" && inCell) {
            cell += u'\t';
        } else if (word == "line" && inCell) {
            cell += u'\n';
        }
    }
    if (depth != 0 || !row.empty()) t.wellFormed = false;
    return t;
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
                     {"B{2}", 2, "路径 C:\\tmp\\x"},
                     {"C3", 3, "两行\r\n第二行\t制表"},
                     {"D4", 1, "表情😀"}});
    const std::string doc = vt::dw::wordDocument(*ds);
    RtfTable t = readRtf(doc);
    ASSERT_TRUE(t.wellFormed) << doc;
    ASSERT_EQ(t.rows.size(), 5u);
    EXPECT_EQ(t.rowDefinitions, 5);
    using V = std::vector<std::string>;
    const std::string untagged = ds->describe("note.tag");
    EXPECT_EQ(t.rows[0], (V{"编码", "类别", untagged, "内部", "十倍"}));
    // Code-table columns show their display text (a value not in the table shows itself), computed
    // fields their value; braces, backslashes, line breaks, tabs and characters beyond the BMP survive.
    EXPECT_EQ(t.rows[1], (V{"A1", "客运{A}", "普通", "s", "10"}));
    EXPECT_EQ(t.rows[2], (V{"B{2}", "货运", "路径 C:\\tmp\\x", "s", "20"}));
    EXPECT_EQ(t.rows[3], (V{"C3", "3", "两行\n第二行\t制表", "s", "30"}));
    EXPECT_EQ(t.rows[4], (V{"D4", "客运{A}", "表情😀", "s", "10"}));
    EXPECT_EQ(doc.rfind("{\\rtf1", 0), 0u);
}

TEST(WordDocument, EmptyModelGivesTheHeadingRowAndNoEntriesGiveNoTable) {
    auto ds = model({});
    RtfTable t = readRtf(vt::dw::wordDocument(*ds));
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
    RtfTable none = readRtf(vt::dw::wordDocument(*bare));
    EXPECT_TRUE(none.wellFormed);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.rowDefinitions, 0);
}

TEST(WordDocument, ColumnsAreAsWideAsTheDataWindowShowsThemAndTheHeadingRowRepeats) {
    auto ds = model({{"A1", 1, "普通"}, {"B2", 2, "路径 C:\\tmp"}});
    // 400 and 800 units are 88 and 175 pixels: 1320 and 2625 twips.
    ASSERT_EQ(ds->modify("code.width=400 kind.width=800 note.width=600 secret.width=200 c_ten.width=300"),
              "");
    RtfTable t = readRtf(vt::dw::wordDocument(*ds));
    ASSERT_EQ(t.widths.size(), 3u);
    EXPECT_EQ(t.widths[0][0], 1320);
    EXPECT_EQ(t.widths[0][1], 2625);
    EXPECT_LT(t.widths[0][3], t.widths[0][2]);
    for (const auto& row : t.widths) EXPECT_EQ(row, t.widths[0]);
    EXPECT_EQ(t.repeated, (std::vector<bool>{true, false, false}));
}

TEST(WordDocument, ColumnsTooWideForThePageShrinkButKeepAmountsWhole) {
    // A narrow column holding an amount, a wide one holding a long note: the table is cut down to the
    // page's text width (170 mm, 9638 twips), and the amount still fits on one line of its cell (ten
    // half-width characters of 105 twips, and the cell's gaps of 108 on both sides).
    auto ds = model({{"1234567.89", 1, ""}, {"2024-01-05", 2, ""}});
    ASSERT_EQ(ds->setItem(1, "note", vt::Value(std::string(235, 'n'))), 1);
    ASSERT_EQ(ds->modify("code.width=20 note.width=6000"), "");
    RtfTable t = readRtf(vt::dw::wordDocument(*ds));
    ASSERT_FALSE(t.widths.empty());
    long total = 0;
    for (long w : t.widths[0]) total += w;
    EXPECT_LE(total, 9638);
    EXPECT_GE(total, 9600);
    EXPECT_GE(t.widths[0][0], 10 * 105 + 2 * 108);
    EXPECT_GT(t.widths[0][2], t.widths[0][0]);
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
    EXPECT_EQ(fs::path(first).extension(), ".rtf");
    RtfTable t = readRtf(slurp(first));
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
    EXPECT_EQ(readRtf(slurp(path)).rows.size(), 2u);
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
