// The repayment slips' first title line: the operating company's name (gs_公司名称), in the text t_2 of
// a slip layout, or of the slip layout nested in the composite that prints every repayment.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"

// The company name the slips print: the setting the fee bills print too.
std::string gs_公司名称();

// Puts the company name into the slip `slip` holds (after its retrieve: a composite's nested slips are
// made by the retrieve).
void mortgage_slip_company(vt::DataWindow& slip);
