// The list windows of the change records and of the cancelled vehicles: the query through the filter
// dialog, modify and delete of exactly the row shown, the print tool's titles, the workbook export, the
// restore of an affiliation and the purge of a cancelled vehicle.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

#include "alterdesk_fixture.h"
#include "change_list.h"
#include "clerk_keys.h"
#include "held_meanwhile.h"
#include "list_export.h"
#include "list_standins.h"
#include "locks_watched.h"
#include "row_guard.h"
#include "w_cheliang_change_dengji.h"
#include "w_chezhu_change_dengji.h"
#include "w_guakao_change_dengji_view.h"
#include "w_guakao_lost_cheliang_search.h"

namespace {

using list_standins::g_filter;
using list_standins::g_handed;
using list_standins::g_tool;

// Drives the list windows through their common base change_list: open by name, put the wanted row
// in focus, click, then compare the message box, the rows shown and the committed tables. The
// filter dialog and the print tool are replaced in SetUp, so a test writes g_filter before it
// clicks cb_查询 and reads g_handed or g_tool after it clicks cb_保存. Most clicks go through
// clickAnswered, which queues one answer and expects none left over; an action that raises two
// boxes needs one more answer queued beforehand. The seeds commit, since count and registerValue
// roll back before they read.
class Lists : public AlterdeskTest {
  protected:
    void SetUp() override {
        AlterdeskTest::SetUp();
        // Without this the replacements would be installed even though the base setup was skipped
        // or had failed.
        if (IsSkipped() || HasFatalFailure()) return;
        list_standins::install();
        // This global comes back as the first title handed to the print tool.
        vt::globals().set("is_报表标题", vt::Value("运输公司"));
    }
    // 湘A00002 cancelled and 湘A00003 laid up, each by its later record (of the same time, the higher
    // number), and a record of each of 湘A00001, which is in operation.
    void seedStateRecords() {
        for (
            const char* sql : {
                "insert into table_挂靠注销记录表 (挂靠注销编号, 车牌号, 注销时间) values "
                "('00001', '湘A00002', '2026-01-05 09:00:00')",
                "insert into table_挂靠注销记录表 (挂靠注销编号, 车牌号, 注销时间) values "
                "('00002', '湘A00002', '2026-03-01 10:00:00')",
                "insert into table_挂靠注销记录表 (挂靠注销编号, 车牌号, 注销时间) values "
                "('00003', '湘A00001', '2026-04-01 10:00:00')",
                "insert into table_车辆报停记录表 (报停编号, 车牌号, 报停时间) values ('000001', '湘A00003', "
                "'2026-02-01 08:00:00')",
                "insert into table_车辆报停记录表 (报停编号, 车牌号, 报停时间) values ('000002', '湘A00003', "
                "'2026-02-01 08:00:00')",
                "insert into table_车辆报停记录表 (报停编号, 车牌号, 报停时间) values ('000003', '湘A00001', "
                "'2026-02-02 08:00:00')",
            })
            ASSERT_EQ(db().execute(sql), 0) << sql;
        ASSERT_EQ(db().commit(), 0);
    }
    // Two transfers of one vehicle in a row, 甲 to 乙 and 乙 to 张三, so the later one agrees with the
    // owner in the register.
    void seedTransfers() {
        for (const char* sql : {
                 "insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主) values ('00001', "
                 "'湘A00001', "
                 "'甲', '乙')",
                 "insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主) values ('00002', "
                 "'湘A00001', "
                 "'乙', '张三')",
             })
            ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
};

TEST_F(Lists, EveryListOpensByItsNameWithItsButtons) {
    struct Case {
        const char* list;
        const char* title;
        std::vector<const char*> captions;
    };
    const Case cases[] = {
        {"w_chezhu_change_dengji_view",
         "车辆过户登记修改",
         {"[F5]查询过户", "[F2] 修改过户", "[F4]删除过户", "[F5] 打印过户", "[F6]导入excel", "[F7]退出"}},
        {"w_cheliang_change_dengji_view",
         "牌照变更修改",
         {"[F5]查询变更", "[F2] 修改变更", "[F4]删除变更", "[F5] 打印变更", "[F6]导入excel", "[F7]退出"}},
        {"w_guakao_change_dengji_view",
         "挂靠注销登记修改",
         {"[F1]查询注销", "[F2] 修改注销", "[F3] 删除记录", "[F4]恢复挂靠", "[F5] 打印注销", "[F6]导入excel",
          "[F7]退出"}},
        {"w_car_baoting_dengji_view",
         "车辆报停登记修改",
         {"[F5]查询车辆", "[F2] 修改车辆", "[F2] 删除车辆", "[F5] 打印车辆", "[F6]导入excel", "[F7]退出"}},
        {"w_guakao_change_dengji_search",
         "挂靠注销查询",
         {"[F5]查询注销", "[F5] 打印注销", "[F6]导入excel", "[F7]退出"}},
        {"w_car_baoting_dengji_search",
         "车辆报停查询",
         {"[F5]查询车辆", "[F5] 打印车辆", "[F6]导入excel", "[F7]退出"}},
        {"w_cheliang_change_dengji_search",
         "牌照变更查询",
         {"[F5]查询变更", "[F5] 打印变更", "[F6]导入excel", "[F7]退出"}},
        {"w_chezhu_change_dengji_search",
         "车辆过户登记查询",
         {"[F5]查询过户", "[F5] 打印过户", "[F6]导入excel", "[F7]退出"}},
        {"w_guakao_lost_cheliang_search",
         "已注销车辆管理",
         {"[F5]删除车辆", "[F5]查询车辆", "[F5] 打印车辆", "[F6]导入excel", "[F7]退出"}},
    };
    seedTransfers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // The nine lists are different classes, but each can be handled as change_list, which is
        // what lets one loop check them.
        auto* w = open<change_list>(c.list);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->title(), c.title);
        // The buttons from left to right.
        std::vector<std::pair<int, std::string>> buttons;
        // The controls come in no promised order, so the buttons are collected with their x
        // position. Sorting the pairs compares x first and the caption only where two have the
        // same x.
        for (vt::Control* control : w->controls())
            if (auto* b = dynamic_cast<vt::CommandButton*>(control)) buttons.push_back({b->x(), b->text()});
        std::sort(buttons.begin(), buttons.end());
        // Fatal, because the loop below indexes the captions by the number of buttons.
        ASSERT_EQ(buttons.size(), c.captions.size());
        for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i].second, c.captions[i]);
        EXPECT_EQ(w->dw_1->describe("DataWindow.ReadOnly"), "yes")
            << "nothing typed rides along with a delete";
        screenshot(*w);
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
}

