// The fixture of the borrowing and owner loan tests: a fresh database with the schema, and the helpers
// that store rows, read them back as text and drive the windows (buttons with their message boxes
// answered, Enter or a key in a box, a response window run while the menu waits).
#pragma once

#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "dwcontrol/datawindow_control.h"
#include "schema/schema.h"
#include "window_fixture.h"

class DeskWindowTest : public vt::test::DatabaseWindowTest {
  protected:
    // The program's schema, laid by its installer on every test.
    vt::test::SchemaLayer schemaLayer() const override { return &vt::installSchema; }

    void store(const std::string& sql) {
        ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    int vehicle(const char* plate) {
        int32_t id = 0;
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(plate)}, {&id});
        db().rollback();
        return id;
    }
    // A value as the tests compare it: money with two decimals, moments to the minute.
    static std::string text(const vt::Value& v) {
        if (v.isNull()) return "null";
        if (v.type() == vt::Type::Decimal) return vt::String(v, "0.00");
        if (v.type() == vt::Type::DateTime) return vt::String(v, "yyyy-mm-dd hh:mm");
        return v.toString();
    }
    // Rows of a query read outside any unit of work, one line per row, its cells joined by blanks.
    std::string rows(const std::string& sql) {
        db().rollback();
        std::string out;
        db().query(sql, {}, {}, [&](const std::vector<vt::Value>& row) {
            if (!out.empty()) out += "\n";
            for (size_t i = 0; i < row.size(); ++i) out += (i ? " " : "") + text(row[i]);
            return true;
        });
        db().rollback();
        return out;
    }
    static std::string column(vt::DataWindow* dw, const char* name) {
        std::string out;
        for (long r = 1; r <= dw->rowCount(); ++r) out += (r > 1 ? "," : "") + text(dw->getItem(r, name));
        return out;
    }
    // Clicks `button`, answering its message boxes with `answers`; the last box shown, if any.
    vt::ScriptedDialogService::Shown click(vt::Control* button, std::initializer_list<int> answers = {1}) {
        for (int a : answers) dialogs_->answerMessageBox(a);
        const size_t before = dialogs_->shown().size();
        vt::test::clickButton(button);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        return dialogs_->shown().size() == before ? vt::ScriptedDialogService::Shown{}
                                                  : vt::test::lastShown(*dialogs_);
    }
    // `k` pressed in `box`, reached as a click does, answering the message boxes it shows with `answers`.
    vt::ScriptedDialogService::Shown key(vt::SingleLineEdit* box, Qt::Key k,
                                         std::initializer_list<int> answers = {}) {
        for (int a : answers) dialogs_->answerMessageBox(a);
        const size_t before = dialogs_->shown().size();
        vt::test::reach(box);
        vt::test::press(k);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        return dialogs_->shown().size() == before ? vt::ScriptedDialogService::Shown{}
                                                  : vt::test::lastShown(*dialogs_);
    }
    // Saves what `w` shows under its class name when VANTOREL_SCREENSHOT names a folder.
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }
    // Opens the response window `name` as the menu does and runs `act` on it while the menu waits.
    template <class W>
    void whileOpen(const char* name, std::function<void(W&)> act) {
        vt::test::whenOpen<W>(name, [act](W& w) {
            act(w);
            vt::Close(&w);
        });
        vt::Open(name);
    }
};
