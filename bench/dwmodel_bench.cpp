// The data-window model on the benchmark file: Retrieve of the first 100,000, 300,000 or 1,000,000 rows of
// ten mixed columns into a DataStore (to compare with BM_RawSqliteScan of the same rows in the same run;
// BM_RetrieveAgainstRaw runs both in every round and tells their ratios beside the store's bounds),
// the same Retrieve from a PostgreSQL server (BM_DataStoreRetrievePg, skipped without one), then a filter,
// a two-key sort and a find over the 1,000,000 retrieved rows, the sort of 100,000 rows by a column of
// Chinese names, and an Update of 10,000 modified rows.
//
// The retrieves report the heap the model holds per row (bytes_per_row), the highest heap seen while
// reading (peak_bytes_per_row, peak_ratio against the raw row) and the raw size of a row's values
// (raw_bytes_per_row: 8 bytes per number or date, the bytes of each text). The PostgreSQL retrieve also
// runs its limit in every iteration, untimed: a plain libpq loop in single-row mode over the same result
// into the same kinds of variables (limit_ms, and time_ratio = the retrieve's median over the limit's).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.h"
#include "dwmodel/datastore.h"
#include "scan_file.h"
#include "sql/convert.h"
#include "sql/database_files.h"

namespace {

using vt::bench::median;
using vt::bench::msOf;

const char* const kScanObject = R"dw(release 6; datawindow(processing=1)
table(column=(type=long key=yes updatewhereclause=yes name=id dbname="scan.id" )
 column=(type=char(10) update=yes updatewhereclause=yes name=code dbname="scan.code" )
 column=(type=char(40) update=yes updatewhereclause=yes name=name dbname="scan.name" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=amount dbname="scan.amount" )
 column=(type=datetime update=yes updatewhereclause=yes name=born dbname="scan.born" )
 column=(type=long update=yes updatewhereclause=yes name=qty dbname="scan.qty" )
 column=(type=number update=yes updatewhereclause=yes name=rate dbname="scan.rate" )
 column=(type=long update=yes updatewhereclause=yes name=flag dbname="scan.flag" )
 column=(type=char(60) update=yes updatewhereclause=yes name=note dbname="scan.note" )
 column=(type=date update=yes updatewhereclause=yes name=due dbname="scan.due" )
 retrieve="select id, code, name, amount, born, qty, rate, flag, note, due from scan where id <= :an_rows"
 update="scan" updatewhere=0 arguments=(("an_rows", number)) ) )dw";

// The heap in use, less the blocks of row memory kept for the next retrieve: those belong to no store.
size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd - vt::dw::cachedRowBytes();
}

