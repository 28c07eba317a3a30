/*
 * Builds the window that shows a vehicle's fixed dues and, for an entry kind, lets the clerk
 * change and save them. A lookup by plate, owner or archive number loads the card dw_1, remembers
 * the plate in picked_ and has wf_luru fill the grid dw_luru with one row per fee type. Choosing
 * another year refills the grid around what was typed. wf_save turns the grid's rows into plan
 * rows and hands them to schedule_save. The kind decides between twelve monthly amounts and one
 * yearly total.
 */
#include "schedule_window.h"

#include <optional>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "entry_form.h"
#include "fixed_dues_void_rule.h"
#include "form_controls.h"
#include "schedule_store.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "vehicle_lookup.h"

namespace {

constexpr long kRed = 255;
constexpr long kBannerBack = 15780518;  // light blue

// The constructor passes this title to the lookup boxes, so gs_tishi must be set before the window
// is created; the message boxes read it afresh.
std::string tishi() {
    return vt::globals().get("gs_tishi").toString();
}

vt::StaticText* text(vt::Window& w, const char* name, vt::Rect r, const char* caption) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(caption);
    st->setFont("宋体", -10);
    return st;
}

// The stored schedule a grid row shows: its id and twelve amounts.
struct stored_schedule {
    long id = 0;
    // One amount per period of the plan, period 1 at index 0; a yearly plan has a single one.
    std::vector<vt::Value> due;
};

// The live schedule of `feeType` for the vehicle: of `year` when it has one, else its latest.
std::optional<stored_schedule> liveSchedule(vt::Transaction& tx, const fixed_plan& plan, long danganhao,
                                            long feeType, long year) {
    // With 2022, 2023 and 2025 stored, asking for 2023 finds 2023 and asking for 2024 finds 2025.
    // Year 0, used when no year is chosen, matches no ordinary year and so gives the latest; among
    // rows of the same year the highest id wins.
    std::string columns = "id";
    for (int p = 1; p <= plan.periods; ++p) columns += ", " + plan.due(p);
    std::optional<stored_schedule> found;
    tx.query(
        "select " + columns + " from " + plan.table +
            " where danganhao = :d and ltrim(rtrim(feiyongleixing)) = :f and bz_zuofei = 0 "
            "order by case when yearwhich = :y then 0 else 1 end, yearwhich desc, id desc",
        {vt::Value(danganhao), vt::Value(std::to_string(feeType)), vt::Value(year)}, [](const auto&) {},
        [&](const std::vector<vt::Value>& row) {
            // The amounts follow the id in the order the select list was built, so position p - 1
            // is period p.
            found = stored_schedule{static_cast<long>(row[0].toInt64()), {row.begin() + 1, row.end()}};
            // Stops after the first row, which the ordering made the wanted one.
            return false;
        });
    return found;
}

// The grid column of a plan's period: the month's amount, or the year's total.
std::string gridColumn(const fixed_plan& plan, int period) {
    return plan.periods == 1 ? std::string("zongjine") : "yuefen" + std::to_string(period);
}

}  // namespace

