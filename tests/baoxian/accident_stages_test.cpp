// An accident case carried through its stages on both back-ends: each stage list shows exactly the cases
// of its stage, each save moves them on by one stage in one unit of work, and a case that another
// workstation moved on (or voided) meanwhile is refused with the row left as it was. The settlement slip
// shows the stored compensation, in whole yuan with the cents only where there are some, or nothing.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "baoxian_fixture.h"
#include "clerk_keys.h"
#include "locks_watched.h"
#include "pdf_text.h"
#include "row_guard.h"
#include "settlement_slip.h"
#include "w_vazarad_shigu_baoan_jiesuan.h"
#include "w_vazarad_shigu_baoan_lipei.h"
#include "w_vazarad_shigu_baoan_peifu.h"
#include "w_vazarad_shigu_baoan_tijiao.h"
#include "w_vazarad_shigu_baoan_yibanli.h"

namespace {

using Submission = w_vazarad_shigu_baoan_tijiao;
using Voucher = w_vazarad_shigu_baoan_lipei;
using Compensation = w_vazarad_shigu_baoan_peifu;
using Settlement = w_vazarad_shigu_baoan_jiesuan;
using Reconciliation = w_vazarad_shigu_baoan_yibanli;

class AccidentStages : public InsuranceTest {
  protected:
    void SetUp() override {
        InsuranceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pinClocks(vt::ToDateTime("2024-06-15 09:00:00"));
    }

    // A case as the report writes it (the later stages from the table's defaults), then moved on by
    // `set` ("bz_tijiao = 1, peifujine = 800.50", ...).
    void reported(long id, const char* plate, const std::string& set = "") {
        ASSERT_EQ(db().execute(
                      "insert into baoxianchuxian (id, chehao, danganhao, chezhu, baoxiandanhao, bz_baoan) "
                      "values (:id, :p, :d, '张三', 'PD-1', 1)",
                      {vt::Value(id), vt::Value(plate), vt::Value(std::to_string(vehicle(plate)))}),
                  0)
            << db().SQLErrText;
        if (!set.empty()) {
            ASSERT_EQ(db().execute("update baoxianchuxian set " + set + " where id = :id", {vt::Value(id)}),
                      0)
                << db().SQLErrText;
        }
        ASSERT_EQ(db().commit(), 0);
    }
    void elsewhere(const std::string& sql) {
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0);
        ASSERT_EQ(other.execute(sql), 0) << other.SQLErrText;
        ASSERT_EQ(other.commit(), 0);
    }
    std::string moment(const char* column, long id) {
        vt::Value v = vt::Value::null(vt::Type::DateTime);
        db().selectInto(std::string("select ") + column + " from baoxianchuxian where id = :id",
                        {vt::Value(id)}, {&v});
        return v.isNull() ? "<null>" : vt::String(v, "yyyy-mm-dd hh:mm:ss");
    }
    // The case ids each stage list shows, in order: submission, voucher, compensation.
    std::vector<std::vector<long>> lists() {
        std::vector<std::vector<long>> out;
        for (const char* object : {"d_vazarad_baoan_list", "d_vazarad_lipei", "d_vazarad_peifu"}) {
            vt::DataWindow dw;
            dw.setDataObject(object);
            dw.setTransObject(db());
            dw.retrieve();
            dw.setSort("id A");
            dw.sort();
            std::vector<long> ids;
            for (long r = 1; r <= dw.rowCount(); ++r)
                ids.push_back(static_cast<long>(dw.getItem(r, "id").toInt64()));
            out.push_back(ids);
        }
        return out;
    }
    // The cases the settlement form shows for a vehicle.
    long settleable(const char* plate) {
        vt::DataWindow dw;
        dw.setDataObject("d_vazarad_jiesuan");
        dw.setTransObject(db());
        return dw.retrieve({vt::Value(std::to_string(vehicle(plate)))});
    }
};

