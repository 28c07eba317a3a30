// The calendar notepad: its arithmetic, the month layout, opening on today, stepping through months and
// years with their limits, selecting days, the notes file (line breaks, blank notes, a refused write) and
// the unsaved-changes question on every way a note could be dropped.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "clerk_keys.h"
#include "datawindow/definition.h"
#include "fleet_fixture.h"
#include "fleetapp.h"
#include "platform/platform.h"
#include "w_calendar_1.h"
#include "window/graphics.h"

namespace {

// Every test runs on Saturday 5 January 2013. The grid has seven columns from Sunday and six rows,
// t_1 to t_42, and a day's cell number is the weekday of the first (Sunday 0) plus the day.
// January 2013 starts on a Tuesday, so the 5th is 2 + 5 = t_7, the cell selected on opening.
class Calendar : public FleetFixture {
  protected:
    void SetUp() override {
        FleetFixture::SetUp();
        // Must be set before open(), which picks the day to select from it; the timer test also
        // expects this exact time of day.
        vt::setWorkstationClock(vt::ToDateTime("2013-01-05 09:05:03"));
    }
    void TearDown() override {
        FleetFixture::TearDown();
        // The clock is set through a free function, not held by the fixture, so it would otherwise
        // stay fixed for later tests.
        vt::setWorkstationClock(std::nullopt);
    }
    // The helpers below go through w without checking it, so a test calls this first, under
    // ASSERT_NE, and calls it again after closing the window.
    w_calendar_1* open() {
        w = vt::Open("w_calendar_1").as<w_calendar_1>();
        return w;
    }
    // Two-digit day, followed by a line break and a dot when the day has a note; empty for a cell
    // outside the month.
    std::string cell(int n) const { return w->dw_calendar->describe("t_" + std::to_string(n) + ".Text"); }
    // Colours come back as decimal text, so the tests compare strings, not numbers.
    std::string back(int n) const {
        return w->dw_calendar->describe("t_" + std::to_string(n) + ".Background.Color");
    }
    std::string border(int n) const { return w->dw_calendar->describe("t_" + std::to_string(n) + ".Border"); }
    // The clerk clicks the day cell `n` of the month grid.
    void click(int n) { vt::test::clickCell(w->dw_calendar, 1, "t_" + std::to_string(n)); }
    // The clerk types the note over what the box holds, a line break as Enter.
    void type(const std::string& text) { vt::test::typeLinesOver(w->mle_record, text); }
    // The clerk picks the year and then the month from their lists, each only when it is not the one shown.
    void showMonth(const std::string& year, const std::string& month) {
        // With an unsaved note a pick can raise the save question, so leaving out the pick that
        // changes nothing keeps the number of queued answers predictable.
        if (w->ddlb_year->text() != year) vt::test::pickFrom(w->ddlb_year, year);
        if (w->ddlb_month->text() != month) vt::test::pickFrom(w->ddlb_month, month);
    }
    // Read in binary so that the tests can look for the exact \r\n ending each entry; a file that
    // cannot be opened gives an empty string.
    std::string notesFile() const {
        std::ifstream in(dir.path().toStdString() + "/calendar.INI", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The default argument is evaluated at the call, so lastShown receives the line of the test
    // and not the line of this helper.
    const vt::ScriptedDialogService::Shown& lastBox(
        std::source_location where = std::source_location::current()) const {
        return vt::test::lastShown(*dialogs_, where);
    }

    // Null until open() and stale once the window has closed; after a close the tests use only
    // static functions or open() again.
    w_calendar_1* w = nullptr;
};

// These functions are static, so no window is opened here.
TEST_F(Calendar, Arithmetic) {
    // 1 means the first or last column, where n % 7 is 1 or 0: 15 % 7 = 1 and 14 % 7 = 0.
    for (int n : {1, 7, 8, 14, 15, 21, 22, 28, 29, 35, 36, 42})
        EXPECT_EQ(w_calendar_1::of_checkweek(n), 1) << n;
    // 0 and 43 would pass the remainder test alone (0 and 1), but they lie outside the 42 cells
    // and must give -1.
    for (int n : {2, 6, 9, 41, 0, 43}) EXPECT_EQ(w_calendar_1::of_checkweek(n), -1) << n;
    EXPECT_EQ(w_calendar_1::of_checkweek(std::nullopt), -1);

    EXPECT_EQ(w_calendar_1::wf_get_monthnum("十一月"), "11");
    EXPECT_EQ(w_calendar_1::wf_get_monthnum("一月"), "01");
    dialogs_->answerMessageBox(1);
    // The name is matched whole, without trimming, so one leading space makes it unknown. The
    // "Error" returned is itself accepted by wf_get_monthdays, which answers 0 days for it below.
    EXPECT_EQ(w_calendar_1::wf_get_monthnum(" 一月"), "Error");
    EXPECT_EQ(lastBox().title, "错误");
    EXPECT_EQ(lastBox().text, "不能识别的月份!");

    struct Days {
        const char *year, *month;
        int days;
    };
    // 2000 is divisible by 400 and so a leap year; 2100 is divisible by 100 only and is not.
    for (const Days& d :
         {Days{"2000", "02", 29}, Days{"2100", "02", 28}, Days{"2013", "02", 28}, Days{"2013", "12", 31},
          Days{"2020", "04", 30}, Days{"2020", "01", 31}, Days{"2013", "Error", 0}})
        EXPECT_EQ(w_calendar_1::wf_get_monthdays(d.year, d.month), d.days) << d.year << "/" << d.month;

    struct Weekday {
        const char* date;
        int weekday;
    };
    // Sunday is 0 and Saturday 6. The last date lies six days before the first one, so a count
    // from that Sunday is negative there, and the result must still be 1 for Monday.
    for (const Weekday& d : {Weekday{"1980-01-06", 0}, Weekday{"1980-01-12", 6}, Weekday{"2000-01-01", 6},
                             Weekday{"2013-01-01", 2}, Weekday{"2020-01-01", 3}, Weekday{"1979-12-31", 1}})
        EXPECT_EQ(w_calendar_1::wf_get_weekdays(vt::ToDate(d.date)), d.weekday) << d.date;
    EXPECT_EQ(w_calendar_1::wf_get_cweekname(vt::ToDate("2013-01-01")), "星期二");
    EXPECT_EQ(w_calendar_1::wf_get_cweekname(std::nullopt), "");
}

TEST_F(Calendar, OpensOnTodayWithItsNote) {
    // Written before open(), because opening loads the note of the current day. The key is the
    // date with slashes and leading zeros.
    vt::SetProfileString("calendar.INI", "RECORD", "2013/01/05", "today's note");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(w->ddlb_year->text(), "2013");
    EXPECT_EQ(w->ddlb_month->text(), "一月");
    EXPECT_EQ(w->dw_calendar->describe("t_date.Text"), "2013年01月");
    EXPECT_EQ(w->st_month->text(), "1");
    EXPECT_EQ(cell(3), "01") << "1 January 2013 is a Tuesday";
    EXPECT_EQ(cell(7), "05\r\n        ●");
    EXPECT_EQ(back(7), "2685455");
    EXPECT_EQ(border(7), "5");
    EXPECT_EQ(w->sle_date->text(), "日期：2013/01/05");
    EXPECT_EQ(w->mle_record->text(), "today's note");
    // Throughout these tests uo_1 is the sign of an unsaved note: disabled after loading or
    // saving, enabled after typing and after a refused write.
    EXPECT_FALSE(w->uo_1->enabled());
    EXPECT_EQ(w->of_get_date("YeAr"), "2013");
    EXPECT_EQ(w->of_get_date("month"), "01");
    EXPECT_EQ(w->of_get_date("day"), "05");
    // The part name ignores case, and a name that is no known part gives the whole date.
    EXPECT_EQ(w->of_get_date("anything"), "2013/01/05");
    EXPECT_EQ(w->uo_1->shownState(), '5');
    EXPECT_EQ(w->uo_2->shownState(), '5');
    // The event is raised by hand, so the test need not wait for a real timer.
    w->triggerEvent("timer");
    EXPECT_EQ(w->dw_calendar->describe("t_time.Text"), "09:05:03");
}

TEST_F(Calendar, MonthLayoutPutsDayOneUnderItsWeekday) {
    ASSERT_NE(open(), nullptr);
    struct Layout {
        const char *year, *month;
        int first, last;
    };
    // first is the weekday of the 1st plus one, and last is first + days - 1: January 2000 starts
    // on a Saturday, so 6 + 1 = 7 and 7 + 31 - 1 = 37.
    const Layout layouts[] = {
        {"2013", "九月", 1, 30},    // starts on a Sunday
        {"2015", "二月", 1, 28},    // 28 days from a Sunday: rows five and six stay empty
        {"2000", "一月", 7, 37},    // 31 days from a Saturday
        {"2000", "二月", 3, 31},    // leap year
        {"2099", "十二月", 3, 33},  // the last month of the list
    };
    for (const Layout& l : layouts) {
        showMonth(l.year, l.month);
        // All 42 cells are checked because one window shows the months in turn: t_1 is filled for
        // February 2015 and must be empty again for January 2000.
        for (int n = 1; n <= 42; ++n) {
            const bool inMonth = n >= l.first && n <= l.last;
            EXPECT_EQ(!cell(n).empty(), inMonth) << l.year << l.month << " t_" << n;
        }
        EXPECT_EQ(cell(l.first), "01") << l.year << l.month;
    }
    EXPECT_EQ(w->dw_calendar->describe("t_date.Text"), "2099年12月");
    EXPECT_EQ(w->st_month->text(), "12");
}

TEST_F(Calendar, SelectingCellsGivesBackTheirColumnColour) {
    ASSERT_NE(open(), nullptr);
    click(9);  // Monday 7 January
    EXPECT_EQ(back(7), "15780518") << "the Saturday cell gets its column's blue back";
    EXPECT_EQ(border(7), "0");
    EXPECT_EQ(back(9), "2685455");
    click(10);
    EXPECT_EQ(back(9), "15793151");
    EXPECT_EQ(w->sle_date->text(), "日期：2013/01/08");
    click(1);  // empty: before the first of the month
    EXPECT_EQ(w->sle_date->text(), "没选中日期!");
    EXPECT_EQ(w->of_get_date("date"), "Error");
    // With no day selected there is no key to store a note under, so the box takes no typing.
    EXPECT_FALSE(w->mle_record->enabled());
    EXPECT_EQ(back(1), "2685455") << "an empty cell still shows the selection";
    // Row 0 addresses the header band, where no day cell lies.
    vt::test::clickCell(w->dw_calendar, 0, "t_date");
    EXPECT_EQ(w->sle_date->text(), "没选中日期!") << "a click in the header changes nothing";
}

TEST_F(Calendar, NotesKeepLineBreaksAndBlankNotesCarryNoMark) {
    ASSERT_NE(open(), nullptr);
    type("first line\nsecond line\nthird");
    w->saveClicked();
    EXPECT_FALSE(w->uo_1->enabled());
    // An entry of the notes file is one line, so each line break inside a note is stored as ^r^n.
    EXPECT_NE(notesFile().find("2013/01/05=first line^r^nsecond line^r^nthird\r\n"), std::string::npos)
        << notesFile();
    // Leaving the day and coming back makes the box load the note from the file instead of keeping
    // the typed text.
    click(9);
    click(7);
    EXPECT_EQ(w->mle_record->text(), "first line\nsecond line\nthird") << "read back as it was typed";
    EXPECT_FALSE(w->uo_1->enabled()) << "loading a note is no change";

    type("  abc  ");
    w->saveClicked();
    EXPECT_NE(notesFile().find("2013/01/05=  abc  \r\n"), std::string::npos) << "spaces around are written";
    EXPECT_EQ(cell(7), "05\r\n        ●");
    // A note of spaces alone is stored as empty and loses its mark, unlike the line break further
    // down, which counts as content.
    type("   ");
    w->saveClicked();
    EXPECT_NE(notesFile().find("2013/01/05=\r\n"), std::string::npos) << "the key stays, empty";
    EXPECT_EQ(cell(7), "05");
    type("\n");
    w->saveClicked();
    EXPECT_EQ(cell(7), "05\r\n        ●") << "a line break is a note";
}

TEST_F(Calendar, RefusedWriteSaysSoAndKeepsTheNoteUnsaved) {
    ASSERT_NE(open(), nullptr);
    // A folder in place of the notes file: no write can replace it.
    std::filesystem::create_directory(dir.path().toStdString() + "/calendar.INI");
    type("precious");
    // Answers are queued before the call that shows the box; here it is the failure message.
    dialogs_->answerMessageBox(1);
    w->saveClicked();
    EXPECT_EQ(lastBox().title, "提示");
    EXPECT_EQ(lastBox().text, "保存失败");
    EXPECT_TRUE(w->uo_1->enabled());
    EXPECT_EQ(w->mle_record->text(), "precious");
    // Closing asks; the refused save keeps the window open.
    dialogs_->answerMessageBox(1);  // Yes
    // Answers are used in order: the first goes to the save question, this one to the failure
    // message that follows it.
    dialogs_->answerMessageBox(1);  // 保存失败
    EXPECT_EQ(vt::Close(w), -1);
    EXPECT_TRUE(vt::isOpen("w_calendar_1"));
    std::filesystem::remove(dir.path().toStdString() + "/calendar.INI");
    // One answer is enough now: the save succeeds, so only the question appears.
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(vt::Close(w), 1);
    EXPECT_EQ(w_calendar_1::wf_get_thisdayrecord("2013/01/05"), "precious");
}

// After a failed save the calendar stays on the day with the typed text, whichever way the clerk tried to
// leave it: another day, a step of the month, the month list.
TEST_F(Calendar, AFailedSaveKeepsTheCalendarOnTheDayWithTheTypedNote) {
    ASSERT_NE(open(), nullptr);
    std::filesystem::create_directory(dir.path().toStdString() + "/calendar.INI");
    type("typed for the 5th");
    // Run after each attempt to leave. The day, the text, the month list and the header must all
    // be as before, and the note must still count as unsaved.
    auto stays = [&](const char* how) {
        EXPECT_EQ(lastBox().text, "保存失败") << how;
        EXPECT_EQ(w->sle_date->text(), "日期：2013/01/05") << how;
        EXPECT_EQ(w->mle_record->text(), "typed for the 5th") << how;
        EXPECT_EQ(w->ddlb_month->text(), "一月") << how;
        EXPECT_EQ(w->dw_calendar->describe("t_date.Text"), "2013年01月") << how;
        EXPECT_TRUE(w->uo_1->enabled()) << how;
    };
    dialogs_->answerMessageBox(1);  // Yes, save
    dialogs_->answerMessageBox(1);  // 保存失败
    click(9);
    stays("another day");
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->st_nextmonth);
    stays("the next month");
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    // The year is already 2013, so only the month is picked and the question comes once. The list
    // has then moved to 三月 and must be put back to 一月 when the save fails.
    showMonth("2013", "三月");
    stays("the month list");
    // With the file writable again the same Yes saves, and the day changes.
    std::filesystem::remove(dir.path().toStdString() + "/calendar.INI");
    dialogs_->answerMessageBox(1);
    click(9);
    EXPECT_EQ(w->sle_date->text(), "日期：2013/01/07");
    EXPECT_EQ(w_calendar_1::wf_get_thisdayrecord("2013/01/05"), "typed for the 5th");
}

TEST_F(Calendar, SelectingAnotherDayAsksAboutTheTypedNote) {
    vt::SetProfileString("calendar.INI", "RECORD", "2013/01/07", "stored");
    ASSERT_NE(open(), nullptr);
    type("typed for the 5th");
    dialogs_->answerMessageBox(2);  // No
    click(9);
    EXPECT_EQ(lastBox().text, "修改内容未保存!需要保存吗?");
    EXPECT_EQ(lastBox().icon, vt::MsgIcon::Question);
    EXPECT_EQ(w->mle_record->text(), "stored");
    EXPECT_FALSE(w->uo_1->enabled());
    // No drops the typed text: nothing reaches the file for the 5th, and the box holds the stored
    // note of the 7th.
    EXPECT_EQ(w_calendar_1::wf_get_thisdayrecord("2013/01/05"), "");

    type("typed for the 7th");
    dialogs_->answerMessageBox(1);  // Yes
    click(10);
    EXPECT_EQ(w_calendar_1::wf_get_thisdayrecord("2013/01/07"), "typed for the 7th");
    EXPECT_EQ(w->sle_date->text(), "日期：2013/01/08");
    // Saving on the way out also marks the cell being left, 2 + 7 = t_9.
    EXPECT_EQ(cell(9), "07\r\n        ●");
}

TEST_F(Calendar, StepsAcrossYearEndsAndStopsAtTheLimits) {
    ASSERT_NE(open(), nullptr);
    struct Step {
        const char *year, *month;
        int direction;
        const char *toYear, *toMonth, *message;
    };
    // Stepping forward is refused from December 2050 as well as from December 2099, while December
    // 2060 steps on into 2061; later years are still reached through the list.
    const Step steps[] = {
        {"2019", "十二月", 1, "2020", "一月", nullptr},
        {"2020", "一月", -1, "2019", "十二月", nullptr},
        {"2013", "三月", 1, "2013", "四月", nullptr},
        {"2013", "三月", -1, "2013", "二月", nullptr},
        {"2060", "十二月", 1, "2061", "一月", nullptr},
        {"2050", "十二月", 1, "2050", "十二月", "已经到达年份上限!"},
        {"2099", "十二月", 1, "2099", "十二月", "已经到达年份上限!"},
        {"2000", "一月", -1, "2000", "一月", "已经到达年份下限!"},
    };
    for (const Step& s : steps) {
        showMonth(s.year, s.month);
        if (s.message) dialogs_->answerMessageBox(1);
        vt::test::clickButton(s.direction > 0 ? w->st_nextmonth : w->st_priormonth);
        EXPECT_EQ(w->ddlb_year->text(), s.toYear) << s.year << s.month;
        EXPECT_EQ(w->ddlb_month->text(), s.toMonth) << s.year << s.month;
        // substr counts bytes, and the header begins with the four ASCII digits of the year.
        EXPECT_EQ(w->dw_calendar->describe("t_date.Text").substr(0, 4), s.toYear);
        if (s.message) {
            EXPECT_EQ(lastBox().text, s.message);
        }
    }
}

TEST_F(Calendar, SteppingWithUnsavedChangesAsksOnceAndKeepsTheCellPosition) {
    ASSERT_NE(open(), nullptr);
    showMonth("2013", "三月");
    // 1 March 2013 is a Friday, so the 31st is in cell 5 + 31 = 36.
    click(36);  // 31 March, in the sixth row
    type("end of month");
    dialogs_->answerMessageBox(1);  // Yes, once
    vt::test::clickButton(w->st_nextmonth);
    EXPECT_EQ(w_calendar_1::wf_get_thisdayrecord("2013/03/31"), "end of month");
    EXPECT_EQ(w->ddlb_month->text(), "四月");
    // April 2013 starts on a Monday and fills t_2 to t_31; the selection stays on t_36, which is
    // now empty.
    EXPECT_EQ(w->sle_date->text(), "没选中日期!") << "April 2013 has no day in that cell";
    EXPECT_EQ(back(36), "2685455");
}

TEST_F(Calendar, ClosingAsksAboutUnsavedChanges) {
    ASSERT_NE(open(), nullptr);
    w->closeClicked();
    EXPECT_FALSE(vt::isOpen("w_calendar_1")) << "nothing unsaved: closes at once";
    // Lets pending events of the closed window run before another is opened under the same name.
    vt::test::drain();

    ASSERT_NE(open(), nullptr);
    type("kept?");
    dialogs_->answerMessageBox(2);  // No
    w->closeClicked();
    EXPECT_FALSE(vt::isOpen("w_calendar_1"));
    // The count covers the first close too, which had nothing to ask.
    EXPECT_EQ(dialogs_->shown().size(), 1u) << "asked once";
    EXPECT_EQ(w_calendar_1::wf_get_thisdayrecord("2013/01/05"), "");
    vt::test::drain();

    ASSERT_NE(open(), nullptr);
    type("kept");
    dialogs_->answerMessageBox(1);  // Yes, asked when the window system closes it
    // vt::Close raises the same question as closeClicked, and returns 1 when the window closes, -1
    // when it stays open.
    EXPECT_EQ(vt::Close(w), 1);
    EXPECT_EQ(w_calendar_1::wf_get_thisdayrecord("2013/01/05"), "kept");
}

TEST_F(Calendar, Screenshot) {
    // The skin entries and the note must be in their files before open(), which reads them.
    vt::SetProfileString("content.ini", "defaultskin", "captionbar", "skin\\captionbar.bmp");
    vt::SetProfileString("content.ini", "defaultskin", "border1", "8388608");
    vt::SetProfileString("content.ini", "defaultskin", "border2", "16744448");
    vt::SetProfileString("content.ini", "defaultskin", "border3", "16761024");
    vt::SetProfileString("content.ini", "defaultskin", "border4", "16777215");
    vt::SetProfileString("calendar.INI", "RECORD", "2013/01/08", "车辆年审^r^n保险到期");
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(w->skinned());
    click(10);
    vt::test::drain();
    const QPixmap shot = w->widget()->grab();
    EXPECT_EQ(shot.size(), w->widget()->size());
    // The picture is written only when the variable names a folder; without it the test still
    // checks the size of the grab.
    if (const char* path = std::getenv("VANTOREL_SCREENSHOT")) shot.save(QString(path) + "/calendar.png");
}

TEST_F(Calendar, HoverColoursComeAndGoAndSpareTheSelectedCell) {
    ASSERT_NE(open(), nullptr);  // t_7 (5 January) is selected
    // Moves the pointer into cell n, working from the left edges of the seven columns and a row
    // height of 136 units. For n = 9, col and row are both 1, giving x = 265 + 128 = 393 and y =
    // 172 + 136 + 66 = 374 before conversion to pixels.
    auto over = [&](int n) {
        const int col = (n - 1) % 7, row = (n - 1) / 7;
        const int xs[] = {5, 265, 526, 786, 1047, 1307, 1568};
        vt::test::movePointer(w->dw_calendar->canvas(), QPoint(vt::unitsToPixelsX(xs[col] + 128),
                                                               vt::unitsToPixelsY(172 + row * 136 + 66)));
    };
    over(9);
    EXPECT_EQ(back(9), "12381951");
    over(10);
    EXPECT_EQ(back(9), "15793151");
    EXPECT_EQ(back(10), "12381951");
    over(7);
    EXPECT_EQ(back(10), "15793151");
    EXPECT_EQ(back(7), "2685455") << "the selected cell takes no hover colour";
    // Over the selected cell no hovered cell is remembered, so leaving it has no colour to put
    // back.
    EXPECT_FALSE(w->is_mpriorobj.has_value());
    over(9);
    // The click comes while t_9 has the hover colour; moving away must not then give it back its
    // column colour.
    click(9);
    over(10);
    EXPECT_EQ(back(9), "2685455") << "a cell clicked while hovered keeps the selection colour";
    // Onto the window beside its controls, then onto the note.
    QWidget* surface = w->area();
    // Steps down two pixels at a time until no child widget lies under the point; the height check
    // ends the search if none is free.
    QPoint beside(2, 2);
    while (surface->childAt(beside) && beside.y() < surface->height()) beside += QPoint(0, 2);
    vt::test::movePointer(surface, beside);
    EXPECT_EQ(back(10), "15793151");

    vt::test::movePointer(w->mle_record->widget(), w->mle_record->widget()->rect().center());
    EXPECT_EQ(w->mle_record->backColor(), vt::RGB(238, 255, 238));
    EXPECT_EQ(w->mle_record->textColor(), vt::RGB(0, 0, 255));
    over(10);
    // The note box takes its own colours while the pointer is on it, and going back to the grid
    // must restore its background and clear ib_movein.
    EXPECT_EQ(w->mle_record->backColor(), vt::RGB(237, 237, 237));
    EXPECT_FALSE(w->ib_movein);
}

TEST_F(Calendar, StandAloneProgramOpensTheNotepad) {
    // Must be stored before the program starts: it ends up in the global gs_skintopic, checked
    // below.
    vt::SetProfileString("content.ini", "General", "skin", "defaultskin");
    fleetapp app;
    app.create();
    // The command line has no effect on what opens.
    app.open("ignored --arguments");
    EXPECT_TRUE(vt::isOpen("w_calendar_1"));
    EXPECT_EQ(vt::globals().get("gs_skintopic").toString(), "defaultskin");
    app.destroy();
}

}  // namespace
