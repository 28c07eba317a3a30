// Every data object of the program printed to PDF with the same hostile rows (scripts no installed face
// covers, Chinese, long texts, characters PDF strings must escape, empty rows) through the program's own
// writer and through Qt's QPdfWriter: the writer's file passes qpdf's check, embeds every face with its
// text map, has as many pages as Qt's, and holds every word that Qt's copy holds.
#include <QChar>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "datawindow/definition.h"
#include "dwmodel/datastore.h"
#include "print/print.h"
#include "qt_pdf_copy.h"

namespace {

namespace fs = std::filesystem;

struct DataObjectFile {
    std::string library;
    std::string name;
    fs::path file;
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every data object of the program's deliverables, registered so that drop-down lists and nested
// reports find their children.
std::vector<DataObjectFile> dataObjects() {
    static const std::vector<DataObjectFile> all = [] {
        std::vector<DataObjectFile> out;
        for (const auto& dir : fs::directory_iterator(VANTOREL_SOURCE_DIR)) {
            const fs::path objects = dir.path() / "dataobjects";
            if (!dir.is_directory() || !fs::is_directory(objects)) continue;
            for (const auto& f : fs::directory_iterator(objects)) {
                if (!f.is_regular_file() || f.path().extension() != ".dw") continue;
                const std::string library = dir.path().filename().string(), name = f.path().stem().string();
                vt::dw::registerDataObject(library, name, slurp(f.path()));
                out.push_back({library, name, f.path()});
            }
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return out;
    }();
    return all;
}

// A value of the column's type as text for an import; for texts, row `kind` of the hostile texts.
std::string cellText(vt::Type type, int kind) {
    static const char* const kTexts[] = {
        "备注ह ক த ក 收款",
        "长文本 long text (with parentheses) \\ and <brackets> 车辆 ABC123 湘A12345 车主 张三 挂靠 公司 "
        "运输 到期 年审 保险 ह",
        "",
    };
    switch (type) {
        case vt::Type::String:
        case vt::Type::Any:
            return kTexts[kind];
        case vt::Type::Date:
            return kind == 2 ? "" : "2026-05-01";
        case vt::Type::DateTime:
            return kind == 2 ? "" : "2026-05-01 08:30:00";
        case vt::Type::Time:
            return kind == 2 ? "" : "08:30:00";
        case vt::Type::Blob:
            return "";
        case vt::Type::Boolean:
            return kind == 2 ? "" : "1";
        default:
            return kind == 0 ? "12345678.9" : kind == 1 ? "-7" : "";
    }
}

// The output of a tool on a file; "" when it fails to run. `code` takes its exit status.
std::string run(const QString& tool, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    if (code) *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput().toStdString();
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

void PrintTo(const DataObjectFile& object, std::ostream* os) {
    *os << object.library << "/" << object.name;
}

// A time of day ("06:00:45"): a clock that the two prints read a moment apart.
bool clockTime(const std::string& word) {
    return word.size() == 8 && word[2] == ':' && word[5] == ':' &&
           std::all_of(word.begin(), word.end(), [](char c) { return c == ':' || std::isdigit(uint8_t(c)); });
}

// Whether our copy holds a word of Qt's. Qt's writer copies a glyph that several characters share out as
// the first of them, a radical where the face maps one to the glyph of an ordinary character (⻋ for 车), and
// leaves out the glyphs its cmap does not give (the digits of a Latin run in Noto Sans CJK): a word not
// found as it stands is looked for again with its radicals standing for any character, and without the
// digits and blanks of either copy.
bool holdsQtsWord(const std::string& ours, const std::u32string& oursLoose, const std::string& word) {
    if (ours.find(word) != std::string::npos) return true;
    std::u32string loose;
    for (char32_t c : QString::fromStdString(word).toStdU32String())
        if (c < U'0' || c > U'9') loose += c;
    if (loose.empty()) return true;
    auto radical = [](char32_t c) { return c >= 0x2E80 && c <= 0x2FDF; };
    for (size_t at = 0; at + loose.size() <= oursLoose.size(); ++at) {
        size_t k = 0;
        while (k < loose.size() && (radical(loose[k]) || loose[k] == oursLoose[at + k])) ++k;
        if (k == loose.size()) return true;
    }
    return false;
}

class EveryDataObject : public testing::TestWithParam<DataObjectFile> {
  protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdffonts", "pdftotext"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
        std::string templ = (fs::temp_directory_path() / "vt_pdfcompare_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_P(EveryDataObject, PrintsAsQtsWriterDoes) {
    const DataObjectFile& object = GetParam();
    vt::dw::DataStore ds;
    std::string error;
    ASSERT_EQ(ds.create(slurp(object.file), &error), 1) << error;
    std::string rows;
    for (int kind = 0; kind < 3; ++kind) {
        for (int c = 1; c <= ds.columnCount(); ++c)
            rows += (c > 1 ? "\t" : "") + cellText(ds.columnType(c), kind);
        rows += "\n";
    }
    if (ds.columnCount() > 0) ds.importString(rows);

    const fs::path ours = dir_ / "ours.pdf", qt = dir_ / "qt.pdf";
    ASSERT_EQ(ds.modify("DataWindow.Print.Filename='" + ours.string() + "'"), "");
    ASSERT_EQ(vt::print::printDataStore(ds, {}, &error), 1) << error;
    ASSERT_EQ(ds.modify("DataWindow.Print.Filename=''"), "");
    vt::test::printWithQt(ds, QString::fromStdString(qt.string()));

    const QString oursPath = QString::fromStdString(ours.string()),
                  qtPath = QString::fromStdString(qt.string());
    int code = 0;
    const std::string check = run("qpdf", {"--check", oursPath}, &code);
    EXPECT_EQ(code, 0) << check;
    EXPECT_EQ(run("qpdf", {"--show-npages", oursPath}), run("qpdf", {"--show-npages", qtPath}));

    std::istringstream fonts(run("pdffonts", {oursPath}));
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(fonts, line); ++skip) {
    }
    while (std::getline(fonts, line)) {
        const std::vector<std::string> f = words(line);
        ASSERT_GE(f.size(), 7u) << line;
        EXPECT_EQ(f[f.size() - 5], "yes") << "not embedded: " << line;
        EXPECT_EQ(f[f.size() - 3], "yes") << "no text map: " << line;
    }

    const std::string oursText = run("pdftotext", {oursPath, "-"});
    std::u32string oursLoose;
    for (char32_t c : QString::fromStdString(oursText).toStdU32String())
        if ((c < U'0' || c > U'9') && !QChar::isSpace(c)) oursLoose += c;
    for (const std::string& w : words(run("pdftotext", {qtPath, "-"})))
        if (!clockTime(w)) {
            EXPECT_TRUE(holdsQtsWord(oursText, oursLoose, w)) << "missing word: " << w;
        }
}

INSTANTIATE_TEST_SUITE_P(Print, EveryDataObject, testing::ValuesIn(dataObjects()),
                         [](const testing::TestParamInfo<DataObjectFile>& i) {
                             std::string name = i.param.library + "_" + i.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
