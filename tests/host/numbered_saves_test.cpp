// Every numbered save driven as the clerk drives it, on both back-ends, against duplicate keys: a second
// workstation's row under the save's own number is passed over (the document is stored once, under the
// next number, with one message), and a duplicate of another key at any write of the save, or a table
// another workstation holds, fails it with one box (the form's text, the reason beneath it in Chinese),
// stores nothing and keeps what was typed; the next click then stores the document once under the number
// it would have had.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clerk_keys.h"
#include "deliverables.h"
#include "expiry_form.h"
#include "host.h"
#include "number_taken.h"
#include "of_tixing_vazarad.h"
#include "preview_stand_in.h"
#include "program_window_fixture.h"
#include "str_system.h"
#include "text/details.h"
#include "uo_comctl_datetime.h"
#include "w_car_vazarad_erbao_add.h"
#include "w_car_vazarad_info_add.h"
#include "w_cheliang_change_dengji.h"
#include "w_chezhu_change_dengji.h"
#include "w_dueroll_add_shoufei_new.h"
#include "w_qiankuan_add.h"
#include "w_vazarad_shigu_baoan_add.h"
#include "w_xs_ajgl_new.h"
#include "whole_program_fixture.h"
#include "window/registry.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

using vt::Value;

// The plate of the vehicle SetUp inserts. The SQL texts of the fixture and of the cases write the
// same plate out literally, so a change here has to be made in them too.
const char* const kPlate = "粤B12345";

// One save of the table: how the clerk gets to it, the number it takes on an empty series and the one
// after, and what one save stores under a number.
struct NumberedSave {
    // Names the case in the failure trace; no check depends on it.
    const char* name;
    const char* window;  // the window's class; null for a save no window makes
    std::function<void()> open;
    // Goes into the lock statement of the busy test as it stands, so it must be a table name that
    // both back-ends accept unquoted.
    const char* table;  // the numbered table
    // Follows from the pinned clock and the user ids of SetUp where the number carries them:
    // "AJ-261218-07-0001" is the day 2026-12-18, str_sys.userid "07" and the first of the series.
    const char* first;  // the number of the first document
    // For a counted series this is one more; for the dues, whose number is a time and a user id,
    // it is one second later: 2026-12-18 09:30:15 and 07 give 2026121809301507, and the next is
    // 2026121809301607.
    const char* next;
    // The clerk's input up to the save.
    std::function<void(vt::Window*)> type;
    // The save as the clerk starts it; for a save without a window, whether the caller saw it stored.
    std::function<bool(vt::Window*)> save;
    // The answers of the boxes a stored save shows, the first being its success message `saved`.
    std::vector<int> answers;
    // Compared whole with the first box. It may be null only where `answers` is empty, and must be
    // null there, because the check reads the first box without asking whether there is one.
    const char* saved;
    // The one box a failed save shows: the form's own text, the database's reason beneath it; null for a
    // save without a window, which shows none.
    const char* failed;
    // Whether what the clerk typed is still there.
    std::function<bool(vt::Window*)> kept;
    // The other desk's row under `number`.
    std::function<bool(vt::Transaction&, const std::string& number)> otherDesk;
    // Counts of what one save stores under `number`: a query, and its count after the save.
    std::function<std::vector<std::pair<std::string, long>>(const std::string& number)> stored;
    // What the save and the other desk stored, taken away before the next case.
    std::vector<std::string> clean;
};

