// Every action on a row that a window read earlier, on both back-ends: a second workstation changes the
// row between the read and the click in the way that matters for the action (voided, restored, settled,
// received, deleted, its plate moved to another vehicle), and the action writes nothing and tells the clerk
// that the row changed meanwhile. docs/windows.md lists the actions; a new one is added there and here.
// The same actions with the table they write held by a second workstation fail with one box each: the
// window's own text, the database's reason beneath it in Chinese.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "clerk_keys.h"
#include "dues_money.h"
#include "list_frame.h"
#include "number_void_frame.h"
#include "row_guard.h"
#include "str_system.h"
#include "text/text.h"
#include "w_car_anjie_add_zuofei.h"
#include "w_dueroll_add_shoufei_new.h"
#include "w_guakao_dengji.h"
#include "w_guakao_lost_cheliang_search.h"
#include "w_haikuanjihua_haikuan_add.h"
#include "w_member_make_card_view.h"
#include "w_vazarad_shigu_baoan_jiesuan.h"
#include "w_vazarad_shigu_baoan_lipei.h"
#include "w_vazarad_shigu_baoan_peifu.h"
#include "w_vazarad_shigu_baoan_tijiao.h"
#include "w_vazarad_shigu_baoan_yibanli.h"
#include "w_xs_ajgl.h"
#include "w_xs_ajhkgl.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

// One action on a row read earlier.
struct RowAction {
    // Goes into the SCOPED_TRACE of both tests that run these actions, so a failure names its
    // case; keep the names distinct.
    const char* name;
    const char* window;             // the window's class, opened as its menu item opens it
    // lay() runs these in order after it has put in the one vehicle, so an entry may be an update
    // of that vehicle as well as an insert. The list is empty where the vehicle alone is enough.
    // The pointers are kept as they are: each must be a literal or a string that outlives the
    // action.
    std::vector<const char*> rows;  // the rows as the window reads them
    // The clerk's read and choice of the row, up to the click.
    std::function<void(vt::Window&)> choose;
    // May hold several statements, parted by a semicolon and one blank; elsewhere() cuts the text
    // there and sends them one at a time, so that pair of characters must not stand inside a
    // quoted value.
    const char* elsewhere;  // the second workstation's change, committed before the click
    // Runs after the answers are queued. It must press the button and nothing that opens a further
    // box, since the tests count the boxes shown from just before it.
    std::function<void(vt::Window&)> click;
    // The tests queue this many answers and one more for the closing message, and expect as many
    // boxes: with 1, a delete shows its question and then the message, two boxes in all. A wrong
    // number fails the case even when the action behaves.
    int questions;  // the questions the action asks (answered Yes) before it writes
    // A count that stays 1 while the action wrote nothing over the other desk's change.
    const char* unchanged;
    // The table the action writes first, where `unchanged` counts another one.
    const char* writes = nullptr;
};

// Reaches the controls of the window under its own class or a base such as list_frame or
// number_void_frame. W must fit the window that RowAction::window names, because the result of the
// cast is dereferenced as it is.
template <class W>
W& as(vt::Window& w) {
    return *dynamic_cast<W*>(&w);
}

// Marks a cell as the clerk does: a check box ticked by a click, any other value typed into it, and taken.
void mark(vt::DataWindow* dw, const char* key, const char* column, const char* text) {
    // The row is looked up by an expression such as "id = 1" and not by a fixed number, so the
    // order in which the window lists its rows does not matter. A failed ASSERT ends this helper
    // alone; the caller's next step still runs, and the failure stays on record.
    const long row = dw->find(key, 1, dw->rowCount());
    ASSERT_GT(row, 0) << key << " is not listed";
    // A click turns a check box over instead of setting it, so the cell must start unticked, as
    // the laid rows leave it with 0. `text` is then the value the ticked box stores ("1"), not
    // something typed.
    if (vt::Lower(dw->describe(std::string(column) + ".edit.style")) == "checkbox") {
        vt::test::activateWindowOf(dw->canvas());
        ASSERT_TRUE(vt::test::clickCell(dw, row, column));
        // The tick has to be taken into the model first, because the next check reads the model
        // and not the editor.
        ASSERT_EQ(dw->acceptText(), 1);
        ASSERT_EQ(dw->model().getItemString(row, column).toString(), text) << column << " ticked";
    } else {
        ASSERT_EQ(vt::test::typeIntoCell(dw, row, column, text), 1);
    }
}

// Makes a row current without a click or a key, for the actions that work on the current row and
// need nothing marked in it.
void current(vt::DataWindow* dw, const char* key) {
    const long row = dw->find(key, 1, dw->rowCount());
    ASSERT_GT(row, 0) << key << " is not listed";
    dw->setRow(row);
}

// The void list of a void-by-number window, the row chosen by `key`.
void voidList(vt::Window& w, const char* key) {
    // rb_2 is clicked before the search because the row is looked up in dw_1 as that click leaves
    // it. The windows opened with this helper must derive from number_void_frame.
    auto& f = as<number_void_frame>(w);
    vt::test::clickButton(f.rb_2);
    current(f.dw_1, key);
}

// The list's row chosen by `key`, and a button of the window by its control name.
std::function<void(vt::Window&)> choose(const char* key) {
    // The pointer is captured, not the text, so `key` must be a literal or live as long as the
    // returned function. voidRow and press below hold theirs in the same way.
    return [key](vt::Window& w) { current(w.control<vt::DataWindow>("dw_1"), key); };
}
std::function<void(vt::Window&)> voidRow(const char* key) {
    return [key](vt::Window& w) { voidList(w, key); };
}
std::function<void(vt::Window&)> press(const char* button) {
    // The button is found by its control name when the function runs, not when the table is built,
    // since no window is open at that time.
    return [button](vt::Window& w) { vt::test::clickButton(w.control<vt::CommandButton>(button)); };
}

