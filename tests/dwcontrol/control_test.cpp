// The data-window control on an external data object filled by script: presentations as pixels and
// geometry, current row and column with their events, AcceptText with itemchanged/itemerror, edit styles,
// header clicks, Sparse, hit tests and the display answers of Describe.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "clerk_keys.h"
#include "datawindow/definition.h"
#include "dwcontrol/datawindow_control.h"
#include "dwrender/fitted_line.h"
#include "paints_seen.h"
#include "text_ink.h"
#include "window/window.h"
#include "window_fixture.h"

namespace vt::test {
namespace {

// 9 units across = 2 px, 4 units down = 1 px. Rows are 80 units (20 px) high, the header 80 units.
std::string syntax(int processing, std::string detailColor = "16777215") {
    return R"(release 6; datawindow(units=0 color=16777215 processing=)" + std::to_string(processing) + R"()
header(height=80 color="12632256")
detail(height=80 color=")" +
           detailColor + R"(")
summary(height=0) footer(height=0)
table(column=(type=char(20) name=chepai dbname="chepai")
 column=(type=decimal(2) name=jine dbname="jine" validation="number(gettext()) >= 0" validationmsg="'金额不能为负数'")
 column=(type=char(1) name=zt dbname="zt" values="正常~t1/停用~t0/")
 column=(type=char(1) name=bz dbname="bz")
 column=(type=date name=riqi dbname="riqi"))
text(band=header name=chepai_t text="车牌" x="0" y="8" width="640" height="64" border="0" color="0" background.mode="1")
text(band=header name=jine_t text="金额" x="640" y="8" width="640" height="64" border="0" color="0" background.mode="1")
column(band=detail id=1 name=chepai tabsequence=10 x="0" y="8" width="640" height="64" color="0" edit.limit=10 edit.case=upper background.mode="1")
column(band=detail id=2 name=jine tabsequence=20 x="640" y="8" width="640" height="64" color="0" format="#,##0.00" alignment="1" background.mode="1")
column(band=detail id=3 name=zt tabsequence=30 x="1280" y="8" width="640" height="64" color="0" ddlb.limit=0 ddlb.allowedit=no background.mode="1")
column(band=detail id=4 name=bz tabsequence=40 x="1920" y="8" width="320" height="64" color="0" checkbox.on="Y" checkbox.off="N" checkbox.text="废" background.mode="1")
column(band=detail id=5 name=riqi tabsequence=0 x="2240" y="8" width="640" height="64" color="0" editmask.mask="yyyy-mm-dd" background.mode="1")
)";
}

class DataWindowTest : public testing::Test {
  protected:
    void SetUp() override { dialogs_ = &vt::test::scriptDialogs(); }
    void TearDown() override { vt::test::endDialogs(*dialogs_); }

    // A control 3200 x 480 units (700 x 120 px: the header and five rows) holding `rows` rows.
    void make(int processing, int rows, std::string detailColor = "16777215") {
        dw_ = std::make_unique<DataWindow>();
        dw_->setName("dw_1");
        std::string error;
        ASSERT_EQ(dw_->create(syntax(processing, detailColor), &error), 1) << error;
        dw_->setGeometry({0, 0, 3200, 480});
        for (const char* e : {"rowfocuschanging", "rowfocuschanged", "itemfocuschanged", "itemchanged",
                              "itemerror", "clicked", "editchanged", "buttonclicked"}) {
            std::string name = e;
            dw_->on(name, [this, name](Args& a) -> Value {
                std::string entry = name + "(" + a.text(0);
                if (a.object(1))
                    entry += "," + a.object(1)->name();
                else if (a.size() > 1)
                    entry += "," + a.text(1);
                if (auto* dwo = a.object(3)) entry += "," + a.text(2) + "," + dwo->name();
                if (a.size() > 2 && !a.object(2) && name.starts_with("item")) entry += "," + a.text(2);
                events_.push_back(entry + ")");
                auto it = answers_.find(name);
                if (it != answers_.end()) return it->second;
                return {};
            });
        }
        for (int r = 1; r <= rows; ++r) {
            const long row = dw_->insertRow(0);
            dw_->setItem(row, "chepai", "A" + std::to_string(r));
            dw_->setItem(row, "jine", Value(Decimal(Dec(std::to_string(r * 10)))));
            dw_->setItem(row, "zt", r % 2 ? "1" : "0");
            dw_->setItem(row, "bz", "N");
        }
        events_.clear();
    }

    QImage picture() { return dw_->grab().toImage(); }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(dw_->canvas(), b, Qt::NoModifier, p);
    }

    ScriptedDialogService* dialogs_ = nullptr;
    std::unique_ptr<DataWindow> dw_;
    std::vector<std::string> events_;
    std::map<std::string, Value> answers_;
};

// ---- presentations ----

TEST_F(DataWindowTest, GridDrawsHeaderColourRowsAndGridLinesTabularNoLines) {
    make(1, 3);
    QImage grid = picture();
    const QPoint inCanvas = dw_->canvas()->mapTo(dw_->widget(), QPoint(0, 0));
    // Header band colour 12632256 (silver), away from its text.
    EXPECT_EQ(grid.pixelColor(inCanvas + QPoint(3, 2)), QColor(192, 192, 192));
    // The grid line at the right edge of the first column, inside a detail row.
    const int edge = unitsToPixelsX(640);
    EXPECT_EQ(grid.pixelColor(inCanvas + QPoint(edge, 25)), QColor(192, 192, 192));

    make(0, 3);
    QImage tabular = picture();
    EXPECT_EQ(tabular.pixelColor(inCanvas + QPoint(edge, 25)), QColor(255, 255, 255));
    EXPECT_EQ(tabular.pixelColor(inCanvas + QPoint(3, 2)), QColor(192, 192, 192));
}

// Of several rows the current one is framed in the highlight colour, and the frame follows the row; a
// single row is not framed.
TEST_F(DataWindowTest, TheCurrentRowOfSeveralIsMarked) {
    const QColor mark = QApplication::palette().color(QPalette::Highlight);
    auto marked = [&](int rowTop) {
        const QImage image = picture();
        const QPoint inCanvas = dw_->canvas()->mapTo(dw_->widget(), QPoint(0, 0));
        int n = 0;
        for (int x = 0; x < dw_->canvas()->width(); ++x)
            if (image.pixelColor(inCanvas + QPoint(x, rowTop)) == mark) ++n;
        return n;
    };
    make(1, 3);
    dw_->setRow(2);
    EXPECT_GT(marked(40), 20) << "row 2 is current";
    EXPECT_EQ(marked(60), 0);
    dw_->setRow(3);
    EXPECT_EQ(marked(40), 0);
    EXPECT_GT(marked(60), 20);
    make(1, 1);
    EXPECT_EQ(marked(20), 0);
}

TEST_F(DataWindowTest, BandColourExpressionIsEvaluatedPerRowAndSelectionHighlights) {
    make(0, 3, "16777215~tif(mod(getrow(),2)=0, rgb(255,0,0), rgb(0,255,0))");
    const QPoint in = dw_->canvas()->mapTo(dw_->widget(), QPoint(0, 0));
    const int x = unitsToPixelsX(2900);  // right of every object
    QImage img = picture();
    EXPECT_EQ(img.pixelColor(in + QPoint(x, 20 + 10)), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(in + QPoint(x, 40 + 10)), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(in + QPoint(x, 60 + 10)), QColor(0, 255, 0));

    dw_->selectRow(2, true);
    img = picture();
    EXPECT_EQ(img.pixelColor(in + QPoint(x, 40 + 10)), QColor(0, 0, 128));
    EXPECT_TRUE(dw_->isSelected(2));
    EXPECT_EQ(dw_->getSelectedRow(0), 2);
    dw_->selectRow(0, false);
    EXPECT_EQ(dw_->getSelectedRow(0), 0);
}

TEST_F(DataWindowTest, ColumnsShowFormatCodeTableAndComputeText) {
    make(1, 2);
    dw::Renderer& r = dw_->renderer();
    EXPECT_EQ(r.displayText(*r.object("jine"), 1), "10.00");
    EXPECT_EQ(r.displayText(*r.object("zt"), 1), "正常");
    EXPECT_EQ(r.displayText(*r.object("zt"), 2), "停用");
    dw_->setItem(1, "riqi", Value(ToDate("2024-03-05")));
    EXPECT_EQ(r.displayText(*r.object("riqi"), 1), "2024-03-05");
    ASSERT_EQ(dw_->modify("create compute(band=detail name=c_no expression=\"getrow()\" x=\"2900\" y=\"8\" "
                          "width=\"200\" height=\"64\")"),
              "");
    EXPECT_EQ(r.displayText(*r.object("c_no"), 2), "2");
}

// A date kept in a datetime column, shown without a display format, shows as the date alone; a time of
// day shows with it.
TEST_F(DataWindowTest, ADateTimeAtMidnightShowsAsItsDate) {
    make(1, 1);
    dw::Renderer& r = dw_->renderer();
    dw_->setItem(1, "riqi", Value(ToDate("2028-08-22")));
    for (const char* c : {"create compute(band=detail name=c_day expression=\"datetime(riqi)\" x=\"2900\" "
                          "y=\"8\" width=\"460\" height=\"64\")",
                          "create compute(band=detail name=c_time expression=\"datetime(riqi, "
                          "time('10:30:05'))\" x=\"3400\" y=\"8\" width=\"460\" height=\"64\")"})
        ASSERT_EQ(dw_->modify(c), "") << c;
    EXPECT_EQ(r.displayText(*r.object("c_day"), 1), "2028-08-22");
    EXPECT_EQ(r.displayText(*r.object("c_time"), 1), "2028-08-22 10:30:05");
}

