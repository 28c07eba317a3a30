/*
 * Gives the grid services one message-box call that hands its title, text, icon, buttons and
 * default button on unchanged.
 */
#include "wfc_n_base.h"

wfc_n_base::wfc_n_base() {
    setClassName("wfc_n_base");
}

int wfc_n_base::of_messagebox(const std::string& /*as_id*/, const std::string& as_title,
                              const std::string& as_text, vt::MsgIcon ae_icon, vt::MsgButtons ae_button,
                              int ai_default) {
    return vt::MessageBox(as_title, as_text, ae_icon, ae_button, ai_default);
}
