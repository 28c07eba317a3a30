// The classic print preview w_dw_prnpreview, its print settings dialog w_dw_prnpreview_printer and the
// printer list pressworker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../search/shot.h"
#include "clerk_keys.h"
#include "platform/platform.h"
#include "pressworker.h"
#include "printsettings.h"
#include "register_presswork.h"
#include "text/text.h"
#include "w_dw_prnpreview.h"
#include "w_dw_prnpreview_printer.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using namespace printsettings;

namespace {

// Measured in pixels (units=1): the 200 rows of 20 that the fixture adds come to 4000 pixels,
// enough for the several pages the paging tests need. Orientation 0 leaves the choice to the
// printer.
const char* const kReport = R"dw(release 6;
datawindow(units=1 processing=1 print.orientation=0 )
header(height=20 )
detail(height=20 )
table(column=(type=long name=n dbname="n" ) )
text(band=header name=n_t text="序号" x="2" y="2" height="16" width="100" )
column(band=detail id=1 name=n x="2" y="2" height="16" width="100" )
)dw";

class Preview : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // mkdtemp writes the real name over the six X in place, so the path needs a buffer of its
        // own and is copied to dir_ only afterwards.
        std::string templ = (fs::temp_directory_path() / "vt_prnpreview_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        vt::setApplicationFolder(dir_.string());
        register_presswork();
        // The four calls give the printer names, the current printer, the "driver,port" entry of a
        // name, and the choice of a printer. Only B has an entry; a choice is noted in `chosen`
        // and becomes the current one.
        setPrinterStandIn(
            {[this] { return list; }, [this] { return current; },
             [](std::string_view n) { return n == "B" ? std::string("HP LaserJet,LPT2:") : std::string(); },
             [this](std::string_view n) {
                 chosen.emplace_back(n);
                 current = std::string(n);
                 return 1;
             }});
        ASSERT_EQ(source.create(kReport), 1);
        // setSort only stores the order and the rows go in as 1 to 200, so a 200 in the preview's
        // first row shows that the preview did the sorting.
        source.setSort("n D");
        for (long n = 1; n <= 200; ++n) source.setItem(source.insertRow(0), "n", vt::Value(n));
    }
    void TearDown() override {
        setPrinterStandIn({});
        WindowFixture::TearDown();
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The queue is drained before the return, so work the window posted while opening is done when
    // a test looks at it. `parm` may be any object, which lets a test hand over one that is no
    // data window.
    w_dw_prnpreview* open(vt::Object* parm) {
        auto* w = vt::OpenWithParm("w_dw_prnpreview", parm).as<w_dw_prnpreview>();
        vt::test::drain();
        return w;
    }
    // Runs `act` on the settings dialog the preview's options button opens; the dialog is closed after it.
    void settings(w_dw_prnpreview& w, const std::function<void(w_dw_prnpreview_printer&)>& act) {
        // Set up before the click, because the click is what opens the dialog `act` is to run on.
        vt::test::whenOpen<w_dw_prnpreview_printer>("w_dw_prnpreview_printer",
                                                    [act](w_dw_prnpreview_printer& d) {
                                                        // `act` may close the dialog itself with OK or
                                                        // cancel. The reference tells whether it is still
                                                        // there, where `d` alone could no longer be used.
                                                        vt::Ref<w_dw_prnpreview_printer> alive(&d);
                                                        act(d);
                                                        if (alive && alive->isOpen()) vt::Close(alive.get());
                                                    });
        vt::test::clickButton(w.cb_option);
        vt::test::drain();
    }
    std::string prop(vt::DataWindow& dw, const std::string& name) {
        return dw.describe("DataWindow.Print." + name);
    }

    fs::path dir_;
    std::vector<std::string> list = {"C", "B", "A"};
    std::string current = "B";
    std::vector<std::string> chosen;
    vt::DataWindow source;
};

