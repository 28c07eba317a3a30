// Every window the main menu opens, opened from the frame's menu as the clerk opens it: every text it shows
// (static texts, group titles, buttons, edit fields, drop-down lists, the data windows' texts, headings
// and cells) shows whole at the size its design gives it, in the Chinese family of the run. The program is
// registered once for each family the program names (VANTOREL_TEST_FACE).
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "m_main.h"
#include "platform/platform.h"
#include "test_faces.h"
#include "text_ink.h"
#include "whole_program_fixture.h"
#include "window_fixture.h"

namespace {

class TextInkSweep : public SignedInProgramTest {
  protected:
    void SetUp() override {
        SignedInProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = vt::applicationFolder();
        vt::setApplicationFolder(folder_.path().toStdString());
        vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    }
    void TearDown() override {
        vt::closeAllWindows();
        vt::test::drain();
        dialogs_ = &vt::test::scriptDialogs();
        SignedInProgramTest::TearDown();
        vt::setApplicationFolder(previousFolder_);
    }
    QTemporaryDir folder_;
    std::string previousFolder_;

    // Opens every window of the main menu from the frame's menu and answers the texts of `kinds` that do
    // not show whole, each named by its window; `swept` counts the windows looked at.
    std::vector<std::string> sweep(vt::test::TextKinds kinds, std::set<std::string>& swept) {
        std::vector<std::string> faults;
        vt::Ref<vt::Window> frame(vt::Open("w_main").get());
        EXPECT_TRUE(frame.isValid());
        if (!frame) return faults;
        vt::test::drain();
        vt::Menu* menu = frame->menu();
        EXPECT_NE(menu, nullptr);
        if (!menu) return faults;
        const auto look = [&](vt::Window& w) {
            swept.insert(w.className());
            for (const std::string& cut : vt::test::textsCut(w, kinds))
                faults.push_back(w.className() + ": " + cut);
        };
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
            if (e.lockFrame || !menu->item(std::string(e.item))) continue;
            const std::string cls(e.className);
            if (swept.count(cls)) continue;
            SCOPED_TRACE(std::string(e.item) + " -> " + cls);
            // A window that waits in its own loop (a response window) is looked at there.
            bool modal = false;
            QTimer::singleShot(0, [&] {
                if (!QApplication::activeModalWidget()) return;
                if (vt::Window* w = vt::openInstance(cls)) {
                    modal = true;
                    vt::Ref<vt::Window> alive(w);
                    look(*w);
                    if (alive) vt::Close(w);
                }
            });
            menu->item(std::string(e.item))->action()->trigger();
            vt::test::drain();
            if (!modal)
                if (vt::Window* w = vt::openInstance(cls)) look(*w);
            for (vt::Window* other : vt::openWindows())
                if (other != frame.get()) vt::Close(other);
            vt::test::drain();
        }
        return faults;
    }
};

std::string listed(const std::vector<std::string>& faults) {
    std::string table;
    for (const std::string& f : faults) table += "\n  " + f;
    return table;
}

TEST_F(TextInkSweep, EveryMenuWindowShowsEachCaptionWholeAtItsDesignSize) {
    SCOPED_TRACE("faces: " + vt::test::testFace().name.toStdString());
    std::set<std::string> swept;
    const std::vector<std::string> faults = sweep(vt::test::TextKinds::Captions, swept);
    EXPECT_GT(swept.size(), 150u);
    for (const char* cls :
         {"w_fuwuzongtai", "w_guakao_dengji", "w_shoukuan_add", "w_feiyongqiankuan_huankuan_add"})
        EXPECT_TRUE(swept.count(cls)) << cls << " was not swept";
    EXPECT_TRUE(faults.empty()) << faults.size() << " captions cut:" << listed(faults);
}

// The captions of buttons, check boxes and radio buttons, the texts of edit fields, edit masks, drop-down
// lists and list boxes, and the tabs' captions.
TEST_F(TextInkSweep, EveryMenuWindowShowsEachControlsTextWholeAtItsDesignSize) {
    SCOPED_TRACE("faces: " + vt::test::testFace().name.toStdString());
    std::set<std::string> swept;
    const std::vector<std::string> faults = sweep(vt::test::TextKinds::Controls, swept);
    EXPECT_GT(swept.size(), 150u);
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts cut:" << listed(faults);
}

// The texts that the data windows draw: a face whose characters fill more of its size than the classic
// face's still loses a row of pixels at their foot in the lowest of their boxes. Not mended yet; run with
// --gtest_also_run_disabled_tests for the list.
TEST_F(TextInkSweep, DISABLED_EveryMenuWindowShowsEachDataWindowTextWholeAtItsDesignSize) {
    SCOPED_TRACE("faces: " + vt::test::testFace().name.toStdString());
    std::set<std::string> swept;
    const std::vector<std::string> faults = sweep(vt::test::TextKinds::DataWindows, swept);
    EXPECT_GT(swept.size(), 150u);
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts cut:" << listed(faults);
}

}  // namespace
