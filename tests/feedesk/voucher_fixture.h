// The collection voucher form's test fixture: a fresh database with the schema, and the form opened as
// the menu opens it.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>

#include "database_window_fixture.h"
#include "schema/schema.h"
#include "w_shoukuan_add.h"
#include "window_fixture.h"

class VoucherTest : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    }
    // Opens the form and runs `act` on it while the menu waits; closes it afterwards.
    void voucher(std::function<void(w_shoukuan_add&)> act) {
        vt::test::whenOpen<w_shoukuan_add>("w_shoukuan_add", [act](w_shoukuan_add& w) {
            act(w);
            vt::Close(&w);
        });
        vt::Open("w_shoukuan_add");
    }
    // Saves what `w` shows under its class name when VANTOREL_SCREENSHOT names a folder.
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }
    const vt::ScriptedDialogService::Shown& lastShown() const { return dialogs_->shown().back(); }
    size_t shownCount() const { return dialogs_->shown().size(); }
};
