// The hand-over of a reminder list's numbers to a messaging window: what reaches the window's two globals,
// and the lists that are refused with the globals left as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_window.h"
#include "host_globals.h"
#include "reminder_handover.h"
#include "window_fixture.h"

namespace {

// A small grid with two text columns: phone is the column handed over, while cp only stands beside
// it and is not checked.
const char* const kList = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=76 )
detail(height=68 )
table(column=(type=char(20) name=cp dbname="cp" )
 column=(type=char(20) name=phone dbname="phone" ) )
column(band=detail id=1 x="0" y="0" height="60" width="300" name=cp )
column(band=detail id=2 x="300" y="0" height="60" width="300" name=phone )
)dw";

// The messaging window stand-in: keeps what the globals held when it opened, and closes.
std::vector<std::string> g_opened;
// These stand outside the probe because it closes while it is still opening; the tests read them
// afterwards.
std::string g_numbers;
// -1 means that no probe has opened since SetUp, which a count of 0 could not tell.
long g_count = -1;

class sms_probe : public vt::Window {
  public:
    explicit sms_probe(std::string name) {
        setClassName(name);
        // The name is captured by value, as the constructor's parameter is gone by the time the
        // window opens. The globals are read inside open, which proves that the hand-over fills
        // them before it opens the window.
        on("open", [this, name](vt::Args&) {
            g_opened.push_back(name);
            g_numbers = vt::globals().get("is_电话号码").toString();
            g_count = static_cast<long>(vt::globals().get("is_shoujicount").toInt64());
            vt::Close(this);
        });
    }
};

// Gives each test an empty two-column list in an open window and two messaging windows that can be
// opened by class name.
class ReminderHandover : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        vt::declareHostGlobals();
        // reminder_handover is given its target as a class name, so the probes are registered
        // under the names the tests pass. Two names let a test see that the requested one opened.
        for (const char* name : {"w_sms_vazarad_main", "w_sms_qianfei_main"})
            vt::classes().add(name, [name] { return std::make_unique<sms_probe>(name); });
        // These variables outlive a single test, so an earlier test's result would otherwise be
        // taken for this one's.
        g_opened.clear();
        g_numbers.clear();
        g_count = -1;
        window_ = vt::test::openGridWindow("w_list_probe", {0, 0, 800, 600});
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(window_->dw_1->create(kList), 1);
    }
    // Replaces the list's rows: insertRow(0) appends, so the phones keep their order. A default
    // vt::Value() gives a null phone.
    void rows(const std::vector<vt::Value>& phones) {
        window_->dw_1->reset();
        for (const vt::Value& phone : phones) {
            const long row = window_->dw_1->insertRow(0);
            window_->dw_1->setItem(row, "cp", vt::Value("鲁A" + std::to_string(row)));
            window_->dw_1->setItem(row, "phone", phone);
        }
    }
    vt::test::GridWindow* window_ = nullptr;
};

