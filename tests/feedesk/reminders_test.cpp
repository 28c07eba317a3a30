// The receipt reminders: which records of the receipt's vehicle fall due, the texts, and the numbering of
// wenxintixing, on both back-ends.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "of_chaxun_vazarad.h"
#include "of_tixing_jidujian.h"
#include "of_tixing_nianshen.h"
#include "of_tixing_vazarad.h"
#include "reminder_writer.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

// Each test stores records for a vehicle, calls a reminder function with a receipt number and a
// date, and checks the outcome twice: the returned text, which is that of the last line written,
// and the live rows of wenxintixing read back through lines(). The fixture supplies the schema and
// two receipts, the link from receipt number to vehicle. The last test bypasses the reminder
// functions and drives the shared writer from two connections, because id numbering has to hold
// between them.
vt::Date d(int y, int m, int day) {
    return *vt::Date::make(y, m, day);
}
vt::DateTime dt(int y, int mo, int day, int h = 0, int mi = 0, int s = 0) {
    return vt::DateTime(d(y, mo, day), *vt::Time::make(h, mi, s));
}

// Equality includes the id, so an expected list pins numbering and order as well as text.
struct Line {
    int64_t id;
    int64_t fapiaohao;
    int64_t danganhao;
    std::string text;
    friend bool operator==(const Line&, const Line&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Line& l) {
        return o << "{" << l.id << ", " << l.fapiaohao << ", " << l.danganhao << ", " << l.text << "}";
    }
};

class Reminders : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so its outcome
        // has to be tested before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        // Receipt 501 belongs to vehicle 7, receipt 502 to vehicle 8, which has no records.
        run("insert into fapiaomingxi (fapiaohao, danganhao, bz_zuofei) values (501, 7, 0)");
        run("insert into fapiaomingxi (fapiaohao, danganhao, bz_zuofei) values (502, 8, 1)");
        // Committed so that a second connection sees the schema and a later rollback cannot remove
        // it.
        ASSERT_EQ(db().commit(), 0);
    }

    // A failed ASSERT here ends run() only; the calling test carries on, marked as failed.
    void run(const std::string& sql, const vt::Params& params = {}) {
        ASSERT_EQ(db().execute(sql, params), 0) << sql << ": " << db().SQLErrText;
    }
    // One row per insured kind: rows sharing danhao form one policy. zuofei 1 makes the row void.
    void policy(int id, const char* danhao, const char* kind, const vt::DateTime& expiry, int zuofei = 0) {
        run("insert into baoxianmingxi (id, baoxiandanhao, danganhao, baoxianleixing, shixiaoriqi, "
            "bz_zuofei) "
            "values (:id, :danhao, 7, :kind, :expiry, :zuofei)",
            {id, danhao, kind, vt::Value(expiry), zuofei});
    }
    // Void rows are left out, and the order by id makes back() the line with the highest id.
    std::vector<Line> lines() {
        std::vector<Line> out;
        auto c = db().declareCursor(
            "select id, fapiaohao, danganhao, tixingneirong from wenxintixing where bz_zuofei = 0 order by "
            "id");
        c->open();
        Line l{};
        while (c->fetch({&l.id, &l.fapiaohao, &l.danganhao, &l.text}) == 0) out.push_back(l);
        c->close();
        return out;
    }
};

// Any day of the month selects the whole month: 2012-02-10 covers 1 February 00:00:00 to 29
// February 23:59:59, 2012 being a leap year.
TEST_F(Reminders, OneLinePerPolicyExpiringInTheMonth) {
    policy(1, "P1", "1", dt(2012, 2, 29, 23, 59, 59));  // the month's last second
    policy(2, "P1", "2", dt(2012, 2, 20));
    policy(3, "P1", "4", dt(2012, 2, 25));
    policy(4, "P1", "3", dt(2012, 2, 2), 1);  // void: neither its kind nor its date count
    policy(5, "P2", "99", dt(2012, 2, 1));    // the month's first moment; a kind without a name
    policy(6, "P2", "5", dt(2012, 2, 1));
    policy(7, "P3", "1", dt(2012, 3, 1));  // the next month's first moment
    // The date is the earliest among the live rows (20, 25 and 29 February). Were the void row
    // counted, it would read 2012-02-02.
    const std::string p1 =
        "保单:P1于2012-02-20到期,投保险种[机动车交通事故责任强制保险,车辆损失险,车上人员责任险]";
    const std::string p2 = "保单:P2于2012-02-01到期,投保险种[全车盗抢险]";

    // Two lines are stored but only the last policy's text comes back.
    EXPECT_EQ(of_tixing_vazarad(501, d(2012, 2, 10)), p2);
    EXPECT_EQ(lines(), (std::vector<Line>{{1, 501, 7, p1}, {2, 501, 7, p2}}));

    // Nothing checks for lines already written: a second call stores them again under new ids.
    EXPECT_EQ(of_tixing_vazarad(501, d(2012, 2, 10)), p2);
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_EQ(lines().back(), (Line{4, 501, 7, p2}));
    EXPECT_EQ(db().commit(), 0);
}

TEST_F(Reminders, NothingDueWritesNothing) {
    policy(1, "P1", "1", dt(2013, 3, 1));
    EXPECT_EQ(of_tixing_vazarad(501, d(2013, 2, 10)), "") << "expiry after the month";
    // March is the month in which vehicle 7's policy does fall due, so here and in the next call
    // the receipt, not the date, is what yields nothing.
    EXPECT_EQ(of_tixing_vazarad(502, d(2013, 3, 10)), "") << "a vehicle without records";
    EXPECT_EQ(of_tixing_vazarad(999, d(2013, 3, 10)), "") << "a receipt that does not exist";
    EXPECT_EQ(of_tixing_jidujian(502, d(2013, 3, 10)), "");
    of_tixing_nianshen(999, d(2013, 12, 1));
    EXPECT_TRUE(lines().empty());
}

