/*
 * Registers a new accident case for a vehicle that is already on file. A lookup loads the vehicle
 * card in dw_1, then wf_luru copies it into a case row in dw_luru, remembers the vehicle and its
 * plate in picked_, and enables cb_save unless the policy has run out. Both the save button and
 * the question asked on leaving go through write(), which inserts the row with the pickers'
 * moments and commits. The card must be loaded before wf_luru runs, as that method reads the card.
 */
#include "w_vazarad_shigu_baoan_add.h"

#include <algorithm>

#include "accident_case.h"
#include "accident_stage_list.h"
#include "accident_stage_row.h"
#include "entry_form.h"
#include "f_dberror_box.h"
#include "f_failure_box.h"
#include "policy_sql.h"
#include "sql/report_hold.h"

namespace {

constexpr long kTimeStyle = 0x46000009;

// A time picker differs from a date picker only in its style; the caller chooses with the last
// argument.
uo_comctl_datetime* picker(vt::Window& w, const char* name, vt::Rect r, int tab, bool time) {
    auto* p = w.add<uo_comctl_datetime>(name, r);
    if (time) p->style = kTimeStyle;
    p->setTabOrder(tab);
    return p;
}

std::string tishi() {
    return vt::globals().get("gs_tishi").toString();
}

}  // namespace

// The lambdas read dw_1 and dw_luru through this when a lookup runs; neither exists yet while
// lookup_ is being built.
w_vazarad_shigu_baoan_add::w_vazarad_shigu_baoan_add()
    : lookup_(
          "w_car_find_vazarad", [this] { lookup_blank_card(dw_1); },
          [this](long id) { lookup_load_card(dw_1, dw_luru, id, [this](long v) { wf_luru(v); }); }) {
    setClassName("w_vazarad_shigu_baoan_add");
    setWindowType(vt::WindowType::Main);
    setTitle("车辆出险报案登记");
    resize(4855, 2704);
    setCenter(true);
    setBackColor(134217728 + 11);

    std::tie(st_7, st_15, sle_chehao, st_11, sle_chezhu, st_9, sle_id) = place_case_head(
        *this, "车辆出险报案登记", AccidentStage::Report, "st_15", "车号尾数:", 160, 160, 170);
    gb_1 = place_card_frame(*this, {32, 260, 4768, 552});
    dw_1 = place_vehicle_card(*this, {59, 336, 4699, 464});
    dw_luru = add<uo_gridsort>("dw_luru", {32, 836, 4750, 1604});
    dw_luru->setDataObject("d_vazarad_baoan");
    dw_luru->setTabOrder(40);
    // The pickers lie over the values of "出险时间:" and "报案时间:".
    uo_1 = picker(*this, "uo_1", {32 + 2160, 836 + 416, 440, 92}, 60, false);
    // Positions are the left and top of dw_luru plus an offset inside it: 32 + 2605 = 2637 and 836
    // + 416 = 1252. If dw_luru moves, the 32 and 836 in all four pickers must move with it.
    uo_2 = picker(*this, "uo_2", {32 + 2605, 836 + 416, 440, 92}, 70, true);
    uo_3 = picker(*this, "uo_3", {32 + 2160, 836 + 16, 440, 92}, 50, false);
    uo_4 = picker(*this, "uo_4", {32 + 2605, 836 + 16, 440, 92}, 60, true);
    cb_save = add<vt::CommandButton>("cb_save", {2939, 2468, 448, 112});
    cb_save->setText("保存");
    cb_save->setFont("宋体", -12);
    cb_save->setTabOrder(70);
    // Stays disabled until wf_luru has accepted a vehicle; the question on leaving reads this
    // state too.
    cb_save->setEnabled(false);
    cb_exit = accident_exit_button(*this, {3515, 2468, 448, 116}, 160);
    cb_exit->cancel = true;  // Esc leaves as [ESC]退出 does, through the close request
    std::tie(cb_3, st_1) = place_hidden_find(*this);

    lookup_.plateBox(sle_chehao, "挂靠登记中没有该车牌号的记录,请核实!");
    lookup_.ownerBox(sle_chezhu, "车辆库中没有该车主的记录,请核实!");
    lookup_.archiveBox(sle_id, tishi(), "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) {
        for (uo_comctl_datetime* p : {uo_1, uo_2, uo_3, uo_4}) {
            p->of_setdate(vt::Value(vt::Now()));
            // The pickers share their area with dw_luru and must lie above it to be seen and
            // clicked.
            p->bringToTop();
        }
        dw_1->insertRow(0);
        dw_luru->insertRow(0);
        dw_1->setTransObject(vt::sqlca());
        dw_luru->setTransObject(vt::sqlca());
    });
    cb_save->on("clicked", [this](vt::Args&) { save(); });
    // The accident's details typed into the case row are the report: every way out asks while they are
    // unsaved; Yes stores the case where 保存 would (a vehicle chosen whose policy is in force), else the
    // form stays.
    entry_leave_question(this, dw_luru, [this] {
        // A disabled button means no vehicle was accepted, so there is nothing valid to store;
        // false keeps the window open.
        if (!cb_save->enabled()) return false;
        const money_result saved = write();
        accident_case_failure_box(saved, tishi(), "数据提交失败！");
        return saved.ok();
    });
}

