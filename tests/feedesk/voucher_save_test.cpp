// Saving a generated collection voucher on both back-ends: the numbers taken at the save, the arrears
// carried to the vehicle, the receipt offered after the commit, and a refused or failed save that keeps
// the voucher as it stands.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "f_num2rmb.h"
#include "host_globals.h"
#include "number_taken.h"
#include "plate_typed_over.h"
#include "register_chargebook.h"
#include "register_costbook.h"
#include "register_feedesk.h"
#include "row_guard.h"
#include "schema/schema.h"
#include "text/details.h"
#include "uo_comctl_datetime.h"
#include "voucher_fixture.h"
#include "w_shoukuan_add.h"
#include "window_fixture.h"

namespace {

using Voucher = w_shoukuan_add;
using vt::Value;

vt::Decimal money(const char* text) {
    return *vt::Decimal::parse(text);
}

class VoucherSave : public VoucherTest {
  protected:
    void SetUp() override {
        VoucherTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, "
                                "欠费总数) values ('0001', "
                                "'粤B123', '张三', '正常', 100)",
                                "delete from cheliang_feiyongleixing",
                                "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, "
                                "bz_guding) values (1, '管理费', 1, 0)",
                                "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, "
                                "bz_guding) values (2, '二级维护费', "
                                "2, 0)",
                                // Another voucher stored before this one: its numbers are taken.
                                "insert into fapiaomingxi (fapiaohao, danganhao, yingfu, shifu, qiankuan) "
                                "values (7, 99, 10, 10, 0)",
                                "insert into shoukuan (id, fapiaohao, danganhao, niandu, yuefen, "
                                "feiyongleixing, jine) values (40, 7, "
                                "99, 2026, 1, 1, 10)",
                                "insert into qiankuanmingxi (id, fapiaohao, danganhao, qiankuan, "
                                "qiankuanleixing) values (3, 7, 99, 5, "
                                "1)"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::declareHostGlobals();
        vt::globals().set("is_报表标题", Value("运输公司"));
        vt::globals().set("ls_czymc", Value("王会计"));
        register_chargebook();
        register_feedesk();
        register_costbook();
        ReceiptPreview::install();
        vehicle_ = count("select id from table_车辆登记表 where 车牌号码 = '粤B123'");
    }

    // The voucher generated as the cashier makes it: the vehicle found, 300.50 of 管理费 over May and June
    // and 100 of 二级维护费 for May keyed into the fee grid, each row's period set with 设置缴费所属日期,
    // `owing` left owing, the days keyed into their pickers, and 生成凭证 pressed.
    void generate(Voucher& w, const char* owing) {
        findAndGenerate(w, owing, [&] { vt::test::typeOverAndEnter(w.sle_id, "0001"); });
    }
    // The same with the vehicle found as `find` finds it.
    void findAndGenerate(Voucher& w, const char* owing, const std::function<void()>& find) {
        find();
        ASSERT_EQ(w.dw_luru->rowCount(), 2);
        struct Row {
            const char *amount, *lastMonth;
        };
        long r = 0;
        for (const Row& row : {Row{"300.50", "06"}, Row{"100", "05"}}) {
            ASSERT_EQ(vt::test::typeIntoCell(w.dw_luru, ++r, "jine", row.amount), 1) << row.amount;
            vt::test::typeOver(w.sle_nian1, "2026");
            vt::test::typeOver(w.sle_yue1, "05");
            vt::test::typeOver(w.sle_nian2, "2026");
            vt::test::typeOver(w.sle_yue2, row.lastMonth);
            vt::test::clickButton(w.cb_11);
        }
        vt::test::typeOver(w.sle_qiankuan, owing);
        vt::test::typeIntoPicker(w.uo_1, "20260506");
        vt::test::typeIntoPicker(w.uo_2, "20260801");
        vt::test::clickButton(w.cb_10);
        ASSERT_EQ(w.dw_3->rowCount(), 3);
    }
    int64_t count(const std::string& sql) {
        int64_t n = -1;
        EXPECT_EQ(db().selectInto(sql, {}, {&n}), 0) << sql << ": " << db().SQLErrText;
        return n;
    }
    vt::Decimal arrearsTotal() {
        vt::Decimal total;
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :id", {Value(vehicle_)}, {&total});
        return total;
    }