// ---- current row and column ----

TEST_F(DataWindowTest, SetRowRaisesFocusEventsInOrderAndRowFocusChangingVetoes) {
    make(1, 3);
    EXPECT_EQ(dw_->getRow(), 1);
    EXPECT_EQ(dw_->getColumnName(), "chepai");
    EXPECT_EQ(dw_->setRow(3), 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"rowfocuschanging(1,3)", "rowfocuschanged(3)",
                                                 "itemfocuschanged(3,chepai)"}));
    events_.clear();
    answers_["rowfocuschanging"] = 1;
    EXPECT_EQ(dw_->setRow(2), -1);
    EXPECT_EQ(dw_->getRow(), 3);
    EXPECT_EQ(events_, std::vector<std::string>{"rowfocuschanging(3,2)"});

    answers_.clear();
    events_.clear();
    EXPECT_EQ(dw_->setColumn("zt"), 1);
    EXPECT_EQ(dw_->getColumn(), 3);
    EXPECT_EQ(events_, std::vector<std::string>{"itemfocuschanged(3,zt)"});
    EXPECT_EQ(dw_->setColumn("riqi"), -1) << "tab sequence 0 is display-only";
    EXPECT_EQ(dw_->setColumn(99), -1);
}

// A list lighting its current row lights the row the keys and the mouse reach, and again after its rows
// change; a script's selection stands until then, through a value written and a SetRow to the same row.
TEST_F(DataWindowTest, ALitListLightsTheCurrentRowAloneAfterEveryMoveAndRowChange) {
    make(1, 3);
    dw_->widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dw_->widget()));
    activateWindowOf(dw_->canvas());
    dw_->setCurrentRowLit(true);
    EXPECT_EQ(litRows(dw_.get()), std::vector<long>{1}) << "switched on";
    dw_->setFocus();
    drain();
    press(Qt::Key_Down);
    EXPECT_EQ(dw_->getRow(), 2);
    EXPECT_EQ(litRows(dw_.get()), std::vector<long>{2}) << "Down";
    click({unitsToPixelsX(320), 60 + 10});
    EXPECT_EQ(dw_->getRow(), 3);
    EXPECT_EQ(litRows(dw_.get()), std::vector<long>{3}) << "a click";

    dw_->selectRow(0, true);
    dw_->setItem(1, "jine", Value(Decimal(Dec("5"))));
    dw_->setRow(3);
    EXPECT_EQ(litRows(dw_.get()), (std::vector<long>{1, 2, 3}))
        << "a value written and SetRow to the current row keep the script's";
    dw_->setRow(1);
    EXPECT_EQ(litRows(dw_.get()), std::vector<long>{1}) << "a move";

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<long> lit;
    };
    for (const Case& c : {
             Case{"a sort keeps the row number",
                  [&] {
                      dw_->setSort("jine D");
                      dw_->sort();
                  },
                  {1}},
             Case{"a row added",
                  [&] {
                      dw_->setRow(2);
                      dw_->selectRow(0, true);
                      dw_->insertRow(0);
                  },
                  {2}},
             Case{"a row removed past the current",
                  [&] {
                      dw_->selectRow(0, true);
                      dw_->deleteRow(4);
                  },
                  {2}},
             Case{"a filter",
                  [&] {
                      dw_->selectRow(0, true);
                      dw_->setFilter("zt = '1'");
                      dw_->filter();
                  },
                  {2}},
             Case{"rows emptied", [&] { dw_->reset(); }, {}},
             Case{"rows read again",
                  [&] {
                      for (int r = 0; r < 3; ++r) dw_->insertRow(0);
                  },
                  {1}},
         }) {
        c.change();
        EXPECT_EQ(litRows(dw_.get()), c.lit) << c.name;
    }
}