TEST_F(AccidentStages, EachStageListsOnlyItsOwnCases) {
    reported(1, "粤B12345");
    reported(2, "粤B12345", "bz_tijiao = 1");
    reported(3, "粤B12345", "bz_tijiao = 1, peifujine = 800.50");
    reported(4, "粤B12345", "bz_tijiao = 1, peifujine = 800.50, bz_peifu = 1");
    reported(5, "粤B12345", "bz_tijiao = 1, peifujine = 800.50, bz_peifu = 1, bz_lingxianjin = 1");
    reported(6, "粤B12345", "bz_zuofei = 1");
    reported(7, "粤B12345", "bz_tijiao = 1, peifujine = 5, bz_zuofei = 1");
    reported(8, "粤B12345", "bz_tijiao = null");
    reported(9, "粤B12345", "bz_zuofei = null");
    reported(10, "粤B12345", "bz_tijiao = 1, peifujine = null");
    EXPECT_EQ(lists(), (std::vector<std::vector<long>>{{1}, {2}, {3}}));
    EXPECT_EQ(settleable("粤B12345"), 1) << "case 4 only";
    reported(11, "粤B12388", "bz_tijiao = 1, peifujine = 1, bz_peifu = 1, danganhao = '0'");
    EXPECT_EQ(settleable("粤B12388"), 0) << "a case keyed \"0\" belongs to no vehicle";

    // Restoring a voided case lists it again where its flags put it.
    ASSERT_EQ(db().execute("update baoxianchuxian set bz_zuofei = 0 where id in (6, 7)"), 0);
    ASSERT_EQ(db().commit(), 0);
    EXPECT_EQ(lists(), (std::vector<std::vector<long>>{{1, 6}, {2}, {3, 7}}));
}