    int64_t vehicle_ = 0;
};

TEST_F(VoucherSave, StoresTheVoucherUnderFinalNumbersAndPrintsTheReceiptAfterTheCommit) {
    voucher([&](Voucher& w) {
        generate(w, "300.50");
        dialogs_->answerMessageBox(1);  // print now
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "收款凭证保存成功，是否立即打印发票?");

        // Numbered on from what was stored, the lines consecutively.
        EXPECT_EQ(w.il_fapiaohao, 8);
        EXPECT_EQ(count("select count(*) from fapiaomingxi where fapiaohao = 8 and pingzhenghao1 = 41 and "
                        "pingzhenghao2 = 43 and bz_dayin = 1 and shifu = 100"),
                  1);
        EXPECT_EQ(count("select count(*) from shoukuan where fapiaohao = 8 and id between 41 and 43"), 3);
        EXPECT_EQ(
            count("select count(*) from qiankuanmingxi where id = 4 and fapiaohao = 8 and qiankuan = 300.5"),
            1);
        EXPECT_EQ(arrearsTotal(), money("400.50"));

        EXPECT_EQ(g_receipt.shown, 1);
        EXPECT_EQ(g_receipt.title, "运输公司收款凭据");
        EXPECT_EQ(g_receipt.number, "8");
        EXPECT_EQ(g_receipt.plate, "粤B123");
        EXPECT_EQ(g_receipt.owner, "张三");
        EXPECT_EQ(g_receipt.paid, "100");
        EXPECT_EQ(g_receipt.words, f_num2rmb(Value(money("100"))));
        ASSERT_EQ(g_receipt.items.size(), 2u);
        // Name to 50 bytes (three Chinese characters are six), the amount to 15, then the remark.
        EXPECT_EQ(g_receipt.items[0], "管理费" + std::string(44, ' ') + "300.50" + std::string(9, ' ') +
                                          "交2026年05月-2026年06月管理费");

        // Ready for the next voucher.
        EXPECT_EQ(w.dw_3->rowCount(), 0);
        EXPECT_EQ(w.dw_fapiaomingxi->rowCount(), 0);
        EXPECT_EQ(w.dw_qiankuanmingxi->rowCount(), 0);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        EXPECT_EQ(w.sle_qiankuan->text(), "0");
        EXPECT_FALSE(w.cb_save->enabled());
    });
}

TEST_F(VoucherSave, AVoucherPaidInFullLeavesTheArrearsAndAnUnprintedReceipt) {
    voucher([&](Voucher& w) {
        generate(w, "0");
        dialogs_->answerMessageBox(2);  // not now
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(
            count("select count(*) from fapiaomingxi where fapiaohao = 8 and bz_dayin = 0 and bz_zuofei = 0"),
            1);
        EXPECT_EQ(count("select count(*) from qiankuanmingxi"), 1);
        EXPECT_EQ(arrearsTotal(), money("100"));
        EXPECT_EQ(g_receipt.shown, 0);
    });
}

TEST_F(VoucherSave, AMonthPaidMeanwhileRefusesTheWholeVoucher) {
    voucher([&](Voucher& w) {
        generate(w, "300.50");
        // Another desk stored June's 管理费 after this voucher was generated.
        ASSERT_EQ(
            db().execute("insert into shoukuan (id, fapiaohao, danganhao, niandu, yuefen, feiyongleixing, "
                         "jine, bz_zuofei) values (50, 7, :d, 2026, 6, 1, 150, 0)",
                         {Value(vehicle_)}),
            0);
        ASSERT_EQ(db().commit(), 0);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "该车2026年6月,已经交过第1项费用,请核实!");
        EXPECT_EQ(count("select count(*) from fapiaomingxi"), 1);
        EXPECT_EQ(count("select count(*) from shoukuan"), 2);
        EXPECT_EQ(arrearsTotal(), money("100"));
        EXPECT_EQ(w.dw_3->rowCount(), 3);
        EXPECT_TRUE(w.cb_save->enabled());
    });
}

