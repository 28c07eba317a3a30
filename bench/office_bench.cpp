// The office after years of records: `vantorel_office fill` lays an office on a database (office_fill.h),
// `vantorel_office measure` opens every main-menu item on it as the frame opens it and prints, sorted by
// time, the median of a few openings on each back-end with the rows its data windows read and the heap
// they hold, beside the bars the program keeps:
//
//   a window shows its first rows within 0.3 s and is usable within 0.5 s; a report (a window whose
//   class name ends in _search or _report, opened over its default range, but for the fee registrations'
//   search list, and the reminder lists of a whole year's dues) within 2 s; the reminder board within 0.3 s;
//   the rows a window read are held in at most 1.5x their raw size (8 bytes a number or date, the bytes of a
//   text; a store under 64 KB is left out, its own fixed heap outweighs its rows).
//
// After each list's open it times the clerk's next step, a query for the record of its first row (0.5 s),
// and the queries a clerk types most on that row's values (one plate, a part of a plate or a name, one
// month as days and as numbers, the days before every day and the calendar's first, one plate before a
// day, an amount, above and below it, a dues plan's arrears of a month; 0.5 s
// each, one finding many rows other than the arrears half a second a 50,000 rows found; each holding
// little but what it found; an amount no row reaches holds, after its "not found", what the open held),
// naming the misses;
// then the reports, and the reminder board at the widest bounds the fill leaves it (every kind on, 99
// days, the year list on): each page's list and query, and the year lists with their query over the last
// year (2 s). The server clock stands on the office's day (office_fill.h), where the reminders find rows.
// Before the menu items, the insurance windows' vehicle finder opened preset to a text, its first open in
// the process apart (0.3 s; `--only=w_car_find_vazarad` measures it alone).
//
// Not part of the tests: a run takes minutes.
//
// Usage (a PostgreSQL schema lives on the server of VANTOREL_PG_URL; fill makes it, drop removes it):
//   vantorel_office fill --db=sqlite:/path/office.db | --db=pg:schema [--vehicles=N] [--years=Y]
//                        [--seed=S] [--spread=done|voided|half] [--shape=even|aged] [--lean]
//                        (--lean: only the register, the plans and the fee registrations; office_fill.h)
//   vantorel_office topup --db=... [the fill's options]   lays what this build's fill adds on an
//                        office an earlier build filled
//   vantorel_office measure --db=... [--runs=3] [--only=text]
//   vantorel_office accrual --db=... [--runs=3]   the next months of the year after the records
//   vantorel_office rows --db=...
//   vantorel_office firststart --db=... [--drop=ix_a,ix_b] [--runs=3]   a start that lays what it lacks
//   vantorel_office restore --db=sqlite:... [--runs=3]     a restore after 是, beside its copy and check
//   vantorel_office drop --db=...
#include <libpq-fe.h>
#include <malloc.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accrual_set_based.h"
#include "bench_application.h"
#include "bench_databases.h"
#include "bench_timing.h"
#include "change_list.h"
#include "deliverables.h"
#include "dwcontrol/datawindow_control.h"
#include "dwmodel/datastore.h"
#include "first_start.h"
#include "host.h"
#include "host_globals.h"
#include "list_frame.h"
#include "m_main.h"
#include "monthly_accrual.h"
#include "mortgage_list.h"
#include "office_fill.h"
#include "registration_list.h"
#include "reminder_list.h"
#include "restore_measure.h"
#include "schema/schema.h"
#include "sql/transaction.h"
#include "str_system.h"
#include "text/text.h"
#include "w_car_anjie_add_zuofei.h"
#include "w_dw_filter.h"
#include "w_note_message.h"
#include "w_vehicle_finder.h"
#include "w_xs_anjie_mingxi_list.h"
#include "window/dialogs.h"
#include "window/registry.h"
#include "window/window.h"

namespace {

using vt::bench::median;
using vt::bench::msOf;

std::string option(int argc, char** argv, const char* name, const char* fallback) {
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 2; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return argv[i] + prefix.size();
    return fallback;
}

std::string serverUrl() {
    const char* env = std::getenv("VANTOREL_PG_URL");
    return env && *env ? env : "postgresql://vantorel@127.0.0.1:55432/vantorel";
}

// Runs one statement on the server outside the program's connection.
void onServer(const std::string& sql) {
    PGconn* conn = PQconnectdb(serverUrl().c_str());
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) std::fprintf(stderr, "%s", PQerrorMessage(conn));
    PQclear(r);
    PQfinish(conn);
}

// Connects sqlca to the database `db` names: "sqlite:<file>" or "pg:<schema>".
bool connect(const std::string& db, bool create) {
    vt::Transaction& tx = vt::sqlca();
    tx.AutoCommit = false;
    if (db.rfind("sqlite:", 0) == 0) {
        tx.Database = db.substr(7);
    } else if (db.rfind("pg:", 0) == 0) {
        const std::string schema = db.substr(3), base = serverUrl();
        if (create) onServer("create schema if not exists " + schema);
        tx.Database = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
                      schema + "%2Cpublic";
    } else {
        std::fprintf(stderr, "--db=sqlite:<file> or --db=pg:<schema>\n");
        return false;
    }
    if (tx.connect() != 0) {
        std::fprintf(stderr, "connect: %s\n", tx.SQLErrText.c_str());
        return false;
    }
    return true;
}

size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd - vt::dw::cachedRowBytes();
}

