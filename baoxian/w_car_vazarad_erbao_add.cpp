#include "w_car_vazarad_erbao_add.h"

#include "entry_form.h"
#include "f_dberror_box.h"
#include "f_failure_box.h"
#include "f_getdate.h"
#include "f_setdate.h"
#include "maintenance_sql.h"
#include "plate_carried.h"
#include "policy_kinds.h"
#include "policy_sql.h"
#include "row_guard.h"
#include "series_names.h"
#include "sql/document_number.h"
#include "sql/report_hold.h"
#include "text/text.h"
#include "window_parts.h"

namespace {

uo_comctl_datetime* picker(vt::Window& w, const char* name, vt::Rect r, int tab) {
    auto* p = w.add<uo_comctl_datetime>(name, r);
    p->setTabOrder(tab);
    return p;
}

}  // namespace

w_car_vazarad_erbao_add::w_car_vazarad_erbao_add()
    : lookup_(
          "w_car_find_vazarad", [this] { blankVehicle(); }, [this](long id) { loadVehicle(id); }) {
    setClassName("w_car_vazarad_erbao_add");
    setTitle("二保录入");
    setWindowType(vt::WindowType::Response);
    resize(4663, 2600);
    setCenter(true);

    st_7 = place_banner(*this, "st_7", {0, 8, 905, 120}, " 二  保 录  入");
    std::tie(st_2, sle_chehao, st_11, sle_chezhu) = place_search_row(*this, "st_2", "车号尾数:", 100, 10, 20);
    st_13 = lookup_label(*this, "st_13", {2110, 160, 440, 76}, "其   它:", kNavy);
    sle_qita = lookup_box(*this, "sle_qita", {2550, 144, 617, 100}, 30);
    st_9 = lookup_label(*this, "st_9", {3230, 160, 389, 76}, "档案号:", kDarkRed);
    sle_id = lookup_box(*this, "sle_id", {3620, 144, 517, 100}, 40);
    dw_1 = place_vehicle_card(*this, {18, 272, 4622, 584});
    st_4 = place_label(*this, "st_4", {18, 892, 200, 64}, "类型：", kDarkRed);
    dw_jidujianleixing = add<vt::DataWindow>("dw_jidujianleixing", {218, 872, 620, 100});
    dw_jidujianleixing->setDataObject("ddd_jidujianleixing");
    dw_jidujianleixing->setBorder(true);
    dw_jidujianleixing->setScrollBars(false, false);
    dw_jidujianleixing->setTabOrder(50);
    st_10 = place_label(*this, "st_10", {870, 892, 360, 64}, "办理日期：", kDarkRed);
    uo_3 = picker(*this, "uo_3", {1230, 880, 430, 92}, 60);
    st_5 = place_label(*this, "st_5", {1700, 892, 240, 64}, "有效期:", kDarkRed);
    uo_1 = picker(*this, "uo_1", {1940, 880, 430, 92}, 70);
    st_3 = place_label(*this, "st_3", {2375, 892, 210, 64}, "零时至", kDarkRed);
    uo_2 = picker(*this, "uo_2", {2590, 880, 430, 92}, 80);
    st_6 = place_label(*this, "st_6", {3025, 892, 384, 64}, "二十四时止", kDarkRed);
    cbx_1 = place_check(*this, "cbx_1", {3430, 888, 300, 72}, "已办理", 90);
    cbx_1->setChecked(true);
    cbx_2 = place_check(*this, "cbx_2", {3760, 888, 300, 72}, "已付款", 100);
    // The history ends level with the record grid, above the buttons, so that on a desk too low for the
    // form the row of buttons stays in view beneath the scrolling part.
    dw_list = place_grid(*this, "dw_list", {18, 1000, 1560, 1280}, "d_jidujian_list", true, true, 0);
    dw_3 = place_grid(*this, "dw_3", {1600, 1000, 3040, 1280}, "d_jidujian_updata", true, true, 0);
    cb_10 = place_button(*this, "cb_10", {2980, 2300, 471, 112}, "生成凭证", 110, -10);
    cb_save = place_button(*this, "cb_save", {3480, 2300, 471, 112}, "保  存", 120, -10);
    cb_save->setEnabled(false);
    cb_exit = place_exit_button(*this, {3980, 2300, 402, 116}, 130);
    cb_exit->cancel = true;  // Esc leaves as [ESC]退出 does, through the close request

    const std::string title = vt::globals().get("gs_tishi").toString();
    using Match = vehicle_lookup::Match;
    lookup_.nameBox(sle_chehao, "chedui_cheliang", "chehao", "车号尾数", title,
                    "车辆库中没有该车号的记录,请核实!", Match::Contains);
    lookup_.nameBox(sle_chezhu, "chedui_cheliang", "chezhu", "车主姓名", title,
                    "车辆库中没有该车主的记录,请核实!", Match::Contains);
    lookup_.nameBox(sle_qita, "chedui_cheliang", {"lianxidianhua", "lianxidianhua2", "fadongjihao"}, "其它",
                    title, "车辆库中没有该电话的记录,请核实!", Match::Contains);
    lookup_.idBox(sle_id, title, "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) {
        dw_1->insertRow(0);
        kind_picker_open(dw_jidujianleixing);
        dw_list->setTransObject(vt::sqlca());
        // The pickers start on the workstation's date, as the platform's date picker does.
        const std::string today = vt::String(vt::Value(vt::Today()), "yyyy-mm-dd");
        for (uo_comctl_datetime* p : {uo_1, uo_2, uo_3}) f_setdate(p, today);
        proposed_ = choices();
        sle_chehao->setFocus();
    });
    dw_list->setCurrentRowLit(true);
    // The record saved is the one the window shows: an edit of anything 生成凭证 read drops it until it is
    // generated again.
    for (vt::DataWindow* dw : {static_cast<vt::DataWindow*>(dw_1), dw_jidujianleixing}) generated_.watch(dw);
    for (uo_comctl_datetime* p : {uo_1, uo_2, uo_3}) generated_.watch(p);
    for (vt::CheckBox* c : {cbx_1, cbx_2}) generated_.watch(c);
    cb_10->on("clicked", [this](vt::Args&) { wf_generate(); });
    cb_save->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
    // Yes generates the record (unless it stands generated) and stores it.
    entry_leave_question(
        this, vt::sqlca(), [this] { return holdsEntries(); },
        [this] {
            if (!cb_save->enabled()) wf_generate();
            return cb_save->enabled() && wf_save();
        });
}

