// The print-settings core (paper table, margin conversion, spin steps, page-range check, output file) and
// the print tool's print settings window w_printer: loading a data window's settings, applying them only
// after every check, printing, cancelling and the printer helper pressworker_1.
#include <gtest/gtest.h>

#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../search/shot.h"
#include "clerk_keys.h"
#include "platform/platform.h"
#include "pressworker_1.h"
#include "print/print.h"
#include "printsettings.h"
#include "register_presswork.h"
#include "text/text.h"
#include "w_printer.h"
#include "window/graphics.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using namespace printsettings;

namespace {

// ---------------------------------------------------------------------------------------------------------
// The core

struct MarginCase {
    // Units code as the report holds it: "1" counts pixels, "2" thousandths of an inch, "3"
    // thousandths of a centimetre, and "0" layout units.
    const char* units;
    const char* value;
    Axis axis;
    // Held as std::string because some expected values are computed while the table is built.
    std::string expected;
};

// The result is rounded to one decimal and loses a trailing zero. For units 1 a pixel counts as
// 0.026 cm, so 100 gives 2.6 and 2 gives 0.052, shown as 0.1. A tiny margin therefore does not
// show as 0.
TEST(PrintSettingsCore, MarginsShowAsCentimetresByTheUnits) {
    const std::vector<MarginCase> cases = {
        {"1", "96", Axis::Horizontal, "2.5"},  // 2.496
        {"1", "100", Axis::Vertical, "2.6"},
        {"1", "2", Axis::Vertical, "0.1"},       // 0.052
        {"2", "1000", Axis::Horizontal, "2.5"},  // 2.54
        {"2", "250", Axis::Horizontal, "0.6"},   // 0.635
        {"3", "2540", Axis::Vertical, "2.5"},
        {"3", "250", Axis::Vertical, "0.3"},    // 0.25, half away from zero
        {"9", "123", Axis::Horizontal, "123"},  // no known unit: as it stands
    };
    for (const MarginCase& c : cases)
        EXPECT_EQ(marginToCm(c.value, c.units, c.axis), c.expected)
            << "units " << c.units << " value " << c.value;
    // Layout units go through the pixels of their own axis.
    EXPECT_EQ(marginToCm("1000", "0", Axis::Horizontal),
              vt::Decimal::fromDouble(vt::unitsToPixelsX(1000) * 0.026).round(1).normalized().toString());
    // The expected text is worked out from the runtime's own pixel conversion, so it holds
    // whatever size a layout unit has. The vertical case must use the Y conversion, because the
    // two axes may scale differently.
    EXPECT_EQ(marginToCm("1000", "0", Axis::Vertical),
              vt::Decimal::fromDouble(vt::unitsToPixelsY(1000) * 0.026).round(1).normalized().toString());
}

TEST(PrintSettingsCore, CentimetresAreWrittenBackInTheUnits) {
    const std::vector<MarginCase> cases = {
        {"1", "2.5", Axis::Horizontal, "95"},
        {"1", "1.0", Axis::Horizontal, "38"},
        {"1", "0.7", Axis::Vertical, "27"},
        {"2", "2.0", Axis::Horizontal, "790"},
        {"2", "3.0", Axis::Vertical, "1185"},
        {"3", "1.5", Axis::Horizontal, "1500"},
        {"7", "2.5", Axis::Horizontal, "2.5"},
        // Layout units: 38 pixels to the centimetre, cut to whole pixels (0.7 -> 26, 0.9 -> 34), each axis
        // by its own conversion.
        {"0", "0.7", Axis::Horizontal, std::to_string(vt::pixelsToUnitsX(26))},
        {"0", "0.9", Axis::Vertical, std::to_string(vt::pixelsToUnitsY(34))},
    };
    for (const MarginCase& c : cases)
        EXPECT_EQ(marginFromCm(c.value, c.units, c.axis), c.expected)
            << "units " << c.units << " cm " << c.value;
}

// An empty optional means the step is refused and the box should keep its text. A value already
// outside the bounds may move back towards them but no further out: 150 steps down to 149.9 and is
// refused upwards.
TEST(PrintSettingsCore, SpinStepsKeepTheirBoundsAndGrid) {
    struct Step {
        // All three step functions share this call shape, so one table can drive them.
        std::function<std::optional<std::string>(std::string_view, bool)> step;
        const char* from;
        bool up;
        std::optional<std::string> to;
    };
    // Results are compared as text, so a tenth has to stay exact: 0.2 up must read "0.3" with no
    // binary rounding tail. Text that is no number counts as 0, which is why "abc" steps up to 0.1
    // but not down. Zoom 5 may rise to 6 although 10 is the lowest value reached by stepping down,
    // whereas copies of 0 are refused even upwards.
    const std::vector<Step> cases = {
        {stepMargin, "99.9", true, "100"},
        {stepMargin, "100", true, std::nullopt},
        {stepMargin, "0.1", false, "0"},
        {stepMargin, "0", false, std::nullopt},
        {stepMargin, "2.5", true, "2.6"},
        {stepMargin, "2.5", false, "2.4"},
        {stepMargin, "0.2", true, "0.3"},
        {stepMargin, "0.3", false, "0.2"},
        {stepMargin, "150", true, std::nullopt},
        {stepMargin, "150", false, "149.9"},
        {stepMargin, "abc", true, "0.1"},
        {stepMargin, "abc", false, std::nullopt},
        {stepZoom, "100", true, "101"},
        {stepZoom, "400", true, std::nullopt},
        {stepZoom, "11", false, "10"},
        {stepZoom, "10", false, std::nullopt},
        {stepZoom, "5", true, "6"},
        {stepZoom, "5", false, std::nullopt},
        {stepZoom, "450", false, "449"},
        {stepZoom, "450", true, std::nullopt},
        {stepZoom, "abc", true, "1"},
        {stepCopies, "1", false, std::nullopt},
        {stepCopies, "1", true, "2"},
        {stepCopies, "999", true, "1000"},
        {stepCopies, "0", true, std::nullopt},
        {stepCopies, "-2", false, std::nullopt},
    };
    for (const Step& c : cases) EXPECT_EQ(c.step(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

// Unlike the other spin steps, this one returns a text even at a bound. Only the bound in the
// direction of travel is applied: 86.36cm goes up to 41.91cm, but down to 86.35cm, which is still
// too wide. An empty box counts as 0, so up gives 0.01cm and down snaps to 1.27cm.
TEST(PrintSettingsCore, PaperSizeStepsSnapToTheBoundTheyMoveTowards) {
    struct Step {
        const char* from;
        bool up;
        // Only the upper bound differs between width and height; the lower bound of 1.27 is shared
        // and not passed in.
        double upper;
        const char* to;
    };
    const std::vector<Step> cases = {
        {"41.90cm", true, kPaperMaxWidth, "41.91cm"},
        {"41.91cm", true, kPaperMaxWidth, "41.91cm"},
        {"86.36cm", true, kPaperMaxWidth, "41.91cm"},
        {"86.36cm", false, kPaperMaxWidth, "86.35cm"},
        {"231.19cm", true, kPaperMaxHeight, "231.19cm"},
        {"1.28cm", false, kPaperMaxWidth, "1.27cm"},
        {"1.27cm", false, kPaperMaxWidth, "1.27cm"},
        {"", true, kPaperMaxWidth, "0.01cm"},
        {"", false, kPaperMaxWidth, "1.27cm"},
        {"21.00cm", true, kPaperMaxWidth, "21.01cm"},
        // onto a whole or a tenth: the two places stay
        {"20.99cm", true, kPaperMaxWidth, "21.00cm"},
        {"9.99cm", true, kPaperMaxWidth, "10.00cm"},
        {"21.01cm", false, kPaperMaxWidth, "21.00cm"},
        {"14.81cm", false, kPaperMaxWidth, "14.80cm"},
        {"41.89cm", true, kPaperMaxWidth, "41.90cm"},
    };
    for (const Step& c : cases) EXPECT_EQ(stepPaperSize(c.from, c.up, c.upper), c.to) << c.from;
}

TEST(PrintSettingsCore, RangesFilesAndUserPaperAreChecked) {
    // The first argument tells whether a page range was chosen. When it is false the text is not
    // judged, so an empty one passes.
    EXPECT_TRUE(rangeRefused(true, "   "));
    EXPECT_TRUE(rangeRefused(true, "1,x"));
    EXPECT_TRUE(rangeRefused(true, "5-2"));
    // Blanks around the list are accepted here; the window stores the trimmed text when OK is
    // clicked.
    EXPECT_FALSE(rangeRefused(true, " 1,3,5-12 "));
    EXPECT_FALSE(rangeRefused(false, ""));

    // Only a .prn ending is replaced, in either case, and the new ending is in lower case. Other
    // names come back untouched, including a leading blank.
    EXPECT_EQ(printFileName("c:\\out\\a.prn"), "c:\\out\\a.pdf");
    EXPECT_EQ(printFileName("A.PRN"), "A.pdf");
    EXPECT_EQ(printFileName(" b.txt"), " b.txt");

    // A null result means the size is accepted. Both ends of each range belong to it, so exactly
    // 1.27 and 41.91 pass.
    EXPECT_EQ(userPaperRefusal(1.27, 231.19), nullptr);
    EXPECT_EQ(userPaperRefusal(41.91, 1.27), nullptr);
    // The trailing blank is part of the message. Keeping the expected texts as std::string makes
    // the comparison one of content rather than of addresses.
    const std::string width = "自定义纸张的宽度尺寸不对，应在『1.27cm-41.91cm』之间！ ";
    const std::string height = "自定义纸张的高度尺寸不对，应在『1.27cm-231.19cm』之间！ ";
    EXPECT_EQ(userPaperRefusal(1.26, 20), width);
    EXPECT_EQ(userPaperRefusal(41.92, 20), width);
    // A width that could not be read as a number arrives as an empty optional and is refused like
    // one out of range.
    EXPECT_EQ(userPaperRefusal(std::nullopt, 20), width);
    EXPECT_EQ(userPaperRefusal(20, 231.20), height);
}

// The paper texts the paper page shows stand for the sizes the runtime prints on.
TEST(PrintSettingsCore, PaperTableMatchesThePrintedSizes) {
    const auto& table = paperTable();
    // This has to be an ASSERT: the lookups below index the table directly and would read past its
    // end if it were shorter.
    ASSERT_EQ(table.size(), 43u);
    EXPECT_STREQ(table[8].text, "A4 210 x 297 毫米");
    // kPrinterPaper and kUserPaper are positions counted from 1, as the list box counts them,
    // hence the minus one. Their codes, 0 and 256, do not follow from the position.
    EXPECT_EQ(table[kPrinterPaper - 1].code, 0);
    EXPECT_EQ(table[kUserPaper - 1].code, 256);
    for (const vt::print::Paper& p : vt::print::standardPapers()) {
        // A standard paper must stand at the position equal to its code, for instance code 9 (A4)
        // at index 8. Inserting or reordering entries would make the window pick another paper.
        const PaperItem& item = table[size_t(p.code - 1)];
        EXPECT_EQ(item.code, p.code);
        // The table keeps its sizes as centimetre texts, so they are read back and multiplied by
        // 10 to compare with millimetres. The tolerance of 0.15 mm absorbs the rounding in those
        // texts.
        EXPECT_NEAR(*paperSizeCm(item.width) * 10, p.widthMm, 0.15) << item.text;
        EXPECT_NEAR(*paperSizeCm(item.height) * 10, p.heightMm, 0.15) << item.text;
    }
}

// Everything after the first comma belongs to the port, further commas included. Without a comma
// the whole text serves as both halves.
TEST(PrintSettingsCore, DeviceEntriesSplitAtTheFirstComma) {
    using Halves = std::pair<std::string, std::string>;
    EXPECT_EQ(splitDevice("D,O"), Halves("D", "O"));
    EXPECT_EQ(splitDevice("D,O1,O2"), Halves("D", "O1,O2"));
    EXPECT_EQ(splitDevice("D"), Halves("D", "D"));
    EXPECT_EQ(splitDevice(""), Halves("", ""));
}

// ---------------------------------------------------------------------------------------------------------
// The window

const char* const kReport = R"dw(release 6;
datawindow(units=1 processing=1 )
header(height=20 )
detail(height=20 )
table(column=(type=char(20) name=plate dbname="plate" ) )
text(band=header name=plate_t text="车牌号" x="2" y="2" height="16" width="100" )
column(band=detail id=1 name=plate x="2" y="2" height="16" width="100" )
)dw";

// A printer stand-in of three printers; remembers which printer was made current.
struct Printers {
    // Deliberately unsorted, so the test can tell that the window sorts the names itself.
    std::vector<std::string> list = {"Zeta", "Alpha", "PDF"};
    std::map<std::string, std::string> devices = {
        {"Zeta", "D,O1,O2"}, {"Alpha", "HP LaserJet,LPT2:"}, {"PDF", "PDF,FILE:"}};
    std::string current = "Zeta";
    std::vector<std::string> chosen;
    // The functions capture this object's address, so it must outlive their installation; TearDown
    // uninstalls them before the fixture's members are destroyed. Their order is list, current
    // printer, device entry by name, and make current.
    PrinterStandIn standIn() {
        return {
            [this] { return list; },
            [this] { return current; },
            [this](std::string_view n) {
                auto it = devices.find(std::string(n));
                // An unknown name yields an empty device entry, which is how the callers can
                // notice a printer that is gone.
                return it == devices.end() ? std::string() : it->second;
            },
            [this](std::string_view n) {
                // This accepts any name and records it. An empty list after a refused choice
                // therefore shows that the caller checked the name before getting here.
                chosen.emplace_back(n);
                current = std::string(n);
                return 1;
            },
        };
    }
};

class PrinterWindow : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // mkdtemp replaces the X characters in place, so the template must be a writable string,
        // and templ holds the real folder name afterwards.
        std::string templ = (fs::temp_directory_path() / "vt_printer_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        vt::setApplicationFolder(dir_.string());
        register_presswork();
        setPrinterStandIn(printers.standIn());
        ASSERT_EQ(report.create(kReport), 1);
        for (const char* plate : {"苏A00001", "苏A00002", "苏A00003"})
            report.setItem(report.insertRow(0), "plate", vt::Value(plate));
        // The values are chosen to differ from what the window would write by itself, so an
        // unwanted write shows up. Copies=3 is one example: the copies box opens with 1.
        report.modify(
            "DataWindow.Print.Paper.Size=9 DataWindow.Print.Orientation=1 DataWindow.Print.Margin.Left=96 "
            "DataWindow.Print.Margin.Top=100 DataWindow.Print.Margin.Right=2 "
            "DataWindow.Print.Margin.Bottom=96 "
            "DataWindow.Print.Scale=0 DataWindow.Print.Filename='kept.pdf' DataWindow.Print.Copies=3 "
            "DataWindow.Print.Page.Range='2' DataWindow.Print.Page.RangeInclude=1");
    }
    void TearDown() override {
        // Uninstall the printer functions while the printers member they point to still exists.
        setPrinterStandIn({});
        WindowFixture::TearDown();
        // With an error code, remove_all reports a failure instead of throwing, so a leftover
        // folder cannot break the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Opens the window on the report and runs `act` once it is loaded; the window is closed afterwards if
    // `act` left it open, and `act` learns through its result whether it expected it open.
    void run(const std::function<void(w_printer&)>& act) {
        // The action is queued before the window is opened, because OpenWithParm is expected to
        // keep running events until the window closes. Callers rely on this: they read the
        // report's settings straight after run returns.
        QTimer::singleShot(0, [act] {
            vt::test::drain();
            auto* w = vt::openInstance<w_printer>("w_printer");
            if (!w) {
                ADD_FAILURE() << "w_printer is not open";
                return;
            }
            // The action may close and destroy the window, so the raw pointer must not be used
            // after it. The reference turns false in that case and the close below is skipped.
            vt::Ref<w_printer> alive(w);
            act(*w);
            if (alive && alive->isOpen()) vt::Close(alive.get());
        });
        // The cast passes the report as the base object type that the window's parameter carries.
        vt::OpenWithParm("w_printer", static_cast<vt::Object*>(&report));
    }
    // The pages of the window's tabs, as the clerk brings one forward by its tab.
    enum Page { kPrinterPage = 1, kMarginsPage = 2, kPaperPage = 3, kOtherPage = 4 };
    // Types `text` over `box` on `page`, brought forward first.
    static void typeOnPage(w_printer& w, Page page, vt::Control* box, const std::string& text) {
        // A control on a hidden page cannot be worked as a clerk would, so each helper brings its
        // page forward first.
        vt::test::clickTab(w.tab_print, page);
        vt::test::typeOver(box, text);
    }
    static void clickOnPage(w_printer& w, Page page, vt::Control* button) {
        vt::test::clickTab(w.tab_print, page);
        vt::test::clickButton(button);
    }
    // Clicks the up arrow of the spin button `bar` on `page` `steps` times, its down arrow for a negative
    // count.
    static void stepOnPage(w_printer& w, Page page, vt::Control* bar, int steps) {
        vt::test::clickTab(w.tab_print, page);
        // The sign picks the arrow and the size gives the number of clicks: -1 is a single click
        // down, 3 is three clicks up.
        for (int i = 0; i < std::abs(steps); ++i)
            steps > 0 ? vt::test::clickUpArrow(bar) : vt::test::clickDownArrow(bar);
    }
    // A snapshot of the settings the window can write. Comparing one taken before with one taken
    // after shows in a single check that nothing was changed.
    std::map<std::string, std::string> props() {
        std::map<std::string, std::string> out;
        for (const char* p :
             {"Paper.Size", "Orientation", "Collate", "Margin.Left", "Margin.Top", "Margin.Right",
              "Margin.Bottom", "Scale", "Filename", "Copies", "Page.Range", "Page.RangeInclude"})
            out[p] = report.describe(std::string("DataWindow.Print.") + p);
        // Zoom is read separately because it does not sit under the Print prefix.
        out["Zoom"] = report.describe("DataWindow.Zoom");
        return out;
    }

    fs::path dir_;
    Printers printers;
    vt::DataWindow report;
};

TEST_F(PrinterWindow, LoadsTheReportsSettingsAndCancelWritesNothing) {
    const auto before = props();
    run([&](w_printer& w) {
        // Counting down leaves the first page in front, which the clicks further below need.
        for (int page = 4; page >= 1; --page) {
            vt::test::clickTab(w.tab_print, page);
            keepScreenshot(w, "w_printer_" + std::to_string(page));
        }
        // Item positions count from 1; sorted, the three names are Alpha, PDF, Zeta.
        EXPECT_EQ(w.ddlb_printername->itemText(1), "Alpha") << "the printer list is sorted";
        EXPECT_EQ(w.ddlb_printername->itemText(3), "Zeta");
        EXPECT_EQ(w.ddlb_printername->text(), "Zeta");
        EXPECT_EQ(w.st_device->text(), "设备：     D");
        EXPECT_EQ(w.st_port->text(), "位置：     O1,O2");
        EXPECT_EQ(w.lb_papersize->selectedIndex(), 9);
        EXPECT_EQ(w.sle_paperinfo->text(), "A4 210 x 297 毫米");
        EXPECT_EQ(w.sle_paperwidth->text(), "21.00cm");
        EXPECT_EQ(w.sle_paperheight->text(), "29.70cm");
        EXPECT_TRUE(w.rb_l->checked());
        EXPECT_TRUE(w.p_l->visible());
        EXPECT_FALSE(w.p_t->visible());
        // Left, top, right and bottom hold 96, 100, 2 and 96 pixels, which show as 2.496, 2.6,
        // 0.052 and 2.496 rounded to one decimal.
        EXPECT_EQ(w.margins.texts(), (std::array<std::string, 4>{"2.5", "2.6", "0.1", "2.5"}));
        // A scale of 0 in the report is shown as 100 percent.
        EXPECT_EQ(w.other.sle_bili->text(), "100");
        // The report's own 3 copies are not taken over; the box starts at 1.
        EXPECT_EQ(w.other.sle_copies->text(), "1");
        EXPECT_FALSE(w.other.cbx_printtofile->checked()) << "a file name in the report does not tick the box";
        EXPECT_FALSE(w.other.sle_printtofile->enabled());
        EXPECT_TRUE(w.rb_all->checked());
        EXPECT_TRUE(w.cbx_normal->checked() && w.cbx_collate->checked());

        // Choices on every page, then Cancel.
        vt::test::clickButton(w.rb_range);
        typeOnPage(w, kPrinterPage, w.sle_range, "1");
        vt::test::clickButton(w.rb_t);
        stepOnPage(w, kMarginsPage, w.margins.vsb_left, 1);
        vt::test::clickTab(w.tab_print, kPrinterPage);
        EXPECT_TRUE(vt::test::clickListEntry(w.lb_papersize, w.lb_papersize->itemText(kPrinterPaper)));
        // Taken before the click, since w may be gone once Cancel has closed the window.
        const vt::Ref<vt::Window> alive(&w);
        vt::test::clickButton(w.cb_2);
        EXPECT_FALSE(vt::test::stillOpen(alive));
    });
    EXPECT_EQ(props(), before);
    EXPECT_TRUE(printers.chosen.empty()) << "Cancel leaves the current printer";
}

TEST_F(PrinterWindow, PrinterAndPaperPagesKeepThemselvesConsistent) {
    run([&](w_printer& w) {
        // A failing ASSERT leaves only this lambda; run then still closes the window.
        ASSERT_TRUE(vt::test::pickFrom(w.ddlb_printername, w.ddlb_printername->itemText(1)));
        EXPECT_EQ(w.st_device->text(), "设备：     HP LaserJet");
        EXPECT_EQ(w.st_port->text(), "位置：     LPT2:");

        vt::test::clickButton(w.rb_range);
        EXPECT_TRUE(w.sle_range->enabled());
        EXPECT_TRUE(w.rb_l->checked()) << "the page-range buttons leave the orientation alone";
        typeOnPage(w, kPrinterPage, w.sle_range, "3");
        // Leaving the range choice clears the typed pages as well as disabling the box, so the old
        // "3" cannot return unseen.
        vt::test::clickButton(w.rb_current);
        EXPECT_EQ(w.sle_range->text(), "");
        EXPECT_FALSE(w.sle_range->enabled());

        vt::test::clickButton(w.rb_t);
        EXPECT_TRUE(w.p_t->visible());
        EXPECT_FALSE(w.p_l->visible());
        EXPECT_TRUE(w.rb_current->checked()) << "the orientation buttons leave the page range alone";

        // The user-defined size starts from the size shown last and steps within its bounds.
        EXPECT_TRUE(vt::test::clickListEntry(w.lb_papersize, w.lb_papersize->itemText(kUserPaper)));
        EXPECT_EQ(w.st_papersize->text(), "256");
        // The A4 width stays as the starting value instead of an empty box, so one step gives
        // 21.01cm.
        EXPECT_EQ(w.sle_paperwidth->text(), "21.00cm");
        EXPECT_TRUE(w.vsb_paperwidth->visible());
        stepOnPage(w, kPaperPage, w.vsb_paperwidth, 1);
        EXPECT_EQ(w.sle_paperwidth->text(), "21.01cm");
        vt::test::clickTab(w.tab_print, kPrinterPage);
        EXPECT_TRUE(vt::test::clickListEntry(w.lb_papersize, w.lb_papersize->itemText(kPrinterPaper)));
        // Paper code 0 leaves the size to the printer, so the size boxes are emptied and their
        // arrows hidden.
        EXPECT_EQ(w.st_papersize->text(), "0");
        EXPECT_EQ(w.sle_paperwidth->text(), "");
        EXPECT_FALSE(w.vsb_paperwidth->visible());
        vt::test::clickButton(w.cb_2);
    });
}

TEST_F(PrinterWindow, OkWritesEveryChoiceAndKeepsUntouchedMargins) {
    run([&](w_printer& w) {
        vt::test::clickTab(w.tab_print, kPrinterPage);
        vt::test::pickFrom(w.ddlb_printername, "Alpha");
        EXPECT_TRUE(vt::test::clickListEntry(w.lb_papersize, w.lb_papersize->itemText(kUserPaper)));
        // The size boxes take no keys: the clerk steps them, a hundredth of a centimetre a click.
        stepOnPage(w, kPaperPage, w.vsb_paperwidth, 50);
        // 50 steps take 21.00 to 21.50 and 30 steps take 29.70 to 30.00.
        stepOnPage(w, kPaperPage, w.vsb_paperheight, 30);
        EXPECT_EQ(w.sle_paperwidth->text(), "21.50cm");
        EXPECT_EQ(w.sle_paperheight->text(), "30.00cm");
        clickOnPage(w, kPrinterPage, w.rb_t);
        vt::test::clickButton(w.cbx_collate);                // ticked at open: cleared
        stepOnPage(w, kMarginsPage, w.margins.vsb_left, 1);  // 2.5 -> 2.6
        stepOnPage(w, kOtherPage, w.other.vsb_bile, -1);     // 100 -> 99
        stepOnPage(w, kOtherPage, w.other.vsb_copies, 3);
        clickOnPage(w, kOtherPage, w.other.rb_printsingle);
        // The box has to be ticked first: the file name field is disabled until then.
        vt::test::clickButton(w.other.cbx_printtofile);
        typeOnPage(w, kOtherPage, w.other.sle_printtofile, "out.prn");
        clickOnPage(w, kPrinterPage, w.rb_range);
        typeOnPage(w, kPrinterPage, w.sle_range, " 1,3,5-12 ");
        const vt::Ref<vt::Window> alive(&w);
        vt::test::clickButton(w.cb_1);
        EXPECT_FALSE(vt::test::stillOpen(alive));
    });
    EXPECT_EQ(printers.chosen, std::vector<std::string>{"Alpha"});
    auto p = props();
    EXPECT_EQ(p["Paper.Size"], "256");
    const auto form = vt::print::formSizeMm("ZUB_FORM");
    ASSERT_TRUE(form.has_value());
    // The form is kept in millimetres, so 21.50cm becomes 215.
    EXPECT_NEAR(form->width(), 215, 0.01);
    EXPECT_NEAR(form->height(), 300, 0.01);
    EXPECT_EQ(p["Orientation"], "2");
    // Compared in lower case, so the spelling of the answer does not matter.
    EXPECT_EQ(vt::Lower(p["Collate"]), "no");
    EXPECT_EQ(p["Margin.Left"], "99") << "a changed margin: 2.6 cm at 38 pixels each";
    // The window must notice that this margin was not edited. Converting the shown 2.6 back would
    // store 99 instead of 100, and the right margin of 2 pixels, shown as 0.1, would become 4.
    EXPECT_EQ(p["Margin.Top"], "100") << "a margin left alone keeps its exact value";
    EXPECT_EQ(p["Margin.Right"], "2");
    EXPECT_EQ(p["Zoom"], "99");
    // The one percentage box feeds both Zoom and Scale.
    EXPECT_EQ(p["Scale"], "99");
    EXPECT_EQ(p["Copies"], "4");
    EXPECT_EQ(p["Page.RangeInclude"], "2");
    EXPECT_EQ(p["Page.Range"], "1,3,5-12");
    EXPECT_EQ(p["Filename"], "out.pdf");
}

TEST_F(PrinterWindow, WithoutContinuousPrintingPagesAndCopiesStay) {
    run([&](w_printer& w) {
        // The box is ticked when the window opens, so this click clears it.
        vt::test::clickButton(w.cbx_normal);
        clickOnPage(w, kOtherPage, w.other.rb_printall);
        stepOnPage(w, kOtherPage, w.other.vsb_copies, 1);
        vt::test::clickButton(w.cb_1);
    });
    auto p = props();
    // The copies box was stepped to 2, yet the report keeps its 3, because copies and pages are
    // written only with cbx_normal ticked.
    EXPECT_EQ(p["Copies"], "3");
    EXPECT_EQ(p["Page.Range"], "2");
    EXPECT_EQ(p["Page.RangeInclude"], "1");
    // The report started with kept.pdf, so an empty name shows that OK actively clears it.
    EXPECT_EQ(p["Filename"], "") << "print to file off: later prints go to the printer";
}

struct Refusal {
    const char* name;
    // Makes the bad choice in the open window, before Print is clicked.
    std::function<void(w_printer&)> choose;
    std::string message;
    int tab;  // the page selected afterwards (0: not checked)
};

TEST_F(PrinterWindow, RefusedChoicesWriteNothingAndKeepTheWindowOpen) {
    const std::vector<Refusal> cases = {
        {"blank range",
         [](w_printer& w) {
             vt::test::clickButton(w.rb_range);
             typeOnPage(w, kPrinterPage, w.sle_range, "   ");
         },
         kRangeMessage, 1},
        {"no page list",
         [](w_printer& w) {
             vt::test::clickButton(w.rb_range);
             typeOnPage(w, kPrinterPage, w.sle_range, "1-x");
         },
         kRangeMessage, 1},
        {"narrow paper",
         [](w_printer& w) {
             EXPECT_TRUE(vt::test::clickListEntry(w.lb_papersize, w.lb_papersize->itemText(kUserPaper)));
             // The steps stop at the narrowest paper: a width below it (as a report may bring) is put
             // into the read-only box directly.
             w.sle_paperwidth->setText("1.26cm");
         },
         "自定义纸张的宽度尺寸不对，应在『1.27cm-41.91cm』之间！ ", 0},
        // A printer the list does not hold (gone since the list was read): put past the list.
        {"unknown printer", [](w_printer& w) { w.ddlb_printername->setText("Ghost"); },
         "未找到指定的打印机！ ", 0},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = props();
        // Each case must see only its own messages; otherwise an earlier refusal could satisfy the
        // checks below.
        dialogs_->clear();
        run([&](w_printer& w) {
            c.choose(w);
            // Start from another page, so that finding page 1 selected afterwards shows the window
            // went back to the faulty field.
            vt::test::clickTab(w.tab_print, kPaperPage);
            // The answer is queued before the click, because the message box is answered while the
            // click is still being handled.
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_3);  // Print: nothing is printed either
            EXPECT_TRUE(w.isOpen());
            ASSERT_FALSE(dialogs_->shown().empty());
            EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "提示");
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, c.message);
            if (c.tab) {
                EXPECT_EQ(w.tab_print->selectedTab(), c.tab);
            }
        });
        EXPECT_EQ(props(), before);
        // The fixture is shared by all the cases, so this covers the earlier ones too. Every check
        // must come before the printer is switched.
        EXPECT_TRUE(printers.chosen.empty());
    }
}

