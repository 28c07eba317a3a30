#include "uo_date_sec.h"

#include "text/text.h"

namespace {

constexpr long kLongDateStyle = 1174405124;  // child window, clipping, long date format

vt::Date dateOf(const uo_comctl_datetime* picker) {
    const vt::Value v = picker->of_getdate();
    return v.isNull() ? vt::Date() : v.toDateTime().date();
}

vt::Time timeOf(const vt::EditMask* em) {
    return vt::ToTime(em->text());
}

}  // namespace

uo_date_sec::uo_date_sec() {
    setClassName("uo_date_sec");
    resize(1769, 268);
    setBackColor(vt::kButtonFace);

    // The pickers reach to the label and the list beside them: the longest long date ("2026年12月28日")
    // shows whole beside the drop-down button.
    uo_end = add<uo_comctl_datetime>("uo_end", {832, 44, 524, 88});
    uo_end->style = kLongDateStyle;
    em_2 = add<vt::EditMask>("em_2", {832, 136, 366, 84});
    em_1 = add<vt::EditMask>("em_1", {160, 136, 366, 84});
    for (vt::EditMask* em : {em_2, em_1}) {
        em->setMask(vt::EditMask::MaskType::Time, "hh:mm:ss", true);
        em->setFont("宋体", -9);
        em->setTabOrder(0);
    }
    em_2->setText("23:59:59");
    st_start = add<vt::StaticText>("st_start", {37, 112, 142, 64});
    st_start->setText("开始");
    st_start->setEnabled(false);
    st_start->setBackColor(vt::kButtonFace);
    ddlb_section = add<vt::DropDownListBox>("ddlb_section", {1358, 48, 338, 600});
    ddlb_section->setFont("宋体", -9);
    ddlb_section->setTabOrder(10);
    for (const std::string* item : {&sdscu, &sdspw, &sdspm, &sdspy, &sdcus}) ddlb_section->addItem(*item);
    st_1 = add<vt::StaticText>("st_1", {690, 112, 123, 56});
    st_1->setText("结束");
    st_1->setEnabled(false);
    st_1->setBackColor(vt::kButtonFace);
    gb_title = add<vt::GroupBox>("gb_title", {18, 0, 1723, 244});
    gb_title->setFont("宋体", -9);
    uo_start = add<uo_comctl_datetime>("uo_start", {160, 44, 524, 88});
    uo_start->style = kLongDateStyle;
    for (uo_comctl_datetime* picker : {uo_end, uo_start}) {
        picker->setFont("宋体", -9);  // the long date fits the field as it does in the time fields
        picker->setTabOrder(0);
        picker->bringToTop();
    }

    // Posted: the pickers are bound to their windows by their own constructors, which run after this one.
    on("constructor", [this](vt::Args&) { postEvent("ue_post_constructor"); });
    on("ue_post_constructor", [this](vt::Args&) {
        ddlb_section->selectItem(sdscu, 0);
        of_set_section(sdscu);
    });
    ddlb_section->on("selectionchanged", [this](vt::Args&) { of_set_section(ddlb_section->text()); });
    // The picker as a whole receives the focus when one of its fields does, coming from outside it.
    for (vt::Control* c : controls()) {
        c->on("getfocus", [this](vt::Args&) {
            if (!holdsFocus_) triggerEvent("getfocusobject");
            holdsFocus_ = true;
        });
        c->on("losefocus", [this](vt::Args&) {
            holdsFocus_ = false;
            for (vt::Control* field : controls())
                if (field->hasFocus()) holdsFocus_ = true;
        });
    }
}

void uo_date_sec::setFieldsEnabled(bool enabled) {
    uo_start->setEnabled(enabled);
    uo_end->setEnabled(enabled);
    em_1->setEnabled(enabled);
    em_2->setEnabled(enabled);
}

// Every section ends today. The presets end at the moment they are applied and lock the fields; a
// custom range starts as the whole of today with the fields open. "一周" reaches back seven days, so it
// spans eight calendar days, today included.
void uo_date_sec::of_set_section(const std::string& astr_datesection) {
    const vt::DateTime now = vt::Now();
    const vt::Date today = now.date();
    const std::string section = vt::Trim(astr_datesection);
    vt::Date start = today;
    std::string endTime = vt::String(vt::Value(now.time()), "hh:mm:ss");
    bool custom = false;
    if (section == sdscu) {
    } else if (section == sdspw) {
        start = vt::RelativeDate(today, -7);
    } else if (section == sdspm) {
        start = *vt::Date::make(today.year(), today.month(), 1);
    } else if (section == sdspy) {
        start = *vt::Date::make(today.year(), 1, 1);
    } else if (section == sdcus) {
        endTime = "23:59:59";
        custom = true;
    } else {
        return;
    }
    uo_start->of_setdate(vt::Value(start));
    uo_end->of_setdate(vt::Value(today));
    em_1->setText("00:00:00");
    em_2->setText(endTime);
    setFieldsEnabled(custom);
}

long uo_date_sec::of_days_in_month(long al_year, long al_month) {
    const long month = al_month < 1 ? 1 : al_month > 12 ? 12 : al_month;
    return vt::Date::daysInMonth(static_cast<int>(al_year), static_cast<int>(month));
}

void uo_date_sec::of_set_title(const std::string& astr_title) {
    gb_title->setText(astr_title);
}

void uo_date_sec::getdate(vt::Date& ldate_start, vt::Date& ldate_end) const {
    ldate_start = dateOf(uo_start);
    ldate_end = dateOf(uo_end);
}

void uo_date_sec::getdatetime(vt::DateTime& ldate_start, vt::DateTime& ldate_end) const {
    ldate_start = vt::DateTime(dateOf(uo_start), timeOf(em_1));
    ldate_end = vt::DateTime(dateOf(uo_end), timeOf(em_2));
}
