// The maintenance expiry warning, the voiding window and the handling and settlement lists driven as a
// clerk does, on both back-ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "baoxian_fixture.h"
#include "clerk_keys.h"
#include "f_setdate.h"
#include "w_car_vazarad_erbao_banli.h"
#include "w_car_vazarad_erbao_search.h"
#include "w_vazarad_erbao_zuofei.h"

namespace {

// Drives the warning, voiding, handling and settlement windows against rows written straight into
// cheliang_jidujian. A test commits its records, queues the answers for the message boxes it
// expects, then works the window by clicks and typing. Results are read from the open window and,
// where something was stored, from the table afterwards. An answer has to be queued before the
// click that raises its box.
class MaintenanceLists : public InsuranceTest {
  protected:
    // A record of `plate` valid from `start` 00:00:00 to `end` (a date-time).
    void record(int64_t id, const char* plate, long kind, const char* start, const char* end, int handled = 1,
                int void_ = 0, int paid = 0) {
        // Year, month, quarter, owner and riqi are the same for every record, whatever its dates.
        // riqi stays at 2024-01-02 08:00:00 until a window changes it, which the settlement test
        // relies on. An assertion that fails in here leaves only this helper, so the calling test
        // would go on without the record.
        ASSERT_EQ(
            db().execute(
                "insert into cheliang_jidujian (id, chehao, danganhao, chezhu, niandu, yuefen, jidu, "
                "leixing, beizhu, riqi, kaishiriqi, shixiaoriqi, bz_zuofei, yibanli, caozuoyuan, "
                "yifukuan) values (:id, :p, :d, '张三', 2024, 1, 1, :k, '', :r, :s, :e, :z, :b, "
                "'王会计', :f)",
                {vt::Value(id), vt::Value(plate), vt::Value(vehicle(plate)), vt::Value(kind),
                 vt::Value(vt::ToDateTime("2024-01-02 08:00:00")), vt::Value(vt::ToDateTime(start)),
                 vt::Value(vt::ToDateTime(end)), vt::Value(void_), vt::Value(handled), vt::Value(paid)}),
            0)
            << db().SQLErrText;
        // Committed so that a rollback later in the test cannot take the record away.
        ASSERT_EQ(db().commit(), 0);
    }
    // `sql` selects one date-time column and binds only :id. `v` stays null when no row matches,
    // so "null" stands for a missing row as well as for an empty column.
    std::string column(const char* sql, int64_t id) {
        vt::Value v;
        db().selectInto(sql, {vt::Value(id)}, {&v});
        return v.isNull() ? "null" : vt::String(v, "yyyy-mm-dd hh:mm:ss");
    }
    // Opens a main window by name and runs `act` on it; closes it afterwards.
    template <class W>
    void openMain(const char* name, std::function<void(W&)> act) {
        vt::Ref<vt::Window> ref = vt::Open(name);
        W* w = ref.as<W>();
        ASSERT_NE(w, nullptr);
        // An assertion that fails inside `act` leaves only the lambda, so the window is closed all
        // the same.
        act(*w);
        vt::Close(w);
        vt::test::drain();
    }
    // Clicks the tick box of `column` in `row`, ticking or unticking it.
    static void tick(vt::DataWindow* dw, long row, const char* column) {
        // The click toggles, so a second call on the same cell undoes the first. acceptText then
        // takes the value over into the row, and 1 means it was accepted.
        ASSERT_TRUE(vt::test::clickCell(dw, row, column));
        ASSERT_EQ(dw->acceptText(), 1);
    }
};

// The records sit on the edges of the halves of February 2024. For kind 1 the first half takes
// record 1, which ends one second before the 16th. The second half takes record 2, which ends at
// the very start of the 16th, and record 3, which ends in the last second of the leap day. Records
// 4 and 5 also end in the first half, but one is void and the other of kind 2.
TEST_F(MaintenanceLists, ExpiryWarningListsTheHalfMonthOfTheKind) {
    record(1, "粤B12345", 1, "2024-01-01", "2024-02-15 23:59:59");
    record(2, "粤B12388", 1, "2024-01-01", "2024-02-16 00:00:00");
    record(3, "粤B12345", 1, "2024-01-01", "2024-02-29 23:59:59");
    record(4, "粤B12345", 1, "2024-01-01", "2024-02-10 12:00:00", 1, 1);  // void
    record(5, "粤B12388", 2, "2024-01-01", "2024-02-10 12:00:00");        // another kind
    using W = w_car_vazarad_erbao_search;
    open<W>("w_car_vazarad_erbao_search", [&](W& w) {
        screenshot(w);
        EXPECT_EQ(w.dw_jidujianleixing->getItem(1, "id").toInt64(), 1);
        EXPECT_EQ(w.dw_1->describe("t_title.text"), "运输公司二保到期提前预警表");
        vt::test::typeOver(w.sle_nian, "2024");
        vt::test::typeOver(w.sle_yue, "2");
        vt::test::clickButton(w.cb_1);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "chedui_cheliang_chehao").toString(), "粤B12345");
        // The first ten characters hold the first day of the queried half: year 2024, month 2 and
        // the first half give 2024-02-01.
        EXPECT_EQ(w.dw_1->describe("t_riqi.text").substr(0, 10), "2024-02-01");

        vt::test::clickButton(w.rb_2);
        vt::test::clickButton(w.cb_1);
        ASSERT_EQ(w.dw_1->rowCount(), 2) << "the 16th to the 29th";

        // A kind chosen later counts at the next query only.
        vt::test::typeIntoCell(w.dw_jidujianleixing, 1, "id", "综合性能检测");
        // No kind 2 record ends in the second half, so a query made at once would have left 0
        // rows. The 2 rows are still the kind 1 result; the next query, over the first half, finds
        // record 5 alone.
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        vt::test::clickButton(w.rb_1);
        vt::test::clickButton(w.cb_1);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "chedui_cheliang_chehao").toString(), "粤B12388");
    });
}