TEST_F(PrinterWindow, PrintPrintsOnceAndAFailedPrintIsReported) {
    const fs::path out = dir_ / "slip.pdf";
    run([&](w_printer& w) {
        clickOnPage(w, kOtherPage, w.other.cbx_printtofile);
        typeOnPage(w, kOtherPage, w.other.sle_printtofile, out.string());
        const vt::Ref<vt::Window> alive(&w);
        vt::test::clickButton(w.cb_3);
        EXPECT_FALSE(vt::test::stillOpen(alive));
    });
    EXPECT_TRUE(fs::exists(out));

    // The second window works on the report the first one changed. Its file box still opens
    // unticked, so one click ticks it again.
    run([&](w_printer& w) {
        clickOnPage(w, kOtherPage, w.other.cbx_printtofile);
        // The folder does not exist, so the output file cannot be created and the print fails.
        typeOnPage(w, kOtherPage, w.other.sle_printtofile, (dir_ / "no such folder" / "x.pdf").string());
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_3);
        EXPECT_TRUE(w.isOpen()) << "a print the runtime refused is not closed as done";
        EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "提示");
    });
}

TEST_F(PrinterWindow, AdvancedShowsThePrintDialogAndKeepsEverything) {
    run([&](w_printer& w) {
        // The dialog is confirmed with another printer, yet neither the window's choice nor the
        // current printer may follow it.
        dialogs_->answerPrintSetup(1, "Alpha");
        vt::test::clickButton(w.cb_advance);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).kind, vt::ScriptedDialogService::Kind::PrintSetup);
        EXPECT_TRUE(w.isOpen());
        EXPECT_EQ(w.ddlb_printername->text(), "Zeta");
        vt::test::clickButton(w.cb_2);
    });
    EXPECT_TRUE(printers.chosen.empty());
    EXPECT_EQ(printers.current, "Zeta");
}

