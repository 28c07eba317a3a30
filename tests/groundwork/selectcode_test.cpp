// The select-code pop-up, opened from a cell by the data-window service, run headless: refusals, picks,
// cancel, the set-up failures -1 / -2 / -3, and the query.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "clerk_keys.h"
#include "fixture.h"
#include "u_ncs_dwserver.h"
#include "w_dwselectcode.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

using vt::Value;

// Each test queues its user actions with whenOpen and then calls pick(), which returns only after
// the pop-up has closed. The outcome is read from three places: the return value, the cell, and
// the codes collected by the itemchanged handler.
class SelectCode : public gw_test::GroundworkDb {
  protected:
    void SetUp() override {
        GroundworkDb::SetUp();
        // A skip or fatal failure in the base set-up does not end this function by itself.
        // Returning here leaves dialogs_ null, which TearDown tests before using it.
        if (IsSkipped() || HasFatalFailure()) return;
        dialogs_ = &vt::test::scriptDialogs();
        adw.setName("dw_1");
        std::string error;
        ASSERT_EQ(adw.create(gw_test::kCar, &error), 1) << error;
        adw.setTransObject(db());
        row = adw.insertRow(0);
        adw.setItem(row, "kind", Value("02"));
        // Arguments count from 0, so 2 is the new data. The handler's answer decides whether the
        // code is written: the default Value lets it through, and 1 rejects it.
        adw.on("itemchanged", [this](vt::Args& a) -> Value {
            itemChanged.push_back(a.text(2));
            return itemChangedAnswer;
        });
        // pick() blocks while the pop-up is open, so an action that fails to close it would hang
        // the run. After 5000 ms the guard records a failure and closes every window, which lets
        // pick() return.
        guard_.setSingleShot(true);
        QObject::connect(&guard_, &QTimer::timeout, [] {
            ADD_FAILURE() << "the pop-up did not close";
            vt::closeAllWindows();
        });
        guard_.start(5000);
    }
    void TearDown() override {
        guard_.stop();
        if (dialogs_) {
            // Answers are queued before the pop-up opens, so one left over means that an expected
            // message box never appeared.
            EXPECT_EQ(dialogs_->pendingAnswers(), 0u) << "a queued dialog answer was never used";
        }
        vt::setDialogService(nullptr);
        GroundworkDb::TearDown();
    }

    // Runs `act` on the pop-up once it is open and waiting for the user.
    static void whenOpen(std::function<void(w_dwselectcode&)> act) {
        // The zero timer fires only when an event loop runs, and here that is the pop-up's own
        // loop, started inside pick(). whenOpen must therefore come before the opening call.
        // Lambdas may capture the test's locals by reference because they run before that call
        // returns.
        QTimer::singleShot(0, [act] {
            auto* w = vt::openInstance<w_dwselectcode>("w_dwselectcode");
            if (!w) {
                ADD_FAILURE() << "the pop-up is not open";
                return;
            }
            act(*w);
        });
    }
    int pick() { return svr.uf_selectcode(adw, adw.dwObject("kind"), row); }
    std::string cell() { return adw.model().getItemString(row, "kind").toString(); }

    u_ncs_dwserver svr;
    vt::DataWindow adw;
    long row = 0;
    std::vector<std::string> itemChanged;
    Value itemChangedAnswer;
    vt::ScriptedDialogService* dialogs_ = nullptr;
    QTimer guard_;
};

