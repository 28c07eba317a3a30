/*
 * Builds the preview window in code and drives a copy of a data window through text commands: the
 * handlers read a box or button and write the matching print property with modify(). The
 * constructor creates the controls first and then attaches the handlers, which use the control
 * pointers. Opening the window leads to wf_show, which fills the copy that the other handlers work
 * on. Scrolling only posts ue_set_page, and setPage then reads the page in view back from the
 * copy. The kind chosen at construction decides the layout, the creation order and the route a
 * print takes.
 */
#include "w_dw_print_preview_popup.h"

#include <algorithm>
#include <cmath>

#include <QLineEdit>

#include <functional>
#include <map>

#include "frame_colours.h"
#include "sys_print_danju.h"
#include "sys_print_report.h"
#include "text/text.h"
#include "value/value.h"
#include "window/dialogs.h"

namespace {

constexpr long kRed = 255;
constexpr long kButtonFace = 67108864;
constexpr long kWindowText = 33554432;

}  // namespace

w_dw_print_preview_popup::w_dw_print_preview_popup() : w_dw_print_preview_popup(Kind::Report) {}

// The kind is stored before place() and script() run because both read it. place() must come
// before script(): the latter calls on() through the control pointers, which are null until
// place() has set them.
w_dw_print_preview_popup::w_dw_print_preview_popup(Kind kind) : kind_(kind) {
    setClassName("w_dw_print_preview_popup");
    const bool voucher = kind == Kind::Voucher;
    setWindowType(voucher ? vt::WindowType::Popup : vt::WindowType::Response);
    setMinBox(voucher);
    setMaxBox(false);
    setResizable(false);
    move(247, 324);
    resize(3227, 1744);
    setCenter(!voucher);
    setWindowState(vt::WindowState::Maximized);
    setBackColor(kButtonFace);
    place();
    script();
}

