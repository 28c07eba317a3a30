// The report print tool: the set-up from the list's data window, row numbers, the column choice, the
// report build with titles, footer and lines, page mode, zoom and print.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "../search/shot.h"
#include "clerk_keys.h"
#include "dwrender/pagination.h"
#include "platform/platform.h"
#include "print/print.h"
#include "register_presswork.h"
#include "text_device.h"
#include "w_printer.h"
#include "w_printtool.h"
#include "window_fixture.h"

namespace {

using vt::Value;

// Ticks or clears the check box `box` with a click on its mark, as the clerk does.
void tick(vt::CheckBox* box, bool on) {
    if (box->checked() != on) vt::test::clickButton(box);
    EXPECT_EQ(box->checked(), on) << box->name();
}

// A grid list: three columns with header texts, a hidden one, a computed field per row, a computed total
// in the summary, an object named "asd" and a sort arrow line.
const char* const kList = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
summary(height=72 )
detail(height=72 )
table(column=(type=char(20) name=plate dbname="plate" )
 column=(type=decimal(2) name=fee dbname="fee" )
 column=(type=long name=qty dbname="qty" )
 column=(type=char(10) name=note dbname="note" ) )
text(band=header name=plate_t text="车牌号" x="20" y="4" height="60" width="300" border="2" )
text(band=header name=fee_t text="金额" x="330" y="4" height="60" width="200" )
text(band=header name=qty_t text="数量" x="540" y="4" height="60" width="150" )
text(band=header name=note_t text="备注" x="700" y="4" height="60" width="200" )
text(band=header name=double_t text="双倍" x="910" y="4" height="60" width="150" )
column(band=detail id=1 name=plate x="20" y="4" height="60" width="300" )
column(band=detail id=2 name=fee x="330" y="4" height="60" width="200" )
column(band=detail id=3 name=qty x="540" y="4" height="60" width="150" )
column(band=detail id=4 name=note x="700" y="4" height="60" width="200" visible="0" )
compute(band=detail name=double expression="qty * 2" x="910" y="4" height="60" width="150" )
compute(band=detail name=asd expression="1" x="1070" y="4" height="60" width="50" )
compute(band=summary name=total expression="sum(qty for all)" x="540" y="4" height="60" width="150" )
line(band=header name=l_arrowLine_1 x1="0" y1="0" x2="10" y2="10" )
)dw";

class PrintTool : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_presswork();
        std::string error;
        ASSERT_EQ(list.create(kList, &error), 1) << error;
        for (const auto& [plate, qty] : std::map<std::string, long>{{"苏A12345", 3}, {"苏B67890", 5}}) {
            const long row = list.insertRow(0);
            list.setItem(row, "plate", Value(plate));
            list.setItem(row, "qty", Value(qty));
        }
        record.str_dw = &list;
    }
    w_printtool* open() { return vt::OpenWithParm("w_printtool", record).as<w_printtool>(); }
    // The marks of the column list: "name bz iselected" per row, in the list's order.
    static std::vector<std::string> marks(w_printtool& w) {
        std::vector<std::string> rows;
        for (long r = 1; r <= w.dw_1->rowCount(); ++r)
            rows.push_back(w.dw_1->getItem(r, "cdataname").toString() + " " +
                           w.dw_1->getItem(r, "cdisplayname").toString() + " " +
                           w.dw_1->getItem(r, "iselected").toString());
        return rows;
    }
    // The line objects of a band of the report, counted in its syntax (lines carry no names).
    static long lines(vt::DataWindow& dw, const std::string& band) {
        const std::string syntax = dw.describe("DataWindow.Syntax"), probe = "line(band=" + band + " ";
        long n = 0;
        for (size_t at = 0; (at = syntax.find(probe, at)) != std::string::npos; at += probe.size()) ++n;
        return n;
    }

    vt::DataWindow list;
    str_printtool record;
};