TEST_F(Lists, AnEmptyListSaysSoForEveryAction) {
    // Nothing is seeded, so the list opens without a row.
    auto* w = open<change_list>("w_chezhu_change_dengji_view");
    ASSERT_NE(w, nullptr);
    const std::pair<vt::CommandButton*, const char*> cases[] = {
        {w->cb_修改, "系统没有数据不能修改"},
        {w->cb_delete, "没有数据不能删除"},
        {w->cb_保存, "无打印数据"},
        {w->cb_导入excel, "无数据,不能导出"},
    };
    for (const auto& [button, message] : cases) {
        // One box per click: the action stops at its message and asks no further question.
        const auto box = clickAnswered(button);
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.text, message);
    }
    // The print button was among those clicked, and it must have stopped before it reached the
    // tool.
    EXPECT_EQ(g_tool.opened, 0);
}

TEST_F(Lists, AQueryWithoutMatchShowsEverythingAgain) {
    seedTransfers();
    auto* w = open<change_list>("w_chezhu_change_dengji_view");
    ASSERT_NE(w, nullptr);
    // The replaced filter dialog takes its condition from here, so it is set before the query
    // button is clicked.
    g_filter = "新车主 = '张三'";
    vt::test::clickButton(w->cb_查询);
    vt::test::drain();
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    // After a query the first row is the current one, so an action clicked next has a row to work
    // on.
    EXPECT_EQ(w->dw_1->getRow(), 1);

    g_filter = "新车主 = '无人'";
    const auto box = clickAnswered(w->cb_查询);
    EXPECT_EQ(box.text, change_list::kNoDataB);
    // Both transfers are back, not the single row of the query before: a failed query drops the
    // earlier filter as well.
    EXPECT_EQ(w->dw_1->rowCount(), 2);
    // "?" is how the empty filter reads, so the condition that matched nothing is not left behind
    // for the next retrieve.
    EXPECT_EQ(w->dw_1->describe("DataWindow.Table.Filter"), "?");
}

