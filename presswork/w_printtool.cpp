/*
 * Takes a caller's data window and turns it into a printable report in three panes that pass data
 * along. postOpen copies the caller's definition into dw_2, shares its rows and fills dw_1 with
 * one row per detail column. Marks clicked in dw_1 reach dw_2 through the hidden cb_ok, whose
 * handler collapses or restores column widths. buildReport then creates dw_3 afresh from dw_2's
 * current syntax and adds titles, rules, frame and footer text. Printing and print settings work
 * on dw_3 and are refused until it is visible, so a build has to come first.
 */
#include "w_printtool.h"

#include <QObject>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <optional>

#include "datawindow/definition.h"
#include "dwexport/saveas.h"
#include "dwrender/renderer.h"
#include "print/print.h"
#include "text/text.h"
#include "value/value.h"
#include "window/center.h"
#include "window/dialogs.h"
#include "window/resize.h"

namespace {

// The number a described text holds; a text that is no number counts as 0.
long num(const std::string& text) {
    // Leading digits are enough here: "120abc" gives 120. An empty text, or a number too large for
    // a long, gives 0, so callers cannot tell a missing property from a real zero.
    const std::string t = vt::Trim(text);
    long v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() ? v : 0;
}

std::string str(long v) {
    return std::to_string(v);
}

// The width a page of the report prints, in the report's units: the paper less its margins, at the print
// zoom, on the current printer.
long printedWidth(vt::DataWindow& dw) {
    // The setup is read from the data window passed in, so its definition has to be created first;
    // buildReport calls this only after dw_3 exists.
    const vt::print::PageSetup setup = vt::print::pageSetup(dw.model(), vt::print::defaultPrinter());
    vt::dw::Renderer renderer(dw.model());
    renderer.refresh();
    return renderer.toUnitsX(setup.bodyWidth());
}

// The names of a data window's objects, in the engine's order.
std::vector<std::string> objectNames(vt::DataWindow& dw) {
    std::vector<std::string> names;
    // The added tab ends the last name as well, so the loop needs no special case for it: "a",
    // tab, "b" becomes two names. An empty answer becomes a single empty name, which is cleared
    // below so that callers get an empty list.
    std::string list = vt::Trim(dw.describe("datawindow.Objects")) + "\t";
    for (size_t tab; (tab = list.find('\t')) != std::string::npos; list.erase(0, tab + 1))
        names.push_back(list.substr(0, tab));
    if (names.size() == 1 && names[0].empty()) names.clear();
    return names;
}

// A column or computed field of the detail band that the tool lists, numbers and rules.
bool reportColumn(vt::DataWindow& dw, const std::string& name) {
    const std::string type = dw.describe(name + ".type");
    // The object named "asd" is left out whatever its type. of_add_getrow and postOpen both filter
    // through this test, so the objects that are shifted for the number column and those listed in
    // dw_1 are picked by the same rule.
    return (type == "column" || type == "compute") && dw.describe(name + ".band") == "detail" &&
           name != "asd";
}

// Lets each drop-down child of `primary` share its rows with the child of the same name in `secondary`.
void shareChildren(vt::DataWindow& primary, vt::DataWindow& secondary) {
    // A name is skipped unless both data windows have a child for it, so plain columns, texts and
    // lines pass through harmlessly. The direction matters: the primary's child is the source and
    // the secondary's child shows its rows.
    for (const std::string& name : objectNames(secondary))
        if (vt::dw::DataStore* child = secondary.model().getChild(name))
            if (vt::dw::DataStore* source = primary.model().getChild(name)) source->shareData(*child);
}

// A text pasted into a create command between double quotes.
std::string quoted(const std::string& text) {
    // The result brings its own surrounding quotes. Callers write text= straight before it and the
    // next property straight after it, and must not add quotes themselves.
    return vt::dw::tildeQuote(text, '"');
}

// Coordinates come as texts because many are described values passed straight on. The command
// closes its own parenthesis, so the result can go to modify as it is.
std::string lineCommand(const std::string& band, const std::string& x1, const std::string& y1,
                        const std::string& x2, const std::string& y2, int pen) {
    return "create line(band=" + band + " x1=\"" + x1 + "\" y1=\"" + y1 + "\" x2=\"" + x2 + "\" y2=\"" + y2 +
           "\" pen.style=\"0\" pen.width=\"" + str(pen) +
           "\" pen.color=\"0\"  background.mode=\"2\" background.color=\"16777215\" )";
}

// The column list: one mark, or title and value marks for a free-form list in "subentry" mode.
const char* const kColumnList =
    R"(release 6; datawindow(units=0 timer_interval=0 color=16777215 processing=0 print.documentname="" print.orientation = 0 print.margin.left = 110 print.margin.right = 110 print.margin.top = 96 print.margin.bottom = 96 print.paper.source = 0 print.paper.size = 0 print.prompt=no print.buttons=no print.preview.buttons=no ) summary(height=0 color="536870912" ) footer(height=0 color="536870912" ) detail(height=68 color="536870912" ) table(column=(type=char(10) updatewhereclause=no name=bz dbname="bz" )  column=(type=number updatewhereclause=no name=x dbname="x" initial="0" )  column=(type=number updatewhereclause=no name=t_x dbname="t_x" )  column=(type=number updatewhereclause=no name=t_y dbname="t_y" )  column=(type=char(10) updatewhereclause=no name=width_x dbname="width_x" )  column=(type=char(10) updatewhereclause=no name=width_t_x dbname="width_t_x" )  column=(type=number updatewhereclause=no name=iselected dbname="iSelected" initial="0" )  column=(type=char(30) updatewhereclause=no name=cdisplayname dbname="cDisplayName" )  column=(type=char(20) updatewhereclause=no name=cdataname dbname="cDataName" )  ) column(band=detail id=1 alignment="0" tabsequence=32766 border="2" color="255" x="18" y="4" height="48" width="73" format="[general]"  name=bz edit.limit=0 edit.case=any edit.autoselect=yes  font.face="Arial" font.height="-10" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) column(band=detail id=8 alignment="0" tabsequence=10 border="0" color="0" x="123" y="4" height="52" width="823" format="[general]"  name=cdisplayname edit.limit=0 edit.case=any edit.autoselect=yes edit.autohscroll=yes  font.face="宋体" font.height="-9" font.weight="400"  font.family="2" font.pitch="2" font.charset="134" background.mode="1" background.color="536870912" ) htmltable(border="1" cellpadding="0" cellspacing="0" generatecss="no" nowrap="yes")    )";
// The code addresses both lists by column name, so a name shared by the two has to stay the same
// in both. This one adds bz1 and iselected_t for the separate title choice. The id of a shown
// column is its position in the table section: cdisplayname is the tenth column here and the
// eighth in the plain list, so a table column inserted before it means a new id.
const char* const kColumnListSubentry =
    R"(release 6; datawindow(units=0 timer_interval=0 color=16777215 processing=0 print.documentname="" print.orientation = 0 print.margin.left = 110 print.margin.right = 110 print.margin.top = 96 print.margin.bottom = 96 print.paper.source = 0 print.paper.size = 0 print.prompt=no print.buttons=no print.preview.buttons=no ) header(height=200 color="536870912" ) summary(height=0 color="536870912" ) footer(height=0 color="536870912" ) detail(height=68 color="536870912" ) table(column=(type=char(10) updatewhereclause=no name=bz1 dbname="bz1" )  column=(type=char(10) updatewhereclause=no name=bz dbname="bz" )  column=(type=number updatewhereclause=no name=x dbname="x" initial="0" )  column=(type=number updatewhereclause=no name=t_x dbname="t_x" )  column=(type=number updatewhereclause=no name=t_y dbname="t_y" )  column=(type=char(10) updatewhereclause=no name=width_x dbname="width_x" )  column=(type=char(10) updatewhereclause=no name=width_t_x dbname="width_t_x" )  column=(type=number updatewhereclause=no name=iselected_t dbname="iSelected_t" )  column=(type=number updatewhereclause=no name=iselected dbname="iSelected" initial="0" )  column=(type=char(30) updatewhereclause=no name=cdisplayname dbname="cDisplayName" )  column=(type=char(20) updatewhereclause=no name=cdataname dbname="cDataName" )  ) text(band=header alignment="2" text="列 标 题"border="0" color="0" x="9" y="12" height="180" width="73"  font.face="Arial" font.height="-9" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) text(band=header alignment="2" text="字 段 值"border="0" color="0" x="114" y="12" height="180" width="73"  font.face="Arial" font.height="-9" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) column(band=detail id=10 alignment="0" tabsequence=10 border="0" color="0" x="219" y="4" height="52" width="823" format="[general]"  name=cdisplayname edit.limit=0 edit.case=any edit.autoselect=yes edit.autohscroll=yes  font.face="宋体" font.height="-9" font.weight="400"  font.family="2" font.pitch="2" font.charset="134" background.mode="1" background.color="536870912" ) column(band=detail id=1 alignment="2" tabsequence=32766 border="2" color="255" x="9" y="4" height="48" width="73" format="[general]"  name=bz1 edit.limit=0 edit.case=any edit.autoselect=yes  font.face="Arial" font.height="-10" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) column(band=detail id=2 alignment="2" tabsequence=32766 border="2" color="255" x="114" y="4" height="48" width="73" format="[general]"  name=bz edit.limit=0 edit.case=any edit.autoselect=yes  font.face="Arial" font.height="-10" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) htmltable(border="1" cellpadding="0" cellspacing="0" generatecss="no" nowrap="yes")  )";

// The mark is only what the user sees; the numbers in iselected and iselected_t decide. Code that
// changes one has to set the other too, as the toggle in the constructor, postOpen and markAll do.
const char* const kChosen = "√";
constexpr long kZoomMin = 10;   // the smallest zoom in per cent
constexpr long kZoomMax = 999;  // the largest one the field takes
const char* const kNotChosen = "  ";

}  // namespace

