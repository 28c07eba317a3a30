/*
 * Fills its own rows from what the target answers about its objects, so setting a target rebuilds
 * the list at once. A later tick goes back to the target through the row's colname, as long as
 * ib_flag is set.
 */
#include "u_set_dwcol_visible.h"

#include "gridtune_objects.h"
#include "sql/transaction.h"
#include "text/text.h"

u_set_dwcol_visible::u_set_dwcol_visible() {
    setClassName("u_set_dwcol_visible");
    setDataObject("d_dwshowcol");
    resize(905, 1136);

    on("constructor", [this](vt::Args&) { setTransObject(vt::sqlca()); });
    on("itemchanged", [this](vt::Args& a) {
        const long row = long(a.toLong(0));
        if (row < 1 || row > rowCount()) return;
        const vt::Object* dwo = a.object(1);
        if (!dwo || vt::lowerName(dwo->name()) != "checked" || !ib_flag || !idw_target) return;
        const std::string colname = getItem(row, "colname").toString();
        // Only "Y" shows the object; a null or any other value hides it.
        const bool show = !a[2].isNull() && a.text(2) == "Y";
        idw_target->modify(colname + ".visible='" + (show ? "1" : "0") + "'");
    });
}

void u_set_dwcol_visible::of_settargetdw(vt::DataWindow* v_dw) {
    idw_target = v_dw;
    of_getdwvisible();
}

void u_set_dwcol_visible::listObject(const std::string& name, const std::string& visibleProperty) {
    const std::string coltext = idw_target->describe(name + "_t.text");
    // Describe answers "!" for an object that does not exist, so this also drops names without a
    // header object.
    if (vt::Len(vt::Trim(coltext)) <= 1) return;
    const long row = insertRow(0);
    setItem(row, "colname", name);
    setItem(row, "coltext", coltext);
    // Any answer but a plain "1" is listed as "N".
    setItem(row, "checked", idw_target->describe(visibleProperty) == "1" ? "Y" : "N");
}

void u_set_dwcol_visible::of_getdwvisible() {
    if (!idw_target) return;
    const int li_colnum = vt::Integer(idw_target->describe("DataWindow.Column.Count"));
    if (li_colnum < 1) return;

    setRedraw(false);
    reset();
    for (int i = 1; i <= li_colnum; ++i) {
        const std::string number = "#" + std::to_string(i);
        listObject(idw_target->describe(number + ".name"), number + ".Visible");
    }

    for (const std::string& name : gridtuneComputedFields(*idw_target.get()))
        listObject(name, name + ".Visible");
    setRedraw(true);
}
