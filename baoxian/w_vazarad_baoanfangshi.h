// w_vazarad_baoanfangshi "设置保案方式": an empty window with no controls; the ways of reporting an
// accident are kept in the code table's own maintenance window.
#pragma once

#include "window/window.h"

class w_vazarad_baoanfangshi : public vt::Window {
  public:
    w_vazarad_baoanfangshi();
};