// The registration form filled in for a new vehicle, 湘A00002 of 李四.
void fillNewVehicle(vt::Window& w) {
    // Row 1 is the form's own blank row. The plate differs from 湘A00001, which lay() puts in for
    // each case, so the registration does not clash with the laid vehicle; a clash in a test can
    // then come only from what the other desk wrote.
    auto* card = as<w_guakao_dengji>(w).dw_1;
    ASSERT_EQ(vt::test::typeIntoCell(card, 1, "车牌号码", "湘A00002"), 1);
    ASSERT_EQ(vt::test::typeIntoCell(card, 1, "车主姓名", "李四"), 1);
    ASSERT_EQ(vt::test::typeIntoCell(card, 1, "管理费金额", "1200"), 1);
}

// An insert left open after bz_baoan = 1. A case appends the last five values and the bracket, in
// the order bz_tijiao, peifujine, bz_peifu, bz_lingxianjin, bz_zuofei: "1, 300, 1, 0, 0)" gives
// bz_tijiao 1, peifujine 300, bz_peifu 1 and 0 in the last two. The id is 1 throughout, which is
// what the "id = 1" keys and counts rely on.
const char* const kCase =
    "insert into baoxianchuxian (id, chehao, danganhao, chezhu, baoxiandanhao, bz_baoan, bz_tijiao, "
    "peifujine, "
    "bz_peifu, bz_lingxianjin, bz_zuofei) values (1, '湘A00001', '1', '张三', 'PD-1', 1, ";

