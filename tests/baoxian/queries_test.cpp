// The policy queries driven as a clerk does, on both back-ends: the uninsured vehicles, one vehicle's
// standing, the expiry warning and the policy-number query.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "baoxian_fixture.h"
#include "clerk_keys.h"
#include "policy_sql.h"
#include "w_car_vazarad_baojing_search.h"
#include "w_car_vazarad_case_search.h"
#include "w_car_vazarad_weitoubao_search.h"
#include "w_vazarad_baodanhao_chaxun.h"

namespace {

// Adds column reading to InsuranceTest, whose helpers the tests below use to insert policies, open
// windows and read shown messages. A test seeds its rows, drives a window by typing and clicking,
// then compares what the DataWindow holds.
class PolicyQueries : public InsuranceTest {
  protected:
    // Rows count from 1, so the loop runs up to and including rowCount(). The values keep the
    // order of the rows, so one comparison checks content, number and order; a result without rows
    // gives an empty vector.
    static std::vector<std::string> column(vt::DataWindow* dw, const char* name) {
        std::vector<std::string> out;
        for (long r = 1; r <= dw->rowCount(); ++r) out.push_back(dw->getItem(r, name).toString());
        return out;
    }
};

TEST_F(PolicyQueries, UninsuredListJudgesEachLiveVehicleByItsLatestRowOfTheKind) {
    // 粤B12345: its latest 交强险 row ended on 30 April although an older one runs on; 粤B12388: only a
    // void row. The laid-up 湘A00001 is no live vehicle.
    policy(1, "P-1", "粤B12345", "交强险", "2025-01-01", "2025-12-31");
    // Id 2 is higher than id 1, and the id decides which row is the latest. P-1 covers both days
    // tested below, yet it must not keep the vehicle off the list.
    policy(2, "P-2", "粤B12345", "交强险", "2023-05-01", "2024-04-30");
    policy(3, "P-3", "粤B12388", "交强险", "2024-01-01", "2024-12-31", 1);
    // This policy is valid on both days but of another kind, so it does not count as 交强险 and
    // 粤B12388 stays listed.
    policy(4, "P-4", "粤B12388", "商业险", "2024-01-01", "2024-12-31");
    struct Case {
        const char* day;
        std::vector<std::string> plates;
    };
    // The two days lie on either side of the end of P-2. On 30 April the policy still covers
    // 粤B12345, so only 粤B12388 is listed; on 1 May both are.
    for (const Case& c : {Case{"20240501", {"粤B12345", "粤B12388"}}, Case{"20240430", {"粤B12388"}}}) {
        open<w_car_vazarad_weitoubao_search>(
            "w_car_vazarad_weitoubao_search", [&](w_car_vazarad_weitoubao_search& w) {
                vt::test::typeIntoPicker(w.uo_1, c.day);
                vt::test::clickButton(w.cb_8);
                screenshot(w);
                EXPECT_EQ(column(w.dw_1, "chehao"), c.plates) << c.day;
                EXPECT_EQ(w.dw_1->describe("t_title.text"), "运输公司未投(交强险)车辆表");
                // find answers a row number, and only a positive one is a hit. The test stops here
                // otherwise, because b is the row read by the checks that follow.
                const long b = w.dw_1->find("chehao = '粤B12388'", 1, w.dw_1->rowCount());
                ASSERT_GT(b, 0);
                EXPECT_TRUE(w.dw_1->getItem(b, "baoxianleixing").isNull())
                    << "no valid row: archive data only";
                EXPECT_EQ(w.dw_1->getItem(b, "lianxidianhua").toString(), "13800000002");
                // 粤B12345 is absent on 30 April, so its row is checked only where it was found.
                // The comparison of plates above already proves that it is there on 1 May, so the
                // condition cannot hide a missing row.
                const long a = w.dw_1->find("chehao = '粤B12345'", 1, w.dw_1->rowCount());
                if (a > 0) {
                    EXPECT_EQ(w.dw_1->getItem(a, "baoxianleixing").toString(), "交强险");
                    // The end was given as a bare date but is held as the last second of that day,
                    // which is why the vehicle still counts as insured on 30 April itself.
                    EXPECT_EQ(vt::String(w.dw_1->getItem(a, "shixiaoriqi"), "yyyy-mm-dd hh:mm:ss"),
                              "2024-04-30 23:59:59");
                }
            });
    }
    // Neither search may show a message.
    EXPECT_EQ(shownCount(), 0u);
}

TEST_F(PolicyQueries, LatestOfEveryVehicleIsWhatEachVehicleReadsAlone) {
    // By vehicle: the highest id among its rows of the kind (in any case) that are not void (1), whatever
    // their dates; a row marked 2 counts; blanks at the end of the number go; empty amounts and dates
    // stay empty. A row of no vehicle is its own entry (0).
    const int64_t a = vehicle("粤B12345"), b = vehicle("粤B12388"), c = vehicle("湘A00001");
    // The fields go straight into the insert below, so a row can lack a vehicle or an end date and
    // can carry a mark other than 0 and 1.
    struct Row {
        int64_t id;
        int64_t vehicle;  // 0: none
        const char* kind;
        int zuofei;
        const char* number;
        const char* end;  // nullptr: none
    };
    // For a, 12 is void and 13 is of another kind, so 11 wins over 10 although it has no end date.
    // For b, 21 is void and 20 with mark 2 remains. For c there is only another kind, so it gets
    // no entry. Row 40 has no vehicle and comes out under key 0.
    for (const Row& r : {
             Row{10, a, "GPS险", 0, "P-10", "2024-01-01 00:00:00"},
             Row{11, a, "gps险", 0, "P-11  ", nullptr},
             Row{12, a, "GPS险", 1, "P-12", "2025-01-01 00:00:00"},
             Row{13, a, "交强险", 0, "P-13", "2030-01-01 00:00:00"},
             Row{20, b, "GPS险", 2, "P-20", "2023-06-30 23:59:59"},
             Row{21, b, "GPS险", 1, "P-21", "2029-06-30 23:59:59"},
             Row{30, c, "交强险", 0, "P-30", "2024-01-01 00:00:00"},
             Row{40, 0, "GpS险", 0, "P-40", "2026-01-01 00:00:00"},
         }) {
        // Only row 20 gets an amount; the others store null, which must come back as null and not
        // as zero. The column toubaoriqi is not written at all, so it has to read as null too.
        ASSERT_EQ(db().execute(
                      "insert into baoxianmingxi (id, baoxiandanhao, danganhao, baoxianleixing, "
                      "baofei, shixiaoriqi, bz_zuofei) values (:id, :n, :d, :k, :f, :e, :z)",
                      {vt::Value(r.id), vt::Value(r.number),
                       r.vehicle ? vt::Value(r.vehicle) : vt::Value::null(vt::Type::Long), vt::Value(r.kind),
                       r.id == 20 ? vt::Value(vt::Decimal::parse("812.35").value())
                                  : vt::Value::null(vt::Type::Decimal),
                       r.end ? vt::Value(vt::ToDateTime(r.end)) : vt::Value::null(vt::Type::DateTime),
                       vt::Value(r.zuofei)}),
                  0)
            << db().SQLErrText;
    }
    ASSERT_EQ(db().commit(), 0);
    // No row spells the kind as "Gps险", so each hit depends on the comparison ignoring case.
    const auto all = policy_latest_of_all(db(), "Gps险");
    ASSERT_TRUE(all);
    std::vector<std::string> seen;
    // The ids of a and b are replaced by 1 and 2, so the expected text does not depend on the
    // numbers the vehicles were given. Other keys are printed as they are: 0 stays 0, and an
    // unwanted entry for c would show up as an extra string.
    for (const auto& [vehicle, p] : *all)
        seen.push_back(std::to_string(vehicle == a   ? 1
                                      : vehicle == b ? 2
                                                     : vehicle) +
                       ":" + std::to_string(p.id) + ":" + p.baoxiandanhao + ":" +
                       (p.baofei.isNull() ? "-" : p.baofei.toDecimal().toString()) + ":" +
                       (p.shixiaoriqi.isNull() ? "-" : vt::String(p.shixiaoriqi, "yyyy-mm-dd hh:mm:ss")) +
                       ":" + (p.toubaoriqi.isNull() ? "-" : "?"));
    // Sorting makes the comparison independent of the order in which the result is walked.
    std::sort(seen.begin(), seen.end());
    // P-11 was stored with two blanks at its end and is expected without them.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:40:P-40:-:2026-01-01 00:00:00:-", "1:11:P-11:-:-:-",
                                              "2:20:P-20:812.35:2023-06-30 23:59:59:-"}));
    // The query for one vehicle must agree with the one for all. This includes c, where the single
    // query has to succeed and find nothing.
    for (const int64_t v : {a, b, c}) {
        const auto alone = policy_latest(db(), static_cast<long>(v), "Gps险");
        ASSERT_TRUE(alone);
        const auto found = all->find(static_cast<long>(v));
        // There are two levels here: alone itself says whether the query worked, its value whether
        // a policy was found. A vehicle without a policy is an empty value, not a failure.
        ASSERT_EQ(alone->has_value(), found != all->end()) << v;
        if (found != all->end()) {
            EXPECT_EQ((*alone)->id, found->second.id);
            EXPECT_EQ((*alone)->baoxiandanhao, found->second.baoxiandanhao);
        }
    }
}

