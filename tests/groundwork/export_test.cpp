// The exports to the spreadsheet, the word processor and the browser as the scripts call them, each file
// read back (the workbook through a real .xlsx reader); the blank-row fillers and the column highlight.
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "clerk_keys.h"
#include "gf_column_select.h"
#include "gf_insert_blank_row.h"
#include "gf_output_excel.h"
#include "gf_output_html.h"
#include "gf_output_word.h"
#include "platform/platform.h"
#include "unzip.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

// The heading is the tag as the data window answers it, "?" for a column without one.
// Detail columns of each kind the exports tell apart: a code with leading zeros, a code-table column, an
// amount, a date, an untagged and a hidden column, a computed field, an object named "asd" and a
// computed field in the header band.
const char* const kBill = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=76 )
detail(height=68 )
table(column=(type=char(10) name=code dbname="code" )
 column=(type=char(1) name=kind dbname="kind" values="客运	1/货运	2/" )
 column=(type=decimal(2) name=amount dbname="amount" )
 column=(type=date name=d dbname="d" )
 column=(type=char(20) name=note dbname="note" )
 column=(type=char(10) name=asd dbname="asd" )
 column=(type=char(10) name=secret dbname="secret" ) )
compute(band=header expression="rowcount()" x="100" y="0" height="60" width="100" name=c_head tag="总数" )
column(band=detail id=1 x="0" y="0" height="60" width="200" name=code tag="车牌" )
column(band=detail id=2 x="200" y="0" height="60" width="200" name=kind tag="类别" )
column(band=detail id=3 x="400" y="0" height="60" width="200" name=amount tag="金额" format="#,##0.00" )
column(band=detail id=4 x="600" y="0" height="60" width="200" name=d tag="日期" format="yyyy-mm-dd" )
column(band=detail id=5 x="800" y="0" height="60" width="200" name=note )
column(band=detail id=6 x="1000" y="0" height="60" width="200" name=asd tag="不导出" )
column(band=detail id=7 x="1200" y="0" height="60" width="200" visible="0" name=secret tag="内部" )
compute(band=detail expression="amount * 2" x="1400" y="0" height="60" width="200" name=c_double tag="双倍" )
)dw";

// The smallest window that can hold the list to export. SetUp registers and opens it under the
// same name and then creates dw_1 from kBill.
class w_gw_export : public vt::Window {
  public:
    vt::DataWindow* dw_1;
    w_gw_export() {
        setClassName("w_gw_export");
        dw_1 = add<vt::DataWindow>("dw_1", {0, 0, 2000, 800});
    }
};

