/*
 * Builds the entry window and turns what it holds into one stored document. A lookup fills dw_1
 * and leaves the vehicle's id and plate in picked_; the clerk then types amount and remark into
 * dw_luru and picks a day in uo_1. wf_save checks these, gathers them into a qiankuan_entry,
 * passes it to qiankuan_post and commits. Row 1 of dw_luru must exist whenever wf_save runs, so
 * the open event and each successful save insert it.
 */
#include "w_qiankuan_add.h"

#include <optional>
#include <string>

#include "desk_lookup.h"
#include "entry_form.h"
#include "f_failure_box.h"
#include "frame_colours.h"
#include "gf_dw_printpreview_popup.h"
#include "host_globals.h"
#include "qiankuan_post.h"
#include "qiankuan_receipt_fill.h"
#include "row_guard.h"
#include "sql/report_hold.h"
#include "sql/transaction.h"
#include "value_text.h"
#include "window/center.h"

namespace {

constexpr long kWhite = 16777215;

vt::GroupBox* frame(vt::Window& w, const char* name, vt::Rect r, const char* text) {
    auto* gb = w.add<vt::GroupBox>(name, r);
    gb->setText(text);
    gb->setFont("宋体", -10);
    gb->setTextColor(kNavy);
    return gb;
}

}  // namespace

