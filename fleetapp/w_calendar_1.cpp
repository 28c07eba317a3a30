/*
 * Builds a month calendar whose days carry notes kept in an INI file, one entry per date.
 * ue_set_calendar fills the text cells among t_1 to t_42, ue_click marks a cell and loads its
 * note, and the save writes the editor under the date shown in sle_date. The enabled state of uo_1
 * doubles as the mark for unsaved typing, so the paths that leave a note test it through
 * mayLeaveNote, wf_querysave or closeClicked. id_priorobj names the selected cell and is_mpriorobj
 * the one under the pointer, with separately saved colours to restore.
 */
#include "w_calendar_1.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>

#include "platform/platform.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "window/graphics.h"

namespace {

constexpr const char* kNotes = "calendar.INI";
constexpr const char* kSection = "RECORD";
// Also a sentinel: writeNote compares the date line with this text and then stores nothing.
constexpr const char* kNoDay = "没选中日期!";
constexpr const char* kAskSave = "修改内容未保存!需要保存吗?";
// Follows the two-digit day in a cell's text; of_get_date reads only the leading digits, so the
// mark does not disturb the date.
constexpr const char* kNoteMark = "\r\n        ●";

const std::array<const char*, 12> kMonths = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                             "七月", "八月", "九月", "十月", "十一月", "十二月"};

// A note in the line-oriented file: each line break becomes "^r^n", and back.
std::string encodeNote(const std::string& note) {
    std::string out;
    for (size_t i = 0; i < note.size(); ++i) {
        if (note[i] == '\r' || note[i] == '\n') {
            out += "^r^n";
            // Skips the second half of a \r\n pair so that it counts once. A lone break also
            // becomes the full pair: "a\nb" is stored as a^r^nb and read back as "a\r\nb".
            if (note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n') ++i;
        } else {
            out += note[i];
        }
    }
    return out;
}

std::string decodeNote(std::string stored) {
    for (size_t at = stored.find("^r^n"); at != std::string::npos; at = stored.find("^r^n", at + 2))
        stored.replace(at, 4, "\r\n");
    return stored;
}

// 7 becomes 07. The fixed width matters because writeNote cuts the key as the last ten characters
// of the date line.
std::string twoDigits(int n) {
    return vt::String(vt::Value(n), "00");
}

}  // namespace