TEST_F(PolicyQueries, StatusListsEveryKindWithTheLatestValidPolicy) {
    policy(1, "P-1", "粤B12345", "交强险", "2023-01-01", "2023-12-31");
    // P-2 begins before P-1 but has the higher id, so it is the one shown.
    policy(2, "P-2", "粤B12345", "交强险", "2020-01-01", "2099-12-31");
    // The only 商业险 row is void, so that kind must appear below with an empty policy number.
    policy(3, "P-3", "粤B12345", "商业险", "2024-01-01", "2099-12-31", 1);
    // The window shows baofei as stored but baoe in units of ten thousand: 125000 / 10000 = 12.5.
    ASSERT_EQ(db().execute("update baoxianmingxi set baofei = 812.35, baoe = 125000 where id = 2"), 0);
    ASSERT_EQ(db().commit(), 0);
    open<w_car_vazarad_case_search>("w_car_vazarad_case_search", [&](w_car_vazarad_case_search& w) {
        // The last five characters of the plate are enough to find 粤B12345.
        vt::test::typeOverAndEnter(w.sle_chehao, "12345");
        screenshot(w);
        EXPECT_EQ(w.dw_1->getItem(1, "车主姓名").toString(), "张三");
        // The list has a row for each of the three kinds, in this order, whether or not the
        // vehicle holds such a policy. The row numbers used below rely on that order.
        EXPECT_EQ(column(w.dw_luru, "baoxianleixing"),
                  (std::vector<std::string>{"交强险", "商业险", "车上人员险"}));
        EXPECT_EQ(column(w.dw_luru, "baoxiandanhao"), (std::vector<std::string>{"P-2", "", ""}));
        EXPECT_EQ(w.dw_luru->getItem(1, "baofei").toDecimal().toString(), "812.35");
        EXPECT_EQ(w.dw_luru->getItem(1, "baoe").toDecimal().normalized().toString(), "12.5");
        EXPECT_EQ(w.dw_luru->getItem(1, "date2").toString(), "2020-01-01");
        EXPECT_EQ(w.dw_luru->getItem(1, "date3").toString(), "2099-12-31");
        // Row 2 is 商业险, which has no valid policy; its amount reads as zero.
        EXPECT_TRUE(w.dw_luru->getItem(2, "baofei").toDecimal().isZero());
    });
}

