/*
 * Holds two process-wide hooks, which the setters replace and the getters expose by reference.
 */
#include "dwrender/printing.h"

namespace vt::dw {

namespace {
// Built on first call, so even another file's static initializer can install one.
PreviewPageSource& pageSource() {
    static PreviewPageSource source;
    return source;
}
ModelPrinter& printer() {
    static ModelPrinter installed;
    return installed;
}
}  // namespace

void setPreviewPageSource(PreviewPageSource source) {
    pageSource() = std::move(source);
}
const PreviewPageSource& previewPageSource() {
    return pageSource();
}

void setModelPrinter(ModelPrinter installed) {
    printer() = std::move(installed);
}
// Empty until one is installed, and calling an empty std::function throws.
const ModelPrinter& modelPrinter() {
    return printer();
}

}  // namespace vt::dw
