// The print preview pop-ups: the copy of the caller's data window, paging and the page display, layout,
// zoom box, print scaling and rulers, the page range and copies dialog, printing from the preview, and
// the voucher preview with its print job.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../search/shot.h"
#include "clerk_keys.h"
#include "gf_dw_printpreview_popup.h"
#include "gf_dw_printpreview_popup_danju.h"
#include "platform/platform.h"
#include "print/print.h"
#include "register_presswork.h"
#include "sys_print_danju.h"
#include "w_dw_print_preview_popup_danju.h"
#include "w_print_setup.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using vt::Value;

// Ticks or clears the check box `box` with a click on its mark, as the clerk does.
void tick(vt::CheckBox* box, bool on) {
    // A click toggles the box, so it is clicked only when its state differs from `on`; the check
    // afterwards catches a click that had no effect.
    if (box->checked() != on) vt::test::clickButton(box);
    EXPECT_EQ(box->checked(), on) << box->name();
}

// A receipt list in pixels: 1123 px of A4 less the header and footer holds 50 rows of 20 px a page.
std::string receipt(const std::string& extra = {}) {
    // `extra` lands inside the parentheses of datawindow(...), so it has to be attributes of the
    // report itself, such as " print.orientation=1". The room for rows is 1123 - 40 - 83 = 1000
    // px, so 120 rows make three pages of 50, 50 and 20.
    return R"(release 6; datawindow(units=1 processing=0 print.documentname="收款单" )" + extra + R"()
header(height=40) detail(height=20) footer(height=83)
table(column=(type=char(20) name=plate dbname="plate") column=(type=long name=fee dbname="fee"))
text(band=header name=plate_t text="车牌号" x="0" y="0" width="200" height="20")
column(band=detail id=1 name=plate x="0" y="0" width="200" height="20")
column(band=detail id=2 name=fee x="210" y="0" width="100" height="20")
)";
}

using vt::test::whenOpen;

// Gives each test a 120-row receipt list in `doc`, a fresh application folder and the PDF printer
// as default. The response pop-up and the page range dialog hold up the call that opens them, so a
// test hands over beforehand what is to be done in them; the voucher preview is modeless and is
// driven directly after its call.
class Preview : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_presswork();
        std::string templ = (fs::temp_directory_path() / "vt_preview_XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in place, so it needs a writable
        // buffer, and `dir_` may take the name only afterwards. A folder of its own keeps tests
        // running at the same time apart.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        vt::setApplicationFolder(dir_.string());
        ASSERT_EQ(vt::print::setDefaultPrinter(vt::print::kPdfPrinter), 1);
        fill(doc, 120);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        // The raw flag and the sink are set through free functions, not on a window, so they would
        // carry over into the next test. The sink in particular captures a vector local to its
        // test and must not be called once that test is over.
        vt::print::setPrinterRaw(vt::print::kPdfPrinter, false);
        vt::print::setRawSink(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(dir_, ec);
    }
    // Row i gets plate 苏A(10000 + i) and fee i, so a filter on the fee leaves a number of rows
    // known in advance: "fee > 5" on 120 rows drops exactly 5. The ASSERT needs a function
    // returning void, and on failure it leaves only this helper, not the calling test.
    static void fill(vt::DataWindow& dw, int rows, const std::string& extra = {}) {
        std::string error;
        ASSERT_EQ(dw.create(receipt(extra), &error), 1) << error;
        for (int i = 1; i <= rows; ++i) {
            const long row = dw.insertRow(0);
            dw.setItem(row, "plate", Value("苏A" + std::to_string(10000 + i)));
            dw.setItem(row, "fee", Value(long(i)));
        }
    }
    // Opens the pop-up on `dw` and runs `act` in it.
    void inPopup(vt::DataWindow& dw, std::function<void(w_dw_print_preview_popup&)> act) {
        // The action is registered first because the next call returns only after the pop-up has
        // closed. For the same reason `act` has to close the window on its way out, or the test
        // never gets past this helper.
        whenOpen<w_dw_print_preview_popup>("w_dw_print_preview_popup", std::move(act));
        gf_dw_printpreview_popup(&dw);
    }
    // Answers the page range and copies dialog by running `act` in it.
    static void whenSetup(std::function<void(w_print_setup&)> act) {
        // To be called before the click that opens the dialog, as that click does not return until
        // the dialog is answered.
        vt::test::whenOpen<w_print_setup>("w_print_setup", std::move(act));
    }
    static std::string page(w_dw_print_preview_popup& w) {
        // Pending events run first, so that the display is read after a page change has reached
        // it.
        vt::test::drain();
        return w.em_page->text();
    }

    vt::DataWindow doc;
    fs::path dir_;
};

