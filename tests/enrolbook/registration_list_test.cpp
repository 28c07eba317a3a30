// The registration list driven as a clerk drives it: display only, the empty-list messages, delete by
// plate after the question, the registration form opened on the current vehicle and the list read again
// when it closes, the filter that finds nothing, the group-message numbers and the export.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "enrolbook_fixture.h"
#include "list_standins.h"
#include "screenshot.h"
#include "w_guakao_dengji.h"
#include "w_guakao_dengji_search.h"
#include "w_guakao_dengji_search_view.h"
#include "w_guakao_dengji_view.h"

namespace {

// Stand-ins for the windows the list hands over to: they keep what they were given and close.
std::string g_numbers;
long g_count = -1;
int g_smsOpened = 0;
using list_standins::g_filter;

class w_sms_guakaoall_main : public vt::Window {
  public:
    w_sms_guakaoall_main() {
        setClassName("w_sms_guakaoall_main");
        on("open", [this](vt::Args&) {
            ++g_smsOpened;
            g_numbers = vt::globals().get("is_电话号码").toString();
            g_count = static_cast<long>(vt::globals().get("is_shoujicount").toInt64());
            vt::Close(this);
        });
    }
};

class RegistrationList : public EnrolbookWindowTest {
  protected:
    void SetUp() override {
        EnrolbookWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::registerClass<w_sms_guakaoall_main>("w_sms_guakaoall_main");
        vt::registerClass<list_standins::w_dw_filter>("w_dw_filter");
        g_filter = nullptr;
        g_numbers.clear();
        g_count = -1;
        g_smsOpened = 0;
    }

    void registerVehicles(std::initializer_list<const char*> rows) {
        for (const char* values : rows)
            ASSERT_EQ(
                db().execute(
                    std::string("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 电话号码2) "
                                "values (") +
                    values + ")"),
                0)
                << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    w_guakao_dengji_view* openList() {
        vt::Open("w_guakao_dengji_view");
        return vt::openInstance<w_guakao_dengji_view>("w_guakao_dengji_view");
    }
    long committed(const std::string& where) {
        db().rollback();
        int64_t n = -1;
        db().selectInto("select count(*) from table_车辆登记表 where " + where, {}, {&n});
        db().rollback();
        return static_cast<long>(n);
    }
    std::string lastText(std::source_location where = std::source_location::current()) const {
        return vt::test::lastShown(*dialogs_, where).text;
    }
};

TEST_F(RegistrationList, AnEmptyRegisterSaysWhatCannotBeDone) {
    w_guakao_dengji_view* w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    struct Case {
        vt::CommandButton* button;
        const char* text;
    };
    for (const Case& c : {Case{w->cb_修改, "系统没有数据不能修改"}, Case{w->cb_删除, "没有数据不能删除"},
                          Case{w->cb_保存, "无打印数据"}, Case{w->cb_导入excel, "无数据,不能导出"},
                          Case{w->cb_1, "无数据,不能发短信"}}) {
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(c.button);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "提示");
        EXPECT_EQ(lastText(), c.text);
    }
    EXPECT_EQ(g_smsOpened, 0);
}

TEST_F(RegistrationList, ShowsEveryVehicleForReadingOnly) {
    registerVehicles({"'DJ1', '湘A1', '甲', '1301'", "'DJ2', '湘A2', '乙', '1302'"});
    w_guakao_dengji_view* w = openList();
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    enrolbook_screenshot(*w);
    // Every caption of the button row shows whole, in its own button.
    for (vt::CommandButton* b :
         {w->cb_查询, w->cb_修改, w->cb_删除, w->cb_2, w->cb_保存, w->cb_导入excel, w->cb_1, w->cb_退出}) {
        const auto* button = static_cast<const QPushButton*>(b->widget());
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text().trimmed()) + 2 * margin,
                  button->width())
            << b->text();
    }
    for (const char* column : {"登记编号", "车辆状态", "车主姓名", "车牌号码", "管理费金额"})
        EXPECT_EQ(w->dw_1->describe(std::string(column) + ".tabsequence"), "0") << column;
}

