/*
 * Sets up printer, paper, margins and page range for a data window and can print it straight away.
 * Opening takes the data window and centres the window; the printer list and current settings are
 * filled in afterwards by postOpen, from a posted event. Both finishing buttons go through
 * wf_setup, which makes its checks, then writes, and returns false to keep the window open.
 * i_pressworker does the work on the printers, while i_dw_data receives the print properties.
 */
#include "w_printer.h"

#include <vector>

#include "window/center.h"
#include "window/dialogs.h"
#include "window/graphics.h"

using namespace printsettings;

namespace {

// Put in front of the name each time a printer is shown; the texts given to st_device and st_port
// in the constructor repeat these prefixes and have to be changed along with them.
constexpr const char* kDevice = "设备：     ";
constexpr const char* kPort = "位置：     ";
// Name under which a paper size typed by the user is registered as a form and then selected.
constexpr const char* kUserForm = "ZUB_FORM";

}  // namespace

w_printer::w_printer() {
    setClassName("w_printer");
    setWindowType(vt::WindowType::Response);
    setTitle("打印设置窗口");
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    resize(2053, 1528);
    move(827, 588);

    cb_3 = button(*this, "cb_3", "打印(&P)", {1266, 1248, 357, 100}, 50);
    cb_advance = button(*this, "cb_advance", "高级(&V)...", {27, 1248, 352, 100}, 40);
    tab_print = add<vt::Tab>("tab_print", {32, 20, 1984, 1200});
    tab_print->setFont("宋体", -9);
    tab_print->setTabOrder(10);
    cb_2 = button(*this, "cb_2", "取消(&C)", {1641, 1248, 352, 100}, 30);
    cb_1 = button(*this, "cb_1", "设置完成(&O)", {864, 1248, 384, 100}, 20);

    // The printer page.
    tabpage_printer = tab_print->addPage("tabpage_printer", "打印机");
    tabpage_printer->setPictureName("Print!");
    vt::TabPage& pp = *tabpage_printer;
    cbx_collate = checkBox(pp, "cbx_collate", "打印校验", {1394, 964, 302, 76});
    cbx_collate->setChecked(true);
    ddlb_printername = pp.add<vt::DropDownListBox>("ddlb_printername", {384, 124, 1061, 560});
    ddlb_printername->setFont("宋体", -9);
    ddlb_printername->setSorted(true);
    ddlb_printername->setTabOrder(80);
    cbx_normal = checkBox(pp, "cbx_normal", "连续打印", {1394, 884, 340, 76});
    // Decides in wf_setup whether copies and page range are written at all.
    cbx_normal->setChecked(true);
    label(pp, "st_5", "（例如：1,3,5-12）。", {91, 920, 974, 72}, true)->bringToTop();
    sle_range = pp.add<vt::SingleLineEdit>("sle_range", {553, 716, 507, 92});
    sle_range->setFont("宋体", -9);
    sle_range->setEnabled(false);
    sle_range->setTabOrder(70);
    rb_range = radio(pp, "rb_range", "页码范围(G)：", {105, 720, 439, 76});
    rb_current = radio(pp, "rb_current", "当前页(&E)", {105, 616, 357, 76});
    rb_all = radio(pp, "rb_all", "全部(&A)", {105, 516, 302, 76});
    p_l = picture(pp, "p_l", "BMP\\p_2.bmp", {1257, 560, 256, 220});
    p_l->setVisible(false);
    st_device = label(pp, "st_device", "设备：     未知", {91, 224, 1358, 76}, true);
    rb_l = radio(pp, "rb_l", "横向(&L)", {1554, 700, 302, 76});
    rb_t = radio(pp, "rb_t", "纵向(&T)", {1559, 556, 302, 76});
    st_port = label(pp, "st_port", "位置：     LPT1", {91, 304, 1358, 76}, true);
    label(pp, "st_1", "名称(&N)：", {91, 136, 270, 76}, true);
    groupBox(pp, "gb_1", "打印机", {46, 44, 1851, 344}, 40);
    groupBox(pp, "gb_2", "页面范围", {50, 432, 1093, 596}, 90);
    label(pp, "st_4", "请键入页码和/或用逗号分隔的页码范围", {105, 840, 974, 68}, true)->bringToTop();
    p_t = picture(pp, "p_t", "BMP\\P_1.BMP", {1257, 560, 256, 220});
    groupBox(pp, "gb_5", "打印方向", {1193, 436, 704, 432}, 60);
    // Separate groups keep the page choice and the orientation independent of each other.
    groupRadios({rb_all, rb_current, rb_range});
    groupRadios({rb_t, rb_l});
    rb_all->setChecked(true);
    rb_t->setChecked(true);

    margins = addMarginsPage(*tab_print, 860, true);

    // The paper page.
    tabpage_paper = tab_print->addPage("tabpage_paper", "纸张大小");
    tabpage_paper->setPictureName("SelectScript!");
    vt::TabPage& pa = *tabpage_paper;
    st_papersize = label(pa, "st_papersize", "0", {320, 28, 247, 60}, true);
    label(pa, "st_24", "自定义纸张有效范围：", {1157, 712, 562, 60}, true);
    // Plain text: a change to kPaperMaxWidth or kPaperMaxHeight does not reach these two labels.
    label(pa, "st_23", "高：（1.27 -231.19）厘米", {1157, 920, 681, 56}, true);
    label(pa, "st_6", "宽：（1.27 - 41.91）厘米", {1157, 820, 681, 56}, true);
    sle_paperinfo = numberField(pa, "sle_paperinfo", {1120, 172, 736, 80}, 40);
    label(pa, "st_22", "高度(&H)：", {1157, 560, 247, 56}, true);
    label(pa, "st_21", "宽度(&W)：", {1157, 420, 247, 56}, true);
    auto* unit = label(pa, "st_20", "单位：厘米", {1522, 312, 306, 68}, true);
    unit->setFont("宋体", -9, 700);
    unit->setTextColor(vt::RGB(255, 0, 0));
    lb_papersize = pa.add<vt::ListBox>("lb_papersize", {27, 108, 1006, 928});
    lb_papersize->setFont("宋体", -9);
    lb_papersize->setTabOrder(90);
    // The whole table is listed, the user's own size included, so entry n of the list is table
    // index n - 1.
    for (const PaperItem& item : paperTable()) lb_papersize->addItem(item.text);
    label(pa, "st_19", "纸张大小：", {23, 28, 288, 76}, true);
    vsb_paperwidth = spinButton(pa, "vsb_paperwidth", {1769, 412, 64, 72});
    // Both spin buttons are shown by paperChosen for the user's own size alone.
    vsb_paperwidth->setVisible(false);
    vsb_paperheight = spinButton(pa, "vsb_paperheight", {1769, 552, 64, 72});
    vsb_paperheight->setVisible(false);
    sle_paperheight = numberField(pa, "sle_paperheight", {1403, 548, 434, 80}, 70);
    sle_paperwidth = numberField(pa, "sle_paperwidth", {1403, 408, 434, 80}, 100);
    groupBox(pa, "gb_6", "纸张信息", {1083, 88, 818, 952}, 90);

    other = addOtherPage(*tab_print, "Custom004!", true);

    i_pressworker = vt::Create<pressworker_1>();

    on("open", [this](vt::Args&) {
        i_dw_data = takeDataWindow(*this);
        if (!i_dw_data) return;
        triggerEvent("ue_center");
        // Posted, so the printers are listed after the open event has finished. Without a data
        // window neither step runs, and the printer list stays empty.
        postEvent("ue_postopen");
    });
    on("ue_center", [this](vt::Args&) {
        vt::centerWindow(this, vt::CenterArea::Screen, 0.5, 0.5, vt::CenterClamp::None);
    });
    on("ue_postopen", [this](vt::Args&) { postOpen(); });

    ddlb_printername->on("selectionchanged", [this](vt::Args&) {
        const std::string name = ddlb_printername->text();
        st_device->setText(kDevice + i_pressworker->uf_getdevicename(name));
        st_port->setText(kPort + i_pressworker->uf_getportname(name));
    });
    wirePageRange(rb_all, rb_current, rb_range, sle_range);
    wireOrientation(rb_t, rb_l, p_t, p_l);

    // The event's argument is the entry number counted from 1, as paperChosen expects it.
    lb_papersize->on("selectionchanged", [this](vt::Args& a) { paperChosen(int(a.toLong(0))); });
    // Gives each field its own pair of spin handlers with its own upper limit. The values are
    // captured by copy, because the handlers outlive the loop.
    for (auto [bar, field, upper] : {std::tuple{vsb_paperwidth, sle_paperwidth, kPaperMaxWidth},
                                     std::tuple{vsb_paperheight, sle_paperheight, kPaperMaxHeight}}) {
        for (const bool up : {true, false})
            bar->on(up ? "lineup" : "linedown", [field, upper, up](vt::Args&) {
                field->setText(stepPaperSize(field->text(), up, upper));
            });
    }

    cb_1->on("clicked", [this](vt::Args&) {
        // A false result means a check or a write failed; the window stays open with the choices
        // still in it.
        if (wf_setup()) vt::Close(this);
    });
    cb_3->on("clicked", [this](vt::Args&) {
        // The settings have to be in the data window before it prints. If printing itself fails
        // the window stays open, but the settings already written stand.
        if (!wf_setup()) return;
        std::string error;
        if (i_dw_data->print(&error) != 1) {
            vt::MessageBox("提示", error);
            return;
        }
        vt::Close(this);
    });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_advance->on("clicked", [this](vt::Args&) { i_pressworker->uf_printsetup(1); });
}

