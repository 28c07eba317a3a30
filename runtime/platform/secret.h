// Reversible secrets: passwords the program must send on to another system (a database login, a messaging
// account), which cannot be kept as hashes. They are stored sealed with AES-256-GCM under a key of 32
// random bytes kept in "secret.key" in the application folder, a file only its owner may read: it is
// created with owner-only permissions on first use, and wider permissions found later are narrowed.
//
// A sealed text reads "vtsec1:" followed by the base64 of nonce, cipher text and tag, so it fits a text
// column and is told apart from a value stored before sealing. The clear secret is handed only to the
// caller of openSecret; nothing here logs it, shows it or puts it into an error text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vt {

// Seals `plain`; none (and the reason in `error`) when the key cannot be read or made.
std::optional<std::string> sealSecret(std::string_view plain, std::string* error = nullptr);
// Opens a sealed text; none when it is not one, was altered, or was sealed under another key.
std::optional<std::string> openSecret(std::string_view sealed, std::string* error = nullptr);
// Whether `text` has the form of a sealed secret.
bool isSealedSecret(std::string_view text);

}  // namespace vt
