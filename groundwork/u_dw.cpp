/*
 * Builds a grid control out of named event handlers that start one another through triggerEvent.
 * Construction binds the transaction, collects the column names, applies the style and then makes
 * the grid read-only until ue_modify. Saving runs from ue_save through ue_update, which checks
 * required fields before writing and shares vt::sqlca() with any outer unit of work. Row moves,
 * edits, inserts and deletions are passed on to optional linkage services, which uf_setlinkage and
 * uf_setdddwlinkage switch on and off. Clicks pass through rowChangeRefused before they can change
 * the current row.
 */
#include "u_dw.h"

#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "dwcontrol/focus_move.h"
#include "dwcontrol/header_sort.h"
#include "dwexport/docexport.h"
#include "dwexport/saveas.h"
#include "gf_dw_printpreview_popup.h"
#include "platform/private_file.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "window/dialogs.h"
#include "window/keyboard.h"
#include "window/window.h"

namespace {

// Reads a null event result as the caller's fallback: ue_save takes null as failure (-1), while
// the before-delete check reads it as 0, which is not consent.
long resultOf(const vt::Value& v, long fallback = 0) {
    return v.isNull() ? fallback : long(v.toInt64());
}

}  // namespace

u_dw::u_dw() {
    setClassName("u_dw");
    resize(489, 368);
    setTabOrder(1);
    // Created by name, so the class has to be registered by then; uf_setmenu does nothing when
    // this is empty.
    iuo_menuenable = vt::classes().create("u_ncs_menuenattrib");

    // ---- construction ----
    on("constructor", [this](vt::Args&) {
        setTransObject(vt::sqlca());
        // Runs after the transaction is set and before the grid becomes read-only, so its handler
        // finds a connected, still editable control.
        triggerEvent("ue_constructor_after");
        modify("datawindow.readonly=yes");
    });
    on("ue_constructor_after", [this](vt::Args&) {
        // Has to precede uf_setdwshowstyle, which loops over these names and this count.
        ii_cols = iuo_dwsvr.uf_get_objects(*this, is_colnames, "column", "*");
        if (ib_style) uf_setdwshowstyle();
    });

    // ---- data operations ----
    on("ue_insert", [this](vt::Args& a) -> vt::Value {
        // A null or negative row becomes 0, which appends at the end.
        long row = a[0].isNull() ? 0 : long(a.toLong(0));
        if (row < 0) row = 0;
        const long inserted = insertRow(row);
        // The linkage hears of the new row before the scroll and before ue_afterinsert.
        if (inv_linkage) inv_linkage->triggerEvent("ue_insertrow", {inserted});
        scrollToRow(inserted);
        triggerEvent("ue_afterinsert", {inserted});
        return 1;
    });
    on("ue_afterinsert", [this](vt::Args&) -> vt::Value {
        setFocus();
        return 0;
    });
    // Consents by default; ue_delete goes on only when the answer is exactly 1.
    on("ue_deletebefore", [](vt::Args&) -> vt::Value { return 1; });
    on("ue_delete", [this](vt::Args& a) -> vt::Value {
        const long row = long(a.toLong(0));
        if (resultOf(triggerEvent("ue_deletebefore", {row})) != 1) return -1;
        const int deleted = deleteRow(row);
        // The linkage is told only of a deletion that succeeded.
        if (deleted == 1 && inv_linkage) inv_linkage->triggerEvent("ue_deleterow", {0});
        if (getRow() > 0) {
            // Raised by hand because the next record can slide into the same row number; the
            // linkage, row count display and selection would otherwise still reflect the deleted
            // one.
            triggerEvent("rowfocuschanged", {getRow()});
            setFocus();
        }
        return 1;
    });
    on("ue_retrieve", [this](vt::Args&) -> vt::Value {
        // Within a linkage only the root retrieves by itself; for any other member this ends with
        // 0 and no database access.
        if (inv_linkage && !(inv_linkage->callFunction("uf_isroot").toBool())) return 0;
        return retrieve();
    });
    on("ue_update_before", [this](vt::Args&) -> vt::Value {
        int column = 0;
        std::string name;
        // Scans from row 1, so the first gap in the whole grid is reported, not just one in the
        // current row.
        const long row = findRequired(1, column, name);
        if (row <= 0) return 1;
        const std::string label = iuo_dwsvr.uf_get_headerlabel(*this, name);
        // Told once the unit of work has let go: inside a save that wrote other controls first, after
        // its rollback.
        vt::sqlca().afterUnitOfWork([text = "第" + std::to_string(row) + "条记录的" + label +
                                            "不允许为空！"] { vt::MessageBox("错误", text); });
        // The cursor moves to the empty cell at once, even when the message has to wait for the
        // unit of work to end.
        scrollToRow(row);
        setColumn(column);
        setFocus();
        return -1;
    });
    on("ue_update", [this](vt::Args& a) -> vt::Value {
        if (resultOf(triggerEvent("ue_update_before")) == -1) return -1;
        // a[0] is handed to update as its first flag and a[1] asks for the change flags to be
        // reset; a null in either refuses the save.
        if (a[0].isNull() || a[1].isNull()) return -1;
        vt::Transaction& t = vt::sqlca();
        // Inside an outer transaction the write is that transaction's: it commits or rolls back, and the
        // unit of work gives the flags back when it does not commit. Alone, the flags are reset only after
        // the commit succeeded.
        const bool outer = t.openTransactions() > 0;
        // Called with (true, true), this is update(true, false) when the control saves alone,
        // which keeps the rows marked as changed should the commit fail, and update(true, true)
        // inside an outer transaction.
        if (update(a[0].toBool(), outer && a[1].toBool()) != -1) {
            if (outer) return 1;
            if (t.commit() == 0) {
                if (a[1].toBool()) model().resetUpdate();
                return 1;
            }
        } else if (!outer) {
            t.rollback();
        }
        // Told once the unit of work has let go of its writes: at once where it was this control's own
        // (rolled back above), after the outer action's rollback inside one.
        if (ib_messagebox) t.afterUnitOfWork([] { vt::MessageBox("错误", "数据库保存错误！"); });
        return -1;
    });
    on("ue_save", [this](vt::Args&) -> vt::Value {
        const long r = resultOf(triggerEvent("ue_update", {true, true}), -1);
        if (r < 0) return r;
        // Skipped while a transaction is still open, since its outcome is not yet known and the
        // changes may have to be written again.
        if (vt::sqlca().openTransactions() == 0) model().resetUpdate();
        return 0;
    });
    on("ue_closequery", [this](vt::Args&) -> vt::Value {
        // Deleted rows are counted too, as they are pending work that the remaining rows do not
        // show; -1 reports unsaved changes.
        return model().deletedCount() > 0 || model().modifiedCount() > 0 ? -1 : 1;
    });
    on("ue_modify", [this](vt::Args&) { modify("datawindow.readonly=no"); });

    // ---- current row, values and errors ----
    on("rowfocuschanged", [this](vt::Args& a) {
        if (inv_linkage) inv_linkage->triggerEvent("ue_rowfocuschanged", {a.toLong(0)});
        if (inv_dddwlinkage) inv_dddwlinkage->triggerEvent("ue_rowfocuschanged", {a.toLong(0)});
        triggerEvent("ue_microhelp");
        // Clears every row before selecting the current one, so a row change leaves exactly one
        // row highlighted whatever the selection style.
        selectRow(0, false);
        selectRow(getRow(), true);
    });
    on("ue_rowchanged", [this](vt::Args&) {
        // Brings the linkage up to date with the current row without touching the selection or the
        // row count display.
        if (inv_linkage) inv_linkage->triggerEvent("ue_rowfocuschanged", {getRow()});
    });
    on("ue_microhelp", [this](vt::Args&) {
        if (iuo_microhelp) iuo_microhelp->callFunction("uf_setrowcount", {rowCount(), getRow()});
    });
    on("retrieveend", [this](vt::Args&) { triggerEvent("ue_microhelp"); });
    on("getfocus", [this](vt::Args&) { triggerEvent("ue_microhelp"); });
    on("itemchanged", [this](vt::Args& a) {
        if (inv_dddwlinkage) inv_dddwlinkage->triggerEvent("ue_itemchanged", {a[0], a.object(1), a[2]});
    });
    on("itemerror", [this](vt::Args& a) -> vt::Value {
        auto* dwo = dynamic_cast<vt::DataWindowObject*>(a.object(1));
        // Errors raised by anything but a column get no message from here.
        if (!dwo || dwo->type() != "column") return 0;
        const std::string label = iuo_dwsvr.uf_get_headerlabel(*this, dwo->name());
        const bool empty = a[2].isNull() || a.text(2).empty();
        // Goes through an event of its own, so the wording is built here and the display can be
        // handled apart from it.
        triggerEvent("ue_itemerrormsg", {"数据项：" + label + (empty ? " 不能为空！" : " 输入错误!")});
        return 1;
    });
    on("ue_itemerrormsg", [](vt::Args& a) { vt::MessageBox("错误", a.text(0)); });
    // ---- mouse and keys ----
    bindEvent("ue_keydown", vt::EventId::KeyDown);
    bindEvent("ue_keyenter", vt::EventId::ProcessEnter);
    bindEvent("ue_lbuttondown", vt::EventId::LButtonDown);
    bindEvent("ue_lbuttonup", vt::EventId::LButtonUp);
    bindEvent("ue_mousemove", vt::EventId::MouseMove);

    on("clicked", [this](vt::Args& a) -> vt::Value {
        const long row = long(a.toLong(2));
        // A click outside the rows, such as on a header, ends here and leaves the selection alone.
        if (row <= 0) return 0;
        // Checked before the scroll, because scrolling to the row would already change the current
        // one.
        if (rowChangeRefused(row)) return 1;
        scrollToRow(row);
        selectByStyle(row);
        return 0;
    });
    on("doubleclicked", [this](vt::Args& a) -> vt::Value {
        const long row = long(a.toLong(2));
        auto* dwo = dynamic_cast<vt::DataWindowObject*>(a.object(3));
        // Covers header double-clicks too: their row is 0, which differs from the current row, so
        // sorting is also refused while the row is locked.
        if (rowChangeRefused(row)) return 1;
        if (dwo && dwo->type() == "text") {
            // Sorts by the column behind the header text (X_t): the other way round when the grid is
            // sorted by it ascending, else ascending; one key replaces the whole sort.
            const std::string name = dwo->name();
            const std::string column = name.size() > 2 ? name.substr(0, name.size() - 2) : std::string();
            // A column that is not part of the present sort starts from a default key.
            const vt::SortKey last =
                vt::sortKeyOf(describe("DataWindow.Table.Sort"), column).value_or(vt::SortKey{});
            vt::applySort(*this, vt::sortCriterion(last.clicked(column)));
        }
        // Double-clicks on headers stop here, after any sorting; code selection needs a real row.
        if (row <= 0) return {};
        scrollToRow(row);
        if (ib_selectcode) iuo_dwsvr.uf_selectcode(*this, dwo, row);
        return {};
    });
    on("rbuttonup", [](vt::Args&) -> vt::Value { return {}; });
    on("scrollvertical",
       [this](vt::Args&) -> vt::Value { return ib_keystatus ? vt::Value(1) : vt::Value(); });
    on("ue_keydown", [this](vt::Args& a) -> vt::Value {
        // Without the lock all keys keep their normal behaviour.
        if (!ib_keystatus) return {};
        switch (long(a.toLong(0))) {
            case vt::KeyPageDown:
            case vt::KeyPageUp:
            case vt::KeyUpArrow:
            case vt::KeyDownArrow:
                return 1;
            case vt::KeyTab:
                // Tab is stopped only on the last column, where it would leave the row; elsewhere
                // it moves within the row. uf_getlastcolumnname returns lower case, hence the
                // Lower.
                if (vt::Lower(getColumnName()) == uf_getlastcolumnname()) return 1;
                return {};
            default:
                return {};
        }
    });
    // Enter moves like Tab: the next column, past the last one the next row, past the last row the next
    // control.
    on("ue_keyenter", [this](vt::Args&) -> vt::Value {
        vt::moveFocusOn(*this);
        return 1;
    });
    on("ue_lbuttondown", [this](vt::Args&) -> vt::Value {
        if (ib_drag) ib_lbtdown = true;
        return {};
    });
    on("ue_lbuttonup", [this](vt::Args&) -> vt::Value {
        ib_lbtdown = false;
        return {};
    });
    on("ue_mousemove", [this](vt::Args&) -> vt::Value {
        // Dragging starts with the first move after a press, so a plain click does not begin one;
        // ib_lbtdown is set only while ib_drag is on.
        if (ib_lbtdown) drag(vt::DragMode::Begin);
        return {};
    });

    // ---- paging, filter and search ----
    on("ue_nextpage", [this](vt::Args&) { paged([this] { scrollNextPage(); }); });
    on("ue_priorpage", [this](vt::Args&) { paged([this] { scrollPriorPage(); }); });
    on("ue_firstpage", [this](vt::Args&) {
        paged([this] {
            // Each call scrolls one page back and returns the new top row; reaching row 1, or a
            // result of 0 or less, ends the loop.
            while (scrollPriorPage() > 1) {
            }
        });
    });
    on("ue_lastpage", [this](vt::Args&) {
        paged([this] {
            long top = 0, previous = 0;
            do {
                previous = top;
                top = scrollNextPage();
            } while (top >= 1 && top != previous);
        });
    });
    on("ue_filter", [this](vt::Args&) { vt::OpenWithParm("w_filter", static_cast<vt::Object*>(this)); });
    on("ue_search", [this](vt::Args&) { vt::OpenWithParm("w_lookup", static_cast<vt::Object*>(this)); });
    on("ue_find", [](vt::Args&) -> vt::Value { return 0; });
    on("ue_replace", [](vt::Args&) -> vt::Value { return 0; });

    // ---- output ----
    on("ue_print", [this](vt::Args&) { print(); });
    // Print preview and set-up under both spellings: the pop-up menu's and the control's own.
    for (const char* name : {"ue_printpreview", "ue_print_preview"})
        on(name, [this](vt::Args&) { gf_dw_printpreview_popup(this); });
    for (const char* name : {"ue_printsetup", "ue_print_setup"})
        on(name, [](vt::Args&) { vt::PrintSetup(); });
    on("ue_saveas", [this](vt::Args&) { vt::dw::saveAsAsk(model()); });
    on("ue_import", [this](vt::Args&) -> vt::Value { return importFile(""); });
    on("ue_saveashtml", [this](vt::Args&) { saveAsHtml(); });

    on("dberror", [this](vt::Args& a) -> vt::Value {
        // Hands the error text to the shared service together with the transaction the control was
        // bound to at construction.
        iuo_dwsvr.uf_db_error(vt::sqlca(), a.text(1));
        return 1;
    });
}