void w_printer::postOpen() {
    std::vector<std::string> str_printerlist;
    const int int_count = i_pressworker->uf_getprinterlist(str_printerlist);
    for (int i = 0; i < int_count; ++i) ddlb_printername->addItem(str_printerlist[size_t(i)]);
    const std::string str_printer = i_pressworker->uf_getdefaultprinter();
    ddlb_printername->setText(str_printer);
    // Filled in directly, in the same way as the selectionchanged handler does it for a choice
    // made by the user.
    st_device->setText(kDevice + i_pressworker->uf_getdevicename(str_printer));
    st_port->setText(kPort + i_pressworker->uf_getportname(str_printer));

    vt::DataWindow* dw = i_dw_data;
    // Tested again because this runs from a posted event; the printer page has been filled by now
    // in either case.
    if (!dw) return;
    const long code = vt::Long(dw->describe("DataWindow.Print.Paper.Size"));
    // Code 0 stands for the printer's own paper and maps to entry kPrinterPaper; any other code is
    // taken as the entry number, so 9 selects entry 9. A code outside the list selects no entry,
    // and wf_setup then leaves the data window's paper as it is.
    const int position = code == 0 ? kPrinterPaper : int(code);
    lb_papersize->selectItem(position >= 1 && position <= kUserPaper ? position : 0);
    paperChosen(position);

    showOrientation(vt::Long(dw->describe("DataWindow.Print.Orientation")) == 1, rb_t, rb_l, p_t, p_l);

    // Kept until wf_setup, where writeChangedMargins is given it together with the edited texts.
    loaded_ = readMargins(*dw);
    margins.show(loaded_);

    const std::string scale = dw->describe("DataWindow.Print.Scale");
    other.sle_bili->setText(scale == "0" ? "100" : scale);
    other.fileOff();
}

