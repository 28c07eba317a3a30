// Shared by the window tests: the window fixture of the test kit with an event log that each test starts
// empty.
#pragma once

#include <string>
#include <vector>

#include "window_fixture.h"

namespace vt::test {

inline std::vector<std::string>& eventLog() {
    static std::vector<std::string> log;
    return log;
}
inline void log(std::string s) {
    eventLog().push_back(std::move(s));
}

class EventFixture : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        eventLog().clear();
    }
};

}  // namespace vt::test
