/*
 * Lets the user build filter conditions for another data window and applies them to it. The setup
 * runs in two steps: the first takes the target from the open message and fills the column
 * choices, the second trims those choices and loads saved conditions. Each row of dw_set is one
 * condition, edited through itemChanged and the pick list dw_vallist, which writes into the
 * current row of dw_set. okClicked checks the rows in order, joins them into one expression and
 * sets it on the target, which idw_target refers to. The window closes with "Y" after filtering
 * and "N" otherwise.
 */
#include "w_dw_filter.h"

#include <algorithm>
#include <vector>

#include "datawindow/definition.h"
#include "f_replaceall.h"
#include "f_str_isnull.h"
#include "platform/platform.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

// Searched for as one piece in the operator list, so it must match the two entries there character
// for character, in this order.
constexpr std::string_view kNullOperators = "/为空\tIS NULL/非空\tIS NOT NULL";
// Columns left out of the column list whatever the grid.
constexpr std::string_view kExcluded[] = {"GDID",   "NAME",    "SPEC", "CATID",
                                          "PPCODE", "BARCODE", "MFID", "SUPID"};

bool blank(std::string_view s) {
    return f_str_isnull(vt::Value(std::string(s)));
}

bool contains(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}

enum class ValueClass { Number, Date, Time, Timestamp, String };

// Expects coltype already cut to four letters, as itemChanged stores it: "decimal(2)" arrives as
// "deci" and "datetime" as "date". "time" may stand for a timestamp, which only the full type can
// tell. Unlisted types are treated as strings.
ValueClass classOf(std::string_view coltype, std::string_view fullType) {
    static constexpr std::string_view kNumbers[] = {"numb", "deci", "long", "ulon", "real"};
    if (std::find(std::begin(kNumbers), std::end(kNumbers), coltype) != std::end(kNumbers))
        return ValueClass::Number;
    if (coltype == "date") return ValueClass::Date;
    if (coltype == "time") {
        return vt::Lower(fullType).starts_with("timestamp") ? ValueClass::Timestamp : ValueClass::Time;
    }
    return ValueClass::String;
}

// A label is listed when it holds more than one byte once its blanks are trimmed (one Chinese character
// is enough, one letter is not); a missing header text answers "!".
bool listedLabel(const std::string& label) {
    return vt::Len(vt::Trim(label)) > 1;
}

// Each break character becomes one blank. A tab or line end inside a cell would otherwise split
// the saved row when it is imported again.
std::string withoutBreaks(std::string s) {
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return s;
}

}  // namespace

// ---- text pieces ---------------------------------------------------------------------------------------

std::string w_dw_filter::expressionPiece(const Condition& c, std::string_view fullType) {
    // The pieces are joined as p1, column, p2, operator, p3, value, p4, connector. For price, ">",
    // 12 and AND the result is " ( price > 12 ) AND ".
    const std::string oper = vt::Upper(c.oper);
    const bool isNull = contains(oper, "NULL");
    const bool isLike = contains(oper, "LIKE");
    std::string p1 = " ( ", p2 = " ", value = c.value, p4 = " ) ";
    std::string p3 = " ";
    auto literal = [&](const std::string& text) {
        // The value goes in as one literal of the expression language, whatever it holds.
        p3 = " ";
        value = vt::dw::tildeQuote(text);
        p4 = ") ";
    };
    switch (classOf(c.coltype, fullType)) {
        case ValueClass::Number:
            // A number typed as "1,000", "5%" or "$5" goes in as the plain number it reads as.
            if (!isNull && vt::IsNumber(c.value)) value = vt::Dec(c.value).normalized().toString();
            break;
        case ValueClass::Date:
        case ValueClass::Time:
        case ValueClass::Timestamp: {
            // A null test works on the bare column, so neither the STRING conversion nor a quoted
            // value is added.
            if (isNull) break;
            const ValueClass k = classOf(c.coltype, fullType);
            const char* format = k == ValueClass::Date   ? "'YYYY-MM-DD'"
                                 : k == ValueClass::Time ? "'hh:mm:ss'"
                                                         : "'yyyy-mm-dd hh:mm:ss'";
            // Turns the column into text and compares text: " (STRING(born,'YYYY-MM-DD') = "
            // followed by the quoted value. With the year first, text order agrees with date order
            // for values written the same way.
            p1 = " (STRING(";
            p2 = std::string(",") + format + ") ";
            literal(c.value);
            break;
        }
        case ValueClass::String:
            if (isLike) {
                // Matches anywhere in the column: "ab" becomes "%ab%".
                literal("%" + c.value + "%");
            } else if (!isNull) {
                literal(c.value);
            }
            break;
    }
    return p1 + c.col + p2 + c.oper + p3 + value + p4 + c.logic + " ";
}

