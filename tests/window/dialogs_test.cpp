// The dialog service as the tests script it: answers queued in advance, every dialog recorded, and an
// unscripted dialog reported instead of waiting for a person.
#include <gtest/gtest-spi.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "clerk_keys.h"
#include "sql/transaction.h"
#include "support.h"
#include "text/details.h"

namespace vt::test {
namespace {

// The form's save button asks before it writes, the way the system's forms do.
class w_ask_save : public Window {
  public:
    CommandButton* cb_save;
    w_ask_save() {
        setClassName("w_ask_save");
        cb_save = add<CommandButton>("cb_save", {10, 10, 300, 100});
        cb_save->on("clicked", [](Args&) {
            const int answer = MessageBox("保存数据", "数据已更改，是否保存？", MsgIcon::Question,
                                          MsgButtons::YesNoCancel, 2);
            log("answer " + std::to_string(answer));
            if (answer != 1) return;
            FileRequest r;
            r.title = "请输入保存的文件名";
            r.extension = "xlsx";
            r.filter = "excel files(*.xlsx),*.xlsx";
            if (GetFileSaveName(r) == 1) log("save to " + r.path);
        });
    }
};

class DialogsTest : public EventFixture {};

TEST_F(DialogsTest, AnswersAreUsedInOrderAndTextsRecorded) {
    registerClass<w_ask_save>("w_ask_save");
    auto* w = Open("w_ask_save").as<w_ask_save>();
    ASSERT_NE(w, nullptr);
    dialogs_->answerMessageBox(1);
    dialogs_->answerFileSave("/tmp/车辆.xlsx");
    dialogs_->answerMessageBox(3);
    clickButton(w->cb_save);
    clickButton(w->cb_save);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"answer 1", "save to /tmp/车辆.xlsx", "answer 3"}));
    ASSERT_EQ(dialogs_->shown().size(), 3u);
    const auto& box = dialogs_->shown()[0];
    EXPECT_EQ(box.title, "保存数据");
    EXPECT_EQ(box.text, "数据已更改，是否保存？");
    EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(dialogs_->shown()[1].kind, ScriptedDialogService::Kind::FileSave);
    EXPECT_EQ(dialogs_->shown()[1].title, "请输入保存的文件名");
}

TEST(ScriptedDialogs, UnscriptedOrMismatchedDialogIsReportedAndCancelled) {
    std::vector<std::string> failures;
    ScriptedDialogService s([&](const std::string& what) { failures.push_back(what); });
    EXPECT_EQ(s.messageBox("提示", "找不到相关的产品 !!!", MsgIcon::Information, MsgButtons::OK, 1), 0);
    s.answerFolder("/tmp");
    std::string path = "unchanged";
    FileRequest r;
    r.title = "选择要恢复的数据库文件";
    EXPECT_EQ(s.fileOpen(r), 0) << "the queued answer is for a folder, not a file";
    EXPECT_EQ(s.chooseFolder("备份", path), 1);
    EXPECT_EQ(path, "/tmp");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("找不到相关的产品"), std::string::npos);
    EXPECT_NE(failures[1].find("选择要恢复的数据库文件"), std::string::npos);
}

// A test that reads a box its window never showed fails where it reads it and goes on: the first, the last
// and one past the end of what was shown answer an empty box.
TEST(ScriptedDialogs, AReadOfABoxNeverShownIsReportedNotACrash) {
    std::vector<std::string> failures;
    ScriptedDialogService s([&](const std::string& what) { failures.push_back(what); });
    EXPECT_EQ(s.shown().front().text, "");
    EXPECT_EQ(s.shown().back().text, "");
    s.answerMessageBox(1);
    EXPECT_EQ(s.messageBox("提示", "作废成功!", MsgIcon::Information, MsgButtons::OK, 1), 1);
    EXPECT_EQ(s.shown().back().text, "作废成功!");
    EXPECT_EQ(s.shown()[1].text, "");
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[2], "dialog 2 was read of 1 shown");
}