TEST_F(Lists, DeleteRemovesTheRecordShownAndLeavesTheRegister) {
    seedTransfers();
    ASSERT_EQ(db().execute("update table_车辆登记表 set 车主姓名 = '张三' where 车牌号码 = '湘A00001'"), 0);
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<change_list>("w_chezhu_change_dengji_view");
    ASSERT_NE(w, nullptr);
    // The row is looked up by its number, so the test does not depend on the order in which the
    // list shows its records.
    const long row = w->dw_1->find("车主异动编号 = '00002'", 1, 2);
    ASSERT_GT(row, 0);
    w->dw_1->setRow(row);
    // The same click is answered No first and Yes further down, so the question itself is shown to
    // decide.
    clickAnswered(w->cb_delete, 2);  // No
    EXPECT_EQ(count("table_车主异动记录表", "1 = 1"), 2);
    // The row is looked up again, so the delete does not rely on where the refused one left the
    // list.
    w->dw_1->setRow(w->dw_1->find("车主异动编号 = '00002'", 1, 2));
    clickAnswered(w->cb_delete, 1);
    EXPECT_EQ(count("table_车主异动记录表", "车主异动编号 = '00002'"), 0);
    // The other transfer is of the same vehicle; a delete that went by the plate would have taken
    // it too.
    EXPECT_EQ(count("table_车主异动记录表", "车主异动编号 = '00001'"), 1);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    // Transfer 00002 is what made 张三 the owner. Deleting its record does not turn the owner back
    // to 乙.
    EXPECT_EQ(registerValue("湘A00001", "车主姓名"), "张三") << "the change itself stays";
}

TEST_F(Lists, ModifyOpensTheFormWhichRefreshesTheListWhenItCloses) {
    seedTransfers();
    auto* list = open<change_list>("w_chezhu_change_dengji_view");
    ASSERT_NE(list, nullptr);
    // The list is narrowed to one of the two transfers, so that a refresh that lost the filter
    // would show more than one row.
    g_filter = "车主异动编号 = '00001'";
    vt::test::clickButton(list->cb_查询);
    vt::test::drain();
    ASSERT_EQ(list->dw_1->rowCount(), 1);
    // A double click on the row opens the form just as the modify button does.
    vt::test::doubleClickRow(list->dw_1, 1);
    vt::test::drain();
    auto* form = vt::openInstance<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->st_3->text(), "车主异动修改");
    EXPECT_EQ(form->dw_1->getItem(1, "车主异动编号").toString(), "00001");
    // Another workstation adds a transfer meanwhile; the refresh keeps the list's filter.
    ASSERT_EQ(db().execute("insert into table_车主异动记录表 (车主异动编号) values ('00003')"), 0);
    ASSERT_EQ(db().execute("update table_车主异动记录表 set 备注 = '改' where 车主异动编号 = '00001'"), 0);
    ASSERT_EQ(db().commit(), 0);
    vt::test::closeDiscarding(form);
    vt::test::drain();
    // The table now holds three transfers, so one row means that the filter outlived the refresh.
    ASSERT_EQ(list->dw_1->rowCount(), 1);
    // The remark was written past the form, straight into the database, so the list can show it
    // only by reading again.
    EXPECT_EQ(list->dw_1->getItem(1, "备注").toString(), "改");
}

