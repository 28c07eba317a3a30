// The few services of the desktop platform that the system calls, kept by the program itself: where
// files are (the application folder and the script's relative, backslashed, mixed-case names), ini files
// with the script language's ProfileString family, a registry store of the program's own, and settings
// declared once over the ini files.
//
// Text in and out is UTF-8; ini files and the registry store are GBK on disk. Nothing here throws: reads
// give their default, writes return 1 on success and -1 on failure as the script functions do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt {

// ---------------------------------------------------------------------------------------------------------
// Paths

// The folder relative names resolve against: the working directory when first asked, unless set.
std::string applicationFolder();
// Sets the application folder (tests point it at their own temporary folder).
void setApplicationFolder(std::string folder);

// Turns a name as the scripts write it ("BMP\BT_1.bmp", ".\bmp\wx2.ico", "calendar.INI") into a path
// on this machine: backslashes become slashes, "." steps are dropped, a relative name is taken from the
// application folder, and each component that does not exist as written is matched without case against
// the names in its folder. Components that exist in no spelling are kept as written, so the result also
// names files yet to be created. A name with a drive letter ("C:\...") is returned with slashes only.
std::string resolvePath(std::string_view path);

// ---------------------------------------------------------------------------------------------------------
// Ini files. `file` goes through resolvePath. Sections and keys are matched without case; blanks around
// keys and values are not part of them; a value is everything after the first "=" of its line.

// The value of `key` in `section`, or `defaultValue` when the file, section or key is missing.
std::string ProfileString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view defaultValue);
// The value as an integer; `defaultValue` when missing or when the value is no whole number.
int ProfileInt(std::string_view file, std::string_view section, std::string_view key, int defaultValue);
// Writes `key`=`value` into `section`, creating the file, section or key as needed and keeping every
// other line as it was. New lines end in CR LF; the file keeps its permissions. Returns 1, or -1 when the
// file cannot be written or the section, key or value holds a line break (the file is then unchanged).
int SetProfileString(std::string_view file, std::string_view section, std::string_view key,
                     std::string_view value);

// ---------------------------------------------------------------------------------------------------------
// Settings: each ini key the system uses is declared once, where it is used, as a constant Setting.

struct Setting {
    std::string_view file, section, key, defaultValue;
};

std::string setting(const Setting& s);                     // ProfileString with the declared default
int setSetting(const Setting& s, std::string_view value);  // SetProfileString: 1 or -1

// ---------------------------------------------------------------------------------------------------------
// Registry store: the program's own (never the machine's registry), kept in "registry.ini" in the
// application folder. Keys are full paths such as "HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\mydsn",
// matched without case; a key exists when it holds values or has sub-keys. The value name "" is the
// key's default value. All functions return 1 on success and -1 on failure (missing key or value, wrong
// value type, store not writable).

int RegistryGet(std::string_view key, std::string_view valueName, std::string& out);  // string values
int RegistrySet(std::string_view key, std::string_view valueName, std::string_view value);
// Binary values: `bytes` are raw bytes, stored as hex.
int RegistryGetBinary(std::string_view key, std::string_view valueName, std::string& bytes);
int RegistrySetBinary(std::string_view key, std::string_view valueName, std::string_view bytes);
// Names of the direct sub-keys, in the order they were created.
int RegistryKeys(std::string_view key, std::vector<std::string>& subkeys);
// Names of the key's values, in the order they were created.
int RegistryValues(std::string_view key, std::vector<std::string>& names);
// Deletes one value, or with valueName "" the key with all its values and sub-keys.
int RegistryDelete(std::string_view key, std::string_view valueName);

}  // namespace vt
