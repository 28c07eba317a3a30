// Enter in the grids whose windows give it no meaning of their own (the collection vouchers' fee lines, the
// policy's kinds, the monthly and the yearly dues schedules, the claim vouchers of accident cases, an owner's
// loan plan and its repayments, a car loan's instalments, the customer list), as the clerk keys the figures
// in, on both back-ends: a figure typed, Enter, the next figure typed and Tab put each figure into its own
// row (the next row's same cell selected by Enter, on the last row the cell itself), and what the window
// saves is read back from the database. Each window is opened as the frame opens it. The code-table
// windows, which share one grid frame, are the refdata tests' table (`code_table_grid_test.cpp`).
#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "host_globals.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

class GridEnter : public WholeProgramTest {
  protected:
    void SetUp() override {
        WholeProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::declareHostGlobals();
        for (const char* name : {"gs_yhmc", "ls_czymc"}) vt::globals().set(name, vt::Value("李出纳"));
        vt::globals().set("gs_tishi", vt::Value("提示"));
        vt::globals().set("is_报表标题", vt::Value("运输公司"));
        const char* const rows[] = {
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 管理费金额) values "
            "('0011', '粤B123', '张三', '正常经营', 100)",
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 管理费金额) values "
            "('0012', '粤B456', '李四', '正常经营', 100)",
            // The voucher's fee lines: two ordinary fee kinds beside the fixed ones the installer lays.
            "delete from cheliang_feiyongleixing where bz_guding = 0",
            "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
            "values (101, '停车费', 1, 0)",
            "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
            "values (102, '二级维护费', 2, 0)",
            // Two accident cases submitted, their claim vouchers to be collected.
            "insert into baoxianchuxian (id, chehao, danganhao, chezhu, baoxiandanhao, bz_baoan, bz_tijiao) "
            "values (11, '粤B123', '0011', '张三', 'PD-1', 1, 1)",
            "insert into baoxianchuxian (id, chehao, danganhao, chezhu, baoxiandanhao, bz_baoan, bz_tijiao) "
            "values (12, '粤B123', '0011', '张三', 'PD-2', 1, 1)",
            // A car loan of two instalments, and another with its two instalments stored.
            "insert into tb_xs_ajblb (fds_ajbm, fdn_dkje, fdn_dknx, fdn_dkqs, fdn_ajll, fds_hkfs, 购车人, "
            "购车合同号, 手机) values ('AJ-1', 1000, 1, 2, 5, '0', '王五', 'HT-9', '139')",
            "insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm, fds_ajqs, fdb_sfjk) values ('AJ-2001', 'AJ-2', "
            "'201301', 0)",
            "insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm, fds_ajqs, fdb_sfjk) values ('AJ-2002', 'AJ-2', "
            "'201302', 0)",
            // A loan of the second vehicle with two instalments to be repaid.
            "insert into cheliang_haikuanjihua (id, danganhao, chehao, qiankuanxiangmu, qishu, "
            "zongqiankuan, lururiqi, bz_zuofei, yihaiqiankuan) "
            "select 41, id, '粤B456', '修车', 2, 600, '2026-01-05', 0, 0 "
            "from table_车辆登记表 where 登记编号 = '0012'",
            "insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, bz_yihaikuan, "
            "haikuanriqi) values (229, 41, 1, 300, 0, 0, '')",
            "insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, bz_yihaikuan, "
            "haikuanriqi) values (230, 41, 2, 300, 0, 0, '')"};
        for (const char* sql : rows) ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }

    std::vector<std::string> read(const std::string& sql) {
        db().rollback();
        std::vector<std::string> out;
        db().query(
            sql, {}, [](const std::vector<vt::ColumnInfo>&) {},
            [&](const std::vector<vt::Value>& row) {
                out.push_back(vt::String(row[0], "0.00"));
                return true;
            });
        db().rollback();
        return out;
    }

  public:
    // Clicks `b` with `answers` queued for the boxes it shows; answers the first text shown.
    std::string click(vt::Window& w, const char* button, std::vector<int> answers) {
        const size_t before = dialogs_->shown().size();
        for (int a : answers) dialogs_->answerMessageBox(a);
        vt::test::clickButton(w.control(button));
        return dialogs_->shown().size() > before ? dialogs_->shown()[before].text : std::string();
    }
};