std::string w_dw_filter::savedPiece(const Condition& c) {
    // The order is the file format: importString fills the grid's columns by position, so a change
    // here would put saved cells into the wrong columns.
    const std::string cells[] = {c.col, c.oper, c.text, c.logic, c.type, c.value, c.coltype, c.dbname};
    std::string out;
    for (size_t i = 0; i < std::size(cells); ++i) {
        // Written as the two characters ^ and t, which keeps the saved conditions on one profile
        // line; wf_getdwstring turns them back into tabs.
        if (i > 0) out += "^t";
        out += withoutBreaks(cells[i]);
    }
    return out;
}

// Turns a code table into lines for importString, display text first: "Yes<tab>Y/No<tab>N" becomes
// two lines, each with its text, a tab and its value.
std::string w_dw_filter::valueListText(std::string_view values) {
    std::string list(values);
    // Every entry has to end in a slash for the loop below to find it, so the last one gets its
    // own when it lacks one.
    if (list.empty() || list.back() != '/') list += '/';
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t tab = list.find('\t', pos);
        if (tab == std::string::npos) break;
        const size_t slash = list.find('/', tab + 1);
        if (slash == std::string::npos) break;
        std::string shown = list.substr(pos, tab - pos);
        const std::string value = list.substr(tab + 1, slash - tab - 1);
        // An entry without display text shows its value, so the pick list has no empty-looking
        // line.
        if (blank(shown)) shown = value;
        out += shown + "\t" + value + "\r\n";
        pos = slash + 1;
    }
    return out;
}

// ---- the window ----------------------------------------------------------------------------------------

