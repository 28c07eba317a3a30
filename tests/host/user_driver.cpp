// A stand-in user for the built program started as a child process by program_test. Loaded into the
// program with LD_PRELOAD, it acts through the program's Qt widgets as a person would: it answers every
// message box with the box's default button and writes the box's text to stderr ("message: <text>", then
// "details: <text>" when the box has details), and
// follows the course that VANTOREL_DRIVE names:
//   cancel        Cancel on the log-in window
//   escape        Esc on the log-in window
//   menu-exit     first log-in as admin (choosing a password), then 系统 -> 退出系统
//   toolbar-exit  the same log-in, then the toolbar's exit button
//   dialogs-kill  at the log-in window, each kind of file dialog (open, save, folder) shown on the folder
//                 of vantorel.db and cancelled, then the sqlite3 shell writes the file beside the program,
//                 then the first log-in (a save: the password chosen), and the program killed once its
//                 frame shows; the locks on vantorel.db-shm written out ("locks: <n>") at every step
//   (empty)       only answers message boxes
// It never ends the program itself: the program has to end on its own.
#include <signal.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdio>

#include "held_locks.h"

namespace {

QMainWindow* shownWindow(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* m = qobject_cast<QMainWindow*>(w);
        if (m && m->isVisible() && m->windowTitle() == title) return m;
    }
    return nullptr;
}

QPushButton* button(QWidget* window, const QString& text) {
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

// The visible edits of a window, top to bottom.
QList<QLineEdit*> edits(QWidget* window) {
    QList<QLineEdit*> out;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (e->isVisible()) out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](QLineEdit* a, QLineEdit* b) { return a->y() < b->y(); });
    return out;
}

// Presses a button after this step: a press that opens a message box must not block the next steps.
void press(QAbstractButton* b) {
    if (b) QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
}

class Driver : public QObject {
  public:
    Driver() : course_(qEnvironmentVariable("VANTOREL_DRIVE")) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { step(); });
        timer->start(100);
    }

  private:
    void step() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
            if (!box->detailedText().isEmpty())
                std::fprintf(stderr, "details: %s\n", qPrintable(box->detailedText()));
            std::fflush(stderr);
            QAbstractButton* answer = box->defaultButton();
            if (!answer) answer = box->escapeButton();
            if (!answer && !box->buttons().isEmpty()) answer = box->buttons().front();
            if (answer) answer->click();
            return;
        }
        if (course_.isEmpty() || done_) return;
        if (QMainWindow* login = shownWindow("系统登录")) {
            atLogin(login);
        } else if (QMainWindow* frame = shownWindow("Vantorel")) {
            atFrame(frame);
        }
    }

    // The dialog steps of "dialogs-kill"; true while they are not done.
    bool dialogsFirst(QMainWindow* login) {
        if (course_ != "dialogs-kill" || dialogsDone_) return false;
        if (dialog_ && ++ticks_ < 15) return true;  // 1.5 s to list the folder
        if (dialog_) {
            dialog_->reject();
            delete dialog_;
            dialog_ = nullptr;
            printLocks();
        }
        if (kind_ < 3) {
            printLocks();
            dialog_ = new QFileDialog(login, "", QDir::currentPath());
            if (kind_ == 0) dialog_->setFileMode(QFileDialog::ExistingFile);
            if (kind_ == 1) dialog_->setAcceptMode(QFileDialog::AcceptSave);
            if (kind_ == 2) dialog_->setFileMode(QFileDialog::Directory);
            dialog_->open();
            ++kind_;
            ticks_ = 0;
            return true;
        }
        const int shell = QProcess::execute(
            "sqlite3",
            {"vantorel.db", "create table shell_desk (x integer); insert into shell_desk values (1);"});
        std::fprintf(stderr, "shell: %d\n", shell);
        printLocks();
        dialogsDone_ = true;
        return false;
    }

    static void printLocks() {
        std::fprintf(stderr, "locks: %d\n", vt::test::locksHeldOn("vantorel.db-shm"));
        std::fflush(stderr);
    }

    // Reaches `field` as a click does and types `text` over what it holds with keys (Delete for none).
    static void typeOver(QLineEdit* field, const QString& text) {
        field->window()->activateWindow();
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    void atLogin(QMainWindow* login) {
        if (dialogsFirst(login)) return;
        if (course_ == "cancel") {
            done_ = true;
            press(button(login, "取消(&C)"));
            return;
        }
        if (course_ == "escape") {
            done_ = true;
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : login;
            QTest::keyClick(target, Qt::Key_Escape);
            return;
        }
        QList<QLineEdit*> fields = edits(login);
        if (fields.size() == 2) {  // account and password: the first log-in asks for a password
            typeOver(fields[0], "admin");
            typeOver(fields[1], "");
        } else if (fields.size() == 3) {  // the new password, typed twice
            typeOver(fields[1], "Drv-1");
            typeOver(fields[2], "Drv-1");
        }
        press(button(login, "确定(&O)"));
    }

    void atFrame(QMainWindow* frame) {
        done_ = true;
        if (course_ == "dialogs-kill") {
            printLocks();
            ::raise(SIGKILL);
        }
        if (course_ == "menu-exit") {
            for (QAction* top : frame->menuBar()->actions()) {
                if (!top->menu()) continue;
                for (QAction* a : top->menu()->actions()) {
                    if (a->text() == "退出系统(&X)") {
                        QMetaObject::invokeMethod(a, "trigger", Qt::QueuedConnection);
                        return;
                    }
                }
            }
        } else if (course_ == "toolbar-exit") {
            for (QToolBar* bar : frame->findChildren<QToolBar*>()) {
                for (QAction* a : bar->actions()) {
                    if (a->objectName() == "m_exit") {
                        press(qobject_cast<QAbstractButton*>(bar->widgetForAction(a)));
                        return;
                    }
                }
            }
        }
        std::fprintf(stderr, "driver: no exit found\n");
    }

    QString course_;
    bool done_ = false;
    bool dialogsDone_ = false;
    QFileDialog* dialog_ = nullptr;
    int kind_ = 0;
    int ticks_ = 0;
};

void startDriver() {
    new Driver;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
