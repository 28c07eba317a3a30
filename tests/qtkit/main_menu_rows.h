// Checks that each named window has exactly one row of the main menu, and that clicking it opens the window
// (for tests that also link vt_host).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "m_main.h"

inline void expectMainMenuOpens(std::initializer_list<const char*> classNames) {
    vt::m_main menu;
    for (const char* name : classNames) {
        SCOPED_TRACE(name);
        int rows = 0;
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
            if (e.className != std::string(name)) continue;
            ++rows;
            ASSERT_TRUE(menu.item(std::string(e.item)));
            menu.item(std::string(e.item))->click();
            EXPECT_TRUE(vt::openInstance(name));
        }
        EXPECT_EQ(rows, 1);
    }
}