// Holds the rows, the clock and the user ids from which the expected numbers follow, and the steps
// the two tests share. A test opens a case with withWindow, types and saves in it, compares the
// boxes with shownSince, counts rows with expectStored and ends with cleanUp, so that the next
// round starts again from an empty series and the same vehicle.
class NumberedSaves : public WholeProgramTest {
  protected:
    // Builds one state for all cases: a vehicle with a debt of 100, a contract ending 2026-12-31,
    // monthly fees of 300 and invoice 501. The cases count on these figures, as when a borrowing
    // of 500 must bring the debt to 600.
    void SetUp() override {
        WholeProgramTest::SetUp();
        // A skip or a fatal failure in the base SetUp ends that function but not this one; without
        // the return the inserts below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        vt::test::standInForPreview([](vt::DataWindow&) {});
        // The day and the second go into several expected numbers (261218 in the loan code,
        // 20261218093015 in the dues), so the clocks must stand still before any window opens.
        pinClocks(vt::DateTime(*vt::Date::make(2026, 12, 18), *vt::Time::make(9, 30, 15)));
        // The order matters: the fee and invoice rows select the id of the vehicle inserted first.
        // Were the vehicle missing, those inserts would add no row and still succeed, and the
        // fault would show much later.
        for (const char* sql : {
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 联系电话, 车辆状态, 欠费总数, "
                 "挂靠到期时间, 保险单号, 保险公司, 保险到期时间) values ('7', '粤B12345', '张三', "
                 "'13800000001', '正常', 100, '2026-12-31', 'PD-1', '国瑞保险', '2099-01-01')",
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values ('8', "
                 "'粤B12388', '李四', '正常')",
                 "delete from tab_投保险种",
                 "insert into tab_投保险种 (投保险种编号, 投保险种名称) values ('01', '交强险')",
                 "delete from cheliang_feiyongleixing",
                 "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) values (1, "
                 "'管理费', 1, 1)",
                 "insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich, "
                 "bz_zuofei, YUEFEN1, YUEFEN2, YUEFEN3, YUEFEN4, YUEFEN5, YUEFEN6, YUEFEN7, YUEFEN8, "
                 "YUEFEN9, YUEFEN10, YUEFEN11, YUEFEN12) select id, 车牌号码, '1', 2026, 0, 300, 300, 300, "
                 "300, 300, 300, 300, 300, 300, 300, 300, 300 from table_车辆登记表 where 车牌号码 = "
                 "'粤B12345'",
                 "insert into fapiaomingxi (fapiaohao, danganhao, bz_zuofei) select 501, id, 0 from "
                 "table_车辆登记表 where 车牌号码 = '粤B12345'",
             })
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        // count() begins with a rollback, so rows left uncommitted here would be gone at the first
        // check.
        ASSERT_EQ(db().commit(), 0);
        // The id is read back and not assumed: the inserts give only 登记编号, and the queries of the
        // cases look for this id in danganhao.
        ASSERT_EQ(
            db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤B12345'", {}, {&vehicle_}),
            0);
        // Of these, gs_userid shows in an expected number: its "01" is the middle part of
        // GK-261218-01-0001.
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, const char*>>{{"gs_tishi", "提示"},
                                                              {"gs_操作员姓名", "王会计"},
                                                              {"is_报表标题", "运输公司"},
                                                              {"gs_yhmc", "操作员甲"},
                                                              {"ls_czymc", "王五"},
                                                              {"gs_userid", "01"}})
            vt::globals().set(name, Value(value));
        // Emptied first so that no field set by an earlier test remains. The user id "07" differs
        // from gs_userid "01", so a number shows which of the two it was built from.
        str_sys = {};
        str_sys.userid = "07";
        str_sys.username = "管理员";
    }
    // str_sys is a global that outlives the fixture; it is emptied so that the next test does not
    // run as user 07.
    void TearDown() override {
        WholeProgramTest::TearDown();
        str_sys = {};
    }

    // Counts what is committed. A save that wrote its rows and did not commit them loses them to
    // the first rollback and counts 0, so a missing commit shows as a wrong count. The second
    // rollback ends the reading, leaving no transaction open for the window's next save.
    long count(const std::string& sql) {
        db().rollback();
        // Starts at -1, which no case expects, so a query that fails cannot pass for a count of 0.
        int64_t n = -1;
        EXPECT_EQ(db().selectInto(sql, {}, {&n}), 0) << sql << ": " << db().SQLErrText;
        db().rollback();
        return static_cast<long>(n);
    }
    // Runs `act` on the save's window while it is open (on nothing for a save without a window), then
    // closes the window if it is still open.
    void withWindow(const NumberedSave& s, const std::function<void(vt::Window*)>& act) {
        // The callbacks of such a case get a null window and must not use it.
        if (!s.window) {
            act(nullptr);
            return;
        }
        // The checks run inside the callback below; if the window did not open they would be left
        // out without a word, so the flag is tested at the end.
        bool ran = false;
        // Set up before the window is opened, so that it also serves a window whose opening does
        // not return until it is closed: the callback then does the work and the closing from
        // inside s.open().
        vt::test::whenOpen<vt::Window>(s.window, [&](vt::Window& w) {
            ran = true;
            // `act` may close the window itself, after which `w` must not be touched; the
            // reference is asked first.
            vt::Ref<vt::Window> alive(&w);
            vt::test::activate(w);
            act(&w);
            if (alive && alive->isOpen()) vt::Close(alive.get());
        });
        s.open();
        vt::test::drain();
        EXPECT_TRUE(ran) << s.window << " did not open";
    }
    // The texts of the boxes shown since `from`.
    std::vector<std::string> shownSince(size_t from) const {
        // The list of boxes grows over the whole test, so a caller notes its size before a step
        // and passes it here. With 4 boxes noted and 6 shown now, the texts at 4 and 5 come back.
        std::vector<std::string> texts;
        for (size_t i = from; i < dialogs_->shown().size(); ++i) texts.push_back(dialogs_->shown()[i].text);
        return texts;
    }
    // With `once` false each query must count 0, those that name no number included. A query added
    // to a case must therefore count 0 before the save as well as its own count after it.
    void expectStored(const NumberedSave& s, const std::string& number, bool once) {
        for (const auto& [sql, n] : s.stored(number)) EXPECT_EQ(count(sql), once ? n : 0) << sql;
    }
    // Brings the tables back to the state the next round expects; with the numbered table empty
    // again, the next save takes `first` once more.
    void cleanUp(const NumberedSave& s) {
        // Drops whatever a save left open, so that it is not committed along with the cleaning.
        db().rollback();
        for (const std::string& sql : s.clean)
            ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }

    // The id of the vehicle with kPlate, set in SetUp and handed to saves().
    int64_t vehicle_ = 0;
};

// The window must really be a W: the result of the cast is dereferenced without a test, so a case
// has to name the class that its `window` string opens.
template <class W>
W& as(vt::Window* w) {
    return *dynamic_cast<W*>(w);
}

