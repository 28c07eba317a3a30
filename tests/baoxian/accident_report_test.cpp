// Accident cases reported on both report forms, on both back-ends: the case number, the period of the
// accident, the policy copied from the register, the vehicle's key, the finder of the pop-up form and
// the leave question.
#include <gtest/gtest.h>

#include <string>

#include "accident_case.h"
#include "baoxian_fixture.h"
#include "clerk_keys.h"
#include "host_globals.h"
#include "locks_watched.h"
#include "plate_typed_over.h"
#include "register_mishapbook.h"
#include "row_guard.h"
#include "w_car_find_vazarad_baoan.h"
#include "w_vazarad_baoanfangshi.h"
#include "w_vazarad_shigu_baoan_add.h"
#include "w_vazarad_shigu_baoan_add_new.h"
#include "window_actions.h"

namespace {

using Report = w_vazarad_shigu_baoan_add;
using Form = w_vazarad_shigu_baoan_add_new;

// Both forms write to baoxianchuxian, and the tests read the stored row back by SQL.
// w_vazarad_shigu_baoan_add finds its vehicle through the box sle_chehao and keeps the entry row
// in dw_luru; w_vazarad_shigu_baoan_add_new takes its vehicle from a finder window and keeps the
// row in dw_1. A box or window that opens inside a click has to have its answer or handler set up
// before that click.
class AccidentReport : public InsuranceTest {
  protected:
    void SetUp() override {
        InsuranceTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the clock and the shared state are touched.
        if (IsSkipped() || HasFatalFailure()) return;
        // The expiry checks depend on this moment: a policy ending 2024-06-15 08:59:59 is over by
        // one second, one ending in January 2025 is in force.
        pinClocks(vt::ToDateTime("2024-06-15 09:00:00"));
        // This global is shared between windows and would carry one test's finder search into the
        // next.
        popwindowreturn = {};
    }