// The card's plate is the clerk's to type over: at one desk the voucher is stored under the plate the
// clerk left in it. Another desk that changes the vehicle's plate after it was found still stops the save,
// typed over or not: nothing is stored and the clerk is told the row changed.
TEST_F(VoucherSave, APlateTypedOverIsStoredAndOneChangedMeanwhileStoresNothing) {
    for (const char* form : {"w_shoukuan_add", "w_shoukuan_add67", "w_feiyongqiankuan_huankuan_add"})
        for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases(form)) {
            SCOPED_TRACE(std::string(form) + ": " + c.name);
            this->form<Voucher>(form, [&](Voucher& w) {
                // Found by its plate, which every form's plate box finds whole.
                findAndGenerate(w, "300.50", [&] {
                    vt::test::typeOverAndEnter(w.sle_chehao, "粤B123");
                    if (c.typedOver) {
                        ASSERT_EQ(vt::test::typeIntoCell(w.dw_1, 1, "车牌号码", "粤B123挂"), 1);
                    }
                });
                if (c.changedElsewhere) {
                    ASSERT_EQ(db().execute("update table_车辆登记表 set 车牌号码 = '粤B999' where id = :id",
                                           {Value(vehicle_)}),
                              0);
                    ASSERT_EQ(db().commit(), 0);
                }
                dialogs_->answerMessageBox(2);  // not now, or the changed row told
                vt::test::clickButton(w.cb_save);
                if (c.changedElsewhere) {
                    EXPECT_EQ(lastShown().text, kRowChangedText);
                    EXPECT_TRUE(w.cb_save->enabled());
                } else {
                    EXPECT_EQ(lastShown().text, "收款凭证保存成功，是否立即打印发票?");
                }
            });
            if (c.changedElsewhere) {
                EXPECT_EQ(count("select count(*) from fapiaomingxi"), 1) << "the other voucher alone";
                EXPECT_EQ(arrearsTotal(), money("100"));
            } else {
                EXPECT_EQ(
                    count("select count(*) from fapiaomingxi where fapiaohao = 8 and chehao = '粤B123挂'"),
                    1);
            }
            for (const char* sql :
                 {"delete from fapiaomingxi where fapiaohao <> 7", "delete from shoukuan where id <> 40",
                  "delete from qiankuanmingxi where id <> 3",
                  "update table_车辆登记表 set 车牌号码 = '粤B123', 欠费总数 = 100"})
                ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
            ASSERT_EQ(db().commit(), 0);
        }
}

// The voucher saved is the one the window shows: 500 typed over a fee line's amount, or another plate over
// the card's, after 生成凭证 drops what it generated and closes 保存; generated again, the save stores the
// amount and the plate the window shows.
TEST_F(VoucherSave, AnEditAfterTheGenerationIsStoredOnlyOnceGeneratedAgain) {
    voucher([&](Voucher& w) {
        generate(w, "0");
        ASSERT_TRUE(w.cb_save->enabled());
        ASSERT_EQ(vt::test::typeIntoCell(w.dw_luru, 1, "jine", "500"), 1);
        EXPECT_FALSE(w.cb_save->enabled());
        EXPECT_EQ(w.dw_3->rowCount(), 0);
        EXPECT_EQ(w.dw_fapiaomingxi->rowCount(), 0);
        ASSERT_EQ(vt::test::typeIntoCell(w.dw_1, 1, "车牌号码", "粤B123挂"), 1);
        EXPECT_FALSE(w.cb_save->enabled());
        vt::test::clickButton(w.cb_10);
        ASSERT_TRUE(w.cb_save->enabled());
        dialogs_->answerMessageBox(2);  // not now
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "收款凭证保存成功，是否立即打印发票?");
    });
    EXPECT_EQ(count("select count(*) from fapiaomingxi where fapiaohao = 8 and yingfu = 600 and chehao = "
                    "'粤B123挂'"),
              1);
    EXPECT_EQ(count("select count(*) from (select sum(jine) as paid from shoukuan where fapiaohao = 8 and "
                    "feiyongleixing = 1) lines where paid = 500"),
              1);
}

