// The program's own helper functions in place of the outside helper library: the default paper size,
// a file's date and time, the machine clock (refused) and the value of a formula.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tcdll {

// Keeps width, height and orientation as the default page size in the settings file; 1 when stored.
int SetPaperSize(unsigned width, unsigned height, unsigned orient);
// The file's time of `mode` (0 last written, 1 status changed, 2 last read) in local time as "yyyy-mm-dd"
// and "hh:mm:ss"; false for a file that cannot be read or another mode.
bool GetFileDateTime(std::string_view path, unsigned mode, std::string& date, std::string& time);
// Setting the machine clock is not the program's business: always false.
bool SetSystemDateTime(int year, int month, int day, int hour, int minute, int second);
// The value of an arithmetic expression of the data-window expression language; nothing when it cannot be
// read or is no number.
std::optional<double> GetEquationValue(std::string_view expression);

}  // namespace tcdll
