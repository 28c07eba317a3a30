/*
 * Runs a prefix search against the data object's own SQL and reports the current row to the find
 * box in uo_edit. The showend event starts search(), whose retrieve fills the rows; row changes
 * and double clicks then go through f_return, which writes the id and text into the box. Mouse
 * presses take a separate path through clicked(), which sorts on a header text or adjusts the
 * highlighted rows. The fields il_lastclickedrow and ib_action_on_buttonup carry a press over to
 * the matching release.
 */
#include "uo_editfind_dw.h"

#include "gf_setwhere.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "uo_editfind.h"

uo_editfind_dw::uo_editfind_dw() {
    setClassName("uo_editfind_dw");
    resize(997, 548);
    bindEvent("ue_lbuttonup", vt::EventId::LButtonUp);
    bindEvent("dwnkeydown", vt::EventId::KeyDown);

    on("constructor", [this](vt::Args&) {
        setVisible(false);
        setTransObject(vt::sqlca());
    });
    on("showend", [this](vt::Args&) { search(); });
    on("retrieverow", [this](vt::Args& a) -> vt::Value {
        // Returning 1 ends the fetch: with il_retrieverow at 20, row 20 is the last one taken.
        // Zero switches the limit off.
        if (il_retrieverow != 0 && a.toLong(0) == il_retrieverow) return 1;
        return 0;
    });
    on("rowfocuschanged", [this](vt::Args& a) -> vt::Value {
        // Enter in dwnkeydown sets this flag so that the row change the key may cause is not
        // written over the choice already in the box.
        if (ib_rowfocus) {
            ib_rowfocus = false;
            return 1;
        }
        if (a.toLong(0) > 0) f_return(a.toLong(0));
        return 0;
    });
    on("doubleclicked", [this](vt::Args& a) {
        if (a.toLong(2) > 0) f_return(a.toLong(2));
        setVisible(false);
    });
    on("dwnkeydown", [this](vt::Args& a) -> vt::Value {
        if (a.toLong(0) != vt::KeyEnter) return 0;
        ib_rowfocus = true;
        setVisible(false);
        if (!uo_edit) {
            vt::error().signal(2, "Null object reference: uo_edit");
            return 0;
        }
        uo_edit->setFocus();
        return 0;
    });
    on("clicked", [this](vt::Args& a) {
        auto* dwo = dynamic_cast<vt::DataWindowObject*>(a.object(3));
        clicked(a.toLong(2), dwo ? dwo->name() : std::string());
    });
    on("ue_lbuttonup", [this](vt::Args&) {
        // Set when the press hit a row that was already highlighted. The change waits for the
        // release, where Ctrl takes that row out and a plain click leaves it as the sole
        // highlighted row.
        if (!ib_action_on_buttonup) return;
        ib_action_on_buttonup = false;
        if (vt::KeyDown(vt::KeyControl)) {
            selectRow(il_lastclickedrow, false);
        } else {
            selectRow(0, false);
            selectRow(il_lastclickedrow, true);
        }
        il_lastclickedrow = 0;
    });
}

void uo_editfind_dw::search() {
    // A flag left by an Enter that moved no row must not swallow the first row of this search.
    ib_rowfocus = false;
    const std::string old_sql = model().getSQLSelect();
    // The % goes inside the literal: for is_retrieve "ab" the text passed to setwhere_literal is
    // "ab%", which matches values beginning with ab.
    const std::string condition = is_rcol + " like " + setwhere_literal(is_retrieve + "%");
    // The condition joins the statement's own WHERE (keywords found in any case, outside sub-selects), before
    // any GROUP BY or ORDER BY; a statement that cannot take it is retrieved as it is.
    const std::optional<std::string> new_sql = setwhere_splice(old_sql, condition);
    if (!new_sql) return;
    model().setSQLSelect(*new_sql);
    setTransObject(vt::sqlca());
    retrieve();
    // Puts the plain statement back, so the next search adds its condition to that and not on top
    // of this one.
    model().setSQLSelect(old_sql);
}

void uo_editfind_dw::f_return(long row) {
    uo_editfind* edit = uo_edit.get();
    if (edit == nullptr) {
        vt::error().signal(2, "Null object reference: uo_edit");
        return;
    }
    const vt::Value id = model().getItemNumber(row, is_tableid);
    edit->il_id = id.isNull() ? vt::Value::null(vt::Type::Long) : vt::Value::ofLong(int32_t(id.toInt64()));
    const vt::Value shown = model().getItemString(row, is_return);
    edit->setText(shown.isNull() ? std::string() : shown.toString());
}

