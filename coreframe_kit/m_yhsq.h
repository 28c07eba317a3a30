// m_yhsq: the rights window's toolbar menu: save (the window's ue_save) and close.
#pragma once

#include "window/window.h"

class m_yhsq : public vt::Menu {
  public:
    m_yhsq();
};
