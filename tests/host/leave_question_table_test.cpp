// Every entry window of the main menu that keeps what the clerk typed until it is saved, and that asked
// nothing on leaving before (the dues charges, the owner loans and their repayment, the reminder settings
// and the messaging account), next to the change forms and the car-loan contract that asked already: each
// opened from its menu item in the program's frame and typed into with keys, then left by every way out
// (its leave button, Esc in the field, the close box, the frame's exit where the frame stays usable beside
// it). Each way asks the form's leave question once; Cancel goes back to the form as typed, No leaves
// without storing, Yes stores it, a save the form refuses keeps it open with its message, and a form
// holding nothing typed, or only what it stored, closes without a question. One table, both back-ends.
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "text/text.h"
#include "uo_comctl_datetime.h"
#include "uo_toolbar.h"
#include "whole_program_fixture.h"
#include "window_actions.h"
#include "window_fixture.h"

namespace {

using namespace vt::test;

constexpr const char* kLeaveQuestion = "你是否要保存你所填写的数据？";

// Reaches `box` as a click does and types `text` over it.
void typeIn(vt::Window& w, const char* box, const std::string& text) {
    typeOver(w.control<vt::Control>(box), text);
}
// Finds the vehicle of `plate` by the plate box, as the cashier does.
void findVehicle(vt::Window& w, const char* plate) {
    typeOverAndEnter(w.control<vt::Control>("sle_chehao"), plate);
    ASSERT_EQ(vt::Trim(w.control<vt::DataWindow>("dw_1")->getItem(1, "车牌号码").toString()), plate);
}
void typeCell(vt::Window& w, const char* dw, const char* column, const std::string& text) {
    ASSERT_EQ(typeIntoCell(w.control<vt::DataWindow>(dw), 1, column, text), 1) << column;
}
// Puts the keyboard back into `box`, as a click does.
void focusBox(vt::Window& w, const char* box) {
    QWidget* widget = w.control<vt::Control>(box)->widget();
    activateWindowOf(widget);
    widget->setFocus(Qt::MouseFocusReason);
    drain();
}
std::string cellText(vt::Window& w, const char* dw, const char* column) {
    return vt::Trim(vt::String(w.control<vt::DataWindow>(dw)->getItem(1, column)));
}
std::string boxText(vt::Window& w, const char* box) {
    return w.control<vt::Control>(box)->text();
}

// The control `name` of `w`, or for "<toolbar>/<text>" the toolbar's button of that text.
vt::Control* button(vt::Window& w, const std::string& name) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return w.control<vt::Control>(name);
    for (vt::uo_toolbar_button* b : w.control<vt::uo_toolbar>(name.substr(0, slash))->buttons())
        if (b->text() == name.substr(slash + 1)) return b;
    ADD_FAILURE() << "no button " << name;
    return nullptr;
}

// A window of the table: its menu item, what the clerk types and where, the question it asks, and what a
// save stores.
struct Form {
    const char* item;
    const char* className;
    const char* question;
    // Types the entry with keys; what the form then shows of it is `kept(w)`.
    std::function<void(vt::Window&)> type;
    std::function<std::string(vt::Window&)> kept;
    const char* shown;  // what kept() answers once typed
    std::function<void(vt::Window&)> focusField;
    bool escLeaves;  // Esc is a way out of the form
    std::vector<const char*> leaveButtons;
    // Null: the entry typed is complete. Else the save refuses the entry typed with a message until
    // `complete` ran.
    std::function<void(vt::Window&)> complete;
    std::vector<int> savedAnswers;  // to what a save that stores asks or tells, after Yes
    std::string stored;             // counts what a save stores
    // Stores the entry as the clerk does with the form's own buttons.
    std::function<void(vt::Window&, vt::ScriptedDialogService&)> save;
};

void PrintTo(const Form& f, std::ostream* os) {
    *os << f.className;
}

