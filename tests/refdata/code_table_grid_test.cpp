// What the grid of every code-table window shows and takes as the clerk works in it, on both back-ends:
// each cell shows its value from its first character whatever column has the keyboard, the grid shows
// its first column again after 保存, and the code typed after Enter is the next row's.
#include <QApplication>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "clerk_keys.h"
#include "code_table_support.h"
#include "text/text.h"
#include "text_device.h"

namespace {

using refdata_test::Fixture;

class CodeTableGrid : public Fixture {
  protected:
    // The grid's editable columns in their Tab order, with the names their table gives them.
    struct Column {
        std::string name;
        std::string stored;
        bool figure = false;
    };
    static std::vector<Column> tabColumns(vt::DataWindow* dw) {
        std::vector<std::pair<long, Column>> order;
        for (int i = 1; i <= dw->model().columnCount(); ++i) {
            const std::string n = "#" + std::to_string(i);
            const long tab = std::atol(dw->describe(n + ".tabsequence").c_str());
            if (tab <= 0 || tab >= 32766) continue;
            std::string stored = dw->describe(n + ".dbname");
            stored = stored.substr(stored.find('.') + 1);
            const std::string type = vt::Lower(dw->describe(n + ".coltype"));
            order.push_back({tab, {dw->describe(n + ".name"), stored, !type.starts_with("char")}});
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Column> out;
        for (auto& o : order) out.push_back(std::move(o.second));
        return out;
    }
    static std::string table(w_code_table& w) { return w.dw_1->describe("DataWindow.Table.UpdateTable"); }
    // The texts the grid draws starting left of its view and ending inside it: values that show without
    // their first characters.
    static std::vector<std::string> cutTexts(vt::DataWindow* dw) {
        const QWidget* canvas = dw->canvas();
        vt::test::TextDevice device(canvas->width(), canvas->height());
        {
            QPainter p(&device);
            dw->paintCanvas(p);
        }
        std::vector<std::string> out;
        for (const vt::test::TextItem& item : device.engine.items)
            if (item.at.x() < -0.5 && item.at.x() + item.width > 0.5)
                out.push_back(item.text + " at " + std::to_string(item.at.x()));
        return out;
    }
    static int sideways(w_code_table& w) {
        return std::stoi(w.dw_1->describe("DataWindow.HorizontalScrollPosition"));
    }
};

// A row added with 增加 and typed column after column with Tab, the widest value its column takes in the
// last one: after each Tab no value the grid draws lacks its start, the grid scrolled sideways or not; 保存
// stores what was typed and shows the first column again.
TEST_F(CodeTableGrid, EveryCellShowsItsValueFromItsStartAndSavingShowsTheFirstColumn) {
    bool scrolled = false;
    for (const CodeTableSettings& s : code_tables()) {
        SCOPED_TRACE(s.className);
        w_code_table& w = open(s.className);
        const std::vector<Column> columns = tabColumns(w.dw_1);
        ASSERT_GE(columns.size(), 2u);
        vt::test::clickButton(w.cb_1);
        const long row = w.dw_1->rowCount();
        vt::test::focusCell(w.dw_1, row, columns[0].name);
        std::vector<std::string> typed;
        for (size_t i = 0; i < columns.size(); ++i) {
            const bool last = i + 1 == columns.size();
            const std::string value = columns[i].figure ? "90310" + std::to_string(i)
                                      : i == 0          ? "2031010"
                                      : last            ? "新设项目说明文字比格子宽"
                                                        : "新设" + std::to_string(i);
            ASSERT_EQ(w.dw_1->getColumnName(), columns[i].name);
            vt::test::typeOverFocused(value);
            // As much of it as the column's limit takes.
            auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(line, nullptr);
            typed.push_back(line->text().toStdString());
            vt::test::pressTab();
            scrolled = scrolled || sideways(w) > 0;
            EXPECT_EQ(cutTexts(w.dw_1), std::vector<std::string>{}) << "after Tab from " << columns[i].name;
        }
        // The keyboard left in the last column, so that the grid stands scrolled as far as it goes.
        vt::test::focusCell(w.dw_1, row, columns.back().name);
        EXPECT_EQ(cutTexts(w.dw_1), std::vector<std::string>{}) << "the keyboard in " << columns.back().name;
        // VANTOREL_SCREENSHOT naming a folder keeps the window as it shows then (<class>-sideways.png).
        if (const char* dir = std::getenv("VANTOREL_SCREENSHOT"))
            w.widget()->grab().save(
                QString::fromStdString(std::string(dir) + "/" + s.className + "-sideways.png"));
        const int before = sideways(w);
        ASSERT_EQ(click(w.cb_4, {1}).size(), 1u);
        EXPECT_EQ(sideways(w), 0) << "scrolled " << before << " before 保存";
        for (size_t i = 0; i < columns.size(); ++i)
            EXPECT_EQ(committedCount(table(w) + " where " + columns[i].stored + " = '" + typed[i] + "'"), 1)
                << columns[i].stored << " " << typed[i];
        vt::test::closeDiscarding(&w);
        vt::test::drain();
    }
    EXPECT_TRUE(scrolled) << "no window's grid scrolled sideways: the table tries nothing";
}

// Two rows added, the first code typed, Enter, the second code typed: each row holds its own code (Enter
// went to the next row's code, its text selected), and 保存 stores both.
TEST_F(CodeTableGrid, TheCodeTypedAfterEnterIsTheNextRows) {
    for (const CodeTableSettings& s : code_tables()) {
        SCOPED_TRACE(s.className);
        w_code_table& w = open(s.className);
        const std::vector<Column> columns = tabColumns(w.dw_1);
        vt::test::clickButton(w.cb_1);
        vt::test::clickButton(w.cb_1);
        const long second = w.dw_1->rowCount();
        const std::string code = columns[0].name;
        const std::vector<std::string> codes{columns[0].figure ? "90301" : "2031020",
                                             columns[0].figure ? "90302" : "2031021"};
        vt::test::focusCell(w.dw_1, second - 1, code);
        vt::test::typeOverFocused(codes[0]);
        vt::test::pressEnter();
        EXPECT_EQ(w.dw_1->getRow(), second);
        EXPECT_EQ(w.dw_1->getColumnName(), code);
        vt::test::typeText(codes[1]);
        vt::test::pressTab();
        EXPECT_EQ(cell(w, second - 1, 1), codes[0]);
        EXPECT_EQ(cell(w, second, 1), codes[1]);
        for (long r : {second - 1, second})
            for (size_t i = 1; i < columns.size(); ++i)
                typeInto(w, r, columns[i].name, "回车" + std::to_string(r) + std::to_string(i));
        ASSERT_EQ(click(w.cb_4, {1}).size(), 1u);
        for (const std::string& c : codes)
            EXPECT_EQ(committedCount(table(w) + " where " + columns[0].stored + " = '" + c + "'"), 1) << c;
        vt::test::closeDiscarding(&w);
        vt::test::drain();
    }
}

}  // namespace
