// Printing a 10,000-row grid report (six columns, a header, a page footer and a summary total): laying out
// every page (BM_Paginate), printing the whole report to a PDF file through the program's writer and the
// same pages through Qt's own, side by side (BM_PrintPdf: the writer must take at most 0.5 of Qt's time,
// on a quiet machine and on a loaded one) and showing the first preview page of a fresh layout
// (BM_FirstPreviewPage), which must not lay out the rest of the report. The prints run once for each face:
// face:0 in the faces the machine gives the grid's texts, face:1 in Noto Sans CJK SC and face:2 in Noto
// Serif CJK SC (faces of CFF outlines in a collection, with kerning and contextual forms), face:3 in
// WenQuanYi Micro Hei (TrueType outlines, shaped glyph after glyph); the families' files are found as the
// tests find them (chinese_faces.h) and a run is skipped without them.
//
// Counters: pages (pages of the report), pdf_kb and qt_pdf_kb (the files written), pages_laid_out (how far
// the layout went to show the first preview page), and BM_PrintPdf's own (see there).
#include <benchmark/benchmark.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_application.h"
#include "bench_timing.h"
#include "chinese_faces.h"
#include "dwmodel/datastore.h"
#include "dwrender/pagination.h"
#include "dwrender/renderer.h"
#include "print/print.h"
#include "qt_pdf_copy.h"

namespace {

constexpr long kRows = 10000;

const char* const kGrid = R"dw(release 6;
datawindow(units=1 color=16777215 processing=1 print.paper.size=9 print.orientation=2
 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40 )
header(height=24 ) detail(height=20 ) summary(height=24 ) footer(height=22 )
table(column=(type=long name=id dbname="id" )
 column=(type=char(10) name=code dbname="code" )
 column=(type=char(40) name=name dbname="name" )
 column=(type=decimal(2) name=amount dbname="amount" )
 column=(type=date name=due dbname="due" )
 column=(type=char(60) name=note dbname="note" ) )
text(band=header name=id_t text="序号" x="0" y="2" width="60" height="20" )
text(band=header name=code_t text="编码" x="60" y="2" width="90" height="20" )
text(band=header name=name_t text="名称" x="150" y="2" width="160" height="20" )
text(band=header name=amount_t text="金额" x="310" y="2" width="100" height="20" )
text(band=header name=due_t text="到期" x="410" y="2" width="90" height="20" )
text(band=header name=note_t text="备注" x="500" y="2" width="200" height="20" )
column(band=detail id=1 name=id x="0" y="0" width="60" height="20" )
column(band=detail id=2 name=code x="60" y="0" width="90" height="20" )
column(band=detail id=3 name=name x="150" y="0" width="160" height="20" )
column(band=detail id=4 name=amount x="310" y="0" width="100" height="20" format="#,##0.00" alignment="1" )
column(band=detail id=5 name=due x="410" y="0" width="90" height="20" format="yyyy-mm-dd" )
column(band=detail id=6 name=note x="500" y="0" width="200" height="20" )
compute(band=summary name=c_total expression="sum(amount for all)" x="310" y="2" width="100" height="20" format="#,##0.00" )
compute(band=footer name=c_page expression="'第 ' + page() + ' 页'" x="0" y="2" width="200" height="20" )
)dw";

// The families of the runs after the machine's own faces.
constexpr const char* kFaces[] = {"Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Micro Hei"};
constexpr int kFaceRuns = 1 + int(std::size(kFaces));

const vt::test::ChineseFamily* family(const char* name) {
    for (const vt::test::ChineseFamily& f : vt::test::chineseFamilies())
        if (f.family == name) return &f;
    return nullptr;
}

