// w_shoukuan_mingxi_list: "收款明细报表", the list of the collection lines in force (void lines are never
// read), with the total of their amounts. A member of the list frame: the query narrows the lines read at
// open through the custom filter dialog; print ("收款明细报表" on the second title line) and export are
// the frame's. Values typed into the list stay on the screen.
#pragma once

#include "list_frame.h"

const list_frame_settings& w_shoukuan_mingxi_list();
