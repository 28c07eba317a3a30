// Saving a collection voucher as its window saves it (voucher_save, its COMMIT carried with the last write
// by money_commit), from the receipt series' lock to the commit, of a
// voucher over three months of one fee kind with part left owing, among 10,000 vehicles with 10,000
// receipts and 30,000 collection lines stored before. Each timed run saves the voucher of the next
// vehicle. On a fresh SQLite file (BM_VoucherSave) and on the PostgreSQL server of VANTOREL_PG_URL in a
// schema of this run (BM_VoucherSavePg, skipped without a server). The PostgreSQL tables are vacuumed and
// analysed once filled, as the server keeps a working database.
//
// Counters: median_ms (the median of the timed saves). On PostgreSQL each save's statements are recorded
// and replayed pipelined (bench_replay.h) on a plain libpq connection to a second schema filled alike, so
// that every replay finds what its save found: limit_ms (the median), ratio = median_ms / limit_ms,
// statements (how many one save sent).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "bench_fill.h"
#include "bench_replay.h"
#include "bench_timing.h"
#include "dwmodel/datastore.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "sql/transaction.h"
#include "voucher_generate.h"
#include "voucher_save.h"

namespace {

using vt::bench::median;
using vt::bench::msOf;

using vt::bench::insertRows;

constexpr int kVehicles = 10000;

std::string fill(vt::Transaction& tx, bool settle) {
    if (vt::installSchema(tx) != 0) return "schema: " + tx.SQLErrText;
    const bool filled =
        insertRows(tx, "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态)", kVehicles,
                   [](int i) {
                       const std::string n = std::to_string(i);
                       return "'" + n + "', '鄂A" + n + "', '车主" + n + "', '正常经营'";
                   }) &&
        insertRows(tx,
                   "insert into fapiaomingxi (fapiaohao, chehao, danganhao, niandu, yingfu, shifu, qiankuan)",
                   kVehicles,
                   [](int i) {
                       return std::to_string(i) + ", '鄂A" + std::to_string(i) + "', " + std::to_string(i) +
                              ", 2025, 300, 300, 0";
                   }) &&
        insertRows(tx,
                   "insert into shoukuan (id, fapiaohao, danganhao, niandu, yuefen, feiyongleixing, jine, "
                   "bz_zuofei)",
                   kVehicles * 3, [](int i) {
                       const int v = (i - 1) / 3 + 1;
                       return std::to_string(i) + ", " + std::to_string(v) + ", " + std::to_string(v) +
                              ", 2025, " + std::to_string((i - 1) % 3 + 1) + ", 3, 100, 0";
                   });
    if (!filled) return tx.SQLErrText;
    if (tx.commit() != 0) return tx.SQLErrText;
    return settle ? settlePostgresTables(tx, "table_车辆登记表, fapiaomingxi, shoukuan, qiankuanmingxi")
                  : std::string();
}

// Generates and saves vehicle `vehicle`'s voucher over January to March 2026 of fee kind 3, 300.00 of
// which 50.25 stay owing; the milliseconds of the save, or -1 when it failed.
double saveVoucher(vt::Transaction& tx, int vehicle, std::vector<RecordedStatement>* sent) {
    vt::dw::DataStore fees("d_shoukuan_luru"), lines("d_shoukuan_updata"), head("d_fapiaomingxi"),
        owed("d_qiankuanmingxi");
    for (vt::dw::DataStore* ds : {&fees, &lines, &head, &owed}) ds->setTransObject(tx);
    const long r = fees.insertRow(0);
    fees.setItem(r, "id", vt::Value(3));
    fees.setItem(r, "jine", vt::Value(*vt::Decimal::parse("300")));
    fees.setItem(r, "date1", vt::Value("2026-01"));
    fees.setItem(r, "date2", vt::Value("2026-03"));
    fees.setItem(r, "fukuanleixing", vt::Value(1));
    fees.setItem(r, "beizhu", vt::Value("收款"));
    const voucher_generated g = voucher_generate(tx, fees,
                                                 {.plate = vt::Value("鄂A" + std::to_string(vehicle)),
                                                  .vehicle = vt::Value(static_cast<long long>(vehicle)),
                                                  .owing = *vt::Decimal::parse("50.25"),
                                                  .collected = *vt::Date::make(2026, 4, 6),
                                                  .repayment = *vt::Date::make(2026, 6, 30),
                                                  .timeOfDay = *vt::Time::make(9, 0, 0),
                                                  .operatorName = "李出纳"},
                                                 lines, head, owed);
    tx.rollback();
    if (!g.complete) return -1;
    std::optional<StatementRecorder> recorder;
    if (sent) recorder.emplace(tx);
    const auto start = std::chrono::steady_clock::now();
    // As the voucher window saves: the COMMIT goes with the last write.
    const money_answer<voucher_stored> saved = money_commit(tx, [&](money_commit_ahead& commit) {
        return voucher_save(tx, head, lines, owed, std::nullopt, &commit);
    });
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (recorder) *sent = std::move(recorder->statements);
    return saved.ok() ? ms : -1;
}

void saveVouchers(benchmark::State& state, vt::Transaction& tx, PGconn* replay) {
    register_feedesk();
    std::vector<double> times, limits;
    size_t statements = 0;
    int vehicle = 0;
    for (auto _ : state) {
        std::vector<RecordedStatement> sent;
        const double ms = saveVoucher(tx, ++vehicle, replay ? &sent : nullptr);
        if (ms < 0) {
            state.SkipWithError(("the voucher was not saved: " + tx.SQLErrText).c_str());
            break;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (!replay) continue;
        int failed = 0;
        limits.push_back(replayPipelined(replay, sent, true, failed));
        statements = sent.size();
        if (failed) {
            state.SkipWithError(
                ("a replayed statement failed: " + std::string(PQerrorMessage(replay))).c_str());
            break;
        }
    }
    state.counters["median_ms"] = median(times);
    if (!limits.empty()) {
        state.counters["limit_ms"] = median(limits);
        state.counters["ratio"] = median(times) / median(limits);
        state.counters["statements"] = static_cast<double>(statements);
    }
}

void BM_VoucherSave(benchmark::State& state) {
    onSqliteFile(state, vt::sqlca(), [&] {
        if (const std::string problem = fill(vt::sqlca(), false); !problem.empty())
            return state.SkipWithError(problem.c_str());
        saveVouchers(state, vt::sqlca(), nullptr);
    });
}
BENCHMARK(BM_VoucherSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

void BM_VoucherSavePg(benchmark::State& state) {
    vt::Transaction twin;
    // The replay's schema, filled as the runtime's.
    onPostgresSchema(state, twin, "vantorel_voucher_replay_", [&] {
        if (const std::string problem = fill(twin, true); !problem.empty())
            return state.SkipWithError(problem.c_str());
        PGconn* replay = PQconnectdb(twin.Database.c_str());
        onPostgresSchema(state, vt::sqlca(), "vantorel_voucher_bench_", [&] {
            if (const std::string problem = fill(vt::sqlca(), true); !problem.empty())
                return state.SkipWithError(problem.c_str());
            saveVouchers(state, vt::sqlca(), PQstatus(replay) == CONNECTION_OK ? replay : nullptr);
        });
        PQfinish(replay);
    });
}
BENCHMARK(BM_VoucherSavePg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

}  // namespace