TEST_F(PrinterWindow, OutputFileComesFromTheSaveDialog) {
    run([&](w_printer& w) {
        clickOnPage(w, kOtherPage, w.other.cbx_printtofile);
        EXPECT_TRUE(w.other.sle_printtofile->enabled());
        dialogs_->answerFileSave("/tmp/chosen.pdf");
        vt::test::clickButton(w.other.cb_selectfile);
        EXPECT_EQ(w.other.sle_printtofile->text(), "/tmp/chosen.pdf");
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, kFileFilter);
        // An empty answer stands for a cancelled dialog.
        dialogs_->answerFileSave("");
        vt::test::clickButton(w.other.cb_selectfile);
        EXPECT_EQ(w.other.sle_printtofile->text(), "/tmp/chosen.pdf") << "cancelled: the path stays";
        vt::test::clickButton(w.other.cbx_printtofile);
        EXPECT_FALSE(w.other.cb_selectfile->enabled());
        // Clearing the tick disables the file button but keeps the path, so ticking it again need
        // not start over.
        EXPECT_EQ(w.other.sle_printtofile->text(), "/tmp/chosen.pdf");
        vt::test::clickButton(w.cb_2);
    });
}

TEST_F(PrinterWindow, WithoutADataWindowItClosesAtOnce) {
    // Opened directly rather than through run, since no window stays open for an action to work
    // on.
    vt::OpenWithParm("w_printer", static_cast<vt::Object*>(nullptr));
    EXPECT_FALSE(vt::isOpen("w_printer"));
}

