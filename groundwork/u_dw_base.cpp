/*
 * Implements a data-window control's behaviour as named event handlers wired up in the
 * constructor, plus helpers that read and change the control through describe and modify strings.
 * An edit runs from itemchanged through the two checking hooks to the write and then the two
 * postmodify hooks. Pointer moves record the row and object that a later button press passes on as
 * mousedown. Flags on the object join the handlers: itemchanged_is_runing blocks a nested accept,
 * setrow_is_runing blocks a nested row move, and rowfocuschanged_has_run tells retrieval and
 * sorting whether they still have to raise rowfocuschanged themselves.
 */
#include "u_dw_base.h"

#include <QTimer>

#include <cctype>

#include "datawindow/definition.h"
#include "dwcontrol/focus_move.h"
#include "dwcontrol/header_sort.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "u_engine.h"
#include "u_ncs_dwserver.h"
#include "window/dialogs.h"
#include "window/graphics.h"
#include "window/window.h"

namespace {

// Strips spaces only; tabs and line breaks stay, and text made up of spaces becomes empty.
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

// Reads the leading whole number of a describe answer. Text that does not start with a digit or
// sign, such as "!" or "?", gives 0, while "12abc" gives 12, so callers cannot tell a real 0 from
// no answer.
long integer(const std::string& s) {
    const std::string t = trim(s);
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '+'))
        return 0;
    return std::strtol(t.c_str(), nullptr, 10);
}

bool noAnswer(const std::string& s) {
    return s.empty() || s == "!" || s == "?";
}