// Clicks `button` answering the messages of a save that stores.
std::function<void(vt::Window&, vt::ScriptedDialogService&)> clicks(std::vector<const char*> buttons,
                                                                    std::vector<int> answers) {
    return [buttons, answers](vt::Window& w, vt::ScriptedDialogService& dialogs) {
        for (int a : answers) dialogs.answerMessageBox(a);
        for (const char* b : buttons) {
            clickButton(button(w, b));
            drain();
        }
        EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    };
}

void monthDues(vt::Window& w) {
    findVehicle(w, "粤A1");
    focusCell(w.control<vt::DataWindow>("dw_2"), 1, "whichyear");
    ASSERT_TRUE(pick("2026"));
    typeCell(w, "dw_2", "mouth4", "100");
}

void yearDues(vt::Window& w) {
    findVehicle(w, "粤A1");
    focusCell(w.control<vt::DataWindow>("dw_2"), 1, "whichyear");
    ASSERT_TRUE(pick("2026"));
    typeCell(w, "dw_2", "jiaokuanjine", "600");
}

void ownerLoan(vt::Window& w) {
    findVehicle(w, "粤A1");
    typeIn(w, "sle_qiankuanxiangmu", "修车借款");
    typeIn(w, "sle_zongqiankuan", "90");
    typeIn(w, "sle_qishu", "3");
}

void repayment(vt::Window& w) {
    findVehicle(w, "粤A1");
    auto* loans = w.control<vt::DataWindow>("dw_list");
    ASSERT_EQ(loans->rowCount(), 1);
    ASSERT_TRUE(clickCell(loans, 1, "qiankuanxiangmu"));
    auto* instalments = w.control<vt::DataWindow>("dw_haikuanjihua_mingxi_haikuan");
    ASSERT_EQ(instalments->rowCount(), 2);
    ASSERT_TRUE(clickCell(instalments, 1, "bz_yihaikuan"));
}

// A plan of the dues for 2027: the vehicle, the year picked from its list, `amount` under `column` of the
// fee's row.
std::function<void(vt::Window&)> plan(const char* column, const char* amount) {
    return [column, amount](vt::Window& w) {
        findVehicle(w, "粤A1");
        focusBox(w, "ddlb_1");
        ASSERT_TRUE(pick("2027"));
        typeCell(w, "dw_luru", column, amount);
    };
}

