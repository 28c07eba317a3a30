// The maintenance entry form driven as a clerk does, on both back-ends: the vehicle search over the fleet
// table, the generation of a record with its checks and the save that checks again and numbers at save.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "baoxian_fixture.h"
#include "clerk_keys.h"
#include "f_setdate.h"
#include "locks_watched.h"
#include "maintenance_sql.h"
#include "plate_typed_over.h"
#include "row_guard.h"
#include "w_car_find_vazarad.h"
#include "w_car_vazarad_erbao_add.h"
#include "window_actions.h"
#include "window_parts.h"

namespace {

using Entry = w_car_vazarad_erbao_add;

// Drives the entry form through search, generation and save. A test finds a vehicle, sets the
// dates, clicks cb_10 to build the record in dw_3 and then cb_save to store it; the order matters,
// because the save button stays disabled until a record has been generated. Records inserted with
// record() while a form is open play the part of another workstation. Message boxes are answered
// from a queue that has to be filled before the click that raises them.
class MaintenanceEntry : public InsuranceTest {
  protected:
    void entry(std::function<void(Entry&)> act) { open<Entry>("w_car_vazarad_erbao_add", std::move(act)); }
    // Finds the vehicle by plate and sets the handling date and the period.
    static void prepare(Entry& w, const char* plate, const char* handled, const char* start,
                        const char* end) {
        // uo_3 takes the handling date, uo_1 the first day and uo_2 the last. The pickers are fed
        // bare digits as a clerk types them, such as 20130401 for 2013-04-01. All three dates have
        // to be given here; a test that needs an empty picker uses f_setdate instead.
        vt::test::typeOverAndEnter(w.sle_chehao, plate);
        vt::test::typeIntoPicker(w.uo_3, vt::test::digitsOf(handled));
        vt::test::typeIntoPicker(w.uo_1, vt::test::digitsOf(start));
        vt::test::typeIntoPicker(w.uo_2, vt::test::digitsOf(end));
    }
    // A record as the entry form stores it.
    void record(int64_t id, const char* plate, long kind, const char* start, const char* end, int handled = 1,
                int void_ = 0) {
        // `end` is a date without a time and gets 23:59:59 appended, so a record to 2013-03-31 is
        // valid through that whole day. `start` serves as riqi as well as kaishiriqi. Year, month,
        // quarter and the paid flag are fixed and do not follow the dates.
        ASSERT_EQ(db().execute(
                      "insert into cheliang_jidujian (id, chehao, danganhao, chezhu, niandu, yuefen, jidu, "
                      "leixing, beizhu, riqi, kaishiriqi, shixiaoriqi, bz_zuofei, yibanli, caozuoyuan, "
                      "yifukuan) values (:id, :p, :d, '张三', 2013, 1, 1, :k, '', :s, :s2, :e, :z, :b, "
                      "'王会计', 0)",
                      {vt::Value(id), vt::Value(plate), vt::Value(vehicle(plate)), vt::Value(kind),
                       vt::Value(vt::ToDateTime(start)), vt::Value(vt::ToDateTime(start)),
                       vt::Value(vt::ToDateTime(std::string(end) + " 23:59:59")), vt::Value(void_),
                       vt::Value(handled)}),
                  0)
            << db().SQLErrText;
        // Committed at once, so the record stands even if a rollback follows while a form is open.
        ASSERT_EQ(db().commit(), 0);
    }
};

// The defaults seen here carry through to the save tests: kind 1, 已办理 ticked and 已付款 clear. The
// panel dw_1 holds one row even before a search, so a row count of 1 does not mean that a vehicle
// was found.
TEST_F(MaintenanceEntry, OpensOnKindOneWithAnEmptyPanel) {
    entry([&](Entry& w) {
        screenshot(w);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_jidujianleixing->getItem(1, "id").toInt64(), 1);
        // Returns the name the list shows for the kind number in row 1, the same name that the
        // validity warning puts in brackets.
        EXPECT_EQ(w.dw_jidujianleixing->describe("Evaluate('lookupdisplay(id)', 1)"), "二级维护");
        EXPECT_TRUE(w.cbx_1->checked());
        EXPECT_FALSE(w.cbx_2->checked());
        EXPECT_FALSE(w.cb_save->enabled());
        EXPECT_EQ(w.dw_list->rowCount(), 0);
    });
}