TEST_F(DataWindowTest, TabWalksTheTabOrderThenTheNextRow) {
    make(1, 2);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        dw_->sendTab();
        seen.push_back(std::to_string(dw_->getRow()) + ":" + dw_->getColumnName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1:jine", "1:zt", "1:bz", "2:chepai", "2:jine"}));
    dw_->sendTab(true);
    dw_->sendTab(true);
    EXPECT_EQ(dw_->getColumnName(), "bz");
    EXPECT_EQ(dw_->getRow(), 1);
}

TEST_F(DataWindowTest, ScrollToRowMakesTheRowCurrentAndVisibleAndDescribeAnswersTheView) {
    make(1, 20);
    EXPECT_EQ(dw_->describe("DataWindow.FirstRowOnPage"), "1");
    const long last = std::stol(dw_->describe("DataWindow.LastRowOnPage"));
    EXPECT_GE(last, 3);
    EXPECT_LE(last, 5);
    EXPECT_GT(std::stol(dw_->describe("DataWindow.VerticalScrollMaximum")), 0);
    EXPECT_EQ(dw_->scrollToRow(9999999), 1);
    EXPECT_EQ(dw_->getRow(), 20);
    EXPECT_EQ(dw_->describe("DataWindow.LastRowOnPage"), "20");
    EXPECT_GT(std::stol(dw_->describe("DataWindow.VerticalScrollPosition")), 0);
    // Display answers and model answers in one call.
    EXPECT_EQ(dw_->describe("DataWindow.HorizontalScrollPosition chepai.width"), "0\n640");
    EXPECT_EQ(dw_->scrollToRow(0), 1);
    EXPECT_EQ(dw_->getRow(), 1);
    EXPECT_EQ(dw_->describe("DataWindow.VerticalScrollPosition"), "0");
}

// ---- AcceptText ----

struct AcceptCase {
    const char* name;
    const char* column;
    const char* text;
    Value itemchanged;  // the script's answer (null: no answer)
    Value itemerror;
    int result;              // AcceptText
    const char* stored;      // the item afterwards
    const char* editorText;  // GetText afterwards
    std::vector<std::string> events;
    const char* message;  // the engine's message box text, "" when none
};

void PrintTo(const AcceptCase& c, std::ostream* os) {
    *os << c.name;
}

class AcceptText : public DataWindowTest, public testing::WithParamInterface<AcceptCase> {};

TEST_P(AcceptText, RunsItemChangedOrItemErrorWithTheirReturnValues) {
    const AcceptCase& c = GetParam();
    make(1, 1);
    ASSERT_EQ(dw_->setColumn(c.column), 1);
    events_.clear();
    if (!c.itemchanged.isNull()) answers_["itemchanged"] = c.itemchanged;
    if (!c.itemerror.isNull()) answers_["itemerror"] = c.itemerror;
    if (*c.message) dialogs_->answerMessageBox(1);
    ASSERT_EQ(dw_->setEditText(c.text), 1);
    EXPECT_EQ(dw_->acceptText(), c.result);
    EXPECT_EQ(dw_->model().getItemString(1, c.column).toString(), c.stored);
    EXPECT_EQ(dw_->getText(), c.editorText);
    EXPECT_EQ(events_, c.events);
    if (*c.message) {
        ASSERT_EQ(dialogs_->shown().size(), 1u);
        EXPECT_EQ(dialogs_->shown()[0].text, c.message);
    } else {
        EXPECT_TRUE(dialogs_->shown().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptText,
    testing::Values(
        AcceptCase{"accepted_with_case",
                   "chepai",
                   "b77",
                   {},
                   {},
                   1,
                   "B77",
                   "B77",
                   {"itemchanged(1,chepai,b77)"},
                   ""},
        // An itemchanged that keeps the value out without a word of its own gets the engine's too.
        AcceptCase{"itemchanged_1_refuses_keeps_the_text_and_is_told",
                   "chepai",
                   "x",
                   1,
                   {},
                   -1,
                   "A1",
                   "x",
                   {"itemchanged(1,chepai,x)"},
                   "请在\"车牌\"中输入正确的格式!"},
        AcceptCase{"itemchanged_2_refuses_and_shows_the_stored_value",
                   "chepai",
                   "x",
                   2,
                   {},
                   1,
                   "A1",
                   "A1",
                   {"itemchanged(1,chepai,x)"},
                   ""},
        // An itemerror that refuses without a word of its own gets the engine's: a refusal says why.
        AcceptCase{"not_a_number_itemerror_1_told_by_the_engine",
                   "jine",
                   "abc",
                   {},
                   1,
                   -1,
                   "10.00",
                   "abc",
                   {"itemerror(1,jine,abc)"},
                   "金额不能为负数"},
        AcceptCase{"rule_fails_engine_message",
                   "jine",
                   "-5",
                   {},
                   {},
                   -1,
                   "10.00",
                   "-5",
                   {"itemerror(1,jine,-5)"},
                   "金额不能为负数"},
        AcceptCase{"rule_fails_itemerror_2_accepts",
                   "jine",
                   "-5",
                   {},
                   2,
                   1,
                   "-5.00",
                   "-5.00",
                   {"itemerror(1,jine,-5)"},
                   ""},
        AcceptCase{"rule_fails_itemerror_3_restores",
                   "jine",
                   "-5",
                   {},
                   3,
                   1,
                   "10.00",
                   "10.00",
                   {"itemerror(1,jine,-5)"},
                   ""},
        AcceptCase{
            "code_table_takes_the_data_value", "zt", "0", {}, {}, 1, "0", "0", {"itemchanged(1,zt,0)"}, ""}),
    [](const testing::TestParamInfo<AcceptCase>& i) { return std::string(i.param.name); });

TEST_F(DataWindowTest, RefusedItemKeepsTheFocusAndAcceptTextDoesNotReenter) {
    make(1, 2);
    answers_["itemchanged"] = 1;
    dw_->setEditText("zz");
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(dw_->setRow(2), -1);
    EXPECT_EQ(dw_->getRow(), 1);
    dialogs_->answerMessageBox(1);
    dw_->sendTab();
    EXPECT_EQ(dw_->getColumnName(), "chepai");
    EXPECT_EQ(dialogs_->shown().size(), 2u) << "each try to leave the refused value says why";

    // AcceptText from inside itemchanged answers 1 and raises nothing.
    answers_.clear();
    events_.clear();
    int inner = 0;
    dw_->on("itemchanged", [&](Args&) { inner = dw_->acceptText(); });
    EXPECT_EQ(dw_->acceptText(), 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(events_.size(), 1u);
    EXPECT_EQ(dw_->getItem(1, "chepai").toString(), "ZZ");

    // SetItem is silent; nothing pending means AcceptText does nothing.
    events_.clear();
    dw_->setItem(1, "chepai", "Q9");
    EXPECT_EQ(dw_->acceptText(), 1);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(dw_->getText(), "Q9");
}

// ---- edit styles ----

TEST_F(DataWindowTest, EditorsFollowTheEditStyle) {
    make(1, 2);
    auto* line = qobject_cast<QLineEdit*>(dw_->editorWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->maxLength(), 10);
    EXPECT_EQ(line->text(), "A1");

    // Drop-down list: display values listed, data values read and written.
    dw_->setColumn("zt");
    auto* combo = qobject_cast<QComboBox*>(dw_->editorWidget());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "停用");
    EXPECT_EQ(dw_->getText(), "1");
    combo->setCurrentIndex(1);
    emit combo->activated(1);  // the user's choice
    EXPECT_EQ(events_.back(), "editchanged(1,zt)");
    EXPECT_EQ(dw_->getText(), "0");
    EXPECT_EQ(dw_->acceptText(), 1);
    EXPECT_EQ(dw_->getItem(1, "zt").toString(), "0");
    EXPECT_EQ(dw_->renderer().displayText(*dw_->renderer().object("zt"), 1), "停用");

    // Read-only and protect leave no editor.
    dw_->modify("zt.protect='0~tif(getrow()=2,1,0)'");
    dw_->setRow(2);
    EXPECT_EQ(dw_->editorWidget(), nullptr);
    dw_->setRow(1);
    EXPECT_NE(dw_->editorWidget(), nullptr);
    dw_->modify("DataWindow.ReadOnly=yes");
    dw_->setRow(2);
    dw_->setRow(1);
    EXPECT_EQ(dw_->editorWidget(), nullptr);
    EXPECT_EQ(dw_->setEditText("x"), -1);
}

TEST_F(DataWindowTest, DropDownDataWindowPopsUpTheChildsVisibleColumnsAndWritesTheDataValue) {
    // The child shows the name and the short name; the code is hidden (pixel units).
    dw::registerDataObject("dwcontrol_test", "d_dd_kind", R"(release 6; datawindow(units=1 processing=0)
header(height=0) detail(height=20) summary(height=0) footer(height=0)
table(column=(type=char(2) name=bm dbname="bm") column=(type=char(10) name=mc dbname="mc")
 column=(type=char(4) name=jc dbname="jc"))
column(band=detail id=3 name=jc x="120" y="0" width="40" height="20")
column(band=detail id=1 name=bm x="0" y="0" width="20" height="20" visible="0")
column(band=detail id=2 name=mc x="20" y="0" width="100" height="20")
)");
    DataWindow dw;
    ASSERT_EQ(dw.create(R"(release 6; datawindow(units=1 processing=0)
header(height=0) detail(height=24) summary(height=0) footer(height=0)
table(column=(type=char(2) name=kind dbname="kind"))
column(band=detail id=1 name=kind tabsequence=10 x="0" y="2" width="80" height="20" dddw.name=d_dd_kind dddw.datacolumn=bm dddw.displaycolumn=mc dddw.percentwidth=250 dddw.lines=3)
)"),
              1);
    dw.setGeometry({0, 0, 1800, 800});
    dw::DataStore* kinds = dw.model().getChild("kind");
    ASSERT_NE(kinds, nullptr);
    for (auto [bm, mc, jc] : {std::tuple{"01", "货车", "货"}, {"02", "客车", "客"}, {"03", "轿车", "轿"}}) {
        const long r = kinds->insertRow(0);
        kinds->setItem(r, "bm", Value(bm));
        kinds->setItem(r, "mc", Value(mc));
        kinds->setItem(r, "jc", Value(jc));
    }
    dw.setItem(dw.insertRow(0), "kind", Value("01"));
    ASSERT_EQ(dw.setColumn("kind"), 1);
    dw.widget()->show();

    auto* box = qobject_cast<QComboBox*>(dw.editorWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "货车") << "the closed box shows the display column";
    // The grid: the visible columns left to right, as wide and as high as the definition asks.
    QAbstractItemModel* grid = box->model();
    ASSERT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->index(1, 0).data().toString(), "客车");
    EXPECT_EQ(grid->index(1, 1).data().toString(), "客");
    EXPECT_EQ(box->view()->minimumWidth(), 200);
    EXPECT_EQ(box->maxVisibleItems(), 3);

    // The user opens the grid and clicks the third row's short name.
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect cell = view->visualRect(grid->index(2, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dw.getText(), "03");
    EXPECT_EQ(dw.acceptText(), 1);
    EXPECT_EQ(dw.getItem(1, "kind").toString(), "03") << "the data value is written, not the display text";
    EXPECT_EQ(dw.renderer().displayText(*dw.renderer().object("kind"), 1), "轿车");
    EXPECT_EQ(box->currentText(), "轿车");
}

TEST_F(DataWindowTest, TypingInTheEditorRaisesEditChangedAndTabAccepts) {
    make(1, 2);
    dw_->widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dw_->widget()));
    auto* line = qobject_cast<QLineEdit*>(dw_->editorWidget());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, "k5");
    EXPECT_EQ(events_.front(), "editchanged(1,chepai)");
    events_.clear();
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(events_, (std::vector<std::string>{"itemchanged(1,chepai,k5)", "itemfocuschanged(1,jine)"}));
    EXPECT_EQ(dw_->getItem(1, "chepai").toString(), "K5");
    EXPECT_EQ(dw_->getColumnName(), "jine");
}

// An amount typed with a third place into a two-place column is held, shown and computed with as two places.
TEST_F(DataWindowTest, AmountTypedWithAThirdPlaceIsHeldAtTheColumnsPlaces) {
    make(1, 2);
    dw_->widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dw_->widget()));
    dw_->setColumn("jine");
    auto* line = qobject_cast<QLineEdit*>(dw_->editorWidget());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, "500.555");
    events_.clear();
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(dw_->getItem(1, "jine").toString(), "500.56");
    EXPECT_EQ(dw_->renderer().displayText(*dw_->renderer().object("jine"), 1), "500.56");
    EXPECT_EQ(dw_->describe("evaluate('jine * 1000', 1)"), "500560.00");
    // itemchanged is handed the figure the column holds, so a script posting its data posts 500.56; a
    // text the column holds as it stands reaches it as typed.
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.front(), "itemchanged(1,jine,500.56)");
    dw_->setRow(2);
    dw_->setColumn("jine");
    line = qobject_cast<QLineEdit*>(dw_->editorWidget());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, "7.5");
    events_.clear();
    QTest::keyClick(line, Qt::Key_Tab);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.front(), "itemchanged(2,jine,7.5)");
    EXPECT_EQ(dw_->getItem(2, "jine").toDecimal(), Dec("7.5"));
}

// What the user typed and has not saved keeps a second open of the window from replacing it; rows a
// script filled, or typed rows once saved, retrieved again or reset, do not.
TEST_F(DataWindowTest, HoldsUserInputFromTypingUntilTheRowsAreSavedReadOrReset) {
    make(1, 2);
    EXPECT_GT(dw_->model().modifiedCount(), 0);
    EXPECT_FALSE(dw_->holdsUserInput()) << "rows the script inserted and filled";
    dw_->widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dw_->widget()));
    auto* line = qobject_cast<QLineEdit*>(dw_->editorWidget());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    QTest::keyClicks(line, "k");
    EXPECT_TRUE(dw_->holdsUserInput()) << "the pending edit";
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_TRUE(dw_->holdsUserInput()) << "the accepted value";
    dw_->model().resetUpdate();
    EXPECT_FALSE(dw_->holdsUserInput()) << "nothing left unsaved";
    dw_->setItem(1, "chepai", Value("X1"));
    EXPECT_FALSE(dw_->holdsUserInput()) << "a value the script proposed after the save";
    auto* again = qobject_cast<QLineEdit*>(dw_->editorWidget());
    ASSERT_NE(again, nullptr);
    again->setFocus();
    QTest::keyClicks(again, "9");
    QTest::keyClick(again, Qt::Key_Tab);
    EXPECT_TRUE(dw_->holdsUserInput());
    dw_->reset();
    EXPECT_FALSE(dw_->holdsUserInput());
}

// ---- mouse ----