// Clicks into the cell, types `text` over what it holds and leaves it with Tab.
// Keys the day `day` ("2026-12-18") into the date picker `picker` as digits, reached by Tab.
void typeDate(uo_comctl_datetime* picker, const std::string& day) {
    vt::test::typeIntoPicker(picker, vt::test::digitsOf(day));
    // Read back at once, so that a date keyed wrongly is reported at its picker and not later as a
    // row that was not found.
    EXPECT_EQ(vt::String(picker->of_getdate(), "yyyy-mm-dd"), day) << picker->name();
}

// Ctrl+A selects the old content, so the first typed letter replaces it. Rows count from 1.
void typeCell(vt::DataWindow* dw, const char* column, const std::string& text, long row = 1) {
    // If the cell cannot be clicked nothing is typed, or the keys would go to whichever control
    // has the focus.
    if (!vt::test::clickCell(dw, row, column)) return;
    vt::test::press(Qt::Key_A, Qt::ControlModifier);
    vt::test::typeText(text);
    vt::test::pressTab();
}

// Clicks into the drop-down cell and picks `text` from its own list.
void pickCell(vt::DataWindow* dw, const char* column, const std::string& text, long row = 1) {
    vt::test::focusCell(dw, row, column);
    if (!vt::test::pick(text)) return;
}

// True says that the button was clicked, not that anything was stored; for a save with a window
// the boxes and the row counts decide that.
bool click(vt::CommandButton* b) {
    vt::test::clickButton(b);
    return true;
}