    // Returns null after a non-fatal failure, because ASSERT_* cannot be used in a function that
    // returns a value. Callers therefore assert the pointer before they use it.
    template <class W>
    W* openWindow(const char* name) {
        auto* w = dynamic_cast<W*>(vt::Open(name).get());
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // An update, so the plate must already be in the register: for an unknown plate no row
    // changes. A null `end` stores a NULL expiry. The forms copy the policy when they find the
    // vehicle, so this has to run before the search. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void registerPolicy(const char* plate, const char* number, const char* insurer, const char* end) {
        ASSERT_EQ(db().execute("update table_车辆登记表 set 保险单号 = :n, 保险公司 = :c, 投保日期 = :t, "
                               "保险生效时间 = :s, 保险到期时间 = :e where 车牌号码 = :p",
                               {vt::Value(number), vt::Value(insurer),
                                vt::Value(vt::ToDateTime("2024-01-01 08:00:00")),
                                vt::Value(vt::ToDateTime("2024-01-02 00:00:00")),
                                end ? vt::Value(vt::ToDateTime(end)) : vt::Value::null(vt::Type::DateTime),
                                vt::Value(plate)}),
                  0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // Opens the pop-up form's finder, searches `text` among the owners (or the plates) and takes the one
    // vehicle found into the case row.
    static void pickInFinder(Form* w, bool byPlate, const char* text) {
        // The handler is set before the click on pb_1 that opens the finder. It refers to this
        // function's parameters by reference, so it has to run before the function returns.
        vt::test::whenOpen<w_car_find_vazarad_baoan>("w_car_find_vazarad_baoan",
                                                     [&](w_car_find_vazarad_baoan& f) {
                                                         vt::test::clickButton(byPlate ? f.rb_2 : f.rb_1);
                                                         vt::test::typeOver(f.sle_1, text);
                                                         vt::test::clickButton(f.cb_1);
                                                         ASSERT_EQ(f.dw_1->rowCount(), 1);
                                                         vt::test::clickButton(f.cb_2);
                                                     });
        vt::test::clickButton(w->pb_1);
    }
    // Puts a case straight into the table under a number of the test's choosing, past the forms'
    // own numbering. A `void_` of 1 marks it void. Columns not named here keep the table's
    // defaults.
    void storedCase(long id, int void_ = 0) {
        ASSERT_EQ(db().execute("insert into baoxianchuxian (id, bz_baoan, bz_zuofei) values (:id, 1, :z)",
                               {vt::Value(id), vt::Value(void_)}),
                  0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // Reads a single value as text. A NULL comes back as "<null>", so an expectation can tell it
    // from an empty string.
    std::string text(const std::string& sql) {
        vt::Value v = vt::Value::null(vt::Type::String);
        db().selectInto(sql, {}, {&v});
        return v.isNull() ? "<null>" : vt::String(v);
    }
};

TEST_F(AccidentReport, NumbersFollowTheHighestStoredCaseVoidOnesIncluded) {
    EXPECT_EQ(accident_case_next_id(db()).payload, 1) << "an empty table";
    // With -3 as the only number, the highest plus one would be -2; the numbering has to start at
    // 1 instead.
    storedCase(-3);
    EXPECT_EQ(accident_case_next_id(db()).payload, 1) << "no number above 0";
    // Only case 7 is void. If void cases were passed over, the highest would be 6 and the next
    // number 7, which is already taken; counting them gives 8.
    for (long id = 1; id <= 7; ++id) storedCase(id, id == 7 ? 1 : 0);
    EXPECT_EQ(accident_case_next_id(db()).payload, 8);
}

TEST_F(AccidentReport, PeriodComesFromTheAccidentDate) {
    struct Case {
        const char* day;
        long year, month, quarter;
    };
    // The dates sit on the edges: 31 March and 1 April fall on either side of a quarter's end (1
    // and 2), 31 December and 1 January on either side of a year's end (quarters 4 and 1).
    for (const Case& c :
         {Case{"2024-03-31", 2024, 3, 1}, Case{"2024-04-01", 2024, 4, 2}, Case{"2024-12-01", 2024, 12, 4},
          Case{"2024-12-31", 2024, 12, 4}, Case{"2023-01-01", 2023, 1, 1}}) {
        const AccidentPeriod p = accident_period(vt::ToDate(c.day));
        EXPECT_EQ(p.niandu, c.year) << c.day;
        EXPECT_EQ(p.yuefen, c.month) << c.day;
        EXPECT_EQ(p.jidu, c.quarter) << c.day;
    }
}

TEST_F(AccidentReport, ReportCopiesThePolicyAndSavesACaseForSubmission) {
    registerPolicy("粤B12345", "PD-1", "国瑞保险", "2025-01-01 23:59:59");
    const int64_t vehicle7 = vehicle("粤B12345");
    Report* w = openWindow<Report>("w_vazarad_shigu_baoan_add");
    ASSERT_NE(w, nullptr);
    screenshot(*w);
    // Save stays off until a vehicle has been found, so a case cannot be stored without one.
    EXPECT_FALSE(w->cb_save->enabled());
    // The last three characters of the plate are enough to find 粤B12345, and Enter starts the
    // search.
    vt::test::typeOverAndEnter(w->sle_chehao, "345");
    ASSERT_EQ(w->dw_luru->rowCount(), 1);
    EXPECT_TRUE(w->cb_save->enabled());
    // danganhao holds the vehicle's key in the register, which ties the case to the vehicle
    // whatever plate text the case carries.
    EXPECT_EQ(w->dw_luru->getItem(1, "danganhao").toString(), std::to_string(vehicle7));
    EXPECT_EQ(w->dw_luru->getItem(1, "chezhu").toString(), "张三");
    EXPECT_EQ(w->dw_luru->getItem(1, "baoanren").toString(), "王会计");
    EXPECT_EQ(w->dw_luru->getItem(1, "baoxiandanhao").toString(), "PD-1");
    EXPECT_EQ(w->dw_luru->getItem(1, "baoxiangongsi").toString(), "国瑞保险");
    // The copied policy can be changed before the save; the moments are the pickers' at the save.
    vt::test::typeIntoCell(w->dw_luru, 1, "baoxiandanhao", "PD-1A");
    vt::test::typeIntoCell(w->dw_luru, 1, "chuxiandidian", "广州大道");
    // uo_1 and uo_2 together make chuxianriqi, uo_3 and uo_4 make baoanriqi. The two dates lie in
    // different quarters on purpose: 31 March gives month 3, quarter 1, while 2 April would give
    // month 4, quarter 2, so the stored period shows which date it was taken from.
    vt::test::typeIntoPicker(w->uo_1, "20240331");
    vt::test::typeIntoPicker(w->uo_2, "143005");
    vt::test::typeIntoPicker(w->uo_3, "20240402");
    vt::test::typeIntoPicker(w->uo_4, "080500");
    storedCase(1);  // another workstation reported a case meanwhile: the number is taken at the save
    // The answer is queued first because the box comes up while the click is still running. 1 is
    // OK, go on entering.
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_save);
    EXPECT_EQ(lastShown().text, "保存成功，是否继续录入?");
    EXPECT_EQ(count("select count(*) from baoxianchuxian"), 2);
    EXPECT_EQ(text("select baoxiandanhao from baoxianchuxian where id = 2"), "PD-1A");
    EXPECT_EQ(text("select danganhao from baoxianchuxian where id = 2"), std::to_string(vehicle7));
    // Packs the period into one number: 2024, 3 and 1 give 20240031. Had the report date been
    // used, it would be 20240042.
    EXPECT_EQ(count("select niandu * 10000 + yuefen * 10 + jidu from baoxianchuxian where id = 2"),
              2024 * 10000 + 3 * 10 + 1);
    // A flag left NULL would fail its comparison with 0 and drop the row from the count, so this
    // also proves that the flags were written.
    EXPECT_EQ(count("select count(*) from baoxianchuxian where id = 2 and bz_baoan = 1 and bz_tijiao = 0 "
                    "and bz_peifu = 0 and bz_lingxianjin = 0 and bz_zuofei = 0 and peifujine = 0"),
              1);
    vt::Value accident, report;
    db().selectInto("select chuxianriqi, baoanriqi from baoxianchuxian where id = 2", {},
                    {&accident, &report});
    EXPECT_EQ(vt::String(accident, "yyyy-mm-dd hh:mm:ss"), "2024-03-31 14:30:05");
    EXPECT_EQ(vt::String(report, "yyyy-mm-dd hh:mm:ss"), "2024-04-02 08:05:00");
    // OK goes on: an empty entry row, save disabled, the card still shows the vehicle.
    EXPECT_EQ(w->dw_luru->rowCount(), 1);
    EXPECT_EQ(w->dw_luru->getItem(1, "chehao").isNull(), true);
    // The fresh row has no vehicle yet, so save is off again until the next search, although the
    // card in dw_1 still shows the last one.
    EXPECT_FALSE(w->cb_save->enabled());
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号码").toString(), "粤B12345");
}

// Another desk changes the vehicle's plate after the form read it: the save stores no case and says the
// row changed, so that no case is left under a plate no vehicle carries; whether or not the clerk typed
// over the plate in the form, the register's plate is what changed. So on the report form, whose card the
// plate box fills, as on the pop-up form, whose finder fills the case row. The box shows once the save has
// let go of its lock (the scripted dialogs fail a box shown while it holds). The case at one desk is the
// next test's.
TEST_F(AccidentReport, ACaseOfAVehicleWhosePlateChangedMeanwhileStoresNothing) {
    registerPolicy("粤B12345", "PD-1", "国瑞保险", "2025-01-01 23:59:59");
    for (const char* form : {"w_vazarad_shigu_baoan_add", "w_vazarad_shigu_baoan_add_new"}) {
        for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases(form)) {
            if (!c.changedElsewhere) continue;
            // Each pass searches for 粤B12345 again, so the plate has to be back in the register
            // once plateChangedMeanwhile has returned.
            for (const bool held : {false, true}) {
                SCOPED_TRACE(held ? "the plate change held" : "the plate change committed");
                SCOPED_TRACE(std::string(form) + ": " + c.name);
                // The forms are different classes with differently named save buttons. Both are
                // reduced to a window and a button here, so that the steps after the branch are
                // the same for either.
                vt::Window* w = nullptr;
                vt::CommandButton* save = nullptr;
                // `form` is a plain char pointer; without the string_view, == would compare
                // addresses and not the text.
                if (std::string_view(form) == "w_vazarad_shigu_baoan_add") {
                    Report* r = openWindow<Report>(form);
                    ASSERT_NE(r, nullptr);
                    vt::test::typeOverAndEnter(r->sle_chehao, "粤B12345");
                    ASSERT_TRUE(r->cb_save->enabled());
                    if (c.typedOver) vt::test::typeIntoCell(r->dw_luru, 1, "chehao", "粤B12345挂");
                    w = r;
                    save = r->cb_save;
                } else {
                    Form* f = openWindow<Form>(form);
                    ASSERT_NE(f, nullptr);
                    pickInFinder(f, true, "粤B12345");
                    ASSERT_EQ(f->dw_1->getItem(1, "chehao").toString(), "粤B12345");
                    if (c.typedOver) vt::test::typeIntoCell(f->dw_1, 1, "chehao", "粤B12345挂");
                    w = f;
                    save = f->cb_3;
                }
                dialogs_->answerMessageBox(1);
                // The save takes its lock before its first read, and then finds the plate changed.
                std::string locks;
                // The save is clicked inside the callback, so it runs while the plate change is in
                // play. `locks` is declared outside to carry the result back out.
                plateChangedMeanwhile(held, [&] {
                    locks = vt::test::locksBeforeFirstRead(db(), [&] { vt::test::clickButton(save); });
                });
                // The case number comes from the highest one stored and the plate is compared with
                // the register. If either were read before the lock, another desk could change it
                // before the insert.
                EXPECT_EQ(locks, "baoxianchuxian");
                EXPECT_EQ(lastShown().text, kRowChangedText);
                // The refused entries are still unsaved, so an ordinary close would bring up the
                // leave question.
                vt::test::closeDiscarding(w);
            }
        }
    }
    // Counted once after all the passes: a case stored in any of them would still be here.
    EXPECT_EQ(count("select count(*) from baoxianchuxian"), 0);
}

// The clerk types over the plate the pick filled in: the case is stored with the plate the form shows, at
// one desk, on both forms, and the register is left as it stands.
TEST_F(AccidentReport, APlateTypedOverIsStoredAsTyped) {
    registerPolicy("粤B12345", "PD-1", "国瑞保险", "2025-01-01 23:59:59");
    registerPolicy("粤B12388", "PD-2", "平安保险", "2025-01-01 00:00:00");
    {
        SCOPED_TRACE("w_vazarad_shigu_baoan_add");
        Report* w = openWindow<Report>("w_vazarad_shigu_baoan_add");
        ASSERT_NE(w, nullptr);
        vt::test::typeOverAndEnter(w->sle_chehao, "粤B12345");
        ASSERT_TRUE(w->cb_save->enabled());
        vt::test::typeIntoCell(w->dw_luru, 1, "chehao", "粤B12345挂");
        // 2 declines a further entry.
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w->cb_save);
        EXPECT_EQ(lastShown().text, "保存成功，是否继续录入?");
        EXPECT_EQ(text("select chehao from baoxianchuxian where id = 1"), "粤B12345挂");
        // Typing over the plate changes only the text in the case; the key still points to the
        // vehicle that was found.
        EXPECT_EQ(text("select danganhao from baoxianchuxian where id = 1"),
                  std::to_string(vehicle("粤B12345")));
    }
    {
        SCOPED_TRACE("w_vazarad_shigu_baoan_add_new");
        Form* w = openWindow<Form>("w_vazarad_shigu_baoan_add_new");
        ASSERT_NE(w, nullptr);
        // Searches by owner: 张三丰 is the owner of 粤B12388.
        pickInFinder(w, false, "张三丰");
        ASSERT_EQ(w->dw_1->getItem(1, "chehao").toString(), "粤B12388");
        vt::test::typeIntoCell(w->dw_1, 1, "chehao", "粤B88888");
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w->cb_3);
        EXPECT_EQ(lastShown().text, "保存成功，是否继续录入?");
        // The number is 2 because the block above has already stored case 1, so the order of the
        // two blocks matters.
        EXPECT_EQ(text("select chehao from baoxianchuxian where id = 2"), "粤B88888");
        EXPECT_EQ(text("select danganhao from baoxianchuxian where id = 2"),
                  std::to_string(vehicle("粤B12388")));
    }
    // Both plates are still in the register, so neither save wrote the typed plate back to it.
    EXPECT_EQ(count("select count(*) from table_车辆登记表 where 车牌号码 in ('粤B12345', '粤B12388')"), 2);
}

TEST_F(AccidentReport, ExpiredPolicyStopsTheReportAndNoExpiryDoesNot) {
    // One second before the pinned clock, the narrowest case of a policy that is over.
    registerPolicy("粤B12345", "PD-1", "国瑞保险", "2024-06-15 08:59:59");
    // A vehicle with no expiry date counts as insured.
    registerPolicy("粤B12388", "PD-2", "国瑞保险", nullptr);
    Report* w = openWindow<Report>("w_vazarad_shigu_baoan_add");
    ASSERT_NE(w, nullptr);
    dialogs_->answerMessageBox(1);
    vt::test::typeOverAndEnter(w->sle_chehao, "粤B12345");
    EXPECT_EQ(lastShown().text, "该车辆保险已经失效,请核实!");
    EXPECT_FALSE(w->cb_save->enabled());
    // "0" is the initial value of the policy number, so PD-1 was not copied.
    EXPECT_EQ(w->dw_luru->getItem(1, "baoxiandanhao").toString(), "0") << "only the vehicle is filled";
    // The same window goes on to another vehicle: the refusal must not keep save off for one that
    // is insured.
    vt::test::typeOverAndEnter(w->sle_chehao, "粤B12388");
    EXPECT_TRUE(w->cb_save->enabled());
    EXPECT_EQ(w->dw_luru->getItem(1, "baoxiandanhao").toString(), "PD-2");
}

TEST_F(AccidentReport, FailedSaveKeepsTheEntries) {
    registerPolicy("粤B12345", "PD-1", "国瑞保险", "2025-01-01 00:00:00");
    Report* w = openWindow<Report>("w_vazarad_shigu_baoan_add");
    ASSERT_NE(w, nullptr);
    vt::test::typeOverAndEnter(w->sle_chehao, "粤B12345");
    vt::test::typeIntoCell(w->dw_luru, 1, "jiashiyuan", "李师傅");
    // Dropped only after the form has opened and found its vehicle, so that the save is the first
    // step to fail.
    ASSERT_EQ(db().execute("drop table baoxianchuxian"), 0);
    ASSERT_EQ(db().commit(), 0);
    // One box: the window's text, the reason beneath it.
    const size_t before = dialogs_->shown().size();
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_save);
    EXPECT_EQ(dialogs_->shown().size() - before, 1u);
    // rfind with position 0 tests for a prefix. What follows is the database's own reason, whose
    // wording differs between the back-ends.
    EXPECT_EQ(lastShown().text.rfind("数据提交失败！\n数据库语句错误!", 0), 0u) << lastShown().text;
    EXPECT_EQ(w->dw_luru->getItem(1, "jiashiyuan").toString(), "李师傅");
    // The entries and the button both survive the failure, so the clerk can save again without
    // retyping.
    EXPECT_TRUE(w->cb_save->enabled());
}