TEST_F(PrintTool, OpensOnTheListsRowsAndListsItsDetailColumns) {
    // The list was sorted by a click on its plate heading: the sort's arrow stands in its header.
    list.modify(
        "create text(band=header alignment=\"0\" text=\"5\" border=\"0\" color=\"16711680\" x=\"20\" "
        "y=\"4\" height=\"60\" width=\"10\" name=plate_t_zub visible=\"1\" font.face=\"Webdings\" "
        "font.height=\"-12\" background.mode=\"1\" )");
    ASSERT_EQ(list.describe("plate_t_zub.text"), "5");
    const std::string before = list.describe("DataWindow.Syntax");
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "打印（预览）窗口");
    EXPECT_EQ(marks(*w), (std::vector<std::string>{"double 双倍 1", "note 备注 0", "qty 数量 1", "fee 金额 1",
                                                   "plate 车牌号 1"}))
        << "rightmost first; no summary field, no \"asd\"";
    EXPECT_EQ(w->ii_xmin, 20);
    EXPECT_EQ(w->dw_2->rowCount(), 2) << "the list's rows, shared";
    EXPECT_EQ(w->dw_2->describe("l_arrowLine_1.type"), "!") << "the sort arrow is left out of the copy";
    EXPECT_EQ(w->dw_2->describe("plate_t_zub.type"), "!") << "so is the header-click sort's arrow";
    EXPECT_EQ(w->dw_2->describe("DataWindow.ReadOnly"), "yes")
        << "nothing typed in the tool reaches the list";
    EXPECT_FALSE(w->dw_3->visible());

    vt::test::clickButton(w->cb_2);  // 全清
    EXPECT_EQ(w->dw_2->describe("fee.width"), "0");
    EXPECT_EQ(w->dw_2->describe("fee_t.visible"), "0");
    vt::test::clickButton(w->cb_1);  // 全选
    EXPECT_EQ(w->dw_2->describe("fee.width"), "200") << "the width it had at open";
    EXPECT_EQ(w->dw_2->describe("fee_t.width"), "200");
    vt::test::clickButton(w->cb_4);
    EXPECT_EQ(list.describe("DataWindow.Syntax"), before) << "the list's layout is never changed";
}

// The column list's clicked event with the row and object a click passes, a row of none among them.
TEST_F(PrintTool, TheColumnListsClickedEventOnAMarkTogglesTheColumn) {
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    vt::DataWindow& marks = *w->dw_1;
    long fee = 0;
    for (long row = 1; row <= marks.rowCount(); ++row)
        if (marks.getItem(row, "cdataname").toString() == "fee") fee = row;
    ASSERT_GT(fee, 0);
    auto click = [&](long row, const char* object) {
        marks.triggerEvent("clicked", {0, 0, row, marks.dwObject(object)});
    };
    click(fee, "bz");
    EXPECT_EQ(marks.getItem(fee, "bz").toString(), "  ");
    EXPECT_EQ(w->dw_2->describe("fee.width"), "0");
    click(fee, "cdisplayname");
    EXPECT_EQ(marks.getItem(fee, "iselected").toInt64(), 0) << "a click beside the mark changes nothing";
    click(0, "bz");
    EXPECT_EQ(marks.getItem(fee, "iselected").toInt64(), 0);
    click(fee, "bz");
    EXPECT_EQ(marks.getItem(fee, "bz").toString(), "√");
    EXPECT_EQ(w->dw_2->describe("fee.width"), "200");
}

TEST_F(PrintTool, NormalisesTheRecord) {
    struct Case {
        int underline, align;
        int wantUnderline, wantAlign;
    };
    for (const Case& c : {Case{1, 3, 1, 3}, Case{2, 0, 0, 1}, Case{0, 4, 0, 1}, Case{1, 2, 1, 2}}) {
        record.str_underline_2 = c.underline;
        record.str_align_3 = c.align;
        w_printtool* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->dw_underline_2, c.wantUnderline) << c.underline;
        EXPECT_EQ(w->dw_align_3, c.wantAlign) << c.align;
        vt::Close(w);
        vt::test::drain();
    }
}