TEST_F(MaintenanceLists, ExpiryWarningTakesOnlyARealYearAndMonth) {
    using W = w_car_vazarad_erbao_search;
    open<W>("w_car_vazarad_erbao_search", [&](W& w) {
        vt::test::typeOver(w.sle_nian, "2024");
        vt::test::pressEnter();
        vt::test::typeOver(w.sle_yue, "12");
        vt::test::pressEnter();
        // cb_5 steps one month forward and cb_4 one back, and both carry into the year: 2024-12
        // becomes 2025-1 and then 2024-12 again.
        vt::test::clickButton(w.cb_5);
        EXPECT_EQ(w.sle_yue->text(), "1");
        EXPECT_EQ(w.sle_nian->text(), "2025");
        vt::test::clickButton(w.cb_4);
        EXPECT_EQ(w.sle_yue->text(), "12");
        EXPECT_EQ(w.sle_nian->text(), "2024");
        // Enter puts the last accepted month back for a number outside 1 to 12, for text that is
        // no number and for an empty box.
        for (const char* typed : {"13", "0", "x", ""}) {
            vt::test::typeOver(w.sle_yue, typed);
            vt::test::pressEnter();
            EXPECT_EQ(w.sle_yue->text(), "12") << typed;
        }
        for (const char* typed : {"24", "abcd"}) {
            vt::test::typeOver(w.sle_nian, typed);
            vt::test::clickButton(w.cb_1);  // the query restores the box before it reads it
            EXPECT_EQ(w.sle_nian->text(), "2024") << typed;
        }
        // The period comes from the restored 2024 and 12, not from the text typed last.
        EXPECT_EQ(w.dw_1->describe("t_riqi.text").substr(0, 10), "2024-12-01");
        // A month or year typed with blanks is the value without them, for the check and the period.
        vt::test::typeOver(w.sle_yue, " 5");
        vt::test::typeOver(w.sle_nian, "2024 ");
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(w.sle_yue->text(), "5");
        EXPECT_EQ(w.sle_nian->text(), "2024");
        EXPECT_EQ(w.dw_1->describe("t_riqi.text").substr(0, 10), "2024-05-01");
    });
}

// Each case opens the window anew but works on the same records, so a flag changed by one case
// stays changed for the next. The outcome is checked by the message and by the flag in the table:
// refused input leaves record 1 at 0, and number 99 matches no record.
TEST_F(MaintenanceLists, VoidAndRestoreByNumber) {
    record(1, "粤B12345", 1, "2024-01-01", "2024-03-31 23:59:59");
    record(2, "粤B12345", 1, "2024-04-01", "2024-06-30 23:59:59", 0);  // not handled: never listed
    record(3, "粤B12388", 1, "2024-01-01", "2024-03-31 23:59:59", 1, 1);
    struct Case {
        const char* name;
        bool restore;
        const char* typed;
        const char* message;
        // The record looked up after the click, given apart from `typed` because that text may be
        // empty, no number or padded: " 2 " acts on record 2.
        int64_t id;
        // The bz_zuofei expected afterwards, as text: "0" live, "1" void, "null" when no such
        // record exists.
        const char* after;
    };
    for (const Case& c : {
             Case{"empty", false, "", "请点击或者手工输入要作废的单据", 1, "0"},
             Case{"not a number", false, "abc", "请点击或者手工输入要作废的单据", 1, "0"},
             Case{"no such record", false, "99", "作废失败!", 99, "null"},
             Case{"an unhandled record", false, " 2 ", "作废成功!", 2, "1"},
             Case{"restore", true, "3", "取消作废成功!", 3, "0"},
             Case{"restore of no record", true, "99", "取消作废失败!", 99, "null"},
         }) {
        dialogs_->answerMessageBox(1);
        openMain<w_vazarad_erbao_zuofei>("w_vazarad_erbao_zuofei", [&](w_vazarad_erbao_zuofei& w) {
            // cb_2 is disabled until rb_2 switches the window to restoring, so the mode has to be
            // chosen before the button is clicked.
            if (c.restore) vt::test::clickButton(w.rb_2);
            vt::test::typeOver(w.sle_id, c.typed);
            vt::test::clickButton(c.restore ? w.cb_2 : w.cb_1);
            EXPECT_EQ(lastShown().text, c.message) << c.name;
            EXPECT_EQ(lastShown().title, "提示") << c.name;
        });
        vt::Value flag;
        db().selectInto("select bz_zuofei from cheliang_jidujian where id = :id", {vt::Value(c.id)}, {&flag});
        EXPECT_EQ(flag.isNull() ? "null" : std::to_string(flag.toInt64()), c.after) << c.name;
    }
}

