// The lists of past expiry handlings driven as a clerk drives them, on both back-ends: each kind reached
// from the main menu over its own table, the delete of exactly the row shown (also one whose remark is
// null), a row removed elsewhere, modify and double-click opening the kind's form on the row, the form
// reading the list again and skipping a closed one, print titles, the workbook of an empty list and a file
// that cannot be written, and the query that reads again.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "clerk_keys.h"
#include "expiry_form.h"
#include "expiry_history_list.h"
#include "list_export.h"
#include "list_standins.h"
#include "m_main.h"
#include "program_window_fixture.h"
#include "register_enrolbook.h"
#include "register_expirywork.h"
#include "register_mishapbook.h"
#include "row_guard.h"
#include "w_shigu_dengji.h"

namespace {

using list_standins::g_filter;
using list_standins::g_tool;

// Keeps a picture of the window in the folder VANTOREL_SCREENSHOT names, when it names one.
void screenshot(vt::Window& w) {
    const char* dir = std::getenv("VANTOREL_SCREENSHOT");
    if (!dir || !w.widget()) return;
    vt::test::drain();
    w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
}

struct Kind {
    const char* list;
    const char* table;
    const char* form;
    const char* title;
    const char* printTitle;
};
const Kind kKinds[] = {
    {"w_car_vazarad_daoqi_chuli_view", "table_保险历史记录表", "w_car_vazarad_daoqi_chuli",
     "保险到期处理修改", "保险到期处理列表"},
    {"w_car_erjiweiu_daoqi_chuli_view", "table_二级维护历史表", "w_car_erjiweiu_daoqi_chuli",
     "二级维护到期处理修改", "二级维护到期处理列表"},
    {"w_car_yingyunzheng_daoqi_chuli_view", "table_营运证到期历史表", "w_car_yingyunzheng_daoqi_chuli",
     "营运证到期处理修改", "营运证到期处理列表"},
    {"w_car_nianshen_daoqi_chuli_view", "table_年审历史记录表", "w_car_nianshen_daoqi_chuli",
     "年审到期处理修改", "年审到期处理列表"},
    {"w_car_guakao_daoqi_chuli_view", "table_挂靠到期历史表", "w_car_guakao_daoqi_chuli", "挂靠到期处理修改",
     "挂靠到期处理列表"},
};

class HistoryList : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_userid", vt::Value("01"));
        vt::globals().set("gs_yhmc", vt::Value("张三"));
        vt::globals().set("is_报表标题", vt::Value("顺达运输"));
        register_enrolbook();
        register_expirywork();
        register_mishapbook();
        list_standins::install();
    }

    void run(const std::string& sql) {
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // A handling of 粤A12345 numbered `no`; a null remark unless one is given.
    void handling(const Kind& k, const std::string& no, const char* remark = nullptr) {
        run(std::string("insert into ") + k.table + " (编号, 车牌号, 车主姓名, 备注) values ('" + no +
            "', '粤A12345', '李四', " + (remark ? "'" + std::string(remark) + "'" : "NULL") + ")");
    }
    std::string numbers(const Kind& k) {
        db().rollback();
        std::string out;
        vt::Value v;
        for (const char* no : {"H1", "H2", "H3", "H4"}) {
            v = vt::Value();
            db().selectInto(std::string("select 编号 from ") + k.table + " where 编号 = :n", {vt::Value(no)},
                            {&v});
            if (!v.isNull()) out += (out.empty() ? "" : ",") + v.toString();
        }
        db().rollback();
        return out;
    }
    static std::string shown(vt::DataWindow* dw) {
        std::string out;
        for (long r = 1; r <= dw->rowCount(); ++r)
            out += (r > 1 ? "," : "") + dw->getItem(r, "编号").toString();
        return out;
    }
    static long rowOf(vt::DataWindow* dw, const std::string& no) {
        for (long r = 1; r <= dw->rowCount(); ++r)
            if (dw->getItem(r, "编号").toString() == no) return r;
        return 0;
    }
    // Clicks `button`, answering its message boxes with `answers`; the text of the last box shown.
    std::string click(vt::CommandButton* button, std::initializer_list<int> answers = {1}) {
        for (int a : answers) dialogs_->answerMessageBox(a);
        const size_t before = dialogs_->shown().size();
        vt::test::clickButton(button);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        return dialogs_->shown().size() == before ? std::string() : vt::test::lastShown(*dialogs_).text;
    }
};