u_dw::~u_dw() = default;

// Returns 1 when the service was created or removed, 0 when it already was in the wanted state,
// and -1 for no value or a failed creation. The control owns the service, which receives a pointer
// back to the control through uf_setrequestor.
int u_dw::setService(std::unique_ptr<vt::Object>& service, const char* className, std::optional<bool> on) {
    if (!on) return -1;
    if (*on) {
        if (service) return 0;
        service = vt::classes().create(className);
        if (!service) return -1;
        service->callFunction("uf_setrequestor", {static_cast<vt::Object*>(this)});
        return 1;
    }
    if (!service) return 0;
    service.reset();
    return 1;
}

int u_dw::uf_setlinkage(std::optional<bool> ab_switch) {
    return setService(inv_linkage, "u_ncs_dwsrv_linkage", ab_switch);
}

int u_dw::uf_setdddwlinkage(std::optional<bool> ab_switch) {
    return setService(inv_dddwlinkage, "u_ncs_dddwlinkage", ab_switch);
}

void u_dw::uf_setmenu(std::string_view as_menuitem, bool ab_switch) {
    if (iuo_menuenable)
        iuo_menuenable->callFunction("uf_setmenuenabled", {std::string(as_menuitem), ab_switch});
}

void u_dw::uf_setdwshowstyle() {
    // Without a data object there are no columns to style.
    if (dataObject().empty()) return;
    setRedraw(false);
    for (int i = 0; i < ii_cols && i < int(is_colnames.size()); ++i) {
        const std::string& col = is_colnames[size_t(i)];
        std::string text;
        if (describe(col + ".visible") != "0") {
            // The ~t parts a plain value from the expression after it. Even rows evaluate to
            // RGB(206,227,237), odd ones to 15793151, the two colours gf_column_select also uses.
            text += col + ".background.mode=0 " + col +
                    ".background.color=\"536870912~tif(Mod (getRow(),2) =0,RGB(206,227,237),15793151) \" ";
            // Only columns in the tab order get the expression that turns the text of a modified
            // row dark red.
            if (describe(col + ".tabsequence") != "0")
                text += col + ".color=\"0~t if( isRowModified(), rgb(192,0,0),rgb(0,0,0)) \"";
        }
        modify(text);
    }
    setRedraw(true);
}