// The grid with its 10,000 rows, built once: in the machine's faces (`face` 0) or in kFaces[face - 1]
// (null when its files are missing).
vt::dw::DataStore* grid(int face = 0) {
    static std::unique_ptr<vt::dw::DataStore> stores[kFaceRuns];
    static bool built[kFaceRuns] = {};
    if (built[face]) return stores[face].get();
    built[face] = true;
    ensureApplication();
    std::string definition = kGrid;
    if (face > 0) {
        const vt::test::ChineseFamily* named = family(kFaces[face - 1]);
        if (!named || !vt::test::addChineseFamily(*named).empty()) return nullptr;
        const std::string with = "height=\"20\" font.face=\"" + named->family + "\"";
        for (size_t at = definition.find("height=\"20\""); at != std::string::npos;
             at = definition.find("height=\"20\"", at + with.size()))
            definition.replace(at, 11, with);
    }
    auto d = std::make_unique<vt::dw::DataStore>();
    if (d->create(definition) != 1)
        std::fprintf(stderr, "grid definition rejected: %s\n", d->lastError().c_str());
    std::string rows;
    rows.reserve(kRows * 80);
    char line[160];
    for (long i = 1; i <= kRows; ++i) {
        int n = std::snprintf(line, sizeof line,
                              "%ld\tC%06ld\t车辆 %ld 号\t%ld.%02ld\t2026-%02ld-%02ld\t备注 %ld\n", i, i,
                              i % 997, i * 37 % 100000, i % 100, i % 12 + 1, i % 28 + 1, i);
        rows.append(line, n);
    }
    if (d->importString(rows) != kRows) std::fprintf(stderr, "grid rows not imported\n");
    stores[face] = std::move(d);
    return stores[face].get();
}

int pageHeight(vt::dw::DataStore& ds) {
    return vt::print::pageSetup(ds, vt::print::kPdfPrinter).bodyHeight();
}