TEST(ExpiryWarning, HalfMonthBounds) {
    struct Case {
        const char* year;
        const char* month;
        bool first;
        const char* from;
        const char* to;
    };
    // The first half runs from the 1st to the 15th, the second from the 16th to the last day.
    // February tests the leap year rule: 2000 divides by 400 and has 29 days, 1900 divides only by
    // 100 and has 28. A year and month that make no date give 1 January 1900 for both bounds.
    for (const Case& c : {
             Case{"2024", "2", true, "2024-02-01 00:00:00", "2024-02-15 23:59:59"},
             Case{"2024", "02", false, "2024-02-16 00:00:00", "2024-02-29 23:59:59"},
             Case{"2000", "2", false, "2000-02-16 00:00:00", "2000-02-29 23:59:59"},
             Case{"2023", "2", false, "2023-02-16 00:00:00", "2023-02-28 23:59:59"},
             Case{"1900", "2", false, "1900-02-16 00:00:00", "1900-02-28 23:59:59"},
             Case{"2026", "4", false, "2026-04-16 00:00:00", "2026-04-30 23:59:59"},
             Case{"2026", "12", false, "2026-12-16 00:00:00", "2026-12-31 23:59:59"},
             Case{"x", "13", true, "1900-01-01 00:00:00", "1900-01-01 23:59:59"},
         }) {
        // wf_bounds is static, so the bounds are tested without a window or a database.
        const auto [from, to] = w_car_vazarad_baojing_search::wf_bounds(c.year, c.month, c.first);
        EXPECT_EQ(vt::String(vt::Value(from), "yyyy-mm-dd hh:mm:ss"), c.from) << c.year << "-" << c.month;
        EXPECT_EQ(vt::String(vt::Value(to), "yyyy-mm-dd hh:mm:ss"), c.to) << c.year << "-" << c.month;
    }
}