// Only places the controls and connects their events; the caller's report is not touched before
// ue_postopen. Some buttons double as event targets: the hidden cb_ok is triggered by the column
// list and by markAll, and cb_4 by the line switches and by postOpen.
w_printtool::w_printtool() {
    setClassName("w_printtool");
    setWindowType(vt::WindowType::Popup);
    setTitle("打印（预览）窗口");
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(true);
    setResizable(true);
    move(37, 36);
    resize(2848, 1624);

    auto button = [this](const char* name, const char* text, vt::Rect r, int tab) {
        auto* b = add<vt::CommandButton>(name, r);
        b->setText(text);
        b->setFont("宋体", -9);
        b->setTabOrder(tab);
        return b;
    };
    auto box = [this](const char* name, const char* text, vt::Rect r, long color) {
        auto* c = add<vt::CheckBox>(name, r);
        c->setText(text);
        c->setFont("宋体", -9);
        c->setTextColor(color);
        c->setTabOrder(0);
        return c;
    };
    auto radio = [this](const char* name, const char* text, vt::Rect r) {
        auto* c = add<vt::RadioButton>(name, r);
        c->setText(text);
        c->setFont("宋体", -9);
        c->setTextColor(255);
        c->setTabOrder(0);
        c->setVisible(false);
        return c;
    };
    auto grid = [this](const char* name, vt::Rect r, int tab) {
        auto* d = add<vt::DataWindow>(name, r);
        d->setTabOrder(tab);
        return d;
    };

    cb_9 = button("cb_9", "增加序号", {233, 1124, 457, 96}, 150);
    cb_9->setVisible(false);
    rb_2 = radio("rb_2", "字段值", {480, 1104, 247, 76});
    // Values are the starting choice for markAll. The two radio buttons stay hidden unless
    // postOpen finds a free-form report in "subentry" mode, so elsewhere this choice stands.
    rb_2->setChecked(true);
    rb_1 = radio("rb_1", "列标题", {151, 1104, 247, 76});
    cbx_5 = box("cbx_5", "页面模式", {2437, 1388, 366, 76}, 255);
    cb_8 = button("cb_8", "精致打印(旧 测试)", {951, 1152, 521, 96}, 160);
    cb_8->setVisible(false);
    cbx_4 = box("cbx_4", "无边框", {1783, 1388, 247, 76}, 16711680);
    cbx_3 = box("cbx_3", "无竖线", {1467, 1388, 247, 76}, 16711680);
    cbx_2 = box("cbx_2", "无横线", {1152, 1388, 247, 76}, 16711680);
    vsb_1 = add<vt::ScrollBar>("vsb_1", {2295, 1380, 69, 84});
    vsb_1->setVisible(false);
    vsb_1->setTabOrder(0);
    em_1 = add<vt::EditMask>("em_1", {2080, 1376, 288, 88});
    em_1->setMask(vt::EditMask::MaskType::String, "#####");
    em_1->setText("100");
    em_1->setFont("Arial", -9);
    em_1->setEnabled(false);
    em_1->setTabOrder(150);
    cbx_1 = box("cbx_1", "缩放", {2107, 1276, 247, 76}, 16711680);
    cbx_1->setFont("Arial", -9);
    dw_3 = grid("dw_3", {9, 32, 2784, 1200}, 10);
    // Visibility of dw_3 doubles as the sign that a report has been built: cb_6 and cb_7 test it
    // before they print or open the settings. Showing it before buildReport has run would let them
    // work on an empty data window.
    dw_3->setVisible(false);
    cb_7 = button("cb_7", "打印设置", {1490, 1260, 279, 96}, 100);
    cb_6 = button("cb_6", "打印", {1769, 1260, 279, 96}, 90);
    cb_5 = button("cb_5", "另存", {933, 1260, 279, 96}, 80);
    cb_4 = button("cb_4", "打印预览", {1211, 1260, 279, 96}, 110);
    cb_3 = button("cb_3", "反选", {617, 1260, 279, 96}, 70);
    cb_2 = button("cb_2", "全清", {338, 1260, 279, 96}, 60);
    cb_1 = button("cb_1", "全选", {55, 1260, 279, 96}, 50);
    cb_ok = button("cb_ok", "&A.确定", {439, 1160, 361, 96}, 40);
    cb_ok->setVisible(false);
    cb_cancel = button("cb_cancel", "关闭", {2441, 1260, 279, 96}, 30);
    gb_1 = add<vt::GroupBox>("gb_1", {23, 956, 901, 236});
    gb_1->setVisible(false);
    gb_2 = add<vt::GroupBox>("gb_2", {2062, 1228, 325, 268});
    gb_2->setFont("Arial", -9);
    st_spliter = add<uo_pfc_splitbar>("st_spliter", {795, 328, 9, 288});
    dw_2 = grid("dw_2", {635, 32, 2153, 1176}, 130);
    dw_1 = grid("dw_1", {9, 32, 626, 1172}, 20);

    on("open", [this](vt::Args&) {
        // The service has to be switched on before the registrations, which use inv_resize
        // straight away. The close event switches it off again.
        of_setresize(true);
        inv_resize->of_register(dw_1, 0, 0, 0, 100);
        inv_resize->of_register(dw_2, 0, 0, 100, 100);
        inv_resize->of_register(dw_3, 0, 0, 100, 100);
        inv_resize->of_register(st_spliter, 0, 0, 0, 100);
        for (vt::Control* c : std::initializer_list<vt::Control*>{
                 cb_1,  cb_2,  cb_3,  cb_4,  cb_5, cb_6, cb_7, cb_9, cb_cancel, cbx_1,
                 cbx_2, cbx_3, cbx_4, cbx_5, rb_1, rb_2, gb_1, gb_2, em_1,      vsb_1})
            inv_resize->of_register(c, 0, 100, 0, 0);
        triggerEvent("ue_postopen");
    });
    // The bar stands on the column list's right edge, as tall as the list, and divides it from the copy.
    st_spliter->on("constructor", [this](vt::Args&) {
        // This replaces the position given when the bar was added. With dw_1 at x 9 and 626 wide
        // the bar starts at 635, which is where dw_2 begins. The handler reads dw_1 and dw_2,
        // which are added after the bar, so the event may run only once both exist.
        st_spliter->setGeometry({dw_1->x() + dw_1->width(), dw_1->y(), 9, dw_1->height()});
        st_spliter->of_register(dw_1, uo_pfc_splitbar::left);
        st_spliter->of_register(dw_2, uo_pfc_splitbar::right);
    });
    on("ue_postopen", [this](vt::Args&) { postOpen(); });
    on("ue_center", [this](vt::Args&) {
        vt::centerWindow(this, vt::CenterArea::Screen, 0.5, 0.5, vt::CenterClamp::None);
    });
    on("resize", [this](vt::Args& a) {
        // A resize can arrive while the service is off, before open has run or after close, hence
        // the test.
        if (inv_resize) inv_resize->pfc_resize(a.toLong(0), workspaceWidth(), workspaceHeight());
    });
    on("close", [this](vt::Args&) { of_setresize(false); });

    cb_9->on("clicked", [this](vt::Args&) {
        // The button's caption is its state. of_add_getrow sets the caption as well, so when
        // postOpen has already added the number column the first click here removes it.
        if (cb_9->text() == "增加序号") {
            of_add_getrow(343);
            cb_9->setText("撤消序号");
        } else {
            dw_2->modify("destroy quon_getrow");
            dw_2->modify("destroy quon_getrow_t");
            cb_9->setText("增加序号");
        }
    });
    cb_4->on("clicked", [this](vt::Args&) { buildReport(Build::Preview); });
    cb_8->on("clicked", [this](vt::Args&) { buildReport(Build::FinePrint); });
    // Rules and frame are line objects created inside dw_3, not properties that can be switched. A
    // changed check box therefore builds the whole preview again from dw_2.
    for (vt::CheckBox* lines : {cbx_2, cbx_3, cbx_4})
        lines->on("clicked", [this](vt::Args&) { cb_4->triggerEvent("clicked"); });
    cb_ok->on("clicked", [this](vt::Args&) { applyColumnChoice(); });
    cb_1->on("clicked", [this](vt::Args&) { markAll(1); });
    cb_2->on("clicked", [this](vt::Args&) { markAll(0); });
    cb_3->on("clicked", [this](vt::Args&) { markAll(-1); });
    dw_1->on("clicked", [this](vt::Args& a) {
        const long row = long(a.toLong(2));
        // A click outside the rows, such as on the header, carries no row number and changes
        // nothing.
        if (row < 1) return;
        auto* dwo = static_cast<vt::DataWindowObject*>(a.object(3));
        const std::string column = dwo ? vt::Trim(dwo->name()) : std::string();
        // Flips the number and its mark together. Any number other than 0 counts as chosen, so 1
        // becomes 0 with the blank mark, and 0 becomes 1 with the tick.
        auto toggle = [this, row](const char* flag, const char* mark) {
            const bool chosen = dw_1->getItem(row, flag).toInt64() != 0;
            dw_1->setItem(row, flag, vt::Value(long(chosen ? 0 : 1)));
            dw_1->setItem(row, mark, vt::Value(chosen ? kNotChosen : kChosen));
        };
        if (column == "bz") toggle("iselected", "bz");
        if (column == "bz1") toggle("iselected_t", "bz1");
        // Applied after each click on a row. A click on the name column toggles nothing and simply
        // applies the same choice again.
        cb_ok->triggerEvent("clicked");
    });
    // The export takes dw_2, the copy with the column choice, so the titles, rules and footer text
    // that buildReport adds to dw_3 are not part of it.
    cb_5->on("clicked", [this](vt::Args&) { vt::dw::saveAsAsk(dw_2->model()); });
    cb_cancel->on("clicked", [this](vt::Args&) { vt::Close(this); });

    cbx_5->on("clicked", [this](vt::Args&) {
        pageMode(*dw_2, cbx_5->checked());
        // dw_3 has no report of its own until a preview has been built, and quon_bz1 is set to 1
        // by that build.
        if (quon_bz1 == 1) pageMode(*dw_3, cbx_5->checked());
    });
    cbx_1->on("clicked", [this](vt::Args&) {
        if (cbx_1->checked()) {
            applyZoom();
            em_1->setEnabled(true);
            vsb_1->setVisible(true);
        } else {
            // The field keeps its number while zooming is off. With 80 in it, clearing the box
            // shows 100% and checking it again goes back to 80%.
            zoomTarget().modify("datawindow.zoom=100%");
            em_1->setEnabled(false);
            vsb_1->setVisible(false);
        }
    });
    // The zoom field's text, when it holds a number; a text that is none leaves the zoom as it is.
    auto zoomField = [this]() -> std::optional<long> {
        const std::string t = vt::Trim(em_1->text());
        long v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // Stricter than num: the whole text has to be a number. "80x" and an empty field give no
        // value, and the handlers then return without touching field or zoom.
        if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
        return v;
    };
    // A typed 5 becomes 10 and 1200 becomes 999. The handlers write the field first and call
    // applyZoom second, because applyZoom reads the field's text.
    auto setZoomField = [this](long n) { em_1->setText(str(std::clamp(n, kZoomMin, kZoomMax))); };
    vsb_1->on("linedown", [this, zoomField, setZoomField](vt::Args&) {
        const auto n = zoomField();
        if (!n) return;
        if (*n > kZoomMin) setZoomField(*n - 1);
        applyZoom();
    });
    vsb_1->on("lineup", [this, zoomField, setZoomField](vt::Args&) {
        const auto n = zoomField();
        if (!n) return;
        // The upper end needs no test of its own: 999 + 1 is brought back to 999 by setZoomField.
        setZoomField(*n + 1);
        applyZoom();
    });
    em_1->on("modified", [this, zoomField, setZoomField](vt::Args&) {
        const auto n = zoomField();
        if (!n) return;
        setZoomField(*n);
        applyZoom();
    });
    cb_7->on("clicked", [this](vt::Args&) {
        if (!dw_3->visible()) {
            vt::MessageBox("提示", "请先打印预览");
            return;
        }
        vt::OpenWithParm("w_printer", dw_3, {.parent = this});
    });
    cb_6->on("clicked", [this](vt::Args&) {
        if (!dw_3->visible()) {
            vt::MessageBox("提示", "请先打印预览");
            return;
        }
        dw_3->print();
    });
}

