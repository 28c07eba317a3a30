// The messaging windows: one window class per list that hands over mobile numbers (w_sms_vazarad_main,
// w_sms_guakaoall_main, ...), all alike. The opener fills is_电话号码 (numbers, each followed by ";",
// or a single number alone) and is_shoujicount (their count) and opens the window with no parameter; the
// window shows the receivers, takes a text and hands it over through the platform's text messages
// (platform/text_messages.h): to the gateway when one is installed, else to the outbox, so the clerk is
// told the message was queued, never that it was sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "window/window.h"

namespace vt {

// The numbers of is_电话号码 in the order written, blanks and empty entries dropped.
std::vector<std::string> splitPhoneNumbers(std::string_view numbers);

class w_sms_main : public Window {
  public:
    StaticText* st_count;
    MultiLineEdit* mle_numbers;
    StaticText* st_text;
    MultiLineEdit* mle_text;
    CommandButton* cb_send;
    CommandButton* cb_close;

    // `className` names the concrete window; `title` is its caption.
    w_sms_main(std::string_view className, std::string_view title);

    // The receivers read from the globals when the window opened.
    const std::vector<std::string>& receivers() const { return numbers_; }

  private:
    void wf_send();
    std::vector<std::string> numbers_;
};

// The class names of the messaging windows, each with its caption.
struct SmsWindowKind {
    std::string_view className, title;
};
const std::vector<SmsWindowKind>& smsWindowKinds();

// Registers every messaging window class by name.
void registerSmsWindows();

}  // namespace vt
