// Policy entry driven as a clerk does, on both back-ends: the vehicle search boxes, the kind grid, the
// insurer look-up, the generation of the policy rows and their save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "baoxian_fixture.h"
#include "clerk_keys.h"
#include "f_setdate.h"
#include "gf_dw_printpreview.h"
#include "locks_watched.h"
#include "number_taken.h"
#include "plate_typed_over.h"
#include "row_guard.h"
#include "w_car_find_vazarad.h"
#include "w_car_vazarad_info_add.h"
#include "w_dw_prnpreview.h"
#include "window_actions.h"

namespace {

using Entry = w_car_vazarad_info_add;

class PolicyEntry : public InsuranceTest {
  protected:
    // Opens policy entry and runs `act` on it while the menu waits; the window is closed afterwards.
    void entry(std::function<void(Entry&)> act) { open<Entry>("w_car_vazarad_info_add", std::move(act)); }
    // Finds the vehicle by plate and fills the period and the amounts of the kinds as given (premium,
    // sum insured in ten thousands; rows left out keep 0); the date button fills every row, or only
    // `datedRow` when one is named.
    void prepare(Entry& w, const char* plate, const char* number, const char* start, const char* end,
                 const std::vector<std::pair<double, double>>& amounts, long datedRow = 0) {
        vt::test::typeOverAndEnter(w.sle_chehao, plate);
        vt::test::typeOver(w.sle_baoxiandanhao->widget(), number);
        vt::test::typeIntoPicker(w.uo_1, vt::test::digitsOf(start));
        vt::test::typeIntoPicker(w.uo_2, vt::test::digitsOf(end));
        vt::test::typeIntoPicker(w.uo_3, vt::test::digitsOf(start));
        if (datedRow == 0)
            vt::test::clickButton(w.cbx_all);
        else
            ASSERT_TRUE(vt::test::clickCell(w.dw_luru, datedRow, "baofei"));
        vt::test::clickButton(w.cb_11);
        const auto typed = [](double amount) {
            std::ostringstream out;
            out << amount;
            return out.str();
        };
        for (size_t i = 0; i < amounts.size(); ++i) {
            vt::test::typeIntoCell(w.dw_luru, static_cast<long>(i + 1), "baofei", typed(amounts[i].first));
            vt::test::typeIntoCell(w.dw_luru, static_cast<long>(i + 1), "baoe", typed(amounts[i].second));
        }
    }
};

TEST_F(PolicyEntry, OpensEmptyWithTheEndAYearOn) {
    entry([&](Entry& w) {
        screenshot(w);
        EXPECT_EQ(w.title(), "保险单录入");
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_FALSE(w.dw_baoxiangongsi->visible());
        EXPECT_EQ(w.dw_baoxiangongsi->rowCount(), 4);
        EXPECT_TRUE(w.dw_baoxiangongsi->isSelected(1));
        EXPECT_FALSE(w.cb_save->enabled());
        const vt::Date start = w.uo_1->of_getdate().toDate();
        EXPECT_EQ(w.uo_2->of_getdate().toDate(), Entry::defaultEnd(start));
    });
}

TEST_F(PolicyEntry, SearchBoxesLoadOneVehicleAndOpenTheFinderForSeveral) {
    const int64_t first = vehicle("粤B12345"), second = vehicle("粤B12388");
    entry([&](Entry& w) {
        // One match loads the card and the kinds at once.
        vt::test::typeOverAndEnter(w.sle_chehao, "345");
        EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤B12345");
        EXPECT_EQ(w.dw_luru->rowCount(), 3);
        EXPECT_EQ(w.sle_chehao->text(), "345");

        // Any key blanks the card.
        vt::test::reach(w.sle_chehao);
        vt::test::press(Qt::Key_Left);
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());

        // Several owners: the finder opens preset to the text, its choice is loaded.
        vt::test::typeOver(w.sle_chezhu->widget(), " 张三 ");
        vt::test::whenOpen<w_car_find_vazarad>("w_car_find_vazarad", [&](w_car_find_vazarad& f) {
            EXPECT_EQ(popwindowreturn.leixing, "车主姓名");
            EXPECT_EQ(popwindowreturn.inputvalue, "张三");
            EXPECT_EQ(f.dw_1->rowCount(), 2);
            f.dw_1->setRow(f.dw_1->find("车牌号码 = '粤B12388'", 1, 2));
            vt::test::clickButton(f.cb_2);
        });
        vt::test::pressEnter();
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), second);