// The data windows of an open window, nested ones included.
std::vector<vt::DataWindow*> dataWindowsOf(vt::Window& w) {
    std::vector<vt::DataWindow*> found;
    if (!w.widget()) return found;
    for (QWidget* child : w.widget()->findChildren<QWidget*>())
        if (auto* dw = dynamic_cast<vt::DataWindow*>(vt::Control::controlOf(child)))
            if (std::find(found.begin(), found.end(), dw) == found.end()) found.push_back(dw);
    return found;
}

// The raw size of the rows of `store`: 8 bytes per number or date, the bytes of each text.
double rawBytes(const vt::dw::DataStore& store) {
    double bytes = 0;
    for (vt::dw::Buffer b : {vt::dw::Buffer::Primary, vt::dw::Buffer::Filter})
        for (long row = 1; row <= (b == vt::dw::Buffer::Primary ? store.heldRowCount() : store.rowCountOf(b));
             ++row)
            for (int c = 1; c <= store.columnCount(); ++c) {
                const vt::Value v = store.getItem(row, c, b);
                bytes += v.type() == vt::Type::String ? static_cast<double>(v.toString().size()) : 8;
            }
    return bytes;
}

// A query a clerk types: what it asks for and the filter the dialog writes for it (clerkQueries).
struct ClerkQuery {
    std::string kind, filter;
};

struct Opening {
    double firstMs = 0;   // the click on the menu item until the window was open (its open event done)
    double usableMs = 0;  // until the events it posted have run too
    long rows = 0;        // rows its data windows read (shown and filtered out)
    double heldBytes = 0;
    double rawBytes = 0;
    bool opened = false;
    // The clerk's next step on a list with a query: a query for the record of the first row shown.
    bool queried = false;
    std::string query;     // what was asked
    double queryMs = 0;    // the click on the query button until the rows found are shown
    long queryFound = -1;  // rows shown
    long queryRead = 0;    // rows the list holds afterwards (shown and filtered out)
    long openHeld = 0;     // rows the window held once open, before its queries
    // The clerk's queries after it, on the first row the list showed at its open.
    struct Asked {
        ClerkQuery query;
        double ms = 0;
        long found = -1, held = 0;
        long unfound = 0;  // rows the queried list holds that the query did not find (its filter buffer)
    };
    std::vector<Asked> asked;
};

// The query dialog as the clerk leaves it: one condition, "=" on the record of the list's first row (its
// first column holding a number, a text or a day), written as the dialog writes it, and OK.
struct QueryStep {
    bool reached = false;
    std::string asked;
};
QueryStep g_queryStep;

std::string recordCondition(vt::DataWindow& list) {
    vt::dw::DataStore& m = list.model();
    if (m.heldRowCount() < 1) return {};
    const long n = vt::Long(list.describe("DataWindow.Column.Count"));
    for (long c = 1; c <= n; ++c) {
        const std::string name = list.describe("#" + std::to_string(c) + ".name");
        const std::string fullType = list.describe(name + ".coltype");
        const std::string coltype = vt::Lower(fullType).substr(0, 4);
        if (coltype != "long" && coltype != "ulon" && coltype != "char" && coltype != "date") continue;
        const vt::Value v = m.getItem(1, static_cast<int>(c));
        if (v.isNull()) continue;
        std::string text = coltype == "date" ? vt::String(v, "yyyy-mm-dd") : v.toString();
        if (vt::Trim(text).empty()) continue;
        w_dw_filter::Condition cond{name, "=", text, "", "0", text, coltype, ""};
        return w_dw_filter::expressionPiece(cond, fullType);
    }
    return {};
}