TEST_F(DataWindowTest, ClicksReportRowObjectAndBandAndMoveTheFocus) {
    make(1, 3);
    dw_->widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dw_->widget()));
    const QPoint heading(unitsToPixelsX(320), 10);
    click(heading);
    EXPECT_EQ(events_, std::vector<std::string>{"clicked(" + std::to_string(pixelsToUnitsX(heading.x())) +
                                                "," + std::to_string(pixelsToUnitsY(10)) + ",0,chepai_t)"});
    EXPECT_EQ(dw_->getClickedRow(), 0);
    EXPECT_EQ(dw_->getObjectAtPointer(), "chepai_t\t0");
    EXPECT_EQ(dw_->getBandAtPointer().substr(0, 7), "header\t");
    EXPECT_EQ(dw_->getRow(), 1) << "a header click keeps the row";

    events_.clear();
    const QPoint amount(unitsToPixelsX(960), 20 + 20 + 10);  // row 2, jine
    click(amount);
    EXPECT_EQ(dw_->getClickedRow(), 2);
    EXPECT_EQ(dw_->getRow(), 2);
    EXPECT_EQ(dw_->getColumnName(), "jine");
    EXPECT_EQ(dw_->getObjectAtPointer(), "jine\t2");
    EXPECT_EQ(dw_->getBandAtPointer(), "detail\t2");
    ASSERT_GE(events_.size(), 3u);
    EXPECT_TRUE(events_[0].starts_with("clicked(")) << "clicked comes before the row moves";
    EXPECT_EQ(events_[1], "rowfocuschanging(1,2)");

    // clicked answering 1 keeps the row; a click on the check box toggles and accepts at once.
    events_.clear();
    answers_["clicked"] = 1;
    click({unitsToPixelsX(960), 60 + 10});
    EXPECT_EQ(dw_->getRow(), 2);
    answers_.clear();
    click({unitsToPixelsX(1940), 40 + 10});
    EXPECT_EQ(dw_->getItem(2, "bz").toString(), "Y");
    EXPECT_EQ(events_.back(), "itemchanged(2,bz,Y)");
}

TEST_F(DataWindowTest, DraggingAGridHeadingEdgeResizesTheColumnAndMovesTheRest) {
    make(1, 1);
    dw_->widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dw_->widget()));
    const int edge = unitsToPixelsX(640);
    QTest::mousePress(dw_->canvas(), Qt::LeftButton, Qt::NoModifier, {edge, 10});
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 28, 10),
                     dw_->canvas()->mapToGlobal(QPointF(edge + 28, 10)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(dw_->canvas(), &move);
    QTest::mouseRelease(dw_->canvas(), Qt::LeftButton, Qt::NoModifier, {edge + 28, 10});
    EXPECT_EQ(dw_->describe("chepai_t.width chepai.width jine.x jine_t.x"), "768\n768\n768\n768");
    EXPECT_TRUE(events_.empty()) << "a resize is no click";
}

// ---- Sparse and groups ----

TEST_F(DataWindowTest, SparseSuppressesRepeatsWhileEarlierColumnsRepeat) {
    make(1, 0);
    const char* rows[][2] = {{"A", "1"}, {"A", "1"}, {"A", "0"}, {"B", "0"}, {"B", "0"}};
    for (auto& r : rows) {
        const long row = dw_->insertRow(0);
        dw_->setItem(row, "chepai", r[0]);
        dw_->setItem(row, "zt", r[1]);
    }
    ASSERT_EQ(dw_->modify("DataWindow.Sparse='chepai~tzt'"), "");
    dw::Renderer& rd = dw_->renderer();
    rd.refresh();
    const dw::RenderObject& chepai = *rd.object("chepai");
    const dw::RenderObject& zt = *rd.object("zt");
    std::string shown;
    for (long r = 1; r <= 5; ++r) {
        shown += rd.suppressed(chepai, r, 1) ? "-" : "c";
        shown += rd.suppressed(zt, r, 1) ? "-" : "z";
        shown += " ";
    }
    EXPECT_EQ(shown, "cz -- -z cz -- ");
    EXPECT_FALSE(rd.suppressed(chepai, 2, 2)) << "the first row of a page shows its values";
}

TEST_F(DataWindowTest, GroupBandsSurroundTheirRowsAndAreNoHeaderForHitTests) {
    dw_ = std::make_unique<DataWindow>();
    std::string s = syntax(0);
    s += "group(level=1 header.height=40 trailer.height=40 by=(\"zt\") header.color=\"65535\")\n"
         "text(band=header.1 name=g_t text=\"组\" x=\"0\" y=\"0\" width=\"400\" height=\"40\")\n"
         "compute(band=trailer.1 name=c_sum expression=\"sum(jine for group 1)\" format=\"0.00\" x=\"640\" "
         "y=\"0\" "
         "width=\"640\" height=\"40\")\n";
    std::string error;
    ASSERT_EQ(dw_->create(s, &error), 1) << error;
    dw_->setGeometry({0, 0, 3200, 960});
    for (const char* zt : {"1", "1", "0"}) {
        const long row = dw_->insertRow(0);
        dw_->setItem(row, "zt", zt);
        dw_->setItem(row, "jine", Value(Decimal(Dec("2.5"))));
    }
    std::string layout;
    for (const dw::BandInstance& b : dw_->renderer().bodyBands())
        layout += dw::bandName(b.kind, b.level) + ":" + std::to_string(b.row) + " ";
    EXPECT_EQ(layout, "header.1:1 detail:1 detail:2 trailer.1:2 header.1:3 detail:3 trailer.1:3 ");
    EXPECT_EQ(dw_->renderer().displayText(*dw_->renderer().object("c_sum"), 2), "5.00");
    dw_->grab();
    EXPECT_EQ(dw_->bandAt({5, 20 + 5}), "header.1\t1");
    EXPECT_EQ(dw_->bandAt({5, 2}).substr(0, 7), "header\t");
    EXPECT_EQ(dw_->bandAt({5, 20 + 10 + 5}), "detail\t1");
}

// A 9-point text in a cell 12 pixels high, as the fee windows' grids have them: the line of every face
// of this desktop is higher than the cell. The field the clerk types into shows the text whole, where the
// cell drew it, whatever the face.
TEST_F(DataWindowTest, TheFieldOfACellLowerThanItsLineShowsItsTextWhole) {
    dw_ = std::make_unique<DataWindow>();
    std::string error;
    ASSERT_EQ(dw_->create(R"(release 6; datawindow(units=0 color=16777215 processing=1)
header(height=56) detail(height=56) summary(height=0) footer(height=0)
table(column=(type=char(20) name=chepai dbname="chepai"))
text(band=header name=chepai_t text="车牌号" x="0" y="4" width="640" height="48" font.face="宋体" font.height="-9" background.mode="1")
column(band=detail id=1 name=chepai tabsequence=10 x="0" y="4" width="640" height="48" font.face="宋体" font.height="-9" background.mode="1")
)",
                          &error),
              1)
        << error;
    dw_->setGeometry({0, 0, 1200, 400});
    dw_->setItem(dw_->insertRow(0), "chepai", "湘A80001");
    dw_->widget()->show();
    ASSERT_TRUE(clickCell(dw_.get(), 1, "chepai"));
    auto* line = qobject_cast<QLineEdit*>(dw_->editorWidget());
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isVisible());
    ASSERT_EQ(line->height(), 12);
    // The field's text, less the field without it, at the cell's height and in a field high enough.
    const auto ink = [&](int height) {
        const QSize cell = line->size();
        line->resize(cell.width(), height);
        line->setCursorPosition(0);
        const QImage with = line->grab().toImage();
        line->setText(QString());
        const QImage without = line->grab().toImage();
        line->setText(QStringLiteral("湘A80001"));
        line->resize(cell);
        QRect span;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) span |= QRect(x, y, 1, 1);
        return span.size();
    };
    const QSize shown = ink(12);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, ink(212)) << "the field shows " << shown.width() << "x" << shown.height();
}

// A check box and radio buttons whose texts stand in boxes no higher than the line of a 9-point face of
// this desktop (though as high as its characters at the least size a text is drawn at), and a group box
// narrower than its title (4 units down are a pixel, 9 across 2): each text shows whole in its object, its
// ink there what it is in an object 200 pixels higher at the size it is drawn at (the data-window text
// sweep's measure).
struct LowLabel {
    const char* name;
    const char* object;
};

void PrintTo(const LowLabel& c, std::ostream* os) {
    *os << c.name;
}

class LowLabels : public DataWindowTest, public testing::WithParamInterface<LowLabel> {};

TEST_P(LowLabels, ShowWholeInTheirObject) {
    dw_ = std::make_unique<DataWindow>();
    dw_->setName("dw_1");
    std::string error;
    ASSERT_EQ(dw_->create(std::string(R"(release 6; datawindow(units=0 color=16777215 processing=0)
header(height=80) detail(height=80) summary(height=0) footer(height=0)
table(column=(type=char(1) name=bz dbname="bz" values="未审核~t0/已审核~t1/"))
)") + GetParam().object + "\n",
                          &error),
              1)
        << error;
    dw_->setGeometry({0, 0, 1200, 400});
    dw_->setItem(dw_->insertRow(0), "bz", "1");
    dw_->widget()->show();
    dw::Renderer& renderer = dw_->renderer();
    const dw::RenderObject& o = renderer.objects().front();
    const std::vector<dw::Renderer::Label> labels = renderer.labels(o, 1);
    ASSERT_FALSE(labels.empty());
    const QFontMetrics design(renderer.font(o, 1));
    for (const dw::Renderer::Label& label : labels)
        ASSERT_TRUE((label.box & o.rect).height() <= design.height() ||
                    design.horizontalAdvance(label.text) > label.box.width())
            << label.text.toStdString() << " has room for its line";
    std::vector<std::string> cut;
    text_ink_detail::dataWindowTextsCut(*dw_, cut);
    for (const std::string& c : cut) ADD_FAILURE() << c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LowLabels,
    testing::Values(
        LowLabel{
            "check_box_text",
            R"(column(band=detail id=1 name=bz x="0" y="4" width="400" height="48" checkbox.on="1" checkbox.off="0" checkbox.text="已作废" font.face="宋体" font.height="-9" background.mode="1"))"},
        LowLabel{
            "radio_captions_in_a_row_below_the_field",
            R"(column(band=detail id=1 name=bz x="0" y="4" width="900" height="48" radiobuttons.columns=2 font.face="宋体" font.height="-9" background.mode="1"))"},
        LowLabel{
            "group_box_title",
            R"(groupbox(band=detail text="行驶方向" name=gb_1 x="0" y="4" height="200" width="180" color="0" font.face="宋体" font.height="-9" background.mode="1"))"}),
    [](const testing::TestParamInfo<LowLabel>& info) { return std::string(info.param.name); });