// The rows as an HTML page in a file the user names, opened in the desktop's browser.
void u_dw::saveAsHtml() {
    if (dataObject().empty()) return;
    const std::string table = describe("DataWindow.Data.HTMLTable");
    // A result of one character or none is taken as no table, and the user is not asked for a file
    // name.
    if (table.size() <= 1) {
        vt::MessageBox("错误", "不能生成 HTML table.", vt::MsgIcon::Exclamation);
        return;
    }
    const std::string body =
        "<H1>Vantorel HTML Table Generated From DataWindow:  " + dataObject() + "</H1><P>" + table;
    vt::FileRequest request;
    request.title = "Select File";
    request.extension = "htm";
    request.filter = "HTML Files (*.htm),*.html,*.htm";
    if (vt::GetFileSaveName(request) != 1) return;
    {
        std::ofstream out;
        // When the file cannot be prepared the stream is never opened, so both failures end in the
        // same message below.
        if (vt::preparePrivateFile(request.path)) out.open(request.path, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) {
            vt::MessageBox("FileOpen Error", "Could not open file: " + request.path + " (-1)");
            return;
        }
        out << "<html><meta charset=\"utf-8\">" << body << "</html>";
    }
    // Stands outside the block above so that the stream is closed and its text flushed before the
    // browser reads the file.
    if (!vt::dw::openWithDesktop(request.path))
        vt::MessageBox("Error", "Error running browser.", vt::MsgIcon::Exclamation);
}