TEST_F(AccidentStages, ACaseGoesThroughEveryStageAndIsSettledOnce) {
    reported(1, "粤B12345");
    open<Submission>("w_vazarad_shigu_baoan_tijiao", [&](Submission& w) {
        screenshot(w);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, 1, "bz_tijiao"));  // the box ticked
        EXPECT_EQ(vt::String(w.dw_1->getItem(1, "tijiaoriqi"), "yyyy-mm-dd hh:mm:ss"), "2024-06-15 09:00:00");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据提交成功！");
        EXPECT_EQ(lastShown().title, "提示");
        EXPECT_EQ(w.dw_1->rowCount(), 0);
    });
    EXPECT_EQ(moment("tijiaoriqi", 1), "2024-06-15 09:00:00");

    open<Voucher>("w_vazarad_shigu_baoan_lipei", [&](Voucher& w) {
        screenshot(w);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        vt::test::typeIntoPicker(w.uo_1, "20240520");
        vt::test::typeIntoPicker(w.uo_2, "164510");
        vt::test::typeIntoCell(w.dw_1, 1, "baopeijine", "1200.75");
        EXPECT_TRUE(w.dw_1->getItem(1, "lingpingtiaoriqi").isNull()) << "only the compensation stamps";
        vt::test::typeIntoCell(w.dw_1, 1, "peifujine", "800.50");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据保存成功！");
        EXPECT_EQ(lastShown().title, "数据");
        EXPECT_EQ(w.dw_1->rowCount(), 0);
    });
    EXPECT_EQ(moment("lingpingtiaoriqi", 1), "2024-05-20 16:45:10");
    EXPECT_EQ(count("select count(*) from baoxianchuxian where baopeijine = 1200.75 and peifujine = 800.50"),
              1);

    open<Compensation>("w_vazarad_shigu_baoan_peifu", [&](Compensation& w) {
        screenshot(w);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        vt::test::typeIntoPicker(w.uo_1, "20240528");
        vt::test::typeIntoPicker(w.uo_2, "100000");
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, 1, "bz_peifu"));  // the box ticked
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据保存成功！");
    });
    EXPECT_EQ(moment("peifuriqi", 1), "2024-05-28 10:00:00");
    EXPECT_EQ(lists(), (std::vector<std::vector<long>>{{}, {}, {}}));

    bool previewed = false;
    open<Settlement>("w_vazarad_shigu_baoan_jiesuan", [&](Settlement& w) {
        screenshot(w);
        dialogs_->answerMessageBox(1);
        vt::test::typeOverAndEnter(w.sle_chehao, "B12345");
        EXPECT_EQ(lastShown().text, "挂靠登记中没有该车牌号的记录,请核实!") << "the plate must match exactly";
        vt::test::typeOverAndEnter(w.sle_chehao, "粤B12345");
        ASSERT_EQ(w.dw_luru->getItem(1, "id").toInt64(), 1);
        EXPECT_TRUE(w.cb_save->enabled());
        screenshot(w);
        vt::test::typeIntoPicker(w.uo_1, "20240305");
        vt::test::typeIntoPicker(w.uo_2, "143000");
        vt::test::whenOpen<vt::Window>("w_dw_print_preview_popup", [&](vt::Window& p) {
            previewed = true;
            vt::Close(&p);
        });
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "保存成功，是否立即进行打印?");
        EXPECT_FALSE(w.cb_save->enabled());
        EXPECT_EQ(w.dw_fapiao->describe("t_yinfu.text"), "800.50");
        EXPECT_EQ(w.dw_fapiao->describe("t_date.text"), "2024年03月05日");
        EXPECT_EQ(w.dw_fapiao->describe("t_fapiaohao.text"), "1");
        EXPECT_EQ(w.dw_fapiao->describe("t_title.text"), "运输公司保险理赔结算单");
        EXPECT_EQ(w.dw_fapiao->getItem(1, "jine").toDecimal().toString(), "800.50");

        // Settled: the vehicle has no case awaiting settlement any more.
        dialogs_->answerMessageBox(1);
        vt::test::typeOverAndEnter(w.sle_chehao, "粤B12345");  // the plate looked up again
        EXPECT_EQ(lastShown().text, "找不到该车未结算的保险理赔单，请核实！");
        EXPECT_FALSE(w.cb_save->enabled());
    });
    EXPECT_TRUE(previewed);
    EXPECT_EQ(moment("lingxianjinriqi", 1), "2024-03-05 14:30:00");
    EXPECT_EQ(count("select count(*) from baoxianchuxian where id = 1 and bz_lingxianjin = 1 and "
                    "caozuoyuan = '王会计'"),
              1);
}

TEST_F(AccidentStages, ACaseMovedOnElsewhereFailsTheSubmitAndTheRetryWritesTheRest) {
    reported(1, "粤B12345");
    reported(2, "粤B12345");
    open<Submission>("w_vazarad_shigu_baoan_tijiao", [&](Submission& w) {
        ASSERT_EQ(w.dw_1->rowCount(), 2);
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, 1, "bz_tijiao"));           // the box ticked
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, 2, "bz_tijiao"));           // the box ticked
        elsewhere("update baoxianchuxian set bz_tijiao = 1 where id = 2");  // submitted on another desk
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, kRowChangedText) << "told once, as changed meanwhile";
        EXPECT_EQ(moment("tijiaoriqi", 1), "<null>") << "nothing of the failed submit is written";
        // The list as it stands now: the case submitted elsewhere has left it, the other keeps its mark.
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "bz_tijiao").toInt64(), 1) << "the mark stays";
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据提交成功！");
    });
    EXPECT_EQ(count("select count(*) from baoxianchuxian where bz_tijiao = 1"), 2);
    EXPECT_NE(moment("tijiaoriqi", 1), "<null>");
}