TEST_F(Preview, ShowsTheSourcesRowsAsPagesAndLeavesTheSourceAlone) {
    w_dw_prnpreview* w = open(&source);
    ASSERT_NE(w, nullptr);
    keepScreenshot(*w, "w_dw_prnpreview");
    EXPECT_EQ(w->dw_print->rowCount(), 200);
    EXPECT_EQ(w->dw_print->getItem(1, "n").toInt64(), 200) << "the source's sort is applied";
    EXPECT_TRUE(w->dw_print->visible());
    EXPECT_EQ(w->sle_scale->text(), "100");
    EXPECT_EQ(vt::Lower(prop(*w->dw_print, "Preview.Rulers")), "yes");
    EXPECT_EQ(prop(*w->dw_print, "Orientation"), "2") << "the printer's own orientation previews as portrait";
    for (vt::Control* c : {static_cast<vt::Control*>(w->cb_print), static_cast<vt::Control*>(w->cb_next),
                           static_cast<vt::Control*>(w->cb_option), static_cast<vt::Control*>(w->sle_scale)})
        EXPECT_TRUE(c->enabled()) << c->name();
    // The page count is asked of the preview rather than written as a number, so the label is
    // checked against the same layout the preview shows.
    const long pages = vt::Long(w->dw_print->describe("evaluate('pagecount()',1)"));
    ASSERT_GT(pages, 1);
    EXPECT_EQ(w->st_page->text(), "第1页（共" + std::to_string(pages) + "页）");

    vt::test::clickButton(w->cb_next);
    vt::test::drain();
    EXPECT_EQ(w->st_page->text(), "第2页（共" + std::to_string(pages) + "页）");
    vt::test::clickButton(w->cb_prior);
    // From page 2 the first click reaches page 1 and this second one has nowhere to go.
    vt::test::clickButton(w->cb_prior);
    vt::test::drain();
    EXPECT_EQ(w->st_page->text(), "第1页（共" + std::to_string(pages) + "页）") << "no page before the first";

    vt::test::clickButton(w->cb_rule);
    EXPECT_EQ(vt::Lower(prop(*w->dw_print, "Preview.Rulers")), "no");
    vt::test::clickButton(w->cb_rule);
    EXPECT_EQ(vt::Lower(prop(*w->dw_print, "Preview.Rulers")), "yes");
    // The preview's copy answers 2 while the source still answers 0, so the change of orientation
    // stayed in the copy.
    EXPECT_EQ(prop(source, "Orientation"), "0");
    EXPECT_NE(vt::Lower(prop(source, "Preview")), "yes");
}

// A wide page (landscape at 200 per cent) is larger than the preview: both scroll bars are offered, and
// the clerk who clicks into the page and presses the right arrow comes to the page's right edge.
TEST_F(Preview, AWidePageScrollsToItsRightEdge) {
    // Set on the source before opening, since the preview takes its print settings from there.
    source.modify("DataWindow.Print.Orientation=1");
    w_dw_prnpreview* w = open(&source);
    vt::test::activate(*w);
    w->sle_scale->setFocus();
    vt::test::drain();
    // Ctrl+A selects the 100 already in the field, so the typed 200 replaces it; leaving the field
    // with Tab applies the zoom.
    vt::test::press(Qt::Key_A, Qt::ControlModifier);
    vt::test::typeText("200");
    vt::test::pressTab();
    ASSERT_EQ(prop(*w->dw_print, "Preview.Zoom"), "200");
    QScrollBar* across = nullptr;
    QScrollBar* down = nullptr;
    // Sorts the scroll bars found by direction; a direction without a bar leaves its pointer null
    // for the assertion below.
    for (QScrollBar* bar : w->dw_print->widget()->findChildren<QScrollBar*>())
        (bar->orientation() == Qt::Horizontal ? across : down) = bar;
    ASSERT_TRUE(across && down);
    EXPECT_TRUE(across->isVisible());
    EXPECT_TRUE(down->isVisible());
    QWidget* page = w->dw_print->canvas();
    const int width = page->width();
    const int middle = page->height() / 2;
    // Takes a new picture at each call, so the same point can be compared before and after
    // scrolling.
    auto at = [&](int x) { return page->grab().toImage().pixelColor(x, middle); };
    EXPECT_EQ(at(width - 5), QColor(Qt::white)) << "the page runs on past the view";
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(width / 2, middle));
    vt::test::drain();
    ASSERT_EQ(QApplication::focusWidget(), page) << "a click gives the page the keyboard";
    // The limit of 300 presses ends the loop if the key does not scroll, and the comparison below
    // then fails instead of the test hanging.
    for (int i = 0; i < 300 && across->value() < across->maximum(); ++i) vt::test::press(Qt::Key_Right);
    EXPECT_EQ(across->value(), across->maximum());
    EXPECT_EQ(w->dw_print->previewOffset().x(), across->maximum());
    // Grey 5 pixels from the view's edge and white at 15 place the page's right edge between the
    // two: the view scrolls just past the paper and no further.
    EXPECT_EQ(at(width - 5), QColor(128, 128, 128)) << "beyond the page's right edge";
    EXPECT_EQ(at(width - 15), QColor(Qt::white)) << "the page's right edge";
    keepScreenshot(*w, "w_dw_prnpreview_right_edge");
}

