/*
 * Reduces the word-processor export's result to 1 or -1.
 */
#include "gf_output_word.h"

#include "dwexport/docexport.h"

int gf_output_word(vt::DataWindow* adw) {
    if (!adw) return -1;
    return vt::dw::outputWord(adw->model()) == 1 ? 1 : -1;
}