int w_printtool::of_setresize(bool ab_switch) {
    return vt::switchResizeService(inv_resize, ab_switch, workspaceWidth(), workspaceHeight());
}

std::string w_printtool::of_get_dwstyle(vt::DataWindow& as_dw) const {
    static const char* const kStyles[] = {"Freeform", "Grid",      "Label", "Graph",
                                          "CrossTab", "Composite", "???",   "RichText"};
    const std::string value = vt::Trim(as_dw.describe("DataWindow.Processing"));
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '7') return kStyles[value[0] - '0'];
    return "???";
}

void w_printtool::wf_create_dw_1() {
    // The choice depends on dw_2's definition and on freeform_display, so postOpen sets both
    // before it calls this.
    const bool subentry = of_get_dwstyle(*dw_2) == "Freeform" && freeform_display == "subentry";
    dw_1->create(subentry ? kColumnListSubentry : kColumnList);
    const long count = num(dw_1->describe("DataWindow.Column.Count"));
    // The tick marks are changed by the clicked handler and not by typing, so every column is
    // protected: nine in the plain list, eleven in the "subentry" one.
    for (long n = 1; n <= count; ++n) dw_1->modify("#" + str(n) + ".protect=1");
}

// Puts a row number column at the left of the copy, dressed like the leftmost listed column, and
// moves the listed columns right to make room. The positions are collected before anything is
// created, so the new objects are not shifted themselves. With no listed column it returns without
// a change, caption included.
void w_printtool::of_add_getrow(int lwidth) {
    struct Entry {
        std::string name;
        long x, tx;
    };
    std::vector<Entry> list;
    for (const std::string& name : objectNames(*dw_2))
        if (reportColumn(*dw_2, name))
            list.push_back({name, num(dw_2->describe(name + ".x")), num(dw_2->describe(name + "_t.x"))});
    if (list.empty()) return;
    // Smallest x first; of equal ones the earliest in the object list.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });

    // Copies border, colour, height, font size and background from an object of dw_2 and leaves
    // {w} and {name} open for fill. The text ends with the closing parenthesis of the create
    // command, so nothing may be appended after it.
    auto dress = [this](const std::string& source) {
        auto d = [&](const char* p) { return dw_2->describe(source + p); };
        return "border=\"" + d(".border") + "\" color=\"" + d(".color") + "\" x=\"9\" y=\"" + d(".y") +
               "\" height=\"" + d(".height") +
               "\" width=\"{w}\"  name={name}  font.face=\"Arial\" font.height=\"" + d(".font.height") +
               "\" font.weight=\"" + d(".font.weight") + "\"  font.family=\"" + d(".font.family") +
               "\" font.pitch=\"" + d(".font.pitch") + "\" font.charset=\"0\" background.mode=\"" +
               d(".background.mode") + "\" background.color=\"" + d(".background.color") + "\" )";
    };
    auto fill = [lwidth](std::string text, const char* name) {
        // Both placeholders have to be in the text: replace throws out_of_range when find comes
        // back with npos.
        text.replace(text.find("{w}"), 3, str(lwidth));
        text.replace(text.find("{name}"), 6, name);
        return text;
    };
    const std::string& tmpl = list.front().name;
    dw_2->modify("create compute(band=detail alignment=\"2\" expression=\"getrow()\"" +
                 fill(dress(tmpl), "quon_getrow"));
    dw_2->modify("create text(band=header  alignment=\"2\" text=\"序号\"" +
                 fill(dress(tmpl + "_t"), "quon_getrow_t"));
    // The number column starts at 9, and each listed column moves by its width plus 9. With a
    // width of 300 it covers 9 to 309, and a column that stood at 9 goes to 318. The title is
    // moved from its own old x, so any offset between title and value is kept.
    for (const Entry& e : list) {
        dw_2->modify(e.name + "_t.x='" + str(e.tx + lwidth + 9) + "'");
        dw_2->modify(e.name + ".x='" + str(e.x + lwidth + 9) + "'");
    }
    cb_9->setText("撤消序号");
}

