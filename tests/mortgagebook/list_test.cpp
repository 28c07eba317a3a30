// The four mortgage lists driven as a clerk drives them: the empty-list messages of each member, the
// delete of exactly the row shown, the query that finds nothing, the form opened on the current plate and
// the list read again when it closes, the print tool, the export and the slips of every repayment.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwrender/renderer.h"
#include "list_export.h"
#include "m_main.h"
#include "mortgage_fixture.h"
#include "mortgage_list.h"
#include "platform/platform.h"
#include "text_device.h"
#include "w_car_anjie_guanli_dengji.h"
#include "w_car_anjie_guanli_huankuan_dengji.h"

namespace mortgage_test {
namespace {

class MortgageList : public MortgageTest {
  protected:
    mortgage_list* list(const char* className) { return open<mortgage_list>(className, ""); }
    void repayments() {
        store(
            "insert into TAB_车辆按揭还款表 (编号, 车牌号, 还款本金, 余额) values ('00001', '湘A00001', "
            "1234.5, 8765.5)");
        store(
            "insert into TAB_车辆按揭还款表 (编号, 车牌号, 还款本金, 余额) values ('00002', '湘A00001', 0, "
            "8765.5)");
        store("insert into TAB_车辆按揭还款表 (编号, 车牌号) values ('00003', '湘B00002')");
    }
};

TEST_F(MortgageList, EachMemberAnswersAnEmptyListWithItsMessages) {
    QTemporaryDir dir;
    for (const mortgage_list::Member& m : mortgage_list::kMembers) {
        SCOPED_TRACE(m.className);
        mortgage_list* w = list(m.className);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->title(), m.title);
        EXPECT_EQ(w->dw_1->rowCount(), 0);
        EXPECT_EQ(click(w->cb_保存).text, "无打印数据");
        EXPECT_EQ(g_tool.opened, 0);
        EXPECT_EQ(w->cb_1 != nullptr, std::string(m.grid) == "dw_car_anjie_dengji_huankuan_list");
        if (m.form) {
            EXPECT_EQ(click(w->cb_修改).text, "系统没有数据不能修改");
            EXPECT_EQ(click(w->cb_删除).text, "没有数据不能删除");
            // A modify list still saves a sheet with the heading row only.
            const std::string path = dir.filePath(QString::fromUtf8(m.className)).toStdString() + ".xlsx";
            dialogs_->answerFileSave(path);
            EXPECT_EQ(click(w->cb_导入excel).text, list_export_saved_text(path));
            EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
        } else {
            EXPECT_FALSE(w->cb_修改);
            EXPECT_EQ(click(w->cb_导入excel).text, "无数据,不能导出");
        }
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
}

// 是 on "是否打开这个文件?" hands the saved sheet to the desktop's program for it; when none takes it the
// clerk is told so, with the path where the sheet lies.
TEST_F(MortgageList, OpeningTheSavedSheetSaysWhereItLiesWhenNoProgramTakesIt) {
    QTemporaryDir dir;
    mortgage_list* w = list(mortgage_list::kMembers[0].className);
    ASSERT_TRUE(w);
    const std::string path = dir.filePath("按揭.xlsx").toStdString();
    for (bool taken : {true, false}) {
        SCOPED_TRACE(taken);
        std::vector<std::string> opened;
        vt::setUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return taken;
        });
        QFile::remove(QString::fromStdString(path));
        dialogs_->answerFileSave(path);
        const auto last = taken ? click(w->cb_导入excel, {1}) : click(w->cb_导入excel, {1, 1});
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(QUrl(QString::fromStdString(opened[0])).toLocalFile().toStdString(), path);
        if (taken) {
            EXPECT_EQ(last.text, list_export_saved_text(path));
        } else {
            EXPECT_EQ(last.title, "信息提示");
            EXPECT_EQ(last.text, "没有找到可以打开此文件的程序。\n文件已保存在：" + path);
        }
    }
    vt::setUrlOpener([](const std::string&) { return true; });
    vt::test::closeDiscarding(w);
    vt::test::drain();
}

