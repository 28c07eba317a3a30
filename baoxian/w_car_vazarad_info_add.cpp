#include "w_car_vazarad_info_add.h"

#include <algorithm>
#include <set>
#include <vector>

#include "dwcontrol/type_ahead.h"
#include "entry_form.h"
#include "f_dberror_box.h"
#include "f_failure_box.h"
#include "f_getdate.h"
#include "f_setdate.h"
#include "of_relativemonth.h"
#include "policy_kinds.h"
#include "policy_save.h"
#include "policy_sql.h"
#include "row_guard.h"
#include "series_names.h"
#include "sql/document_number.h"
#include "sql/report_hold.h"
#include "text/text.h"
#include "window_parts.h"

namespace {

std::string dateText(vt::Date d) {
    return vt::String(vt::Value(d), "yyyy-mm-dd");
}

bool zeroAmount(const vt::Value& v) {
    return v.isNull() || v.toDecimal().isZero();
}

}  // namespace

vt::Date w_car_vazarad_info_add::defaultEnd(vt::Date start) {
    return of_relativemonth(start, int16_t{12}).value_or(start).addDays(-1);
}

w_car_vazarad_info_add::w_car_vazarad_info_add()
    : lookup_(
          "w_car_find_vazarad", [this] { blankVehicle(); }, [this](long id) { loadVehicle(id); }) {
    setClassName("w_car_vazarad_info_add");
    setWindowType(vt::WindowType::Response);
    setTitle("保险单录入");
    resize(5202, 2804);
    setCenter(true);

    st_7 = place_banner(*this, "st_7", {0, 8, 905, 100}, " 保 险 单 录 入");
    std::tie(st_4, sle_chehao, st_11, sle_chezhu) = place_search_row(*this, "st_4", "车号尾数:", 108, 10, 20);
    st_9 = lookup_label(*this, "st_9", {2222, 160, 389, 76}, "档案号:", kDarkRed);
    sle_id = lookup_box(*this, "sle_id", {2606, 144, 517, 108}, 40);
    dw_1 = place_vehicle_card(*this, {18, 280, 4622, 584});
    st_13 = place_label(*this, "st_13", {59, 872, 347, 64}, "保单号:", kDarkRed);
    sle_baoxiandanhao = lookup_box(*this, "sle_baoxiandanhao", {462, 848, 1042, 96}, 50);
    st_5 = place_label(*this, "st_5", {1531, 872, 439, 64}, "保险有效期:", kDarkRed);
    uo_1 = add<uo_comctl_datetime>("uo_1", {1975, 860, 430, 92});
    uo_1->setTabOrder(60);
    st_3 = place_label(*this, "st_3", {2405, 872, 210, 64}, "零时至", kDarkRed);
    uo_2 = add<uo_comctl_datetime>("uo_2", {2615, 860, 434, 92});
    uo_2->setTabOrder(70);
    st_6 = place_label(*this, "st_6", {3049, 872, 384, 64}, "二十四时止", kDarkRed);
    cb_2 = place_button(*this, "cb_2", {3465, 852, 480, 104}, "刷新失效日期", 80, -10);
    cb_11 = place_button(*this, "cb_11", {3977, 848, 393, 104}, "刷新日期", 90, -10);
    st_12 = place_label(*this, "st_12", {55, 992, 347, 64}, "保险公司:", kDarkRed);
    sle_vazarad = lookup_box(*this, "sle_vazarad", {457, 964, 1042, 100}, 110);
    dw_baoxiangongsi = add<vt::DataWindow>("dw_baoxiangongsi", {462, 968, 1038, 536});
    dw_baoxiangongsi->setDataObject("dw_baoxiangongshi_dw_vazarad");
    dw_baoxiangongsi->setScrollBars(true, false);
    dw_baoxiangongsi->setTabOrder(100);
    dw_baoxiangongsi->setVisible(false);
    st_10 = place_label(*this, "st_10", {1591, 992, 384, 64}, "办理日期：", kDarkRed);
    uo_3 = add<uo_comctl_datetime>("uo_3", {1989, 980, 654, 92});
    uo_3->setTabOrder(110);
    cbx_all = place_check(*this, "cbx_all", {3497, 988, 882, 84}, "开始／失效日间全部相同", 0);
    dw_luru = place_grid(*this, "dw_luru", {18, 1072, 4590, 1080}, "d_vazarad_luru", true, false, 120);
    dw_3 = place_grid(*this, "dw_3", {18, 2164, 4590, 312}, "d_vazarad_mingxi", true, true, 140);
    cb_10 = place_button(*this, "cb_10", {2857, 2492, 471, 112}, "生成凭证", 130, -10);
    cb_save = place_button(*this, "cb_save", {3360, 2492, 471, 112}, "保 存", 150, -10);
    cb_save->setEnabled(false);
    cb_exit = place_exit_button(*this, {3849, 2492, 402, 116}, 170);
    cb_exit->cancel = true;  // Esc leaves as [ESC]退出 does, through the close request

    lookup_.plateBox(sle_chehao, "挂靠登记中没有该车牌号的记录,请核实!");
    lookup_.ownerBox(sle_chezhu, "车辆库中没有该车主的记录,请核实!");
    lookup_.archiveBox(sle_id, "提示", "车辆库中没有该档案的记录,请核实!");
    vehicle_lookup::focusColours(sle_baoxiandanhao);

    on("open", [this](vt::Args&) {
        dw_1->insertRow(0);
        dw_baoxiangongsi->setTransObject(vt::sqlca());
        if (dw_baoxiangongsi->retrieve() > 0) {
            dw_baoxiangongsi->selectRow(0, false);
            dw_baoxiangongsi->selectRow(1, true);
            dw_baoxiangongsi->setRow(1);
        }
        // The pickers start on the workstation's date, as the platform's date picker does.
        f_setdate(uo_1, dateText(vt::Today()));
        f_setdate(uo_3, dateText(vt::Today()));
        f_setdate(uo_2, dateText(defaultEnd(picker_date(uo_1))));
        sle_chehao->setFocus();
    });

    // The generation read the number, the insurer, the vehicle, the kind grid and the pickers.
    generated_.watch(sle_baoxiandanhao);
    for (uo_comctl_datetime* picker : {uo_1, uo_2, uo_3}) generated_.watch(picker);
    generated_.watch(dw_luru);
    sle_baoxiandanhao->bindEvent("en_downkey", vt::EventId::KeyDown);
    sle_baoxiandanhao->on("en_downkey", [this](vt::Args& a) -> vt::Value {
        if (a.toLong(0) == vt::KeyEnter) dw_luru->selectRow(0, true);
        return 0;
    });

    sle_vazarad->on("getfocus", [this](vt::Args&) {
        sle_vazarad->selectText(1, static_cast<int>(sle_vazarad->text().size()));
        dw_baoxiangongsi->setVisible(true);
    });
    sle_vazarad->bindEvent("ue_enchang", vt::EventId::EnChange);
    sle_vazarad->on("ue_enchang", [this](vt::Args&) { insurerChanged(); });
    sle_vazarad->bindEvent("key", vt::EventId::KeyDown);
    sle_vazarad->on("key", [this](vt::Args& a) -> vt::Value {
        switch (a.toLong(0)) {
            case vt::KeyPageDown:
                dw_baoxiangongsi->scrollNextPage();
                break;
            case vt::KeyPageUp:
                dw_baoxiangongsi->scrollPriorPage();
                break;
            case vt::KeyDownArrow:
            case vt::KeyUpArrow: {
                const long step = a.toLong(0) == vt::KeyDownArrow ? 1 : -1;
                const long row =
                    std::clamp(dw_baoxiangongsi->getRow() + step, std::min(1L, dw_baoxiangongsi->rowCount()),
                               dw_baoxiangongsi->rowCount());
                dw_baoxiangongsi->scrollToRow(row);
                dw_baoxiangongsi->selectRow(0, false);
                dw_baoxiangongsi->selectRow(row, true);
                dw_baoxiangongsi->setRow(row);
                break;
            }
            case vt::KeyEnter:
                sle_vazarad->triggerEvent("modified");
                break;
            default:
                break;
        }
        return 0;
    });
    sle_vazarad->on("modified", [this](vt::Args&) { insurerAccepted(); });
    dw_baoxiangongsi->on("doubleclicked", [this](vt::Args& a) {
        const long row = a.toLong(2);
        if (row < 1) return;
        dw_baoxiangongsi->selectRow(0, false);
        dw_baoxiangongsi->selectRow(row, true);
        dw_baoxiangongsi->setRow(row);
        sle_vazarad->setText(dw_baoxiangongsi->getItem(row, "保险公司").toString());
        dw_baoxiangongsi->setVisible(false);
    });

    cb_2->on("clicked", [this](vt::Args&) { f_setdate(uo_2, dateText(defaultEnd(picker_date(uo_1)))); });
    cb_11->on("clicked", [this](vt::Args&) {
        if (cbx_all->checked()) {
            wf_beizhu_all(1);
        } else {
            wf_beizhu(1);
        }
    });
    dw_luru->setCurrentRowLit(true);
    cb_10->on("clicked", [this](vt::Args&) { wf_generate(); });
    cb_save->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
    // The premiums and sums typed into the kind grid are the policy: every way out asks while they are
    // unsaved; Yes generates the policy rows (unless they stand generated) and saves them.
    entry_leave_question(this, dw_luru, [this] {
        if (!cb_save->enabled()) wf_generate();
        return cb_save->enabled() && wf_save();
    });
}

