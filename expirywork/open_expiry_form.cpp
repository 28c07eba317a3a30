/*
 * Looks for an open form of the class first and opens a new window only when there is none.
 */
#include "open_expiry_form.h"

#include "expiry_form.h"

void open_expiry_form(std::string_view className, const str_nv_cardaoqi_chuli& parm) {
    if (auto* form = vt::openInstance<expiry_form>(className)) {
        // wf_open would replace what the clerk typed, so in that case parm is dropped.
        if (!form->holdsInput()) form->wf_open(parm);
        form->bringToFront();
        return;
    }
    vt::OpenWithParm(className, parm);
}