TEST_F(PrintTool, ClosesWithoutAListAndWhenTheListGoes) {
    record.str_dw = nullptr;
    open();
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_printtool")) << "nothing to print: the tool does not stay half set up";

    auto gone = std::make_unique<vt::DataWindow>();
    ASSERT_EQ(gone->create(kList), 1);
    record.str_dw = gone.get();
    ASSERT_NE(open(), nullptr);
    gone.reset();
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_printtool"));
}

TEST_F(PrintTool, AddsRowNumbersAtTheLeftOfAGrid) {
    record.add_getrow = true;
    record.add_getrow_width = -5;
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    vt::DataWindow& dw = *w->dw_2;
    EXPECT_EQ(dw.describe("quon_getrow.x") + " " + dw.describe("quon_getrow.width"), "9 300");
    EXPECT_EQ(dw.describe("quon_getrow_t.text"), "序号");
    EXPECT_EQ(dw.describe("quon_getrow_t.border"), "2") << "dressed like the leftmost header";
    EXPECT_EQ(dw.describe("plate.x") + " " + dw.describe("plate_t.x"), "329 329");
    EXPECT_EQ(dw.describe("double.x") + " " + dw.describe("asd.x") + " " + dw.describe("total.x"),
              "1219 1070 540")
        << "detail columns and computed fields move; \"asd\" and the summary stay";
    EXPECT_EQ(w->cb_9->text(), "撤消序号");
    EXPECT_EQ(marks(*w).back(), "quon_getrow 序号 1");
}

// The row-number button stays hidden, so no clerk presses it: its clicked event is fired directly to
// check what its script does with the column.
TEST_F(PrintTool, TheHiddenRowNumberButtonsClickedEventRemovesAndAddsTheColumn) {
    record.add_getrow = true;
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    vt::DataWindow& dw = *w->dw_2;
    EXPECT_FALSE(w->cb_9->visible());
    w->cb_9->triggerEvent("clicked");
    EXPECT_EQ(dw.describe("quon_getrow.type"), "!");
    EXPECT_EQ(w->cb_9->text(), "增加序号");
    w->cb_9->triggerEvent("clicked");
    EXPECT_EQ(dw.describe("quon_getrow.width"), "343");
    EXPECT_EQ(dw.describe("plate.x"), "681") << "a second addition moves the columns once more";
}

TEST_F(PrintTool, BuildsTheReportWithTitlesAndLinesAsTheSwitchesSay) {
    record.str_title_1 = "挂靠\"登记\"报表";
    record.str_title_2 = "today";
    record.str_title_3 = "todaypage";
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    vt::test::clickButton(w->cb_4);
    vt::DataWindow& r = *w->dw_3;
    EXPECT_TRUE(r.visible());
    EXPECT_EQ(w->quon_bz1, 1);
    EXPECT_EQ(r.describe("DataWindow.Processing"), "0");
    EXPECT_EQ(r.describe("DataWindow.Header.Height"), "320");
    EXPECT_EQ(r.describe("DataWindow.Summary.Height"), "272");
    EXPECT_EQ(r.describe("plate_t.y") + " " + r.describe("plate_t.border"), "244 0");
    EXPECT_EQ(r.rowCount(), 2);
    // Six ruled columns (every detail column and computed field with a width, the hidden one too), then the
    // row lines and the frame.
    EXPECT_EQ(lines(r, "detail"), 6 + 4);
    EXPECT_EQ(lines(r, "header"), 6 + 3);
    EXPECT_EQ(lines(r, "summary"), 6 + 4);
    EXPECT_EQ(w->dw_align_3, 1) << "todaypage leaves the footer alignment at 1";
    EXPECT_EQ(r.describe("gs_date.expression"), "today()");
    EXPECT_NE(r.describe("DataWindow.Syntax").find("挂靠~\"登记~\"报表"), std::string::npos)
        << "a double quote in a title keeps the title";
    const std::string syntax = r.describe("DataWindow.Syntax");
    const std::string today = vt::String(Value(vt::Today()), "yyyy年mm月dd日");
    EXPECT_NE(syntax.find("alignment=\"3\" text=\"制表日期：" + today + "\""), std::string::npos);
    EXPECT_NE(syntax.find("x=\"670\" y=\"100\""), std::string::npos) << "the page field right of the date";

    tick(w->cbx_4, true);
    EXPECT_EQ(lines(r, "detail"), 6 + 2) << "no frame: column rules and the two row lines";
    tick(w->cbx_3, true);
    tick(w->cbx_2, true);
    EXPECT_EQ(lines(r, "detail") + lines(r, "header") + lines(r, "summary"), 0);
}

