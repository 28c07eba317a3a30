// The windows whose rules fill a grid the clerk sees through the grid's model (the rows a rule inserts and
// sets in the buffers it is handed), on both back-ends: what the rule made is drawn as soon as it is made,
// without a click or a key on the grid. One table: the monthly accrual shown to a clerk and the receipt
// row of each collection voucher form.
#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dues_fixture.h"
#include "dwcontrol/datawindow_control.h"
#include "paints_seen.h"
#include "program_window_fixture.h"
#include "uo_comctl_datetime.h"
#include "window_fixture.h"

namespace {

using vt::Value;

class ModelGrids;

// A window of the table: what the data and the clerk do before the rule runs, the button that runs it,
// and the grids it fills.
struct Filled {
    const char* className;
    std::function<void(ModelGrids&)> data;
    std::function<void(vt::Window&)> fill;
    const char* button;
    std::vector<const char*> grids;
};

void PrintTo(const Filled& f, std::ostream* os) {
    *os << f.className;
}

class ModelGrids : public DuesFixture<vt::test::ProgramWindowTest>,
                   public testing::WithParamInterface<Filled> {
  public:
    using DuesFixture::pinClocks;
    using DuesFixture::run;
    using DuesFixture::vehicle;

  protected:
    void SetUp() override {
        DuesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_tishi", Value("提示"));
        vt::globals().set("gs_操作员姓名", Value("李出纳"));
    }
};

// The month due on the 3rd of September for a vehicle with a fixed plan, run from 生成 by a clerk.
void accrualDue(ModelGrids& t) {
    const long a = t.vehicle("鄂D011", "正常经营", "1200");
    t.run(
        "insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich, YUEFEN1, "
        "YUEFEN2, YUEFEN3, YUEFEN4, YUEFEN5, YUEFEN6, YUEFEN7, YUEFEN8, YUEFEN9, YUEFEN10, YUEFEN11, "
        "YUEFEN12) values (:a, '鄂D011', '1', 2026, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)",
        {Value(a)});
    t.run("update sys_parameter set Param_int = 1 where Class_name = 'zidongkouchugudingfeiyong'");
    ASSERT_EQ(vt::sqlca().commit(), 0);
    t.pinClocks(vt::DateTime(*vt::Date::make(2026, 9, 3), *vt::Time::make(9, 30, 0)));
}

// A vehicle to collect from, and fee kinds that are all collected at the desk.
void voucherData(ModelGrids& t) {
    t.vehicle("粤A1", "正常");
    t.run("delete from cheliang_feiyongleixing where bz_guding = 1");
    ASSERT_EQ(vt::sqlca().commit(), 0);
}

// 300.30 of the first fee kind for May 2026, nothing left owing, collected on 2026-05-06.
void voucher(vt::Window& w) {
    vt::test::typeOverAndEnter(w.control<vt::Control>("sle_chehao"), "粤A1");
    ASSERT_EQ(w.control<vt::DataWindow>("dw_1")->rowCount(), 1) << "the vehicle found";
    ASSERT_EQ(vt::test::typeIntoCell(w.control<vt::DataWindow>("dw_luru"), 1, "jine", "300.30"), 1);
    vt::test::typeOver(w.control<vt::Control>("sle_nian1"), "2026");
    vt::test::typeOver(w.control<vt::Control>("sle_yue1"), "05");
    vt::test::typeOver(w.control<vt::Control>("sle_nian2"), "2026");
    vt::test::typeOver(w.control<vt::Control>("sle_yue2"), "05");
    vt::test::clickButton(w.control<vt::Control>("cb_11"));
    vt::test::typeOver(w.control<vt::Control>("sle_qiankuan"), "0");
    vt::test::typeIntoPicker(w.control<uo_comctl_datetime>("uo_1"), "20260506");
}

const Filled kFilled[] = {
    {"w_koukuan_auto",
     accrualDue,
     [](vt::Window& w) { w.setVisible(true); },
     "cb_2",
     {"dw_fapiaomingxi", "dw_shoukuan_updata", "dw_qiankuanmingxi", "dw_cheliang_gudingkoukuan"}},
    {"w_shoukuan_add", voucherData, voucher, "cb_10", {"dw_fapiaomingxi"}},
    {"w_shoukuan_add67", voucherData, voucher, "cb_10", {"dw_fapiaomingxi"}},
    {"w_feiyongqiankuan_huankuan_add", voucherData, voucher, "cb_10", {"dw_fapiaomingxi"}},
};

TEST_P(ModelGrids, WhatTheRuleWritesIntoAGridShownIsDrawnAtOnce) {
    const Filled& f = GetParam();
    f.data(*this);
    if (HasFatalFailure()) return;
    bool acted = false;
    const auto act = [&](vt::Window& w) {
        acted = true;
        f.fill(w);
        if (HasFatalFailure()) return;
        vt::test::drain();
        std::vector<std::unique_ptr<vt::test::PaintsSeen>> painted;
        for (const char* name : f.grids) {
            auto* dw = w.control<vt::DataWindow>(name);
            ASSERT_NE(dw, nullptr) << name;
            ASSERT_TRUE(dw->widget()->isVisible()) << name;
            painted.push_back(std::make_unique<vt::test::PaintsSeen>(dw->canvas()));
        }
        const size_t told = dialogs_->shown().size();
        vt::test::clickButton(w.control<vt::Control>(f.button));
        vt::test::drain();
        EXPECT_EQ(dialogs_->shown().size(), told) << dialogs_->shown().back().text;
        for (size_t k = 0; k < f.grids.size(); ++k) {
            SCOPED_TRACE(f.grids[k]);
            EXPECT_GT(w.control<vt::DataWindow>(f.grids[k])->rowCount(), 0) << "the rule filled it";
            EXPECT_GT(painted[k]->count, 0) << "drawn once the rule made its rows";
        }
    };
    vt::test::whenOpen<vt::Window>(f.className, [&](vt::Window& w) {
        act(w);
        vt::test::closeDiscarding(&w);
    });
    vt::Open(f.className);
    vt::test::drain();  // a window that does not wait to be closed is taken in hand here
    EXPECT_TRUE(acted);
}

INSTANTIATE_TEST_SUITE_P(Windows, ModelGrids, testing::ValuesIn(kFilled),
                         [](const testing::TestParamInfo<Filled>& info) { return info.param.className; });

}  // namespace