void w_printtool::postOpen() {
    const str_printtool* parm = openMessage().powerObjectParm.as<str_printtool>();
    vt::DataWindow* caller = parm ? parm->str_dw.get() : nullptr;
    if (!caller) {  // nothing to print: the tool does not stay open half set up
        vt::Close(this);
        return;
    }
    idw_parm = caller;
    dw_title_1 = parm->str_title_1;
    dw_title_2 = parm->str_title_2;
    dw_title_3 = parm->str_title_3;
    // Reduced to 0 or 1 because buildReport pastes the number straight into font.underline.
    dw_underline_1 = parm->str_underline_1 == 1 ? 1 : 0;
    dw_underline_2 = parm->str_underline_2 == 1 ? 1 : 0;
    dw_underline_3 = parm->str_underline_3 == 1 ? 1 : 0;
    freeform_display = parm->freeform_display;
    // A value outside 1 to 3 falls back to 1, so 0 or 7 from the caller never reaches the
    // alignment of the third title.
    dw_align_3 = parm->str_align_3 >= 1 && parm->str_align_3 <= 3 ? parm->str_align_3 : 1;

    // The copy gets its columns first and the rows second, since shared rows need a definition to
    // show them. Later modify calls on dw_2 change only this copy's definition, not the caller's.
    dw_2->create(caller->describe("DataWindow.Syntax"));
    caller->model().shareData(dw_2->model());
    idw_parm = dw_2;
    // The tool shows the list's own rows: nothing typed here may reach them, and the tool goes when they go.
    dw_2->modify("DataWindow.ReadOnly=yes");
    vt::Ref<w_printtool> self(this);
    // The connection has no receiver that would end it together with the tool. The lambda
    // therefore holds a Ref and tests it, as the caller's widget may be destroyed after the tool
    // is already gone.
    QObject::connect(caller->widget(), &QObject::destroyed, [self] {
        if (self) vt::Close(self.get());
    });

    dw_2->modify("destroy quon_pointer_1");
    dw_2->modify("destroy quon_pointer_2");
    const int width = parm->add_getrow_width > 0 ? parm->add_getrow_width : 300;
    // Has to come before the column list is filled. The created quon_getrow is a computed field of
    // the detail band, so the loop below finds it like any other column and the user can switch it
    // off. A width of 0 or less was replaced by 300 above.
    if (of_get_dwstyle(*dw_2) != "Freeform" && parm->add_getrow) of_add_getrow(width);
    wf_create_dw_1();

    const bool freeform = of_get_dwstyle(*dw_2) == "Freeform";
    for (const std::string& name : objectNames(*dw_2)) {
        // Done before the filter on report columns, so a drop-down that is not listed in dw_1
        // still gets its rows.
        if (vt::dw::DataStore* child = dw_2->model().getChild(name))
            if (vt::dw::DataStore* source = caller->model().getChild(name)) source->shareData(*child);
        if (!reportColumn(*dw_2, name)) continue;
        const long row = dw_1->insertRow(0);
        // The widths are kept as they stand now because applyColumnChoice sets a dropped column to
        // width 0 and has no other place to find the old value. A column 457 wide goes to 0 and
        // comes back as 457.
        dw_1->setItem(row, "width_x", vt::Value(dw_2->describe(name + ".width")));
        dw_1->setItem(row, "width_t_x", vt::Value(dw_2->describe(name + "_t.width")));
        dw_2->modify("destroy " + name + "_t_quonsort");
        dw_2->modify("destroy " + name + "_t_zub");  // the header-click sort's arrow
        dw_1->setItem(row, "cdataname", vt::Value(name));
        dw_1->setItem(row, "cdisplayname", vt::Value(dw_2->describe(name + "_t.text")));
        dw_1->setItem(row, "x", vt::Value(num(dw_2->describe(name + ".x"))));
        dw_1->setItem(row, "t_x", vt::Value(num(dw_2->describe(name + "_t.x"))));
        dw_1->setItem(row, "t_y", vt::Value(num(dw_2->describe(name + "_t.y"))));
        // Only the plain answer "1" counts as visible; any other text lists the column as not
        // chosen.
        if (dw_2->describe(name + ".visible") == "1") {
            dw_1->setItem(row, "iselected", vt::Value(1L));
            dw_1->setItem(row, "bz", vt::Value(kChosen));
            if (freeform && freeform_display == "subentry") {
                dw_1->setItem(row, "iselected_t", vt::Value(1L));
                dw_1->setItem(row, "bz1", vt::Value(kChosen));
            }
            const int x = int(num(dw_2->describe(name + ".x")));
            if (x < ii_xmin || ii_xmin == 0) ii_xmin = x;
        } else {
            dw_1->setItem(row, "iselected", vt::Value(0L));
            dw_1->setItem(row, "bz", vt::Value(kNotChosen));
        }
    }
    // This only names the order; the sort call further down carries it out. A free-form report
    // replaces it by title position, top to bottom and then left to right, as it has no single row
    // of columns.
    dw_1->setSort("x desc");
    if (freeform) {
        dw_1->setSort("t_y ,t_x ");
        for (vt::CheckBox* lines : {cbx_2, cbx_3, cbx_4}) {
            // Each of these boxes means "without" its lines, so checking them leaves a free-form
            // preview with no rules and no frame, and disabling them keeps it so.
            lines->setChecked(true);
            lines->setEnabled(false);
        }
        cb_9->setVisible(false);
        if (freeform_display == "subentry")
            for (vt::Control* c : std::initializer_list<vt::Control*>{gb_1, rb_1, rb_2, cb_1, cb_2, cb_3})
                c->setVisible(true);
    }
    dw_1->sort();
    // The caller allows no choice of fields: the report is built at once and the two panes are
    // hidden. This stands after the line switches are set, because buildReport reads them.
    if (parm->unallow_field == 1) {
        for (vt::Control* c : std::initializer_list<vt::Control*>{cb_1, cb_2, cb_3, cb_4})
            c->setEnabled(false);
        dw_3->modify("DataWindow.TitleBar=no");
        cb_4->triggerEvent("clicked");
        dw_3->setVisible(true);
        dw_1->setVisible(false);
        dw_2->setVisible(false);
        rb_1->setEnabled(false);
        rb_2->setEnabled(false);
    }
    triggerEvent("ue_center");
    for (const char* arrow : {"l_arrowLine_1", "l_arrowLine_2", "l_arrowLine_3"})
        dw_2->modify(std::string("destroy ") + arrow);
}