TEST_F(PrintTool, ZoomPrintAndPageMode) {
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_6);
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "请先打印预览");

    tick(w->cbx_5, true);
    EXPECT_TRUE(w->dw_2->previewing());
    tick(w->cbx_1, true);
    EXPECT_TRUE(w->em_1->enabled());
    struct Step {
        const char* event;
        const char* text;
        const char* want;
    };
    for (const Step& s : {Step{"linedown", "11", "10"}, Step{"linedown", "10", "10"},
                          Step{"lineup", "100", "101"}, Step{"lineup", "999", "999"}, Step{"Tab", "5", "10"},
                          Step{"Enter", "7", "10"}, Step{"Enter", "180", "180"}, Step{"Tab", "250", "250"}}) {
        vt::test::typeOver(w->em_1, s.text);
        if (std::string(s.event) == "Enter")
            vt::test::pressEnter();
        else if (std::string(s.event) == "Tab")
            vt::test::pressTab();
        else if (std::string(s.event) == "lineup")
            vt::test::clickUpArrow(w->vsb_1);
        else
            vt::test::clickDownArrow(w->vsb_1);
        EXPECT_EQ(w->em_1->text(), s.want) << s.event << " " << s.text;
        EXPECT_EQ(w->dw_2->describe("DataWindow.Zoom"), s.want);
    }
    vt::test::typeOver(w->em_1, "abc");
    vt::test::pressTab();
    EXPECT_EQ(w->dw_2->describe("DataWindow.Zoom"), "250") << "a text that is no number changes nothing";

    vt::test::clickButton(w->cb_4);
    vt::test::typeOver(w->em_1, "150");
    vt::test::pressTab();
    EXPECT_EQ(w->dw_3->describe("DataWindow.Zoom"), "150") << "the report, once built, takes the zoom";
    EXPECT_EQ(w->dw_2->describe("DataWindow.Zoom"), "250");

    tick(w->cbx_5, false);
    EXPECT_FALSE(w->dw_2->previewing() || w->dw_3->previewing());
    tick(w->cbx_5, true);
    EXPECT_TRUE(w->dw_3->previewing()) << "once a report was built, page mode reaches it too";
    // The set-up button opens the print settings window on the report.
    vt::Object* settingsOn = nullptr;
    vt::test::whenOpen<w_printer>("w_printer", [&](w_printer& settings) {
        settingsOn = settings.i_dw_data;
        vt::Close(&settings);
    });
    vt::test::clickButton(w->cb_7);
    EXPECT_EQ(settingsOn, w->dw_3);
}

