// Print jobs, page set-up and the printer stand-in (see print.h).
#include "print/print.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "dwrender/pagination.h"
#include "dwrender/renderer.h"
#include "dwrender/shaped_line.h"
#include "platform/platform.h"
#include "print/pdf_writer.h"
#include "text/invariant.h"
#include "text/text.h"
#include "value/value.h"
#include "window/busy.h"
#include "window/dialogs.h"
#include "window/graphics.h"

namespace vt::print {

namespace {

constexpr double kPxPerMm = 96.0 / 25.4;
constexpr std::string_view kStoreKey = "HKEY_CURRENT_USER\\Software\\Vantorel\\Printers";
constexpr std::string_view kFormsKey = "HKEY_CURRENT_USER\\Software\\Vantorel\\Printers\\Forms";

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

long longOf(std::string_view text, long fallback) {
    const std::string t = trimmed(text);
    return IsNumber(t) ? long(Double(t)) : fallback;
}

std::string printerKey(std::string_view printer) {
    return std::string(kStoreKey) + "\\" + std::string(printer);
}

std::string storeValue(std::string_view key, std::string_view name) {
    std::string out;
    if (RegistryGet(key, name, out) != 1) return {};
    return out;
}

RawSink& rawSink() {
    static RawSink sink = [](const std::string& printer, const std::string& bytes) {
        QProcess lp;
        lp.start("lp", {"-d", q(printer), "-o", "raw"});
        if (!lp.waitForStarted(5000)) return -1;
        lp.write(bytes.data(), qint64(bytes.size()));
        lp.closeWriteChannel();
        if (!lp.waitForFinished(10000)) return -1;
        return lp.exitCode() == 0 ? 1 : -1;
    };
    return sink;
}

std::string& lastOutput() {
    static std::string path;
    return path;
}

// The file the clerk named in the print dialog for the next print to the PDF printer.
std::string& chosenFile() {
    static std::string path;
    return path;
}

PrintedFileNotice& printedFileNotice() {
    static PrintedFileNotice notice;
    return notice;
}

PrintedFileNotice& printFailedNotice() {
    static PrintedFileNotice notice;
    return notice;
}

void tellFailure(const std::string& path) {
    if (!path.empty() && printFailedNotice()) printFailedNotice()(path);
}

// A file of the PDF printer's folder named after the document that no earlier print holds:
// "<document>-<n>.pdf" with the first number not taken.
std::string newPrintFile(const std::string& folder, std::string name) {
    if (name.empty()) name = "document";
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            c = '_';
    for (int n = 1;; ++n) {
        const std::string path = folder + "/" + name + "-" + std::to_string(n) + ".pdf";
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

// ---- output devices ----

// A device that pages go to: a PDF file or a system print queue. Opened at the first page, so a job
// whose pages are all skipped writes nothing.
class Output {
  public:
    Output(std::string printer, std::string file, std::string docName)
        : printer_(std::move(printer)), file_(std::move(file)), docName_(std::move(docName)) {}

    // Starts a page of the given size; false (with `error`) when the device cannot be opened.
    bool newPage(const PageSetup& setup, std::string* error) {
        const QPageLayout layout(QPageSize(portraitSize(setup), QPageSize::Millimeter),
                                 setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0));
        if (!device_) return open(layout, error);
        VT_ASSERT((pdf_ != nullptr) != (queue_ != nullptr), "an open output is a PDF file or a print queue");
        if (pdf_) return pdf_->newPage(layout);
        queue_->setPageLayout(layout);
        return queue_->newPage();
    }
    QPainter& painter() { return painter_; }
    bool started() const { return device_ != nullptr; }
    // The factor from renderer pixels (96 per inch) to device pixels.
    double scale() const { return device_ ? device_->logicalDpiX() / 96.0 : 1.0; }
    bool finish() {
        if (!device_) return true;
        const bool ok = painter_.end();
        if (ok && notify_ && printedFileNotice()) printedFileNotice()(path_);
        if (!ok) tellFailure(path_);
        notify_ = false;
        return ok;
    }
    const std::string& path() const { return path_; }

  private:
    static QSizeF portraitSize(const PageSetup& s) {
        const QSizeF p = s.paperMm;
        return s.landscape ? QSizeF(p.height(), p.width()) : p;
    }

    bool open(const QPageLayout& layout, std::string* error) {
        std::string path = file_;
        if (path.empty() && printer_ == kPdfPrinter) {
            // The clerk's own print to a file: the file chosen in the print dialog (once), else a new file
            // of the PDF printer's folder; either way the clerk is told where it went.
            notify_ = true;
            path = chosenFile();
            chosenFile().clear();
            if (path.empty()) {
                std::string folder = storeValue(kStoreKey, "PdfFolder");
                if (folder.empty()) folder = resolvePath("print");
                std::error_code ec;
                std::filesystem::create_directories(folder, ec);
                path = newPrintFile(folder, docName_);
            }
        }
        if (!path.empty()) {
            path = resolvePath(path);
            // The renderer draws in 96-per-inch pixels and its fonts in points: the writer works at the
            // same resolution, so text and geometry keep the proportions of the screen (PDF is vector, so
            // nothing is lost).
            auto pdf = std::make_unique<PdfDevice>(q(path), q(docName_), QStringLiteral("Vantorel"), layout);
            pdf_ = pdf.get();
            device_ = std::move(pdf);
        } else {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setPrinterName(q(printer_));
            if (!printer->isValid()) {
                if (error) *error = "no printer '" + printer_ + "'";
                return false;
            }
            printer->setDocName(q(docName_));
            printer->setFullPage(true);
            printer->setCopyCount(1);
            printer->setResolution(96);
            printer->setPageLayout(layout);
            queue_ = printer.get();
            device_ = std::move(printer);
        }
        if (!painter_.begin(device_.get())) {
            if (error) *error = "cannot write '" + path + "'";
            tellFailure(path);
            device_.reset();
            pdf_ = nullptr;
            queue_ = nullptr;
            return false;
        }
        path_ = path;
        if (!path.empty()) lastOutput() = path;
        return true;
    }

    std::string printer_, file_, docName_, path_;
    bool notify_ = false;
    // The PDF writer for a file, else the print queue's printer; `device_` owns the one in use.
    std::unique_ptr<QPaintDevice> device_;
    PdfDevice* pdf_ = nullptr;
    QPrinter* queue_ = nullptr;
    QPainter painter_;
};

// Paints page n of a pagination on the output's current page: margins, then the zoom.
void paintOn(Output& out, const dw::Pagination& pages, const PageSetup& setup, long n) {
    QPainter& p = out.painter();
    p.save();
    const double k = out.scale();
    p.scale(k, k);
    p.translate(setup.marginLeft, setup.marginTop);
    p.scale(setup.zoom / 100.0, setup.zoom / 100.0);
    pages.paintPage(p, n, QPoint(0, 0), setup.bodyWidth());
    p.restore();
}

// The page length that printer control bytes set (ESC "C" n lines at the line spacing of ESC "0", "2",
// "3" n or "A" n; ESC "C" 0 n inches). Kept across the sends of one job.
struct RawState {
    double lineInch = 1.0 / 6.0;
    double pageMm = 0;

    void feed(std::string_view bytes) {
        for (size_t i = 0; i + 1 < bytes.size(); ++i) {
            if (bytes[i] != 27) continue;
            const unsigned char cmd = static_cast<unsigned char>(bytes[i + 1]);
            auto arg = [&](size_t k) -> int {
                return i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : -1;
            };
            switch (cmd) {
                case '0':
                    lineInch = 1.0 / 8.0;
                    break;
                case '2':
                    lineInch = 1.0 / 6.0;
                    break;
                case '3':
                    if (arg(2) > 0) lineInch = arg(2) / 180.0;
                    break;
                case 'A':
                    if (arg(2) > 0) lineInch = arg(2) / 60.0;
                    break;
                case '@':
                    lineInch = 1.0 / 6.0;
                    pageMm = 0;
                    break;
                case 'C':
                    if (arg(2) > 0) {
                        pageMm = arg(2) * lineInch * 25.4;
                    } else if (arg(2) == 0 && arg(3) > 0) {
                        pageMm = arg(3) * 25.4;
                    }
                    break;
                default:
                    break;
            }
        }
    }
};

struct Job {
    std::string name;
    std::string printer;
    RawState raw;
    std::unique_ptr<Output> out;
    double lineY = 0;  // renderer pixels from the top margin
    bool pageHasContent = false;
};

std::map<long, Job>& jobs() {
    static std::map<long, Job> j;
    return j;
}

PageSetup jobSetup(const Job& job) {
    PageSetup s;
    s.paperMm = paperSizeMm(0, job.printer).value_or(QSizeF(210, 297));
    if (job.raw.pageMm > 0) s.paperMm.setHeight(job.raw.pageMm);
    const int m = int(std::lround(10 * kPxPerMm));
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = m;
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Page ranges

std::optional<PageRanges> parsePageRange(std::string_view text, std::string* error) {
    auto fail = [&](size_t pos, const char* why) -> std::optional<PageRanges> {
        if (error) *error = std::string(why) + " at position " + std::to_string(pos + 1);
        return std::nullopt;
    };
    PageRanges out;
    const std::string t = trimmed(text);
    if (t.empty() || t == "0") return out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!(c >= '0' && c <= '9') && c != ' ' && c != '-' && c != ',') return fail(i, "invalid character");
    }
    size_t i = 0;
    while (i <= text.size()) {
        const size_t end = std::min(text.find(',', i), text.size());
        const std::string_view item = text.substr(i, end - i);
        const size_t dash = item.find('-');
        auto number = [](std::string_view s, long& n) -> bool {
            const std::string v = trimmed(s);
            if (v.empty() || v.find(' ') != std::string::npos || v.size() > 9) return false;
            n = std::stol(v);
            return n >= 1;
        };
        long a = 0, b = 0;
        if (dash == std::string_view::npos) {
            if (!number(item, a)) return fail(i, "page number expected");
            b = a;
        } else {
            if (item.find('-', dash + 1) != std::string_view::npos) return fail(i + dash, "second '-'");
            if (!number(item.substr(0, dash), a) || !number(item.substr(dash + 1), b))
                return fail(i, "page number expected");
            if (b < a) return fail(i, "range ends before it starts");
        }
        out.emplace_back(a, b);
        if (end == text.size()) break;
        i = end + 1;
    }
    return out;
}

std::vector<long> selectPages(const PageRanges& ranges, int rangeInclude, long count) {
    std::vector<long> out;
    for (long n = 1; n <= count; ++n) {
        if (rangeInclude == 1 && n % 2 != 0) continue;
        if (rangeInclude == 2 && n % 2 == 0) continue;
        bool in = ranges.empty();
        for (const auto& [a, b] : ranges) in = in || (n >= a && n <= b);
        if (in) out.push_back(n);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Paper

const std::vector<Paper>& standardPapers() {
    static const std::vector<Paper> papers = {
        {1, "Letter", 215.9, 279.4},
        {2, "Letter Small", 215.9, 279.4},
        {3, "Tabloid", 279.4, 431.8},
        {4, "Ledger", 431.8, 279.4},
        {5, "Legal", 215.9, 355.6},
        {6, "Statement", 139.7, 215.9},
        {7, "Executive", 184.15, 266.7},
        {8, "A3", 297, 420},
        {9, "A4", 210, 297},
        {10, "A4 Small", 210, 297},
        {11, "A5", 148, 210},
        {12, "B4", 257, 364},
        {13, "B5", 182, 257},
        {14, "Folio", 215.9, 330.2},
        {15, "Quarto", 215, 275},
        {16, "10x14", 254, 355.6},
        {17, "11x17", 279.4, 431.8},
        {18, "Note", 215.9, 279.4},
        {19, "Envelope #9", 98.4, 225.4},
        {20, "Envelope #10", 104.8, 241.3},
        {21, "Envelope #11", 114.3, 263.5},
        {22, "Envelope #12", 120.7, 279.4},
        {23, "Envelope #14", 127, 292.1},
        {24, "C size sheet", 431.8, 558.8},
        {25, "D size sheet", 558.8, 863.6},
        {26, "E size sheet", 863.6, 1117.6},
        {27, "Envelope DL", 110, 220},
        {28, "Envelope C5", 162, 229},
        {29, "Envelope C3", 324, 458},
        {30, "Envelope C4", 229, 324},
        {31, "Envelope C6", 114, 162},
        {32, "Envelope C65", 114, 229},
        {33, "Envelope B4", 250, 353},
        {34, "Envelope B5", 176, 250},
        {35, "Envelope B6", 176, 125},
        {36, "Envelope Italy", 110, 230},
        {37, "Envelope Monarch", 98.4, 190.5},
        {38, "Envelope 6 3/4", 92.1, 165.1},
        {39, "US Std Fanfold", 377.8, 279.4},
        {40, "German Std Fanfold", 215.9, 304.8},
        {41, "German Legal Fanfold", 215.9, 330.2},
    };
    return papers;
}

std::optional<QSizeF> paperSizeMm(int code, std::string_view printer) {
    if (code == 0) {
        if (printer != kPdfPrinter && !printer.empty()) {
            const QPrinterInfo info = QPrinterInfo::printerInfo(q(printer));
            if (!info.isNull()) {
                const QPageSize ps = info.defaultPageSize();
                if (ps.isValid()) return ps.size(QPageSize::Millimeter);
            }
        }
        return QSizeF(210, 297);
    }
    if (code == 256) {
        const std::string form = storeValue(printerKey(printer), "Form");
        if (!form.empty()) {
            if (auto s = formSizeMm(form)) return s;
        }
        return QSizeF(210, 297);
    }
    for (const Paper& p : standardPapers())
        if (p.code == code) return QSizeF(p.widthMm, p.heightMm);
    return std::nullopt;
}

int PageSetup::bodyWidth() const {
    const double w = paperMm.width() * kPxPerMm - marginLeft - marginRight;
    return std::max(1, int(w * 100.0 / std::max(1, zoom)));
}

int PageSetup::bodyHeight() const {
    const double h = paperMm.height() * kPxPerMm - marginTop - marginBottom;
    return std::max(1, int(h * 100.0 / std::max(1, zoom)));
}

// Reads the print properties. An unknown paper code prints on the printer's paper; margins outside the
// paper are cut back so a page always has room.
PageSetup pageSetup(dw::DataStore& model, std::string_view printer, double pageHeightMm) {
    PageSetup s;
    dw::Renderer r(model);
    r.refresh();
    auto prop = [&](std::string_view name) {
        return model.describe(std::string("DataWindow.Print.") + std::string(name));
    };
    const int code = int(longOf(prop("Paper.Size"), 0));
    QSizeF paper = paperSizeMm(code, printer).value_or(*paperSizeMm(0, printer));
    if (pageHeightMm > 0) paper.setHeight(pageHeightMm);
    const long orientation = longOf(prop("Orientation"), 0);
    s.landscape = orientation == 1;
    s.paperMm = s.landscape
                    ? QSizeF(std::max(paper.width(), paper.height()), std::min(paper.width(), paper.height()))
                    : paper;
    if (orientation == 2 && paper.width() > paper.height()) s.paperMm = QSizeF(paper.height(), paper.width());
    s.marginLeft = std::max(0, r.toPixelsX(int(longOf(prop("Margin.Left"), 0))));
    s.marginRight = std::max(0, r.toPixelsX(int(longOf(prop("Margin.Right"), 0))));
    s.marginTop = std::max(0, r.toPixelsY(int(longOf(prop("Margin.Top"), 0))));
    s.marginBottom = std::max(0, r.toPixelsY(int(longOf(prop("Margin.Bottom"), 0))));
    const int wpx = int(s.paperMm.width() * kPxPerMm), hpx = int(s.paperMm.height() * kPxPerMm);
    if (s.marginLeft + s.marginRight >= wpx) s.marginLeft = s.marginRight = 0;
    if (s.marginTop + s.marginBottom >= hpx) s.marginTop = s.marginBottom = 0;
    // No printer prints to the paper's very edge: every margin is at least what printers can print.
    const int least = int(std::ceil(kLeastMarginMm * kPxPerMm));
    if (wpx > 4 * least && hpx > 4 * least) {
        for (int* m : {&s.marginLeft, &s.marginRight, &s.marginTop, &s.marginBottom})
            *m = std::max(*m, least);
    }
    long zoom = longOf(prop("Scale"), 0);
    if (zoom <= 0) zoom = longOf(model.describe("DataWindow.Zoom"), 100);
    s.zoom = int(std::clamp(zoom, 1L, 10000L));
    // A layout that fits the paper prints whole: where it is wider than the room its margins leave, they
    // give way to it down to the least margin, and where it is wider still, it is drawn smaller to fit.
    const double layout = r.contentWidth() * s.zoom / 100.0;
    const int room = wpx - s.marginLeft - s.marginRight;
    if (layout > room && layout <= wpx) {
        const int lowest = wpx > 4 * least && hpx > 4 * least ? least : 0;
        int wanted = int(std::ceil(layout)) - room;
        for (int* m : {&s.marginRight, &s.marginLeft}) {
            const int give = std::clamp(*m - lowest, 0, wanted);
            *m -= give;
            wanted -= give;
        }
        const int left = wpx - s.marginLeft - s.marginRight;
        if (wanted > 0) s.zoom = std::max(1, int(std::floor(s.zoom * double(left) / layout)));
    }
    VT_ASSERT(s.paperMm.width() > 0 && s.paperMm.height() > 0, "a page set-up on paper of no size");
    return s;
}

// ---------------------------------------------------------------------------------------------------------
// Printing a data window

namespace {

// Prints the chosen pages of a model onto `out`; answers the pages printed (copies counted) or -1.
long printPages(const dw::Pagination& pages, Output& out, const PageSetup& setup,
                const std::vector<long>* chosen, long copies, bool collate, const PrintEvents& events,
                std::string* error) {
    const long count = pages.count();
    std::vector<long> all;
    if (!chosen) {
        for (long n = 1; n <= count; ++n) all.push_back(n);
        chosen = &all;
    }
    if (events.printStart) events.printStart(count);
    std::vector<std::pair<long, long>> order;  // page, copy
    if (collate) {
        for (long c = 1; c <= copies; ++c)
            for (long n : *chosen) order.emplace_back(n, c);
    } else {
        for (long n : *chosen)
            for (long c = 1; c <= copies; ++c) order.emplace_back(n, c);
    }
    long printed = 0;
    for (const auto& [n, c] : order) {
        VT_ASSERT(n >= 1 && n <= count, "a page chosen that the report does not have");
        BusyScope::tick();
        if (events.printPage && events.printPage(n, c) == 1) continue;
        if (!out.newPage(setup, error)) return -1;
        paintOn(out, pages, setup, n);
        ++printed;
    }
    return printed;
}

}  // namespace

int printDataStore(dw::DataStore& model, const PrintEvents& events, std::string* error) {
    auto prop = [&](std::string_view name) {
        return model.describe(std::string("DataWindow.Print.") + std::string(name));
    };
    std::string rangeError;
    const std::optional<PageRanges> ranges = parsePageRange(prop("Page.Range"), &rangeError);
    if (!ranges) {
        if (error) *error = "page range: " + rangeError;
        return -1;
    }
    // A long list takes seconds to lay out and print: the clerk sees the work, the screen stays painted.
    BusyScope busy("正在打印,请稍候...");
    const std::string printer = defaultPrinter();
    std::string file = prop("Filename");
    if (trimmed(file).empty()) file.clear();
    const PageSetup setup = pageSetup(model, printer);
    const long copies = std::max(1L, longOf(prop("Copies"), 1));
    const bool collate = Lower(trimmed(prop("Collate"))) != "no";
    const int include = int(longOf(prop("Page.RangeInclude"), 0));

    // The pages are counted once here so that the range and parity are applied to the whole report.
    dw::Renderer renderer(model);
    renderer.cacheLines(true);
    dw::Pagination pages(renderer);
    pages.setPageHeight(setup.bodyHeight());
    const std::vector<long> chosen = selectPages(*ranges, include, pages.count());

    // A job without a name of its own is named after its data object.
    std::string name = prop("DocumentName");
    if (trimmed(name).empty()) name = model.dataObject();
    Output out(printer, file, name);
    const long printed = printPages(pages, out, setup, &chosen, copies, collate, events, error);
    const bool ok = out.finish();
    if (printed < 0) return -1;
    if (!ok) {
        if (error) *error = "the print job failed";
        return -1;
    }
    if (events.printEnd) events.printEnd(printed);
    return 1;
}

namespace {

// The print set-up dialog starts on the current printer and makes the chosen one current.
const bool kPrinterChoiceInstalled = [] {
    setPrinterChoice({[] { return defaultPrinter(); },
                      [](const std::string& name) { return setDefaultPrinter(name); },
                      [](const std::string& file) { setPrintFile(file); }});
    return true;
}();

// The control's Print() prints here.
const bool kPrinterInstalled = [] {
    dw::setModelPrinter([](dw::DataStore& model, const PrintEvents& events, std::string* error) {
        return printDataStore(model, events, error);
    });
    return true;
}();

// The preview lays pages out exactly as printing does.
const bool kPreviewInstalled = [] {
    dw::setPreviewPageSource([](dw::DataStore& model) {
        const PageSetup s = pageSetup(model, defaultPrinter());
        dw::PreviewPage p;
        p.paperWidth = int(s.paperMm.width() * kPxPerMm);
        p.paperHeight = int(s.paperMm.height() * kPxPerMm);
        p.left = s.marginLeft;
        p.top = s.marginTop;
        p.right = s.marginRight;
        p.bottom = s.marginBottom;
        p.zoom = s.zoom;
        return p;
    });
    return true;
}();

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Print jobs

long PrintOpen(std::string_view jobName) {
    static long next = 0;
    const long id = ++next;
    Job& job = jobs()[id];
    job.name = std::string(jobName);
    job.printer = defaultPrinter();
    return id;
}

int Print(long job, std::string_view line) {
    auto it = jobs().find(job);
    if (it == jobs().end()) return -1;
    Job& j = it->second;
    const PageSetup setup = jobSetup(j);
    if (!j.out) j.out = std::make_unique<Output>(j.printer, std::string(), j.name);
    // Fixed pitch, so lines padded with blanks keep their columns: laid out in cells, a Chinese character
    // (from a CJK face) two of them wide.
    QFont font;
    font.setFamilies({"DejaVu Sans Mono", "Liberation Mono", "Courier New", "WenQuanYi Micro Hei Mono",
                      "Noto Sans Mono CJK SC"});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(10);
    const QFontMetrics fm(font);
    const double lineHeight = fm.height() * 96.0 / std::max(1.0, qreal(fm.fontDpi()));
    const double bottom = setup.paperMm.height() * kPxPerMm - setup.marginTop - setup.marginBottom;
    if (!j.out->started() || j.lineY + lineHeight > bottom) {
        if (!j.out->newPage(setup, nullptr)) return -1;
        j.lineY = 0;
    }
    VT_ASSERT(j.out->started(), "a line printed on an output without a page");
    QPainter& p = j.out->painter();
    p.save();
    const double k = j.out->scale();
    p.scale(k, k);
    p.setFont(font);
    p.setPen(Qt::black);
    QTextLayout layout(q(line), p.font(), p.device());
    dw::layOutLine(layout);
    const double baseline = setup.marginTop + j.lineY + fm.ascent() * 96.0 / fm.fontDpi();
    layout.draw(&p, QPointF(setup.marginLeft, baseline - layout.lineAt(0).ascent()));
    p.restore();
    j.lineY += lineHeight;
    j.pageHasContent = true;
    return 1;
}

int PrintSend(long job, std::string_view bytes) {
    auto it = jobs().find(job);
    if (it == jobs().end()) return -1;
    Job& j = it->second;
    if (printerRaw(j.printer)) return rawSink()(j.printer, std::string(bytes)) == 1 ? 1 : -1;
    j.raw.feed(bytes);
    return 1;
}

int PrintDataWindow(long job, dw::DataStore& model) {
    auto it = jobs().find(job);
    if (it == jobs().end()) return -1;
    Job& j = it->second;
    if (!j.out) j.out = std::make_unique<Output>(j.printer, std::string(), j.name);
    const PageSetup setup = pageSetup(model, j.printer, j.raw.pageMm);
    std::string error;
    dw::Renderer renderer(model);
    dw::Pagination pages(renderer);
    pages.setPageHeight(setup.bodyHeight());
    const long printed = printPages(pages, *j.out, setup, nullptr, 1, true, {}, &error);
    j.lineY = 1e9;  // lines after a data window start on a new page
    return printed < 0 ? -1 : 1;
}

int PrintClose(long job) {
    auto it = jobs().find(job);
    if (it == jobs().end()) return -1;
    const bool ok = !it->second.out || it->second.out->finish();
    jobs().erase(it);
    return ok ? 1 : -1;
}

int PrintCancel(long job) {
    auto it = jobs().find(job);
    if (it == jobs().end()) return -1;
    if (it->second.out && it->second.out->started()) it->second.out->painter().end();
    jobs().erase(it);
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Printer stand-in

std::vector<std::string> printers() {
    std::vector<std::string> out;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(n.toStdString());
    out.emplace_back(kPdfPrinter);
    return out;
}

std::string defaultPrinter() {
    const std::string device = ProfileString("win.ini", "windows", "device", "");
    const std::string name = trimmed(std::string_view(device).substr(0, device.find(',')));
    if (!name.empty()) {
        const std::vector<std::string> list = printers();
        if (std::find(list.begin(), list.end(), name) != list.end()) return name;
    }
    const QString sys = QPrinterInfo::defaultPrinterName();
    if (!sys.isEmpty()) return sys.toStdString();
    return std::string(kPdfPrinter);
}

int setDefaultPrinter(std::string_view name) {
    const std::vector<std::string> list = printers();
    if (std::find(list.begin(), list.end(), name) == list.end()) return -1;
    if (SetProfileString("win.ini", "windows", "device", std::string(name) + "," + printerDevice(name)) != 1)
        return -1;
    return RegistrySet(kStoreKey, "Current", name);
}

std::string printerDevice(std::string_view name) {
    if (name == kPdfPrinter) return "PDF,FILE:";
    const QPrinterInfo info = QPrinterInfo::printerInfo(q(name));
    std::string model = info.isNull() ? std::string() : info.makeAndModel().toStdString();
    for (char& c : model)
        if (c == ',') c = ' ';
    if (model.empty()) model = "lp";
    return model + "," + std::string(name) + ":";
}

int publishPrinters() {
    int rc = 1;
    for (const std::string& name : printers()) {
        const std::string device = printerDevice(name);
        const size_t comma = device.find(',');
        if (SetProfileString("win.ini", "Devices", name, device) != 1) rc = -1;
        if (RegistrySet(printerKey(name), "Printer Driver", device.substr(0, comma)) != 1) rc = -1;
        if (RegistrySet(printerKey(name), "Port", device.substr(comma + 1)) != 1) rc = -1;
    }
    return rc;
}

int setPrinterRaw(std::string_view printer, bool raw) {
    return RegistrySet(printerKey(printer), "Raw", raw ? "1" : "0");
}

bool printerRaw(std::string_view printer) {
    return storeValue(printerKey(printer), "Raw") == "1";
}

void setPrintFile(std::string_view path) {
    chosenFile() = std::string(path);
}

void setPrintedFileNotice(PrintedFileNotice notice) {
    printedFileNotice() = std::move(notice);
}

void setPrintFailedNotice(PrintedFileNotice notice) {
    printFailedNotice() = std::move(notice);
}

int setPdfFolder(std::string_view folder) {
    return RegistrySet(kStoreKey, "PdfFolder", folder);
}

std::string lastOutputFile() {
    return lastOutput();
}

int addForm(std::string_view name, double widthCm, double heightCm, std::string* error) {
    if (trimmed(name).empty()) {
        if (error) *error = "a form needs a name";
        return -1;
    }
    if (!(widthCm >= 1.27 && widthCm <= 41.91)) {
        if (error) *error = "width must lie between 1.27 cm and 41.91 cm";
        return -1;
    }
    if (!(heightCm >= 1.27 && heightCm <= 231.19)) {
        if (error) *error = "height must lie between 1.27 cm and 231.19 cm";
        return -1;
    }
    const std::string key = std::string(kFormsKey) + "\\" + std::string(name);
    // Hundredths of a millimetre, whole numbers, so the size reads back exactly.
    if (RegistrySet(key, "Width", std::to_string(std::lround(widthCm * 1000))) != 1 ||
        RegistrySet(key, "Height", std::to_string(std::lround(heightCm * 1000))) != 1) {
        if (error) *error = "the settings store cannot be written";
        return -1;
    }
    return 1;
}

std::optional<QSizeF> formSizeMm(std::string_view name) {
    const std::string key = std::string(kFormsKey) + "\\" + std::string(name);
    const long w = longOf(storeValue(key, "Width"), 0), h = longOf(storeValue(key, "Height"), 0);
    if (w <= 0 || h <= 0) return std::nullopt;
    return QSizeF(w / 100.0, h / 100.0);
}

int setPrinterForm(std::string_view printer, std::string_view form) {
    if (!formSizeMm(form)) return -1;
    return RegistrySet(printerKey(printer), "Form", form);
}

void setRawSink(RawSink sink) {
    rawSink() = std::move(sink);
}

}  // namespace vt::print
