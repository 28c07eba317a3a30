/*
 * Edits the print settings of a data window handed over by the opener. On open the window takes
 * that data window into i_dw_data, then fills the printer lines and the pages from its properties.
 * While the user works, choices stay in the controls and in i_int_index; nothing reaches the data
 * window until OK runs apply. The margins read at the start are kept in loaded_, because apply
 * needs them again to tell which ones were changed.
 */
#include "w_dw_prnpreview_printer.h"

#include "text/text.h"
#include "value/value.h"
#include "window/dialogs.h"

using namespace printsettings;

namespace {}  // namespace

w_dw_prnpreview_printer::w_dw_prnpreview_printer() {
    setClassName("w_dw_prnpreview_printer");
    setWindowType(vt::WindowType::Response);
    setTitle("打印设置窗口");
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    resize(2043, 1456);
    move(827, 588);

    tab_print = add<vt::Tab>("tab_print", {18, 36, 1984, 1192});
    tab_print->setFont("宋体", -9);
    tab_print->setTabOrder(10);
    cb_2 = button(*this, "cb_2", "取消[&C]", {1609, 1236, 274, 108}, 30);
    cb_1 = button(*this, "cb_1", "确定[&O]", {997, 1236, 274, 108}, 20);

    tabpage_printer = tab_print->addPage("tabpage_printer", "打印机");
    tabpage_printer->setPictureName("Print!");
    vt::TabPage& pp = *tabpage_printer;
    label(pp, "st_5", "（例如：1,3,5-12）。", {91, 920, 974, 72})->bringToTop();
    sle_range = pp.add<vt::SingleLineEdit>("sle_range", {553, 716, 507, 92});
    sle_range->setFont("宋体", -9);
    sle_range->setEnabled(false);
    sle_range->setTabOrder(70);
    rb_range = radio(pp, "rb_range", "页码范围(G)：", {105, 716, 439, 76});
    rb_current = radio(pp, "rb_current", "当前页(&E)", {101, 616, 357, 76});
    rb_all = radio(pp, "rb_all", "全部(&A)", {105, 516, 302, 76});
    // Both orientation pictures occupy the same rectangle, so one of them has to be hidden at any
    // time.
    p_l = picture(pp, "p_l", "BMP\\P_2.BMP", {1262, 528, 201, 176});
    p_l->setVisible(false);
    p_t = picture(pp, "p_t", "BMP\\P_1.BMP", {1262, 528, 201, 176});
    st_driver = label(pp, "st_driver", "未知", {389, 224, 1061, 76});
    label(pp, "st_13", "类型：", {91, 224, 183, 76});
    ddlb_printername = pp.add<pressworker>("ddlb_printername", {389, 116, 1115, 352});
    ddlb_printername->setTabOrder(50);
    rb_l = radio(pp, "rb_l", "横向(&L)", {1531, 640, 302, 76});
    rb_t = radio(pp, "rb_t", "纵向(&T)", {1531, 512, 302, 76});
    ddlb_papersize = pp.add<vt::DropDownListBox>("ddlb_papersize", {1202, 944, 695, 484});
    ddlb_papersize->setFont("宋体", -9);
    ddlb_papersize->setTabOrder(60);
    // Stops at the printer's own paper and leaves out the table's later entries. Table index i
    // becomes list entry i + 1.
    for (int i = 0; i < kPrinterPaper; ++i) ddlb_papersize->addItem(paperTable()[size_t(i)].text);
    label(pp, "st_6", "纸张大小：", {1198, 860, 288, 68});
    st_port = label(pp, "st_port", "LPT1", {389, 304, 1083, 76});
    label(pp, "st_1", "名称(&N)：", {91, 136, 270, 76});
    label(pp, "st_2", "位置：", {91, 304, 192, 76});
    groupBox(pp, "gb_5", "打印方向", {1193, 436, 704, 364}, 60);
    groupBox(pp, "gb_1", "打印机", {46, 44, 1851, 344}, 40);
    groupBox(pp, "gb_2", "页面范围", {50, 432, 1093, 596}, 90);
    label(pp, "st_4", "请键入页码和/或用逗号分隔的页码范围", {105, 840, 974, 68})->bringToTop();
    // Two separate groups, so that choosing an orientation does not clear the page choice.
    groupRadios({rb_all, rb_current, rb_range});
    groupRadios({rb_t, rb_l});
    rb_all->setChecked(true);
    rb_t->setChecked(true);

    margins = addMarginsPage(*tab_print, 892, false);
    other = addOtherPage(*tab_print, "Custom006!", false);

    on("open", [this](vt::Args&) {
        i_dw_data = takeDataWindow(*this);
        // Without a data window the fields stay as built, and OK does nothing because apply tests
        // i_dw_data too. Cancel still closes the window.
        if (!i_dw_data) return;
        // Triggered, not posted: both steps are finished before the open event ends.
        triggerEvent("ue_getprinterinfo");
        triggerEvent("ue_initialize");
    });
    on("ue_getprinterinfo", [this](vt::Args&) {
        const std::string name = vt::Trim(ddlb_printername->text());
        // With no printer name the texts given at construction stay in place.
        if (name.empty()) return;
        // One device string holds both driver and port; splitDevice takes it apart.
        const auto [driver, port] = splitDevice(printers().device(name));
        st_driver->setText(driver);
        st_port->setText(port);
    });
    on("ue_initialize", [this](vt::Args&) { initialize(); });

    wirePageRange(rb_all, rb_current, rb_range, sle_range);
    wireOrientation(rb_t, rb_l, p_t, p_l);
    ddlb_printername->on("selectionchanged", [this](vt::Args&) { triggerEvent("ue_getprinterinfo"); });
    // The event's argument is the number of the chosen entry, which this window also uses as the
    // paper code.
    ddlb_papersize->on("selectionchanged", [this](vt::Args& a) { i_int_index = int(a.toLong(0)); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_1->on("clicked", [this](vt::Args&) { apply(); });
}

// Needs i_dw_data to be set, which is why the open event triggers it after its own test.
void w_dw_prnpreview_printer::initialize() {
    vt::DataWindow& dw = *i_dw_data;
    rb_all->setChecked(true);
    sle_range->setEnabled(false);

    // The paper code doubles as the entry number. Code 9 selects entry 9 and code 0 selects entry
    // 42, the printer's own paper. A code such as 100 selects no entry but stays in i_int_index,
    // and OK writes 100 back unless the user picks another paper.
    const std::string paper = dw.describe("DataWindow.Print.Paper.Size");
    i_int_index = paper == "0" ? kPrinterPaper : vt::Integer(paper);
    ddlb_papersize->selectItem(i_int_index >= 1 && i_int_index <= kPrinterPaper ? i_int_index : 0);

    showOrientation(dw.describe("DataWindow.Print.Orientation") == "1", rb_t, rb_l, p_t, p_l);

    // Kept for apply, which passes it to writeChangedMargins beside the texts then in the fields.
    loaded_ = readMargins(dw);
    margins.show(loaded_);

    const std::string scale = dw.describe("DataWindow.Print.Scale");
    // A stored scale of 0 is shown as 100, the figure for full size.
    other.sle_bili->setText(scale == "0" ? "100" : scale);
    // File, copies and page choice start from fixed values and are not read from the data window,
    // so each opening begins with one copy of all pages.
    other.fileOff();
    other.sle_copies->setText("1");
    other.rb_printall->setChecked(true);
}

// OK: the page range is checked before anything is written; then the printer, the print properties, the
// preview's page label and the close.
void w_dw_prnpreview_printer::apply() {
    vt::DataWindow* dw = i_dw_data;
    if (!dw) return;
    // Comes before makeCurrent, so a refused range leaves the current printer and the data window
    // untouched.
    if (refuseRange(*tab_print, rb_range, sle_range)) return;
    makeCurrent(vt::Trim(ddlb_printername->text()));
    // From here each write that reports failure ends the method with the window still open, so the
    // user can correct the entry and press OK again. Writes already made stand.
    if (!writeOrientation(*dw, rb_t->checked())) return;
    if (i_int_index != kPrinterPaper && !writePaper(*dw, i_int_index)) return;
    if (!writeChangedMargins(*dw, loaded_, margins.texts(),
                             {Margin::Left, Margin::Top, Margin::Right, Margin::Bottom}))
        return;
    if (!writeZoom(*dw, other.sle_bili->text())) return;
    // Sent after paper, margins and scale are written, since these decide the page count. It is
    // posted, so this method goes on to its remaining writes without waiting; a data window that
    // belongs to no window is passed over.
    if (vt::Window* preview = dw->window()) preview->postEvent("ue_setpage");
    if (!writeCopies(*dw, other.sle_copies->text())) return;
    if (!writeFile(*dw, other.cbx_printtofile->checked(), other.sle_printtofile->text())) return;
    if (!writeRangeInclude(*dw, other.rangeInclude())) return;
    // The three buttons form one group, so if neither of the others is checked the choice is all
    // pages.
    const Pages pages = rb_current->checked() ? Pages::Current
                        : rb_range->checked() ? Pages::Typed
                                              : Pages::All;
    if (!writeRange(*dw, pages, sle_range->text())) return;
    vt::Close(this);
}
