// Private to the platform module: whole-file reads and writes shared by the ini functions and the
// registry store, and the lock that keeps one process from interleaving a read-modify-write of a file.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vt::platform_detail {

// Every ini or registry file operation holds this lock for its whole read-modify-write.
std::mutex& fileMutex();

// The bytes of the file, or nullopt when it does not exist or cannot be read.
std::optional<std::string> readFileBytes(const std::string& path);

// Replaces the file's content: writes a temporary file beside it (with the old file's permissions), flushes
// it to disk and renames it over the old one, so a failure half way leaves the old file intact. False when
// the folder is missing or not writable.
bool writeFileBytes(const std::string& path, std::string_view bytes);

// Blanks and tabs off both ends.
std::string_view trimBlanks(std::string_view s);

}  // namespace vt::platform_detail
