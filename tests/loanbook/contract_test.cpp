// The two contract windows driven as a clerk drives them: the loan code of a typed contract, the figures
// recomputed as the terms are typed, wrong terms refused, the checks and messages of the save, a contract
// filled from a sale, saved, deleted while it has no schedule, and the question on leaving.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "carloan_kit.h"
#include "clerk_keys.h"
#include "preview_stand_in.h"
#include "w_xs_ajgl.h"
#include "w_xs_ajgl_new.h"
#include "w_xs_ajhkgl.h"

namespace {

using Texts = std::vector<std::string>;

class NumberedContract : public CarLoanTest {
  protected:
    w_xs_ajgl_new* open() {
        auto w = vt::Open("w_xs_ajgl_new");
        EXPECT_TRUE(w);
        return w ? w.as<w_xs_ajgl_new>() : nullptr;
    }
    std::string code(w_xs_ajgl_new* w) { return w->dw_2->getItem(1, "fds_ajbm").toString(); }
};

TEST_F(NumberedContract, CodeCountsTheDaysContractsOfTheOperator) {
    struct Case {
        const char* name;
        std::vector<const char*> stored;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"first of the day", {"AJ-091014-admin-0007"}, "AJ-091015-admin-0001"},
        {"after the day's greatest",
         {"AJ-091015-admin-0003", "AJ-091015-admin-0002"},
         "AJ-091015-admin-0004"},
        // another operator's codes sort after admin's as text and do not count
        {"other operators apart", {"AJ-091015-admin-0002", "AJ-091015-zhang-0009"}, "AJ-091015-admin-0003"},
        {"read as a number", {"AJ-091015-admin-9999"}, "AJ-091015-admin-10000"},
    };
    for (const Case& c : cases) {
        run("delete from tb_xs_ajblb");
        for (const char* stored : c.stored)
            run(std::string("insert into tb_xs_ajblb (fds_ajbm) values ('") + stored + "')");
        w_xs_ajgl_new* w = open();
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(code(w), c.expected) << c.name;
        vt::Close(w);
        vt::test::drain();
    }
}

TEST_F(NumberedContract, FiguresFollowTheTermsAtARateInPerMilleAMonth) {
    w_xs_ajgl_new* w = open();
    ASSERT_TRUE(w);
    vt::DataWindow* dw = w->dw_2;
    EXPECT_TRUE(type(dw, "fdn_ajll", "5"));
    EXPECT_TRUE(type(dw, "fdn_dkqs", "12"));
    EXPECT_TRUE(type(dw, "fdn_dkje", "100000"));
    EXPECT_EQ(money(dw->getItem(1, "fdn_ygk")), "8606.64");
    EXPECT_EQ(money(dw->getItem(1, "fdn_hklx")), "3279.73");
    EXPECT_EQ(money(dw->getItem(1, "fdn_hkze")), "103279.73");
    EXPECT_TRUE(type(dw, "fds_hkfs", "递减"));
    EXPECT_EQ(money(dw->getItem(1, "fdn_ygk")), "0.00");
    EXPECT_EQ(money(dw->getItem(1, "fdn_hklx")), "3250.00");
    EXPECT_EQ(money(dw->getItem(1, "fdn_hkze")), "103250.00");
    // years set the instalments and recompute with them
    EXPECT_TRUE(type(dw, "fdn_dknx", "2"));
    EXPECT_EQ(dw->getItem(1, "fdn_dkqs").toInt64(), 24);
    EXPECT_EQ(money(dw->getItem(1, "fdn_hklx")), "6250.00");
    EXPECT_TRUE(w->ib_need_save);
    screenshot(*w);
}

