// Every window of the main menu whose save stores what a generation step made (生成凭证): the collection
// voucher forms, the owner loan, the policy entry and the maintenance entry. Each opened from its menu item
// in the program's frame, filled with keys and generated: then every input the step read is edited as the
// clerk edits it, one at a time, and what the step made is gone and 保存 closed at once; generating again
// opens it. So a save stores what the window shows. One table, both back-ends.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "text/text.h"
#include "uo_comctl_datetime.h"
#include "whole_program_fixture.h"
#include "window_fixture.h"

namespace {

using namespace vt::test;

template <class C = vt::Control>
C* in(vt::Window& w, const char* name) {
    return w.control<C>(name);
}
vt::DataWindow* grid(vt::Window& w, const char* name) {
    return in<vt::DataWindow>(w, name);
}
void findVehicle(vt::Window& w) {
    typeOverAndEnter(in(w, "sle_chehao"), "粤A1");
    ASSERT_EQ(vt::Trim(grid(w, "dw_1")->getItem(1, "车牌号码").toString()), "粤A1");
}
void keyDay(vt::Window& w, const char* picker, const char* digits) {
    typeIntoPicker(in<uo_comctl_datetime>(w, picker), digits);
}
void cell(vt::Window& w, const char* dw, const char* column, const char* text) {
    ASSERT_EQ(typeIntoCell(grid(w, dw), 1, column, text), 1) << dw << "." << column;
}
void click(vt::Window& w, const char* button) {
    clickButton(in(w, button));
    drain();
}

// One input the generation read, and the clerk's edit of it.
struct Edit {
    const char* what;
    std::function<void(vt::Window&)> edit;
};

// A window of the table: its menu item, how the clerk fills it up to the generation, the generation's
// button and the messages it shows, the grids holding what it made, and the edits of what it read.
struct Form {
    const char* item;
    const char* className;
    std::function<void(vt::Window&)> fill;
    const char* generate;
    std::vector<int> generated;  // the answers to what the generation tells
    std::vector<const char*> made;
    std::vector<Edit> edits;
};

void PrintTo(const Form& f, std::ostream* os) {
    *os << f.className;
}

// A collection voucher: 300.30 of 管理费 for May 2026, collected on 2026-05-06, 50.05 left owing until
// 2026-08-01.
void voucher(vt::Window& w) {
    findVehicle(w);
    cell(w, "dw_luru", "jine", "300.30");
    typeOver(in(w, "sle_qiankuan"), "50.05");
    typeOver(in(w, "sle_nian1"), "2026");
    typeOver(in(w, "sle_yue1"), "05");
    typeOver(in(w, "sle_nian2"), "2026");
    typeOver(in(w, "sle_yue2"), "05");
    click(w, "cb_11");
    keyDay(w, "uo_1", "20260506");
    keyDay(w, "uo_2", "20260801");
}

const std::vector<Edit> kVoucherEdits{
    {"500 typed over the fee line's amount", [](vt::Window& w) { cell(w, "dw_luru", "jine", "500"); }},
    {"another plate typed over the card's 车牌号码",
     [](vt::Window& w) { cell(w, "dw_1", "车牌号码", "粤T9"); }},
    {"an amount left owing", [](vt::Window& w) { typeOver(in(w, "sle_qiankuan"), "100"); }},
    {"the collection day", [](vt::Window& w) { keyDay(w, "uo_1", "20260507"); }},
    {"the repayment day", [](vt::Window& w) { keyDay(w, "uo_2", "20260802"); }},
    {"the line's period set again",
     [](vt::Window& w) {
         typeOver(in(w, "sle_yue2"), "06");
         click(w, "cb_11");
     }},
};

void ownerLoan(vt::Window& w) {
    findVehicle(w);
    keyDay(w, "uo_1", "20260301");
    keyDay(w, "uo_2", "20260430");
    typeOver(in(w, "sle_qiankuanxiangmu"), "借款");
    typeOver(in(w, "sle_zongqiankuan"), "900");
    typeOver(in(w, "sle_qishu"), "3");
    click(w, "cb_1");  // 生成计划
}

void policy(vt::Window& w) {
    findVehicle(w);
    typeOver(in(w, "sle_baoxiandanhao"), "P-1");
    keyDay(w, "uo_1", "20260315");
    keyDay(w, "uo_2", "20270314");
    keyDay(w, "uo_3", "20260315");
    click(w, "cbx_all");
    click(w, "cb_11");
    cell(w, "dw_luru", "baofei", "500");
    cell(w, "dw_luru", "baoe", "5");
}

void maintenance(vt::Window& w) {
    findVehicle(w);
    keyDay(w, "uo_3", "20260315");
    keyDay(w, "uo_1", "20260101");
    keyDay(w, "uo_2", "20260331");
}

const Form kForms[] = {
    {"m_shoukuan_add", "w_shoukuan_add", voucher, "cb_10", {}, {"dw_3", "dw_fapiaomingxi"}, kVoucherEdits},
    {"m_shoukuan_add67",
     "w_shoukuan_add67",
     voucher,
     "cb_10",
     {},
     {"dw_3", "dw_fapiaomingxi"},
     kVoucherEdits},
    {"m_feiyongqiankuan_huankuan_add",
     "w_feiyongqiankuan_huankuan_add",
     voucher,
     "cb_10",
     {},
     {"dw_3", "dw_fapiaomingxi"},
     kVoucherEdits},
    {"m_haikuanjihua_add",
     "w_haikuanjihua_add",
     ownerLoan,
     "cb_2",
     {1},
     {"dw_haikuanjihua", "dw_mingxi"},
     {
         {"the item", [](vt::Window& w) { typeOver(in(w, "sle_qiankuanxiangmu"), "修车借款"); }},
         {"the total typed again", [](vt::Window& w) { typeOver(in(w, "sle_zongqiankuan"), "900"); }},
         {"the count typed again", [](vt::Window& w) { typeOver(in(w, "sle_qishu"), "3"); }},
         {"the loan's day", [](vt::Window& w) { keyDay(w, "uo_1", "20260302"); }},
         {"an instalment's amount typed again",
          [](vt::Window& w) { cell(w, "dw_haikuanjihua_mingxi_luru", "jine", "300"); }},
         {"another plate typed over the panel's 车牌号码",
          [](vt::Window& w) { cell(w, "dw_1", "车牌号码", "粤T9"); }},
     }},
    {"m_vazarad_info_add",
     "w_car_vazarad_info_add",
     policy,
     "cb_10",
     {},
     {"dw_3"},
     {
         {"the policy number", [](vt::Window& w) { typeOver(in(w, "sle_baoxiandanhao"), "P-2"); }},
         {"a premium", [](vt::Window& w) { cell(w, "dw_luru", "baofei", "900"); }},
         {"the start day", [](vt::Window& w) { keyDay(w, "uo_1", "20260316"); }},
         {"the end day", [](vt::Window& w) { keyDay(w, "uo_2", "20270315"); }},
         {"the day handled", [](vt::Window& w) { keyDay(w, "uo_3", "20260316"); }},
     }},
    {"m_erbao_add",
     "w_car_vazarad_erbao_add",
     maintenance,
     "cb_10",
     {},
     {"dw_3"},
     {
         {"the day handled", [](vt::Window& w) { keyDay(w, "uo_3", "20260316"); }},
         {"the start of validity", [](vt::Window& w) { keyDay(w, "uo_1", "20260102"); }},
         {"the end of validity", [](vt::Window& w) { keyDay(w, "uo_2", "20260330"); }},
         {"已办理 cleared", [](vt::Window& w) { click(w, "cbx_1"); }},
         {"已付款 ticked", [](vt::Window& w) { click(w, "cbx_2"); }},
     }},
};

class GenerationEverywhere : public MenuFormTest, public ::testing::WithParamInterface<Form> {
  protected:
    void SetUp() override {
        MenuFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_操作员姓名", vt::Value("李出纳"));
        vt::globals().set("gs_tishi", vt::Value("提示"));
        for (const char* sql : {
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values ('0007', "
                 "'粤A1', "
                 "'张三', '正常')",
                 "delete from cheliang_feiyongleixing",
                 "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) values (1, "
                 "'管理费', 1, 0)",
                 "delete from tab_投保险种",
                 "insert into tab_投保险种 (投保险种编号, 投保险种名称) values ('01', '交强险')",
             })
            exec(sql);
        if (HasFatalFailure()) return;
        openFrame();
    }

    // Opens the form from its menu item and runs `act` on it while it shows, closing it afterwards.
    void whileOpen(const std::function<void(vt::Window&)>& act) {
        MenuFormTest::whileOpen(GetParam().item, GetParam().className, [&](vt::Window& w) {
            act(w);
            closeDiscarding(&w);
        });
    }
    // Clicks the generation's button, answering what it tells; answers whether 保存 opened.
    bool generate(vt::Window& w) {
        const size_t before = dialogs_->shown().size();
        for (int a : GetParam().generated) dialogs_->answerMessageBox(a);
        click(w, GetParam().generate);
        EXPECT_EQ(dialogs_->shown().size(), before + GetParam().generated.size())
            << (dialogs_->shown().size() > before ? lastShown(*dialogs_).text : std::string());
        return in(w, "cb_save")->enabled();
    }
    long made(vt::Window& w) {
        long rows = 0;
        for (const char* dw : GetParam().made) rows += grid(w, dw)->rowCount();
        return rows;
    }
};

TEST_P(GenerationEverywhere, AnEditOfWhatTheGenerationReadDropsWhatItMadeUntilItRunsAgain) {
    const Form& form = GetParam();
    for (const Edit& e : form.edits) {
        SCOPED_TRACE(e.what);
        whileOpen([&](vt::Window& w) {
            form.fill(w);
            ASSERT_TRUE(generate(w)) << "generated";
            ASSERT_GT(made(w), 0);
            e.edit(w);
            EXPECT_FALSE(in(w, "cb_save")->enabled()) << "保存 closed after the edit";
            EXPECT_EQ(made(w), 0) << "what the generation made is dropped";
            EXPECT_TRUE(generate(w)) << "generated again";
            EXPECT_GT(made(w), 0);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, GenerationEverywhere, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<Form>& info) { return info.param.className; });

}  // namespace