// The queries a clerk types most, on the values of the first row a list shows, as the dialog writes them:
// one plate, a part of a plate or of a name (its last four characters), one month as days and as its year
// and month numbers, and an amount. A list without such a column has no such query.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<ClerkQuery> clerkQueries(vt::DataWindow& list) {
    std::vector<ClerkQuery> out;
    vt::dw::DataStore& m = list.model();
    if (m.heldRowCount() < 1) return out;
    auto piece = [&](const std::string& name, const char* oper, const std::string& text, const char* logic) {
        const std::string fullType = list.describe(name + ".coltype");
        w_dw_filter::Condition c{name, oper, text, logic, "0", text, vt::Lower(fullType).substr(0, 4), ""};
        return w_dw_filter::expressionPiece(c, fullType);
    };
    auto has = [&](const std::string& name) { return list.describe(name + ".coltype") != "!"; };
    bool plate = false, part = false, name = false, days = false, numbers = false, amount = false;
    std::optional<ClerkQuery> amountOfRow;
    std::string plateColumn, plateText, dayColumn;
    vt::Date dayOfRow;
    const long n = vt::Long(list.describe("DataWindow.Column.Count"));
    for (long col = 1; col <= n; ++col) {
        const std::string column = list.describe("#" + std::to_string(col) + ".name");
        const std::string key = vt::Lower(column);
        const std::string type = vt::Lower(list.describe(column + ".coltype")).substr(0, 4);
        const vt::Value v = m.getItem(1, static_cast<int>(col));
        if (v.isNull()) continue;
        const std::string text = vt::Trim(v.toString());
        const bool isPlate = key == "chehao" || key == "chepaino" || key == "chepaihao" || key == "车牌号";
        const bool isName = key == "chezhu" || key == "车主姓名" || key == "车主" || key == "chezhuxingming";
        if (type == "char" && (isPlate || isName) && !text.empty()) {
            if (isPlate && !plate) {
                plate = true;
                plateColumn = column;
                plateText = text;
                out.push_back({"one plate", piece(column, "=", text, "")});
            }
            const std::vector<std::string> chars = characters(text);
            if (chars.size() >= 4 && ((isPlate && !part) || (isName && !name))) {
                (isPlate ? part : name) = true;
                out.push_back({isPlate ? "part of a plate" : "part of a name",
                               piece(column, "LIKE",
                                     chars[chars.size() - 4] + chars[chars.size() - 3] +
                                         chars[chars.size() - 2] + chars.back(),
                                     "")});
            }
        } else if (type == "date" && !days) {
            days = true;
            const vt::Date d = v.type() == vt::Type::Date ? v.toDate() : v.toDateTime().date();
            const vt::Date first = *vt::Date::make(d.year(), d.month(), 1);
            const vt::Date last = first.addMonths(1).addDays(-1);
            out.push_back({"one month as days",
                           piece(column, ">=", vt::String(vt::Value(first), "yyyy-mm-dd"), "AND") +
                               piece(column, "<=", vt::String(vt::Value(last), "yyyy-mm-dd"), "")});
            // Before every day of the records, and the calendar's first day, where the list keeps the texts
            // another program wrote that are no day: the database finds few or none of them.
            out.push_back({"before every day", piece(column, "<", "2000-01-01", "")});
            out.push_back({"the calendar's first day", piece(column, "=", "1900-01-01", "")});
            dayColumn = column;
            dayOfRow = first;
        } else if (type == "deci" && !amount) {
            amount = true;
            // The amount no row reaches first: "not found" must have read and held nothing. The amount of
            // the first row last: it may find most of the history, and the query after it would be
            // charged with freeing those rows.
            out.push_back({"an amount none reaches", piece(column, ">", "99999999", "")});
            // Above and below the first row's amount, mostly a standard fee many rows are stored at.
            out.push_back({"above an amount", piece(column, ">", v.toString(), "")});
            out.push_back({"below an amount", piece(column, "<", v.toString(), "")});
            amountOfRow = ClerkQuery{"an amount", piece(column, "=", v.toString(), "")};
        }
    }
    for (const auto& [year, month] :
         {std::pair<const char*, const char*>{"niandu", "yuefen"}, {"jiaokuanyear", "jiaokuanyue"}}) {
        if (numbers || !has(year) || !has(month)) continue;
        const vt::Value y = m.getItem(1, year), mo = m.getItem(1, month);
        if (y.isNull() || mo.isNull()) continue;
        numbers = true;
        out.push_back({"one month as numbers",
                       piece(year, "=", y.toString(), "AND") + piece(month, "=", mo.toString(), "")});
    }
    // One plate's records before the month of the first row: the plate narrows the days.
    if (!plateColumn.empty() && !dayColumn.empty())
        out.push_back({"one plate before a day",
                       piece(plateColumn, "=", plateText, "AND") +
                           piece(dayColumn, "<", vt::String(vt::Value(dayOfRow), "yyyy-mm-dd"), "")});
    // The dues plans' arrears of a month, an amount the select computes.
    if (has("yuefen1qiankuan")) out.push_back({"a month's arrears", piece("yuefen1qiankuan", ">", "0", "")});
    if (amountOfRow) out.push_back(*amountOfRow);
    return out;
}

// What the query dialog asks next: a clerk's query, or (empty) the record of the first row.
std::string g_asked;

class QueryDialog : public vt::Window {
  public:
    QueryDialog() {
        setClassName("w_dw_filter");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            if (auto* dw = vt::message().powerObjectParm.as<vt::DataWindow>()) {
                const std::string filter = g_asked.empty() ? recordCondition(*dw) : g_asked;
                if (!filter.empty() && dw->setFilter(filter) == 1) {
                    g_queryStep = {true, filter};
                    dw->filter();
                }
            }
            vt::CloseWithReturn(this, std::string("Y"));
        });
    }
};

// The query button of a list: the list frame's, or the button captioned as one on the other lists whose
// query is the filter dialog.
vt::CommandButton* queryButton(vt::Window& w) {
    if (auto* frame = dynamic_cast<list_frame*>(&w)) {
        for (const list_frame_button& b : frame->settings().buttons)
            if (b.role == list_frame_button::Role::Query) return frame->button(b.name);
        return nullptr;
    }
    const bool list = dynamic_cast<mortgage_list*>(&w) || dynamic_cast<change_list*>(&w) ||
                      dynamic_cast<registration_list*>(&w) || dynamic_cast<w_xs_anjie_mingxi_list*>(&w) ||
                      dynamic_cast<w_car_anjie_add_zuofei*>(&w);
    if (!list || !w.widget()) return nullptr;
    for (QWidget* child : w.widget()->findChildren<QWidget*>()) {
        auto* b = dynamic_cast<vt::CommandButton*>(vt::Control::controlOf(child));
        if (b && b->text().find("查询") != std::string::npos) return b;
    }
    return nullptr;
}

// The list a query reads: the data window holding the most rows.
vt::DataWindow* queriedList(vt::Window& w) {
    vt::DataWindow* best = nullptr;
    for (vt::DataWindow* dw : dataWindowsOf(w))
        if (!best || dw->model().heldRowCount() > best->model().heldRowCount()) best = dw;
    return best;
}

// The query of a list's button as the clerk asks it: the condition on the record of its first row. The
// time until the rows found are shown; the condition in `asked` and the rows `list` shows in `found`.
// Negative when the dialog was not reached.
double timeQuery(vt::CommandButton* button, const std::function<vt::DataWindow*()>& list, long& found,
                 std::string& asked) {
    g_queryStep = {};
    const double ms = msOf([&] {
        button->triggerEvent("clicked");
        QCoreApplication::processEvents();
    });
    if (!g_queryStep.reached) return -1;
    asked = vt::Trim(g_queryStep.asked);
    std::replace(asked.begin(), asked.end(), '|', '/');
    vt::DataWindow* shown = list();
    found = shown ? shown->model().heldRowCount() : -1;
    return ms;
}
double timeQuery(vt::CommandButton* button, vt::Window& w, long& found, std::string& asked) {
    return timeQuery(
        button, [&w] { return queriedList(w); }, found, asked);
}
double timeQuery(vt::CommandButton* button, vt::DataWindow* list, long& found, std::string& asked) {
    return timeQuery(
        button, [list] { return list; }, found, asked);
}

