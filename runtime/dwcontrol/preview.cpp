// The preview of the data-window control and the print layout it shares with Evaluate: page size, page
// moves, the painted page with its rulers, page() and pagecount().
#include <QPainter>

#include <algorithm>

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

// Shows page `page` (kept within the pages) and makes its first row current. Answers the first row of
// the page in view.
long DataWindow::movePreview(long page) {
    const long count = pages().count();
    page = std::clamp(page, 1L, count);
    if (page != previewPage_) {
        previewPage_ = page;
        const dw::Page* pg = pages().page(page);
        if (pg && pg->firstRow > 0) changeRow(pg->firstRow, false);
        repaint();
        triggerEvent("scrollvertical", {long(renderer_.toUnitsY(int((page - 1) * pageSpec_.bodyHeight())))});
    }
    return firstRowOnPage();
}

// One printed page on a grey ground at the preview zoom, with centimetre rulers along the top and left
// when asked. A page outside the layout (rows were removed) falls back to the last page.
void DataWindow::paintPreview(QPainter& p) {
    const int w = canvas()->width();
    const int h = canvas()->height();
    p.fillRect(QRect(0, 0, w, h), QColor(128, 128, 128));
    const dw::Pagination& pg = pages();
    // Only as many pages are laid out as the page in view needs (a long report shows its first page at
    // once); the page count is asked only when the rows shrank under the page in view.
    if (!pg.page(previewPage_)) previewPage_ = pg.count();
    const double zoom = std::max(1L, describedLong(*model_, "DataWindow.Print.Preview.Zoom", 100)) / 100.0;
    const bool rulers = equalsNoCase(model_->describe("DataWindow.Print.Preview.Rulers"), "yes");
    const int ruler = rulers ? 20 : 0;
    const QPointF corner(ruler + 10, ruler + 10);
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
    const double cm = 96.0 / 2.54 * zoom;
    for (int i = 0; corner.x() + i * cm < w; ++i) {
        const int x = int(corner.x() + i * cm);
        p.drawLine(x, ruler - 6, x, ruler);
        p.drawText(QPoint(x + 2, 10), QString::number(i));
    }
    for (int i = 0; corner.y() + i * cm < h; ++i) {
        const int y = int(corner.y() + i * cm);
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
