// The collection forms hold what the cashier types until it is saved:
// every way out of them (their leave buttons, Esc, the close box) asks the leave question while an amount
// typed is unsaved, Cancel goes back to the form as typed, No leaves without it, Yes saves it; once saved,
// the form closes without a question. One table over every such form, on both back-ends.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "host_globals.h"
#include "register_chargebook.h"
#include "register_feedesk.h"
#include "voucher_fixture.h"
#include "w_qiankuan_add.h"
#include "w_shoukuan_add.h"
#include "window_actions.h"
#include "window_fixture.h"

namespace {

constexpr const char* kLeaveQuestion = "你是否要保存你所填写的数据？";

// A form of the table: where the cashier types the amount, how the entry is made complete enough to save,
// the buttons that store it, and how many documents it stored.
struct Form {
    const char* className;
    const char* amountColumn;
    const char* stored;  // counts what a save stores
    // Until `complete` ran the save is refused with a message.
    bool refusedUntilComplete;
    std::function<void(vt::Window&)> complete;
    const char* generateButton;  // null: the save button alone stores
    const char* saveButton;
    int savedAnswer;  // to what the save asks or tells once stored
};

void PrintTo(const Form& f, std::ostream* os) {
    *os << f.className;
}

// The period of the current fee row: this month.
void thisMonth(vt::Window& w) {
    vt::test::clickButton(w.control<vt::CommandButton>("cb_11"));
}

const Form kForms[] = {
    {"w_shoukuan_add", "jine", "select count(*) from fapiaomingxi", true, thisMonth, "cb_10", "cb_save", 2},
    {"w_shoukuan_add67", "jine", "select count(*) from fapiaomingxi", true, thisMonth, "cb_10", "cb_save", 2},
    {"w_feiyongqiankuan_huankuan_add", "jine", "select count(*) from fapiaomingxi", true, thisMonth, "cb_10",
     "cb_save", 2},
    {"w_qiankuan_add", "qiankuan", "select count(*) from qiankuanmingxi", false,
     [](vt::Window& w) {
         static_cast<w_qiankuan_add&>(w).uo_1->of_setdate(vt::Value(vt::ToDate("2026-03-15")));
     },
     nullptr, "cb_10", 1},
};

class LeaveQuestion : public VoucherTest, public ::testing::WithParamInterface<Form> {
  protected:
    void SetUp() override {
        VoucherTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                                "values ('0001', '粤B123', '张三', '正常')",
                                "delete from cheliang_feiyongleixing",
                                "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, "
                                "bz_guding) values (1, '管理费', 1, 0)"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::declareHostGlobals();
        vt::globals().set("ls_czymc", vt::Value("王会计"));
        register_chargebook();
        register_feedesk();
        ReceiptPreview::install();
    }
    void TearDown() override {
        VoucherTest::TearDown();
        vt::resetKeyState();
    }

    // Opens the form, finds the vehicle by its plate and types `amount` into the amount of the first row,
    // by keys; runs `act` while it shows and answers whether it closed.
    bool typedInto(const std::string& amount, const std::function<void(vt::Window&)>& act) {
        bool closed = false;
        vt::test::whenOpen<vt::Window>(GetParam().className, [&](vt::Window& w) {
            using namespace vt::test;
            activate(w);
            auto* plate = w.control<vt::SingleLineEdit>("sle_chehao");
            auto* grid = w.control<vt::DataWindow>("dw_luru");
            typeOver(plate->widget(), "粤B123");
            pressEnter();
            EXPECT_EQ(w.control<vt::DataWindow>("dw_1")->getItem(1, "车牌号码").toString(), "粤B123");
            typeIntoCell(grid, 1, GetParam().amountColumn, amount);
            vt::Ref<vt::Window> alive(&w);
            act(w);
            closed = !alive || !alive->isOpen();
        });
        vt::Open(GetParam().className);
        return closed;
    }
    long stored() {
        int64_t n = -1;
        EXPECT_EQ(db().selectInto(GetParam().stored, {}, {&n}), 0) << db().SQLErrText;
        return static_cast<long>(n);
    }
    // The buttons that leave the form: its exit button, and 补交收费欠款's 关  闭 too.
    static std::vector<vt::Control*> leaveButtons(vt::Window& w) {
        std::vector<vt::Control*> buttons{w.control<vt::Control>("cb_exit")};
        if (auto* close = w.control<vt::CommandButton>("cb_1"); close && close->text() == "关  闭")
            buttons.push_back(close);
        return buttons;
    }
};

TEST_P(LeaveQuestion, EveryWayOutAsksWhileAnAmountTypedIsUnsavedAndCancelGoesBack) {
    EXPECT_TRUE(typedInto("150", [&](vt::Window& w) {
        using namespace vt::test;
        auto* grid = w.control<vt::DataWindow>("dw_luru");
        expectEveryWayAsksAndCancelStays(
            *dialogs_, w, leaveButtons(w), [&] { focusCell(grid, 1, GetParam().amountColumn); },
            kLeaveQuestion);
        grid->acceptText();
        EXPECT_EQ(grid->getItem(1, GetParam().amountColumn).toDecimal(), *vt::Decimal::parse("150"))
            << "Cancel went back to the form as typed";
        // No, asked on Esc, leaves without it.
        focusCell(grid, 1, GetParam().amountColumn);
        dialogs_->answerMessageBox(2);
        pressEsc();
    }));
    EXPECT_EQ(stored(), 0);
}

// Yes saves what was typed and leaves; a save the form refuses keeps it open with its message.
TEST_P(LeaveQuestion, YesSavesAndLeavesOnlyWhenTheSaveSucceeds) {
    const Form& form = GetParam();
    EXPECT_TRUE(typedInto("150", [&](vt::Window& w) {
        vt::Control* leave = w.control<vt::Control>("cb_exit");
        if (form.refusedUntilComplete) {
            dialogs_->answerMessageBox(1);  // Yes
            dialogs_->answerMessageBox(1);  // the refusal
            vt::test::clickButton(leave);
            ASSERT_TRUE(w.isOpen()) << "a refused save left the form";
            EXPECT_NE(vt::test::lastShown(*dialogs_).text, kLeaveQuestion);
        }
        form.complete(w);
        dialogs_->answerMessageBox(1);  // Yes
        dialogs_->answerMessageBox(form.savedAnswer);
        vt::test::clickButton(leave);
    }));
    EXPECT_EQ(stored(), 1);
}

// After a save, what the form still shows is stored: leaving it asks nothing.
TEST_P(LeaveQuestion, AFormWhoseInputIsSavedClosesWithoutAQuestion) {
    const Form& form = GetParam();
    EXPECT_TRUE(typedInto("150", [&](vt::Window& w) {
        form.complete(w);
        if (form.generateButton) {
            vt::test::clickButton(w.control<vt::CommandButton>(form.generateButton));
            ASSERT_TRUE(w.control<vt::CommandButton>(form.saveButton)->enabled());
        }
        dialogs_->answerMessageBox(form.savedAnswer);
        vt::test::clickButton(w.control<vt::CommandButton>(form.saveButton));
        ASSERT_EQ(stored(), 1);
        const size_t before = dialogs_->shown().size();
        vt::test::clickButton(w.control<vt::Control>("cb_exit"));
        EXPECT_EQ(dialogs_->shown().size(), before) << vt::test::lastShown(*dialogs_).text;
    }));
}

INSTANTIATE_TEST_SUITE_P(CollectionForms, LeaveQuestion, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return std::string(info.param.className);
                         });

}  // namespace