TEST_F(MaintenanceEntry, SearchBoxesReadTheFleetTable) {
    const int64_t first = vehicle("粤B12345"), second = vehicle("粤B12388");
    record(1, "粤B12345", 1, "2013-01-01", "2013-03-31");
    record(2, "粤B12345", 2, "2013-04-01", "2013-06-30");
    record(3, "粤B12345", 1, "2013-07-01", "2013-09-30", 1, 1);  // void: not in the history
    entry([&](Entry& w) {
        // Part of a plate is enough, and blanks around it do not count: " 12345 " finds 粤B12345.
        vt::test::typeOverAndEnter(w.sle_chehao, " 12345 ");
        EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤B12345");
        ASSERT_EQ(w.dw_list->rowCount(), 2);
        EXPECT_EQ(w.dw_list->getItem(1, "id").toInt64(), 2) << "newest first";

        // Any key blanks the panel and keeps the history.
        vt::test::reach(w.sle_chehao);
        vt::test::press(Qt::Key_Left);
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        EXPECT_EQ(w.dw_list->rowCount(), 2);

        // A telephone matching several vehicles opens the finder unfiltered, with the kind "其它".
        vt::test::typeOver(w.sle_qita->widget(), "138");
        // The actions on the finder are registered before Enter is pressed, because that key opens
        // it. popwindowreturn carries the kind of search and the typed text across. The row is
        // then chosen by plate, so the order of the matches does not matter.
        vt::test::whenOpen<w_car_find_vazarad>("w_car_find_vazarad", [&](w_car_find_vazarad& f) {
            EXPECT_EQ(popwindowreturn.leixing, "其它");
            EXPECT_EQ(popwindowreturn.inputvalue, "138");
            EXPECT_GE(f.dw_1->rowCount(), 2);
            f.dw_1->setRow(f.dw_1->find("车牌号码 = '粤B12388'", 1, f.dw_1->rowCount()));
            vt::test::clickButton(f.cb_2);
        });
        vt::test::pressEnter();
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), second);
        // 粤B12388 has no records, so the history of the vehicle shown before has to be gone.
        EXPECT_EQ(w.dw_list->rowCount(), 0);

        vt::test::typeOverAndEnter(w.sle_id, std::to_string(first));
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), first);
    });
    // None of the searches raised a message box, not even the one with several matches.
    EXPECT_EQ(shownCount(), 0u);
}

TEST_F(MaintenanceEntry, SearchesThatFindNothingSayWhich) {
    entry([&](Entry& w) {
        // Each entry gives the box, the text typed and the message expected. In sle_id, text that
        // is no number and an empty box end in the same message.
        expectSearchesFindNothing(w, {{"sle_chehao", "999", "车辆库中没有该车号的记录,请核实!"},
                                      {"sle_chezhu", "赵", "车辆库中没有该车主的记录,请核实!"},
                                      {"sle_qita", "555", "车辆库中没有该电话的记录,请核实!"},
                                      {"sle_id", "abc", "车辆库中没有该档案的记录,请核实!"},
                                      {"sle_id", "", "车辆库中没有该档案的记录,请核实!"}});
    });
}