// A register of thousands of vehicles: every list of the register reads a page at a time as the clerk
// scrolls, and shows every vehicle, in the order a read of the whole register gives.
TEST_F(RegistrationList, EveryRegisterListReadsTheRegisterAsTheClerkScrolls) {
    constexpr int kVehicles = 2500;
    std::vector<vt::Value> rows;
    for (int v = 1; v <= kVehicles; ++v)
        for (const vt::Value& x : {vt::Value("DJ" + std::to_string(v)), vt::Value("湘A" + std::to_string(v)),
                                   vt::Value("车主" + std::to_string(v))})
            rows.push_back(x);
    ASSERT_EQ(db().insertRows("table_车辆登记表", {"登记编号", "车牌号码", "车主姓名"}, rows), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    auto numbers = [](vt::dw::DataStore& store) {
        std::vector<std::string> out;
        for (long r = 1; r <= store.rowCount(); ++r) out.push_back(store.getItem(r, "登记编号").toString());
        return out;
    };
    vt::dw::DataStore whole("dw_guakaodeng_xin_view");
    whole.setTransObject(db());
    whole.retrieve();
    ASSERT_EQ(whole.rowCount(), kVehicles);
    const std::vector<std::string> expected = numbers(whole);
    whole.reset();
    ASSERT_EQ(db().rollback(), 0);
    for (const char* window :
         {"w_guakao_dengji_view", "w_guakao_dengji_search", "w_member_make_card_view",
          "w_guakao_dengji_daoqi_banli", "w_guakao_dengji_daoqi_banli_vazarad",
          "w_guakao_dengji_daoqi_banli_nianshen", "w_guakao_dengji_daoqi_banli_guakaodaoqi",
          "w_guakao_dengji_daoqi_banli_erjiweihu", "w_guakao_dengji_daoqi_banli_yingyunzheng"}) {
        SCOPED_TRACE(window);
        vt::Open(window);
        auto* w = vt::openInstance<registration_list>(window);
        ASSERT_NE(w, nullptr);
        vt::dw::DataStore& list = w->dw_1->model();
        ASSERT_TRUE(list.readingOn());
        const long first = list.heldRowCount();
        EXPECT_LT(first, kVehicles);
        vt::test::activate(*w);
        w->dw_1->canvas()->setFocus();
        for (int i = 0; i < 40 && list.heldRowCount() == first; ++i) vt::test::press(Qt::Key_PageDown);
        EXPECT_GT(list.heldRowCount(), first);
        EXPECT_EQ(numbers(list), expected);
        vt::Close(w);
    }
}

TEST_F(RegistrationList, DeletesTheCurrentVehicleByItsPlateAfterAsking) {
    registerVehicles({"'DJ1', '湘A1', '甲', '1301'", "'DJ2', '湘A2', '乙', '1302'"});
    w_guakao_dengji_view* w = openList();
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    const std::string plate = w->dw_1->getItem(2, "车牌号码").toString();
    w->dw_1->setRow(2);
    dialogs_->answerMessageBox(2);
    vt::test::clickButton(w->cb_删除);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "注意");
    EXPECT_EQ(lastText(), "是否真的删除当前行数据？");
    EXPECT_EQ(w->dw_1->rowCount(), 2);
    EXPECT_EQ(committed("1 = 1"), 2);
    w->dw_1->setRow(2);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_删除);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(committed("车牌号码 = '" + plate + "'"), 0);
    EXPECT_EQ(committed("1 = 1"), 1);
}