w_dw_filter::w_dw_filter() {
    setClassName("w_dw_filter");
    setTitle("设置查询条件");
    resize(2185, 1364);

    uo_del = add<u_button>("uo_del", {942, 1092, 274, 100});
    uo_del->setText("删除[&D]");
    uo_del->setTabOrder(80);
    uo_add = add<u_button>("uo_add", {603, 1092, 274, 100});
    uo_add->setText("增加[&A]");
    uo_add->setTabOrder(70);
    cbx_save = add<vt::CheckBox>("cbx_save", {73, 1112, 411, 60});
    cbx_save->setText("保存查询条件");
    cbx_save->setFont("宋体", -9);
    cbx_save->setTextColor(8388608);
    cbx_save->setBackColor(vt::kButtonFace);
    cbx_save->setTabOrder(0);
    uob_add = add<u_button>("uob_add", {645, 1092, 265, 100});
    uob_add->setTabOrder(10);
    uob_add->setVisible(false);
    uob_del = add<u_button>("uob_del", {974, 1092, 265, 100});
    uob_del->setTabOrder(20);
    uob_del->setVisible(false);
    uob_ok = add<u_button>("uob_ok", {1417, 1092, 274, 100});
    uob_ok->setText("确认[&O]");
    uob_ok->setTabOrder(50);
    uob_cancel = add<u_button>("uob_cancel", {1801, 1092, 274, 100});
    uob_cancel->setText("取消[&X]");
    uob_cancel->setTabOrder(60);
    dw_set = add<vt::DataWindow>("dw_set", {27, 32, 2103, 1004});
    dw_set->setDataObject("d_search_set");
    dw_set->setTabOrder(30);
    dw_vallist = add<vt::DataWindow>("dw_vallist", {1006, 280, 782, 728});
    dw_vallist->setDataObject("d_search_set_value");
    dw_vallist->setTabOrder(40);
    dw_vallist->setVisible(false);
    // The list overlaps the condition grid and would otherwise open behind it.
    dw_vallist->bringToTop();

    on("ue_postopen", [this](vt::Args&) { setupFirstHalf(); });
    on("ue_triggeropen", [this](vt::Args&) { setupSecondHalf(); });

    uo_add->on("clicked", [this](vt::Args&) { appendRow(); });
    // uob_add stays hidden; setupSecondHalf and itemChanged trigger its event to append a row in
    // code.
    uob_add->on("ue_click", [this](vt::Args&) { appendRow(); });
    uo_del->on("clicked", [this](vt::Args&) { deleteRow(); });
    uob_del->on("ue_click", [this](vt::Args&) { deleteRow(); });
    uob_ok->on("clicked", [this](vt::Args&) { okClicked(); });
    uob_cancel->on("clicked", [this](vt::Args&) { vt::CloseWithReturn(this, std::string("N")); });

    // The condition grid.
    dw_set->on("itemchanged", [this](vt::Args& a) -> vt::Value {
        auto* dwo = dynamic_cast<vt::DataWindowObject*>(a.object(1));
        // Without an object the column name is empty, which matches no branch of itemChanged, so
        // the edit is accepted.
        return itemChanged(a.toLong(0), dwo ? dwo->name() : std::string(), a.text(2));
    });
    dw_set->on("buttonclicked", [this](vt::Args& a) { openValueList(a.toLong(0)); });
    dw_set->on("getfocus", [this](vt::Args&) { hideValueList(); });
    dw_set->on("itemerror", [](vt::Args&) -> vt::Value { return 1; });
    dw_set->on("dberror", [](vt::Args&) -> vt::Value { return 1; });

    // The value pick list: the highlight follows the pointer and the current row; while the list shows,
    // each new current row is written into the condition row at once.
    dw_vallist->bindEvent("ue_lbuttondown", vt::EventId::LButtonDown);
    dw_vallist->bindEvent("ue_mousemove", vt::EventId::MouseMove);
    dw_vallist->bindEvent("ue_lbuttonup", vt::EventId::LButtonUp);
    dw_vallist->on("ue_lbuttondown", [this](vt::Args&) {
        const long row = dw_vallist->getRow();
        if (row >= 1 && row <= dw_vallist->rowCount()) highlightValue(row);
    });
    dw_vallist->on("ue_mousemove", [this](vt::Args& a) {
        long row = 0;
        dw_vallist->objectAt(
            QPoint(vt::unitsToPixelsX(int(a.toLong(1))), vt::unitsToPixelsY(int(a.toLong(2)))), &row);
        // The row stays 0 when the pointer is over no row, and the highlight is then left where it
        // was.
        if (row > 0) highlightValue(row);
    });
    dw_vallist->on("rowfocuschanged", [this](vt::Args& a) {
        const long row = a.toLong(0);
        // The visibility test matters: openValueList fills the list and sets its current row while
        // it is still hidden, and that must not overwrite the condition row.
        if (row > 0 && row <= dw_vallist->rowCount() && dw_vallist->visible()) {
            highlightValue(row);
            writeValue(row);
        }
    });
    dw_vallist->on("ue_lbuttonup", [this](vt::Args&) {
        // A list without a current row (shown empty) writes nothing.
        const long row = dw_vallist->getRow();
        // Written before the list is hidden, because hideValueList also empties it. It also covers
        // a click on the row that is already current, which changes no row.
        if (row >= 1 && row <= dw_vallist->rowCount()) writeValue(row);
        hideValueList();
        dw_set->setFocus();
    });
    dw_vallist->on("losefocus", [this](vt::Args&) { hideValueList(); });
}

std::string w_dw_filter::cell(long row, std::string_view column) const {
    const vt::Value v = dw_set->model().getItemString(row, column);
    // Null cells read as empty text, so callers need no null test of their own.
    return v.isNull() ? std::string() : v.toString();
}

w_dw_filter::Condition w_dw_filter::condition(long row) const {
    // The fields are filled by position, so this order must follow the declaration of Condition.
    return {cell(row, "col"),  cell(row, "oper"),  cell(row, "text"),    cell(row, "logic"),
            cell(row, "type"), cell(row, "value"), cell(row, "coltype"), cell(row, "dbname")};
}