// The same with the desktop's own opener: one that ends with a failure, as xdg-open does on a desktop
// with no program for the file ("no method available"), took nothing, and the clerk is told where the
// sheet lies; one that succeeds shows nothing more. A stand-in opener on the search path plays both.
TEST_F(MortgageList, TheDesktopOpenersFailureIsToldWithTheSheetsPath) {
    QTemporaryDir dir;
    mortgage_list* w = list(mortgage_list::kMembers[0].className);
    ASSERT_TRUE(w);
    const std::string path = dir.filePath("按揭.xlsx").toStdString();
    const std::string bin = dir.filePath("bin").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(bin)));
    const QByteArray searchPath = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(bin) + ":" + searchPath);
    vt::setUrlOpener(nullptr);
    for (const int status : {0, 3}) {
        SCOPED_TRACE(status);
        {
            QFile opener(QString::fromStdString(bin + "/xdg-open"));
            ASSERT_TRUE(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
            opener.write(QByteArray::fromStdString(
                "#!/bin/sh\necho \"$1\" > \"" + bin + "/opened\"\n" +
                (status ? "echo 'xdg-open: no method available for opening '\"$1\" >&2\n" : "") + "exit " +
                std::to_string(status) + "\n"));
            opener.close();
            opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QFile::remove(QString::fromStdString(path));
        QFile::remove(QString::fromStdString(bin + "/opened"));
        dialogs_->answerFileSave(path);
        const auto last = status == 0 ? click(w->cb_导入excel, {1}) : click(w->cb_导入excel, {1, 1});
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(bin + "/opened"))) << "the opener was not run";
        if (status == 0) {
            EXPECT_EQ(last.text, list_export_saved_text(path));
        } else {
            EXPECT_EQ(last.title, "信息提示");
            EXPECT_EQ(last.text, "没有找到可以打开此文件的程序。\n文件已保存在：" + path);
        }
    }
    qputenv("PATH", searchPath);
    vt::setUrlOpener([](const std::string&) { return true; });
    vt::test::closeDiscarding(w);
    vt::test::drain();
}

TEST_F(MortgageList, DeleteRemovesExactlyTheRowShownAfterTheQuestion) {
    // Two repayments alike in every column shown; a registration of the same plate.
    store("insert into TAB_车辆按揭还款表 (编号, 车牌号) values ('', '湘A00001')");
    store("insert into TAB_车辆按揭还款表 (编号, 车牌号) values ('', '湘A00001')");
    store("insert into Tab_车辆按揭登记 (编号, 车牌号) values ('00001', '湘A00001')");
    mortgage_list* w = list("w_car_anjie_guanli_huankua_dengji_view");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    w->dw_1->setRow(2);
    const auto asked = click(w->cb_删除, {2});
    EXPECT_EQ(asked.title, "注意");
    EXPECT_EQ(asked.text, "是否真的删除当前行数据？");
    EXPECT_EQ(w->dw_1->getRow(), 1);
    EXPECT_EQ(count("TAB_车辆按揭还款表"), 2);
    click(w->cb_删除, {1});
    EXPECT_EQ(count("TAB_车辆按揭还款表"), 1);
    EXPECT_EQ(w->dw_1->rowCount(), 1);

    // Deleting the registration leaves the plate's repayment.
    mortgage_list* r = list("w_car_anjie_guanli_dengji_view");
    ASSERT_EQ(r->dw_1->rowCount(), 1);
    click(r->cb_删除, {1});
    EXPECT_EQ(count("Tab_车辆按揭登记"), 0);
    EXPECT_EQ(count("TAB_车辆按揭还款表"), 1);
}

