// A data store's pages printed with Qt's own PDF writer, as the print module paints them on its writer
// (paper, orientation, margins and zoom of the print set-up): the reference that the writer's files and
// speed are measured against in the tests and in bench/.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "dwmodel/datastore.h"
#include "dwrender/pagination.h"
#include "dwrender/renderer.h"
#include "print/print.h"

namespace vt::test {

// Answers the pages written.
inline long printWithQt(dw::DataStore& ds, const QString& file) {
    const print::PageSetup setup = print::pageSetup(ds, print::defaultPrinter());
    const QSizeF portrait = setup.landscape ? setup.paperMm.transposed() : setup.paperMm;
    QPdfWriter writer(file);
    writer.setResolution(96);
    writer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                     setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    dw::Renderer renderer(ds);
    renderer.cacheLines(true);
    dw::Pagination pages(renderer);
    pages.setPageHeight(setup.bodyHeight());
    QPainter p(&writer);
    const long count = pages.count();
    for (long n = 1; n <= count; ++n) {
        if (n > 1) writer.newPage();
        p.save();
        p.translate(setup.marginLeft, setup.marginTop);
        p.scale(setup.zoom / 100.0, setup.zoom / 100.0);
        pages.paintPage(p, n, QPoint(0, 0), setup.bodyWidth());
        p.restore();
    }
    p.end();
    return count;
}

}  // namespace vt::test