        // The archive number is read as a whole number on both sides.
        for (const char* typed : {"007", " 7 "}) {
            vt::test::typeOverAndEnter(w.sle_id, typed);
            EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), first) << typed;
        }
        vt::test::typeOverAndEnter(w.sle_id, "8");
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), second);
    });
    EXPECT_EQ(shownCount(), 0u);
}

TEST_F(PolicyEntry, SearchesThatFindNothingSayWhich) {
    entry([&](Entry& w) {
        expectSearchesFindNothing(w, {{"sle_chehao", "999", "挂靠登记中没有该车牌号的记录,请核实!"},
                                      {"sle_chezhu", "赵", "车辆库中没有该车主的记录,请核实!"},
                                      {"sle_id", "abc", "车辆库中没有该档案的记录,请核实!"},
                                      {"sle_id", "X9", "车辆库中没有该档案的记录,请核实!"}});
    });
}

TEST_F(PolicyEntry, KindGridShowsEachKindsLatestValidPolicy) {
    policy(1, "P-OLD", "粤B12345", "交强险", "2023-03-01", "2024-02-29");
    policy(2, "P-NEW", "粤B12345", "交强险", "2022-03-01", "2023-02-28");  // later id wins over later dates
    policy(3, "P-VOID", "粤B12345", "商业险", "2024-03-01", "2025-02-28", 1);
    policy(4, "P-OTHER", "粤B12388", "车上人员险", "2024-03-01", "2025-02-28");
    entry([&](Entry& w) {
        vt::test::typeOverAndEnter(w.sle_chehao, "B12345");
        ASSERT_EQ(w.dw_luru->rowCount(), 3);
        EXPECT_EQ(w.dw_luru->getItem(1, "id").toInt64(), 1);
        EXPECT_EQ(w.dw_luru->getItem(1, "baoxiandanhao").toString(), "P-NEW");
        EXPECT_EQ(w.dw_luru->getItem(1, "date3").toString(), "2023-02-28");
        EXPECT_TRUE(w.dw_luru->getItem(2, "baoxiandanhao").isNull()) << "void rows do not count";
        EXPECT_TRUE(w.dw_luru->getItem(3, "date3").isNull()) << "another vehicle's policy";
        EXPECT_EQ(w.sle_baoxiandanhao->text(), "P-NEW");
    });
}

TEST_F(PolicyEntry, DateButtonsFillTheEndAndTheKindRows) {
    dialogs_->answerMessageBox(1);
    entry([&](Entry& w) {
        vt::test::clickButton(w.cb_11);
        EXPECT_EQ(lastShown().text, "请输入车号或车辆档案号!");

        vt::test::typeIntoPicker(w.uo_1, "20240315");
        vt::test::clickButton(w.cb_2);
        EXPECT_EQ(vt::String(w.uo_2->of_getdate(), "yyyy-mm-dd"), "2025-03-14");

        vt::test::typeOverAndEnter(w.sle_chehao, "粤B12345");
        w.dw_luru->setRow(2);
        vt::test::clickButton(w.cb_11);  // the current row only
        EXPECT_EQ(w.dw_luru->getItem(2, "date1").toString(), "2024-03-15");
        EXPECT_EQ(w.dw_luru->getItem(2, "date2").toString(), "2025-03-14");
        EXPECT_EQ(w.dw_luru->getItem(2, "beizhu").toString(), "商业险");
        EXPECT_TRUE(w.dw_luru->getItem(1, "date1").isNull());
        vt::test::clickButton(w.cbx_all);
        vt::test::clickButton(w.cb_11);  // every row
        EXPECT_EQ(w.dw_luru->getItem(1, "date1").toString(), "2024-03-15");
        EXPECT_EQ(w.dw_luru->getItem(3, "date2").toString(), "2025-03-14");

        vt::test::reach(w.sle_baoxiandanhao);
        vt::test::press(Qt::Key_Return);
        for (long r = 1; r <= 3; ++r) EXPECT_TRUE(w.dw_luru->isSelected(r)) << r;
    });
}