TEST_F(MaintenanceEntry, GeneratesTheWholeRecord) {
    // Belongs to another vehicle and another kind, so the number 42 below shows that numbering
    // runs over the whole table.
    record(41, "粤B12388", 2, "2013-01-01", "2013-03-31");
    vt::globals().set("gs_操作员姓名", vt::Value("李出纳"));
    entry([&](Entry& w) {
        // The handling date lies in another quarter than the period, which tells the two sources
        // apart: month 12 and quarter 4 can only come from the handling date, as a period from
        // January to March would give quarter 1.
        prepare(w, "粤B12345", "2013-12-31", "2013-01-01", "2013-03-31");
        // Both ticks are turned against their defaults, so yibanli 0 and yifukuan 1 show that the
        // record follows the boxes.
        vt::test::clickButton(w.cbx_1);  // unticked
        vt::test::clickButton(w.cbx_2);  // ticked
        const vt::DateTime before = vt::Now();
        vt::test::clickButton(w.cb_10);
        ASSERT_EQ(w.dw_3->rowCount(), 1);
        EXPECT_TRUE(w.cb_save->enabled());
        EXPECT_EQ(w.dw_3->getItem(1, "id").toInt64(), 42) << "after the highest id of every vehicle";
        EXPECT_EQ(w.dw_3->getItem(1, "chehao").toString(), "粤B12345");
        EXPECT_EQ(w.dw_3->getItem(1, "danganhao").toInt64(), vehicle("粤B12345"));
        EXPECT_EQ(w.dw_3->getItem(1, "chezhu").toString(), "张三");
        EXPECT_EQ(w.dw_3->getItem(1, "niandu").toInt64(), 2013);
        EXPECT_EQ(w.dw_3->getItem(1, "yuefen").toInt64(), 12);
        EXPECT_EQ(w.dw_3->getItem(1, "jidu").toInt64(), 4);
        EXPECT_EQ(w.dw_3->getItem(1, "leixing").toInt64(), 1);
        EXPECT_EQ(w.dw_3->getItem(1, "beizhu").toString(), "2013.01.01-2013.03.31");
        // riqi joins the date from uo_3 with the time of day at generation. The date can be
        // compared exactly, the time only with the moment noted before the click.
        const vt::DateTime riqi = w.dw_3->getItem(1, "riqi").toDateTime();
        EXPECT_EQ(riqi.date(), *vt::Date::make(2013, 12, 31));
        EXPECT_GE(riqi.time(), before.time());
        EXPECT_EQ(vt::String(w.dw_3->getItem(1, "kaishiriqi"), "yyyy-mm-dd hh:mm:ss"), "2013-01-01 00:00:00");
        EXPECT_EQ(vt::String(w.dw_3->getItem(1, "shixiaoriqi"), "yyyy-mm-dd hh:mm:ss"),
                  "2013-03-31 23:59:59");
        EXPECT_EQ(w.dw_3->getItem(1, "bz_zuofei").toInt64(), 0);
        EXPECT_EQ(w.dw_3->getItem(1, "yibanli").toInt64(), 0);
        EXPECT_EQ(w.dw_3->getItem(1, "yifukuan").toInt64(), 1);
        EXPECT_EQ(w.dw_3->getItem(1, "caozuoyuan").toString(), "李出纳");

        // A second generation numbers again and replaces the row.
        vt::test::clickButton(w.cb_10);
        // Nothing was stored in between, so the highest id is still 41 and the number comes out as
        // 42 again.
        EXPECT_EQ(w.dw_3->rowCount(), 1);
        EXPECT_EQ(w.dw_3->getItem(1, "id").toInt64(), 42);
    });
}

TEST_F(MaintenanceEntry, QuarterAndPeriodFollowTheDates) {
    struct Case {
        int month;
        long quarter;
    };
    // The months lie on the edges of the quarters: 3 still belongs to quarter 1 and 4 opens
    // quarter 2, while 9 closes quarter 3 and 10 opens quarter 4.
    for (const Case& c : {Case{1, 1}, Case{3, 1}, Case{4, 2}, Case{9, 3}, Case{10, 4}, Case{12, 4}})
        EXPECT_EQ(maintenance_quarter(c.month), c.quarter) << c.month;
    // A period of a single day still writes both dates.
    EXPECT_EQ(maintenance_period_text(*vt::Date::make(2013, 4, 1), *vt::Date::make(2013, 4, 1)),
              "2013.04.01-2013.04.01");
}