// The cases in the order they run; the values of each follow the order of the fields of
// NumberedSave. They share one vehicle, so a case that changes it must put it back in its `clean`
// statements. The id is captured by value as text, since the functions are called after this one
// has returned.
std::vector<NumberedSave> saves(int64_t vehicle) {
    const std::string v = std::to_string(vehicle);
    return {
        {"policy",
         "w_car_vazarad_info_add",
         [] { vt::Open("w_car_vazarad_info_add"); },
         "baoxianmingxi",
         "1",
         "2",
         [](vt::Window* w) {
             // After these steps dw_3 must hold the one row that `kept` looks for, so the click on
             // cb_10 belongs to the typing and comes before the save.
             auto& f = as<w_car_vazarad_info_add>(w);
             vt::test::typeOverAndEnter(f.sle_chehao, kPlate);
             vt::test::typeOver(f.sle_baoxiandanhao, "P-9");
             typeDate(f.uo_1, "2026-12-18");
             typeDate(f.uo_2, "2027-12-17");
             typeDate(f.uo_3, "2026-12-18");
             vt::test::clickButton(f.cbx_all);
             vt::test::clickButton(f.cb_11);
             typeCell(f.dw_luru, "baofei", "500");
             typeCell(f.dw_luru, "baoe", "5");
             vt::test::typeOver(f.sle_vazarad, "安泰财产保险");
             vt::test::clickButton(f.cb_10);
         },
         [](vt::Window* w) { return click(as<w_car_vazarad_info_add>(w).cb_save); },
         {1},
         "保险录入成功！",
         "数据提交失败！",
         [](vt::Window* w) {
             auto& f = as<w_car_vazarad_info_add>(w);
             // The button must be enabled as well, because the test clicks it again after the
             // failure.
             return f.dw_3->rowCount() == 1 && f.sle_baoxiandanhao->text() == "P-9" && f.cb_save->enabled();
         },
         [](vt::Transaction& t, const std::string& n) {
             // The other desk's policy is P-X and not P-9, so the counts of this save pass it by.
             // The number is bound as a number here; the series that are text bind `n` itself.
             return t.execute(
                        "insert into baoxianmingxi (id, baoxiandanhao, danganhao, baoxianleixing, "
                        "bz_zuofei) values (:n, 'P-X', 0, '交强险', 0)",
                        {Value(std::stol(n))}) == 0;
         },
         [](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             // The first query fixes the number, the second leaves it out and so finds a copy
             // stored under another one. With 1 taken by P-X, P-9 must count 1 under id 2 and 1 in
             // all.
             return {{"select count(*) from baoxianmingxi where id = " + n + " and baoxiandanhao = 'P-9'", 1},
                     {"select count(*) from baoxianmingxi where baoxiandanhao = 'P-9'", 1}};
         },
         {"delete from baoxianmingxi"}},

        {"maintenance",
         "w_car_vazarad_erbao_add",
         [] { vt::Open("w_car_vazarad_erbao_add"); },
         "cheliang_jidujian",
         "1",
         "2",
         [](vt::Window* w) {
             auto& f = as<w_car_vazarad_erbao_add>(w);
             vt::test::typeOverAndEnter(f.sle_chehao, kPlate);
             typeDate(f.uo_3, "2026-12-18");
             typeDate(f.uo_1, "2026-12-18");
             typeDate(f.uo_2, "2027-03-17");
             vt::test::clickButton(f.cb_10);
         },
         [](vt::Window* w) { return click(as<w_car_vazarad_erbao_add>(w).cb_save); },
         {1},
         "录入成功！",
         "数据提交失败！",
         [](vt::Window* w) {
             auto& f = as<w_car_vazarad_erbao_add>(w);
             // This form is judged by its one row in dw_3 and by the button, which must be ready
             // for the second click.
             return f.dw_3->rowCount() == 1 && f.cb_save->enabled();
         },
         [](vt::Transaction& t, const std::string& n) {
             // Its danganhao is 0, while the counts below ask for the id of the vehicle, so this
             // row is not taken for the clerk's.
             return t.execute(
                        "insert into cheliang_jidujian (id, chehao, danganhao, leixing, bz_zuofei) values "
                        "(:n, '粤C1', 0, 1, 0)",
                        {Value(std::stol(n))}) == 0;
         },
         [v](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             return {{"select count(*) from cheliang_jidujian where id = " + n + " and danganhao = " + v, 1},
                     {"select count(*) from cheliang_jidujian where danganhao = " + v, 1}};
         },
         {"delete from cheliang_jidujian"}},

        {"accident case",
         "w_vazarad_shigu_baoan_add",
         [] { vt::Open("w_vazarad_shigu_baoan_add"); },
         "baoxianchuxian",
         "1",
         "2",
         [](vt::Window* w) {
             auto& f = as<w_vazarad_shigu_baoan_add>(w);
             vt::test::typeOverAndEnter(f.sle_chehao, kPlate);
             typeCell(f.dw_luru, "jiashiyuan", "李师傅");
         },
         [](vt::Window* w) { return click(as<w_vazarad_shigu_baoan_add>(w).cb_save); },
         {1},
         "保存成功，是否继续录入?",
         "数据提交失败！",
         [](vt::Window* w) {
             // Read from the data window and not from the screen: the name must still be in the
             // row that the next click saves.
             return as<w_vazarad_shigu_baoan_add>(w).dw_luru->getItem(1, "jiashiyuan").toString() == "李师傅";
         },
         [](vt::Transaction& t, const std::string& n) {
             return t.execute("insert into baoxianchuxian (id, bz_baoan, bz_zuofei) values (:n, 1, 0)",
                              {Value(std::stol(n))}) == 0;
         },
         [v](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             // The first query asks for the driver's name typed above, the second for the vehicle
             // alone, so that a second case for it under any number makes the count 2.
             return {
                 {"select count(*) from baoxianchuxian where id = " + n + " and jiashiyuan = '李师傅'", 1},
                 {"select count(*) from baoxianchuxian where danganhao = " + v, 1}};
         },
         {"delete from baoxianchuxian"}},

        {"borrowing",
         "w_qiankuan_add",
         [] { vt::Open("w_qiankuan_add"); },
         "qiankuanmingxi",
         "1",
         "2",
         [](vt::Window* w) {
             auto& f = as<w_qiankuan_add>(w);
             vt::test::typeOverAndEnter(f.sle_chehao, kPlate);
             typeDate(f.uo_1, "2026-12-18");
             typeCell(f.dw_luru, "qiankuan", "500");
             typeCell(f.dw_luru, "beizhu", "借修车款");
         },
         [](vt::Window* w) { return click(as<w_qiankuan_add>(w).cb_10); },
         {1},
         "借款成功",
         "数据提交失败！",
         [](vt::Window* w) {
             auto& f = as<w_qiankuan_add>(w);
             // The amount is compared as a decimal, so it does not matter with how many places the
             // cell shows 500.
             return f.dw_luru->getItem(1, "qiankuan").toDecimal() == vt::Decimal(500) &&
                    f.dw_luru->getItem(1, "beizhu").toString() == "借修车款";
         },
         [](vt::Transaction& t, const std::string& n) {
             // The series runs in id2. The row's own id is set far off at 900, so that the clash
             // with the clerk's save is over id2 and not over id.
             return t.execute(
                        "insert into qiankuanmingxi (id, id2, danganhao, qiankuan, qiankuanleixing, "
                        "bz_zuofei) values (900, :n, 0, 5, 2, 0)",
                        {Value(std::stol(n))}) == 0;
         },
         [v](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             // The third query checks the debt on the vehicle: 100 from SetUp and the 500 typed
             // make 600. After a failed save it must count 0, which shows that the debt was not
             // raised without its borrowing row.
             return {{"select count(*) from qiankuanmingxi where id2 = " + n + " and danganhao = " + v, 1},
                     {"select count(*) from qiankuanmingxi where danganhao = " + v, 1},
                     {"select count(*) from table_车辆登记表 where 欠费总数 = 600 and id = " + v, 1}};
         },
         {"delete from qiankuanmingxi", "update table_车辆登记表 set 欠费总数 = 100"}},

        {"dues",
         "w_dueroll_add_shoufei_new",
         [] { vt::Open("w_dueroll_add_shoufei_new"); },
         "T_cheliang_guanlifei_jilubiao",
         "2026121809301507",
         "2026121809301607",
         [](vt::Window* w) {
             auto& f = as<w_dueroll_add_shoufei_new>(w);
             vt::test::typeOverAndEnter(f.sle_chehao, kPlate);
             // The 100 is less than the month's fee of 300 from SetUp; the same figure is looked
             // for afterwards in jiankuanjine and in yuefen1yishou.
             typeCell(f.dw_2, "mouth1", "100");
             pickCell(f.dw_2, "whichyear", "2026");
         },
         [](vt::Window* w) { return click(as<w_dueroll_add_shoufei_new>(w).cb_2); },
         {1, 2},
         "缴费成功!",
         "缴费失败!",
         [](vt::Window* w) {
             auto& f = as<w_dueroll_add_shoufei_new>(w);
             return f.dw_2->getItem(1, "mouth1").toDecimal() == vt::Decimal(100);
         },
         [](vt::Transaction& t, const std::string& n) {
             return t.execute(
                        "insert into T_cheliang_guanlifei_jilubiao (chepaiNO, jiaokuanyear, jiaokuanyue, "
                        "jiankuanjine, autoid, bz_ZUOFEI) values ('粤C1', 2026, 1, 5, :n, 0)",
                        {Value(n)}) == 0;
         },
         [](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             // The payment is stored in two places, and the third query checks the other one:
             // yuefen1yishou must be 100 in one fee row. The `clean` statements set it back to 0,
             // or the next round would find it already paid.
             return {{"select count(*) from T_cheliang_guanlifei_jilubiao where autoid = '" + n +
                          "' and chepaiNO = '粤B12345' and jiankuanjine = 100",
                      1},
                     {"select count(*) from T_cheliang_guanlifei_jilubiao where chepaiNO = '粤B12345'", 1},
                     {"select count(*) from CHELIANG_feiyongleixing_guding where yuefen1yishou = 100", 1}};
         },
         {"delete from T_cheliang_guanlifei_jilubiao",
          "update CHELIANG_feiyongleixing_guding set yuefen1yishou = 0"}},

        {"loan code",
         "w_xs_ajgl_new",
         [] { vt::Open("w_xs_ajgl_new"); },
         "tb_xs_ajblb",
         "AJ-261218-07-0001",
         "AJ-261218-07-0002",
         [](vt::Window* w) {
             auto& f = as<w_xs_ajgl_new>(w);
             typeCell(f.dw_2, "手机", "13900000000");
             typeCell(f.dw_2, "购车人", "王五");
             typeCell(f.dw_2, "fdn_dkje", "100000");
             typeCell(f.dw_2, "fdn_dknx", "1");
             typeCell(f.dw_2, "fds_ajbh", "HT-01");
         },
         [](vt::Window* w) {
             // The button here is a pb_12 and not a vt::CommandButton member passed to click(), so
             // the answer true is given by hand.
             vt::test::clickButton(as<w_xs_ajgl_new>(w).pb_12);
             return true;
         },
         {1},
         "保存成功,请点还款管理生成每月还款记录",
         "保存失败！",
         [](vt::Window* w) {
             auto& f = as<w_xs_ajgl_new>(w);
             return f.dw_2->getItem(1, "购车人").toString() == "王五" && f.pb_12->enabled();
         },
         [](vt::Transaction& t, const std::string& n) {
             // The code alone is enough for the clash; 购车人 stays out of the row, so the counts for
             // 王五 do not see it.
             return t.execute("insert into tb_xs_ajblb (fds_ajbm) values (:n)", {Value(n)}) == 0;
         },
         [](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             return {{"select count(*) from tb_xs_ajblb where fds_ajbm = '" + n + "' and 购车人 = '王五'", 1},
                     {"select count(*) from tb_xs_ajblb where 购车人 = '王五'", 1}};
         },
         {"delete from tb_xs_ajblb"}},

        {"expiry form",
         "w_car_guakao_daoqi_chuli",
         [] {
             // This window gets its plate with the call that opens it, so its typing starts at the
             // new date and enters no plate.
             vt::OpenWithParm("w_car_guakao_daoqi_chuli", str_nv_cardaoqi_chuli{kPlate, "new"});
         },
         "table_挂靠到期历史表",
         "GK-261218-01-0001",
         "GK-261218-01-0002",
         [](vt::Window* w) {
             auto& f = as<expiry_form>(w);
             // Keyed as bare digits, one year after the 2026-12-31 that SetUp gave the vehicle.
             typeCell(f.dw_1, "新挂靠到期时间", "20271231");
             typeCell(f.dw_1, "备注", "续签一年");
         },
         [](vt::Window* w) {
             vt::test::clickButton(as<expiry_form>(w).cb_3);
             return true;
         },
         {1},
         "数据保存成功！",
         "数据保存失败！",
         [](vt::Window* w) { return as<expiry_form>(w).dw_1->getItem(1, "备注").toString() == "续签一年"; },
         [](vt::Transaction& t, const std::string& n) {
             return t.execute("insert into table_挂靠到期历史表 (编号, 车牌号) values (:n, '粤C1')",
                              {Value(n)}) == 0;
         },
         [](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             // The third query looks at the vehicle itself. It asks for 2027-12-31 or later, so a
             // time of day stored with the date does no harm, while the old 2026-12-31 counts 0,
             // as it must after a failed save.
             return {
                 {"select count(*) from table_挂靠到期历史表 where 编号 = '" + n + "' and 备注 = '续签一年'",
                  1},
                 {"select count(*) from table_挂靠到期历史表 where 车牌号 = '粤B12345'", 1},
                 {"select count(*) from table_车辆登记表 where 车牌号码 = '粤B12345' and 挂靠到期时间 >= "
                  "'2027-12-31'",
                  1}};
         },
         {"delete from table_挂靠到期历史表",
          "update table_车辆登记表 set 挂靠到期时间 = '2026-12-31' where 车牌号码 = '粤B12345'"}},

        {"reminders",
         nullptr,
         [] {},
         "wenxintixing",
         "1",
         "2",
         [](vt::Window*) {
             // A policy of the vehicle that runs out on 2026-12-20, soon after the pinned day,
             // gives the reminders something to report.
             vt::sqlca().execute(
                 "insert into baoxianmingxi (id, baoxiandanhao, danganhao, baoxianleixing, "
                 "shixiaoriqi, bz_zuofei) select 70, 'P-70', id, '1', '2026-12-20', 0 from "
                 "table_车辆登记表 where 车牌号码 = '粤B12345'");
             // Committed apart from the save, so that the rollback of a failed save does not take
             // the policy away too.
             vt::sqlca().commit();
         },
         [](vt::Window*) {
             // The receipt's reminders are written with the receipt's unit of work, committed by the caller.
             of_tixing_vazarad(501, vt::ToDate("2026-12-10"));
             // With no box to show, the result of the commit is what tells the test whether the
             // reminders were stored; the rollback after a failure clears the unit of work for the
             // next try.
             if (vt::sqlca().commit() == 0) return true;
             vt::sqlca().rollback();
             return false;
         },
         {},
         nullptr,
         nullptr,
         nullptr,
         [](vt::Transaction& t, const std::string& n) {
             // It belongs to invoice 502, so the counts for invoice 501 leave it out.
             return t.execute(
                        "insert into wenxintixing (id, fapiaohao, danganhao, bz_zuofei) values (:n, 502, "
                        "0, 0)",
                        {Value(std::stol(n))}) == 0;
         },
         [](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             return {{"select count(*) from wenxintixing where id = " + n + " and fapiaohao = 501", 1},
                     {"select count(*) from wenxintixing where fapiaohao = 501", 1}};
         },
         {"delete from wenxintixing", "delete from baoxianmingxi"}},
        {"owner transfer",
         "w_chezhu_change_dengji",
         [] { vt::Open("w_chezhu_change_dengji"); },
         "table_车主异动记录表",
         "00001",
         "00002",
         [](vt::Window* w) {
             // The new owner, 赵六, is the value that every count of this case asks for; SetUp has
             // no vehicle of that name.
             auto& f = as<w_chezhu_change_dengji>(w);
             typeCell(f.dw_1, "车牌号", kPlate);
             typeCell(f.dw_1, "原车主", "张三");
             typeCell(f.dw_1, "新车主", "赵六");
             typeCell(f.dw_1, "固定电话", "0731-9");
             // The area list is empty on the test database: the area goes in past its list.
             vt::test::setValueDirectly(f.dw_1, 1, "所在区域", Value("新区"));
             typeCell(f.dw_1, "新车主住址", "新地址");
             typeCell(f.dw_1, "手机号码", "13900000009");
             typeCell(f.dw_1, "身份证号", "ID009");
         },
         [](vt::Window* w) { return click(as<w_chezhu_change_dengji>(w).cb_3); },
         {1},
         "数据保存成功！",
         "数据保存失败！",
         [](vt::Window* w) {
             return as<w_chezhu_change_dengji>(w).dw_1->getItem(1, "新车主").toString() == "赵六";
         },
         [](vt::Transaction& t, const std::string& n) {
             return t.execute("insert into table_车主异动记录表 (车主异动编号, 车牌号) values (:n, '粤C1')",
                              {Value(n)}) == 0;
         },
         [](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             // The third query checks that the vehicle has the new owner as well as the record of
             // the change. The `clean` statements give it back to 张三.
             return {{"select count(*) from table_车主异动记录表 where 车主异动编号 = '" + n +
                          "' and 新车主 = '赵六'",
                      1},
                     {"select count(*) from table_车主异动记录表 where 新车主 = '赵六'", 1},
                     {"select count(*) from table_车辆登记表 where 车主姓名 = '赵六'", 1}};
         },
         {"delete from table_车主异动记录表",
          "update table_车辆登记表 set 车主姓名 = '张三' where 车牌号码 = '粤B12345'"}},
        {"plate change",
         "w_cheliang_change_dengji",
         [] { vt::Open("w_cheliang_change_dengji"); },
         "table_车牌变更记录表",
         "00001",
         "00002",
         [](vt::Window* w) {
             auto& f = as<w_cheliang_change_dengji>(w);
             typeCell(f.dw_1, "原车牌号", kPlate);
             // A plate that no row of SetUp has, so that finding it on a vehicle proves the
             // change.
             typeCell(f.dw_1, "新车牌号", "粤B88888");
             typeCell(f.dw_1, "变更原因", "换号");
         },
         [](vt::Window* w) { return click(as<w_cheliang_change_dengji>(w).cb_3); },
         {1},
         "数据保存成功！",
         "数据保存失败！",
         [](vt::Window* w) {
             return as<w_cheliang_change_dengji>(w).dw_1->getItem(1, "新车牌号").toString() == "粤B88888";
         },
         [](vt::Transaction& t, const std::string& n) {
             return t.execute(
                        "insert into table_车牌变更记录表 (牌照变更编号, 原车牌号, 新车牌号) values (:n, "
                        "'粤C1', '粤C2')",
                        {Value(n)}) == 0;
         },
         [](const std::string& n) -> std::vector<std::pair<std::string, long>> {
             // The save replaces the plate the other cases look the vehicle up by, so the third
             // query asks for the new one and the `clean` statements put the old one back.
             return {{"select count(*) from table_车牌变更记录表 where 牌照变更编号 = '" + n +
                          "' and 新车牌号 = '粤B88888'",
                      1},
                     {"select count(*) from table_车牌变更记录表 where 新车牌号 = '粤B88888'", 1},
                     {"select count(*) from table_车辆登记表 where 车牌号码 = '粤B88888'", 1}};
         },
         {"delete from table_车牌变更记录表",
          "update table_车辆登记表 set 车牌号码 = '粤B12345' where 车牌号码 = '粤B88888'"}},
    };
}