void w_printer::paperChosen(int index) {
    // Hidden first for any choice; the branch for the user's own size brings them back.
    vsb_paperwidth->setVisible(false);
    vsb_paperheight->setVisible(false);
    // The index can lie outside the list when it comes from postOpen, so the item text is fetched
    // only for a valid entry.
    sle_paperinfo->setText(index >= 1 && index <= kUserPaper ? lb_papersize->itemText(index) : "");
    st_papersize->setText(std::to_string(index));
    if (index >= 1 && index < kPrinterPaper) {
        // List entries count from 1 and the table from 0: entry 9 takes its width and height from
        // index 8.
        sle_paperwidth->setText(paperTable()[size_t(index - 1)].width);
        sle_paperheight->setText(paperTable()[size_t(index - 1)].height);
    } else if (index == kPrinterPaper) {
        // The printer's own paper has no size to show, so both fields are emptied and the code
        // reads 0.
        st_papersize->setText("0");
        sle_paperwidth->setText("");
        sle_paperheight->setText("");
    } else if (index == kUserPaper) {
        // Width and height are not touched, so the sizes of the paper shown before remain as a
        // starting point for editing.
        st_papersize->setText("256");
        vsb_paperwidth->setVisible(true);
        vsb_paperheight->setVisible(true);
    }
}

