// A clerk's day on a server that ends idle sessions and sessions idle inside a transaction after a second
// or two, with the clerk's pauses longer than that between the steps: every step does what it does on a
// server without those limits, with no box in the server's English. Runs on a server of the test
// program's own, whose settings the test may change.
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "main_menu_rows.h"
#include "private_server.h"
#include "testkit.h"
#include "w_dueroll_add_shoufei_new.h"
#include "w_note_message.h"
#include "w_vehicle_finder.h"
#include "whole_program_fixture.h"
#include "window/dialogs.h"
#include "window/registry.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

using vt::Value;

constexpr long kVehicles = 1500;

// The clerk reads every box as long as the pause between steps before answering it: a box shown while a unit
// of work is open leaves its session idle inside the transaction past the server's limit.
class ReadingClerk : public vt::ScriptedDialogService {
  public:
    ReadingClerk()
        : ScriptedDialogService(
              [](const std::string& what) { ADD_FAILURE() << "unexpected dialog: " << what; }) {}
    int messageBox(const std::string& title, const std::string& text, vt::MsgIcon icon,
                   vt::MsgButtons buttons, int defaultButton) override {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return ScriptedDialogService::messageBox(title, text, icon, buttons, defaultButton);
    }
};

class ServerLimits : public SignedInProgramTest {
  protected:
    void SetUp() override {
        std::string why;
        server_ = vt::test::privateServer(why);
        if (!server_) GTEST_SKIP() << "no server of this program's own to set limits on: " << why;
        SignedInProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pinClocks(vt::DateTime(*vt::Date::make(2026, 12, 18), *vt::Time::make(9, 30, 15)));
        // The vehicle whose dues are paid, with a plan of 300 a month for the year.
        std::string plan =
            "insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, "
            "yearwhich, bz_zuofei";
        std::string fees = "select id, 车牌号码, '1', 2026, 0";
        for (int month = 1; month <= 12; ++month) plan += ", YUEFEN" + std::to_string(month), fees += ", 300";
        for (const std::string& sql :
             {std::string("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 欠费总数) "
                          "values ('7', '粤B12345', '张三', '正常', 100)"),
              std::string("delete from cheliang_feiyongleixing"),
              std::string("insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
                          "values (1, '管理费', 1, 1)"),
              plan + ") " + fees + " from table_车辆登记表 where 车牌号码 = '粤B12345'"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        // Years of registrations: more than a list shows before the clerk scrolls.
        std::vector<Value> rows;
        for (long i = 1; i <= kVehicles; ++i)
            for (const Value& v :
                 {Value("R" + std::to_string(10000 + i)), Value("湘D" + std::to_string(10000 + i)),
                  Value("车主"), Value("正常经营"), Value("1")})
                rows.push_back(v);
        ASSERT_EQ(db().insertRows("table_车辆登记表",
                                  {"登记编号", "车牌号码", "车主姓名", "车辆状态", "状态"}, rows),
                  0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, const char*>>{{"gs_tishi", "提示"},
                                                              {"gs_操作员姓名", "王会计"},
                                                              {"is_报表标题", "运输公司"},
                                                              {"gs_userid", "01"}})
            vt::globals().set(name, Value(value));
    }
    void TearDown() override {
        if (!server_) return;
        if (limited_) {
            for (const char* sql :
                 {"ALTER SYSTEM RESET idle_session_timeout",
                  "ALTER SYSTEM RESET idle_in_transaction_session_timeout", "SELECT pg_reload_conf()"})
                server_->admin(sql);
        }
        SignedInProgramTest::TearDown();
    }

    // The server's limits, for every session from now on and those already open.
    void limitIdleSessions() {
        for (const char* sql :
             {"ALTER SYSTEM SET idle_session_timeout = '2s'",
              "ALTER SYSTEM SET idle_in_transaction_session_timeout = '1s'", "SELECT pg_reload_conf()"})
            ASSERT_TRUE(server_->admin(sql)) << sql;
        limited_ = true;
    }

    // The clerk looks away for longer than the server lets a session wait.
    static void pause() { QTest::qWait(3000); }

    // Runs `act` on the window once it is open, then closes it if it is still open.
    void withWindow(const char* cls, const std::function<void()>& open,
                    const std::function<void(vt::Window&)>& act) {
        bool ran = false;
        vt::test::whenOpen<vt::Window>(cls, [&](vt::Window& w) {
            ran = true;
            vt::Ref<vt::Window> alive(&w);
            vt::test::activate(w);
            act(w);
            if (alive && alive->isOpen()) vt::test::closeDiscarding(alive.get());
        });
        open();
        vt::test::drain();
        EXPECT_TRUE(ran) << cls << " did not open";
    }
    std::vector<std::string> shownSince(size_t from) const {
        std::vector<std::string> texts;
        for (size_t i = from; i < dialogs_->shown().size(); ++i) texts.push_back(dialogs_->shown()[i].text);
        return texts;
    }
    // What another desk counts: committed rows only.
    long count(const std::string& sql) {
        vt::Transaction other;
        int64_t n = -1;
        if (connectOther(other) != 0 || other.selectInto(sql, {}, {&n}) != 0)
            ADD_FAILURE() << other.SQLErrText;
        return static_cast<long>(n);
    }

    vt::test::PrivateServer* server_ = nullptr;
    bool limited_ = false;
};

TEST_F(ServerLimits, AClerksDayWithPausesLongerThanTheServerWaits) {
    limitIdleSessions();
    auto clerk = std::make_unique<ReadingClerk>();
    dialogs_ = clerk.get();
    vt::setDialogService(std::move(clerk));
    const size_t first = dialogs_->shown().size();

    {
        SCOPED_TRACE("a registration saved");
        pause();
        withWindow(
            "w_guakao_dengji", [] { vt::Open("w_guakao_dengji"); },
            [&](vt::Window& w) {
                auto* form = w.control<vt::DataWindow>("dw_1");
                ASSERT_NE(form, nullptr);
                // A new vehicle: its plate, owner, fee and telephone, each typed into its cell.
                const char* const typed[][2] = {{"车牌号码", "湘A30003"},
                                                {"车主姓名", "王五"},
                                                {"管理费金额", "900"},
                                                {"联系电话", "07319999"}};
                for (const auto& cell : typed)
                    EXPECT_EQ(vt::test::typeIntoCell(form, 1, cell[0], cell[1]), 1) << cell[0];
                pause();
                const size_t before = dialogs_->shown().size();
                dialogs_->answerMessageBox(1);
                vt::test::press(Qt::Key_F5);
                vt::test::drain();
                EXPECT_EQ(shownSince(before), (std::vector<std::string>{"数据保存成功！"}));
            });
        EXPECT_EQ(count("select count(*) from table_车辆登记表 where 车牌号码 = '湘A30003'"), 1);
    }

    {
        SCOPED_TRACE("the reminder board");
        pause();
        const size_t before = dialogs_->shown().size();
        vt::Window* board = openFromMainMenu("w_note_message");
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(static_cast<w_note_message*>(board)->retrievals(), 10);
        EXPECT_EQ(shownSince(before), std::vector<std::string>{});
        vt::test::closeDiscarding(board);
        vt::test::drain();
    }

    {
        SCOPED_TRACE("a list left open and scrolled after the pause");
        pause();
        const size_t before = dialogs_->shown().size();
        vt::Window* w = openFromMainMenu("w_guakao_dengji_search");
        ASSERT_NE(w, nullptr);
        auto* dw = w->control<vt::DataWindow>("dw_1");
        ASSERT_NE(dw, nullptr);
        vt::dw::DataStore& list = dw->model();
        const long shown = list.heldRowCount();
        EXPECT_TRUE(list.readingOn());
        pause();
        vt::test::activate(*w);
        dw->canvas()->setFocus();
        for (int i = 0; i < 400 && list.readingOn(); ++i) vt::test::press(Qt::Key_PageDown);
        EXPECT_GT(list.heldRowCount(), shown);
        EXPECT_EQ(list.heldRowCount(), kVehicles + 2) << "every registration, once";
        EXPECT_EQ(shownSince(before), std::vector<std::string>{});
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }

    {
        SCOPED_TRACE("a vehicle searched for by part of its plate");
        pause();
        withWindow(
            "w_dueroll_add_shoufei", [] { vt::Open("w_dueroll_add_shoufei"); },
            [&](vt::Window& w) {
                // Part of a plate: the finder lists every vehicle it fits; the clerk cancels it.
                bool found = false;
                long all = 0;
                QTimer watch;
                watch.setInterval(20);
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    auto* finder =
                        dynamic_cast<w_vehicle_finder*>(vt::openInstance("w_car_find_feiyong_new")
                                                            ? vt::openInstance("w_car_find_feiyong_new")
                                                            : vt::openInstance("w_car_find_vazarad"));
                    if (!finder || found) return;
                    found = true;
                    watch.stop();
                    all = finder->dw_1->rowCount();
                    vt::test::clickButton(finder->cb_3);
                });
                watch.start();
                vt::test::typeOverAndEnter(w.control<vt::SingleLineEdit>("sle_chehao"), "湘D1");
                vt::test::drain();
                watch.stop();
                EXPECT_TRUE(found) << "no finder for part of a plate";
                EXPECT_EQ(all, kVehicles);
            });
    }

