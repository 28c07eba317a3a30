// gf_output_word: hands the same columns, headings and cell texts as gf_output_excel to the word processor,
// as the table of a new .docx document opened with the desktop's word processor. 1 when handed over; -1
// after a message when the file cannot be written or opened.
#pragma once

#include "dwcontrol/datawindow_control.h"

int gf_output_word(vt::DataWindow* adw);
