// The connect to a PostgreSQL server within a wait, and why one failed where libpq keeps no state of it:
// the state of the server's refusal, as libpq's verbose words carry it, or what the program itself finds
// of the address. The states are those of sql::failures() (error_text.h).
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <string>

namespace vt::sql {

// How long a connect waits for the server: a server that takes the connection but never answers is given
// up after it.
inline constexpr std::chrono::seconds kConnectWait{5};

// Connects as PQconnectdbParams does, waiting for the server at most kConnectWait in all. `timedOut` tells
// that the wait ran out before the server answered: known by the wait itself, not from libpq's words.
PGconn* connectWithin(const char* const* keys, const char* const* values, bool& timedOut);

// The state of the server's refusal of a connect (no such database or role, a wrong password, no more
// connections), as the verbose words of libpq carry it ("FATAL:  3D000: database ..."), the last one
// where it tried several servers; empty when the server refused nothing (it was not reached). The words
// are left without the state and the place in the server's code.
std::string refusedState(std::string& said);

// The first statement of a session, sent in the connect's one round trip after the login: the session's
// settings (a lock another workstation holds is waited for lockWaitLimit(), then reported), the schema's
// shared session lock, and the check of the dialect's server functions, whose answer is its last result.
std::string sessionStartSql();

// What the program itself finds of an address whose server it did not reach (libpq keeps no state of
// it): a host name that stands for no address ("08V01"), or an address where nothing takes connections
// ("08V02": the server is not running there, or the port is another's). Empty when neither shows, and for
// an address of several servers.
std::string unreachedState(PGconn* conn);

}  // namespace vt::sql