// A cell's value and a check box's text too wide for their boxes at the least size they may take are cut
// with "…" and show whole in the tooltip where the pointer rests; a value that fits has no tooltip.
TEST_F(DataWindowTest, ATextCutWithAnEllipsisShowsWholeWhereThePointerRests) {
    dw_ = std::make_unique<DataWindow>();
    std::string error;
    ASSERT_EQ(dw_->create(R"(release 6; datawindow(units=0 color=16777215 processing=0)
header(height=0) detail(height=80) summary(height=0) footer(height=0)
table(column=(type=char(60) name=addr dbname="addr") column=(type=char(1) name=bz dbname="bz"))
column(band=detail id=1 name=addr x="0" y="4" width="400" height="64" font.face="宋体" font.height="-9")
column(band=detail id=2 name=bz x="500" y="4" width="160" height="64" checkbox.text="作废" checkbox.on="1" checkbox.off="0" font.face="宋体" font.height="-9")
)",
                          &error),
              1)
        << error;
    dw_->setGeometry({0, 0, 1200, 400});
    const long row = dw_->insertRow(0);
    dw_->widget()->show();
    const auto tipAt = [&](QPoint at) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QWidget* canvas = dw_->canvas();
        QHelpEvent help(QEvent::ToolTip, at, canvas->mapToGlobal(at));
        QApplication::sendEvent(canvas, &help);
        drain();
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    const QPoint addr(unitsToPixelsX(200), unitsToPixelsY(36));
    dw_->setItem(row, "addr", "长沙");
    EXPECT_EQ(tipAt(addr), "");
    dw_->setItem(row, "addr", "湖南省长沙市芙蓉区五一大道100号金融大厦");
    EXPECT_EQ(tipAt(addr), "湖南省长沙市芙蓉区五一大道100号金融大厦");
    dw::Renderer& renderer = dw_->renderer();
    const dw::RenderObject& box = renderer.objects().back();
    const std::vector<dw::Renderer::Label> labels = renderer.labels(box, row);
    ASSERT_EQ(labels.size(), 1u);
    ASSERT_TRUE(dw::fittedLabel(renderer, box, row, labels[0]).elided);
    EXPECT_EQ(tipAt(labels[0].box.center()), "作废");
}

// Where a band or an object shows follows the rows above it and the scroll position, in the window's
// units from the control's corner; nothing while it is out of view; the layout watcher hears each move.
TEST_F(DataWindowTest, ShownBandsAndObjectsFollowTheRowsAndTheScroll) {
    dw_ = std::make_unique<DataWindow>();
    std::string s = syntax(1);
    s.replace(s.find("summary(height=0)"), 17, "summary(height=80)");
    s += "text(band=summary name=t_sum text=\"合计\" x=\"640\" y=\"8\" width=\"640\" height=\"64\")\n";
    std::string error;
    ASSERT_EQ(dw_->create(s, &error), 1) << error;
    dw_->setBorder(false);
    dw_->setGeometry({0, 0, 3200, 480});  // the header (80) and five rows (80 each) of the body
    int told = 0;
    dw_->setLayoutWatcher([&] { ++told; });
    const auto at = [](std::optional<Rect> r) {
        return r ? std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->height)
                 : std::string("not shown");
    };
    dw_->grab();
    EXPECT_EQ(at(dw_->shownObject("t_sum")), "640,88 64") << "under the header while there is no row";
    EXPECT_EQ(at(dw_->shownBand("summary")), "0,80 80");
    EXPECT_EQ(at(dw_->shownObject("chepai", 1)), "not shown") << "no row 1";

    int before = told;
    dw_->insertRow(0);
    dw_->insertRow(0);
    EXPECT_GT(told, before);
    EXPECT_EQ(at(dw_->shownObject("t_sum")), "640,248 64");
    EXPECT_EQ(at(dw_->shownObject("chepai", 2)), "0,168 64");
    EXPECT_EQ(at(dw_->shownBand("detail", 2)), "0,160 80");

    for (int r = 0; r < 3; ++r) dw_->insertRow(0);
    EXPECT_EQ(at(dw_->shownObject("t_sum")), "not shown") << "below the five rows shown";
    before = told;
    dw_->modify("DataWindow.VerticalScrollPosition=10000");
    EXPECT_GT(told, before);
    EXPECT_EQ(at(dw_->shownObject("t_sum")), "640,408 64") << "scrolled to the end";
    EXPECT_EQ(at(dw_->shownObject("chepai", 1)), "not shown") << "scrolled away under the header";
    EXPECT_EQ(at(dw_->shownBand("detail", 3)), "0,160 80");
    EXPECT_EQ(at(dw_->shownBand("header")), "0,0 80");
    EXPECT_EQ(at(dw_->shownObject("no_such")), "not shown");
    EXPECT_EQ(at(dw_->shownBand("no_such")), "not shown");
}

TEST_F(DataWindowTest, ImportFileWithoutANameAsksForTheFile) {
    make(1, 2);
    const std::string file = testing::TempDir() + "dwcontrol_import.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "B1\t5.50\t1\tN\t2024-01-05\r\nB2\t6\t0\tY\t\r\n";
    }

    // Cancelled: nothing is read.
    dialogs_->answerFileOpen("");
    EXPECT_EQ(dw_->importFile(""), -1);
    EXPECT_EQ(dw_->rowCount(), 2);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].kind, ScriptedDialogService::Kind::FileOpen);
    EXPECT_EQ(dialogs_->shown()[0].title, "选择导入文件");
    EXPECT_EQ(dialogs_->shown()[0].text, "文本文件 (*.txt),*.txt");

    // The chosen file is imported after the rows already held.
    dialogs_->answerFileOpen(file);
    EXPECT_EQ(dw_->importFile(""), 2);
    ASSERT_EQ(dw_->rowCount(), 4);
    EXPECT_EQ(dw_->model().getItem(3, "chepai").toString(), "B1");
    EXPECT_EQ(dw_->model().getItem(4, "bz").toString(), "Y");

    // A name given skips the dialog (an unscripted dialog would fail the test).
    EXPECT_EQ(dw_->importFile(file), 2);
    EXPECT_EQ(dw_->rowCount(), 6);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// A date column whose edit mask has no day takes the typed month as its first day.
TEST_F(DataWindowTest, MonthMaskTakesTheMonthsFirstDay) {
    dw_ = std::make_unique<DataWindow>();
    ASSERT_EQ(dw_->create(R"(release 6; datawindow(units=0 processing=0) detail(height=80)
table(column=(type=datetime name=ksyf dbname="ksyf") column=(type=datetime name=rq dbname="rq"))
column(band=detail id=1 name=ksyf tabsequence=10 x="0" y="8" width="600" height="64" editmask.mask="yyyy-mm")
column(band=detail id=2 name=rq tabsequence=20 x="640" y="8" width="600" height="64" editmask.mask="yyyy-mm-dd"))"),
              1);
    dw_->setGeometry({0, 0, 1300, 200});
    dw_->insertRow(0);
    dw_->setRow(1);
    dw_->setColumn("ksyf");
    dw_->setEditText("2013-02");
    ASSERT_EQ(dw_->acceptText(), 1);
    EXPECT_EQ(dw_->getItem(1, "ksyf").toDateTime().date(), *Date::make(2013, 2, 1));
    // a full date mask still wants the day
    dw_->setColumn("rq");
    dw_->setEditText("2013-02");
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(dw_->acceptText(), -1);
}

// A data window takes its place in the window's Tab chain by its tab order, as an edit does.
class w_tab_grid : public Window {
  public:
    SingleLineEdit* sle_a;
    DataWindow* dw_grid;
    SingleLineEdit* sle_b;
    w_tab_grid() {
        setClassName("w_tab_grid");
        sle_a = add<SingleLineEdit>("sle_a", {0, 0, 400, 88});
        sle_a->setTabOrder(10);
        sle_b = add<SingleLineEdit>("sle_b", {0, 600, 400, 88});
        sle_b->setTabOrder(20);
        dw_grid = add<DataWindow>("dw_grid", {0, 100, 1200, 400});
        dw_grid->setTabOrder(15);
    }
};

TEST_F(WindowFixture, DataWindowTakesItsTabOrderPlace) {
    registerClass<w_tab_grid>("w_tab_grid");
    auto* w = Open("w_tab_grid").as<w_tab_grid>();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->widget()));
    w->sle_a->setFocus();
    w->focusNext();
    EXPECT_EQ(w->focusedControl(), w->dw_grid);
    w->focusNext();
    EXPECT_EQ(w->focusedControl(), w->sle_b);
}

