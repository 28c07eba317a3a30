// The retrieval arguments a data window is retrieved without: the user is asked for them only when the
// SELECT reads one of them (a declared name that only begins another host variable is not read), the
// answer is what is read, and a cancelled question reads nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database_window_fixture.h"
#include "dwcontrol/datawindow_control.h"

namespace vt::test {
namespace {

std::string syntax(const std::string& where, const std::string& arguments) {
    return R"(release 6; datawindow(units=1 processing=1)
header(height=0) detail(height=20) summary(height=0) footer(height=0)
table(column=(type=char(10) name=plate dbname="plate")
 retrieve="SELECT plate FROM ra_car )" +
           where + R"( ORDER BY plate" arguments=()" + arguments + R"())
column(band=detail id=1 name=plate x="0" y="0" width="100" height="20")
)";
}

class RetrievalArgumentsTest : public DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("create table ra_car (plate varchar(10), nian integer)");
        run("insert into ra_car values ('A1', 2013)");
        run("insert into ra_car values ('B2', 2014)");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    void run(const std::string& sql) {
        ASSERT_EQ(db().execute(sql, {}), 0) << sql << ": " << db().SQLErrText;
    }
    std::vector<std::string> plates(const DataWindow& dw) {
        std::vector<std::string> out;
        for (long r = 1; r <= dw.rowCount(); ++r) out.push_back(dw.getItem(r, "plate").toString());
        return out;
    }
};

TEST_F(RetrievalArgumentsTest, OnlyAnArgumentTheSelectReadsIsAskedFor) {
    struct Case {
        const char* label;
        const char* where;
        const char* arguments;
        std::vector<Value> given;
        const char* asked;  // the question's text; null: no question
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"read", "WHERE nian = :ai_year", R"(("ai_year", number))", {}, "ai_year（数值）=\n", {"B2"}},
        {"declared, never read", "", R"(("ai_year", number))", {}, nullptr, {"A1", "B2"}},
        {"only the start of another name",
         "WHERE nian = :ai_year",
         R"(("ai_year", number),("ai_y", number))",
         {Value(2013)},
         nullptr,
         {"A1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs_->clear();
        DataWindow dw;
        std::string error;
        ASSERT_EQ(dw.create(syntax(c.where, c.arguments), &error), 1) << error;
        dw.setTransObject(db());
        if (c.asked) dialogs_->answerRetrievalArguments(1, {"2014"});
        EXPECT_EQ(dw.retrieve(c.given), static_cast<long>(c.rows.size()));
        if (c.asked) {
            ASSERT_EQ(dialogs_->shown().size(), 1u);
            EXPECT_EQ(dialogs_->shown()[0].title, "请输入检索参数");
            EXPECT_EQ(dialogs_->shown()[0].text, c.asked);
        } else {
            EXPECT_TRUE(dialogs_->shown().empty());
            EXPECT_TRUE(dw.retrievalArgument(c.given.size()).isNull());
        }
        EXPECT_EQ(plates(dw), c.rows);
    }
}

TEST_F(RetrievalArgumentsTest, ACancelledQuestionReadsNothingAndTheRowsStay) {
    DataWindow dw;
    ASSERT_EQ(dw.create(syntax("WHERE nian = :ai_year", R"(("ai_year", number))")), 1);
    dw.setTransObject(db());
    ASSERT_EQ(dw.retrieve({Value(2013)}), 1);
    dialogs_->answerRetrievalArguments(0);
    EXPECT_EQ(dw.retrieve(), -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "ai_year（数值）=2013\n") << "prefilled with the last value read";
    EXPECT_EQ(plates(dw), std::vector<std::string>{"A1"});
}

}  // namespace
}  // namespace vt::test
