// Enter in the cells of a data window that shows its rows as lines (a grid, a tabular one) and what a grid
// scrolled sideways shows: the figure typed after Enter goes into the next row, a free-form data window and
// a script that takes Enter keep theirs; a field cut by the view's left edge shows its value from its first
// character, and the keyboard coming back by Tab finds its item in view.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "text_device.h"
#include "window/keyboard.h"
#include "window/window.h"
#include "window_fixture.h"

namespace vt::test {
namespace {

enum class Layout { Grid, Tabular, FreeForm };

// Three rows of a plate and an amount that may not be negative: as a grid, as a tabular data window
// (headings in the header, the fields on one line) and as a free-form one (the labels in the row).
std::string enterSyntax(Layout layout) {
    const bool free = layout == Layout::FreeForm;
    std::string s = std::string("release 6; datawindow(units=0 color=16777215 processing=") +
                    (layout == Layout::Grid ? "1" : "0") + ") header(height=" + (free ? "0" : "80") +
                    ") detail(height=" + (free ? "160" : "80") + R"()
table(column=(type=char(10) name=chepai dbname="chepai")
 column=(type=decimal(2) name=jine dbname="jine" validation="number(gettext()) >= 0" validationmsg="'金额不能为负数'"))
)";
    const std::string band = free ? "detail" : "header";
    s += "text(band=" + band + R"( name=chepai_t text="车牌" x="0" y="8" width="600" height="64")
text(band=)" +
         band +
         R"( name=jine_t text="金额" x="600" y="8" width="600" height="64")
)";
    const std::string y = free ? "88" : "8";
    s += R"(column(band=detail id=1 name=chepai tabsequence=10 x="0" y=")" + y +
         R"(" width="600" height="64" edit.limit=10 edit.autoselect=yes)
column(band=detail id=2 name=jine tabsequence=20 x="600" y=")" +
         y + R"(" width="600" height="64" format="0.00" edit.autoselect=yes))";
    return s;
}

class w_enter_grid : public Window {
  public:
    DataWindow* dw_1;
    SingleLineEdit* sle_1;
    w_enter_grid() {
        setClassName("w_enter_grid");
        resize(1600, 1000);
        dw_1 = add<DataWindow>("dw_1", {0, 0, 1400, 600});
        dw_1->setTabOrder(10);
        sle_1 = add<SingleLineEdit>("sle_1", {0, 700, 600, 88});
        sle_1->setTabOrder(20);
    }
};

class GridKeys : public WindowFixture {
  protected:
    w_enter_grid& open(const std::string& syntax) {
        registerClass<w_enter_grid>("w_enter_grid");
        auto* w = Open("w_enter_grid").as<w_enter_grid>();
        if (!w) throw std::runtime_error("w_enter_grid did not open");
        std::string error;
        EXPECT_EQ(w->dw_1->create(syntax, &error), 1) << error;
        for (int r = 1; r <= 3; ++r) {
            const long row = w->dw_1->insertRow(0);
            w->dw_1->setItem(row, "chepai", Value("A" + std::to_string(r)));
            w->dw_1->setItem(row, "jine", Value(Decimal(Dec("0"))));
        }
        activate(*w);
        return *w;
    }
    static std::string held(DataWindow* dw, long row) { return String(dw->getItem(row, "jine"), "0.00"); }
    // Whether the keyboard is in an editor showing its whole text selected.
    static bool selectedWhole() {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return line && !line->text().isEmpty() && line->selectedText() == line->text();
    }
};

