// w_vazarad_shigu_lipei_list "车辆理赔资料列表": every accident case, void ones included, on the list
// frame: display only, a query that reads the cases again under the filter, print, workbook, and a delete
// that removes exactly the case shown, whatever its stage.
#pragma once

#include "list_frame.h"

const list_frame_settings& w_vazarad_shigu_lipei_list();