// Builds the table that both tests over read rows go through. In an entry, the laid rows must make
// the action possible at the time of the read, `elsewhere` must make it wrong, and `unchanged`
// must give 1 after the other desk's change and something else once the action has written. A
// delete is thus checked by its row still being there, and an update by the old value or the other
// desk's remark '别处'.
std::vector<RowAction> actions() {
    const std::string submitted = std::string(kCase) + "1, 0, 0, 0, 0)";
    // Owns the statements put together at run time, while the actions hold bare pointers into
    // them. It is static so that the texts outlive this call, and a deque because adding at its
    // end leaves the earlier strings where they are; a vector would move them as it grows, and the
    // pointer into a short string would be lost. A second call adds its own copies and leaves the
    // first ones valid.
    static std::deque<std::string> keep;
    auto row = [](std::string sql) { return keep.emplace_back(std::move(sql)).c_str(); };
    return {
        {"submission of a case voided meanwhile",
         "w_vazarad_shigu_baoan_tijiao",
         {row(std::string(kCase) + "0, 0, 0, 0, 0)")},
         [](vt::Window& w) { mark(as<w_vazarad_shigu_baoan_tijiao>(w).dw_1, "id = 1", "bz_tijiao", "1"); },
         "update baoxianchuxian set bz_zuofei = 1 where id = 1",
         [](vt::Window& w) { vt::test::clickButton(as<w_vazarad_shigu_baoan_tijiao>(w).cb_1); },
         0,
         "select count(*) from baoxianchuxian where id = 1 and bz_tijiao = 0 and tijiaoriqi is null"},
        {"claim voucher of a case voided meanwhile",
         "w_vazarad_shigu_baoan_lipei",
         {row(submitted)},
         [](vt::Window& w) { mark(as<w_vazarad_shigu_baoan_lipei>(w).dw_1, "id = 1", "peifujine", "300"); },
         "update baoxianchuxian set bz_zuofei = 1 where id = 1",
         [](vt::Window& w) { vt::test::clickButton(as<w_vazarad_shigu_baoan_lipei>(w).cb_1); },
         0,
         "select count(*) from baoxianchuxian where id = 1 and peifujine = 0"},
        {"compensation received on a case voided meanwhile",
         "w_vazarad_shigu_baoan_peifu",
         {row(std::string(kCase) + "1, 300, 0, 0, 0)")},
         [](vt::Window& w) { mark(as<w_vazarad_shigu_baoan_peifu>(w).dw_1, "id = 1", "bz_peifu", "1"); },
         "update baoxianchuxian set bz_zuofei = 1 where id = 1",
         [](vt::Window& w) { vt::test::clickButton(as<w_vazarad_shigu_baoan_peifu>(w).cb_1); },
         0,
         "select count(*) from baoxianchuxian where id = 1 and bz_peifu = 0"},
        {"settlement of a case voided meanwhile",
         "w_vazarad_shigu_baoan_jiesuan",
         {row(std::string(kCase) + "1, 300, 1, 0, 0)")},
         [](vt::Window& w) {
             // Typing the owner and Enter is what brings the case into dw_luru. The check of the
             // id makes sure that the laid case has been read before the other desk voids it;
             // without it the click could be tried on an empty form.
             auto& s = as<w_vazarad_shigu_baoan_jiesuan>(w);
             vt::test::typeOverAndEnter(s.sle_chezhu, "张三");
             ASSERT_EQ(s.dw_luru->getItem(1, "id").toInt64(), 1);
         },
         "update baoxianchuxian set bz_zuofei = 1 where id = 1",
         [](vt::Window& w) { vt::test::clickButton(as<w_vazarad_shigu_baoan_jiesuan>(w).cb_save); },
         0,
         "select count(*) from baoxianchuxian where id = 1 and bz_lingxianjin = 0 and caozuoyuan is null"},
        {"the case list's delete of a case settled meanwhile",
         "w_vazarad_shigu_lipei_list",
         {row(std::string(kCase) + "1, 300, 1, 0, 0)")},
         [](vt::Window& w) { current(as<list_frame>(w).dw_1, "id = 1"); },
         "update baoxianchuxian set bz_lingxianjin = 1 where id = 1",
         [](vt::Window& w) { vt::test::clickButton(as<list_frame>(w).button("cb_删除")); },
         1,
         "select count(*) from baoxianchuxian where id = 1"},
        {"the accident void list's delete of a case restored meanwhile",
         "w_vazarad_shigu_baoan_add_zuofei",
         {row(std::string(kCase) + "0, 0, 0, 0, 1)")},
         [](vt::Window& w) { voidList(w, "id = 1"); },
         "update baoxianchuxian set bz_zuofei = 0 where id = 1",
         [](vt::Window& w) { vt::test::clickButton(as<list_frame>(w).button("cb_查询")); },
         1,
         "select count(*) from baoxianchuxian where id = 1"},
        {"the policy reconciliation of a policy settled meanwhile",
         "w_vazarad_shigu_baoan_yibanli",
         {"insert into baoxianmingxi (id, baoxiandanhao, chehao, danganhao, baoxianleixing, kaishiriqi, "
          "shixiaoriqi, bz_zuofei, yibanli) values (1, 'P-1', '湘A00001', 1, '交强险', '2024-01-01', "
          "'2024-12-31', 0, 0)"},
         [](vt::Window& w) { mark(as<w_vazarad_shigu_baoan_yibanli>(w).dw_1, "id = 1", "yibanli", "1"); },
         "update baoxianmingxi set yibanli = 1, beizhu = '别处' where id = 1",
         [](vt::Window& w) { vt::test::clickButton(as<w_vazarad_shigu_baoan_yibanli>(w).cb_1); },
         0,
         "select count(*) from baoxianmingxi where id = 1 and beizhu = '别处'"},
        {"the policy void list's delete of a policy restored meanwhile",
         "w_car_vazarad_add_zuofei",
         {"insert into baoxianmingxi (id, baoxiandanhao, chehao, danganhao, baoxianleixing, kaishiriqi, "
          "shixiaoriqi, bz_zuofei) values (1, 'P-1', '湘A00001', 1, '交强险', '2024-01-01', '2024-12-31', "
          "1)"},
         [](vt::Window& w) { voidList(w, "id = 1"); },
         "update baoxianmingxi set bz_zuofei = 0 where id = 1",
         [](vt::Window& w) { vt::test::clickButton(as<list_frame>(w).button("cb_查询")); },
         1,
         "select count(*) from baoxianmingxi where id = 1"},
        {"the voucher purge of a receipt restored meanwhile",
         "w_shoukuan_zuofei",
         {"insert into fapiaomingxi (fapiaohao, danganhao, chehao, qiankuan, bz_zuofei) values (501, 1, "
          "'湘A00001', 0, 1)",
          "insert into shoukuan (id, fapiaohao, danganhao, bz_zuofei) values (1, 501, 1, 1)"},
         [](vt::Window& w) { voidList(w, "fapiaohao = 501"); },
         "update fapiaomingxi set bz_zuofei = 0 where fapiaohao = 501",
         [](vt::Window& w) { vt::test::clickButton(as<list_frame>(w).button("cb_查询")); },
         1,
         "select count(*) from shoukuan where fapiaohao = 501"},
        {"the car-loan void list's delete of a contract restored meanwhile",
         "w_car_anjie_add_zuofei",
         {"insert into tb_xs_ajblb (fds_ajbm, bz_zuofei) values ('AJ-1', 1)"},
         [](vt::Window& w) {
             // The same order as in voidList, here on this window's own class: rb_2 first, then
             // the row looked up in the list that results.
             auto& l = as<w_car_anjie_add_zuofei>(w);
             vt::test::clickButton(l.rb_2);
             current(l.dw_1, "fds_ajbm = 'AJ-1'");
         },
         "update tb_xs_ajblb set bz_zuofei = 0 where fds_ajbm = 'AJ-1'",
         [](vt::Window& w) { vt::test::clickButton(as<w_car_anjie_add_zuofei>(w).cb_查询); },
         1,
         "select count(*) from tb_xs_ajblb where fds_ajbm = 'AJ-1'"},
        {"the member list's delete of a vehicle whose plate moved meanwhile",
         "w_member_make_card_view",
         {},
         [](vt::Window& w) { current(as<w_member_make_card_view>(w).dw_1, "车牌号码 = '湘A00001'"); },
         "update table_车辆登记表 set 车牌号码 = '湘A00099' where 车牌号码 = '湘A00001'; "
         "insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态) values (2, '9', "
         "'湘A00001', "
         "'李四', '正常经营')",
         [](vt::Window& w) { vt::test::clickButton(as<w_member_make_card_view>(w).cb_删除); },
         1,
         "select count(*) from table_车辆登记表 where 车牌号码 = '湘A00001' and 车主姓名 = '李四'"},
        {"the registration list's delete of a vehicle whose plate moved meanwhile",
         "w_guakao_dengji_view",
         {},
         choose("车牌号码 = '湘A00001'"),
         "update table_车辆登记表 set 车牌号码 = '湘A00099' where 车牌号码 = '湘A00001'; "
         "insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态) values (2, '9', "
         "'湘A00001', "
         "'李四', '正常经营')",
         press("cb_删除"),
         1,
         "select count(*) from table_车辆登记表 where 车牌号码 = '湘A00001' and 车主姓名 = '李四'"},
        {"the owner loan void list's delete of a loan restored meanwhile",
         "w_huankuanjihua_zuofei",
         {"insert into cheliang_haikuanjihua (id, danganhao, chehao, zongqiankuan, bz_zuofei) values (41, 1, "
          "'湘A00001', 300, 1)"},
         voidRow("id = 41"),
         "update cheliang_haikuanjihua set bz_zuofei = 0 where id = 41",
         press("cb_查询"),
         1,
         "select count(*) from cheliang_haikuanjihua where id = 41"},
        {"the back-payment void list's delete of a document restored meanwhile",
         "w_qiankuan_zuofei",
         {"insert into qiankuanmingxi (id, id2, danganhao, chehao, qiankuan, qiankuanleixing, bz_zuofei) "
          "values "
          "(1, 1, 1, '湘A00001', -300, 2, 1)"},
         voidRow("id2 = 1"),
         "update qiankuanmingxi set bz_zuofei = 0 where id2 = 1",
         press("cb_查询"),
         1,
         "select count(*) from qiankuanmingxi where id2 = 1"},
        {"the dues plan void list's delete of a plan restored meanwhile",
         "w_dueroll_add_zuofei",
         {"insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich, "
          "bz_zuofei) "
          "values (1, '湘A00001', '1', 2026, 1)"},
         voidRow("chehao = '湘A00001'"),
         "update CHELIANG_feiyongleixing_guding set bz_zuofei = 0",
         press("cb_查询"),
         1,
         "select count(*) from CHELIANG_feiyongleixing_guding"},
        {"the dues payment void list's delete of a payment restored meanwhile",
         "w_dueroll_add_shoufei_zuofei",
         {"insert into T_cheliang_guanlifei_jilubiao (chezhu, chepaiNO, jiaokuanyear, jiaokuanyue, "
          "jiankuanjine, "
          "bz_ZUOFEI) values ('张三', '湘A00001', 2026, 1, 300, 1)"},
         voidRow("chepaiNO = '湘A00001'"),
         "update T_cheliang_guanlifei_jilubiao set bz_ZUOFEI = 0",
         press("cb_查询"),
         1,
         "select count(*) from T_cheliang_guanlifei_jilubiao"},
        {"the plate change list's delete of a record deleted meanwhile",
         "w_cheliang_change_dengji_view",
         {"insert into table_车牌变更记录表 (牌照变更编号, 原车牌号, 新车牌号, 操作员, 变更原因) values "
          "('00001', "
          "'湘A00001', '湘A00001', '员', '换号')"},
         choose("牌照变更编号 = '00001'"),
         "delete from table_车牌变更记录表",
         press("cb_删除"),
         1,
         "select count(*) from table_车辆登记表 where 车牌号码 = '湘A00001'",
         "table_车牌变更记录表"},
        {"the cancellation list's restore of a cancellation deleted meanwhile",
         "w_guakao_change_dengji_view",
         {"update table_车辆登记表 set 车辆状态 = '已注销', 状态 = '0' where 车牌号码 = '湘A00001'",
          "insert into table_挂靠注销记录表 (挂靠注销编号, 车牌号) values ('00001', '湘A00001')"},
         choose("挂靠注销编号 = '00001'"),
         "delete from table_挂靠注销记录表",
         press("cb_删除"),
         1,
         "select count(*) from table_车辆登记表 where 车辆状态 = '已注销'"},
        {"the fee line list's delete of a line deleted meanwhile",
         "w_cheliang_feiyong_dengji_new_list",
         {"insert into table_cheliangfeiyong_total (收费编号, 车牌号, 车主姓名, 收费时间) values ('SF1', "
          "'湘A00001', "
          "'张三', '2026-03-02 10:00:00')",
          "insert into table_Car_feiyong_detail (id, 收费编号, 费用名称, 收费标准, 本次应收, 本次实收, "
          "审核状态) "
          "values (3, 'SF1', '管理费', 100, 100, 100, '0')"},
         choose("table_car_feiyong_detail_id = 3"),
         "delete from table_Car_feiyong_detail",
         press("cb_删除"),
         1,
         "select count(*) from table_cheliangfeiyong_total where 收费编号 = 'SF1'",
         "table_Car_feiyong_detail"},
        {"the second maintenance void of a record voided meanwhile",
         "w_vazarad_erbao_zuofei",
         {"insert into cheliang_jidujian (id, chehao, danganhao, chezhu, niandu, yuefen, jidu, leixing, "
          "bz_zuofei, "
          "yibanli) values (1, '湘A00001', 1, '张三', 2024, 1, 1, 1, 0, 1)"},
         [](vt::Window& w) {
             // The radio button is clicked before the row count is checked, and the single row
             // expected is the one laid with bz_zuofei = 0. The other desk's change also writes a
             // remark, so the final count shows that its version of the row is the one that
             // stayed.
             vt::test::clickButton(w.control<vt::RadioButton>("rb_1"));
             auto* list = w.control<vt::DataWindow>("dw_1");
             ASSERT_EQ(list->rowCount(), 1);
             vt::test::clickRow(list, 1);
         },
         "update cheliang_jidujian set bz_zuofei = 1, beizhu = '别处'",
         press("cb_1"),
         0,
         "select count(*) from cheliang_jidujian where beizhu = '别处'"},
        {"the car-loan contract form's delete of a contract removed meanwhile",
         "w_xs_ajgl",
         {"insert into Car_SALE_OutStore (销售单号, 厂牌型号) values ('XS001', '解放')",
          "insert into tb_xs_xsjlb (fds_xsdjh, fds_clbm, fds_khbm, fdn_clsj, fdn_yfje) values ('XS001', "
          "'CL001', "
          "'KH001', 150000, 30000)",
          "insert into tb_xs_ajblb (fds_ajbm, fds_xsdjh, fdn_dkje, fdn_dknx, fdn_dkqs) values ('XS0011', "
          "'XS001', "
          "1000, 1, 12)"},
         [](vt::Window& w) { ASSERT_EQ(as<w_xs_ajgl>(w).dw_2->getItem(1, "fds_ajbm").toString(), "XS0011"); },
         "delete from tb_xs_ajblb",
         [](vt::Window& w) { vt::test::clickButton(as<w_xs_ajgl>(w).pb_10); },
         1,
         "select count(*) from tb_xs_xsjlb where fds_xsdjh = 'XS001'",
         "tb_xs_ajblb"},
        {"the repayment of an instalment whose loan was voided meanwhile",
         "w_haikuanjihua_haikuan_add",
         {"insert into cheliang_haikuanjihua (id, danganhao, chehao, qiankuanxiangmu, qishu, zongqiankuan, "
          "yihaiqiankuan, bz_zuofei) values (41, 1, '湘A00001', '借款', 1, 300, 0, 0)",
          "insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, bz_yihaikuan) "
          "values "
          "(229, 41, 1, 300, 0, 0)"},
         [](vt::Window& w) {
             // The steps feed each other: the plate and Enter list the loan, the click on the
             // loan's row fills the grid of instalments, and the tick goes on instalment 1. The
             // row counts between them stop the case at the step that went wrong.
             auto& r = as<w_haikuanjihua_haikuan_add>(w);
             vt::test::typeOverAndEnter(r.sle_chehao, "湘A00001");
             ASSERT_EQ(r.dw_list->rowCount(), 1);
             vt::test::clickRow(r.dw_list, 1);
             vt::DataWindow* grid = r.dw_haikuanjihua_mingxi_haikuan;
             ASSERT_EQ(grid->rowCount(), 1);
             // Ticks the instalment but does not save it. Its bz_yihaikuan is therefore still 0 in
             // the database when the other desk voids both the loan and the instalment, and the
             // final count looks for that 0.
             mark(grid, "qihao = 1", "bz_yihaikuan", "1");
         },
         "update cheliang_haikuanjihua set bz_zuofei = 1; update cheliang_haikuanjihua_mingxi set bz_zuofei "
         "= 1",
         [](vt::Window& w) { vt::test::clickButton(as<w_haikuanjihua_haikuan_add>(w).cb_save); },
         0,
         "select count(*) from cheliang_haikuanjihua_mingxi where id = 229 and bz_yihaikuan = 0"},
        {"a ledger list's delete of a row deleted and entered again meanwhile",
         "w_cheliang_feiyong_yingshou_new_list",
         {"insert into 应收款表 (车牌号, 摘要, 增加欠款, 记录时间) values ('湘A00001', '管理费', 100, "
          "'2026-06-01 00:00:00')"},
         choose("摘要 = '管理费'"),
         "delete from 应收款表; insert into 应收款表 (车牌号, 摘要, 增加欠款, 记录时间) values ('湘A00001', "
         "'管理费', 100, '2026-06-01 00:00:00')",
         press("cb_删除"),
         1,
         "select count(*) from 应收款表"},
        {"the purge of a cancelled vehicle restored meanwhile",
         "w_guakao_lost_cheliang_search",
         {"update table_车辆登记表 set 车辆状态 = '已注销', 状态 = '0' where 车牌号码 = '湘A00001'"},
         [](vt::Window& w) { current(as<w_guakao_lost_cheliang_search>(w).dw_1, "车牌号码 = '湘A00001'"); },
         "update table_车辆登记表 set 车辆状态 = '正常经营', 状态 = '1' where 车牌号码 = '湘A00001'",
         [](vt::Window& w) { vt::test::clickButton(as<w_guakao_lost_cheliang_search>(w).cb_1); },
         1,
         "select count(*) from table_车辆登记表 where 车牌号码 = '湘A00001'"},
    };
}