// A submit and a plate change of the same vehicle at two desks: the submit takes the lock of the rows it
// ticks before its first write, as the plate change takes it before it renames them, so the two never wait
// for each other: the one coming second waits for the first and then finds what it left, the rows ticked
// under the new plate. The plate change starts between the submit's two writes. The rows lie in the table
// in the other order than the list read them (one was corrected at a third desk meanwhile), so that the
// rename meets them in the other order than the submit writes them. Each list of ticks that a plate change
// renames: the claim submission's cases, the insurer reconciliation's policies.
TEST_F(AccidentStages, ASubmitAndAPlateChangeAtTwoDesksEndAsOneAfterTheOther) {
    using Ticking = std::function<void(vt::DataWindow*, vt::CommandButton*)>;
    struct Desk {
        const char* table;
        const char* tick;
        // The third desk's, of another column of the row: an indexed one where the rename finds the rows by
        // an index, so that the row's new place is the index's too.
        const char* correction;
        std::function<void()> seed;
        std::function<void(const Ticking&)> open;
    };
    const Desk desks[] = {
        {"baoxianchuxian", "bz_tijiao", "lianxidianhua = '13800138000'",
         [&] {
             reported(1, "粤B12345");
             reported(2, "粤B12345");
         },
         [&](const Ticking& act) {
             open<Submission>("w_vazarad_shigu_baoan_tijiao", [&](Submission& w) { act(w.dw_1, w.cb_1); });
         }},
        {"baoxianmingxi", "yibanli", "baoxiandanhao = 'P-A1'",
         [&] {
             policy(1, "P-A", "粤B12345", "交强险", "2024-01-01", "2024-12-31");
             policy(2, "P-B", "粤B12345", "商业险", "2024-01-01", "2024-12-31");
         },
         [&](const Ticking& act) {
             open<Reconciliation>("w_vazarad_shigu_baoan_yibanli",
                                  [&](Reconciliation& w) { act(w.dw_1, w.cb_1); });
         }},
    };
    vt::Transaction other, watcher;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(connectOther(watcher), 0) << watcher.SQLErrText;
    int64_t pid = 0;
    if (onPostgres()) {
        ASSERT_EQ(other.selectInto("select pg_backend_pid()", {}, {&pid}), 0) << other.SQLErrText;
        ASSERT_EQ(other.commit(), 0);
    }
    // Whether the plate change's desk waits for a lock (on SQLite it waits inside the engine, unseen).
    std::atomic<bool> ended{false};
    auto waitsForALock = [&] {
        int64_t n = 0;
        watcher.selectInto(
            "select count(*) from pg_stat_activity where pid = :p and wait_event_type = 'Lock'",
            {vt::Value(pid)}, {&n});
        watcher.rollback();
        return n > 0;
    };
    for (const Desk& d : desks) {
        SCOPED_TRACE(d.table);
        d.seed();
        ended = false;
        d.open([&](vt::DataWindow* list, vt::CommandButton* submit) {
            ASSERT_EQ(list->rowCount(), 2);
            ASSERT_TRUE(vt::test::clickCell(list, 1, d.tick));
            ASSERT_TRUE(vt::test::clickCell(list, 2, d.tick));
            elsewhere(std::string("update ") + d.table + " set " + d.correction +
                      " where id = " + std::to_string(list->getItem(1, "id").toInt64()));
            std::thread desk;
            bool renamed = false;
            int writes = 0;
            const QString write = QString("update ") + d.table;
            db().setStatementWatch([&](std::string_view sql) {
                const QString text =
                    QString::fromUtf8(sql.data(), static_cast<qsizetype>(sql.size())).toLower();
                if (!text.startsWith(write) || ++writes != 2) return;
                desk = std::thread([&] {
                    renamed = alterdesk_rename_plate(other, "粤B12345", "粤B99").ok() && other.commit() == 0;
                    if (!renamed) other.rollback();
                    ended = true;
                });
                while (onPostgres() && !ended && !waitsForALock()) std::this_thread::yield();
            });
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(submit);
            db().setStatementWatch(nullptr);
            if (desk.joinable()) desk.join();
            EXPECT_EQ(writes, 2);
            EXPECT_EQ(lastShown().text, "数据提交成功！");
            EXPECT_TRUE(renamed) << other.SQLErrText;
        });
        EXPECT_EQ(count(std::string("select count(*) from ") + d.table + " where " + d.tick +
                        " = 1 and chehao = '粤B99'"),
                  2);
        ASSERT_TRUE(alterdesk_rename_plate(db(), "粤B99", "粤B12345").ok());
        ASSERT_EQ(db().commit(), 0);
    }
    // The settlement of a case takes the same lock before it writes.
    ASSERT_EQ(db().execute("update baoxianchuxian set peifujine = 300, bz_peifu = 1"), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    open<Settlement>("w_vazarad_shigu_baoan_jiesuan", [&](Settlement& w) {
        vt::test::typeOverAndEnter(w.sle_chezhu, "张三");
        dialogs_->answerMessageBox(2);  // no slip
        EXPECT_EQ(vt::test::locksBeforeFirstRead(db(), [&] { vt::test::clickButton(w.cb_save); }),
                  "baoxianchuxian");
        EXPECT_EQ(lastShown().text, "保存成功，是否立即进行打印?");
    });
    EXPECT_EQ(count("select count(*) from baoxianchuxian where bz_lingxianjin = 1"), 1);
}

// The marks kept after a refused save are still the clerk's: Esc asks the leave question about them, and
// Cancel keeps them, at each stage that marks cases in its list.
TEST_F(AccidentStages, MarksKeptAfterARefusedSaveAreAskedAboutOnTheWayOut) {
    struct Case {
        const char* window;
        const char* stage;  // where the two cases stand
        std::function<void(vt::DataWindow*, long row)> mark;
        const char* column;
    };
    const auto tick = [](const char* column) {
        return [column](vt::DataWindow* dw, long row) { ASSERT_TRUE(vt::test::clickCell(dw, row, column)); };
    };
    const Case cases[] = {
        {"w_vazarad_shigu_baoan_tijiao", "", tick("bz_tijiao"), "bz_tijiao"},
        {"w_vazarad_shigu_baoan_lipei", "bz_tijiao = 1",
         [](vt::DataWindow* dw, long row) { vt::test::typeIntoCell(dw, row, "peifujine", "800.50"); },
         "peifujine"},
        {"w_vazarad_shigu_baoan_peifu", "bz_tijiao = 1, peifujine = 800.50", tick("bz_peifu"), "bz_peifu"},
    };
    long id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const long first = ++id, second = ++id;
        reported(first, "粤B12345", c.stage);
        reported(second, "粤B12345", c.stage);
        const bool closed = closedBy<vt::Window>(c.window, [&](vt::Window& w) {
            auto* dw = w.control<vt::DataWindow>("dw_1");
            ASSERT_EQ(dw->rowCount(), 2);
            dw->setSort("id A");
            dw->sort();
            c.mark(dw, 1);
            c.mark(dw, 2);
            elsewhere("update baoxianchuxian set bz_zuofei = 1 where id = " + std::to_string(second));
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.control<vt::CommandButton>("cb_1"));
            EXPECT_EQ(lastShown().text, kRowChangedText);
            ASSERT_EQ(dw->rowCount(), 1);
            EXPECT_EQ(dw->getItem(1, "id").toInt64(), first);
            EXPECT_FALSE(dw->getItem(1, c.column).toDecimal().sign() == 0) << "the mark stays";
            // Esc asks; Cancel keeps the window and the mark.
            const size_t before = dialogs_->shown().size();
            dialogs_->answerMessageBox(3);
            vt::test::reach(dw);
            vt::test::pressEsc();
            ASSERT_EQ(dialogs_->shown().size(), before + 1) << "Esc closed without a word";
            EXPECT_EQ(lastShown().text, "你是否要保存你所填写的数据？");
            EXPECT_TRUE(w.isOpen());
            EXPECT_FALSE(dw->getItem(1, c.column).toDecimal().sign() == 0);
            // No leaves it, writing nothing.
            dialogs_->answerMessageBox(2);
            vt::test::pressEsc();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(count("select count(*) from baoxianchuxian where id = " + std::to_string(first) + " and " +
                        c.column + " <> 0"),
                  0)
            << "No wrote nothing";
    }
}

// The amount typed after Tab into 赔付金额, which shows 0.00, replaces it: the cell shows what was typed
// and the save stores it.
TEST_F(AccidentStages, AnAmountTypedAfterTabIsTheAmountStored) {
    reported(1, "粤B12345", "bz_tijiao = 1, peifujine = 0");
    open<Voucher>("w_vazarad_shigu_baoan_lipei", [&](Voucher& w) {
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        vt::test::typeIntoCell(w.dw_1, 1, "baopeijine", "1200.75");
        vt::test::focusCell(w.dw_1, 1, "baopeijine");
        vt::test::pressTab();
        ASSERT_EQ(w.dw_1->getColumnName(), "peifujine");
        vt::test::typeText("2800");
        EXPECT_EQ(w.dw_1->getText(), "2800");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据保存成功！");
    });
    EXPECT_EQ(count("select count(*) from baoxianchuxian where peifujine = 2800"), 1);
}

// A click into an amount cell from the picker of the day replaces the 0.00 it shows, whether the cell is
// the grid's current one (its editor lying over it) or the click made it current: both amounts typed are
// stored, and the case moves on with its compensation.
TEST_F(AccidentStages, AnAmountTypedAfterAClickFromThePickerIsTheAmountStored) {
    reported(1, "粤B12345", "bz_tijiao = 1, peifujine = 0");
    open<Voucher>("w_vazarad_shigu_baoan_lipei", [&](Voucher& w) {
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        vt::test::reach(w.uo_1);
        ASSERT_EQ(w.dw_1->getColumnName(), "baopeijine");
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, 1, "baopeijine"));
        vt::test::typeText("2800");
        EXPECT_EQ(w.dw_1->getText(), "2800");
        screenshot(w);
        // 赔付金额 clicked, then the picker, then 赔付金额 again, now the current cell.
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, 1, "peifujine"));
        vt::test::reach(w.uo_1);
        ASSERT_TRUE(vt::test::clickCell(w.dw_1, 1, "peifujine"));
        vt::test::typeText("600");
        EXPECT_EQ(w.dw_1->getText(), "600");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据保存成功！");
    });
    EXPECT_EQ(count("select count(*) from baoxianchuxian where baopeijine = 2800 and peifujine = 600"), 1);
    EXPECT_EQ(lists()[2], std::vector<long>{1}) << "the case is not listed to collect its compensation";
}