    {
        SCOPED_TRACE("a vehicle found by its plate and its dues paid");
        pause();
        withWindow(
            "w_dueroll_add_shoufei_new", [] { vt::Open("w_dueroll_add_shoufei_new"); },
            [&](vt::Window& w) {
                auto& f = dynamic_cast<w_dueroll_add_shoufei_new&>(w);
                vt::test::typeOverAndEnter(f.sle_chehao, "粤B12345");
                vt::test::drain();
                EXPECT_EQ(f.dw_2->rowCount(), 1) << "the vehicle's dues plan";
                pause();
                ASSERT_TRUE(vt::test::clickCell(f.dw_2, 1, "mouth1"));
                vt::test::press(Qt::Key_A, Qt::ControlModifier);
                vt::test::typeText("100");
                vt::test::pressTab();
                vt::test::focusCell(f.dw_2, 1, "whichyear");
                EXPECT_TRUE(vt::test::pick("2026"));
                pause();
                const size_t before = dialogs_->shown().size();
                dialogs_->answerMessageBox(1);
                dialogs_->answerMessageBox(2);
                vt::test::clickButton(f.cb_2);
                vt::test::drain();
                const std::vector<std::string> boxes = shownSince(before);
                ASSERT_FALSE(boxes.empty());
                EXPECT_EQ(boxes.front(), "缴费成功!") << testing::PrintToString(boxes);
            });
        EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao where chepaiNO = '粤B12345' and "
                        "jiankuanjine = 100"),
                  1);
    }

    for (const std::string& text : shownSince(first)) {
        EXPECT_FALSE(std::any_of(text.begin(), text.end(),
                                 [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }))
            << "the server's own words: " << text;
    }
    EXPECT_EQ(vt::test::connectionsWaitingInTransaction(), 0);
}