int u_dw::uf_getparentwindow(vt::Window*& aw_parent) const {
    // Climbs from the immediate parent and stops at the nearest window, so a control nested in
    // user objects still finds its own; with none, the caller's pointer is set to null.
    for (vt::Object* p = parentObject(); p; p = p->parentObject()) {
        if (auto* w = dynamic_cast<vt::Window*>(p)) {
            aw_parent = w;
            return 1;
        }
    }
    aw_parent = nullptr;
    return -1;
}

int u_dw::uf_setrowselectstyle(std::string_view as_select) {
    // The match is exact and case-sensitive; an unknown name returns -1 and keeps the present
    // style.
    for (const char* style : {"none", "multi", "radio", "single"}) {
        if (as_select == style) {
            is_selectstyle = style;
            return 1;
        }
    }
    return -1;
}

// Selects rows after a click on `row` by the selection style; Shift is tested before Control.
void u_dw::selectByStyle(long row) {
    const bool shift = vt::KeyDown(vt::KeyShift), control = vt::KeyDown(vt::KeyControl);
    if (is_selectstyle == "single") {
        const bool was = isSelected(row);
        // Clicking an unselected row replaces the selection, while clicking a selected one only
        // deselects that row.
        if (!was) selectRow(0, false);
        selectRow(row, !was);
    } else if (is_selectstyle == "radio") {
        selectRow(0, false);
        selectRow(row, true);
    } else if (is_selectstyle == "multi") {
        if (shift) {
            // Leaves il_lastclickedrow alone, so repeated Shift clicks all extend from the same
            // anchor; the other two branches move it.
            uf_shift_highlight(row);
        } else if (control) {
            il_lastclickedrow = row;
            selectRow(row, !isSelected(row));
        } else {
            il_lastclickedrow = row;
            selectRow(0, false);
            selectRow(row, true);
        }
    }
}