// Opens `entry` from the main menu as the frame does, measures it, closes it again.
Opening openOnce(vt::m_main& menu, const vt::MainMenuEntry& entry) {
    Opening o;
    vt::MenuItem* item = menu.item(std::string(entry.item));
    if (!item) return o;
    const std::string cls(entry.className);
    auto start = std::chrono::steady_clock::now();
    auto measure = [&] {
        vt::Window* w = vt::openInstance(cls);
        if (!w || o.opened) return;
        o.opened = true;
        o.firstMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        o.usableMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (vt::CommandButton* b = queryButton(*w); b && queriedList(*w)) {
            const std::vector<ClerkQuery> asks = clerkQueries(*queriedList(*w));
            auto held = [&] {
                long rows = 0;
                for (vt::DataWindow* dw : dataWindowsOf(*w))
                    rows += dw->model().heldRowCount() + dw->model().rowCountOf(vt::dw::Buffer::Filter);
                return rows;
            };
            o.openHeld = held();
            if (const double ms = timeQuery(b, *w, o.queryFound, o.query); ms >= 0) {
                o.queried = true;
                o.queryMs = ms;
                o.queryRead = held();
                for (const ClerkQuery& q : asks) {
                    Opening::Asked a{q};
                    std::string asked;
                    g_asked = q.filter;
                    a.ms = timeQuery(b, *w, a.found, asked);
                    g_asked.clear();
                    a.held = held();
                    if (vt::DataWindow* list = queriedList(*w))
                        a.unfound = list->model().rowCountOf(vt::dw::Buffer::Filter);
                    if (a.ms >= 0) o.asked.push_back(a);
                }
            }
        }
        // What the rows hold: the heap the stores give back when emptied.
        for (vt::DataWindow* dw : dataWindowsOf(*w)) {
            vt::dw::DataStore& store = dw->model();
            // A list retrieving as needed counts the rows it has read, not all it would read.
            o.rows += store.heldRowCount() + store.rowCountOf(vt::dw::Buffer::Filter);
            o.rawBytes += rawBytes(store);
            const size_t full = heapInUse();
            store.reset();
            o.heldBytes += static_cast<double>(full) - static_cast<double>(heapInUse());
        }
        vt::Close(w);
    };
    // A response window runs its own loop inside the click: it is measured from there.
    QTimer::singleShot(0, measure);
    item->click();
    if (!o.opened) measure();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    vt::sqlca().rollback();
    return o;
}

struct Row {
    std::string text, cls;
    double firstMs, usableMs, heldBytes, rawBytes;
    long rows;
    bool opened;
    Opening query;                // the last opening, with its query
    double queryMs;               // the median of the queries
    std::vector<double> askedMs;  // the median of each of the clerk's queries
};

bool isReport(const std::string& cls) {
    auto endsWith = [&](const char* s) {
        const size_t n = std::strlen(s);
        return cls.size() >= n && cls.compare(cls.size() - n, n, s) == 0;
    };
    // The reminder lists of a whole year's dues are the year's report. The fee registrations' search list
    // opens on every registration, read as the clerk scrolls, as a list does.
    if (cls == "w_feiyong_dengji_view_search") return false;
    return endsWith("_search") || endsWith("_report") || cls.find("baobiao") != std::string::npos ||
           cls == "w_car_qianfei_tixing" || cls == "w_car_qianfei_year_tixing";
}

// The reports a query window runs once the clerk confirms its range, over the last month of the records,
// and the lists of a few rows among years of them: each data object retrieved as its window retrieves it.
int measureReports(int runs) {
    const vt::Value start(
        vt::DateTime(*vt::Date::make(vt::bench::kLastYear, 12, 1), *vt::Time::make(0, 0, 0)));
    const vt::Value end(
        vt::DateTime(*vt::Date::make(vt::bench::kLastYear, 12, 31), *vt::Time::make(23, 59, 59)));
    const struct {
        const char* dataObject;
        const char* what;
        std::vector<vt::Value> args;
        double bar = 2000;  // a list a window shows has the window's bar for its first rows
    } reports[] = {
        {"dw_shoukuan_mouth_total_report2", "公司财务汇总表, one month", {start, end}},
        {"dw_shoukuan_otherfree_search_report", "receipts by date, one month", {start, end}},
        {"d_fanpiao_zuofei", "the voided receipts", {vt::Value(1)}},
        {"dw_dueroll_guanlifei_zuofei", "the voided dues payments", {vt::Value(1)}},
        {"dw_dueroll_weidaying_list", "dues payments not yet printed", {}},
        {"d_qiankuan_zuofei", "back-payments in force", {vt::Value(0)}},
        {"dw_cheliang_list", "vehicle finder, first rows", {}, 300},
    };
    std::printf(
        "| report or list | data object | rows | median ms | bar | goal |\n|---|---|---:|---:|---:|---|\n");
    int misses = 0;
    for (const auto& r : reports) {
        std::vector<double> ms;
        long rows = -1;
        for (int i = 0; i < runs; ++i) {
            vt::dw::DataStore ds(r.dataObject);
            ds.setTransObject(vt::sqlca());
            ms.push_back(msOf([&] { rows = ds.retrieve(r.args); }));
            vt::sqlca().rollback();
        }
        const bool ok = rows >= 0 && median(ms) <= r.bar;
        misses += !ok;
        std::printf("| %s | %s | %ld | %.1f | %.0f | %s |\n", r.what, r.dataObject, rows, median(ms), r.bar,
                    rows < 0 ? "failed"
                    : ok     ? "met"
                             : "MISSED");
    }
    std::printf("\n");
    return misses;
}

