// Services of the host program that windows call by name: finding the frame by its title and raising it,
// Enter-as-Tab through a synthesised key, and setting the current folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace vt {

class Window;

// "1" opens the reminder board after the log-in; written by the board's start-up box and by the reminder
// settings window.
inline constexpr Setting kReminderBoardAtStart{"setup.ini", "auto_message", "automessage", "0"};

// The frame's title, by which windows find it.
inline constexpr std::string_view kFrameTitle = "Vantorel";

// The first open window whose title is `title` and, when `className` is not empty, whose class is
// `className`; null when none. Stands for the handle the scripts get.
Window* FindWindowA(std::string_view className, std::string_view title);
// Brings the window to the front. 1, or 0 for null.
int BringWindowToTop(Window* w);
// Raises the frame: FindWindowA with the frame title, then BringWindowToTop. 1 when a frame was found.
int bringFrameToFront();

// A key press as the keyboard would give it. Only the Tab key (9) is acted on, as the scripts use it:
// a key-down (flags without 2) moves the focus to the next control of the window that has it, which is
// how Enter acts as Tab; the key-up (flags 2) does nothing.
void keybd_event(int key, int scan, int flags, int extra);

// Sets the process's current folder to `path` (resolved like every script path). 1, or 0 when the
// folder does not exist. `path` is left as it was.
int setcurrentdirectory(std::string& path);

}  // namespace vt
