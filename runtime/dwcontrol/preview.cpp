// The preview of the data-window control and the print layout it shares with Evaluate: page size, page
// moves, the painted page with its rulers, page() and pagecount().
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "dwcontrol/control_internal.h"
#include "expression/expression.h"
#include "text/text.h"
#include "window/graphics.h"

namespace vt {

using namespace control_detail;

// ---------------------------------------------------------------------------------------------------------
// Preview and the print layout

namespace {

long describedLong(const dw::DataStore& m, std::string_view path, long fallback) {
    const std::string v = m.describe(path);
    return IsNumber(v) ? long(Double(v)) : fallback;
}

// The preview's magnification (1.0 is 100 per cent) and the width of its rulers (0 without rulers).
double previewZoom(const dw::DataStore& m) {
    return std::max(1L, describedLong(m, "DataWindow.Print.Preview.Zoom", 100)) / 100.0;
}
int rulerWidth(const dw::DataStore& m) {
    return equalsNoCase(m.describe("DataWindow.Print.Preview.Rulers"), "yes") ? 20 : 0;
}

constexpr int kRim = 10;          // grey around the page
constexpr int kPreviewLine = 20;  // one step of an arrow key or a wheel line over the page

}  // namespace

bool DataWindow::previewing() const {
    return equalsNoCase(model_->describe("DataWindow.Print.Preview"), "yes");
}

// The layout follows the print set-up: the set-up is read again whenever the definition changed (the
// print properties live there), and a changed page height lays the pages out again. Reading it on every
// call would rebuild a renderer and ask the print service for the printer several times per paint.
const dw::Pagination& DataWindow::pages() const {
    if (!pages_) {
        printRenderer_ = std::make_unique<dw::Renderer>(*model_);
        pages_ = std::make_unique<dw::Pagination>(*printRenderer_);
    }
    const dw::Definition* def = &model_->definition();
    if (def == specDefinition_ && def->revision() == specRevision_) return *pages_;
    specDefinition_ = def;
    specRevision_ = def->revision();
    if (const dw::PreviewPageSource& source = dw::previewPageSource()) {
        pageSpec_ = source(*model_);
    } else {
        printRenderer_->refresh();
        dw::PreviewPage spec;
        spec.left = printRenderer_->toPixelsX(int(describedLong(*model_, "DataWindow.Print.Margin.Left", 0)));
        spec.right =
            printRenderer_->toPixelsX(int(describedLong(*model_, "DataWindow.Print.Margin.Right", 0)));
        spec.top = printRenderer_->toPixelsY(int(describedLong(*model_, "DataWindow.Print.Margin.Top", 0)));
        spec.bottom =
            printRenderer_->toPixelsY(int(describedLong(*model_, "DataWindow.Print.Margin.Bottom", 0)));
        long zoom = describedLong(*model_, "DataWindow.Print.Scale", 0);
        if (zoom <= 0) zoom = describedLong(*model_, "DataWindow.Zoom", 100);
        spec.zoom = int(std::clamp(zoom, 1L, 10000L));
        if (describedLong(*model_, "DataWindow.Print.Orientation", 0) == 1)
            std::swap(spec.paperWidth, spec.paperHeight);
        pageSpec_ = spec;
    }
    pages_->setPageHeight(pageSpec_.bodyHeight());
    return *pages_;
}

// Shows page `page` (kept within the pages) from its top, or from its bottom with `atEnd` (the view
// scrolled up past the top of the next page), and makes its first row current. Answers the first row of
// the page in view.
long DataWindow::movePreview(long page, bool atEnd) {
    const long count = pages().count();
    page = std::clamp(page, 1L, count);
    if (page != previewPage_) {
        previewPage_ = page;
        const dw::Page* pg = pages().page(page);
        if (pg && pg->firstRow > 0) changeRow(pg->firstRow, false);
        previewOffset_.setY(atEnd ? previewLimit().y() : 0);
        vbar_->blockSignals(true);
        vbar_->setValue(previewOffset_.y());
        vbar_->blockSignals(false);
        repaint();
        triggerEvent("scrollvertical", {previewScrollPosition()});
    }
    return firstRowOnPage();
}

// The painted size of a preview: the rulers, a grey rim and the page at the preview zoom.
QSize DataWindow::previewExtent() const {
    pages();  // reads the page set-up
    const double zoom = previewZoom(*model_);
    const int ruler = rulerWidth(*model_);
    return QSize(ruler + 2 * kRim + int(std::ceil(pageSpec_.paperWidth * zoom)),
                 ruler + 2 * kRim + int(std::ceil(pageSpec_.paperHeight * zoom)));
}

// How far the view can scroll over the page in each direction.
QPoint DataWindow::previewLimit() const {
    const QSize extent = previewExtent();
    return QPoint(std::max(0, extent.width() - canvas()->width()),
                  std::max(0, extent.height() - canvas()->height()));
}

// scrollvertical's position in a preview: the top of the page in view plus the view's offset into it.
long DataWindow::previewScrollPosition() const {
    return long(renderer_.toUnitsY(int((previewPage_ - 1) * pageSpec_.bodyHeight()) + previewOffset_.y()));
}

// The canvas and the scroll bars of a preview: a bar shows, where switched on, when the page at its
// zoom is wider or taller than the view.
void DataWindow::layoutPreview(const QRect& inner, int barW, int barH) {
    const QSize extent = previewExtent();
    bool needV = vScrollBar_ && extent.height() > inner.height();
    const bool needH = hScrollBar_ && extent.width() > inner.width() - (needV ? barW : 0);
    if (vScrollBar_ && needH && !needV) needV = extent.height() > inner.height() - barH;
    const int cw = std::max(0, inner.width() - (needV ? barW : 0));
    const int ch = std::max(0, inner.height() - (needH ? barH : 0));
    canvas()->setGeometry(inner.left(), inner.top(), cw, ch);
    vbar_->setVisible(needV);
    hbar_->setVisible(needH);
    if (needV) vbar_->setGeometry(inner.left() + cw, inner.top(), barW, ch);
    if (needH) hbar_->setGeometry(inner.left(), inner.top() + ch, cw, barH);
    const QPoint limit = previewLimit();
    previewOffset_ =
        QPoint(std::clamp(previewOffset_.x(), 0, limit.x()), std::clamp(previewOffset_.y(), 0, limit.y()));
    for (auto [bar, max, view, at] : {std::tuple{vbar_, limit.y(), ch, previewOffset_.y()},
                                      std::tuple{hbar_, limit.x(), cw, previewOffset_.x()}}) {
        bar->blockSignals(true);
        bar->setRange(0, max);
        bar->setPageStep(std::max(1, view));
        bar->setSingleStep(kPreviewLine);
        bar->setValue(at);
        bar->blockSignals(false);
    }
    placeEditor();
}

// Scrolls the view over the page (kept within it); answers whether it moved. A vertical move raises
// scrollvertical, and a script answering 1 keeps the view where it was.
bool DataWindow::scrollPreviewTo(QPoint offset) {
    const QPoint limit = previewLimit();
    offset = QPoint(std::clamp(offset.x(), 0, limit.x()), std::clamp(offset.y(), 0, limit.y()));
    if (offset == previewOffset_) return false;
    const QPoint before = previewOffset_;
    auto show = [this](QPoint at) {
        previewOffset_ = at;
        for (auto [bar, v] : {std::pair{vbar_, at.y()}, std::pair{hbar_, at.x()}}) {
            bar->blockSignals(true);
            bar->setValue(v);
            bar->blockSignals(false);
        }
        repaint();
    };
    show(offset);
    if (offset.y() != before.y() && triggerEvent("scrollvertical", {previewScrollPosition()}).toInt64() == 1)
        show(QPoint(offset.x(), before.y()));
    return previewOffset_ != before;
}

// `dx` and `dy` steps (an arrow key, a wheel line) over the page; a vertical step at the page's bottom
// (top) goes on to the top of the next page (the bottom of the prior one).
void DataWindow::stepPreview(int dx, int dy) {
    syncRows();
    if (dx) scrollPreviewTo(previewOffset_ + QPoint(dx * kPreviewLine, 0));
    if (!dy) return;
    const bool atEdge = dy > 0 ? previewOffset_.y() >= previewLimit().y() : previewOffset_.y() <= 0;
    if (!atEdge) {
        scrollPreviewTo(previewOffset_ + QPoint(0, dy * kPreviewLine));
    } else if (dy > 0) {
        movePreview(previewPage_ + 1);
    } else if (previewPage_ > 1) {
        movePreview(previewPage_ - 1, true);
    }
}

// One printed page on a grey ground at the preview zoom, scrolled by the view's offset, with centimetre
// rulers along the top and left when asked. A page outside the layout (rows were removed) falls back to
// the last page.
void DataWindow::paintPreview(QPainter& p) {
    const int w = canvas()->width();
    const int h = canvas()->height();
    p.fillRect(QRect(0, 0, w, h), QColor(128, 128, 128));
    const dw::Pagination& pg = pages();
    // Only as many pages are laid out as the page in view needs (a long report shows its first page at
    // once); the page count is asked only when the rows shrank under the page in view.
    if (!pg.page(previewPage_)) previewPage_ = pg.count();
    const double zoom = previewZoom(*model_);
    const int ruler = rulerWidth(*model_);
    const bool rulers = ruler > 0;
    const QPointF corner(ruler + kRim - previewOffset_.x(), ruler + kRim - previewOffset_.y());
    p.save();
    p.translate(corner);
    p.scale(zoom, zoom);
    p.fillRect(QRect(0, 0, pageSpec_.paperWidth, pageSpec_.paperHeight), Qt::white);
    p.translate(pageSpec_.left, pageSpec_.top);
    p.scale(pageSpec_.zoom / 100.0, pageSpec_.zoom / 100.0);
    pg.paintPage(p, previewPage_, QPoint(0, 0), pageSpec_.bodyWidth());
    p.restore();
    if (!rulers) return;
    p.fillRect(QRect(0, 0, w, ruler), QColor(240, 240, 240));
    p.fillRect(QRect(0, 0, ruler, h), QColor(240, 240, 240));
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    // The rulers stay at the edges; their marks follow the page under them.
    const double cm = 96.0 / 2.54 * zoom;
    for (int i = 0; corner.x() + i * cm < w; ++i) {
        const int x = int(corner.x() + i * cm);
        if (x < ruler) continue;
        p.drawLine(x, ruler - 6, x, ruler);
        p.drawText(QPoint(x + 2, 10), QString::number(i));
    }
    for (int i = 0; corner.y() + i * cm < h; ++i) {
        const int y = int(corner.y() + i * cm);
        if (y < ruler) continue;
        p.drawLine(ruler - 6, y, ruler, y);
        p.drawText(QPoint(2, y + 10), QString::number(i));
    }
}

// Evaluate('expression', row) whose expression asks for pages is answered from the print layout; other
// Describe paths answer nullopt and go to the model.
std::optional<std::string> DataWindow::evaluatePaged(std::string_view path) const {
    const std::string key = Lower(path);
    if (!key.starts_with("evaluate(") || key.find("page") == std::string::npos) return std::nullopt;
    size_t i = 9;
    while (i < path.size() && path[i] == ' ') ++i;
    if (i >= path.size() || (path[i] != '\'' && path[i] != '"')) return std::nullopt;
    const char quote = path[i];
    std::string expr;
    size_t j = i + 1;
    for (; j < path.size() && path[j] != quote; ++j) {
        if (path[j] == '~' && j + 1 < path.size()) ++j;
        expr += path[j];
    }
    if (j >= path.size()) return std::nullopt;
    const size_t comma = path.find(',', j);
    const size_t close = path.rfind(')');
    if (comma == std::string_view::npos || close == std::string_view::npos || close < comma)
        return std::nullopt;
    std::string rowText(path.substr(comma + 1, close - comma - 1));
    rowText.erase(0, rowText.find_first_not_of(' '));
    rowText.erase(rowText.find_last_not_of(' ') + 1);
    if (!IsNumber(rowText)) return std::nullopt;
    const dw::Pagination& pg = pages();
    Expression e = Expression::parse(expr, pg);
    if (!e.valid()) return std::string("!");
    std::string error;
    const Value v = e.evaluate(pg, long(Double(rowText)), &error);
    if (!error.empty()) return std::string("!");
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace vt