TEST_F(MaintenanceLists, AVoidTheDatabaseRefusesTellsItsFailureWithTheReason) {
    record(1, "粤B12345", 1, "2024-01-01", "2024-03-31 23:59:59");
    openMain<w_vazarad_erbao_zuofei>("w_vazarad_erbao_zuofei", [&](w_vazarad_erbao_zuofei& w) {
        // With the table renamed away, both the voiding and the reading of the list fail while the
        // record itself stays untouched. The rename is committed, so the rollback below does not
        // undo it and the table has to be renamed back explicitly.
        ASSERT_EQ(db().execute("alter table cheliang_jidujian rename to cheliang_jidujian_away"), 0);
        ASSERT_EQ(db().commit(), 0);
        vt::test::typeOver(w.sle_id, "1");
        // Index of the first box the click will raise, used below to reach the failure message
        // although another box follows it.
        const size_t before = shownCount();
        // the failure in one box with the database's reason beneath it, then the list that cannot be read
        // again
        for (int i = 0; i < 2; ++i) dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        ASSERT_EQ(shownCount(), before + 2);
        const auto& failure = dialogs_->shown()[before];
        EXPECT_EQ(failure.title, "提示");
        // rfind from position 0 matches only at the very start. The rest of the text is the
        // database's own wording and is not compared.
        EXPECT_EQ(failure.text.rfind("作废失败!\n数据库语句错误!", 0), 0u) << failure.text;
        // Ends the transaction in which statements failed before the table gets its name back,
        // which the read at the end of the test needs.
        db().rollback();
        ASSERT_EQ(db().execute("alter table cheliang_jidujian_away rename to cheliang_jidujian"), 0);
        ASSERT_EQ(db().commit(), 0);
    });
    vt::Value flag;
    db().selectInto("select bz_zuofei from cheliang_jidujian where id = 1", {}, {&flag});
    EXPECT_EQ(flag.toInt64(), 0);
}

// Record 1 is live and handled, record 2 not handled, record 3 void. The live list therefore
// starts with record 1 alone and is empty once that is voided; the void list then holds 1 and 3.
// After 3 is restored the live list holds only 3, because 1 is still void.
TEST_F(MaintenanceLists, VoidWindowListsHandledRecordsAndReadsThemAgainAfterEachAction) {
    record(1, "粤B12345", 1, "2024-01-01", "2024-03-31 23:59:59");
    record(2, "粤B12388", 1, "2024-01-01", "2024-03-31 23:59:59", 0);
    record(3, "粤B12388", 1, "2024-01-01", "2024-03-31 23:59:59", 1, 1);
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    openMain<w_vazarad_erbao_zuofei>("w_vazarad_erbao_zuofei", [&](w_vazarad_erbao_zuofei& w) {
        screenshot(w);
        // Nothing is listed until a mode button is clicked, although the window already opens
        // ready for voiding.
        EXPECT_EQ(w.dw_1->rowCount(), 0);
        EXPECT_TRUE(w.cb_1->enabled());
        EXPECT_FALSE(w.cb_2->enabled());
        vt::test::clickButton(w.rb_1);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        vt::test::clickRow(w.dw_1, 1);
        EXPECT_EQ(w.sle_id->text(), "1");
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "作废成功!");
        EXPECT_EQ(w.dw_1->rowCount(), 0) << "the live list read again";

        vt::test::clickButton(w.rb_2);
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        EXPECT_FALSE(w.cb_1->enabled());
        vt::test::typeOver(w.sle_id, "3");
        vt::test::clickButton(w.cb_2);
        EXPECT_EQ(lastShown().text, "取消作废成功!");
        // A restore switches the window back to void mode by itself, buttons and list included.
        EXPECT_TRUE(w.rb_1->checked());
        EXPECT_TRUE(w.cb_1->enabled());
        EXPECT_FALSE(w.cb_2->enabled());
        ASSERT_EQ(w.dw_1->rowCount(), 1) << "void mode lists the live records";
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), 3);
    });
}