TEST_F(PolicyEntry, GeneratesOneRowPerKindWithPremiumAndSumInsured) {
    policy(120, "P-1", "粤B12388", "交强险", "2020-01-01", "2020-12-31");
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "  P-2024  ", "2024-11-20", "2025-02-19", {{500, 5}, {800, 0}, {300.5, 2.5}});
        vt::test::typeOver(w.sle_vazarad->widget(), "国瑞保险");
        vt::test::clickButton(w.cb_10);
        ASSERT_EQ(w.dw_3->rowCount(), 2);
        screenshot(w);
        EXPECT_TRUE(w.cb_save->enabled());
        struct Expect {
            long id;
            const char* kind;
            const char* baofei;
            const char* baoe;
        };
        const Expect rows[] = {{121, "交强险", "500.00", "50000.00"},
                               {122, "车上人员险", "300.50", "25000.00"}};
        for (long r = 1; r <= 2; ++r) {
            const Expect& e = rows[r - 1];
            EXPECT_EQ(w.dw_3->getItem(r, "id").toInt64(), e.id);
            EXPECT_EQ(w.dw_3->getItem(r, "baoxianleixing").toString(), e.kind);
            EXPECT_EQ(w.dw_3->getItem(r, "baofei").toDecimal().round(2).toString(), e.baofei);
            EXPECT_EQ(w.dw_3->getItem(r, "baoe").toDecimal().round(2).toString(), e.baoe);
            EXPECT_EQ(w.dw_3->getItem(r, "baoxiandanhao").toString(), "P-2024");
            EXPECT_EQ(w.dw_3->getItem(r, "baoxiangongsi").toString(), "国瑞保险");
            EXPECT_EQ(w.dw_3->getItem(r, "chehao").toString(), "粤B12345");
            EXPECT_EQ(w.dw_3->getItem(r, "danganhao").toInt64(), vehicle("粤B12345"));
            EXPECT_EQ(w.dw_3->getItem(r, "niandu").toInt64(), 2025);
            EXPECT_EQ(w.dw_3->getItem(r, "yuefen").toInt64(), 2);
            EXPECT_EQ(w.dw_3->getItem(r, "jidu").toInt64(), 1);
            EXPECT_EQ(vt::String(w.dw_3->getItem(r, "kaishiriqi"), "yyyy-mm-dd hh:mm:ss"),
                      "2024-11-20 00:00:00");
            EXPECT_EQ(vt::String(w.dw_3->getItem(r, "shixiaoriqi"), "yyyy-mm-dd hh:mm:ss"),
                      "2025-02-19 23:59:59");
            EXPECT_EQ(w.dw_3->getItem(r, "toubaoriqi").toDate(), vt::ToDate("2024-11-20"));
            EXPECT_EQ(w.dw_3->getItem(r, "caozuoyuan").toString(), "王会计");
            EXPECT_EQ(w.dw_3->getItem(r, "beizhu").toString(), e.kind);
        }
    });
}

// A click gives the policy number and the premium cell the keyboard as Tab does: the number the look-up
// filled in and the 0.00 of the grid's current cell are selected, and what the clerk types replaces them.
TEST_F(PolicyEntry, WhatIsTypedAfterAClickReplacesTheNumberAndThePremiumShown) {
    policy(120, "BD2027-100", "粤B12345", "交强险", "2020-01-01", "2020-12-31");
    entry([&](Entry& w) {
        vt::test::typeOverAndEnter(w.sle_chehao, "12345");
        ASSERT_EQ(w.sle_baoxiandanhao->text(), "BD2027-100");
        vt::test::reach(w.sle_baoxiandanhao);
        vt::test::typeText("BD2027-200");
        EXPECT_EQ(w.sle_baoxiandanhao->text(), "BD2027-200");
        // Row 1's premium, the grid's current cell, clicked while the keyboard is in the number.
        ASSERT_EQ(w.dw_luru->getRow(), 1);
        ASSERT_EQ(w.dw_luru->getColumnName(), "baofei");
        ASSERT_TRUE(vt::test::clickCell(w.dw_luru, 1, "baofei"));
        vt::test::typeText("500");
        EXPECT_EQ(w.dw_luru->getText(), "500");
        vt::test::pressTab();
        EXPECT_EQ(w.dw_luru->getItem(1, "baofei").toDecimal().toString(), "500.00");
    });
}