// The window of class `cls` opened from its main-menu item as the frame opens it, and left open; null
// when no item opens it or it did not open.
vt::Window* openFromMenu(vt::m_main& menu, const std::string& cls) {
    for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
        if (e.className != cls) continue;
        vt::MenuItem* item = menu.item(std::string(e.item));
        if (!item) return nullptr;
        item->click();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return vt::openInstance(cls);
    }
    return nullptr;
}

struct Timed {
    std::string what, window, detail;
    long rows = -1;
    std::vector<double> ms;
    double bar = 500;
};

// The reminder board at its widest bounds (every kind on, the widest window, the year list on), opened
// from its menu item: each page's list read again with the arguments the board read it with (the board
// reads them all while it opens, the main table times that), then each page's query for the record of
// its first row. Then the year lists of the reminders: each opened from its menu item and queried for the
// last year as the clerk types it into the prompt. The year lists are reports (2 s), the rest lists (0.5 s).
int measureReminders(vt::m_main& menu, vt::ScriptedDialogService& dialogs, int runs) {
    std::vector<Timed> table;
    // One timing of the step in `slot` (0: a new row of the table).
    auto record = [&](size_t& slot, const std::string& what, const std::string& window, double bar,
                      const std::string& detail, long rows, double ms) {
        if (slot == 0) {
            table.push_back({what, window, "", -1, {}, bar});
            slot = table.size();
        }
        Timed& t = table[slot - 1];
        t.detail = detail;
        t.rows = rows;
        t.ms.push_back(ms);
    };
    std::vector<size_t> reads(w_note_message::kPages.size()), queries(w_note_message::kPages.size());
    for (int r = 0; r < runs; ++r) {
        auto* board = dynamic_cast<w_note_message*>(openFromMenu(menu, "w_note_message"));
        if (!board) {
            std::fprintf(stderr, "the reminder board did not open\n");
            return 1;
        }
        for (size_t i = 0; i < w_note_message::kPages.size(); ++i) {
            const w_note_message::Page& p = w_note_message::kPages[i];
            vt::DataWindow* list = board->list(i);
            const bool year = p.yearList;
            std::vector<vt::Value> args = {list->retrievalArgument(0)};
            if (!year) args.push_back(list->retrievalArgument(1));
            if (args[0].isNull()) continue;  // switched off: not read
            long rows = -1;
            const double readMs = msOf([&] { rows = list->retrieve(args); });
            record(reads[i], std::string(p.label) + ": its list read", "w_note_message", year ? 2000 : 500,
                   p.dataObject, rows, readMs);
            long found = -1;
            std::string asked;
            const double ms = timeQuery(board->button(i, p.filter), list, found, asked);
            if (ms >= 0)
                record(queries[i], std::string(p.label) + ": query", "w_note_message", 500, "`" + asked + "`",
                       found, ms);
        }
        vt::Close(board);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        vt::sqlca().rollback();
    }
    const std::string lastYear = std::to_string(vt::bench::kLastYear);
    for (const char* cls : {"w_car_qianfei_tixing", "w_car_qianfei_year_tixing"}) {
        size_t opened = 0, queried = 0;
        for (int r = 0; r < runs; ++r) {
            reminder_list* w = nullptr;
            const double ms = msOf([&] { w = dynamic_cast<reminder_list*>(openFromMenu(menu, cls)); });
            if (!w) break;
            record(opened, "year list: open", cls, 2000, w->member().grid, w->dw_1->rowCount(), ms);
            long found = -1;
            std::string asked;
            dialogs.answerRetrievalArguments(1, {lastYear});
            const double queryMs = w->cb_查询 ? timeQuery(w->cb_查询, w->dw_1, found, asked) : -1;
            if (queryMs >= 0)
                record(queried, "year list: query over " + lastYear, cls, 2000, "`" + asked + "`", found,
                       queryMs);
            vt::Close(w);
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            vt::sqlca().rollback();
        }
    }
    std::printf("| reminder | window | list or query | rows | median ms | bar | goal |\n");
    std::printf("|---|---|---|---:|---:|---:|---|\n");
    int misses = 0;
    for (const Timed& t : table) {
        const bool ok = !t.ms.empty() && median(t.ms) <= t.bar;
        misses += !ok;
        std::printf("| %s | %s | %s | %ld | %.1f | %.0f | %s |\n", t.what.c_str(), t.window.c_str(),
                    t.detail.c_str(), t.rows, t.ms.empty() ? 0 : median(t.ms), t.bar, ok ? "met" : "MISSED");
    }
    std::printf("\n%d of %zu reminder steps miss the bar\n\n", misses, table.size());
    return misses;
}