TEST_F(NumberedContract, TermsNotAboveZeroAreRefusedWithTheirMessages) {
    w_xs_ajgl_new* w = open();
    ASSERT_TRUE(w);
    struct Case {
        const char* column;
        const char* typed;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{{"fdn_dkje", "0", "贷款金额必须大于零！"},
                                           {"fdn_dkje", "-5", "贷款金额必须大于零！"},
                                           {"fdn_dknx", "0", "贷款年限必须大于零！"},
                                           {"fdn_dkqs", "-1", "贷款期数必须大于零！"},
                                           {"fdn_ajll", "0", "按揭利率必须大于零！"}}) {
        w->ib_need_save = false;
        const std::string stored = w->dw_2->getItem(1, c.column).toString();
        const size_t before = dialogs_->shown().size();
        dialogs_->answerMessageBox(1);
        EXPECT_FALSE(type(w->dw_2, c.column, c.typed)) << c.column << " " << c.typed;
        EXPECT_EQ(shownSince(before), Texts{c.message});
        EXPECT_TRUE(w->ib_need_save) << "a refused value still counts as a change";
        EXPECT_EQ(w->dw_2->getItem(1, c.column).toString(), stored) << "the refused value is not taken";
        EXPECT_TRUE(type(w->dw_2, c.column, "1"));
    }
}

// A date that is none, typed into 出生日期 after a click on it, is refused at the key that makes it none
// and leaves the field as it was; the form's itemerror has no word of its own, so the data window's says
// why. Tab leaves it, a click on 购车日期 puts the keyboard there, and the date typed next lands in 购车日期.
TEST_F(NumberedContract, ADateThatIsNoneChangesNothingAndAClickOnTheNextDateTakesTheKeyboard) {
    w_xs_ajgl_new* w = open();
    ASSERT_TRUE(w);
    vt::DataWindow* dw = w->dw_2;
    vt::test::activate(*w);
    vt::test::clickCell(dw, 1, "出生日期");
    ASSERT_EQ(dw->getColumnName(), "出生日期");
    const size_t before = dialogs_->shown().size();
    dialogs_->answerMessageBox(1);
    vt::test::typeText("2027-02-30");
    EXPECT_EQ(shownSince(before), Texts{"请在\"出生日期\"中输入正确的格式!"})
        << "the date snapped back without a word";
    EXPECT_EQ(dw->getText(), "") << "the date that is none stayed in the field";
    vt::test::pressTab();
    EXPECT_NE(dw->getColumnName(), "出生日期") << "Tab did not leave the field";
    EXPECT_TRUE(dw->getItem(1, "出生日期").isNull()) << vt::String(dw->getItem(1, "出生日期"));
    vt::test::clickCell(dw, 1, "购车日期");
    EXPECT_EQ(dw->getColumnName(), "购车日期");
    vt::test::typeText("20270301");
    EXPECT_EQ(dw->acceptText(), 1);
    EXPECT_EQ(vt::String(dw->getItem(1, "购车日期"), "yyyy-mm-dd"), "2027-03-01");
    EXPECT_TRUE(dw->getItem(1, "出生日期").isNull()) << vt::String(dw->getItem(1, "出生日期"));
}