TEST_F(AccidentReport, PopUpFormTakesTheFindersVehicleAndSavesIt) {
    registerPolicy("粤B12388", "PD-2", "平安保险", "2025-01-01 00:00:00");
    const int64_t vehicle8 = vehicle("粤B12388");
    // No listed plate ends in 999. If the finder took over this old search it would open empty,
    // and not with the 2 rows expected below.
    popwindowreturn.leixing = "车号尾数";  // left over from another window's search
    popwindowreturn.inputvalue = "999";
    Form* w = openWindow<Form>("w_vazarad_shigu_baoan_add_new");
    ASSERT_NE(w, nullptr);
    screenshot(*w);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    // Typed before the pick to show that the pick replaces it: 平安保险 from the register takes its
    // place.
    vt::test::typeIntoCell(w->dw_1, 1, "baoxiangongsi", "国瑞保险");
    vt::test::whenOpen<w_car_find_vazarad_baoan>(
        "w_car_find_vazarad_baoan", [&](w_car_find_vazarad_baoan& f) {
            screenshot(f);
            EXPECT_EQ(f.dw_1->rowCount(), 2) << "the whole list of vehicles not laid up";
            vt::test::clickButton(f.rb_1);
            vt::test::typeOver(f.sle_1, "张三丰");
            vt::test::clickButton(f.cb_1);
            ASSERT_EQ(f.dw_1->rowCount(), 1);
            vt::test::clickButton(f.cb_2);
        });
    vt::test::clickButton(w->pb_1);
    EXPECT_EQ(w->dw_1->getItem(1, "chehao").toString(), "粤B12388");
    EXPECT_EQ(w->dw_1->getItem(1, "chezhu").toString(), "张三丰");
    EXPECT_EQ(w->dw_1->getItem(1, "baoxiangongsi").toString(), "平安保险");
    EXPECT_EQ(w->dw_1->getItem(1, "danganhao").toString(), std::to_string(vehicle8));

    // The dates lie in different quarters again. This form's period follows uo_3: 31 December
    // gives 20240124, where 1 May in uo_1 would have given 20240052.
    vt::test::typeIntoPicker(w->uo_1, "20240501");
    vt::test::typeIntoPicker(w->uo_2, "100000");
    vt::test::typeIntoPicker(w->uo_3, "20241231");
    vt::test::typeIntoPicker(w->uo_4, "231000");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_3);
    EXPECT_EQ(lastShown().text, "保存成功，是否继续录入?");
    EXPECT_EQ(count("select niandu * 10000 + yuefen * 10 + jidu from baoxianchuxian where id = 1"),
              2024 * 10000 + 12 * 10 + 4);
    EXPECT_EQ(text("select danganhao from baoxianchuxian where id = 1"), std::to_string(vehicle8));
    // This form leaves caozuoyuan NULL.
    EXPECT_EQ(text("select caozuoyuan from baoxianchuxian where id = 1"), "<null>");
    // The next case starts from the initial values.
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "baoxiandanhao").toString(), "0");
    EXPECT_EQ(w->dw_1->getColumnName(), "chehao");
    // Only the entry row starts afresh; the date picker keeps what was typed for the case before.
    EXPECT_EQ(vt::String(w->uo_3->of_getdate(), "yyyy-mm-dd"), "2024-12-31");
}

