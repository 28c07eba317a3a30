/*
 * Sets the shared claim progress window to match whole search text.
 */
#include "w_vazarad_shigu_baoan_lipeijindu_search.h"

w_vazarad_shigu_baoan_lipeijindu_search::w_vazarad_shigu_baoan_lipeijindu_search()
    : claim_progress_window("w_vazarad_shigu_baoan_lipeijindu_search", Boxes::WholeText) {}