TEST_F(AccidentStages, VoucherAmountsCannotBeNegativeAndZeroKeepsTheCase) {
    reported(1, "粤B12345", "bz_tijiao = 1");
    open<Voucher>("w_vazarad_shigu_baoan_lipei", [&](Voucher& w) {
        // A negative amount is refused and the cell keeps the focus until the clerk puts it right.
        for (auto [column, label] : {std::pair{"baopeijine", "报赔金额"}, {"peifujine", "赔付金额"}}) {
            dialogs_->answerMessageBox(1);
            vt::test::typeIntoCell(w.dw_1, 1, column, "-5");
            EXPECT_EQ(lastShown().text, std::string("请在\"") + label + "\"中输入正确的格式!") << column;
            EXPECT_EQ(w.dw_1->getItem(1, column).toDecimal().toString(), "0.00") << column;
            EXPECT_TRUE(w.dw_1->getItem(1, "lingpingtiaoriqi").isNull()) << column;
            vt::test::typeOverFocused("0");
            w.dw_1->acceptText();
        }
        EXPECT_FALSE(w.dw_1->getItem(1, "lingpingtiaoriqi").isNull()) << "a compensation of 0 still stamps";
        // An emptied compensation is refused as a negative one is.
        dialogs_->answerMessageBox(1);
        vt::test::typeIntoCell(w.dw_1, 1, "peifujine", "");
        EXPECT_EQ(lastShown().text, "请在\"赔付金额\"中输入正确的格式!");
        EXPECT_EQ(w.dw_1->getItem(1, "peifujine").toDecimal().toString(), "0.00");
        // Saved with the refused text still in the cell: told as the refusal again, not as a failed save.
        dialogs_->answerMessageBox(1);
        const size_t before = dialogs_->shown().size();
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(dialogs_->shown().size(), before + 1);
        EXPECT_EQ(lastShown().text, "请在\"赔付金额\"中输入正确的格式!");
        vt::test::typeOverFocused("0");
        w.dw_1->acceptText();
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "数据保存成功！");
        EXPECT_EQ(w.dw_1->rowCount(), 1) << "0 keeps the case in this stage";
    });
}