// Whole identifiers outside string literals are replaced; the search goes on after the inserted name.
std::string replaceTable(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    // Bytes with the high bit set count as name characters, so a name in multi-byte text is
    // compared whole and never split.
    auto word = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '$' || (c & 0x80);
    };
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const size_t close = text.find(c, i + 1);
            // An unclosed quote copies the rest of the text unchanged, which also guarantees that
            // the loop ends.
            const size_t end = close == std::string::npos ? text.size() : close + 1;
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        if (word(c)) {
            size_t j = i;
            while (j < text.size() && word(text[j])) ++j;
            // The comparison is exact and covers the whole word: with T1 replaced by T2, "T1.ID,
            // T10.X" becomes "T2.ID, T10.X". Callers must bring both sides to the same case first.
            const std::string w = text.substr(i, j - i);
            out += w == from ? to : w;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace

// Hands out a reference to one static string, so an assignment through it changes the folder for
// every control. File names are appended directly, so the value must keep its trailing separator.
std::string& u_dw_base::sortBitmapFolder() {
    // The two sort pictures are drawn for the program and ship in its own picture folder.
    static std::string folder = "bmp\\";
    return folder;
}

u_dw_base::u_dw_base() {
    setClassName("u_dw_base");
    resize(466, 372);
    setTabOrder(10);
    setScrollBars(false, false);

    // Ties the control's input messages to event names; the handlers registered below under those
    // names then receive them.
    bindEvent("dwnkey", vt::EventId::KeyDown);
    bindEvent("sysmousedown", vt::EventId::LButtonDown);
    bindEvent("ue_pointer_move", vt::EventId::MouseMove);
    bindEvent("ue_pointer_up", vt::EventId::LButtonUp);

    on("constructor", [this](vt::Args&) { base_init(); });
    // Cleared before rows arrive, so that retrieveend can tell whether rowfocuschanged was raised
    // during the retrieval.
    on("retrievestart", [this](vt::Args&) { rowfocuschanged_has_run = false; });
    on("retrieveend", [this](vt::Args& a) {
        const long rowcount = long(a.toLong(0));
        if (!rowfocuschanged_has_run) {
            if (rowcount > 0) {
                // setrow returns early when row 1 is already current and then raises nothing, so
                // the event is triggered explicitly after it.
                setrow(1);
                triggerEvent("rowfocuschanged", {1});
            }
        } else if (rowcount >= 1 && getRow() <= 0) {
            setrow(1);
        }
    });

    // ---- keys ----
    on("dwnkey", [this](vt::Args& a) -> vt::Value {
        const long key = long(a.toLong(0));
        if (key == vt::KeyEnter || key == 40) {
            // In a multi-line column Enter and the Down arrow stay with the editor, which needs
            // them for line breaks and for moving between lines.
            if (multiLine(getColumnName())) return {};
            // Moves on as a typed Tab would, once the key has been swallowed.
            vt::Ref<vt::DataWindow> self(this);
            // The zero delay puts the move after the current key message. The reference is tested
            // when the timer fires, because the control may have been destroyed by then.
            QTimer::singleShot(0, [self] {
                if (self) vt::moveFocusOn(*self.get());
            });
            return 1;
        }
        if (key == 38) {
            const std::string name = getColumnName();
            if (multiLine(name)) return {};
            std::vector<u_ncs_dwobjectattrib> info;
            u_ncs_dwserver().uf_getcolumninfo(*this, info);
            const long tabsequence = integer(describe(name + ".tabsequence"));
            // Looks for the column whose tab sequence is exactly 10 lower: from 30 it goes to the
            // column with 20. Where the numbering has another step nothing matches and the column
            // stays.
            for (const auto& col : info) {
                if (integer(describe(col.is_column + ".tabsequence")) + 10 == tabsequence) {
                    setColumn(col.is_column);
                    break;
                }
            }
        }
        return {};
    });

    // ---- item changes ----
    on("itemchanged", [this](vt::Args& a) -> vt::Value {
        const long row = long(a.toLong(0));
        auto* dwo = static_cast<vt::DataWindowObject*>(a.object(1));
        const std::string data = a.text(2);
        // Set before the message box and the hooks run: either can take the focus away, and
        // losefocus then calls accepttext, which must not start a second accept of the same edit.
        itemchanged_is_runing = true;
        // The prefix test covers date as well as datetime columns. The text is parsed for every
        // column, but the result counts only for these.
        const bool dateColumn = dwo && vt::Lower(dwo->property("coltype")).rfind("date", 0) == 0;
        vt::DateTime typed;
        const int read = base_constitute_datetime(data, typed);
        if (dateColumn && read < 0) {
            vt::MessageBox("注意", "非法的日期输入！", vt::MsgIcon::Information, vt::MsgButtons::OK);
            retcode = 2;
        } else {
            // itemchanged_user runs only when itemchanged_system answered 0, and a null answer
            // counts as 0. Any other code ends up in retcode, skips the write and is returned to
            // the control.
            const vt::Value sys = triggerEvent("itemchanged_system", {row, dwo, data});
            retcode = sys.isNull() ? 0 : int(sys.toInt64());
            if (retcode == 0) {
                const vt::Value user = triggerEvent("itemchanged_user", {row, dwo, data});
                retcode = user.isNull() ? 0 : int(user.toInt64());
            }
        }
        itemchanged_is_runing = false;
        if (retcode == 0) {
            // The value is written before the postmodify hooks, so they can read the new value
            // from the row. The running flag is already down, so accepttext works again inside
            // them.
            writeChangingItem();
            triggerEvent("postmodify_system", {row, dwo, data});
            triggerEvent("postmodify_user", {row, dwo, data});
        }
        return retcode;
    });
    on("itemchanged_system", [](vt::Args&) -> vt::Value { return 0; });
    on("itemchanged_user", [](vt::Args&) -> vt::Value { return 0; });
    on("itemerror", [](vt::Args&) -> vt::Value { return 1; });
    on("getfocus", [this](vt::Args&) {
        have_focus = true;
        base_set_help_button(true);
    });
    on("losefocus", [this](vt::Args&) {
        have_focus = false;
        // Takes over a pending edit when the focus leaves; inside a running itemchanged this call
        // does nothing.
        accepttext();
        base_set_help_button(false);
    });
    on("itemfocuschanged", [this](vt::Args&) { base_set_help_button(true); });
    on("rowfocuschanged", [this](vt::Args& a) {
        const long current = long(a.toLong(0));
        rowfocuschanged_has_run = true;
        base_set_help_button(current > 0);
        if (can_be_selected && current > 0 && rowCount() > 0) {
            // Row 0 stands for all rows, so clearing it first leaves the current row as the only
            // selected one.
            selectRow(0, false);
            selectRow(current, true);
        }
    });

    // ---- pointer ----
    // The control's pointer messages, raised again with the row and the object under the pointer.
    for (auto [bound, event] :
         {std::pair{"ue_pointer_move", "mousemove"}, std::pair{"ue_pointer_up", "mouseup"}}) {
        // Captures event by value, since the handler outlives the loop. objectAt wants pixels
        // while the message carries units, so only the lookup converts; the raised event passes
        // the original coordinates on. Where there is no object, "datawindow" stands in as the
        // name.
        on(bound, [this, event](vt::Args& a) -> vt::Value {
            long row = 0;
            std::string name = objectAt(
                QPoint(vt::unitsToPixelsX(int(a.toLong(1))), vt::unitsToPixelsY(int(a.toLong(2)))), &row);
            // The answer names the row after a tab, as the pointer's object does; the object is the name.
            if (const size_t tab = name.find('\t'); tab != std::string::npos) name.resize(tab);
            return triggerEvent(
                event, {a.toLong(1), a.toLong(2), row, dwObject(name.empty() ? "datawindow" : name)});
        });
    }
    on("mousemove", [this](vt::Args& a) {
        // Kept for sysmousedown, which has no row or object of its own and relies on the last
        // move.
        row_at_pointer = long(a.toLong(2));
        obj_at_pointer = static_cast<vt::DataWindowObject*>(a.object(3));
        // The border is changed back only when it differs, so that moving the pointer does not
        // send a modify each time. Without a created button nothing is asked.
        if (dwoName(obj_at_pointer) != "help_button" && button_created &&
            integer(describe("help_button.border")) != 6)
            modify("help_button.border='6'");
    });
    on("sysmousedown", [this](vt::Args& a) {
        il_ypos = long(a.toLong(2));
        il_xpos = long(a.toLong(1));
        // Until a pointer move has recorded an object, a press raises no mousedown.
        if (!obj_at_pointer) return;
        long x = il_xpos, y = il_ypos;
        // il_xpos and il_ypos keep the coordinates as received; only the values passed to
        // mousedown are converted to pixels, and only when the data window's unit is not 0.
        if (units() != 0) {
            x = vt::unitsToPixelsX(int(x));
            y = vt::unitsToPixelsY(int(y));
        }
        triggerEvent("mousedown", {x, y, row_at_pointer, obj_at_pointer});
    });
    on("mousedown", [this](vt::Args& a) {
        if (dwoName(static_cast<vt::DataWindowObject*>(a.object(3))) == "help_button")
            modify("help_button.border='2'");
    });
    on("doubleclicked", [this](vt::Args& a) { headerSort(static_cast<vt::DataWindowObject*>(a.object(3))); });
    on("scrollvertical", [this](vt::Args&) { base_set_help_button(true); });
    on("scrollhorizontal", [this](vt::Args&) { base_set_help_button(true); });
}

std::string u_dw_base::dwoName(vt::DataWindowObject* dwo) {
    return dwo ? vt::Lower(trim(dwo->name())) : "";
}

int u_dw_base::units() {
    return int(integer(describe("DataWindow.Units")));
}

// ---------------------------------------------------------------------------------------------------------
// Data source, SQL and totals

void u_dw_base::base_init() {
    // Runs from the constructor event and again through dwinit. The pointer record, the border
    // settings and the edit type are left as they are.
    itemchanged_is_runing = false;
    setrow_is_runing = false;
    rowfocuschanged_has_run = false;
    button_created = false;
    have_focus = false;
    sort_by_doubleclick = false;
    can_be_selected = false;
    retcode = 0;
}

// Takes the SELECT of base_dw, swaps the table name and installs the result in this control,
// together with the update table. Names and SELECT are upper-cased first because replaceTable
// compares exactly. A blank SELECT leaves this control unchanged.
void u_dw_base::change_datasource(std::string table_name, vt::DataWindow& base_dw, std::string base_table) {
    table_name = vt::Upper(table_name);
    base_table = vt::Upper(base_table);
    base_dw.setTransObject(vt::sqlca());
    const std::string select = vt::Upper(base_dw.describe("datawindow.table.select"));
    if (trim(select).empty()) return;
    const std::string text = replaceTable(select, base_table, table_name);
    modify("datawindow.table.select=\"" + text + "\"");
    modify("datawindow.table.UpdateTable='" + table_name + "'");
}

// Works like the overload above, but on this control's own SELECT, so a second swap must name the
// table set by the first.
void u_dw_base::change_datasource(std::string table_name, std::string base_table) {
    table_name = vt::Upper(table_name);
    base_table = vt::Upper(base_table);
    setTransObject(vt::sqlca());
    const std::string select = vt::Upper(describe("datawindow.table.select"));
    if (trim(select).empty()) return;
    const std::string text = replaceTable(select, base_table, table_name);
    modify("datawindow.table.select=\"" + text + "\" datawindow.table.UpdateTable='" + table_name + "'");
}

std::string u_dw_base::get_datasource() {
    setTransObject(vt::sqlca());
    const std::string select = trim(describe("datawindow.table.select"));
    // An answer of one or two characters, such as "!" or "?", cannot be a SELECT and is reported
    // as empty.
    return select.size() <= 2 ? std::string() : select;
}

std::string u_dw_base::get_original_datasource() {
    u_engine engine;
    // Loads the data object afresh into a separate buffer, so a SELECT changed on this control
    // does not show in the answer.
    engine.dt_buf->setDataObject(dataObject());
    engine.dt_buf->setTransObject(vt::sqlca());
    const std::string select = trim(engine.dt_buf->describe("datawindow.table.select"));
    return select.size() <= 2 ? std::string() : select;
}

int u_dw_base::set_datasource(std::string_view datasource) {
    // modify answers with empty text on success and an error text otherwise. tildeQuote escapes
    // the statement so that quotes inside it do not end the property value.
    return trim(modify("DATAWINDOW.TABLE.SELECT=" + vt::dw::tildeQuote(datasource, '"'))).empty() ? 1 : -1;
}

std::string u_dw_base::split_sql(std::string_view sql_source, std::string_view key_word,
                                 std::string_view part) {
    return u_engine().split_sql(sql_source, key_word, part);
}

void u_dw_base::retrieve_child() {
    const long count = integer(describe("DataWindow.Column.Count"));
    for (long n = 1; n <= count; ++n) {
        const std::string name = describe("#" + std::to_string(n) + ".name");
        // Columns without a child give null and are skipped. The children are retrieved without
        // arguments.
        if (vt::dw::DataStore* child = model().getChild(name)) {
            child->setTransObject(vt::sqlca());
            child->retrieve();
        }
    }
}

vt::Decimal u_dw_base::sum_col(std::string_view colname) {
    vt::Decimal total;
    for (long row = 1; row <= rowCount(); ++row) {
        const vt::Value v = model().getItemDecimal(row, colname);
        // Null cells are left out of the total, and with no rows it stays at its starting value.
        if (!v.isNull()) total = total + v.toDecimal();
    }
    return total;
}

vt::Decimal u_dw_base::sum_col(std::string_view colname, std::string_view format) {
    vt::Decimal total;
    for (long row = 1; row <= rowCount(); ++row) {
        // format is a search expression, not a display format. Searching from row to row tests
        // just that one row, which counts when find answers with its own number.
        if (find(format, row, row) != row) continue;
        const vt::Value v = model().getItemDecimal(row, colname);
        if (!v.isNull()) total = total + v.toDecimal();
    }
    return total;
}

void u_dw_base::set_red_blue() {
    const long count = integer(describe("DataWindow.Column.Count"));
    for (long n = 1; n <= count; ++n)
        modify("#" + std::to_string(n) + ".color=\"0\tif(hzcxbj=1,rgb(255,0,0),rgb(0,0,0))\"");
}

void u_dw_base::set_red_blue(std::optional<int> hzcxbj) {
    // A null argument is not equal to 1 and so gives black. 255 is the same red as rgb(255,0,0) in
    // the overload above.
    const std::string colour = hzcxbj == 1 ? "255" : "0";
    const long count = integer(describe("DataWindow.Column.Count"));
    for (long n = 1; n <= count; ++n) modify("#" + std::to_string(n) + ".color=\"" + colour + "\"");
    for (int k = 1;; ++k) {
        const std::string name = "compute_" + std::to_string(k);
        // The computed fields are expected to be numbered without gaps: if compute_3 does not
        // exist, compute_4 is not coloured.
        if (noAnswer(describe(name + ".band"))) break;
        modify(name + ".color=\"" + colour + "\"");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Editing, row moves and keys

// The engine answers these switches "yes" or "no", in any case the definition spells them.
bool u_dw_base::multiLine(const std::string& column) {
    if (column.empty()) return false;
    for (const char* property : {".Edit.AutoVScroll", ".Edit.VScrollBar", ".MultiLine"}) {
        if (vt::Upper(describe(column + property)) == "YES") return true;
    }
    return false;
}

// Takes the first three digit groups as year, month and day, whatever separates them: "2024-3-5
// 10:20" gives 5 March 2024 with the time dropped. Empty text, an impossible date and 1900-01-01
// itself all return -1. An impossible date leaves 1900-01-01 in value, so callers must check the
// result.
int u_dw_base::base_constitute_datetime(std::string_view data, vt::DateTime& value) const {
    const std::string text = trim(data);
    size_t pos = 0;
    auto digit = [&] { return pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); };
    auto group = [&] {
        while (!digit() && pos + 1 < text.size()) ++pos;
        std::string g;
        while (digit()) {
            g += text[pos];
            if (pos + 1 >= text.size()) {
                pos = text.size();
                break;
            }
            ++pos;
        }
        return g;
    };
    const std::string year = group(), month = group(), day = group();
    // The six-digit limit keeps std::stoi from overflowing. It also means that "20240305", a
    // single group of eight digits, counts as 0 and is refused.
    auto number = [](const std::string& g) { return g.empty() || g.size() > 6 ? 0 : std::stoi(g); };
    const vt::Date floor = *vt::Date::make(1900, 1, 1);
    const vt::Date date = vt::Date::make(number(year), number(month), number(day)).value_or(floor);
    value = vt::DateTime(date, vt::Time());
    return date <= floor ? -1 : 0;
}

int u_dw_base::accepttext() {
    // Reports success without accepting, because the edit is already being handled further up the
    // call chain.
    if (itemchanged_is_runing) return 1;
    retcode = 0;
    return acceptText();
}

int u_dw_base::deleterow(long row) {
    const long oldRow = getRow();
    const int result = deleteRow(row);
    if (result != 1) return result;
    const long newRow = getRow();
    // When row 2 of 3 is deleted, the old row 3 becomes row 2: the number stays the same although
    // the record differs. The events are raised by hand in that case, and also when no row is
    // left, so that listeners refresh.
    if (newRow == 0 || newRow == oldRow) {
        triggerEvent("rowfocuschanging", {oldRow, newRow});
        triggerEvent("rowfocuschanged", {newRow});
    }
    return result;
}

// Returns 1 when the row is current afterwards or already was, and -1 for a row out of range or a
// call made during the retry below. Scrolling may reach the row even where setRow failed, so
// getRow is asked before trying again.
int u_dw_base::setrow(long row) {
    if (row < 1 || row > rowCount()) return -1;
    if (row == getRow()) return 1;
    if (setrow_is_runing) return -1;
    const int result = setRow(row);
    const long scrolled = scrollToRow(row);
    if (result == 1 || scrolled != 1) return result;
    if (getRow() == row) return 1;
    // The row the person would click: moved to directly, with the same events as a click.
    setrow_is_runing = true;
    // With the flag up, a handler of this move that calls setrow for another row gets -1 instead
    // of starting a nested move.
    setRow(row);
    setrow_is_runing = false;
    return getRow() == row ? 1 : -1;
}

void u_dw_base::set_can_be_selected(bool allow) {
    if (allow == can_be_selected) return;
    can_be_selected = allow;
    if (!allow)
        selectRow(0, false);
    else if (getRow() > 0 && rowCount() > 0)
        selectRow(getRow(), true);
}

void u_dw_base::set_edit_protect(bool forbid) {
    const char* value = forbid ? "1" : "0";
    const long count = integer(describe("DataWindow.Column.Count"));
    std::string text;
    for (long n = 1; n <= count; ++n) {
        std::string band = describe("#" + std::to_string(n) + ".band");
        std::erase(band, ' ');
        // An answer of up to two characters, such as "!" or "?", means the column is not placed in
        // a band, so it is left out. The rest are collected into one modify call.
        if (band.size() > 2) text += "#" + std::to_string(n) + ".PROTECT=" + value + " ";
    }
    modify(text);
    // Locking also moves the current row to the first one; unlocking leaves it where it is.
    if (forbid && rowCount() > 0) setrow(1);
}

// ---------------------------------------------------------------------------------------------------------
// Geometry and header sort

int u_dw_base::base_get_border_width() const {
    if (!border) return 0;
    switch (borderstyle) {
        case 1:
        case 2:
            return 1;
        case 5:
        case 6:
            return 2;
        default:
            return 0;
    }
}

void u_dw_base::base_get_global_pos(int local_xpos, int local_ypos, int& global_xpos, int& global_ypos) {
    global_xpos = x();
    global_ypos = y();
    vt::Object* p = parentObject();
    // Climbs to the window and adds the offset of each tab, user object or group box on the way,
    // since x() and y() are relative to the parent. Other kinds of parent are passed over. Without
    // a window the workspace offset is left out.
    while (p && !p->isA("window")) {
        if (p->isA("tab") || p->isA("userobject") || p->isA("groupbox")) {
            if (auto* c = dynamic_cast<vt::Control*>(p)) {
                global_xpos += c->x();
                global_ypos += c->y();
            }
        }
        p = p->parentObject();
    }
    if (auto* w = dynamic_cast<vt::Window*>(p)) {
        global_xpos += w->workspaceX();
        global_ypos += w->workspaceY();
    }
    const int b = base_get_border_width();
    // With unit 0 the local position is already in the window's units and only the border is
    // converted; otherwise position and border are added up as pixels and converted together.
    if (units() == 0) {
        global_xpos += local_xpos + vt::pixelsToUnitsX(b);
        global_ypos += local_ypos + vt::pixelsToUnitsY(b);
    } else {
        global_xpos += vt::pixelsToUnitsX(b + local_xpos);
        global_ypos += vt::pixelsToUnitsY(b + local_ypos);
    }
}

int u_dw_base::base_get_row_height(long row) {
    return int(integer(describe("Evaluate ( 'rowheight()', " + std::to_string(row) + " )")));
}

int u_dw_base::base_get_row_y_pos(long row) {
    int top = int(integer(describe("DataWindow.Header.Height")));
    const long first = integer(describe("DataWindow.FirstRowOnPage"));
    // Adds the heights of the rows shown above the wanted one, each asked separately because they
    // may differ. With a header of 80, first visible row 5 and rows of 60, row 7 starts at 80 + 60
    // + 60 = 200. A row before the first visible one gives just the header height.
    for (long r = first; r <= row - 1; ++r) top += base_get_row_height(r);
    return top;
}

int u_dw_base::base_get_x_offset() {
    return int(integer(describe("DataWindow.HorizontalScrollPosition")));
}

void u_dw_base::set_sort_by_doubleclick(bool allow) {
    if (allow == sort_by_doubleclick) return;
    sort_by_doubleclick = !sort_by_doubleclick;
    // The bitmap starts outside the visible area until headerSort places it. Destroying it also
    // drops the tag, so the last sort is forgotten when sorting is switched off.
    if (allow)
        (void)modify(
            "create bitmap(band=header filename=\"\" x=\"-100\" y=\"-100\" height=\"1\" width=\"1\" "
            "border=\"0\"  "
            "name=sort_flag tag=\"\" )");
    else
        modify("destroy sort_flag");
}

void u_dw_base::headerSort(vt::DataWindowObject* dwo) {
    if (!sort_by_doubleclick) return;
    const std::string t = dwoName(dwo);
    // A heading is tied to its column by name: "price_t" in the header band sorts "price". Other
    // objects, and headings without such a column, are ignored.
    if (t.size() < 2 || t.substr(t.size() - 2) != "_t") return;
    if (vt::Lower(trim(describe(t + ".band"))) != "header") return;
    const std::string c = t.substr(0, t.size() - 2);
    if (trim(describe(c + ".coltype")).size() < 2) return;
    // The flag's tag holds the last sort: "a" or "d" and the column.
    const std::string tag = vt::Lower(trim(describe("sort_flag.tag")));
    // A tag of "aprice" reads as price sorted ascending. An empty tag gives an empty column name,
    // so no column matches it as the last one sorted.
    const vt::SortKey last{tag.empty() ? "" : trim(tag.substr(1)), tag.substr(0, 1) != "a"};
    const vt::SortKey key = last.clicked(c);
    const std::string d = key.descending ? "d" : "a";
    int h = 12, w = 12, xo = 2, yo = 1;
    if (units() == 0) {
        h = vt::pixelsToUnitsY(12);
        w = vt::pixelsToUnitsX(12);
        xo = vt::pixelsToUnitsX(2);
        yo = vt::pixelsToUnitsY(1);
    }
    // The picture's position is set as expressions, so it follows the heading when that is moved
    // or resized. In pixels the offset is 12 + 2 = 14: a heading at x 100 with width 80 puts it at
    // 166, ending 2 short of the right edge. A heading no wider than 14 hides it.
    const std::string n = std::to_string(w + xo);
    std::string text;
    text += "sort_flag.y='0\tinteger(describe(\"" + t + ".y\"))+" + std::to_string(yo) + "' ";
    text += "sort_flag.x='0\tinteger(describe(\"" + t + ".x\"))+integer(describe(\"" + t + ".width\"))-" + n +
            "' ";
    text += "sort_flag.width='0\t" + std::to_string(w) + "' ";
    text += "sort_flag.height='0\t" + std::to_string(h) + "' ";
    text += "sort_flag.visible='0\tIf(integer(describe(\"" + t + ".width\"))-" + n + ">0,1,0)' ";
    text += "sort_flag.tag='" + d + c + "' ";
    text += "sort_flag.filename='" + sortBitmapFolder() + (d == "a" ? "u_sort_asc.bmp'" : "u_sort_dec.bmp'");
    modify(text);
    if (can_be_selected) selectRow(0, false);
    // Lowered before the sort so that the last line raises rowfocuschanged only if neither the
    // sort nor setrow did.
    rowfocuschanged_has_run = false;
    vt::applySort(*this, vt::sortCriterion(key, {.lowerCase = true}));
    if (can_be_selected && rowCount() > 0) {
        setrow(1);
        // Needed besides setrow, which does nothing when row 1 is already current, while the
        // selection was cleared before the sort.
        selectRow(1, true);
    }
    if (!rowfocuschanged_has_run) triggerEvent("rowfocuschanged", {getRow()});
}
