#include "w_main.h"

#include "host_services.h"
#include "m_main.h"

namespace vt {

w_main::w_main() {
    setClassName("w_main");
    setWindowType(WindowType::MDIHelp);
    setTitle(kFrameTitle);
    resize(4680, 2980);
    setWindowState(WindowState::Maximized);
    setMenu(std::make_unique<m_main>());
}

}  // namespace vt