TEST_F(MaintenanceLists, HandlingStampsEachTickFromThePickersAndSavesThem) {
    record(1, "粤B12345", 1, "2024-01-01", "2024-03-31 23:59:59", 0);
    record(2, "粤B12388", 1, "2024-01-01", "2024-03-31 23:59:59", 0);
    record(3, "粤B12388", 1, "2024-01-01", "2024-03-31 23:59:59", 1);     // handled
    record(4, "粤B12388", 1, "2024-01-01", "2024-03-31 23:59:59", 0, 1);  // void
    dialogs_->answerMessageBox(1);
    using W = w_car_vazarad_erbao_banli;
    open<W>("w_car_vazarad_erbao_banli", [&](W& w) {
        screenshot(w);
        ASSERT_EQ(w.dw_1->rowCount(), 2);
        // Rows are looked up by record number, so the test does not depend on the sort order of
        // the list.
        const long first = w.dw_1->find("id = 1", 1, 2), second = w.dw_1->find("id = 2", 1, 2);
        f_setdate(w.uo_1, "2013-01-21");
        f_setdate(w.uo_2, "09:30:00");
        tick(w.dw_1, first, "yibanli");
        // The stamp is taken at the moment of the tick, its date from uo_1 and its time from uo_2.
        // Moving the date now must not touch the first row, which keeps 2013-01-21 09:30:00, while
        // the second gets 2013-01-22 09:30:00.
        f_setdate(w.uo_1, "2013-01-22");
        tick(w.dw_1, second, "yibanli");
        tick(w.dw_1, second, "yibanli");  // unticked: clearing stamps again
        EXPECT_EQ(vt::String(w.dw_1->getItem(first, "riqi"), "yyyy-mm-dd hh:mm:ss"), "2013-01-21 09:30:00");
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据提交成功！");
        EXPECT_EQ(w.dw_1->rowCount(), 2) << "the list is not read again";
    });
    // The flag is part of the condition, so a wrong flag finds no row and yields "null". Record 2
    // is back at yibanli 0, yet its new riqi has been saved.
    EXPECT_EQ(column("select riqi from cheliang_jidujian where id = :id and yibanli = 1", 1),
              "2013-01-21 09:30:00");
    EXPECT_EQ(column("select riqi from cheliang_jidujian where id = :id and yibanli = 0", 2),
              "2013-01-22 09:30:00");
}

// An unhandled record can be settled too: record 1 is listed, and only the paid record 2 is left
// out. Where the handling window stamps riqi with each tick, this one has to leave riqi as
// inserted and yibanli at 0.
TEST_F(MaintenanceLists, SettlementTicksOnlyThePaidFlag) {
    record(1, "粤B12345", 1, "2024-01-01", "2024-03-31 23:59:59", 0);
    record(2, "粤B12388", 1, "2024-01-01", "2024-03-31 23:59:59", 1, 0, 1);  // paid
    dialogs_->answerMessageBox(1);
    using W = w_car_vazarad_erbao_jiesuan;
    open<W>("w_car_vazarad_erbao_jiesuan", [&](W& w) {
        screenshot(w);
        EXPECT_EQ(w.title(), "季度检办理 ");
        EXPECT_EQ(w.st_7->text(), "季 度 检 结 算");
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        tick(w.dw_1, 1, "yifukuan");
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据提交成功！");
    });
    EXPECT_EQ(column("select riqi from cheliang_jidujian where id = :id and yifukuan = 1 and yibanli = 0", 1),
              "2024-01-02 08:00:00");
}

TEST_F(MaintenanceLists, ATickThatAnotherDeskMadeMeanwhileFailsTheSaveAndKeepsTheTicks) {
    record(1, "粤B12345", 1, "2024-01-01", "2024-03-31 23:59:59", 0);
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    using W = w_car_vazarad_erbao_banli;
    open<W>("w_car_vazarad_erbao_banli", [&](W& w) {
        tick(w.dw_1, 1, "yibanli");
        // Plays the other desk: the stored row changes after the window has read it with yibanli
        // at 0, so the save meets a row that differs from the one it read.
        ASSERT_EQ(db().execute("update cheliang_jidujian set yibanli = 1 where id = 1"), 0);
        ASSERT_EQ(db().commit(), 0);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据提交失败！");
        // The row still counts as modified after the failed save, so nothing the clerk ticked is
        // lost until the list is read again.
        EXPECT_EQ(w.dw_1->model().modifiedCount(), 1) << "the tick stays";
        // Read again, the list no longer holds the record.
        vt::test::clickButton(w.cb_2);
        EXPECT_EQ(w.dw_1->rowCount(), 0);
    });
}

}  // namespace
