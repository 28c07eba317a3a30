// What a failure of the database means and how the clerk is told it. One table (failures()) says, per
// SQLSTATE, the original server's code the scripts test (SQLDBCode), the Chinese headline, whether the
// server ended the session and whether the work under way went with it; every back-end maps its failures
// through it and every text below is composed from it. The clerk reads the headline; the engine's own
// words (in its language) go to the message's details only (text/details.h), kept for the administrator
// and the error log. SQLErrText holds the whole text.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vt::sql {

// What the clerk is told when the work under way was not saved; a read that failed is told without it
// (toldAfterRead).
inline constexpr std::string_view kNotSaved = "正在进行的操作没有保存,";

// One kind of failure.
struct Failure {
    // The SQLSTATE; two characters stand for the whole class (a state of its own in the table wins).
    std::string_view state;
    long code;  // SQLDBCode, the original server's number for it
    // What happened, in Chinese. For a session the server ended: why (after "与数据库服务器的连接已断开!"),
    // empty where the server gave no reason.
    std::string_view headline;
    bool sessionGone;  // the server ended the session: the connection is gone
    bool workLost;     // the unit of work under way went with it: the clerk does it again
};

// Every kind, in the order they are looked up.
std::span<const Failure> failures();
// The kind of a SQLSTATE (a state of its own, else its class); null for a state of no known kind.
const Failure* failureOfState(std::string_view state);
// The kind of an original server's code (the first of the table with it); null for a code of no known
// kind and for 50000, the code of anything else, on every back-end.
const Failure* failureOfCode(long dbCode);
// The code of a database that is damaged (a file that SQLite finds damaged or no database at all).
inline constexpr long kDamagedCode = 824;

// A connect that fails answers 10005, or the code of its kind where it has one (a damaged file 824, a
// full disk 1105). Its text is the kind's own words where the connect knows more than that it could not
// connect (a file damaged or no database, a server that did not answer in time or takes no more
// connections), else none before the details; the engine's words are the details. So what the clerk is
// told of a connect is decided by its code and its kind, never from the engine's words: connectText.
std::string connectText(const Failure* failure, std::string_view engineText);

// The text of a failure of kind `failure`: its headline, that the work under way was not saved where it
// was lost, the engine's words (`engineText`) as the details. No kind: that the database failed the
// operation, the engine's words as the details (nothing when there are none).
std::string failureText(const Failure* failure, std::string_view engineText);
// failureText of the kind of `dbCode`.
std::string headedText(long dbCode, std::string_view driverText);
// A connection that went, the driver's words as the details.
std::string connectionLostText(std::string_view driverText);
// A session that ended: by the server's reason when its SQLSTATE (`state`) is one that ends a session,
// else as a connection that went; the server's words as the details.
std::string sessionGoneText(std::string_view state, std::string_view serverText);
// "数据库正忙!" with who or what holds the database where the back-end can tell (`holder`, may be empty);
// the database it means (`where`, may be empty) and the driver's text follow as the details.
std::string busyText(std::string_view holder, std::string_view driverText, std::string_view where = {});
// A ROLLBACK the database refused with the connection alive, whose session the program then ended so that
// the database undid the work: what the clerk is told at once, the engine's words as the details.
std::string refusedRollbackText(std::string_view driverText);
// A failure `text` as a read that failed is told: no work was under way, so nothing is said unsaved.
std::string toldAfterRead(std::string text);

// What is at the place of a database file that cannot be used as one.
enum class FileFault {
    damaged,       // a database the engine finds damaged
    notADatabase,  // no database at all (other bytes, a header overwritten)
    empty,         // nothing at all (0 bytes)
};
// The file, that the program left it as it is, and what the clerk does about it (the latest backup copied
// into its place). The same words at the start and on a statement that meets the damage later.
std::string damagedFileText(std::string_view file, FileFault fault);

}  // namespace vt::sql