// A case another desk voided or settled between the form's read and the save is not settled again: the
// clerk is told it changed, and the form shows what is stored, so the next save settles the vehicle's
// next case or cannot be made.
TEST_F(AccidentStages, ACaseMovedOnElsewhereIsNotSettledAndLeavesTheForm) {
    struct Case {
        const char* name;
        const char* elsewhere;
        bool another;  // the vehicle has a second case awaiting settlement
    };
    for (const Case& c :
         {Case{"voided elsewhere", "update baoxianchuxian set bz_zuofei = 1 where id = 1", false},
          Case{"settled elsewhere",
               "update baoxianchuxian set bz_lingxianjin = 1, caozuoyuan = '李会计' where id = 1", true}}) {
        reported(1, "粤B12345", "bz_tijiao = 1, peifujine = 300, bz_peifu = 1");
        if (c.another) reported(2, "粤B12345", "bz_tijiao = 1, peifujine = 500, bz_peifu = 1");
        open<Settlement>("w_vazarad_shigu_baoan_jiesuan", [&](Settlement& w) {
            vt::test::typeOverAndEnter(w.sle_chezhu, "张三");
            ASSERT_EQ(w.dw_luru->getItem(1, "id").toInt64(), 1) << c.name;
            elsewhere(c.elsewhere);
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_save);
            EXPECT_EQ(lastShown().text, kRowChangedText) << c.name;
            ASSERT_EQ(w.dw_luru->rowCount(), 1) << c.name;
            if (!c.another) {
                EXPECT_TRUE(w.dw_luru->getItem(1, "id").isNull()) << c.name;
                EXPECT_FALSE(w.cb_save->enabled()) << c.name;
                return;
            }
            // The next save settles the case still waiting, once.
            EXPECT_EQ(w.dw_luru->getItem(1, "id").toInt64(), 2) << c.name;
            EXPECT_TRUE(w.cb_save->enabled()) << c.name;
            dialogs_->answerMessageBox(2);  // no slip
            vt::test::clickButton(w.cb_save);
            EXPECT_EQ(lastShown().text, "保存成功，是否立即进行打印?") << c.name;
        });
        EXPECT_EQ(
            count("select count(*) from baoxianchuxian where id = 1 and bz_lingxianjin = 0 and caozuoyuan "
                  "is null and lingxianjinriqi is null"),
            c.another ? 0 : 1)
            << c.name;
        EXPECT_EQ(
            count("select count(*) from baoxianchuxian where id = 1 and bz_lingxianjin = 1 and caozuoyuan "
                  "= '李会计' and lingxianjinriqi is null"),
            c.another ? 1 : 0)
            << c.name;
        EXPECT_EQ(
            count("select count(*) from baoxianchuxian where id = 2 and bz_lingxianjin = 1 and caozuoyuan "
                  "= '王会计'"),
            c.another ? 1 : 0)
            << c.name;
        ASSERT_EQ(db().execute("delete from baoxianchuxian"), 0);
        ASSERT_EQ(db().commit(), 0);
    }
}