TEST_F(PolicyQueries, ExpiryWarningListsTheChosenKindInOrderOfStart) {
    policy(1, "P-1", "粤B12345", "交强险", "2023-03-01", "2024-02-15");  // first half
    policy(2, "P-2", "粤B12388", "交强险", "2023-02-20", "2024-02-16");
    // P-2 and P-3 end on the first and last day of the second half of February 2024, so both
    // bounds count as inside. P-3 starts on 10 January and P-2 on 20 February, hence 粤B12345 comes
    // first although its id is higher.
    policy(3, "P-3", "粤B12345", "交强险", "2023-01-10", "2024-02-29");
    policy(4, "P-4", "粤B12345", "商业险", "2023-01-10", "2024-02-20");     // another kind
    policy(5, "P-5", "粤B12388", "交强险", "2023-01-01", "2024-02-20", 1);  // void
    open<w_car_vazarad_baojing_search>("w_car_vazarad_baojing_search", [&](w_car_vazarad_baojing_search& w) {
        // The window opens with the current month, written without a leading zero.
        EXPECT_EQ(w.sle_yue->text(), std::to_string(vt::Today().month()));
        vt::test::typeOver(w.sle_nian, "2024");
        vt::test::typeOver(w.sle_yue, "2");
        // rb_2 selects the second half of the month, which leaves out P-1, ending on the 15th. No
        // kind is picked here, so the list shows the one the window starts with.
        vt::test::clickButton(w.rb_2);
        vt::test::clickButton(w.cb_1);
        screenshot(w);
        EXPECT_EQ(column(w.dw_1, "chedui_cheliang_chehao"),
                  (std::vector<std::string>{"粤B12345", "粤B12388"}));
        EXPECT_EQ(w.dw_1->describe("t_title.text"), "运输公司保险到期提前预警表");
    });
}