// A single number stands without a semicolon, while several run from the last row to the first
// with one after each, the final number included.
TEST_F(ReminderHandover, NumbersGoLastRowFirstAndStartEmptyEveryTime) {
    struct Case {
        const char* name;
        std::vector<vt::Value> phones;
        std::string numbers;
    };
    // The third case repeats the second on purpose: if the hand-over added to the old text, it
    // would give "C3;B2;A1;C3;B2;A1;".
    const Case cases[] = {
        {"one row alone", {vt::Value("13900000001")}, "13900000001"},
        {"three rows", {vt::Value("A1"), vt::Value("B2"), vt::Value("C3")}, "C3;B2;A1;"},
        {"the same three again", {vt::Value("A1"), vt::Value("B2"), vt::Value("C3")}, "C3;B2;A1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows(c.phones);
        EXPECT_TRUE(reminder_handover(*window_->dw_1, "phone", "w_sms_qianfei_main"));
        EXPECT_EQ(g_opened.back(), "w_sms_qianfei_main");
        EXPECT_EQ(g_numbers, c.numbers);
        EXPECT_EQ(g_count, static_cast<long>(c.phones.size()));
    }
    // An accepted list is handed over without any message box.
    EXPECT_TRUE(dialogs_->shown().empty());
}

// The filter leaves rows A1 and D4 of the four, hence "D4;A1;" and a count of 2. The row with the
// empty number is filtered out too, so it does not cause the refusal that a visible one would.
TEST_F(ReminderHandover, OnlyTheRowsTheListShowsAreHandedOver) {
    rows({vt::Value("A1"), vt::Value("B2"), vt::Value(""), vt::Value("D4")});
    window_->dw_1->setFilter("phone <> '' and phone <> 'B2'");
    window_->dw_1->filter();
    EXPECT_TRUE(reminder_handover(*window_->dw_1, "phone", "w_sms_vazarad_main"));
    EXPECT_EQ(g_numbers, "D4;A1;");
    EXPECT_EQ(g_count, 2);
}

// One missing number refuses the whole list, even between two good ones, and an empty text counts
// as missing just as null does.
TEST_F(ReminderHandover, AListWithoutRowsOrWithAMissingNumberOpensNothing) {
    struct Case {
        const char* name;
        std::vector<vt::Value> phones;
        const char* message;
    };
    const Case cases[] = {
        {"empty list", {}, "无数据,不能发短信"},
        {"one row, empty number", {vt::Value("")}, "资料列表中有电话号码为空，请填写电话号码后再发送短信!"},
        {"one row, null number", {vt::Value()}, "资料列表中有电话号码为空，请填写电话号码后再发送短信!"},
        {"middle row empty",
         {vt::Value("A1"), vt::Value(), vt::Value("C3")},
         "资料列表中有电话号码为空，请填写电话号码后再发送短信!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values no hand-over here would produce: finding "earlier" and 7 afterwards shows that a
        // refusal wrote to neither global.
        vt::globals().set("is_电话号码", vt::Value("earlier"));
        vt::globals().set("is_shoujicount", vt::Value(7));
        // Clearing the record per case lets the size check below count this case's message alone.
        dialogs_->clear();
        rows(c.phones);
        // The answer has to be ready before the call, because the message box comes up inside it.
        dialogs_->answerMessageBox(1);
        EXPECT_FALSE(reminder_handover(*window_->dw_1, "phone", "w_sms_vazarad_main"));
        ASSERT_EQ(dialogs_->shown().size(), 1u);
        EXPECT_EQ(dialogs_->shown()[0].title, "提示");
        EXPECT_EQ(dialogs_->shown()[0].text, c.message);
        // Nothing clears g_opened between the cases, so this also covers the cases already run.
        EXPECT_TRUE(g_opened.empty());
        EXPECT_EQ(vt::globals().get("is_电话号码").toString(), "earlier");
        EXPECT_EQ(vt::globals().get("is_shoujicount").toInt64(), 7);
    }
}

// 40000 lies above 32767, the largest signed 16-bit number; cut to 16 bits it would come out as
// 40000 - 65536 = -25536.
TEST_F(ReminderHandover, TheCountIsNotCutAt32767Rows) {
    // The message window opened by the hand-over reads the count of a list longer than 16 bits hold.
    constexpr long kRows = 40000;
    for (long i = 0; i < kRows; ++i) {
        // Each row gets a phone, from "1390" to "13939999", since a single empty one would have
        // the list refused.
        const long row = window_->dw_1->model().insertRow(0);
        window_->dw_1->model().setItem(row, "phone", vt::Value("139" + std::to_string(i)));
    }
    // Stops the test if the list is short, as the count below would then prove nothing.
    ASSERT_EQ(window_->dw_1->rowCount(), kRows);
    EXPECT_TRUE(reminder_handover(*window_->dw_1, "phone", "w_sms_vazarad_main"));
    EXPECT_EQ(g_opened.back(), "w_sms_vazarad_main");
    EXPECT_EQ(g_count, kRows);
}

}  // namespace
