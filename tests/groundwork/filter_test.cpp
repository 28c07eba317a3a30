// The framework's filter dialog: operators and logic words, the column catalogue and value lists, rows
// written as the target's filter and its summary, the filter read back into rows, Cancel and the close
// box, and a filter the engine refuses.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "clerk_keys.h"
#include "fixture.h"
#include "register_gridtune.h"
#include "text/text.h"
#include "w_filter.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

using vt::Value;

// Checks the static helpers alone, without a dialog or a database. Each label must turn into an
// operator text and back into the same label, which is what lets a written filter be read into
// rows again.
TEST(FilterText, OperatorsAndLogicWords) {
    for (const char* label :
         {"等于", "大于", "大于等于", "小于", "小于等于", "不等于", "左匹配", "右匹配", "包含"}) {
        // The label is passed with blanks around it, which of_eqdata has to ignore. The way back
        // is strict, as the " = " check below shows.
        const std::string op = w_filter::of_eqdata(std::string(" ") + label + " ");
        EXPECT_FALSE(op.empty()) << label;
        EXPECT_EQ(w_filter::of_eqlabel(op), label);
    }
    // The blanks belong to the operator text, which goes into the filter unchanged, as in "(a    =
    // 1)". Changing their number would keep filters already written from being read back.
    EXPECT_EQ(w_filter::of_eqdata("等于"), "    = ");
    EXPECT_EQ(w_filter::of_eqdata("包含"), " LRLike ");
    EXPECT_EQ(w_filter::of_eqlabel(" = "), "") << "texts are compared blanks included";
    // The position is 1-based and points at the first blank of the logic word; 0 means there is
    // none. "(a    = 1)" is 10 characters long, so " And " starts at 11, and the earlier of two
    // words wins. A word inside quotes is skipped, also after the escaped quote ~', and lower-case
    // "and" is not recognised.
    struct Case {
        const char* text;
        int pos;
    } cases[] = {
        {"(a    = 1)", 0},
        {"(a    = 1) And (b    = 2)  Or (c    = 3)", 11},
        {"(a    = 1)  Or (b    = 2) And (c    = 3)", 11},
        {"(a    = 'x And y') And (b    = 2)", 19},
        {"(a    = 'it~'s And') And (b    = 2)", 21},
        {"(a    = 1) and (b    = 2)", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(w_filter::of_getandorfirstpos(c.text), c.pos) << c.text;
}

// The target: a code (header tag 编号), a name, an amount, a date with and without a format, a kind
// shown through a code list and an area through a drop-down; `note` has no header and is not offered.
const char* const kTarget = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
table(column=(type=char(10) name=code dbname="code" )
 column=(type=char(20) name=name dbname="name" )
 column=(type=decimal(2) name=amt dbname="amt" )
 column=(type=date name=d dbname="d" )
 column=(type=datetime name=dt dbname="dt" )
 column=(type=char(1) name=kind dbname="kind" values="甲	1/乙	2/" )
 column=(type=char(10) name=area dbname="area" )
 column=(type=char(10) name=note dbname="note" ) )
text(band=header name=code_t text="代码" tag="编号" x="10" y="4" height="60" width="200" )
text(band=header name=name_t text="名称" x="220" y="4" height="60" width="200" )
text(band=header name=amt_t text="金额" x="430" y="4" height="60" width="200" )
text(band=header name=d_t text="日期" x="640" y="4" height="60" width="200" )
text(band=header name=dt_t text="时间" x="850" y="4" height="60" width="200" )
text(band=header name=kind_t text="类别" x="1060" y="4" height="60" width="200" )
text(band=header name=area_t text="区域" x="1270" y="4" height="60" width="200" )
column(band=detail id=1 name=code x="10" y="4" height="60" width="200" )
column(band=detail id=2 name=name x="220" y="4" height="60" width="200" )
column(band=detail id=3 name=amt x="430" y="4" height="60" width="200" )
column(band=detail id=4 name=d x="640" y="4" height="60" width="200" format="yyyy年mm月dd日" )
column(band=detail id=5 name=dt x="850" y="4" height="60" width="200" )
column(band=detail id=6 name=kind x="1060" y="4" height="60" width="200" ddlb.limit=0 ddlb.allowedit=no )
column(band=detail id=7 name=area x="1270" y="4" height="60" width="200" dddw.name=dd_gw_kind dddw.displaycolumn=mc dddw.datacolumn=bm )
column(band=detail id=8 name=note x="1480" y="4" height="60" width="200" )
)dw";

// The third row repeats the name, amount and date of the first, so a list of distinct values is
// shorter than the row count. Its kind 3 has no entry in the column's code list, and its dt falls
// on a day of its own.
const char* const kRows =
    "A1\t张三\t12.50\t2024-03-05\t2024-03-05 10:00:00\t1\t01\tx\r\n"
    "A2\tO'Neil\t7.00\t2024-03-06\t2024-03-06 11:00:00\t2\t02\tx\r\n"
    "A3\t张三\t12.50\t2024-03-05\t2024-03-07 12:00:00\t3\t010\tx\r\n";

// Holds the filtered data window and drives the modal dialog from inside its own event loop. A
// test passes run() what the user would do, then looks at the target's filter, its visible rows
// and the summary text the dialog returned.
class FilterDialog : public gw_test::GroundworkDb {
  protected:
    void SetUp() override {
        GroundworkDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_gridtune();  // d_filter
        dialogs_ = &vt::test::scriptDialogs();
        std::string error;
        ASSERT_EQ(target.create(kTarget, &error), 1) << error;
        target.setTransObject(db());
        ASSERT_NE(target.model().getChild("area"), nullptr);
        // The drop-down rows are loaded first, because the area column shows its codes through
        // them.
        ASSERT_EQ(target.model().getChild("area")->retrieve(), 4);
        ASSERT_EQ(target.model().importString(kRows), 3);
        // The dialog blocks the test until it is closed. If a test's steps leave it open, this
        // timer reports a failure after 10 seconds and closes the windows, so the run can go on.
        guard_.setSingleShot(true);
        QObject::connect(&guard_, &QTimer::timeout, [] {
            ADD_FAILURE() << "the dialog did not close";
            vt::closeAllWindows();
        });
        guard_.start(10000);
    }
    void TearDown() override {
        guard_.stop();
        // dialogs_ is still null when SetUp returned early, and then there is no script to end,
        // only the service to clear.
        if (dialogs_)
            vt::test::endDialogs(*dialogs_);
        else
            vt::setDialogService(nullptr);
        GroundworkDb::TearDown();
    }
    // Opens the dialog on the target, runs `act` while it waits for the user, and answers what it returned.
    std::string run(std::function<void(w_filter&)> act) {
        // Queued before the dialog opens, because OpenWithParm does not return until it has
        // closed; the zero timer fires once the dialog's event loop runs. An ASSERT that fails in
        // `act` leaves only `act`, so the closing click after it is lost and the guard timer has
        // to end the dialog.
        QTimer::singleShot(0, [act] {
            auto* w = vt::openInstance<w_filter>("w_filter");
            if (!w) {
                ADD_FAILURE() << "the dialog is not open";
                return;
            }
            act(*w);
        });
        // Without this a dialog that closes without an answer could seem to return the text of an
        // earlier run.
        vt::message().clear();
        vt::OpenWithParm("w_filter", static_cast<vt::Object*>(&target));
        return vt::message().stringParm;
    }
    // Fills a grid row as the clerk does: the column and the operator picked from their lists by what they
    // show, the value picked or typed, and the logic word picked (且 for " And ", 或 for "  Or ").
    static void fill(w_filter& w, long row, const char* col, const char* op, const char* value,
                     const char* logic) {
        vt::DataWindow* grid = w.dw_filter;
        // The column comes first because picking it builds the value list for the third step. The
        // logic word comes last because on the last row it appends a new row.
        EXPECT_EQ(vt::test::typeIntoCell(grid, row, "filter_colname", labelOf(w, col)), 1) << col;
        EXPECT_EQ(vt::test::typeIntoCell(grid, row, "filter_eq", op), 1) << op;
        EXPECT_EQ(vt::test::typeIntoCell(grid, row, "filter_coldata", value), 1) << value;
        // An empty logic word is not typed, since its list has no empty entry to pick.
        if (*logic) {
            EXPECT_EQ(vt::test::typeIntoCell(grid, row, "filter_logic", logicLabel(logic)), 1) << logic;
        }
    }
    // The label the column list shows for `col`.
    static std::string labelOf(w_filter& w, const char* col) {
        const vt::dw::DataStore& cat = *w.idw_collabel;
        for (long r = 1; r <= cat.rowCount(); ++r)
            if (cat.getItemString(r, "col_name").toString() == col)
                return cat.getItemString(r, "col_label").toString();
        // Fails the test here, where the missing column can be named, instead of only at the cell
        // that then receives an empty label.
        ADD_FAILURE() << "the column list offers no " << col;
        return {};
    }
    // The stored words carry blanks, " And " and "  Or ", so they are trimmed before the
    // comparison. Whatever is not And counts as 或.
    static std::string logicLabel(std::string_view logic) { return vt::Trim(logic) == "And" ? "且" : "或"; }
    static std::string cell(w_filter& w, long row, const char* col) {
        // Reads the stored value of the cell from the model: for filter_colname that is the
        // column's name and not the label the grid shows.
        return w.dw_filter->model().getItemString(row, col).toString();
    }
    std::string filterText() const { return target.describe("datawindow.table.filter"); }

    vt::DataWindow target;
    vt::ScriptedDialogService* dialogs_ = nullptr;
    QTimer guard_;
};

TEST_F(FilterDialog, CatalogueAndValueLists) {
    run([](w_filter& w) {
        ASSERT_NE(w.idw_collabel, nullptr);
        vt::dw::DataStore& cat = *w.idw_collabel;
        std::vector<std::string> labels;
        for (long r = 1; r <= cat.rowCount(); ++r)
            labels.push_back(cat.getItemString(r, "col_label").toString());
        // The tag of a header text takes precedence over its text, so code appears as 编号 and not
        // 代码. The other labels are the header texts, and note is missing because no header belongs
        // to it.
        EXPECT_EQ(labels, (std::vector<std::string>{"编号", "名称", "金额", "日期", "时间", "类别", "区域"}));
        // A target without a filter opens with one row ready to fill, its operator already set.
        EXPECT_EQ(w.dw_filter->rowCount(), 1);
        EXPECT_EQ(cell(w, 1, "filter_eq"), "等于");
        EXPECT_TRUE(w.cb_del->enabled());

        // The value list of the column picked; "note", which the column list does not offer, put in past it.
        auto list = [&](const char* col) {
            if (std::string_view(col) == "note") {
                // A direct write does not run what a pick by the user sets off, so of_getdata is
                // called by hand to rebuild the list.
                vt::test::setValueDirectly(w.dw_filter, 1, "filter_colname", Value(col));
                w.of_getdata();
            } else {
                EXPECT_EQ(vt::test::typeIntoCell(w.dw_filter, 1, "filter_colname", labelOf(w, col)), 1)
                    << col;
            }
            std::string out;
            for (long r = 1; r <= w.idw_coldata->rowCount(); ++r)
                out += w.idw_coldata->getItemString(r, "col_data").toString() + "=" +
                       w.idw_coldata->getItemString(r, "col_filterdata").toString() + ";";
            return out;
        };
        EXPECT_EQ(list("name"), "张三=张三;O'Neil=O'Neil;") << "distinct, in order of first appearance";
        EXPECT_EQ(list("amt"), "12.50=12.50;7.00=7.00;");
        // A column with a display format offers its values in that format on both sides, as the
        // filter will compare the formatted text too.
        EXPECT_EQ(list("d"), "2024年03月05日=2024年03月05日;2024年03月06日=2024年03月06日;");
        EXPECT_EQ(list("dt"), "2024-03-05=2024-03-05;2024-03-06=2024-03-06;2024-03-07=2024-03-07;")
            << "without a format by day, as the filter compares";
        // Shown label and stored code differ here. Code 3 has no label and stands for itself, so
        // rows with it can still be filtered.
        EXPECT_EQ(list("kind"), "甲=1;乙=2;3=3;");
        // Three of the four drop-down rows are offered, those whose codes occur in the data. The
        // check on note has to follow directly, as it expects this list unchanged.
        EXPECT_EQ(list("area"), "轿车=01;货车=02;小轿车=010;");
        EXPECT_EQ(list("note"), "轿车=01;货车=02;小轿车=010;")
            << "a column the catalogue lacks leaves the list";
        vt::test::clickButton(w.cb_cancel);
    });
}

// Each row written, the target filtered by it, and the same rows read back when the dialog opens again.
TEST_F(FilterDialog, RowsBecomeTheFilterAndComeBack) {
    // Filter and summary describe the same rows in two forms, the stored value for the engine and
    // the shown one for the user: 乙 becomes kind = '2'. Numbers stand bare, texts in quotes with
    // an apostrophe written ~'. Dates are compared as text through String(), with the column's
    // format or yyyy-mm-dd, so 2024-03-06 11:00:00 still meets <= 2024-03-06.
    struct Case {
        const char* name;
        std::vector<std::array<const char*, 4>> rows;  // column, operator, value as shown, logic word
        const char* filter;
        const char* summary;
        long shown;
    } cases[] = {
        {"text and number",
         {{"name", "包含", "张", " And "}, {"amt", "大于", "10", ""}},
         "(name Like '%张%') And (amt    > 10)",
         "名称 包含 张 且 金额 大于 10",
         2},
        {"apostrophe", {{"name", "等于", "O'Neil", ""}}, "(name    = 'O~'Neil')", "名称 等于 O'Neil", 1},
        {"formatted date",
         {{"d", "等于", "2024年03月06日", ""}},
         "(String(d,'yyyy年mm月dd日')    = '2024年03月06日')",
         "日期 等于 2024年03月06日",
         1},
        {"datetime by day",
         {{"dt", "小于等于", "2024-03-06", "  Or "}, {"kind", "等于", "乙", ""}},
         "(String(dt,'yyyy-mm-dd')   <= '2024-03-06')  Or (kind    = '2')",
         "时间 小于等于 2024-03-06 或 类别 等于 乙",
         2},
        {"code table",
         {{"area", "不等于", "轿车", " And "}, {"code", "左匹配", "A", " And "}},
         "(area   <> '01') And (code Like 'A%')",
         "区域 不等于 轿车 且 编号 左匹配 A",
         2},
        {"right match", {{"code", "右匹配", "3", ""}}, "(code Like '%3')", "编号 右匹配 3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the filter of the case before, which the dialog would otherwise read back into
        // its rows. setFilter only stores the text; filter() applies it.
        target.setFilter("");
        target.filter();
        const std::string summary = run([&](w_filter& w) {
            for (size_t i = 0; i < c.rows.size(); ++i) {
                // Picking the logic word on the row before has normally appended this row already,
                // and a second click would leave an empty one. The button is pressed only if the
                // row is still missing.
                if (i > 0 && w.dw_filter->rowCount() <= long(i)) vt::test::clickButton(w.cb_add);
                const auto& r = c.rows[i];
                fill(w, long(i + 1), r[0], r[1], r[2], r[3]);
            }
            vt::test::clickButton(w.cb_ok);
        });
        EXPECT_EQ(filterText(), c.filter);
        EXPECT_EQ(summary, c.summary);
        // Counts the rows that pass, so the filter text is also proved to work. For the datetime
        // case, the days 5 and 6 March pass and 7 March with kind 3 does not, which leaves 2.
        EXPECT_EQ(target.rowCount(), c.shown);
        // The second opening gets nothing but the target, so the rows seen here were rebuilt from
        // the filter text.
        run([&](w_filter& w) {
            EXPECT_EQ(w.dw_filter->rowCount(), long(c.rows.size()));
            // The count check above does not stop the test, so the loop is also bounded by the
            // rows really there.
            for (size_t i = 0; i < c.rows.size() && long(i) < w.dw_filter->rowCount(); ++i) {
                const long row = long(i + 1);
                EXPECT_EQ(cell(w, row, "filter_colname"), c.rows[i][0]);
                EXPECT_EQ(cell(w, row, "filter_eq"), c.rows[i][1]);
                EXPECT_EQ(cell(w, row, "filter_coldata"), c.rows[i][2]);
                // The last row has no logic word even if one was picked. In the code table case
                // the And on row 2 appended an empty third row; that row gives no condition, so
                // the And is dropped with it.
                EXPECT_EQ(cell(w, row, "filter_logic"), i + 1 < c.rows.size() ? c.rows[i][3] : "");
            }
            EXPECT_EQ(target.rowCount(), 3) << "the filter is lifted while the dialog is open";
            vt::test::clickButton(w.cb_cancel);
        });
        EXPECT_EQ(filterText(), c.filter) << "Cancel puts it back";
    }
}

TEST_F(FilterDialog, RowsThatAreNoConditionAreLeftOut) {
    // A single answer, for the one box that the Add button brings up below.
    dialogs_->answerMessageBox(1);
    const std::string summary = run([](w_filter& w) {
        fill(w, 1, "code", "等于", "A1", "  Or ");  // the logic word appends the next row
        EXPECT_EQ(w.dw_filter->rowCount(), 2);
        fill(w, 2, "code", "等于", "A2", "");
        // A middle row without its logic word: its list offers no empty entry.
        vt::test::setValueDirectly(w.dw_filter, 1, "filter_logic", Value(""));
        vt::test::clickButton(w.cb_add);
        // Add refuses while the last row has no logic word to join the next one with, and the row
        // count stays at 2.
        EXPECT_EQ(w.dw_filter->rowCount(), 2) << "the last row lacks its logic word";
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_filter, 2, "filter_logic", "且"), 1);
        EXPECT_EQ(w.dw_filter->rowCount(), 3) << "the last row's logic word appends the next";
        // Of the three rows only the second survives: the first has lost its logic word, the third
        // is empty. The And on the second is dropped since nothing follows it.
        vt::test::clickButton(w.cb_ok);
    });
    // The only box is the one from the Add button; OK leaves incomplete rows out without a
    // message.
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, "系统提示");
    EXPECT_EQ(dialogs_->shown()[0].text, "请完全输入当前查询条件的值");
    EXPECT_EQ(filterText(), "(code    = 'A2')");
    EXPECT_EQ(summary, "编号 等于 A2");
}