// Reads in binary mode because a .docx is a zip archive whose bytes must arrive unchanged. A file
// that cannot be opened gives an empty text, so a search in it fails the test instead of stopping
// it.
std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The cells of the first worksheet as a reader sees them: one line per row, cells separated by " | ", each
// written as its kind and value (s:text, n:number, d:date, -:empty).
std::string readWorkbook(const std::string& path) {
    // The kind of a cell is taken from the type the reader returns, so a code stored as a number
    // would show as n:7 and not s:007. Dates are printed by day, and any time part is dropped.
    const std::string script =
        "import sys, datetime, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows():\n"
        "    out = []\n"
        "    for c in row:\n"
        "        v = c.value\n"
        "        if v is None: out.append('-')\n"
        "        elif isinstance(v, str): out.append('s:' + v)\n"
        "        elif isinstance(v, datetime.datetime): out.append('d:' + v.strftime('%Y-%m-%d'))\n"
        "        else: out.append('n:' + repr(v))\n"
        "    print(' | '.join(out))\n";
    // A name of this process's own, so that test programs running at once never share the script.
    const fs::path py =
        fs::temp_directory_path() / ("vantorel_read_xlsx_" + std::to_string(::getpid()) + ".py");
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely on disk before python3 starts.
    std::ofstream(py) << script;
    std::string out;
    // The quotes keep a path with blanks in one argument. Error output is joined to the normal
    // output, so a reader that fails shows its message in the comparison; a pipe that cannot be
    // opened gives an empty text.
    if (FILE* p = popen(("/usr/bin/python3 " + py.string() + " '" + path + "' 2>&1").c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    fs::remove(py);
    return out;
}

// Opens a window with two rows and replaces the two ways out of the program, the URL opener and
// the program starter, by recorders. The tests then read opened_ or started_ to find the file an
// export wrote.
class Exports : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The blanks in the folder name are carried into the path of the HTML page, which shows
        // whether that path reaches the browser in one piece. The process id keeps parallel runs
        // apart.
        dir_ = fs::temp_directory_path() / ("vantorel gw export " + std::to_string(::getpid()));
        // A folder left behind by an earlier process with the same id would otherwise bring old
        // files into this test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        vt::setApplicationFolder(dir_.string());
        // QUrl turns the address back into a plain path, with escaped characters such as %20
        // decoded, so the tests can open the file. The answer is openResult_ at the time of the
        // call, which lets a test switch to failure after SetUp.
        vt::setUrlOpener([this](const std::string& url) {
            opened_.push_back(QUrl(QString::fromStdString(url)).toLocalFile().toStdString());
            return openResult_;
        });
        // Program and arguments go into one flat list, so an argument split at a blank would show
        // as an extra entry.
        vt::setProgramStarter([this](const std::string& program, const std::vector<std::string>& args) {
            started_.push_back(program);
            for (const std::string& a : args) started_.push_back(a);
            return openResult_;
        });
        vt::globals().declare("gs_webbrowsername", vt::Type::String);
        // An empty browser name sends the HTML export to the URL opener; a test that wants the
        // program starter sets a name first.
        vt::globals().set("gs_webbrowsername", std::string());
        vt::registerClass<w_gw_export>("w_gw_export");
        w_ = vt::Open("w_gw_export").as<w_gw_export>();
        ASSERT_NE(w_, nullptr);
        std::string error;
        ASSERT_EQ(w_->dw_1->create(kBill, &error), 1) << error;
        // kind holds the stored code, so "2" has to be exported as 货运. The second row leaves note
        // and secret empty to show what becomes of empty text, and its negative amount checks the
        // sign.
        addRow("007", "2", "1234.5", *vt::Date::make(2024, 1, 5), "备注", "x", "内");
        addRow("A01", "1", "-0.05", *vt::Date::make(2024, 2, 29), "", "y", "");
    }
    void TearDown() override {
        // Both recorders capture this fixture, so they are taken out before it is destroyed.
        vt::setUrlOpener(nullptr);
        vt::setProgramStarter(nullptr);
        // The exported files are removed one by one, since they need not lie in dir_. Removing a
        // path that no longer exists is no error.
        for (const std::string& f : opened_) fs::remove(f);
        fs::remove_all(dir_);
        WindowFixture::TearDown();
    }
    void addRow(const char* code, const char* kind, const char* amount, vt::Date d, const char* note,
                const char* asd, const char* secret) {
        vt::DataWindow* dw = w_->dw_1;
        // Row 0 asks for a row at the end, and the number returned is the row the values below go
        // into.
        const long r = dw->insertRow(0);
        dw->setItem(r, "code", vt::Value(std::string(code)));
        dw->setItem(r, "kind", vt::Value(std::string(kind)));
        // The amount is parsed from text into a decimal, so -0.05 is stored exactly and not as the
        // nearest binary fraction.
        dw->setItem(r, "amount", vt::Value(vt::Decimal::parse(amount).value()));
        dw->setItem(r, "d", vt::Value(d));
        dw->setItem(r, "note", vt::Value(std::string(note)));
        dw->setItem(r, "asd", vt::Value(std::string(asd)));
        dw->setItem(r, "secret", vt::Value(std::string(secret)));
    }

    fs::path dir_;
    w_gw_export* w_ = nullptr;
    std::vector<std::string> opened_;
    std::vector<std::string> started_;
    bool openResult_ = true;
};

bool haveReader() {
    // The exit status is 0 only if python3 starts and the import succeeds, so a missing
    // interpreter and a missing module both lead to a skip.
    return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0;
}

TEST_F(Exports, SpreadsheetKeepsCodesAsTextNumbersAsNumbersDatesAsDates) {
    if (!haveReader()) GTEST_SKIP() << "no .xlsx reader: apt-get install python3-openpyxl";
    ASSERT_EQ(gf_output_excel(w_->dw_1), 1);
    // This must be an ASSERT, because opened_[0] below would be read out of range if nothing had
    // been opened.
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(fs::path(opened_[0]).extension(), ".xlsx");
    // Seven columns are left: "asd" and the header's c_head are missing, the hidden secret is
    // present, and note is headed "?" for want of a tag. The computed column arrives as a number,
    // 1234.5 * 2 = 2469 and -0.05 * 2 = -0.1. Empty texts give empty cells.
    EXPECT_EQ(readWorkbook(opened_[0]),
              "s:车牌 | s:类别 | s:金额 | s:日期 | s:? | s:内部 | s:双倍\n"
              "s:007 | s:货运 | n:1234.5 | d:2024-01-05 | s:备注 | s:内 | n:2469\n"
              "s:A01 | s:客运 | n:-0.05 | d:2024-02-29 | - | - | n:-0.1\n");
    EXPECT_TRUE(dialogs_->shown().empty());
}

