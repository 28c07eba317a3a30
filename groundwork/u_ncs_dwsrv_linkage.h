// u_ncs_dwsrv_linkage: the master/detail linkage service of a u_dw control (its inv_linkage).
//
// Each linked control carries one service; the services join their controls into a tree in which every
// control has at most one master and any number of details. A link carries column pairs (master column,
// detail column). When the master's current row changes, each detail follows it in the link style:
//   1 filter    the detail keeps its rows and is filtered to the master row's key values;
//   2 retrieve  the detail is retrieved with the key values as retrieval arguments (at most 20 pairs);
//   3 scroll    the detail scrolls to the first row carrying the key values.
// Key values are the master's stored data values (never display texts), written as expression literals
// with the one quoting helper of the data-window definition.
//
// How a window links controls:
//   master.uf_setlinkage(true); detail.uf_setlinkage(true);           // u_dw creates the services
//   svc(detail).uf_linkto(&master);                                     // link (detail side)
//   svc(detail).uf_setarguments("master_col", "detail_col");            // one call per column pair
//   svc(detail).uf_setusecollinks(2);                                   // optional: style (1 by default)
//   svc(master).uf_settransobject(&vt::sqlca());                        // on the root, reaches the tree
//   svc(master).uf_retrieve();                                          // root retrieves, details follow
//   ...
//   svc(master).uf_update();                                            // save the whole tree
// where svc(dw) is u_ncs_dwsrv_linkage::of(&dw).
//
// Saving: uf_update writes every control of the subtree in pre-order (top-down, masters first) or its
// reverse (bottom-up) as ONE unit of work on sqlca. When the caller has no "begin transaction" open, the
// service opens one, commits once after every control was written and rolls back on the first failure;
// inside the caller's transaction it only writes and reports (-1 on the first failure) and the caller
// commits or rolls back. Update flags are cleared only after a successful write of the whole tree (and, in
// the service's own transaction, after its commit), so a failed save keeps every row marked and the retry
// writes each row once.
//
// Results: 1 done, -1 refused or failed, 0 where there was nothing to do; no operation shows a message
// (a control's own ue_update reports a failed write when its ib_messagebox is on).
//
// The owning u_dw reaches the service by name: events ue_rowfocuschanged, ue_insertrow, ue_deleterow and
// functions uf_setrequestor, uf_isroot, uf_getusecollinks, uf_getupdatespending, uf_update, uf_retrieve.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "u_ncs_linkageattrib.h"
#include "window/object.h"

class u_dw;
namespace vt {
class Transaction;
}

class u_ncs_dwsrv_linkage : public vt::NonVisualObject {
  public:
    u_ncs_dwsrv_linkage();

    // The linkage service of a control; null when the control is gone or has none.
    static u_ncs_dwsrv_linkage* of(const u_dw* dw);

    std::vector<std::string> is_keycols;  // master columns named by the details' pairs
    std::string is_filterexp;             // filter style: the text last set on the requesting control
    std::vector<std::string> is_details;  // one description per detail slot
    int ii_collinkuse = 1;                // 1 filter, 2 retrieve, 3 scroll
    long il_priorrow = 0;                 // row current at the last successful refresh of a detail
    bool ib_updatebottomup = false;       // save order
    vt::Ref<u_dw> idw_master;
    vt::Ref<u_dw> idw_requestor;
    std::vector<vt::Ref<u_dw>> idw_details;  // slots are cleared, never removed
    u_ncs_linkageattrib inv_linkargs;        // the pairs of the link to the master

    // ---- the tree ----
    void uf_setrequestor(u_dw* adw);
    int uf_linkto(u_dw* adw_master);
    int uf_linkto(u_dw* adw_master, std::string_view as_desc);
    int uf_linkdetail(u_dw* adw_detail);
    int uf_linkdetail(u_dw* adw_detail, std::string_view as_desc);
    int uf_unlink();
    int uf_unlinkdetail(u_dw* adw_detail);
    bool uf_isroot() const;
    bool uf_islinked() const;
    int uf_findroot(u_dw*& adw_root) const;
    int uf_getdetails(std::vector<u_dw*>& adw_details) const;
    int uf_getdetails(std::vector<u_dw*>& adw_details, std::vector<std::string>& as_details) const;

    // ---- keys, arguments, style, order, transaction ----
    int uf_setkeycols(const std::optional<std::string>& as_column);
    int uf_setarguments(const std::optional<std::string>& as_masterarg,
                        const std::optional<std::string>& as_detailarg);
    int uf_getarguments(u_ncs_linkageattrib& anv_linkargs) const;
    int uf_resetarguments();
    int uf_setusecollinks(std::optional<int> ai_use);
    int uf_getusecollinks() const { return ii_collinkuse; }
    int uf_setupdatebottomup(std::optional<bool> ab_direction);
    bool uf_getupdatebottomup() const { return ib_updatebottomup; }
    int uf_settransobject(vt::Transaction* atr_trans);
    // The master's value in (row, column) as an expression literal: 'text', Date(...), DateTime(...),
    // Time(...) or a bare number; null for a null value, "" when refused.
    std::optional<std::string> uf_getvalue(long al_row, std::string_view as_column) const;
    // Triggers `as_event` on the requesting control and every control below it; the smallest result of
    // the triggers (1 the control has a script for it, 0 none), -2 for an empty name or a detail without
    // its service.
    int uf_triggerevent(std::string_view as_event);

    // ---- keeping details in step ----
    int ue_rowfocuschanged(long al_row);
    int uf_refresh(long al_row);
    int uf_filterdetails(long al_row);
    int uf_retrievedetails(long al_row);
    int uf_scrolldetails(long al_row);
    int uf_retrieve();
    int uf_reset();

    // ---- saving ----
    int ue_insertrow(long al_row) { return uf_setkeyvalues(al_row); }
    int ue_deleterow(long al_row);
    int uf_accepttext() { return uf_accepttext(false); }
    int uf_accepttext(std::optional<bool> ab_focusonerror);
    int uf_createupdatesequence(std::vector<u_dw*>& adw_sequence);
    int uf_getupdatespending();
    int uf_resetupdate();
    int uf_setkeyvalues(long al_row);
    int uf_update() { return uf_update(true, true); }
    int uf_update(std::optional<bool> ab_accepttext);
    int uf_update(std::optional<bool> ab_accepttext, std::optional<bool> ab_resetflags);
    int uf_updatebottomup();
    int uf_updatetopdown();
    int uf_validation();

  private:
    u_ncs_dwsrv_linkage* masterService() const;
    // Visits the service of every live detail in slot order, depth first through the visitor. Stops with
    // `missing` at a detail without its service, or with what the visitor answers; none when it ran out.
    std::optional<int> walkDetails(const std::function<std::optional<int>(u_ncs_dwsrv_linkage&)>& visit,
                                   int missing = -1) const;
    int writeSequence(bool bottomUp);
};
