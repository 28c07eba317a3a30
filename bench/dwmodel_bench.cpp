// The data-window model on the benchmark file: Retrieve of 1,000,000 rows of ten mixed columns into a
// DataStore (to compare with BM_RawSqliteScan of the same query in the same run), then a filter, a
// two-key sort and a find over the retrieved rows, and an Update of 10,000 modified rows.
//
// BM_DataStoreRetrieve reports the heap the model holds per row (bytes_per_row), the highest heap seen
// while reading (peak_bytes_per_row) and the raw size of a row's values (raw_bytes_per_row: 8 bytes per
// number or date, the bytes of each text).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "dwmodel/datastore.h"
#include "scan_file.h"

namespace {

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
 retrieve="select id, code, name, amount, born, qty, rate, flag, note, due from scan"
 update="scan" updatewhere=0 ) )dw";

size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Samples the heap while rows arrive, for the peak.
struct HeapSampler : vt::dw::ModelEvents {
    size_t peak = 0;
    long retrieveRow(long row) override {
        if ((row & 0xFFFF) == 0) peak = std::max(peak, heapInUse());
        return 0;
    }
};

// The raw size of the rows' values, read straight from the file.
double rawBytesPerRow() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(vt::bench::scanFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, vt::bench::kScanSelect, -1, &st, nullptr);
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

void BM_DataStoreRetrieve(benchmark::State& state) {
    Connected c(vt::bench::scanFile());
    if (!c.ok) return state.SkipWithError(c.t.SQLErrText.c_str());
    double raw = rawBytesPerRow();
    HeapSampler sampler;
    size_t held = 0, peak = 0;
    long rows = 0;
    for (auto _ : state) {
        vt::dw::DataStore ds;
        ds.create(kScanObject);
        ds.setTransObject(c.t);
        ds.setEvents(&sampler);
        size_t before = heapInUse();
        sampler.peak = before;
        rows = ds.retrieve();
        if (rows != vt::bench::kScanRows) return state.SkipWithError(ds.lastError().c_str());
        held = heapInUse() - before;
        peak = std::max(sampler.peak, heapInUse()) - before;
        benchmark::DoNotOptimize(ds.rowCount());
        state.PauseTiming();  // freeing the rows is not part of the retrieve
        ds.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
    state.counters["bytes_per_row"] = double(held) / double(rows);
    state.counters["peak_bytes_per_row"] = double(peak) / double(rows);
    state.counters["raw_bytes_per_row"] = raw;
    state.counters["memory_ratio"] = double(held) / double(rows) / raw;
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
        ds.retrieve();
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
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
}

BENCHMARK(BM_DataStoreRetrieve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond);

}  // namespace