// Only the first check that fails raises a box. With all three dates missing the message is about
// the start, so the start is checked before the end and before the handling date. The case without
// a handling date has a valid period, so the checks on the period let it through to that last
// message.
TEST_F(MaintenanceEntry, GenerationStopsAtTheFirstFailedCheck) {
    struct Case {
        const char* name;
        const char* plate;
        // Here and in the two dates below, a null pointer leaves the picker empty.
        const char* handled;
        const char* start;
        const char* end;
        const char* message;
    };
    for (const Case& c : {
             Case{"no vehicle", "", "2013-04-01", "2013-04-01", "2013-06-30", "请输入车号或车辆档案号!"},
             Case{"no dates at all", "粤B12345", nullptr, nullptr, nullptr, "请选择正确的开始日期!"},
             Case{"no end", "粤B12345", "2013-04-01", "2013-04-01", nullptr, "请选择正确的结束日期!"},
             Case{"start after end", "粤B12345", "2013-04-01", "2013-07-01", "2013-06-30",
                  "开始日期不能小于结束日期!"},
             Case{"no handling date", "粤B12345", nullptr, "2013-04-01", "2013-06-30",
                  "请选择正确的办理日期!"},
         }) {
        dialogs_->answerMessageBox(1);
        entry([&](Entry& w) {
            // A completed generation first: a stop afterwards drops its row and disables the save.
            prepare(w, "粤B12345", "2013-04-01", "2013-04-01", "2013-06-30");
            vt::test::clickButton(w.cb_10);
            ASSERT_TRUE(w.cb_save->enabled()) << c.name;
            // A key pressed in the plate box blanks the vehicle panel, which leaves the form
            // without a vehicle although all dates of this case are valid.
            if (*c.plate == '\0') {
                vt::test::reach(w.sle_chehao);
                vt::test::press(Qt::Key_A);
            } else {
                vt::test::typeOverAndEnter(w.sle_chehao, c.plate);
            }
            // Set after the search and through f_setdate, which can also empty a picker by way of
            // nullopt.
            f_setdate(w.uo_3, c.handled ? std::optional<std::string>(c.handled) : std::nullopt);
            f_setdate(w.uo_1, c.start ? std::optional<std::string>(c.start) : std::nullopt);
            f_setdate(w.uo_2, c.end ? std::optional<std::string>(c.end) : std::nullopt);
            vt::test::clickButton(w.cb_10);
            EXPECT_EQ(lastShown().text, c.message) << c.name;
            EXPECT_EQ(lastShown().title, "提示") << c.name;
            EXPECT_EQ(w.dw_3->rowCount(), 0) << c.name;
            EXPECT_FALSE(w.cb_save->enabled()) << c.name;
        });
    }
}

// Of the two handled, live records of this vehicle and kind, the newer record 2 decides, not
// record 1 that runs longest. A start on 2013-03-31 lies before its end at 23:59:59 that day and
// is refused; 2013-04-01 lies after it and passes. If any of the other records counted, the second
// case would be refused too, as they run to the end of 2014 or 2015.
TEST_F(MaintenanceEntry, OnlyTheCurrentValidityOfTheKindHoldsANewStartBack) {
    record(1, "粤B12345", 1, "2012-01-01", "2014-12-31");        // older, runs longer: not current
    record(2, "粤B12345", 1, "2013-01-01", "2013-03-31");        // the current validity of kind 1
    record(3, "粤B12345", 1, "2013-01-01", "2015-12-31", 0);     // not handled
    record(4, "粤B12345", 1, "2013-01-01", "2015-12-31", 1, 1);  // void
    record(5, "粤B12345", 2, "2013-01-01", "2015-12-31");        // another kind
    record(6, "粤B12388", 1, "2013-01-01", "2015-12-31");        // another vehicle
    struct Case {
        const char* start;
        bool refused;
    };
    for (const Case& c : {Case{"2013-03-31", true}, Case{"2013-04-01", false}}) {
        // The accepted start raises no box, so an answer is queued for the refused one only.
        if (c.refused) dialogs_->answerMessageBox(1);
        entry([&](Entry& w) {
            prepare(w, "粤B12345", "2013-04-01", c.start, "2013-06-30");
            vt::test::clickButton(w.cb_10);
            EXPECT_EQ(w.dw_3->rowCount(), c.refused ? 0 : 1) << c.start;
            if (c.refused) {
                EXPECT_EQ(lastShown().text, "该车 [二级维护] 季度检有效期载止为2013-03-31 23:59:59,请核实!");
            }
        });
    }
}

TEST_F(MaintenanceEntry, AKindWithoutANameWarnsWithEmptyBrackets) {
    record(1, "粤B12345", 9, "2013-01-01", "2013-03-31");
    dialogs_->answerMessageBox(1);
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "2013-03-01", "2013-03-01", "2013-06-30");
        // Written into the row directly, since a kind without a name cannot be picked by typing.
        // The check works on the number 9 and still finds record 1; only the name for the brackets
        // is missing.
        vt::test::setValueDirectly(w.dw_jidujianleixing, 1, "id", vt::Value(9));  // the list names no kind 9
        vt::test::clickButton(w.cb_10);
        EXPECT_EQ(lastShown().text, "该车 [] 季度检有效期载止为2013-03-31 23:59:59,请核实!");
    });
}