// One refusal: a property change to apply first (empty for none), the object asked about, and the
// answer expected from uf_selectcode.
struct RefusalCase {
    const char* name;
    const char* change;  // Modify applied first
    const char* object;
    int expected;
};
class SelectCodeRefusals : public SelectCode, public testing::WithParamInterface<RefusalCase> {};
TEST_P(SelectCodeRefusals, AnswerWithoutOpeningThePopUp) {
    const RefusalCase& c = GetParam();
    if (*c.change) {
        ASSERT_EQ(adw.modify(c.change), "");
    }
    // The answer alone does not prove a refusal, since NotCharacter gives 1, the same as a
    // completed pick. The empty itemChanged and the unchanged cell make the difference.
    EXPECT_EQ(svr.uf_selectcode(adw, adw.dwObject(c.object), row), c.expected);
    EXPECT_TRUE(itemChanged.empty());
    EXPECT_EQ(cell(), "02");
}
// In the Protected case the property is a default of 0, a tab and an expression that yields 1, so
// the expression has to be evaluated; reading just the leading 0 would let the pop-up open.
INSTANTIATE_TEST_SUITE_P(
    Groundwork, SelectCodeRefusals,
    testing::Values(RefusalCase{"TextObject", "", "code_t", 0},
                    RefusalCase{"ComputedField", "", "c_total", 0},
                    RefusalCase{"Protected", "kind.protect='0~tif(1=1,1,0)'", "kind", 0},
                    RefusalCase{"TabSequenceZero", "kind.tabsequence=0", "kind", 0},
                    RefusalCase{"TabSequenceAbove30000", "kind.tabsequence=30001", "kind", 0},
                    RefusalCase{"NotCharacter",
                                "n.dddw.name=dd_gw_kind n.dddw.datacolumn=bm n.dddw.displaycolumn=mc", "n",
                                1},
                    RefusalCase{"NoDropDown", "", "hidden", 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(SelectCode, CurrentValueOfOneRowIsSelectedAndConfirmed) {
    std::string shown, parmSeen;
    whenOpen([&](w_dwselectcode& w) {
        shown = w.st_value->text();
        EXPECT_EQ(w.dw_source->rowCount(), 1);
        EXPECT_EQ(w.ddlb_col->selectedIndex(), 1) << "the data column is the query column";
        EXPECT_EQ(w.dw_source->describe("bm.tabsequence mc.tabsequence"), "0\n0") << "the list is read-only";
        vt::test::clickButton(w.cb_ok);
    });
    EXPECT_EQ(pick(), 1);
    EXPECT_EQ(shown, "02");
    EXPECT_EQ(cell(), "02");
    // The event is raised even though the confirmed code equals the one already in the cell.
    EXPECT_EQ(itemChanged, std::vector<std::string>{"02"});
}

TEST_F(SelectCode, AQueryNarrowsSortsAndADoubleClickReturnsTheCode) {
    whenOpen([&](w_dwselectcode& w) {
        vt::test::typeOver(w.sle_curr, "1");
        vt::test::clickButton(w.cb_query);
        // The opening query for 02 had left one row, so finding three shows that a query searches
        // the full list again and not the rows still displayed. A failed ASSERT leaves only the
        // lambda; the pop-up then stays open until the guard closes it.
        ASSERT_EQ(w.dw_source->rowCount(), 3) << "01, 010 and 101 contain 1";
        EXPECT_EQ(w.dw_source->model().getItemString(1, "bm").toString(), "01");
        EXPECT_EQ(w.dw_source->model().getItemString(3, "bm").toString(), "101");
        // In sorted order the rows are 01, 010 and 101, so row 2 returns 010.
        vt::test::doubleClickRow(w.dw_source, 2);
    });
    EXPECT_EQ(pick(), 1);
    EXPECT_EQ(cell(), "010");
    EXPECT_EQ(itemChanged, std::vector<std::string>{"010"});
}

// The row a click or Down reaches is the one lit and its code the one shown; a query that leaves several
// rows lights none of them, and the list taking the keyboard back lights none either.
TEST_F(SelectCode, TheRowMovedToIsLitAndAQueryOfSeveralLightsNone) {
    whenOpen([&](w_dwselectcode& w) {
        EXPECT_EQ(vt::test::litRows(w.dw_source), std::vector<long>{1}) << "the one row of the current value";
        vt::test::typeOver(w.sle_curr, "1");
        vt::test::clickButton(w.cb_query);
        ASSERT_EQ(w.dw_source->rowCount(), 3);
        EXPECT_EQ(vt::test::litRows(w.dw_source), std::vector<long>{}) << "a query of several rows";
        // The code shown is still 02, although the new list no longer contains it: a query that
        // leaves several rows does not touch st_value.
        EXPECT_EQ(w.st_value->text(), "02");
        w.dw_source->setFocus();
        vt::test::drain();
        EXPECT_EQ(vt::test::litRows(w.dw_source), std::vector<long>{}) << "the list given the keyboard";
        ASSERT_TRUE(vt::test::clickRow(w.dw_source, 2));
        EXPECT_EQ(vt::test::litRows(w.dw_source), std::vector<long>{2}) << "a click";
        EXPECT_EQ(w.st_value->text(), "010");
        // Down starts from the clicked row 2 and reaches row 3, the last one. Moving changes
        // st_value but not the cell, which is still 02 after Cancel.
        vt::test::press(Qt::Key_Down);
        EXPECT_EQ(vt::test::litRows(w.dw_source), std::vector<long>{3}) << "Down";
        EXPECT_EQ(w.st_value->text(), "101");
        vt::test::clickButton(w.cb_cancel);
    });
    EXPECT_EQ(pick(), 0);
    EXPECT_EQ(cell(), "02");
}

TEST_F(SelectCode, TheQueryIgnoresCaseAndTreatsQuotesAsText) {
    // insertRow(0) appends, and the drop-down already has four rows, so the new row is number 5.
    adw.model().getChild("kind")->insertRow(0);
    adw.model().getChild("kind")->setItem(5, "bm", Value("xaby"));
    whenOpen([&](w_dwselectcode& w) {
        vt::test::typeOver(w.sle_curr, "AB");
        vt::test::clickButton(w.cb_query);
        ASSERT_EQ(w.dw_source->rowCount(), 1);
        // A query that leaves a single row also shows its code, without a click.
        EXPECT_EQ(w.st_value->text(), "xaby");
        vt::test::typeOver(w.sle_curr, "a\"b'");
        vt::test::clickButton(w.cb_query);
        EXPECT_EQ(w.dw_source->rowCount(), 0) << "a quote is part of the pattern, not of the filter";
        vt::test::clickButton(w.cb_cancel);
    });
    EXPECT_EQ(pick(), 0);
}

TEST_F(SelectCode, CancelKeepsTheCellAndOkWithoutACodeStaysOpen) {
    adw.setItem(row, "kind", Value(""));
    // OK without a code raises a message box, and its answer must be queued before pick() blocks.
    dialogs_->answerMessageBox(1);
    whenOpen([&](w_dwselectcode& w) {
        EXPECT_EQ(w.dw_source->rowCount(), 4) << "an empty value lists every row";
        // No key empties the code shown (every row of the list has one): it is emptied directly, as a
        // label is, for the refusal of OK without a code.
        w.st_value->setText("");
        vt::test::clickButton(w.cb_ok);
        EXPECT_TRUE(w.isOpen());
        vt::test::clickButton(w.cb_cancel);
    });
    EXPECT_EQ(pick(), 0);
    EXPECT_EQ(cell(), "");
    EXPECT_TRUE(itemChanged.empty());
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "请选择编码后，再确定");
}

TEST_F(SelectCode, ARejectedCodeIsNotWritten) {
    adw.setItem(row, "kind", Value(""));
    itemChangedAnswer = Value(1);
    whenOpen([&](w_dwselectcode& w) { vt::test::doubleClickRow(w.dw_source, 1); });
    // A rejected code still answers 1, so a caller cannot tell from the return value whether the
    // cell was written.
    EXPECT_EQ(pick(), 1);
    EXPECT_EQ(itemChanged, std::vector<std::string>{"01"});
    EXPECT_EQ(cell(), "");
}

// A code that no row of the drop-down contains: the opening query empties the list and the pop-up closes
// with -3 before the user can act; the cell keeps its code.
TEST_F(SelectCode, AnUnknownCurrentCodeClosesWithMinusThree) {
    adw.setItem(row, "kind", Value("99"));
    // No whenOpen here: the pop-up has to close by itself, and if it stayed open the guard would
    // fail the test.
    EXPECT_EQ(pick(), -3);
    EXPECT_FALSE(vt::isOpen("w_dwselectcode"));
    EXPECT_EQ(cell(), "99");
    EXPECT_TRUE(itemChanged.empty());
}

TEST_F(SelectCode, SetUpFailures) {
    adw.model().getChild("kind")->reset();
    EXPECT_EQ(pick(), -3) << "an empty drop-down";
    EXPECT_EQ(cell(), "02");

    ASSERT_EQ(adw.modify("kind.dddw.datacolumn=px"), "");
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(pick(), -1) << "the data column is no character column";
    // The box belongs to the -1 failure alone; the empty drop-down above gave -3 without showing
    // one, so the count is 1 after both.
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, "错误");
    EXPECT_EQ(dialogs_->shown()[0].text, "数据窗口发生错误");
    EXPECT_TRUE(itemChanged.empty());
}

// A parameter string of [name=value] parts and the number the pop-up must leave in the message's
// doubleParm when it closes during set-up.
struct StringModeCase {
    const char* name;
    std::string parm;
    double result;
};
class SelectCodeStringMode : public SelectCode, public testing::WithParamInterface<StringModeCase> {};
TEST_P(SelectCodeStringMode, ClosesDuringSetUp) {
    vt::OpenWithParm("w_dwselectcode", GetParam().parm);
    EXPECT_EQ(vt::message().doubleParm, GetParam().result);
    EXPECT_FALSE(vt::isOpen("w_dwselectcode"));
}
// The first two strings each lack a required part and give -2. The third has both parts, with an
// empty value, so it passes that check and fails with -3 on the unknown data object.
INSTANTIATE_TEST_SUITE_P(
    Groundwork, SelectCodeStringMode,
    testing::Values(StringModeCase{"NoDataObject", "[valuecolumn=bm][value=01]", -2},
                    StringModeCase{"NoValueColumn", "[dataobject=dd_gw_kind][value=01]", -2},
                    StringModeCase{"UnknownDataObject", "[dataobject=nosuch][valuecolumn=bm][value=]", -3}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(SelectCode, StringModeQueriesTheDataColumn) {
    whenOpen([&](w_dwselectcode& w) {
        EXPECT_EQ(w.dw_source->rowCount(), 3) << "01 is in 01, 010 and 101";
        EXPECT_EQ(w.st_value->text(), "01");
        vt::test::clickButton(w.cb_ok);
    });
    vt::OpenWithParm("w_dwselectcode", std::string("[dataobject=dd_gw_kind][valuecolumn=bm][value=01]"));
    // Opened by string there is no cell to write, so the confirmed code comes back in stringParm.
    EXPECT_EQ(vt::message().stringParm, "01");
}

}  // namespace
