// report_list: the settings of the fee desk's plain report lists, members of the list frame that read
// every row once at open and offer the query (narrowing the rows read), print and export: a banner and
// the window's title as the print title on the second line, under the report title.
#pragma once

#include "list_frame.h"

list_frame_settings report_list(const char* className, const char* title, const char* dataObject);