// A form whose amount has a rule without a message of its own, and a field without a caption.
class w_rule_form : public Window {
  public:
    DataWindow* dw_1;
    CommandButton* cb_save;
    w_rule_form() {
        setClassName("w_rule_form");
        dw_1 = add<DataWindow>("dw_1", {0, 0, 1800, 400});
        dw_1->create(R"(release 6; datawindow(units=0 processing=0) detail(height=200)
table(column=(type=char(10) name=bh dbname="bh")
 column=(type=decimal(2) name=jine dbname="jine" validation="number(gettext()) >= 0")
 column=(type=long name=shu dbname="shu" validation="number(gettext()) > 0"))
text(band=detail name=jine_t text="收费金额：" x="440" y="8" width="300" height="64")
column(band=detail id=1 name=bh tabsequence=10 x="0" y="8" width="400" height="64")
column(band=detail id=2 name=jine tabsequence=20 x="760" y="8" width="400" height="64")
column(band=detail id=3 name=shu tabsequence=30 x="1200" y="8" width="400" height="64"))");
        dw_1->insertRow(0);
        cb_save = add<CommandButton>("cb_save", {0, 500, 400, 100});
    }
};

// The runtime's own message about a refused value names the field by the caption the clerk sees (or
// the column, where it has none), and the cursor is back in the field afterwards, even when the value
// was taken because a button was pressed.
TEST_F(WindowFixture, ARefusedValueIsNamedByItsCaptionAndKeepsTheCursor) {
    registerClass<w_rule_form>("w_rule_form");
    auto* w = Open("w_rule_form").as<w_rule_form>();
    ASSERT_NE(w, nullptr);
    activate(*w);
    struct Case {
        const char* column;
        const char* typed;
        const char* message;
    };
    // An amount past the 18 digits the database holds of a decimal(2) column: 38 digits, and 17 whole
    // digits with the 2 places.
    for (const Case& c :
         {Case{"jine", "-5", "请在\"收费金额\"中输入正确的格式!"},
          Case{"jine", "12345678901234567890123456789012345678", "请在\"收费金额\"中输入正确的格式!"},
          Case{"jine", "10000000000000000", "请在\"收费金额\"中输入正确的格式!"},
          Case{"shu", "0", "请在\"shu\"中输入正确的格式!"}}) {
        focusCell(w->dw_1, 1, c.column);
        press(Qt::Key_A, Qt::ControlModifier);  // what the field holds gives way to what is typed
        typeText(c.typed);
        w->cb_save->setFocus();
        drain();
        dialogs_->answerMessageBox(1);
        EXPECT_NE(w->dw_1->acceptText(), 1) << c.column;
        ASSERT_FALSE(dialogs_->shown().empty());
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, c.message);
        drain();
        EXPECT_EQ(w->focusedControl(), w->dw_1) << c.column;
        EXPECT_EQ(w->dw_1->getColumnName(), c.column);
        press(Qt::Key_A, Qt::ControlModifier);  // the field back at the refusal takes the keys again
        typeText("1");
        EXPECT_EQ(w->dw_1->acceptText(), 1);
    }
    focusCell(w->dw_1, 1, "jine");  // the widest amount the column holds is taken
    press(Qt::Key_A, Qt::ControlModifier);
    typeText("9999999999999999.99");
    EXPECT_EQ(w->dw_1->acceptText(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "jine").toString(), "9999999999999999.99");
}

// A box before and a button after a form of three fields (the middle one an amount, the last a date
// shown only) and one more field; or the same rows as a grid, or as a list the clerk only looks at.
class w_refusing_form : public Window {
  public:
    SingleLineEdit* sle_a;
    DataWindow* dw_1;
    CommandButton* cb_save;
    explicit w_refusing_form(int processing = 0, bool list = false) {
        setClassName("w_refusing_form");
        sle_a = add<SingleLineEdit>("sle_a", {0, 0, 400, 88});
        dw_1 = add<DataWindow>("dw_1", {0, 100, 2400, 400});
        const std::string tab = list ? "0" : "10";
        dw_1->create("release 6; datawindow(units=0 processing=" + std::to_string(processing) +
                     R"() header(height=0) detail(height=100)
table(column=(type=char(10) name=bh dbname="bh") column=(type=decimal(2) name=jine dbname="jine")
 column=(type=date name=rq dbname="rq") column=(type=char(10) name=bz dbname="bz"))
text(band=detail name=jine_t text="收费金额：" x="440" y="8" width="300" height="64")
column(band=detail id=1 name=bh tabsequence=)" +
                     tab + R"( x="0" y="8" width="400" height="64")
column(band=detail id=2 name=jine tabsequence=)" +
                     tab + R"( x="760" y="8" width="400" height="64")
column(band=detail id=3 name=rq tabsequence=0 x="1200" y="8" width="400" height="64" format="yyyy-mm-dd")
column(band=detail id=4 name=bz tabsequence=)" +
                     tab + R"( x="1640" y="8" width="400" height="64"))");
        dw_1->insertRow(0);
        dw_1->setItem(1, "rq", Value(*Date::make(2027, 1, 15)));
        cb_save = add<CommandButton>("cb_save", {0, 520, 400, 100});
        cb_save->on("clicked", [this](Args&) {
            if (dw_1->acceptText() == 1) MessageBox("提示", "保存成功");
        });
    }
};

class w_refusing_grid : public w_refusing_form {
  public:
    w_refusing_grid() : w_refusing_form(1) { setClassName("w_refusing_grid"); }
};

class w_refusing_list : public w_refusing_form {
  public:
    w_refusing_list() : w_refusing_form(1, true) { setClassName("w_refusing_list"); }
};

// A value the form refuses keeps the keyboard, and every try to leave its field says why: Tab, Shift+Tab,
// a click on another field or on one shown only, a button whose script takes the value. Where the form's
// itemerror refuses without a word of its own, the data window's message says it; where it speaks, its
// word alone. Each time the refused text comes back selected, and what is typed next replaces it.
TEST_F(WindowFixture, ARefusedValueSaysWhyAtEveryTryToLeaveAndIsTypedOver) {
    registerClass<w_refusing_form>("w_refusing_form");
    enum class Script { None, Silent, Speaks, ChangeSilent };
    struct Case {
        Script script;
        const char* title;
        const char* text;
        const char* typed;  // what the clerk types, refused
    };
    const char* engine = "请在\"收费金额\"中输入正确的格式!";
    for (const Case& c : {Case{Script::None, "数据窗口错误", engine, "12万"},
                          Case{Script::Silent, "数据窗口错误", engine, "12万"},
                          Case{Script::Speaks, "数据类型不匹配", "请在数据窗口第2列输入正确的格式!", "12万"},
                          Case{Script::ChangeSilent, "数据窗口错误", engine, "250"}}) {
        SCOPED_TRACE(c.title + std::string(" ") + std::to_string(int(c.script)));
        auto* w = Open("w_refusing_form").as<w_refusing_form>();
        ASSERT_NE(w, nullptr);
        DataWindow* dw = w->dw_1;
        if (c.script == Script::Silent) dw->on("itemerror", [](Args&) -> Value { return 1; });
        if (c.script == Script::Speaks) {
            dw->on("itemerror", [dw](Args&) -> Value {
                MessageBox("数据类型不匹配",
                           "请在数据窗口第" + std::to_string(dw->getColumn()) + "列输入正确的格式!");
                return 1;
            });
        }
        // A well-formed amount the form's own check keeps out, saying nothing of why.
        if (c.script == Script::ChangeSilent)
            dw->on("itemchanged", [](Args& a) -> Value { return a.text(2) == "250" ? 1 : 0; });
        activate(*w);
        ASSERT_TRUE(clickCell(dw, 1, "jine"));
        typeText(c.typed);
        const std::vector<std::pair<const char*, std::function<void()>>> tries = {
            {"Tab", [] { pressTab(); }},
            {"Shift+Tab", [] { press(Qt::Key_Backtab, Qt::ShiftModifier); }},
            {"a click on another field", [dw] { clickCell(dw, 1, "bz"); }},
            {"a click on a field shown only", [dw] { clickCell(dw, 1, "rq"); }},
            {"the button", [w] { clickButton(w->cb_save); }},
        };
        for (const auto& [how, leave] : tries) {
            const size_t before = dialogs_->shown().size();
            dialogs_->answerMessageBox(1);
            leave();
            ASSERT_EQ(dialogs_->shown().size(), before + 1) << how << ": the refusal said nothing";
            EXPECT_EQ(dialogs_->shown()[before].title, c.title) << how;
            EXPECT_EQ(dialogs_->shown()[before].text, c.text) << how;
            EXPECT_EQ(w->focusedControl(), dw) << how;
            EXPECT_EQ(dw->getColumnName(), "jine") << how;
            EXPECT_EQ(dw->getText(), c.typed) << how;
            EXPECT_EQ(dw->selectedText(), c.typed) << how << ": the refused text is not selected";
        }
        typeText("100");
        EXPECT_EQ(dw->getText(), "100") << "the next try is glued to the refused text";
        pressTab();
        EXPECT_EQ(dw->getItem(1, "jine").toString(), "100.00");
        EXPECT_EQ(dw->getColumnName(), "bz");
        dialogs_->answerMessageBox(1);
        clickButton(w->cb_save);
        EXPECT_EQ(lastShown(*dialogs_).text, "保存成功");
        Close(w);
        drain();
    }
}

