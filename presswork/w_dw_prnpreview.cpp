/*
 * Shows a report in a page preview and lets the user page, zoom, toggle rulers, print and change
 * print settings. The constructor lays out the controls and wires the events; wf_load then fills
 * dw_print, locks the controls and posts two events. The first, ue_scale, ends the loading state,
 * and the second, ue_setpage, writes the page label. Both read loaded_, which wf_load sets before
 * posting them. Paging, scrolling and the settings dialog post ue_setpage again whenever the page
 * or the page count may have changed.
 */
#include "w_dw_prnpreview.h"

#include <initializer_list>

#include "dwcontrol/datastore_object.h"
#include "printsettings.h"
#include "printsettings_pages.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "value/value.h"
#include "window/dialogs.h"
#include "window/graphics.h"

namespace {

// Background of st_edge, the panel that shows through wherever dw_print is hidden.
constexpr long kAppWorkspace = vt::kSystemColorBase + 12;

}  // namespace

w_dw_prnpreview::w_dw_prnpreview() {
    setClassName("w_dw_prnpreview");
    setWindowType(vt::WindowType::Popup);
    setTitle("打印预览窗口");
    resize(2752, 1364);
    move(206, 324);
    setWindowState(vt::WindowState::Maximized);

    cb_prior = printsettings::button(*this, "cb_prior", "上一页(&R)", {23, 24, 302, 100}, 10);
    cb_next = printsettings::button(*this, "cb_next", "下一页(&N)", {347, 24, 302, 100}, 20);
    printsettings::label(*this, "st_2", "显示比例：", {686, 44, 274, 76});
    vsb_scale = add<vt::ScrollBar>("vsb_scale", {1120, 40, 69, 64}, true);
    vsb_scale->setTabOrder(0);
    sle_scale = add<vt::SingleLineEdit>("sle_scale", {965, 32, 229, 80});
    sle_scale->setFont("宋体", -9);
    // Three characters are enough for the largest accepted zoom, 400.
    sle_scale->setLimit(3);
    sle_scale->setTabOrder(30);
    printsettings::label(*this, "st_3", "%", {1211, 40, 59, 76});
    cb_rule = printsettings::button(*this, "cb_rule", "标尺(&C)", {1280, 24, 302, 100}, 40);
    cb_print = printsettings::button(*this, "cb_print", "打印(&P)", {1605, 24, 302, 100}, 50);
    cb_option = printsettings::button(*this, "cb_option", "打印设置", {1929, 24, 302, 100}, 60);
    cb_close = printsettings::button(*this, "cb_close", "关闭(&C)", {2354, 24, 302, 100}, 70);
    // One line of the dialogs' font in full: as high as the scale field beside the buttons.
    st_page = printsettings::label(*this, "st_page", "", {2830, 32, 466, 80});
    st_page->setTextColor(vt::RGB(0, 0, 255));
    st_page->setBackColor(vt::RGB(192, 220, 192));
    st_page->setBorder(vt::StaticText::Border::Box);
    dw_print = add<vt::DataWindow>("dw_print", {46, 168, 2103, 800});
    dw_print->setTabOrder(0);
    // Stays hidden until ue_scale has run with a loaded report, so a half-loaded page is not seen.
    dw_print->setVisible(false);
    st_edge = printsettings::label(*this, "st_edge", "", {32, 172, 2633, 1056});
    st_edge->setBackColor(kAppWorkspace);
    st_edge->setBorder(vt::StaticText::Border::Lowered);

    on("open", [this](vt::Args&) { wf_load(openMessage()); });

    // Ends the loading state that wf_load began. It is the one handler that enables the buttons
    // again, Close included, so each run of wf_load has to post it.
    on("ue_scale", [this](vt::Args&) {
        sle_scale->setText("100");
        // The notice was opened by wf_load; if it is already gone, nothing is closed.
        if (vt::Window* progress = vt::openInstance("w_message")) vt::Close(progress);
        cb_close->setEnabled(true);
        st_page->setVisible(loaded_);
        dw_print->setVisible(loaded_);
        for (vt::Control* c : std::initializer_list<vt::Control*>{cb_option, cb_rule, sle_scale})
            c->setEnabled(loaded_);
        // A report without rows can still be viewed and set up, but there is nothing to page
        // through or print.
        for (vt::Control* c : std::initializer_list<vt::Control*>{cb_print, cb_next, cb_prior})
            c->setEnabled(loaded_ && !empty_);
    });

    on("ue_setpage", [this](vt::Args&) {
        if (!loaded_) return;
        const long count = vt::Long(dw_print->describe("evaluate('pagecount()',1)"));
        // The page in view: the preview's own page, as the report engine keeps it.
        i_int_currentpage = int(dw_print->previewPage());
        st_page->setText("第" + std::to_string(i_int_currentpage) + "页（共" + std::to_string(count) +
                         "页）");
    });

    // Remembers the zoom in force before typing starts, which is the value the modified handler
    // falls back to.
    sle_scale->on("getfocus", [this](vt::Args&) {
        i_str_zoom = vt::Trim(sle_scale->text());
        sle_scale->selectText(1, int(sle_scale->text().size()));
    });
    sle_scale->on("modified", [this](vt::Args&) {
        // Text that is no number counts as 0 and so fails the range test like any other bad value.
        // With 80 in force, typing 500 or "abc" puts 80 back and leaves the preview alone.
        const long zoom = vt::IsNumber(sle_scale->text()) ? vt::Long(sle_scale->text()) : 0;
        if (zoom < 10 || zoom > 400) {
            sle_scale->setText(i_str_zoom);
            return;
        }
        applyZoom();
        // Moving the focus away makes the next visit fire getfocus again, so that i_str_zoom picks
        // up the zoom just applied.
        cb_rule->setFocus();
    });
    for (const bool up : {true, false}) {
        vsb_scale->on(up ? "lineup" : "linedown", [this, up](vt::Args&) {
            // When stepZoom yields no next value the text stays as it is, and applyZoom writes the
            // same zoom once more.
            if (auto next = printsettings::stepZoom(sle_scale->text(), up)) sle_scale->setText(*next);
            applyZoom();
        });
    }

    cb_rule->on("clicked", [this](vt::Args&) {
        // The state is read back from the data window on each click, not kept in a flag, so
        // wf_load can turn the rulers on without the button getting out of step.
        const bool shown = vt::Lower(dw_print->describe("DataWindow.Print.Preview.Rulers")) == "yes";
        dw_print->modify(std::string("DataWindow.Print.Preview.Rulers=") + (shown ? "no" : "yes"));
    });
    cb_next->on("clicked", [this](vt::Args&) {
        dw_print->scrollNextPage();
        // Posted, so the label is written after this click has been handled and the scroll has
        // been made.
        postEvent("ue_setpage");
    });
    cb_prior->on("clicked", [this](vt::Args&) {
        dw_print->scrollPriorPage();
        postEvent("ue_setpage");
    });
    dw_print->on("scrollvertical", [this](vt::Args&) { postEvent("ue_setpage"); });
    cb_print->on("clicked", [this](vt::Args&) {
        std::string error;
        // Any result but 1 is a failure, and the text that print left in error is shown.
        if (dw_print->print(&error) != 1) vt::MessageBox("提示", error);
    });
    cb_option->on("clicked", [this](vt::Args&) {
        // The dialog receives dw_print itself, so its OK changes the data window on view; it then
        // posts ue_setpage back to this window.
        vt::OpenWithParm("w_dw_prnpreview_printer", dw_print, {.parent = this});
    });
    cb_close->on("clicked", [this](vt::Args&) { vt::Close(this); });

    on("resize", [this](vt::Args&) {
        // Leaves the same gap below the buttons as above them: with y 24 and height 100 the page
        // area starts at 2 * 24 + 100 = 148.
        const int top = 2 * cb_next->y() + cb_next->height();
        const vt::Rect area{0, top, workspaceWidth(), workspaceHeight() - top};
        // Page and grey panel share one rectangle, so hiding dw_print uncovers st_edge without
        // moving anything.
        dw_print->setGeometry(area);
        st_edge->setGeometry(area);
    });
}

