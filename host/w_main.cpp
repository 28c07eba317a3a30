#include "w_main.h"

#include "coreframe_users.h"
#include "host_services.h"
#include "m_main.h"

namespace vt {

w_main::w_main() {
    setClassName("w_main");
    setWindowType(WindowType::MDIHelp);
    setTitle(kFrameTitle);
    resize(4680, 2980);
    setWindowState(WindowState::Maximized);
    // The operator's stored menu rights apply before the menu bar and toolbar are built from it.
    auto menu = std::make_unique<m_main>();
    users_apply_login_rights(menu.get());
    setMenu(std::move(menu));
}

}  // namespace vt