// The clerk types 300.30 into row 1's amount, presses Enter, types 5 and Tab. A grid's and a tabular data
// window's own Enter take the entry and go on to row 2's amount, its text selected, so the 5 replaces it;
// a script that takes Enter keeps what it does; a free-form data window leaves the keyboard where it is.
TEST_F(GridKeys, EnterGoesToTheSameColumnOfTheNextRowUnlessAScriptTakesIt) {
    struct Case {
        const char* name;
        Layout layout;
        std::function<void(DataWindow*)> script;
        long row;            // where the keyboard is after Enter
        const char* column;  //
    };
    const auto none = [](DataWindow*) {};
    const std::vector<Case> cases{
        {"a grid", Layout::Grid, none, 2, "jine"},
        {"a tabular data window", Layout::Tabular, none, 2, "jine"},
        {"a free-form data window", Layout::FreeForm, none, 1, "jine"},
        {"a grid whose Enter script moves on as Tab does", Layout::Grid,
         [](DataWindow* dw) {
             dw->bindEvent("ue_enter", EventId::ProcessEnter);
             dw->on("ue_enter", [dw](Args&) -> Value {
                 dw->sendTab();
                 return 1;
             });
         },
         2, "chepai"},
        {"a grid whose key script swallows Enter", Layout::Grid,
         [](DataWindow* dw) {
             dw->bindEvent("ue_key", EventId::KeyDown);
             dw->on("ue_key", [](Args& a) -> Value { return a.toLong(0) == KeyEnter ? 1 : 0; });
         },
         1, "jine"},
        {"a grid whose Enter script lets the key go on", Layout::Grid,
         [](DataWindow* dw) {
             dw->bindEvent("ue_enter", EventId::ProcessEnter);
             dw->on("ue_enter", [](Args&) -> Value { return 0; });
         },
         2, "jine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w_enter_grid& w = open(enterSyntax(c.layout));
        c.script(w.dw_1);
        focusCell(w.dw_1, 1, "jine");
        typeOverFocused("300.30");
        pressEnter();
        EXPECT_EQ(w.dw_1->getRow(), c.row);
        EXPECT_EQ(w.dw_1->getColumnName(), c.column);
        if (c.row == 2 && std::string(c.column) == "jine") {
            EXPECT_EQ(held(w.dw_1, 1), "300.30") << "Enter takes the entry";
            EXPECT_TRUE(selectedWhole()) << "the next row's amount is not selected";
            typeText("5");
            pressTab();
            EXPECT_EQ(held(w.dw_1, 1), "300.30");
            EXPECT_EQ(held(w.dw_1, 2), "5.00");
        }
        Close(&w);
        drain();
    }
}

// On the last row Enter takes the entry and stays in the cell, its text selected; a refused entry says why
// and keeps the keyboard in its cell.
TEST_F(GridKeys, EnterOnTheLastRowTakesTheEntryAndSelectsItARefusalSpeaks) {
    w_enter_grid& w = open(enterSyntax(Layout::Grid));
    focusCell(w.dw_1, 3, "jine");
    typeOverFocused("12.5");
    pressEnter();
    EXPECT_EQ(w.dw_1->getRow(), 3);
    EXPECT_EQ(w.dw_1->getColumnName(), "jine");
    EXPECT_EQ(held(w.dw_1, 3), "12.50");
    EXPECT_TRUE(selectedWhole());
    typeText("7");
    pressEnter();
    EXPECT_EQ(held(w.dw_1, 3), "7.00") << "what was typed after Enter replaced the figure";

    focusCell(w.dw_1, 2, "jine");
    typeOverFocused("-5");
    dialogs_->answerMessageBox(1);
    const size_t before = dialogs_->shown().size();
    pressEnter();
    ASSERT_EQ(dialogs_->shown().size(), before + 1) << "the refusal said nothing";
    EXPECT_EQ(lastShown(*dialogs_).text, "金额不能为负数");
    EXPECT_EQ(w.dw_1->getRow(), 2);
    EXPECT_EQ(w.dw_1->getColumnName(), "jine");
    EXPECT_EQ(held(w.dw_1, 2), "0.00");
    Close(&w);
}

// Enter held down repeats its press. Held since the plate box (whose lookup sent the keyboard into the
// grid) its repeats do not move the grid's keyboard: the clerk pressed nothing there. Pressed in the grid
// and held, it goes on down the rows as each press does.
TEST_F(GridKeys, TheRepeatsOfAnEnterPressedElsewhereStayWhereTheyArrive) {
    w_enter_grid& w = open(enterSyntax(Layout::Grid));
    const auto enter = [](bool repeat) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), repeat);
        QApplication::sendEvent(focused(), &press);
        drain();
    };
    w.sle_1->setFocus();
    drain();
    enter(false);
    focusCell(w.dw_1, 1, "jine");
    for (int i = 0; i < 3; ++i) enter(true);
    EXPECT_EQ(w.dw_1->getRow(), 1) << "the repeats of the plate box's Enter moved on in the grid";
    enter(false);
    EXPECT_EQ(w.dw_1->getRow(), 2);
    enter(true);
    EXPECT_EQ(w.dw_1->getRow(), 3) << "Enter held in the grid stopped going on";
    Close(&w);
}