void w_dw_filter::setupFirstHalf() {
    // The opener passes the data window to filter as the message's object. No object closes the
    // window quietly with "N"; an object of another kind shows an error first.
    vt::Object* parm = openMessage().powerObjectParm.object();
    if (parm == nullptr) {
        vt::CloseWithReturn(this, std::string("N"));
        return;
    }
    auto* target = dynamic_cast<vt::DataWindow*>(parm);
    if (target == nullptr) {
        vt::MessageBox("系统错误", "参数传递错误!", vt::MsgIcon::StopSign);
        vt::CloseWithReturn(this, std::string("N"));
        return;
    }
    idw_target = target;
    dw_set->setTransObject(vt::sqlca());
    dw_set->modify("Datawindow.Header.Color='12632256'");
    vt::dw::DataStore* columns = dw_set->model().getChild("col");
    if (columns) columns->setTransObject(vt::sqlca());

    const long n = vt::Long(target->describe("DataWindow.Column.Count"));
    if (n < 1) {
        vt::MessageBox("系统错误", "目标数据窗口无可用的列!", vt::MsgIcon::StopSign);
        vt::CloseWithReturn(this, std::string("N"));
        return;
    }
    auto list = [&](const std::string& name, const std::string& label) {
        // Columns whose header text is missing or too short are not offered, since the user would
        // have no label to choose them by.
        if (!columns || !listedLabel(label)) return;
        const long row = columns->insertRow(0);
        columns->setItem(row, "colname", vt::Value(name));
        columns->setItem(row, "coltext", vt::Value(label));
    };
    for (long i = 1; i <= n; ++i) {
        // Columns are asked for by number, "#1.name" and so on, and the label is then read from
        // the text object named after the column with "_t".
        const std::string name = target->describe("#" + std::to_string(i) + ".name");
        list(name, target->describe(name + "_t.text"));
    }
    // Computed fields follow the columns, under their upper-cased names.
    const std::string objects = vt::Upper(vt::Trim(target->describe("DataWindow.Objects")));
    size_t start = 0;
    // Splits a tab-separated list. For "A<tab>B" the start moves from 0 to 2 and then to 4, past
    // the size of 3, which ends the loop.
    while (!objects.empty() && start <= objects.size()) {
        size_t tab = objects.find('\t', start);
        if (tab == std::string::npos) tab = objects.size();
        const std::string name = objects.substr(start, tab - start);
        if (!name.empty() && vt::Upper(target->describe(name + ".Type")) == "COMPUTE") {
            list(name, target->describe(name + "_t.text"));
        }
        start = tab + 1;
    }
    // Triggered rather than posted, so the second half runs at once, with the column list already
    // filled.
    triggerEvent("ue_triggeropen");
}

void w_dw_filter::setupSecondHalf() {
    setTitle("自定义查询过滤条件");
    is_key = "FilterString";
    vt::DataWindow* target = idw_target.get();
    if (target == nullptr) return;
    // The rows held so far tell: a list reading as needed is not read to its end for this.
    if (target->model().heldRowCount() + target->model().filteredCount() < 1) {
        vt::MessageBox("提示信息", "没有任何数据用于过滤!", vt::MsgIcon::Information);
        vt::CloseWithReturn(this, std::string("N"));
        return;
    }
    if (vt::dw::DataStore* columns = dw_set->model().getChild("col")) {
        columns->setTransObject(vt::sqlca());
        // Runs from the last row up, because deleting a row renumbers the ones after it.
        for (long row = columns->rowCount(); row >= 1; --row) {
            const vt::Value name = columns->getItemString(row, "colname");
            const std::string key = vt::Upper(vt::Trim(name.isNull() ? std::string() : name.toString()));
            if (std::find(std::begin(kExcluded), std::end(kExcluded), key) != std::end(kExcluded))
                columns->deleteRow(row);
        }
    }
    std::string operators = dw_set->describe("oper.values");
    // Takes the two null tests out of the choices. The NULL branches elsewhere still serve a row
    // loaded from the profile with such an operator.
    if (const size_t at = operators.find(kNullOperators); at != std::string::npos) {
        operators.erase(at, kNullOperators.size());
        dw_set->modify("oper.values=" + vt::dw::tildeQuote(operators, '"'));
    }
    // With no saved conditions the user starts with one new row instead of an empty grid.
    if (wf_getdwstring() != 1) uob_add->triggerEvent("ue_Click");
}

