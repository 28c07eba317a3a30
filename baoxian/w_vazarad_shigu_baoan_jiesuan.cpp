/*
 * Pays an accident case out to the vehicle's owner and offers the slip for printing. A lookup
 * loads the vehicle card and calls wf_luru, which retrieves the unsettled case into dw_luru and
 * enables cb_save if there is one. save() marks that row as paid, takes the series lock, updates
 * and commits; on success it fills the hidden dw_fapiao for the preview or closes the window.
 * danganhao_ keeps the vehicle, so that reread() can show its stored state again when another desk
 * got there first.
 */
#include "w_vazarad_shigu_baoan_jiesuan.h"

#include "row_guard.h"

#include "accident_case.h"
#include "accident_stage_list.h"
#include "accident_stage_row.h"
#include "f_failure_box.h"
#include "gf_dw_printpreview_popup.h"
#include "series_names.h"
#include "settlement_slip.h"

namespace {

std::string tishi() {
    return vt::globals().get("gs_tishi").toString();
}

}  // namespace

// The lambdas go through this because dw_1 and dw_luru are created in the body, after lookup_.
w_vazarad_shigu_baoan_jiesuan::w_vazarad_shigu_baoan_jiesuan()
    : lookup_(
          "w_car_find_vazarad", [this] { lookup_blank_card(dw_1); },
          [this](long id) { lookup_load_card(dw_1, dw_luru, id, [this](long v) { wf_luru(v); }); }) {
    setClassName("w_vazarad_shigu_baoan_jiesuan");
    setWindowType(vt::WindowType::Response);
    setTitle("车主结算保险费");
    resize(4690, 2768);
    setCenter(true);
    setBackColor(134217728 + 11);

    std::tie(st_7, st_15, sle_chehao, st_11, sle_chezhu, st_9, sle_id) =
        place_case_head(*this, "车主结算赔付金", AccidentStage::Settlement, "st_15", "车牌号码:", 10, 20, 30);
    gb_1 = place_card_frame(*this, {32, 260, 4604, 552});
    dw_1 = place_vehicle_card(*this, {59, 336, 4550, 464});
    dw_luru = add<uo_gridsort>("dw_luru", {32, 836, 4604, 1280});
    dw_luru->setDataObject("d_vazarad_jiesuan");
    dw_luru->setTabOrder(40);
    // The pickers lie over the value of "领现金日期:".
    uo_1 = add<uo_comctl_datetime>("uo_1", {32 + 740, 836 + 1134, 440, 92});
    // The pickers sit at fixed offsets from the corner of dw_luru (32, 836): 836 + 1134 = 1970.
    // They must be moved together with it.
    uo_1->setTabOrder(50);
    uo_2 = add<uo_comctl_datetime>("uo_2", {32 + 1190, 836 + 1134, 440, 92});
    uo_2->style = 0x46000009;
    uo_2->setTabOrder(60);
    cb_save = add<vt::CommandButton>("cb_save", {2939, 2500, 448, 112});
    cb_save->setText("保存");
    cb_save->setFont("宋体", -12);
    cb_save->setTabOrder(70);
    cb_save->setEnabled(false);
    cb_exit = accident_exit_button(*this, {3515, 2500, 448, 116}, 160);
    dw_fapiao = add<vt::DataWindow>("dw_fapiao", {0, 0, 100, 100});
    dw_fapiao->setDataObject("d_jiesuan_print");
    // Never shown in the window; it is filled by wf_fapiao and handed to the preview.
    dw_fapiao->setVisible(false);

    lookup_.plateBox(sle_chehao, "挂靠登记中没有该车牌号的记录,请核实!", vehicle_lookup::Match::Equals);
    lookup_.ownerBox(sle_chezhu, "车辆库中没有该车主的记录,请核实!", vehicle_lookup::Match::Equals);
    lookup_.archiveBox(sle_id, tishi(), "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) {
        for (uo_comctl_datetime* p : {uo_1, uo_2}) {
            p->of_setdate(vt::Value(vt::Now()));
            p->bringToTop();
        }
        dw_1->setTransObject(vt::sqlca());
        dw_luru->setTransObject(vt::sqlca());
        dw_1->retrieve({vt::Value(0)});
        dw_1->insertRow(0);
        dw_luru->insertRow(0);
    });
    cb_save->on("clicked", [this](vt::Args&) { save(); });
}