// The caller's window is given a filter, a sort, a current row and an unsaved edit, and all of
// these must be as they were after the pop-up closes. That shows paging and previewing worked on a
// copy.
TEST_F(Preview, ShowsACopyAndPagesThroughIt) {
    doc.setFilter("fee > 5");
    doc.filter();
    doc.setSort("fee D");
    doc.sort();
    doc.setRow(7);
    // Row 3 is counted after the filter and the sort: fees run 120, 119, 118, so the row with fee
    // 118 is the one edited.
    doc.setItem(3, "plate", Value("改过"));
    const std::string before = doc.describe("DataWindow.Syntax");
    inPopup(doc, [&](w_dw_print_preview_popup& w) {
        EXPECT_EQ(w.windowType(), vt::WindowType::Response);
        EXPECT_EQ(w.title(), "收款单  预览");
        // Only the rows that pass the filter are shown: 120 less the 5 with fees 1 to 5. At 50
        // rows a page they take 50 + 50 + 15, hence the three pages below.
        EXPECT_EQ(w.dw_print->rowCount(), 115);
        EXPECT_EQ(w.dw_print->describe("DataWindow.Print.Preview"), "yes");
        EXPECT_EQ(w.dw_print->describe("DataWindow.Print.Preview.Rulers"), "yes");
        EXPECT_TRUE(w.cbx_rule->checked());
        EXPECT_EQ(w.ddlb_pre->text(), "100%");
        EXPECT_EQ(w.em_font->text(), "100");
        EXPECT_EQ(page(w), "1/3");
        EXPECT_EQ(w.focusedControl(), w.cb_exit);
        keepScreenshot(w, "w_dw_print_preview_popup");
        // The number before the slash is the page in view.
        vt::test::clickButton(w.cb_next);
        EXPECT_EQ(page(w), "2/3");
        vt::test::clickButton(w.cb_last);
        EXPECT_EQ(page(w), "3/3");
        vt::test::clickButton(w.cb_next);
        EXPECT_EQ(page(w), "3/3") << "next on the last page";
        vt::test::clickButton(w.cb_prior);
        EXPECT_EQ(page(w), "2/3");
        vt::test::clickButton(w.cb_first);
        EXPECT_EQ(page(w), "1/3");
        vt::test::clickButton(w.cb_prior);
        EXPECT_EQ(page(w), "1/3") << "prior on the first page";
        vt::test::press(Qt::Key_Escape, Qt::ShiftModifier);  // Esc with Shift closes
    });
    EXPECT_FALSE(vt::isOpen("w_dw_print_preview_popup"));
    EXPECT_EQ(doc.rowCount(), 115);
    // The 5 rows filtered out are still held by the caller's window, not lost when the copy was
    // made.
    EXPECT_EQ(doc.model().filteredCount(), 5);
    EXPECT_EQ(doc.getRow(), 7);
    EXPECT_EQ(doc.getItem(1, "fee").toInt64(), 120);
    EXPECT_EQ(doc.getItem(3, "plate").toString(), "改过");
    EXPECT_EQ(doc.describe("DataWindow.Syntax"), before);
}