// A loan amount the form refuses ("12万", a date) keeps the keyboard, and each try to leave says why: Tab,
// a click on 发票日期, 保存 and 退出 (which keeps the contract). The refused text comes back selected, so
// the amount typed next replaces it and is stored; then 保存 and 退出 answer as they always do.
TEST_F(NumberedContract, ARefusedAmountSaysWhyAtEveryTryToLeaveAndTheButtonsAnswer) {
    run("delete from tb_xs_ajblb");
    for (const char* refused : {"12万", "2027-13-01"}) {
        SCOPED_TRACE(refused);
        w_xs_ajgl_new* w = open();
        ASSERT_TRUE(w);
        vt::DataWindow* dw = w->dw_2;
        vt::test::activate(*w);
        ASSERT_TRUE(vt::test::clickCell(dw, 1, "fdn_dkje"));
        vt::test::typeOverFocused(refused);
        const Texts told{"请在\"贷款金额\"中输入正确的格式!"};
        const std::vector<std::pair<const char*, std::function<void()>>> tries = {
            {"Tab", [] { vt::test::pressTab(); }},
            {"a click on 发票日期", [dw] { vt::test::clickCell(dw, 1, "发票日期"); }},
            {"保存", [w] { vt::test::clickButton(w->pb_12); }},
            {"退出", [w] { vt::test::clickButton(w->pb_5); }},
        };
        for (const auto& [how, leave] : tries) {
            const size_t before = dialogs_->shown().size();
            dialogs_->answerMessageBox(1);
            leave();
            EXPECT_EQ(shownSince(before), told) << how;
            ASSERT_TRUE(w->isOpen()) << how;
            EXPECT_EQ(w->focusedControl(), dw) << how;
            EXPECT_EQ(dw->getColumnName(), "fdn_dkje") << how;
            EXPECT_EQ(dw->selectedText(), refused) << how << ": the refused text is not selected";
        }
        vt::test::typeText("100000");
        vt::test::pressTab();
        EXPECT_EQ(money(dw->getItem(1, "fdn_dkje")), "100000.00");
        EXPECT_NE(dw->getColumnName(), "fdn_dkje");
        // 保存 answers with the form's own check now
        EXPECT_EQ(click(w->pb_12, {1}), Texts{"手机不能为空，请填写<手机>再登记!....."});
        EXPECT_EQ(click(w->pb_5, {2}), Texts{"需要保存当前数据吗？"});
        vt::test::drain();
        EXPECT_FALSE(vt::isOpen("w_xs_ajgl_new"));
    }
}

TEST_F(NumberedContract, SaveNeedsMobileAndContractNumberThenStoresOnceAndUpdatesAfter) {
    run("insert into tb_xs_ajblb (fds_ajbm) values ('AJ-091015-admin-0001')");
    w_xs_ajgl_new* w = open();
    ASSERT_TRUE(w);
    vt::DataWindow* dw = w->dw_2;
    // the mobile number is asked for even when nothing was typed
    EXPECT_EQ(click(w->pb_12, {1}), Texts{"手机不能为空，请填写<手机>再登记!....."});
    type(dw, "手机", "13900000000");
    type(dw, "购车人", "王五");
    type(dw, "fdn_dkje", "100000");
    type(dw, "fdn_dknx", "1");
    EXPECT_EQ(click(w->pb_12, {1}), Texts{"请输入按揭合同号！"});
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb"), 1);
    type(dw, "fds_ajbh", "HT-01");
    // another workstation stored the code shown at opening: the save takes the next one
    run("insert into tb_xs_ajblb (fds_ajbm) values ('AJ-091015-admin-0002')");
    EXPECT_EQ(click(w->pb_12, {1}), Texts{"保存成功,请点还款管理生成每月还款记录"});
    EXPECT_FALSE(w->pb_12->enabled());
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb where fds_ajbm = 'AJ-091015-admin-0003' and "
                    "购车人 = '王五' and fds_czybm = 'admin' and fdn_dkqs = 12 and fds_xsdjh is null"),
              1);
    // a later change reaches the table through the question on leaving, as an update of the same row
    type(dw, "fds_bz", "改过");
    EXPECT_EQ(click(w->pb_5, {1, 1}),
              Texts({"需要保存当前数据吗？", "保存成功,请点还款管理生成每月还款记录"}));
    vt::test::drain();
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb"), 3);
    EXPECT_EQ(value("select fds_bz from tb_xs_ajblb where fds_ajbm = 'AJ-091015-admin-0003'").toString(),
              "改过");
}

TEST_F(NumberedContract, ARefusedSaveFromTheLeaveQuestionKeepsTheWindow) {
    w_xs_ajgl_new* w = open();
    ASSERT_TRUE(w);
    vt::Ref<w_xs_ajgl_new> alive(w);
    type(w->dw_2, "fds_bz", "未完");
    EXPECT_EQ(click(w->pb_5, {1, 1}),
              Texts({"需要保存当前数据吗？", "手机不能为空，请填写<手机>再登记!....."}));
    vt::test::drain();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(alive->isOpen());
    // Cancel goes back to the contract as it was typed
    const size_t before = dialogs_->shown().size();
    EXPECT_EQ(click(w->pb_5, {3}), Texts{"需要保存当前数据吗？"});
    EXPECT_EQ(dialogs_->shown()[before].buttons, vt::MsgButtons::YesNoCancel);
    vt::test::drain();
    ASSERT_TRUE(alive);
    EXPECT_EQ(w->dw_2->getItem(1, "fds_bz").toString(), "未完");
    // answered No, the changes are dropped and the window closes
    EXPECT_EQ(click(w->pb_5, {2}), Texts{"需要保存当前数据吗？"});
    vt::test::drain();
    EXPECT_FALSE(alive);
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb"), 0);
}

