// Ini files with the script language's ProfileString, ProfileInt and SetProfileString.
//
// Files are GBK on disk and UTF-8 in the program. A file is a run of lines: "[section]" headers,
// "key=value" entries, and anything else (comments, blank lines, stray text), which is kept but never
// matched. Sections and keys are compared without case (ASCII letters); when a section appears twice,
// its entries are looked up in file order across both. Writing changes or adds exactly one line (two for
// a new section) and copies every other byte of the file unchanged, so comments, order and the old line
// ends survive; the lines it writes end in CR LF.
//
// Splitting the raw bytes at LF is safe in GBK: no byte of a double-byte character is below 0x40.
#include <charconv>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "text/text.h"

namespace vt {

namespace {

using platform_detail::trimBlanks;

struct Line {
    std::string_view raw;  // the line's bytes with its line end
    std::string text;      // decoded, without the line end
    bool hasEnd = false;
};

std::vector<Line> splitLines(std::string_view bytes) {
    std::vector<Line> lines;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t nl = bytes.find('\n', i);
        size_t end = nl == std::string_view::npos ? bytes.size() : nl + 1;
        Line line;
        line.raw = bytes.substr(i, end - i);
        line.hasEnd = nl != std::string_view::npos;
        std::string_view body = line.raw;
        if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
        if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
        line.text = fromGbkLossy(body);
        lines.push_back(std::move(line));
        i = end;
    }
    return lines;
}

// The section name of a "[name]" line.
std::optional<std::string_view> sectionOf(std::string_view text) {
    std::string_view t = trimBlanks(text);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimBlanks(t.substr(1, close - 1));
}

struct Entry {
    std::string_view key, value;
};

// The key and value of a "key=value" line; comments (";...") and lines without "=" have none.
std::optional<Entry> entryOf(std::string_view text) {
    std::string_view t = trimBlanks(text);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Entry{trimBlanks(t.substr(0, eq)), trimBlanks(t.substr(eq + 1))};
}

// Where a key lives in a file: the line of the entry, or failing that the first line of the first
// matching section's body and the line after its last non-blank line.
struct Found {
    std::optional<size_t> entry;
    std::optional<size_t> section;  // header line of the first matching section
    size_t insertAt = 0;            // where a new entry of that section goes
    std::string fileKey;            // the key as the file spells it
    std::string value;
};

Found locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Found f;
    bool inSection = false, inFirst = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        if (auto name = sectionOf(text)) {
            inSection = equalsNoCase(*name, section);
            inFirst = inSection && !f.section;
            if (inFirst) {
                f.section = i;
                f.insertAt = i + 1;
            }
            continue;
        }
        if (!inSection) continue;
        if (inFirst && !trimBlanks(text).empty()) f.insertAt = i + 1;
        if (auto e = entryOf(text); e && equalsNoCase(e->key, key)) {
            f.entry = i;
            f.fileKey = std::string(e->key);
            f.value = std::string(e->value);
            return f;
        }
    }
    return f;
}

}  // namespace

std::string ProfileString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
    if (section.empty() || key.empty()) return std::string(defaultValue);
    std::string path = resolvePath(file);
    std::lock_guard lock(platform_detail::fileMutex());
    std::optional<std::string> bytes = platform_detail::readFileBytes(path);
    if (!bytes) return std::string(defaultValue);
    Found f = locate(splitLines(*bytes), section, key);
    return f.entry ? f.value : std::string(defaultValue);
}

int ProfileInt(std::string_view file, std::string_view section, std::string_view key, int defaultValue) {
    // A sentinel that no ini line can produce tells "missing" from a value.
    static constexpr std::string_view kMissing("\n");
    std::string value = ProfileString(file, section, key, kMissing);
    if (value == kMissing) return defaultValue;
    std::string_view v = value;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int result = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
    if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return defaultValue;
    return result;
}

int SetProfileString(std::string_view file, std::string_view section, std::string_view key,
                     std::string_view value) {
    if (section.empty() || key.empty()) return -1;
    // A line break would end the entry early and start a line of the writer's choosing (a new section,
    // another key): such a text is refused and the file left unchanged.
    for (std::string_view part : {section, key, value}) {
        if (part.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return -1;
    }
    std::string path = resolvePath(file);
    std::lock_guard lock(platform_detail::fileMutex());
    // A file that is there but cannot be read is never taken as empty: replacing it would lose every
    // other entry it holds.
    std::optional<std::string> read = platform_detail::readFileBytes(path);
    std::error_code ec;
    if (!read && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return -1;
    std::string bytes = std::move(read).value_or(std::string());
    std::vector<Line> lines = splitLines(bytes);
    Found f = locate(lines, section, key);

    std::string out;
    out.reserve(bytes.size() + key.size() + value.size() + section.size() + 8);
    auto copyLines = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) out.append(lines[i].raw);
    };
    // A line added after one without a line end (the file's last) starts a line of its own.
    auto endLastLine = [&]() {
        if (!out.empty() && out.back() != '\n') out.append("\r\n");
    };

    if (f.entry) {
        size_t i = *f.entry;
        copyLines(0, i);
        out.append(toGbk(f.fileKey + "=" + std::string(value)));
        std::string_view raw = lines[i].raw;
        if (lines[i].hasEnd) out.append(raw.size() >= 2 && raw[raw.size() - 2] == '\r' ? "\r\n" : "\n");
        copyLines(i + 1, lines.size());
    } else if (f.section) {
        copyLines(0, f.insertAt);
        endLastLine();
        out.append(toGbk(std::string(key) + "=" + std::string(value)));
        out.append("\r\n");
        copyLines(f.insertAt, lines.size());
    } else {
        out = bytes;
        endLastLine();
        out.append(toGbk("[" + std::string(section) + "]"));
        out.append("\r\n");
        out.append(toGbk(std::string(key) + "=" + std::string(value)));
        out.append("\r\n");
    }
    return platform_detail::writeFileBytes(path, out) ? 1 : -1;
}

}  // namespace vt
