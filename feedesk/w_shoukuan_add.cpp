#include "w_shoukuan_add.h"

#include <QFontMetrics>
#include <QWidget>

#include <charconv>
#include <climits>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "datawindow/definition.h"
#include "entry_form.h"
#include "f_dberror_box.h"
#include "f_num2rmb.h"
#include "f_serverdatetime.h"
#include "form_controls.h"
#include "frame_colours.h"
#include "gf_commit_stran.h"
#include "gf_dw_printpreview_popup.h"
#include "host_globals.h"
#include "of_monthsafter.h"
#include "receipt_fill.h"
#include "receipt_print_count.h"
#include "row_guard.h"
#include "text/text.h"
#include "uo_comctl_datetime.h"
#include "value_text.h"
#include "voucher_generate.h"
#include "voucher_save.h"

namespace {

constexpr long kMaroon = 128;           // RGB(128,0,0)
constexpr long kLightBlue = 15780518;   // RGB(166,202,240)
constexpr long kBannerBack = 15793151;  // RGB(255,251,240)

vt::StaticText* label(vt::Window& w, const char* name, vt::Rect r, const char* text) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(text);
    st->setFont("宋体", -10);
    return st;
}

vt::StaticText* bigLabel(vt::Window& w, const char* name, vt::Rect r, const char* text, long colour) {
    auto* st = label(w, name, r, text);
    st->setFont("宋体", -14, 700);
    st->setTextColor(colour);
    return st;
}

vt::CommandButton* stepButton(vt::Window& w, const char* name, vt::Rect r, const char* arrow, int tab) {
    auto* b = form_button(w, name, r, arrow, tab);
    b->setFont("宋体", -5);
    return b;
}

vt::SingleLineEdit* edit(vt::Window& w, const char* name, vt::Rect r, int points, int tab) {
    auto* e = w.add<vt::SingleLineEdit>(name, r);
    e->setFont("宋体", -points);
    e->setTabOrder(tab);
    return e;
}

vt::DataWindow* grid(vt::Window& w, const char* name, vt::Rect r, const char* dataObject, int tab) {
    auto* dw = w.add<vt::DataWindow>(name, r);
    dw->setDataObject(dataObject);
    dw->setTabOrder(tab);
    return dw;
}

vt::Decimal amountOf(const vt::Value& v) {
    return v.isNull() ? vt::Decimal() : v.toDecimal();
}

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// A period field read as a whole number; anything else counts as 0.
long wholeOf(const std::string& typed) {
    const std::string text = vt::Trim(typed);
    long n = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, n);
    return ec == std::errc() && at == end ? n : 0;
}

void stepYear(vt::SingleLineEdit* year, long by) {
    year->setText(std::to_string(wholeOf(year->text()) + by));
}

// A month field stepped by one, the year field taking the wrap: December forward is "1" of the next year,
// January back is "12" of the year before; otherwise the month is written with two digits.
void stepMonth(vt::SingleLineEdit* year, vt::SingleLineEdit* month, long by) {
    const long m = wholeOf(month->text());
    const long wrapsAt = by > 0 ? 12 : 1;
    if (m == wrapsAt) {
        month->setText(by > 0 ? "1" : "12");
        year->setText(vt::String(vt::Value(wholeOf(year->text()) + by), "00"));
        return;
    }
    month->setText(vt::String(vt::Value(m + by), "00"));
}

}  // namespace

w_shoukuan_add::w_shoukuan_add() : w_shoukuan_add(collection_form_settings{}) {}