// 9 and 401 lie just outside the range, 10 and 400 are its ends and are taken. A refused text is
// replaced by the zoom in force.
TEST_F(Preview, ZoomFieldTakesTenToFourHundred) {
    w_dw_prnpreview* w = open(&source);
    struct Typed {
        const char* text;
        const char* shown;
        const char* zoom;
    };
    for (const Typed& t : std::vector<Typed>{{"9", "100", "100"},
                                             {"401", "100", "100"},
                                             {"abc", "100", "100"},
                                             {"10", "10", "10"},
                                             {"400", "400", "400"}}) {
        // Each case starts from a confirmed 100, so a refused entry must come back as 100 whatever
        // the case before it left.
        vt::test::typeOver(w->sle_scale, "100");
        vt::test::pressEnter();
        vt::test::typeOver(w->sle_scale, t.text);
        vt::test::pressEnter();
        EXPECT_EQ(w->sle_scale->text(), t.shown) << t.text;
        EXPECT_EQ(prop(*w->dw_print, "Preview.Zoom"), t.zoom) << t.text;
    }
    // The last case left 400, the upper end, so the arrow must not go to 401.
    vt::test::clickUpArrow(w->vsb_scale);
    EXPECT_EQ(w->sle_scale->text(), "400");
    vt::test::typeOver(w->sle_scale, "100");
    // No Enter follows the typed 100, yet the arrow counts from it and not from the earlier 400:
    // 100 + 1 = 101.
    vt::test::clickUpArrow(w->vsb_scale);
    EXPECT_EQ(prop(*w->dw_print, "Preview.Zoom"), "101");
}

// With no rows, printing and paging are off but the settings and rulers stay usable. A parameter
// that is no data window leaves nothing to set either.
TEST_F(Preview, AnEmptyReportOffersNoPrintingAndAnUnknownParameterOnlyClosing) {
    vt::DataWindow empty;
    ASSERT_EQ(empty.create(kReport), 1);
    w_dw_prnpreview* w = open(&empty);
    EXPECT_FALSE(w->cb_print->enabled() || w->cb_next->enabled() || w->cb_prior->enabled());
    EXPECT_TRUE(w->cb_option->enabled() && w->cb_rule->enabled() && w->cb_close->enabled());
    vt::Close(w);
    vt::test::drain();

    vt::CommandButton stranger;
    w = open(&stranger);
    EXPECT_FALSE(w->dw_print->visible()) << "the grey panel stays";
    EXPECT_FALSE(w->cb_option->enabled() || w->cb_rule->enabled() || w->sle_scale->enabled());
    EXPECT_TRUE(w->cb_close->enabled());
}