w_calendar_1::w_calendar_1() {
    setClassName("w_calendar_1");
    move(500, 484);
    resize(2871, 1484);
    setTitle("日历记事本\u3000\u3000");
    setControlMenu(true);
    setResizable(false);
    setBackColor(vt::RGB(255, 240, 247));

    const long pink = vt::RGB(255, 240, 247);
    st_2 = add<vt::StaticText>("st_2", {731, 64, 1280, 128});
    st_2->setFont("楷体_GB2312", -20, 700);
    st_2->setTextColor(vt::RGB(210, 11, 196));
    st_2->setBackColor(pink);
    st_2->setAlignment(vt::StaticText::Align::Center);
    st_2->setText("日  历  记  事  本");
    st_2->widget()->setAttribute(Qt::WA_TransparentForMouseEvents);

    uo_2 = add<uo_xp_button>("uo_2", {2414, 1216, 311, 96});
    uo_2->setTabOrder(80);
    uo_2->setBackColor(pink);
    uo_1 = add<uo_xp_button>("uo_1", {2011, 1216, 311, 96});
    uo_1->setTabOrder(70);
    uo_1->setBackColor(pink);

    mle_record = add<vt::MultiLineEdit>("mle_record", {1902, 576, 914, 608});
    mle_record->setTabOrder(30);
    mle_record->setFont("宋体", -12, 400);
    mle_record->bringToTop();
    mle_record->bindEvent("ue_mousemove", vt::EventId::MouseMove);
    mle_record->bindEvent("ue_enchange", vt::EventId::EnChange);

    sle_date = add<vt::SingleLineEdit>("sle_date", {1902, 512, 914, 64});
    sle_date->setTabOrder(20);
    sle_date->setFont("宋体", -9, 400);
    sle_date->setTextColor(vt::RGB(0, 255, 0));
    sle_date->setBackColor(vt::RGB(0, 0, 0));
    sle_date->setDisplayOnly(true);  // the save takes its key from this line

    st_month = add<vt::StaticText>("st_month", {2139, 260, 402, 224});
    st_month->setFont("华文行楷", -48, 700);
    st_month->setTextColor(vt::RGB(128, 0, 0));
    st_month->setBackColor(vt::RGB(255, 255, 255));
    st_month->setAlignment(vt::StaticText::Align::Center);
    st_month->setText("1");
    // The Chinese fonts' tall line would push the digits' foot out of the box: the text lies transparent
    // over the frame's white and is placed so that the digits stand in the middle of the designed box.
    {
        const QFontMetrics fm = st_month->widget()->fontMetrics();
        const int boxTop = vt::unitsToPixelsY(260), boxHeight = vt::unitsToPixelsY(224);
        // Centres the capitals' height, not the font's line. With boxTop 100, boxHeight 60, ascent
        // 50, capHeight 40 and height 70, top is 100 + 10 - 10 = 100, so the digits run from 110
        // to 150, and bottom grows from 160 to 170 to keep the line whole.
        const int top = boxTop + (boxHeight - fm.capHeight()) / 2 - (fm.ascent() - fm.capHeight());
        const int bottom = std::max(boxTop + boxHeight, top + fm.height());
        st_month->setBackColor(vt::kTransparent);
        st_month->setGeometry({2139, vt::pixelsToUnitsY(top), 402, vt::pixelsToUnitsY(bottom - top)});
    }

    const long listBack = vt::RGB(166, 202, 240);
    ddlb_month = add<vt::DropDownListBox>("ddlb_month", {1600, 232, 283, 836});
    ddlb_month->setTabOrder(10);
    ddlb_month->setFont("宋体", -9, 400);
    ddlb_month->setBackColor(listBack);
    for (const char* m : kMonths) ddlb_month->addItem(m);

    st_nextmonth = add<vt::StaticText>("st_nextmonth", {1161, 240, 73, 68});
    st_priormonth = add<vt::StaticText>("st_priormonth", {654, 240, 73, 68});
    for (auto [label, text] : {std::pair{st_nextmonth, ">>"}, std::pair{st_priormonth, "<<"}}) {
        label->setFont("宋体", -9, 400);
        label->setBackColor(vt::RGB(192, 220, 192));
        label->setBorder(vt::StaticText::Border::Raised);
        label->setAlignment(vt::StaticText::Align::Center);
        label->setText(text);
    }

    ddlb_year = add<vt::DropDownListBox>("ddlb_year", {37, 228, 283, 644});
    ddlb_year->setTabOrder(10);
    ddlb_year->setFont("宋体", -9, 400);
    ddlb_year->setBackColor(listBack);

    dw_calendar = add<vt::DataWindow>("dw_calendar", {37, 224, 1829, 1056});
    dw_calendar->setBorder(false);
    dw_calendar->setScrollBars(false, false);
    dw_calendar->setTabOrder(10);
    dw_calendar->setDataObject("d_calendar");
    dw_calendar->bindEvent("ue_mousemove", vt::EventId::MouseMove);

    rr_1 = add<vt::RoundRectangle>("rr_1", {2085, 256, 521, 236});
    rr_1->setLineColor(vt::kWindowText);
    rr_1->setLineThickness(4);
    rr_1->setFillColor(vt::RGB(255, 255, 255));

    // ---- opening, clock, month and year ----
    on("open", [this](vt::Args&) {
        uo_1->of_setdefault(true);
        uo_1->of_setcaption("保  存");
        uo_2->of_setcaption("关  闭");
        uo_2->of_setdefault(true);
        vt::globals().set("gs_skintopic", "defaultskin");
        wf_destroydc();
        wf_init_draw();
        dw_calendar->setTransObject(vt::sqlca());
        setTimer(1);
        dw_calendar->modify("t_date.text='" + vt::String(vt::Value(vt::Today()), "yyyy年mm月") + "'");
        // Uses the year and month that the lists' constructor events put in. The grid must be
        // filled before ue_clickday, as an empty cell gives no date.
        dw_calendar->triggerEvent("ue_set_calendar", {ddlb_year->text(), ddlb_month->text()});
        dw_calendar->triggerEvent("ue_clickday", {vt::String(vt::Value(vt::Today()), "yyyy/mm/dd")});
        uo_1->setEnabled(false);
    });
    on("timer", [this](vt::Args&) {
        dw_calendar->modify("t_time.text='" + vt::String(vt::Value(vt::Now().time())) + "'");
    });
    // Closing by the caption or the window system asks about unsaved changes too.
    on("closequery", [this](vt::Args&) -> vt::Value {
        if (closeAsked_ || !uo_1->enabled()) return 0;
        // 0 lets the window close, 1 keeps it open. A No answer returns -1 but disables uo_1, so
        // closing goes on; a Yes whose save failed leaves uo_1 enabled and the window open.
        return wf_querysave() == 1 || !uo_1->enabled() ? 0 : 1;
    });

    ddlb_month->on("constructor", [this](vt::Args&) { ddlb_month->selectItem(vt::Today().month()); });
    ddlb_month->on("selectionchanged", [this](vt::Args&) {
        if (!mayLeaveNote()) {
            // The typed note could not be saved: the lists go back to the month on show.
            ddlb_year->setText(shownYear_);
            ddlb_month->setText(shownMonth_);
            return;
        }
        dw_calendar->triggerEvent("ue_set_calendar", {ddlb_year->text(), ddlb_month->text()});
        // Clicks the same cell position again, so the note shown belongs to the new month. Cell
        // t_19 may now be another day or empty, in which case the editor is disabled.
        dw_calendar->triggerEvent("ue_click",
                                  {dw_calendar->dwObject(id_priorobj.empty() ? "datawindow" : id_priorobj)});
    });
    ddlb_year->on("constructor", [this](vt::Args&) {
        for (int year = 2000; year <= 2099; ++year) ddlb_year->addItem(std::to_string(year));
        ddlb_year->setText(std::to_string(vt::Today().year()));
    });
    ddlb_year->on("selectionchanged", [this](vt::Args&) { ddlb_month->triggerEvent("selectionchanged"); });
    st_nextmonth->on("clicked", [this](vt::Args&) { stepMonth(1); });
    st_priormonth->on("clicked", [this](vt::Args&) { stepMonth(-1); });

    // ---- the grid ----
    dw_calendar->on("ue_init", [this](vt::Args&) {
        dw_calendar->setRedraw(false);
        if (dw_calendar->rowCount() == 0) dw_calendar->insertRow(0);
        for (int n = 1; n <= 42; ++n) dw_calendar->modify("t_" + std::to_string(n) + ".text = ''");
        dw_calendar->setRedraw(true);
    });
    dw_calendar->on("ue_set_calendar", [this](vt::Args& a) {
        const std::string year = a.text(0);
        const std::string month = wf_get_monthnum(a[1].isNull() ? std::nullopt : std::optional(a.text(1)));
        const int days = wf_get_monthdays(year, month);
        shownYear_ = year;
        shownMonth_ = a[1].isNull() ? std::string() : a.text(1);
        dw_calendar->triggerEvent("ue_init");
        dw_calendar->modify("t_date.text='" + year + "年" + month + "月'");
        // The weekday counts from 0 for Sunday, so t_1 is a Sunday. 2024/02/01 is a Thursday: 4 +
        // 1 = 5, and the 29 days fill t_5 to t_33.
        const int first = wf_get_weekdays(vt::ToDate(year + "/" + month + "/01")) + 1;
        for (int day = 1; day <= days; ++day) {
            std::string text = twoDigits(day);
            if (!vt::Trim(wf_get_thisdayrecord(year + "/" + month + "/" + text)).empty()) text += kNoteMark;
            dw_calendar->modify("t_" + std::to_string(first + day - 1) + ".text = '" + text + "'");
        }
        st_month->setText(std::to_string(vt::Long(month)));
    });
    dw_calendar->on("ue_clickday", [this](vt::Args& a) {
        const std::string date = a.text(0);
        const int day = static_cast<int>(vt::Long(vt::Right(date, 2)));
        const vt::Date d = vt::ToDate(date);
        // Same cell as in ue_set_calendar: 2024/02/15 gives 4 + 15 = 19. The highest possible cell
        // is 6 + 31 = 37.
        const int cell = wf_get_weekdays(vt::Date::make(d.year(), d.month(), 1).value_or(d)) + day;
        if (cell < 1 || cell > 37) return;
        dw_calendar->triggerEvent("ue_click", {dw_calendar->dwObject("t_" + std::to_string(cell))});
    });
    dw_calendar->on("clicked", [this](vt::Args& a) {
        if (a.toLong(2) <= 0) return;
        dw_calendar->triggerEvent("ue_click", {a.object(3)});
    });
    dw_calendar->on("ue_click", [this](vt::Args& a) {
        auto* cell = dynamic_cast<vt::DataWindowObject*>(a.object(0));
        if (!cell) return;
        // Typed notes are not dropped unasked, nor left behind when they could not be saved.
        if (!id_priorobj.empty() && uo_1->enabled() && !mayLeaveNote()) return;
        dw_calendar->setRedraw(false);
        if (cell->type() == "text") {
            // The old cell gets its look back before the new one's is read. When the same cell is
            // clicked again, its border would otherwise be read as 5 and saved as the original.
            if (!id_priorobj.empty()) {
                dw_calendar->modify(id_priorobj + ".Background.Color='" + is_ori_color + "'");
                dw_calendar->modify(id_priorobj + ".Border='" + is_ori_border + "'");
            }
            id_priorobj = cell->name();
            const int number = static_cast<int>(vt::Long(vt::Mid(id_priorobj, 3, 2)));
            is_ori_color = of_checkweek(number) == 1 ? is_getbackcolor0 : is_getbackcolor1;
            // The pointer stands on this cell, so leaving it must bring back the click colour, not
            // the colour from before the click.
            is_ori_mcolor = is_mouseclickcolor;
            is_ori_border = dw_calendar->describe(id_priorobj + ".Border");
            dw_calendar->modify(id_priorobj + ".Background.Color='" + is_mouseclickcolor + "'");
            // Border 5 also serves as the selected mark that the hover code tests.
            dw_calendar->modify(id_priorobj + ".Border='5'");
        }
        dw_calendar->setRedraw(true);
        // An empty cell gives Error: the editor is emptied and disabled, so nothing can be typed
        // without a date to store it under.
        const std::string date = of_get_date("date");
        if (date == "Error") {
            sle_date->setText(kNoDay);
            loadNote("");
            mle_record->setEnabled(false);
        } else {
            sle_date->setText("日期：" + date);
            wf_read_record();
            mle_record->setEnabled(true);
        }
    });
    dw_calendar->on("dberror", [](vt::Args&) -> vt::Value { return 1; });

    // ---- pointer feedback ----
    auto restoreEditor = [this] {
        // ib_movein is set while the editor wears its hover colours, so the first move elsewhere
        // repaints it and later ones return at once.
        if (!ib_movein) return;
        mle_record->setBackColor(vt::RGB(237, 237, 237));
        mle_record->setTextColor(vt::RGB(26, 39, 54));
        ib_movein = false;
    };
    auto restoreHovered = [this] {
        if (is_mpriorobj && !vt::Trim(*is_mpriorobj).empty())
            dw_calendar->modify(*is_mpriorobj + ".Background.Color='" + is_ori_mcolor + "'");
    };
    on("mousemove", [this, restoreEditor](vt::Args&) {
        restoreEditor();
        dw_calendar->modify(is_mpriorobj.value_or("") + ".Background.Color='" + is_ori_mcolor + "'");
        is_mpriorobj.reset();
    });
    dw_calendar->on("ue_mousemove", [this, restoreEditor, restoreHovered](vt::Args&) -> vt::Value {
        restoreEditor();
        std::string name = dw_calendar->getObjectAtPointer();
        // Keeps the part before the tab: t_12, a tab and 1 become t_12. Without a tab the whole
        // text stays.
        name = name.substr(0, name.find('\t'));
        if (is_mpriorobj && name == *is_mpriorobj) return 0;
        if (dw_calendar->describe(name + ".Border") == "5") {
            restoreHovered();
            is_mpriorobj.reset();
            return 0;
        }
        // Lets t_1 to t_42 through but not t_date or t_time, whose third character is a letter.
        if (name.find("t_") != std::string::npos && name.size() > 2 &&
            std::isdigit(static_cast<unsigned char>(name[2]))) {
            dw_calendar->setRedraw(false);
            // Must run before is_ori_mcolor is overwritten, as that still holds the previous
            // cell's colour.
            restoreHovered();
            is_mpriorobj = name;
            is_ori_mcolor = dw_calendar->describe(name + ".Border") == "0"
                                ? dw_calendar->describe(name + ".Background.Color")
                                : std::string(is_mouseclickcolor);
            dw_calendar->modify(name + ".Background.Color='" + is_mousemousecolor + "'");
            dw_calendar->setRedraw(true);
        } else {
            restoreHovered();
            is_mpriorobj.reset();
        }
        return 0;
    });
    mle_record->on("constructor", [this](vt::Args&) {
        ib_movein = false;
        mle_record->setBackColor(vt::RGB(237, 237, 237));
        mle_record->setTextColor(vt::RGB(26, 39, 54));
    });
    mle_record->on("ue_mousemove", [this](vt::Args&) -> vt::Value {
        if (!ib_movein) {
            mle_record->setBackColor(vt::RGB(238, 255, 238));
            mle_record->setTextColor(vt::RGB(0, 0, 255));
            ib_movein = true;
        }
        return 0;
    });
    mle_record->on("ue_enchange", [this](vt::Args&) -> vt::Value {
        // loading_ is set while loadNote fills the editor, so only other changes mark the note
        // unsaved.
        if (!loading_) uo_1->setEnabled(true);
        return 0;
    });

    uo_1->on("ue_clicked", [this](vt::Args&) { saveClicked(); });
    uo_2->on("ue_clicked", [this](vt::Args&) { closeClicked(); });
}

