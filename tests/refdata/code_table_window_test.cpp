// The code-table windows as the main menu opens them: each class by name, on a new database that already
// offers its set-up rows, the last row current, the banner placed after the window's width, the grids'
// sort orders and the add button.
//
// To look at the windows: VANTOREL_SCREENSHOT_DIR=/tmp/shots build/tests/refdata/refdata_test
//     --gtest_filter='CodeTableWindow.*' writes one picture per window.
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "clerk_keys.h"
#include "code_table_support.h"

namespace {

using refdata_test::Fixture;

class CodeTableWindow : public Fixture {};

TEST_F(CodeTableWindow, EachOpensByNameOnItsTableWithTheBannerPlaced) {
    std::set<std::string> names;
    for (const CodeTableSettings& s : code_tables()) {
        SCOPED_TRACE(s.className);
        names.insert(s.className);
        w_code_table& w = open(s.className);
        EXPECT_EQ(w.windowType(), vt::WindowType::Popup);
        EXPECT_EQ(w.title(), s.title);
        EXPECT_EQ(w.st_3->text(), s.title);
        EXPECT_EQ(w.dw_1->dataObject(), s.dataObject);
        EXPECT_GT(w.dw_1->rowCount(), 0) << "a new database offers set-up rows";
        EXPECT_EQ(w.dw_1->getRow(), w.dw_1->rowCount());
        EXPECT_EQ(w.p_1->x() + w.p_1->width(), w.width());
        EXPECT_EQ(w.r_1->x(), w.p_1->x() + 100);
        EXPECT_EQ(w.gb_2->width(), w.width());
        if (const char* dir = std::getenv("VANTOREL_SCREENSHOT_DIR"))
            w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + s.className + ".png"));
        vt::test::closeDiscarding(&w);
        vt::test::drain();
    }
    EXPECT_EQ(names.size(), 11u);
}

TEST_F(CodeTableWindow, CodesSortAsText) {
    exec("delete from T_车辆类型");
    exec("delete from tab_投保险种");
    for (const char* code : {"2", "10", "1"}) {
        exec(std::string("insert into T_车辆类型 (车辆类型编号, 车辆类型) values ('") + code + "', '类型" +
             code + "')");
        exec(std::string("insert into tab_投保险种 (投保险种编号, 投保险种名称) values ('") + code +
             "', '险种" + code + "')");
    }
    auto codes = [&](const char* cls) {
        w_code_table& w = open(cls);
        std::vector<std::string> out;
        for (long r = 1; r <= w.dw_1->rowCount(); ++r) out.push_back(cell(w, r, 1));
        return out;
    };
    EXPECT_EQ(codes("w_bus_lleixing_weihu"), (std::vector<std::string>{"1", "10", "2"}));
    EXPECT_EQ(codes("w_bus_vazarad_zhonglei_weihu"), (std::vector<std::string>{"2", "10", "1"}));
}

TEST_F(CodeTableWindow, AddAppendsAnEmptyCurrentRowAndWritesNothing) {
    w_code_table& w = open("w_vazarad_baoanfangshi_weihu");
    const long rows = w.dw_1->rowCount();
    w.dw_1->setColumn(3);
    vt::test::clickButton(w.cb_1);
    EXPECT_EQ(w.dw_1->rowCount(), rows + 1);
    EXPECT_EQ(w.dw_1->getRow(), rows + 1);
    EXPECT_EQ(w.dw_1->getColumn(), 1);
    EXPECT_EQ(cell(w, rows + 1, 1), "<null>");
    EXPECT_EQ(committedCount("T_vazarad_baoanfangshi"), rows);
}

// Wrong input is refused by the grid before any save: letters in the number, text past the field's limit.
TEST_F(CodeTableWindow, RefusesWrongInputInTheGrid) {
    w_code_table& w = open("w_vazarad_baoanfangshi_weihu");
    const long row = addRow(w, {});
    dialogs_->answerMessageBox(1);
    EXPECT_NE(vt::test::typeIntoCell(w.dw_1, row, "id", "abc"), 1);
    EXPECT_EQ(cell(w, row, 1), "<null>");
    vt::test::typeOverFocused("");
    w.dw_1->acceptText();
    typeInto(w, row, "baoanfangshi", std::string(51, 'x'));
    EXPECT_EQ(cell(w, row, 2), std::string(50, 'x'));
}

}  // namespace
