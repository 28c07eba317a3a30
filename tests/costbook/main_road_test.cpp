// The main road walked through the windows on both back-ends: a vehicle registered, billed (one line left
// owing, one overpaid), a collection leaving part owed, the bill's lines listed and audited, the ledgers
// and the arrears lists. The vehicle's 欠费总数 is checked against the bill lines and the collection that
// moved it, the ledgers against the bill lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "clerk_keys.h"
#include "costbook_test_kit.h"
#include "fee_bill_editor.h"
#include "fee_line_lists.h"
#include "list_frame.h"
#include "list_standins.h"
#include "m_main.h"
#include "main_menu_rows.h"
#include "preview_stand_in.h"
#include "program_window_fixture.h"
#include "register_chargebook.h"
#include "register_costbook.h"
#include "register_enrolbook.h"
#include "register_feedesk.h"
#include "str_system.h"
#include "testkit.h"
#include "uo_comctl_datetime.h"
#include "w_cheliang_caiwu_shouzhi.h"
#include "w_guakao_dengji.h"
#include "w_shoukuan_add.h"
#include "window_actions.h"
#include "window_fixture.h"

namespace {

using costbook_test::type;
using vt::Dec;
using vt::Value;

class MainRoad : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql :
             {"delete from cheliang_feiyongleixing",
              "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
              "values (1, '管理费', 1, 0)"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        pinClocks(vt::ToDateTime("2026-05-06 09:30:00"));
        vt::globals().set("ls_czymc", Value("王会计"));
        vt::globals().set("gs_yhmc", Value("王会计"));
        vt::globals().set("is_报表标题", Value("顺达运输"));
        str_sys.userid = "ab";
        register_enrolbook();
        register_chargebook();
        register_feedesk();
        register_costbook();
        vt::test::standInForPreview([](vt::DataWindow&) {});
        list_standins::install();
    }

    // Opens the modal window `cls` with `parm` and runs `inside` while it shows; closes it afterwards.
    template <class W>
    void inWindow(const char* cls, const std::string& parm, const std::function<void(W&)>& inside) {
        bool ran = false;
        vt::test::whenOpen<W>(cls, [&](W& w) {
            ran = true;
            vt::Ref<W> alive(&w);
            inside(w);
            if (alive && alive->isOpen()) vt::test::closeDiscarding(&w);
        });
        vt::OpenWithParm(cls, parm);
        EXPECT_TRUE(ran) << cls;
    }
    vt::ScriptedDialogService::Shown click(vt::Control* button, std::initializer_list<int> answers = {1}) {
        return vt::test::clickAnswering(*dialogs_, button, answers);
    }
    vt::Decimal sum(const std::string& sql) {
        const std::string v = costbook_test::readOne(db(), sql);
        return v == "null" ? vt::Decimal(0) : Dec(v);
    }
    list_frame* list(const char* name) {
        vt::Open(name);
        return vt::openInstance<list_frame>(name);
    }
};