// Margins are kept in pixels and shown in centimetres, 38 pixels to one, cut to one decimal: 250 /
// 38 = 6.57 shows as 6.5. Writing every field back would therefore turn 250 into 6.5 x 38 = 247
// and 96 into 95, so only a margin the clerk changed may be written.
TEST_F(Preview, SettingsDialogLoadsAndOkWritesThePreviewsCopy) {
    source.modify(
        "DataWindow.Print.Paper.Size=9 DataWindow.Print.Margin.Left=96 DataWindow.Print.Margin.Top=100 "
        "DataWindow.Print.Margin.Right=250 DataWindow.Print.Margin.Bottom=0 DataWindow.Print.Scale=80");
    w_dw_prnpreview* w = open(&source);
    vt::DataWindow& dw = *w->dw_print;
    const long pagesBefore = vt::Long(dw.describe("evaluate('pagecount()',1)"));
    settings(*w, [&](w_dw_prnpreview_printer& d) {
        keepScreenshot(d, "w_dw_prnpreview_printer");
        EXPECT_EQ(d.ddlb_printername->itemText(1), "C") << "the printers keep the stand-in's order";
        EXPECT_EQ(d.ddlb_printername->text(), "B");
        EXPECT_EQ(d.st_driver->text(), "HP LaserJet");
        EXPECT_EQ(d.st_port->text(), "LPT2:");
        EXPECT_EQ(d.i_int_index, 9);
        EXPECT_EQ(d.ddlb_papersize->text(), "A4 210 x 297 毫米");
        EXPECT_TRUE(d.rb_t->checked() && d.p_t->visible() && !d.p_l->visible());
        // In the order left, top, right, bottom: 96, 100, 250 and 0 pixels.
        EXPECT_EQ(d.margins.texts(), (std::array<std::string, 4>{"2.5", "2.6", "6.5", "0"}));
        EXPECT_EQ(d.other.sle_bili->text(), "80");
        EXPECT_EQ(d.other.sle_copies->text(), "1");

        ASSERT_TRUE(vt::test::pickFrom(d.ddlb_printername, d.ddlb_printername->itemText(3)));
        EXPECT_EQ(d.st_driver->text(), "") << "a printer without an entry shows none";
        ASSERT_TRUE(vt::test::pickFrom(d.ddlb_papersize, d.ddlb_papersize->itemText(kPrinterPaper)));
        vt::test::clickButton(d.rb_l);
        vt::test::clickTab(d.tab_print, 2);
        vt::test::clickDownArrow(d.margins.vsb_top);  // 2.6 -> 2.5
        vt::test::clickTab(d.tab_print, 3);
        // One per cent a click: 80 + 100 = 180, the value expected for both the scale and the zoom
        // below.
        for (int i = 0; i < 100; ++i) vt::test::clickUpArrow(d.other.vsb_bile);
        vt::test::clickUpArrow(d.other.vsb_copies);
        vt::test::clickButton(d.other.rb_printdouble);
        // The choice of the current page is on the first tab, so the test goes back there before
        // clicking it.
        vt::test::clickTab(d.tab_print, 1);
        vt::test::clickButton(d.rb_current);
        // Taken before the click, because OK closes the dialog and `d` must not be touched after
        // that.
        const vt::Ref<vt::Window> alive(&d);
        vt::test::clickButton(d.cb_1);
        EXPECT_FALSE(vt::test::stillOpen(alive));
    });
    EXPECT_EQ(chosen, std::vector<std::string>{"A"});
    EXPECT_EQ(prop(dw, "Paper.Size"), "9") << "the printer's own paper leaves the size as it was";
    EXPECT_EQ(prop(dw, "Orientation"), "1");
    EXPECT_EQ(prop(dw, "Margin.Top"), "95") << "a changed margin: 2.5 cm at 38 pixels each";
    EXPECT_EQ(prop(dw, "Margin.Left"), "96") << "margins left alone keep their exact values";
    EXPECT_EQ(prop(dw, "Margin.Right"), "250");
    EXPECT_EQ(prop(dw, "Scale"), "180");
    EXPECT_EQ(dw.describe("DataWindow.Zoom"), "180");
    EXPECT_EQ(prop(dw, "Copies"), "2");
    EXPECT_EQ(prop(dw, "Page.RangeInclude"), "1");
    // The current page is stored as a number: the page on which the preview's current row stands.
    EXPECT_EQ(prop(dw, "Page.Range"), dw.describe("evaluate('page()'," + std::to_string(dw.getRow()) + ")"));
    EXPECT_EQ(prop(source, "Margin.Top"), "100") << "the opener's data window is not touched";
    const long pagesAfter = vt::Long(dw.describe("evaluate('pagecount()',1)"));
    EXPECT_NE(pagesAfter, pagesBefore) << "landscape at 180% holds fewer rows a page";
    EXPECT_EQ(w->st_page->text(), "第1页（共" + std::to_string(pagesAfter) + "页）")
        << "the label is recounted";
}