// "[F6]打印" previews the claim slip of the vehicle in the form's row, cents kept, and only its claims.
TEST_F(AccidentReport, PrintShowsTheClaimSlipOfTheVehicleInTheRow) {
    register_mishapbook();
    // Two vehicles with one claim each, so a slip that did not filter by plate would show both.
    // The 800.50 would show a lost fraction.
    for (const char* row : {"('粤B12388', '张三丰', 800.50, 'L-1')", "('粤B12345', '张三', 90.00, 'L-2')"})
        ASSERT_EQ(
            db().execute(
                std::string("insert into Tab_事故理赔 (车牌号, 车主姓名, 赔款金额, 自编号) values ") + row),
            0)
            << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    Form* w = openWindow<Form>("w_vazarad_shigu_baoan_add_new");
    ASSERT_NE(w, nullptr);
    // The plate is typed without using the finder: printing needs only the plate in the row.
    vt::test::typeIntoCell(w->dw_1, 1, "chehao", "粤B12388");
    std::vector<std::string> seen;
    vt::test::whenOpen<vt::Window>("w_dw_print_preview_popup", [&seen](vt::Window& preview) {
        // The preview receives its data window through the open message. Were something else
        // passed, the cast would give null, `seen` would stay empty and the comparison at the end
        // would fail.
        if (auto* dw = preview.openMessage().powerObjectParm.as<vt::DataWindow>())
            for (long r = 1; r <= dw->rowCount(); ++r)
                seen.push_back(dw->getItem(r, "车牌号").toString() + " " +
                               vt::String(dw->getItem(r, "赔款金额"), "0.00") + " " +
                               dw->getItem(r, "自编号").toString());
        vt::Close(&preview);
    });
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(seen, (std::vector<std::string>{"粤B12388 800.50 L-1"}));
}

