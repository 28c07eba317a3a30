// The connect to a PostgreSQL server and why one failed (postgresql_connect.h).
#include "sql/postgresql_connect.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace vt::sql {

// Drives a libpq connect without blocking past a deadline, then works out a five-character state
// for one that failed. connectWithin returns the connection whether or not it succeeded, so the
// caller checks its status and owns it. Its verbose error setting is what puts the state into the
// message that refusedState parses and strips. unreachedState instead reads the connection's
// options and probes the address with sockets of its own, so it needs a connection not yet
// finished.
PGconn* connectWithin(const char* const* keys, const char* const* values, bool& timedOut) {
    timedOut = false;
    PGconn* conn = PQconnectStartParams(keys, values, 1);
    if (!conn || PQstatus(conn) == CONNECTION_BAD) return conn;
    // A refusal of the server carries its state in its words (refusedState): libpq keeps none.
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    // Fixed once before the loop, so all rounds share the one wait: after 2 s of polling, the next
    // poll gets at most 3000 ms.
    const auto deadline = std::chrono::steady_clock::now() + kConnectWait;
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;  // as libpq asks before the first poll
    while (polled != PGRES_POLLING_OK && polled != PGRES_POLLING_FAILED) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // The socket is asked for again each round, since libpq may close it and open another
        // while it connects.
        pollfd fd{PQsocket(conn), static_cast<short>(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (fd.fd >= 0) {
            const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
            // A signal is no answer: going round again recomputes the time left instead of
            // restarting the wait.
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) {
                timedOut = true;
                break;
            }
        }
        polled = PQconnectPoll(conn);
    }
    return conn;
}

std::string refusedState(std::string& said) {
    std::string state;
    for (const char* severity : {"FATAL:  ", "ERROR:  "}) {
        for (size_t at = said.find(severity); at != std::string::npos; at = said.find(severity, at + 1)) {
            const size_t code = at + std::strlen(severity);
            // Seven characters must follow the severity, five of state and ": ", as in "3D000: ";
            // other text is passed over.
            if (code + 7 > said.size() || said.compare(code + 5, 2, ": ") != 0) continue;
            const std::string candidate = said.substr(code, 5);
            if (!std::all_of(candidate.begin(), candidate.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c)) ||
                           std::isupper(static_cast<unsigned char>(c));
                }))
                continue;
            state = candidate;
            // Leaves "FATAL:  database ..." from "FATAL:  3D000: database ...".
            said.erase(code, 7);
        }
    }
    for (size_t at = said.find("\nLOCATION:"); at != std::string::npos; at = said.find("\nLOCATION:")) {
        const size_t end = said.find('\n', at + 1);
        // The newline that ends the line stays, so text after it still starts on its own line.
        said.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return state;
}

std::string unreachedState(PGconn* conn) {
    std::string host, address, port;
    if (PQconninfoOption* opts = PQconninfo(conn)) {
        for (PQconninfoOption* o = opts; o->keyword; ++o) {
            const std::string value = o->val ? o->val : "";
            if (std::strcmp(o->keyword, "host") == 0) host = value;
            if (std::strcmp(o->keyword, "hostaddr") == 0) address = value;
            if (std::strcmp(o->keyword, "port") == 0) port = value;
        }
        PQconninfoFree(opts);
    }
    if (port.empty()) port = "5432";
    // A comma means a list of servers, for which no single state would hold.
    if (host.find(',') != std::string::npos || address.find(',') != std::string::npos ||
        port.find(',') != std::string::npos)
        return {};
    if (address.empty() && (host.empty() || host.front() == '/')) {
        // The server's socket in a folder of this machine.
        const std::string path =
            (host.empty() ? std::string("/var/run/postgresql") : host) + "/.s.PGSQL." + port;
        sockaddr_un at{};
        // The path needs room for its closing null as well.
        if (path.size() >= sizeof at.sun_path) return {};
        at.sun_family = AF_UNIX;
        std::memcpy(at.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return {};
        // ENOENT is a missing socket file, ECONNREFUSED one without a listener. Other errors, such
        // as a denied permission, prove neither and give an empty state.
        const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 &&
                             (errno == ENOENT || errno == ECONNREFUSED);
        ::close(fd);
        return refused ? "08V02" : "";
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // A hostaddr takes precedence over the host and is parsed as a number, with no name lookup.
    hints.ai_flags = address.empty() ? 0 : AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const int looked =
        ::getaddrinfo(address.empty() ? host.c_str() : address.c_str(), port.c_str(), &hints, &found);
    if (looked == EAI_NONAME || looked == EAI_FAIL || looked == EAI_NODATA) return "08V01";
    // A passing failure such as EAI_AGAIN does not show that the name is wrong.
    if (looked != 0) return {};
    // Every address refuses at once: nothing listens there.
    bool refused = true;
    for (addrinfo* a = found; a && refused; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            refused = false;
            break;
        }
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            // Writable only means the attempt ended; SO_ERROR tells how, with 0 for connected.
            // After a second without an end, rc is -1 and errno is not ECONNREFUSED, so silence
            // does not count as a refusal.
            rc = ::poll(&p, 1, 1000) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0
                     ? error
                     : -1;
            errno = rc > 0 ? rc : errno;
        }
        refused = rc != 0 && errno == ECONNREFUSED;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return refused ? "08V02" : "";
}

}  // namespace vt::sql