// Stands in for the print preview: keeps the loan code of the form it was handed.
std::string g_previewed;
TEST_F(NumberedContract, PrintPreviewsAndScheduleOpensWithTheUnsavedContract) {
    vt::test::standInForPreview([](vt::DataWindow& dw) {
        g_previewed = dw.getItem(1, "fds_ajbm").toString() + "/" + dw.getItem(1, "购车人").toString();
    });
    w_xs_ajgl_new* w = open();
    ASSERT_TRUE(w);
    type(w->dw_2, "购车人", "赵六");
    g_previewed.clear();
    EXPECT_EQ(click(w->pb_11), Texts{});
    EXPECT_EQ(g_previewed, "AJ-091015-admin-0001/赵六");
    std::string opened;
    vt::test::whenOpen<vt::Window>("w_xs_ajhkgl", [&](vt::Window& schedule) {
        opened = dynamic_cast<w_xs_ajhkgl&>(schedule).is_fds_ajbm + "/" +
                 std::to_string(dynamic_cast<w_xs_ajhkgl&>(schedule).dw_1->rowCount());
        vt::Close(&schedule);
    });
    vt::test::clickButton(w->pb_7);
    EXPECT_EQ(opened, "AJ-091015-admin-0001/0");
    EXPECT_TRUE(w->ib_need_save) << "nothing was saved on the way";
}

class SaleContract : public CarLoanTest {
  protected:
    void SetUp() override {
        CarLoanTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("insert into Car_SALE_OutStore (销售单号, 厂牌型号) values ('XS001', '解放')");
        run("insert into Car_SALE_OutStore (销售单号, 厂牌型号) values ('XS002', '东风')");
        run("insert into tb_xs_xsjlb (fds_xsdjh, fds_clbm, fds_khbm, fdn_clsj, fdn_yfje, fds_djbh, fds_clyt) "
            "values ('XS001', 'CL001', 'KH001', 150000.50, 30000.25, 'GC-1', '01')");
        run("insert into tb_xs_xsjlb (fds_xsdjh, fds_clbm, fds_khbm, fdn_clsj, fdn_yfje) "
            "values ('XS002', 'CL002', 'KH404', 80000, 20000)");
        run("insert into tb_kh_khzlb (fds_khbm, fds_khmc, fds_sjhm, fds_xlbm) values ('KH001', '李雷', "
            "'139', '2')");
        run("insert into tb_cl_clkcb (fds_clbm, fds_dph, fds_fdjh) values ('CL001', 'VIN001', 'FDJ001')");
        for (const char* code : {"('1', '040', '本科', 0)", "('2', '040', '专科', 1)",
                                 "('3', '040', '中专', 1)", "('1', '079', '中国银行', 0)"})
            run(std::string("insert into tb_gy_sjzd (fds_zdbm, fds_bm, fds_sjmc, fdb_scbs) values ") + code);
    }
    w_xs_ajgl* open() {
        auto w = vt::Open("w_xs_ajgl");
        EXPECT_TRUE(w);
        vt::test::drain();
        return w ? w.as<w_xs_ajgl>() : nullptr;
    }
    // Makes `row` of the sales list current and starts its contract.
    std::vector<std::string> startContract(w_xs_ajgl* w, long row) {
        w->dw_1->setRow(row);
        return click(w->pb_9);
    }
};