// Tab from the stop before a form enters it at its first field, Shift+Tab from the stop after it at its
// last, wherever the keyboard left it; a grid keeps its current cell. A list the clerk only looks at
// frames its current row while it has the keyboard, one row or several, and not after.
TEST_F(WindowFixture, TabEntersAFormAtItsEndsAndAListShowsTheKeyboard) {
    registerClass<w_refusing_form>("w_refusing_form");
    registerClass<w_refusing_grid>("w_refusing_grid");
    registerClass<w_refusing_list>("w_refusing_list");
    struct Case {
        const char* window;
        const char* forward;   // where Tab from the box enters, the keyboard having left by the last field
        const char* backward;  // where Shift+Tab from the button enters, having left by the first
    };
    for (const Case& c : {Case{"w_refusing_form", "bh", "bz"}, Case{"w_refusing_grid", "bz", "bh"}}) {
        SCOPED_TRACE(c.window);
        auto* w = Open(c.window).as<w_refusing_form>();
        ASSERT_NE(w, nullptr);
        DataWindow* dw = w->dw_1;
        activate(*w);
        focusCell(dw, 1, "bz");
        pressTab();
        ASSERT_EQ(w->focusedControl(), w->cb_save);
        pressTab();
        ASSERT_EQ(w->focusedControl(), w->sle_a);
        pressTab();
        ASSERT_EQ(w->focusedControl(), dw);
        EXPECT_EQ(dw->getColumnName(), c.forward);
        EXPECT_EQ(focused(), dw->editorWidget());
        focusCell(dw, 1, "bh");
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(w->focusedControl(), w->sle_a);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(w->focusedControl(), w->cb_save);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(w->focusedControl(), dw);
        EXPECT_EQ(dw->getColumnName(), c.backward);
        Close(w);
        drain();
    }
    for (const int rows : {1, 3}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        auto* w = Open("w_refusing_list").as<w_refusing_form>();
        ASSERT_NE(w, nullptr);
        DataWindow* dw = w->dw_1;
        for (int r = 2; r <= rows; ++r) dw->insertRow(0);
        dw->setRow(1);
        activate(*w);
        w->sle_a->setFocus();
        drain();
        pressTab();
        ASSERT_EQ(focused(), dw->canvas());
        const QColor highlight = dw->canvas()->palette().color(QPalette::Highlight);
        // The frame runs two pixels wide round the row, 25 pixels high.
        auto framed = [&] {
            const QImage shown = dw->canvas()->grab().toImage();
            return shown.pixelColor(1, 12) == highlight && shown.pixelColor(200, 1) == highlight;
        };
        EXPECT_TRUE(framed()) << "the list with the keyboard does not show it";
        pressTab();
        ASSERT_EQ(w->focusedControl(), w->cb_save);
        EXPECT_FALSE(framed()) << "the list shows the keyboard it no longer has";
        Close(w);
        drain();
    }
}

// A form with a plain cell before two masked ones, a date and a month.
class w_masked_form : public Window {
  public:
    DataWindow* dw_1;
    w_masked_form() {
        setClassName("w_masked_form");
        dw_1 = add<DataWindow>("dw_1", {0, 0, 1400, 400});
        dw_1->create(R"(release 6; datawindow(units=0 processing=0) detail(height=100)
table(column=(type=char(10) name=bh dbname="bh") column=(type=date name=rq dbname="rq")
 column=(type=datetime name=yf dbname="yf"))
column(band=detail id=1 name=bh tabsequence=10 x="0" y="8" width="400" height="64")
column(band=detail id=2 name=rq tabsequence=20 x="440" y="8" width="400" height="64" editmask.mask="yyyy-mm-dd")
column(band=detail id=3 name=yf tabsequence=30 x="880" y="8" width="400" height="64" editmask.mask="yyyy-mm"))");
        dw_1->insertRow(0);
    }
};

// A masked cell takes the digits typed into it from its first position, however the clerk reached it:
// by Tab from the cell before, by a click, or by the focus landing on it.
TEST_F(WindowFixture, MaskedCellsTakeTypedDigitsFromTheirFirstPosition) {
    registerClass<w_masked_form>("w_masked_form");
    enum class Reach { Tab, Click, Focus };
    for (Reach how : {Reach::Tab, Reach::Click, Reach::Focus}) {
        SCOPED_TRACE(int(how));
        auto* w = Open("w_masked_form").as<w_masked_form>();
        ASSERT_NE(w, nullptr);
        activate(*w);
        focusCell(w->dw_1, 1, "bh");
        if (how == Reach::Tab) {
            typeText("A1");
            pressTab();
        } else if (how == Reach::Click) {
            ASSERT_TRUE(clickCell(w->dw_1, 1, "rq"));
        } else {
            focusCell(w->dw_1, 1, "rq");
        }
        ASSERT_EQ(w->dw_1->getColumnName(), "rq");
        typeText("20250102");
        pressTab();
        EXPECT_EQ(w->dw_1->getItem(1, "rq").toString(), "2025-01-02");
        ASSERT_EQ(w->dw_1->getColumnName(), "yf");
        typeText("202503");
        ASSERT_TRUE(clickCell(w->dw_1, 1, "bh"));  // leaving the cell takes the month
        EXPECT_EQ(w->dw_1->getItem(1, "yf").toDateTime().date(), *Date::make(2025, 3, 1));
        Close(w);
        drain();
    }
}

// A form whose itemchanged script puts the cursor on the amount when the unit or the number changes.
class w_jump_form : public Window {
  public:
    DataWindow* dw_1;
    w_jump_form() {
        setClassName("w_jump_form");
        dw_1 = add<DataWindow>("dw_1", {0, 0, 2400, 400});
        dw_1->create(R"(release 6; datawindow(units=0 processing=0) detail(height=100)
table(column=(type=char(10) name=bh dbname="bh") column=(type=char(2) name=dw dbname="dw" values="月~t月/年~t年/")
 column=(type=char(10) name=bz dbname="bz") column=(type=decimal(2) name=je dbname="je")
 column=(type=char(10) name=sl dbname="sl"))
column(band=detail id=1 name=bh tabsequence=10 x="0" y="8" width="400" height="64")
column(band=detail id=2 name=dw tabsequence=20 x="440" y="8" width="400" height="64" ddlb.limit=0 ddlb.allowedit=no)
column(band=detail id=3 name=bz tabsequence=30 x="880" y="8" width="400" height="64")
column(band=detail id=5 name=sl tabsequence=35 x="1320" y="8" width="400" height="64")
column(band=detail id=4 name=je tabsequence=40 x="1760" y="8" width="400" height="64"))");
        dw_1->insertRow(0);
        dw_1->on("itemchanged", [this](Args& a) -> Value {
            if (a.object(1) && a.object(1)->name() != "bz") dw_1->setColumn("je");
            return 0;
        });
        dw_1->bindEvent("ue_enter", EventId::ProcessEnter);
        dw_1->on("ue_enter", [this](Args&) -> Value {
            ++enters;
            return 0;
        });
    }
    int enters = 0;
};

// Tab out of an edited field ends where the field's itemchanged script put the cursor, with the typed or
// picked value taken; a Tab the script does not redirect goes on in tab order.
TEST_F(WindowFixture, TabEndsWhereTheItemChangedScriptPutTheCursor) {
    registerClass<w_jump_form>("w_jump_form");
    auto* w = Open("w_jump_form").as<w_jump_form>();
    ASSERT_NE(w, nullptr);
    activate(*w);
    focusCell(w->dw_1, 1, "bh");
    typeText("A1");
    pressTab();
    EXPECT_EQ(w->dw_1->getColumnName(), "je");
    EXPECT_EQ(w->dw_1->getItem(1, "bh").toString(), "A1");
    EXPECT_EQ(QApplication::focusWidget(), w->dw_1->editorWidget());

    focusCell(w->dw_1, 1, "dw");
    ASSERT_TRUE(pick("年"));
    pressTab();
    EXPECT_EQ(w->dw_1->getColumnName(), "je");
    EXPECT_EQ(w->dw_1->getItem(1, "dw").toString(), "年");

    focusCell(w->dw_1, 1, "bz");
    typeText("x");
    pressTab();
    EXPECT_EQ(w->dw_1->getColumnName(), "sl");
    EXPECT_EQ(w->dw_1->getItem(1, "bz").toString(), "x");
    focusCell(w->dw_1, 1, "bh");
    pressTab();  // nothing typed: no itemchanged
    EXPECT_EQ(w->dw_1->getColumnName(), "dw");
}

// A form whose last field in the tab order has the edit style the test names.
class w_last_field_form : public Window {
  public:
    DataWindow* dw_1;
    std::vector<std::string> changed;
    w_last_field_form() {
        setClassName("w_last_field_form");
        dw::registerDataObject("dwcontrol_test", "d_dd_share", R"(release 6; datawindow(units=0 processing=0)
detail(height=80) table(column=(type=char(4) name=bl dbname="bl"))
column(band=detail id=1 name=bl x="0" y="8" width="400" height="64"))");
        dw_1 = add<DataWindow>("dw_1", {0, 0, 2400, 400});
        dw_1->create(R"(release 6; datawindow(units=0 processing=0) detail(height=100)
table(column=(type=char(10) name=bh dbname="bh") column=(type=char(4) name=ddlb dbname="ddlb" values="100%~t100%/75%~t75%/")
 column=(type=char(4) name=dddw dbname="dddw") column=(type=char(10) name=edit dbname="edit"))
column(band=detail id=1 name=bh tabsequence=10 x="0" y="8" width="400" height="64")
column(band=detail id=2 name=ddlb tabsequence=20 x="440" y="8" width="400" height="64" ddlb.limit=0 ddlb.allowedit=no)
column(band=detail id=3 name=dddw tabsequence=30 x="880" y="8" width="400" height="64" dddw.name=d_dd_share dddw.datacolumn=bl dddw.displaycolumn=bl)
column(band=detail id=4 name=edit tabsequence=40 x="1320" y="8" width="400" height="64"))");
        dw::DataStore* shares = dw_1->model().getChild("dddw");
        for (const char* share : {"100%", "75%"}) shares->setItem(shares->insertRow(0), "bl", Value(share));
        dw_1->insertRow(0);
        dw_1->on("itemchanged", [this](Args& a) -> Value {
            changed.push_back(a.object(1)->name() + "=" + a.text(2));
            return 0;
        });
    }
    // Makes `column` the last field of the tab order.
    void lastInTabOrder(const std::string& column) {
        for (const char* other : {"ddlb", "dddw", "edit"})
            if (column != other) dw_1->modify(std::string(other) + ".tabsequence=0");
    }
};