// Samples the heap every few milliseconds while a retrieve runs, for the peak, from a thread of its own:
// the model's owner watches no row, as a list's window without a retrieverow script does, so that the
// retrieve reads as the lists do.
struct HeapSampler : vt::dw::ModelEvents {
    std::atomic<size_t> peak{0};
    std::atomic<bool> sampling{false};
    std::thread thread;
    bool watchesRows() const override { return false; }
    void start() {
        peak = heapInUse();
        sampling = true;
        thread = std::thread([this] {
            while (sampling) {
                peak = std::max(peak.load(), heapInUse());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    size_t stop() {
        sampling = false;
        if (thread.joinable()) thread.join();
        return std::max(peak.load(), heapInUse());
    }
};

// The raw size of the values of the first `limit` rows, read straight from the file.
double rawBytesPerRow(int64_t limit) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(vt::bench::scanFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, vt::bench::kScanSelectUpTo, -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, limit);
    double bytes = 0, rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < 10; ++c) {
            int t = sqlite3_column_type(st, c);
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
                bytes += 8;
            else if (t == SQLITE_TEXT && (c == 4 || c == 9))
                bytes += 8;  // dates and datetimes are values, whatever text form the file uses
            else if (t == SQLITE_TEXT)
                bytes += sqlite3_column_bytes(st, c);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows > 0 ? bytes / rows : 0;
}

struct Connected {
    vt::Transaction t;
    bool ok = false;
    explicit Connected(const std::string& path) {
        t.Database = path;
        ok = t.connect() == 0;
    }
    ~Connected() {
        if (ok) {
            t.rollback();
            t.disconnect();
        }
    }
};

// The limit of a PostgreSQL retrieve: the same rows read with libpq alone, one row at a time as they
// arrive, into the typed variables a row needs. Answers the milliseconds it took.
double rawPgSingleRowScan(PGconn* conn, int64_t limit, int64_t& rows) {
    auto start = std::chrono::steady_clock::now();
    const std::string bound = std::to_string(limit);
    const char* values[1] = {bound.c_str()};
    PQsendQueryParams(
        conn, "select id, code, name, amount, born, qty, rate, flag, note, due from scan where id <= $1", 1,
        nullptr, values, nullptr, nullptr, 0);
    PQsetSingleRowMode(conn);
    int64_t id = 0;
    int32_t qty = 0, flag = 0;
    double rate = 0;
    std::string code, name, note;
    vt::Decimal amount;
    vt::DateTime born, due;
    rows = 0;
    while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
            auto text = [r](int c) {
                return std::string_view(PQgetvalue(r, 0, c), size_t(PQgetlength(r, 0, c)));
            };
            std::from_chars(text(0).data(), text(0).data() + text(0).size(), id);
            code.assign(text(1));
            name.assign(text(2));
            amount = vt::Decimal::parse(text(3)).value_or(vt::Decimal());
            vt::sql::parseDateTimeText(text(4), born);
            std::from_chars(text(5).data(), text(5).data() + text(5).size(), qty);
            rate = std::strtod(PQgetvalue(r, 0, 6), nullptr);
            std::from_chars(text(7).data(), text(7).data() + text(7).size(), flag);
            if (PQgetisnull(r, 0, 8))
                note.clear();
            else
                note.assign(text(8));
            vt::sql::parseDateTimeText(text(9), due);
            ++rows;
        }
        PQclear(r);
    }
    benchmark::DoNotOptimize(id + qty + flag + rate + double(code.size() + name.size() + note.size()));
    benchmark::DoNotOptimize(amount);
    benchmark::DoNotOptimize(born);
    benchmark::DoNotOptimize(due);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// What one retrieve read: its rows, the heap they hold and the highest heap seen while reading.
struct Retrieved {
    long rows = 0;
    size_t held = 0, peak = 0;
};

// Retrieves the first `limit` rows through `c` into `ds`, a new store.
Retrieved retrieveInto(vt::dw::DataStore& ds, Connected& c, int64_t limit, HeapSampler& sampler) {
    ds.create(kScanObject);
    ds.setTransObject(c.t);
    ds.setEvents(&sampler);
    Retrieved r;
    const size_t before = heapInUse();
    sampler.start();
    r.rows = ds.retrieve({vt::Value(static_cast<long long>(limit))});
    r.peak = sampler.stop() - before;
    r.held = heapInUse() - before;
    benchmark::DoNotOptimize(ds.rowCount());
    return r;
}

// Retrieves the first state.range(0) rows through `c` and reports time and memory per row; with
// `limitConn`, measures the plain libpq loop over the same rows beside each retrieve.
void retrieveRows(benchmark::State& state, Connected& c, PGconn* limitConn = nullptr) {
    if (!c.ok) return state.SkipWithError(c.t.SQLErrText.c_str());
    const int64_t limit = state.range(0);
    double raw = rawBytesPerRow(limit);
    HeapSampler sampler;
    size_t held = 0, peak = 0;
    long rows = 0;
    std::vector<double> retrieveMs, limitMs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        vt::dw::DataStore ds;
        const Retrieved got = retrieveInto(ds, c, limit, sampler);
        rows = got.rows;
        if (rows != limit) return state.SkipWithError(ds.lastError().c_str());
        held = got.held;
        peak = got.peak;
        retrieveMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();  // freeing the rows is not part of the retrieve
        ds.reset();
        if (limitConn) {
            int64_t limitRows = 0;
            limitMs.push_back(rawPgSingleRowScan(limitConn, limit, limitRows));
            if (limitRows != limit) return state.SkipWithError(PQerrorMessage(limitConn));
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
    state.counters["bytes_per_row"] = double(held) / double(rows);
    state.counters["peak_bytes_per_row"] = double(peak) / double(rows);
    state.counters["raw_bytes_per_row"] = raw;
    state.counters["memory_ratio"] = double(held) / double(rows) / raw;
    state.counters["peak_ratio"] = double(peak) / double(rows) / raw;
    if (limitConn) {
        state.counters["retrieve_ms"] = median(retrieveMs);
        state.counters["limit_ms"] = median(limitMs);
        state.counters["time_ratio"] = median(retrieveMs) / median(limitMs);
    }
}

void BM_DataStoreRetrieve(benchmark::State& state) {
    Connected c(vt::bench::scanFile());
    retrieveRows(state, c);
}

// The store's bounds against the raw loop over the same rows: the time of a retrieve and the heap its rows
// hold.
constexpr double kRetrieveTimeBound = 1.1, kRetrieveMemoryBound = 1.2;

// The retrieve of the first state.range(0) rows against the raw sqlite3 loop (BM_RawSqliteScan's) over the
// same rows, side by side: every round runs both, the order turned each round, so that the machine's load
// weighs on both alike. Reports the medians of the wall time, their ratio and the memory's, each beside its
// bound, the medians of the processor time each took (what the other work on the machine leaves of the
// wall time), and the load.
void BM_RetrieveAgainstRaw(benchmark::State& state) {
    Connected c(vt::bench::scanFile());
    if (!c.ok) return state.SkipWithError(c.t.SQLErrText.c_str());
    const int64_t limit = state.range(0);
    sqlite3* db = nullptr;
    sqlite3_open_v2(vt::bench::scanFile().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, vt::bench::kScanSelectUpTo, -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, limit);
    const double rawBytes = rawBytesPerRow(limit);
    HeapSampler sampler;
    std::vector<double> storeMs, rawMs, storeCpuMs, rawCpuMs, loads;
    Retrieved got;
    std::string error;
    bool storeFirst = true;
    for (auto _ : state) {
        loads.push_back(vt::bench::loadNow());
        int64_t rawRows = 0;
        auto raw = [&] {
            const double cpu = vt::bench::threadCpuMs();
            rawMs.push_back(msOf([&] { rawRows = vt::bench::rawScan(st); }));
            rawCpuMs.push_back(vt::bench::threadCpuMs() - cpu);
        };
        auto store = [&] {
            vt::dw::DataStore ds;
            const double cpu = vt::bench::threadCpuMs();
            storeMs.push_back(msOf([&] { got = retrieveInto(ds, c, limit, sampler); }));
            storeCpuMs.push_back(vt::bench::threadCpuMs() - cpu);
            if (got.rows != limit) error = ds.lastError();
            ds.reset();
        };
        vt::bench::inTurns(storeFirst, store, raw);
        if (!error.empty() || rawRows != limit) break;
        state.SetIterationTime((storeMs.back() + rawMs.back()) / 1000);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    if (rawMs.empty() || vt::bench::median(rawMs) <= 0)
        return state.SkipWithError("the raw loop read nothing");
    const double time = median(storeMs) / median(rawMs);
    const double memory = double(got.held) / double(got.rows) / rawBytes;
    state.counters["retrieve_ms"] = median(storeMs);
    state.counters["raw_ms"] = median(rawMs);
    state.counters["time_ratio"] = time;
    state.counters["retrieve_cpu_ms"] = median(storeCpuMs);
    state.counters["raw_cpu_ms"] = median(rawCpuMs);
    state.counters["cpu_ratio"] = median(storeCpuMs) / median(rawCpuMs);
    state.counters["bytes_per_row"] = double(got.held) / double(got.rows);
    state.counters["raw_bytes_per_row"] = rawBytes;
    state.counters["memory_ratio"] = memory;
    state.counters["load"] = median(loads);
    state.SetLabel("time " + vt::bench::againstBound(time, kRetrieveTimeBound) + ", memory " +
                   vt::bench::againstBound(memory, kRetrieveMemoryBound));
}

// The benchmark table on the PostgreSQL server of VANTOREL_PG_URL, in a schema of this run, made by the
// server itself and dropped at exit. Empty `url` when there is no server.
struct PgScan {
    std::string url, schema, problem;
    PgScan() {
        const char* env = std::getenv("VANTOREL_PG_URL");
        std::string base = env && *env ? env : "postgresql://vantorel@127.0.0.1:55432/vantorel";
        schema = "vantorel_bench_" + std::to_string(getpid());
        PGconn* conn = PQconnectdb(base.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            problem = PQerrorMessage(conn);
            PQfinish(conn);
            return;
        }
        const std::string fill =
            "create schema " + schema + "; create table " + schema +
            ".scan (id integer primary key, code varchar(10) not null, name varchar(40),"
            " amount numeric(12,2), born timestamp, qty integer, rate double precision, flag integer,"
            " note varchar(60), due date);"
            " insert into " +
            schema +
            ".scan select i, 'C' || lpad(i::text, 7, '0'),"
            " 'customer name ' || (i % 5000),"
            " case when i % 4 = 0 then (i % 1000)::numeric else (i % 100000) / 100.0 end,"
            " make_timestamp(2024, i % 12 + 1, i % 28 + 1, i % 24, i % 60, (i * 7) % 60), i % 37, i * 0.001,"
            " i & 1, case when i % 10 = 0 then null else 'a remark of moderate length' end,"
            " make_date(2025, i % 12 + 1, i % 28 + 1) from generate_series(1, " +
            std::to_string(vt::bench::kScanRows) + ") as i; analyze " + schema + ".scan;";
        PGresult* r = PQexec(conn, fill.c_str());
        if (PQresultStatus(r) == PGRES_COMMAND_OK)
            url = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
                  schema + "%2Cpublic";
        else
            problem = PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(conn);
        base_ = base;
    }
    ~PgScan() {
        if (base_.empty()) return;
        PGconn* conn = PQconnectdb(base_.c_str());
        if (PQstatus(conn) == CONNECTION_OK)
            PQclear(PQexec(
                conn, ("set client_min_messages = warning; drop schema " + schema + " cascade").c_str()));
        PQfinish(conn);
    }

  private:
    std::string base_;
};

void BM_DataStoreRetrievePg(benchmark::State& state) {
    static PgScan pg;
    if (pg.url.empty()) return state.SkipWithError(("no PostgreSQL server: " + pg.problem).c_str());
    Connected c(pg.url);
    PGconn* limit = PQconnectdb(pg.url.c_str());
    retrieveRows(state, c, PQstatus(limit) == CONNECTION_OK ? limit : nullptr);
    PQfinish(limit);
}

// The rows the filter, sort and find benchmarks work on, retrieved once.
vt::dw::DataStore& retrieved() {
    static Connected c(vt::bench::scanFile());
    static vt::dw::DataStore ds;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        ds.create(kScanObject);
        ds.setTransObject(c.t);
        ds.retrieve({vt::Value(static_cast<long long>(vt::bench::kScanRows))});
    }
    return ds;
}

void BM_Filter(benchmark::State& state) {
    vt::dw::DataStore& ds = retrieved();
    if (ds.rowCount() != vt::bench::kScanRows) return state.SkipWithError("the rows were not retrieved");
    long kept = 0;
    for (auto _ : state) {
        ds.setFilter("qty > 18 and name like 'customer name 1%'");
        ds.filter();
        kept = ds.rowCount();
        state.PauseTiming();
        ds.setFilter("");
        ds.filter();
        state.ResumeTiming();
    }
    state.counters["kept"] = double(kept);
    state.SetItemsProcessed(int64_t(state.iterations()) * vt::bench::kScanRows);
}

void BM_Sort(benchmark::State& state) {
    vt::dw::DataStore& ds = retrieved();
    if (ds.rowCount() != vt::bench::kScanRows) return state.SkipWithError("the rows were not retrieved");
    for (auto _ : state) {
        ds.setSort("name A, amount D");
        ds.sort();
        state.PauseTiming();  // back to the retrieved order, so every round sorts unsorted rows
        ds.setSort("id A");
        ds.sort();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * vt::bench::kScanRows);
}

void BM_Find(benchmark::State& state) {
    vt::dw::DataStore& ds = retrieved();
    if (ds.rowCount() != vt::bench::kScanRows) return state.SkipWithError("the rows were not retrieved");
    long row = 0;
    for (auto _ : state) {
        row = ds.find("code = 'C0999999' and qty >= 0", 1, ds.rowCount());
        benchmark::DoNotOptimize(row);
    }
    state.counters["row"] = double(row);
    state.SetItemsProcessed(int64_t(state.iterations()) * vt::bench::kScanRows);
}

// 100,000 rows of Chinese names (a surname and one or two given characters), imported, sorted by name.
void BM_SortChinese(benchmark::State& state) {
    static const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
                                            "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
    static const char* const kGiven[] = {"伟", "芳", "娜", "秀", "英", "敏", "静", "丽", "强", "磊",
                                         "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "兰",
                                         "霞", "平", "刚", "桂", "文", "华", "红", "玉", "建", "国"};
    vt::dw::DataStore ds;
    ds.create(R"dw(release 6; datawindow(processing=1)
table(column=(type=long name=id dbname="person.id" )
 column=(type=char(20) name=name dbname="person.name" ) ) )dw");
    std::string text;
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 1; i <= 100'000; ++i) {
        text += std::to_string(i) + "\t" + kSurnames[next(20)] + kGiven[next(30)];
        if (next(3) != 0) text += kGiven[next(30)];
        text += "\n";
    }
    if (ds.importString(text) != 100'000) return state.SkipWithError(ds.lastError().c_str());
    for (auto _ : state) {
        ds.setSort("name A");
        ds.sort();
        state.PauseTiming();
        ds.setSort("id A");
        ds.sort();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100'000);
}

// 10,000 rows of a small table, each with two modified items, written by one Update (rolled back after).
void BM_Update(benchmark::State& state) {
    std::string path = "/tmp/vantorel-bench-update-" + std::to_string(getpid()) + ".db";
    std::remove(path.c_str());
    {
        Connected c(path);
        if (!c.ok) return state.SkipWithError(c.t.SQLErrText.c_str());
        c.t.execute(
            "create table scan (id integer primary key, code char(10) not null, name varchar(40),"
            " amount decimal(12,2), born datetime, qty integer, rate double precision, flag integer,"
            " note varchar(60), due date)");
        for (int i = 1; i <= 10'000; ++i)
            c.t.execute(
                "insert into scan values (:id, :code, 'name', 1.5, '2024-01-01 00:00:00', 3, 0.5, 1,"
                " null, '2025-01-01')",
                {vt::Value(i), vt::Value("C" + std::to_string(i))});
        c.t.commit();
    }
    Connected c(path);
    vt::dw::DataStore ds;
    ds.create(kScanObject);
    ds.setTransObject(c.t);
    for (auto _ : state) {
        state.PauseTiming();
        ds.retrieve();
        for (long r = 1; r <= ds.rowCount(); ++r) {
            ds.setItem(r, "name", vt::Value("renamed"));
            ds.setItem(r, "qty", vt::Value(r));
        }
        state.ResumeTiming();
        if (ds.update() != 1) return state.SkipWithError(ds.lastError().c_str());
        state.PauseTiming();
        c.t.rollback();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10'000);
    vt::sql::removeSqliteFiles(path);
}

BENCHMARK(BM_DataStoreRetrieve)->Unit(benchmark::kMillisecond)->Arg(100'000)->Arg(300'000)->Arg(1'000'000);
// Eleven rounds of both: medians of eleven each.
BENCHMARK(BM_RetrieveAgainstRaw)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Arg(1'000'000)
    ->Iterations(11);
// Five rounds each, so that the medians of the retrieve and of its limit are both of five.
BENCHMARK(BM_DataStoreRetrievePg)
    ->Unit(benchmark::kMillisecond)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Arg(1'000'000)
    ->Iterations(5);
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortChinese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond);

}  // namespace
