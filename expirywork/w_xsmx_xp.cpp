/*
 * Looks up a sales receipt by its number and prints it. The number typed in em_1 is retrieved into
 * dw_1; printing copies those rows into the hidden dw_print, which has its own print layout, and
 * previews that. Buttons and keys end in the same methods: the window's key event moves the row
 * highlight for the arrow keys and passes other keys to diglog_key along with the query and print
 * buttons. The resize service is switched on in open and off in close.
 */
#include "w_xsmx_xp.h"

#include <algorithm>

#include "datawindow/definition.h"
#include "diglog_keys.h"
#include "entry_form.h"
#include "gf_dw_printpreview_popup.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

constexpr long kBannerGrey = 12632256;  // RGB(192, 192, 192)

}  // namespace

w_xsmx_xp::w_xsmx_xp() {
    setClassName("w_xsmx_xp");
    setTitle("销售小票查询");
    setWindowType(vt::WindowType::Popup);
    resize(3488, 2260);
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(true);
    setResizable(true);
    setCenter(true);
    setBackColor(vt::kButtonFace);
    setIcon("Information!");

    dw_print = add<vt::DataWindow>("dw_print", {855, 784, 686, 400});
    dw_print->setDataObject("dw_xsmx_xp_dy");
    dw_print->setVisible(false);
    dw_print->setTabOrder(0);
    em_1 = add<vt::EditMask>("em_1", {384, 252, 937, 104});
    em_1->setMask(vt::EditMask::MaskType::String, "aaaaaaaaaaaaaaaaaaaaa");
    em_1->setFont("Arial", -9);
    em_1->setTabOrder(10);
    st_1 = add<vt::StaticText>("st_1", {142, 276, 247, 60});
    st_1->setText("小票号：");
    st_1->setFont("Arial", -9);
    st_1->setBackColor(vt::kButtonFace);
    const auto button = [this](const char* name, const char* text, int x, int tabOrder) {
        vt::CommandButton* b = add<vt::CommandButton>(name, {x, 252, 366, 108});
        b->setText(text);
        b->setFont("Arial", -9);
        b->setTabOrder(tabOrder);
        return b;
    };
    // Print and exit have tab order 0, so Tab stays between the number field (10) and the query
    // button (20).
    cb_3 = button("cb_3", "[F5]打印", 2336, 0);
    cb_2 = button("cb_2", "[ESC]退出", 2729, 0);
    cb_1 = button("cb_1", "[F4] 查询", 1947, 20);
    dw_1 = add<vt::DataWindow>("dw_1", {0, 412, 3433, 1736});
    dw_1->setDataObject("dw_xsmx_xp");
    dw_1->setScrollBars(true, true);
    dw_1->setTabOrder(0);

    st_3 = add<vt::StaticText>("st_3", {0, 32, 1061, 96});
    st_3->setText("销售小票查询");
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setTextColor(vt::kWindowText);
    p_1 = add<vt::Picture>("p_1", {1115, 0, 1371, 200});
    p_1->setPictureName("BMP\\BT_1.bmp");
    p_1->setOriginalSize(true);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 196, 2501, 12});
    gb_2->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1248, 200});
    r_1->setLineColor(kBannerGrey);
    st_3->on("constructor", [this](vt::Args&) { st_3->setBackColor(kBannerGrey); });
    r_1->on("constructor", [this](vt::Args&) { r_1->setFillColor(kBannerGrey); });

    diglog_pass_keys(*this, *em_1);
    diglog_pass_keys(*this, *dw_1);

    on("open", [this](vt::Args&) {
        of_setresize(true);
        // The design size is taken from the grid's right and bottom edges, 0 + 3433 by 412 + 1736,
        // giving 3433 by 2148; later resizes are measured against it.
        inv_resize->of_setorigsize(dw_1->x() + dw_1->width(), dw_1->y() + dw_1->height());
        // The four figures are percentages of the size change applied to x, y, width and height.
        // When the window grows by 200 units in width, the grid becomes 200 wider and the three
        // buttons move 200 to the right.
        inv_resize->of_register(dw_1, 0, 0, 100, 100);
        inv_resize->of_register(cb_1, 100, 0, 0, 0);
        inv_resize->of_register(cb_2, 100, 0, 0, 0);
        inv_resize->of_register(cb_3, 100, 0, 0, 0);
    });
    banner_resize(this, p_1, r_1, gb_2);
    on("resize", [this](vt::Args& a) {
        // A resize can arrive before open has created the service or after close has dropped it.
        if (inv_resize)
            inv_resize->pfc_resize(static_cast<unsigned long>(a.toLong(0)), workspaceWidth(),
                                   workspaceHeight());
    });
    on("close", [this](vt::Args&) { of_setresize(false); });
    on("key", [this](vt::Args& a) {
        switch (a.toLong(0)) {
            case vt::KeyDownArrow:
                scrollRows(1);
                break;
            case vt::KeyUpArrow:
                scrollRows(-1);
                break;
            // Enter on a focused button is its click, which the button itself answers, once; here it
            // moves the focus on as any other key the query keys know.
            default:
                diglog_key(*this, a.toLong(0), *cb_1, *cb_3, *dw_1);
        }
    });

    cb_1->on("clicked", [this](vt::Args&) { wf_query(); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_3->on("clicked", [this](vt::Args&) { wf_print(); });
    dw_1->on("clicked", [this](vt::Args& a) {
        const long row = a.toLong(2);
        // Row 0 means the click missed the rows; the present highlight then stays.
        if (row == 0) return;
        // Row 0 with false clears the highlight of all rows, so only the clicked one is left
        // marked.
        dw_1->selectRow(0, false);
        dw_1->selectRow(row, true);
        dw_1->setRow(row);
    });
}

void w_xsmx_xp::wf_query() {
    const std::string number = em_1->text();
    if (vt::Trim(number).empty()) {
        vt::MessageBox("提示", "请输入小票号!");
        em_1->setFocus();
        return;
    }
    vt::OpenWithParm("w_message", std::string("正在检索数据..."));
    // The grid needs its connection before retrieve can run.
    dw_1->setTransObject(vt::sqlca());
    const long rows = dw_1->retrieve({vt::Value(number)});
    // The progress window is found again by class name, and closed only if it is still open.
    if (vt::Window* progress = vt::openInstance("w_message")) vt::Close(progress);
    if (rows < 1) vt::MessageBox("提示信息", "无此小票号数据！");
}

void w_xsmx_xp::wf_print() {
    if (dw_1->rowCount() < 1) {
        vt::MessageBox("提示", "无打印数据");
        return;
    }
    // rowsCopy inserts before row 1 and removes nothing, so without the reset the rows of an
    // earlier print would be printed again below the new ones.
    dw_print->reset();
    // The text object t_商品类别 shows the receipt number. tildeQuote turns the typed text into a
    // quoted literal, so a quote mark in it cannot end the modify expression early.
    dw_print->modify("t_商品类别.Text=" + vt::dw::tildeQuote(em_1->text()));
    // Rows are copied column by column, so dw_xsmx_xp and dw_xsmx_xp_dy must keep matching
    // columns; change both together.
    dw_1->model().rowsCopy(1, dw_1->rowCount(), vt::dw::Buffer::Primary, dw_print->model(), 1,
                           vt::dw::Buffer::Primary);
    gf_dw_printpreview_popup(dw_print);
}

void w_xsmx_xp::scrollRows(int step) {
    const long rows = dw_1->rowCount();
    // Also guards the clamp below, whose upper bound must not be less than 1.
    if (rows < 1) return;
    // Stops at either end instead of wrapping: with 5 rows, a step down from row 5 gives 6 and is
    // held at 5, and a step up from row 1 gives 0 and is held at 1.
    const long row = std::clamp(dw_1->getRow() + step, 1L, rows);
    dw_1->scrollToRow(row);
    dw_1->selectRow(0, false);
    dw_1->selectRow(row, true);
    dw_1->setRow(row);
}

int w_xsmx_xp::of_setresize(std::optional<bool> ab_switch) {
    // The helper works on inv_resize itself, which is why the resize handler has to test that
    // pointer each time.
    return vt::switchResizeService(inv_resize, ab_switch, workspaceWidth(), workspaceHeight());
}