// A code table: a row added by 增加, its code typed and, unless the save checks that a name is given, its
// name too (a checked save refuses the row without it).
Form codeTable(const char* item, const char* className, const char* table, const char* code, const char* name,
               bool checked) {
    const auto typeInNew = [](vt::Window& w, const char* column, const char* text) {
        auto* dw = w.control<vt::DataWindow>("dw_1");
        ASSERT_EQ(typeIntoCell(dw, dw->rowCount(), column, text), 1) << column;
    };
    const auto lastRow = [](vt::Window& w) { return w.control<vt::DataWindow>("dw_1")->rowCount(); };
    return {item,
            className,
            kLeaveQuestion,
            [=](vt::Window& w) {
                clickButton(w.control<vt::Control>("cb_1"));  // 增加
                drain();
                typeInNew(w, code, "91");
                if (!checked) typeInNew(w, name, "测试项");
            },
            [=](vt::Window& w) {
                return vt::Trim(vt::String(w.control<vt::DataWindow>("dw_1")->getItem(lastRow(w), code)));
            },
            "91",
            [=](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_1"), lastRow(w), code); },
            true,
            {"cb_6"},
            checked ? std::function<void(vt::Window&)>([=](vt::Window& w) { typeInNew(w, name, "测试项"); })
                    : nullptr,
            {1},
            std::string("select count(*) from ") + table + " where " + name + " = '测试项'",
            clicks({"cb_4"}, {1})};
}

// A list whose rows the clerk marks: `column` of its first row ticked with a click, or typed into.
Form marks(const char* item, const char* className, const char* column, const char* typed, const char* saved,
           std::string stored, const char* exit = "cb_exit") {
    return {item,
            className,
            kLeaveQuestion,
            [=](vt::Window& w) {
                auto* dw = w.control<vt::DataWindow>("dw_1");
                ASSERT_GE(dw->rowCount(), 1);
                if (typed)
                    typeCell(w, "dw_1", column, typed);
                else
                    ASSERT_TRUE(clickCell(dw, 1, column));
            },
            [=](vt::Window& w) { return cellText(w, "dw_1", column); },
            saved,
            [=](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_1"), 1, column); },
            true,
            {exit},
            nullptr,
            {1},
            std::move(stored),
            clicks({"cb_1"}, {1})};
}

// A fee bill's line: 管理费 picked from the list of the line 增加费用 adds, 300 charged and paid.
void feeLine(vt::Window& w) {
    clickButton(w.control<vt::Control>("shl_1"));  // 增加费用
    drain();
    ASSERT_TRUE(pick("管理费"));
    pressEnter();  // 费用类别
    pressEnter();  // 收费标准
    typeText("300");
    pressEnter();  // 应收欠款
    pressEnter();  // 本次应收
    pressEnter();  // 本次实收
    typeText("300");
    pressEnter();
}

// A reminder settings form: its first box of days typed, its first kind ticked.
Form reminderSettings(const char* item, const char* className) {
    return {item,
            className,
            kLeaveQuestion,
            [](vt::Window& w) {
                typeIn(w, "em_1", "9");
                tickWithSpace(w.control<vt::Control>("cbx_1"));
            },
            [](vt::Window& w) {
                return boxText(w, "em_1") + (w.control<vt::CheckBox>("cbx_1")->checked() ? " ticked" : "");
            },
            "9 ticked",
            [](vt::Window& w) { focusBox(w, "em_1"); },
            true,
            {"cb_2"},
            nullptr,
            {1},
            "select count(*) from b_tx where id = 101 and shu = 9 and io = 't'",
            clicks({"cb_3"}, {1})};
}

// The rights of the account u07: chosen in the list, the first menu item's tick clicked on its state
// picture, the save right ticked with Space.
void rights(vt::Window& w) {
    auto* accounts = w.control<vt::DataWindow>("dw_1");
    long row = 1;
    while (row <= accounts->rowCount() && accounts->getItem(row, "u_id").toString() != "u07") ++row;
    ASSERT_LE(row, accounts->rowCount());
    ASSERT_TRUE(clickCell(accounts, row, "u_name"));
    auto* tree = qobject_cast<QTreeWidget*>(w.control<vt::Control>("tv_1")->widget());
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
    ASSERT_NE(first, nullptr);
    const QRect r = tree->visualItemRect(first);
    ASSERT_FALSE(r.isEmpty()) << "the menu's items show under 主菜单";
    const QPoint onPicture(r.left() + 4, r.center().y());
    QTest::mouseMove(tree->viewport(), onPicture);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onPicture);
    drain();
    tickWithSpace(w.control<vt::Control>("cbx_1"));
}
std::string rightsShown(vt::Window& w) {
    vt::TreeView::Item item;
    w.control<vt::TreeView>("tv_1")->getItem(2, item);
    return std::to_string(item.statePictureIndex) +
           (w.control<vt::CheckBox>("cbx_1")->checked() ? " ticked" : "");
}

const Form kForms[] = {
    {"m_dueroll_add_shoufei_new",
     "w_dueroll_add_shoufei_new",
     kLeaveQuestion,
     monthDues,
     [](vt::Window& w) { return cellText(w, "dw_2", "mouth4"); },
     "100.00",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_2"), 1, "mouth4"); },
     true,
     {"cb_1"},
     nullptr,
     {1, 2},
     "select count(*) from T_cheliang_guanlifei_jilubiao",
     clicks({"cb_2"}, {1, 2})},
    {"m_dueroll_add_year_shoufei",
     "w_dueroll_add_year_shoufei",
     kLeaveQuestion,
     yearDues,
     [](vt::Window& w) { return cellText(w, "dw_2", "jiaokuanjine"); },
     "600.00",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_2"), 1, "jiaokuanjine"); },
     true,
     {"cb_1"},
     nullptr,
     {1, 2},
     "select count(*) from T_cheliang_guanlifei_jilubiao_year",
     clicks({"cb_2"}, {1, 2})},
    {"m_dueroll_add",
     "w_dueroll_add",
     kLeaveQuestion,
     plan("yuefen1", "150"),
     [](vt::Window& w) { return cellText(w, "dw_luru", "yuefen1"); },
     "150.00",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_luru"), 1, "yuefen1"); },
     true,
     {"cb_1"},
     nullptr,
     {1},
     "select count(*) from CHELIANG_feiyongleixing_guding where yearwhich = 2027",
     clicks({"cb_save"}, {1})},
    {"m_dueroll_year_add",
     "w_dueroll_year_add",
     kLeaveQuestion,
     plan("zongjine", "1300"),
     [](vt::Window& w) { return cellText(w, "dw_luru", "zongjine"); },
     "1300.00",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_luru"), 1, "zongjine"); },
     true,
     {"cb_1"},
     nullptr,
     {1},
     "select count(*) from cheliang_feiyongleixing_guding_year where yearwhich = 2027",
     clicks({"cb_save"}, {1})},
    {"m_dueroll_add_shoufei",
     "w_dueroll_add_shoufei",
     kLeaveQuestion,
     [](vt::Window& w) { typeIn(w, "sle_1", "100"); },
     [](vt::Window& w) { return boxText(w, "sle_1"); },
     "100",
     [](vt::Window& w) { focusBox(w, "sle_1"); },
     true,
     {"cb_1"},
     [](vt::Window& w) { findVehicle(w, "粤A1"); },
     {1},
     "select count(*) from T_cheliang_guanlifei_jilubiao",
     clicks({"cb_2"}, {1})},
    {"m_haikuanjihua_add",
     "w_haikuanjihua_add",
     kLeaveQuestion,
     ownerLoan,
     [](vt::Window& w) { return boxText(w, "sle_qiankuanxiangmu") + " " + boxText(w, "sle_zongqiankuan"); },
     "修车借款 90",
     [](vt::Window& w) { focusBox(w, "sle_zongqiankuan"); },
     true,
     {"cb_exit"},
     [](vt::Window& w) {
         clickButton(w.control<vt::Control>("cb_1"));  // 生成计划
         drain();
     },
     {1, 1},
     "select count(*) from cheliang_haikuanjihua",
     clicks({"cb_2", "cb_save"}, {1, 1})},
    {"m_haikuanjihua_haikuan_add",
     "w_haikuanjihua_haikuan_add",
     kLeaveQuestion,
     repayment,
     [](vt::Window& w) { return cellText(w, "dw_haikuanjihua_mingxi_haikuan", "bz_yihaikuan"); },
     "1",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_haikuanjihua_mingxi_haikuan"), 1, "jine"); },
     true,
     {"cb_exit"},
     nullptr,
     {1},
     "select count(*) from cheliang_haikuanjihua_mingxi where bz_yihaikuan = 1",
     clicks({"cb_save"}, {1})},
    codeTable("m_goods_unit", "w_goods_unit", "tab_收费类别", "收费标准编号", "收费标准名称", true),
    codeTable("m_shoufei_leibei_weihu", "w_shoufei_leibei_weihu", "cheliang_feiyongleixing", "id",
              "feiyongleixing", false),
    codeTable("m_shoufei_nian_weihu", "w_shoufei_nian_weihu", "tab_years", "yearid", "yearname", true),
    codeTable("m_shoufei_nianyue_weihu", "w_shoufei_nianyue_weihu", "tab_年月信息表", "年月编号", "年月名称",
              true),
    codeTable("m_bus_lleixing_weihu", "w_bus_lleixing_weihu", "t_车辆类型", "车辆类型编号", "车辆类型", true),
    codeTable("m_bus_quyu_weihu", "w_bus_quyu_weihu", "T_所在区域", "区域编号", "所在区域", true),
    codeTable("m_baoxiangongs_xinxi_weihu", "w_baoxiangongs_xinxi_weihu", "t_保险公司", "保险公司编号",
              "保险公司", true),
    codeTable("m_bus_color_weihu", "w_bus_color_weihu", "t_颜色", "颜色编号", "车身颜色", true),
    codeTable("m_bus_vazarad_zhonglei_weihu", "w_bus_vazarad_zhonglei_weihu", "tab_投保险种", "投保险种编号",
              "投保险种名称", false),
    codeTable("m_blank_infor_weihu", "w_blank_infor_weihu", "table_blank_list", "银行编号", "银行名称",
              false),
    codeTable("m_vazarad_baoanfangshi_weihu", "w_vazarad_baoanfangshi_weihu", "T_vazarad_baoanfangshi", "id",
              "baoanfangshi", false),
    marks("m_vazarad_shigu_baoan_tijiao", "w_vazarad_shigu_baoan_tijiao", "bz_tijiao", nullptr, "1",
          "select count(*) from baoxianchuxian where bz_tijiao = 1 and id = 1"),
    marks("m_vazarad_shigu_baoan_lipei", "w_vazarad_shigu_baoan_lipei", "baopeijine", "1200.75", "1200.75",
          "select count(*) from baoxianchuxian where baopeijine = 1200.75"),
    marks("m_vazarad_shigu_baoan_peifu", "w_vazarad_shigu_baoan_peifu", "bz_peifu", nullptr, "1",
          "select count(*) from baoxianchuxian where bz_peifu = 1"),
    marks("m_vazarad_yibanli", "w_vazarad_shigu_baoan_yibanli", "yibanli", nullptr, "1",
          "select count(*) from baoxianmingxi where yibanli = 1", "cb_2"),
    marks("m_erbao_banli", "w_car_vazarad_erbao_banli", "yibanli", nullptr, "1",
          "select count(*) from cheliang_jidujian where yibanli = 1"),
    marks("m_erbao_jiesuan", "w_car_vazarad_erbao_jiesuan", "yifukuan", nullptr, "1",
          "select count(*) from cheliang_jidujian where yifukuan = 1"),
    {"m_feiyong_dengji_new5",
     "w_cheliang_feiyong_dengji_new",
     kLeaveQuestion,
     [](vt::Window& w) {
         ASSERT_TRUE(clickCell(w.control<vt::DataWindow>("dw_main"), 1, "车牌号"));
         typeText("粤A1");
         pressTab();
     },
     [](vt::Window& w) { return cellText(w, "dw_main", "车牌号"); },
     "粤A1",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_main"), 1, "车牌号"); },
     true,
     {"cb_4"},
     feeLine,
     {2, 1},
     "select count(*) from table_Car_feiyong_detail",
     clicks({"cb_3"}, {2, 1})},
    reminderSettings("m_b_tx_setup6", "w_b_tx_setup6"),
    reminderSettings("m_b_tx_setup", "w_b_tx_setup"),
    reminderSettings("m_b_tx_setup2", "w_b_tx_setup2"),
    {"m_sys_sms_setup",
     "w_sys_sms_setup",
     kLeaveQuestion,
     [](vt::Window& w) { typeIn(w, "sle_1", "网关01"); },
     [](vt::Window& w) { return boxText(w, "sle_1"); },
     "网关01",
     [](vt::Window& w) { focusBox(w, "sle_1"); },
     true,
     {"cb_2"},
     nullptr,
     {1},
     "select count(*) from table_sms where smsuser = '网关01'",
     clicks({"cb_1"}, {1})},
    {"m_car_baoting_dengji",
     "w_car_baoting_dengji",
     kLeaveQuestion,
     [](vt::Window& w) { typeCell(w, "dw_1", "报停原因", "修车停运"); },
     [](vt::Window& w) { return cellText(w, "dw_1", "报停原因"); },
     "修车停运",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_1"), 1, "报停原因"); },
     true,
     {"cb_2"},
     [](vt::Window& w) { typeCell(w, "dw_1", "车牌号", "粤A1"); },
     {},
     "select count(*) from table_车辆报停记录表",
     clicks({"cb_3"}, {1})},
    {"m_cheliang_change_dengji",
     "w_cheliang_change_dengji",
     kLeaveQuestion,
     [](vt::Window& w) { typeCell(w, "dw_1", "新车牌号", "粤B9"); },
     [](vt::Window& w) { return cellText(w, "dw_1", "新车牌号"); },
     "粤B9",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_1"), 1, "新车牌号"); },
     true,
     {"cb_2"},
     [](vt::Window& w) { typeCell(w, "dw_1", "原车牌号", "粤A1"); },
     {},
     "select count(*) from table_车牌变更记录表",
     clicks({"cb_3"}, {1})},
    {"m_xs_ajgl_new",
     "w_xs_ajgl_new",
     "需要保存当前数据吗？",
     [](vt::Window& w) { typeCell(w, "dw_2", "购车人", "王五"); },
     [](vt::Window& w) { return cellText(w, "dw_2", "购车人"); },
     "王五",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_2"), 1, "购车人"); },
     false,
     {"pb_5"},
     [](vt::Window& w) {
         typeCell(w, "dw_2", "手机", "13900000000");
         typeCell(w, "dw_2", "fdn_dkje", "100000");
         typeCell(w, "dw_2", "fdn_dknx", "1");
         typeCell(w, "dw_2", "fds_ajbh", "HT-01");
     },
     {1},
     "select count(*) from tb_xs_ajblb",
     clicks({"pb_12"}, {1})},
    {"m_user_manage",
     "w_user_manage",
     kLeaveQuestion,
     [](vt::Window& w) {
         typeCell(w, "dw_1", "u_id", "u91");
         typeCell(w, "dw_1", "u_name", "测试员");
     },
     [](vt::Window& w) { return cellText(w, "dw_1", "u_name"); },
     "测试员",
     [](vt::Window& w) { focusCell(w.control<vt::DataWindow>("dw_1"), 1, "u_name"); },
     true,
     {"cb_4", "cb_2"},
     nullptr,
     {1},
     "select count(*) from t_user where u_id = 'u91'",
     clicks({"cb_1"}, {1})},
    {"m_user_manage_qx",
     "w_user_manage_qx",
     kLeaveQuestion,
     rights,
     rightsShown,
     "1 ticked",
     [](vt::Window& w) { focusBox(w, "cbx_1"); },
     false,
     {"cb_2", "uo_1/退出"},
     nullptr,
     {1},
     "select count(*) from tsqx where yhbh = 'u07' and xm = '保存' and qx = '1'",
     clicks({"uo_1/保存"}, {1})},
};

class LeaveQuestionEverywhere : public MenuFormTest, public ::testing::WithParamInterface<Form> {
  protected:
    void SetUp() override {
        MenuFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 管理费金额) values "
                 "('0007', '粤A1', '张三', '正常经营', 1200)",
                 "update b_tx set io = 'f', shu = 0 where id = 101",
                 "insert into t_user (u_id, u_name, qx) values ('u07', '张会计', '1')",
                 "delete from cheliang_feiyongleixing",
                 "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) values (1, "
                 "'管理费', 1, 1)",
             })
            exec(sql);
        vt::Value vehicle;
        ASSERT_EQ(db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤A1'", {}, {&vehicle}),
                  0);
        const vt::Params v{vehicle};
        std::string cols, vals;
        for (int m = 1; m <= 12; ++m) {
            cols += ", YUEFEN" + std::to_string(m);
            vals += ", 100";
        }
        exec(
            "insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich, "
            "bz_zuofei" +
                cols + ") values (:d, '粤A1', '1', 2026, 0" + vals + ")",
            v);
        exec(
            "insert into cheliang_feiyongleixing_guding_year (danganhao, chehao, feiyongleixing, yearwhich, "
            "zongjine, yishoujine, bz_zuofei) values (:d, '粤A1', '1', 2026, 1200, 0, 0)",
            v);
        exec(
            "insert into cheliang_haikuanjihua (id, danganhao, chehao, qiankuanxiangmu, qishu, zongqiankuan, "
            "lururiqi, bz_zuofei, yihaiqiankuan) values (41, :d, '粤A1', '修车', 2, 600, '2026-01-05', 0, 0)",
            v);
        for (const char* line : {"(229, 41, 1, 300, 0, 0, '')", "(230, 41, 2, 300, 0, 0, '')"})
            exec(
                std::string("insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, "
                            "bz_yihaikuan, haikuanriqi) values ") +
                line);
        // Accident cases at the submission, the claim voucher and the compensation stage, and a maintenance
        // record neither handled nor paid.
        const vt::Params file{vt::Value(vt::String(vehicle))};
        for (const char* set : {"", ", bz_tijiao = 1", ", bz_tijiao = 1, peifujine = 800.50"}) {
            exec(
                "insert into baoxianchuxian (id, chehao, danganhao, chezhu, baoxiandanhao, bz_baoan) values "
                "((select count(*) + 1 from baoxianchuxian), '粤A1', :d, '张三', 'PD-1', 1)",
                file);
            exec(std::string("update baoxianchuxian set bz_baoan = 1") + set +
                 " where id = (select max(id) from baoxianchuxian)");
        }
        exec(
            "insert into cheliang_jidujian (id, chehao, danganhao, chezhu, niandu, yuefen, jidu, leixing, "
            "beizhu, "
            "riqi, kaishiriqi, shixiaoriqi, bz_zuofei, yibanli, caozuoyuan, yifukuan) values (1, '粤A1', :d, "
            "'张三', 2024, 1, 1, 1, '', '2024-01-02 08:00:00', '2024-01-01 00:00:00', '2024-03-31 23:59:59', "
            "0, "
            "0, '王会计', 0)",
            v);
        exec(
            "insert into baoxianmingxi (id, baoxiandanhao, chehao, baoxianleixing, bz_zuofei, yibanli) "
            "values "
            "(1, 'P-1', '粤A1', '交强险', 0, 0)");
        if (HasFatalFailure()) return;
        openFrame();
    }
    long stored() {
        int64_t n = -1;
        EXPECT_EQ(db().selectInto(GetParam().stored, {}, {&n}), 0) << db().SQLErrText;
        db().rollback();
        return static_cast<long>(n);
    }
    std::vector<vt::Control*> leaveButtons(vt::Window& w) {
        std::vector<vt::Control*> buttons;
        for (const char* name : GetParam().leaveButtons) buttons.push_back(button(w, name));
        return buttons;
    }
    // The frame's 退出系统, for a window beside which the frame stays usable; nothing for a modal one.
    std::function<void()> frameExit(vt::Window& w) {
        if (w.windowType() == vt::WindowType::Response) return {};
        return [this] { triggerMenu(*frame_->menu(), "m_exit"); };
    }

    // Opens the form from its menu item and runs `act` on it while it shows; answers whether it closed.
    bool whileOpen(const std::function<void(vt::Window&)>& act) {
        return MenuFormTest::whileOpen(GetParam().item, GetParam().className, act);
    }
};