// The id passed in is not used: vehicle, owner and plate come from row 1 of the card.
void w_vazarad_shigu_baoan_add::wf_luru(long) {
    vt::Transaction& tx = vt::sqlca();
    const vt::DateTime now = vt::Now();
    // Provisional: the case takes its final number when it is saved.
    const money_answer<long> next = accident_case_next_id(tx);
    if (!next.ok()) f_dberror_box(next.error);
    const long number = next.ok() ? next.payload : 1;
    const long row = dw_luru->insertRow(0);
    const std::string plate = dw_1->getItem(1, "车牌号码").toString();
    dw_luru->setItem(row, "id", vt::Value(number));
    // The vehicle id is stored through case_vehicle_key, the same conversion the settlement
    // windows apply when they search by danganhao.
    dw_luru->setItem(row, "danganhao", vt::Value(case_vehicle_key(dw_1->getItem(1, "id").toInt64())));
    dw_luru->setItem(row, "chezhu", dw_1->getItem(1, "车主姓名"));
    dw_luru->setItem(row, "chehao", vt::Value(plate));
    // Taken from the card at this moment, so that write() can hand over the plate the clerk saw
    // for comparison with the stored one.
    picked_ = plate_read{dw_1->getItem(1, "id"), plate};
    dw_luru->setItem(row, "baoanren", vt::globals().get("gs_操作员姓名"));

    std::string policyNumber, insurer;
    // The three dates start at 1900-01-01, so an end date that keeps this preset counts as expired
    // below.
    vt::Value insured(vt::DateTime(*vt::Date::make(1900, 1, 1), vt::Time()));
    vt::Value start = insured, end = insured;
    tx.selectInto(
        "select 保险单号, 保险公司, 投保日期, 保险生效时间, 保险到期时间 from table_车辆登记表 where "
        "车牌号码 = :p",
        {vt::Value(plate)}, {&policyNumber, &insurer, &insured, &start, &end});
    // The comparison includes the time: an end at 00:00 today is already past at 08:00. A null end
    // date does not stop the report. On expiry the row keeps its vehicle fields, but without
    // policy data and with saving disabled.
    if (!end.isNull() && end.toDateTime() < now) {
        cb_save->setEnabled(false);
        vt::MessageBox(tishi(), "该车辆保险已经失效,请核实!");
        return;
    }
    cb_save->setEnabled(true);
    dw_luru->setItem(row, "baoxiangongsi", vt::Value(insurer));
    dw_luru->setItem(row, "baoxiandanhao", vt::Value(policyNumber));
    dw_luru->setItem(row, "toubaoriqi", insured);
    dw_luru->setItem(row, "kaishiriqi", start);
    dw_luru->setItem(row, "shixiaoriqi", end);
}

money_result w_vazarad_shigu_baoan_add::write() {
    vt::Transaction& tx = vt::sqlca();
    long row = dw_luru->getRow();
    // getRow() gives 0 when no row is current; the first row is then used.
    if (row < 1) row = 1;
    if (row > dw_luru->rowCount()) return money_result::failed(tx);
    // A failure is told once, by the window's text with its reason.
    const vt::ReportHold held(tx);
    const money_result saved = money_commit(tx, accident_case_insert(*dw_luru, row, picker_moment(uo_1, uo_2),
                                                                     picker_moment(uo_3, uo_4), picked_));
    // The row is stored: nothing of it is left to ask about on the way out.
    if (saved.ok()) dw_luru->model().resetUpdate();
    return saved;
}

void w_vazarad_shigu_baoan_add::save() {
    // Uses the same row choice as write(): with no rows, 1 > 0 returns here before a failure could
    // be reported.
    if (std::max(1L, dw_luru->getRow()) > dw_luru->rowCount()) return;  // no case row to store
    if (const money_result saved = write(); !saved.ok()) {
        accident_case_failure_box(saved, tishi(), "数据提交失败！");
        return;
    }
    const int answer = vt::MessageBox(tishi(), "保存成功，是否继续录入?", vt::MsgIcon::Question,
                                      vt::MsgButtons::OKCancel, 2);
    // 1 is OK; Cancel is the default button, so a plain Enter closes the window.
    if (answer == 1) {
        dw_luru->reset();
        dw_luru->insertRow(0);
        // Dropped with the row, or the next case would be checked against the previous vehicle's
        // plate.
        picked_.reset();
        cb_save->setEnabled(false);
        sle_chehao->setFocus();
    } else {
        vt::Close(this);
    }
}