w_car_vazarad_erbao_add::Choices w_car_vazarad_erbao_add::choices() const {
    return {f_getdate(uo_3), f_getdate(uo_1), f_getdate(uo_2), cbx_1->checked(), cbx_2->checked()};
}

bool w_car_vazarad_erbao_add::holdsEntries() const {
    return dw_3->rowCount() > 0 || dw_jidujianleixing->holdsUserInput() || choices() != proposed_;
}

std::string w_car_vazarad_erbao_add::tishi() const {
    return vt::globals().get("gs_tishi").toString();
}

void w_car_vazarad_erbao_add::blankVehicle() {
    dw_1->reset();
    dw_1->insertRow(0);
    generated_.changed();
}

void w_car_vazarad_erbao_add::loadVehicle(long id) {
    generated_.changed();
    dw_1->setTransObject(vt::sqlca());
    dw_1->retrieve({vt::Value(id)});
    dw_list->retrieve({vt::Value(id)});
}

void w_car_vazarad_erbao_add::wf_generate() {
    generated_.generate([this] { generate(); });
}

void w_car_vazarad_erbao_add::generate() {
    dw_3->reset();
    cb_save->setEnabled(false);
    dw_jidujianleixing->acceptText();
    const long kind = static_cast<long>(dw_jidujianleixing->getItem(1, "id").toInt64());

    const vt::Value plate = dw_1->rowCount() > 0 ? dw_1->getItem(1, "车牌号码") : vt::Value();
    if (plate.isNull() || plate.toString().empty()) {
        vt::MessageBox(tishi(), "请输入车号或车辆档案号!", vt::MsgIcon::Exclamation);
        return;
    }
    vt::Transaction& tx = vt::sqlca();
    const std::string kindName = maintenance_kind_name(tx, kind);
    const vt::Date start = picker_date(uo_1), end = picker_date(uo_2), handled = picker_date(uo_3);
    const char* refusal = nullptr;
    if (start == vt::Date()) {
        refusal = "请选择正确的开始日期!";
    } else if (end == vt::Date()) {
        refusal = "请选择正确的结束日期!";
    } else if (start > end) {
        refusal = "开始日期不能小于结束日期!";
    } else if (handled == vt::Date()) {
        refusal = "请选择正确的办理日期!";
    }
    if (refusal) {
        tx.rollback();
        vt::MessageBox(tishi(), refusal);
        return;
    }
    const long vehicle = static_cast<long>(dw_1->getItem(1, "id").toInt64());
    const auto current = maintenance_current_end(tx, vehicle, kind);
    if (!current) {
        tx.rollback();
        return;
    }
    if (*current && maintenance_still_valid(**current, start)) {
        tx.rollback();
        vt::MessageBox(tishi(), maintenance_still_valid_text(kindName, **current));
        return;
    }
    // Provisional: the save takes the final number.
    const money_answer<long> id = maintenance_next_id(tx);
    tx.rollback();
    if (!id.ok()) f_dberror_box(id.error);
    if (!id.ok()) return;

    const long row = dw_3->insertRow(0);
    dw_3->setItem(row, "id", vt::Value(id.payload));
    dw_3->setItem(row, "chehao", plate);
    dw_3->setItem(row, "danganhao", vt::Value(vehicle));
    dw_3->setItem(row, "chezhu", dw_1->getItem(1, "车主姓名"));
    dw_3->setItem(row, "niandu", vt::Value(handled.year()));
    dw_3->setItem(row, "yuefen", vt::Value(handled.month()));
    dw_3->setItem(row, "jidu", vt::Value(maintenance_quarter(handled.month())));
    dw_3->setItem(row, "leixing", vt::Value(kind));
    dw_3->setItem(row, "beizhu", vt::Value(maintenance_period_text(start, end)));
    dw_3->setItem(row, "riqi", vt::Value(vt::DateTime(handled, vt::Now().time())));
    dw_3->setItem(row, "kaishiriqi", vt::Value(vt::DateTime(start, vt::Time())));
    dw_3->setItem(row, "shixiaoriqi", vt::Value(vt::DateTime(end, *vt::Time::make(23, 59, 59))));
    dw_3->setItem(row, "bz_zuofei", vt::Value(0));
    dw_3->setItem(row, "yibanli", vt::Value(cbx_1->checked() ? 1 : 0));
    dw_3->setItem(row, "yifukuan", vt::Value(cbx_2->checked() ? 1 : 0));
    dw_3->setItem(row, "caozuoyuan", vt::globals().get("gs_操作员姓名"));
    cb_save->setEnabled(true);
}