void w_dw_prnpreview::wf_load(const vt::MessageObject& parm) {
    loaded_ = true;
    // A data object by name is read afresh from the database.
    auto retrieveAfresh = [this](const std::string& dataObject) {
        // The transaction goes in after the data object it serves and before the retrieval that
        // needs it.
        dw_print->setDataObject(dataObject);
        dw_print->setTransObject(vt::sqlca());
        dw_print->retrieve();
    };
    // A string wins over an object parameter. Trim serves the test alone: blanks do not count as a
    // name, but a real name is passed on untrimmed.
    if (!vt::Trim(parm.stringParm).empty()) {
        retrieveAfresh(parm.stringParm);
    } else if (auto* source = parm.powerObjectParm.as<vt::DataWindow>()) {
        // The definition is created first and the state laid over it, so the rows are copied
        // without going to the database and the opener's data window is left alone.
        dw_print->create(source->describe("datawindow.syntax"));
        vt::Blob state;
        source->model().getFullState(state);
        dw_print->model().setFullState(state);
        // Sorting has to come before groupCalc, because group breaks are found between
        // neighbouring rows.
        dw_print->sort();
        dw_print->model().groupCalc();
    } else if (auto* store = parm.powerObjectParm.as<vt::DataStoreObject>()) {
        // A data store names the report; the rows it holds are not used.
        retrieveAfresh(store->model().dataObject());
    } else {
        // Nothing to show: the grey panel stays and only closing is offered.
        loaded_ = false;
        // Drops the rows of an earlier report when the window is loaded again with an unusable
        // parameter.
        dw_print->reset();
    }

    dw_print->modify("DataWindow.Print.Preview=yes");
    // Everything is locked, Close too, until the posted ue_scale runs.
    for (vt::Control* c : std::initializer_list<vt::Control*>{cb_close, cb_next, cb_option, cb_print,
                                                              cb_prior, cb_rule, sle_scale})
        c->setEnabled(false);
    st_page->setVisible(false);
    dw_print->setVisible(false);
    vt::OpenWithParm("w_message", std::string("正在接收数据.."));
    // Settled before the posted ue_setpage counts the pages, as orientation affects how many there
    // are. Settings other than 0 are kept.
    if (dw_print->describe("DataWindow.Print.Orientation") == "0")
        dw_print->modify("DataWindow.Print.Orientation=2");
    // Taken once the rows are in, and needed by ue_scale when it decides on paging and printing.
    empty_ = dw_print->rowCount() == 0;
    // Posted events run after this method has returned, in the order posted: the page is made
    // visible first, then its number is read.
    postEvent("ue_scale");
    postEvent("ue_setpage");
    dw_print->modify("DataWindow.Print.Preview.Rulers=yes");
}

void w_dw_prnpreview::applyZoom() {
    // Going through Long puts a plain number into the property string; "080" is written as 80.
    dw_print->modify("DataWindow.Print.Preview.Zoom=" + std::to_string(vt::Long(sle_scale->text())));
}