// The text is built from the policy number alone. With no live row it is still not empty: the date
// falls back to 1900-01-01 and the list of kinds stays blank.
TEST_F(Reminders, PolicyTextOfAPolicyWithoutLiveRows) {
    policy(1, "P9", "1", dt(2012, 2, 2), 1);
    EXPECT_EQ(of_chaxun_vazarad("P9"), "保单:P9于1900-01-01到期,投保险种[]");
}

// Unlike policies, checks are not grouped: each due check gets its own line. Kind 77 leaves the
// name before 于 blank but is still reported.
TEST_F(Reminders, MaintenanceChecksOfTheMonth) {
    auto check = [&](int id, int kind, const vt::DateTime& expiry, int zuofei) {
        run("insert into cheliang_jidujian (id, danganhao, leixing, shixiaoriqi, bz_zuofei) "
            "values (:id, 7, :kind, :expiry, :zuofei)",
            {id, kind, vt::Value(expiry), zuofei});
    };
    check(1, 1, dt(2013, 2, 15), 0);
    check(2, 77, dt(2013, 2, 28, 23, 59, 59), 0);  // a kind without a name
    check(3, 2, dt(2013, 2, 16), 1);
    check(4, 2, dt(2013, 3, 1), 0);
    EXPECT_EQ(of_tixing_jidujian(501, d(2013, 2, 1)), "于2013-02-28过期");
    EXPECT_EQ(lines(),
              (std::vector<Line>{{1, 501, 7, "二级维护于2013-02-15过期"}, {2, 501, 7, "于2013-02-28过期"}}));
}

// Inspections are chosen by niandu instead of an expiry date, so the void row 3 and the 2012 row 4
// stay out.
TEST_F(Reminders, AnnualInspectionsOnlyInDecember) {
    auto inspection = [&](int id, int year, int kind, int zuofei) {
        run("insert into cheliang_nianshen (id, danganhao, niandu, leixing, bz_zuofei) "
            "values (:id, 7, :year, :kind, :zuofei)",
            {id, year, kind, zuofei});
    };
    inspection(1, 2013, 1, 0);
    inspection(2, 2013, 2, 0);
    inspection(3, 2013, 3, 1);
    inspection(4, 2012, 3, 0);
    // The same rows are already stored here, so the empty result comes from the month alone.
    of_tixing_nianshen(501, d(2013, 11, 30));
    EXPECT_TRUE(lines().empty());
    of_tixing_nianshen(501, d(2013, 12, 1));
    EXPECT_EQ(lines(), (std::vector<Line>{{1, 501, 7, "年度审验于2013年12月底过期"},
                                          {2, 501, 7, "综合性能检测于2013年12月底过期"}}));
}

// The next id is the highest stored one plus one, but at least 1: 41 gives 42, while -5 gives 1
// and not -4. The stored row is void, so it counts for numbering although lines() does not return
// it.
TEST_F(Reminders, NumberingFollowsTheHighestStoredId) {
    policy(1, "P1", "1", dt(2012, 2, 20));
    struct Case {
        int stored;
        int64_t next;
    };
    for (const Case& c : {Case{41, 42}, Case{-5, 1}, Case{0, 1}}) {
        // Without this, the 42 written in the first case would make the next case continue at 43.
        db().execute("delete from wenxintixing");
        run("insert into wenxintixing (id, fapiaohao, danganhao, tixingneirong, bz_zuofei) values (:id, 1, "
            "1, 'x', 1)",
            {c.stored});
        of_tixing_vazarad(501, d(2012, 2, 1));
        ASSERT_EQ(lines().size(), 1u) << c.stored;
        EXPECT_EQ(lines()[0].id, c.next) << c.stored;
    }
}

// Two workstations writing reminder lines at the same moment, each committing after every line: every
// line is stored, none under an id the other took.
TEST_F(Reminders, TwoWorkstationsWritingAtOnceNeverShareAnId) {
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    constexpr int kEach = 25;
    // Errors are collected per thread and asserted after the join, so the two threads share no
    // vector and need no lock.
    auto writeMany = [](vt::Transaction& tx, long receipt, std::vector<std::string>& errors) {
        for (int i = 0; i < kEach; ++i) {
            if (!reminder_writer::write(tx, receipt, 7, "到期提醒") || tx.commit() != 0) {
                // The message is copied before the rollback, which could replace it.
                errors.push_back(tx.SQLErrText);
                tx.rollback();
            }
        }
    };
    std::vector<std::string> mine, theirs;
    std::thread t([&] { writeMany(other, 502, theirs); });
    writeMany(db(), 501, mine);
    // theirs and the stored rows may be read only once the other thread has finished.
    t.join();
    EXPECT_TRUE(mine.empty()) << mine.front();
    EXPECT_TRUE(theirs.empty()) << theirs.front();
    std::set<int64_t> ids;
    for (const Line& l : lines()) ids.insert(l.id);
    EXPECT_EQ(ids.size(), 2u * kEach);
    // 50 distinct ids counted from 1 with 50 as the highest leave no number unused.
    EXPECT_EQ(*ids.rbegin(), 2 * kEach) << "the ids run on without a gap";
}

}  // namespace