TEST_F(MainRoad, RegisterBillCollectListAuditAndTheLedgersAgree) {
    // After each step of the clerk no connection of the program waits inside a transaction (on the
    // server; the lists below stay open).
    auto noneWaiting = [](const char* after) {
        EXPECT_EQ(vt::test::connectionsWaitingInTransaction(), 0) << "after " << after;
    };
    // Register the vehicle.
    inWindow<w_guakao_dengji>("w_guakao_dengji", "", [&](w_guakao_dengji& w) {
        type(w.dw_1, 1, "登记编号", "0001");
        type(w.dw_1, 1, "车主姓名", "赵六");
        type(w.dw_1, 1, "车牌号码", "湘A10000");
        type(w.dw_1, 1, "管理费金额", "0");
        type(w.dw_1, 1, "所在区域", "开发区");
        EXPECT_EQ(click(w.cb_3).text, "数据保存成功！");
        noneWaiting("registering");
    });
    EXPECT_EQ(sum("select 欠费总数 from table_车辆登记表 where 车牌号码 = '湘A10000'"), Dec("0"));

    // Bill it: 管理费 300 of which 100 paid, and a service fee of 50 overpaid by 30.
    // The clerk types the plate and the owner into the head, then the lines: 增加费用 puts the focus into
    // the new line's fee, picked from its list; Enter walks the line (category, standard, carried, due,
    // paid) to the proposed balance.
    inWindow<fee_bill_editor>("w_cheliang_feiyong_dengji_new", "", [&](fee_bill_editor& w) {
        using namespace vt::test;
        activate(w);
        ASSERT_TRUE(clickCell(w.dw_main, 1, "车牌号"));
        typeText("湘A10000");
        ASSERT_TRUE(clickCell(w.dw_main, 1, "车主姓名"));
        typeText("赵六");
        pressTab();
        EXPECT_EQ(w.dw_main->getItem(1, "车牌号").toString(), "湘A10000");
        EXPECT_EQ(w.dw_main->getItem(1, "车主姓名").toString(), "赵六");
        struct Line {
            const char *fee, *charge, *paid, *balance;
        };
        long row = 0;
        for (const Line& l : {Line{"管理费", "300", "100", "200"}, Line{"服务费", "50", "80", "-30"}}) {
            vt::test::clickButton(w.shl_1);
            drain();
            ++row;
            ASSERT_EQ(w.dw_detail->getColumnName(), "费用名称");
            ASSERT_TRUE(pick(l.fee));
            pressEnter();  // 费用类别
            pressEnter();  // 收费标准
            ASSERT_EQ(w.dw_detail->getColumnName(), "收费标准");
            typeText(l.charge);
            pressEnter();  // 应收欠款
            pressEnter();  // 本次应收
            pressEnter();  // 本次实收
            ASSERT_EQ(w.dw_detail->getColumnName(), "本次实收");
            typeText(l.paid);
            pressEnter();  // 欠款余额
            ASSERT_EQ(w.dw_detail->getColumnName(), "欠款余额");
            EXPECT_EQ(w.dw_detail->getItem(row, "本次应收").toDecimal(), Dec(l.charge)) << l.fee;
            EXPECT_EQ(w.dw_detail->getItem(row, "欠款余额").toDecimal(), Dec(l.balance)) << l.fee;
        }
        EXPECT_EQ(click(w.cb_3, {2, 1}).text, "数据保存成功！");  // no receipt
        noneWaiting("billing");
    });

    // Collect 100 of 管理费 for March, leaving 40 owed.
    // The cashier types the voucher number, the amount and the owed part; the collection day is the
    // picker's own, today.
    inWindow<w_shoukuan_add>("w_shoukuan_add", "", [&](w_shoukuan_add& w) {
        using namespace vt::test;
        activate(w);
        w.sle_id->setFocus();
        typeText("0001");
        pressEnter();
        ASSERT_EQ(w.dw_luru->rowCount(), 1);
        focusCell(w.dw_luru, 1, "jine");
        typeText("140");
        // March to March, set on the fee row by 设置缴费所属日期.
        typeOver(w.sle_nian1, "2026");
        typeOver(w.sle_yue1, "03");
        typeOver(w.sle_nian2, "2026");
        typeOver(w.sle_yue2, "03");
        w.cb_11->setFocus();
        press(Qt::Key_Space);
        ASSERT_EQ(w.dw_luru->getItem(1, "date1").toString() + " " + w.dw_luru->getItem(1, "date2").toString(),
                  "2026-03 2026-03");
        w.sle_qiankuan->setFocus();
        typeText("40");
        EXPECT_EQ(w.uo_1->of_getdate().toDateTime().date(), vt::ToDate("2026-05-06"));
        vt::test::typeIntoPicker(w.uo_2, "20260801");
        w.cb_10->setFocus();
        press(Qt::Key_Space);
        ASSERT_TRUE(w.cb_save->enabled());
        click(w.cb_save, {2});  // print later
        noneWaiting("the voucher");
    });

    // 欠费总数 is what the bill lines left beyond what they carried, and what the collection left owed.
    const vt::Decimal billed = sum("select sum(欠款余额 - 应收欠款) from table_Car_feiyong_detail");
    const vt::Decimal owed = sum("select sum(qiankuan) from qiankuanmingxi");
    EXPECT_EQ(billed, Dec("170"));
    EXPECT_EQ(owed, Dec("40"));
    EXPECT_EQ(sum("select 欠费总数 from table_车辆登记表 where 车牌号码 = '湘A10000'"), billed + owed);

    // The bill's lines listed, and the first audited.
    list_frame* lines = list("w_cheliang_feiyong_dengji_new_search");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->dw_1->rowCount(), 2);
    noneWaiting("opening the bill lines' list");
    vt::Open("w_cheliang_feiyong_dengji_new_checking");
    auto* audit =
        vt::openInstance<w_cheliang_feiyong_dengji_new_checking>("w_cheliang_feiyong_dengji_new_checking");
    ASSERT_TRUE(audit);
    audit->dw_1->setRow(1);
    EXPECT_EQ(click(audit->button("cb_2")).text, "该条记录审核成功！");
    EXPECT_EQ(
        costbook_test::readOne(db(), "select count(*) from table_Car_feiyong_detail where 审核状态 = '1'"),
        "1");

    // The ledgers hold each line's movement on the side of its sign, and add up to the bill lines.
    list_frame* receivables = list("w_cheliang_feiyong_yingshou_new_list");
    list_frame* payables = list("w_cheliang_feiyong_yingfu_new_list");
    ASSERT_TRUE(receivables && payables);
    ASSERT_EQ(receivables->dw_1->rowCount(), 1);
    ASSERT_EQ(payables->dw_1->rowCount(), 1);
    EXPECT_EQ(receivables->dw_1->getItem(1, "摘要").toString().substr(0, 9), "管理费");
    auto total = [](list_frame* w, const char* compute) {
        return Dec(w->dw_1->describe(std::string("evaluate('") + compute + "', 1)"));
    };
    EXPECT_EQ(total(receivables, "compute_1") - total(receivables, "compute_2") +
                  total(payables, "compute_1") - total(payables, "compute_2"),
              billed);
    noneWaiting("the ledgers' lists");
    EXPECT_EQ(total(receivables, "compute_3"), Dec("200"));
    EXPECT_EQ(total(payables, "compute_3"), Dec("-30"));

    // The vehicle owes: it stands in the receivables arrears list with its running balance.
    list_frame* owing = list("w_cheliang_feiyong_yingshou_list");
    ASSERT_TRUE(owing);
    ASSERT_EQ(owing->dw_1->rowCount(), 1);
    EXPECT_EQ(owing->dw_1->getItem(1, "欠费总数").toDecimal(), billed + owed);
    list_frame* owed_by_firm = list("w_cheliang_feiyong_yingfu_list");
    ASSERT_TRUE(owed_by_firm);
    EXPECT_EQ(owed_by_firm->dw_1->rowCount(), 0);
    noneWaiting("the arrears lists");
}

TEST_F(MainRoad, TheMainMenuReachesTheLedgerAndCashBookWindows) {
    expectMainMenuOpens({"w_cheliang_feiyong_yingshou_list", "w_cheliang_feiyong_yingfu_list",
                         "w_cheliang_feiyong_yingshou_new_list", "w_cheliang_feiyong_yingfu_new_list",
                         "w_cheliang_caiwu_shouzhi", "w_cheliang_caiwu_shouzhi_edit",
                         "w_cheliang_caiwu_shouzhi_search", "w_cheliang_caiwu_shouzhi_checking"});
    auto* form = dynamic_cast<w_cheliang_caiwu_shouzhi*>(openFromMainMenu("w_cheliang_caiwu_shouzhi"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->st_3->text(), "收支管理增加登记");
}

}  // namespace
