/*
 * Passes each message to the installed sender, or without one appends it as an escaped line to the
 * outbox file; the sender is shared by the whole process and held without a lock.
 */
#include "platform/text_messages.h"

#include <fstream>

#include "platform/platform.h"
#include "platform/private_file.h"

namespace vt {
namespace {

// A local static, so it is ready whenever it is first asked for.
TextMessageSender& installed() {
    static TextMessageSender sender;
    return sender;
}

// Carriage returns are dropped, so CR LF becomes a single \n.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

bool writeToOutbox(const TextMessage& m, std::string& error) {
    const std::string path = resolvePath("sms_outbox.txt");
    // The outbox holds phone numbers and what was sent to them: its user's alone.
    std::ofstream out;
    // Prepared first, because a file the stream created itself would get its mode from the umask.
    if (preparePrivateFile(path)) out.open(path, std::ios::app | std::ios::binary);
    if (!out.is_open()) {
        error = "cannot write " + path;
        return false;
    }
    std::string to;
    for (const std::string& r : m.recipients) to += (to.empty() ? "" : ";") + r;
    out << escaped(m.time) << '\t' << escaped(m.operatorId) << '\t' << escaped(to) << '\t' << escaped(m.text)
        << "\r\n";
    // Flushed so that a failed write shows in the test below.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

void setTextMessageSender(TextMessageSender sender) {
    installed() = std::move(sender);
}

bool queueTextMessage(const TextMessage& message, std::string& error) {
    if (installed()) return installed()(message, error);
    return writeToOutbox(message, error);
}

}  // namespace vt