TEST_F(HistoryList, EachKindFromTheMenuDeletesExactlyTheRowShown) {
    vt::m_main menu;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.list);
        handling(k, "H1", "续保");
        handling(k, "H2");  // the same vehicle, remark null
        bool found = false;
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries())
            if (e.className == std::string(k.list)) {
                found = true;
                menu.item(std::string(e.item))->click();
            }
        ASSERT_TRUE(found);
        auto* w = vt::openInstance<expiry_history_list>(k.list);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->title(), k.title);
        EXPECT_EQ(w->st_3->text(), k.title);
        EXPECT_EQ(w->st_1->text(), k.title);
        // The permit list's heading is wider than the others'.
        EXPECT_EQ(w->st_1->width(), k.list == kKinds[2].list ? 974 : 923);
        // The controls built hidden are there and never shown.
        for (const char* hidden : {"cb_取销", "cb_查找", "dw_上级部门"}) {
            const vt::Control* c = w->control(hidden);
            ASSERT_TRUE(c) << hidden;
            EXPECT_FALSE(c->visible()) << hidden;
        }
        ASSERT_EQ(w->dw_1->rowCount(), 2);
        if (k.list == kKinds[3].list || k.list == kKinds[2].list) screenshot(*w);

        // No deletes nothing and still reads the table again.
        handling(k, "H3", "年检");
        w->dw_1->setRow(rowOf(w->dw_1, "H2"));
        EXPECT_EQ(click(w->cb_删除, {2}), "是否真的删除当前行数据？");
        EXPECT_EQ(w->dw_1->rowCount(), 3);
        EXPECT_EQ(numbers(k), "H1,H2,H3");

        w->dw_1->setRow(rowOf(w->dw_1, "H2"));
        click(w->cb_删除, {1});
        EXPECT_EQ(numbers(k), "H1,H3");
        EXPECT_EQ(rowOf(w->dw_1, "H2"), 0);
        EXPECT_EQ(w->dw_1->rowCount(), 2);
        vt::Close(w);
    }
}

TEST_F(HistoryList, ARowRemovedElsewhereIsRolledBackAndTheListShowsTheTableAsItStands) {
    const Kind& k = kKinds[4];
    handling(k, "H1", "续签");
    handling(k, "H2");
    vt::Open(k.list);
    auto* w = vt::openInstance<expiry_history_list>(k.list);
    ASSERT_TRUE(w);
    run(std::string("delete from ") + k.table + " where 编号 = 'H2'");
    w->dw_1->setRow(rowOf(w->dw_1, "H2"));
    EXPECT_EQ(click(w->cb_删除, {1, 1}), kRowChangedText) << "told as changed meanwhile, once";
    EXPECT_EQ(numbers(k), "H1");
    EXPECT_EQ(shown(w->dw_1), "H1");
}

TEST_F(HistoryList, ModifyAndADoubleClickOpenTheKindsFormOnTheRowWhichReadsTheListAgain) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.list);
        vt::Open(k.list);
        auto* w = vt::openInstance<expiry_history_list>(k.list);
        ASSERT_TRUE(w);
        EXPECT_EQ(click(w->cb_修改), "系统没有数据不能修改");
        EXPECT_EQ(click(w->cb_删除), "没有数据不能删除");
        EXPECT_EQ(click(w->cb_保存), "无打印数据");
        EXPECT_FALSE(vt::openInstance(k.form));

        handling(k, "H1", "续保");
        handling(k, "H2");
        w->wf_retrieve();
        const long row = rowOf(w->dw_1, "H2");
        vt::test::doubleClickCell(w->dw_1, 0, "编号_t");  // the heading
        EXPECT_FALSE(vt::openInstance(k.form));
        vt::test::doubleClickCell(w->dw_1, row, "编号");
        auto* form = vt::openInstance<expiry_form>(k.form);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->is_车牌号, "H2");
        EXPECT_EQ(form->is_status, "EDIT");

        // Closing the form reads the list again; with the list closed first, it reads nothing.
        handling(k, "H3");
        vt::Close(form);
        vt::test::drain();
        EXPECT_EQ(w->dw_1->rowCount(), 3);
        w->dw_1->setRow(rowOf(w->dw_1, "H1"));
        click(w->cb_修改, {});
        form = vt::openInstance<expiry_form>(k.form);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->is_车牌号, "H1");
        vt::Close(w);
        vt::test::drain();
        vt::Close(form);
        vt::test::drain();
        EXPECT_FALSE(vt::openInstance(k.list));
    }
}

