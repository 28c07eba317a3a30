#include "f_failure_box.h"

void f_failure_box(const std::string& title, const std::string& text, const std::string& reason,
                   vt::MsgIcon icon) {
    vt::MessageBox(title, reason.empty() ? text : text + "\n" + vt::maskPasswords(reason), icon);
}