// ---- calendar arithmetic ----

int w_calendar_1::of_checkweek(std::optional<int> ai_this) {
    // Cells of the first and last column, Sunday and Saturday: 8 is the second Sunday, 14 the
    // Saturday after it. The result is 1 or -1, and a missing number counts as -1.
    static constexpr std::array<int, 12> weekend = {1, 7, 8, 14, 15, 21, 22, 28, 29, 35, 36, 42};
    return ai_this && std::find(weekend.begin(), weekend.end(), *ai_this) != weekend.end() ? 1 : -1;
}

std::string w_calendar_1::wf_get_monthnum(const std::optional<std::string>& as_month) {
    for (size_t i = 0; as_month && i < kMonths.size(); ++i)
        if (*as_month == kMonths[i]) return twoDigits(static_cast<int>(i) + 1);
    vt::MessageBox("错误", "不能识别的月份!", vt::MsgIcon::None, vt::MsgButtons::OK);
    return "Error";
}

std::string w_calendar_1::of_get_date(const std::optional<std::string>& as_type) const {
    if (id_priorobj.empty()) return "Error";
    const std::string text = vt::Trim(dw_calendar->describe(id_priorobj + ".Text"));
    if (text.empty() || text == "?" || text == "!") return "Error";
    // A leading character that is not a digit is stepped over, so "07 gives 07 just as 07 does.
    // Two characters suffice, as ue_set_calendar writes each day with two digits.
    const std::string day =
        std::isdigit(static_cast<unsigned char>(text[0])) ? vt::Left(text, 2) : vt::Mid(text, 2, 2);
    // The year comes from the heading of the grid but the month from the list, so the two must
    // agree; a refused change of month therefore has to put the lists back.
    const std::string year = vt::Left(dw_calendar->describe("t_date.Text"), 4);
    const std::string month = wf_get_monthnum(ddlb_month->text());
    const std::string type = vt::Lower(as_type.value_or(""));
    if (type == "year") return year;
    if (type == "month") return month;
    if (type == "day") return day;
    return year + "/" + month + "/" + day;
}