// A change form opened for a new record from the menu, then chosen again from its list, shows each record
// the clerk chose while it holds nothing typed; once the clerk typed into it, it stays on its record.
TEST_F(Lists, AFormChosenAgainFromItsListShowsTheNewRecordUnlessTheClerkTypedIntoIt) {
    // The four lists differ in form, table and key column, and the same steps are run for each.
    struct Case {
        const char* list;
        const char* form;
        const char* table;
        const char* key;
    };
    for (const Case& c : {
             Case{"w_chezhu_change_dengji_view", "w_chezhu_change_dengji", "table_车主异动记录表",
                  "车主异动编号"},
             Case{"w_cheliang_change_dengji_view", "w_cheliang_change_dengji", "table_车牌变更记录表",
                  "牌照变更编号"},
             Case{"w_guakao_change_dengji_view", "w_guakao_change_dengji", "table_挂靠注销记录表",
                  "挂靠注销编号"},
             Case{"w_car_baoting_dengji_view", "w_car_baoting_dengji", "table_车辆报停记录表", "报停编号"},
         }) {
        SCOPED_TRACE(c.list);
        for (const char* no : {"00001", "00002"})
            ASSERT_EQ(db().execute(std::string("insert into ") + c.table + " (" + c.key + ") values ('" + no +
                                   "')"),
                      0)
                << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        // The form is open before the list asks for it, so the first choice meets an existing
        // window and not a fresh one.
        vt::OpenWithParm(c.form, std::string());  // as the main menu opens it, for a new record
        auto* list = open<change_list>(c.list);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->dw_1->rowCount(), 2);
        // Chooses a record in the list and returns the number the form then shows, or an empty
        // string when there is no form or it has no row.
        auto choose = [&](const char* no) {
            list->dw_1->setRow(list->dw_1->find(std::string(c.key) + " = '" + no + "'", 1, 2));
            vt::test::clickButton(list->cb_修改);
            vt::test::drain();
            vt::Window* form = vt::openInstance(c.form);
            // The control is fetched by name because the class of the form changes with the case.
            auto* dw = form ? form->control<vt::DataWindow>("dw_1") : nullptr;
            return dw && dw->rowCount() > 0 ? dw->getItem(1, c.key).toString() : std::string();
        };
        EXPECT_EQ(choose("00001"), "00001") << "the untouched new form makes way";
        EXPECT_EQ(choose("00002"), "00002");

        auto* dw = vt::openInstance(c.form)->control<vt::DataWindow>("dw_1");
        dw->setFocus();
        dw->setRow(1);
        dw->setColumn("备注");
        ASSERT_NE(dw->editorWidget(), nullptr);
        // The digit goes into the editor and is not accepted, so it is still pending text. The
        // form has to count that as typed, too.
        QTest::keyClicks(dw->editorWidget(), "9");
        // The answer is the old number: the form refuses the new record and stays on 00002.
        EXPECT_EQ(choose("00001"), "00002") << "what the clerk typed is kept";
        // getText reads the pending text of the editor, so this shows that the refused choice did
        // not wipe the digit.
        EXPECT_NE(dw->getText().find('9'), std::string::npos);
        // A form left open with typing in it would be in the way of the next case.
        vt::closeAllWindows();
        vt::test::drain();
    }
}

TEST_F(Lists, PrintHandsTheTitlesToThePrintTool) {
    seedTransfers();
    // The lay-up lists need a record as well, because an empty list refuses to print.
    ASSERT_EQ(
        db().execute("insert into table_车辆报停记录表 (报停编号, 车牌号) values ('000001', '湘A00003')"), 0);
    ASSERT_EQ(db().commit(), 0);
    struct Case {
        const char* list;
        const char* title2;
    };
    // The two transfer lists share their second title, while the two lay-up lists each have their
    // own.
    for (const Case& c : {Case{"w_chezhu_change_dengji_view", "车辆过户信息列表"},
                          Case{"w_chezhu_change_dengji_search", "车辆过户信息列表"},
                          Case{"w_car_baoting_dengji_view", "车辆报停信息"},
                          Case{"w_car_baoting_dengji_search", "车辆报停查询"}}) {
        SCOPED_TRACE(c.list);
        auto* w = open<change_list>(c.list);
        ASSERT_NE(w, nullptr);
        vt::test::clickButton(w->cb_保存);
        vt::test::drain();
        EXPECT_EQ(g_handed.str_title_1, "运输公司");
        EXPECT_EQ(g_handed.str_title_2, c.title2);
        EXPECT_EQ(g_handed.str_title_3, "todaypage");
        EXPECT_EQ(g_handed.str_align_3, 3);
        // The tool gets the list's own control. This also tells the two transfer lists apart, as
        // their titles are the same.
        EXPECT_EQ(g_handed.str_dw.get(), w->dw_1);
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
}

TEST_F(Lists, ExportWritesTheShownRowsAndAsksBeforeOverwriting) {
    seedTransfers();
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/过户.xlsx";
    auto* w = open<change_list>("w_chezhu_change_dengji_search");
    ASSERT_NE(w, nullptr);
    // Two queues are filled here: the path for the file dialog, and through clickAnswered the
    // answer to the message that follows.
    dialogs_->answerFileSave(path);
    EXPECT_EQ(clickAnswered(w->cb_导入excel).text, list_export_saved_text(path));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));
    // Measured before the file is emptied below, to prove at the end that the first export did
    // write something.
    const auto size = QFile(QString::fromStdString(path)).size();
    // An existing file answered No stays as it was.
    QFile::resize(QString::fromStdString(path), 0);
    dialogs_->answerFileSave(path);
    // Answer 2 is No. The file was cut to 0 bytes beforehand, so an export that overwrote it
    // anyway would show in its size.
    const auto box = clickAnswered(w->cb_导入excel, 2);
    EXPECT_EQ(box.title, "保存");
    EXPECT_EQ(box.text, "文件" + path + "已经存在，是否要覆盖?");
    EXPECT_EQ(QFile(QString::fromStdString(path)).size(), 0);
    EXPECT_GT(size, 0);
    // A file that cannot be written is reported, not passed over.
    dialogs_->answerFileSave(dir.path().toStdString() + "/没有的目录/过户.xlsx");
    // The folder in this path does not exist, so the file cannot be created.
    EXPECT_EQ(clickAnswered(w->cb_导入excel).text, "存储文件失败!");
}

