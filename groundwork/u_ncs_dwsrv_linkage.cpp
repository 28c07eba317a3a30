/*
 * Keeps a tree of master and detail controls in step: each service holds a reference to its own
 * control, to its master and to its details, and most operations act on the own control and then
 * recurse through walkDetails. A row change enters at ue_rowfocuschanged, which has each detail
 * refresh itself by filter, retrieve or scroll from the column pairs in inv_linkargs, and then
 * goes one level deeper. Saving takes the opposite care: texts are accepted over the whole
 * subtree, the controls are listed in order and written in one transaction, and only then are
 * update flags reset. The requestor must be set before linking, and the link must exist before
 * column pairs are added, because each step refuses with -1 when the earlier one is absent.
 */
#include "u_ncs_dwsrv_linkage.h"

#include <algorithm>

#include "datawindow/definition.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "u_dw.h"
#include "window/window.h"

namespace {

// True for empty text as well as for spaces only; a tab or any other character makes it non-blank.
bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

bool blank(const std::optional<std::string>& s) {
    return !s || blank(std::string_view(*s));
}

// An event without a usable answer comes back as null, and the caller decides what that means:
// uf_retrieve passes 0 so that null lets the walk go on, writeSequence passes -1 so that null
// counts as a failed write.
long resultOf(const vt::Value& v, long fallback) {
    return v.isNull() ? fallback : long(v.toInt64());
}

// Column 0 asks for the status of the row as a whole. Both an untouched inserted row and an edited
// one count as new; a row for which no status is returned does not.
bool isNewRow(const u_dw& dw, long row) {
    const auto status = dw.model().getItemStatus(row, 0);
    return status && (*status == vt::dw::RowStatus::New || *status == vt::dw::RowStatus::NewModified);
}

// The first five characters of a column's type, lower case ("char(", "date", "datet", "decim", ...).
std::string typeCode(const u_dw& dw, std::string_view column) {
    // Five characters are enough to tell the types apart: "char(10)" gives "char(", "datetime"
    // gives "datet" and "timestamp" gives "times", while "date" and "time" stay whole. Comparisons
    // in uf_getvalue must use these cut forms.
    return vt::Lower(dw.describe(std::string(column) + ".ColType").substr(0, 5));
}

constexpr size_t kRetrieveArguments = 20;

// The stop rule of most walks: go on while a detail answers 1, else stop with its answer.
std::optional<int> unlessOne(int r) {
    // Any answer other than 1 ends the walk, 0 included. An empty result means "go on", which is
    // why callers finish with value_or(1).
    return r != 1 ? std::optional<int>(r) : std::nullopt;
}

}  // namespace

u_ncs_dwsrv_linkage::u_ncs_dwsrv_linkage() {
    setClassName("u_ncs_dwsrv_linkage");
    // What the owning control and scripts reach by name.
    on("ue_rowfocuschanged",
       [this](vt::Args& a) -> vt::Value { return ue_rowfocuschanged(long(a.toLong(0))); });
    on("ue_insertrow", [this](vt::Args& a) -> vt::Value { return ue_insertrow(long(a.toLong(0))); });
    on("ue_deleterow", [this](vt::Args& a) -> vt::Value { return ue_deleterow(long(a.toLong(0))); });
    defineFunction("uf_setrequestor", [this](vt::Args& a) -> vt::Value {
        // An argument that is not a u_dw becomes null here, after which the operations that need
        // the requestor answer -1 or -2.
        uf_setrequestor(dynamic_cast<u_dw*>(a.object(0)));
        return {};
    });
    defineFunction("uf_isroot", [this](vt::Args&) -> vt::Value { return uf_isroot(); });
    defineFunction("uf_getusecollinks", [this](vt::Args&) -> vt::Value { return uf_getusecollinks(); });
    defineFunction("uf_getupdatespending", [this](vt::Args&) -> vt::Value { return uf_getupdatespending(); });
    defineFunction("uf_retrieve", [this](vt::Args&) -> vt::Value { return uf_retrieve(); });
    // Called by name with no argument, this accepts texts and resets flags; one argument sets only
    // the text choice. A null argument is passed on as an empty optional, which uf_update refuses
    // with -1 instead of reading it as false.
    defineFunction("uf_update", [this](vt::Args& a) -> vt::Value {
        if (a.size() == 0) return uf_update();
        auto flag = [&](size_t i) -> std::optional<bool> {
            return a[i].isNull() ? std::nullopt : std::optional<bool>(a[i].toBool());
        };
        return a.size() == 1 ? uf_update(flag(0)) : uf_update(flag(0), flag(1));
    });
}