TEST(ScriptedDialogs, ColourAndPrintSetUp) {
    ScriptedDialogService s([](const std::string& what) { ADD_FAILURE() << what; });
    s.answerPrintSetup(0, "办公室");
    s.answerColor(1, RGB(255, 240, 194));
    long color = 0;
    std::string printer = "PDF";
    EXPECT_EQ(s.printSetup(printer), 0);
    EXPECT_EQ(printer, "PDF") << "a cancelled dialog keeps the printer";
    EXPECT_EQ(s.chooseColor(color), 1);
    EXPECT_EQ(color, RGB(255, 240, 194));
}

// PrintSetup starts the dialog on the installed current printer and hands a confirmed choice back.
struct PrinterCase {
    const char* name;
    int result;
    const char* picked;
    int applyAnswer;  // what the printer choice answers when asked to apply
    int expected;
    const char* current;  // the current printer afterwards
};

class PrintSetUp : public testing::TestWithParam<PrinterCase> {
  protected:
    void TearDown() override {
        setPrinterChoice({});
        setDialogService(nullptr);
    }
};

TEST_P(PrintSetUp, StartsOnTheCurrentPrinterAndAppliesTheChoice) {
    const PrinterCase& c = GetParam();
    ScriptedDialogService* dialogs = &scriptDialogs();
    std::string current = "PDF";
    setPrinterChoice({[&] { return current; },
                      [&](const std::string& name) {
                          if (c.applyAnswer == 1) current = name;
                          return c.applyAnswer;
                      }});
    dialogs->answerPrintSetup(c.result, c.picked);
    EXPECT_EQ(PrintSetup(), c.expected);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text, "PDF") << "the dialog starts on the current printer";
    EXPECT_EQ(current, c.current);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PrintSetUp,
                         testing::Values(PrinterCase{"Chosen", 1, "办公室", 1, 1, "办公室"},
                                         PrinterCase{"Cancelled", 0, "办公室", 1, 0, "PDF"},
                                         PrinterCase{"ConfirmedUnchanged", 1, "", 1, 1, "PDF"},
                                         PrinterCase{"Refused", 1, "gone", -1, -1, "PDF"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// The desk's own message box and retrieval-argument question speak Chinese whatever translations the
// toolkit finds: the buttons a person sees, read off the open dialog, which is then answered.
TEST(DeskDialogs, ButtonsAndQuestionsAreChinese) {
    QtDialogService service;
    QStringList seen;
    QString title;
    auto readAndPressFirst = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            title = modal->windowTitle();
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                if (b->isVisible()) seen << b->text();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->done(box->standardButton(box->buttons().front()));
            else
                static_cast<QDialog*>(modal)->reject();
        });
    };
    struct Case {
        MsgButtons buttons;
        QStringList captions;
    };
    for (const Case& c : {Case{MsgButtons::OK, {"确定"}}, Case{MsgButtons::YesNo, {"是(&Y)", "否(&N)"}},
                          Case{MsgButtons::OKCancel, {"确定", "取消"}}}) {
        seen.clear();
        readAndPressFirst();
        service.messageBox("提示", "保存失败", MsgIcon::Exclamation, c.buttons, 1);
        seen.sort();
        QStringList want = c.captions;
        want.sort();
        EXPECT_EQ(seen, want);
    }
    seen.clear();
    readAndPressFirst();
    std::vector<RetrievalArgument> arguments{{"is_year", "number", ""}};
    EXPECT_EQ(service.retrievalArguments(arguments), 0);
    EXPECT_EQ(title, "请输入检索参数");
    EXPECT_TRUE(seen.contains("确定") && seen.contains("取消")) << seen.join("|").toStdString();
}

