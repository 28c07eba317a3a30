/*
 * Completes typed text in drop-down columns in three stages that share the entry list and the last
 * typed text. Registration lists the searchable columns and has to come first. Each focus change
 * then picks the entry of the focused column and the text to compare with, or switches searching
 * off. Each edit change searches that entry's items and rewrites the edit and its selection.
 */
#include "wfc_n_cst_dwsrv_dropdownsearch.h"

#include <QString>

#include "datawindow/definition.h"
#include "text/text.h"
#include "wfc_u_dw.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Counts UTF-16 units rather than bytes: "粤B" gives 2, though it takes 4 bytes in UTF-8.
int characters(const std::string& s) {
    return static_cast<int>(qs(s).size());
}

// The code-table entries of a drop-down list column as "display<TAB>data", 1-based; empty past the last.
std::string listItem(const wfc_u_dw& dw, const std::string& column, int index) {
    const std::string table = dw.describe(column + ".values");
    const auto entries = vt::dw::codeTableEntries(table);
    // The empty answer ends the caller's loop. A real entry is never empty, because it holds at
    // least the tab.
    if (index < 1 || index > static_cast<int>(entries.size())) return {};
    const vt::dw::CodeEntry& e = entries[index - 1];
    return std::string(e.display) + "\t" + std::string(e.data);
}

}  // namespace

wfc_n_cst_dwsrv_dropdownsearch::wfc_n_cst_dwsrv_dropdownsearch() {
    setClassName("wfc_n_cst_dwsrv_dropdownsearch");
    on("wfc_editchanged", [this](vt::Args& a) -> vt::Value {
        return wfc_editchanged(a.toLong(0), dynamic_cast<vt::DataWindowObject*>(a.object(1)), a.text(2));
    });
    on("wfc_itemfocuschanged", [this](vt::Args& a) {
        wfc_itemfocuschanged(a.toLong(0), dynamic_cast<vt::DataWindowObject*>(a.object(1)));
    });
}

int wfc_n_cst_dwsrv_dropdownsearch::of_register() {
    wfc_u_dw* dw = requestor();
    if (!dw) return failure;
    // Calling this again appends the same columns a second time; of_searchitem then answers with
    // the first entry.
    const long count = vt::Long(dw->describe("DataWindow.Column.Count"));
    for (long i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        const std::string ls_editstyle = dw->describe("#" + n + ".Edit.Style");
        const std::string ls_colname = dw->describe("#" + n + ".Name");
        // describe answers "!" for what it cannot describe. Columns registered before the failure
        // stay in the list.
        if (ls_editstyle == "!" || ls_colname == "!") return failure;
        if (ls_editstyle == "dddw") {
            const std::string ls_displayvaluecolumn = dw->describe(ls_colname + ".dddw.displaycolumn");
            if (ls_displayvaluecolumn == "!") return failure;
            vt::dw::DataStore* child = dw->model().getChild(ls_colname);
            if (!child) return failure;
            const std::string coltype = child->describe(ls_displayvaluecolumn + ".coltype");
            // The search applies Lower and Left to the display column, so a column that is not
            // text is passed over without failing the registration.
            if (coltype.find("char") != std::string::npos)
                istr_columns.push_back({ls_colname, "dddw", child});
        } else if (ls_editstyle == "ddlb") {
            istr_columns.push_back({ls_colname, "ddlb", nullptr});
        }
    }
    return static_cast<int>(istr_columns.size());
}

int wfc_n_cst_dwsrv_dropdownsearch::of_searchitem(const std::string& as_column) const {
    if (vt::Trim(as_column).empty()) return failure;
    for (size_t i = 0; i < istr_columns.size(); ++i) {
        // The comparison is exact, letter case included. The position is shifted by one so that 0
        // can mean "not registered".
        if (istr_columns[i].s_columnname == as_column) return static_cast<int>(i + 1);
    }
    return no_action;
}