int w_dw_filter::wf_getdwstring() {
    vt::DataWindow* target = idw_target.get();
    if (target == nullptr) return -1;
    const std::string file = vt::globals().get("gs_searchfile").toString();
    // Conditions are stored per data object: its name is the section and is_key the key, so
    // windows sharing a data object share the saved conditions.
    vt::Value s(vt::ProfileString(file, target->dataObject(), is_key, ""));
    if (f_str_isnull(s)) return -1;
    s = f_replaceall(s, vt::Value("^t"), vt::Value("\t"), vt::Value(1));
    s = f_replaceall(s, vt::Value("^r^n"), vt::Value("\r\n"), vt::Value(1));
    // Importing no row counts as a failure, like a missing entry, and makes the caller add a first
    // row.
    return dw_set->model().importString(s.toString()) < 1 ? -1 : 1;
}

int w_dw_filter::wf_setdwstring(const std::string& as_str) {
    vt::DataWindow* target = idw_target.get();
    if (target == nullptr) return -1;
    const std::string file = vt::globals().get("gs_searchfile").toString();
    // Must use the same file, section and key as wf_getdwstring, or saved conditions would not be
    // found again.
    return vt::SetProfileString(file, target->dataObject(), is_key, as_str) == 1 ? 1 : -1;
}

// ---- condition rows ------------------------------------------------------------------------------------

void w_dw_filter::hideValueList() {
    if (!dw_vallist->visible()) return;
    // Hidden before the reset, so a row change raised while emptying the list writes nothing into
    // the conditions.
    dw_vallist->setVisible(false);
    dw_vallist->reset();
}

void w_dw_filter::appendRow() {
    const long row = dw_set->insertRow(0);
    hideValueList();
    if (row <= 0) return;
    dw_set->scrollToRow(row);
    dw_set->setColumn("col");
    dw_set->setItem(row, "oper", vt::Value("="));
    // The row before is no longer the last and needs a connector. One that was already chosen is
    // kept; AND fills in for a blank.
    if (row > 1 && blank(cell(row - 1, "logic"))) dw_set->setItem(row - 1, "logic", vt::Value("AND"));
}

void w_dw_filter::deleteRow() {
    // Row 0 stands for the current row.
    dw_set->deleteRow(0);
    hideValueList();
    const long n = dw_set->rowCount();
    // After a deletion another row may be last, and the last row carries no connector.
    if (n > 0) dw_set->setItem(n, "logic", vt::Value(""));
}

// ---- editing the condition grid ------------------------------------------------------------------------

long w_dw_filter::itemChanged(long row, const std::string& column, const std::string& data) {
    // The result answers the grid's itemchanged event: 1 refuses the entry, 0 accepts it.
    vt::DataWindow* target = idw_target.get();
    const std::string name = vt::Lower(column);
    if (name == "col") {
        if (blank(data)) {
            vt::MessageBox("提示信息", "请必须选择查询字段!", vt::MsgIcon::Information);
            return 1;
        }
        if (target == nullptr) return 0;
        const std::string style = vt::Lower(target->describe(data + ".edit.style"));
        // Type "1" marks a column with a fixed set of values, "2" a drop-down data window and "0"
        // free entry. okClicked refuses LIKE for type "1".
        std::string type = style == "ddlb" || style == "checkbox" || style == "radiobuttons" ? "1"
                           : style == "dddw"                                                 ? "2"
                                                                                             : "0";
        // A column without a code table can answer with a single character such as "!", so just a
        // longer answer counts. It overrides the type found from the edit style.
        if (vt::Len(target->describe(data + ".values")) > 1) type = "1";
        dw_set->setItem(row, "type", vt::Value(type));
        // Four letters are what classOf compares, so "decimal(2)" is stored as "deci".
        const std::string coltype = vt::Lower(target->describe(data + ".coltype")).substr(0, 4);
        const std::string dbname = vt::Upper(target->describe(data + ".dbname"));
        // The old value was meant for the previous column and may not suit the new type.
        dw_set->setItem(row, "text", vt::Value(""));
        dw_set->setItem(row, "value", vt::Value(""));
        dw_set->setItem(row, "coltype", vt::Value(coltype));
        dw_set->setItem(row, "dbname", vt::Value(dbname));
    } else if (name == "oper") {
        if (contains(vt::Upper(data), "NULL")) {
            dw_set->setItem(row, "text", vt::Value(""));
            dw_set->setItem(row, "value", vt::Value(""));
        }
    } else if (name == "text") {
        // Typed text serves as both display and value; a pick from the list sets the two
        // separately in writeValue.
        dw_set->setItem(row, "value", vt::Value(data));
    } else if (name == "logic") {
        // The connector chosen is written before the row is appended, which moves the current row: the
        // new row then finds it chosen and keeps it, instead of joining with "AND".
        if (!blank(data) && row == dw_set->rowCount()) {
            dw_set->setItem(row, "logic", vt::Value(data));
            uob_add->triggerEvent("ue_Click");
        }
    }
    return 0;
}