// The cases of a test share one database and one signed-in program, so lay() puts the tables back
// before each. The helpers report a failure and answer false, which lets a loop go on with the
// next case instead of ending the test.
class RowsAsTheyStand : public SignedInProgramTest {
  protected:
    void SetUp() override {
        SignedInProgramTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so it has
        // to be asked for here before the program's globals are touched.
        if (IsSkipped() || HasFatalFailure()) return;
        // Set after the base SetUp, so that nothing done there replaces these two values.
        for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
                 {"gs_tishi", "提示"}, {"gs_操作员姓名", "王会计"}})
            vt::globals().set(name, vt::Value(value));
    }
    // Any result from 0 up counts as done, so a delete from a table that is already empty passes.
    // The failure is an EXPECT because the function returns a value, which gtest's ASSERT macros
    // do not allow.
    bool run(const std::string& sql) {
        const bool ran = db().execute(sql) >= 0;
        EXPECT_TRUE(ran) << sql << ": " << db().SQLErrText;
        return ran;
    }
    long count(const std::string& sql) {
        // Drops what this connection has written without committing and starts a new view of the
        // data, so that the count shows what is committed, the other desk's change included. A
        // write that an action left uncommitted is therefore not counted.
        db().rollback();
        int64_t n = 0;
        EXPECT_GE(db().selectInto(sql, {}, {&n}), 0) << sql << ": " << db().SQLErrText;
        // Ends the transaction the select may have opened, so that no lock or old view of the
        // tables is carried into the next case.
        db().rollback();
        return static_cast<long>(n);
    }
    // The tables every case starts from: one vehicle, 湘A00001 of 张三, id 1.
    bool lay(const RowAction& a) {
        // An earlier case may have ended in the middle of a transaction; its remains are dropped
        // before the tables are emptied.
        db().rollback();
        // These are the tables the cases lay rows in or count. An action on a further table needs
        // that table added here, or rows of an earlier case stay and its count of 1 no longer
        // holds.
        for (const char* table : {"baoxianchuxian",
                                  "baoxianmingxi",
                                  "fapiaomingxi",
                                  "shoukuan",
                                  "tb_xs_ajblb",
                                  "tb_xs_ajhkb",
                                  "cheliang_haikuanjihua",
                                  "cheliang_haikuanjihua_mingxi",
                                  "qiankuanmingxi",
                                  "CHELIANG_feiyongleixing_guding",
                                  "T_cheliang_guanlifei_jilubiao",
                                  "table_车牌变更记录表",
                                  "table_挂靠注销记录表",
                                  "应收款表",
                                  "table_Car_feiyong_detail",
                                  "table_cheliangfeiyong_total",
                                  "cheliang_jidujian",
                                  "Car_SALE_OutStore",
                                  "tb_xs_xsjlb",
                                  "table_车辆登记表"})
            if (!run(std::string("delete from ") + table)) return false;
        // Id 1 and number '7' are taken by this vehicle, which is why the vehicles that other
        // desks add in the cases use id 2 and '8' or '9'.
        if (!run("insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态, 状态) values (1, "
                 "'7', "
                 "'湘A00001', '张三', '正常经营', '1')"))
            return false;
        // Run after the vehicle is in, since some cases begin with an update that marks it 已注销.
        for (const char* sql : a.rows)
            if (!run(sql)) return false;
        // The commit is what lets the second workstation, on its own connection, see the rows; it
        // also frees the tables before the window opens.
        return db().commit() == 0;
    }
    // Opens `window` as its menu item does (with `parm`, when one is given) and runs `inside` on it with a
    // second workstation connected as `other`; afterwards the window is closed, what was typed discarded.
    void withSecondDesk(const char* window, const char* parm,
                        const std::function<void(vt::Window&, vt::Transaction&)>& inside) {
        bool ran = false;
        // Declared outside the callback so that the connection outlives the steps inside it and is
        // closed below even when an ASSERT ends the callback early.
        vt::Transaction other;
        // The callback is registered before the window is opened, further down. `ran` shows
        // afterwards that it was called; a window that did not open would otherwise pass with
        // nothing checked.
        vt::test::whenOpen<vt::Window>(window, [&](vt::Window& w) {
            ran = true;
            // The click under test may close the window, so the reference is asked before the
            // window is used again after `inside`.
            vt::Ref<vt::Window> alive(&w);
            vt::test::activate(w);
            ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
            inside(w, other);
            if (alive && alive->isOpen()) vt::test::closeDiscarding(alive.get());
        });
        // Only a null `parm` leads to the plain Open; any other pointer goes through OpenWithParm.
        if (parm)
            vt::OpenWithParm(window, parm);
        else
            vt::Open(window);
        vt::test::drain();
        other.disconnect();
        EXPECT_TRUE(ran) << window << " did not open";
    }
    // Makes the other desk's change complete and committed before it returns, on a connection of
    // its own that lasts for this call. Called between the clerk's choice and the click, it leaves
    // the window holding a row that is out of date.
    void elsewhere(const std::string& statements) {
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0);
        size_t from = 0;
        while (from < statements.size()) {
            const size_t end = statements.find("; ", from);
            // For "delete from 应收款表; insert into ..." the first round takes the text up to the
            // semicolon and moves on by 2. In the second round no separator is found, substr takes
            // the rest, and `from` is set to the full length, which ends the loop.
            const std::string sql = statements.substr(from, end == std::string::npos ? end : end - from);
            // Stricter than run(): the result must be exactly 0, so a change the database does not
            // report as plainly done stops here instead of leaving the row as the window read it.
            ASSERT_EQ(other.execute(sql), 0) << sql << ": " << other.SQLErrText;
            from = end == std::string::npos ? statements.size() : end + 2;
        }
        ASSERT_EQ(other.commit(), 0);
    }
};