std::string w_calendar_1::wf_get_cweekname(std::optional<vt::Date> as_date) {
    static const std::array<const char*, 7> names = {"星期日", "星期一", "星期二", "星期三",
                                                     "星期四", "星期五", "星期六"};
    return as_date ? names[static_cast<size_t>(vt::DayNumber(*as_date) - 1)] : "";
}

int w_calendar_1::wf_get_monthdays(const std::string& as_year, const std::string& as_month) {
    // The word Error from wf_get_monthnum ends here as 0 days, so the fill loop in ue_set_calendar
    // leaves the cells blank.
    if (!vt::IsNumber(as_year) || !vt::IsNumber(as_month)) return 0;
    const int year = static_cast<int>(vt::Long(as_year)), month = static_cast<int>(vt::Long(as_month));
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    return vt::Date::daysInMonth(year, month);
}

int w_calendar_1::wf_get_weekdays(vt::Date ad_date) {
    // 1980/01/06 was a Sunday, which makes Sunday 0. The second modulo keeps earlier dates in
    // range: 1980/01/05 gives -1, then 6, Saturday.
    const int64_t count = vt::DaysAfter(vt::ToDate("1980/01/06"), ad_date);
    return static_cast<int>(((count % 7) + 7) % 7);
}

// ---- notes ----