TEST_F(AccidentStages, SlipShowsTheStoredAmountOrNothing) {
    reported(1, "粤B12345",
             "bz_tijiao = 1, peifujine = 800, bz_peifu = 1, bz_lingxianjin = 1, "
             "caozuoyuan = '王会计 ', chehao = '粤B12345 '");
    reported(2, "粤B12345", "bz_tijiao = 1, peifujine = 800, bz_peifu = 1");
    vt::DataWindow slip;
    slip.setDataObject("d_jiesuan_print");
    ASSERT_TRUE(settlement_slip_fill(slip, 1));
    EXPECT_EQ(slip.describe("t_yinfu.text"), "800");
    EXPECT_EQ(slip.describe("t_chehao.text"), "粤B12345");
    EXPECT_EQ(slip.describe("t_caozuoyuan.text"), "王会计");
    EXPECT_EQ(slip.describe("t_id.text"), std::to_string(vehicle("粤B12345")));
    EXPECT_EQ(slip.getItem(1, "beizhu").toString(), "PD-1");
    EXPECT_FALSE(settlement_slip_fill(slip, 2)) << "not settled";
    EXPECT_EQ(slip.rowCount(), 0);
    EXPECT_EQ(slip.describe("t_yinfu.text"), "");
    EXPECT_EQ(slip.describe("t_chehao.text"), "");
    EXPECT_EQ(settlement_slip_amount(vt::Decimal::parse("0.5").value()), "0.50");
}