// Preview adds 200 units to the summary band and puts the closing line and the third title there.
// FinePrint uses a footer of 200 instead, writes no third title and draws its horizontal lines
// inside the bands.
void w_printtool::buildReport(Build kind) {
    const bool preview = kind == Build::Preview;
    if (preview) quon_bz1 = 1;
    dw_3->resize(dw_3->width(), height() - 432);
    // Room added at the top of the header for the titles: 240 with both, 128 with one and 16 with
    // none.
    const long mintitle = 240 - (dw_title_1.empty() ? 112 : 0) - (dw_title_2.empty() ? 112 : 0);

    // A banded copy of the report as it stands, showing its rows and its drop-down lists' rows.
    std::string syntax = dw_2->describe("DataWindow.Syntax");
    // Twelve characters are the eleven of "processing=" and one digit, so a grid's "processing=1"
    // becomes "processing=0". Only the first occurrence is changed.
    if (const size_t at = syntax.find("processing="); at != std::string::npos)
        syntax.replace(at, 12, "processing=0");
    // Creating dw_3 anew drops what the last build added. Without that, a second build would move
    // the header objects down twice and double the lines.
    dw_3->create(syntax);
    dw_2->model().shareData(dw_3->model());
    shareChildren(*dw_2, *dw_3);
    dw_3->modify("DataWindow.ReadOnly=yes");

    auto d = [this](const std::string& path) { return dw_3->describe(path); };
    dw_3->modify("DataWindow.Header.Height='" + str(num(d("DataWindow.Header.Height")) + mintitle) + "'");
    // Read before the preview makes the band 200 higher. The frame and the third title below are
    // placed by this first height, so the added space lies under the table.
    const long summary = num(d("DataWindow.summary.Height"));
    if (preview)
        dw_3->modify("datawindow.summary.height='" + str(summary + 200) + "'");
    else
        dw_3->modify("datawindow.footer.height='200'");

    // Header objects move below the titles; every printed column is ruled at its right edge.
    const std::vector<std::string> names = objectNames(*dw_3);
    long maxy = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& obj = names[i];
        const bool last = i + 1 == names.size();
        // A title at y 8 goes to 248 when both report titles are present. The header band was
        // raised by the same mintitle above, so moved objects keep their distance from its lower
        // edge.
        if (d(obj + ".Band") == "header")
            dw_3->modify(obj + ".border='0' " + obj + ".background.color='" + d("DataWindow.Detail.Color") +
                         "' " + obj + ".y='" + str(num(d(obj + ".y")) + mintitle) + "'");
        const std::string type = d(obj + ".type");
        // The width is compared as text, which is enough to tell "0" from a number such as "457".
        // A column that applyColumnChoice collapsed to 0 gets no rule here and does not count
        // towards the table's width.
        if (d(obj + ".band") != "detail" || (type != "column" && type != "compute") ||
            !(d(obj + ".width") > "0"))
            continue;
        const std::string edge = str(num(d(obj + ".x")) + num(d(obj + ".width")));
        // With cbx_3 checked no edge is ruled. With only cbx_4 checked, the final object of the
        // list goes without a rule.
        const bool rule = !cbx_3->checked() && (!cbx_4->checked() || !last);
        if (rule) {
            dw_3->modify(lineCommand("detail", edge, "-2", edge, d("DataWindow.Detail.Height"), 5));
            if (summary > 0) dw_3->modify(lineCommand("summary", edge, "-2", edge, str(summary), 5));
            dw_3->modify(lineCommand("header", edge, str(mintitle), edge, d("datawindow.header.height"), 5));
        }
        // Despite its name this is the rightmost column edge, so the width of the table. A column
        // at 100 with width 400 raises it to 500. It is updated whether or not a rule was drawn,
        // since the titles and frame need it too.
        maxy = std::max(maxy, num(edge));
    }

    const std::string R = str(maxy);
    // The titles and the footer stand on the printed width: over the table where the page holds it, over
    // the page where the table is wider, so that a wide report keeps them on the paper.
    const long shown = std::min(maxy, printedWidth(*dw_3));
    const std::string W = str(shown);
    // A file printed without a name of its own is named after the report.
    if (dw_3->describe("DataWindow.Print.DocumentName").empty()) {
        std::string name;
        // "TODAY" stands for a date and not for a name, so it is skipped. Two real titles are
        // joined by one space, with none in front when the first is missing.
        for (const std::string& t : {dw_title_1, dw_title_2})
            if (!t.empty() && vt::Upper(t) != "TODAY") name += (name.empty() ? "" : " ") + t;
        dw_3->modify("DataWindow.Print.DocumentName=" + vt::dw::tildeQuote(name));
    }
    if (!dw_title_1.empty())
        dw_3->modify("create text(band=header alignment=\"2\" text=" + quoted(dw_title_1) +
                     "border=\"0\" color=\"0\" x=\"0\" y=\"32\" height=\"80\" width=\"" + W +
                     "\"  font.face=\"Arial\" font.height=\"-12\" font.weight=\"700\"  font.family=\"2\" "
                     "font.pitch=\"2\" font.charset=\"0\" font.underline=\"" +
                     str(dw_underline_1) + "\"  background.mode=\"2\" background.color=\"16777215\" )");
    // With both titles present the first covers 32 to 112 and this one 150 to 226, so both end
    // above 240, where the table's header begins.
    if (!dw_title_2.empty()) {
        const std::string tail =
            "border=\"0\" color=\"0\" x=\"0\" y=\"150\" height=\"76\" width=\"" + W + "\"";
        const std::string font =
            "font.face=\"%s\" font.height=\"-9\" font.weight=\"400\"  font.family=\"0\" "
            "font.pitch=\"2\" font.charset=\"134\" font.underline=\"" +
            str(dw_underline_2) + "\"  background.mode=\"2\" background.color=\"16777215\" )";
        auto face = [&font](const char* f) {
            std::string t = font;
            return t.replace(t.find("%s"), 2, f);
        };
        // The keyword is matched in any letter case and becomes a computed field, so the date is
        // worked out by the report itself. Other text is quoted and printed as it is.
        if (vt::Upper(dw_title_2) == "TODAY")
            dw_3->modify("create compute(band=header alignment=\"2\" expression=\"today()\"" + tail +
                         " format=\"yyyy年mm月dd日\"  name=gs_date  " + face("宋体"));
        else
            dw_3->modify("create text(band=header alignment=\"2\" text=" + quoted(dw_title_2) + tail + "  " +
                         face("Arial"));
    }

    // Row lines, the frame and the closing line; each set of switches as its builder asks.
    enum Switch { Always, RowLines, Frame };
    struct Line {
        const char* band;
        std::string x1, y1, x2, y2;
        int pen;
        Switch when;
    };
    const std::string T = str(mintitle), SH = str(summary);
    // The header height is read after it was raised, so HH includes the room for the titles.
    // Header lines run from T to HH, which keeps the frame below the titles.
    const std::string DH = d("DataWindow.Detail.Height"), HH = d("DataWindow.Header.Height");
    std::vector<Line> lines;
    // Horizontal lines at 0 and DH close each row above and below, and the thicker pen of 9 marks
    // the frame. Without a summary band of its own the report is closed by one line at the top of
    // the space added below the rows.
    if (preview) {
        lines = {{"detail", "0", "0", R, "0", 5, RowLines}, {"detail", "0", DH, R, DH, 5, RowLines},
                 {"detail", R, "-2", R, DH, 9, Frame},      {"detail", "0", "0", "0", DH, 9, Frame},
                 {"header", R, T, R, HH, 9, Frame},         {"header", "0", T, "0", HH, 9, Frame},
                 {"header", "-4", T, R, T, 9, Frame}};
        if (summary > 0)
            lines.insert(lines.end(), {{"summary", "-2", "0", R, "0", 0, RowLines},
                                       {"summary", R, "-2", R, SH, 9, Frame},
                                       {"summary", "0", "0", "0", SH, 9, Frame},
                                       {"summary", "-2", SH, R, SH, 9, Frame}});
        else
            lines.push_back({"summary", "-2", "0", R, "0", 9, Frame});
    } else {
        // The lower lines are raised by 5, the width of the row pen, so that they lie inside their
        // band: a header 300 high is ruled at 295.
        const std::string H5 = str(num(HH) - 5), D5 = str(num(DH) - 5), S5 = str(summary - 5);
        lines = {{"header", "0", H5, R, H5, 5, RowLines}, {"detail", "0", D5, R, D5, 5, Always},
                 {"detail", R, "-2", R, DH, 9, Frame},    {"detail", "0", "0", "0", DH, 9, Frame},
                 {"header", R, T, R, HH, 9, Frame},       {"header", "0", T, "0", HH, 9, Frame},
                 {"header", "-4", T, R, T, 9, Frame}};
        if (summary > 0)
            lines.insert(lines.end(), {{"summary", "-2", S5, R, S5, 9, Frame},
                                       {"summary", R, "-2", R, SH, 9, Frame},
                                       {"summary", "0", "0", "0", SH, 9, Frame}});
        else
            lines.push_back({"footer", "-2", "0", R, "0", 9, Frame});
    }
    for (const Line& l : lines) {
        // cbx_2 drops the row lines and cbx_4 the frame, each independent of the other. An Always
        // line passes both tests.
        if (l.when == RowLines && cbx_2->checked()) continue;
        if (l.when == Frame && cbx_4->checked()) continue;
        dw_3->modify(lineCommand(l.band, l.x1, l.y1, l.x2, l.y2, l.pen));
    }

    if (preview && !dw_title_3.empty()) {
        // The third title starts 28 below the original summary height and is 56 high, so it ends
        // at 84 of the 200 units added for it.
        const std::string key = vt::Upper(dw_title_3), FY = str(summary + 28);
        // The object passed in is a command begun with its opening parenthesis, such as
        // "text(band=summary ..."; this adds the position and font and closes it. Computed fields
        // also get a format.
        auto footer = [&](const std::string& object, const std::string& x, const std::string& w) {
            return "create " + object + " border=\"0\" color=\"0\" x=\"" + x + "\" y=\"" + FY +
                   "\" height=\"56\" width=\"" + w + "\"" +
                   (object.starts_with("compute") ? " format=\"[general]\"" : "") +
                   "  font.face=\"宋体\" font.height=\"-9\" font.weight=\"400\"  font.family=\"0\" "
                   "font.pitch=\"2\" "
                   "font.charset=\"134\" font.underline=\"" +
                   str(dw_underline_3) + "\" background.mode=\"2\" background.color=\"16777215\" )";
        };
        auto date = [&](int align) {
            // The date is fixed as plain text when the report is built, unlike the second title,
            // whose "TODAY" is a computed field.
            const std::string today = vt::String(vt::Value(vt::Today()), "yyyy年mm月dd日");
            return footer(
                "text(band=summary alignment=\"" + str(align) + "\" text=\"制表日期：" + today + "\"", "0",
                W);
        };
        auto page = [&](int align, long x, long w) {
            return footer("compute(band=summary alignment=\"" + str(align) +
                              "\" expression=\"'第 ' + page() + ' 页 共 ' + pageCount()+'页'\"",
                          str(x), str(w));
        };
        std::string command;
        if (key == "TODAY") {
            command = date(dw_align_3);
        } else if (key == "PAGE") {
            command = page(dw_align_3, 0, shown);
        } else if (key == "TODAYPAGE") {
            // Two objects are needed here, so the date is sent at once and only the page count is
            // left in command. The page count starts at 670: with 3200 shown it is 2530 wide.
            // dw_align_3 is a member and keeps the value 1 afterwards.
            dw_align_3 = 3;
            dw_3->modify(date(dw_align_3));
            dw_align_3 = 1;
            command = page(dw_align_3, 670, shown - 670);
        } else {
            command = footer(
                "text(band=summary alignment=\"" + str(dw_align_3) + "\" text=" + quoted(dw_title_3), "0", W);
        }
        dw_3->modify(command);
    }
    dw_3->setVisible(true);
    // The report lies over the panes and the split bar between them.
    dw_3->bringToTop();
}

