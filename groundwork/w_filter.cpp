/*
 * Edits the filter of another data window as a grid of conditions, one per row, and applies the
 * result to it. On opening, the target's filter text is saved and lifted, its columns are listed
 * in idw_collabel, and of_restorefiltertodw splits the text back into grid rows. A change in a row
 * runs through changed(), which refills the value list idw_coldata and moves on to the next cell.
 * OK has of_buildfilterstr turn the grid into is_filter and then shares the Cancel path, which
 * applies is_filter and closes. Writing and reading must agree on the exact texts, blanks
 * included.
 */
#include "w_filter.h"

#include <array>
#include <utility>

#include "datawindow/definition.h"
#include "gf_center_window.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "value/value.h"
#include "window/dialogs.h"

namespace {

// Operator labels and their texts; the texts are fixed, blanks included, since stored filters are read
// back by them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kOperators = {{
    {"等于", "    = "},
    {"大于", "    > "},
    {"大于等于", "   >= "},
    {"小于", "    < "},
    {"小于等于", "   <= "},
    {"不等于", "   <> "},
    {"左匹配", " LLike "},
    {"右匹配", " RLike "},
    {"包含", " LRLike "},
}};
// Both joiners are five characters long, the Or by its extra blank; the trimming by 5 and the
// offsets in of_restorefiltertodw depend on that.
constexpr std::string_view kAnd = " And ";
constexpr std::string_view kOr = "  Or ";

// Each entry is a display text, a tab and a data value; the two are equal, so the grid stores the
// label itself and of_eqdata translates it later.
const char* const kPlainOperators =
    "filter_eq.Values='等于\t等于/大于\t大于/大于等于\t大于等于/小于\t小于/小于等于\t小于等于/"
    "不等于\t不等于'";
const char* const kMatchOperators =
    "filter_eq.Values='等于\t等于/大于\t大于/大于等于\t大于等于/小于\t小于/小于等于\t小于等于/不等于\t不等于/"
    "左匹配\t左匹配/右匹配\t右匹配/包含\t包含'";

// The length test must come first: with a longer tail the subtraction would wrap around and substr
// would throw.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Reduces a column type to a comparable stem: "char(20)" gives "char", "decimal(2)" gives "deci",
// and "datetime" and "date" both give "date".
std::string lower4(std::string_view type) {
    return vt::Lower(type.substr(0, 4));
}

std::string text(const vt::dw::DataStore& ds, long row, std::string_view column) {
    return ds.getItemString(row, column).toString();
}