// Tab on the last field of the last row of a form with no other stop stays there, and takes what was
// picked or typed into it as a click elsewhere would: the drop-down lists as the edit.
TEST_F(WindowFixture, TabOnTheLastFieldTakesThePickOrTheTyping) {
    registerClass<w_last_field_form>("w_last_field_form");
    for (const char* style : {"ddlb", "dddw", "edit"}) {
        SCOPED_TRACE(style);
        auto* w = Open("w_last_field_form").as<w_last_field_form>();
        ASSERT_NE(w, nullptr);
        w->lastInTabOrder(style);
        activate(*w);
        focusCell(w->dw_1, 1, style);
        if (std::string(style) == "edit") {
            typeText("75%");
        } else {
            ASSERT_TRUE(pick("75%"));
        }
        pressTab();
        EXPECT_EQ(w->dw_1->getItem(1, style).toString(), "75%");
        EXPECT_EQ(w->changed, std::vector<std::string>{std::string(style) + "=75%"});
        EXPECT_EQ(w->dw_1->getColumnName(), style) << "the cursor stays on the last field";
        pressTab();  // nothing new: no second itemchanged
        EXPECT_EQ(w->changed.size(), 1u);
        Close(w);
        drain();
    }
}

// A form between two edits, its middle field under a picker set over it, and an edit after them that a
// second form's editor once stood in the chain before.
class w_tab_through : public Window {
  public:
    SingleLineEdit* sle_a;
    DatePicker* dp_over;
    DataWindow* dw_1;
    DataWindow* dw_2;
    SingleLineEdit* sle_b;
    w_tab_through() {
        setClassName("w_tab_through");
        sle_a = add<SingleLineEdit>("sle_a", {0, 0, 400, 88});
        sle_a->setTabOrder(10);
        dp_over = add<DatePicker>("dp_over", {440, 120, 400, 72});  // over 中 of dw_1
        dp_over->setTabOrder(30);
        dw_1 = add<DataWindow>("dw_1", {0, 100, 1400, 200});
        dw_1->create(R"(release 6; datawindow(units=0 processing=0) detail(height=100)
table(column=(type=char(10) name=qian dbname="qian") column=(type=char(10) name=zhong dbname="zhong")
 column=(type=char(10) name=hou dbname="hou"))
column(band=detail id=1 name=qian tabsequence=10 x="0" y="8" width="400" height="64")
column(band=detail id=2 name=zhong tabsequence=20 x="440" y="8" width="400" height="64")
column(band=detail id=3 name=hou tabsequence=30 x="880" y="8" width="400" height="64"))");
        dw_1->insertRow(0);
        dw_1->setTabOrder(20);
        dw_2 = add<DataWindow>("dw_2", {0, 400, 1400, 200});
        dw_2->create(R"(release 6; datawindow(units=0 processing=0) detail(height=100)
table(column=(type=char(10) name=ka dbname="ka"))
column(band=detail id=1 name=ka tabsequence=10 x="0" y="8" width="400" height="64"))");
        dw_2->insertRow(0);
        dw_2->setTabOrder(0);  // looked at only
        sle_b = add<SingleLineEdit>("sle_b", {0, 700, 400, 88});
        sle_b->setTabOrder(40);
    }
};

// Tab runs through a form's fields and on past its last one to the window's next control, Shift+Tab back
// before its first; a field another control lies over is no stop; a form out of the chain is none, its
// editor neither; from the last stop Tab goes round to the first.
TEST_F(WindowFixture, TabGoesOnPastAFormsLastFieldAndPassesOverWhatNoneSees) {
    registerClass<w_tab_through>("w_tab_through");
    auto* w = Open("w_tab_through").as<w_tab_through>();
    ASSERT_NE(w, nullptr);
    activate(*w);
    focusCell(w->dw_2, 1, "ka");  // its editor shown, then the keyboard elsewhere
    reach(w->sle_a);
    const auto at = [&] {
        const Control* c = w->focusedControl();
        const std::string name = c ? c->name() : std::string("nothing");
        return c == w->dw_1 ? name + "." + w->dw_1->getColumnName() : name;
    };
    std::vector<std::string> stops;
    for (int i = 0; i < 5; ++i) {
        pressTab();
        stops.push_back(at());
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"dw_1.qian", "dw_1.hou", "dp_over", "sle_b", "sle_a"}));
    stops.clear();
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        stops.push_back(at());
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"sle_b", "dp_over", "dw_1.hou", "dw_1.qian", "sle_a"}));
    Close(w);
    drain();
}

// Enter reaches the data window's Enter event once, from a drop-down list as from an edit, also when the
// script lets the key go on.
TEST_F(WindowFixture, EnterInAFieldRaisesTheEnterEventOnce) {
    registerClass<w_jump_form>("w_jump_form");
    auto* w = Open("w_jump_form").as<w_jump_form>();
    ASSERT_NE(w, nullptr);
    activate(*w);
    for (const char* column : {"dw", "bh"}) {
        focusCell(w->dw_1, 1, column);
        w->enters = 0;
        pressEnter();
        EXPECT_EQ(w->enters, 1) << column;
    }
}

// A window with one grid of the file's layout (a header and five rows in view) and a data store beside it.
class w_model_grid : public Window {
  public:
    DataWindow* dw_1;
    dw::DataStore other;
    w_model_grid() {
        setClassName("w_model_grid");
        dw_1 = add<DataWindow>("dw_1", {0, 0, 3200, 480});
        dw_1->create(syntax(1));
        other.create(syntax(1));
    }
};

// Rows a script writes through the grid's model alone (or through a store sharing its rows) are drawn
// once the script is done, as the clerk would see rows written through the grid: the scroll bar shows
// for rows past the view, the layout watcher is told, and the current row stays where the model has it.
// A grid not on screen is not drawn, and shows the rows once it is.
TEST_F(WindowFixture, RowsWrittenThroughTheModelAreDrawnOnceTheScriptIsDone) {
    registerClass<w_model_grid>("w_model_grid");
    struct Case {
        const char* name;
        std::function<void(w_model_grid&)> before;  // done and drawn before the script
        std::function<void(w_model_grid&)> write;   // the script
        long rows;                                  // held afterwards
    };
    const auto fill = [](dw::DataStore& m, int rows) {
        for (int r = 1; r <= rows; ++r) m.setItem(m.insertRow(0), "chepai", Value("A" + std::to_string(r)));
    };
    const auto nothing = [](w_model_grid&) {};
    const auto share = [&](w_model_grid& w) {
        fill(w.other, 8);
        w.other.shareData(w.dw_1->model());
    };
    const std::vector<Case> cases{
        {"rows inserted and set", nothing, [&](w_model_grid& w) { fill(w.dw_1->model(), 8); }, 9},
        {"a value set", nothing, [](w_model_grid& w) { w.dw_1->model().setItem(1, "chepai", Value("B1")); },
         1},
        {"rows copied in", [&](w_model_grid& w) { fill(w.other, 8); },
         [](w_model_grid& w) {
             w.other.rowsCopy(1, 8, dw::Buffer::Primary, w.dw_1->model(), 1, dw::Buffer::Primary);
         },
         9},
        {"the rows dropped", nothing, [](w_model_grid& w) { w.dw_1->model().reset(); }, 0},
        {"rows shared from a store", nothing, share, 8},
        {"rows written through the store sharing them", share, [](w_model_grid& w) { w.other.deleteRow(1); },
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = Open("w_model_grid").as<w_model_grid>();
        ASSERT_NE(w, nullptr);
        w->dw_1->setItem(w->dw_1->insertRow(0), "chepai", Value("A0"));
        w->dw_1->model().setCurrentRow(0);
        activate(*w);
        c.before(*w);
        drain();
        w->dw_1->grab();
        int told = 0;
        w->dw_1->setLayoutWatcher([&] { ++told; });
        PaintsSeen painted(w->dw_1->canvas());
        c.write(*w);
        drain();
        EXPECT_GT(painted.count, 0) << "the grid is not drawn anew";
        EXPECT_EQ(w->dw_1->rowCount(), c.rows);
        bool vertical = false;
        for (QScrollBar* b : w->dw_1->widget()->findChildren<QScrollBar*>())
            if (b->orientation() == Qt::Vertical) vertical = b->isVisible();
        EXPECT_EQ(vertical, c.rows > 5) << "the scroll bar for rows past the view";
        if (c.rows != 1) {
            EXPECT_GT(told, 0) << "the layout watcher";
        }
        EXPECT_EQ(w->dw_1->getRow(), 0) << "no row made current";
        Close(w);
        drain();
    }

    // Not on screen: nothing is drawn until it shows, and then what it holds.
    auto* w = Open("w_model_grid").as<w_model_grid>();
    ASSERT_NE(w, nullptr);
    activate(*w);
    w->dw_1->setVisible(false);
    PaintsSeen painted(w->dw_1->canvas());
    fill(w->dw_1->model(), 8);
    drain();
    EXPECT_EQ(painted.count, 0);
    w->dw_1->setVisible(true);
    drain();
    EXPECT_GT(painted.count, 0);
    EXPECT_EQ(w->dw_1->describe("DataWindow.FirstRowOnPage"), "1");
    EXPECT_GE(std::stol(w->dw_1->describe("DataWindow.LastRowOnPage")), 3);
    Close(w);
}

}  // namespace
}  // namespace vt::test
