// The reads a transaction object left open (Transaction::openRead), each on a connection of its own, and
// the one idle connection the last of them to end leaves for the next: a list opened after another reads
// on it instead of opening (and reading the schema on) a connection of its own each time. Owned by the
// transaction object's state; when it goes, the reads still open go on, unlisted, and close their own
// connections when they end.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sql/backend.h"

namespace vt {

class TxOpenRead;

class OpenReads {
  public:
    OpenReads() = default;
    OpenReads(const OpenReads&) = delete;
    OpenReads& operator=(const OpenReads&) = delete;
    ~OpenReads();

    // Opens another connection to the same database; null where the data source is reached no other way
    // than through the transaction object's own connection.
    std::function<std::unique_ptr<Backend>(DbError&)> opener;

    // A connection for a new read: the idle one when it can serve, else a new one; null with `err` filled
    // when none could be opened (or none can be: no opener).
    std::unique_ptr<Backend> connection(DbError& err);
    // The idle connection when it can serve a new read, else null; opens none.
    std::unique_ptr<Backend> idleConnection();
    // Lists a read that was opened; told again when it ends (ended), with its connection, which waits for
    // the next read when it is outside a transaction and no other waits already.
    void opened(TxOpenRead* read);
    void ended(TxOpenRead* read, std::unique_ptr<Backend> connection);
    // Takes back a connection that served a read not listed here (Transaction::readAtOnce): kept as the
    // idle one as ended() keeps it, else closed.
    void giveBack(std::unique_ptr<Backend> connection);
    bool empty() const { return reads_.empty(); }
    // Reads every read still open to its end, then lets the idle connection go: before the database is
    // restored, nothing of the object holds it.
    void finish();
    // Lets the idle connection go: the connection, the database or the clock changed.
    void dropIdle() { idle_.reset(); }

    // Held while a read runs, and by the watch that lets a read the clerk left alone longer than
    // openReadPause() go of its transaction (a thread of its own, from the first read opened on).
    std::recursive_mutex& mutex() { return mutex_; }

  private:
    void watch();

    std::vector<TxOpenRead*> reads_;
    std::unique_ptr<Backend> idle_;
    std::recursive_mutex mutex_;
    std::condition_variable_any wake_;
    bool stopping_ = false;
    std::thread watcher_;
};

}  // namespace vt