// The ink of a data window as it shows: the smallest rectangle holding every dark pixel of its picture (the
// texts and the grid's lines), inside its frame.
QRect inkOf(vt::DataWindow& dw) {
    const QImage picture = dw.grab().toImage();
    QRect ink;
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = 2; x < picture.width() - 2; ++x)
            if (qGray(picture.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

// A zoom typed and confirmed shows at once, page mode or not: the report is drawn at that size, and once a
// preview was built the preview is, while the report keeps the zoom it had.
TEST_F(PrintTool, TheZoomTypedShowsOnTheReportAndThenOnItsPreview) {
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    const auto plateWidth = [](vt::DataWindow& dw) {
        const std::optional<vt::Rect> r = dw.shownObject("plate", 1);
        return r ? r->width : -1;
    };
    const int plain = plateWidth(*w->dw_2);
    const QRect plainInk = inkOf(*w->dw_2);
    ASSERT_GT(plain, 0);
    ASSERT_FALSE(plainInk.isEmpty());

    tick(w->cbx_1, true);
    struct Step {
        const char* typed;
        bool enter;
        int percent;
    };
    for (const Step& s : {Step{"150", true, 150}, Step{"60", false, 60}, Step{"300", true, 300}}) {
        vt::test::typeOver(w->em_1, s.typed);
        if (s.enter) {
            vt::test::pressEnter();
        } else {
            vt::test::pressTab();
        }
        EXPECT_FALSE(w->dw_2->previewing());
        EXPECT_NEAR(plateWidth(*w->dw_2), plain * s.percent / 100, 3) << s.typed;
        if (s.percent > 150) continue;  // larger, the report runs past the area's edges
        const QRect ink = inkOf(*w->dw_2);
        EXPECT_NEAR(ink.width(), plainInk.width() * s.percent / 100, 4) << s.typed;
        EXPECT_NEAR(ink.height(), plainInk.height() * s.percent / 100, 4) << s.typed;
    }

    vt::test::clickButton(w->cb_4);  // 打印预览
    ASSERT_TRUE(w->dw_3->visible());
    const int preview = plateWidth(*w->dw_3);
    const int built = std::stoi(w->dw_3->describe("DataWindow.Zoom"));  // what the build gave it
    ASSERT_GT(preview, 0);
    vt::test::typeOver(w->em_1, "150");
    vt::test::pressEnter();
    EXPECT_FALSE(w->dw_3->previewing());
    EXPECT_NEAR(plateWidth(*w->dw_3), preview * 150 / built, 3) << "the preview does not show the zoom";
    EXPECT_NEAR(plateWidth(*w->dw_2), plain * 3, 3) << "the report keeps its zoom";
    // Unticked, the zoom goes back to 100 % on the preview alone.
    tick(w->cbx_1, false);
    EXPECT_NEAR(plateWidth(*w->dw_3), preview * 100 / built, 3);
    EXPECT_NEAR(plateWidth(*w->dw_2), plain * 3, 3);
}

// A free-form list handed over with "subentry": title and value marks apart, the radio pair shown, the line
// switches ticked and locked, never row numbers.
TEST_F(PrintTool, FreeFormSubentryChoosesTitlesAndValuesApart) {
    std::string freeform = kList;
    freeform.replace(freeform.find("processing=1"), 12, "processing=0");
    ASSERT_EQ(list.create(freeform), 1);
    record.freeform_display = "subentry";
    record.add_getrow = true;
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_2->describe("quon_getrow.type"), "!");
    EXPECT_TRUE(w->rb_1->visible() && w->gb_1->visible());
    EXPECT_TRUE(w->cbx_4->checked());
    EXPECT_FALSE(w->cbx_4->enabled());
    const long rows = w->dw_1->rowCount();
    ASSERT_EQ(rows, 5);
    EXPECT_EQ(w->dw_1->getItem(1, "cdataname").toString(), "plate") << "sorted by title position";

    vt::test::clickButton(w->rb_1);
    vt::test::clickButton(w->cb_2);  // 全清 on the title marks only
    vt::DataWindow& dw = *w->dw_2;
    EXPECT_EQ(dw.describe("plate_t.visible") + dw.describe("plate_t.width"), "00");
    EXPECT_EQ(dw.describe("plate.visible") + " " + dw.describe("plate.width"), "1 300") << "the value stays";
    EXPECT_EQ(w->dw_1->getItem(1, "bz").toString(), "√");

    vt::test::clickButton(w->cb_3);  // 反选: every title back, the hidden column's title too
    EXPECT_EQ(dw.describe("plate_t.visible") + " " + dw.describe("plate_t.width"), "1 300");
    EXPECT_EQ(dw.describe("note_t.visible"), "1");
    vt::test::clickButton(w->rb_2);
    vt::test::clickButton(w->cb_1);  // 全选 on the values: the column hidden at open shows
    EXPECT_EQ(dw.describe("note.visible"), "1");
}

TEST_F(PrintTool, FixedColumnsShowOnlyTheReport) {
    record.unallow_field = 1;
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->dw_3->visible());
    EXPECT_FALSE(w->dw_1->visible() || w->dw_2->visible());
    EXPECT_FALSE(w->cb_1->enabled() || w->cb_4->enabled() || w->rb_1->enabled());
    EXPECT_EQ(w->quon_bz1, 1);
    EXPECT_EQ(w->dw_3->rowCount(), 2);
}

