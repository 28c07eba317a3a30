// The reminder lists of the yearly dues and of the trailers' insurance on both back-ends, and the main-menu
// rows of every window of the yearly dues.
#include <gtest/gtest.h>

#include <set>

#include "annual_fixture.h"
#include "main_menu_rows.h"
#include "reminder_list.h"

namespace {

using annual::AnnualTest;
using annual::g_seen;
using vt::Value;

vt::DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return vt::DateTime(*vt::Date::make(y, mo, d), *vt::Time::make(h, mi, s));
}

class YearlyReminders : public AnnualTest {
  protected:
    reminder_list* list(const char* name) { return open<reminder_list>(name); }
    static std::set<std::string> column(reminder_list* w, const char* col) {
        std::set<std::string> out;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) out.insert(w->dw_1->getItem(r, col).toString());
        return out;
    }
    // A vehicle pulling a trailer whose policies run out at `commercial` and `compulsory`.
    void trailer(const char* number, const char* mobile, const vt::Value& commercial,
                 const vt::Value& compulsory) {
        exec(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 电话号码2, 车辆状态, 挂车商险到期时间, "
            "挂车强险到期时间) "
            "values (:n, :n, :m, '已注销', :c, :q)",
            {Value(number), Value(mobile), commercial, compulsory});
    }
};

TEST_F(YearlyReminders, TheArrearsListShowsThePlansInForceOfTheConfiguredYear) {
    plan(a_, "粤A1", 2026, "1200", "200");
    plan(b_, "粤B2", 2026, "1000", "1000");  // paid up: listed with nothing owed
    plan(b_, "粤B2", 2026, "800", "0", 1);   // void: owes nothing, left out
    plan(a_, "粤A1", 2025, "1200", "1300");
    exec("update b_tx set io = 't', shu = 2026 where id = 105");
    reminder_list* w = list("w_car_qianfei_year_tixing");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "车辆服务费欠费提醒");
    EXPECT_EQ(w->st_3->text(), "以下是车辆2026服务费欠费列表");
    EXPECT_EQ(column(w, "chehao"), (std::set<std::string>{"粤A1", "粤B2"}));
    screenshot(*w);
    EXPECT_EQ(w->dw_1->describe("evaluate('lookupdisplay(feiyongleixing)', 1)"), "管理费");
    std::set<std::string> owed;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        owed.insert(vt::String(w->dw_1->getItem(r, "qiankuanjine"), "0.00"));
    EXPECT_EQ(owed, (std::set<std::string>{"1000.00", "0.00"}));
    vt::Close(w);

    // Switched off: nothing listed, no caption; print and export both answer "无数据,不能打印".
    exec("update b_tx set io = 'f' where id = 105");
    w = list("w_car_qianfei_year_tixing");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_EQ(w->st_3->text(), "");
    EXPECT_EQ(click(w->cb_保存), (std::vector<std::string>{"无数据,不能打印"}));
    EXPECT_EQ(click(w->cb_导入excel), (std::vector<std::string>{"无数据,不能打印"}));
    vt::Close(w);
}

TEST_F(YearlyReminders, TheTrailerListsFollowTheTrailerSettingsRows) {
    // Today 2026-12-18; trailer compulsory insurance looks 2 days ahead (row 110), commercial 0 (row 111);
    // the commercial insurance row 101 no longer counts, nor do the switches.
    exec("update b_tx set shu = 2, io = 'f' where id = 110");
    exec("update b_tx set shu = 0 where id = 111");
    exec("update b_tx set shu = 90 where id = 101");
    trailer("T1", "131", Value(dt(2026, 12, 17, 23, 59, 59)), Value(dt(2026, 12, 18)));
    trailer("T2", "132", Value(dt(2026, 12, 18, 23, 59, 59)), Value(dt(2026, 12, 20, 23, 59, 59)));
    trailer("T3", "", Value(dt(2026, 12, 19)), Value(dt(2026, 12, 21)));

    reminder_list* q = list("w_qiangbaoxian_guache_daoqi_tixing");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), "挂车强险到期提醒");
    EXPECT_EQ(q->st_3->text(), "以下挂车强险将在2天内到期");
    EXPECT_EQ(column(q, "登记编号"), (std::set<std::string>{"T1", "T2"}));
    screenshot(*q);
    // Every number, last row first, each followed by ";".
    EXPECT_EQ(click(q->cb_1, {}), std::vector<std::string>{});
    ASSERT_EQ(g_seen.opened, std::vector<std::string>{"w_sms_vazarad_main"});
    const std::string first = q->dw_1->getItem(1, "电话号码2").toString();
    const std::string second = q->dw_1->getItem(2, "电话号码2").toString();
    EXPECT_EQ(g_seen.numbers, second + ";" + first + ";");
    EXPECT_EQ(g_seen.count, 2);
    vt::Close(q);
    EXPECT_EQ(vt::globals().get("is_电话号码").toString(), "");

    reminder_list* c = list("w_vazarad_guache_daoqi_tixing");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->title(), "挂车商业保险到期提醒");
    EXPECT_EQ(c->st_3->text(), "以下挂车辆保险将在0天内到期");
    EXPECT_EQ(column(c, "登记编号"), (std::set<std::string>{"T2"}));
    EXPECT_EQ(click(c->cb_保存, {}), std::vector<std::string>{});
    EXPECT_EQ(g_seen.print.str_title_2, "以下是你查询的车辆保险到期数据");
    vt::Close(c);

    // A row without a number stops the hand-over of several rows.
    exec("update b_tx set shu = 5 where id = 111");
    c = list("w_vazarad_guache_daoqi_tixing");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->dw_1->rowCount(), 2);
    g_seen.opened.clear();
    EXPECT_EQ(click(c->cb_1),
              (std::vector<std::string>{"资料列表中有电话号码为空，请填写电话号码后再发送短信!"}));
    EXPECT_TRUE(g_seen.opened.empty());
    vt::Close(c);
}

TEST_F(YearlyReminders, TheMainMenuOpensEveryWindowOfTheYearlyDues) {
    expectMainMenuOpens({"w_dueroll_year_add", "w_dueroll_chaxun_year", "w_dueroll_auto_year_setting",
                         "w_car_qianfei_year_tixing", "w_vazarad_guache_daoqi_tixing",
                         "w_qiangbaoxian_guache_daoqi_tixing", "w_dueroll_add_year_shoufei",
                         "w_dueroll_add_year_zuofei", "w_dueroll_year_print"});
}

}  // namespace