void w_dw_filter::openValueList(long row) {
    vt::DataWindow* target = idw_target.get();
    // Makes the clicked row current, because writeValue later writes to whatever row is current in
    // dw_set.
    dw_set->setRow(row);
    const std::string column = cell(row, "col");
    if (blank(column) || target == nullptr) return;
    const std::string style = vt::Lower(target->describe(column + ".edit.style"));
    std::string list;
    if (style == "dddw") {
        const std::string datacol = target->describe(column + ".dddw.datacolumn");
        const std::string showcol = target->describe(column + ".dddw.displaycolumn");
        if (vt::dw::DataStore* child = target->model().getChild(column)) {
            child->setTransObject(vt::sqlca());
            const long n = child->retrieve();
            // A failed or empty retrieve gives a count below 1, so the loop is skipped and the
            // list opens empty.
            for (long i = 1; i <= n; ++i) {
                if (i > 1) list += "\r\n";
                const vt::Value shown = child->getItemString(i, showcol);
                const vt::Value data = child->getItemString(i, datacol);
                list += (shown.isNull() ? std::string() : shown.toString()) + "\t" +
                        (data.isNull() ? std::string() : data.toString());
            }
        }
    } else if (style == "ddlb" || style == "checkbox" || style == "radiobuttons" ||
               (style == "edit" && vt::Upper(target->describe(column + ".edit.codetable")) == "YES")) {
        list = valueListText(target->describe(column + ".values"));
    } else if (style != "edit") {
        // Other edit styles (an edit mask with a code table, ...) offer their code table when they have
        // one, so that the value can still be picked.
        const std::string values = target->describe(column + ".values");
        // One character or less is no code table, so no list opens.
        if (vt::Len(values) <= 1) return;
        list = valueListText(values);
    }

    dw_vallist->setRedraw(false);
    dw_vallist->reset();
    dw_vallist->model().importString(list);
    const long detail = vt::Long(dw_set->describe("DataWindow.Detail.Height"));
    const long first = vt::Long(dw_set->describe("DataWindow.FirstRowOnPage"));
    const long x = dw_set->x() + vt::Long(dw_set->describe("text.X"));
    // Places the list just below the clicked row. With header 100, detail 80, first visible row 3
    // and row 5, the offset is 100 + 80 * 3 + 8 = 348 from the grid's top.
    const long y =
        dw_set->y() + vt::Long(dw_set->describe("DataWindow.Header.Height")) + detail * (row - first + 1) + 8;
    const long width =
        vt::Long(dw_set->describe("text.Width")) + vt::Long(dw_set->describe("type.Width")) + 16;
    // Tall enough for the rows it has, up to ten: three rows of 80 give 256, longer lists scroll.
    const long height = vt::Long(dw_vallist->describe("DataWindow.Detail.Height")) *
                            std::min<long>(dw_vallist->rowCount(), 10) +
                        16;
    dw_vallist->setGeometry({int(x), int(y), int(width), int(height)});

    const std::string current = cell(row, "value");
    if (!blank(current)) {
        // Looks up the stored value, not the shown text, so the list opens on the present choice.
        // The value is quoted because it may hold quote characters.
        const long found =
            dw_vallist->find("data = " + vt::dw::tildeQuote(current), 1, dw_vallist->rowCount());
        if (found > 0) {
            dw_vallist->setRow(found);
            highlightValue(found);
        }
    }
    dw_vallist->setRedraw(true);
    dw_vallist->setVisible(true);
    dw_vallist->bringToTop();
    dw_vallist->setFocus();
    dw_set->setColumn("logic");
}

void w_dw_filter::highlightValue(long row) {
    // Row 0 means all rows, so the old highlight is cleared before the new one is set.
    dw_vallist->selectRow(0, false);
    dw_vallist->selectRow(row, true);
}

