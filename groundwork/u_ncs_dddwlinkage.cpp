/*
 * Keeps pairs of master and detail columns in parallel lists and narrows the detail's drop-down by
 * setting row heights in its child data store. uf_setrequestor and uf_setlinkedcolumn supply the
 * control and the pairs; after that the two events find the pairs concerned and pass each one's
 * master value to uf_changedetaildddw, which does the hiding. Without a requestor the events leave
 * every drop-down as it is.
 */
#include "u_ncs_dddwlinkage.h"

#include "dwcontrol/datawindow_control.h"
#include "text/text.h"

namespace {

// Keeps null apart from an empty text, which matters later: a null master value hides nothing,
// while an empty one hides every row with a different link value.
std::optional<std::string> textOf(const vt::Value& v) {
    return v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
}

}  // namespace

u_ncs_dddwlinkage::u_ncs_dddwlinkage() {
    setClassName("u_ncs_dddwlinkage");
    defineFunction("uf_setrequestor", [this](vt::Args& a) -> vt::Value {
        // An argument that is not a data window casts to null and so clears the requestor.
        uf_setrequestor(dynamic_cast<vt::DataWindow*>(a.object(0)));
        return {};
    });
    on("ue_itemchanged", [this](vt::Args& a) -> vt::Value {
        auto* dwo = dynamic_cast<vt::DataWindowObject*>(a.object(1));
        // Without a column object the name is empty and matches no pair registered under a real
        // name.
        return ue_itemchanged(long(a.toLong(0)), dwo ? dwo->name() : std::string(), textOf(a[2]));
    });
    on("ue_rowfocuschanged",
       [this](vt::Args& a) -> vt::Value { return ue_rowfocuschanged(long(a.toLong(0))); });
}

int u_ncs_dddwlinkage::uf_setlinkedcolumn(std::string_view as_mastercol, std::string_view as_detailcol,
                                          std::string_view as_lnkcol,
                                          const std::optional<std::string>& as_lnktype, int ai_height) {
    std::optional<std::string> type;
    if (as_lnktype) {
        type = vt::Lower(*as_lnktype);
        // Checked before anything is stored, so a refused pair leaves all the lists at the same
        // length.
        if (*type != "string" && *type != "number") return -1;
    }
    // Index k means the same pair in every list, so an entry has to be added to, or removed from,
    // all of them together.
    is_mastercols.emplace_back(as_mastercol);
    is_detailcols.emplace_back(as_detailcol);
    is_dddwlinkcols.emplace_back(as_lnkcol);
    // A null type is stored as it is and later handled like "number", because it does not compare
    // equal to "string".
    is_linkcoltypes.push_back(type);
    ii_height.push_back(ai_height);
    is_dddwcurrvalue.emplace_back();
    return 0;
}

int u_ncs_dddwlinkage::ue_itemchanged(long row, std::string_view changedColumn,
                                      const std::optional<std::string>& data) {
    if (row < 1) return -1;
    vt::DataWindow* dw = idw_requestor.get();
    for (size_t k = 0; k < is_mastercols.size(); ++k) {
        // The search goes on after a match, so one master column can drive several detail columns.
        // Names are compared exactly, including case.
        if (changedColumn != is_mastercols[k]) continue;
        if (data && *data == is_dddwcurrvalue[k]) continue;
        // The old detail value belonged to the previous master value and may not be in the
        // narrowed list, so it is emptied first.
        if (dw) dw->setItem(row, is_detailcols[k], vt::Value(""));
        uf_changedetaildddw(int(k + 1), row, data);
    }
    return 0;
}

int u_ncs_dddwlinkage::ue_rowfocuschanged(long currentrow) {
    if (currentrow < 1) return -1;
    vt::DataWindow* dw = idw_requestor.get();
    if (!dw || dw->rowCount() == 0) return 0;
    for (size_t k = 0; k < is_mastercols.size(); ++k) {
        const bool text = is_linkcoltypes[k] == "string";
        // The getter has to fit the column's type; either way the value is then passed on as text.
        const vt::Value v = text ? dw->model().getItemString(currentrow, is_mastercols[k])
                                 : dw->model().getItemNumber(currentrow, is_mastercols[k]);
        const std::optional<std::string> value = textOf(v);
        if (value && *value == is_dddwcurrvalue[k]) continue;
        uf_changedetaildddw(int(k + 1), currentrow, value);
    }
    return 0;
}

int u_ncs_dddwlinkage::uf_changedetaildddw(int ai_index, long, const std::optional<std::string>& data) {
    vt::DataWindow* dw = idw_requestor.get();
    if (!dw || ai_index < 1 || size_t(ai_index) > is_detailcols.size()) return -1;
    const size_t k = size_t(ai_index - 1);
    // The child is fetched by column, not by row, so its heights apply to the whole column. That
    // is why a move to another row has to narrow it again.
    vt::dw::DataStore* child = dw->model().getChild(is_detailcols[k]);
    if (!child) return -1;
    const bool text = is_linkcoltypes[k] == "string";
    const std::string& link = is_dddwlinkcols[k];
    for (long r = 1; r <= child->rowCount(); ++r) {
        bool hidden = false;
        if (text) {
            const vt::Value v = child->getItemString(r, link);
            // Only a known, different link value hides a row. With data "A", height 71 and the
            // links A, B and null, the heights become 71, 0 and 71.
            hidden = data && !v.isNull() && v.toString() != *data;
        } else {
            const vt::Value v = child->getItemDecimal(r, link);
            // Numbers are compared as decimals and not as text, so the way they are written does
            // not decide.
            hidden = data && !v.isNull() && !(v.toDecimal() == vt::Dec(*data));
        }
        // Every row gets a height on each pass, so rows hidden for an earlier master value come
        // back when they match the new one.
        child->setDetailHeight(r, r, hidden ? 0 : ii_height[k]);
    }
    return 0;
}