void uo_editfind_dw::clicked(long row, const std::string& ls_curobj) {
    // Starting point of the sort mark, 20 units inside the header's right edge: X 100 and Width
    // 300 give 380.
    int li_linepos =
        int(vt::Long(describe(ls_curobj + ".X")) + vt::Long(describe(ls_curobj + ".Width")) - 20);
    if (row == 0 && describe(ls_curobj + ".Text") != "!" && describe(ls_curobj + ".Band") == "header") {
        // Drops the two-character "_t" ending of a header text, so "code_t" sorts by "code".
        const std::string ls_curcol = ls_curobj.substr(0, ls_curobj.size() >= 2 ? ls_curobj.size() - 2 : 0);
        const vt::SortKey last{is_ordercol, is_sorttype == "D"};
        const vt::SortKey next = last.clicked(ls_curcol);
        if (next.descending) {
            // The descending mark reaches 32 units right of its start. With the edge at 400 it
            // starts at 360 and ends at 392, still within the header.
            li_linepos -= 20;
            of_des(li_linepos);
        } else {
            of_asc(li_linepos);
        }
        is_ordercol = next.column;
        is_sorttype = next.descending ? "D" : "A";
        vt::applySort(*this, vt::sortCriterion(next));
    }
    // Header clicks carry row 0 and stop here; the rest deals with highlighting rows.
    if (row <= 0) return;
    if (vt::KeyDown(vt::KeyShift)) {
        wf_shift_highlight(row);
    } else if (isSelected(row)) {
        il_lastclickedrow = row;
        ib_action_on_buttonup = true;
    } else if (vt::KeyDown(vt::KeyControl)) {
        il_lastclickedrow = row;
        selectRow(row, true);
    } else {
        il_lastclickedrow = row;
        selectRow(0, false);
        selectRow(row, true);
    }
}

// Highlights every row from the last clicked one to this one, in either direction: from 7 to 4 the
// step is -1 and rows 7, 6, 5 and 4 are selected. With no earlier click it just clears the
// highlight. Both exits must turn redrawing on again.
int uo_editfind_dw::wf_shift_highlight(long al_aclickedrow) {
    setRedraw(false);
    selectRow(0, false);
    if (il_lastclickedrow == 0) {
        setRedraw(true);
        return 1;
    }
    const long step = il_lastclickedrow > al_aclickedrow ? -1 : 1;
    for (long i = il_lastclickedrow;; i += step) {
        selectRow(i, true);
        if (i == al_aclickedrow) break;
    }
    setRedraw(true);
    return 1;
}

// The three line names are fixed, so the old mark has to be destroyed before the new lines can
// take them; one mark exists at a time.
void uo_editfind_dw::drawMark(const std::string lines[3]) {
    modify("destroy l_arrowLine_1");
    modify("destroy l_arrowLine_2");
    modify("destroy l_arrowLine_3");
    for (int i = 0; i < 3; ++i) modify(lines[i]);
}

namespace {

std::string line(int x1, int y1, int x2, int y2, const char* name, long color) {
    return "create line(band=Foreground x1='" + std::to_string(x1) + "' y1='" + std::to_string(y1) +
           "' x2='" + std::to_string(x2) + "' y2='" + std::to_string(y2) + "' name=" + name + " pen.color='" +
           std::to_string(color) + "')";
}

constexpr long kBlack = 0;
constexpr long kWhite = 16777215;

}  // namespace

// Draws a triangle with its flat side on top: for p 380 that side runs from 330 to 380 at y 24,
// and the slanted sides meet below.
void uo_editfind_dw::of_asc(int p) {
    const std::string lines[3] = {line(p, 24, p - 50, 24, "l_arrowLine_1", kBlack),
                                  line(p + 5, 24, p - 27, 52, "l_arrowLine_3", kWhite),
                                  line(p - 50, 24, p - 23, 48, "l_arrowLine_2", kBlack)};
    drawMark(lines);
}

// Draws a triangle with its tip on top at (p, 24): for p 360 the sides run down to 328 and 392 at
// y 52.
void uo_editfind_dw::of_des(int p) {
    const std::string lines[3] = {line(p, 24, p - 32, 52, "l_arrowLine_1", kBlack),
                                  line(p, 24, p + 32, 52, "l_arrowLine_3", kWhite),
                                  line(p + 27, 48, p - 27, 48, "l_arrowLine_2", kWhite)};
    drawMark(lines);
}
