// The hand-over of a reminder list's mobile numbers to a messaging window of the host: every row the list
// shows is read from its phone column (as the grid holds it, typed numbers included) and must hold a
// number. The numbers are gathered afresh on every call, so no owner of an earlier list is sent the message:
// one row gives its number alone, several rows give each number followed by ";", last row first. Only when
// every number is there are is_电话号码 and is_shoujicount (the row count) set and the window opened by
// its class name.
#pragma once

#include <string_view>

namespace vt {
class DataWindow;
}

// True when the messaging window was opened; false after the list's message (empty list, a row without a
// number), with both globals untouched.
bool reminder_handover(vt::DataWindow& list, std::string_view phone_column, std::string_view sms_window);