// Carries the marks of dw_1 over to dw_2. A dropped column is collapsed to width 0, which
// buildReport then takes as the sign to leave it out of the ruling. dw_3 is not touched, so an
// open preview shows the change after the next build.
void w_printtool::applyColumnChoice() {
    const std::string style = of_get_dwstyle(*dw_2);
    const bool split = style == "Freeform" && freeform_display == "subentry";
    vt::DataWindow& dw = *dw_2;
    auto collapsed = [&dw](const std::string& object) { return num(dw.describe(object + ".width")) < 1; };
    for (long row = 1; row <= dw_1->rowCount(); ++row) {
        const std::string n = dw_1->getItem(row, "cdataname").toString();
        const std::string width = dw_1->getItem(row, "width_x").toString();
        const std::string widthT = dw_1->getItem(row, "width_t_x").toString();
        const bool chosen = dw_1->getItem(row, "iselected").toInt64() == 1;
        if (split) {
            const bool titleChosen = dw_1->getItem(row, "iselected_t").toInt64() == 1;
            if (chosen) {
                dw.modify(n + ".visible=true");
                // The stored width is put back only when the column is collapsed, so a width
                // changed in dw_2 since opening survives clicks on other rows.
                if (collapsed(n)) dw.modify(n + ".width=" + width);
            } else {
                dw.modify(n + ".visible=false");
                dw.modify(n + ".width=0");
            }
            if (titleChosen) {
                dw.modify(n + "_t.visible=true");
                if (collapsed(n + "_t")) dw.modify(n + "_t.width=" + widthT);
            } else {
                dw.modify(n + "_t.visible=false");
                dw.modify(n + "_t.width=0");
            }
        } else if (chosen) {
            dw.modify(n + "_t.visible=true");
            if (collapsed(n)) {
                dw.modify(n + ".width=" + width);
                // Outside free-form reports the title takes the column's width so that both line
                // up. A free-form title has a width of its own, which replaces it in the next
                // step.
                dw.modify(n + "_t.width=" + width);
                if (style == "Freeform") dw.modify(n + "_t.width=" + widthT);
            }
        } else {
            dw.modify(n + "_t.visible=false");
            dw.modify(n + ".width=0");
            dw.modify(n + "_t.width=0");
        }
    }
}