void w_dw_filter::writeValue(long row) {
    const long target = dw_set->getRow();
    const vt::Value data = dw_vallist->model().getItemString(row, "data");
    const vt::Value text = dw_vallist->model().getItemString(row, "text");
    // Nulls are written as empty text, so the blank checks in okClicked treat them like cells
    // never filled.
    dw_set->setItem(target, "value", data.isNull() ? vt::Value("") : data);
    dw_set->setItem(target, "text", text.isNull() ? vt::Value("") : text);
}

// ---- OK ------------------------------------------------------------------------------------------------

void w_dw_filter::okClicked() {
    vt::DataWindow* target = idw_target.get();
    const long n = dw_set->rowCount();
    // Nothing follows the last condition, and a connector left there would make the expression end
    // in a dangling AND or OR.
    if (n > 0) dw_set->setItem(n, "logic", vt::Value(""));
    // Brings an entry still being typed into the grid before the rows are read.
    dw_set->acceptText();

    std::string filter, saved;
    for (long i = 1; i <= n; ++i) {
        Condition c = condition(i);
        const std::string oper = vt::Upper(c.oper);
        const bool isNull = contains(oper, "NULL");
        const bool isLike = contains(oper, "LIKE");
        const std::string fullType = target ? target->describe(c.col + ".coltype") : std::string();
        const ValueClass k = classOf(c.coltype, fullType);
        const bool dateLike = k == ValueClass::Date || k == ValueClass::Time || k == ValueClass::Timestamp;

        // Shows the message for row i and puts the cursor on the cell to correct. It is called in
        // a return statement, so checking stops at the first bad row with the target's filter
        // unchanged.
        auto refuse = [&](const char* ending, const char* column) {
            vt::MessageBox("提示信息", "第[" + std::to_string(i) + ending, vt::MsgIcon::Exclamation);
            dw_set->setFocus();
            dw_set->setRow(i);
            dw_set->setColumn(column);
        };
        if (blank(c.col)) return refuse("]行项目为空，请重新输入!", "col");
        if (blank(c.oper)) return refuse("]行操作符为空，请重新输入!", "oper");
        if (!isNull && blank(c.text)) return refuse("]行取值为空，请重新输入!", "text");
        // A null test takes no value. Leftovers are cleared in the grid and in the copy c, because
        // the copy is what builds the expression.
        if (isNull && (!c.text.empty() || !c.value.empty())) {
            dw_set->setItem(i, "text", vt::Value(""));
            dw_set->setItem(i, "value", vt::Value(""));
            c.text.clear();
            c.value.clear();
        }
        // The last row is exempt, as its connector was cleared above.
        if (i < n && blank(c.logic)) return refuse("]行逻辑符为空，请重新输入!", "logic");
        if (c.type == "1" && isLike) return refuse("]行不能使用匹配操作符，请重新输入!", "oper");
        if (k == ValueClass::Number) {
            if (!blank(c.value) && !vt::IsNumber(c.value))
                return refuse("]行取值必须为数字类型，请重新输入!", "text");
            if (isLike) return refuse("]行为数字类型，故不能使用匹配操作符，请重新输入!", "oper");
        }
        if (dateLike) {
            const bool reads = k == ValueClass::Time ? vt::IsTime(c.value) : vt::IsDate(c.value);
            if (!blank(c.value) && !reads) return refuse("]行取值必须为日期类型，请重新输入!", "text");
            if (isLike) return refuse("]行为日期类型，故不能使用匹配操作符，请重新输入!", "oper");
        }

        filter += expressionPiece(c, fullType);
        if (cbx_save->checked()) {
            saved += savedPiece(c);
            // Goes between rows and not after the last, so two conditions are saved with one
            // separator.
            if (i < n) saved += "^r^n";
        }
    }

    // An expression the grid refuses keeps the dialog open; nothing is saved. The engine's reason is for
    // the developer, not the clerk.
    if (target == nullptr) return;
    // Tried before saving, so conditions the target cannot use do not reach the profile.
    if (target->setFilter(filter) != 1) {
        vt::MessageBox("提示信息", "过滤条件无效,请检查各行的取值!", vt::MsgIcon::StopSign);
        return;
    }
    if (cbx_save->checked()) wf_setdwstring(saved);
    // setFilter has just stored the expression; this call applies it to the rows.
    target->filter();
    vt::CloseWithReturn(this, std::string("Y"));
}