TEST_F(SaleContract, ContractFilledFromASaleIsSavedAndThenUpdated) {
    w_xs_ajgl* w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    // the first sale has no contract: one empty, read-only row
    ASSERT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_TRUE(w->dw_2->getItem(1, "fds_ajbm").isNull());
    EXPECT_FALSE(type(w->dw_2, "fds_bz", "x"));
    startContract(w, 1);
    vt::DataWindow* dw = w->dw_2;
    EXPECT_EQ(dw->getItem(1, "fds_ajbm").toString(), "XS0011");
    EXPECT_EQ(dw->getItem(1, "fds_khmc").toString(), "李雷");
    EXPECT_EQ(dw->getItem(1, "fds_dph").toString(), "VIN001");
    EXPECT_EQ(dw->getItem(1, "fds_djbh").toString(), "GC-1");
    EXPECT_EQ(money(dw->getItem(1, "fdn_dkje")), "120000.25");
    EXPECT_EQ(dw->getItem(1, "fds_czybm").toString(), "admin");
    EXPECT_EQ(dw->getColumnName(), "fds_jzdz");
    EXPECT_TRUE(w->ib_need_save);
    // the check names what is missing
    EXPECT_EQ(click(w->pb_12, {1}), Texts{"请输入贷款年限！"});
    type(dw, "fdn_ajll", "5");
    type(dw, "fdn_dknx", "1");
    EXPECT_EQ(money(dw->getItem(1, "fdn_hklx")), "3935.66");
    EXPECT_EQ(click(w->pb_12), Texts{});
    EXPECT_FALSE(w->ib_need_save);
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb where fds_ajbm = 'XS0011' and fds_xsdjh = 'XS001' and "
                    "fds_khbm = 'KH001' and fds_clbm = 'CL001' and fdn_dkqs = 12 and fds_czybm = 'admin'"),
              1);
    // saving with nothing changed writes and shows nothing; a change updates the stored row
    EXPECT_EQ(click(w->pb_12), Texts{});
    type(dw, "fds_bz", "第二次");
    EXPECT_EQ(click(w->pb_12), Texts{});
    EXPECT_EQ(value("select fds_bz from tb_xs_ajblb where fds_ajbm = 'XS0011'").toString(), "第二次");
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb"), 1);
    // a stored contract is not started again
    EXPECT_EQ(startContract(w, 2), Texts{});
    EXPECT_EQ(dw->getItem(1, "fds_ajbm").toString(), "XS0011");
}

TEST_F(SaleContract, SaleWithoutCustomerRowFillsEmptyBuyerSilently) {
    w_xs_ajgl* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(startContract(w, 2), Texts{});
    EXPECT_EQ(w->dw_2->getItem(1, "fds_ajbm").toString(), "XS0021");
    EXPECT_EQ(w->dw_2->getItem(1, "fds_khmc").toString(), "");
    EXPECT_EQ(money(w->dw_2->getItem(1, "fdn_dkje")), "60000.00");
}

TEST_F(SaleContract, AVehicleOutOfStockWithoutASalesRecordTakesNoLoan) {
    run("insert into Car_SALE_OutStore (销售单号, 厂牌型号) values ('XS003', '重汽')");
    w_xs_ajgl* w = open();
    ASSERT_TRUE(w);
    const long row = w->dw_1->find("销售单号 = 'XS003'", 1, w->dw_1->rowCount());
    ASSERT_GT(row, 0);
    w->dw_1->setRow(row);
    EXPECT_EQ(click(w->pb_9, {1}), Texts{"该车没有销售记录，不能办理按揭!"});
    EXPECT_TRUE(w->dw_2->getItem(1, "fds_ajbm").isNull()) << "no contract is started";
    EXPECT_FALSE(w->ib_need_save);
    EXPECT_EQ(click(w->pb_12), Texts{});
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb"), 0);
}