// The fine-print rebuild: its own line set (a rule under the header and under each row), a footer of 200,
// and it leaves the page-mode flag alone. Its button stays hidden, so no clerk presses it: its clicked
// event is fired directly.
TEST_F(PrintTool, TheHiddenFinePrintButtonsClickedEventRebuildsWithItsOwnLines) {
    record.str_title_1 = "报表";
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->cb_8->visible());
    w->cb_8->triggerEvent("clicked");
    vt::DataWindow& r = *w->dw_3;
    EXPECT_TRUE(r.visible());
    EXPECT_EQ(w->quon_bz1, 0);
    EXPECT_EQ(r.describe("DataWindow.Header.Height"), "208");
    EXPECT_EQ(r.describe("DataWindow.Footer.Height"), "200");
    EXPECT_EQ(r.describe("DataWindow.Summary.Height"), "72");
    EXPECT_EQ(lines(r, "detail"), 6 + 3) << "column rules, the row rule and the two sides";
    EXPECT_EQ(lines(r, "header"), 6 + 4);
    EXPECT_EQ(lines(r, "summary"), 6 + 3);
    tick(w->cbx_2, true);
    w->cb_8->triggerEvent("clicked");
    EXPECT_EQ(lines(r, "header"), 6 + 3) << "无横线 drops only the header rule";
    EXPECT_EQ(lines(r, "detail"), 6 + 3);
}

TEST_F(PrintTool, ResizesAndKeepsOneResizeService) {
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->of_setresize(true), 0);
    const vt::Rect list = w->dw_1->geometry(), report = w->dw_2->geometry(), button = w->cb_1->geometry();
    const vt::Rect hidden = w->cb_ok->geometry();
    w->resize(w->width() + 200, w->height() + 200);
    vt::test::drain();
    EXPECT_EQ(w->dw_1->width(), list.width);
    // Layout units go through whole pixels: one unit either way.
    EXPECT_NEAR(w->dw_1->height(), list.height + 200, 1);
    EXPECT_NEAR(w->dw_2->width(), report.width + 200, 1);
    EXPECT_NEAR(w->cb_1->y(), button.y + 200, 1);
    EXPECT_EQ(w->cb_1->x(), button.x);
    EXPECT_EQ(w->cb_ok->geometry().y, hidden.y);
    EXPECT_EQ(w->st_spliter->height(), w->dw_1->height()) << "the split bar grows with the column list";
    vt::test::clickButton(w->cb_cancel);
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_printtool"));
}

