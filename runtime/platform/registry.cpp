// The registry store: the handful of registry keys and values the system reads and writes, kept in
// "registry.ini" in the application folder instead of the machine's registry (so that a printer or data
// source change stays with this program).
//
// The file is GBK, one section per key with the key's full path as its name, one line per value:
//   [HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\mydsn]
//   "DatabaseFile"="D:\\data\\vantorel.db"
//   @="the default value"
//   "DevMode"=hex:01,00,ff
// Names and strings are quoted with \\, \", \r and \n escaped, so any text survives. Each call loads the
// whole store and a change writes it back whole; the store is small and read rarely.
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "text/text.h"

namespace vt {

namespace {

// One value of a key. `binary` decides whether save writes `data` as hex or as quoted text, and
// get refuses a value of the other kind.
struct RegValue {
    // Empty for the key's default value, which stands as @ in the file.
    std::string name;
    bool binary = false;
    std::string data;  // text (UTF-8) or raw bytes
};

// One section of the file. A parent such as "HKEY_CURRENT_USER\Software" may have no entry of its
// own and exist just through the paths of its sub-keys, so keyExists, not findKey, tells whether a
// key is there.
struct RegKey {
    std::string name;
    std::vector<RegValue> values;
};

using Store = std::vector<RegKey>;

// Resolved anew at each load and save, so a changed application folder takes effect with the next
// call.
std::string storePath() {
    return resolvePath("registry.ini");
}

// A key as stored: no leading or trailing backslashes. Empty when the key cannot be stored.
std::string normalKey(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    // A line break would split the "[key]" line in two. The empty result makes the callers return
    // -1, as does a key of nothing but backslashes.
    if (key.find_first_of("\r\n") != std::string_view::npos) return {};
    return std::string(key);
}

// True when `name` lies below `key` ("A\B\C" below "a\b").
bool isBelow(std::string_view name, std::string_view key) {
    // The length test comes first so that name[key.size()] is within the name. The backslash test
    // keeps "A\BC" from counting as below "A\B".
    return name.size() > key.size() && name[key.size()] == '\\' &&
           equalsNoCase(name.substr(0, key.size()), key);
}

// Works on UTF-8, where the bytes of a multi-byte character are all 0x80 or above and so match
// none of the cases. It must therefore run before save turns the text into GBK.
std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

// Reads a quoted text at the start of `s`, leaving `s` after the closing quote.
std::optional<std::string> unquote(std::string_view& s) {
    if (s.empty() || s.front() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return out;
        }
        if (c == '\\' && i + 1 < s.size()) {
            char e = s[++i];
            out += e == 'r' ? '\r' : e == 'n' ? '\n' : e;
        } else {
            out += c;
        }
    }
    // No closing quote: `s` is left as it was and the caller skips the line.
    return std::nullopt;
}

constexpr char kHex[] = "0123456789abcdef";

std::string toHex(std::string_view bytes) {
    std::string out = "hex:";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned, because a negative char would index before the start of kHex. The byte 0xff
        // gives 15 and 15, so "ff".
        auto b = static_cast<unsigned char>(bytes[i]);
        if (i > 0) out += ',';
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes two digits to a byte, in either case, and passes over commas: "01,00,ff" gives the three
// bytes 1, 0 and 255. An odd digit left over or another character refuses the whole value; empty
// text is a value of no bytes.
std::optional<std::string> fromHex(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ',') {
            ++i;
            continue;
        }
        if (i + 1 >= s.size()) return std::nullopt;
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Reads the store; lines it cannot read are skipped, so one damaged line loses only its value.
Store load() {
    Store store;
    std::optional<std::string> bytes = platform_detail::readFileBytes(storePath());
    if (!bytes) return store;
    // Converted before it is split up: the second byte of a GBK character can equal a backslash or
    // a bracket, which the parsing below would take for syntax.
    std::string text = fromGbkLossy(*bytes);
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // A last line without a line feed is still read; `rest` then becomes empty and ends the
        // loop.
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // The last bracket closes the name, so a key with "]" in its path comes back whole.
            size_t close = line.rfind(']');
            if (close == std::string_view::npos || close == 0) continue;
            store.push_back(RegKey{std::string(line.substr(1, close - 1)), {}});
            continue;
        }
        if (store.empty()) continue;
        RegValue v;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            // unquote moves `line` past the closing quote, so the next character must be the "=".
            auto name = unquote(line);
            if (!name) continue;
            v.name = std::move(*name);
        }
        if (line.empty() || line.front() != '=') continue;
        line.remove_prefix(1);
        if (line.substr(0, 4) == "hex:") {
            auto data = fromHex(line.substr(4));
            if (!data) continue;
            v.binary = true;
            v.data = std::move(*data);
        } else {
            auto data = unquote(line);
            if (!data) continue;
            v.data = std::move(*data);
        }
        store.back().values.push_back(std::move(v));
    }
    return store;
}

// Writes just what Store holds, in its order, which is how keys and values keep the order of their
// creation. Lines starting with ";" and lines load skipped are gone after the next save.
bool save(const Store& store) {
    std::string text;
    for (const RegKey& key : store) {
        text += "[" + key.name + "]\r\n";
        for (const RegValue& v : key.values) {
            text += v.name.empty() ? std::string("@") : quote(v.name);
            text += '=';
            text += v.binary ? toHex(v.data) : quote(v.data);
            text += "\r\n";
        }
    }
    return platform_detail::writeFileBytes(storePath(), toGbk(text));
}