// For each action the order is fixed: lay the rows, open the window, choose the row, change it
// elsewhere, queue the answers, click. The change must fall between choice and click; made
// earlier, the window would read the new row and have nothing to refuse.
TEST_F(RowsAsTheyStand, EveryActionOnARowReadEarlierWritesNothingOverAChangeAndSaysSo) {
    for (const RowAction& a : actions()) {
        SCOPED_TRACE(a.name);
        // lay() has already recorded the failure, so the case is left out and the others still
        // run.
        if (!lay(a)) continue;
        bool ran = false;
        vt::test::whenOpen<vt::Window>(a.window, [&](vt::Window& w) {
            ran = true;
            vt::Ref<vt::Window> alive(&w);
            vt::test::activate(w);
            a.choose(w);
            elsewhere(a.elsewhere);
            // Answers are queued before the click because the boxes come up while the click is
            // being handled, when the test cannot step in. The one added after the loop closes the
            // message that the row has changed.
            for (int i = 0; i < a.questions; ++i) dialogs_->answerMessageBox(1);
            dialogs_->answerMessageBox(1);
            // Taken after the choice, so that a box shown while the clerk was choosing is not
            // counted against the action.
            const size_t before = dialogs_->shown().size();
            a.click(w);
            vt::test::drain();
            ASSERT_EQ(dialogs_->shown().size(), before + a.questions + 1)
                << "one message after the questions";
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, kRowChangedText);
            // An answer left over would mean a question was not asked, and it would be given to
            // the first box of the next case.
            EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
            if (alive && alive->isOpen()) vt::Close(alive.get());
        });
        vt::Open(a.window);
        vt::test::drain();
        EXPECT_TRUE(ran) << a.window << " did not open";
        // Counted once the window's callback is over, on committed data. A refusal shown to the
        // clerk is not enough: the row must also stand as the other desk left it.
        EXPECT_EQ(count(a.unchanged), 1) << "written over the other desk's change: " << a.unchanged;
    }
}