TEST_F(SaleContract, StoredContractShowsReadOnlyAndDeletesOnlyWithoutSchedule) {
    run("insert into tb_xs_ajblb (fds_ajbm, fds_xsdjh, fdn_dkje, fdn_dknx, fdn_dkqs, fds_zwbm) "
        "values ('XS0011', 'XS001', 1000, 1, 12, '3')");
    run("insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm) values ('XS0011001', 'XS0011')");
    w_xs_ajgl* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->dw_2->getItem(1, "fds_ajbm").toString(), "XS0011");
    EXPECT_FALSE(type(w->dw_2, "fds_bz", "x")) << "read-only until 修改";
    EXPECT_EQ(click(w->pb_10, {1}), Texts{"已经生成还款记录不能删除按揭记录！"});
    run("delete from tb_xs_ajhkb");
    // No, the default, deletes nothing
    EXPECT_EQ(click(w->pb_10, {2}), Texts{"你确认要删除该按揭记录吗"});
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb"), 1);
    EXPECT_EQ(click(w->pb_10, {1}), Texts{"你确认要删除该按揭记录吗"});
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb"), 0);
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_TRUE(w->dw_2->getItem(1, "fds_ajbm").isNull());
    // the empty form: modify, delete and schedule do nothing
    EXPECT_EQ(click(w->pb_11), Texts{});
    EXPECT_FALSE(type(w->dw_2, "fds_bz", "x"));
    EXPECT_EQ(click(w->pb_10), Texts{});
    EXPECT_EQ(click(w->pb_7), Texts{});
}

// A second desk saves the contract's schedule and holds its work while the clerk deletes the contract: the
// delete waits for that desk, then refuses as it does with the schedule stored, and the contract stays.
TEST_F(SaleContract, TheDeleteWaitsForAScheduleAnotherDeskIsSaving) {
    run("insert into tb_xs_ajblb (fds_ajbm, fds_xsdjh, fdn_dkje, fdn_dknx, fdn_dkqs, fds_zwbm) "
        "values ('XS0011', 'XS001', 1000, 1, 12, '3')");
    w_xs_ajgl* w = open();
    ASSERT_TRUE(w);
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    // The schedule as its window saves it: under the schedules' lock.
    ASSERT_EQ(other.lockSeries("tb_xs_ajhkb"), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm) values ('XS0011001', 'XS0011')"), 0)
        << other.SQLErrText;
    std::thread desk([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        other.commit();
    });
    EXPECT_EQ(click(w->pb_10, {1, 1}),
              (Texts{"你确认要删除该按揭记录吗", "已经生成还款记录不能删除按揭记录！"}));
    desk.join();
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb"), 1);
    other.disconnect();
}

TEST_F(SaleContract, CodeListsHoldLiveCodesTheStoredOneAndTheTwoExtraRows) {
    run("insert into tb_xs_ajblb (fds_ajbm, fds_xsdjh, fds_khbm) values ('XS0011', 'XS001', 'KH001')");
    w_xs_ajgl* w = open();
    ASSERT_TRUE(w);
    vt::dw::DataStore* education = w->dw_2->model().getChild("fds_xlbm");
    ASSERT_TRUE(education);
    std::vector<std::string> rows;
    for (long r = 1; r <= education->rowCount(); ++r)
        rows.push_back(education->getItem(r, "fds_zdbm").toString() + ":" +
                       education->getItem(r, "fds_sjmc").toString());
    // 专科 is deleted but stored in the contract's customer; 中专 is deleted and not used
    EXPECT_EQ(rows, (std::vector<std::string>{"1:本科", "2:专科", "000000:新增学历", ":取消选择"}));
    screenshot(*w);
}

TEST_F(SaleContract, LeavingWithChangesAsks) {
    w_xs_ajgl* w = open();
    ASSERT_TRUE(w);
    vt::Ref<w_xs_ajgl> alive(w);
    startContract(w, 1);
    // Yes: the check refuses, the window stays
    EXPECT_EQ(click(w->pb_5, {1, 1}), Texts({"需要保存当前数据吗？", "请输入贷款年限！"}));
    vt::test::drain();
    EXPECT_TRUE(alive);
    EXPECT_EQ(click(w->pb_5, {2}), Texts{"需要保存当前数据吗？"});
    vt::test::drain();
    EXPECT_FALSE(alive);
}

}  // namespace