schedule_window::schedule_window(const schedule_window_kind& kind) : kind_(kind) {
    setClassName(kind.className);
    setWindowType(vt::WindowType::Main);
    setTitle(kind.title);
    resize(kind.width, kind.height);
    setCenter(true);
    setBackColor(67108864);

    // ddlb_1, cb_save and cb_11 exist only for entry kinds, so code that view kinds reach too must
    // test them before use.
    if (kind.entry) {
        ddlb_1 = add<vt::DropDownListBox>("ddlb_1", {800, 1010, 400, 600});
        ddlb_1->setFont("宋体", -10);
        // The clerk may type a year outside the list, or text that is no year, so wf_luru and
        // wf_save check it themselves.
        ddlb_1->setAllowEdit(true);
        for (int y = 2010; y <= 2050; ++y) ddlb_1->addItem(std::to_string(y));
        ddlb_1->setText("");
        ddlb_1->setTabOrder(70);
        st_4 = text(*this, "st_4", {40, 1022, 760, 64}, "请选择生成费用的年份：");
    }
    cb_1 = form_button(*this, "cb_1", {4020, 2000, 380, 100}, "关闭", kind.entry ? 90 : 70);
    st_2 = text(*this, "st_2", {40, 160, 300, 64}, kind.plateLabel);
    sle_chehao = add<vt::SingleLineEdit>("sle_chehao", {340, 150, 600, 84});
    sle_chehao->setTabOrder(10);
    st_9 = text(*this, "st_9", {2240, 160, 260, 64}, "档案号:");
    sle_id = add<vt::SingleLineEdit>("sle_id", {2500, 150, 600, 84});
    sle_id->setTabOrder(40);
    st_11 = text(*this, "st_11", {1100, 160, 300, 64}, "车主姓名:");
    sle_chezhu = add<vt::SingleLineEdit>("sle_chezhu", {1400, 150, 700, 84});
    sle_chezhu->setTabOrder(20);
    if (kind.note) {
        st_3 = text(*this, "st_3", {40, 2016, 3000, 64}, kind.note);
        st_3->setTextColor(kRed);
    }
    // Monthly plans only: wf_same_as_january writes yuefen2 to yuefen12, columns a yearly row does
    // not use.
    if (kind.entry && kind.plan->periods == 12) {
        cb_11 = form_button(*this, "cb_11", {1300, 1000, 520, 92}, "每月与1月相同", 60);
    }
    dw_luru = add<vt::DataWindow>("dw_luru", {40, 1130, 4440, 840});
    dw_luru->setDataObject(kind.dataObject);
    dw_luru->setTabOrder(50);
    if (kind.entry) cb_save = form_button(*this, "cb_save", {3580, 2000, 380, 100}, "保 存", 80);
    st_7 = text(*this, "st_7", {40, 20, 1300, 100}, kind.heading);
    st_7->setFont("宋体", -12, 700, true);
    st_7->setBorder(vt::StaticText::Border::Box);
    st_7->setBackColor(kBannerBack);
    // The card spans the window, so its right-hand column shows whole.
    dw_1 = add<vt::DataWindow>("dw_1", {60, 320, kind.width - 110, 640});
    dw_1->setDataObject(kind.card);
    dw_1->setBorder(false);
    dw_1->setTabOrder(0);
    gb_1 = add<vt::GroupBox>("gb_1", {30, 260, kind.width - 50, 720});
    gb_1->setText("车辆基本信息");
    gb_1->setFont("宋体", -10);
    if (kind.updateObject) {
        dw_guding_update = add<vt::DataWindow>("dw_guding_update", {40, 1130, 400, 200});
        dw_guding_update->setDataObject(kind.updateObject);
        dw_guding_update->setVisible(false);
        dw_guding_update->setTabOrder(0);
    }

    lookup_ = std::make_unique<vehicle_lookup>(
        "w_car_find_feiyong_new",
        [this] {
            lookup_blank_card(dw_1);
            // Forgets the plate read for the previous vehicle, so that it cannot be checked
            // against the next one.
            picked_.reset();
        },
        [this](long id) {
            lookup_load_card(dw_1, dw_luru, id, [this](long v) {
                // What the register gives the vehicle now: the save checks it still does, whatever the
                // clerk types over in the card.
                if (dw_1->rowCount() >= 1) picked_ = {v, dw_1->getItem(1, "车牌号码").toString()};
                // Comes after the card is loaded, because a yearly plan takes its proposed amount
                // from the card.
                wf_luru(v);
            });
        });
    lookup_->nameBox(sle_chehao, "table_车辆登记表", "车牌号码", "车号尾数",
                     kind.plateTitleFixed ? "提示" : tishi(), kind.plateNotFound,
                     kind.platePart ? vehicle_lookup::Match::WholeOrPart : vehicle_lookup::Match::Equals);
    lookup_->nameBox(sle_chezhu, "table_车辆登记表", "车主姓名", "车主姓名", tishi(),
                     "车辆库中没有该车主的记录,请核实!", vehicle_lookup::Match::Equals);
    lookup_->archiveBox(sle_id, tishi(), "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) {
        // The card starts with one blank row. A row count of 1 therefore does not prove that a
        // vehicle was found, which is why wf_year_chosen and wf_save also look at the row's
        // values.
        dw_1->insertRow(0);
        if (dw_guding_update) dw_guding_update->setTransObject(vt::sqlca());
        dw_1->setTransObject(vt::sqlca());
    });
    dw_luru->setCurrentRowLit(true);
    if (dw_guding_update) dw_guding_update->setCurrentRowLit(true);
    cb_1->on("clicked", [this](vt::Args&) { vt::Close(this); });
    if (cb_11) cb_11->on("clicked", [this](vt::Args&) { wf_same_as_january(); });
    if (cb_save) {
        cb_save->on("clicked", [this](vt::Args&) { wf_save(); });
        cb_1->setCancel(true);
        // The question on leaving can save through wf_save, whose result is true only when the
        // data were stored.
        entry_leave_question(this, dw_luru, [this] { return wf_save(); });
    }
    if (ddlb_1) {
        // A year chosen after the lookup shows that year's plan.
        ddlb_1->on("selectionchanged", [this](vt::Args&) { wf_year_chosen(); });
        ddlb_1->on("modified", [this](vt::Args&) { wf_year_chosen(); });
    }
}