// The controls in creation order (the window's control list); the voucher preview creates the ruler
// switch and the page display last.
void w_dw_print_preview_popup::place() {
    // The rectangles give the starting layout. The resize handler later replaces the x of the
    // right-hand column and the size of dw_print, while the y, width and height of the column's
    // controls stay as given here.
    const bool voucher = kind_ == Kind::Voucher;
    auto label = [this](vt::StaticText*& st, const char* name, const char* text, vt::Rect r) {
        st = add<vt::StaticText>(name, r);
        st->setText(text);
        st->setFont("宋体", -9);
        st->setTextColor(kNavy);
        st->setBackColor(kButtonFace);
    };
    auto button = [this](vt::CommandButton*& cb, const char* name, const char* text, vt::Rect r, int tab) {
        cb = add<vt::CommandButton>(name, r);
        cb->setText(text);
        cb->setFont("宋体", -9);
        cb->setTabOrder(tab);
    };
    // Keyed by name so that one definition of each control serves both creation orders; the sorted
    // order of the map itself plays no part. The lambdas capture by reference, which holds because
    // they are run before place() returns.
    const std::map<std::string, std::function<void()>> make = {
        {"dw_print",
         [&] {
             dw_print = add<vt::DataWindow>(
                 "dw_print", voucher ? vt::Rect{14, 12, 2757, 1632} : vt::Rect{14, 0, 2757, 1644});
             dw_print->setTabOrder(10);
         }},
        {"st_scale",
         [&] {
             label(st_scale, "st_scale", "显示比例：", {2825, 868, 320, 60});
         }},
        {"cbx_rule",
         [&] {
             cbx_rule = add<vt::CheckBox>("cbx_rule", {2825, 588, 320, 72});
             cbx_rule->setText("显示标尺");
             cbx_rule->setChecked(true);
             cbx_rule->setFont("宋体", -9);
             cbx_rule->setTextColor(kNavy);
             cbx_rule->setBackColor(kButtonFace);
             cbx_rule->setTabOrder(0);
         }},
        {"st_1",
         [&] {
             label(st_1, "st_1", "页号", {2825, 520, 123, 56});
         }},
        {"em_page",
         [&] {
             // The voucher's box is wider, as its page text has blanks around the slash. The text
             // set at the end is a placeholder until setPage writes the real numbers.
             em_page = add<vt::EditMask>(
                 "em_page", voucher ? vt::Rect{2939, 508, 265, 76} : vt::Rect{2953, 512, 187, 56});
             if (voucher) {
                 em_page->setFont("Arial", -9);
             } else {
                 em_page->setFont("宋体", -9);
             }
             em_page->setTextColor(kRed);
             em_page->setBackColor(kButtonFace);
             em_page->setTabOrder(70);
             // Display only, no border.
             if (auto* line = em_page->widget()->findChild<QLineEdit*>()) {
                 line->setReadOnly(true);
                 line->setFrame(false);
                 line->setAlignment(voucher ? Qt::AlignLeft : Qt::AlignHCenter);
             }
             em_page->setText("99/99");
         }},
        {"st_font",
         [&] {
             label(st_font, "st_font", "字体缩放：", {2825, 692, 320, 60});
         }},
        {"ddlb_pre",
         [&] {
             ddlb_pre = add<vt::DropDownListBox>("ddlb_pre", {2825, 928, 320, 320});
             ddlb_pre->setAllowEdit(true);
             ddlb_pre->setSorted(false);
             ddlb_pre->setFont("宋体", -9);
             ddlb_pre->setTextColor(kWindowText);
             ddlb_pre->setTabOrder(60);
             for (const char* item : {"500%", "200%", "150%", "125%", "100%", "75%", "50%", "25%", "10%"})
                 ddlb_pre->addItem(item);
         }},
        {"cb_font_1",
         [&] {
             button(cb_font_1, "cb_font_1", "<", {2834, 768, 69, 68}, 110);
         }},
        {"cb_font_2",
         [&] {
             button(cb_font_2, "cb_font_2", ">", {3063, 768, 73, 68}, 120);
         }},
        {"em_font",
         [&] {
             em_font = add<vt::EditMask>("em_font", {2825, 760, 320, 84});
             em_font->setMask(vt::EditMask::MaskType::String, "###");
             em_font->setFont("宋体", -9);
             em_font->setTextColor(kWindowText);
             em_font->setTabOrder(130);
             // The step buttons lie over both ends of the box: its digits stand in the middle.
             if (auto* line = em_font->widget()->findChild<QLineEdit*>())
                 line->setAlignment(Qt::AlignHCenter);
         }},
        {"cb_first",
         [&] {
             button(cb_first, "cb_first", "首页", {2830, 20, 325, 108}, 20);
         }},
        {"cb_prior",
         [&] {
             button(cb_prior, "cb_prior", "上页", {2830, 144, 325, 108}, 30);
         }},
        {"cb_next",
         [&] {
             button(cb_next, "cb_next", "下页", {2830, 268, 325, 108}, 40);
         }},
        {"cb_last",
         [&] {
             button(cb_last, "cb_last", "末页", {2830, 392, 325, 108}, 50);
         }},
        {"cb_option",
         [&] {
             button(cb_option, "cb_option", "打印参数", {2825, 1336, 325, 108}, 100);
         }},
        {"cb_printer",
         [&] {
             button(cb_printer, "cb_printer", "打印机", {2825, 1196, 325, 108}, 90);
         }},
        {"cb_print",
         [&] {
             button(cb_print, "cb_print", "打印(&P)", {2830, 1052, 325, 108}, 80);
         }},
        {"cb_exit",
         [&] {
             button(cb_exit, "cb_exit", "退出(&X)", {2825, 1476, 325, 108}, 100);
         }},
    };
    static const char* const kReportOrder[] = {
        "dw_print", "st_scale",  "cbx_rule",  "st_1",       "em_page",  "st_font",
        "ddlb_pre", "cb_font_1", "cb_font_2", "em_font",    "cb_first", "cb_prior",
        "cb_next",  "cb_last",   "cb_option", "cb_printer", "cb_print", "cb_exit"};
    static const char* const kVoucherOrder[] = {
        "dw_print",  "st_scale",   "st_1",     "st_font",  "ddlb_pre", "cb_font_1",
        "cb_font_2", "em_font",    "cb_first", "cb_prior", "cb_next",  "cb_last",
        "cb_option", "cb_printer", "cb_print", "cb_exit",  "cbx_rule", "em_page"};
    // at() throws on a name the map lacks, and a control left out of a table would keep its null
    // pointer and fail in script(). A new control therefore needs a map entry and a place in both
    // tables.
    for (const char* name : voucher ? kVoucherOrder : kReportOrder) make.at(name)();
}