// Takes 1 to mark every row, 0 to clear and a negative number to invert. It writes the title flags
// only in a free-form report with rb_1 checked, otherwise the value flags.
void w_printtool::markAll(int how) {
    const bool titles = of_get_dwstyle(*dw_2) == "Freeform" && rb_1->checked();
    const char* flag = titles ? "iselected_t" : "iselected";
    const char* mark = titles ? "bz1" : "bz";
    for (long row = 1; row <= dw_1->rowCount(); ++row) {
        // Inverting counts only 1 as chosen: 1 becomes 0, and 0 becomes 1.
        const long chosen = how >= 0 ? how : 1 - (dw_1->getItem(row, flag).toInt64() == 1 ? 1 : 0);
        dw_1->setItem(row, flag, vt::Value(chosen));
        dw_1->setItem(row, mark, vt::Value(chosen == 1 ? kChosen : kNotChosen));
    }
    // Triggered once after the loop, so dw_2 is updated for the whole list in a single pass.
    cb_ok->triggerEvent("clicked");
}

void w_printtool::applyZoom() {
    // Takes the text of em_1 as it stands, so "80" is sent as datawindow.zoom=80%. The scroll bar
    // and field handlers bring the number into range before they call this.
    zoomTarget().modify("datawindow.zoom=" + vt::Trim(em_1->text()) + "%");
}

// Preview and rulers are switched together, so the rulers never stay behind when page mode is
// turned off.
void w_printtool::pageMode(vt::DataWindow& dw, bool on) {
    dw.modify(std::string("datawindow.print.preview=") + (on ? "yes" : "no"));
    dw.modify(std::string("datawindow.print.preview.rulers=") + (on ? "yes" : "no"));
}