void w_vazarad_shigu_baoan_jiesuan::wf_luru(long ll_danganhao) {
    // Set before the retrieve, so reread() has the vehicle even if no case is found now.
    danganhao_ = ll_danganhao;
    dw_luru->setTransObject(vt::sqlca());
    dw_luru->retrieve({vt::Value(case_vehicle_key(ll_danganhao))});
    // No current row after the retrieve means no case to settle; a blank row is put back so the
    // form still shows its fields.
    if (dw_luru->getRow() < 1) {
        cb_save->setEnabled(false);
        vt::MessageBox(tishi(), "找不到该车未结算的保险理赔单，请核实！");
        dw_luru->reset();
        dw_luru->insertRow(0);
        return;
    }
    cb_save->setEnabled(true);
}

void w_vazarad_shigu_baoan_jiesuan::reread() {
    dw_luru->setTransObject(vt::sqlca());
    // Another open case of the vehicle may come up here, and the button then stays enabled for it.
    // Zero rows and a negative error result both fall through to the blank form.
    if (dw_luru->retrieve({vt::Value(case_vehicle_key(danganhao_))}) > 0) return;
    // Nothing of the vehicle is left to settle: the form is empty, as after a save.
    dw_luru->reset();
    dw_luru->insertRow(0);
    cb_save->setEnabled(false);
}

void w_vazarad_shigu_baoan_jiesuan::wf_fapiao(long id) {
    settlement_slip_fill(*dw_fapiao, id);
}

void w_vazarad_shigu_baoan_jiesuan::save() {
    const long row = dw_luru->getRow();
    // Guards the setItem and getItem calls below against a row that does not exist.
    if (row < 1 || row > dw_luru->rowCount()) return;
    // The moment, the paid mark and the operator go into the row buffer first, because row_update
    // writes what the buffer holds.
    dw_luru->setItem(row, "lingxianjinriqi", vt::Value(picker_moment(uo_1, uo_2)));
    dw_luru->setItem(row, "bz_lingxianjin", vt::Value(1));
    dw_luru->setItem(row, "caozuoyuan", vt::globals().get("gs_操作员姓名"));
    dw_luru->acceptText();
    // Kept in a member because the slip is filled from it after the commit.
    il_fapiaohao = static_cast<long>(dw_luru->getItem(row, "id").toInt64());
    vt::Transaction& tx = vt::sqlca();
    // A case another desk voided or settled meanwhile is told as changed meanwhile, nothing written. The
    // cases' lock comes first, as a plate change takes it before it renames them.
    const money_result outcome =
        tx.lockSeries(series::kAccidentCases) != 0 ? money_result::failed(tx) : row_update(*dw_luru, tx);
    // The commit is tried only when the update succeeded; a failed commit leaves outcome ok, so it
    // gets the failure box below and not the reread.
    if (!outcome.ok() || tx.commit() != 0) {
        // Copied before the rollback, which is itself a database call and may replace the error
        // text.
        const std::string reason = tx.SQLErrText;
        // A failed save keeps the case for another try, told once with its reason; a case moved on
        // meanwhile leaves the form.
        tx.rollback();
        if (outcome.state != money_result::status::changed) f_failure_box(tishi(), "数据提交失败！", reason);
        if (outcome.state == money_result::status::changed) reread();
        return;
    }
    const int answer = vt::MessageBox(tishi(), "保存成功，是否立即进行打印?", vt::MsgIcon::Question,
                                      vt::MsgButtons::OKCancel, 2);
    // OK is 1; Cancel is the default button and closes the window, with the payment already
    // committed.
    if (answer != 1) {
        vt::Close(this);
        return;
    }
    // The slip is filled before the form is emptied, and the form is emptied before the preview
    // opens, so the settled case cannot be saved a second time from here.
    wf_fapiao(il_fapiaohao);
    dw_luru->reset();
    dw_luru->insertRow(0);
    cb_save->setEnabled(false);
    sle_chehao->setFocus();
    gf_dw_printpreview_popup(dw_fapiao);
}
