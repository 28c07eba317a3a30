// A paint device that records the texts drawn on it with their positions (device pixels, 96 dpi), for
// tests that compare what a report draws as a text dump rather than as pixels.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vt::test {

struct TextItem {
    std::string text;
    QPointF at;
    qreal width = 0;  // of the pen's advance
};

class TextEngine : public QPaintEngine {
  public:
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        const QTransform& t = painter()->combinedTransform();
        items.push_back(
            {ti.text().toStdString(), t.map(p), t.map(QLineF(p, p + QPointF(ti.width(), 0))).dx()});
    }
    Type type() const override { return QPaintEngine::User; }
    std::vector<TextItem> items;
};

class TextDevice : public QPaintDevice {
  public:
    TextDevice(int width, int height) : width_(width), height_(height) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable TextEngine engine;

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return width_;
            case PdmHeight:
                return height_;
            case PdmWidthMM:
                return int(std::lround(width_ * 25.4 / 96));
            case PdmHeightMM:
                return int(std::lround(height_ * 25.4 / 96));
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 1 << 24;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return 0;
        }
    }

  private:
    int width_;
    int height_;
};

// The texts drawn, as lines read top to bottom, each left to right. A text stands on the line of the texts
// whose baselines lie within a few pixels of the line's first: a text placed or drawn smaller to show whole
// in its box moves by a pixel or two in some faces, and stays on its line. A text drawn in several faces
// comes as a run for each: a run that starts where the one before it on its line ends is read with it.
inline std::vector<std::vector<std::string>> readingLines(std::vector<TextItem> items) {
    constexpr double kSameLine = 4;  // pixels; the lines of a page stand a font's height apart
    constexpr double kSameText = 0.5;
    std::stable_sort(items.begin(), items.end(),
                     [](const TextItem& a, const TextItem& b) { return a.at.y() < b.at.y(); });
    std::vector<std::vector<std::string>> lines;
    for (size_t from = 0; from < items.size();) {
        size_t to = from;
        while (to < items.size() && items[to].at.y() - items[from].at.y() <= kSameLine) ++to;
        std::stable_sort(items.begin() + long(from), items.begin() + long(to),
                         [](const TextItem& a, const TextItem& b) { return a.at.x() < b.at.x(); });
        std::vector<std::string>& line = lines.emplace_back();
        for (size_t i = from; i < to; ++i) {
            const bool joined = i > from && std::abs(items[i].at.x() -
                                                     (items[i - 1].at.x() + items[i - 1].width)) <= kSameText;
            if (joined)
                line.back() += items[i].text;
            else
                line.push_back(items[i].text);
        }
        from = to;
    }
    return lines;
}

// Paints with `paint` on a width x height text device and answers the texts drawn, line by line in reading
// order (readingLines), joined by "|".
inline std::string drawnText(int width, int height, const std::function<void(QPainter&)>& paint) {
    TextDevice dev(width, height);
    {
        QPainter p(&dev);
        paint(p);
    }
    std::string out;
    for (const std::vector<std::string>& line : readingLines(dev.engine.items))
        for (const std::string& text : line) out += (out.empty() ? "" : "|") + text;
    return out;
}

}  // namespace vt::test