TEST_F(Lists, RestoreBringsTheVehicleBackOrKeepsTheRecord) {
    for (const char* sql : {
             "insert into table_挂靠注销记录表 (挂靠注销编号, 车牌号) values ('00001', '湘A00002')",
             // a plate that no vehicle carries any more
             "insert into table_挂靠注销记录表 (挂靠注销编号, 车牌号) values ('00002', '湘Z99999')",
         })
        ASSERT_EQ(db().execute(sql), 0);
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_guakao_change_dengji_view>("w_guakao_change_dengji_view");
    ASSERT_NE(w, nullptr);
    // Finds the row by number each time, since a restore changes the list and with it the row
    // positions.
    auto rowOf = [&](const char* number) {
        return w->dw_1->find(std::string("挂靠注销编号 = '") + number + "'", 1, w->dw_1->rowCount());
    };

    w->dw_1->setRow(rowOf("00001"));
    // On this window cb_删除 restores the affiliation; the button that deletes a record is
    // cb_delete.
    auto box = clickAnswered(w->cb_删除, 2);  // No
    EXPECT_EQ(box.title, "注意");
    EXPECT_EQ(count("table_挂靠注销记录表", "1 = 1"), 2);
    EXPECT_EQ(registerValue("湘A00002", "车辆状态"), "已注销");

    w->dw_1->setRow(rowOf("00001"));
    // One answer is enough: a restore that succeeds asks its question and raises no second box.
    clickAnswered(w->cb_删除);
    EXPECT_EQ(count("table_挂靠注销记录表", "挂靠注销编号 = '00001'"), 0);
    // Both the text and the flag are turned back, the reverse of what a cancellation writes.
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00002' and 车辆状态 = '正常经营' and 状态 = '1'"), 1);

    w->dw_1->setRow(rowOf("00002"));
    // Two boxes come up here, the question and then the refusal. This answers the first, and
    // clickAnswered queues the answer to the second.
    dialogs_->answerMessageBox(1);
    box = clickAnswered(w->cb_删除);
    EXPECT_EQ(box.text, "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");
    // No registered vehicle has this plate, so there is nothing to restore, and the record must
    // not be deleted as if there were.
    EXPECT_EQ(count("table_挂靠注销记录表", "挂靠注销编号 = '00002'"), 1)
        << "nothing restored, the record stays";
}