// The printer helper's answers and its user-defined forms.
TEST_F(PrinterWindow, HelperNamesPrintersAndKeepsForms) {
    auto helper = vt::Create<pressworker_1>();
    EXPECT_EQ(helper->i_str_system, "nt");
    EXPECT_EQ(helper->uf_getdefaultprinter(), "Zeta");
    EXPECT_EQ(helper->uf_getdevicename("Ghost"), "");
    EXPECT_EQ(helper->uf_setdefaultprinter("Ghost"), -1) << "an unknown printer is never made current";
    EXPECT_EQ(helper->uf_setdefaultprinter(""), -1);
    EXPECT_TRUE(printers.chosen.empty());

    // fromParts takes the digits and the number of decimal places: 297 with 1 is 29.7, so this
    // form is 21 by 29.7 centimetres.
    EXPECT_EQ(helper->uf_addform("ZUB_FORM", vt::Decimal::fromParts(21, 0), vt::Decimal::fromParts(297, 1)),
              1);
    EXPECT_EQ(
        helper->uf_addform("ZUB_FORM", vt::Decimal::fromParts(1000, 2), vt::Decimal::fromParts(2000, 2)), 1);
    EXPECT_NEAR(vt::print::formSizeMm("ZUB_FORM")->width(), 100, 0.01)
        << "a second form of the name replaces it";
    dialogs_->answerMessageBox(1);
    // 23120 with two places is 231.20, one hundredth above the limit. The form is refused with a
    // message and a result of 0.
    EXPECT_EQ(
        helper->uf_addform("ZUB_FORM", vt::Decimal::fromParts(2000, 2), vt::Decimal::fromParts(23120, 2)), 0);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text,
              "自定义纸张的高度尺寸不对，应在『1.27cm-231.19cm』之间！ ");

    // With no current printer, the call below reports two errors in turn, so two answers are
    // queued.
    printers.current.clear();
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(helper->uf_setuserdefinepaper("ZUB_FORM", 0, 0), 0);
    // Must be an ASSERT: the index two from the end would wrap around if fewer messages had been
    // shown.
    ASSERT_GE(dialogs_->shown().size(), 2u);
    EXPECT_EQ(dialogs_->shown()[dialogs_->shown().size() - 2].text, "取得默认打印机时出错！ ");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "未找到指定的打印机！ ");
}

}  // namespace
