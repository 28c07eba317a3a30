// pfc_sort: the header-click sort, the key-column lookup and the switches shared by pfc_sort and
// pfc_dwsrv. The toggle and the sort texts are the runtime's header sort (dwcontrol/header_sort.h): the sort
// string is a list of "column A|D" entries joined by ","; entries are found by their whole column name, so
// a column whose name is part of another's never edits the other's entry.
#include "pfc_sort.h"

#include <charconv>

#include "dwcontrol/header_sort.h"
#include "text/text.h"
#include "window/keyboard.h"

namespace {

bool switchOn(const vt::Value& v) {
    return !v.isNull() && v.toBool();
}

bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// Describe answers "!" for an unknown object or property and "?" for one without a value.
bool describedValue(const std::string& answer) {
    return !answer.empty() && answer != "!" && answer != "?";
}

}  // namespace

HeaderSortService::HeaderSortService() {
    on("pfc_clicked_sort", [this](vt::Args& a) -> vt::Value {
        return vt::Value(static_cast<long long>(
            pfc_clicked_sort(dynamic_cast<vt::DataWindow*>(a.object(0)), a.toLong(1), a.toLong(2),
                             a.toLong(3), dynamic_cast<vt::DataWindowObject*>(a.object(4)))));
    });
}

pfc_sort::pfc_sort() {
    setClassName("pfc_sort");
}

bool HeaderSortService::headerColumn(vt::DataWindowObject* dwo, std::string& column) const {
    const std::string header = dwo->property("name");
    const std::string& suffix = is_defaultheadersuffix;
    if (header.size() < suffix.size() || header.compare(header.size() - suffix.size(), suffix.size(), suffix))
        return false;
    column = header.substr(0, header.size() - suffix.size());
    return !blank(column);
}

// Decides the new sort from the click, checks that it names a column, applies it and only then keeps it
// as the service's state. If the checks were skipped, a header text that names no column would leave a
// sort string the data window refuses, and every later Ctrl click would build on it.
long HeaderSortService::pfc_clicked_sort(vt::DataWindow* dw, long xpos, long ypos, long row,
                                         vt::DataWindowObject* dwo) {
    if (row > 0) return 0;
    if (!ib_needsort) return 0;
    if (!dwo) return 0;
    const std::string type = vt::Lower(dwo->type());
    if (type == "datawindow") return 0;
    if (vt::Lower(dwo->band()) != "header") return 0;

    std::string column;
    if (type != "text" || !headerColumn(dwo, column)) {
        if (row < 0) return 0;
        if (type != "column") return 1;
        return dwo->property("tabsequence") == "0" ? 1 : 0;
    }
    if (!dw) return 0;

    const vt::SortKey key = vt::SortKey{is_sortcolumn, is_sortorder != " A"}.clicked(column);
    const std::string order = key.descending ? " D" : " A";
    const std::string entry = vt::sortCriterion(key);
    const std::string sortString =
        vt::KeyDown(vt::KeyControl) ? vt::sortListWith(is_sortstring, column, entry) : entry;

    // A header that names no column, or a sort the data window refuses, changes nothing.
    if (!describedValue(dw->describe(column + ".coltype"))) return 1;
    if (dw->setSort(sortString) != 1) {
        dw->setSort(is_sortstring);
        return 1;
    }
    is_sortcolumn = column;
    is_sortorder = order;
    is_sortstring = sortString;
    dw->sort();
    dw->scrollToRow(dw->getRow());
    return 1;
}

long HeaderSortService::keyColumn(vt::DataWindow* pdw, std::string* name) const {
    if (!pdw) return 0;
    for (long i = 1;; ++i) {
        const std::string count = pdw->describe("DataWindow.Column.Count");
        long n = 0;
        const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
        if (ec != std::errc() || end != count.data() + count.size() || i > n) return 0;
        const std::string col = pdw->describe("#" + std::to_string(i) + ".Name");
        if (vt::Lower(pdw->describe(col + ".Key")) == "yes") {
            if (name) *name = col;
            return i;
        }
    }
}

long HeaderSortService::of_getprimarykeyid(vt::DataWindow* pdw) const {
    return keyColumn(pdw, nullptr);
}

std::string HeaderSortService::of_getprimarykeyname(vt::DataWindow* pdw) const {
    std::string name;
    return keyColumn(pdw, &name) > 0 ? name : std::string();
}

long HeaderSortService::of_setsort(const vt::Value& on) {
    ib_needsort = switchOn(on);
    return 1;
}

int HeaderSortService::of_setsuppress(const vt::Value& on) {
    ib_needsparse = switchOn(on);
    return 1;
}

int HeaderSortService::of_setpopupmenu(const vt::Value& on) {
    ib_needpaste = switchOn(on);
    return 1;
}

int HeaderSortService::of_setpreview(const vt::Value& on) {
    ib_needpreview = switchOn(on);
    return 1;
}

long HeaderSortService::of_setretrievecancel(const vt::Value& on) {
    ib_need_retrieve_cancel = switchOn(on);
    return 1;
}