std::string w_calendar_1::wf_get_thisdayrecord(const std::string& as_date) {
    return decodeNote(vt::ProfileString(kNotes, kSection, as_date, ""));
}

bool w_calendar_1::storeNote(const std::string& key, const std::string& note) {
    // A note of nothing but blanks is stored as an empty value, so the cell loses its mark at the
    // next fill.
    const std::string value = vt::Trim(note).empty() ? std::string() : encodeNote(note);
    return vt::SetProfileString(kNotes, kSection, key, value) == 1;
}

void w_calendar_1::wf_read_record() {
    loadNote(wf_get_thisdayrecord(of_get_date("date")));
}

// Putting a stored note into the editor is no change by the user.
void w_calendar_1::loadNote(const std::string& note) {
    loading_ = true;
    mle_record->setText(note);
    loading_ = false;
}

bool w_calendar_1::writeNote() {
    const std::string line = vt::Trim(sle_date->text());
    if (line.empty() || line == kNoDay) return false;
    // The last ten characters of the date line are the key: 日期：2024/02/15 gives 2024/02/15. The
    // line still names the old day while the lists already show a new month, so the note goes to
    // the day it was typed for. Clearing the unsaved mark is left to the caller.
    if (!storeNote(vt::Right(line, 10), mle_record->text())) {
        vt::MessageBox("提示", "保存失败", vt::MsgIcon::Exclamation, vt::MsgButtons::OK);
        return false;
    }
    return true;
}