// The table an action writes first: the one its `unchanged` count names, unless it names another.
std::string heldTable(const RowAction& a) {
    // Needed where the count looks at something other than the first table written: the delete of
    // a plate change record is checked by the vehicle's plate, but the table to hold is
    // table_车牌变更记录表.
    if (a.writes) return a.writes;
    const std::string q = a.unchanged;
    // In "select count(*) from baoxianchuxian where ..." the word is found at 15, so the name
    // starts at 21 and the next blank, at 35, gives a length of 14. Where the query ends with the
    // name, as for the new vehicle, no blank is found and the huge length makes substr take the
    // rest.
    const size_t from = q.find(" from ") + 6;
    return q.substr(from, q.find(' ', from) - from);
}

// A second workstation holds the table an action writes while the clerk clicks: the action waits as long
// as the lock wait limit (shortened here), writes nothing and says so in one box, the window's text with
// the busy database named beneath it, never the engine's report.
TEST_F(RowsAsTheyStand, EveryActionUnderAHeldTableFailsWithOneBox) {
    // Set before the connection is made again, so that the new connection opens with the short
    // limit in force. Without it the clicks below would wait for the usual limit, one case after
    // another.
    vt::setLockWaitLimit(std::chrono::milliseconds(300));
    ASSERT_EQ(db().disconnect(), 0);
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    // A copy of its own, so the save added below belongs to this test and is not tried by the test
    // of changed rows.
    std::vector<RowAction> saves = actions();
    // The saves of a form the clerk filled in, beside the actions on rows read earlier.
    saves.push_back({"the registration of a new vehicle",
                     "w_guakao_dengji",
                     {},
                     fillNewVehicle,
                     "",
                     [](vt::Window& w) { vt::test::clickButton(as<w_guakao_dengji>(w).cb_3); },
                     0,
                     "select count(*) from table_车辆登记表"});
    for (const RowAction& a : saves) {
        SCOPED_TRACE(a.name);
        if (!lay(a)) continue;
        withSecondDesk(a.window, nullptr, [&](vt::Window& w, vt::Transaction& other) {
            // The clerk's reads and typing are finished before the table is held, so the lock can
            // affect the click alone.
            a.choose(w);
            // The server: writes wait for the table; the embedded database: one writer at a time.
            const std::string table = heldTable(a);
            // Share row exclusive mode lets other connections read but stops their writes, so the
            // action gets as far as its first write. On the embedded database the delete matches
            // no row, yet it is a write statement and takes the writer's place until the rollback.
            const std::string hold = onPostgres() ? "lock table " + table + " in share row exclusive mode"
                                                  : "delete from " + table + " where 1 = 0";
            // Not compared with 0, because the delete that holds the embedded database touches no
            // row.
            ASSERT_GE(other.execute(hold), 0) << other.SQLErrText;
            for (int i = 0; i < a.questions; ++i) dialogs_->answerMessageBox(1);
            dialogs_->answerMessageBox(1);
            const size_t before = dialogs_->shown().size();
            a.click(w);
            vt::test::drain();
            // Comes after the click on purpose: with the lock given up earlier the action would
            // succeed instead of running into the limit. It also frees the table before the window
            // is closed and the next case is laid.
            other.rollback();
            ASSERT_EQ(dialogs_->shown().size(), before + a.questions + 1) << "one box after the questions";
            const auto& box = vt::test::lastShown(*dialogs_);
            // This is the title of the data window's own error box; seeing it would mean the raw
            // report reached the clerk in place of the window's message.
            EXPECT_NE(box.title, "数据窗口错误") << box.text;
            // The line break belongs to the text searched for, so the reason must begin a line of
            // its own. A position above 0 then proves that something stands before it.
            const size_t reason = box.text.find("\n数据库正忙!");
            EXPECT_NE(reason, std::string::npos) << box.text;
            EXPECT_GT(reason, 0u) << "the window's own text comes first: " << box.text;
            EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
            // What the clerk marked or typed is kept for another try: leaving discards it.
        });
    }
    // The limit is a setting of the whole program, so it is put back for the tests that run after
    // this one.
    vt::setLockWaitLimit(std::chrono::seconds(10));
}