TEST_F(Lists, TheRecordThatHoldsAVehiclesStateCannotBeDeleted) {
    // A fatal failure in the seed leaves just that helper; this wrapper makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(seedStateRecords());
    struct Case {
        const char* list;
        const char* keyColumn;
        const char* table;
        const char* held;     // the record that holds the state: refused
        const char* older;    // an older record of the same vehicle: deleted
        const char* running;  // a record of a vehicle in operation: deleted
        const char* refusal;
    };
    // Among the cancellations the time decides: 00002 of March is later than 00001 of January. The
    // two lay-ups have the same time, so the higher number, 000002, holds the state.
    const Case cases[] = {
        {"w_guakao_change_dengji_view", "挂靠注销编号", "table_挂靠注销记录表", "00002", "00001", "00003",
         "该车现在的注销就是这条记录登记的，不能删除！\r\n要恢复该车的挂靠，请用本窗口的<[F4]恢复挂靠>。"},
        // the same time: the higher number is the later record
        {"w_car_baoting_dengji_view", "报停编号", "table_车辆报停记录表", "000002", "000001", "000003",
         "该车现在的报停就是这条记录登记的，不能删除！\r\n要恢复该车的经营，请在<挂靠登记修改>中修改它的车辆"
         "状态。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto* w = open<change_list>(c.list);
        ASSERT_NE(w, nullptr);
        // The ASSERT in here leaves the lambda alone, so after a failure the case goes on with the
        // row that was current before.
        auto select = [&](const char* number) {
            const long row =
                w->dw_1->find(std::string(c.keyColumn) + " = '" + number + "'", 1, w->dw_1->rowCount());
            ASSERT_GT(row, 0) << number;
            w->dw_1->setRow(row);
        };
        auto stored = [&](const char* number) {
            return count(c.table, std::string(c.keyColumn) + " = '" + number + "'");
        };
        select(c.held);
        // The single answer goes to the refusal, so the list refuses before it asks whether to
        // delete.
        auto box = clickAnswered(w->cb_delete);
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.text, c.refusal);
        EXPECT_EQ(stored(c.held), 1);
        // 湘A00001 is in operation, so its record holds no state and may go, although it is the
        // only one of that vehicle in the table.
        for (const char* number : {c.older, c.running}) {
            select(number);
            EXPECT_EQ(clickAnswered(w->cb_delete).text, "是否真的删除当前行数据？") << number;
            EXPECT_EQ(stored(number), 0) << number;
        }
        // The older record is gone by now, which makes this the vehicle's last one; the refusal
        // must not depend on there being another.
        select(c.held);
        EXPECT_EQ(clickAnswered(w->cb_delete).text, c.refusal) << "still the vehicle's record";
        EXPECT_EQ(stored(c.held), 1);
        vt::Close(w);
        vt::test::drain();
    }
}

// A record checked as older before the question, whose later record another desk deletes meanwhile and
// holds its work: the delete waits for that desk and then refuses, the record now holding the state.
TEST_F(Lists, ARecordThatCameToHoldTheStateAtAnotherDeskIsNotDeleted) {
    ASSERT_NO_FATAL_FAILURE(seedStateRecords());
    struct Case {
        const char* list;
        const char* keyColumn;
        const char* table;
        const char* older;  // deletable when the list was read
        const char* later;  // the record another desk deletes
    };
    for (const Case& c :
         {Case{"w_guakao_change_dengji_view", "挂靠注销编号", "table_挂靠注销记录表", "00001", "00002"},
          Case{"w_car_baoting_dengji_view", "报停编号", "table_车辆报停记录表", "000001", "000002"}}) {
        SCOPED_TRACE(c.list);
        auto* w = open<change_list>(c.list);
        ASSERT_NE(w, nullptr);
        const long row =
            w->dw_1->find(std::string(c.keyColumn) + " = '" + c.older + "'", 1, w->dw_1->rowCount());
        ASSERT_GT(row, 0);
        w->dw_1->setRow(row);

        // A second connection plays the other desk, with a transaction of its own.
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        ASSERT_EQ(other.lockSeries(c.table), 0) << other.SQLErrText;
        // Not committed yet: to the list's connection the later record is not finally gone, and
        // 00001 is about to become the one that holds the state.
        ASSERT_EQ(other.execute(std::string("delete from ") + c.table + " where " + c.keyColumn + " = '" +
                                c.later + "'"),
                  0)
            << other.SQLErrText;
        // The click raises two boxes. This answers the question, and the answer queued by
        // clickAnswered goes to the refusal.
        dialogs_->answerMessageBox(1);  // Yes to the question
        // Watched from the question on: the delete takes the records' lock before it reads again.
        const size_t asked = dialogs_->shown().size();
        vt::ScriptedDialogService::Shown box;
        vt::test::actWhileHeld(other, std::chrono::seconds(2), [&] {
            // The first thing after the question has to be the lock on the record table. A read
            // ahead of it could still find the later record and let the older one be deleted on an
            // outdated answer.
            EXPECT_EQ(vt::test::locksBeforeFirstRead(
                          db(), [&] { box = clickAnswered(w->cb_delete); },
                          [&] { return dialogs_->shown().size() > asked; }),
                      c.table);
        });
        other.disconnect();
        EXPECT_EQ(box.title, "提示");
        // This is not the refusal for a record known to hold the state: here the change came after
        // the list had been read.
        EXPECT_EQ(box.text, "该记录已被其他用户修改,请重新查询!");
        EXPECT_EQ(count(c.table, std::string(c.keyColumn) + " = '" + c.older + "'"), 1)
            << "the vehicle's only record stays";
        vt::Close(w);
        vt::test::drain();
    }
}

