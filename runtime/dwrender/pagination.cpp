// Lazy page layout of a data window's bands and the paged expression context (see pagination.h).
#include "dwrender/pagination.h"

#include <algorithm>
#include <optional>

#include "text/invariant.h"
#include "textfit/text_fit.h"

namespace vt::dw {

Pagination::Pagination(Renderer& renderer) : renderer_(renderer), model_(renderer.model()) {
    renderer_.setContext(this);
}

Pagination::~Pagination() {
    if (&renderer_.context() == this) renderer_.setContext(nullptr);
}

void Pagination::setPageHeight(int pixels) {
    pixels = std::max(1, pixels);
    if (pixels == pageHeight_) return;
    pageHeight_ = pixels;
    invalidate();
}

void Pagination::invalidate() {
    pages_.clear();
    done_ = false;
    genRow_ = 1;
    genStep_ = 0;
    genLevel_ = 0;
    summaryDone_ = false;
    hasPending_ = false;
    detailPage_.clear();
    version_ = model_.dataVersion();
    revision_ = model_.definition().revision();
    nestedVersion_ = model_.nestedVersion();
}

// Drops a layout made for other rows or another definition; a stale layout would print rows on the
// pages they had before a sort or filter.
void Pagination::sync() const {
    renderer_.refresh();
    if (version_ != model_.dataVersion() || revision_ != model_.definition().revision() ||
        nestedVersion_ != model_.nestedVersion())
        const_cast<Pagination*>(this)->invalidate();
}

int Pagination::headerHeight() const {
    return renderer_.bandHeight(BandKind::Header, 0, 1);
}

int Pagination::footerHeight() const {
    return renderer_.bandHeight(BandKind::Footer, 0, 1);
}

// Walks the body in the renderer's order: for each row the group headers that start there (outer level
// first), the detail, the trailers that end there (inner level first); then the summary.
bool Pagination::nextBand(BandInstance& out) const {
    const long rows = renderer_.bodyRows();
    const int levels = renderer_.groupLevels();
    while (genRow_ <= rows) {
        const long r = genRow_;
        if (genStep_ == 0) {
            while (genLevel_ < levels) {
                const int level = ++genLevel_;
                long first = 0, last = 0;
                if (model_.groupRows(level, r, &first, &last) && first == r) {
                    out = {BandKind::GroupHeader, level, r,
                           renderer_.bandHeight(BandKind::GroupHeader, level, r)};
                    return true;
                }
            }
            genStep_ = 1;
        }
        if (genStep_ == 1) {
            genStep_ = 2;
            genLevel_ = levels + 1;
            out = {BandKind::Detail, 0, r, renderer_.bandHeight(BandKind::Detail, 0, r)};
            return true;
        }
        while (genLevel_ > 1) {
            const int level = --genLevel_;
            long first = 0, last = 0;
            if (model_.groupRows(level, r, &first, &last) && last == r) {
                out = {BandKind::GroupTrailer, level, r,
                       renderer_.bandHeight(BandKind::GroupTrailer, level, r)};
                return true;
            }
        }
        ++genRow_;
        genStep_ = 0;
        genLevel_ = 0;
    }
    if (!summaryDone_) {
        summaryDone_ = true;
        const int h = renderer_.bandHeight(BandKind::Summary, 0, rows);
        if (h > 0) {
            out = {BandKind::Summary, 0, rows, h};
            return true;
        }
    }
    return false;
}

// Fills one page. A band that does not fit waits for the next page unless the page is still empty (then
// it stands there alone, cut at the bottom), so the layout always moves on.
bool Pagination::layOutNext() const {
    if (done_ || layingOut_) return false;
    layingOut_ = true;
    const bool more = layOutPage();
    layingOut_ = false;
    return more;
}

// The whole band a piece belongs to, as breakPoints() measures it.
BandInstance Pagination::whole(const BandInstance& b) {
    BandInstance w = b;
    w.height = std::max(b.fullHeight, b.offset + b.height);
    w.offset = 0;
    w.fullHeight = 0;
    return w;
}

void Pagination::noteDetail(Page& page, long row, long number) const {
    // The body is walked row after row, and a detail band cut by a page end is noted at its top only.
    VT_ASSERT(row >= 1 && size_t(row) > detailPage_.size(), "a row's detail band laid out twice");
    VT_ASSERT(model_.isComposite() || row <= model_.heldRowCount(), "a detail band of a row the model lacks");
    if (page.firstRow == 0) page.firstRow = row;
    page.lastRow = row;
    if (detailPage_.size() < size_t(row)) detailPage_.resize(size_t(row), 0);
    detailPage_[size_t(row - 1)] = number;
}

bool Pagination::layOutPage() const {
    const int body = std::max(1, pageHeight_ - headerHeight() - footerHeight());
    Page page;
    int y = 0;
    const long number = long(pages_.size()) + 1;
    for (;;) {
        BandInstance b;
        if (hasPending_) {
            b = pending_;
            hasPending_ = false;
        } else if (!nextBand(b)) {
            done_ = true;
            break;
        }
        if (y + b.height > body) {
            // A band holding nested reports is cut between nested bands, at the last place that fits; on
            // an empty page with no such place it is cut at the page end. Other bands wait for the next
            // page, or stand alone (cut) on an empty one.
            std::optional<BandInstance> rest;
            if (std::vector<int> cuts = renderer_.breakPoints(whole(b)); !cuts.empty()) {
                int cut = 0;
                for (int c : cuts) {
                    if (c > b.offset && c - b.offset <= body - y) cut = c;
                }
                if (cut == 0 && page.bands.empty()) cut = b.offset + body;
                if (cut > 0) {
                    rest = b;
                    rest->fullHeight = std::max(b.fullHeight, b.offset + b.height);
                    rest->offset = cut;
                    rest->height = b.offset + b.height - cut;
                    b.fullHeight = rest->fullHeight;
                    b.height = cut - b.offset;
                    // Both pieces take room, so the layout moves on and the band ends on a later page.
                    VT_ASSERT(b.height > 0 && rest->height > 0, "a band cut where nothing of it stands");
                }
            }
            if (!rest && !page.bands.empty()) {
                pending_ = b;
                hasPending_ = true;
                break;
            }
            if (rest) {
                page.bands.push_back({b, y});
                y += b.height;
                if (b.kind == BandKind::Detail && b.offset == 0) noteDetail(page, b.row, number);
                pending_ = *rest;
                hasPending_ = true;
                break;
            }
        }
        page.bands.push_back({b, y});
        y += b.height;
        VT_ASSERT(b.height >= 0 && (y <= body || page.bands.size() == 1),
                  "a band runs past the page's body without standing alone on the page");
        if (b.kind == BandKind::Detail && b.offset == 0) noteDetail(page, b.row, number);
    }
    if (page.bands.empty() && !pages_.empty()) return false;  // nothing left for another page
    pages_.push_back(std::move(page));
    return true;
}

const Page* Pagination::page(long n) const {
    sync();
    if (n < 1) return nullptr;
    while (long(pages_.size()) < n && layOutNext()) {
    }
    if (long(pages_.size()) < n) return nullptr;
    return &pages_[size_t(n - 1)];
}

long Pagination::count() const {
    sync();
    while (layOutNext()) {
    }
    return std::max(1L, long(pages_.size()));
}

long Pagination::pagesLaidOut() const {
    return long(pages_.size());
}

long Pagination::pageOfRow(long row) const {
    sync();
    if (row < 1 || row > renderer_.bodyRows()) return 0;
    while (detailPage_.size() < size_t(row) && layOutNext()) {
    }
    return detailPage_.size() >= size_t(row) ? detailPage_[size_t(row - 1)] : 0;
}

bool Pagination::paintPage(QPainter& p, long n, QPoint origin, int width) const {
    const Page* pg = page(n);
    if (!pg) return false;
    // A page is paper, printed or previewed: its texts are fitted as paper keeps them, whole.
    const textfit::PaperScope paper;
    const long saved = paintingPage_;
    paintingPage_ = n;
    const int header = headerHeight();
    const int footer = footerHeight();
    const long rows = renderer_.bodyRows();
    const long first =
        pg->firstRow ? pg->firstRow : std::min(rows, pg->bands.empty() ? 0L : pg->bands.front().band.row);
    const long last = pg->lastRow ? pg->lastRow : first;
    PaintOptions o;
    o.firstRowOnPage = first;
    o.gridLines = renderer_.processing() == 1;
    p.save();
    p.setClipRect(QRect(origin, QSize(width, pageHeight_)), Qt::IntersectClip);
    renderer_.paintBand(p, {BandKind::Header, 0, first, header}, origin, o);
    p.save();
    p.setClipRect(QRect(origin + QPoint(0, header), QSize(width, std::max(0, pageHeight_ - header - footer))),
                  Qt::IntersectClip);
    // The body's grid lines are stroked once for the page, after its bands.
    std::vector<QLine> grid;
    PaintOptions body = o;
    if (o.gridLines) body.gridSink = &grid;
    for (const PagedBand& b : pg->bands)
        renderer_.paintBand(p, b.band, origin + QPoint(0, header + b.y), body);
    Renderer::strokeGridLines(p, grid);
    p.restore();
    if (footer > 0)
        renderer_.paintBand(p, {BandKind::Footer, 0, last, footer}, origin + QPoint(0, pageHeight_ - footer),
                            o);
    p.restore();
    paintingPage_ = saved;
    return true;
}

// ---- ExpressionContext: the model's answers, the pages' own ----

int Pagination::columnCount() const {
    return model_.columnCount();
}
int Pagination::columnIndex(std::string_view name) const {
    return model_.columnIndex(name);
}
Type Pagination::columnType(int column) const {
    return model_.columnType(column);
}
long Pagination::rowCount() const {
    return model_.rowCount();
}
const Value& Pagination::value(long row, int column) const {
    return model_.value(row, column);
}
bool Pagination::cell(long row, int column, CellView& out) const {
    return model_.cell(row, column, out);
}
uint64_t Pagination::dataVersion() const {
    return model_.dataVersion();
}
long Pagination::currentRow() const {
    return model_.currentRow();
}
bool Pagination::isRowNew(long row) const {
    return model_.isRowNew(row);
}
bool Pagination::isRowModified(long row) const {
    return model_.isRowModified(row);
}
bool Pagination::groupRows(int level, long row, long* first, long* last) const {
    return model_.groupRows(level, row, first, last);
}
std::string Pagination::lookupDisplay(int column, long row) const {
    return model_.lookupDisplay(column, row);
}
std::string Pagination::describe(std::string_view request) const {
    return model_.describe(request);
}

long Pagination::pageOf(long row) const {
    if (paintingPage_ > 0) return paintingPage_;
    if (layingOut_) return long(pages_.size()) + 1;  // the page being filled
    const long p = pageOfRow(row);
    return p > 0 ? p : 1;
}

long Pagination::pageCount() const {
    return count();
}

bool Pagination::pageRows(long n, long* first, long* last) const {
    const Page* pg = page(n);
    if (!pg) return false;
    if (pg->firstRow == 0) {
        // A page of trailers or the summary only: its rows are those of its bands.
        if (pg->bands.empty()) return false;
        *first = pg->bands.front().band.row;
        *last = pg->bands.back().band.row;
        return true;
    }
    VT_ASSERT(pg->firstRow <= pg->lastRow, "a page's rows run backwards");
    *first = pg->firstRow;
    *last = pg->lastRow;
    return true;
}

}  // namespace vt::dw