TEST_F(PolicyEntry, GenerationStopsAtTheFirstFailedCheck) {
    policy(1, "P-LIVE", "粤B12388", "交强险", "2020-01-01", "2020-12-31");
    policy(2, "P-1", "粤B12345", "商业险", "2024-03-15", "2025-03-14");
    struct Case {
        const char* name;
        const char* number;
        const char* start;
        const char* end;
        std::vector<std::pair<double, double>> amounts;
        bool dated;  // the period copied into the rows
        const char* message;
    };
    for (const Case& c : {
             Case{"nothing counted",
                  "P-9",
                  "2025-03-15",
                  "2026-03-14",
                  {{500, 0}, {0, 5}},
                  true,
                  "生成票证失败，请核实录入资料!"},
             Case{"blank number", "   ", "2025-03-15", "2026-03-14", {{500, 5}}, true, "请输入保险单号!"},
             Case{"number in use",
                  "P-LIVE",
                  "2025-03-15",
                  "2026-03-14",
                  {{500, 5}},
                  true,
                  "保险单号已经存在,请核实!"},
             Case{"no period in the row",
                  "P-9",
                  "2025-03-15",
                  "2026-03-14",
                  {{500, 5}},
                  false,
                  "第1项费用未指定所属日期范围,请核实!"},
             Case{"end before start",
                  "P-9",
                  "2025-03-15",
                  "2025-03-01",
                  {{500, 5}},
                  true,
                  "开始日期不能小于结束日期!"},
             Case{"kind still insured on the start day",
                  "P-9",
                  "2025-03-14",
                  "2026-03-13",
                  {{500, 5}, {600, 6}},
                  true,
                  "该车第2项保险有效期载止为2025-03-14,请核实!"},
         }) {
        dialogs_->answerMessageBox(1);
        entry([&](Entry& w) {
            prepare(w, "粤B12345", c.number, c.start, c.end, c.amounts, c.dated ? 0 : 2);
            vt::test::clickButton(w.cb_10);
            EXPECT_EQ(lastShown().text, c.message) << c.name;
            EXPECT_FALSE(w.cb_save->enabled()) << c.name;
        });
    }
    // A still-valid kind passes from the day after its expiry.
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "P-9", "2025-03-15", "2026-03-14", {{500, 5}, {600, 6}});
        vt::test::clickButton(w.cb_10);
        EXPECT_EQ(w.dw_3->rowCount(), 2);
    });
}

TEST_F(PolicyEntry, AnyKeyInASearchBoxDropsTheGeneratedRows) {
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "P-9", "2025-03-15", "2026-03-14", {{500, 5}});
        vt::test::clickButton(w.cb_10);
        ASSERT_TRUE(w.cb_save->enabled());
        vt::test::reach(w.sle_chezhu);
        vt::test::press(Qt::Key_A);
        EXPECT_EQ(w.dw_3->rowCount(), 0);
        EXPECT_FALSE(w.cb_save->enabled());
    });
}

// The clerk edits what the generation read, the policy number or a premium, after 生成凭证: the rows
// generated are dropped and 保存 waits for the next generation, so the save stores what is shown.
TEST_F(PolicyEntry, AnEditAfterTheGenerationDropsTheRowsUntilTheNext) {
    dialogs_->answerMessageBox(1);
    entry([&](Entry& w) {
        w.widget()->show();
        prepare(w, "粤B12345", "P-A", "2025-03-15", "2026-03-14", {{500, 5}});
        vt::test::clickButton(w.cb_10);
        ASSERT_TRUE(w.cb_save->enabled());
        // Keys into the policy number.
        w.sle_baoxiandanhao->setFocus();
        auto* number = qobject_cast<QLineEdit*>(w.sle_baoxiandanhao->widget());
        ASSERT_NE(number, nullptr);
        number->selectAll();
        QTest::keyClicks(number, "P-B");
        EXPECT_EQ(w.dw_3->rowCount(), 0);
        EXPECT_FALSE(w.cb_save->enabled());
        vt::test::clickButton(w.cb_10);
        ASSERT_EQ(w.dw_3->rowCount(), 1);
        EXPECT_EQ(w.dw_3->getItem(1, "baoxiandanhao").toString(), "P-B");
        // Keys into a premium of the kind grid, Tab to leave it.
        w.dw_luru->setFocus();
        w.dw_luru->setRow(1);
        w.dw_luru->setColumn("baofei");
        auto* premium = qobject_cast<QLineEdit*>(w.dw_luru->editorWidget());
        ASSERT_NE(premium, nullptr);
        premium->setFocus();
        premium->selectAll();
        QTest::keyClicks(premium, "900");
        QTest::keyClick(premium, Qt::Key_Tab);
        EXPECT_EQ(w.dw_3->rowCount(), 0);
        EXPECT_FALSE(w.cb_save->enabled());
        vt::test::clickButton(w.cb_10);
        ASSERT_TRUE(w.cb_save->enabled());
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "保险录入成功！");
    });
    EXPECT_EQ(count("select count(*) from baoxianmingxi where baoxiandanhao = 'P-B' and baofei = 900"), 1);
    EXPECT_EQ(count("select count(*) from baoxianmingxi"), 1);
}