// Esc closes the tool as 关闭 does, from the column list, the report, a button and the preview built.
TEST_F(PrintTool, EscClosesTheToolWhereverTheKeyboardIs) {
    for (const char* where : {"dw_1", "dw_2", "cb_4", "dw_3"}) {
        SCOPED_TRACE(where);
        w_printtool* w = open();
        ASSERT_NE(w, nullptr);
        vt::test::activate(*w);
        if (std::string(where) == "dw_3") vt::test::clickButton(w->cb_4);
        vt::test::reach(w->control(where));
        vt::test::pressEsc();
        EXPECT_FALSE(vt::isOpen("w_printtool"));
    }
}

// The split bar stands on the column list's right edge whatever its design place, and a drag widens the
// list by as much as it narrows and moves the copy.
TEST_F(PrintTool, SplitBarBetweenTheListsMovesBothGrids) {
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    uo_pfc_splitbar& bar = *w->st_spliter;
    const vt::Rect list = w->dw_1->geometry(), copy = w->dw_2->geometry();
    EXPECT_EQ(bar.x(), list.x + list.width);
    EXPECT_EQ(bar.y(), list.y);
    EXPECT_EQ(bar.width(), 9);
    EXPECT_EQ(bar.height(), list.height);
    EXPECT_EQ(bar.ii_style, uo_pfc_splitbar::vertical);
    EXPECT_EQ(bar.of_register(w->dw_1, uo_pfc_splitbar::right), -1) << "the column list is registered";
    EXPECT_EQ(bar.of_register(w->dw_2, uo_pfc_splitbar::left), -1) << "the copy is registered";

    const int to = vt::pixelsToUnitsX(vt::unitsToPixelsX(1000));
    QCursor::setPos(w->area()->mapToGlobal(QPoint(vt::unitsToPixelsX(1000), vt::unitsToPixelsY(300))));
    EXPECT_EQ(bar.of_mousemove(0, 0, 0), 1);
    EXPECT_EQ(w->dw_1->width(), list.width) << "the panes wait for the release";
    EXPECT_EQ(bar.of_lbuttonup(0, 0, 0), 1);
    const int moved = to - (list.x + list.width);
    EXPECT_EQ(bar.x(), to);
    EXPECT_EQ(w->dw_1->width(), list.width + moved);
    EXPECT_EQ(w->dw_2->x(), copy.x + moved);
    EXPECT_EQ(w->dw_2->width(), copy.width - moved);
    EXPECT_EQ(w->dw_2->x() + w->dw_2->width(), copy.x + copy.width) << "the copy keeps its right edge";
}

// The report as it is printed: titles, row numbers, the chosen columns, the footer with date and page.
TEST_F(PrintTool, PrintsTheChosenColumnsWithTitlesAndRowNumbers) {
    record.str_title_1 = "挂靠登记报表";
    record.str_title_2 = "按挂靠日期";
    record.str_title_3 = "todaypage";
    record.add_getrow = true;
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    keepScreenshot(*w, "w_printtool");
    for (long row = 1; row <= w->dw_1->rowCount(); ++row)  // untick "金额"
        if (w->dw_1->getItem(row, "cdataname").toString() == "fee") vt::test::clickCell(w->dw_1, row, "bz");
    vt::test::clickButton(w->cb_4);
    keepScreenshot(*w, "w_printtool_report");
    // The report covers the split bar: what shows where the bar lies is the report.
    QWidget* bar = w->st_spliter->widget();
    QWidget* shown = bar->parentWidget()->childAt(bar->geometry().center());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown == w->dw_3->widget() || w->dw_3->widget()->isAncestorOf(shown));

    // "金额" is left out; "asd" (1 per row) is printed but not listed; the summary total is 8.
    const vt::dw::Pagination& pages = w->dw_3->pages();
    ASSERT_EQ(pages.pageCount(), 1);
    const std::string today = vt::String(Value(vt::Today()), "yyyy年mm月dd日");
    EXPECT_EQ(
        vt::test::drawnText(3000, 4000, [&](QPainter& p) { pages.paintPage(p, 1, QPoint(0, 0), 600); }),
        "挂靠登记报表|按挂靠日期|序号|车牌号|数量|双倍|1|苏A12345|3|1|6|2|苏B67890|5|1|10|8|制表日期：" +
            today + "|第 1 页 共 1页");

    const QByteArray folder = qgetenv("VANTOREL_SCREENSHOT");
    if (!folder.isEmpty()) {
        QImage page(1700, 2400, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        pages.paintPage(p, 1, QPoint(0, 0), 600);
        page.save(QString::fromLocal8Bit(folder) + "/w_printtool_page.png");
        w->dw_3->modify("DataWindow.Print.Filename='" + folder.toStdString() + "/w_printtool_page.pdf'");
        vt::test::clickButton(w->cb_6);
    }
}