TEST_F(VoucherSave, AFailedSaveKeepsTheVoucherAndASecondTryStoresItOnce) {
    voucher([&](Voucher& w) {
        generate(w, "300.50");
        ASSERT_EQ(db().execute("alter table qiankuanmingxi rename to qiankuan_moved"), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().title, "错误");
        EXPECT_EQ(count("select count(*) from fapiaomingxi"), 1);
        EXPECT_EQ(count("select count(*) from shoukuan"), 1);
        EXPECT_EQ(arrearsTotal(), money("100"));
        EXPECT_EQ(w.dw_3->rowCount(), 3);
        EXPECT_EQ(w.dw_qiankuanmingxi->rowCount(), 1);
        EXPECT_TRUE(w.cb_save->enabled());

        ASSERT_EQ(db().execute("alter table qiankuan_moved rename to qiankuanmingxi"), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(count("select count(*) from fapiaomingxi where fapiaohao = 8"), 1);
        EXPECT_EQ(count("select count(*) from shoukuan where fapiaohao = 8"), 3);
        EXPECT_EQ(count("select count(*) from qiankuanmingxi where fapiaohao = 8"), 1);
        EXPECT_EQ(arrearsTotal(), money("400.50"));
    });
}

// A duplicate the database itself refuses (a unique index over the year and the kind of fee, which the
// receipt stored before already holds) fails the save with the clerk's words alone: the form's heading and
// the kind of failure, the engine's words under the details. Nothing is stored.
TEST_F(VoucherSave, ADuplicateTheDatabaseRefusesIsToldInTheClerksWords) {
    ASSERT_EQ(db().execute("create unique index shoukuan_one_a_year on shoukuan (niandu, feiyongleixing)"), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    voucher([&](Voucher& w) {
        generate(w, "300.50");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().title, "错误");
        const auto [message, details] = vt::splitDetails(lastShown().text);
        EXPECT_EQ(message, "数据库错误!\n数据重复!数据库中已有相同编号的记录。") << lastShown().text;
        EXPECT_NE(details.find("shoukuan"), std::string::npos) << lastShown().text;
        EXPECT_EQ(count("select count(*) from fapiaomingxi"), 1);
        EXPECT_EQ(count("select count(*) from shoukuan"), 1);
        EXPECT_EQ(arrearsTotal(), money("100"));
        EXPECT_TRUE(w.cb_save->enabled());
    });
}

// A second workstation stores, between the generation and the click, either a receipt under the number
// the save takes or a line of a month the voucher pays. The receipt number taken is passed over without a
// word: the voucher is stored under the next one, with its own month check finding nothing. The month paid
// meanwhile gives the form's own refusal, and nothing is stored.
TEST_F(VoucherSave, OnlyAMonthPaidMeanwhileIsRefusedAndATakenNumberIsPassedOver) {
    struct Case {
        const char* name;
        bool ownNumber;  // else a line of June's 管理费
        const char* message;
    };
    const Case cases[] = {
        {"the receipt number taken", true, "收款凭证保存成功，是否立即打印发票?"},
        {"June's 管理费 paid", false, "该车2026年6月,已经交过第1项费用,请核实!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        voucher([&](Voucher& w) {
            generate(w, "300.50");
            std::optional<vt::test::NumberTakenMeanwhile> taken;
            if (c.ownNumber) {
                taken.emplace(
                    db(), other, onPostgres(), "fapiaomingxi",
                    [&](vt::Transaction& t) {
                        return t.execute(
                                   "insert into fapiaomingxi (fapiaohao, danganhao, yingfu, shifu, qiankuan) "
                                   "values (8, 99, 20, 20, 0)") == 0;
                    },
                    true);
            } else {
                ASSERT_EQ(
                    other.execute("insert into shoukuan (id, fapiaohao, danganhao, niandu, yuefen, "
                                  "feiyongleixing, jine, bz_zuofei) values (50, 7, :d, 2026, 6, 1, 150, 0)",
                                  {Value(vehicle_)}),
                    0)
                    << other.SQLErrText;
                ASSERT_EQ(other.commit(), 0);
            }
            dialogs_->answerMessageBox(2);
            const size_t before = dialogs_->shown().size();
            vt::test::clickButton(w.cb_save);
            if (taken) {
                EXPECT_TRUE(taken->met());
                EXPECT_EQ(taken->error(), "");
            }
            taken.reset();
            EXPECT_EQ(dialogs_->shown().size(), before + 1) << "one message";
            EXPECT_EQ(lastShown().text, c.message);
            if (c.ownNumber) {
                EXPECT_EQ(count("select count(*) from fapiaomingxi where fapiaohao = 9 and yingfu = 400.50"),
                          1);
                EXPECT_EQ(count("select count(*) from shoukuan where fapiaohao = 9"), 3);
                EXPECT_EQ(count("select count(*) from qiankuanmingxi where fapiaohao = 9"), 1);
                EXPECT_EQ(count("select count(*) from fapiaomingxi where fapiaohao = 8 and yingfu = 20"), 1);
                EXPECT_EQ(count("select count(*) from shoukuan"), 4);
                EXPECT_EQ(arrearsTotal(), money("400.50"));
            } else {
                EXPECT_EQ(count("select count(*) from fapiaomingxi"), 1);
                EXPECT_EQ(count("select count(*) from shoukuan"), 2);
                EXPECT_EQ(count("select count(*) from qiankuanmingxi"), 1);
                EXPECT_EQ(arrearsTotal(), money("100"));
                EXPECT_EQ(w.dw_3->rowCount(), 3);
                EXPECT_EQ(w.dw_qiankuanmingxi->rowCount(), 1);
                EXPECT_TRUE(w.cb_save->enabled());
            }
        });
        for (const char* sql :
             {"delete from fapiaomingxi where fapiaohao <> 7", "delete from shoukuan where id <> 40",
              "delete from qiankuanmingxi where fapiaohao <> 7",
              "update table_车辆登记表 set 欠费总数 = 100"})
            ASSERT_GE(db().execute(sql), 0) << sql;
        ASSERT_EQ(db().commit(), 0);
    }
}

