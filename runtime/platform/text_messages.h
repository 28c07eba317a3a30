// Text messages: the one way the program sends a text message. A gateway that really sends them plugs in
// with setTextMessageSender; without one, each message is appended to the outbox "sms_outbox.txt" in the
// program data folder, one line per message (time, operator, the recipients joined by ";" and the text,
// separated by tabs; tabs, line breaks and backslashes inside the text written as \t, \n and \\), for a
// sender outside the program to pick up. Nothing here claims that a message reached anybody.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vt {

struct TextMessage {
    std::vector<std::string> recipients;
    std::string text;
    std::string time;        // when it was handed over, as the clerk's clock or the server's shows it
    std::string operatorId;  // who handed it over
};

// Takes the message; true when it was accepted, else false with the reason in `error`.
using TextMessageSender = std::function<bool(const TextMessage& message, std::string& error)>;

// Installs the gateway; an empty sender puts the outbox back.
void setTextMessageSender(TextMessageSender sender);

// Hands the message to the gateway, or writes it to the outbox when none is installed. True when it was
// taken; false with the reason in `error` (the outbox could not be written, the gateway refused).
bool queueTextMessage(const TextMessage& message, std::string& error);

}  // namespace vt