// A grid wider than its view, the first column's values as long as "203101": the keyboard in the last
// column scrolls the view sideways, and every cell the left edge cuts, the heading too, shows its text
// from its first character inside the view. Tab from the field after the grid and back, with the view
// scrolled back by its bar, finds the current item in view, its editor taking what is typed.
TEST_F(GridKeys, AGridScrolledSidewaysShowsEachValueFromItsFirstCharacter) {
    std::string s =
        R"(release 6; datawindow(units=0 color=16777215 processing=1) header(height=80) detail(height=80)
table(column=(type=char(10) name=bianhao dbname="bianhao") column=(type=char(10) name=mingcheng dbname="mingcheng"))
text(band=header name=bianhao_t text="年月编号" x="9" y="8" width="1367" height="64" alignment="2")
text(band=header name=mingcheng_t text="年月名称" x="1385" y="8" width="1371" height="64" alignment="2")
column(band=detail id=1 name=bianhao tabsequence=10 x="9" y="4" width="1367" height="64" edit.limit=10 edit.autoselect=yes)
column(band=detail id=2 name=mingcheng tabsequence=20 x="1385" y="4" width="1371" height="64" edit.limit=10 edit.autoselect=yes))";
    w_enter_grid& w = open(s);
    w.dw_1->resize(2600, 600);
    const std::vector<std::string> codes{"203101", "202612", "7"};
    for (long r = 1; r <= 3; ++r) w.dw_1->setItem(r, "bianhao", Value(codes[size_t(r - 1)]));
    focusCell(w.dw_1, 1, "bianhao");
    pressTab();
    ASSERT_EQ(w.dw_1->getColumnName(), "mingcheng");
    ASSERT_GT(std::stoi(w.dw_1->describe("DataWindow.HorizontalScrollPosition")), 0)
        << "the view did not scroll: nothing is cut";
    const QWidget* canvas = w.dw_1->canvas();
    TextDevice device(canvas->width(), canvas->height());
    {
        QPainter p(&device);
        w.dw_1->paintCanvas(p);
    }
    std::vector<std::string> expected = codes;
    expected.push_back("年月编号");
    for (const std::string& text : expected) {
        bool seen = false;
        for (const TextItem& item : device.engine.items) {
            if (item.text != text) continue;
            seen = true;
            EXPECT_GE(item.at.x(), 0) << text << " starts left of the view";
        }
        EXPECT_TRUE(seen) << text << " is not drawn whole";
    }

    w.sle_1->setFocus();
    drain();
    for (QScrollBar* bar : w.dw_1->widget()->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Horizontal) bar->setValue(0);
    drain();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(w.dw_1->getColumnName(), "mingcheng");
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr) << "the keyboard came back to no editor";
    EXPECT_TRUE(line->isVisible());
    typeOverFocused("2031年01月");
    EXPECT_EQ(w.dw_1->acceptText(), 1);
    EXPECT_EQ(w.dw_1->getItem(1, "mingcheng").toString(), "2031年01月");
    Close(&w);
}

}  // namespace
}  // namespace vt::test
