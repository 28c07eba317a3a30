// Keys typed while a window opens: chosen from the frame's menu, a pop-up, a response window and a sheet
// whose open lets events through (as a long read does) get every key the clerk typed after the choice, in
// order, in their first field, the input method's text among them; an Enter typed ahead acts as it would
// in the open window, after the keys before it; the field that had the keyboard before keeps nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "clerk_keys.h"
#include "support.h"

namespace vt::test {
namespace {

// A form whose open reads for a while, letting the events through meanwhile.
class t_slow : public Window {
  public:
    SingleLineEdit* sle_plate;
    SingleLineEdit* sle_other;
    CommandButton* cb_ok;
    explicit t_slow(WindowType kind) {
        setClassName("t_slow");
        setWindowType(kind);
        setTitle("收款");
        resize(2000, 1000);
        cb_ok = add<CommandButton>("cb_ok", {1200, 40, 400, 100});
        cb_ok->setText("确定");
        cb_ok->setDefault(true);
        sle_plate = add<SingleLineEdit>("sle_plate", {40, 40, 800, 88});
        sle_other = add<SingleLineEdit>("sle_other", {40, 200, 800, 88});
        cb_ok->setTabOrder(100);
        on("open", [](Args&) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 50) QCoreApplication::processEvents();
        });
        cb_ok->on("clicked", [this](Args&) { log("ok " + sle_plate->text()); });
    }
};
class t_slow_popup : public t_slow {
  public:
    t_slow_popup() : t_slow(WindowType::Popup) {}
};
class t_slow_dialog : public t_slow {
  public:
    t_slow_dialog() : t_slow(WindowType::Response) {}
};
class t_slow_sheet : public t_slow {
  public:
    t_slow_sheet() : t_slow(WindowType::Main) {}
};

// The sheet the clerk was typing into before the choice.
class t_first : public Window {
  public:
    SingleLineEdit* sle_first;
    t_first() {
        setClassName("t_first");
        setTitle("登记");
        resize(2000, 800);
        sle_first = add<SingleLineEdit>("sle_first", {40, 40, 800, 88});
    }
};

class m_frame : public Menu {
  public:
    m_frame() {
        setClassName("m_frame");
        MenuItem* jobs = addItem("m_jobs", "收款(&S)");
        jobs->addItem("m_popup", "弹出")->on("clicked", [](Args&) { Open("t_slow_popup"); });
        jobs->addItem("m_dialog", "对话")->on("clicked", [](Args&) { Open("t_slow_dialog"); });
        jobs->addItem("m_sheet", "表单")->on("clicked", [this](Args&) {
            OpenSheet("t_slow_sheet", parentWindow());
        });
    }
};

class t_frame : public Window {
  public:
    t_frame() {
        setClassName("t_frame");
        setWindowType(WindowType::MDIHelp);
        setTitle("框架");
        resize(6000, 3000);
        setMenu(std::make_unique<m_frame>());
    }
};

// Posts what the clerk types to `to`: ASCII as key presses and releases, other text as the input
// method's commit. They reach the program at the next events, as keys typed while it works do.
void typeAhead(QWidget* to, const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const bool ascii = static_cast<unsigned char>(text[i]) < 0x80;
        size_t j = i;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) < 0x80) == ascii) ++j;
        const QString run = QString::fromStdString(text.substr(i, j - i));
        if (ascii) {
            for (QChar c : run) {
                const int key = c == '\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
                const QString t = c == '\r' ? QString("\r") : QString(c);
                QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, t));
                QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, t));
            }
        } else {
            auto* commit = new QInputMethodEvent;
            commit->setCommitString(run);
            QCoreApplication::postEvent(to, commit);
        }
        i = j;
    }
}

class KeysAhead : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<t_frame>("t_frame");
        registerClass<t_first>("t_first");
        registerClass<t_slow_popup>("t_slow_popup");
        registerClass<t_slow_dialog>("t_slow_dialog");
        registerClass<t_slow_sheet>("t_slow_sheet");
        frame_ = Open("t_frame").get();
        ASSERT_NE(frame_, nullptr);
        first_ = OpenSheet("t_first", frame_).as<t_first>();
        ASSERT_NE(first_, nullptr);
        activate(*frame_);
        first_->sle_first->setFocus();
        drain();
        ASSERT_EQ(QApplication::focusWidget(), first_->sle_first->widget());
    }

    Window* frame_ = nullptr;
    t_first* first_ = nullptr;
};

TEST_F(KeysAhead, KeysTypedWhileAWindowOpensReachItsFirstFieldInOrder) {
    for (const auto& [item, cls] :
         {std::pair{"m_popup", "t_slow_popup"}, std::pair{"m_dialog", "t_slow_dialog"},
          std::pair{"m_sheet", "t_slow_sheet"}}) {
        SCOPED_TRACE(item);
        eventLog().clear();
        const bool modal = std::string(item) == "m_dialog";
        std::string typed, enterSaw;
        bool leftFirst = false;
        if (modal) {
            // The dialog is looked at once the keys have come, and closed.
            auto look = std::make_shared<std::function<void(int)>>();
            *look = [&, look](int tries) {
                auto* w = openInstance<t_slow>(cls);
                if (w && (!eventLog().empty() || tries > 500)) {
                    typed = w->sle_plate->text();
                    leftFirst = QApplication::focusWidget() == w->sle_plate->widget();
                    Close(w);
                    return;
                }
                QTimer::singleShot(10, [look, tries] { (*look)(tries + 1); });
            };
            QTimer::singleShot(0, [look] { (*look)(0); });
        }
        typeAhead(first_->sle_first->widget(), "湘A10000\r");
        triggerMenu(*frame_->menu(), item);
        if (!modal) {
            auto* w = openInstance<t_slow>(cls);
            ASSERT_NE(w, nullptr);
            typed = w->sle_plate->text();
            leftFirst = QApplication::focusWidget() == w->sle_plate->widget();
            Close(w);
            drain();
        }
        EXPECT_EQ(typed, "湘A10000");
        EXPECT_TRUE(leftFirst) << "the keyboard is not in the first field";
        EXPECT_EQ(eventLog(), std::vector<std::string>{"ok 湘A10000"}) << "the Enter typed ahead";
        EXPECT_EQ(first_->sle_first->text(), "") << "the field that had the keyboard took keys";
    }
}

}  // namespace
}  // namespace vt::test