u_ncs_dwsrv_linkage* u_ncs_dwsrv_linkage::of(const u_dw* dw) {
    // The cast also gives null when the control's inv_linkage holds an object of another class, so
    // callers need only one null check.
    return dw ? dynamic_cast<u_ncs_dwsrv_linkage*>(dw->inv_linkage.get()) : nullptr;
}

u_ncs_dwsrv_linkage* u_ncs_dwsrv_linkage::masterService() const {
    return of(idw_master.get());
}

std::optional<int> u_ncs_dwsrv_linkage::walkDetails(
    const std::function<std::optional<int>(u_ncs_dwsrv_linkage&)>& visit, int missing) const {
    // Cleared slots are passed over, but a live detail without a service ends the walk at once, so
    // details in later slots are not visited.
    for (const auto& slot : idw_details) {
        if (!slot) continue;
        u_ncs_dwsrv_linkage* detail = of(slot.get());
        if (!detail) return missing;
        if (const std::optional<int> stop = visit(*detail)) return stop;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------
// The tree

void u_ncs_dwsrv_linkage::uf_setrequestor(u_dw* adw) {
    idw_requestor = adw;
}

int u_ncs_dwsrv_linkage::uf_linkto(u_dw* adw_master) {
    u_ncs_dwsrv_linkage* master = of(adw_master);
    // The master's side is registered first. If it refuses, for example because no requestor was
    // set, idw_master is left as it was and no half link arises on this side.
    if (!master || master->uf_linkdetail(idw_requestor.get()) != 1) return -1;
    idw_master = adw_master;
    return 1;
}

int u_ncs_dwsrv_linkage::uf_linkto(u_dw* adw_master, std::string_view as_desc) {
    u_ncs_dwsrv_linkage* master = of(adw_master);
    if (!master || master->uf_linkdetail(idw_requestor.get(), as_desc) != 1) return -1;
    idw_master = adw_master;
    return 1;
}

int u_ncs_dwsrv_linkage::uf_linkdetail(u_dw* adw_detail) {
    return uf_linkdetail(adw_detail, "");
}

int u_ncs_dwsrv_linkage::uf_linkdetail(u_dw* adw_detail, std::string_view as_desc) {
    if (!adw_detail) return -1;
    idw_details.emplace_back(adw_detail);
    // Keeps is_details the same length as idw_details, so that index i names the same detail in
    // both.
    is_details.resize(idw_details.size());
    is_details.back() = std::string(as_desc);
    return 1;
}

int u_ncs_dwsrv_linkage::uf_unlinkdetail(u_dw* adw_detail) {
    if (!adw_detail) return -1;
    for (auto& slot : idw_details) {
        if (slot.get() == adw_detail) {
            // The slot is emptied but stays in place. Erasing it would shift the indexes shared
            // with is_details and would disturb the loop in uf_unlink, whose walk runs over this
            // same vector while details clear themselves from it.
            slot = vt::Ref<u_dw>();
            return 1;
        }
    }
    return -1;
}

int u_ncs_dwsrv_linkage::uf_unlink() {
    if (uf_isroot()) return -1;
    u_ncs_dwsrv_linkage* master = masterService();
    if (!master) return -1;
    // The master must forget this control before idw_master is cleared, since the master's service
    // is reached through that reference.
    if (master->uf_unlinkdetail(idw_requestor.get()) != 1) return -1;
    idw_master = vt::Ref<u_dw>();
    // Unlinking takes the whole subtree apart: each detail unlinks from this control, then its own
    // details do the same. With A over B over C, unlinking B leaves three separate controls.
    return walkDetails([](u_ncs_dwsrv_linkage& d) { return unlessOne(d.uf_unlink()); }).value_or(1);
}

bool u_ncs_dwsrv_linkage::uf_isroot() const {
    // A control that was never linked is a root too, so this alone does not tell whether it
    // belongs to a tree; uf_islinked does.
    return !idw_master.isValid();
}

bool u_ncs_dwsrv_linkage::uf_islinked() const {
    if (!uf_isroot()) return true;
    // A root counts as linked only while at least one detail slot is still valid; cleared slots do
    // not count.
    return std::any_of(idw_details.begin(), idw_details.end(), [](const auto& d) { return d.isValid(); });
}

// Climbs one master at a time until a service has no valid master. adw_root is written only on
// success, so callers must check for 1 before using it.
int u_ncs_dwsrv_linkage::uf_findroot(u_dw*& adw_root) const {
    if (uf_isroot()) {
        adw_root = idw_requestor.get();
        return 1;
    }
    u_ncs_dwsrv_linkage* master = masterService();
    if (!master) return -1;  // a master up the chain lost its service
    return master->uf_findroot(adw_root);
}

int u_ncs_dwsrv_linkage::uf_getdetails(std::vector<u_dw*>& adw_details) const {
    adw_details.clear();
    // Cleared slots come back as null pointers and are included in the returned count, which keeps
    // the positions equal to those of the descriptions. Callers must test each pointer.
    for (const auto& d : idw_details) adw_details.push_back(d.get());
    return int(adw_details.size());
}

int u_ncs_dwsrv_linkage::uf_getdetails(std::vector<u_dw*>& adw_details,
                                       std::vector<std::string>& as_details) const {
    as_details = is_details;
    return uf_getdetails(adw_details);
}

// ---------------------------------------------------------------------------------------------------------
// Keys, arguments, style, order, transaction

int u_ncs_dwsrv_linkage::uf_setkeycols(const std::optional<std::string>& as_column) {
    if (blank(as_column)) return -1;
    is_keycols.push_back(*as_column);
    return 1;
}

// The link must exist first, because the master column is also recorded with the master's service.
// Both names are added together: entry i of one list pairs with entry i of the other, and the
// loops below index the detail list by the master list's size.
int u_ncs_dwsrv_linkage::uf_setarguments(const std::optional<std::string>& as_masterarg,
                                         const std::optional<std::string>& as_detailarg) {
    if (blank(as_masterarg) || blank(as_detailarg)) return -1;
    u_ncs_dwsrv_linkage* master = masterService();
    if (!master) return -1;
    inv_linkargs.is_mastercolarg.push_back(*as_masterarg);
    inv_linkargs.is_detailcolarg.push_back(*as_detailarg);
    return master->uf_setkeycols(as_masterarg);
}

int u_ncs_dwsrv_linkage::uf_getarguments(u_ncs_linkageattrib& anv_linkargs) const {
    anv_linkargs = inv_linkargs;
    return 1;
}

int u_ncs_dwsrv_linkage::uf_resetarguments() {
    if (uf_isroot()) return -1;
    inv_linkargs = u_ncs_linkageattrib{};
    is_keycols.clear();
    return 1;
}

// The style is stored here and then handed up the chain to the root, since ue_rowfocuschanged in a
// master tests its own ii_collinkuse. Other details of those masters keep their style. An accepted
// change answers 0, not 1, because the answer comes from the root.
int u_ncs_dwsrv_linkage::uf_setusecollinks(std::optional<int> ai_use) {
    if (!ai_use || *ai_use < 1 || *ai_use > 3) return -1;
    ii_collinkuse = *ai_use;
    if (!uf_isroot()) {
        u_ncs_dwsrv_linkage* master = masterService();
        if (!master) return -1;
        return master->uf_setusecollinks(ai_use);
    }
    return 0;
}

int u_ncs_dwsrv_linkage::uf_setupdatebottomup(std::optional<bool> ab_direction) {
    if (!ab_direction) return -1;
    ib_updatebottomup = *ab_direction;
    return 1;
}

int u_ncs_dwsrv_linkage::uf_settransobject(vt::Transaction* atr_trans) {
    if (!atr_trans || !idw_requestor) return -1;
    // The own control is set before its details, so a refusal further down leaves the controls
    // already visited with the new transaction.
    if (idw_requestor->setTransObject(*atr_trans) != 1) return -1;
    return walkDetails(
               [atr_trans](u_ncs_dwsrv_linkage& d) { return unlessOne(d.uf_settransobject(atr_trans)); })
        .value_or(1);
}

std::optional<std::string> u_ncs_dwsrv_linkage::uf_getvalue(long al_row, std::string_view as_column) const {
    // Refusal gives an empty string and a null value gives an empty optional; callers test both
    // with blank() and drop the condition.
    if (al_row < 1 || blank(as_column)) return std::string();
    u_dw* master = idw_master.get();
    if (!master || al_row > master->rowCount() || !masterService()) return std::string();
    // The stored value, not its display text: a code shown through a drop-down compares as the code.
    const vt::Value v = master->iuo_dwsvr.uf_getitemany(*master, al_row, as_column);
    if (v.isNull()) return std::nullopt;
    const std::string type = typeCode(*master, as_column);
    // Each literal form depends on the column's declared type: a date of 5 March 2024 becomes
    // Date(2024-03-05), and a type not listed here, such as a number, is written bare.
    if (type == "char(") return vt::dw::tildeQuote(v.toString());
    if (type == "date") return "Date(" + vt::String(v, "yyyy-mm-dd") + ")";
    if (type == "datet") return "DateTime(" + vt::String(v, "yyyy-mm-dd hh:mm:ss") + ")";
    if (type == "time" || type == "times") return "Time(" + vt::String(v) + ")";
    return vt::String(v);
}

int u_ncs_dwsrv_linkage::uf_triggerevent(std::string_view as_event) {
    if (blank(as_event) || !idw_requestor) return -2;
    int result = 1;
    // The event is triggered whether or not a script exists; this only feeds the answer. If the
    // control has a script and one of its details has none, the smallest result is 0.
    const int own = idw_requestor->hasScript(as_event) ? 1 : 0;
    idw_requestor->triggerEvent(as_event);
    result = std::min(result, own);
    // A detail without its service stops the walk at this level with -2. The same case deeper down
    // only lowers the minimum to -2, and the remaining details here are still triggered.
    const auto stop = walkDetails(
        [&](u_ncs_dwsrv_linkage& d) -> std::optional<int> {
            result = std::min(result, d.uf_triggerevent(as_event));
            return std::nullopt;
        },
        -2);
    return stop.value_or(result);
}

// ---------------------------------------------------------------------------------------------------------
// Keeping details in step

int u_ncs_dwsrv_linkage::ue_rowfocuschanged(long) {
    u_dw* own = idw_requestor.get();
    if (!own) return -1;
    // The current row is read from the control and the event's argument is ignored, so the details
    // follow the row that is current when this runs.
    const long row = own->getRow();
    if (idw_details.empty()) return 1;
    int result = 0;
    for (const auto& slot : idw_details) {
        u_dw* detailDw = slot.get();
        if (!detailDw) continue;
        u_ncs_dwsrv_linkage* detail = of(detailDw);
        if (!detail) return -1;
        // In retrieve style, a missing or new master row has no stored keys to retrieve by, so the
        // detail is emptied instead. uf_reset empties the levels below as well, hence no further
        // descent.
        if (ii_collinkuse == 2 && (row < 1 || isNewRow(*own, row))) {
            result = detail->uf_reset();
            continue;
        }
        result = detail->uf_refresh(row);
        // A detail that could not follow sends the master back to the row of the last successful
        // refresh, so that master and details do not show different keys. Details in later slots
        // are not refreshed.
        if (result < 0) {
            own->scrollToRow(il_priorrow);
            own->setRow(il_priorrow);
            return result;
        }
        // Only 1 leads deeper. A 0, such as an unchanged filter or a scroll without a match, means
        // this detail did not move, so the levels below it are left alone. The value finally
        // returned is that of the last detail handled.
        if (result == 1) {
            il_priorrow = own->getRow();
            result = detail->ue_rowfocuschanged(detailDw->getRow());
        }
    }
    return result;
}

int u_ncs_dwsrv_linkage::uf_refresh(long al_row) {
    if (uf_isroot()) return -1;
    u_dw* root = nullptr;
    // The whole chain up to the root must be intact before anything is changed; a lost service on
    // the way up refuses the refresh.
    if (uf_findroot(root) != 1 || !of(root)) return -1;
    switch (uf_getusecollinks()) {
        case 1:
            return uf_filterdetails(al_row);
        case 2:
            return uf_retrievedetails(al_row);
        case 3:
            return uf_scrolldetails(al_row);
        default:
            return -1;
    }
}

int u_ncs_dwsrv_linkage::uf_filterdetails(long al_row) {
    if (uf_isroot() || !idw_requestor) return -1;
    std::string text;
    if (al_row > 0) {
        const auto& masters = inv_linkargs.is_mastercolarg;
        for (size_t i = 0; i < masters.size(); ++i) {
            const std::optional<std::string> value = uf_getvalue(al_row, masters[i]);
            // A pair whose master value is null or refused adds no condition, so the filter rests
            // on the remaining pairs alone.
            if (blank(value)) continue;
            // Each further condition follows its value directly: x = 'A01'AND y = 'B'.
            text += (text.empty() ? "" : "AND ") + inv_linkargs.is_detailcolarg[i] + " = " + *value;
        }
    }
    // With no master row or no usable key value, a condition that is false for every row hides all
    // detail rows; an empty filter would show all of them.
    if (text.empty()) text = "1 = 2";
    // The same key text as last time needs no new filtering, and the 0 also keeps
    // ue_rowfocuschanged from refreshing the levels below. The "1 = 2" filter is exempt and is
    // applied again each time.
    if (is_filterexp == text && text != "1 = 2") return 0;
    if (idw_requestor->setFilter(text) != 1) {
        // Not remembered: the same master row tries again instead of leaving the last rows shown.
        is_filterexp.clear();
        return -1;
    }
    is_filterexp = text;
    const int result = idw_requestor->filter();
    idw_requestor->triggerEvent("ue_rowchanged");
    return result;
}

int u_ncs_dwsrv_linkage::uf_retrievedetails(long al_row) {
    if (uf_isroot() || !idw_requestor) return -1;
    u_dw* master = idw_master.get();
    if (!masterService() || al_row < 1) return -1;
    // A new master row leaves the detail's rows as they are and answers 1; ue_rowfocuschanged
    // empties the detail before it gets this far when the master's own style is 2.
    if (isNewRow(*master, al_row)) return 1;
    const auto& masters = inv_linkargs.is_mastercolarg;
    if (masters.size() > kRetrieveArguments) return -1;
    u_dw& own = *idw_requestor.get();
    // The list has a fixed 20 entries, filled from the front in pair order. With two pairs,
    // entries 0 and 1 carry keys and the other 18 stay default values, so pairs must be added in
    // the order of the retrieval arguments.
    std::vector<vt::Value> args(kRetrieveArguments);
    bool perform = false;
    for (size_t i = 0; i < masters.size(); ++i) {
        args[i] = master->iuo_dwsvr.uf_getitemany(*master, al_row, masters[i]);
        // An empty detail has no row to compare with, so it is retrieved even if the master key is
        // the same as before.
        if (own.rowCount() == 0) {
            perform = true;
            continue;
        }
        const vt::Value first = own.iuo_dwsvr.uf_getitemany(own, 1, inv_linkargs.is_detailcolarg[i]);
        // The detail's first row stands for all its rows: with master key 7 and 7 in that row
        // nothing is fetched, with 8 it is. A null on either side cannot prove a match and forces
        // the retrieve.
        if (args[i].isNull() || first.isNull() || !(args[i] == first)) perform = true;
    }
    if (!perform) return 1;
    const long r = own.retrieve(args);
    // A negative answer goes back unchanged and makes ue_rowfocuschanged return the master to its
    // earlier row. Zero rows retrieved is a success and answers 1.
    if (r < 0) return int(r);
    own.triggerEvent("ue_rowchanged");
    return 1;
}

int u_ncs_dwsrv_linkage::uf_scrolldetails(long al_row) {
    if (al_row < 1 || uf_isroot() || !idw_requestor) return -1;
    std::string text;
    const auto& masters = inv_linkargs.is_mastercolarg;
    for (size_t i = 0; i < masters.size(); ++i) {
        const std::optional<std::string> value = uf_getvalue(al_row, masters[i]);
        if (blank(value)) continue;
        if (!text.empty()) text += " And ";
        text += inv_linkargs.is_detailcolarg[i] + " = " + *value;
    }
    u_dw& own = *idw_requestor.get();
    const long found = own.find(text, 1, own.rowCount());
    // No matching row is not an error: 0 leaves the detail where it is and does not push the
    // master back.
    if (found < 1) return 0;
    const long first = std::atol(own.describe("DataWindow.FirstRowOnPage").c_str());
    if (first != found) {
        own.scrollToRow(found);
        own.setRow(found);
    }
    return 1;
}

int u_ncs_dwsrv_linkage::uf_retrieve() {
    if (!idw_requestor) return -1;
    // Only -1 from the event stops the retrieval; a null answer is read as 0 and the walk goes on.
    if (resultOf(idw_requestor->triggerEvent("ue_retrieve"), 0) == -1) return -1;
    // In filter style this control has just fetched its rows, so it is narrowed to the master's
    // current row here. This relies on masters being retrieved before their details, which the
    // walk below ensures.
    if (ii_collinkuse == 1 && idw_master && masterService()) uf_filterdetails(idw_master->getRow());
    return walkDetails([](u_ncs_dwsrv_linkage& d) { return unlessOne(d.uf_retrieve()); }).value_or(1);
}

int u_ncs_dwsrv_linkage::uf_reset() {
    // Emptied from the top down; the first control that refuses ends the walk, and the controls
    // before it stay empty.
    if (!idw_requestor || idw_requestor->reset() != 1) return -1;
    return walkDetails([](u_ncs_dwsrv_linkage& d) { return unlessOne(d.uf_reset()); }).value_or(1);
}

// ---------------------------------------------------------------------------------------------------------
// Saving

int u_ncs_dwsrv_linkage::ue_deleterow(long) {
    // The row number of the deletion is not used: details are refreshed for whichever row is
    // current now.
    return ue_rowfocuschanged(idw_requestor ? idw_requestor->getRow() : 0);
}

int u_ncs_dwsrv_linkage::uf_accepttext(std::optional<bool> ab_focusonerror) {
    if (!ab_focusonerror || !idw_requestor) return -1;
    // Stops at the first control whose text is refused. Controls visited earlier keep their
    // accepted text, and the focus moves to the refusing control only when asked.
    if (idw_requestor->acceptText() != 1) {
        if (*ab_focusonerror) idw_requestor->setFocus();
        return -1;
    }
    return walkDetails([&](u_ncs_dwsrv_linkage& d) { return unlessOne(d.uf_accepttext(ab_focusonerror)); })
        .value_or(1);
}

int u_ncs_dwsrv_linkage::uf_createupdatesequence(std::vector<u_dw*>& adw_sequence) {
    if (!idw_requestor) return -1;
    // Appends without clearing, because the recursion shares one list; an outside caller should
    // pass an empty one. A root A with details B and C, where B has detail D, gives A, B, D, C.
    adw_sequence.push_back(idw_requestor.get());
    return walkDetails(
               [&](u_ncs_dwsrv_linkage& d) { return unlessOne(d.uf_createupdatesequence(adw_sequence)); })
        .value_or(1);
}

int u_ncs_dwsrv_linkage::uf_getupdatespending() {
    if (!idw_requestor) return -1;
    int answer = idw_requestor->model().modifiedCount() + idw_requestor->model().deletedCount() > 0 ? 1 : 0;
    const auto stop = walkDetails([&](u_ncs_dwsrv_linkage& d) -> std::optional<int> {
        const int r = d.uf_getupdatespending();
        if (r < 0) return r;
        // The walk goes on after a change is found, so a detail without its service further along
        // still turns the answer into -1 instead of 1.
        if (r > 0) answer = 1;
        return std::nullopt;
    });
    return stop.value_or(answer);
}

int u_ncs_dwsrv_linkage::uf_resetupdate() {
    if (!idw_requestor || idw_requestor->model().resetUpdate() != 1) return -1;
    return walkDetails([](u_ncs_dwsrv_linkage& d) { return unlessOne(d.uf_resetupdate()); }).value_or(1);
}

int u_ncs_dwsrv_linkage::uf_validation() {
    int result = 0;
    const auto stop = walkDetails([&](u_ncs_dwsrv_linkage& d) -> std::optional<int> {
        result = d.uf_validation();
        return result < 0 ? std::optional<int>(result) : std::nullopt;
    });
    return stop.value_or(result);
}

// Fills the link columns of a detail row from the master's current row, which is how an inserted
// row gets its keys. Without a current master row it refuses.
int u_ncs_dwsrv_linkage::uf_setkeyvalues(long al_row) {
    if (uf_isroot() || !idw_requestor) return -1;
    u_dw* master = idw_master.get();
    if (!masterService()) return -1;
    const long masterRow = master->getRow();
    if (masterRow < 1) return -1;
    u_dw& own = *idw_requestor.get();
    const auto& masters = inv_linkargs.is_mastercolarg;
    for (size_t i = 0; i < masters.size(); ++i) {
        // The stored key, not the text a drop-down or format shows for it.
        const vt::Value v = master->iuo_dwsvr.uf_getitemany(*master, masterRow, masters[i]);
        // A null or blank master key is skipped, leaving the detail column as it is.
        if (v.isNull() || blank(std::string_view(v.toString()))) continue;
        const int column = own.model().columnNumber(inv_linkargs.is_detailcolarg[i]);
        if (column < 1) return -1;
        // Column numbers start at 1 but the model's type list starts at 0. The value is converted
        // to the detail column's type first, since the two columns may be declared differently. A
        // failure answers -1 and leaves the pairs already written in place.
        vt::Value typed = vt::Value::null(own.model().columnType(column - 1));
        if (!typed.assign(v) || own.setItem(al_row, column, typed) != 1) return -1;
    }
    return 1;
}

int u_ncs_dwsrv_linkage::uf_update(std::optional<bool> ab_accepttext) {
    if (!ab_accepttext) return -1;
    return uf_update(ab_accepttext, true);
}

int u_ncs_dwsrv_linkage::uf_update(std::optional<bool> ab_accepttext, std::optional<bool> ab_resetflags) {
    if (!ab_accepttext || !ab_resetflags) return -1;
    // Text still in an edit field is not yet in the rows, so it is accepted before writing; a
    // refusal ends the save before a transaction is opened.
    if (*ab_accepttext && uf_accepttext(false) != 1) return -1;
    int result = ib_updatebottomup ? uf_updatebottomup() : uf_updatetopdown();
    // With ab_resetflags false, a successful save leaves all rows marked as changed, and the
    // caller must call uf_resetupdate, or the next save writes them again.
    if (result == 1 && *ab_resetflags) result = uf_resetupdate();
    return result;
}

int u_ncs_dwsrv_linkage::uf_updatetopdown() {
    return writeSequence(false);
}

int u_ncs_dwsrv_linkage::uf_updatebottomup() {
    return writeSequence(true);
}

// Writes the subtree as one unit of work. Inside the caller's "begin transaction" the controls only
// write (their ue_update does not commit there) and the caller ends the transaction; otherwise the
// service opens one, commits it once and rolls it back on the first failure. No control's flags are
// cleared here, so a failure leaves every row marked for the retry.
int u_ncs_dwsrv_linkage::writeSequence(bool bottomUp) {
    std::vector<u_dw*> sequence;
    // The full list is built before any write, so a detail without its service is found while
    // nothing has reached the database.
    if (uf_createupdatesequence(sequence) != 1) return -1;
    // Reversing A, B, D, C gives C, D, B, A, so every detail is written before its master.
    if (bottomUp) std::reverse(sequence.begin(), sequence.end());
    vt::Transaction& t = vt::sqlca();
    // Decides who ends the transaction: only when none was open does this function begin, commit
    // or roll back.
    const bool own = t.openTransactions() == 0;
    if (own && t.execute("begin transaction") != 0) return -1;
    for (u_dw* dw : sequence) {
        if (resultOf(dw->triggerEvent("ue_update", {false, false}), -1) != 1) {
            if (own) t.execute("rollback transaction");
            return -1;
        }
    }
    if (own && t.execute("commit transaction") != 0) {
        // A failed commit may or may not have closed the transaction, so the rollback is sent only
        // if one is still open.
        if (t.openTransactions() > 0) t.execute("rollback transaction");
        return -1;
    }
    return 1;
}