TEST_F(MaintenanceEntry, ANewSearchDropsTheGeneratedRecord) {
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "2013-04-01", "2013-04-01", "2013-06-30");
        vt::test::clickButton(w.cb_10);
        ASSERT_TRUE(w.cb_save->enabled());
        // If the generated row survived this search, a record made for 粤B12345 could be saved
        // while the panel shows 粤B12388.
        vt::test::typeOverAndEnter(w.sle_chehao, "12388");
        EXPECT_EQ(w.dw_3->rowCount(), 0);
        EXPECT_FALSE(w.cb_save->enabled());
    });
}

TEST_F(MaintenanceEntry, SaveStoresTheRecordUnderTheNextFreeNumber) {
    dialogs_->answerMessageBox(1);
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "2013-04-01", "2013-04-01", "2013-06-30");
        vt::test::clickButton(w.cb_10);
        // The table is empty, so the generation proposes number 1. That number is provisional: the
        // save has to look for a free one again.
        ASSERT_EQ(w.dw_3->getItem(1, "id").toInt64(), 1);
        // Another workstation stores record 1 meanwhile: the save takes number 2.
        record(1, "粤B12388", 1, "2013-01-01", "2013-03-31");
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "录入成功！");
        // A stored record leaves a blank form with the save disabled, so a second click cannot
        // store the same record twice.
        EXPECT_EQ(w.dw_3->rowCount(), 0);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        EXPECT_FALSE(w.cb_save->enabled());
    });
    // Confirms the new number and also that the untouched ticks were stored with their defaults,
    // yibanli 1 and yifukuan 0.
    EXPECT_EQ(
        count("select count(*) from cheliang_jidujian where id = 2 and chehao = '粤B12345' and leixing = 1 "
              "and yibanli = 1 and yifukuan = 0 and bz_zuofei = 0 and beizhu = '2013.04.01-2013.06.30'"),
        1);
}

TEST_F(MaintenanceEntry, SaveRefusesAValiditySavedMeanwhile) {
    dialogs_->answerMessageBox(1);
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "2013-04-01", "2013-04-01", "2013-06-30");
        // This passes because the table holds no record yet. Only the check repeated at save can
        // meet record 7, which is valid to 2013-05-31 23:59:59 and so runs past the new start of
        // 2013-04-01.
        vt::test::clickButton(w.cb_10);
        // Another workstation stores a handled record of the same kind running past the new start.
        record(7, "粤B12345", 1, "2013-03-01", "2013-05-31");
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "该车 [二级维护] 季度检有效期载止为2013-05-31 23:59:59,请核实!");
        // A refused save keeps the generated row and the button, so the clerk does not lose the
        // record. The one row counted below is record 7.
        EXPECT_EQ(w.dw_3->rowCount(), 1);
        EXPECT_TRUE(w.cb_save->enabled());
    });
    EXPECT_EQ(count("select count(*) from cheliang_jidujian"), 1);
}

// Another desk changes the vehicle's plate after the generation: the save stores nothing and says the row
// changed, so that no record is left under a plate no vehicle carries. The plate the record stores shows
// read-only, on the card and in the record.
TEST_F(MaintenanceEntry, ARecordOfAVehicleWhosePlateChangedMeanwhileStoresNothing) {
    // Runs every plate case listed for this form twice, with the other desk's change committed and
    // with it held. Both have to end the same way.
    for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases("w_car_vazarad_erbao_add"))
        for (const bool held : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(held ? "the plate change held" : "the plate change committed");
            dialogs_->answerMessageBox(1);
            entry([&](Entry& w) {
                prepare(w, "粤B12345", "2013-04-01", "2013-04-01", "2013-06-30");
                vt::test::clickButton(w.cb_10);
                ASSERT_TRUE(w.cb_save->enabled());
                // The save takes its lock before its first read, and then finds the plate changed.
                std::string locks;
                plateChangedMeanwhile(held, [&] {
                    // Clicks the save and returns what was locked before its first read. The order
                    // matters: a check read before the lock could be out of date by the time the
                    // record is written.
                    locks = vt::test::locksBeforeFirstRead(db(), [&] { vt::test::clickButton(w.cb_save); });
                });
                EXPECT_EQ(locks, "cheliang_jidujian");
                EXPECT_EQ(lastShown().text, kRowChangedText);
                EXPECT_EQ(w.dw_3->rowCount(), 1);
            });
            // Counted after the form is gone, so nothing was stored on the way out either.
            EXPECT_EQ(count("select count(*) from cheliang_jidujian"), 0);
        }
}