std::string w_car_vazarad_info_add::tishi() const {
    return vt::globals().get("gs_tishi").toString();
}

bool w_car_vazarad_info_add::vehicleShown() {
    const vt::Value plate = dw_1->getItem(1, "车牌号码");
    if (!plate.isNull() && !plate.toString().empty()) return true;
    vt::MessageBox(tishi(), "请输入车号或车辆档案号!", vt::MsgIcon::Exclamation);
    return false;
}

bool w_car_vazarad_info_add::periodChosen(vt::Date& start, vt::Date& end, const char* noEnd) {
    start = picker_date(uo_1);
    end = picker_date(uo_2);
    if (start == vt::Date()) {
        vt::MessageBox(tishi(), "请选择正确的开始日期!");
        return false;
    }
    if (end == vt::Date()) {
        vt::MessageBox(tishi(), noEnd);
        return false;
    }
    return true;
}

void w_car_vazarad_info_add::blankVehicle() {
    dw_1->reset();
    dw_1->insertRow(0);
    dw_3->reset();
    picked_.reset();
    cb_save->setEnabled(false);
}

void w_car_vazarad_info_add::loadVehicle(long id) {
    dw_1->setTransObject(vt::sqlca());
    dw_1->retrieve({vt::Value(id)});
    picked_.reset();
    if (dw_1->rowCount() > 0)
        picked_ = plate_read{dw_1->getItem(1, "id"), dw_1->getItem(1, "车牌号码").toString()};
    if (dw_1->rowCount() == 0) dw_1->insertRow(0);
    dw_luru->reset();
    wf_generation_stale();
    wf_luru(id);
    dw_luru->setFocus();
}