w_qiankuan_add::w_qiankuan_add() {
    setClassName("w_qiankuan_add");
    setWindowType(vt::WindowType::Response);
    setTitle("补交收费欠款");
    resize(4760, 2260);
    setBackColor(67108864);
    setCenter(true);

    st_3 = add<vt::StaticText>("st_3", {30, 24, 1400, 120});
    st_3->setText("补交收费欠款");
    st_3->setFont("宋体", -22, 700);
    st_3->setTextColor(kNavy);
    st_3->setBackColor(kWhite);
    p_1 = add<vt::Picture>("p_1", {3920, 0, 821, 160});
    p_1->setPictureName("BMP\\BT_1.bmp");
    cb_1 = add<vt::CommandButton>("cb_1", {4300, 2050, 402, 108});
    cb_1->setText("关  闭");
    cb_1->setTabOrder(90);  // after 退  出: the boxes, the entry, its date and tick, 保存, 退出, 关闭
    st_2 = lookup_label(*this, "st_2", {90, 272, 280, 72}, "车号号码:", kNavy);
    sle_chehao = lookup_box(*this, "sle_chehao", {380, 256, 560, 100}, 10);
    st_9 = lookup_label(*this, "st_9", {1060, 272, 230, 72}, "档案号:", kNavy);
    sle_id = lookup_box(*this, "sle_id", {1300, 256, 560, 100}, 20);
    st_11 = lookup_label(*this, "st_11", {1980, 272, 280, 72}, "车主姓名:", kNavy);
    sle_chezhu = lookup_box(*this, "sle_chezhu", {2270, 256, 560, 100}, 30);
    for (vt::StaticText* st : {st_2, st_9, st_11}) st->setFont("宋体", -10, 700);
    cbx_2 = add<vt::CheckBox>("cbx_2", {3200, 2060, 300, 72});
    cbx_2->setText("汇款（");
    // Hidden, yet wf_save still reads its tick into entry.remittance.
    cbx_2->setVisible(false);
    cbx_1 = add<vt::CheckBox>("cbx_1", {90, 2060, 3100, 72});
    cbx_1->setText("已经结清（说明：选择此项目后打印发票将显示：欠款已经结清，欠条原件还给车主的提示）");
    cbx_1->setTabOrder(60);
    dw_luru = add<vt::DataWindow>("dw_luru", {70, 1370, 4620, 640});
    dw_luru->setDataObject("d_qiankuan_luru");
    dw_luru->setBorder(false);
    dw_luru->setTabOrder(40);
    // Hidden working grid: wf_save passes its model to qiankuan_post, and it is emptied again
    // after a successful save.
    dw_qiankuanmingxi = add<vt::DataWindow>("dw_qiankuanmingxi", {80, 2300, 1000, 200});
    dw_qiankuanmingxi->setDataObject("d_qiankuanmingxi");
    dw_qiankuanmingxi->setVisible(false);
    cb_10 = add<vt::CommandButton>("cb_10", {3460, 2050, 402, 108});
    cb_10->setText("保  存");
    cb_10->setTabOrder(70);
    cb_exit = add<vt::CommandButton>("cb_exit", {3880, 2050, 402, 108});
    cb_exit->setText("退  出");
    cb_exit->setTabOrder(80);
    cb_exit->setCancel(true);  // Esc leaves as 退  出 does, through the close request
    dw_fapiao = add<vt::DataWindow>("dw_fapiao", {1100, 2300, 1000, 200});
    dw_fapiao->setDataObject("d_qiankuan_print");
    dw_fapiao->setVisible(false);
    gb_2 = frame(*this, "gb_2", {40, 1310, 4680, 900}, "补交欠款信息录入");
    gb_3 = add<vt::GroupBox>("gb_3", {0, 150, 4760, 20});
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 4020, 160});
    r_1->setFillColor(kWhite);
    r_1->setLineColor(kWhite);
    uo_1 = add<uo_comctl_datetime>("uo_1", {520, 1466, 560, 76});  // over the form's date field
    uo_1->setTabOrder(50);
    uo_1->bringToTop();  // over the form's date field
    gb_4 = frame(*this, "gb_4", {40, 188, 4680, 200}, "请输入以下任意条件进行查询：");
    gb_5 = add<vt::GroupBox>("gb_5", {10, 170, 4740, 2070});
    gb_1 = frame(*this, "gb_1", {40, 400, 4680, 900}, "车辆基本信息");
    dw_1 = add<vt::DataWindow>("dw_1", {60, 460, 4650, 820});
    dw_1->setDataObject("dw_car_gkdj_info_feiyong_search");
    dw_1->setBorder(false);
    dw_1->setTabOrder(0);

    // The first callback forgets the vehicle, the second notes the id and plate just loaded. If
    // the panel has no row, picked_ is left as it was, and row 1 is not read.
    lookup_ = desk_lookup(
        dw_1, sle_chehao, sle_chezhu, sle_id, [this] { picked_.reset(); },
        [this](long) {
            // What the register gives the vehicle now: the save checks it still does, whatever the clerk
            // types over in the panel.
            if (dw_1->rowCount() >= 1)
                picked_ = {dw_1->getItem(1, "id"), dw_1->getItem(1, "车牌号码").toString()};
        });

    on("open", [this](vt::Args&) {
        vt::window_center(this);
        dw_1->insertRow(0);
        dw_luru->insertRow(0);
        dw_qiankuanmingxi->insertRow(0);
    });
    on("resize", [this](vt::Args& a) {
        // Keeps p_1 at the right edge and stretches the white r_1 to 100 units under it, so no gap
        // shows between them. At width 4760 and a picture 821 wide, p_1 moves to x 3939 and r_1
        // becomes 4039 wide.
        const int width = static_cast<int>(a.toLong(1));
        p_1->move(width - p_1->width(), p_1->y());
        r_1->resize(width - p_1->width() + 100, r_1->height());
        gb_3->resize(width, gb_3->height());
    });
    dw_qiankuanmingxi->setCurrentRowLit(true);
    // A failed save is reported once, by the save, whichever of its statements failed.
    dw_qiankuanmingxi->on("dberror", [](vt::Args&) -> vt::Value { return 1; });
    cb_10->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_1->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
    // The amount and remark typed are the document: every way out asks while they are unsaved.
    entry_leave_question(this, dw_luru, [this] { return wf_save(); });
}

// Defined here and not in the header, where vehicle_lookup is only forward-declared: unique_ptr
// needs the complete type to delete it.
w_qiankuan_add::~w_qiankuan_add() = default;

void w_qiankuan_add::wf_fapiao(long ll_fapiaohao) {
    qiankuan_receipt_fill(dw_fapiao, ll_fapiaohao);
}