// Esc while the preview itself has the focus (the clerk clicked into the page) closes the pop-up.
TEST_F(Preview, EscWhileThePreviewHasTheFocusCloses) {
    // Starts as true so that the test also fails if the action never runs.
    bool open = true;
    inPopup(doc, [&](w_dw_print_preview_popup& w) {
        // Esc may destroy the window, so it is watched through a reference that can be tested
        // before `isOpen` is called on it.
        vt::Ref<w_dw_print_preview_popup> alive(&w);
        vt::test::activate(w);
        QWidget* page = w.dw_print->canvas();
        QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
        vt::test::drain();
        ASSERT_TRUE(w.dw_print->hasFocus());
        vt::test::pressEsc();
        open = alive && alive->isOpen();
        // Closes the pop-up if Esc did not; otherwise `inPopup` would wait for ever instead of
        // letting the check below fail.
        if (open) vt::Close(&w);
    });
    EXPECT_FALSE(open);
}

// There are two ways to be empty: no rows at all, and three rows with fees 1 to 3 that the filter
// "fee > 100" all hides. Both must give the warning exactly once.
TEST_F(Preview, ADocumentWithoutRowsIsRefusedOnce) {
    for (bool filtered : {false, true}) {
        vt::DataWindow empty;
        fill(empty, filtered ? 3 : 0);
        if (filtered) {
            empty.setFilter("fee > 100");
            empty.filter();
        }
        // Queued before the call, because the warning is shown and answered while the call is
        // still running.
        dialogs_->answerMessageBox(1);
        gf_dw_printpreview_popup(&empty);  // returns: the pop-up closed itself
        EXPECT_FALSE(vt::isOpen("w_dw_print_preview_popup"));
        const auto& shown = dialogs_->shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "警告");
        EXPECT_EQ(shown[0].text, "没有数据,不能打印！");
        // Empties the record of boxes, so that the second pass can again expect exactly one.
        dialogs_->clear();
    }
}

// A composite holds no rows of its own: its nested report's rows decide whether there is anything to print.
TEST_F(Preview, ACompositeIsRefusedOnlyWhenItsNestedReportIsEmpty) {
    // The composite names its nested report by data object, so that object is registered before
    // the composite is created.
    vt::dw::registerDataObject("preview_test", "d_preview_cards", receipt());
    for (int rows : {0, 2}) {
        vt::DataWindow cards;
        std::string error;
        ASSERT_EQ(cards.create(R"(release 6; datawindow(units=1 processing=5 )
detail(height=200) table(column=(type=char(10) name=a dbname="a"))
report(band=detail dataobject="d_preview_cards" x="0" y="0" height="200" width="400" name=dw_1 )
)",
                               &error),
                  1)
            << error;
        vt::dw::DataStore* nested = cards.model().nestedReport("dw_1", 1);
        ASSERT_NE(nested, nullptr);
        // The rows go straight into the nested report's own store; with `rows` at 0 the loop does
        // nothing and the report stays empty.
        for (int i = 1; i <= rows; ++i) nested->setItem(nested->insertRow(0), "plate", Value("苏A1"));
        dialogs_->answerMessageBox(1);
        if (rows == 0) {
            gf_dw_printpreview_popup(&cards);
            ASSERT_EQ(dialogs_->shown().size(), 1u);
            EXPECT_EQ(dialogs_->shown()[0].text, "没有数据,不能打印！");
        } else {
            // Set only by the action, so the check below fails if the pop-up never came up for a
            // nested report with rows.
            bool opened = false;
            inPopup(cards, [&](w_dw_print_preview_popup& w) {
                opened = true;
                vt::Close(&w);
            });
            EXPECT_TRUE(opened);
            EXPECT_TRUE(dialogs_->shown().empty());
        }
        dialogs_->clear();
    }
}