// The vehicle finder of the insurance windows opened as its opener opens it, preset to a text: a part of a
// plate many vehicles hold, one vehicle's plate, a part of an owner's name, and fragments too short for
// any index of pieces (one character of a plate, two of a name). The first open in the process
// apart from the ones after it (0.3 s each, a window's bar), with the rows it shows and holds (shown and
// filtered out) and whether the row it lights is its current row, the first.
int measureFinders(int runs) {
    const struct {
        const char* kind;
        const char* text;
    } presets[] = {{"车号尾数", "12"},
                   {"车号尾数", "A12345"},
                   {"车主姓名", "车主123"},
                   {"车号尾数", "7"},
                   {"车主姓名", "主9"}};
    std::printf("| finder | preset | opening | rows shown | rows held | lit | median ms | bar | goal |\n");
    std::printf("|---|---|---|---:|---:|---|---:|---:|---|\n");
    int misses = 0;
    bool first = true;
    for (const auto& p : presets) {
        std::vector<double> later;
        double firstMs = -1;
        long shown = -1, held = -1;
        bool lit = false;
        for (int r = 0; r < runs + (first ? 1 : 0); ++r) {
            popwindowreturn = {};
            popwindowreturn.leixing = p.kind;
            popwindowreturn.inputvalue = p.text;
            const auto start = std::chrono::steady_clock::now();
            double ms = -1;
            QTimer::singleShot(0, [&] {
                auto* f = dynamic_cast<w_vehicle_finder*>(vt::openInstance("w_car_find_vazarad"));
                if (!f) return;
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                         .count();
                shown = f->dw_1->rowCount();
                held = shown + f->dw_1->model().rowCountOf(vt::dw::Buffer::Filter);
                lit = shown > 0 && f->dw_1->getRow() == 1 && f->dw_1->isSelected(1);
                vt::Close(f);
            });
            vt::Open("w_car_find_vazarad");
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            vt::sqlca().rollback();
            if (ms < 0) break;
            if (first && r == 0)
                firstMs = ms;
            else
                later.push_back(ms);
        }
        auto row = [&](const char* opening, double ms) {
            // A preset that finds nothing in a smaller office lights nothing, as it should: its time is
            // what is judged then.
            const bool ok = ms >= 0 && ms <= 300 && (lit || held == 0);
            misses += !ok;
            std::printf("| w_car_find_vazarad | %s `%s` | %s | %ld | %ld | %s | %.1f | 300 | %s |\n", p.kind,
                        p.text, opening, shown, held, lit ? "row 1" : "none", ms, ok ? "met" : "MISSED");
        };
        if (first) row("first in the process", firstMs);
        if (!later.empty()) row(first ? "after it" : "later", median(later));
        first = false;
    }
    std::printf("\n%d of the finder's openings miss the bar\n\n", misses);
    return misses;
}

