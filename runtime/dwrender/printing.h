// How a data window reaches the printer without knowing it: the print module, when it is linked in,
// installs the printer of models and the page the preview lays out; the on-screen control asks for both
// here. Without a printer, printing answers -1; without a page source, the preview takes A4 portrait with
// the layout's margins and zoom.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "dwmodel/datastore.h"

namespace vt::dw {

// The printed page as the preview lays it out: paper and margins in renderer pixels (96 per inch), the
// print zoom in percent.
struct PreviewPage {
    int paperWidth = 794;  // A4 portrait
    int paperHeight = 1123;
    int left = 0, top = 0, right = 0, bottom = 0;
    int zoom = 100;
    int bodyWidth() const { return std::max(1, (paperWidth - left - right) * 100 / std::max(1, zoom)); }
    int bodyHeight() const { return std::max(1, (paperHeight - top - bottom) * 100 / std::max(1, zoom)); }
};
using PreviewPageSource = std::function<PreviewPage(DataStore&)>;

void setPreviewPageSource(PreviewPageSource source);
const PreviewPageSource& previewPageSource();

// What a print job tells its owner while it runs.
struct PrintEvents {
    std::function<long(long pagesMax)> printStart;
    std::function<long(long page, long copy)> printPage;  // 1 skips the page
    std::function<void(long pagesPrinted)> printEnd;
};

// Prints a model's primary buffer as its print properties say; answers 1, or -1 with `error`.
using ModelPrinter = std::function<int(DataStore&, const PrintEvents&, std::string* error)>;

void setModelPrinter(ModelPrinter printer);
const ModelPrinter& modelPrinter();

}  // namespace vt::dw
