// The lists over the car loans: the schedule search with its pattern, payments and the columns it writes,
// the instalment report with its filter and totals, the voiding window by contract number with the
// delete of a voided contract and its schedule, and print and export of what they show.
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "carloan_kit.h"
#include "clerk_keys.h"
#include "list_export.h"
#include "list_standins.h"
#include "row_guard.h"
#include "w_car_anjie_add_zuofei.h"
#include "w_xs_ajhkgl_search.h"
#include "w_xs_anjie_mingxi_list.h"

namespace {

using Texts = std::vector<std::string>;

using list_standins::g_filter;
using list_standins::g_handed;
using list_standins::g_tool;

// Base for the list tests: prepares the print and filter collaborators and the report title, and
// offers helpers for instalment rows, for working inside a window and for column totals.
class LoanLists : public CarLoanTest {
  protected:
    void SetUp() override {
        CarLoanTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        list_standins::install();
        vt::globals().declare("is_报表标题", vt::Type::String);
        // The title the print tests expect back as the first heading line.
        vt::globals().set("is_报表标题", vt::Value("运输公司"));
    }
    // Writes one instalment not yet marked as paid. The amount goes into both fdn_yjbj and
    // fdn_yjje while fdn_yjlx is always 1, so the totals of the first two columns agree and do not
    // include the 1.
    void instalment(const char* hkbm, const char* ajbm, const char* amount, const char* customer) {
        run(std::string("insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm, fdn_yjbj, fdn_yjlx, fdn_yjje, "
                        "fdb_sfjk, 客户名称) "
                        "values ('") +
            hkbm + "', '" + ajbm + "', " + amount + ", 1, " + amount + ", 0, '" + customer + "')");
    }
    // AJ-1 is a prefix of AJ-10, so an exact search and a pattern search give different rows. The
    // amounts add up to 300.75 for AJ-1, 600.75 with AJ-10 and 1000.75 for all four.
    void loans() {
        instalment("AJ-1001", "AJ-1", "100.50", "甲");
        instalment("AJ-1002", "AJ-1", "200.25", "甲");
        instalment("AJ-10001", "AJ-10", "300", "乙");
        instalment("AJ-2001", "AJ-2", "400", "丙");
    }
    // Runs the given steps while the window is open and then closes it. The hook must be set
    // before vt::Open, as it has run by the time Open returns; the flag fails the test if it never
    // did. A failed ASSERT in the steps leaves only the steps, so the window is still closed, and
    // the test goes on after inWindow.
    template <class W>
    void inWindow(const char* name, const std::function<void(W&)>& inside) {
        bool ran = false;
        vt::test::whenOpen<W>(name, [&](W& w) {
            ran = true;
            inside(w);
            vt::Close(&w);
        });
        vt::Open(name);
        EXPECT_TRUE(ran);
    }
    // Has the data window total a column over all its rows and returns the text with two decimals,
    // by adding a zero of scale 2, so that 300 reads "300.00". A result that is no number gives
    // "none".
    static std::string sum(vt::DataWindow* dw, const char* column) {
        const auto d =
            vt::Decimal::parse(dw->describe(std::string("evaluate('sum(") + column + " for all)', 1)"));
        return d ? (d->round(2) + vt::Decimal::fromParts(0, 2)).toString() : "none";
    }
};

TEST_F(LoanLists, SearchFindsByPatternAndWritesOnlyThePayment) {
    loans();
    inWindow<w_xs_ajhkgl_search>("w_xs_ajhkgl_search", [&](w_xs_ajhkgl_search& w) {
        // click returns the message texts shown during the click; the numbers are the buttons that
        // answer them. An empty search field is refused before any search.
        EXPECT_EQ(click(w.cb_1, {1}), Texts{"请填入按揭自编号后再查询！"});
        // The percent sign matches any ending, so AJ-10 is found along with the two rows of AJ-1.
        // Without it the next search finds those two alone.
        vt::test::typeOver(w.sle_1, "AJ-1%");
        EXPECT_EQ(click(w.cb_1), Texts{});
        EXPECT_EQ(w.dw_1->rowCount(), 3);
        EXPECT_EQ(sum(w.dw_1, "fdn_yjbj"), "600.75");
        vt::test::typeOver(w.sle_1, "AJ-1");
        click(w.cb_1);
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        // A payment ticked and its receipt number typed; the columns that are not the payment's take no
        // keys, so a change of theirs is put in past the list.
        vt::test::clickCell(w.dw_1, 1, "fdb_sfjk");
        vt::test::typeIntoCell(w.dw_1, 1, "fds_pjh", "PJ-7");
        vt::test::setValueDirectly(w.dw_1, 1, "客户名称", vt::Value("改名"));
        vt::test::setValueDirectly(w.dw_1, 1, "fds_ajbm", vt::Value("AJ-2"));
        EXPECT_EQ(click(w.pb_2, {1}), Texts{"还款成功！"});
        EXPECT_EQ(click(w.pb_2, {1}), Texts{"还款成功！"}) << "nothing left to write still succeeds";
        // A search without a match also empties the list, which is what makes the print button
        // refuse afterwards.
        vt::test::typeOver(w.sle_1, "AJ-9%");
        EXPECT_EQ(click(w.cb_1, {1}), Texts{"无此范围统计数据！"});
        EXPECT_EQ(w.dw_1->rowCount(), 0);
        EXPECT_EQ(click(w.cb_3, {1}), Texts{"无打印数据"});
    });
    // Exactly one row has the receipt number and the tick, and it still has its old customer and
    // contract: the two columns changed past the list were not written.
    EXPECT_EQ(
        count(
            "select count(*) from tb_xs_ajhkb where fds_pjh = 'PJ-7' and fdb_sfjk = 1 and fds_ajbm = 'AJ-1' "
            "and 客户名称 = '甲'"),
        1);
}

TEST_F(LoanLists, SearchPrintsAndExportsTheRowsFound) {
    loans();
    const std::string path = testing::TempDir() + "carloan_search.xlsx";
    // A file left by an earlier run would make the first save ask about overwriting, so it is
    // removed first.
    QFile::remove(QString::fromStdString(path));
    inWindow<w_xs_ajhkgl_search>("w_xs_ajhkgl_search", [&](w_xs_ajhkgl_search& w) {
        vt::test::typeOver(w.sle_1, "AJ-2");
        click(w.cb_1);
        EXPECT_EQ(click(w.cb_3), Texts{});
        EXPECT_EQ(g_tool.opened, 1);
        // Printing hands over the list's own data window together with the headings, so what is
        // printed is the rows just found.
        EXPECT_EQ(g_handed.str_dw.get(), w.dw_1);
        EXPECT_EQ(g_handed.str_title_1, "运输公司");
        EXPECT_EQ(g_handed.str_title_2, "按揭还款管理");
        EXPECT_EQ(g_handed.str_title_3, "todaypage");
        EXPECT_EQ(g_handed.str_align_3, 3);
        screenshot(w);
        // File dialog answers are queued before the click, since the dialog opens during it.
        dialogs_->answerFileSave(path);
        EXPECT_EQ(click(w.cb_2, {2}), Texts{list_export_saved_text(path)});
        // an existing file is replaced only after Yes
        dialogs_->answerFileSave(path);
        // Answer 2 declines, and the question is then the only message: no saved notice follows
        // it.
        EXPECT_EQ(click(w.cb_2, {2}), Texts{"文件" + path + "已经存在，是否要覆盖?"});
        // An empty path stands for a cancelled file dialog, which ends the export without a
        // message.
        dialogs_->answerFileSave("");
        EXPECT_EQ(click(w.cb_2), Texts{});
    });
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(LoanLists, ReportTotalsFollowTheFilterAndAnEmptyFilterShowsAllAgain) {
    loans();
    auto w = vt::Open("w_xs_anjie_mingxi_list");
    ASSERT_TRUE(w);
    auto* list = w.as<w_xs_anjie_mingxi_list>();
    EXPECT_EQ(list->dw_1->rowCount(), 4);
    EXPECT_EQ(sum(list->dw_1, "fdn_yjje"), "1000.75");
    // The condition that the filter button will apply on the next click. It leaves the two rows of
    // AJ-1, and the total must follow: 100.50 + 200.25 = 300.75.
    g_filter = "fds_ajbm = 'AJ-1'";
    EXPECT_EQ(click(list->cb_1), Texts{});
    EXPECT_EQ(list->dw_1->rowCount(), 2);
    EXPECT_EQ(sum(list->dw_1, "fdn_yjje"), "300.75");
    // No row matches this one, so after the message the report drops the filter and shows all four
    // rows again.
    g_filter = "fds_ajbm = 'AJ-9'";
    EXPECT_EQ(click(list->cb_1, {1}), Texts{"没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！"});
    EXPECT_EQ(list->dw_1->rowCount(), 4);
    EXPECT_EQ(click(list->cb_保存), Texts{});
    EXPECT_EQ(g_handed.str_title_2, "收款明细报表");
    EXPECT_EQ(g_handed.str_underline_1, 1);
    screenshot(*list);
}

TEST_F(LoanLists, ReportOfNoInstalmentsRefusesPrintAndExport) {
    auto w = vt::Open("w_xs_anjie_mingxi_list");
    ASSERT_TRUE(w);
    auto* list = w.as<w_xs_anjie_mingxi_list>();
    // loans() is not called here, so the report opens on an empty table.
    EXPECT_EQ(list->dw_1->rowCount(), 0);
    EXPECT_EQ(click(list->cb_保存, {1}), Texts{"无打印数据"});
    EXPECT_EQ(click(list->cb_导入excel, {1}), Texts{"无数据,不能导出"});
    EXPECT_EQ(g_tool.opened, 0);
}

class Voiding : public LoanLists {
  protected:
    // AJ-1 and AJ-2 share the number HT-1, so one entry must act on two contracts. AJ-4 has a null
    // flag, which is neither voided nor live. AJ-1 and AJ-3 each get one instalment.
    void SetUp() override {
        LoanLists::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* row :
             {"('AJ-1', 'HT-1', 0)", "('AJ-2', 'HT-1', 0)", "('AJ-3', 'HT-3', 0)", "('AJ-4', 'HT-4', null)"})
            run(std::string("insert into tb_xs_ajblb (fds_ajbm, fds_ajbh, bz_zuofei) values ") + row);
        instalment("AJ-1001", "AJ-1", "100", "甲");
        instalment("AJ-3001", "AJ-3", "100", "丙");
    }
    long long voided() { return count("select count(*) from tb_xs_ajblb where bz_zuofei = 1"); }
};

TEST_F(Voiding, VoidsAndRestoresEveryContractOfTheNumber) {
    inWindow<w_car_anjie_add_zuofei>("w_car_anjie_add_zuofei", [&](w_car_anjie_add_zuofei& w) {
        // the contract with no flag is in neither list
        EXPECT_EQ(w.dw_1->rowCount(), 3);
        // The spaces around the number must be ignored for it to match HT-1.
        vt::test::typeOver(w.sle_baoxiandanhao, "  HT-1 ");
        EXPECT_EQ(click(w.cb_1, {1}), Texts{"作废成功!"});
        // Both contracts of HT-1 are voided by the one click, which leaves AJ-3 alone in the live
        // list.
        EXPECT_EQ(voided(), 2);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        // A number already voided gets the same refusal as an empty one.
        EXPECT_EQ(click(w.cb_1, {1}), Texts{"该保险单号不存在或已经作废,请核实!"});
        vt::test::typeOver(w.sle_baoxiandanhao, "");
        EXPECT_EQ(click(w.cb_1, {1}), Texts{"该保险单号不存在或已经作废,请核实!"});
        EXPECT_EQ(click(w.cb_3, {1}), Texts{"该保险单号不存在或未被作废,请核实!"});
        // restored while the voided list shows: the live list comes back with its radio button
        vt::test::clickMark(w.rb_2);
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        vt::test::typeOver(w.sle_baoxiandanhao, "HT-1");
        EXPECT_EQ(click(w.cb_3, {1}), Texts{"取消作废成功!"});
        // Restoring from the voided list switches back to the live list, which holds its three
        // rows again.
        EXPECT_TRUE(w.rb_1->checked());
        EXPECT_EQ(w.dw_1->rowCount(), 3);
        EXPECT_EQ(click(w.cb_3, {1}), Texts{"该保险单号不存在或未被作废,请核实!"});
        screenshot(w);
    });
    EXPECT_EQ(voided(), 0);
}

TEST_F(Voiding, DeletesOnlyAVoidedContractAndTakesItsScheduleWithIt) {
    run("update tb_xs_ajblb set bz_zuofei = 1 where fds_ajbm = 'AJ-3'");
    inWindow<w_car_anjie_add_zuofei>("w_car_anjie_add_zuofei", [&](w_car_anjie_add_zuofei& w) {
        // The window acts on the current row, so it is set explicitly before each delete; here it
        // is a live contract, which must be refused.
        w.dw_1->setRow(1);
        EXPECT_EQ(click(w.cb_查询, {1}), Texts{"该条记录未作废！不能在删除"});
        vt::test::clickMark(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        w.dw_1->setRow(1);
        // Answer 2 declines the question, and the contract stays.
        EXPECT_EQ(click(w.cb_查询, {2}), Texts{"你确认要删除该按揭记录吗"});
        EXPECT_EQ(count("select count(*) from tb_xs_ajblb where fds_ajbm = 'AJ-3'"), 1);
        // restored by another workstation meanwhile: nothing is deleted
        run("update tb_xs_ajblb set bz_zuofei = 0 where fds_ajbm = 'AJ-3'");
        // The first answer confirms the delete and the second closes the notice that the row has
        // changed. The list still showed AJ-3 as voided, so the state has to be checked again in
        // the database at the time of the delete.
        EXPECT_EQ(click(w.cb_查询, {1, 1}), Texts({"你确认要删除该按揭记录吗", kRowChangedText}));
        EXPECT_EQ(count("select count(*) from tb_xs_ajhkb where fds_ajbm = 'AJ-3'"), 1);
        EXPECT_EQ(w.dw_1->rowCount(), 0) << "the list is read again: the restored contract left it";
        run("update tb_xs_ajblb set bz_zuofei = 1 where fds_ajbm = 'AJ-3'");
        // Clicking the button reads the voided list again, and AJ-3 is back in it.
        vt::test::clickButton(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        w.dw_1->setRow(1);
        EXPECT_EQ(click(w.cb_查询, {1}), Texts{"你确认要删除该按揭记录吗"});
        EXPECT_EQ(w.dw_1->rowCount(), 0);
    });
    EXPECT_EQ(count("select count(*) from tb_xs_ajblb where fds_ajbm = 'AJ-3'"), 0);
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb where fds_ajbm = 'AJ-3'"), 0);
    // The instalment of AJ-1 is still there: only the schedule of the deleted contract went with
    // it.
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb"), 1);
}

}  // namespace