TEST_F(PolicyEntry, SaveStoresThePolicyAndClearsTheWindow) {
    policy(7, "P-OLD", "粤B12388", "交强险", "2020-01-01", "2020-12-31");
    dialogs_->answerMessageBox(1);
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "P-9", "2025-03-15", "2026-03-14", {{500, 5}, {600, 6}});
        vt::test::typeOver(w.sle_vazarad->widget(), "安泰财产保险");
        vt::test::clickButton(w.cb_10);
        // Another workstation stores a row meanwhile: the save takes the ids after it.
        policy(8, "P-X", "粤B12388", "商业险", "2020-01-01", "2020-12-31");
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "保险录入成功！");
        EXPECT_EQ(w.dw_3->rowCount(), 0);
        EXPECT_EQ(w.dw_luru->rowCount(), 0);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        EXPECT_EQ(w.sle_baoxiandanhao->text(), "");
        EXPECT_EQ(w.sle_vazarad->text(), "");
        EXPECT_FALSE(w.cb_save->enabled());
    });
    EXPECT_EQ(count("select count(*) from baoxianmingxi where baoxiandanhao = 'P-9' and id in (9, 10) and "
                    "bz_zuofei = 0 and yibanli = 0 and baoxiangongsi = '安泰财产保险'"),
              2);
}

TEST_F(PolicyEntry, ASaveRefusedKeepsTheRowsForAnotherTry) {
    dialogs_->answerMessageBox(1);
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "P-9", "2025-03-15", "2026-03-14", {{500, 5}});
        vt::test::clickButton(w.cb_10);
        // The number was taken by another workstation after the generation.
        policy(50, "P-9", "粤B12388", "商业险", "2020-01-01", "2020-12-31");
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "保险单号已经存在,请核实!");
        EXPECT_EQ(w.dw_3->rowCount(), 1);
        EXPECT_TRUE(w.cb_save->enabled());
        EXPECT_EQ(w.sle_baoxiandanhao->text(), "P-9");
    });
    EXPECT_EQ(
        count("select count(*) from baoxianmingxi where danganhao = " + std::to_string(vehicle("粤B12345"))),
        0);
}

// A second workstation stores, between the generation and the click, either a row under the id the
// policy's first row takes or a policy in force under the same number. The id taken is passed over without
// a word; the number in force gives the form's own refusal, and nothing is stored.
TEST_F(PolicyEntry, OnlyTheSameNumberInForceIsRefusedAndATakenIdIsPassedOver) {
    struct Case {
        const char* name;
        bool ownId;  // else P-9 in force
        const char* message;
    };
    const Case cases[] = {
        {"the id taken", true, "保险录入成功！"},
        {"the number in force", false, "保险单号已经存在,请核实!"},
    };
    const auto otherRow = [this](vt::Transaction& t, const char* number) {
        return t.execute(
                   "insert into baoxianmingxi (id, baoxiandanhao, chehao, danganhao, baoxianleixing, "
                   "baofei, baoe, kaishiriqi, shixiaoriqi, bz_zuofei, caozuoyuan, yibanli) values (1, "
                   ":n, '粤B12388', :d, '商业险', 800, 50000, :s, :e, 0, '李会计', 0)",
                   {vt::Value(number), vt::Value(vehicle("粤B12388")),
                    vt::Value(vt::ToDateTime("2020-01-01 00:00:00")),
                    vt::Value(vt::ToDateTime("2020-12-31 23:59:59"))}) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        dialogs_->answerMessageBox(1);
        entry([&](Entry& w) {
            prepare(w, "粤B12345", "P-9", "2025-03-15", "2026-03-14", {{500, 5}, {600, 6}});
            vt::test::typeOver(w.sle_vazarad->widget(), "安泰财产保险");
            vt::test::clickButton(w.cb_10);
            ASSERT_TRUE(w.cb_save->enabled());
            std::optional<vt::test::NumberTakenMeanwhile> taken;
            if (c.ownId) {
                taken.emplace(db(), other, onPostgres(), "baoxianmingxi",
                              [&](vt::Transaction& t) { return otherRow(t, "P-X"); });
            } else {
                ASSERT_TRUE(otherRow(other, "P-9")) << other.SQLErrText;
                ASSERT_EQ(other.commit(), 0);
            }
            const size_t before = shownCount();
            vt::test::clickButton(w.cb_save);
            if (taken) {
                EXPECT_TRUE(taken->met());
                EXPECT_EQ(taken->error(), "");
            }
            taken.reset();
            EXPECT_EQ(shownCount(), before + 1) << "one message";
            EXPECT_EQ(lastShown().text, c.message);
            if (c.ownId) {
                EXPECT_EQ(w.dw_3->rowCount(), 0);
                EXPECT_FALSE(w.cb_save->enabled());
            } else {
                EXPECT_EQ(lastShown().icon, vt::MsgIcon::Exclamation);
                EXPECT_EQ(w.dw_3->rowCount(), 2);
                EXPECT_EQ(w.sle_baoxiandanhao->text(), "P-9");
                EXPECT_TRUE(w.cb_save->enabled());
            }
        });
        const std::string mine =
            "select count(*) from baoxianmingxi where danganhao = " + std::to_string(vehicle("粤B12345"));
        EXPECT_EQ(count(mine), c.ownId ? 2 : 0);
        if (c.ownId) {
            EXPECT_EQ(count(mine + " and baoxiandanhao = 'P-9' and id in (2, 3)"), 2);
        }
        EXPECT_EQ(count("select count(*) from baoxianmingxi where id = 1"), 1) << "the other desk's row";
        ASSERT_EQ(db().execute("delete from baoxianmingxi"), 0);
        ASSERT_EQ(db().commit(), 0);
    }
}