int u_dw::uf_shift_highlight(long al_aclickedrow) {
    setRedraw(false);
    // Control held along with Shift adds the range to the existing selection instead of replacing
    // it.
    if (!vt::KeyDown(vt::KeyControl)) selectRow(0, false);
    if (il_lastclickedrow == 0) {
        selectRow(al_aclickedrow, true);
    } else {
        const long step = il_lastclickedrow <= al_aclickedrow ? 1 : -1;
        // The end is tested after selecting, so both ends are included: anchor 7 and a click on
        // row 4 select 7, 6, 5 and 4.
        for (long r = il_lastclickedrow;; r += step) {
            selectRow(r, true);
            if (r == al_aclickedrow) break;
        }
    }
    setRedraw(true);
    return 1;
}

std::string u_dw::uf_getlastcolumnname() {
    const long count = std::atol(describe("datawindow.column.count").c_str());
    int max = 0;
    std::string last;
    for (long n = 1; n <= count; ++n) {
        const int tab = std::atoi(describe("#" + std::to_string(n) + ".tabsequence").c_str());
        // Tab values of 0, or text that atoi reads as 0, and values from 30000 up are passed over.
        // On a tie the lower column number wins; with no match the name stays empty.
        if (tab > 0 && tab < 30000 && tab > max) {
            max = tab;
            last = vt::Lower(describe("#" + std::to_string(n) + ".name"));
        }
    }
    return last;
}