// A table wider than the page, printed to the PDF printer without a file name: on the orientation and
// paper its data object declares (A4 landscape), the title, the subtitle and the page number stand on the
// paper, and the file is named after the report.
TEST_F(PrintTool, AWideReportKeepsItsTitlesAndPageNumberOnThePaper) {
    std::string syntax =
        "release 6;\ndatawindow(units=0 processing=1 print.orientation=1 print.paper.size=9 )\n"
        "header(height=80 )\nsummary(height=0 )\n"
        "detail(height=72 )\ntable(";
    for (int c = 1; c <= 10; ++c) syntax += "column=(type=char(20) name=c" + std::to_string(c) + " ) ";
    syntax += ")\n";
    for (int c = 1; c <= 10; ++c) {
        const std::string n = std::to_string(c), x = std::to_string(20 + (c - 1) * 600);
        syntax += "text(band=header name=c" + n + "_t text=\"列" + n + "\" x=\"" + x +
                  "\" y=\"4\" height=\"60\" width=\"580\" )\ncolumn(band=detail id=" + n + " name=c" + n +
                  " x=\"" + x + "\" y=\"4\" height=\"60\" width=\"580\" )\n";
    }
    vt::DataWindow wide;
    std::string error;
    ASSERT_EQ(wide.create(syntax, &error), 1) << error;
    wide.setItem(wide.insertRow(0), "c1", Value("苏A12345"));
    record.str_dw = &wide;
    record.str_title_1 = "顺达运输";
    record.str_title_2 = "挂靠登记报表";
    record.str_title_3 = "todaypage";
    std::string folder = (std::filesystem::temp_directory_path() / "vt_printtool_XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string application = vt::applicationFolder();
    vt::setApplicationFolder(folder);  // the printer settings are kept there
    ASSERT_EQ(vt::print::setDefaultPrinter(vt::print::kPdfPrinter), 1);
    w_printtool* w = open();
    ASSERT_NE(w, nullptr);
    vt::test::clickButton(w->cb_4);
    vt::test::clickButton(w->cb_6);
    const std::string file = folder + "/print/顺达运输 挂靠登记报表-1.pdf";
    EXPECT_TRUE(std::filesystem::exists(file)) << "named after the report";
    if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
        QProcess info;
        info.start("pdfinfo", {QString::fromStdString(file)});
        info.waitForFinished(20000);
        EXPECT_NE(info.readAllStandardOutput().toStdString().find("842 x 595"), std::string::npos);
    }
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        QProcess text;  // pdftotext leaves out what stands beyond the paper
        text.start("pdftotext", {QString::fromStdString(file), "-"});
        text.waitForFinished(20000);
        const std::string printed = text.readAllStandardOutput().toStdString();
        for (const char* shown : {"顺达运输", "挂靠登记报表", "列1", "第 1 页 共 1页"})
            EXPECT_NE(printed.find(shown), std::string::npos) << shown << " in " << printed;
    }
    vt::setApplicationFolder(application);
    std::filesystem::remove_all(folder);
}

}  // namespace
