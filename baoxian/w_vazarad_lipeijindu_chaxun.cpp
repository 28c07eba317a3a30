/*
 * Sets the shared claim progress window to match partial search text.
 */
#include "w_vazarad_lipeijindu_chaxun.h"

w_vazarad_lipeijindu_chaxun::w_vazarad_lipeijindu_chaxun()
    : claim_progress_window("w_vazarad_lipeijindu_chaxun", Boxes::PartOfText) {}