TEST_F(HistoryList, PrintExportAndQueryWorkOnTheRowsShown) {
    const Kind& k = kKinds[0];
    vt::Open(k.list);
    auto* w = vt::openInstance<expiry_history_list>(k.list);
    ASSERT_TRUE(w);

    // An empty list is saved all the same; a file that cannot be written is reported.
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("保险.xlsx").toStdString();
    dialogs_->answerFileSave(path);
    EXPECT_EQ(click(w->cb_导入excel), list_export_saved_text(path));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    dialogs_->answerFileSave(QDir(dir.path()).filePath("无此目录/保险.xlsx").toStdString());
    EXPECT_EQ(click(w->cb_导入excel), "存储文件失败!");

    handling(k, "H1", "续保");
    handling(k, "H2");
    w->wf_retrieve();
    EXPECT_EQ(click(w->cb_保存, {}), "");
    EXPECT_EQ(g_tool.opened, 1);
    EXPECT_EQ(g_tool.title1, "顺达运输");
    EXPECT_EQ(g_tool.title2, k.printTitle);
    EXPECT_EQ(g_tool.title3, "todaypage");
    EXPECT_EQ(g_tool.underline1 + g_tool.underline2, 0);

    // The query reads the table again: a cancelled dialog shows a handling stored meanwhile; a filter
    // that matches nothing gives the message and every row again.
    handling(k, "H3");
    click(w->cb_查询, {});
    EXPECT_EQ(w->dw_1->rowCount(), 3);
    g_filter = "车牌号 = '无此车'";
    EXPECT_EQ(click(w->cb_查询), "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！");
    EXPECT_EQ(w->dw_1->rowCount(), 3);
}

// The accident member lists the accident register: modify hands the form the row's accident number as
// text, and a delete removes exactly the accident shown, also one of two alike but for their numbers.
TEST_F(HistoryList, TheAccidentMemberOpensTheAccidentFormAndDeletesTheAccidentShown) {
    vt::m_main menu;
    bool found = false;
    for (const vt::MainMenuEntry& e : vt::mainMenuEntries())
        if (e.className == std::string("w_car_feiyong_daoqi_chuli_view")) {
            found = true;
            menu.item(std::string(e.item))->click();
        }
    ASSERT_TRUE(found);
    auto* w = vt::openInstance<expiry_history_list>("w_car_feiyong_daoqi_chuli_view");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "事故登记修改");
    EXPECT_EQ(w->st_1->text(), "事故登记修改");
    EXPECT_EQ(click(w->cb_修改), "系统没有数据不能修改");
    EXPECT_FALSE(vt::openInstance("w_shigu_dengji"));

    for (const char* no : {"S0001", "S0002"})
        run(std::string("insert into T_事故登记 (事故编号, 车辆牌号, 司机姓名, 理赔金额) values ('") + no +
            "', '粤A12345', '李四', 800.50)");
    click(w->cb_查询, {});
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    screenshot(*w);
    auto rowOfAccident = [w](const char* no) {
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            if (w->dw_1->getItem(r, "事故编号").toString() == no) return r;
        return 0L;
    };

    const long row = rowOfAccident("S0002");
    vt::test::doubleClickCell(w->dw_1, row, "事故编号");
    auto* form = vt::openInstance<w_shigu_dengji>("w_shigu_dengji");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->is_编号, "S0002");
    EXPECT_EQ(form->st_3->text(), "车辆事故登记修改");
    vt::Close(form);
    vt::test::drain();

    w->dw_1->setRow(rowOfAccident("S0001"));
    click(w->cb_删除, {1});
    db().rollback();
    int64_t left = 0;
    std::string kept;
    ASSERT_EQ(db().selectInto("select count(*), max(事故编号) from T_事故登记", {}, {&left, &kept}), 0)
        << db().SQLErrText;
    db().rollback();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(kept, "S0002");
    EXPECT_EQ(w->dw_1->rowCount(), 1);

    EXPECT_EQ(click(w->cb_保存, {}), "");
    EXPECT_EQ(g_tool.title2, "事故车辆列表");
}

}  // namespace
