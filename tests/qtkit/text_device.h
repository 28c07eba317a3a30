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
        items.push_back({ti.text().toStdString(), painter()->combinedTransform().map(p)});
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

// Paints with `paint` on a width x height text device and answers the texts drawn, top to bottom then left
// to right, joined by "|".
inline std::string drawnText(int width, int height, const std::function<void(QPainter&)>& paint) {
    TextDevice dev(width, height);
    {
        QPainter p(&dev);
        paint(p);
    }
    std::vector<TextItem> items = dev.engine.items;
    std::stable_sort(items.begin(), items.end(), [](const TextItem& a, const TextItem& b) {
        return std::lround(a.at.y()) != std::lround(b.at.y()) ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    std::string out;
    for (const TextItem& i : items) out += (out.empty() ? "" : "|") + i.text;
    return out;
}

}  // namespace vt::test