int measureAll(int runs, const std::string& only) {
    ensureApplication();
    // The query dialog answers as the clerk leaves it (the first registration of a name holds).
    vt::classes().add("w_dw_filter", [] { return std::make_unique<QueryDialog>(); });
    vt::registerHostClasses();
    vt::registerDeliverables();
    vt::declareHostGlobals();
    str_sys.userid = "01";
    str_sys.dbver = vt::sqlca().Database.rfind("postgresql:", 0) == 0 ? "PostgreSQL" : "SQLite";
    // No dialog waits for a person: every box takes its default answer.
    auto dialogs = std::make_unique<vt::ScriptedDialogService>([](const std::string&) {});
    vt::ScriptedDialogService& scripted = *dialogs;
    vt::setDialogService(std::move(dialogs));
    vt::Ref<vt::Window> frame = vt::Open("w_main");
    vt::m_main menu;
    int finderMisses = 0;
    // First, so that its first open is the first in the process.
    if (only.empty() || std::string("w_car_find_vazarad").find(only) != std::string::npos)
        finderMisses = measureFinders(runs);
    std::vector<Row> table;
    for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
        if (!only.empty() && std::string(e.className).find(only) == std::string::npos &&
            std::string(e.text).find(only) == std::string::npos)
            continue;
        if (e.lockFrame) continue;  // the screen lock waits for a password
        std::vector<double> first, usable, queried;
        std::vector<std::vector<double>> asked;
        Opening last;
        for (int r = 0; r < runs; ++r) {
            last = openOnce(menu, e);
            first.push_back(last.firstMs);
            usable.push_back(last.usableMs);
            if (last.queried) queried.push_back(last.queryMs);
            asked.resize(std::max(asked.size(), last.asked.size()));
            for (size_t k = 0; k < last.asked.size(); ++k) asked[k].push_back(last.asked[k].ms);
        }
        std::vector<double> askedMs;
        for (size_t k = 0; k < last.asked.size(); ++k) askedMs.push_back(median(asked[k]));
        table.push_back({std::string(e.text), std::string(e.className), median(first), median(usable),
                         last.heldBytes, last.rawBytes, last.rows, last.opened, last,
                         queried.empty() ? 0 : median(queried), askedMs});
        std::fprintf(stderr, "%-40s %8.1f ms %8ld rows\n", table.back().cls.c_str(), table.back().usableMs,
                     table.back().rows);
    }
    std::sort(table.begin(), table.end(), [](const Row& a, const Row& b) { return a.usableMs > b.usableMs; });
    std::printf(
        "| menu item | window | first rows ms | usable ms | bar | rows read | held MB | held/raw | goal |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---|\n");
    int misses = finderMisses;
    for (const Row& r : table) {
        const bool board = r.cls == "w_note_message";
        const bool report = isReport(r.cls);
        const double firstBar = board    ? 300
                                : report ? 2000
                                         : 300,
                     usableBar = board    ? 300
                                 : report ? 2000
                                          : 500;
        const double ratio = r.rawBytes > 0 ? r.heldBytes / r.rawBytes : 0;
        const bool memoryOk =
            r.rawBytes < 65536 || ratio <= 1.5;  // a store of a few rows is mostly its own fixed heap
        const bool ok = r.opened && r.firstMs <= firstBar && r.usableMs <= usableBar && memoryOk;
        misses += !ok;
        std::printf("| %s | %s | %.1f | %.1f | %.0f/%.0f | %ld | %.1f | %.2f | %s |\n", r.text.c_str(),
                    r.cls.c_str(), r.firstMs, r.usableMs, firstBar, usableBar, r.rows, r.heldBytes / 1e6,
                    ratio,
                    !r.opened ? "did not open"
                    : ok      ? "met"
                              : "MISSED");
    }
    std::printf("\n%d of %zu items miss a bar\n\n", misses, table.size());
    // The clerk's next step: on every list with a query, a query for one record after the open.
    std::printf("| menu item | window | query | rows found | rows held | median ms | bar | goal |\n");
    std::printf("|---|---|---|---:|---:|---:|---:|---|\n");
    int queries = 0, queryMisses = 0;
    for (const Row& r : table) {
        if (!r.query.queried) continue;
        ++queries;
        const bool ok = r.queryMs <= 500;
        queryMisses += !ok;
        std::printf("| %s | %s | `%s` | %ld | %ld | %.1f | 500 | %s |\n", r.text.c_str(), r.cls.c_str(),
                    r.query.query.c_str(), r.query.queryFound, r.query.queryRead, r.queryMs,
                    ok ? "met" : "MISSED");
    }
    std::printf("\n%d of %d queries miss the bar\n\n", queryMisses, queries);
    misses += queryMisses;
    // The queries a clerk types most, on every list with a query that the history fills.
    std::printf(
        "| menu item | window | query | asked | rows found | rows held | held, not found | median ms | bar | "
        "goal |\n");
    std::printf("|---|---|---|---|---:|---:|---:|---:|---:|---|\n");
    int asked = 0, askedMisses = 0;
    std::vector<std::string> missed;
    for (const Row& r : table) {
        for (size_t k = 0; k < r.askedMs.size(); ++k) {
            const Opening::Asked& a = r.query.asked[k];
            ++asked;
            // A query that finds many rows costs what it finds: half a second a 50,000 rows; a month's
            // arrears is held to the half second whatever it finds (a plan in eight after ten years).
            const bool arrears = a.query.kind == "a month's arrears";
            const double bar = arrears ? 500.0 : std::max(500.0, 0.01 * static_cast<double>(a.found));
            // "Not found" holds nothing: the list, its query taken off, holds what its open held.
            const bool none = a.query.kind == "an amount none reaches";
            // A query holds what it found: the rows the database let through for the list's filter to
            // drop are only those it cannot decide, a few; a list that read its whole table as it opened
            // filters what it holds.
            const bool lean = a.unfound <= std::max({1000L, a.found, r.query.openHeld});
            const bool ok = r.askedMs[k] <= bar && (!none || a.held <= r.query.openHeld) && lean;
            askedMisses += !ok;
            std::string filter = vt::Trim(a.query.filter);
            std::replace(filter.begin(), filter.end(), '|', '/');
            std::printf("| %s | %s | %s | `%s` | %ld | %ld | %ld | %.1f | %.0f | %s |\n", r.text.c_str(),
                        r.cls.c_str(), a.query.kind.c_str(), filter.c_str(), a.found, a.held, a.unfound,
                        r.askedMs[k], bar, ok ? "met" : "MISSED");
            if (!ok) missed.push_back(r.cls + ": " + a.query.kind);
        }
    }
    std::printf("\n%d of %d clerk's queries miss the bar\n", askedMisses, asked);
    for (const std::string& m : missed) std::printf("  missed: %s\n", m.c_str());
    std::printf("\n");
    misses += askedMisses;
    misses += measureReports(runs);
    if (only.empty() || std::string("w_note_message").find(only) != std::string::npos)
        misses += measureReminders(menu, scripted, runs);
    if (frame) vt::Close(frame.get());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return misses;
}

