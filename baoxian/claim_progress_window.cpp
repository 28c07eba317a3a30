/*
 * Builds the progress query window and paints the five stages of one vehicle's case. The
 * constructor lays out the controls, ties the search boxes to lookup_ and leaves the stages
 * neutral. lookup_ gets two callbacks, one that blanks the card and the stages and one that loads
 * the card and passes wf_luru on. wf_luru reads the case in two steps, the latest id first and its
 * fields after, and colours the stages only when both reads succeed.
 */
#include "claim_progress_window.h"

#include <cstdint>

#include "accident_case.h"
#include "accident_stage_list.h"
#include "policy_sql.h"

namespace {

constexpr long kDone = 65280;  // green
constexpr long kOpen = 255;    // red
constexpr long kNeutral = 67108864;

std::string tishi() {
    return vt::globals().get("gs_tishi").toString();
}

vt::StaticText* stage(vt::Window& w, const char* name, vt::Rect r, const char* text) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(text);
    st->setFont("宋体", -11);
    st->setBorder(vt::StaticText::Border::Box);
    st->setAlignment(vt::StaticText::Align::Center);
    st->setBackColor(kNeutral);
    return st;
}

void arrow(vt::Window& w, const char* name, int x, int y) {
    auto* st = w.add<vt::StaticText>(name, {x, y + 4, 91, 64});
    st->setText("→");
    st->setFont("宋体", -12);
}

// The null test comes first so that toInt64 is not asked for a number that is not there; null, 0
// and 2 alike count as not done.
bool isOne(const vt::Value& v) {
    return !v.isNull() && v.toInt64() == 1;
}

}  // namespace

// lookup_ is built before the body below creates dw_1. That works because the callbacks capture
// this and read dw_1 when they run, so none may run before place_vehicle_card has returned.
claim_progress_window::claim_progress_window(const char* className, Boxes boxes)
    : lookup_(
          "w_car_find_vazarad",
          [this] {
              lookup_blank_card(dw_1);
              neutral();
          },
          [this](long id) { lookup_load_card(dw_1, nullptr, id, [this](long v) { wf_luru(v); }); }) {
    setClassName(className);
    setWindowType(vt::WindowType::Response);
    setTitle("车辆理赔进度查询");
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    resize(4690, 1980);
    setCenter(true);

    st_7 = place_banner(*this, "st_7", {0, 8, 905, 100}, "车辆理赔进度查询");
    gb_2 = add<vt::GroupBox>("gb_2", {14, 120, 4640, 176});
    gb_2->setText("请输入以下任意条件进行查询");
    st_5 = lookup_label(*this, "st_5", {40, 184, 400, 76}, "车号尾数:", 8388608);
    sle_chehao = lookup_box(*this, "sle_chehao", {440, 168, 517, 100}, 10);
    st_11 = lookup_label(*this, "st_11", {1000, 184, 400, 76}, "车主姓名:", 8388608);
    sle_chezhu = lookup_box(*this, "sle_chezhu", {1400, 168, 517, 100}, 20);
    // Only the PartOfText window gets these two controls; in the other they stay null, so code
    // outside this branch must test them before use.
    if (boxes == Boxes::PartOfText) {
        st_2 = lookup_label(*this, "st_2", {1960, 184, 400, 76}, "其   它:", 8388608);
        sle_lianxidianhua = lookup_box(*this, "sle_lianxidianhua", {2360, 168, 517, 100}, 30);
    }
    st_9 = lookup_label(*this, "st_9", {2920, 184, 340, 76}, "档案号:", 128);
    sle_id = lookup_box(*this, "sle_id", {3260, 168, 517, 100}, 40);
    dw_1 = place_vehicle_card(*this, {14, 310, 4640, 620});
    gb_1 = add<vt::GroupBox>("gb_1", {14, 950, 4640, 700});
    gb_1->setText("业务流程");
    st_4 = add<vt::StaticText>("st_4", {100, 1030, 300, 76});
    st_4->setText("保单号：");
    st_4->setFont("宋体", -12);
    st_baoxiandanhao = add<vt::StaticText>("st_baoxiandanhao", {400, 1030, 1200, 76});
    st_baoxiandanhao->setFont("宋体", -12);
    const int y = 1250;
    st_baoan = stage(*this, "st_baoan", {300, y, 420, 90}, "报案登记");
    arrow(*this, "st_10", 740, y);
    st_tijiao = stage(*this, "st_tijiao", {850, y, 600, 90}, "提交到保险公司");
    arrow(*this, "st_12", 1470, y);
    st_lipei = stage(*this, "st_lipei", {1580, y, 760, 90}, "领保险公司理赔凭条");
    arrow(*this, "st_13", 2360, y);
    st_peifu = stage(*this, "st_peifu", {2470, y, 840, 90}, "从保险公司领回赔付金");
    arrow(*this, "st_14", 3330, y);
    st_lingxianjin = stage(*this, "st_lingxianjin", {3440, y, 640, 90}, "车主结算赔付金");
    st_3 = add<vt::StaticText>("st_3", {300, 1450, 1600, 76});
    st_3->setText("说明：绿色为已经办理，红色为尚未办理");
    st_3->setFont("宋体", -12);
    st_3->setTextColor(16711680);
    cb_exit = accident_exit_button(*this, {3900, 1720, 471, 116}, 50);

    // sle_id has a different task in each variant: it is the idBox here and the archiveBox in the
    // branch below, where sle_lianxidianhua does not exist.
    if (boxes == Boxes::PartOfText) {
        lookup_.plateBox(sle_chehao, "挂靠登记中没有该车牌号的记录,请核实!");
        lookup_.ownerBox(sle_chezhu, "车辆库中没有该车主的记录,请核实!");
        lookup_.archiveBox(sle_lianxidianhua, "提示", "车辆库中没有该档案的记录,请核实!");
        lookup_.idBox(sle_id, tishi(), "车辆库中没有该档案的记录,请核实!");
    } else {
        lookup_.nameBox(sle_chehao, "table_车辆登记表", "车牌号码", "车号尾数", tishi(),
                        "车辆库中没有该车号的记录,请核实!", vehicle_lookup::Match::Equals);
        lookup_.nameBox(sle_chezhu, "table_车辆登记表", "车主姓名", "车主姓名", tishi(),
                        "车辆库中没有该车主的记录,请核实!", vehicle_lookup::Match::Equals);
        lookup_.archiveBox(sle_id, tishi(), "车辆库中没有该档案的记录,请核实!");
    }

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->insertRow(0);
    });
}