// What the clerk chose for a record is asked about on every way out while it is not stored: the kind
// picked, a date keyed into a picker, a tick changed, a generated record. Cancel goes back to the form as
// it stood, No leaves without storing, Yes generates and stores and leaves only when that succeeded; a
// search alone, or a stored record, leaves without a question.
class MaintenanceLeave : public MaintenanceEntry {
  protected:
    static constexpr const char* kQuestion = "你是否要保存你所填写的数据？";
    // Opens the entry form, runs `act` on it and answers whether the form closed.
    bool leaving(const std::function<void(Entry&)>& act) {
        // True means that the form closed. Tests in which every question is answered with Cancel
        // therefore expect false.
        return closedBy<Entry>("w_car_vazarad_erbao_add", act);
    }
    // Counts the records of all vehicles, so the figure is meaningful only when a test knows every
    // record it has put in the table.
    long stored() { return count("select count(*) from cheliang_jidujian"); }
    // Every way out asks and Cancel stays; Esc is pressed in the plate box.
    void expectEveryWayAsks(Entry& w) {
        // The lambda puts the focus into the plate box before Esc, so the key does not depend on
        // where the entry under test left it. The exit button is passed as the command_button
        // inside cb_exit, which is the part that takes the click.
        vt::test::expectEveryWayAsksAndCancelStays(
            *dialogs_, w, {w.cb_exit->command_button}, [&] { w.sle_chehao->setFocus(); }, kQuestion);
    }
};