void w_car_vazarad_info_add::insurerChanged() {
    wf_generation_stale();
    const std::string text = sle_vazarad->text();
    dw_baoxiangongsi->selectRow(0, false);
    if (vt::Len(text) == 1) dw_baoxiangongsi->setVisible(true);
    const long found = vt::firstRowStartingWith(*dw_baoxiangongsi, "保险公司", text);
    if (found > 0) {
        dw_baoxiangongsi->scrollToRow(found);
        dw_baoxiangongsi->setRow(found);
        dw_baoxiangongsi->selectRow(found, true);
    } else if (dw_baoxiangongsi->rowCount() > 0) {
        dw_baoxiangongsi->scrollToRow(1);
        dw_baoxiangongsi->setRow(1);
    }
}

void w_car_vazarad_info_add::insurerAccepted() {
    const long row = dw_baoxiangongsi->getRow();
    if (row >= 1 && row <= dw_baoxiangongsi->rowCount())
        sle_vazarad->setText(dw_baoxiangongsi->getItem(row, "保险公司").toString());
    dw_baoxiangongsi->setVisible(false);
}

void w_car_vazarad_info_add::wf_luru(long ll_danganhao) {
    const auto kinds = policy_kinds_of_vehicle(vt::sqlca(), ll_danganhao);
    if (!kinds) return;
    for (const KindPolicy& kind : *kinds) {
        const long row = append_kind_row(dw_luru, kind);
        if (!kind.latest) continue;
        if (!kind.latest->shixiaoriqi.isNull())
            dw_luru->setItem(row, "date3", vt::Value(dateText(kind.latest->shixiaoriqi.toDate())));
        dw_luru->setItem(row, "baoxiandanhao", vt::Value(kind.latest->baoxiandanhao));
        sle_baoxiandanhao->setText(kind.latest->baoxiandanhao);
    }
}