// A box is wide enough for its title beside the frame's buttons, however short its text: the title bar's
// font measures the title, and the frame's icon and buttons take at least a bar's height each.
TEST(DeskDialogs, ABoxIsWideEnoughForItsTitle) {
    QtDialogService service;
    const QFontMetrics bar(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    for (const char* title : {"作废成功!", "缴费成功!", "借款成功", "提示"}) {
        SCOPED_TRACE(title);
        int width = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            // On a desktop with a window manager, a look at the box in its frame.
            if (const char* dir = std::getenv("VANTOREL_SCREENSHOT");
                dir && QGuiApplication::primaryScreen()) {
                if (QTest::qWaitForWindowExposed(box)) QTest::qWait(500);  // the frame drawn round it
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QString::fromUtf8(dir) + "/message_box_" + QString::number(width) + ".png");
            }
            box->done(QMessageBox::Ok);
        });
        service.messageBox(title, "OK", MsgIcon::Information, MsgButtons::OK, 1);
        EXPECT_GE(width, bar.horizontalAdvance(QString::fromUtf8(title)) + 4 * bar.height());
    }
}

// The save dialog offers each file type with its pattern once, whether or not the description names it.
TEST(DeskDialogs, SaveDialogShowsEachPatternOnce) {
    QtDialogService service;
    QStringList filters;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->reject();
    });
    FileRequest r;
    r.title = "请输入保存的文件名";
    r.filter = "excel files(*.xlsx),*.xlsx,Text Files,*.txt;*.csv";
    EXPECT_EQ(service.fileSave(r), 0);
    EXPECT_EQ(filters, (QStringList{"excel files (*.xlsx)", "Text Files (*.txt *.csv)"}));
}

// A message's details (text/details.h) wait behind the box's details button: the box reads as the clerk's
// text alone.
TEST(DeskDialogs, DetailsWaitBehindTheDetailsButton) {
    QtDialogService service;
    QString text, details;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        details = box->detailedText();
        box->done(QMessageBox::Ok);
    });
    service.messageBox("提示", withDetails("保存失败！\n数据库正忙!请稍后重新操作。", "database is locked"),
                       MsgIcon::Exclamation, MsgButtons::OK, 1);
    EXPECT_EQ(text, "保存失败！\n数据库正忙!请稍后重新操作。");
    EXPECT_EQ(details, "database is locked");
}

// No box of the program waits for a person while this desk holds an uncommitted write: a box of one button
// waits for the unit of work to end, and a question then fails the test that asked wherever the tests run,
// naming the box and the window in front, and the program goes on. A question asked before anything is
// written holds nothing and is shown.
TEST(DeskDialogs, NoBoxWaitsWhileTheDeskHoldsItsWrites) {
    QTemporaryDir dir;
    Transaction& tx = sqlca();
    tx.Database = dir.filePath("held.db").toStdString();
    ASSERT_EQ(tx.connect(), 0) << tx.SQLErrText;
    ASSERT_EQ(tx.execute("create table held (id integer)"), 0) << tx.SQLErrText;
    ASSERT_EQ(tx.commit(), 0) << tx.SQLErrText;
    setDialogService(std::make_unique<QtDialogService>());
    registerClass<w_ask_save>("w_ask_save");
    ASSERT_NE(Open("w_ask_save").get(), nullptr);
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Yes);
    });
    EXPECT_EQ(MessageBox("保存数据", "数据已更改，是否保存？", MsgIcon::Question, MsgButtons::YesNo, 1), 1);
    ASSERT_EQ(tx.execute("insert into held (id) values (1)"), 0) << tx.SQLErrText;
    // A box of one button asks nothing: it waits for the unit of work and shows once the ROLLBACK let go.
    EXPECT_EQ(MessageBox("提示", "数据保存失败！"), 1);
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    EXPECT_EQ(tx.rollback(), 0) << tx.SQLErrText;
    EXPECT_EQ(shown, "数据保存失败！");
    // A question would wait for a person while the desk holds its write.
    ASSERT_EQ(tx.execute("insert into held (id) values (2)"), 0) << tx.SQLErrText;
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::No);
    });
    EXPECT_NONFATAL_FAILURE(
        MessageBox("保存数据", "数据已更改，是否保存？", MsgIcon::Question, MsgButtons::YesNo, 1),
        "\"保存数据\": 数据已更改，是否保存？ over w_ask_save");
    tx.rollback();
    tx.disconnect();
    closeAllWindows();
    setDialogService(nullptr);
}

}  // namespace
}  // namespace vt::test