// The value of a quoted literal as the dialog writes it ('...' with ~' and ~~); none when malformed.
std::optional<std::string> unquote(std::string_view literal) {
    if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        char c = literal[i];
        if (c == '~') {
            // The tilde needs a character to escape before the closing quote: in 'a~' the tilde
            // would take the closing quote itself, so the literal is malformed.
            if (i + 2 >= literal.size()) return std::nullopt;
            c = literal[++i];
        } else if (c == '\'') {
            // A bare quote inside means the literal ended earlier; 'it~'s' reads as it's, while
            // 'it's' is refused.
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

}  // namespace

w_filter::w_filter() {
    setClassName("w_filter");
    setWindowType(vt::WindowType::Response);
    setTitle("表格过滤");
    setTitleBar(true);
    setControlMenu(true);
    setBackColor(67108864);
    move(617, 476);
    resize(2432, 1160);

    gb_1 = add<vt::GroupBox>("gb_1", {27, 8, 1943, 1028});
    gb_1->setTabOrder(60);
    gb_1->setTextColor(33554432);
    cb_ok = add<vt::CommandButton>("cb_ok", {2016, 568, 338, 100});
    cb_ok->setText("确定(&O)");
    cb_ok->setTabOrder(40);
    cb_cancel = add<vt::CommandButton>("cb_cancel", {2016, 784, 338, 100});
    cb_cancel->setText("取消(&C)");
    cb_cancel->setTabOrder(50);
    dw_filter = add<vt::DataWindow>("dw_filter", {59, 60, 1874, 956});
    dw_filter->setDataObject("d_filter");
    dw_filter->setTabOrder(10);
    cb_add = add<vt::CommandButton>("cb_add", {2016, 136, 338, 100});
    cb_add->setText("增加(&A)");
    cb_add->setTabOrder(20);
    cb_del = add<vt::CommandButton>("cb_del", {2016, 352, 338, 100});
    cb_del->setText("删除(&D)");
    cb_del->setTabOrder(30);
    for (vt::Control* c : {static_cast<vt::Control*>(gb_1), static_cast<vt::Control*>(cb_ok),
                           static_cast<vt::Control*>(cb_cancel), static_cast<vt::Control*>(cb_add),
                           static_cast<vt::Control*>(cb_del)})
        c->setFont("宋体", -9, 400);

    on("open", [this](vt::Args&) {
        gf_center_window(this);
        idw_befilter = dynamic_cast<vt::DataWindow*>(openMessage().powerObjectParm.object());
        vt::DataWindow* target = idw_befilter.get();
        if (!target) {
            // Keeps closequery from trying to restore a filter when there is no target.
            closingByButton_ = true;
            vt::Close(this);
            return;
        }
        is_filter = target->describe("datawindow.table.filter");
        if (is_filter == "?" || is_filter == "!") is_filter.clear();
        original_ = is_filter;
        target->setRedraw(false);
        // of_getdata collects its values from the target's rows, so the filter is lifted first;
        // otherwise values in filtered-out rows could not be offered. Redraw is off meanwhile to
        // spare the user the flicker.
        target->setFilter("");
        target->filter();
        target->setRedraw(true);

        dw_filter->setTransObject(vt::sqlca());
        idw_collabel = dw_filter->model().getChild("filter_colname");
        idw_coldata = dw_filter->model().getChild("filter_coldata");
        dw_filter->reset();
        // The column catalogue must be filled before the restore, because each restored row looks
        // its column up there.
        of_getcol();
        if (is_filter.empty())
            dw_filter->insertRow(0);
        else
            of_restorefiltertodw();
        cb_del->setEnabled(dw_filter->getRow() > 0);
    });
    // The close box cancels: the target gets its filter back.
    on("closequery", [this](vt::Args&) -> vt::Value {
        if (!closingByButton_ && idw_befilter) applyFilter(original_);
        return 0;
    });

    dw_filter->on("itemchanged", [this](vt::Args& a) {
        // The event comes before the new value is stored; writing it now lets changed() and
        // of_getdata read it from the grid.
        dw_filter->writeChangingItem();
        auto* dwo = dynamic_cast<vt::DataWindowObject*>(a.object(1));
        if (dwo) changed(long(a.toLong(0)), dwo->name(), a.text(2));
    });
    dw_filter->on("rowfocuschanged", [this](vt::Args& a) {
        const long row = long(a.toLong(0));
        cb_del->setEnabled(row >= 1);
        // The value list is shared by the grid's rows, so it has to be refilled for the column of
        // the row just entered, or emptied when that row has no column yet.
        if (row < 1 || !idw_coldata) return;
        if (text(dw_filter->model(), row, "filter_colname").empty())
            idw_coldata->reset();
        else
            of_getdata();
    });

    cb_add->on("clicked", [this](vt::Args&) {
        if (const long row = dw_filter->getRow(); row > 0) {
            // Takes over a value still being typed, so that the test below sees it.
            dw_filter->acceptText();
            // A further row makes sense only when this one names a column and says how it is
            // joined to the next.
            if (text(dw_filter->model(), row, "filter_colname").empty() ||
                text(dw_filter->model(), row, "filter_logic").empty()) {
                vt::MessageBox("系统提示", "请完全输入当前查询条件的值", vt::MsgIcon::Information);
                dw_filter->setFocus();
                return;
            }
        }
        dw_filter->insertRow(0);
        dw_filter->scrollToRow(dw_filter->rowCount());
        dw_filter->setRow(dw_filter->rowCount());
        dw_filter->setColumn("filter_colname");
        cb_del->setEnabled(true);
        dw_filter->setFocus();
    });
    cb_del->on("clicked", [this](vt::Args&) {
        if (const long row = dw_filter->getRow(); row > 0) {
            dw_filter->deleteRow(row);
            dw_filter->setFocus();
        }
        cb_del->setEnabled(dw_filter->getRow() > 0);
    });
    cb_ok->on("clicked", [this](vt::Args&) {
        of_buildfilterstr();
        // From here on OK and Cancel are the same: the Cancel handler applies whatever is_filter
        // holds, which is the new text after OK and the original one otherwise.
        cb_cancel->triggerEvent("clicked");
    });
    cb_cancel->on("clicked", [this](vt::Args&) {
        if (applyFilter(is_filter) != 1) {
            // The dialog stays; the previous filter is what Cancel or the close box will put back.
            is_filter = original_;
            // of_buildfilterstr appends to the label without clearing it, so a second OK would
            // otherwise repeat the conditions of the failed one.
            is_filterlabel.clear();
            return;
        }
        // Must be set before the close, or closequery would put the original filter back over the
        // one just applied.
        closingByButton_ = true;
        vt::CloseWithReturn(this, is_filterlabel);
    });
}

// Returns 1 when the filter is in force and -1 after telling the user that it was refused. A
// target that no longer exists counts as success, so the dialog can still close.
int w_filter::applyFilter(const std::string& filter) {
    vt::DataWindow* target = idw_befilter.get();
    if (!target) return 1;
    int r = target->setFilter(filter);
    if (r == 1) r = target->filter();
    target->setRedraw(true);
    if (r == 1) return 1;
    // The engine's reason is for the developer; the clerk is told in words of the desk.
    vt::MessageBox("提示", "过滤条件无效,请检查输入的取值!");
    return -1;
}

// Follows up a change of one cell, for the user's edits as well as for rows restored by
// of_insertrow. The value must already be in the grid and the row must be current, since
// of_getdata reads both from dw_filter.
void w_filter::changed(long row, const std::string& column, const std::string& data) {
    vt::dw::DataStore& grid = dw_filter->model();
    if (column == "filter_logic") {
        // Choosing a joiner in the last row asks for another condition, so a new row is added; in
        // an earlier row the next one already exists.
        if (row == grid.rowCount()) cb_add->triggerEvent("clicked");
    } else if (column == "filter_colname") {
        // Besides filling the value list, this makes the column's entry current in idw_collabel,
        // and the type, style and format below are read from that entry.
        of_getdata();
        dw_filter->setColumn("filter_eq");
        std::string type, style;
        if (idw_collabel && idw_collabel->currentRow() >= 1) {
            const long cat = idw_collabel->currentRow();
            type = text(*idw_collabel, cat, "col_type");
            style = text(*idw_collabel, cat, "col_editstyle");
            grid.setItem(row, "filter_coltype", vt::Value(type));
            grid.setItem(row, "filter_format", vt::Value(text(*idw_collabel, cat, "col_editformat")));
            grid.setItem(row, "filter_collabel", vt::Value(text(*idw_collabel, cat, "col_label")));
        }
        // Partial matching is offered for text typed freely. A "char(10)" column with a plain edit
        // gets nine operators, a "decimal(2)" column or one with a drop-down gets six.
        const bool plain =
            (!type.empty() && type.substr(0, 4) != "char") || style == "dddw" || style == "ddlb";
        dw_filter->modify(plain ? kPlainOperators : kMatchOperators);
    } else if (column == "filter_eq") {
        dw_filter->setColumn("filter_coldata");
    } else if (column == "filter_coldata") {
        // The user sees display texts, but the filter compares codes: if the list pairs "Open"
        // with "1", choosing "Open" stores "1". A value that is not in the list is compared as
        // typed.
        std::string compared = data;
        if (idw_coldata)
            for (long r = 1; r <= idw_coldata->rowCount(); ++r)
                if (text(*idw_coldata, r, "col_data") == data) {
                    compared = text(*idw_coldata, r, "col_filterdata");
                    break;
                }
        grid.setItem(row, "filter_colfilterdata", vt::Value(compared));
        dw_filter->setColumn("filter_logic");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Catalogue and value lists

void w_filter::of_getcol() {
    // Fills the catalogue with one row per column of the target that has a heading, keeping what
    // the later steps need: type, edit style, format and drop-down details.
    vt::DataWindow* target = idw_befilter.get();
    if (!target || !idw_collabel) return;
    auto ask = [target](const std::string& path) { return vt::Trim(target->describe(path)); };
    const long count = std::atol(ask("datawindow.column.count").c_str());
    for (long i = 1; i <= count; ++i) {
        const std::string name = ask("#" + std::to_string(i) + ".name");
        // The heading is the text object named after the column plus "_t". Its tag wins over its
        // text, and "!" means there is no such object, so the column is left out.
        std::string label = ask(name + "_t.tag");
        if (label.empty() || label == "?") label = ask(name + "_t.text");
        if (label == "!") continue;
        const std::string style = ask(name + ".edit.style");
        std::string format = ask(name + ".format");
        // "[general]" is no real format; left in, it would make of_buildfilterstr compare
        // formatted text instead of the plain value.
        if (format == "[general]") format.clear();
        const long row = idw_collabel->insertRow(0);
        idw_collabel->setItem(row, "col_name", vt::Value(name));
        idw_collabel->setItem(row, "col_label", vt::Value(label));
        idw_collabel->setItem(row, "col_type", vt::Value(ask(name + ".coltype")));
        idw_collabel->setItem(row, "col_editstyle", vt::Value(style));
        idw_collabel->setItem(row, "col_editformat", vt::Value(format));
        if (style == "dddw") {
            idw_collabel->setItem(row, "col_dddwdispcol", vt::Value(ask(name + ".dddw.displaycolumn")));
            idw_collabel->setItem(row, "col_dddwdatacol", vt::Value(ask(name + ".dddw.datacolumn")));
        } else if (style == "ddlb") {
            idw_collabel->setItem(row, "col_ddlbvalues", vt::Value(ask(name + ".values")));
        }
    }
    // of_getdata gives up while the catalogue has no current row, so one is set here.
    if (idw_collabel->rowCount() > 0 && idw_collabel->currentRow() < 1) idw_collabel->setCurrentRow(1);
}

void w_filter::of_getdata() {
    // Rebuilds the value list for the column named in the current grid row from the values that
    // occur in the target. Each entry pairs the text to show with the text the filter compares.
    vt::DataWindow* target = idw_befilter.get();
    if (!target || !idw_collabel || !idw_coldata || idw_collabel->currentRow() < 1) return;
    const long gridRow = dw_filter->getRow();
    if (gridRow < 1) return;
    const std::string name = text(dw_filter->model(), gridRow, "filter_colname");
    long cat = 0;
    for (long r = 1; r <= idw_collabel->rowCount() && cat == 0; ++r)
        if (text(*idw_collabel, r, "col_name") == name) cat = r;
    if (cat == 0) return;
    idw_collabel->setCurrentRow(cat);
    const std::string type = lower4(vt::Trim(text(*idw_collabel, cat, "col_type")));
    const std::string format = vt::Trim(text(*idw_collabel, cat, "col_editformat"));
    const std::string style = vt::Trim(text(*idw_collabel, cat, "col_editstyle"));

    idw_coldata->reset();
    vt::dw::DataStore& rows = target->model();
    vt::dw::DataStore* child = nullptr;
    std::string dataCol, dispCol;
    if (style == "dddw") {
        dataCol = vt::Trim(text(*idw_collabel, cat, "col_dddwdatacol"));
        dispCol = vt::Trim(text(*idw_collabel, cat, "col_dddwdispcol"));
        child = rows.getChild(name);  // the rows the target holds in it; not retrieved here
    }
    const std::string codes = vt::Trim(text(*idw_collabel, cat, "col_ddlbvalues"));
    for (long r = 1; r <= rows.rowCount(); ++r) {
        // The value is formatted just as of_buildfilterstr formats the column in the condition.
        // With the format "0.00" the number 5 is listed as "5.00" and later compared with
        // String(column,'0.00').
        vt::Value v;
        std::string value;
        if (type == "char") {
            v = rows.getItemString(r, name);
            value = format.empty() ? v.toString() : vt::String(v, format);
        } else if (type == "date") {
            // Without a format the filter compares by day, so the list offers the day.
            v = rows.getItemDateTime(r, name);
            value = vt::String(v, format.empty() ? "yyyy-mm-dd" : format);
        } else {
            v = rows.getItemDecimal(r, name);
            value = format.empty() ? vt::String(v) : vt::String(v, format);
        }
        if (v.isNull()) continue;
        // A code without an entry in the code table or drop-down child is shown as it is.
        std::string display = value;
        if (style == "ddlb") {
            for (const vt::dw::CodeEntry& e : vt::dw::codeTableEntries(codes))
                if (e.data == value) {
                    display = std::string(e.display);
                    break;
                }
        } else if (child) {
            for (long c = 1; c <= child->rowCount(); ++c)
                if (text(*child, c, dataCol) == value) {
                    display = text(*child, c, dispCol);
                    break;
                }
        }
        if (display.empty()) continue;
        // Entries are unique by display text; when two codes share one, the first code found is
        // kept.
        bool listed = false;
        for (long d = 1; d <= idw_coldata->rowCount() && !listed; ++d)
            listed = text(*idw_coldata, d, "col_data") == display;
        if (listed) continue;
        const long added = idw_coldata->insertRow(0);
        idw_coldata->setItem(added, "col_data", vt::Value(display));
        idw_coldata->setItem(added, "col_filterdata", vt::Value(value));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Building, applying and restoring

std::string w_filter::of_eqdata(std::string_view as_eqlabel) {
    // Translates an operator label to its fixed text; an unknown or empty label gives the empty
    // text.
    const std::string label = vt::Trim(as_eqlabel);
    for (const auto& [l, op] : kOperators)
        if (label == l) return std::string(op);
    return {};
}

// The reverse of of_eqdata, but with an exact match: "   >= " finds its label, ">=" without the
// blanks gives the empty text.
std::string w_filter::of_eqlabel(std::string_view as_eqdata) {
    for (const auto& [l, op] : kOperators)
        if (as_eqdata == op) return std::string(l);
    return {};
}

// Finds the first joiner outside quoted literals and returns its one-based position, or 0 when
// there is none. In "(a    = 'x And y') And (b    = 1)" the And inside the quotes is passed over
// and the result is 19.
int w_filter::of_getandorfirstpos(std::string_view as_filter) {
    bool quoted = false;
    for (size_t i = 0; i < as_filter.size(); ++i) {
        const char c = as_filter[i];
        if (quoted) {
            // A tilde escapes the next character, so ~' inside a literal does not end it.
            if (c == '~')
                ++i;
            else if (c == '\'')
                quoted = false;
            continue;
        }
        if (c == '\'') {
            quoted = true;
            continue;
        }
        const std::string_view rest = as_filter.substr(i);
        if (rest.substr(0, kAnd.size()) == kAnd || rest.substr(0, kOr.size()) == kOr) return int(i + 1);
    }
    return 0;
}

// Turns the grid into the filter text is_filter and the readable is_filterlabel. Rows without a
// column are skipped, and so are rows without a joiner unless they come last, because the next
// condition could not be attached to them.
void w_filter::of_buildfilterstr() {
    is_filter.clear();
    dw_filter->acceptText();
    const vt::dw::DataStore& grid = dw_filter->model();
    for (long row = 1; row <= grid.rowCount(); ++row) {
        const std::string col = text(grid, row, "filter_colname");
        const std::string logic = text(grid, row, "filter_logic");
        if (col.empty()) continue;
        if (logic.empty() && row != grid.rowCount()) continue;
        const std::string logicLabel = logic.empty() ? "" : logic == kAnd ? " 且 " : " 或 ";
        const std::string eqLabel = text(grid, row, "filter_eq");
        std::string op = of_eqdata(eqLabel);
        // A row without a value compares with the empty text (a number column then tells the user).
        std::string val = text(grid, row, "filter_colfilterdata");
        // The three match kinds differ just in where the wildcard stands: "ab" becomes "ab%",
        // "%ab" or "%ab%". These tests must come before the next step, which folds the kinds into
        // one Like; of_insertrow tells them apart again by the wildcards.
        if (op == " LLike ") val += "%";
        if (op == " RLike ") val = "%" + val;
        if (op == " LRLike ") val = "%" + val + "%";
        if (op.find("Like") != std::string::npos) op = " Like ";
        is_filterlabel += text(grid, row, "filter_collabel") + " " + vt::Trim(eqLabel) + " " +
                          text(grid, row, "filter_coldata") + logicLabel;

        const std::string type = lower4(text(grid, row, "filter_coltype"));
        const std::string format = text(grid, row, "filter_format");
        const std::string literal = vt::dw::tildeQuote(val);
        // A format takes precedence over the type, as the listed values were formatted with it.
        // Dates without one compare by day as text, text columns compare directly, and the rest
        // take a bare number where the value reads as one.
        std::string condition;
        if (!format.empty())
            condition = "(String(" + col + ",'" + format + "')" + op + literal + ")";
        else if (type == "date")
            condition = "(String(" + col + ",'yyyy-mm-dd')" + op + literal + ")";
        else if (type == "char")
            condition = "(" + col + op + literal + ")";
        else
            // A number typed as "1,000", "5%" or "$5" goes in as the plain number it reads as.
            condition =
                "(" + col + op + (vt::IsNumber(val) ? vt::Dec(val).normalized().toString() : literal) + ")";
        is_filter += condition + logic;
    }
    // The last row may carry a joiner with nothing after it: "(a    = 1) And " has 15 characters
    // and is cut to the 10 of "(a    = 1)".
    if (endsWith(is_filter, kAnd) || endsWith(is_filter, kOr)) is_filter.resize(is_filter.size() - 5);
    // The label is cut by the tail's own size, since the Chinese characters take several bytes
    // each in UTF-8.
    for (std::string_view tail : {" 且 ", " 或 "})
        if (endsWith(is_filterlabel, tail)) is_filterlabel.resize(is_filterlabel.size() - tail.size());
}

// Cuts conditions off the front of the filter text and hands them to of_insertrow. It accepts just
// the form that of_buildfilterstr writes; for other text it returns false.
bool w_filter::of_restorefiltertodw() {
    std::string work = is_filter;
    bool ok = !work.empty();
    while (ok) {
        const int p = of_getandorfirstpos(work);
        std::string condition;
        // No joiner is left, so this is the last condition, passed on without its parentheses.
        if (p == 0) {
            ok = work.size() >= 2 && work.front() == '(' && work.back() == ')' &&
                 of_insertrow(work.substr(1, work.size() - 2));
            break;
        }
        // The head runs through the end of the joiner. For "(a    = 1) And (b    = 2)" the
        // position is 11 and the head has 15 characters; its sixth from the end must be the
        // closing parenthesis, and "a    = 1 And " is passed on.
        const std::string head = work.substr(0, size_t(p) + 4);
        work.erase(0, head.size());
        ok = head.size() >= 7 && head.front() == '(' && head[head.size() - 6] == ')' &&
             of_insertrow(head.substr(1, head.size() - 7) + head.substr(head.size() - 5));
    }
    // All or nothing: one unreadable condition also removes the rows restored before it, so the
    // grid does not show half a filter. is_filter is kept, and Cancel still puts it back.
    if (!ok) dw_filter->reset();
    return ok;
}

// Parses one condition without its outer parentheses, with an optional joiner at the end, and adds
// it as a grid row. The checks come before the insert, so a refused condition leaves no row
// behind.
bool w_filter::of_insertrow(std::string_view as_filter) {
    const std::string cond(as_filter);
    size_t opStart;
    std::string colPart;
    // A formatted column such as String(price,'0.00') ends at its closing parenthesis, and its
    // name, price, stands between the opening one and the comma. Without a parenthesis the column
    // ends at the first blank.
    const size_t paren = cond.find(')');
    if (paren == std::string::npos) {
        opStart = cond.find(' ');
        if (opStart == std::string::npos) return false;
        colPart = cond.substr(0, opStart);
    } else {
        colPart = cond.substr(0, paren + 1);
        opStart = paren + 1;
    }
    std::string name = colPart;
    if (const size_t open = colPart.find('('); open != std::string::npos) {
        const size_t comma = colPart.find(',');
        if (comma == std::string::npos || comma < open) return false;
        name = colPart.substr(open + 1, comma - open - 1);
    }
    if (opStart + 6 > cond.size()) return false;
    // The operator texts in a written filter are six characters wide, " Like " included, so a
    // fixed cut separates operator and value.
    std::string op = cond.substr(opStart, 6);
    std::string rest = cond.substr(opStart + 6);
    std::string logic;
    if (endsWith(rest, kAnd) || endsWith(rest, kOr)) {
        logic = rest.substr(rest.size() - 5);
        rest.resize(rest.size() - 5);
    }
    std::string value = rest;
    if (!rest.empty() && rest.front() == '\'') {
        const std::optional<std::string> v = unquote(rest);
        if (!v) return false;
        value = *v;
    }
    if (op == " Like ") {
        const bool lead = !value.empty() && value.front() == '%';
        // The length test keeps a lone "%" from counting as both leading and trailing; it is read
        // as a leading wildcard with an empty value.
        const bool trail = value.size() > (lead ? 1u : 0u) && value.back() == '%';
        if (lead && trail) {
            value = value.substr(1, value.size() - 2);
            op = " LRLike ";
        } else if (lead) {
            value.erase(0, 1);
            op = " RLike ";
        } else if (trail) {
            value.pop_back();
            op = " LLike ";
        }
    }
    // A Like without a wildcard at either end was not renamed above, has no label and is refused
    // here.
    const std::string label = of_eqlabel(op);
    if (label.empty() || name.empty()) return false;

    vt::dw::DataStore& grid = dw_filter->model();
    const long row = dw_filter->insertRow(0);
    dw_filter->scrollToRow(row);
    // The row must be current before changed() runs, because of_getdata takes the column name from
    // the current row.
    dw_filter->setRow(row);
    grid.setItem(row, "filter_colname", vt::Value(name));
    // Setting an item by code does not raise itemchanged, so the follow-up is called by hand. The
    // column goes first: it fills the value list that is searched below.
    changed(row, "filter_colname", name);
    grid.setItem(row, "filter_eq", vt::Value(label));
    changed(row, "filter_eq", label);
    // The filter holds the code, the grid shows the display text; changed() then maps that text
    // back to the code for filter_colfilterdata.
    std::string shown = value;
    if (idw_coldata)
        for (long r = 1; r <= idw_coldata->rowCount(); ++r)
            if (text(*idw_coldata, r, "col_filterdata") == value) {
                shown = text(*idw_coldata, r, "col_data");
                break;
            }
    grid.setItem(row, "filter_coldata", vt::Value(shown));
    changed(row, "filter_coldata", shown);
    // Stored without calling changed(), which would add an extra empty row because this row is the
    // last one.
    if (!logic.empty()) grid.setItem(row, "filter_logic", vt::Value(logic));
    return true;
}