// On paper the item line prints the compensation as the total line does: whole yuan, the cents only where
// there are some; every word of the slip lies inside the paper.
TEST_F(AccidentStages, TheSlipPrintsTheItemInWholeYuanAsItsTotal) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {{"2800", "2800"}, {"1500", "1500"}, {"800.50", "800.50"}};
    long id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        reported(++id, "粤B12345",
                 std::string("bz_tijiao = 1, bz_peifu = 1, bz_lingxianjin = 1, peifujine = ") + c.stored);
        vt::DataWindow slip;
        slip.setDataObject("d_jiesuan_print");
        ASSERT_TRUE(settlement_slip_fill(slip, id));
        const std::string file = folder.filePath(QString::number(id) + ".pdf").toStdString();
        ASSERT_EQ(slip.modify("DataWindow.Print.Filename='" + file + "'"), "");
        ASSERT_EQ(slip.print(), 1);
        const std::vector<vt::test::PdfWord> words = vt::test::pdfWordBoxes(file);
        if (words.empty()) GTEST_SKIP() << "pdftotext is not installed";
        const auto word = [&](const std::string& text) {
            return std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.text == text; });
        };
        const auto heading = word("金额(元)");
        const auto total = word("合计:");
        ASSERT_NE(heading, words.end());
        ASSERT_NE(total, words.end());
        std::vector<const vt::test::PdfWord*> amounts;
        for (const vt::test::PdfWord& w : words)
            if (w.text == c.printed) amounts.push_back(&w);
        ASSERT_EQ(amounts.size(), 2u) << "the item and the total";
        // The item under its heading, between the heading and the total line; the total after "合计:".
        EXPECT_NEAR(amounts[0]->xMin, heading->xMin, 12);
        EXPECT_GT(amounts[0]->yMin, heading->yMax);
        EXPECT_LT(amounts[0]->yMax, total->yMin);
        EXPECT_GT(amounts[1]->xMin, total->xMax);
        EXPECT_EQ(word(std::string(c.printed) + ".00"), words.end());
        const double a4[] = {210 / 25.4 * 72, 297 / 25.4 * 72};
        for (const vt::test::PdfWord& w : words) {
            EXPECT_GE(w.xMin, 0) << w.text;
            EXPECT_LE(w.xMax, a4[0]) << w.text;
            EXPECT_LE(w.yMax, a4[1]) << w.text;
        }
    }
}

}  // namespace