TEST_F(Exports, AnEmptyListGivesTheHeadingsAlone) {
    if (!haveReader()) GTEST_SKIP() << "no .xlsx reader: apt-get install python3-openpyxl";
    // reset drops the rows but keeps the definition, from which the heading row is still built.
    w_->dw_1->reset();
    ASSERT_EQ(gf_output_excel(w_->dw_1), 1);
    EXPECT_EQ(readWorkbook(opened_.at(0)), "s:车牌 | s:类别 | s:金额 | s:日期 | s:? | s:内部 | s:双倍\n");
}

TEST_F(Exports, WordDocumentHoldsTheSameTable) {
    ASSERT_EQ(gf_output_word(w_->dw_1), 1);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(fs::path(opened_[0]).extension(), ".docx");
    // A .docx is a zip archive, and the text of the document is in its part word/document.xml.
    const auto parts = vt::test::unzip(slurp(opened_[0]));
    ASSERT_TRUE(parts.count("word/document.xml"));
    const std::string doc = parts.at("word/document.xml");
    EXPECT_NE(doc.find("<w:tbl>"), std::string::npos);
    // The search includes the end of the opening tag and the closing tag, so it matches a whole
    // text run: 1007 or 0070 would not pass for 007.
    EXPECT_NE(doc.find(">007</w:t>"), std::string::npos);
    // The amount is text here, with both decimals, where the workbook holds the number 1234.5. The
    // thousands comma of the column format does not appear in it.
    EXPECT_NE(doc.find(">1234.50</w:t>"), std::string::npos) << "the word processor gets the shown text";
    EXPECT_EQ(doc.find(">x</w:t>"), std::string::npos) << "\"asd\" is left out";
}

TEST_F(Exports, AFileThatCannotBeOpenedIsAFailureWithAMessage) {
    openResult_ = false;
    // One answer for each of the two exports below, since each shows one message box.
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(gf_output_excel(w_->dw_1), -1);
    EXPECT_EQ(gf_output_word(w_->dw_1), -1);
    ASSERT_EQ(dialogs_->shown().size(), 2u);
    EXPECT_EQ(dialogs_->shown()[0].icon, vt::MsgIcon::Exclamation);
    // The opener records the path before it refuses, so opened_ holds the name that the message
    // has to contain.
    EXPECT_NE(dialogs_->shown()[0].text.find(opened_.at(0)), std::string::npos) << "it names the file kept";
}

TEST_F(Exports, HtmlGoesToUntiled1AndTheNamedBrowserGetsThePathAsOneArgument) {
    const std::string file = (dir_ / "untiled1.htm").string();
    vt::globals().set("gs_webbrowsername", std::string("/opt/my browser/run"));
    ASSERT_EQ(gf_output_html(w_->dw_1), 1);
    // Exactly two entries: the program and the whole path, although both contain blanks. Nothing
    // is quoted or split on the way.
    EXPECT_EQ(started_, (std::vector<std::string>{"/opt/my browser/run", file}));
    EXPECT_NE(slurp(file).find("<table"), std::string::npos);
    EXPECT_NE(slurp(file).find("备注"), std::string::npos);

    // Without a browser program the desktop's browser shows it; the page is written anew.
    vt::globals().set("gs_webbrowsername", std::string());
    vt::test::setValueDirectly(w_->dw_1, 1, "note",
                               vt::Value(std::string("改过")));  // the list takes no keys
    ASSERT_EQ(gf_output_html(w_->dw_1), 1);
    // One entry only, so the first export, with a browser named, did not go through the URL opener
    // as well.
    EXPECT_EQ(opened_, (std::vector<std::string>{file}));
    // The page has the same name both times, so only the changed note proves that it was written
    // again and not just opened again.
    EXPECT_NE(slurp(file).find("改过"), std::string::npos);
    EXPECT_TRUE(dialogs_->shown().empty());
}

