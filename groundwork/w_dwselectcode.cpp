/*
 * Lets the user narrow a list of rows with a text query and hands the chosen code back to the
 * opener. open() fills dw_source, either by retrieving a named data object or by copying the rows
 * of the opener's drop-down child, and runs query() once when there is already a current value.
 * Clicks, key movement and a query with a single hit write the code into st_value, and the OK
 * button returns that text. The column to search is ii_currsele, a one-based index into is_cols,
 * with is_valuecol as the fallback.
 */
#include "w_dwselectcode.h"

#include "datawindow/definition.h"
#include "text/text.h"
#include "u_ncs_dwselectcodeattrib.h"
#include "u_ncs_dwserver.h"
#include "u_ncs_string.h"

namespace {

// Describe answers "!" for an expression it cannot resolve and "?" for a property without a value,
// so both count as missing, like the empty text.
bool unusable(const std::string& s) {
    return s.empty() || s == "?" || s == "!";
}

}  // namespace

w_dwselectcode::w_dwselectcode() {
    setClassName("w_dwselectcode");
    setWindowType(vt::WindowType::Response);
    setTitle("选择数据");
    move(425, 316);
    resize(1952, 1332);
    setBackColor(12632256);

    sle_curr = add<vt::SingleLineEdit>("sle_curr", {1102, 12, 521, 96});
    sle_curr->setBackColor(16777215);
    cb_query = add<vt::CommandButton>("cb_query", {1632, 12, 279, 100});
    cb_query->setText("检索(&Q)");
    // Enter runs the query at first; the getfocus and modified handlers below move the default to
    // cb_ok and back, so that Enter confirms in the list and searches after the query text was
    // changed.
    cb_query->setDefault(true);
    cb_cancel = add<vt::CommandButton>("cb_cancel", {1335, 128, 279, 100});
    cb_cancel->setText("取消(&N)");
    cb_cancel->setCancel(true);
    cb_ok = add<vt::CommandButton>("cb_ok", {1632, 128, 279, 100});
    cb_ok->setText("确定(&Y)");
    dw_source = add<vt::DataWindow>("dw_source", {14, 244, 1897, 980});
    ddlb_col = add<vt::DropDownListBox>("ddlb_col", {224, 12, 576, 380});
    ddlb_col->setSorted(false);
    ddlb_col->setBackColor(16777215);
    st_1 = add<vt::StaticText>("st_1", {805, 20, 425, 76});
    st_1->setText("查询值：");
    st_2 = add<vt::StaticText>("st_2", {14, 20, 393, 76});
    st_2->setText("查询列：");
    st_3 = add<vt::StaticText>("st_3", {14, 144, 462, 76});
    st_3->setText("当前值：");
    st_value = add<vt::StaticText>("st_value", {288, 132, 997, 96});
    st_value->setBorder(vt::StaticText::Border::Lowered);
    for (vt::StaticText* st : {st_1, st_2, st_3, st_value}) {
        st->setEnabled(false);
        st->setBackColor(12632256);
    }
    for (vt::Control* c : std::initializer_list<vt::Control*>{sle_curr, cb_query, cb_cancel, cb_ok, dw_source,
                                                              ddlb_col, st_1, st_2, st_3, st_value})
        c->setFont("宋体", -9);

    on("open", [this](vt::Args&) { open(); });
    cb_query->on("clicked", [this](vt::Args&) { query(); });
    cb_cancel->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_ok->on("clicked", [this](vt::Args&) {
        // st_value is both the display and the result, so an empty one means that nothing was
        // picked and the window stays open.
        if (st_value->text().empty()) {
            vt::MessageBox("提示", "请选择编码后，再确定");
            return;
        }
        vt::CloseWithReturn(this, st_value->text());
    });
    ddlb_col->on("selectionchanged", [this](vt::Args& a) {
        // The list box counts its items from 1, hence the minus one where query() reads is_cols.
        ii_currsele = static_cast<int>(a.toLong(0));
        cb_query->setFocus();
        sle_curr->selectText(1, 999);
        sle_curr->setFocus();
    });
    dw_source->on("clicked", [this](vt::Args& a) {
        const long row = a.toLong(2);
        // A click outside the rows, such as on a heading, reports row 0.
        if (row <= 0) return;
        // Row 0 stands for the whole list here: the earlier highlight goes before the new row is
        // lit.
        dw_source->selectRow(0, false);
        dw_source->selectRow(row, true);
        dw_source->setRow(row);
        dw_source->scrollToRow(row);
        showRow(row);
    });
    dw_source->on("doubleclicked", [this](vt::Args& a) {
        const long row = a.toLong(2);
        if (row <= 0) return;
        dw_source->selectRow(0, false);
        dw_source->selectRow(row, true);
        dw_source->setRow(row);
        showRow(row);
        // Goes through the OK button, so a row with an empty code gets the same message instead of
        // closing the window.
        cb_ok->triggerEvent("clicked");
    });
    // Moving through the list with the keys lights the new row and shows its code.
    dw_source->setCurrentRowLit(true);
    dw_source->on("rowfocuschanged", [this](vt::Args& a) {
        const long row = a.toLong(0);
        if (row > 0) showRow(row);  // no row is current: the code shown stays
    });
    dw_source->on("getfocus", [this](vt::Args&) {
        cb_query->setDefault(false);
        cb_ok->setDefault(true);
        dw_source->setRow(dw_source->getRow());
    });
    sle_curr->on("modified", [this](vt::Args&) {
        cb_ok->setDefault(false);
        cb_query->setDefault(true);
    });
}

void w_dwselectcode::showRow(long row) {
    // Reads the value column, whichever column is being searched, because this text is what the OK
    // button returns.
    st_value->setText(dw_source->model().getItemString(row, is_valuecol).toString());
}