void BM_Paginate(benchmark::State& state) {
    vt::dw::DataStore& ds = *grid();
    vt::dw::Renderer renderer(ds);
    const int height = pageHeight(ds);
    long pages = 0;
    for (auto _ : state) {
        vt::dw::Pagination pagination(renderer);
        pagination.setPageHeight(height);
        pages = pagination.count();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Paginate)->Unit(benchmark::kMillisecond);

// A print's wall time, the drawing thread's processor time and the whole process's (the drawing and any
// thread of the writer's own), in ms.
struct PrintTimes {
    std::vector<double> wall, cpu, process;
};

template <class Print>
void timePrint(PrintTimes& times, Print print) {
    const double cpu = vt::bench::threadCpuMs(), process = vt::bench::processCpuMs();
    times.wall.push_back(vt::bench::msOf(print));
    times.cpu.push_back(vt::bench::threadCpuMs() - cpu);
    times.process.push_back(vt::bench::processCpuMs() - process);
}

// Busy processes, one for each processor, for as long as this lives: a machine as loaded as a shared
// build machine is (load about its number of processors), the same for both writers. They run in a
// session of their own, as another user's build does: the scheduler shares the processors out between
// sessions first (autogroups), and busy threads of the bench's own would take their share from the
// writers' alone.
class MachineLoad {
  public:
    explicit MachineLoad(bool on) {
        if (!on) return;
        processes_ = int(std::max(1u, std::thread::hardware_concurrency()));
        std::fflush(nullptr);
        leader_ = ::fork();
        if (leader_ != 0) return;  // the bench, or no load (-1)
        // Gone with the bench however it ends, and after ten minutes at the latest.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setsid();
        for (int i = 1; i < processes_; ++i)
            if (::fork() == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                break;
            }
        ::alarm(600);
        for (unsigned long spin = 0;; ++spin) benchmark::DoNotOptimize(spin);
    }
    ~MachineLoad() {
        if (leader_ <= 0) return;
        ::kill(-leader_, SIGKILL);  // the session's group: the leader and the processes it started
        ::waitpid(leader_, nullptr, 0);
    }
    int processes() const { return leader_ > 0 ? processes_ : 0; }

  private:
    pid_t leader_ = 0;
    int processes_ = 0;
};

// The writer is held to at most this much of Qt's writer's time for the same pages.
constexpr double kBound = 0.5;

// The report printed through the program's writer and through Qt's (printWithQt) side by side, in the face
// of `range(0)`, on the machine as it is (`range(1)` 0) or beside MachineLoad's busy processes (1): each
// iteration prints once through each, the first one in turn, so both meet the same load. The iteration's
// time is the writer's. Counters: writer_ms and qt_ms (medians of the wall time), writer_cpu_ms and
// qt_cpu_ms (the drawing thread's processor time, medians: what is left of the wall time is waiting or
// the machine's other work), writer_all_cpu_ms and qt_all_cpu_ms (the process's, medians: with the
// thread that compresses the writer's pages, which a machine with every processor taken takes from the
// same share), writer_over_qt (the medians' ratio) beside bound; missed is 1 when the ratio is
// over the bound, and the label says so.
void BM_PrintPdf(benchmark::State& state) {
    const int face = int(state.range(0));
    vt::dw::DataStore* store = grid(face);
    if (!store) {
        state.SkipWithError((std::string(kFaces[face - 1]) + " is not installed").c_str());
        return;
    }
    vt::dw::DataStore& ds = *store;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vantorel_print_bench.pdf";
    const std::filesystem::path qtFile =
        std::filesystem::temp_directory_path() / "vantorel_print_bench_qt.pdf";
    ds.modify("DataWindow.Print.Filename='" + file.string() + "'");
    long pages = 0;
    std::string error;
    const auto writer = [&] {
        vt::print::PrintEvents events;
        events.printEnd = [&](long printed) { pages = printed; };
        return vt::print::printDataStore(ds, events, &error) == 1;
    };
    const auto qt = [&] { vt::test::printWithQt(ds, QString::fromStdString(qtFile.string())); };
    // Once each before the timed prints: the faces read, the texts' shapers past their trials.
    if (!writer()) return state.SkipWithError(error.c_str());
    qt();
    PrintTimes mine, theirs;
    {
        const MachineLoad load(state.range(1) != 0);
        bool first = true;
        for (auto _ : state) {
            bool ok = true;
            if (first) timePrint(mine, [&] { ok = writer(); });
            timePrint(theirs, qt);
            if (!first) timePrint(mine, [&] { ok = writer(); });
            if (!ok) return state.SkipWithError(error.c_str());
            state.SetIterationTime(mine.wall.back() / 1000);
            first = !first;
        }
        state.counters["load_processes"] = double(load.processes());
    }
    using vt::bench::median;
    const double ratio = median(mine.wall) / median(theirs.wall);
    state.counters["writer_ms"] = median(mine.wall);
    state.counters["qt_ms"] = median(theirs.wall);
    state.counters["writer_cpu_ms"] = median(mine.cpu);
    state.counters["qt_cpu_ms"] = median(theirs.cpu);
    state.counters["writer_all_cpu_ms"] = median(mine.process);
    state.counters["qt_all_cpu_ms"] = median(theirs.process);
    state.counters["writer_over_qt"] = ratio;
    state.counters["bound"] = kBound;
    state.counters["missed"] = ratio > kBound ? 1 : 0;
    state.SetLabel("of Qt's " + vt::bench::againstBound(ratio, kBound));
    std::error_code ec;
    state.counters["pages"] = double(pages);
    state.counters["pdf_kb"] = double(std::filesystem::file_size(file, ec)) / 1024;
    state.counters["qt_pdf_kb"] = double(std::filesystem::file_size(qtFile, ec)) / 1024;
    ds.modify("DataWindow.Print.Filename=''");
    std::filesystem::remove(file, ec);
    std::filesystem::remove(qtFile, ec);
}
BENCHMARK(BM_PrintPdf)
    ->ArgNames({"face", "loaded"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, kFaceRuns - 1, 1), {0, 1}})
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FirstPreviewPage(benchmark::State& state) {
    vt::dw::DataStore& ds = *grid();
    vt::dw::Renderer renderer(ds);
    const int height = pageHeight(ds);
    const vt::print::PageSetup setup = vt::print::pageSetup(ds, vt::print::kPdfPrinter);
    QImage image(setup.bodyWidth(), height + 120, QImage::Format_ARGB32_Premultiplied);
    long laidOut = 0;
    for (auto _ : state) {
        vt::dw::Pagination pagination(renderer);
        pagination.setPageHeight(height);
        image.fill(Qt::white);
        QPainter p(&image);
        pagination.paintPage(p, 1, QPoint(0, 0), setup.bodyWidth());
        p.end();
        laidOut = pagination.pagesLaidOut();
    }
    state.counters["pages_laid_out"] = double(laidOut);
}
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMicrosecond);

}  // namespace