void schedule_window::wf_year_chosen() {
    if (dw_1->rowCount() < 1) return;
    // A null id is the blank row: no vehicle has been found yet, and the year will be read when
    // one is.
    const vt::Value id = dw_1->getItem(1, "id");
    if (id.isNull()) return;
    // What the clerk typed into a fee type's row stays: only the rows the window filled itself follow
    // the year.
    const fixed_plan& plan = *kind_.plan;
    // Brings an amount still being edited into the grid's buffer, or the refill below would lose
    // it.
    dw_luru->acceptText();
    // Kept by fee type id rather than by row number, because the grid is rebuilt before the
    // amounts go back.
    std::vector<std::pair<int64_t, std::vector<vt::Value>>> typed;
    for (long r = 1; r <= dw_luru->rowCount(); ++r) {
        if (!dw_luru->model().isEntered(r)) continue;
        std::vector<vt::Value> amounts;
        for (int p = 1; p <= plan.periods; ++p) amounts.push_back(dw_luru->getItem(r, gridColumn(plan, p)));
        typed.emplace_back(dw_luru->getItem(r, "id").toInt64(), std::move(amounts));
    }
    // wf_luru appends rows without clearing, so the old ones must go first or each fee type would
    // appear twice.
    dw_luru->reset();
    wf_luru(static_cast<long>(id.toInt64()));
    // If the clerk typed 300 for March of one fee type and then moves from 2024 to 2025, that type
    // keeps all its amounts, the 300 included, while untouched types show 2025. Only amounts are
    // put back; guding_id stays as wf_luru set it for the new year.
    for (const auto& [type, amounts] : typed) {
        for (long r = 1; r <= dw_luru->rowCount(); ++r) {
            if (dw_luru->getItem(r, "id").toInt64() != type) continue;
            for (int p = 1; p <= plan.periods; ++p) dw_luru->setItem(r, gridColumn(plan, p), amounts[p - 1]);
            // Marks the rebuilt row as entered again, so that a further change of year keeps it as
            // well.
            dw_luru->model().markEntered(r);
        }
    }
}

// Destroying lookup_ needs the complete vehicle_lookup type, which is included here.
schedule_window::~schedule_window() = default;