bool w_printer::wf_setup() {
    vt::DataWindow* dw = i_dw_data;
    if (!dw) return false;

    // Every check comes before the first write, so that a refused choice leaves everything as it was.
    if (refuseRange(*tab_print, rb_range, sle_range)) return false;
    const int int_papersize = lb_papersize->selectedIndex();
    // Read for any paper, but used for the user's own size alone. userPaperRefusal has to catch a
    // missing value, since both optionals are dereferenced below without another test.
    const std::optional<double> width = paperSizeCm(sle_paperwidth->text());
    const std::optional<double> height = paperSizeCm(sle_paperheight->text());
    if (int_papersize == kUserPaper) {
        // A null result means that the size is accepted; otherwise it is the message to show.
        if (const char* refusal = userPaperRefusal(width, height)) {
            vt::MessageBox("提示", refusal);
            return false;
        }
    }
    const std::string str_printername = ddlb_printername->text();
    if (!knownPrinter(str_printername)) {
        vt::MessageBox("提示", "未找到指定的打印机！ ");
        return false;
    }

    // The printer is set before the form is made, as neither of the form calls below names one.
    // Here 1 means success, whereas for those two calls 0 means failure.
    if (i_pressworker->uf_setdefaultprinter(str_printername) != 1) return false;
    if (int_papersize == kUserPaper) {
        // The form has to exist before uf_setuserdefinepaper can select it by name. Width and
        // height are handed over as decimals with two places.
        if (i_pressworker->uf_addform(kUserForm, vt::Decimal::fromDouble(*width, 2),
                                      vt::Decimal::fromDouble(*height, 2)) == 0)
            return false;
        if (i_pressworker->uf_setuserdefinepaper(kUserForm, 0, 0) == 0) return false;
    }
    // With no entry selected the paper is left alone. The code comes from the table and is not
    // assumed to equal the entry number.
    if (int_papersize >= 1 && !writePaper(*dw, paperTable()[size_t(int_papersize - 1)].code)) return false;
    if (!writeOrientation(*dw, rb_t->checked())) return false;
    if (!writeCollate(*dw, cbx_collate->checked())) return false;
    if (!writeChangedMargins(*dw, loaded_, margins.texts(),
                             {Margin::Left, Margin::Right, Margin::Top, Margin::Bottom}))
        return false;
    if (!writeZoom(*dw, other.sle_bili->text())) return false;
    const bool continuous = cbx_normal->checked();
    if (!writeFile(*dw, other.cbx_printtofile->checked(), other.sle_printtofile->text())) return false;
    // Without continuous printing the setup ends here as a success: the settings above are
    // written, while page selection and copies stay as the data window had them.
    if (!continuous) return true;
    if (!writeRangeInclude(*dw, other.rangeInclude())) return false;
    if (!writeCopies(*dw, other.sle_copies->text())) return false;
    const Pages pages = rb_current->checked() ? Pages::Current
                        : rb_range->checked() ? Pages::Typed
                                              : Pages::All;
    // The last write decides the result, so true means that everything asked for has been written.
    return writeRange(*dw, pages, sle_range->text());
}