TEST_P(LeaveQuestionEverywhere, EveryWayOutAsksOnceCancelGoesBackAsTypedAndNoLeavesWithoutStoring) {
    const Form& form = GetParam();
    const long before = stored();
    EXPECT_TRUE(whileOpen([&](vt::Window& w) {
        form.type(w);
        ASSERT_EQ(form.kept(w), form.shown);
        std::function<void()> escFrom;
        if (form.escLeaves) escFrom = [&] { form.focusField(w); };
        expectEveryWayAsksAndCancelStays(*dialogs_, w, leaveButtons(w), escFrom, form.question, frameExit(w));
        EXPECT_TRUE(frame_.isValid() && frame_->isOpen()) << "Cancel keeps the frame";
        EXPECT_EQ(form.kept(w), form.shown) << "Cancel went back to the form as typed";
        // No, asked on Esc (or the leave button where Esc is no way out), leaves without storing.
        form.focusField(w);
        dialogs_->answerMessageBox(2);
        if (form.escLeaves)
            pressEsc();
        else
            clickButton(leaveButtons(w).front());
    }));
    EXPECT_EQ(stored(), before);
}

TEST_P(LeaveQuestionEverywhere, YesStoresAndLeavesOnlyWhenTheSaveSucceeds) {
    const Form& form = GetParam();
    const long before = stored();
    EXPECT_TRUE(whileOpen([&](vt::Window& w) {
        form.type(w);
        vt::Control* leave = button(w, form.leaveButtons.front());
        if (form.complete) {
            dialogs_->answerMessageBox(1);  // Yes
            dialogs_->answerMessageBox(1);  // the refusal
            clickButton(leave);
            drain();
            ASSERT_TRUE(w.isOpen()) << "a refused save left the form";
            EXPECT_NE(lastShown(*dialogs_).text, form.question);
            EXPECT_EQ(stored(), before);
            form.complete(w);
        }
        dialogs_->answerMessageBox(1);  // Yes
        for (int a : form.savedAnswers) dialogs_->answerMessageBox(a);
        clickButton(leave);
        drain();
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
    }));
    EXPECT_EQ(stored(), before + 1);
}