// Each case goes through three parts that build on each other: a plain save that also counts its
// writes, a save whose number another desk has taken, and one failed save for each write counted
// in the first part. Every round opens the window afresh and cleans up after itself.
TEST_F(NumberedSaves, AnOwnNumberTakenIsPassedOverAndAnyOtherDuplicateFailsTheSaveWhole) {
    for (const NumberedSave& s : saves(vehicle_)) {
        SCOPED_TRACE(s.name);
        // Clicks save with the answers its boxes ask queued; the texts of the boxes it showed.
        const auto save = [&](vt::Window* w, const std::vector<int>& answers, bool& seen) {
            // Noted before the click, and the answers queued before it too, because the boxes come
            // up while the save is running.
            const size_t before = dialogs_->shown().size();
            for (int a : answers) dialogs_->answerMessageBox(a);
            seen = s.save(w);
            vt::test::drain();
            return shownSince(before);
        };
        const auto expectSaved = [&](const std::vector<std::string>& boxes, bool seen) {
            EXPECT_TRUE(seen);
            // The number of boxes must match exactly, so a second message about a number passed
            // over would fail here. The assertion leaves this lambda and not the test.
            ASSERT_EQ(boxes.size(), s.answers.size()) << testing::PrintToString(boxes);
            if (s.saved) {
                EXPECT_EQ(boxes.front(), s.saved);
            }
        };

        // A plain save, its writes counted.
        int writes = 0;
        withWindow(s, [&](vt::Window* w) {
            s.type(w);
            // Set after the typing, so that only the writes of the save are counted. Returning 0
            // lets a write go through.
            db().setWriteFault([&](std::string_view) {
                ++writes;
                return 0L;
            });
            bool seen = false;
            const std::vector<std::string> boxes = save(w, s.answers, seen);
            // Taken off before the window closes and the tables are cleaned, whose statements
            // would otherwise be counted as writes of the save.
            db().setWriteFault(nullptr);
            expectSaved(boxes, seen);
        });
        expectStored(s, s.first, true);
        cleanUp(s);
        // With no write counted, the loop over the writes below would run no round and pass
        // without testing anything.
        ASSERT_GT(writes, 0);

        // Another desk's row under the save's own number.
        {
            SCOPED_TRACE("own number taken");
            vt::Transaction other;
            ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
            withWindow(s, [&](vt::Window* w) {
                s.type(w);
                // Made after the typing and just before the click, and gone when this callback
                // ends, so it covers this one save. The row it is given to store has the number
                // the save would take first.
                vt::test::NumberTakenMeanwhile taken(
                    db(), other, onPostgres(), s.table,
                    [&](vt::Transaction& t) { return s.otherDesk(t, s.first); });
                bool seen = false;
                const std::vector<std::string> boxes = save(w, s.answers, seen);
                EXPECT_TRUE(taken.met());
                EXPECT_EQ(taken.error(), "");
                expectSaved(boxes, seen);
            });
            // The queries without a number must count 1 too, so the document cannot also stand
            // under `first` or a later number.
            expectStored(s, s.next, true);
            cleanUp(s);
        }

        // A duplicate of another key at each write of the save in turn.
        for (int at = 0; at < writes; ++at) {
            SCOPED_TRACE("another key at write " + std::to_string(at + 1));
            withWindow(s, [&](vt::Window* w) {
                s.type(w);
                int write = 0;
                // The count moves on with every write, so the fault strikes once. A save that
                // tried again or went on after it would succeed in part, and the checks below
                // would find its rows or miss its box.
                db().setWriteFault([&](std::string_view) { return write++ == at ? 2627L : 0L; });
                // Starts as true, so that the false expected from the reminders can only come from
                // the save itself.
                bool seen = true;
                // With round brackets this is one answer of 1 for the failure box, or no answer at
                // all for a save that shows none.
                const std::vector<std::string> boxes = save(w, std::vector<int>(s.failed ? 1 : 0, 1), seen);
                // The function refers to the local `write`, so it must be off before this block
                // ends, and the next click has to run without it.
                db().setWriteFault(nullptr);
                // Shows that the save got as far as the write that was to fail; otherwise the
                // round would have tested nothing.
                EXPECT_GT(write, at);
                if (s.window) {
                    // One box for one failure: the form's text, the reason beneath it in Chinese, the
                    // database's own text below that.
                    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
                    // Found at position 0, so the box must begin with the form's text, a line
                    // break and the reason: for the policy, 数据提交失败！ and then 数据重复! on the next
                    // line.
                    EXPECT_EQ(boxes[0].rfind(std::string(s.failed) + "\n数据重复!", 0), 0u) << boxes[0];
                    EXPECT_NE(boxes[0].find("injected failure"), std::string::npos) << boxes[0];
                    EXPECT_TRUE(s.kept(w)) << "what was typed is kept";
                } else {
                    EXPECT_FALSE(seen);
                    // Read after the rollback of the failed save: the code of the failure must
                    // still be there for the caller.
                    EXPECT_EQ(db().SQLDBCode, 2627);
                }
                // Counted while the window is still open, before the second click can store
                // anything.
                expectStored(s, s.first, false);
                if (!s.window) s.type(w);
                // The next click stores the document once, under the number it would have had.
                const std::vector<std::string> later = save(w, s.answers, seen);
                expectSaved(later, seen);
            });
            // Still `first` and not `next`: a failed save must not use up a number.
            expectStored(s, s.first, true);
            cleanUp(s);
        }
    }
}

