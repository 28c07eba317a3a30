// The kit of the car-loan window tests: a fresh database with the schema and a few sales, the session of
// operator "admin" on 15 October 2009, scripted dialogs, typing into a form as a clerk does, and counts of
// what was committed.
#pragma once

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "dwcontrol/datawindow_control.h"
#include "register_loanbook.h"
#include "schema/schema.h"
#include "str_system.h"
#include "window/window.h"

class CarLoanTest : public vt::test::DatabaseWindowTest {
  protected:
    // The program's schema, laid by its installer on every test.
    vt::test::SchemaLayer schemaLayer() const override { return &vt::installSchema; }
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pinClocks(vt::DateTime(*vt::Date::make(2009, 10, 15), *vt::Time::make(9, 30, 0, 0)));
        register_loanbook();
        str_sys = {};
        str_sys.userid = "admin";
        str_sys.username = "管理员";
    }
    void TearDown() override {
        DatabaseWindowTest::TearDown();
        str_sys = {};
    }

    void run(const std::string& sql) {
        ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }

    // One committed number, read after ending the open unit of work.
    long long count(const std::string& select) {
        db().rollback();
        int64_t n = -1;
        EXPECT_EQ(db().selectInto(select, {}, {&n}), 0) << select << ": " << db().SQLErrText;
        db().rollback();
        return n;
    }
    vt::Value value(const std::string& select) {
        db().rollback();
        vt::Value v;
        db().selectInto(select, {}, {&v});
        db().rollback();
        return v;
    }

    // Types `text` into a column of row 1 as the clerk does (typeIntoCell) and leaves the cell; answers
    // whether the form took it. A read-only form takes nothing: the cell keeps what it held.
    static bool type(vt::DataWindow* dw, const char* column, const std::string& text) {
        const vt::Value before = dw->getItem(1, column);
        const bool accepted = vt::test::typeIntoCell(dw, 1, column, text) == 1;
        if (dw->describe("DataWindow.ReadOnly") != "yes") return accepted;
        EXPECT_EQ(dw->getItem(1, column), before) << "a read-only form took " << text << " into " << column;
        return false;
    }

    // Clicks `button` with `answers` queued for its message boxes; the texts it showed.
    std::vector<std::string> click(vt::CommandButton* button, std::initializer_list<int> answers = {}) {
        const size_t before = dialogs_->shown().size();
        for (int a : answers) dialogs_->answerMessageBox(a);
        vt::test::clickButton(button);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u) << "an answer was not asked for";
        return shownSince(before);
    }
    // The texts of the message boxes shown since `from`.
    std::vector<std::string> shownSince(size_t from) const {
        std::vector<std::string> texts;
        for (size_t i = from; i < dialogs_->shown().size(); ++i)
            if (dialogs_->shown()[i].kind == vt::ScriptedDialogService::Kind::MessageBox)
                texts.push_back(dialogs_->shown()[i].text);
        return texts;
    }

    static std::string money(const vt::Value& v) {
        return v.isNull() ? "null" : (v.toDecimal() + vt::Decimal::fromParts(0, 2)).round(2).toString();
    }

    // Keeps a picture of `w` in the folder VANTOREL_SCREENSHOT names, when it names one.
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }
};
