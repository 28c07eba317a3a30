/*
 * Works out the shortfall to a whole page once, then appends that many rows, with a redraw pause
 * only for the control.
 */
#include "gf_insert_blank_row.h"

long blankRowsToFill(const vt::Value& al_pagerow, const vt::Value& al_rowcount) {
    if (al_pagerow.isNull() || al_rowcount.isNull()) return 0;
    const int64_t page = al_pagerow.toInt64(), count = al_rowcount.toInt64();
    if (page <= 0 || count <= 0) return 0;
    // With 10 rows per page, 23 rows give (10 - 3) % 10 = 7; the outer remainder turns the 10 of
    // an exact fit, such as 20 rows, into 0.
    return static_cast<long>((page - count % page) % page);
}

void gf_insert_blank_row(const vt::Value& al_pagerow, const vt::Value& al_rowcount, vt::DataWindow* adw) {
    if (!adw) return;
    adw->setRedraw(false);
    for (long i = blankRowsToFill(al_pagerow, al_rowcount); i > 0; --i) adw->insertRow(0);
    adw->setRedraw(true);
}

void gf_insert_childblank_row(const vt::Value& al_pagerow, const vt::Value& al_rowcount,
                              vt::dw::DataStore* adw) {
    if (!adw) return;
    for (long i = blankRowsToFill(al_pagerow, al_rowcount); i > 0; --i) adw->insertRow(0);
}