TEST_F(AccidentReport, FinderWritesNothingWhenItsFormHasGone) {
    Form* w = openWindow<Form>("w_vazarad_shigu_baoan_add_new");
    ASSERT_NE(w, nullptr);
    vt::test::whenOpen<w_car_find_vazarad_baoan>("w_car_find_vazarad_baoan",
                                                 [&](w_car_find_vazarad_baoan& f) {
                                                     // The form goes while its finder is still open.
                                                     // Taking a vehicle then has no row to write to, and
                                                     // the finder must still close. `w` is not read after
                                                     // this.
                                                     vt::Close(w);
                                                     vt::test::clickButton(f.cb_2);
                                                     EXPECT_FALSE(f.isOpen());
                                                 });
    vt::test::clickButton(w->pb_1);
}

TEST_F(AccidentReport, LeavingAsksOnlyAboutEntriesAndAFailedSaveStays) {
    {
        Form* w = openWindow<Form>("w_vazarad_shigu_baoan_add_new");
        ASSERT_NE(w, nullptr);
        vt::test::clickButton(w->cb_2);
        EXPECT_FALSE(w->isOpen()) << "nothing typed: closes without a question";
        EXPECT_EQ(shownCount(), 0u);
    }
    Form* w = openWindow<Form>("w_vazarad_shigu_baoan_add_new");
    ASSERT_NE(w, nullptr);
    vt::test::activate(*w);
    vt::test::focusCell(w->dw_1, 1, "chehao");
    vt::test::typeOverFocused("粤B99999");  // typed, the cell not left
    // In this question 1 is Yes, 2 is No and 3 is Cancel.
    dialogs_->answerMessageBox(3);
    vt::test::clickButton(w->cb_2);
    EXPECT_EQ(lastShown().text, "你是否要保存你所填写的数据？");
    EXPECT_TRUE(w->isOpen()) << "Cancel keeps the form";

    ASSERT_EQ(db().execute("drop table baoxianchuxian"), 0);
    ASSERT_EQ(db().commit(), 0);
    for (int i = 0; i < 2; ++i) dialogs_->answerMessageBox(1);  // Yes, the failure with its reason
    vt::test::clickButton(w->cb_2);
    EXPECT_EQ(lastShown().text.rfind("保存失败\n数据库语句错误!", 0), 0u) << lastShown().text;
    EXPECT_EQ(lastShown().title, "错误！！！");
    EXPECT_TRUE(w->isOpen()) << "the entries stay after a failed save";
    // The save took over the text still being typed in the cell, and the failure did not lose it.
    EXPECT_EQ(w->dw_1->getItem(1, "chehao").toString(), "粤B99999");

    // The table is still missing, so the form can close only because No skips the save.
    dialogs_->answerMessageBox(2);
    vt::test::clickButton(w->cb_2);
    EXPECT_FALSE(w->isOpen());
}

