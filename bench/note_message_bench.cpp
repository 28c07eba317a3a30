// Opening the reminder board over 100,000 vehicles: from the open call to the board shown with all ten
// lists retrieved. The database holds 100,000 vehicles whose eight due dates are spread evenly from one year
// back to two years ahead, 100,000 receipts (30 % with a promised repayment date), 100,000 owner-loan and
// 100,000 car-loan instalments spread alike, and 100,000 yearly plans of the configured year; every
// reminder kind is switched on with 30 days. On a fresh SQLite file (BM_NoteMessageOpen) and on the
// PostgreSQL server of VANTOREL_PG_URL in a schema of this run (BM_NoteMessageOpenPg, skipped without a
// server).
//
// Counters: median_ms (the median of the timed openings, each after a first untimed one), rows (the rows
// of all ten lists), fee_rows (the management-fee page, every plan of the year).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_application.h"
#include "bench_databases.h"
#include "dwcontrol/datawindow_control.h"
#include "host_globals.h"
#include "register_alertdesk.h"
#include "register_annualroll.h"
#include "register_coreframe.h"
#include "schema/schema.h"
#include "sql/transaction.h"
#include "w_note_message.h"
#include "window/window.h"

namespace {

constexpr int kVehicles = 100000;
constexpr int kBatch = 500;
constexpr int kYear = 2026;
// The server's day: the due dates run from a year before it to two years after.
const vt::Date kToday = *vt::Date::make(kYear, 6, 15);
constexpr int kSpan = 1096;

// The i-th of kVehicles instants spread evenly over the span, shifted by `shift` days.
std::string spread(int i, int shift) {
    const int64_t minutes = static_cast<int64_t>(i) * kSpan * 1440 / kVehicles;
    const vt::Date d = kToday.addDays(-365 + shift + minutes / 1440);
    char text[32];
    std::snprintf(text, sizeof text, "'%04d-%02d-%02d %02d:%02d:00'", d.year(), d.month(), d.day(),
                  static_cast<int>(minutes % 1440 / 60), static_cast<int>(minutes % 60));
    return text;
}

// Inserts kVehicles rows into `table`, kBatch to a statement; `row` gives the values of row i.
template <class Row>
std::string insertRows(vt::Transaction& tx, const std::string& head, Row row) {
    for (int first = 1; first <= kVehicles; first += kBatch) {
        std::string sql = head + " values ";
        for (int i = first; i < first + kBatch && i <= kVehicles; ++i)
            sql += (i == first ? "(" : ", (") + row(i) + ")";
        if (tx.execute(sql) != 0) return tx.SQLErrText;
    }
    return {};
}

std::string fill(vt::Transaction& tx) {
    if (vt::installSchema(tx) != 0) return "schema: " + tx.SQLErrText;
    std::string problem = insertRows(
        tx,
        "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 电话号码2, 保险到期时间, 强险到期时间, "
        "年审到期时间, 二级维护到期时间, 营运证期时间, 挂靠到期时间, 挂车商险到期时间, 挂车强险到期时间)",
        [](int i) {
            const std::string n = std::to_string(i);
            std::string v = "'DJ" + n + "', 'B" + n + "', '车主" + n + "', '138" + n + "'";
            for (int k = 0; k < 8; ++k) v += ", " + spread((i + k * 12347) % kVehicles, 0);
            return v;
        });
    if (problem.empty())
        problem =
            insertRows(tx,
                       "insert into fapiaomingxi (fapiaohao, chehao, yingfu, shifu, qiankuan, bz_zuofei, "
                       "huankuanriqi)",
                       [](int i) {
                           return std::to_string(i) + ", 'B" + std::to_string(i) + "', 300, 200, 100, 0, " +
                                  (i % 10 < 3 ? spread(i, 0) : std::string("NULL"));
                       });
    if (problem.empty())
        problem =
            insertRows(tx,
                       "insert into cheliang_haikuanjihua_mingxi (id, chehao, qihao, jine, "
                       "jihuahaikuanriqi, bz_zuofei, bz_yihaikuan, mobil)",
                       [](int i) {
                           const std::string n = std::to_string(i);
                           return n + ", 'B" + n + "', 1, 500, " + spread(i, 3) + ", 0, 0, '139" + n + "'";
                       });
    if (problem.empty())
        problem = insertRows(
            tx, "insert into tb_xs_ajhkb (fds_ajqs, fds_yjrq, fdn_yjje, fdb_sfjk, 客户名称, 手机号码)",
            [](int i) {
                return "'1', " + spread(i, 5) + ", 800, 0, '客户', '137" + std::to_string(i) + "'";
            });
    if (problem.empty())
        problem =
            insertRows(tx,
                       "insert into cheliang_feiyongleixing_guding_year (danganhao, chehao, feiyongleixing, "
                       "yearwhich, zongjine, yishoujine)",
                       [](int i) {
                           const std::string n = std::to_string(i);
                           return n + ", 'B" + n + "', '1', " + std::to_string(kYear) + ", 1200, 200";
                       });
    if (!problem.empty()) return problem;
    if (tx.execute("update b_tx set io = 't', shu = 30") != 0 ||
        tx.execute("update b_tx set shu = " + std::to_string(kYear) + " where id = 105") != 0)
        return tx.SQLErrText;
    return tx.commit() == 0 ? std::string() : tx.SQLErrText;
}

void openBoard(benchmark::State& state) {
    ensureApplication();
    vt::sqlca().setServerClock(vt::DateTime(kToday, *vt::Time::make(9, 0, 0)));
    vt::declareHostGlobals();
    register_coreframe();
    register_alertdesk();
    register_annualroll();  // the management-fee page's list
    // One opening first, so that the timed ones run warm.
    if (vt::Ref<vt::Window> warm = vt::Open("w_note_message")) {
        vt::Close(warm.get());
        QApplication::processEvents();
        vt::sqlca().rollback();
    }
    long rows = 0, feeRows = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vt::Ref<vt::Window> opened = vt::Open("w_note_message");
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(end - start).count());
        state.SetIterationTime(times.back());
        auto* board = opened.as<w_note_message>();
        if (!board || board->retrievals() != static_cast<int>(w_note_message::kPages.size())) {
            state.SkipWithError("the board did not read its ten lists");
            break;
        }
        rows = 0;
        for (size_t i = 0; i < w_note_message::kPages.size(); ++i) rows += board->list(i)->rowCount();
        feeRows = board->list(9)->rowCount();
        vt::Close(board);
        QApplication::processEvents();
        vt::sqlca().rollback();
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2] * 1000;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["fee_rows"] = static_cast<double>(feeRows);
}

void openFilled(benchmark::State& state, bool analyze) {
    vt::Transaction& tx = vt::sqlca();
    if (const std::string problem = fill(tx); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    // The server plans with the statistics of the filled tables, as it would after its own autovacuum.
    if (analyze) {
        for (const char* table : {"table_车辆登记表", "fapiaomingxi", "cheliang_haikuanjihua_mingxi",
                                  "tb_xs_ajhkb", "cheliang_feiyongleixing_guding_year"})
            tx.execute(std::string("analyze ") + table);
        tx.commit();
    }
    openBoard(state);
}

void BM_NoteMessageOpen(benchmark::State& state) {
    onSqliteFile(state, vt::sqlca(), [&] { openFilled(state, false); });
}
BENCHMARK(BM_NoteMessageOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_NoteMessageOpenPg(benchmark::State& state) {
    onPostgresSchema(state, vt::sqlca(), "vantorel_board_bench_", [&] { openFilled(state, true); });
}
BENCHMARK(BM_NoteMessageOpenPg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
