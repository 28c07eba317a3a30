// The pipelined limit of an action on PostgreSQL: the statements the runtime sent for it, recorded as the
// back-end sent them (its SQL, its arguments as the server received them), replayed on a plain libpq
// connection in one pipeline (BEGIN, every statement prepared beforehand, then COMMIT or ROLLBACK, one
// sync): what the same statements cost in one round trip.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sql/backend.h"
#include "sql/transaction.h"

struct RecordedStatement {
    std::string sql;
    std::vector<std::optional<std::string>> values;
    std::vector<int> formats;
    std::vector<Oid> types;
};

// Records every statement `tx` sends while alive (a server connection only).
class StatementRecorder {
  public:
    explicit StatementRecorder(vt::Transaction& tx) : backend_(tx.backend()) {
        if (!backend_) return;
        backend_->onSend = [this](const vt::Backend::SentStatement& s) {
            RecordedStatement r{std::string(s.sql),
                                {},
                                {s.formats.begin(), s.formats.end()},
                                {s.types.begin(), s.types.end()}};
            for (size_t i = 0; i < s.values.size(); ++i)
                r.values.push_back(s.values[i] ? std::optional<std::string>(std::string(
                                                     s.values[i], static_cast<size_t>(s.lengths[i])))
                                               : std::nullopt);
            statements.push_back(std::move(r));
        };
    }
    ~StatementRecorder() {
        if (backend_) backend_->onSend = nullptr;
    }
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    std::vector<RecordedStatement> statements;

  private:
    vt::Backend* backend_;
};

// Replays `statements` on `conn` in one pipeline and answers the milliseconds it took (the statements'
// plans prepared first, untimed, once per connection); `failed` counts the statements the server refused.
inline double replayPipelined(PGconn* conn, const std::vector<RecordedStatement>& statements, bool commit,
                              int& failed) {
    static std::map<std::pair<PGconn*, std::string>, std::string> names;
    for (const RecordedStatement& s : statements) {
        std::string key = s.sql;
        for (Oid t : s.types) key += "," + std::to_string(t);
        auto [it, fresh] = names.try_emplace({conn, key}, "replay" + std::to_string(names.size()));
        if (!fresh) continue;
        PQclear(PQprepare(conn, it->second.c_str(), s.sql.c_str(), static_cast<int>(s.types.size()),
                          s.types.data()));
    }
    failed = 0;
    const auto start = std::chrono::steady_clock::now();
    PQenterPipelineMode(conn);
    PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
    for (const RecordedStatement& s : statements) {
        std::string key = s.sql;
        for (Oid t : s.types) key += "," + std::to_string(t);
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (const auto& v : s.values) {
            values.push_back(v ? v->data() : nullptr);
            lengths.push_back(v ? static_cast<int>(v->size()) : 0);
        }
        PQsendQueryPrepared(conn, names[{conn, key}].c_str(), static_cast<int>(values.size()), values.data(),
                            lengths.data(), s.formats.data(), 0);
    }
    PQsendQueryParams(conn, commit ? "COMMIT" : "ROLLBACK", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(conn);
    for (;;) {
        PGresult* r = PQgetResult(conn);
        if (!r) {  // the end of one statement's results
            if (PQstatus(conn) != CONNECTION_OK) break;
            continue;
        }
        const ExecStatusType st = PQresultStatus(r);
        PQclear(r);
        if (st == PGRES_FATAL_ERROR || st == PGRES_PIPELINE_ABORTED) ++failed;
        if (st == PGRES_PIPELINE_SYNC) break;
    }
    PQexitPipelineMode(conn);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