void w_dw_print_preview_popup::script() {
    const bool voucher = kind_ == Kind::Voucher;
    // A null data window is not caught here; wf_show signals the error for it.
    on("open", [this](vt::Args&) { wf_show(openMessage().powerObjectParm.as<vt::DataWindow>()); });
    on("ue_set_page", [this](vt::Args&) { setPage(); });
    on("resize", [this](vt::Args& a) {
        const int newwidth = int(a.toLong(1)), newheight = int(a.toLong(2));
        const int li_sx = 9, li_sy = 12;
        // The column is as wide as a paging button plus six steps of 9. With the width of 325 from
        // place() that makes 379: in a window 3227 wide, dw_print at x 14 becomes 2839 wide and
        // ends at 2853, and the column starts at 2875, leaving 27 free on the right.
        const int li_ww = cb_first->width() + 6 * li_sx;
        dw_print->setGeometry(
            {dw_print->x(), dw_print->y(), newwidth - li_ww - li_sx, newheight - dw_print->y() - li_sy});
        const int x = newwidth - li_ww + 3 * li_sx;
        for (vt::Control* c : std::initializer_list<vt::Control*>{
                 cb_first, cb_prior, cb_last, cb_next, cb_printer, cb_print, cb_exit, cb_option, cbx_rule,
                 ddlb_pre, st_1, st_scale, st_font, em_font})
            c->setGeometry({x, c->y(), c->width(), c->height()});
        // Placed after the loop because its position is taken from st_1, which the loop has just
        // moved; done earlier, it would follow the old place.
        em_page->setGeometry(
            {st_1->x() + st_1->width() + 4, em_page->y(), em_page->width(), em_page->height()});
        // The step buttons keep 9 units inside the ends of em_font, so they too need its new x.
        // With em_font at 2825 and 320 wide, "<" stands at 2834 and ">" at 2825 + 320 - 73 - 9 =
        // 3063, as in place().
        cb_font_1->setGeometry({em_font->x() + 9, cb_font_1->y(), cb_font_1->width(), cb_font_1->height()});
        cb_font_2->setGeometry({em_font->x() + em_font->width() - cb_font_2->width() - 9, cb_font_2->y(),
                                cb_font_2->width(), cb_font_2->height()});
    });
    if (!voucher) {
        // 27 is the Esc key. Only the report preview closes on it; the voucher gets no key handler
        // here.
        on("key", [this](vt::Args& a) {
            if (a.toLong(0) == 27) vt::Close(this);
        });
    }

    // The page display follows every scroll and change of the current row.
    dw_print->on("scrollvertical", [this](vt::Args&) { postEvent("ue_set_page"); });
    // Posted, not triggered, so the display is refreshed after the current event has finished;
    // wf_show triggers the same event to have the numbers at once.
    dw_print->on("rowfocuschanged", [this](vt::Args&) { postEvent("ue_set_page"); });

    // The paging buttons only scroll and leave the page display to the events above. The large row
    // number under cb_last stands for the end, so the row count need not be asked.
    cb_first->on("clicked", [this](vt::Args&) { dw_print->scrollToRow(0); });
    cb_prior->on("clicked", [this](vt::Args&) { dw_print->scrollPriorPage(); });
    cb_next->on("clicked", [this](vt::Args&) { dw_print->scrollNextPage(); });
    cb_last->on("clicked", [this](vt::Args&) { dw_print->scrollToRow(9999999); });

    // Typing a zoom and picking one from the list both end in applyZoom, which reads the box text
    // either way.
    ddlb_pre->on("modified", [this](vt::Args&) { applyZoom(); });
    ddlb_pre->on("selectionchanged", [this](vt::Args&) { applyZoom(); });
    em_font->on("modified", [this](vt::Args&) { applyScale(); });
    cb_font_1->on("clicked", [this](vt::Args&) { stepScale(-5); });
    cb_font_2->on("clicked", [this](vt::Args&) { stepScale(5); });
    cbx_rule->on("clicked", [this](vt::Args&) {
        dw_print->modify(std::string("DataWindow.Print.Preview.Rulers=") +
                         (cbx_rule->checked() ? "Yes" : "No"));
    });

    cb_option->on("clicked", [this](vt::Args&) { printOptions(); });
    // Once the printer dialog returns, the preview is redrawn and the zoom in the box is applied
    // again through the handler of ddlb_pre.
    cb_printer->on("clicked", [this](vt::Args&) {
        vt::PrintSetup();
        dw_print->setRedraw(true);
        ddlb_pre->triggerEvent("modified");
    });
    // The voucher leaves before the orientation check, so its orientation property is not touched
    // here. For a report, "1" and "2" count as declared, and any other answer is replaced by 0
    // before printing.
    cb_print->on("clicked", [this, voucher](vt::Args&) {
        if (voucher) {
            sys_print_danju(dw_print);
            return;
        }
        // A layout that declares its orientation prints as laid out; the others in the printer's default.
        const std::string orientation = dw_print->describe("DataWindow.Print.Orientation");
        if (orientation != "1" && orientation != "2") dw_print->modify("DataWindow.Print.Orientation=0");
        sys_print_report(dw_print);
    });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_dw_print_preview_popup::wf_show(vt::DataWindow* data) {
    idw_data = data;
    if (!data) {
        vt::error().signal(2, "Null object reference: idw_data");
        return;
    }
    // The definition has to be in place before the state: create() gives dw_print its layout, and
    // setFullState then fills it with the data taken from the source. The preview properties are
    // written last, onto the new definition.
    dw_print->create(data->describe("datawindow.syntax"));
    vt::Blob lblb_data;
    data->model().getFullState(lblb_data);
    dw_print->model().setFullState(lblb_data);
    dw_print->modify("datawindow.print.preview=yes datawindow.print.preview.rulers=yes");
    // Kept in step with the rulers=yes just written, since a second call may find the box
    // unchecked from earlier use.
    cbx_rule->setChecked(true);
    triggerEvent("ue_set_page");
    // Read from the copy, so this must follow create().
    setTitle(dw_print->describe("datawindow.print.documentname") +
             (kind_ == Kind::Voucher ? "  单据预览" : "  预览"));
    ddlb_pre->setText("100%");
    em_font->setText("100");
    cb_exit->setFocus();
    // Asked of the copy, so it can only be answered after the state has been taken over. The
    // warning comes first, then the printing and paging buttons are disabled, and the window
    // closes last.
    if (dw_print->model().printsNoRows()) {
        vt::MessageBox("警告", "没有数据,不能打印！", vt::MsgIcon::Information);
        for (vt::CommandButton* cb : {cb_printer, cb_print, cb_first, cb_last, cb_prior, cb_next})
            cb->setEnabled(false);
        vt::Close(this);
    }
}

// The page in view (as the preview shows it) and the page count.
void w_dw_print_preview_popup::setPage() {
    // Both numbers are read afresh on each call. Page 2 of 7 shows as "2/7" in the report and as
    // "2 / 7" in the voucher.
    ii_pagecount = int(vt::Long(dw_print->describe("evaluate('pagecount()',1)")));
    const long li_current_page = dw_print->previewPage();
    const char* separator = kind_ == Kind::Voucher ? " / " : "/";
    em_page->setText(std::to_string(li_current_page) + separator + std::to_string(ii_pagecount));
}

// The preview magnification from the zoom box: the number in front of "%", or the whole text when it has
// no "%"; a text that is no number leaves the magnification as it is. The preview draws from 10 to 999 per
// cent: a number outside is brought to the nearer end, and the box shows what was applied.
void w_dw_print_preview_popup::applyZoom() {
    constexpr double kZoomMin = 10;
    constexpr double kZoomMax = 999;
    const std::string text = ddlb_pre->text();
    // Pos counts from 1 and gives 0 when there is no "%". For "150%" it gives 4, so the three
    // characters before it are kept; for "%" alone nothing is left and the method returns below.
    const int64_t li_pecent = vt::Pos(text, "%");
    const std::string ls_zoom = vt::Trim(li_pecent > 0 ? vt::Left(text, li_pecent - 1) : text);
    if (ls_zoom.empty() || !vt::IsNumber(ls_zoom)) return;
    const double typed = vt::Double(ls_zoom);
    const long zoom = std::lround(std::clamp(typed, kZoomMin, kZoomMax));
    // The box is rewritten only when the limits changed the number: "5%" becomes "10%" and "1000"
    // becomes "999%", while "80" stays as typed and is applied as 80.
    if (typed < kZoomMin || typed > kZoomMax) ddlb_pre->setText(std::to_string(zoom) + "%");
    dw_print->modify("DataWindow.Print.Preview.Zoom=" + std::to_string(zoom));
}

// The report's own zoom from the scaling box: 100 for an empty box (which stays empty), at least 50.
void w_dw_print_preview_popup::applyScale() {
    const std::string text = em_font->text();
    // Only an empty box means 100. A typed 30 is below the lower limit, so both the box and the
    // report get 50.
    int li_scale = text.empty() ? 100 : int(vt::Long(text));
    if (li_scale < 50) {
        em_font->setText("50");
        li_scale = 50;
    }
    dw_print->modify("DataWindow.Zoom=" + std::to_string(li_scale));
}

// "<" and ">": five points down or up; the box's three digits stop the step up at 995.
void w_dw_print_preview_popup::stepScale(int step) {
    // An empty box counts as 100, so the first ">" gives 105.
    if (em_font->text().empty()) em_font->setText("100");
    const long value = vt::Long(em_font->text());
    // Only the upper end is checked here. From 52, "<" writes 47, and the modified event then runs
    // applyScale, which raises it to 50. From 997, ">" would give 1002, so the box keeps 997 and
    // that value is applied again.
    if (value + step <= 999) em_font->setText(std::to_string(value + step));
    em_font->triggerEvent("modified");
}

// "打印参数": page choice and copies from w_print_setup, answered as "mode&range&copies" or -1 (Cancel).
void w_dw_print_preview_popup::printOptions() {
    // Cleared first so that an answer left by an earlier dialog is not taken for this one.
    vt::message().clear();
    vt::Open("w_print_setup", {.parent = this});
    if (vt::message().doubleParm == -1) return;
    const std::string ls_return = vt::message().stringParm;
    // For "2&1-3&4" the separators are at 2 and 6: the mode is "2", the range is the three
    // characters from position 3, "1-3", and the copies are "4". An answer lacking either
    // separator is dropped before any field changes.
    const int64_t first = vt::Pos(ls_return, "&");
    const int64_t second = vt::Pos(ls_return, "&", first + 1);
    if (first == 0 || second == 0) return;
    ii_print_mode = int(vt::Long(vt::Left(ls_return, first - 1)));
    is_print_range = vt::Mid(ls_return, first + 1, second - first - 1);
    ii_print_copies = int(vt::Long(vt::Mid(ls_return, second + 1)));
    dw_print->modify("datawindow.print.copies=" + std::to_string(ii_print_copies));
    // Mode 3 prints the page holding the current row: the page number is evaluated for that row
    // and written as the range. An empty answer leaves the previous range in force.
    if (ii_print_mode == 3) {
        const std::string page =
            dw_print->describe("evaluate('page()'," + std::to_string(dw_print->getRow()) + ")");
        if (!page.empty()) dw_print->modify(" datawindow.print.page.range = '" + page + "'");
    }
    if (ii_print_mode == 2) dw_print->modify(" datawindow.print.page.range = '" + is_print_range + "'");
    // The range property stays on dw_print between calls, so mode 1 has to write 0 over a range
    // set by an earlier choice.
    if (ii_print_mode == 1) dw_print->modify(" datawindow.print.page.range = 0");
}