TEST_F(MaintenanceLeave, EveryEntryOfTheRecordIsAskedAboutOnEveryWayOut) {
    struct Case {
        const char* entry;
        std::function<void(Entry&)> enter;
        std::function<void(Entry&)> expectKept;  // the entry as it stands after Cancel
    };
    // Each case makes one entry on a fresh form, so the question can only be due to that entry.
    // `expectKept` then reads the same control again to show that Cancel has not reset it.
    const std::vector<Case> cases = {
        {"the kind picked",
         [](Entry& w) { vt::test::typeIntoCell(w.dw_jidujianleixing, 1, "id", "综合性能检测"); },
         [](Entry& w) {
             // The picked kind may still sit in the cell's editor, so it is accepted before the
             // row is read.
             w.dw_jidujianleixing->acceptText();
             EXPECT_EQ(w.dw_jidujianleixing->getItem(1, "id").toInt64(), 2);
         }},
        {"the handling date", [](Entry& w) { vt::test::typeIntoPicker(w.uo_3, "20130401"); },
         [](Entry& w) { EXPECT_EQ(picker_date(w.uo_3), *vt::Date::make(2013, 4, 1)); }},
        {"the first day", [](Entry& w) { vt::test::typeIntoPicker(w.uo_1, "20130401"); },
         [](Entry& w) { EXPECT_EQ(picker_date(w.uo_1), *vt::Date::make(2013, 4, 1)); }},
        {"the last day", [](Entry& w) { vt::test::typeIntoPicker(w.uo_2, "20130630"); },
         [](Entry& w) { EXPECT_EQ(picker_date(w.uo_2), *vt::Date::make(2013, 6, 30)); }},
        {"已付款 ticked", [](Entry& w) { vt::test::clickButton(w.cbx_2); },
         [](Entry& w) { EXPECT_TRUE(w.cbx_2->checked()); }},
        {"已办理 cleared", [](Entry& w) { vt::test::clickButton(w.cbx_1); },
         [](Entry& w) { EXPECT_FALSE(w.cbx_1->checked()); }},
        {"a generated record",
         [](Entry& w) {
             // Only a plate is typed and no date is set, yet the generation succeeds, so the
             // pickers have to open with dates that pass its checks.
             vt::test::typeOverAndEnter(w.sle_chehao, "12345");
             vt::test::clickButton(w.cb_10);
             ASSERT_EQ(w.dw_3->rowCount(), 1);
         },
         [](Entry& w) {
             EXPECT_EQ(w.dw_3->rowCount(), 1);
             EXPECT_TRUE(w.cb_save->enabled());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The checks of `expectKept` run after all attempts to leave, while the form is still
        // open.
        EXPECT_FALSE(leaving([&](Entry& w) {
            c.enter(w);
            expectEveryWayAsks(w);
            c.expectKept(w);
        }));
    }
    EXPECT_EQ(stored(), 0);
}

TEST_F(MaintenanceLeave, NoLeavesWithoutStoringAndYesStoresTheRecordFirst) {
    EXPECT_TRUE(leaving([&](Entry& w) {
        vt::test::typeIntoPicker(w.uo_3, "20130401");
        // 2 answers No and 1 answers Yes. Answers are used up in the order they were queued, so
        // the one for the question has to come before the one for any message that follows it.
        dialogs_->answerMessageBox(2);  // No
        vt::test::pressEsc();
        vt::test::drain();
    }));
    EXPECT_EQ(stored(), 0);

    EXPECT_TRUE(leaving([&](Entry& w) {
        // No vehicle yet: the generation refuses and the form stays.
        vt::test::typeIntoPicker(w.uo_3, "20130401");
        dialogs_->answerMessageBox(1);  // Yes
        dialogs_->answerMessageBox(1);  // 请输入车号或车辆档案号!
        vt::test::clickButton(w.cb_exit->command_button);
        vt::test::drain();
        // Stops here if the form has closed, because the steps below go on working with its
        // controls.
        ASSERT_TRUE(w.isOpen()) << "a refused save left the form";
        EXPECT_EQ(lastShown().text, "请输入车号或车辆档案号!");
        // cb_10 is deliberately not clicked: Yes has to generate the record as well as store it.
        // Two boxes follow, the question and the success message.
        prepare(w, "12345", "2013-04-01", "2013-04-01", "2013-06-30");
        dialogs_->answerMessageBox(1);  // Yes
        dialogs_->answerMessageBox(1);  // 录入成功！
        vt::test::clickButton(w.cb_exit->command_button);
        vt::test::drain();
    }));
    // The period text ties the stored row to the second attempt, since the first one had no
    // vehicle and stored nothing.
    EXPECT_EQ(count("select count(*) from cheliang_jidujian where chehao = '粤B12345' and beizhu = "
                    "'2013.04.01-2013.06.30'"),
              1);
}

TEST_F(MaintenanceLeave, ASearchOrAStoredRecordLeavesWithoutAQuestion) {
    EXPECT_TRUE(leaving([&](Entry& w) {
        vt::test::typeOverAndEnter(w.sle_chehao, "12345");
        ASSERT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤B12345");
        // Text left standing in a search box is no entry of the record either, so leaving still
        // asks nothing.
        vt::test::typeOver(w.sle_chezhu, "张");
        w.sle_chehao->setFocus();
        vt::test::pressEsc();
        vt::test::drain();
    }));
    EXPECT_TRUE(leaving([&](Entry& w) {
        prepare(w, "12345", "2013-04-01", "2013-04-01", "2013-06-30");
        // The kind, the tick and the generated record would each raise the question while unsaved.
        // Once the record is stored they must no longer count as open entries.
        vt::test::typeIntoCell(w.dw_jidujianleixing, 1, "id", "综合性能检测");
        vt::test::clickButton(w.cbx_2);
        vt::test::clickButton(w.cb_10);
        dialogs_->answerMessageBox(1);  // 录入成功！
        vt::test::clickButton(w.cb_save);
        ASSERT_EQ(stored(), 1);
        // Taken after the success message, so any box raised by the exit button shows up as a
        // difference.
        const size_t before = shownCount();
        vt::test::clickButton(w.cb_exit->command_button);
        vt::test::drain();
        EXPECT_EQ(shownCount(), before) << lastShown().text;
    }));
    // Over both passes the only box is the one that reports the stored record, so the search in
    // the first pass raised none.
    EXPECT_EQ(shownCount(), 1u);
}

}  // namespace
