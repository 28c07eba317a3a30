// The workbook button of the lists, on both back-ends: the workbook holds the columns the list shows, each
// under the caption the list heads it with; a key or flag the list only retrieves stays out.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "unzip.h"
#include "whole_program_fixture.h"
#include "window/window.h"

namespace {

// The texts of the heading row of the workbook at `path`, left to right.
std::vector<std::string> headingRow(const std::string& path) {
    // Opened in binary because a workbook is a zip archive, whose bytes must reach `unzip`
    // unaltered by line-end translation.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto files = vt::test::unzip(bytes.str());
    // Without both parts there are no headings to resolve: the empty answer fails the test's
    // `ASSERT_FALSE(headings.empty())`, and the `at` calls below cannot throw.
    if (!files.count("xl/worksheets/sheet1.xml") || !files.count("xl/sharedStrings.xml")) return {};
    std::vector<std::string> strings;
    const std::string& shared = files.at("xl/sharedStrings.xml");
    // One capture for each `<si>` entry, in file order, so an entry's place in `strings` is the
    // index the sheet's cells cite.
    const std::regex si("<si>.*?<t[^>]*>([^<]*)</t>.*?</si>");
    for (auto m = std::sregex_iterator(shared.begin(), shared.end(), si); m != std::sregex_iterator(); ++m)
        strings.push_back((*m)[1]);
    const std::string& sheet = files.at("xl/worksheets/sheet1.xml");
    // The closing quote belongs to the search: without it `r="1` would also match rows 10 or 12.
    const size_t from = sheet.find("<row r=\"1\"");
    const size_t to = sheet.find("</row>", from);
    if (from == std::string::npos || to == std::string::npos) return {};
    const std::string row = sheet.substr(from, to - from);
    std::vector<std::string> out;
    // A cell marked `t="s"` holds an index into the shared strings, not its text: `<v>2</v>`
    // stands for `strings[2]`, the third entry. Cells of other kinds are passed over.
    const std::regex cell("<c [^>]*t=\"s\"[^>]*><v>([0-9]+)</v></c>");
    for (auto m = std::sregex_iterator(row.begin(), row.end(), cell); m != std::sregex_iterator(); ++m) {
        const size_t index = std::stoul((*m)[1]);
        // An index past the table becomes "?", which the test then reports as a heading the list
        // does not show.
        out.push_back(index < strings.size() ? strings[index] : "?");
    }
    return out;
}

// The captions of the list's header band.
std::set<std::string> captions(vt::DataWindow* dw) {
    std::set<std::string> out;
    // The object names come as one string separated by tabs.
    std::stringstream objects(dw->describe("datawindow.Objects"));
    for (std::string name; std::getline(objects, name, '\t');) {
        if (dw->describe(name + ".type") != "text" || dw->describe(name + ".band") != "header") continue;
        std::string text = dw->describe(name + ".text");
        // One enclosing pair of quotes is dropped, so that captions compare equal to the
        // workbook's bare texts. The size check keeps a lone quote from counting as both ends.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        out.insert(text);
    }
    return out;
}

// Leaves one vehicle and one accident case in the emptied tables, so each list under test shows
// exactly one row.
class ListExports : public WholeProgramTest {
  protected:
    void SetUp() override {
        WholeProgramTest::SetUp();
        // A skip or fatal failure in the base `SetUp` returns only from that function, so it has
        // to be checked before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_tishi", vt::Value("提示"));
        for (const char* sql : {
                 "delete from baoxianchuxian",
                 "delete from table_车辆登记表",
                 "insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态, 状态, 合同年限) "
                 "values "
                 "(1, '7', '湘A00001', '张三', '正常经营', '1', 3)",
                 "insert into baoxianchuxian (id, chehao, danganhao, chezhu, baoxiandanhao, bz_baoan, "
                 "bz_tijiao, "
                 "peifujine, bz_peifu, bz_lingxianjin, bz_zuofei) values (1, '湘A00001', '1', '张三', "
                 "'PD-1', 1, "
                 "1, 300, 1, 0, 0)",
             })
            ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
};

TEST_F(ListExports, AWorkbookHoldsWhatTheListShowsUnderItsCaptions) {
    struct Case {
        const char* window;
        std::vector<const char*> unseen;  // columns the list retrieves and does not show
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The unseen columns are given by their raw names: one exported under its own name fails the
    // count of 0 below, one exported under some other text fails the comparison with the captions.
    for (const Case& c : {Case{"w_member_make_card_view", {"id", "合同年限"}},
                          Case{"w_guakao_dengji_view", {"id", "合同年限"}},
                          Case{"w_vazarad_shigu_lipei_list", {"bz_peifu", "bz_lingxianjin"}}}) {
        SCOPED_TRACE(c.window);
        vt::Open(c.window);
        vt::test::drain();
        vt::Window* w = vt::openInstance<vt::Window>(c.window);
        ASSERT_TRUE(w);
        auto* list = dynamic_cast<vt::DataWindow*>(w->control("dw_1"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->rowCount(), 1);
        const std::string path = dir.filePath(QString::fromUtf8(c.window)).toStdString() + ".xlsx";
        // Both answers are queued before the click, since the dialogs come up while the button's
        // script runs.
        dialogs_->answerFileSave(path);
        dialogs_->answerMessageBox(2);  // saved: do not open it
        auto* button = dynamic_cast<vt::CommandButton*>(w->control("cb_导入excel"));
        ASSERT_TRUE(button);
        vt::test::clickButton(button);
        vt::test::drain();
        const std::vector<std::string> headings = headingRow(path);
        ASSERT_FALSE(headings.empty());
        const std::set<std::string> shown = captions(list);
        for (const std::string& h : headings)
            EXPECT_TRUE(shown.count(h)) << "a heading the list does not show: " << h;
        for (const char* column : c.unseen)
            EXPECT_EQ(std::count(headings.begin(), headings.end(), column), 0) << column;
        // Each window is closed and its pending events are run before the next round opens
        // another.
        vt::Close(w);
        vt::test::drain();
    }
}

}  // namespace