// The vehicle left the register after the voucher was generated: the voucher is stored, and no
// arrears move since no vehicle carries them.
TEST_F(VoucherSave, AVoucherWhoseVehicleLeftTheRegisterIsStored) {
    voucher([&](Voucher& w) {
        generate(w, "300.50");
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0);
        ASSERT_EQ(other.execute("delete from table_车辆登记表 where id = :id", {Value(vehicle_)}), 0);
        ASSERT_EQ(other.commit(), 0);
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "收款凭证保存成功，是否立即打印发票?");
        EXPECT_EQ(count("select count(*) from fapiaomingxi where fapiaohao = 8"), 1);
        EXPECT_EQ(count("select count(*) from shoukuan where fapiaohao = 8"), 3);
        EXPECT_EQ(count("select count(*) from qiankuanmingxi where fapiaohao = 8"), 1);
    });
}

// A duplicate key met once at any write of the save fails it with one report and nothing stored; the
// retry then stores the voucher once under the number it would have had, its arrears moved once.
TEST_F(VoucherSave, ADuplicateKeyAtAnyWriteFailsTheSaveWholeAndTheRetryStoresItOnce) {
    int writes = 0;
    voucher([&](Voucher& w) {
        generate(w, "300.50");
        db().setWriteFault([&](std::string_view) {
            ++writes;
            return 0L;
        });
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w.cb_save);
        db().setWriteFault(nullptr);
    });
    ASSERT_GE(writes, 6);  // receipt, three lines, arrears, arrears line
    for (int at = 0; at < writes; ++at) {
        SCOPED_TRACE("duplicate at write " + std::to_string(at + 1));
        ASSERT_EQ(db().execute("delete from fapiaomingxi where fapiaohao <> 7"), 0);
        ASSERT_EQ(db().execute("delete from shoukuan where fapiaohao <> 7"), 0);
        ASSERT_EQ(db().execute("delete from qiankuanmingxi where fapiaohao <> 7"), 0);
        ASSERT_EQ(db().execute("update table_车辆登记表 set 欠费总数 = 100"), 0);
        ASSERT_EQ(db().commit(), 0);
        voucher([&](Voucher& w) {
            generate(w, "300.50");
            int write = 0;
            db().setWriteFault([&](std::string_view) { return write++ == at ? 2627L : 0L; });
            dialogs_->answerMessageBox(1);
            const size_t before = dialogs_->shown().size();
            vt::test::clickButton(w.cb_save);
            db().setWriteFault(nullptr);
            EXPECT_EQ(dialogs_->shown().size(), before + 1) << "one report";
            EXPECT_EQ(lastShown().title, "错误");
            EXPECT_EQ(count("select count(*) from fapiaomingxi"), 1);
            EXPECT_EQ(count("select count(*) from shoukuan"), 1);
            EXPECT_EQ(count("select count(*) from qiankuanmingxi"), 1);
            EXPECT_EQ(arrearsTotal(), money("100"));

            dialogs_->answerMessageBox(2);
            vt::test::clickButton(w.cb_save);
            EXPECT_EQ(lastShown().text, "收款凭证保存成功，是否立即打印发票?");
            EXPECT_EQ(count("select count(*) from fapiaomingxi where fapiaohao = 8"), 1);
            EXPECT_EQ(count("select count(*) from fapiaomingxi"), 2);
            EXPECT_EQ(count("select count(*) from shoukuan where fapiaohao = 8"), 3);
            EXPECT_EQ(count("select count(*) from qiankuanmingxi where fapiaohao = 8"), 1);
            EXPECT_EQ(arrearsTotal(), money("400.50"));
        });
    }
}

}  // namespace