TEST_F(MortgageList, AQueryThatFindsNothingShowsEveryRowAgain) {
    repayments();
    struct Case {
        const char* member;
        const char* message;
    };
    const Case cases[] = {
        {"w_car_anjie_guanli_huankua_dengji_view",
         "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！"},
        {"w_car_anjie_guanli_huankua_dengji_search", "没有找到指定条件的记录！\r\n现在重新显示所有记录！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        mortgage_list* w = list(c.member);
        ASSERT_TRUE(w);
        g_filter = "车牌号 = '湘Z00000'";
        const auto box = click(w->cb_查询);
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(w->dw_1->rowCount(), 3);
        // A query that finds rows keeps its filter for the print tool.
        g_filter = "车牌号 = '湘A00001'";
        vt::test::clickButton(w->cb_查询);
        EXPECT_EQ(w->dw_1->rowCount(), 2);
        vt::test::clickButton(w->cb_保存);
        EXPECT_EQ(g_tool.rows, 2);
        EXPECT_EQ(g_tool.title1, "车辆按揭还款列表");
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
}

TEST_F(MortgageList, ModifyOpensTheFormOnThePlateAndItsCloseReadsTheListAgain) {
    repayments();
    mortgage_list* w = list("w_car_anjie_guanli_huankua_dengji_view");
    ASSERT_TRUE(w);
    vt::test::doubleClickRow(w->dw_1, 1);
    auto* form = vt::openInstance<w_car_anjie_guanli_huankuan_dengji>("w_car_anjie_guanli_huankuan_dengji");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->st_3->text(), w_car_anjie_guanli_huankuan_dengji::kModifyCaption);
    ASSERT_EQ(form->dw_1->rowCount(), 2);  // every repayment of the plate
    type(form->dw_1, 2, "备注", "改过");
    EXPECT_EQ(click(form->cb_3).text, "数据保存成功！");
    // Asked for another plate while holding nothing unsaved, the form takes it. The second open
    // closes the form and opens it afresh, so the form is looked up again.
    w->dw_1->setRow(3);
    vt::test::clickButton(w->cb_修改);
    form = vt::openInstance<w_car_anjie_guanli_huankuan_dengji>("w_car_anjie_guanli_huankuan_dengji");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->is_编号, "湘B00002");
    vt::test::closeDiscarding(form);
    vt::test::drain();
    EXPECT_EQ(w->dw_1->getItem(2, "备注").toString(), "改过");
}

TEST_F(MortgageList, TheSlipPrintShowsEveryRepaymentWhateverTheFilter) {
    repayments();
    vt::SetProfileString("app.ini", "option", "company_name", "长沙顺达运输有限公司");
    mortgage_list* w = list("w_car_anjie_guanli_huankua_dengji_search");
    ASSERT_TRUE(w);
    screenshot(*w, "w_car_anjie_guanli_huankua_dengji_search");
    g_filter = "车牌号 = '湘B00002'";
    vt::test::clickButton(w->cb_查询);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(g_voucher.opened, 1);
    EXPECT_EQ(g_voucher.rows, 3);
    EXPECT_EQ(g_voucher.company, "长沙顺达运输有限公司");

    // Each slip prints its amounts as stored: the principal with separators and two places.
    vt::dw::DataStore* slips = w->dw_print->model().nestedReport("dw_1", 0);
    ASSERT_TRUE(slips);
    vt::dw::Renderer r(*slips);
    r.refresh();
    const std::string text = vt::test::drawnText(
        1000, 1000, [&](QPainter& p) { r.paintBand(p, r.bodyBands().front(), QPoint(0, 0), {}); });
    for (const char* expected : {"长沙顺达运输有限公司", "车辆按揭还款单", "NO:", "00001", "A00001",
                                 "1,234.50", "第 1 页，共 1页", "8765.5", "本金余额:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    const std::string second = vt::test::drawnText(
        1000, 1000, [&](QPainter& p) { r.paintBand(p, r.bodyBands().at(1), QPoint(0, 0), {}); });
    EXPECT_NE(second.find("|.00|"), std::string::npos) << second;
}

TEST_F(MortgageList, TheMainMenuOpensTheFormsForANewRecordAndTheLists) {
    vt::m_main menu;
    ASSERT_TRUE(menu.item("m_anjie_huankuan"));
    menu.item("m_anjie_huankuan")->click();
    auto* form = vt::openInstance<w_car_anjie_guanli_huankuan_dengji>("w_car_anjie_guanli_huankuan_dengji");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->st_3->text(), w_car_anjie_guanli_huankuan_dengji::kAddCaption);
    screenshot(*form, "w_car_anjie_guanli_huankuan_dengji");
    for (const mortgage_list::Member& m : mortgage_list::kMembers) {
        bool found = false;
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
            if (e.className != m.className) continue;
            found = true;
            menu.item(std::string(e.item))->click();
            EXPECT_TRUE(vt::openInstance(m.className)) << m.className;
        }
        EXPECT_TRUE(found) << m.className;
    }
}

}  // namespace
}  // namespace mortgage_test
