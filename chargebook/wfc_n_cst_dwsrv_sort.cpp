#include "wfc_n_cst_dwsrv_sort.h"

#include "dwcontrol/header_sort.h"
#include "text/text.h"
#include "wfc_u_dw.h"

wfc_n_cst_dwsrv_sort::wfc_n_cst_dwsrv_sort() {
    setClassName("wfc_n_cst_dwsrv_sort");
    on("wfc_clicked", [this](vt::Args& a) -> vt::Value {
        return wfc_clicked(static_cast<int>(a.toLong(0)), static_cast<int>(a.toLong(1)), a.toLong(2),
                           dynamic_cast<vt::DataWindowObject*>(a.object(3)));
    });
}

int wfc_n_cst_dwsrv_sort::wfc_clicked(int, int, long, vt::DataWindowObject* adwo_obj) {
    if (!adwo_obj) return failure;
    if (!of_getcolumnheader()) return no_action;
    const std::string name = adwo_obj->name();
    if (name == "datawindow") return no_action;
    if (adwo_obj->band() != "header") return no_action;
    const std::string& suffix = is_defaultheadersuffix;
    if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return failure;
    const std::string column = name.substr(0, name.size() - suffix.size());
    if (vt::Trim(column).empty()) return failure;

    const vt::SortKey next = vt::SortKey{is_sortcolumn, is_sortorder == " D"}.clicked(column);
    is_sortcolumn = next.column;
    is_sortorder = next.descending ? " D" : " A";
    const bool display = of_getusedisplay() && of_usesdisplayvalue(column);
    const int set = of_setsort(vt::sortCriterion(next, {.displayText = display}));
    if (set < 0) return set;
    const int sorted = of_sort();
    return sorted < 0 ? sorted : success;
}

int wfc_n_cst_dwsrv_sort::of_setcolumnheader(std::optional<bool> ab_switch) {
    if (!ab_switch) return failure;
    ib_columnheadersort = *ab_switch;
    return success;
}

int wfc_n_cst_dwsrv_sort::of_setusedisplay(std::optional<bool> ab_usedisplay) {
    if (!ab_usedisplay) return failure;
    ib_displayvalues = *ab_usedisplay;
    return success;
}

int wfc_n_cst_dwsrv_sort::of_setsort(const std::optional<std::string>& as_format) {
    if (!requestor() || !as_format) return failure;
    return requestor()->setSort(*as_format);
}

int wfc_n_cst_dwsrv_sort::of_sort() {
    return requestor() ? requestor()->sort() : failure;
}

bool wfc_n_cst_dwsrv_sort::of_usesdisplayvalue(const std::string& as_column) const {
    if (!requestor() || vt::Trim(as_column).empty()) return false;
    return vt::showsDisplayText(*requestor(), as_column);
}