TEST_F(Preview, ResizeKeepsTheButtonColumnAtTheRightEdge) {
    inPopup(doc, [](w_dw_print_preview_popup& w) {
        // The event is triggered by hand with a width of 3200 and a height of 1700, so the figures
        // do not depend on the real window size. The preview gets 3200 - 388 = 2812 by 1700 - 12 =
        // 1688, and the column starts 36 to its right, at 2848. Controls that share a line with
        // others keep their offset from the column, such as 2848 + 127 = 2975 for the page
        // display.
        w.triggerEvent("resize", {Value(long(0)), Value(long(3200)), Value(long(1700))});
        EXPECT_EQ(w.dw_print->width(), 2812);
        EXPECT_EQ(w.dw_print->height(), 1688);
        for (vt::Control* c : std::initializer_list<vt::Control*>{w.cb_first, w.cb_exit, w.cbx_rule,
                                                                  w.ddlb_pre, w.st_1, w.em_font, w.st_scale})
            EXPECT_EQ(c->x(), 2848) << c->name();
        EXPECT_EQ(w.em_page->x(), 2975);
        EXPECT_EQ(w.cb_font_1->x(), 2857);
        EXPECT_EQ(w.cb_font_2->x(), 3086);
        vt::Close(&w);
    });
}

// Two magnifications are kept apart here: `Print.Preview.Zoom`, which changes how the preview is
// drawn, and `DataWindow.Zoom`, which scales the report itself. Each box must change its own and
// leave the other alone.
TEST_F(Preview, ZoomBoxScalingAndRulers) {
    inPopup(doc, [this](w_dw_print_preview_popup& w) {
        vt::DataWindow& dw = *w.dw_print;
        auto zoom = [&] { return dw.describe("DataWindow.Print.Preview.Zoom"); };
        auto scale = [&] { return dw.describe("DataWindow.Zoom"); };
        const std::string scaleBefore = scale();
        struct ZoomCase {
            const char* typed;
            const char* zoom;
        };
        // The order of the cases matters. The percent sign is optional, and text without a number
        // leaves the last value in force, so "abc" and "%" both expect the 150 set just before
        // them.
        for (const ZoomCase& c : {ZoomCase{"75%", "75"}, ZoomCase{"500%", "500"}, ZoomCase{"80%", "80"},
                                  ZoomCase{"150", "150"}, ZoomCase{"abc", "150"}, ZoomCase{"%", "150"}}) {
            vt::test::typeOver(w.ddlb_pre, c.typed);
            vt::test::pressTab();
            EXPECT_EQ(zoom(), c.zoom) << c.typed;
        }
        vt::test::typeOver(w.ddlb_pre, "60");
        vt::test::pressEnter();
        EXPECT_EQ(zoom(), "60") << "Enter takes the typed magnification too";
        // A magnification the preview cannot draw is brought within 10 to 999 per cent, and the box says so.
        for (const ZoomCase& c : {ZoomCase{"99999999999%", "999"}, ZoomCase{"1000%", "999"},
                                  ZoomCase{"5%", "10"}, ZoomCase{"-20%", "10"}}) {
            vt::test::typeOver(w.ddlb_pre, c.typed);
            vt::test::pressTab();
            EXPECT_EQ(zoom(), c.zoom) << c.typed;
            EXPECT_EQ(w.ddlb_pre->text(), std::string(c.zoom) + "%") << c.typed;
        }
        EXPECT_EQ(scale(), scaleBefore) << "the zoom box leaves the report zoom alone";

        struct ScaleCase {
            const char* box;
            const char* action;  // "" confirms the box with Tab, "enter" with Enter, "<" or ">" steps
            const char* shown;
            const char* applied;
        };
        // An empty box counts as 100, anything below 50 becomes 50, and the buttons step by 5. At
        // the ends a step changes nothing: 50 stays 50, and 995 stays 995 rather than becoming
        // 1000.
        for (const ScaleCase& c :
             {ScaleCase{"", "", "", "100"}, ScaleCase{"30", "", "50", "50"}, ScaleCase{"0", "", "50", "50"},
              ScaleCase{"80", "enter", "80", "80"}, ScaleCase{"100", "<", "95", "95"},
              ScaleCase{"50", "<", "50", "50"}, ScaleCase{"", "<", "95", "95"},
              ScaleCase{"100", ">", "105", "105"}, ScaleCase{"995", ">", "995", "995"}}) {
            vt::test::typeOver(w.em_font, c.box);
            const std::string action = c.action;
            if (action.empty()) vt::test::pressTab();
            if (action == "enter") vt::test::pressEnter();
            // The typed number is not confirmed with a key before the click, so the step has to
            // start from what is in the box: "100" gives 95 although the case before it left 80
            // applied.
            if (action == "<") vt::test::clickButton(w.cb_font_1);
            if (action == ">") vt::test::clickButton(w.cb_font_2);
            EXPECT_EQ(w.em_font->text(), c.shown) << c.box << c.action;
            EXPECT_EQ(scale(), c.applied) << c.box << c.action;
        }
        // 10 is what the last zoom case, "-20%", left behind.
        EXPECT_EQ(zoom(), "10") << "scaling leaves the preview magnification alone";

        tick(w.cbx_rule, false);
        EXPECT_EQ(dw.describe("DataWindow.Print.Preview.Rulers"), "no");
        tick(w.cbx_rule, true);
        EXPECT_EQ(dw.describe("DataWindow.Print.Preview.Rulers"), "yes");

        // After the printer choice the preview is laid out again at the box's magnification.
        vt::test::typeOver(w.ddlb_pre, "125%");
        // Sets the preview to 60 behind the box's back, so that the 125 expected below can only
        // come from the box being applied again after the printer choice.
        dw.modify("DataWindow.Print.Preview.Zoom=60");
        dialogs_->answerPrintSetup(0);
        vt::test::clickButton(w.cb_printer);
        EXPECT_EQ(zoom(), "125");
        vt::Close(&w);
    });
}

