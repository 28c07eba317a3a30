// The fixed-dues schedules on both back-ends: the void rule, the save of one vehicle's schedules and the
// batch generation of a year.
#include <gtest/gtest.h>

#include "dues_fixture.h"
#include "fixed_dues_void_rule.h"
#include "schedule_store.h"

namespace {

using vt::Decimal;
using vt::Value;

Decimal dec(const char* s) {
    return Decimal::parse(s).value();
}

plan_row rowOf(long vehicle, const char* plate, long feeType, long year, const char* each) {
    return {vehicle, plate, feeType, year, std::vector<Decimal>(12, dec(each))};
}

class Schedules : public DuesTest {};

TEST_F(Schedules, VoidRuleRetiresLiveRowsOfFeeTypesNoLongerFixedAndNeverRestoresThem) {
    const long car = vehicle("鄂A001");
    schedule(car, "鄂A001", 1, 2026, "100");     // fixed: stays live
    schedule(car, "鄂A001", 2, 2026, "50");      // unflagged below: voided
    schedule(car, "鄂A001", 3, 2026, "10");      // never fixed: voided
    schedule(car, "鄂A001", 9, 2026, "10");      // no such fee type: voided
    schedule(car, "鄂A001", 1, 2025, "100", 1);  // void already: left as it is
    run("update cheliang_feiyongleixing set bz_guding = 0 where id = 2");
    ASSERT_EQ(db().commit(), 0);

    ASSERT_TRUE(money_commit(db(), fixed_dues_void_rule(db())).ok()) << db().SQLErrText;
    EXPECT_EQ(text("select feiyongleixing from CHELIANG_feiyongleixing_guding where bz_zuofei = 0"), "1");
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where bz_zuofei = 1"), 4);

    // The rule committed on its own: a rollback now undoes nothing of it.
    db().rollback();
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where bz_zuofei = 1"), 4);
    run("update cheliang_feiyongleixing set bz_guding = 1 where id = 2");
    ASSERT_TRUE(money_commit(db(), fixed_dues_void_rule(db())).ok());
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where bz_zuofei = 0"), 1);
}

TEST_F(Schedules, ASaveAsksOnlyWhenStoredAndAYesReplacesKeepingWhatWasReceived) {
    const long car = vehicle("鄂A002");
    int asked = 0;
    auto answer = [&asked](bool yes) {
        return [&asked, yes] {
            ++asked;
            return yes;
        };
    };
    // First save: nothing stored, no question; each row keeps its own fee type.
    ASSERT_EQ(schedule_save(db(), kMonthlyPlan,
                            {rowOf(car, "鄂A002", 1, 2026, "100"), rowOf(car, "鄂A002", 2, 2026, "-1")},
                            answer(true)),
              schedule_written::Saved);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where danganhao = :d", {Value(car)}),
              2);
    EXPECT_EQ(money("select YUEFEN12 from CHELIANG_feiyongleixing_guding where feiyongleixing = '2'"),
              dec("-1.00"));
    run("update CHELIANG_feiyongleixing_guding set yuefen3yishou = 40 where feiyongleixing = '1'");
    ASSERT_EQ(db().commit(), 0);
    const int64_t firstId = count("select id from CHELIANG_feiyongleixing_guding where feiyongleixing = '1'");

    // No: everything stays as it was.
    EXPECT_EQ(schedule_save(db(), kMonthlyPlan, {rowOf(car, "鄂A002", 1, 2026, "200")}, answer(false)),
              schedule_written::Declined);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(money("select YUEFEN1 from CHELIANG_feiyongleixing_guding where feiyongleixing = '1'"),
              dec("100.00"));

    // Yes: a new row under a new id, the received amount kept; the other fee type untouched.
    EXPECT_EQ(schedule_save(db(), kMonthlyPlan, {rowOf(car, "鄂A002", 1, 2026, "200")}, answer(true)),
              schedule_written::Saved);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where feiyongleixing = '1'"), 1);
    EXPECT_GT(count("select id from CHELIANG_feiyongleixing_guding where feiyongleixing = '1'"), firstId);
    EXPECT_EQ(money("select YUEFEN1 from CHELIANG_feiyongleixing_guding where feiyongleixing = '1'"),
              dec("200.00"));
    EXPECT_EQ(money("select yuefen3yishou from CHELIANG_feiyongleixing_guding where feiyongleixing = '1'"),
              dec("40.00"));
    EXPECT_EQ(money("select yuefen4yishou from CHELIANG_feiyongleixing_guding where feiyongleixing = '1'"),
              dec("0.00"));
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where feiyongleixing = '2'"), 1);
}