TEST_F(Exports, HtmlFailuresAreReported) {
    // The browser name is still empty, so the refusal comes from the URL opener.
    openResult_ = false;
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(gf_output_html(w_->dw_1), -1) << "no browser took the page";
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_NE(dialogs_->shown()[0].text.find("untiled1.htm"), std::string::npos);

    // Neither "missing" nor "folder" exists, so the page cannot be written. This failure has a
    // fixed message, unlike the one above that names the file.
    vt::setApplicationFolder((dir_ / "missing" / "folder").string());
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(gf_output_html(w_->dw_1), -1);
    ASSERT_EQ(dialogs_->shown().size(), 2u);
    EXPECT_EQ(dialogs_->shown()[1].title, "信息提示");
    EXPECT_EQ(dialogs_->shown()[1].text, "导出HTML格式失败!");
    // The single entry is the refused attempt from the first half; a page that was not written is
    // not handed to a browser.
    EXPECT_EQ(opened_.size(), 1u) << "nothing more is opened";
    vt::setApplicationFolder(dir_.string());
}

// ---- blank rows ----

struct FillCase {
    // Used as the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    vt::Value page, count;
    long added;
};
class BlankRows : public testing::TestWithParam<FillCase> {};
TEST_P(BlankRows, FillToWholePagesOfTheCountPassed) {
    EXPECT_EQ(blankRowsToFill(GetParam().page, GetParam().count), GetParam().added);
}
// The result tops the count up to the next multiple of the page: 13 rows on pages of 10 leave 3 on
// the last page, so 7 are added. A full last page adds nothing, and no rows at all stay none
// instead of becoming a page of blanks. A null on either side or a page size below 1 gives 0.
INSTANTIATE_TEST_SUITE_P(Groundwork, BlankRows,
                         testing::Values(FillCase{"PartPage", 10, 3, 7}, FillCase{"WholePage", 10, 10, 0},
                                         FillCase{"SecondPage", 10, 13, 7}, FillCase{"NoRows", 10, 0, 0},
                                         FillCase{"NoPageSize", 0, 5, 0}, FillCase{"NegativePage", -10, 5, 0},
                                         FillCase{"PageOfOne", 1, 7, 0},
                                         FillCase{"NullCount", 10, vt::Value(), 0},
                                         FillCase{"NullPage", vt::Value(), 3, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Exports, FillersAppendEmptyRowsAfterTheCountPassed) {
    // Two rows in the grid, a count of 3 passed: seven rows are appended all the same.
    gf_insert_blank_row(10, 3, w_->dw_1);
    // 10 - 3 = 7 fillers on top of the 2 real rows make 9. A fill based on the grid's own row
    // count would have ended at 10.
    EXPECT_EQ(w_->dw_1->rowCount(), 9);
    EXPECT_TRUE(w_->dw_1->getItem(9, "code").isNull());
    // A null target has to be accepted quietly; the call passes by returning.
    gf_insert_blank_row(10, 3, nullptr);

    vt::dw::DataStore child;
    ASSERT_EQ(child.create(kBill), 1);
    child.insertRow(0);
    // The child variant works on a plain data store without a window. One row on a page of 4 gets
    // 3 fillers.
    gf_insert_childblank_row(4, child.rowCount(), &child);
    EXPECT_EQ(child.rowCount(), 4);
}

// ---- current-column highlight ----

TEST_F(Exports, ColumnHighlightResetsTheOthersButKeepsTagOne) {
    vt::DataWindow* dw = w_->dw_1;
    // Replaces the tag 类别 by 1, the mark that exempts a column from the reset, and gives kind a
    // colour of its own to recognise it by.
    dw->modify("kind.tag='1' kind.Background.Color='255'");
    auto color = [dw](const char* column) { return dw->describe(std::string(column) + ".Background.Color"); };
    gf_column_select(dw, "code");
    // 15590350 is the colour of the selected column and 15793151 the one the other columns are
    // reset to; kind keeps its 255 because of its tag.
    EXPECT_EQ(color("code"), "15590350");
    EXPECT_EQ(color("amount"), "15793151");
    EXPECT_EQ(color("kind"), "255");
    gf_column_select(dw, "kind");
    EXPECT_EQ(color("code"), "15793151");
    // Tag 1 protects only against the reset. When kind itself is selected it is coloured like any
    // other column, and it then keeps that colour after the selection moves on to amount.
    EXPECT_EQ(color("kind"), "15590350");
    gf_column_select(dw, "amount");
    EXPECT_EQ(color("kind"), "15590350") << "a tag-1 column is never reset";

    dw->modify("datawindow.readonly=yes");
    gf_column_select(dw, "code");
    // Both values are those left by the selection of amount above: the call for code neither
    // coloured it nor reset amount.
    EXPECT_EQ(color("code"), "15793151") << "a read-only form keeps its colours";
    EXPECT_EQ(color("amount"), "15590350");
}

}  // namespace