TEST_F(FilterDialog, ForeignFilterOpensEmptyAndCloseBoxCancels) {
    // A valid filter, but not in the form the dialog writes, so it cannot be turned into rows. The
    // dialog opens with none and must not lose it.
    target.setFilter("1 = 2");
    target.filter();
    run([](w_filter& w) {
        EXPECT_EQ(w.dw_filter->rowCount(), 0);
        EXPECT_FALSE(w.cb_del->enabled());
        // Add works here although there is no last row whose logic word it could ask for. Delete
        // follows the row count: off at 0, on at 1, off again after the row is gone.
        vt::test::clickButton(w.cb_add);
        EXPECT_EQ(w.dw_filter->rowCount(), 1);
        EXPECT_TRUE(w.cb_del->enabled());
        vt::test::clickButton(w.cb_del);
        EXPECT_FALSE(w.cb_del->enabled());
        // Closes the window past its buttons, which has to act like Cancel and put the old filter
        // back.
        vt::Close(&w);
    });
    EXPECT_EQ(filterText(), "1 = 2");
    // The condition 1 = 2 lets no row through, so 0 shows that the filter was applied again and
    // not just stored.
    EXPECT_EQ(target.rowCount(), 0);
}

TEST_F(FilterDialog, RefusedFilterKeepsTheDialogOpen) {
    dialogs_->answerMessageBox(1);
    run([this](w_filter& w) {
        // amt is numeric, so abc goes into the condition without quotes and the engine cannot
        // accept the expression.
        fill(w, 1, "amt", "大于", "abc", "");
        vt::test::clickButton(w.cb_ok);
        // The dialog stays open after the refusal, so the user can correct the row; here it is
        // left through Cancel.
        EXPECT_TRUE(w.isOpen());
        ASSERT_EQ(dialogs_->shown().size(), 1u);
        EXPECT_EQ(dialogs_->shown()[0].title, "提示");
        vt::test::clickButton(w.cb_cancel);
    });
    // There was no filter before, and the refused one must not remain. Both answers that describe
    // may give for an absent filter are accepted, and all 3 rows are visible again.
    EXPECT_TRUE(filterText() == "?" || filterText().empty()) << filterText();
    EXPECT_EQ(target.rowCount(), 3);
}

}  // namespace