// The plate of a generated row is the clerk's to type over: at one desk the policy is stored under the plate
// the clerk left in the row. Another desk that changes the vehicle's plate after the vehicle was found
// still stops the save, typed over or not: nothing is stored and the clerk is told the row changed, so that
// no policy is left under a plate no vehicle carries.
TEST_F(PolicyEntry, APlateTypedOverIsStoredAndOneChangedMeanwhileStoresNothing) {
    // Another desk's change committed, or held while this desk saves.
    enum class Meanwhile { none, committed, held };
    struct Case {
        std::string name;
        bool typedOver;
        Meanwhile other;
    };
    std::vector<Case> cases;
    for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases("w_car_vazarad_info_add")) {
        if (!c.changedElsewhere)
            cases.push_back({c.name, c.typedOver, Meanwhile::none});
        else
            for (const Meanwhile m : {Meanwhile::committed, Meanwhile::held})
                cases.push_back({std::string(c.name) + (m == Meanwhile::held ? ", held" : ", committed"),
                                 c.typedOver, m});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_->answerMessageBox(1);
        entry([&](Entry& w) {
            prepare(w, "粤B12345", "P-9", "2025-03-15", "2026-03-14", {{500, 5}});
            vt::test::clickButton(w.cb_10);
            ASSERT_TRUE(w.cb_save->enabled());
            if (c.typedOver) {
                ASSERT_EQ(vt::test::typeIntoCell(w.dw_3, 1, "chehao", "粤B12345挂"), 1);
            }
            if (c.other == Meanwhile::none) {
                vt::test::clickButton(w.cb_save);
                EXPECT_EQ(lastShown().text, "保险录入成功！");
                return;
            }
            // The save takes its lock before its first read, and then finds the plate changed.
            std::string locks;
            plateChangedMeanwhile(c.other == Meanwhile::held, [&] {
                locks = vt::test::locksBeforeFirstRead(db(), [&] { vt::test::clickButton(w.cb_save); });
            });
            EXPECT_EQ(locks, "baoxianmingxi");
            EXPECT_EQ(lastShown().text, kRowChangedText);
            EXPECT_EQ(w.dw_3->rowCount(), 1) << "the rows stay for the clerk to read again";
        });
        if (c.other == Meanwhile::none) {
            EXPECT_EQ(count("select count(*) from baoxianmingxi where baoxiandanhao = 'P-9' and chehao = "
                            "'粤B12345挂'"),
                      1);
            EXPECT_EQ(count("select count(*) from table_车辆登记表 where 车牌号码 = '粤B12345'"), 1)
                << "the register stands as it was";
        } else {
            EXPECT_EQ(count("select count(*) from baoxianmingxi"), 0);
        }
        ASSERT_GE(db().execute("delete from baoxianmingxi"), 0);  // 100: none to delete
        ASSERT_EQ(db().commit(), 0);
    }
}