// The server restarts while the board reads its lists at once and another desk holds the vehicle
// register: the clerk is told once that the connection went, the lists of other tables show their rows,
// and nothing of the program is left inside a transaction.
TEST_F(ServerLimits, TheBoardToldOnceOfARestartDuringItsReads) {
    const std::chrono::milliseconds limit = vt::lockWaitLimit();
    vt::setLockWaitLimit(std::chrono::milliseconds(30000));  // the restart comes long before
    std::string schema;
    ASSERT_EQ(db().selectInto("select current_schema()", {}, {&schema}), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    ASSERT_TRUE(server_->holdThroughRestart(schema + ".table_车辆登记表"));
    std::thread restarter = server_->restartOnceWaiting(6);
    const size_t before = dialogs_->shown().size();
    dialogs_->answerMessageBox(1);
    vt::Window* board = openFromMainMenu("w_note_message");
    restarter.join();
    EXPECT_TRUE(server_->releaseHeld());
    vt::setLockWaitLimit(limit);
    ASSERT_NE(board, nullptr);
    const std::vector<std::string> boxes = shownSince(before);
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind("与数据库服务器的连接已断开!", 0), 0u) << boxes[0];
    EXPECT_EQ(static_cast<w_note_message*>(board)->retrievals(), 4);
    EXPECT_EQ(vt::test::connectionsWaitingInTransaction(), 0);
    vt::test::closeDiscarding(board);
    vt::test::drain();
}

}  // namespace