// The report form holds the accident's details the clerk types: every way out asks while they are unsaved,
// Cancel goes back as typed, No leaves without a case, Yes stores it and leaves; a stored case leaves
// without a question.
TEST_F(AccidentReport, ReportFormAsksOnEveryWayOutWhileItsDetailsAreUnsaved) {
    registerPolicy("粤B12345", "PD-1", "国瑞保险", "2025-01-01 23:59:59");
    // Keeps watch on the window across its closing, when the plain pointer `w` may no longer be
    // used. The checks accept either an empty reference or a window that is no longer open.
    vt::Ref<vt::Window> alive;
    // Opens the report form and types the place of the accident for the vehicle found.
    const auto typedReport = [&] {
        auto* w = openWindow<Report>("w_vazarad_shigu_baoan_add");
        alive = w;
        if (!w) return w;
        vt::test::activate(*w);
        vt::test::typeOverAndEnter(w->sle_chehao, "345");
        vt::test::typeIntoCell(w->dw_luru, 1, "chuxiandidian", "广州大道");
        return w;
    };
    // Returns a function that puts the focus back into the cell with the unsaved text, so that
    // each way out can be tried from the same place.
    const auto place = [](Report* w) { return [w] { vt::test::focusCell(w->dw_luru, 1, "chuxiandidian"); }; };
    Report* w = typedReport();
    ASSERT_NE(w, nullptr);
    vt::test::expectEveryWayAsksAndCancelStays(*dialogs_, *w, {w->cb_exit->command_button}, place(w),
                                               "你是否要保存你所填写的数据？");
    // getItem reads the row and not the text being edited, so the edit has to be accepted first.
    w->dw_luru->acceptText();
    EXPECT_EQ(w->dw_luru->getItem(1, "chuxiandidian").toString(), "广州大道");
    dialogs_->answerMessageBox(2);  // No, asked on Esc
    place(w)();
    vt::test::pressEsc();
    vt::test::drain();
    EXPECT_TRUE(!alive || !alive->isOpen());
    EXPECT_EQ(count("select count(*) from baoxianchuxian"), 0);

    w = typedReport();
    ASSERT_NE(w, nullptr);
    dialogs_->answerMessageBox(1);  // Yes
    vt::test::clickButton(w->cb_exit->command_button);
    vt::test::drain();
    EXPECT_TRUE(!alive || !alive->isOpen());
    EXPECT_EQ(count("select count(*) from baoxianchuxian where chuxiandidian = '广州大道'"), 1);

    w = typedReport();
    ASSERT_NE(w, nullptr);
    dialogs_->answerMessageBox(1);  // 保存成功，是否继续录入?  OK
    vt::test::clickButton(w->cb_save);
    // Taken after the save's own box, so that any box raised by leaving shows up as a difference.
    const size_t before = shownCount();
    vt::test::clickButton(w->cb_exit->command_button);
    vt::test::drain();
    EXPECT_TRUE(!alive || !alive->isOpen());
    EXPECT_EQ(shownCount(), before) << lastShown().text;
    // One case from the Yes on leaving and one from the save button; the round answered No added
    // none.
    EXPECT_EQ(count("select count(*) from baoxianchuxian"), 2);
}