void claim_progress_window::neutral() {
    st_baoxiandanhao->setText("");
    for (vt::StaticText* st : {st_baoan, st_tijiao, st_lipei, st_peifu, st_lingxianjin})
        st->setBackColor(kNeutral);
}

void claim_progress_window::wf_luru(long ll_danganhao) {
    // Runs before the first read, so each early return below leaves the stages neutral instead of
    // in the colours of the vehicle shown before.
    neutral();
    vt::Transaction& tx = vt::sqlca();
    vt::Value latest = vt::Value::null(vt::Type::Long);
    // max over no rows still answers one row holding null, so a vehicle without a valid case shows
    // up as a null latest and not as a missing row.
    tx.selectInto("select max(id) from baoxianchuxian where danganhao = :d and bz_zuofei = 0",
                  {vt::Value(case_vehicle_key(ll_danganhao))}, {&latest});
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return;
    }
    if (latest.isNull()) {
        vt::MessageBox(tishi(), "该车尚未进行出险报案请核实!");
        return;
    }
    vt::Value number = vt::Value::null(vt::Type::String);
    // Cleared so that no value of an earlier case survives if the read below brings no row.
    il_bz_baoan = il_bz_tijiao = il_bz_peifu = il_bz_lingxianjin = vt::Value::null(vt::Type::Long);
    il_peifujine = vt::Value::null(vt::Type::Decimal);
    tx.selectInto(
        "select baoxiandanhao, bz_baoan, bz_tijiao, peifujine, bz_peifu, bz_lingxianjin from baoxianchuxian "
        "where id = :id and bz_zuofei = 0",
        {latest}, {&number, &il_bz_baoan, &il_bz_tijiao, &il_peifujine, &il_bz_peifu, &il_bz_lingxianjin});
    // A case voided between the two reads gives no row here: the stages stay neutral without a
    // message, and only a database error is reported.
    if (tx.SQLCode.value_or(-1) != 0) {
        if (tx.SQLCode.value_or(-1) == -1) policy_dberror(tx);
        return;
    }
    st_baoxiandanhao->setText(number.isNull() ? "" : number.toString());
    // This stage has no flag among the fields read and is derived from the amount: null or 0 is
    // red, 0.01 is green.
    const bool paid = !il_peifujine.isNull() && il_peifujine.toDecimal() > vt::Decimal();
    st_baoan->setBackColor(isOne(il_bz_baoan) ? kDone : kOpen);
    st_tijiao->setBackColor(isOne(il_bz_tijiao) ? kDone : kOpen);
    st_lipei->setBackColor(paid ? kDone : kOpen);
    st_peifu->setBackColor(isOne(il_bz_peifu) ? kDone : kOpen);
    st_lingxianjin->setBackColor(isOne(il_bz_lingxianjin) ? kDone : kOpen);
}