TEST_F(Lists, PurgeDeletesOnlyAVehicleThatIsStillCancelled) {
    // 湘A00002 carries a fraction, a time of day and an amount, and its purge further down has to
    // go through with these values in the row.
    for (const char* sql : {
             "update table_车辆登记表 set 核定吨数 = 12.3, 入籍日期 = '2024-02-29 10:11:12', 保险金额 = "
             "1234.5 "
             "where 车牌号码 = '湘A00002'",
             // cancelled under the old rule and restored since: the live flag still says 0
             "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 状态) values ('DJ004', "
             "'湘A00004', '赵四', '正常经营', '0')",
             "insert into table_挂靠注销记录表 (挂靠注销编号, 车牌号) values ('00001', '湘A00002')",
         })
        ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_guakao_lost_cheliang_search>("w_guakao_lost_cheliang_search");
    ASSERT_NE(w, nullptr);
    // Of the data objects of this name, the window has the one that selects the live flag.
    EXPECT_NE(w->dw_1->describe("DataWindow.Table.Select").find("状态 = '0'"), std::string::npos);
    // The list goes by the flag 状态 alone, so it shows 湘A00002 and also 湘A00004, which is in
    // operation again but still has a '0'.
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    auto rowOf = [&](const char* plate) {
        return w->dw_1->find(std::string("车牌号码 = '") + plate + "'", 1, w->dw_1->rowCount());
    };

    w->dw_1->setRow(rowOf("湘A00004"));
    // Yes to the question; the answer queued by the next call is for the box saying that the row
    // has changed.
    dialogs_->answerMessageBox(1);  // changed meanwhile
    auto box = clickAnswered(w->cb_1);
    EXPECT_EQ(box.text, kRowChangedText);
    // The purge looks at the state itself and not at the flag that put the vehicle on the list.
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00004'"), 1) << "a restored vehicle stays";

    w->dw_1->setRow(rowOf("湘A00002"));
    box = clickAnswered(w->cb_1, 2);  // No
    EXPECT_EQ(box.text,
              "你真的要删除本条已注销车辆相关信息吗？(说明执行此操作后将会从挂靠登记表彻底删除该车信息，"
              "该车挂靠资料将从本系统消失)");
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00002'"), 1);

    w->dw_1->setRow(rowOf("湘A00002"));
    clickAnswered(w->cb_1);
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00002'"), 0);
    // The purge takes the register row alone; the cancellation record of the same plate stays in
    // its table.
    EXPECT_EQ(count("table_挂靠注销记录表", "车牌号 = '湘A00002'"), 1) << "nothing else of the vehicle goes";
    // What is left is 湘A00004, whose purge was refused.
    EXPECT_EQ(w->dw_1->rowCount(), 1);

    vt::test::closeDiscarding(w);
    vt::test::drain();
    // The window will not purge this vehicle, so it is removed directly to get an empty list.
    ASSERT_EQ(db().execute("delete from table_车辆登记表 where 车牌号码 = '湘A00004'"), 0);
    ASSERT_EQ(db().commit(), 0);
    // Opened anew, so that the list is read after the delete and comes up without a row.
    w = open<w_guakao_lost_cheliang_search>("w_guakao_lost_cheliang_search");
    ASSERT_NE(w, nullptr);
    box = clickAnswered(w->cb_1);
    EXPECT_EQ(box.text, "没有数据不能取消注销");
}

}  // namespace