int w_calendar_1::wf_querysave() {
    if (!uo_1->enabled()) return 1;
    // A result of 1 means nothing is left to save. -1 covers both a declined save, which drops the
    // unsaved mark, and a failed one, which keeps it; callers tell them apart by uo_1->enabled().
    if (vt::MessageBox("提示", kAskSave, vt::MsgIcon::Question, vt::MsgButtons::YesNo, 1) == 1) {
        saveClicked();
        return uo_1->enabled() ? -1 : 1;
    }
    uo_1->setEnabled(false);
    return -1;
}

void w_calendar_1::saveClicked() {
    if (!writeNote()) return;
    uo_1->setEnabled(false);
    // Fills the grid again so that the day's note mark appears or goes.
    dw_calendar->triggerEvent("ue_set_calendar", {ddlb_year->text(), ddlb_month->text()});
}

void w_calendar_1::closeClicked() {
    if (uo_1->enabled()) {
        if (vt::MessageBox("提示", kAskSave, vt::MsgIcon::Question, vt::MsgButtons::YesNo, 1) == 1) {
            if (!writeNote()) return;  // no day, or a refused write: the window stays open
        }
    }
    // Tells closequery that the question has been put, so a No here is not asked again. If the
    // close is refused the flag is cleared, and the next attempt asks afresh.
    closeAsked_ = true;
    if (vt::Close(this) != 1) closeAsked_ = false;
}

bool w_calendar_1::mayLeaveNote() {
    wf_querysave();
    // Goes by the button, not by the result of wf_querysave: a No returns -1 and still allows
    // leaving, with the typed text given up.
    return !uo_1->enabled();
}

void w_calendar_1::stepMonth(int direction) {
    // Asked before the lists change. The selectionchanged event below then finds uo_1 disabled and
    // does not ask again.
    if (!mayLeaveNote()) return;
    const long year = vt::Long(vt::Trim(ddlb_year->text()));
    const std::string month = vt::Trim(ddlb_month->text());
    const bool next = direction > 0;
    if (month == (next ? "十二月" : "一月")) {
        if (next && (year == 2050 || year == 2099)) {
            vt::MessageBox("提示", "已经到达年份上限!", vt::MsgIcon::None, vt::MsgButtons::OK);
            return;
        }
        if (!next && year == 2000) {
            vt::MessageBox("提示", "已经到达年份下限!", vt::MsgIcon::None, vt::MsgButtons::OK);
            return;
        }
        ddlb_year->setText(std::to_string(year + direction));
        ddlb_month->setText(next ? "一月" : "十二月");
    } else {
        // List items count from 1, like the months: 五月 gives 05, then 5 + 1 selects 六月.
        ddlb_month->selectItem(static_cast<int>(vt::Long(wf_get_monthnum(month))) + direction);
    }
    // Passes on to the month list's handler, which fills the grid and clicks the cell, the same
    // path as a choice by hand.
    ddlb_year->triggerEvent("Selectionchanged");
}
