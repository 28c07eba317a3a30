// The headlines a clerk reads above the driver's own text when the database fails a statement: a connection
// that went, a full disk, a database another connection keeps busy, and the common kinds of refusal (a
// duplicate key, a value out of range, a conflict with another workstation, ...). The back-ends put them in
// SQLErrText (headline first, the driver's text on the lines below, kept for the error log), so every
// error box says in Chinese what happened.
#pragma once

#include <string>
#include <string_view>

namespace vt::sql {

// What the clerk is told when the work under way was not saved; a read that failed is told without it
// (toldAfterRead).
inline constexpr std::string_view kNotSaved = "正在进行的操作没有保存,";

// "与数据库服务器的连接已断开!", why when the server said (`reason`, Chinese), that the work under way was
// not saved, the driver's text as the message's details (text/details.h).
std::string connectionLostText(std::string_view driverText, std::string_view reason = {});
// The text of a statement the server refused or of a session it ended, by its SQLSTATE: why in Chinese,
// the server's own words (`serverText`) as the details. Empty for a state of no such kind.
//   57P01-57P05, 25P03  the session ended (an administrator, a shutdown, a crash, a restart, the database
//                       dropped, the server's limits on idle sessions and on idle transactions)
//   57014               the statement cancelled (statement_timeout, an administrator)
//   40P01, 40001        a deadlock, a serialization failure with another workstation
//   53300               the server takes no more connections
// A lock not granted in time (55P03) is told by busyText.
std::string serverRefusalText(std::string_view state, std::string_view serverText);
// A failure `text` as a read that failed is told: no work was under way, so nothing is said unsaved.
std::string toldAfterRead(std::string text);
// "磁盘已满,数据库无法写入!" and the driver's text.
std::string diskFullText(std::string_view driverText);
// "数据库正忙!" with who or what holds the database where the back-end can tell (`holder`, may be empty);
// the database it means (`where`, may be empty) and the driver's text follow as the message's details
// (text/details.h).
std::string busyText(std::string_view holder, std::string_view driverText, std::string_view where = {});

// A database file the engine finds damaged (`damaged`) or no database at all: which file, that the
// program left it as it is, and what the clerk does about it (the latest backup copied into its place).
// The same words at the start and on a statement that meets the damage later.
std::string damagedFileText(std::string_view file, bool damaged);

// The headline of the error code `dbCode` (SQLDBCode, the original server's numbers) and the driver's
// text; a code of no common kind keeps the driver's text alone. The busy database (1222) is told by
// busyText, which can name who holds it.
std::string headedText(long dbCode, std::string_view driverText);

}  // namespace vt::sql
