// One key press runs its action once, as a clerk presses it: the key goes to the focused widget through
// the event loop, and each message box the action shows is the toolkit's own, closed by Enter, by Esc or
// by a click on its button. One table over the windows whose keys start an action (F5 on the base
// window's save, the entry forms' F5, Enter on a default button), each action counted by what it shows
// and what it stores.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "db_maintenance.h"
#include "toolkit_boxes.h"
#include "whole_program_fixture.h"
#include "window/dialogs.h"

namespace {

using RealBoxes = vt::test::ToolkitBoxes;

enum class Closing { Enter, Esc, Click };

const char* nameOf(Closing how) {
    return how == Closing::Enter ? "Enter" : how == Closing::Esc ? "Esc" : "click";
}

// Closes every message box once it shows, as `how` says, and notes its text.
class BoxCloser {
  public:
    explicit BoxCloser(Closing how) : how_(how) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    std::vector<std::string> texts;

  private:
    void tick() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (!box->property("seen").toBool()) {
            box->setProperty("seen", true);
            texts.push_back(box->text().toStdString());
            return;  // closed at the next tick, once it is shown with the keyboard in it
        }
        QWidget* keys = box->focusWidget() ? box->focusWidget() : box;
        switch (how_) {
            case Closing::Enter:
                QTest::keyClick(keys, Qt::Key_Return);
                break;
            case Closing::Esc:
                QTest::keyClick(keys, Qt::Key_Escape);
                break;
            case Closing::Click: {
                QAbstractButton* b = box->defaultButton()
                                         ? static_cast<QAbstractButton*>(box->defaultButton())
                                         : box->buttons().front();
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                break;
            }
        }
    }
    Closing how_;
    QTimer timer_;
};

// One window whose key starts an action: how the form is filled before the key, and the box the action
// shows once (the first of its boxes, when it shows several).
struct KeyAction {
    const char* name;
    const char* window;
    Qt::Key key;
    std::function<void(vt::Window&, RealBoxes&)> fill;
    const char* shows;
    const char* stores = nullptr;  // a table that holds one row more after the action
};

// A file of the program's own temporary folder: the program runs on both back-ends at once, and each run
// backs up and restores its own database.
std::string tempFile(const char* name) {
    static const QTemporaryDir folder;
    return folder.filePath(name).toStdString();
}

void pickFile(vt::Window& w, RealBoxes& boxes, const std::string& path) {
    boxes.path = path;
    vt::test::clickButton(w.control<vt::CommandButton>("cb_4"));
}

const std::vector<KeyAction>& keyActions() {
    static const std::vector<KeyAction> rows = {
        {"backup", "w_data_backup_asa", Qt::Key_F5,
         [](vt::Window& w, RealBoxes& b) { pickFile(w, b, tempFile("vantorel-key-once.bak")); },
         "数据库备份成功"},
        {"restore", "w_data_w_restore_asa", Qt::Key_F5,
         [](vt::Window& w, RealBoxes& b) { pickFile(w, b, tempFile("vantorel-key-once-source.bak")); },
         "数据恢复会覆盖现有数据!\r\n请谨慎处理，确认吗!"},
        {"password change without the old password, F5 on its save button", "w_change_password", Qt::Key_F5,
         [](vt::Window& w, RealBoxes&) {
             // Tab from the three password fields to the save button.
             for (int i = 0; i < 3; ++i) vt::test::pressTab();
             ASSERT_EQ(vt::test::focused(), w.control("cb_3")->widget());
         },
         "请输入你原来的密码！\r\n然后再试用\n"},
        {"sign-in without a user, Enter on the default button", "w_login", Qt::Key_Return,
         [](vt::Window&, RealBoxes&) {}, "请输入用户名!"},
        {"registration", "w_guakao_dengji", Qt::Key_F5,
         [](vt::Window& w, RealBoxes&) {
             auto* form = w.control<vt::DataWindow>("dw_1");
             ASSERT_NE(form, nullptr);
             for (const auto& [column, text] :
                  std::vector<std::pair<const char*, const char*>>{{"车牌号码", "湘A20002"},
                                                                   {"车主姓名", "李四"},
                                                                   {"管理费金额", "1200"},
                                                                   {"联系电话", "07318888"}})
                 ASSERT_EQ(vt::test::typeIntoCell(form, 1, column, text), 1) << column;
         },
         "数据保存成功！", "table_车辆登记表"},
    };
    return rows;
}

class KeyOnce : public SignedInProgramTest {
  protected:
    void SetUp() override {
        SignedInProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(coreframe::backupNow(tempFile("vantorel-key-once-source.bak")));
    }
    void TearDown() override {
        dialogs_ = &vt::test::scriptDialogs();
        SignedInProgramTest::TearDown();
    }
    long rows(const std::string& table) {
        int64_t n = -1;
        db().selectInto("select count(*) from " + table, {}, {&n});
        db().rollback();
        return static_cast<long>(n);
    }
};

TEST_F(KeyOnce, OnePressRunsTheActionOnceHoweverItsBoxesClose) {
    for (const KeyAction& row : keyActions()) {
        for (const Closing how : {Closing::Enter, Closing::Esc, Closing::Click}) {
            SCOPED_TRACE(std::string(row.name) + ", boxes closed by " + nameOf(how));
            auto service = std::make_unique<RealBoxes>();
            RealBoxes& boxes = *service;
            vt::setDialogService(std::move(service));
            const long before = row.stores ? rows(row.stores) : 0;
            bool ran = false;
            std::vector<std::string> shown;
            QTimer::singleShot(0, [&] {
                vt::Window* w = vt::openInstance(row.window);
                ASSERT_NE(w, nullptr);
                ran = true;
                vt::test::activate(*w);
                row.fill(*w, boxes);
                BoxCloser closer(how);
                vt::test::press(row.key);
                QTest::qWait(400);  // a second run would start as the last box closes
                shown = closer.texts;
                if (vt::isOpen(row.window)) {
                    dialogs_ = &vt::test::scriptDialogs();
                    vt::test::closeDiscarding(w);
                }
            });
            vt::Open(row.window);
            for (int i = 0; i < 50 && !ran; ++i) QTest::qWait(20);
            vt::test::drain();
            ASSERT_TRUE(ran) << row.window << " did not open";
            const long times = std::count(shown.begin(), shown.end(), std::string(row.shows));
            std::string all;
            for (const std::string& t : shown) all += "[" + t + "] ";
            EXPECT_EQ(times, 1) << "the action ran " << times << " times; boxes: " << all;
            if (row.stores) {
                EXPECT_EQ(rows(row.stores), before + 1) << "rows stored";
                db().execute("delete from table_车辆登记表 where 车牌号码 = '湘A20002'");
                db().commit();
            }
            vt::closeAllWindows();
            vt::test::drain();
        }
    }
}

}  // namespace