TEST_F(PolicyEntry, ASaveRefusesAKindInsuredMeanwhile) {
    dialogs_->answerMessageBox(1);
    entry([&](Entry& w) {
        prepare(w, "粤B12345", "P-9", "2025-03-15", "2026-03-14", {{0, 0}, {500, 5}});
        vt::test::clickButton(w.cb_10);
        // Another workstation stores a 商业险 policy of the vehicle that runs past the new start.
        policy(50, "P-X", "粤B12345", "商业险", "2025-01-01", "2025-12-31");
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(lastShown().text, "该车第2项保险有效期载止为2025-12-31,请核实!");
        EXPECT_EQ(w.dw_3->rowCount(), 1);
        EXPECT_TRUE(w.cb_save->enabled());
    });
    EXPECT_EQ(count("select count(*) from baoxianmingxi where baoxiandanhao = 'P-9'"), 0);
}

// The save checks the new period against every valid policy of the vehicle and kind, not only the one
// entered last: a back-dated policy entered after a later one must not hide it.
TEST_F(PolicyEntry, ASaveIsRefusedWhereItsPeriodMeetsAnyValidPolicyOfItsKind) {
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        const char* message;  // null: stored
    };
    for (const Case& c : {
             Case{"overlaps the policy entered before the last", "2024-06-01", "2025-05-31",
                  "该车第1项保险有效期载止为2024-12-31,请核实!"},
             Case{"fills the gap between them", "2023-01-01", "2023-12-31", nullptr},
         }) {
        policy(1, "P-A", "粤B12345", "交强险", "2024-01-01", "2024-12-31");
        policy(3, "P-C", "粤B12345", "交强险", "2022-01-01", "2022-12-31");  // back-dated, entered last
        dialogs_->answerMessageBox(1);
        entry([&](Entry& w) {
            prepare(w, "粤B12345", "P-9", c.start, c.end, {{500, 5}});
            EXPECT_EQ(w.dw_luru->getItem(1, "date3").toString(), "2022-12-31") << c.name;
            vt::test::clickButton(w.cb_10);
            ASSERT_EQ(w.dw_3->rowCount(), 1) << c.name;
            vt::test::clickButton(w.cb_save);
            EXPECT_EQ(lastShown().text, c.message ? c.message : "保险录入成功！") << c.name;
        });
        EXPECT_EQ(count("select count(*) from baoxianmingxi where baoxiandanhao = 'P-9'"), c.message ? 0 : 1)
            << c.name;
        ASSERT_EQ(db().execute("delete from baoxianmingxi"), 0);
        ASSERT_EQ(db().commit(), 0);
    }
}

TEST_F(PolicyEntry, InsurerFieldFindsTheFirstNameThatStartsWithTheTextAndADoubleClickOnTheListTakesIt) {
    entry([&](Entry& w) {
        vt::DataWindow* list = w.dw_baoxiangongsi;
        vt::test::reach(w.sle_vazarad);
        EXPECT_TRUE(list->visible());
        vt::test::typeOverFocused("华信");
        EXPECT_EQ(list->getRow(), 2);
        EXPECT_TRUE(list->isSelected(2));
        vt::test::typeOverFocused("x'y");  // no match, and no broken search
        EXPECT_EQ(list->getRow(), 1);
        EXPECT_FALSE(list->isSelected(1));
        vt::test::press(Qt::Key_Down);
        vt::test::press(Qt::Key_Down);
        vt::test::pressEnter();
        EXPECT_EQ(w.sle_vazarad->text(), "国瑞保险");
        EXPECT_FALSE(list->visible());

        // The list shows again as the clerk comes back; a double click beside the rows takes nothing, one
        // on a row takes it, closes the list, and the keyboard goes on to the date of the policy.
        vt::test::reach(w.sle_baoxiandanhao);
        vt::test::reach(w.sle_vazarad);
        ASSERT_TRUE(list->visible());
        vt::test::doubleClickBelowRows(list);
        EXPECT_TRUE(list->visible());
        EXPECT_EQ(w.sle_vazarad->text(), "国瑞保险");
        ASSERT_TRUE(vt::test::doubleClickRow(list, 4));
        EXPECT_EQ(w.sle_vazarad->text(), "长运财产保险");
        EXPECT_FALSE(list->visible());
        EXPECT_TRUE(vt::test::focused() && w.uo_3->widget()->isAncestorOf(vt::test::focused()))
            << (vt::test::focused() ? vt::test::focused()->metaObject()->className() : "no focus");
    });
}