// Another workstation holds the numbered table while the clerk saves: the save waits as long as the lock
// wait limit (shortened here from ten seconds), then fails with one box naming the busy database under
// the form's text, stores nothing and keeps what was typed; once the other desk is done the next click
// stores the document once, under the number it would have had.
TEST_F(NumberedSaves, ATableHeldByAnotherWorkstationEndsTheWaitWithTheBusyMessage) {
    // Shortens the wait for the whole program, not just this connection, which is why it is set
    // back at the end.
    vt::setLockWaitLimit(std::chrono::milliseconds(300));
    // The connection is opened anew after the change, so that it is made under the new limit.
    ASSERT_EQ(db().disconnect(), 0);
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    for (const NumberedSave& s : saves(vehicle_)) {
        if (!s.window) continue;  // the reminders are written inside a receipt's save
        SCOPED_TRACE(s.name);
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        // The server: inserts wait for the table; the embedded database: one writer at a time.
        const std::string hold = onPostgres()
                                     ? "lock table " + std::string(s.table) + " in share row exclusive mode"
                                     : "delete from " + std::string(s.table) + " where 1 = 0";
        // Not committed, so the table stays held until the rollback further down.
        ASSERT_GE(other.execute(hold), 0) << other.SQLErrText;
        withWindow(s, [&](vt::Window* w) {
            s.type(w);
            const size_t before = dialogs_->shown().size();
            // One answer for the one failure box. The answers for the good save are queued later,
            // or the failure would use them up.
            dialogs_->answerMessageBox(1);
            s.save(w);
            vt::test::drain();
            const std::vector<std::string> boxes = shownSince(before);
            ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
            EXPECT_EQ(boxes[0].rfind(std::string(s.failed) + "\n数据库正忙!", 0), 0u) << boxes[0];
            // The clerk reads Chinese: the engine's own line and the database file wait in the details.
            const auto [message, details] = vt::splitDetails(boxes[0]);
            // Wording from both back-ends is listed, and each line is looked for whichever one is
            // running.
            for (const char* engine : {"database is locked", "canceling statement", "lock timeout"})
                EXPECT_EQ(message.find(engine), std::string::npos) << message;
            EXPECT_EQ(message.find(db().Database), std::string::npos) << message;
            EXPECT_FALSE(details.empty()) << boxes[0];
            // The embedded database is asked to name its file in the details; on the server no
            // such check is made.
            if (!onPostgres()) {
                EXPECT_NE(details.find(db().Database), std::string::npos) << details;
            }
            EXPECT_TRUE(s.kept(w)) << "what was typed is kept";
            // The other desk still holds the table here; its hold stops writers, not this reading.
            expectStored(s, s.first, false);
            // Gives the table free. It must come before the second click, which would otherwise
            // wait out the limit and fail again.
            other.rollback();
            const size_t again = dialogs_->shown().size();
            for (int a : s.answers) dialogs_->answerMessageBox(a);
            EXPECT_TRUE(s.save(w));
            vt::test::drain();
            const std::vector<std::string> later = shownSince(again);
            ASSERT_EQ(later.size(), s.answers.size()) << testing::PrintToString(later);
            if (s.saved) {
                EXPECT_EQ(later.front(), s.saved);
            }
        });
        // The other desk leaves before the rows are counted and cleaned, so nothing of it can
        // stand in the way of the deletes.
        other.disconnect();
        expectStored(s, s.first, true);
        cleanUp(s);
    }
    // Back to the ten seconds, so that later tests in the same process do not run with the short
    // wait.
    vt::setLockWaitLimit(std::chrono::seconds(10));
}

}  // namespace