TEST_F(Preview, SettingsRefuseABadRangeAndCancelWritesNothing) {
    w_dw_prnpreview* w = open(&source);
    vt::DataWindow& dw = *w->dw_print;
    // Earlier values on the preview's copy make a wrong write visible: after a refused OK and a
    // cancel the range must still be 2.
    dw.modify("DataWindow.Print.Filename='earlier.pdf' DataWindow.Print.Page.Range='2'");
    // One range is blank, the other runs backwards.
    for (const char* range : {"  ", "3-1"}) {
        settings(*w, [&](w_dw_prnpreview_printer& d) {
            vt::test::clickButton(d.rb_range);
            vt::test::typeOver(d.sle_range, range);
            // Leaves the tab with the range, so finding tab 1 selected afterwards shows that the
            // refusal brought the clerk back to the field.
            vt::test::clickTab(d.tab_print, 3);
            // The answer is queued before the click, as the message appears during it.
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(d.cb_1);
            EXPECT_TRUE(d.isOpen());
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, kRangeMessage);
            EXPECT_EQ(d.tab_print->selectedTab(), 1);
            vt::test::clickButton(d.cb_2);
        });
        EXPECT_EQ(prop(dw, "Page.Range"), "2") << "'" << range << "'";
    }
    // Neither the refused OK nor the cancel reached the printer choice.
    EXPECT_TRUE(chosen.empty());

    // Print to file: a typed printer-file name prints as PDF; unticked, the earlier file goes.
    settings(*w, [&](w_dw_prnpreview_printer& d) {
        vt::test::clickTab(d.tab_print, 3);
        vt::test::clickButton(d.other.cbx_printtofile);
        vt::test::typeOver(d.other.sle_printtofile, "slip.prn");
        vt::test::clickButton(d.cb_1);
    });
    EXPECT_EQ(prop(dw, "Filename"), "slip.pdf");
    // OK with nothing touched: the box for printing to a file is not ticked on opening, even
    // though slip.pdf was set, so the name is cleared. The range of 2 is gone as well.
    settings(*w, [&](w_dw_prnpreview_printer& d) { vt::test::clickButton(d.cb_1); });
    EXPECT_EQ(prop(dw, "Filename"), "");
    EXPECT_EQ(prop(dw, "Page.Range"), "");
}

TEST_F(Preview, AFailedPrintIsReported) {
    w_dw_prnpreview* w = open(&source);
    // The folder "missing" is never created under dir_, so the PDF cannot be written and the print
    // fails.
    w->dw_print->modify("DataWindow.Print.Filename='" + (dir_ / "missing" / "x.pdf").string() + "'");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_print);
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "提示");
}

// The current printer may come as "name,driver,port": the part before the first comma, without its
// outer blanks, must equal a whole item, so "PDF,pdf,FILE:" picks PDF and passes over PDF2. An
// empty current printer selects the first item, an unknown one none.
TEST_F(Preview, PrinterListSelectsTheCurrentPrinter) {
    struct Case {
        std::vector<std::string> printers;
        std::string current;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{{{"C", "B", "A"}, "B", "B"},
                                           {{"C", "B"}, "", "C"},
                                           {{"C", "B"}, "Elsewhere", ""},
                                           // the whole name, not a printer it begins
                                           {{"PDF2", "PDF"}, "PDF,pdf,FILE:", "PDF"},
                                           {{"PDF2"}, "PDF", ""},
                                           {{"A", "B"}, "  B ,HP LaserJet,LPT2:", "B"},
                                           {{}, "B", ""}}) {
        list = c.printers;
        current = c.current;
        // A new holder for each case, so no items are left over from the one before.
        vt::Window holder;
        auto* ddlb = holder.add<pressworker>("ddlb");
        holder.constructControls();
        EXPECT_EQ(ddlb->totalItems(), int(c.printers.size()));
        EXPECT_EQ(ddlb->text(), c.shown) << "current '" << c.current << "'";
    }
}

}  // namespace