TEST_F(PolicyQueries, MonthArrowsCarryIntoTheYear) {
    struct Case {
        const char* year;
        const char* month;
        bool up;
        const char* newYear;
        const char* newMonth;
    };
    open<w_car_vazarad_baojing_search>("w_car_vazarad_baojing_search", [&](w_car_vazarad_baojing_search& w) {
        // December up gives month 1 of the next year and January down gives 12 of the year before.
        // A step that stays within the year writes two digits, as in 5 to 06 and 10 to 09, while a
        // carried month is written plainly as 1.
        for (const Case& c : {Case{"2024", "12", true, "2025", "1"}, Case{"2024", "1", false, "2023", "12"},
                              Case{"2024", "5", true, "2024", "06"}, Case{"2024", "10", false, "2024", "09"},
                              Case{"2024", "0", false, "2024", "-01"}}) {
            vt::test::typeOver(w.sle_nian, c.year);
            vt::test::typeOver(w.sle_yue, c.month);
            vt::test::clickButton(c.up ? w.cb_5 : w.cb_4);
            EXPECT_EQ(w.sle_nian->text(), c.newYear) << c.month;
            EXPECT_EQ(w.sle_yue->text(), c.newMonth) << c.month;
        }
        // Text that is no number counts as 0, and one step up from it gives 1.
        vt::test::typeOver(w.sle_nian, "abc");
        vt::test::clickButton(w.cb_2);
        EXPECT_EQ(w.sle_nian->text(), "1");
    });
}

TEST_F(PolicyQueries, PolicyNumberQueryShowsTheValidRowsAndTheirVehicle) {
    policy(1, "P-1", "粤B12388", "交强险", "2024-01-01", "2024-12-31");
    policy(2, "P-1", "粤B12388", "商业险", "2024-01-01", "2024-12-31");
    // All three rows share the number P-1; the void one is left out, so the query below shows two.
    policy(3, "P-1", "粤B12388", "车上人员险", "2024-01-01", "2024-12-31", 1);
    policy(4, "P-V", "粤B12345", "交强险", "2024-01-01", "2024-12-31", 1);
    // One answer for each message expected below: the empty entry, the blanks and P-V. They are
    // queued before the window is used.
    for (int i = 0; i < 3; ++i) dialogs_->answerMessageBox(1);
    // A main window: the menu goes on while it is open.
    auto* opened = vt::Open("w_vazarad_baodanhao_chaxun").as<w_vazarad_baodanhao_chaxun>();
    ASSERT_NE(opened, nullptr);
    w_vazarad_baodanhao_chaxun& w = *opened;
    {
        vt::test::typeOverAndEnter(w.sle_baoxiandanhao, "");
        EXPECT_EQ(lastShown().text, "请输入保单号");
        vt::test::typeOverAndEnter(w.sle_baoxiandanhao, "P-1");
        screenshot(w);
        EXPECT_EQ(w.dw_2->rowCount(), 2);
        EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤B12388");
        // The cells take typing (the insurer's excepted); nothing typed is ever written.
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "beizhu", "看过"), 1);
        EXPECT_EQ(w.dw_2->getItem(1, "beizhu").toString(), "看过");
        EXPECT_NE(w.dw_2->setColumn("baoxiangongsi"), 1);
        // After the rollback the count sees only committed rows, so 0 proves that the typed remark
        // was not saved.
        db().rollback();
        vt::Value stored;
        ASSERT_EQ(db().selectInto("select count(*) from baoxianmingxi where beizhu = '看过'", {}, {&stored}),
                  0);
        EXPECT_EQ(stored.toInt64(), 0);
        // Blanks are not treated like the empty entry above: they are looked up and reported as
        // not found. P-V exists, but only on a void row, so it gets the same answer.
        for (const char* unknown : {"  ", "P-V"}) {
            vt::test::typeOverAndEnter(w.sle_baoxiandanhao, unknown);
            EXPECT_EQ(lastShown().text, "保单号不存在，请核实!") << unknown;
            EXPECT_EQ(w.dw_2->rowCount(), 2) << "the earlier result stays";
        }
    }
    // This window was opened directly and not through the open helper, so the test closes it
    // itself.
    vt::Close(opened);
}

}  // namespace