TEST_F(RegistrationList, TheFormOpensOnTheCurrentVehicleAndItsSaveShowsInTheList) {
    registerVehicles({"'DJ1', '湘A1', '甲', '1301'"});
    w_guakao_dengji_view* w = openList();
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    bool ran = false;
    vt::test::whenOpen<w_guakao_dengji>("w_guakao_dengji", [&](w_guakao_dengji& form) {
        ran = true;
        EXPECT_EQ(form.is_登记编号, "DJ1");
        vt::test::typeIntoCell(form.dw_1, 1, "车主姓名", "甲改");
        vt::test::typeIntoCell(form.dw_1, 1, "管理费金额", "100");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(form.cb_3);
        EXPECT_EQ(lastText(), "数据保存成功！");
        vt::Close(&form);
    });
    vt::test::clickButton(w->cb_修改);
    EXPECT_TRUE(ran);
    EXPECT_EQ(w->dw_1->getItem(1, "车主姓名").toString(), "甲改");
}

TEST_F(RegistrationList, AFilterThatFindsNothingShowsTheWholeRegisterAgain) {
    registerVehicles({"'DJ1', '湘A1', '甲', '1301'", "'DJ2', '湘A2', '乙', '1302'"});
    w_guakao_dengji_view* w = openList();
    g_filter = "车主姓名 = '乙'";
    vt::test::clickButton(w->cb_查询);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "车主姓名").toString(), "乙");
    g_filter = "车主姓名 = '无人'";
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_查询);
    EXPECT_EQ(lastText(), "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！");
    EXPECT_EQ(w->dw_1->rowCount(), 2);
}

TEST_F(RegistrationList, GathersTheListedMobileNumbersAfresh) {
    registerVehicles({"'DJ1', '湘A1', '甲', 'A'", "'DJ2', '湘A2', '乙', 'B'", "'DJ3', '湘A3', '丙', 'C'"});
    w_guakao_dengji_view* w = openList();
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    // What an earlier list gathered is not sent again.
    vt::globals().set("is_电话号码", vt::Value("OLD;"));
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(g_smsOpened, 1);
    EXPECT_EQ(g_count, 3);
    const std::string expected = w->dw_1->getItem(3, "电话号码2").toString() + ";" +
                                 w->dw_1->getItem(2, "电话号码2").toString() + ";" +
                                 w->dw_1->getItem(1, "电话号码2").toString() + ";";
    EXPECT_EQ(g_numbers, expected);
    // A listed owner without a number stops the gathering.
    vt::test::setValueDirectly(w->dw_1, 2, "电话号码2", vt::Value(""));  // as stored
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(lastText(), "资料列表中有电话号码为空，请填写电话号码后再发送短信!");
    EXPECT_EQ(g_smsOpened, 1);
}