TEST_F(Schedules, ReplacingAYearLeavesOtherYearsVoidRowsAreReplacedTooButGiveNothingReceived) {
    const long car = vehicle("鄂A003");
    schedule(car, "鄂A003", 1, 2025, "100");
    schedule(car, "鄂A003", 1, 2026, "100", 1);
    run("update CHELIANG_feiyongleixing_guding set yuefen1yishou = 100");
    ASSERT_EQ(db().commit(), 0);
    ASSERT_EQ(schedule_save(db(), kMonthlyPlan, {rowOf(car, "鄂A003", 1, 2026, "80")}, [] { return true; }),
              schedule_written::Saved);
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where yearwhich = 2026"), 1);
    EXPECT_EQ(money("select yuefen1yishou from CHELIANG_feiyongleixing_guding where yearwhich = 2026"),
              dec("0.00"));
    EXPECT_EQ(money("select YUEFEN1 from CHELIANG_feiyongleixing_guding where yearwhich = 2025"),
              dec("100.00"));
}

TEST_F(Schedules, ABatchOfVehiclesReplacesEachScheduleAsOneVehicleAtATimeWould) {
    // a: two live rows of the year (the newest one's received is kept) and one of another fee type;
    // b: a void row only, stored with blanks around its fee type (replaced, nothing received kept);
    // c: nothing stored; d: not in the batch, untouched; a's year 2025 untouched. b comes twice: the later
    // amounts win and it is stored once. a's new due covers what it received.
    const long a = vehicle("鄂B001"), b = vehicle("鄂B002"), c = vehicle("鄂B003"), d = vehicle("鄂B004");
    schedule(a, "鄂B001", 1, 2026, "10");
    schedule(a, "鄂B001", 1, 2026, "20");
    schedule(a, "鄂B001", 2, 2026, "30");
    schedule(a, "鄂B001", 1, 2025, "40");
    schedule(b, "鄂B002", 1, 2026, "50", 1);
    schedule(d, "鄂B004", 1, 2026, "60");
    run("update CHELIANG_feiyongleixing_guding set feiyongleixing = ' 1 ' where danganhao = :b", {Value(b)});
    run("update CHELIANG_feiyongleixing_guding set yuefen2yishou = 5, yuefen12yishou = null "
        "where danganhao = :a and YUEFEN1 = 10",
        {Value(a)});
    run("update CHELIANG_feiyongleixing_guding set yuefen1yishou = 7, yuefen12yishou = 8 "
        "where danganhao = :a and YUEFEN1 = 20",
        {Value(a)});
    run("update CHELIANG_feiyongleixing_guding set yuefen1yishou = 9 where danganhao in (:b, :d)",
        {Value(b), Value(d)});
    ASSERT_EQ(db().commit(), 0);
    ASSERT_EQ(schedule_write_all(db(), kMonthlyPlan,
                                 {rowOf(b, "鄂B002", 1, 2026, "1"), rowOf(a, "鄂B001", 1, 2026, "20"),
                                  rowOf(c, "鄂B003", 1, 2026, "3"), rowOf(b, "鄂B002", 1, 2026, "4")},
                                 true, [] { return true; }),
              schedule_written::Saved)
        << db().SQLErrText;
    // Every row in the order of its id: vehicle, fee type, year, void mark, months 1 and 12 due and
    // received, month 2 received.
    std::vector<std::string> rows;
    db().query(
        "select danganhao, feiyongleixing, yearwhich, bz_zuofei, YUEFEN1, yuefen1yishou, yuefen2yishou, "
        "YUEFEN12, yuefen12yishou from CHELIANG_feiyongleixing_guding order by id",
        {}, nullptr, [&](const std::vector<Value>& r) {
            const long v = static_cast<long>(r[0].toInt64());
            std::string line = v == a ? "a" : v == b ? "b" : v == c ? "c" : v == d ? "d" : "?";
            line += "|" + r[1].toString();
            for (size_t i = 2; i < r.size(); ++i)
                line += "|" + (r[i].isNull() ? std::string("null")
                               : i < 4       ? r[i].toString()
                                             : r[i].toDecimal().normalized().toString());
            rows.push_back(line);
            return true;
        });
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "a|2|2026|0|30|0|0|30|0",
                        "a|1|2025|0|40|0|0|40|0",
                        "d|1|2026|0|60|9|0|60|0",
                        "a|1|2026|0|20|7|0|20|8",
                        "c|1|2026|0|3|0|0|3|0",
                        "b|1|2026|0|4|0|0|4|0",
                    }));
}

TEST_F(Schedules, AYearlyFeeIsSplitIntoTwelveMonthsCutAtTheCent) {
    struct Case {
        const char* yearly;
        const char* month;
        const char* december;
    };
    for (const Case& c : {Case{"1200", "100.00", "100.00"}, Case{"1000", "83.33", "83.37"},
                          Case{"0", "0.00", "0.00"}, Case{"5", "0.41", "0.49"}}) {
        const std::vector<Decimal> due = schedule_split(kMonthlyPlan, dec(c.yearly));
        ASSERT_EQ(due.size(), 12u);
        EXPECT_EQ(due[0], dec(c.month)) << c.yearly;
        EXPECT_EQ(due[11], dec(c.december)) << c.yearly;
        Decimal sum(0);
        for (const Decimal& d : due) sum = sum + d;
        EXPECT_EQ(sum, dec(c.yearly)) << c.yearly;
    }
}

}  // namespace