TEST_P(LeaveQuestionEverywhere, AnUntouchedOrAStoredFormClosesWithoutAQuestion) {
    const Form& form = GetParam();
    EXPECT_TRUE(whileOpen([&](vt::Window& w) {
        const size_t before = dialogs_->shown().size();
        w.widget()->close();
        drain();
        EXPECT_EQ(dialogs_->shown().size(), before) << lastShown(*dialogs_).text;
    }));
    const long before = stored();
    EXPECT_TRUE(whileOpen([&](vt::Window& w) {
        form.type(w);
        if (form.complete) form.complete(w);
        form.save(w, *dialogs_);
        ASSERT_EQ(stored(), before + 1);
        const size_t shown = dialogs_->shown().size();
        vt::test::clickButton(button(w, form.leaveButtons.front()));
        drain();
        EXPECT_EQ(dialogs_->shown().size(), shown) << lastShown(*dialogs_).text;
    }));
}

// A save that fails after Yes keeps the form with what was entered, for another try: the repayment's ticks
// stay rather than being emptied with the list.
class LeaveQuestionFailedSave : public LeaveQuestionEverywhere {};

TEST_P(LeaveQuestionFailedSave, KeepsTheFormAsEntered) {
    const Form& form = GetParam();
    EXPECT_TRUE(whileOpen([&](vt::Window& w) {
        form.type(w);
        exec("drop table cheliang_haikuanjihua_mingxi");
        dialogs_->answerMessageBox(1);  // Yes
        dialogs_->answerMessageBox(1);  // the failure, the database's reason beneath it
        const size_t before = dialogs_->shown().size();
        vt::test::clickButton(button(w, form.leaveButtons.front()));
        drain();
        EXPECT_EQ(dialogs_->shown().size(), before + 2) << "the question and one box";
        EXPECT_EQ(lastShown(*dialogs_).text.rfind("数据提交失败！\n", 0), 0u) << lastShown(*dialogs_).text;
        ASSERT_TRUE(w.isOpen());
        EXPECT_EQ(form.kept(w), form.shown);
        dialogs_->answerMessageBox(2);  // No: leaves
        vt::test::clickButton(button(w, form.leaveButtons.front()));
    }));
}

INSTANTIATE_TEST_SUITE_P(Repayment, LeaveQuestionFailedSave,
                         ::testing::Values(*std::find_if(std::begin(kForms), std::end(kForms),
                                                         [](const Form& f) {
                                                             return std::string(f.className) ==
                                                                    "w_haikuanjihua_haikuan_add";
                                                         })),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return std::string(info.param.className);
                         });

INSTANTIATE_TEST_SUITE_P(EntryWindows, LeaveQuestionEverywhere, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return std::string(info.param.className);
                         });

}  // namespace