// The dialog's answer to what `act` did in it: the text on OK, "-1" on Cancel.
std::string answerOf(std::function<void(w_print_setup&)> act) {
    // Cleared first, so that the result of an earlier dialog cannot pass for the answer of this
    // one.
    vt::message().clear();
    whenOpen<w_print_setup>("w_print_setup", std::move(act));
    vt::Open("w_print_setup");
    // Cancel is told by the number -1 and OK by the text, so the number is looked at first.
    return vt::message().doubleParm == -1 ? "-1" : vt::message().stringParm;
}

void choose(vt::RadioButton* rb) {
    vt::test::clickButton(rb);
}

// An OK answer has the form mode&range&copies. Mode 1 is all pages with the range "0", mode 2 a
// typed range, mode 3 the current page with the range left empty. So "2&1,3,5-12&2" is the typed
// range 1,3,5-12 in two copies. A typed range that is empty falls back to mode 1.
TEST_F(Preview, PageRangeAndCopiesDialogAnswers) {
    struct Case {
        const char* name;
        std::function<void(w_print_setup&)> act;
        const char* answer;
    };
    const std::vector<Case> cases = {
        {"OK at once",
         [](w_print_setup& d) {
             keepScreenshot(d, "w_print_setup");
             vt::test::clickButton(d.cb_1);
         },
         "1&0&1"},
        {"typed range, two copies",
         [](w_print_setup& d) {
             choose(d.rb_range);
             EXPECT_TRUE(d.sle_page_range->enabled());
             vt::test::typeOver(d.sle_page_range, "1,3,5-12");
             vt::test::typeOver(d.em_copy, "2");
             vt::test::clickButton(d.cb_1);
         },
         "2&1,3,5-12&2"},
        {"range chosen but left empty",
         [](w_print_setup& d) {
             choose(d.rb_range);
             vt::test::clickButton(d.cb_1);
         },
         "1&0&1"},
        {"typed, then all pages",
         [](w_print_setup& d) {
             choose(d.rb_range);
             vt::test::typeOver(d.sle_page_range, "1-3");
             choose(d.rb_all);
             // The field is disabled but keeps its text, so the answer has to follow the chosen
             // button and not whatever the field still holds.
             EXPECT_FALSE(d.sle_page_range->enabled());
             EXPECT_EQ(d.sle_page_range->text(), "1-3");
             vt::test::clickButton(d.cb_1);
         },
         "1&0&1"},
        {"typed, then the current page",
         [](w_print_setup& d) {
             choose(d.rb_range);
             vt::test::typeOver(d.sle_page_range, "1-3");
             choose(d.rb_curr);
             vt::test::clickButton(d.cb_1);
         },
         "3&&1"},
        {"separators only pass",
         [](w_print_setup& d) {
             choose(d.rb_range);
             // The dialog checks which characters are used, not whether they make a range, so a
             // lone dash is answered as typed.
             vt::test::typeOver(d.sle_page_range, "-");
             vt::test::clickButton(d.cb_1);
         },
         "2&-&1"},
        {"Cancel", [](w_print_setup& d) { vt::test::clickButton(d.cb_2); }, "-1"},
        {"close box", [](w_print_setup& d) { vt::Close(&d); }, "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(answerOf(c.act), c.answer) << c.name;
    // Holds for all the cases together: none of them, the lone dash included, brings up a message
    // box.
    EXPECT_TRUE(dialogs_->shown().empty());
}

// Only the first wrong character is reported and selected: "12x4y" names position 3 and selects x,
// leaving y for a later check. A Chinese character or full-width comma is selected whole, though
// it takes several bytes. "&" must be refused because it separates the parts of the dialog's
// answer.
TEST_F(Preview, PageRangeRefusesOtherCharactersAtTheirBytePosition) {
    struct Case {
        const char* typed;
        const char* position;
        const char* selected;
    };
    for (const Case& c : {Case{"1，3", "2", "，"}, Case{"a1", "1", "a"}, Case{"12x4y", "3", "x"},
                          Case{"1&2", "2", "&"}, Case{"第1页", "1", "第"}}) {
        dialogs_->clear();
        answerOf([&](w_print_setup& d) {
            choose(d.rb_range);
            vt::test::typeOver(d.sle_page_range, c.typed);
            // Queued before Tab, since leaving the field is what brings up the refusal.
            dialogs_->answerMessageBox(1);
            vt::test::pressTab();
            ASSERT_EQ(dialogs_->shown().size(), 1u) << c.typed;
            EXPECT_EQ(dialogs_->shown()[0].title, "提示");
            EXPECT_EQ(dialogs_->shown()[0].text,
                      std::string("页码范围中第") + c.position + "位是非法字符，请修改!!!");
            EXPECT_EQ(d.sle_page_range->selectedText(), c.selected);
            // OK right after the field was left does not show the same refusal again, and stays open.
            vt::test::clickButton(d.cb_1);
            EXPECT_TRUE(d.isOpen());
            EXPECT_EQ(dialogs_->shown().size(), 1u);
            // A later OK checks the text again.
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(d.cb_1);
            EXPECT_TRUE(d.isOpen());
            EXPECT_EQ(dialogs_->shown().size(), 2u);
            // OK is refused while the text is wrong, so only Cancel ends the dialog and lets
            // `answerOf` return.
            vt::test::clickButton(d.cb_2);
        });
    }
}

// Follows the dialog's answer along its whole way: into the pop-up's own fields, into the print
// properties of the previewed copy, and from there into the pages printed.
TEST_F(Preview, PrintOptionsSetCopiesAndPageRange) {
    inPopup(doc, [](w_dw_print_preview_popup& w) {
        vt::DataWindow& dw = *w.dw_print;
        auto range = [&] { return dw.describe("DataWindow.Print.Page.Range"); };
        auto copies = [&] { return dw.describe("DataWindow.Print.Copies"); };
        std::vector<std::string> printed;
        // Records each page as page/copy. The handler refers to a local vector, which lives as
        // long as the pop-up does because the window is closed at the end of this action.
        dw.on("printpage", [&](vt::Args& a) { printed.push_back(a[0].toString() + "/" + a[1].toString()); });

        whenSetup([](w_print_setup& d) {
            choose(d.rb_range);
            vt::test::typeOver(d.sle_page_range, "1,3");
            vt::test::typeOver(d.em_copy, "2");
            vt::test::clickButton(d.cb_1);
        });
        vt::test::clickButton(w.cb_option);
        EXPECT_EQ(copies(), "2");
        EXPECT_EQ(range(), "1,3");
        EXPECT_EQ(w.ii_print_mode, 2);
        EXPECT_EQ(w.is_print_range, "1,3");
        EXPECT_EQ(w.ii_print_copies, 2);
        vt::test::clickButton(w.cb_print);
        // The whole range is printed once per copy, pages 1 and 3 and then 1 and 3 again, not each
        // page twice in a row; page 2 is left out.
        EXPECT_EQ(printed, (std::vector<std::string>{"1/1", "3/1", "1/2", "3/2"}));

        whenSetup([](w_print_setup& d) { vt::test::clickButton(d.cb_2); });
        vt::test::clickButton(w.cb_option);
        EXPECT_EQ(copies(), "2") << "Cancel keeps the last answer";
        EXPECT_EQ(range(), "1,3");

        // At 50 rows a page, page 2 holds rows 51 to 100. The current page is found from the
        // current row, although the view was never paged there.
        dw.setRow(75);  // on page 2
        whenSetup([](w_print_setup& d) {
            choose(d.rb_curr);
            vt::test::clickButton(d.cb_1);
        });
        vt::test::clickButton(w.cb_option);
        EXPECT_EQ(range(), "2");
        // The dialog starts again at one copy, so an OK that leaves the copies alone replaces the
        // earlier 2.
        EXPECT_EQ(copies(), "1");

        whenSetup([](w_print_setup& d) { vt::test::clickButton(d.cb_1); });
        vt::test::clickButton(w.cb_option);
        // "0" stands for all pages and must overwrite the "2" of the choice before, or the next
        // print would still be limited to that page.
        EXPECT_EQ(range(), "0");
        EXPECT_EQ(copies(), "1");
        vt::Close(&w);
    });
}

// The layout text passes through `fill` into the report's attributes; without any, the orientation
// stays at "0".
TEST_F(Preview, PrintKeepsADeclaredOrientation) {
    struct Case {
        const char* layout;
        const char* printed;
    };
    for (const Case& c :
         {Case{"", "0"}, Case{" print.orientation=1", "1"}, Case{" print.orientation=2", "2"}}) {
        vt::DataWindow dw;
        fill(dw, 3, c.layout);
        inPopup(dw, [&](w_dw_print_preview_popup& w) {
            std::string orientation;
            // Read while the job starts, so it is the value the job runs with. The string starts
            // empty, so the comparison also fails if the event never comes.
            w.dw_print->on("printstart", [&](vt::Args&) {
                orientation = w.dw_print->describe("DataWindow.Print.Orientation");
            });
            vt::test::clickButton(w.cb_print);
            EXPECT_EQ(orientation, c.printed) << c.layout;
            EXPECT_TRUE(w.isOpen()) << "the pop-up stays open after printing";
            vt::test::clickButton(w.cb_exit);
        });
    }
}

TEST_F(Preview, VoucherPreviewIsModelessAndShowsTheNewestVoucher) {
    gf_dw_printpreview_popup_danju(&doc);  // returns at once
    auto* w = vt::openInstance<w_dw_print_preview_popup_danju>("w_dw_print_preview_popup_danju");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowType(), vt::WindowType::Popup);
    EXPECT_EQ(w->title(), "收款单  单据预览");
    // This window puts spaces around the slash, unlike the "1/3" of the other pop-up.
    EXPECT_EQ(page(*w), "1 / 3");
    EXPECT_EQ(w->controls().back(), w->em_page);
    keepScreenshot(*w, "w_dw_print_preview_popup_danju");
    // The window is made active first so that Esc really reaches it; otherwise its staying open
    // would prove nothing.
    vt::test::activate(*w);
    vt::test::pressEsc();
    EXPECT_TRUE(w->isOpen()) << "Esc does not close the voucher preview";

    vt::DataWindow second;
    fill(second, 4);
    // Changes the document name after the rows are in, as the title below is made from it.
    second.modify("DataWindow.Print.DocumentName='事故单'");
    gf_dw_printpreview_popup_danju(&second);
    // The same pointer as before: the second call reuses the open window and replaces its rows and
    // title instead of opening another.
    EXPECT_EQ(vt::openInstance<w_dw_print_preview_popup_danju>("w_dw_print_preview_popup_danju"), w);
    EXPECT_EQ(w->dw_print->rowCount(), 4);
    EXPECT_EQ(w->title(), "事故单  单据预览");
    EXPECT_EQ(page(*w), "1 / 1");
    vt::test::clickButton(w->cb_exit);
    // Lets the closing finish before asking whether the window is still open.
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_dw_print_preview_popup_danju"));
}

// The height of the first page of a PDF in points.
double firstPageHeight(const std::string& path) {
    // Read as bytes, since a PDF is not plain text throughout. The first /MediaBox is looked up in
    // them and its four numbers are read after the bracket: [0 0 595 842] would give 842 - 0 =
    // 842. Without such an entry the result is 0, which no expected height comes near.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    const size_t at = s.find("/MediaBox");
    if (at == std::string::npos) return 0;
    std::istringstream box(s.substr(s.find('[', at) + 1));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    box >> x0 >> y0 >> x1 >> y1;
    return y1 - y0;
}

TEST_F(Preview, VoucherPrintSendsTheFormLengthOnlyToARawPrinter) {
    std::vector<std::string> sent;
    // Takes the place of the raw printer and keeps what each send carries, one entry per send, so
    // both the bytes and their division into sends can be compared. It has to be in place before
    // the first print.
    vt::print::setRawSink([&](const std::string&, const std::string& bytes) {
        sent.push_back(bytes);
        return 1;
    });
    gf_dw_printpreview_popup_danju(&doc);
    auto* w = vt::openInstance<w_dw_print_preview_popup_danju>("w_dw_print_preview_popup_danju");
    ASSERT_NE(w, nullptr);
    // An ordinary printer gets no control bytes; the page is one form of 22 lines at 1/6 inch high.
    vt::test::clickButton(w->cb_print);
    EXPECT_TRUE(sent.empty());
    // 22 lines at 72 / 6 = 12 points each are 264 points; one point of rounding is allowed.
    EXPECT_NEAR(firstPageHeight(vt::print::lastOutputFile()), 22 * 72 / 6.0, 1);

    // A raw ESC/P printer gets ESC "2", then ESC "C" 22, in two sends, on every print.
    ASSERT_EQ(vt::print::setPrinterRaw(vt::print::kPdfPrinter, true), 1);
    // 27 is ESC, and the 22 is a single byte with that value, not the digits "22". The order
    // counts: ESC "C" measures the form in lines of the current spacing, so ESC "2" has to set 1/6
    // inch first.
    const std::vector<std::string> job = {std::string{27, '2'}, std::string{27, 'C', 22}};
    vt::test::clickButton(w->cb_print);
    EXPECT_EQ(sent, job);
    vt::test::clickButton(w->cb_print);
    // Two sends for each of the two prints: the form length is not remembered from the first one.
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_TRUE(w->isOpen());
    vt::Close(w);
}

}  // namespace