// What a spreadsheet reader sees of the workbook: the heading row's fonts, the frozen pane, the filter, the
// page set-up and print titles, and each number and date cell of the first data row (a line each).
std::string readWorkbookLayout(const std::string& path) {
    const std::string script =
        "import sys, datetime, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "print('bold', all(c.font.b for c in ws[1] if c.value is not None))\n"
        "print('freeze', ws.freeze_panes)\n"
        "print('filter', ws.auto_filter.ref)\n"
        "ps = ws.page_setup\n"
        "print('page', ps.orientation, ps.paperSize, ps.fitToWidth, ps.fitToHeight,"
        " ws.sheet_properties.pageSetUpPr.fitToPage)\n"
        "print('titles', ws.print_title_rows)\n"
        "for c in ws[2]:\n"
        "    if isinstance(c.value, float): print('n', repr(c.value))\n"
        "    elif isinstance(c.value, datetime.datetime): print('d', c.number_format)\n";
    const std::string py =
        QDir::temp().filePath(QString("vantorel_xlsx_%1.py").arg(::getpid())).toStdString();
    std::ofstream(py) << script;
    std::string out;
    if (FILE* p = popen(("/usr/bin/python3 '" + py + "' '" + path + "' 2>&1").c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    std::remove(py.c_str());
    return out;
}

TEST_F(RegistrationList, ExportsTheListAsAWorkbookReadyToUse) {
    registerVehicles({"'DJ1', '湘A1', '甲', '1301'"});
    ASSERT_EQ(db().execute("update table_车辆登记表 set 核定吨数 = 3.7, 入籍日期 = '2026-06-19' "
                           "where 登记编号 = 'DJ1'"),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string typed = dir.path().toStdString() + "/车辆.xls";
    const std::string written = typed + "x";
    std::vector<std::string> opened;
    vt::setUrlOpener([&](const std::string& url) {
        opened.push_back(QUrl(QString::fromStdString(url)).toLocalFile().toStdString());
        return true;
    });
    w_guakao_dengji_view* w = openList();
    dialogs_->answerFileSave(typed);
    dialogs_->answerMessageBox(1);  // Yes: open it
    vt::test::clickButton(w->cb_导入excel);
    // The file dialog offers the workbook once; the success names the file and offers to open it.
    EXPECT_EQ(dialogs_->shown().front().text, "excel files(*.xlsx),*.xlsx");
    EXPECT_EQ(lastText(), "存储文件成功!\n" + written + "\n\n是否打开这个文件?");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).buttons, vt::MsgButtons::YesNo);
    EXPECT_EQ(opened, std::vector<std::string>{written});
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(written)));
    if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0) {
        const std::string layout = readWorkbookLayout(written);
        for (const char* line : {"bold True\n", "freeze A2\n", "page landscape 9 None 0 True\n",
                                 "titles $1:$1\n", "n 3.7\n", "d yyyy-mm-dd\n"})
            EXPECT_NE(layout.find(line), std::string::npos) << line << " in\n" << layout;
        EXPECT_NE(layout.find("filter A1:"), std::string::npos) << layout;
        EXPECT_EQ(layout.find("3.70000"), std::string::npos) << layout;
    }
    // No: the file stays closed.
    opened.clear();
    dialogs_->answerFileSave(typed);
    dialogs_->answerMessageBox(1);  // overwrite
    dialogs_->answerMessageBox(2);  // do not open
    vt::test::clickButton(w->cb_导入excel);
    EXPECT_TRUE(opened.empty());
    // An existing file is kept when the clerk says No.
    dialogs_->answerFileSave(typed);
    dialogs_->answerMessageBox(2);
    vt::test::clickButton(w->cb_导入excel);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "保存");
}

// The look-up list shares the list's work and opens the current vehicle's card instead of the form.
TEST_F(RegistrationList, TheSearchListOpensTheCurrentVehiclesCard) {
    vt::Open("w_guakao_dengji_search");
    auto* w = vt::openInstance<w_guakao_dengji_search>("w_guakao_dengji_search");
    ASSERT_NE(w, nullptr);
    for (vt::CommandButton* b : {w->cb_2, w->cb_保存, w->cb_导入excel}) {
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(b);
    }
    ASSERT_EQ(dialogs_->shown().size(), 3u);
    EXPECT_EQ(dialogs_->shown()[0].text, "系统没有数据不能修改");
    EXPECT_EQ(dialogs_->shown()[1].text, "无打印数据");
    EXPECT_EQ(dialogs_->shown()[2].text, "无数据,不能导出");
    vt::Close(w);
    vt::test::drain();

    registerVehicles({"'DJ1', '湘A1', '甲', '1301'", "'DJ2', '湘A2', '乙', '1302'"});
    vt::Open("w_guakao_dengji_search");
    w = vt::openInstance<w_guakao_dengji_search>("w_guakao_dengji_search");
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    w->dw_1->setRow(2);
    std::string shown;
    vt::test::whenOpen<w_guakao_dengji_search_view>("w_guakao_dengji_search_view",
                                                    [&](w_guakao_dengji_search_view& card) {
                                                        shown = card.is_登记编号;
                                                        EXPECT_EQ(card.st_3->text(), "车辆入籍登记录入查看");
                                                        vt::Close(&card);
                                                    });
    vt::test::doubleClickRow(w->dw_1, 2);
    EXPECT_EQ(shown, w->dw_1->getItem(2, "登记编号").toString());
    vt::test::doubleClickCell(w->dw_1, 0, "");  // the header opens nothing
}

}  // namespace
