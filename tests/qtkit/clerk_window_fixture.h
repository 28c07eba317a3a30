// The fixture of form and list tests driven as a clerk drives them: ProgramWindowTest with the clerk's
// actions (open a window on a key, type into a field, click a button answering its message boxes, keep a
// picture) and the reads a test checks them by (a count over a table, a statement stored at once).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "program_window_fixture.h"
#include "window_actions.h"

namespace vt::test {

class ClerkWindowTest : public ProgramWindowTest {
  protected:
    // Opens `className` with `key` as its parameter; the open window, or null.
    template <class W>
    W* open(const char* className, const std::string& key) {
        OpenWithParm(className, key);
        return openInstance<W>(className);
    }

    // Types `text` into a field of `row` as the clerk does (typeIntoCell); answers what the editor's
    // accept gave.
    static int type(DataWindow* dw, long row, const char* column, const std::string& text) {
        return typeIntoCell(dw, row, column, text);
    }

    // Clicks `button` as the clerk does (clickButton: a failure when the clerk cannot press it),
    // answering its message boxes with `answers` in order; the last box shown, if any.
    ScriptedDialogService::Shown click(CommandButton* button, std::initializer_list<int> answers = {1}) {
        for (int a : answers) dialogs_->answerMessageBox(a);
        const size_t before = dialogs_->shown().size();
        clickButton(button);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        if (dialogs_->shown().size() == before) return {};
        return lastShown(*dialogs_);
    }

    // Runs `sql` and commits it.
    void store(const std::string& sql) {
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }

    // A count over a table, read outside the open unit of work.
    long count(const std::string& table, const std::string& where = "1 = 1") {
        db().rollback();
        int64_t n = -1;
        db().selectInto("select count(*) from " + table + " where " + where, {}, {&n});
        db().rollback();
        return static_cast<long>(n);
    }

    // Keeps a picture of `w` in the folder VANTOREL_SCREENSHOT names.
    static void screenshot(Window& w, const std::string& name) { keepScreenshot(w, name); }
};

}  // namespace vt::test
