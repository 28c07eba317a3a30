/*
 * Builds the controls that an entry-style charging window adds to its base and ties them to the
 * member's wf_save. The constructor only places controls and registers handlers; the row in dw_2
 * appears at the open event, and the save button and the question on leaving both end in wf_save.
 * wf_panel_charge gives the member the starting charge, read from the panel and the signed-in
 * operator.
 */
#include "dues_entry_charge_window.h"

#include "entry_form.h"
#include "host_globals.h"
#include "str_system.h"
#include "text/text.h"
#include "value_text.h"

dues_entry_charge_window::dues_entry_charge_window(const Layout& layout, const Entry& entry)
    : dues_charge_window(layout) {
    gb_2 = add<vt::GroupBox>("gb_2", {5, 1376, 4832, 792});
    gb_2->setText(entry.frame);
    gb_2->setFont("宋体", -9);
    dw_2 = add<vt::DataWindow>("dw_2", entry.gridRect);
    dw_2->setDataObject(entry.grid);
    dw_2->setScrollBars(true, false);
    dw_2->setTabOrder(120);
    dw_fapiao = add<vt::DataWindow>("dw_fapiao", {2542, 2072, 686, 400});
    dw_fapiao->setDataObject(entry.receipt);
    dw_fapiao->setTabOrder(70);
    dw_fapiao->setVisible(false);
    st_4 = add<vt::StaticText>("st_4", entry.hintRect);
    st_4->setText(entry.hint);
    st_4->setFont("宋体", -9);
    st_4->setTextColor(255);

    // Read once while the window is built, so a later change of gs_tishi does not reach these
    // boxes.
    const std::string tishi = textOf(vt::globals().get("gs_tishi"));
    lookup_.nameBox(sle_chehao, "table_车辆登记表", "车牌号码", "车号尾数", tishi,
                    "车辆库中没有该车号的记录,请核实!", vehicle_lookup::Match::Equals);
    lookup_.nameBox(sle_chezhu, "table_车辆登记表", "车主姓名", "车主姓名", tishi,
                    "车辆库中没有该车主的记录,请核实!", vehicle_lookup::Match::Equals);
    lookup_.archiveBox(sle_id, tishi, "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) { dw_2->insertRow(0); });
    // Enter in the entry grid moves on as Tab does, never to another row.
    dw_2->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_2->on("ue_enter", [this](vt::Args&) -> vt::Value {
        dw_2->sendTab();
        // Answering 1 stops the control's default Enter handling, which would otherwise still
        // follow the Tab.
        return 1;
    });
    // wf_save is pure virtual here, so it may be reached from events only, once the member's own
    // constructor has run.
    cb_2->on("clicked", [this](vt::Args&) { wf_save(); });
    entry_leave_question(this, dw_2, [this] { return wf_save(); });
}

dues_charge dues_entry_charge_window::wf_panel_charge(const vt::Value& year) {
    dues_charge charge{
        .plate = textOf(dw_1->getItem(1, "车牌号码")),
        .owner = textOf(dw_1->getItem(1, "车主姓名")),
        .year = 0,
        .postings = {},
        .userid = str_sys.userid,
        .collector = textOf(vt::globals().get("gs_yhmc")),
    };
    // Set before the plan is looked up, so the global names this owner even when no charge is
    // stored in the end.
    vt::globals().set("is_车主姓名", vt::Value(charge.owner));
    wf_listed_plan(charge, year);
    return charge;
}