w_shoukuan_add::w_shoukuan_add(const collection_form_settings& settings)
    : settings_(settings),
      lookup_(
          "w_car_find_feiyong_new", [this] { blankVehicle(); }, [this](long id) { loadVehicle(id); }) {
    setClassName("w_shoukuan_add");
    setWindowType(vt::WindowType::Response);
    setTitle("收 款 凭 证 录 入");
    resize(4763, 2908);
    setBackColor(67108864);
    setCenter(true);

    sle_chezhu = edit(*this, "sle_chezhu", {1591, 164, 517, 108}, 12, 160);
    st_11 = bigLabel(*this, "st_11", {1106, 180, 485, 76}, "车主姓名:", kNavy);
    sle_id = edit(*this, "sle_id", {2761, 168, 517, 108}, 12, 160);
    st_9 = bigLabel(*this, "st_9", {2336, 180, 389, 76}, "档案号:", kMaroon);
    sle_chehao = edit(*this, "sle_chehao", {590, 168, 517, 108}, 12, 150);
    st_16 = bigLabel(*this, "st_16", {64, 188, 517, 76}, "车牌号码:", kNavy);
    uo_1 = add<uo_comctl_datetime>("uo_1", {1024, 912, 549, 80});
    uo_1->setTabOrder(100);
    st_12 = label(*this, "st_12", {722, 924, 302, 64}, "收款日期：");
    sle_qiankuan = edit(*this, "sle_qiankuan", kArrearsBoxAtFoot, 10, 50);
    sle_qiankuan->setText("0");
    dw_qiankuanmingxi = grid(*this, "dw_qiankuanmingxi", {96, 2604, 4279, 488}, "d_qiankuanmingxi", 220);
    dw_qiankuanmingxi->setVisible(false);
    // The receipt row shows what 生成凭证 made of the card, the fee grid and the amount left owing, and
    // is what 保存 stores: none of its fields takes typing, so the receipt stored always adds up with its
    // lines and its arrears, under their vehicle; what the clerk changes is typed into the inputs. With
    // nothing to type into, it is no stop of the Tab chain.
    dw_fapiaomingxi = grid(*this, "dw_fapiaomingxi", {9, 2388, 4594, 192}, "d_fapiaomingxi", 0);
    dw_fapiaomingxi->setScrollBars(false, false);
    dw_fapiaomingxi->modify("DataWindow.ReadOnly=yes");
    st_10 = label(*this, "st_10", {3282, 2276, 297, 64}, "还款日期：");
    st_10->setTextColor(kMaroon);
    st_10->setBackColor(kLightBlue);
    st_10->setVisible(settings_.repaymentAlwaysShown);
    cb_11 = form_button(*this, "cb_11", {3781, 904, 539, 104}, "设置缴费所属日期", 110);
    dw_luru = grid(*this, "dw_luru", {9, 1044, 4594, 1312}, "d_shoukuan_luru", 40);
    dw_luru->setScrollBars(false, true);
    cb_save = form_button(*this, "cb_save", {3342, 2604, 466, 108}, "保  存", 130);
    cb_save->setEnabled(false);
    dw_3 = grid(*this, "dw_3", {174, 2636, 4695, 552}, "d_shoukuan_updata", 70);
    dw_3->setScrollBars(true, false);
    dw_3->setVisible(false);
    cb_10 = form_button(*this, "cb_10", {2798, 2604, 466, 108}, "生成凭证", 60);
    cb_3 = form_button(*this, "cb_3", {3657, 64, 517, 112}, "查找", 140);
    cb_3->setVisible(false);
    st_1 = label(*this, "st_1", {2926, 96, 146, 64}, "车号");
    st_1->setVisible(false);
    st_7 = label(*this, "st_7", {1893, 0, 905, 100}, "收 款 凭 证 录 入");
    st_7->setFont("宋体", -14, 700, true);
    st_7->setBorder(vt::StaticText::Border::Box);
    st_7->setBackColor(kBannerBack);
    st_7->setAlignment(vt::StaticText::Align::Center);
    cb_exit = form_button(*this, "cb_exit", {3890, 2604, 466, 108}, "退  出", 210);
    cb_exit->setCancel(true);  // Esc leaves as 退  出 does, through the close request
    st_8 = label(*this, "st_8", {3214, 924, 101, 64}, "年");
    st_6 = label(*this, "st_6", {3534, 924, 210, 64}, "月底");
    st_5 = label(*this, "st_5", {2651, 924, 325, 64}, "月1日起-");
    st_4 = label(*this, "st_4", {2331, 924, 101, 64}, "年");
    st_3 = label(*this, "st_3", {1746, 924, 302, 64}, "开始日期：");
    cb_9 = stepButton(*this, "cb_9", {3136, 896, 73, 52}, "▲", 160);
    sle_nian2 = edit(*this, "sle_nian2", {2898, 904, 224, 96}, 10, 0);
    cb_8 = stepButton(*this, "cb_8", {3136, 956, 73, 52}, "▼", 230);
    cb_7 = stepButton(*this, "cb_7", {3451, 956, 73, 52}, "▼", 240);
    sle_yue2 = edit(*this, "sle_yue2", {3319, 904, 123, 96}, 10, 0);
    cb_6 = stepButton(*this, "cb_6", {3451, 896, 73, 52}, "▲", 170);
    cb_5 = stepButton(*this, "cb_5", {2574, 896, 73, 52}, "▲", 180);
    sle_yue1 = edit(*this, "sle_yue1", {2441, 904, 123, 96}, 10, 0);
    cb_4 = stepButton(*this, "cb_4", {2574, 956, 73, 52}, "▼", 200);
    cb_2 = stepButton(*this, "cb_2", {2254, 956, 73, 52}, "▼", 190);
    sle_nian1 = edit(*this, "sle_nian1", {2021, 904, 224, 96}, 10, 0);
    cb_1 = stepButton(*this, "cb_1", {2254, 896, 73, 52}, "▲", 150);
    uo_2 = add<uo_comctl_datetime>("uo_2", {3589, 2264, 521, 80});
    uo_2->setTabOrder(90);
    uo_2->setVisible(settings_.repaymentAlwaysShown);
    repaymentShown_ = settings_.repaymentAlwaysShown;
    // The repayment date stands over the fee grid's summary line, beside its label, as the arrears box
    // does: created after the grid, it would lie under it, out of sight and out of reach of a click.
    uo_2->bringToTop();
    // The arrears box stands in the fee grid's summary line, in the gap between "(元)欠款:" and
    // "(元)实收:", and the repayment date with its label at the line's right end: they follow the line as
    // the fee lines come and go and the grid scrolls. Where the line lies below the grid's view they wait
    // at the grid's foot, so that they stay in sight and in the Tab chain whatever the number of fee kinds.
    dw_luru->setLayoutWatcher([this] { placeArrearsBox(); });
    placeArrearsBox();
    dw_1 = grid(*this, "dw_1", {50, 384, 4663, 420}, "dw_car_gkdj_info_feiyong_search", 0);
    dw_1->setBorder(false);
    dw_fapiao = grid(*this, "dw_fapiao", {279, 2704, 3250, 1468}, "d_fapiao_print", 80);
    dw_fapiao->setScrollBars(true, false);
    dw_fapiao->setVisible(false);
    gb_1 = add<vt::GroupBox>("gb_1", {23, 316, 4709, 508});
    gb_1->setText("车辆基本信息");
    gb_1->setFont("宋体", -9);
    gb_2 = add<vt::GroupBox>("gb_2", {50, 104, 4690, 208});
    gb_2->setText("请输入以下任意条件后回车（Enter） 即可查询车辆");
    gb_2->setFont("宋体", -9);
    gb_3 = add<vt::GroupBox>("gb_3", {37, 824, 4677, 212});
    gb_3->setText("请设置收款时间和缴费时间段：");
    gb_3->setFont("Arial", -9);

    on("open", [this](vt::Args&) {
        dw_1->insertRow(0);
        const vt::Date today = vt::Today();
        sle_nian1->setText(std::to_string(vt::Year(today)));
        sle_yue1->setText(twoDigits(vt::Month(today)));
        sle_nian2->setText(std::to_string(vt::Year(today)));
        sle_yue2->setText(twoDigits(vt::Month(today)));
        // The clerk starts with the plate, where the save leaves the caret too: the first stop of the
        // Tab chain, the fee grid, holds no line before a vehicle is found.
        sle_chehao->setFocus();
    });

    for (vt::DataWindow* dw : {dw_luru, dw_fapiaomingxi, dw_qiankuanmingxi}) dw->setCurrentRowLit(true);
    periodCaption_ = cb_11->text();
    dw_luru->on("rowfocuschanged", [this](vt::Args&) { namePeriodLine(); });
    dw_luru->bindEvent("ue_downkey", vt::EventId::KeyDown);
    cb_11->on("clicked", [this](vt::Args&) { wf_beizhu(1); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
    // The amounts typed into the fee grid are the collection: every way out asks while they are unsaved;
    // Yes generates the voucher (unless it stands generated) and saves it.
    entry_leave_question(this, dw_luru, [this] {
        if (!cb_save->enabled()) wf_generate();
        return cb_save->enabled() && wf_save();
    });
    cb_10->on("clicked", [this](vt::Args&) { wf_generate(); });
    // The period spin buttons step their fields, then apply the period to the current fee row; the
    // fields keep the new text whether or not the period is taken.
    const auto spin = [this](vt::CommandButton* b, std::function<void()> step) {
        b->on("clicked", [this, step](vt::Args&) {
            step();
            wf_beizhu(1);
        });
    };
    spin(cb_1, [this] {
        stepYear(sle_nian1, 1);
        stepYear(sle_nian2, 1);
    });
    spin(cb_2, [this] {
        stepYear(sle_nian1, -1);
        stepYear(sle_nian2, -1);
    });
    spin(cb_5, [this] {
        stepMonth(sle_nian1, sle_yue1, 1);
        stepMonth(sle_nian2, sle_yue2, 1);
    });
    spin(cb_4, [this] { stepMonth(sle_nian1, sle_yue1, -1); });
    spin(cb_9, [this] { stepYear(sle_nian2, 1); });
    spin(cb_8, [this] { stepYear(sle_nian2, -1); });
    spin(cb_6, [this] { stepMonth(sle_nian2, sle_yue2, 1); });
    spin(cb_7, [this] { stepMonth(sle_nian2, sle_yue2, -1); });
    // The vehicle card takes what is typed as it stands.
    dw_1->on("itemchanged", [](vt::Args&) -> vt::Value { return 0; });
    dw_1->bindEvent("ue_downkey", vt::EventId::KeyDown);
    cb_save->on("clicked", [this](vt::Args&) { wf_save(); });
    // The voucher saved is the one the window shows: an edit of anything 生成凭证 read drops it until it
    // is generated again.
    generated_.watch(dw_1);
    generated_.watch(dw_luru);
    generated_.watch(sle_qiankuan);
    generated_.watch(uo_1);
    generated_.watch(uo_2);
    // A failed save reports once, after its rollback.
    for (vt::DataWindow* dw : {dw_3, dw_fapiaomingxi, dw_qiankuanmingxi})
        dw->on("dberror", [](vt::Args&) -> vt::Value { return 1; });

    const bool fleet = settings_.lookup == collection_form_settings::Lookup::Fleet;
    using Match = vehicle_lookup::Match;
    lookup_.nameBox(sle_chezhu, fleet ? "chedui_cheliang" : "table_车辆登记表", fleet ? "chezhu" : "车主姓名",
                    "车主姓名", "提示", "车辆库中没有该车主的记录,请核实!",
                    fleet ? Match::Contains : Match::Equals);
    if (fleet) lookup_.idBox(sle_id, "提示", "车辆库中没有该档案的记录,请核实!");
    std::vector<vt::SingleLineEdit*> boxes{sle_chehao, sle_qiankuan};
    if (!fleet) boxes.push_back(sle_id);
    for (vt::SingleLineEdit* box : boxes) {
        entry_box_colours(box);
        box->bindEvent("en_downkey", vt::EventId::KeyDown);
    }
    sle_chehao->on("en_downkey", [this](vt::Args& a) -> vt::Value {
        if (vehicle_lookup::typesNothing(a.toLong(0))) return 0;
        blankVehicle();
        if (vt::KeyDown(vt::KeyEnter)) lookUpPlate(vt::Trim(sle_chehao->text()));
        return 0;
    });
    if (!fleet)
        sle_id->on("en_downkey", [this](vt::Args& a) -> vt::Value {
            if (vehicle_lookup::typesNothing(a.toLong(0))) return 0;
            blankVehicle();
            if (a.toLong(0) == vt::KeyEnter) lookUpArchive(vt::Trim(sle_id->text()));
            return 0;
        });
    // The keyboard arriving in the arrears box (Tab, a click, a script) shows the summary line it stands on.
    sle_qiankuan->on("getfocus", [this](vt::Args&) {
        if (!dw_luru->shownObject("t_qiankuan"))
            dw_luru->modify("DataWindow.VerticalScrollPosition=" + std::to_string(INT_MAX));
    });
    sle_qiankuan->on("en_downkey", [this](vt::Args& a) -> vt::Value {
        if (a.toLong(0) == vt::KeyEnter) {
            arrearsEntered();
            return 0;
        }
        showRepaymentDate();
        return 0;
    });
}

void w_shoukuan_add::repaymentInDateRow(int dy) {
    repaymentOnSummaryLine_ = false;
    gb_3->setVisible(false);
    for (vt::Control* c : std::initializer_list<vt::Control*>{
             st_12, uo_1,      st_3, sle_nian1, cb_1, cb_2,     st_4, sle_yue1, cb_5, cb_4,
             st_5,  sle_nian2, cb_9, cb_8,      st_8, sle_yue2, cb_6, cb_7,     st_6, cb_11})
        c->move(c->x(), c->y() + dy);
    st_12->move(40, st_12->y());
    uo_1->move(342, uo_1->y());
    st_10->setGeometry({911, st_12->y(), 302, 64});
    st_10->setBackColor(67108864);
    uo_2->setGeometry({1213, uo_1->y(), 521, 80});
    st_10->setVisible(repaymentShown_);
    uo_2->setVisible(repaymentShown_);
}

void w_shoukuan_add::showRepaymentDate() {
    repaymentShown_ = true;
    if (!repaymentOnSummaryLine_) {
        st_10->setVisible(true);
        uo_2->setVisible(true);
        return;
    }
    placeArrearsBox();
}

void w_shoukuan_add::placeArrearsBox() {
    const std::optional<vt::Rect> label = dw_luru->shownObject("t_qiankuan");
    const bool onLine = repaymentOnSummaryLine_;
    int middle = kArrearsBoxAtFoot.y + kArrearsBoxAtFoot.height / 2;
    if (label) {
        middle = dw_luru->y() + label->y + label->height / 2;
        const int left = label->x + label->width;
        const std::optional<vt::Rect> next = dw_luru->shownObject("t_shishou_t");
        sle_qiankuan->setGeometry({dw_luru->x() + left, middle - sle_qiankuan->height() / 2,
                                   next ? next->x - left : sle_qiankuan->width(), sle_qiankuan->height()});
    } else {
        // More fee lines than the grid shows carry the line below its view: the box waits at the grid's
        // foot, in sight and in the Tab chain, and brings the line up under itself as it takes the
        // keyboard (its getfocus).
        sle_qiankuan->setGeometry(kArrearsBoxAtFoot);
    }
    sle_qiankuan->setVisible(true);
    if (!onLine) return;
    for (vt::Control* c : std::initializer_list<vt::Control*>{st_10, uo_2}) {
        c->move(c->x(), middle - c->height() / 2);
        c->setVisible(repaymentShown_);
    }
}

void w_shoukuan_add::blankVehicle() {
    dw_1->reset();
    dw_1->insertRow(0);
    picked_.reset();
    generated_.changed();
}

void w_shoukuan_add::dropVoucher() {
    for (vt::DataWindow* dw : {dw_3, dw_fapiaomingxi, dw_qiankuanmingxi}) dw->reset();
    cb_save->setEnabled(false);
}

void w_shoukuan_add::loadVehicle(long id) {
    generated_.changed();
    dw_1->setTransObject(vt::sqlca());
    dw_1->retrieve({vt::Value(static_cast<int64_t>(id))});
    picked_.reset();
    // What the register gives the vehicle now: the save checks it still does, whatever the clerk types
    // over in the card or the receipt.
    if (dw_1->rowCount() >= 1)
        picked_ = plate_read{dw_1->getItem(1, "id"), dw_1->getItem(1, "车牌号码").toString()};
    dw_luru->setTransObject(vt::sqlca());
    dw_luru->reset();
    wf_luru(id);
    dw_luru->setFocus();
    // The cashier types the amount of the first fee line next: the kind is already filled in.
    if (dw_luru->rowCount() > 0) {
        dw_luru->scrollToRow(1);
        dw_luru->setColumn("jine");
    }
}

void w_shoukuan_add::lookUpPlate(const std::string& text) {
    vt::Transaction& tx = vt::sqlca();
    const bool part = settings_.lookup == collection_form_settings::Lookup::Fleet;
    // "%" and "_" typed into a box that matches a part keep their wildcard meaning.
    const vt::Value value(part ? "%" + text + "%" : text);
    const std::string from =
        std::string(" from table_车辆登记表 where 车牌号码") + (part ? " like :p" : " = :p");
    int64_t count = 0;
    if (tx.selectInto("select count(id)" + from, {value}, {&count}) != 0) count = 0;
    if (count <= 0) {
        vt::MessageBox("提示", "挂靠登记中没有该车牌号的记录,请核实!");
        return;
    }
    if (count == 1) {
        int64_t id = 0;
        if (tx.selectInto("select id" + from, {value}, {&id}) == 0 && id >= 1)
            loadVehicle(static_cast<long>(id));
        return;
    }
    if (part) {
        vt::MessageBox("提示", "不只一辆车辆满足你查询的条件,请输入更详细的条件查询!");
        return;
    }
    const long id = lookup_.openFinder("车号尾数", text, "提示", "挂靠登记中没有该车牌号的记录,请核实!");
    if (id >= 1) loadVehicle(id);
}

long w_shoukuan_add::findVehicle(const char* kind, const std::string& text) {
    popwindowreturn.leixing = kind;
    popwindowreturn.outputvalue = "";
    popwindowreturn.inputvalue = text;
    vt::OpenWithParm("w_car_find_feiyong_new", std::string("请选择车辆  [回车确认]"));
    if (popwindowreturn.outputvalue.empty()) return 0;
    return static_cast<long>(vt::Value(popwindowreturn.outputvalue).toInt64());
}

void w_shoukuan_add::lookUpArchive(const std::string& text) {
    vt::Transaction& tx = vt::sqlca();
    int64_t id = 0;
    const long rc =
        tx.selectInto("select id from table_车辆登记表 where 登记编号 = :p", {vt::Value(text)}, {&id});
    const std::string error = tx.SQLErrText;
    // Otherwise a read leaves the transaction to whoever writes next.
    if (settings_.archiveLookupEndsTransaction) gf_commit_stran();
    if (rc < 0) {  // the read failed: nothing is known of the vehicle
        f_dberror_box(error);
        return;
    }
    if (rc != 0 || id < 1) {
        vt::MessageBox("提示", "车辆库中没有该档案的记录,请核实!");
        return;
    }
    loadVehicle(static_cast<long>(id));
}

vt::Decimal w_shoukuan_add::receivable() const {
    vt::Decimal total;
    for (long row = 1; row <= dw_luru->rowCount(); ++row)
        total = total + amountOf(dw_luru->getItem(row, "jine"));
    return total;
}

void w_shoukuan_add::arrearsEntered() {
    dw_luru->acceptText();
    const vt::Decimal total = receivable();
    const vt::Decimal owing = voucher_owing(sle_qiankuan->text());
    if (owing.sign() < 0) {
        vt::MessageBox("提示", "欠款不能为负数,请核实!");
        sle_qiankuan->setText("0");
        return;
    }
    if (total.sign() <= 0) {
        vt::MessageBox("提示", "应收金额为0,请核实!");
        sle_qiankuan->setText("0");
        dw_luru->scrollToRow(1);
        dw_luru->setFocus();
        return;
    }
    if (owing > total) {
        vt::MessageBox("提示", "欠款不能多于应收金额,请核实!");
        sle_qiankuan->setText("0");
        return;
    }
    dw_luru->modify("t_shishou.text='" + receipt_amount(total - owing) + "'");
    focusNext(false, sle_qiankuan);  // on, as a Tab key would
    showRepaymentDate();
}

void w_shoukuan_add::wf_luru(long ll_danganhao) {
    vt::Transaction& tx = vt::sqlca();
    std::vector<std::pair<int64_t, std::string>> kinds;
    {
        auto c = tx.declareCursor(
            settings_.allFeeKinds ? "select id, feiyongleixing from cheliang_feiyongleixing order by orderid"
                                  : "select id, feiyongleixing from cheliang_feiyongleixing where bz_guding "
                                    "= 0 order by orderid");
        if (c->open() != 0) return;
        int64_t id = 0;
        std::string name;
        while (c->fetch({&id, &name}) == 0) kinds.emplace_back(id, name);
        c->close();
    }
    for (const auto& [kind, name] : kinds) {
        const long r = dw_luru->insertRow(0);
        dw_luru->setItem(r, "id", vt::Value(kind));
        dw_luru->setItem(r, "feiyongleixing", vt::Value(name));
        dw_luru->setItem(r, "jine", vt::Value(vt::Decimal()));
        dw_luru->setItem(r, "fukuanleixing", vt::Value(1));
        vt::Value last;
        tx.selectInto(
            "select max(id) from shoukuan where danganhao = :d and feiyongleixing = :k and "
            "bz_zuofei <> 1",
            {vt::Value(static_cast<int64_t>(ll_danganhao)), vt::Value(kind)}, {&last});
        if (last.isNull() || last.toInt64() <= 0) continue;
        vt::Value year, month, receipt, fixed;
        if (tx.selectInto("select niandu, yuefen, fapiaohao, bz_guding from shoukuan where id = :id", {last},
                          {&year, &month, &receipt, &fixed}) != 0)
            continue;
        dw_luru->setItem(
            r, "date3",
            vt::Value(std::to_string(year.toInt64()) + "-" + twoDigits(static_cast<int>(month.toInt64()))));
        vt::Value paid;
        tx.selectInto(
            "select sum(jine) from shoukuan where fapiaohao = :f and feiyongleixing = :k and "
            "bz_zuofei <> 1 and bz_guding = :g",
            {receipt, vt::Value(kind), fixed}, {&paid});
        dw_luru->setItem(r, "yijiaojine", vt::Value(amountOf(paid)));
    }
    namePeriodLine();
}

void w_shoukuan_add::namePeriodLine() {
    if (cb_11->text() != periodCaption_) return;
    const long r = dw_luru->getRow();
    const std::string kind =
        r >= 1 && r <= dw_luru->rowCount() ? vt::Trim(dw_luru->getItem(r, "feiyongleixing").toString()) : "";
    // The longest caption the button shows whole: a long fee name drops the words around it first.
    std::vector<std::string> captions{"设置缴费所属日期"};
    if (!kind.empty()) captions = {"设置" + kind + "所属日期", kind + "所属日期", kind + "日期", kind};
    const QWidget* face = cb_11->widget();
    periodCaption_ = captions.back();
    for (const std::string& c : captions) {
        if (!face || face->fontMetrics().horizontalAdvance(QString::fromStdString(c)) <= face->width() - 12) {
            periodCaption_ = c;
            break;
        }
    }
    cb_11->setText(periodCaption_);
}

void w_shoukuan_add::wf_beizhu(long) {
    const vt::Value plate = dw_1->getItem(1, "车牌号码");
    if (plate.isNull() || plate.toString().empty()) {
        vt::MessageBox("提示", "请输入车号或车辆档案号!", vt::MsgIcon::Exclamation);
        return;
    }
    const std::string y1 = sle_nian1->text(), m1 = sle_yue1->text();
    const std::string y2 = sle_nian2->text(), m2 = sle_yue2->text();
    const vt::Date start = vt::ToDate(y1 + "-" + m1 + "-01");
    const vt::Date end = vt::ToDate(y2 + "-" + m2 + "-01");
    if (start == vt::Date()) {
        vt::MessageBox("提示", "请选择正确的开始日期!");
        return;
    }
    if (end == vt::Date()) {
        vt::MessageBox("提示", "请选择正确的结束日期!");
        return;
    }
    if (of_monthsafter(start, end).value_or(-1) + 1 < 1) {
        vt::MessageBox("提示", "结束日期必需大于/等开始日期!");
        return;
    }
    const long r = dw_luru->getRow();
    if (r < 1) return;  // no fee row to take the period
    const std::string kind = dw_luru->getItem(r, "feiyongleixing").toString();
    const std::string remark = start == end ? "交" + y1 + "年" + m1 + "月" + kind
                                            : "交" + y1 + "年" + m1 + "月-" + y2 + "年" + m2 + "月" + kind;
    dw_luru->setItem(r, "beizhu", vt::Value(remark));
    dw_luru->setItem(r, "date1", vt::Value(y1 + "-" + m1));
    dw_luru->setItem(r, "date2", vt::Value(y2 + "-" + m2));
    generated_.changed();
}

namespace {

// The day a picker shows; empty when it shows none.
std::optional<vt::Date> pickedDay(const uo_comctl_datetime* picker) {
    const vt::Value v = picker->of_getdate();
    if (v.isNull()) return std::nullopt;
    return v.toDateTime().date();
}

}  // namespace

void w_shoukuan_add::wf_generate() {
    generated_.generate([this] { generate(); });
}

void w_shoukuan_add::generate() {
    // Only a complete run opens the save: a refused one must not leave an earlier voucher savable.
    cb_save->setEnabled(false);
    dw_luru->acceptText();
    dw_fapiaomingxi->acceptText();
    voucher_entry entry;
    if (dw_1->rowCount() >= 1) {
        entry.plate = dw_1->getItem(1, "车牌号码");
        entry.vehicle = dw_1->getItem(1, "id");
    }
    entry.owing = voucher_owing(sle_qiankuan->text());
    entry.collected = pickedDay(uo_1);
    entry.repayment = pickedDay(uo_2);
    entry.sameDayRepaymentRefused = !settings_.repaymentAlwaysShown;
    entry.timeOfDay = vt::Now().time();
    entry.operatorName = textOf(vt::globals().get("ls_czymc"));
    const voucher_generated run = voucher_generate(vt::sqlca(), dw_luru->model(), entry, dw_3->model(),
                                                   dw_fapiaomingxi->model(), dw_qiankuanmingxi->model());
    // The receipt row the rule made is the grid's current row, lit as such.
    dw_fapiaomingxi->setRow(1);
    if (run.received) dw_luru->modify("t_shishou.text='" + receipt_amount(*run.received) + "'");
    if (run.fapiaohao) il_fapiaohao = *run.fapiaohao;
    if (run.owingReset) sle_qiankuan->setText("0");
    if (!run.complete) {
        vt::MessageBox(run.title, run.text, run.icon);
        // The day to set again: the keyboard waits in its picker, which the view scrolls to.
        if (run.repaymentRefused && uo_2->visible()) uo_2->setFocus();
        return;
    }
    cb_save->setEnabled(true);
}

bool w_shoukuan_add::wf_save() {
    vt::Transaction& tx = vt::sqlca();
    for (vt::DataWindow* dw : {dw_3, dw_fapiaomingxi, dw_qiankuanmingxi}) {
        dw->acceptText();
        dw->setTransObject(tx);
    }
    // A receipt of a vehicle the clerk did not find through the boxes has no plate read to check.
    const vt::Value vehicle =
        dw_fapiaomingxi->rowCount() >= 1 ? dw_fapiaomingxi->getItem(1, "danganhao") : vt::Value();
    const std::string plateRead = picked_ && !vehicle.isNull() && !picked_->vehicle.isNull() &&
                                          vehicle.toInt64() == picked_->vehicle.toInt64()
                                      ? picked_->plate
                                      : std::string();
    // The COMMIT goes with the save's last write.
    const money_answer<voucher_stored> saved = money_commit(tx, [&](money_commit_ahead& commit) {
        return voucher_save(tx, dw_fapiaomingxi->model(), dw_3->model(), dw_qiankuanmingxi->model(),
                            plateRead, &commit);
    });
    if (!saved.ok()) {
        if (saved.state == money_result::status::refused) {
            const long line = saved.payload.paidLine;
            // The fee row of the line, as the generation numbers them.
            const vt::Value kind = dw_3->getItem(line, "feiyongleixing");
            long feeRow = 0;
            for (long r = 1; r <= dw_luru->rowCount() && feeRow == 0; ++r)
                if (dw_luru->getItem(r, "id").toInt64() == kind.toInt64()) feeRow = r;
            vt::MessageBox("提示", "该车" + dw_3->getItem(line, "niandu").toString() + "年" +
                                       dw_3->getItem(line, "yuefen").toString() + "月,已经交过第" +
                                       std::to_string(feeRow) + "项费用,请核实!");
        } else if (saved.state == money_result::status::changed) {
            vt::MessageBox("提示", kRowChangedText);
        } else {
            f_dberror_box(saved.error);
        }
        return false;
    }
    il_fapiaohao = saved.payload.fapiaohao;
    // The fee grid keeps its rows, saved now: nothing in it is the clerk's unsaved input any more.
    dw_luru->model().resetUpdate();
    sle_qiankuan->setText("0");
    dw_luru->modify("t_shishou.text='0'");
    if (settings_.readServerClock) {
        std::optional<vt::DateTime> now =
            vt::globals().get("gdt_serverdatetime").isNull()
                ? std::nullopt
                : std::optional<vt::DateTime>(vt::globals().get("gdt_serverdatetime").toDateTime());
        f_serverdatetime(now);
        if (now) vt::globals().set("gdt_serverdatetime", vt::Value(*now));
    }
    if (vt::MessageBox("提示", "收款凭证保存成功，是否立即打印发票?", vt::MsgIcon::Question,
                       vt::MsgButtons::OKCancel, 1) == 1) {
        // The print counter is its own unit of work, stored before the receipt is shown.
        if (const money_result r = money_commit(tx, receipt_count_print(tx, il_fapiaohao)); !r.ok())
            f_dberror_box(r.error);
        wf_fapiao(il_fapiaohao);
        gf_dw_printpreview_popup(dw_fapiao);
    }
    dw_3->setTransObject(tx);
    dw_1->setTransObject(tx);
    dw_1->reset();
    dw_1->insertRow(0);
    dw_3->reset();
    dw_fapiaomingxi->setTransObject(tx);
    dw_fapiaomingxi->reset();
    dw_qiankuanmingxi->setTransObject(tx);
    dw_qiankuanmingxi->reset();
    sle_chehao->setFocus();
    cb_save->setEnabled(false);
    return true;
}

void w_shoukuan_add::wf_fapiao(long ll_fapiaohao) {
    receipt_fill(dw_fapiao, ll_fapiaohao, "收款凭据", settings_.receipt);
}