// The monthly accrual of the year after the records: the next months not accrued yet, each accrued by the
// program (and kept) and, on PostgreSQL, before it the same month set-based in SQL (rolled back).
int accrueNextYear(int runs) {
    vt::Transaction& tx = vt::sqlca();
    vt::registerDeliverables();
    const int year = vt::bench::kLastYear + 1;
    int32_t plans = 0, done = 0;
    tx.selectInto("select count(*) from CHELIANG_feiyongleixing_guding where yearwhich = :y",
                  {vt::Value(year)}, {&plans});
    tx.selectInto("select coalesce(max(yuefen), 0) from cheliang_gudingkoukuan where niandu = :y",
                  {vt::Value(year)}, {&done});
    tx.commit();
    if (plans == 0 && !vt::bench::fillYearPlans(tx, year)) {
        std::fprintf(stderr, "plans: %s\n", tx.SQLErrText.c_str());
        return 1;
    }
    PGconn* limitConn = tx.Database.rfind("postgresql:", 0) == 0 ? PQconnectdb(tx.Database.c_str()) : nullptr;
    std::vector<double> times, limits;
    long vehicles = 0;
    for (int month = done + 1; month <= std::min(12, done + runs); ++month) {
        if (limitConn) limits.push_back(vt::bench::setBasedAccrual(limitConn, year, month));
        vt::dw::DataStore r("d_fapiaomingxi"), l("d_shoukuan_updata"), a("d_qiankuanmingxi"),
            g("d_cheliang_gudingkoukuan");
        accrual_buffers buffers{r, l, a, g};
        const vt::DateTime started(*vt::Date::make(year, month, 1), *vt::Time::make(1, 0, 0));
        money_answer<accrual_run> result;
        times.push_back(msOf([&] {
            result = money_commit(tx, accrue_month(tx, kMonthlyPlan, year, month, started, buffers));
        }));
        if (result.state != money_result::status::done) {
            std::fprintf(stderr, "accrual: %s\n", result.error.c_str());
            return 1;
        }
        vehicles = result.payload.vehicles;
    }
    if (limitConn) PQfinish(limitConn);
    if (times.empty()) {
        std::fprintf(stderr, "every month of %d is accrued already\n", year);
        return 1;
    }
    std::printf("| accrual of a month of %d | vehicles | median ms | set-based SQL ms | ratio | bar |\n",
                year);
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    const double limit = median(limits);
    std::printf("| %zu months | %ld | %.0f | %s | %s | 2.0 |\n", times.size(), vehicles, median(times),
                limits.empty() ? "-" : std::to_string(static_cast<int>(limit)).c_str(),
                limits.empty() ? "-" : std::to_string(median(times) / limit).substr(0, 4).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const std::string db = option(argc, argv, "db", "");
    if (command == "drop") {
        if (db.rfind("pg:", 0) == 0)
            onServer("set client_min_messages = warning; drop schema if exists " + db.substr(3) + " cascade");
        else if (db.rfind("sqlite:", 0) == 0)
            std::remove(db.substr(7).c_str());
        return 0;
    }
    if (command != "fill" && command != "topup" && command != "measure" && command != "rows" &&
        command != "accrual" && command != "firststart" && command != "restore") {
        std::fprintf(stderr,
                     "usage: vantorel_office fill|topup|measure|accrual|rows|firststart|restore|drop "
                     "--db=sqlite:<file>|pg:<schema> ...\n");
        return 2;
    }
    ensureApplication();
    if (!connect(db, command == "fill")) return 1;
    vt::Transaction& tx = vt::sqlca();
    // The office is measured on its day: the reminders look ahead from it.
    if (command == "measure")
        tx.setServerClock(vt::DateTime(vt::bench::officeDay(), *vt::Time::make(9, 0, 0)));
    // As the program starts: the schema brought up to date (what a newer build adds, indexes too).
    if (command == "measure" || command == "accrual") {
        double ms = 0;
        if (ms = msOf([&] { vt::installSchema(tx); }); tx.SQLCode != 0) {
            std::fprintf(stderr, "schema: %s\n", tx.SQLErrText.c_str());
            return 1;
        }
        std::printf("schema brought up to date in %.0f ms\n\n", ms);
    }
    if (command == "firststart") {
        std::vector<std::string> names;
        const std::string drop = option(argc, argv, "drop", "");
        for (size_t b = 0; b < drop.size();) {
            const size_t e = std::min(drop.find(',', b), drop.size());
            if (e > b) names.push_back(drop.substr(b, e - b));
            b = e + 1;
        }
        if (names.empty()) names = vt::bench::lastRoundsIndexes();
        const int rc =
            vt::bench::measureFirstStart(tx, names, std::atoi(option(argc, argv, "runs", "3").c_str()));
        tx.disconnect();
        // Its progress window's class stays registered past the application object: nothing to tidy.
        std::fflush(stdout);
        std::_Exit(rc);
    }
    if (command == "restore") {
        const int rc = vt::bench::measureRestore(tx, std::atoi(option(argc, argv, "runs", "3").c_str()));
        tx.disconnect();
        return rc;
    }
    if (command == "rows") {
        vt::bench::printOfficeRows(tx);
    } else if (command == "accrual") {
        if (accrueNextYear(std::atoi(option(argc, argv, "runs", "3").c_str())) != 0) return 1;
    } else if (command == "fill" || command == "topup") {
        vt::registerDeliverables();
        vt::bench::OfficeSize size;
        size.vehicles = std::atoi(option(argc, argv, "vehicles", "50000").c_str());
        size.years = std::atoi(option(argc, argv, "years", "10").c_str());
        size.seed = static_cast<unsigned>(std::atoi(option(argc, argv, "seed", "1").c_str()));
        size.spread = vt::bench::flagSpread(option(argc, argv, "spread", "done"));
        size.shape = vt::bench::fillShape(option(argc, argv, "shape", "even"));
        for (int i = 2; i < argc; ++i) size.lean = size.lean || std::strcmp(argv[i], "--lean") == 0;
        double ms = 0;
        const std::string problem = [&] {
            std::string p;
            ms = msOf([&] {
                p = command == "fill" ? vt::bench::fillOffice(tx, size) : vt::bench::topUpOffice(tx, size);
            });
            return p;
        }();
        if (!problem.empty()) {
            std::fprintf(stderr, "fill: %s\n", problem.c_str());
            return 1;
        }
        if (db.rfind("pg:", 0) == 0) {
            const std::string p = settlePostgresTables(tx, vt::bench::officeTables());
            if (!p.empty()) std::fprintf(stderr, "vacuum: %s\n", p.c_str());
        }
        std::printf("%d vehicles, %d years, seed %u, spread %s, shape %s: laid in %.0f s\n\n", size.vehicles,
                    size.years, size.seed, option(argc, argv, "spread", "done").c_str(),
                    option(argc, argv, "shape", "even").c_str(), ms / 1000);
        vt::bench::printOfficeRows(tx);
    } else {
        const int misses =
            measureAll(std::atoi(option(argc, argv, "runs", "3").c_str()), option(argc, argv, "only", ""));
        // The registry of the windows ends after the application object: nothing is left to tidy.
        std::fflush(stdout);
        std::_Exit(misses ? 3 : 0);
    }
    tx.disconnect();
    return 0;
}