// Sets the list up from the opener's cell (record mode) or from the parameter text (string mode).
void w_dwselectcode::open() {
    u_ncs_string str;
    u_ncs_dwserver svr;
    const vt::MessageObject& msg = openMessage();
    std::string dataObject;
    std::string current;
    // A non-empty text selects string mode; a key that is absent becomes empty and ends in the -2
    // check further down.
    if (!msg.stringParm.empty()) {
        dataObject = str.uf_getstringkey(msg.stringParm, "dataobject").value_or("");
        is_valuecol = str.uf_getstringkey(msg.stringParm, "valuecolumn").value_or("");
        current = str.uf_getstringkey(msg.stringParm, "value").value_or("");
        dw_source->setDataObject(dataObject);
        dw_source->setTransObject(vt::sqlca());
        dw_source->retrieve();
    } else {
        const u_ncs_dwselectcodeattrib* rec = msg.powerObjectParm.as<u_ncs_dwselectcodeattrib>();
        if (!rec || !rec->adw || !rec->dwo) {
            vt::CloseWithReturn(this, -1.0);
            return;
        }
        vt::DataWindow& adw = *rec->adw;
        const std::string name = rec->dwo->property("name");
        if (adw.setColumn(name) != 1) {
            vt::CloseWithReturn(this, -1.0);
            return;
        }
        dataObject = adw.describe(name + ".dddw.name");
        if (unusable(dataObject)) {
            vt::CloseWithReturn(this, -1.0);
            return;
        }
        is_valuecol = adw.describe(name + ".dddw.datacolumn");
        if (unusable(is_valuecol)) {
            vt::CloseWithReturn(this, -1.0);
            return;
        }
        if (vt::dw::DataStore* child = adw.model().getChild(name)) {
            dw_source->setDataObject(dataObject);
            dw_source->setTransObject(vt::sqlca());
            // The rows come from the child as the opener holds them, without a new retrieve; the
            // position 999 appends them, the list being empty at this point.
            child->rowsCopy(1, child->rowCount(), vt::dw::Buffer::Primary, dw_source->model(), 999,
                            vt::dw::Buffer::Primary);
        }
        current = adw.model().getItemString(rec->row, name).toString();

        std::vector<u_ncs_dwobjectattrib> cols;
        svr.uf_getcolumninfo(dw_source->model(), cols);
        const int count = vt::Integer(dw_source->describe("datawindow.column.count"));
        ii_currsele = 0;
        ddlb_col->reset();
        is_cols.clear();
        for (int i = 0; i < count; ++i) {
            // Tab sequence 0 keeps the user from entering the column, so the list can be picked
            // from but not edited.
            dw_source->modify(cols[i].is_column + ".tabsequence=0");
            // The query applies lower() and like to the chosen column, so just the text columns
            // are offered.
            if (cols[i].is_datatype != "char(") continue;
            ddlb_col->addItem(cols[i].is_header);
            is_cols.push_back(cols[i].is_column);
            // Taken after the push, the size is the one-based position: with columns number, text,
            // text and the third as value column, is_cols has two entries and ii_currsele becomes
            // 2.
            if (cols[i].is_column == is_valuecol) ii_currsele = static_cast<int>(is_cols.size());
        }
        if (ii_currsele > 0) {
            ddlb_col->selectItem(ii_currsele);
        } else {
            vt::MessageBox("错误", "数据窗口发生错误");
            vt::CloseWithReturn(this, -1.0);
            return;
        }
    }
    // Record mode has already tested both names, so this catches string mode with a missing key.
    if (unusable(dataObject) || unusable(is_valuecol)) {
        vt::CloseWithReturn(this, -2.0);
        return;
    }
    if (!current.empty()) {
        sle_curr->setText(current);
        st_value->setText(current);
        cb_query->triggerEvent("clicked");
    }
    // Counts the rows left after the query above, if it ran, since filtered rows leave the primary
    // buffer.
    if (dw_source->rowCount() <= 0) {
        vt::CloseWithReturn(this, -3.0);
        return;
    }
    dw_source->setFocus();
    dw_source->setRow(1);
    dw_source->scrollToRow(1);
}

// Keeps the rows whose query column contains the query text, ignoring case; the text is a literal of the
// filter, never part of its syntax. Without a chosen query column (string mode) the data column is used.
void w_dwselectcode::query() {
    const std::string column = ii_currsele > 0 && ii_currsele <= static_cast<int>(is_cols.size())
                                   ? is_cols[ii_currsele - 1]
                                   : is_valuecol;
    // Both sides are lowered to ignore case: "Ab" becomes "%ab%" and is compared with
    // lower(column). An empty query text gives "%%", which matches whatever text the column holds.
    const std::string pattern = vt::Lower("%" + sle_curr->text() + "%");
    dw_source->selectRow(0, false);
    dw_source->setFilter("lower(" + column + ") like " + vt::dw::tildeQuote(pattern, '"'));
    dw_source->filter();
    dw_source->setSort(column + " A");
    dw_source->sort();
    // A single hit needs no further choice: its code is shown and the focus goes to the OK button.
    if (dw_source->rowCount() == 1) {
        dw_source->selectRow(1, true);
        st_value->setText(dw_source->model().getItemString(1, is_valuecol).toString());
        cb_ok->setFocus();
    } else {
        dw_source->selectRow(0, false);
        sle_curr->setFocus();
        // Places the caret behind the last character with nothing selected, so typing continues
        // the query: for "abc" the start is 4 and the length 0.
        const int end = static_cast<int>(vt::Len(sle_curr->text())) + 1;
        sle_curr->selectText(end, 0);
    }
}