bool w_qiankuan_add::wf_save() {
    const vt::Value picked = uo_1->of_getdate();
    // Takes over text still being edited in the entry row; without this, the getItem calls below
    // could miss the amount or remark typed last.
    dw_luru->acceptText();
    const vt::Value plate = dw_1->rowCount() >= 1 ? dw_1->getItem(1, "车牌号码") : vt::Value();
    if (plate.isNull() || textOf(plate).empty()) {
        vt::MessageBox("提示", "请输入车号或车辆档案号!", vt::MsgIcon::Exclamation);
        return false;
    }
    const vt::Value amount = dw_luru->getItem(1, "qiankuan");
    // Only an empty or zero amount is refused. A negative one such as -300 must pass, because the
    // sign is what makes the document a back-payment.
    if (amount.isNull() || amount.toDecimal().isZero()) {
        vt::MessageBox("提示", "请输入欠款!", vt::MsgIcon::Exclamation);
        return false;
    }
    if (picked.isNull()) {
        vt::MessageBox("提示", "请输入借(还)款日期!", vt::MsgIcon::Exclamation);
        return false;
    }
    qiankuan_entry entry;
    // plate is what the panel holds now, plateRead what the lookup found. If vehicle 7 was found
    // with plate A and the clerk typed B over it, the entry carries plate B and plateRead A; if
    // the panel's id is no longer 7, plateRead is empty.
    entry.plate = plate;
    entry.vehicle = dw_1->getItem(1, "id");
    // A vehicle the clerk did not find through the boxes has no plate read to check.
    entry.plateRead = picked_ && !entry.vehicle.isNull() && !picked_->first.isNull() &&
                              picked_->first.toInt64() == entry.vehicle.toInt64()
                          ? picked_->second
                          : std::string();
    entry.amount = amount.toDecimal();
    entry.remark = dw_luru->getItem(1, "beizhu");
    entry.day = picked.toDateTime().date();
    // The day comes from the picker but the time from the clock at saving: a document dated the
    // 3rd and saved on the 5th at 14:05 carries the 3rd and 14:05.
    entry.timeOfDay = vt::Now().time();
    entry.operatorName = textOf(vt::globals().get("ls_czymc"));
    entry.settled = cbx_1->checked();
    entry.remittance = cbx_2->checked();
    money_answer<long> id2;
    {
        // A failure is told once, by the window's text with its reason.
        vt::Transaction& tx = vt::sqlca();
        // The hold needs a name to last until the closing brace, and so cover both the post and
        // the commit; an unnamed temporary would end at its own semicolon.
        const vt::ReportHold held(tx);
        id2 = money_commit(tx, qiankuan_post(tx, dw_qiankuanmingxi->model(), entry));
    }
    // Tested before the general failure, since a changed result is not ok either and would
    // otherwise get the wrong message. Both failure paths return before the resets below, so the
    // typed entry stays for another try.
    if (id2.state == money_result::status::changed) {
        row_changed_message();
        return false;
    }
    if (!id2.ok()) {
        f_failure_box("提示", "数据提交失败！", id2.error);
        return false;
    }
    // Zero was refused above, so the other branch handles negative amounts only. Its question
    // comes after the commit: declining it skips the receipt, not the document.
    if (entry.amount.sign() > 0) {
        vt::MessageBox("提示", "借款成功");
    } else if (vt::MessageBox("提示", "还款成功！，是否立即打印发票?", vt::MsgIcon::Question,
                              vt::MsgButtons::OKCancel, 1) == 1) {
        // The payload is the number of the document just stored, which the receipt is filled from.
        wf_fapiao(id2.payload);
        gf_dw_printpreview_popup(dw_fapiao);
    }
    dw_qiankuanmingxi->reset();
    dw_qiankuanmingxi->insertRow(0);
    // Clears the saved amount and remark so they are not entered twice, then gives the next
    // wf_save its row 1.
    dw_luru->reset();
    dw_luru->insertRow(0);
    return true;
}