void schedule_window::wf_luru(long danganhao) {
    vt::Transaction& tx = vt::sqlca();
    const fixed_plan& plan = *kind_.plan;
    const bool monthly = plan.periods == 12;
    // Runs as a unit of work of its own before the schedules are read, so the grid shows the state
    // it leaves. A view kind does not run it.
    if (kind_.entry) money_commit(tx, fixed_dues_void_rule(tx, plan));
    const std::string yearText = ddlb_1 ? vt::Trim(ddlb_1->text()) : std::string();
    // Empty or non-digit text counts as year 0. Cutting at nine digits keeps std::stol in range,
    // as 999999999 still fits a 32-bit long.
    const long year = yearText.empty() || yearText.find_first_not_of("0123456789") != std::string::npos
                          ? 0
                          : std::stol(yearText.substr(0, 9));
    // The proposal of a fee type the vehicle has no schedule of.
    vt::Value proposed(vt::Decimal(1));
    // A monthly row starts with 1 in each month, the value wf_save recognises as untouched. A
    // yearly row starts with the card's 管理费金额, or 0 when that is null.
    if (!monthly) {
        const vt::Value fee = dw_1->rowCount() > 0 ? dw_1->getItem(1, "管理费金额") : vt::Value();
        proposed = vt::Value(fee.isNull() ? vt::Decimal(0) : fee.toDecimal());
    }
    // Collected before the loop, so that liveSchedule's queries do not run inside this query's row
    // callback.
    std::vector<std::pair<long, std::string>> types;
    tx.query(
        "select id, feiyongleixing from cheliang_feiyongleixing where " + plan.feeTypes() + " order by id",
        {}, [](const auto&) {},
        [&](const std::vector<vt::Value>& row) {
            types.emplace_back(static_cast<long>(row[0].toInt64()), vt::Trim(row[1].toString()));
            return true;
        });
    for (const auto& [type, name] : types) {
        const long row = dw_luru->insertRow(0);
        dw_luru->setItem(row, "id", vt::Value(type));
        dw_luru->setItem(row, "feiyongleixing", vt::Value(name));
        // 0 marks a fee type without a stored schedule; wf_save relies on it to leave out
        // untouched rows.
        if (monthly) dw_luru->setItem(row, "guding_id", vt::Value(0));
        for (int p = 1; p <= plan.periods; ++p) dw_luru->setItem(row, gridColumn(plan, p), proposed);
        const std::optional<stored_schedule> stored = liveSchedule(tx, plan, danganhao, type, year);
        if (!stored || stored->id <= 0) continue;
        // The id may belong to another year. With only 2024 stored and 2025 chosen, the row shows
        // 2024's amounts under that id, and wf_save writes them for 2025 even if nobody touched
        // them.
        if (monthly) dw_luru->setItem(row, "guding_id", vt::Value(stored->id));
        for (int p = 1; p <= plan.periods; ++p)
            dw_luru->setItem(row, gridColumn(plan, p), stored->due[p - 1]);
    }
    tx.rollback();  // only read
}

void schedule_window::wf_same_as_january() {
    const long row = dw_luru->getRow();
    // Takes in a January amount that is still being edited, so the copy uses what the clerk sees.
    dw_luru->acceptText();
    if (vt::Trim(ddlb_1->text()).empty()) {
        vt::MessageBox(tishi(), "请选择生成费用的年份后再点每月与1月相同");
        return;
    }
    if (row < 1) {
        vt::MessageBox(tishi(), "请根据上述任一条件回车后查出车牌号后再点每月与1月相同");
        return;
    }
    const vt::Value january = dw_luru->getItem(row, "yuefen1");
    // Changes the current fee type's row only; an emptied January empties the other months too.
    for (int m = 2; m <= 12; ++m) dw_luru->setItem(row, "yuefen" + std::to_string(m), january);
}