void w_car_vazarad_info_add::wf_beizhu(long) {
    setDates(false);
}

void w_car_vazarad_info_add::wf_beizhu_all(long) {
    setDates(true);
}

void w_car_vazarad_info_add::setDates(bool allRows) {
    if (!vehicleShown()) return;
    vt::Date start, end;
    if (!periodChosen(start, end, "请选择正确的失效日期!")) return;
    auto apply = [&](long row) {
        dw_luru->setItem(row, "beizhu", dw_luru->getItem(row, "baoxianleixing"));
        dw_luru->setItem(row, "date1", vt::Value(dateText(start)));
        dw_luru->setItem(row, "date2", vt::Value(dateText(end)));
    };
    if (!allRows) {
        if (dw_luru->getRow() >= 1) apply(dw_luru->getRow());
        return;
    }
    for (long row = 1; row <= dw_luru->rowCount(); ++row) apply(row);
}

void w_car_vazarad_info_add::wf_generate() {
    generated_.generate([this] { generate(); });
}

void w_car_vazarad_info_add::generate() {
    dw_3->reset();
    cb_save->setEnabled(false);
    // What the generation accepts itself is what it reads.
    dw_luru->acceptText();

    if (!vehicleShown()) return;
    const vt::Value plate = dw_1->getItem(1, "车牌号码");
    const std::string number = vt::Trim(sle_baoxiandanhao->text());
    if (number.empty()) {
        vt::MessageBox(tishi(), "请输入保险单号!", vt::MsgIcon::Exclamation);
        return;
    }
    vt::Transaction& tx = vt::sqlca();
    const std::optional<long> live = policy_live_count(tx, number);
    if (!live) return;
    if (*live > 0) {
        vt::MessageBox(tishi(), "保险单号已经存在,请核实!", vt::MsgIcon::Exclamation);
        return;
    }
    // Provisional: the save takes the final ids.
    const money_answer<long> first = policy_next_id(tx);
    if (!first.ok()) {
        f_dberror_box(first.error);
        return;
    }
    long nextId = first.payload;

    const std::string operatorName = vt::globals().get("gs_操作员姓名").toString();
    for (long r = 1; r <= dw_luru->rowCount(); ++r) {
        dw_luru->acceptText();
        const vt::Value baofei = dw_luru->getItem(r, "baofei");
        const vt::Value baoe = dw_luru->getItem(r, "baoe");
        if (zeroAmount(baofei) || zeroAmount(baoe)) continue;
        if (dw_luru->getItem(r, "date1").isNull() || dw_luru->getItem(r, "date2").isNull()) {
            vt::MessageBox(tishi(), "第" + std::to_string(r) + "项费用未指定所属日期范围,请核实!");
            return;
        }
        vt::Date start, end;
        if (!periodChosen(start, end, "请选择正确的结束日期!")) return;
        if (end < start) {
            vt::MessageBox(tishi(), "开始日期不能小于结束日期!");
            return;
        }
        const vt::Date handled = picker_date(uo_3);
        if (handled == vt::Date()) {
            vt::MessageBox(tishi(), "请选择正确的办理日期!");
            return;
        }
        const vt::Value date3 = dw_luru->getItem(r, "date3");
        if (!date3.isNull() && vt::ToDate(date3.toString()) >= start) {
            vt::MessageBox(
                tishi(), "该车第" + std::to_string(r) + "项保险有效期载止为" + date3.toString() + ",请核实!");
            return;
        }

        const long row = dw_3->insertRow(0);
        dw_3->setItem(row, "id", vt::Value(nextId++));
        dw_3->setItem(row, "baoxiangongsi", vt::Value(sle_vazarad->text()));
        dw_3->setItem(row, "baoxiandanhao", vt::Value(number));
        dw_3->setItem(row, "chehao", plate);
        dw_3->setItem(row, "danganhao", dw_1->getItem(1, "id"));
        dw_3->setItem(row, "niandu", vt::Value(end.year()));
        dw_3->setItem(row, "yuefen", vt::Value(end.month()));
        dw_3->setItem(row, "jidu", vt::Value((end.month() - 1) / 3 + 1));
        dw_3->setItem(row, "baoxianleixing", dw_luru->getItem(r, "baoxianleixing"));
        dw_3->setItem(row, "baofei", baofei);
        dw_3->setItem(row, "baoe", vt::Value(baoe.toDecimal() * vt::Decimal(10000)));
        dw_3->setItem(row, "beizhu", dw_luru->getItem(r, "beizhu"));
        dw_3->setItem(row, "toubaoriqi", vt::Value(vt::DateTime(handled, vt::Now().time())));
        dw_3->setItem(row, "kaishiriqi", vt::Value(vt::DateTime(start, vt::Time())));
        dw_3->setItem(row, "shixiaoriqi", vt::Value(vt::DateTime(end, *vt::Time::make(23, 59, 59))));
        dw_3->setItem(row, "caozuoyuan", vt::Value(operatorName));
    }
    if (dw_3->rowCount() > 0) {
        cb_save->setEnabled(true);
    } else {
        vt::MessageBox(tishi(), "生成票证失败，请核实录入资料!");
    }
}