TEST_F(AccidentReport, WrongTypeInAFieldNamesItsColumn) {
    Form* w = openWindow<Form>("w_vazarad_shigu_baoan_add_new");
    ASSERT_NE(w, nullptr);
    vt::test::activate(*w);
    vt::test::focusCell(w->dw_1, 1, "gonghao");
    // gonghao does not accept letters, so acceptText refuses the value and raises the box; its
    // answer has to be queued beforehand.
    vt::test::typeOverFocused("abc");
    dialogs_->answerMessageBox(1);
    EXPECT_NE(w->dw_1->acceptText(), 1);
    EXPECT_EQ(lastShown().title, "数据类型不匹配");
    EXPECT_EQ(lastShown().text, "请在数据窗口第34列输入正确的格式!");
}

TEST_F(AccidentReport, BarCodeFunctionsOfTheFormAndTheEmptyMethodWindow) {
    // The EAN-13 check digit: the digits in odd places add up to 26, those in even places to 34,
    // and 26 + 3 * 34 = 128 needs 2 to reach 130.
    EXPECT_EQ(Form::check_digit(vt::Value("690123456789")).toString(), "6901234567892");
    EXPECT_EQ(Form::f_barcode2string(vt::Value("6901234567892")), "'i@AB34|UVWXYr");
    // A code with a letter in it gives an empty string, not a partly encoded one.
    EXPECT_EQ(Form::f_barcode2string(vt::Value("A901234567892")), "");
    auto* m = dynamic_cast<w_vazarad_baoanfangshi*>(vt::Open("w_vazarad_baoanfangshi").get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->title(), "设置保案方式");
}

}  // namespace
