// m_rybm: insert, modify, delete and close through events of the window that carries the menu.
#pragma once

#include "window/window.h"

class m_rybm : public vt::Menu {
  public:
    m_rybm();
};
