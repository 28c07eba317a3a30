// Passwords of the system's operators: salted, slow hashes, never the text itself.
//
// A stored password is one text "pbkdf2-sha256$<iterations>$<salt>$<hash>": PBKDF2 with HMAC-SHA-256 over
// the password's UTF-8 bytes, a random 16-byte salt per password and a 32-byte result, salt and hash in
// base64. Every writer of t_user.u_password (the log-in's first password, the password change, the user
// list) stores this form and every reader compares through verifyPassword(), so no clear password is kept
// anywhere. A stored value in any other form (empty, null, or an old clear text) never matches.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// The iteration count new hashes get. Reading a hash uses the count stored in it, so the count can be
// raised later without touching stored passwords.
int passwordIterations();
// Tests lower it to keep runs quick; values below 1000 are taken as 1000.
void setPasswordIterations(int iterations);

// The stored form of `password` with a fresh random salt.
std::string hashPassword(std::string_view password);
// The stored form with a given salt and count (known-answer tests; the program always uses a fresh salt).
std::string hashPassword(std::string_view password, std::string_view salt, int iterations);

// True when `password` is the one `stored` was made from. Compares in constant time; false for anything
// that is not a well-formed stored hash.
bool verifyPassword(std::string_view password, std::string_view stored);
// True when `stored` has the stored-hash form (the text of a password setting may be a clear password
// that start-up must turn into a hash first).
bool isPasswordHash(std::string_view stored);

}  // namespace vt
