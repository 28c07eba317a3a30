/*
 * Builds a settings form from a Layout and moves its values between the controls, the globals and
 * b_tx. Loading runs f_b_tx and then fills the controls from the globals that each row names;
 * saving writes the controls to the table and, after the commit, the flags to the globals. `lines`
 * is filled in the order of layout_.rows, and both load and save pair the two by index, so their
 * order must stay the same. boxes_ remembers the state that the leave question compares with.
 */
#include "reminder_setup.h"

#include <string>

#include "entry_form.h"
#include "f_b_tx.h"
#include "host_services.h"
#include "sql/transaction.h"

namespace {

// The hint of a row of days, with the number box over its blanks.
constexpr const char* kDayHint = "提前                     天提醒";

// What a kind brings along whichever window shows it; the rectangles come from the window's
// layout.
struct Kind {
    long id;
    const char *cbx, *label, *em, *st, *flagGlobal, *numberGlobal;
};

// Sorted by id without gaps, because kindRow finds an entry by its position. The numbers in the st
// names do not follow the ids: kind 101 has st_4, kind 110 has st_11.
constexpr Kind kKinds[] = {
    {101, "cbx_1", "是否启用商险到期提醒", "em_1", "st_4", "ls_sr", "li_sr_tshu"},
    {102, "cbx_2", "是否启用营运证到期提醒", "em_2", "st_1", "ls_huiy", "li_huiy_jine"},
    {103, "cbx_3", "是否启用年审到期提醒", "em_3", "st_2", "ls_kc_io", "li_kc_jine"},
    {104, "cbx_4", "是否启用费用到期提醒", "em_4", "st_3", "ls_run_io", "is_费用到期提醒天数"},
    {105, "cbx_5", "是否启用服务费欠费提醒", "em_5", "st_5", "is_会员卡到期提醒", "is_会员卡到期提醒天数"},
    {106, "cbx_6", "是否启用二级维护到期提醒", "em_6", "st_6", "ls_二级维护是否提醒", "li_二级维护提醒时间"},
    {107, "cbx_7", "是否启用车辆挂靠到期提醒", "em_7", "st_7", "ls_挂靠是否提醒", "li_挂靠提醒时间"},
    {108, "cbx_8", "是否启用强险到期提醒", "em_8", "st_8", "is_强险到期提醒", "is_强险到期提醒时间"},
    {109, "cbx_9", "是否启用按揭到期提醒", "em_9", "st_9", "is_按揭到期提醒", "is_按揭提醒时间"},
    {110, "cbx_10", "是否启用挂车强险到期提醒", "em_10", "st_11", "is_挂车强险到期提醒",
     "is_挂车强险到期提醒时间"},
    {111, "cbx_11", "是否启用挂车商险到期提醒", "em_11", "st_10", "is_挂车商险到期提醒",
     "is_挂车商险到期提醒时间"},
};

}  // namespace

reminder_setup::Row reminder_setup::kindRow(long id, vt::Rect cbxAt, vt::Rect emAt, vt::Rect stAt,
                                            const char* label, const char* hint) {
    // The id must lie in 101 to 111: 105 gives index 4, the cbx_5 entry.
    const Kind& k = kKinds[id - 101];
    return {id,
            k.cbx,
            label ? label : k.label,
            k.em,
            id == 105,
            k.st,
            hint ? hint : kDayHint,
            k.flagGlobal,
            k.numberGlobal,
            cbxAt,
            emAt,
            stAt};
}