void wfc_n_cst_dwsrv_dropdownsearch::wfc_itemfocuschanged(long al_row, vt::DataWindowObject* adwo_obj) {
    // Cleared before any test, so every early return below leaves searching off for the newly
    // focused column.
    ib_performsearch = false;
    ii_currentindex = 0;
    is_textprev.clear();
    wfc_u_dw* dw = requestor();
    if (!dw || !adwo_obj || al_row <= 0) return;
    const std::string style = adwo_obj->property("edit.style");
    if (style != "dddw" && style != "ddlb") return;
    const std::string column = adwo_obj->name();
    const int index = of_searchitem(column);
    if (index <= 0) return;
    ib_performsearch = true;
    ii_currentindex = index;
    if (style == "dddw") {
        is_textprev = dw->getText();
        // The child is looked up again: the grid may have replaced it since registration.
        istr_columns[index - 1].dwc_object = dw->model().getChild(column);
    } else {
        // A list column's baseline is the display text of the stored data, or empty when the code
        // table has no entry for it.
        is_textprev = vt::dw::codeTableDisplay(dw->describe(column + ".values"), dw->getItem(al_row, column))
                          .value_or(std::string());
    }
}

int wfc_n_cst_dwsrv_dropdownsearch::wfc_editchanged(long, vt::DataWindowObject* adwo_obj,
                                                    const std::string& as_data) {
    wfc_u_dw* dw = requestor();
    if (!dw || !adwo_obj) return no_action;
    if (!ib_performsearch || ii_currentindex < 1) return no_action;
    const std::string ls_searchcolname = adwo_obj->name();
    const std::string& ls_searchtext = as_data;
    const int li_searchtextlen = characters(ls_searchtext);
    // Suppose "a" was completed to "apple" with "pple" selected. Deleting the selection gives "a"
    // again, equal to the baseline, so the completion is not put straight back. Clearing the
    // baseline lets the next typed character search again. An empty text always ends here, so the
    // code below has at least one character.
    if (li_searchtextlen < characters(is_textprev) ||
        qs(ls_searchtext).toLower() == qs(is_textprev).toLower()) {
        is_textprev.clear();
        return no_action;
    }
    // Keeps what was typed, not the completed text; otherwise the next keystroke, "ap" after
    // "apple", would look like a deletion.
    is_textprev = ls_searchtext;
    const gstr_columns& entry = istr_columns[ii_currentindex - 1];
    bool lb_matchfound = false;
    std::string ls_foundtext;
    if (entry.s_editstyle == "dddw") {
        // For "Ab" and a display column named x, the expression compares Lower (Left (x, 2)) with
        // the quoted text "ab".
        const std::string display = adwo_obj->property("dddw.displaycolumn");
        // Left() of the expression language counts bytes of the code page; the typed text is whole
        // characters, so a prefix of as many bytes never ends inside one.
        const std::string ls_findexp = "Lower (Left (" + display + ", " +
                                       std::to_string(vt::Len(ls_searchtext)) +
                                       ")) = " + vt::dw::tildeQuote(vt::Lower(ls_searchtext));
        vt::dw::DataStore* child = entry.dwc_object;
        // A missing child counts as no match, and so does a result of 0 or below.
        const long ll_findrow = child ? child->find(ls_findexp, 1, child->rowCount()) : 0;
        lb_matchfound = ll_findrow > 0;
        if (lb_matchfound) ls_foundtext = child->getItemString(ll_findrow, display).toString();
    } else {
        const QString typed = qs(ls_searchtext).toLower();
        for (int i = 1;; ++i) {
            const std::string item = listItem(*dw, ls_searchcolname, i);
            if (item.empty()) break;
            // The item still carries its tab and data here. Typed text without a tab that is
            // longer than the display text meets the tab and fails to match.
            if (qs(item).left(li_searchtextlen).toLower() == typed) {
                lb_matchfound = true;
                ls_foundtext = item.substr(0, item.find('\t'));
                break;
            }
        }
    }
    if (lb_matchfound) {
        ii_notfound = 0;
        // The text has to be in place before the selection, whose positions refer to the completed
        // text.
        dw->setEditText(ls_foundtext);
        const int found = characters(ls_foundtext);
        if (li_searchtextlen == found) {
            dw->selectText(found + 1, 0);
        } else {
            // With 2 characters typed of "apple", the selection starts at 3 with length 5, enough
            // to cover the 3 characters left.
            dw->selectText(li_searchtextlen + 1, found);
        }
    } else {
        ii_notfound = 1;
        dw->selectText(li_searchtextlen, li_searchtextlen);
    }
    return ii_notfound;
}