// Returns the first match as a pointer into `store`; adding or erasing keys may make it invalid.
RegKey* findKey(Store& store, std::string_view key) {
    for (RegKey& k : store) {
        if (equalsNoCase(k.name, key)) return &k;
    }
    return nullptr;
}

// True for a stored key and also for a parent of one: with "A\B\C" stored, "A" and "A\B" exist
// too.
bool keyExists(const Store& store, std::string_view key) {
    for (const RegKey& k : store) {
        if (equalsNoCase(k.name, key) || isBelow(k.name, key)) return true;
    }
    return false;
}

RegValue* findValue(RegKey& key, std::string_view name) {
    for (RegValue& v : key.values) {
        if (equalsNoCase(v.name, name)) return &v;
    }
    return nullptr;
}

int get(std::string_view key, std::string_view valueName, bool binary, std::string& out) {
    std::string k = normalKey(key);
    if (k.empty()) return -1;
    // Reading needs the lock as well, so that it does not meet a write of another thread halfway.
    std::lock_guard lock(platform_detail::fileMutex());
    Store store = load();
    RegKey* found = findKey(store, k);
    RegValue* v = found ? findValue(*found, valueName) : nullptr;
    // A value of the other kind counts as missing, and `out` keeps what it held.
    if (!v || v->binary != binary) return -1;
    out = std::move(v->data);
    return 1;
}

// Replaces a value in place, kind included, keeping the spelling of its name; a new key or value
// goes to the end.
int set(std::string_view key, std::string_view valueName, bool binary, std::string_view data) {
    std::string k = normalKey(key);
    if (k.empty()) return -1;
    // Held from load to save: two threads that loaded the same store would otherwise each write it
    // back, and the later one would undo the earlier change.
    std::lock_guard lock(platform_detail::fileMutex());
    Store store = load();
    RegKey* found = findKey(store, k);
    if (!found) found = &store.emplace_back(RegKey{k, {}});
    RegValue* v = findValue(*found, valueName);
    if (!v) v = &found->values.emplace_back(RegValue{std::string(valueName), binary, {}});
    v->binary = binary;
    v->data = std::string(data);
    return save(store) ? 1 : -1;
}

}  // namespace

int RegistryGet(std::string_view key, std::string_view valueName, std::string& out) {
    return get(key, valueName, false, out);
}

int RegistrySet(std::string_view key, std::string_view valueName, std::string_view value) {
    return set(key, valueName, false, value);
}

int RegistryGetBinary(std::string_view key, std::string_view valueName, std::string& bytes) {
    return get(key, valueName, true, bytes);
}

int RegistrySetBinary(std::string_view key, std::string_view valueName, std::string_view bytes) {
    return set(key, valueName, true, bytes);
}

int RegistryKeys(std::string_view key, std::vector<std::string>& subkeys) {
    std::string k = normalKey(key);
    if (k.empty()) return -1;
    std::lock_guard lock(platform_detail::fileMutex());
    Store store = load();
    if (!keyExists(store, k)) return -1;
    // Cleared after the key was found, so on -1 the caller's list is unchanged.
    subkeys.clear();
    for (const RegKey& stored : store) {
        if (!isBelow(stored.name, k)) continue;
        // What follows the key and its backslash, cut at the next one: for the key "A", the stored
        // "A\B\C" gives "B\C" and then the child "B".
        std::string_view below = std::string_view(stored.name).substr(k.size() + 1);
        std::string child(below.substr(0, below.find('\\')));
        bool seen = false;
        // Several stored paths can run through one child; it is listed once, in the spelling met
        // first.
        for (const std::string& s : subkeys) seen = seen || equalsNoCase(s, child);
        if (!seen) subkeys.push_back(std::move(child));
    }
    return 1;
}

int RegistryValues(std::string_view key, std::vector<std::string>& names) {
    std::string k = normalKey(key);
    if (k.empty()) return -1;
    std::lock_guard lock(platform_detail::fileMutex());
    Store store = load();
    if (!keyExists(store, k)) return -1;
    names.clear();
    // A key that exists just through its sub-keys has no section, which gives an empty list and
    // still 1.
    if (RegKey* found = findKey(store, k)) {
        for (const RegValue& v : found->values) names.push_back(v.name);
    }
    return 1;
}

int RegistryDelete(std::string_view key, std::string_view valueName) {
    std::string k = normalKey(key);
    if (k.empty()) return -1;
    std::lock_guard lock(platform_detail::fileMutex());
    Store store = load();
    if (valueName.empty()) {
        size_t before = store.size();
        // Takes the sub-keys at any depth along, since their full paths all begin with this key.
        std::erase_if(store, [&](const RegKey& s) { return equalsNoCase(s.name, k) || isBelow(s.name, k); });
        if (store.size() == before) return -1;
    } else {
        RegKey* found = findKey(store, k);
        if (!found) return -1;
        size_t before = found->values.size();
        std::erase_if(found->values, [&](const RegValue& v) { return equalsNoCase(v.name, valueName); });
        // Nothing matched, so the file is not written again.
        if (found->values.size() == before) return -1;
    }
    return save(store) ? 1 : -1;
}

}  // namespace vt
