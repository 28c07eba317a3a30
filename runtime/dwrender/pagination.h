// Pages of a data window: the bands of the renderer laid out on printed pages, shared by printing and by
// the control's preview.
//
// Each page carries the header at its top and the footer at its bottom; between them the body bands
// (group headers, details, group trailers, the summary after the last row) follow one another, and a band
// that does not fit in the rest of a page starts the next one. A band taller than a whole page stands
// alone on its page and is cut at the page's end. Zero-height bands take no room. A band holding nested
// reports (a composite's block) is cut between the nested report's bands instead, so it runs on over as
// many pages as it needs; each page then carries a piece of it (BandInstance::offset).
//
// Pages are laid out lazily: asking for page n lays out only as far as page n, so the first page of a long
// report is shown without walking every row; page counts, the page of a late row and pagecount() in an
// expression lay out the rest.
//
// The pagination is also an ExpressionContext over the model: it answers every question from the model
// except page(), pagecount() and the rows of "for page" aggregates. While a page is painted, page() is that
// page for every band on it (a summary on the last page says the last page, not the page of the last row);
// otherwise page() of a row is the page its detail band stands on.
#pragma once

#include <QPainter>

#include <cstdint>
#include <vector>

#include "dwrender/renderer.h"

namespace vt::dw {

// A body band placed on a page: y in pixels from the top of the page's body area (below the header).
struct PagedBand {
    BandInstance band;
    int y = 0;
};

struct Page {
    long firstRow = 0;  // the rows whose detail bands stand on the page (0 when it holds none)
    long lastRow = 0;
    std::vector<PagedBand> bands;
};

class Pagination : public ExpressionContext {
  public:
    // `renderer` draws the pages; its context is set to this pagination while it lives.
    explicit Pagination(Renderer& renderer);
    ~Pagination() override;
    Pagination(const Pagination&) = delete;
    Pagination& operator=(const Pagination&) = delete;

    // The height of a page's printable area in renderer pixels (paper less margins, at the print zoom).
    // Changing it drops the layout.
    void setPageHeight(int pixels);
    int pageHeight() const { return pageHeight_; }
    // Drops the layout (rows or definition changed); also done by itself when the model's data version or
    // the definition's revision moved.
    void invalidate();

    // Page n (1-based), laid out as far as needed; null past the last page. An empty report has one page
    // (header and footer only) so that a preview and a print show something.
    const Page* page(long n) const;
    // All pages laid out.
    long count() const;
    // The page that holds the row's detail band (laid out as far as needed); 0 for a row not in the model.
    long pageOfRow(long row) const;
    // Pages laid out so far (for tests of the lazy layout).
    long pagesLaidOut() const;

    int headerHeight() const;
    int footerHeight() const;

    // Paints page n with the top-left corner of its printable area at `origin`; the caller's painter
    // transform carries the zoom. Answers false for a page that does not exist.
    bool paintPage(QPainter& p, long n, QPoint origin, int width) const;

    // ---- ExpressionContext ----
    int columnCount() const override;
    int columnIndex(std::string_view name) const override;
    Type columnType(int column) const override;
    long rowCount() const override;
    const Value& value(long row, int column) const override;
    bool cell(long row, int column, CellView& out) const override;
    uint64_t dataVersion() const override;
    long currentRow() const override;
    bool isRowNew(long row) const override;
    bool isRowModified(long row) const override;
    long pageOf(long row) const override;
    long pageCount() const override;
    bool pageRows(long page, long* first, long* last) const override;
    bool groupRows(int level, long row, long* first, long* last) const override;
    std::string lookupDisplay(int column, long row) const override;
    std::string describe(std::string_view request) const override;

  private:
    void sync() const;
    // Lays out one more page; false when the body is exhausted.
    bool layOutNext() const;
    bool layOutPage() const;
    // The next body band in order, false when none is left.
    bool nextBand(BandInstance& out) const;
    static BandInstance whole(const BandInstance& b);
    // Records that the row's detail band starts on page `number`.
    void noteDetail(Page& page, long row, long number) const;

    Renderer& renderer_;
    DataStore& model_;
    int pageHeight_ = 1000;
    mutable std::vector<Page> pages_;
    mutable bool done_ = false;
    mutable uint64_t version_ = UINT64_MAX;
    mutable uint64_t revision_ = UINT64_MAX;
    mutable uint64_t nestedVersion_ = UINT64_MAX;
    // The band generator: the row, the step inside it (group headers, detail, trailers) and the level.
    mutable long genRow_ = 1;
    mutable int genStep_ = 0;
    mutable int genLevel_ = 0;
    mutable bool summaryDone_ = false;
    mutable bool hasPending_ = false;  // a band that did not fit on the previous page
    mutable BandInstance pending_;
    mutable std::vector<long> detailPage_;  // row - 1 -> page
    mutable long paintingPage_ = 0;
    mutable bool layingOut_ = false;  // page() asked by a band height while a page is being laid out
};

}  // namespace vt::dw