TEST_F(PolicyEntry, ThePreviewOfAGridStaysOpenAfterTheCall) {
    entry([&](Entry& w) {
        EXPECT_TRUE(gf_dw_printpreview(w.dw_3));
        vt::Ref<w_dw_prnpreview> preview(vt::openInstance<w_dw_prnpreview>("w_dw_prnpreview"));
        ASSERT_TRUE(preview);
        // A second call shows the new grid in the same preview.
        EXPECT_TRUE(gf_dw_printpreview(w.dw_luru));
        EXPECT_EQ(vt::openInstance<w_dw_prnpreview>("w_dw_prnpreview"), preview.get());
        ASSERT_NE(w.dw_luru->describe("#2.name"), w.dw_3->describe("#2.name"));
        EXPECT_EQ(preview->dw_print->describe("#2.name"), w.dw_luru->describe("#2.name"));
        vt::Close(preview.get());
    });
}

// The premiums and sums typed into the kind grid are the policy: every way out asks while they are
// unsaved, Cancel goes back to the form as typed, No leaves without storing, Yes generates and stores the
// policy and leaves only when that succeeded; a stored policy leaves without a question.
class PolicyEntryLeave : public PolicyEntry {
  protected:
    static constexpr const char* kQuestion = "你是否要保存你所填写的数据？";
    // Opens policy entry with the entry prepared (a premium typed), runs `act` and answers whether the
    // window closed.
    bool prepared(const char* number, const std::function<void(Entry&)>& act) {
        return closedBy<Entry>("w_car_vazarad_info_add", [&](Entry& w) {
            prepare(w, "粤B12345", number, "2025-03-15", "2026-03-14", {{500, 5}});
            act(w);
        });
    }
    long stored() { return count("select count(*) from baoxianmingxi where baoxiandanhao = 'P-9'"); }
};

TEST_F(PolicyEntryLeave, EveryWayOutAsksAndCancelGoesBackAsTyped) {
    EXPECT_TRUE(prepared("P-9", [&](Entry& w) {
        const auto premium = [&] { vt::test::focusCell(w.dw_luru, 1, "baofei"); };
        vt::test::expectEveryWayAsksAndCancelStays(*dialogs_, w, {w.cb_exit->command_button}, premium,
                                                   kQuestion);
        w.dw_luru->acceptText();
        EXPECT_EQ(w.dw_luru->getItem(1, "baofei").toDecimal(), vt::Decimal(500));
        // No, asked on Esc, leaves without storing.
        premium();
        dialogs_->answerMessageBox(2);
        vt::test::pressEsc();
        vt::test::drain();
    }));
    EXPECT_EQ(stored(), 0);
}

TEST_F(PolicyEntryLeave, YesStoresThePolicyAndLeavesOnlyWhenItIsStored) {
    EXPECT_TRUE(prepared("", [&](Entry& w) {
        dialogs_->answerMessageBox(1);  // Yes
        dialogs_->answerMessageBox(1);  // the refusal: no policy number
        vt::test::clickButton(w.cb_exit->command_button);
        vt::test::drain();
        ASSERT_TRUE(w.isOpen()) << "a refused save left the form";
        EXPECT_EQ(lastShown().text, "请输入保险单号!");
        vt::test::typeOver(w.sle_baoxiandanhao->widget(), "P-9");
        dialogs_->answerMessageBox(1);  // Yes
        dialogs_->answerMessageBox(1);  // 保险录入成功！
        vt::test::clickButton(w.cb_exit->command_button);
        vt::test::drain();
    }));
    EXPECT_EQ(stored(), 1);
}

TEST_F(PolicyEntryLeave, AStoredPolicyLeavesWithoutAQuestion) {
    EXPECT_TRUE(prepared("P-9", [&](Entry& w) {
        vt::test::clickButton(w.cb_10);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_save);
        ASSERT_EQ(stored(), 1);
        const size_t before = dialogs_->shown().size();
        vt::test::clickButton(w.cb_exit->command_button);
        vt::test::drain();
        EXPECT_EQ(dialogs_->shown().size(), before) << lastShown().text;
    }));
}

}  // namespace