struct GridEntry {
    const char* window;
    const char* grid;
    const char* column;
    std::function<void(vt::Window&)> find;              // what the grid is keyed into is found
    std::function<void(GridEnter&, vt::Window&)> save;  // and stored as the clerk stores it
    const char* stored;                                 // the figures stored, one a row
    std::vector<std::string> figures;                   // typed before and after Enter
    std::vector<std::string> expected;                  // what `stored` reads
    const char* parm = nullptr;                         // the window is opened with, if any
};

// Whether the keyboard is in an editor showing its whole text, if any, selected.
bool selectedWhole() {
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return line && line->selectedText() == line->text();
}

TEST_F(GridEnter, TheFigureTypedAfterEnterGoesIntoTheNextRowAndIsStoredThere) {
    const auto plate = [](vt::Window& w) { vt::test::typeOverAndEnter(w.control("sle_chehao"), "粤B123"); };
    const auto year = [](vt::Window& w) { vt::test::pickFrom(w.control("ddlb_1"), "2026"); };
    const auto archive = [](const char* number) {
        return [number](vt::Window& w) { vt::test::typeOverAndEnter(w.control("sle_id"), number); };
    };
    const auto voucher = [](GridEnter& t, vt::Window& w) {
        auto* grid = w.control<vt::DataWindow>("dw_luru");
        vt::test::typeOver(w.control("sle_nian1"), "2026");
        vt::test::typeOver(w.control("sle_yue1"), "05");
        vt::test::typeOver(w.control("sle_nian2"), "2026");
        vt::test::typeOver(w.control("sle_yue2"), "05");
        for (long r : {1L, 2L}) {
            EXPECT_TRUE(vt::test::clickRow(grid, r));
            vt::test::clickButton(w.control("cb_11"));
        }
        vt::test::typeOver(w.control("sle_qiankuan"), "0");
        vt::test::typeIntoPicker(w.control("uo_1"), "20260506");
        vt::test::typeIntoPicker(w.control("uo_2"), "20260801");
        vt::test::clickButton(w.control("cb_10"));
        EXPECT_EQ(t.click(w, "cb_save", {2}), "收款凭证保存成功，是否立即打印发票?");
    };
    const std::vector<GridEntry> entries{
        {"w_shoukuan_add",
         "dw_luru",
         "jine",
         archive("0011"),
         voucher,
         "select sum(jine) from shoukuan where chehao = '粤B123' and feiyongleixing in (101, 102) "
         "group by feiyongleixing order by feiyongleixing",
         {"300.30", "5"},
         {"300.30", "5.00"}},
        // The search-button voucher lists every fee kind: its first line is a fixed kind's.
        {"w_shoukuan_add67",
         "dw_luru",
         "jine",
         archive("0012"),
         voucher,
         "select sum(jine) from shoukuan where chehao = '粤B456' group by feiyongleixing "
         "order by feiyongleixing",
         {"12", "7.70"},
         {"12.00", "7.70"}},
        {"w_dueroll_add",
         "dw_luru",
         "yuefen1",
         [&](vt::Window& w) {
             plate(w);
             year(w);
         },
         [](GridEnter& t, vt::Window& w) { EXPECT_EQ(t.click(w, "cb_save", {1}), "数据保存成功！"); },
         "select yuefen1 from CHELIANG_feiyongleixing_guding where yearwhich = 2026 order by "
         "feiyongleixing",
         {"100", "130"},
         {"100.00", "130.00"}},
        {"w_car_vazarad_info_add",
         "dw_luru",
         "baofei",
         [&](vt::Window& w) {
             plate(w);
             vt::test::typeOver(w.control("sle_baoxiandanhao"), "P-ENTER");
             vt::test::typeIntoPicker(w.control("uo_1"), "20250315");
             vt::test::typeIntoPicker(w.control("uo_2"), "20260314");
             vt::test::typeIntoPicker(w.control("uo_3"), "20250315");
             vt::test::clickButton(w.control("cbx_all"));
             vt::test::clickButton(w.control("cb_11"));
         },
         [](GridEnter& t, vt::Window& w) {
             // The sum insured of the two kinds, which the generation needs beside the premium.
             for (long r : {1L, 2L})
                 vt::test::typeIntoCell(w.control<vt::DataWindow>("dw_luru"), r, "baoe", "5");
             vt::test::typeOver(w.control("sle_vazarad"), "安泰财产保险");
             vt::test::clickButton(w.control("cb_10"));
             EXPECT_EQ(t.click(w, "cb_save", {1}), "保险录入成功！");
         },
         "select baofei from baoxianmingxi where baoxiandanhao = 'P-ENTER' order by id",
         {"500", "800"},
         {"500.00", "800.00"}},
        // One fee row: Enter on the last row keeps the cell, its figure selected for the next one.
        {"w_dueroll_year_add",
         "dw_luru",
         "zongjine",
         plate,
         [&](GridEnter& t, vt::Window& w) {
             year(w);
             EXPECT_EQ(t.click(w, "cb_save", {1}), "数据保存成功！");
         },
         "select zongjine from cheliang_feiyongleixing_guding_year where yearwhich = 2026",
         {"1000", "900"},
         {"900.00"}},
        // The compensations of two accident cases, as the insurer's vouchers state them.
        {"w_vazarad_shigu_baoan_lipei",
         "dw_1",
         "peifujine",
         [](vt::Window& w) {
             vt::test::typeIntoPicker(w.control("uo_1"), "20260520");
             vt::test::typeIntoPicker(w.control("uo_2"), "164510");
         },
         [](GridEnter& t, vt::Window& w) { EXPECT_EQ(t.click(w, "cb_1", {1}), "数据保存成功！"); },
         "select peifujine from baoxianchuxian where id in (11, 12) order by id",
         {"800.50", "1200"},
         {"800.50", "1200.00"}},
        // A loan planned in two instalments, each keyed by the clerk.
        {"w_haikuanjihua_add",
         "dw_haikuanjihua_mingxi_luru",
         "jine",
         [&](vt::Window& w) {
             plate(w);
             vt::test::typeIntoPicker(w.control("uo_1"), "20260301");
             vt::test::typeIntoPicker(w.control("uo_2"), "20260430");
             vt::test::typeOver(w.control("sle_qiankuanxiangmu"), "借款");
             vt::test::typeOver(w.control("sle_zongqiankuan"), "100");
             vt::test::typeOver(w.control("sle_qishu"), "2");
             vt::test::clickButton(w.control("cb_1"));
         },
         [](GridEnter& t, vt::Window& w) {
             EXPECT_EQ(t.click(w, "cb_2", {1}), "凭证生产成功，请点保存！");
             EXPECT_EQ(t.click(w, "cb_save", {1}), "保存成功！");
         },
         "select jine from cheliang_haikuanjihua_mingxi where parentid in (select id from "
         "cheliang_haikuanjihua where chehao = '粤B123') order by qihao",
         {"29.50", "70.50"},
         {"29.50", "70.50"}},
        // The days the instalments of a loan were repaid.
        {"w_haikuanjihua_haikuan_add",
         "dw_haikuanjihua_mingxi_haikuan",
         "haikuanriqi",
         [](vt::Window& w) {
             vt::test::typeOverAndEnter(w.control("sle_chehao"), "粤B456");
             EXPECT_TRUE(vt::test::clickRow(w.control<vt::DataWindow>("dw_list"), 1));
         },
         [](GridEnter& t, vt::Window& w) { EXPECT_EQ(t.click(w, "cb_save", {1}), "保存成功！"); },
         "select haikuanriqi from cheliang_haikuanjihua_mingxi where parentid = 41 order by qihao",
         {"2026-02-05", "2026-03-05"},
         {"2026-02-05", "2026-03-05"}},
        // The receipt numbers of a car loan's instalments, the schedule generated for its contract.
        {"w_xs_ajhkgl",
         "dw_1",
         "fds_pjh",
         [](vt::Window& w) {
             vt::test::whenOpen<vt::Window>("w_xs_ajjlsc", [](vt::Window& d) {
                 auto* month = d.control<vt::DataWindow>("dw_1");
                 vt::test::typeIntoCell(month, 1, "ksyf", "2013-01");
                 vt::test::typeIntoCell(month, 1, "ysrq", "31");
                 vt::test::clickButton(d.control("pb_1"));
             });
             vt::test::clickButton(w.control("pb_1"));
         },
         [](GridEnter& t, vt::Window& w) { EXPECT_EQ(t.click(w, "pb_2", {1}), "保存成功！"); },
         "select fds_pjh from tb_xs_ajhkb where fds_ajbm = 'AJ-1' order by fds_hkbm",
         {"PJ-1", "PJ-2"},
         {"PJ-1", "PJ-2"},
         "AJ-1"},
        // The same numbers keyed into the instalments a search found.
        {"w_xs_ajhkgl_search",
         "dw_1",
         "fds_pjh",
         [](vt::Window& w) {
             vt::test::typeOver(w.control("sle_1"), "AJ-2");
             vt::test::clickButton(w.control("cb_1"));
             vt::test::activate(w);  // back from the progress window the search showed
         },
         [](GridEnter& t, vt::Window& w) { EXPECT_EQ(t.click(w, "pb_2", {1}), "还款成功！"); },
         "select fds_pjh from tb_xs_ajhkb where fds_ajbm = 'AJ-2' order by fds_hkbm",
         {"PJ-7", "PJ-8"},
         {"PJ-7", "PJ-8"}},
        // The customers: the blank row the window opens with and one the clerk inserts.
        {"w_consumer_dengji_list",
         "dw_1",
         "客户编号",
         [](vt::Window& w) { vt::test::clickButton(w.control("cb_插入")); },
         [](GridEnter& t, vt::Window& w) { EXPECT_EQ(t.click(w, "cb_保存", {1}), "数据保存成功！"); },
         "select rtrim(客户编号) from consumer_dengji order by 客户编号",
         {"C101", "C102"},
         {"C101", "C102"}},
    };
    for (const GridEntry& e : entries) {
        SCOPED_TRACE(e.window);
        bool ran = false;
        vt::test::whenOpen<vt::Window>(e.window, [&](vt::Window& w) {
            ran = true;
            vt::test::activate(w);
            e.find(w);
            auto* grid = w.control<vt::DataWindow>(e.grid);
            ASSERT_NE(grid, nullptr);
            const long rows = grid->rowCount();
            ASSERT_GE(rows, long(e.expected.size())) << "the rows found";
            vt::test::focusCell(grid, 1, e.column);
            vt::test::typeOverFocused(e.figures[0]);
            vt::test::pressEnter();
            EXPECT_EQ(grid->getRow(), std::min(2L, rows));
            EXPECT_EQ(grid->getColumnName(), e.column);
            EXPECT_TRUE(selectedWhole()) << "Enter left the cell's text unselected";
            vt::test::typeText(e.figures[1]);
            vt::test::pressTab();
            e.save(*this, w);
            EXPECT_EQ(read(e.stored), e.expected);
            vt::test::closeDiscarding(&w);
        });
        if (e.parm)
            vt::OpenWithParm(e.window, std::string(e.parm));
        else
            vt::Open(e.window);
        vt::test::drain();
        EXPECT_TRUE(ran) << e.window << " did not open";
        vt::closeAllWindows();
        vt::test::drain();
        dialogs_->clear();
    }
}

}  // namespace