bool w_car_vazarad_erbao_add::wf_save() {
    if (dw_3->acceptText() != 1 || dw_3->rowCount() == 0) return false;
    vt::Transaction& tx = vt::sqlca();
    std::string refusal;
    bool readFailed = false;
    bool renamed = false;
    dw_3->setTransObject(tx);
    // A failure is told once, by the window's text with its reason.
    const vt::ReportHold held(tx);
    // Under the lock on the record numbers: the vehicle's current validity is read again and the record
    // takes the number after the highest one stored.
    const std::optional<std::string> stored = vt::saveWithDocumentNumber(
        tx, series::kMaintenance, {"cheliang_jidujian", "id"},
        [&]() -> std::optional<std::string> {
            const long vehicle = static_cast<long>(dw_3->getItem(1, "danganhao").toInt64());
            const long kind = static_cast<long>(dw_3->getItem(1, "leixing").toInt64());
            // The record names its vehicle by the plate the window read: one changed meanwhile at another
            // desk would leave it under a plate no vehicle carries.
            const std::optional<bool> changed =
                plate_changed(tx, {{vt::Value(vehicle), dw_3->getItem(1, "chehao").toString()}});
            renamed = changed.value_or(false);
            if (!changed || renamed) return std::nullopt;
            const auto current = maintenance_current_end(tx, vehicle, kind);
            if (!current) {
                readFailed = true;
                return std::nullopt;
            }
            if (*current && maintenance_still_valid(**current, dw_3->getItem(1, "kaishiriqi").toDate())) {
                refusal = maintenance_still_valid_text(maintenance_kind_name(tx, kind), **current);
                return std::nullopt;
            }
            const money_answer<long> id = maintenance_next_id(tx);
            if (!id.ok()) {
                readFailed = true;
                tx.afterUnitOfWork([error = id.error] { f_dberror_box(error); });  // once the lock is let go
                return std::nullopt;
            }
            return std::to_string(id.payload);
        },
        [&](const std::string& number) {
            dw_3->setItem(1, "id", vt::Value(std::stol(number)));
            return dw_3->update() == 1;
        });
    const money_result saved = money_commit(tx, stored ? money_result::done() : money_result::failed(tx));

    if (saved.ok()) {
        vt::MessageBox(tishi(), "录入成功！");
        dw_1->reset();
        dw_1->insertRow(0);
        dw_3->reset();
        cb_save->setEnabled(false);
        // The next record starts from what this one was given.
        dw_jidujianleixing->model().resetUpdate();
        proposed_ = choices();
    } else if (renamed) {
        row_changed_message();
    } else if (!refusal.empty()) {
        vt::MessageBox(tishi(), refusal);
    } else if (!readFailed) {
        f_failure_box(tishi(), "数据提交失败！", saved.error);
    }
    sle_chehao->setFocus();
    return saved.ok();
}