// Returns true only after the rows were committed; each check that stops the save, a declined
// question and a failure return false.
bool schedule_window::wf_save() {
    if (dw_1->rowCount() < 1 || vt::Trim(dw_1->getItem(1, "登记编号").toString()).empty() ||
        dw_1->getItem(1, "车牌号码").isNull()) {
        vt::MessageBox(tishi(), "请输入车号或车辆档案号!", vt::MsgIcon::Exclamation);
        return false;
    }
    const std::string yearText = vt::Trim(ddlb_1->text());
    // Nine digits at most, so that std::stol below cannot overflow.
    if (yearText.empty() || yearText.size() > 9 ||
        yearText.find_first_not_of("0123456789") != std::string::npos) {
        vt::MessageBox(tishi(), "请选择生成费用的年份后再点保存", vt::MsgIcon::None);
        return false;
    }
    dw_luru->acceptText();
    const fixed_plan& plan = *kind_.plan;
    const bool monthly = plan.periods == 12;
    const long danganhao = static_cast<long>(dw_1->getItem(1, "id").toInt64());
    // Taken from the card as it stands, so a plate the clerk typed over is the one stored.
    const std::string plate = dw_1->getItem(1, "车牌号码").toString();
    std::vector<plan_row> rows;
    for (long r = 1; r <= dw_luru->rowCount(); ++r) {
        plan_row row{danganhao,
                     plate,
                     static_cast<long>(dw_luru->getItem(r, "id").toInt64()),
                     std::stol(yearText),
                     {}};
        // A vehicle the clerk did not find through the boxes has no plate read to check.
        row.plateRead = picked_ && picked_->first == danganhao ? picked_->second : std::string();
        // Monthly: an untouched placeholder row; yearly: a row whose amount was emptied.
        bool skip = monthly && (dw_luru->getItem(r, "guding_id").isNull() ||
                                dw_luru->getItem(r, "guding_id").toInt64() == 0);
        // A monthly row is skipped only if it has no guding_id and all twelve months still hold 1.
        // Changing March to 300 makes the whole row count, and the other eleven months are stored
        // as 1; an emptied month makes it count too and is stored as 0. A yearly row has one
        // period, so its single amount decides: null skips it, while an untouched proposal is
        // written.
        for (int p = 1; p <= plan.periods; ++p) {
            const vt::Value v = dw_luru->getItem(r, gridColumn(plan, p));
            const vt::Decimal amount = v.isNull() ? vt::Decimal(0) : v.toDecimal();
            skip = monthly ? skip && !v.isNull() && amount == vt::Decimal(1) : v.isNull();
            row.due.push_back(amount);
        }
        if (!skip) rows.push_back(std::move(row));
    }
    // Nothing to write (every amount emptied): nothing is saved, so nothing is reported as saved.
    if (rows.empty()) return false;
    vt::Transaction& tx = vt::sqlca();
    std::string refusal;
    // The question is put only when a schedule of the same vehicle, fee type and year is already
    // stored, void ones included.
    const schedule_written outcome = schedule_save(
        tx, plan, rows,
        [] {
            return vt::MessageBox(
                       "提示信息",
                       "该车在你选择的年份已经生成了记录，如要重新生成，重新生后以前的记录和还款记录将"
                       "删除，确定删"
                       "除重新生成吗?",
                       vt::MsgIcon::Exclamation, vt::MsgButtons::YesNo, 2) == 1;
        },
        &refusal);
    if (outcome == schedule_written::Refused) vt::MessageBox(tishi(), refusal, vt::MsgIcon::Exclamation);
    if (outcome == schedule_written::Failed)
        vt::MessageBox("错误", "数据库错误!\n" + vt::maskPasswords(tx.SQLErrText), vt::MsgIcon::StopSign);
    // A declined question also ends here, without a message, since the clerk chose it.
    if (outcome != schedule_written::Saved) return false;
    // The grid shows what is stored now: nothing of it is left to ask about on leaving.
    dw_luru->model().resetUpdate();
    vt::MessageBox(tishi(), "数据保存成功！", vt::MsgIcon::None);
    return true;
}
