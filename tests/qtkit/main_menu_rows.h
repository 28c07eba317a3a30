// Checks that each named window has exactly one row of the main menu, and that clicking it opens the window
// (for tests that also link vt_host; a response window too, which is closed once it has opened, so that
// the menu's click returns).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "m_main.h"
#include "window_fixture.h"

inline void expectMainMenuOpens(std::initializer_list<const char*> classNames) {
    vt::m_main menu;
    for (const char* name : classNames) {
        SCOPED_TRACE(name);
        int rows = 0;
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
            if (e.className != std::string(name)) continue;
            ++rows;
            ASSERT_TRUE(menu.item(std::string(e.item)));
            bool opened = false;
            vt::test::whenOpen<vt::Window>(name, [&opened](vt::Window& w) {
                opened = true;
                vt::Close(&w);
            });
            menu.item(std::string(e.item))->click();
            vt::test::drain();
            EXPECT_TRUE(opened);
        }
        EXPECT_EQ(rows, 1);
    }
}

// Clicks the main-menu row of the class and answers the window it opened (null when none opened); the
// window stays open for the test.
inline vt::Window* openFromMainMenu(const char* className) {
    vt::m_main menu;
    for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
        if (e.className != std::string(className)) continue;
        menu.item(std::string(e.item))->click();
        vt::test::drain();
        return vt::openInstance(className);
    }
    return nullptr;
}
