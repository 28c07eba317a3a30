// The collection voucher form's test fixture: a fresh database with the schema, and the form opened as
// the menu opens it.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "schema/schema.h"
#include "w_shoukuan_add.h"
#include "window_fixture.h"

// What the print preview was last shown of a receipt layout.
struct ReceiptSeen {
    int shown = 0;
    std::vector<std::string> items;
    std::string title, number, plate, owner, paid, words;
};
inline ReceiptSeen g_receipt;

// Stands in for the print preview: keeps what the receipt showed and closes.
class ReceiptPreview : public vt::Window {
  public:
    ReceiptPreview() {
        setClassName("w_dw_print_preview_popup");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            if (auto* dw = openMessage().powerObjectParm.as<vt::DataWindow>()) {
                g_receipt.shown++;
                g_receipt.items.clear();
                for (long r = 1; r <= dw->rowCount(); ++r)
                    g_receipt.items.push_back(dw->getItem(r, "beizhu").toString());
                g_receipt.title = dw->describe("t_title.text");
                g_receipt.number = dw->describe("t_fapiaohao.text");
                g_receipt.plate = dw->describe("t_chehao.text");
                g_receipt.owner = dw->describe("t_chezhu.text");
                g_receipt.paid = dw->describe("t_shifu.text");
                g_receipt.words = dw->describe("t_22.text");
            }
            vt::Close(this);
        });
    }
    // Puts the stand-in in place of the preview and forgets what an earlier test showed.
    static void install() {
        vt::registerClass<ReceiptPreview>("w_dw_print_preview_popup");
        g_receipt = {};
    }
};

class VoucherTest : public vt::test::DatabaseWindowTest {
  protected:
    // The program's schema, laid by its installer on every test.
    vt::test::SchemaLayer schemaLayer() const override { return &vt::installSchema; }
    // Opens the form of class `name` and runs `act` on it while the menu waits; closes it afterwards,
    // discarding what `act` typed.
    template <class Form>
    void form(const char* name, std::function<void(Form&)> act) {
        vt::test::whenOpen<Form>(name, [act](Form& w) {
            act(w);
            vt::test::closeDiscarding(&w);
        });
        vt::Open(name);
    }
    void voucher(std::function<void(w_shoukuan_add&)> act) { form<w_shoukuan_add>("w_shoukuan_add", act); }
    // Saves what `w` shows under its class name when VANTOREL_SCREENSHOT names a folder.
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }
    // The plate box looks at the keyboard itself: press Enter for real.
    static void enterPlate(w_shoukuan_add& w, const std::string& text) {
        vt::test::typeOver(w.sle_chehao, text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w.sle_chehao->widget(), &press);
        QApplication::sendEvent(w.sle_chehao->widget(), &release);
    }
    // The last box shown; a failure where it is read when none was.
    const vt::ScriptedDialogService::Shown& lastShown(
        std::source_location where = std::source_location::current()) const {
        return vt::test::lastShown(*dialogs_, where);
    }
    size_t shownCount() const { return dialogs_->shown().size(); }
};