// The other desk's action on the same row, uncommitted while the clerk clicks and committed a moment
// later: the window waits for it and then answers with its own text for what that desk did, as the same
// click made after it would, never a text meant for something else.
struct HeldAction {
    const char* name;
    const char* window;
    const char* parm;  // the window's parameter ("" when its menu item passes none)
    std::vector<const char*> rows;
    std::function<void(vt::Window&)> choose;
    // Answers false when a step fails, which ends the case before the click. It must not commit:
    // the open transaction is what the clerk's click has to wait for.
    std::function<bool(vt::Transaction&)> elsewhere;  // the other desk's action, left uncommitted
    std::function<void(vt::Window&)> click;
    std::string text;  // the box the click ends with (its first line, when `reason` holds)
    // Chooses the comparison: true compares the first line alone and asks for a second, false
    // compares the whole text, so an unexpected reason beneath it fails the case.
    bool reason;       // the database's reason follows beneath it
};

TEST_F(RowsAsTheyStand, AnActionWaitingForAnotherDeskTellsWhatThatDeskDid) {
    // Builds one insert with two columns for each month: for month 4, YUEFEN4 gets 100 and
    // yuefen4yishou gets 0. With the five leading columns that makes 29 names and 29 values, added
    // in step in the same loop. The string is a local of the test because the case below keeps a
    // pointer into it.
    const auto plan = [] {
        std::string sql =
            "insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, "
            "yearwhich, bz_zuofei";
        std::string values = ") values (1, '湘A00001', '1', 2026, 0";
        for (int m = 1; m <= 12; ++m) {
            sql += ", YUEFEN" + std::to_string(m) + ", yuefen" + std::to_string(m) + "yishou";
            values += ", 100, 0";
        }
        return sql + values + ")";
    }();
    const std::vector<HeldAction> cases{
        {"a payment of a plan voided meanwhile",
         "w_dueroll_add_shoufei_new",
         "",
         {"delete from cheliang_feiyongleixing where id = 1",
          "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) values (1, '管理费', "
          "1, "
          "1)",
          plan.c_str()},
         [](vt::Window& w) {
             // The plate brings up the vehicle, and the year picked must be the 2026 of the laid
             // plan. The 100 typed for month 4 equals the plan's YUEFEN4, and Tab takes it out of
             // the editor before the save.
             auto& c = as<w_dueroll_add_shoufei_new>(w);
             vt::test::typeOverAndEnter(c.sle_chehao, "湘A00001");
             ASSERT_GE(c.dw_luru->rowCount(), 1);
             vt::test::focusCell(c.dw_2, 1, "whichyear");
             ASSERT_TRUE(vt::test::pick("2026"));
             ASSERT_TRUE(vt::test::clickCell(c.dw_2, 1, "mouth4"));
             vt::test::typeText("100");
             vt::test::pressTab();
         },
         [](vt::Transaction& other) {
             // The insert gives no id, so it is read back; lay() has emptied the table, so the
             // highest id is that of the one plan. The void is made through the program's own
             // dues_plan_void and stays in this open transaction.
             int64_t id = 0;
             return other.selectInto("select max(id) from CHELIANG_feiyongleixing_guding", {}, {&id}) == 0 &&
                    dues_plan_void(other, kMonthlyDues, id, false).ok();
         },
         [](vt::Window& w) { vt::test::clickButton(as<w_dueroll_add_shoufei_new>(w).cb_2); },
         kRowChangedText,
         false},
        {"the car-loan schedule saved over another desk's replacement",
         "w_xs_ajhkgl",
         "AJ-1",
         {"insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm, fdb_sfjk) values ('AJ-1001', 'AJ-1', 0)"},
         [](vt::Window& w) {
             // The cell is changed so that the save has something to write. The single row
             // expected is the one laid under AJ-1, the parameter the window is opened with.
             auto& s = as<w_xs_ajhkgl>(w);
             ASSERT_EQ(s.dw_1->rowCount(), 1);
             ASSERT_EQ(vt::test::typeIntoCell(s.dw_1, 1, "fds_pjh", "PJ-2"), 1);
         },
         [](vt::Transaction& other) {
             // Deletes the line and enters it again with the same values in one transaction. The
             // new line looks the same, yet it is not the one the window read, and the save must
             // notice that.
             return other.execute("delete from tb_xs_ajhkb where fds_ajbm = 'AJ-1'") >= 0 &&
                    other.execute(
                        "insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm, fdb_sfjk) values ('AJ-1001', "
                        "'AJ-1', 0)") == 0;
         },
         [](vt::Window& w) { vt::test::clickButton(as<w_xs_ajhkgl>(w).pb_2); },
         "保存失败！",
         true},
        {"a registration of a plate another desk registers meanwhile",
         "w_guakao_dengji",
         "",
         {},
         fillNewVehicle,
         [](vt::Transaction& other) {
             // The other desk goes through the same clash check as a registration does. It goes on
             // only if the check gives a value and that value is empty; no value, or a text in it,
             // makes the step fail.
             const std::optional<std::string> clash =
                 w_guakao_dengji::registration_clash(other, vt::Value("8"), vt::Value("湘A00002"), "");
             return clash && clash->empty() &&
                    other.execute(
                        "insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态, 状态) "
                        "values (2, '8', '湘A00002', '王五', '正常经营', '1')") == 0;
         },
         [](vt::Window& w) { vt::test::clickButton(as<w_guakao_dengji>(w).cb_3); },
         "<车牌号码>数据重复，请重新输入!.....",
         false},
    };
    for (const HeldAction& a : cases) {
        SCOPED_TRACE(a.name);
        // lay() uses nothing but the rows, so a RowAction with the other members left empty is
        // enough to carry them.
        RowAction rows{};
        rows.rows = a.rows;
        if (!lay(rows)) continue;
        withSecondDesk(a.window, a.parm, [&](vt::Window& w, vt::Transaction& other) {
            a.choose(w);
            // The other desk's writes are in place but uncommitted from here on, so the click
            // meets them as a lock and not as a finished change.
            ASSERT_TRUE(a.elsewhere(other)) << other.SQLErrText;
            // The click keeps this thread busy while it waits, so the commit has to come from
            // another one. The pause must stay well below the lock wait limit, or the click would
            // end with the busy text. Until the join, `other` belongs to the new thread and must
            // not be used here.
            std::thread desk([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                other.commit();
            });
            // One answer, as these actions ask no question and end with a single box.
            dialogs_->answerMessageBox(1);
            const size_t before = dialogs_->shown().size();
            a.click(w);
            // Joined before the first ASSERT that follows: leaving the callback with the thread
            // still joinable would end the whole program, and the thread refers to `other`. No
            // check that can return may be put between its start and this line.
            desk.join();
            vt::test::drain();
            ASSERT_EQ(dialogs_->shown().size(), before + 1) << "one box";
            const std::string& text = vt::test::lastShown(*dialogs_).text;
            if (a.reason) {
                // For a box that reads "保存失败！" with a reason under it, the part before the line
                // break is compared. Without a break the whole text would be taken and could still
                // match, which is why the next line asks for the break itself.
                EXPECT_EQ(text.substr(0, text.find('\n')), a.text) << text;
                EXPECT_NE(text.find('\n'), std::string::npos) << "no reason beneath: " << text;
            } else {
                EXPECT_EQ(text, a.text);
            }
            EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        });
    }
}

}  // namespace