// Only a reference to `layout` is kept, so the Layout must outlive the form. The event handlers
// capture `this`, so the form must also stay at its address as long as the window can raise
// events.
reminder_setup::reminder_setup(vt::Window* w, const Layout& layout) : w_(w), layout_(layout) {
    gb_1 = w->add<vt::GroupBox>("gb_1", layout.groupAt);
    gb_1->setText("提醒设置 ");
    gb_1->setFont("Arial", -9);
    for (const Row& row : layout.rows) {
        Line line;
        line.st = w->add<vt::StaticText>(row.st, row.stAt);
        line.st->setText(row.hint);
        line.st->setFont(row.year ? layout.boxFace : "Arial", -9);
        line.cbx = w->add<vt::CheckBox>(row.cbx, row.cbxAt);
        line.cbx->setText(row.label);
        line.cbx->setFont(layout.boxFace, -9);
        line.em = w->add<vt::EditMask>(row.em, row.emAt);
        line.em->setMask(vt::EditMask::MaskType::String, row.year ? "####" : "##");
        line.em->setFont(layout.boxFace, -9);
        if (row.year) {
            line.st->bringToTop();
            line.em->bringToTop();
        }
        lines.push_back(line);
    }
    // Each number box lies over the blanks of its hint, so the boxes have to end up above the hint
    // texts.
    for (Line& line : lines) line.em->bringToTop();
    if (layout.startupBox) {
        startup = w->add<vt::CheckBox>(layout.startupBox, layout.startupAt);
        startup->setText("是否启用自动弹出窗口");
        startup->setFont(layout.boxFace, -9);
    }
    cb_3 = w->add<vt::CommandButton>("cb_3", layout.saveAt);
    cb_3->setText("[F5]保存");
    cb_3->setFont("Arial", -9);
    cb_2 = w->add<vt::CommandButton>("cb_2", layout.cancelAt);
    cb_2->setText("[ESC]放弃");
    cb_2->setFont("Arial", -9);

    cb_2->setCancel(true);
    std::vector<vt::Control*> boxes;
    for (const Line& line : lines) boxes.insert(boxes.end(), {line.cbx, line.em});
    if (startup) boxes.push_back(startup);
    boxes_ = entry_boxes(boxes);

    w->on("open", [this](vt::Args&) { wf_load(); });
    cb_3->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_2->on("clicked", [w](vt::Args&) { vt::Close(w); });
    entry_leave_question(
        w, vt::sqlca(), [this] { return boxes_.changed(); }, [this] { return wf_save(); });
}

void reminder_setup::wf_load() {
    // Has to run before the loop, which takes its values from the globals and not from the table.
    f_b_tx(vt::Value("select"));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Row& row = layout_.rows[i];
        const vt::Value flag = vt::globals().get(row.flagGlobal);
        lines[i].cbx->setChecked(!flag.isNull() && flag.toString() == "t");
        const vt::Value number = vt::globals().get(row.numberGlobal);
        // A null number leaves the box empty, which a later save turns into 0.
        lines[i].em->setText(number.isNull() ? std::string() : std::to_string(number.toInt64()));
    }
    if (startup) {
        const std::string shown = vt::setting(vt::kReminderBoardAtStart);
        startup->setChecked(shown == "1");
        ii_show_ = static_cast<int>(vt::Value(shown).toInt64());
    }
    // Taken after the last control is filled, so that loading does not itself count as a change.
    boxes_.stored();
}

// Every row in one unit of work; an empty box stores 0.
bool reminder_setup::wf_save() {
    vt::Transaction& tx = vt::sqlca();
    bool ok = true;
    // `ok` ends the loop at the first failed update; the rows after it are not tried.
    for (size_t i = 0; i < lines.size() && ok; ++i) {
        const std::string digits = lines[i].em->text();
        const vt::Value shu(digits.empty() ? 0LL : static_cast<long long>(vt::Value(digits).toInt64()));
        const vt::Value flag(lines[i].cbx->checked() ? "t" : "f");
        ok = tx.execute("update b_tx set io = :io , shu = :shu where id = :id",
                        {flag, shu, vt::Value(layout_.rows[i].id)}) != -1;
    }
    // The commit is tried only when each update went through. Either failure rolls back the whole
    // form, so b_tx does not end up with some rows new and others old.
    if (!ok || tx.commit() != 0) {
        tx.rollback();
        vt::MessageBox("警告", "设置失败，请重新设置！", vt::MsgIcon::StopSign);
        return false;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        vt::globals().set(layout_.rows[i].flagGlobal, vt::Value(lines[i].cbx->checked() ? "t" : "f"));
    if (startup) {
        // ii_show_ is set in wf_load only, so a second save in the same window writes the same
        // opening value again.
        vt::setSetting(kAutoTixing, std::to_string(ii_show_));
        vt::setSetting(vt::kReminderBoardAtStart, startup->checked() ? "1" : "0");
        vt::bringFrameToFront();
    }
    // From here on the saved state is the one to compare with, so closing the window raises no
    // question.
    boxes_.stored();
    vt::MessageBox("提示", "设置成功！");
    return true;
}