std::vector<policy_line> w_car_vazarad_info_add::saveLines() const {
    std::vector<policy_line> lines;
    for (long r = 1; r <= dw_3->rowCount(); ++r) {
        const std::string kind = dw_3->getItem(r, "baoxianleixing").toString();
        // Named by the kind's row in the kind grid, as the generation names it.
        long item = r;
        for (long k = 1; k <= dw_luru->rowCount(); ++k)
            if (dw_luru->getItem(k, "baoxianleixing").toString() == kind) item = k;
        // Another desk's plate change is told by the register: the plate it gave the vehicle when the clerk
        // picked it, for a row that still names that vehicle. The plate in the row is the clerk's to type
        // over.
        const vt::Value vehicle = dw_3->getItem(r, "danganhao");
        const bool picked = picked_ && !vehicle.isNull() && !picked_->vehicle.isNull() &&
                            vehicle.toInt64() == picked_->vehicle.toInt64();
        lines.push_back({dw_3->getItem(r, "baoxiandanhao").toString(), vehicle, kind,
                         dw_3->getItem(r, "kaishiriqi"), item, dw_3->getItem(r, "shixiaoriqi"),
                         picked ? picked_->plate : std::string()});
    }
    return lines;
}

bool w_car_vazarad_info_add::wf_save() {
    if (dw_3->acceptText() != 1 || dw_3->rowCount() == 0) return false;
    vt::Transaction& tx = vt::sqlca();
    money_result checked;
    dw_3->setTransObject(tx);
    // A failure is told once, by the window's text with its reason.
    const vt::ReportHold held(tx);
    // Under the lock on the policy rows: the numbers and the kinds are checked again and the rows take the
    // ids after the highest one stored (policy_save_prepare).
    const std::optional<std::string> stored = vt::saveWithDocumentNumber(
        tx, series::kPolicies, {"baoxianmingxi", "id"},
        [&]() -> std::optional<std::string> {
            const money_answer<long> first = policy_save_prepare(tx, saveLines());
            checked = first;
            if (!checked.ok()) return std::nullopt;
            return std::to_string(first.payload);
        },
        [&](const std::string& first) {
            const long id = std::stol(first);
            for (long r = 1; r <= dw_3->rowCount(); ++r) dw_3->setItem(r, "id", vt::Value(id + r - 1));
            return dw_3->update() == 1;
        });
    const money_result saved = money_commit(tx, stored ? money_result::done() : money_result::failed(tx));

    if (saved.ok()) {
        vt::MessageBox(tishi(), "保险录入成功！");
        dw_1->reset();
        dw_1->insertRow(0);
        picked_.reset();
        dw_3->reset();
        dw_luru->reset();
        sle_baoxiandanhao->setText("");
        sle_vazarad->setText("");
        cb_save->setEnabled(false);
    } else if (checked.state == money_result::status::changed) {
        row_changed_message();
    } else if (checked.state == money_result::status::refused) {
        vt::MessageBox(
            tishi(), checked.error,
            checked.error == kPolicyNumberInUse ? vt::MsgIcon::Exclamation : vt::MsgIcon::Information);
    } else if (checked.state == money_result::status::failed && !stored) {
        f_dberror_box(checked.error);
    } else {
        // The checks passed (or the rows were written) and the write or the commit failed.
        f_failure_box(tishi(), "数据提交失败！", saved.error);
    }
    sle_chehao->setFocus();
    return saved.ok();
}