void u_dw::paged(const std::function<void()>& scroll) {
    setRedraw(false);
    scroll();
    setRedraw(true);
}

// The key-scroll lock, and a linkage whose details follow by retrieving or scrolling while changes are
// pending, keep the current row: a click or double-click on another row is refused.
bool u_dw::rowChangeRefused(long row) {
    if (ib_keystatus && row != getRow()) return true;
    if (!inv_linkage || row == getRow()) return false;
    const vt::Value style = inv_linkage->callFunction("uf_getusecollinks");
    const vt::Value pending = inv_linkage->callFunction("uf_getupdatespending");
    // Null from either query counts as no objection, so the row change goes ahead.
    return !style.isNull() && style.toInt64() != 1 && !pending.isNull() && pending.toInt64() != 0;
}

// Returns the first row from `row` on that lacks a required value and fills `column` and `name`; 0
// means none was found and leaves both as they were.
long u_dw::findRequired(long row, int& column, std::string& name) const {
    const int columns = std::atoi(describe("DataWindow.Column.Count").c_str());
    // The switch belongs to the column's edit style: edit.required, ddlb.required, dddw.required, ...
    std::vector<std::pair<int, std::string>> required;
    for (int c = 1; c <= columns; ++c) {
        const std::string col = describe("#" + std::to_string(c) + ".name");
        const std::string style = describe(col + ".edit.style");
        // A column city whose edit style is dddw is asked for city.dddw.required. Collecting the
        // columns once spares these lookups for every row.
        if (vt::Lower(describe(col + "." + style + ".required")) == "yes") required.emplace_back(c, col);
    }
    for (long r = row; !required.empty() && r <= rowCount(); ++r) {
        for (const auto& [c, col] : required) {
            const vt::Value v = getItem(r, c);
            // A numeric zero counts as filled in; only null and the empty string are gaps. Within
            // a row the lowest column number is reported first.
            if (v.isNull() || (v.type() == vt::Type::String && v.toString().empty())) {
                column = c;
                name = col;
                return r;
            }
        }
    }
    return 0;
}
