// The code-table windows' tests: a fresh database with the set-up rows, refdata registered, scripted
// dialogs, and the windows opened by class name as the main menu opens them.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clerk_keys.h"
#include "code_tables.h"
#include "database_window_fixture.h"
#include "feedesk_dataobjects.h"
#include "platform/platform.h"
#include "register_refdata.h"
#include "schema/schema.h"
#include "window_fixture.h"

namespace refdata_test {

class Fixture : public vt::test::DatabaseWindowTest {
  protected:
    // The program's schema, laid by its installer on every test.
    vt::test::SchemaLayer schemaLayer() const override { return &vt::installSchema; }
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        vt::setApplicationFolder(dir_.path().toStdString());
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
        register_refdata();
        register_feedesk_dataobjects();  // the fee types' grid
    }

    void exec(const std::string& sql) {
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    // Opens a code-table window by its class name.
    w_code_table& open(const std::string& className) {
        vt::Ref<vt::Window> ref = vt::Open(className);
        w_code_table* w = ref.as<w_code_table>();
        if (!w) throw std::runtime_error(className + " did not open");
        return *w;
    }

    // Types `text` into a cell of the grid with the clerk's keys.
    static void typeInto(w_code_table& w, long row, const std::string& column, const std::string& text) {
        vt::test::typeIntoCell(w.dw_1, row, column.c_str(), text);
    }
    // Adds a row with the add button and types the values into its first columns.
    static long addRow(w_code_table& w, const std::vector<std::string>& values) {
        vt::test::clickButton(w.cb_1);
        const long row = w.dw_1->rowCount();
        for (size_t i = 0; i < values.size(); ++i)
            typeInto(w, row, w.dw_1->describe("#" + std::to_string(i + 1) + ".name"), values[i]);
        return row;
    }
    static std::string cell(w_code_table& w, long row, int column) {
        const vt::Value v = w.dw_1->getItem(row, column);
        return v.isNull() ? "<null>" : v.toString();
    }

    // What is stored, read after ending the open unit of work so that only committed rows count.
    std::vector<std::string> committed(const std::string& select) {
        db().rollback();
        std::vector<std::string> out;
        db().query(
            select, {}, [](const std::vector<vt::ColumnInfo>&) {},
            [&](const std::vector<vt::Value>& row) {
                std::string line;
                for (const vt::Value& v : row)
                    line += (line.empty() ? "" : "|") + (v.isNull() ? "<null>" : v.toString());
                out.push_back(line);
                return true;
            });
        db().rollback();
        return out;
    }
    long committedCount(const std::string& from) {
        return std::stol(committed("select count(*) from " + from)[0]);
    }

    // Clicks save (or delete) with `answers` queued for the message boxes it shows; returns what it showed.
    std::vector<vt::ScriptedDialogService::Shown> click(vt::CommandButton* b, std::vector<int> answers) {
        const size_t before = dialogs_->shown().size();
        for (int a : answers) dialogs_->answerMessageBox(a);
        vt::test::clickButton(b);
        return {dialogs_->shown().begin() + long(before), dialogs_->shown().end()};
    }
    std::vector<std::string> texts(const std::vector<vt::ScriptedDialogService::Shown>& shown) {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.title + ": " + s.text);
        return out;
    }
    QTemporaryDir dir_;
};

}  // namespace refdata_test
