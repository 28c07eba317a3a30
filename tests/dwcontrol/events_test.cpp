// The control's events that reach beyond it: the program-wide default for database errors, scroll
// positions set through Modify (with scrollvertical), and Print() raising the control's print events.
#include <QScrollBar>

#include <algorithm>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "sql/transaction.h"
#include "window/window.h"
#include "window_fixture.h"

namespace vt::test {
namespace {

// One column over a table; rows 80 units (20 px) high, no header.
const char* const kSyntax = R"(release 6; datawindow(units=0 processing=1)
header(height=0) detail(height=80) summary(height=0) footer(height=0)
table(column=(type=char(10) name=code dbname="code")
 retrieve="select code from t_code")
column(band=detail id=1 name=code x="0" y="8" width="3000" height="64")
)";

// Retrieves through a transaction that was never connected: the statement fails with a database error.
Transaction& unconnected() {
    static Transaction t;
    return t;
}

class ControlEvents : public testing::Test {
  protected:
    void SetUp() override {
        dialogs_ = &vt::test::scriptDialogs();
        classes().clear();
    }
    void TearDown() override {
        closeAllWindows();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        setDbErrorDefault(nullptr);
        vt::test::endDialogs(*dialogs_);
    }
    std::unique_ptr<DataWindow> make() {
        auto dw = std::make_unique<DataWindow>();
        dw->setName("dw_1");
        std::string error;
        EXPECT_EQ(dw->create(kSyntax, &error), 1) << error;
        dw->setTransObject(unconnected());
        return dw;
    }
    ScriptedDialogService* dialogs_ = nullptr;
};

struct DbErrorCase {
    const char* name;
    int script;          // -1 no dberror script, -2 a script that returns nothing, else its answer
    long defaultAnswer;  // what the program's default answers
    bool defaultCalled;
    bool engineMessage;  // the engine's own message box shows
};

class DbErrorDefaults : public ControlEvents, public testing::WithParamInterface<DbErrorCase> {};

TEST_P(DbErrorDefaults, AnswerOnlyWhenTheControlDoesNot) {
    const DbErrorCase& c = GetParam();
    std::unique_ptr<DataWindow> dw = make();
    if (c.script == -2) dw->on("dberror", [](Args&) {});
    if (c.script >= 0) dw->on("dberror", [&c](Args&) -> Value { return c.script; });
    std::vector<std::string> calls;
    setDbErrorDefault([&](DataWindow& d, long, long row) -> long {
        calls.push_back(d.name() + " " + std::to_string(row));
        return c.defaultAnswer;
    });
    if (c.engineMessage) dialogs_->answerMessageBox(1);
    EXPECT_EQ(dw->retrieve(), -1);
    EXPECT_EQ(calls, c.defaultCalled ? std::vector<std::string>{"dw_1 0"} : std::vector<std::string>{});
    EXPECT_EQ(dialogs_->shown().size(), c.engineMessage ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Control, DbErrorDefaults,
                         testing::Values(DbErrorCase{"NoScriptDefaultSuppresses", -1, 1, true, false},
                                         DbErrorCase{"NoScriptDefaultLeavesTheMessage", -1, 0, true, true},
                                         DbErrorCase{"ScriptWithoutValue", -2, 1, true, false},
                                         DbErrorCase{"ScriptSuppresses", 1, 0, false, false},
                                         DbErrorCase{"ScriptAnswersZero", 0, 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlEvents, NoDefaultLeavesTheEnginesMessage) {
    std::unique_ptr<DataWindow> dw = make();
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(dw->retrieve(), -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
}

// A window that retrieves in its own open script, before it is ever shown.
class w_retrieves_on_open : public Window {
  public:
    DataWindow* dw_list;
    w_retrieves_on_open() {
        setClassName("w_retrieves_on_open");
        dw_list = add<DataWindow>("dw_list", {0, 0, 2000, 400});
        dw_list->create(kSyntax);
        on("open", [this](Args&) {
            dw_list->setTransObject(unconnected());
            dw_list->retrieve();
        });
    }
};

TEST_F(ControlEvents, AnErrorInAWindowsOpenScriptReachesTheDefault) {
    registerClass<w_retrieves_on_open>("w_retrieves_on_open");
    std::vector<std::string> calls;
    setDbErrorDefault([&](DataWindow& d, long, long) -> long {
        calls.push_back(d.name() + (d.widget()->isVisible() ? " shown" : " not shown yet"));
        return 1;
    });
    ASSERT_NE(Open("w_retrieves_on_open"), nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"dw_list not shown yet"});
}

// Forty rows of 20 px in a control 100 px high: the rows scroll by 700 px at most.
TEST_F(ControlEvents, ModifySetsTheScrollPositions) {
    auto dw = std::make_unique<DataWindow>();
    ASSERT_EQ(dw->create(kSyntax), 1);
    ASSERT_EQ(dw->modify("code.width=9000"), "");
    dw->setGeometry({0, 0, 2000, 400});
    for (int i = 1; i <= 40; ++i) dw->setItem(dw->insertRow(0), "code", "C" + std::to_string(i));
    std::vector<long> scrolled;
    dw->on("scrollvertical", [&](Args& a) { scrolled.push_back(long(a.toLong(0))); });
    const long maximum = std::stol(dw->describe("DataWindow.VerticalScrollMaximum"));
    ASSERT_GT(maximum, 400);

    EXPECT_EQ(dw->modify("DataWindow.VerticalScrollPosition='400'"), "");
    EXPECT_EQ(dw->describe("DataWindow.VerticalScrollPosition"), "400");
    EXPECT_EQ(dw->describe("DataWindow.FirstRowOnPage"), "6");
    // With other commands, in any case, unquoted; past the end stops at the end.
    EXPECT_EQ(dw->modify("code.color='255' datawindow.verticalscrollposition=99999 "
                         "DataWindow.HorizontalScrollPosition='320'"),
              "");
    EXPECT_EQ(dw->describe("DataWindow.VerticalScrollPosition"), std::to_string(maximum));
    EXPECT_EQ(dw->describe("code.color"), "255");
    EXPECT_GT(std::stol(dw->describe("DataWindow.HorizontalScrollPosition")), 0);
    EXPECT_EQ(scrolled, (std::vector<long>{400, maximum}));
    // A text that only looks like the command is not one.
    EXPECT_EQ(dw->modify("code.tag='DataWindow.VerticalScrollPosition=0'"), "");
    EXPECT_EQ(dw->describe("DataWindow.VerticalScrollPosition"), std::to_string(maximum));
}

// A scrollvertical script that answers 1 has handled the scroll: the view stays where it was, by scroll
// bar, page or program. Switched-off scroll bars never show, and the view still scrolls; without its
// border the rows start at the control's edge.
TEST_F(ControlEvents, ScrollVerticalAnsweringOneKeepsTheViewAndBarsAndBorderCanBeSwitchedOff) {
    auto dw = std::make_unique<DataWindow>();
    ASSERT_EQ(dw->create(kSyntax), 1);
    ASSERT_EQ(dw->modify("code.width=9000"), "");
    dw->setGeometry({0, 0, 2000, 400});
    for (int i = 1; i <= 40; ++i) dw->setItem(dw->insertRow(0), "code", "C" + std::to_string(i));
    auto bars = [&dw] {
        std::string shown;
        for (QScrollBar* bar : dw->widget()->findChildren<QScrollBar*>())
            if (!bar->isHidden()) shown += bar->orientation() == Qt::Vertical ? "V" : "H";
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    EXPECT_EQ(bars(), "HV") << "rows and objects do not fit";

    bool handled = true;
    dw->on("scrollvertical", [&handled](Args&) -> Value { return handled ? Value(1) : Value(); });
    dw->scrollNextPage();
    EXPECT_EQ(dw->describe("DataWindow.VerticalScrollPosition"), "0");
    dw->modify("DataWindow.VerticalScrollPosition='400'");
    EXPECT_EQ(dw->describe("DataWindow.VerticalScrollPosition"), "0");
    QScrollBar* vertical = nullptr;
    for (QScrollBar* bar : dw->widget()->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Vertical) vertical = bar;
    ASSERT_NE(vertical, nullptr);
    vertical->setValue(vertical->maximum());
    EXPECT_EQ(vertical->value(), 0) << "the bar goes back with the view";
    handled = false;
    dw->scrollNextPage();
    EXPECT_NE(dw->describe("DataWindow.VerticalScrollPosition"), "0");

    dw->setScrollBars(false, false);
    EXPECT_EQ(bars(), "");
    EXPECT_FALSE(dw->vScrollBar());
    dw->modify("DataWindow.VerticalScrollPosition='0'");
    dw->scrollNextPage();
    EXPECT_NE(dw->describe("DataWindow.VerticalScrollPosition"), "0") << "no bar, still scrolling";
    dw->setScrollBars(true, false);
    EXPECT_EQ(bars(), "V");

    EXPECT_GT(dw->canvas()->x(), 0) << "inside the sunken frame";
    dw->setBorder(false);
    EXPECT_EQ(dw->canvas()->x(), 0);
}

TEST_F(ControlEvents, PrintWithoutAPrinterFails) {
    std::unique_ptr<DataWindow> dw = make();
    std::string error;
    EXPECT_EQ(dw->print(&error), -1);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vt::test
