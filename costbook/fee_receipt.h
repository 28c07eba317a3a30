// fee_receipt: the printed fee bill (收费单据, layout dw_feiyong_dengji_new_print), filled the same way by
// every window that prints a fee bill: the header's fields and the operator's name into the layout's texts,
// the bill's lines copied in (the layout is emptied first, so a reprint never doubles them), and the total
// paid in Chinese capitals, which is the total the layout prints under 本次实收 (an empty amount counts
// as 0 in both).
#pragma once

#include "platform/platform.h"

namespace vt {
class DataWindow;
namespace dw {
class DataStore;
}
}  // namespace vt

// The company name that heads the receipt's title, followed by "收费单据".
inline constexpr vt::Setting kCompanyName{"app.ini", "option", "company_name", ""};

// Fills `print` from row `headRow` of a fee bill header (dw_car_feiyong_dengji_new_total) and the lines
// (dw_car_feiyong_dengji_new_detail).
void fee_receipt_fill(vt::DataWindow& print, const vt::dw::DataStore& head, long headRow,
                      const vt::dw::DataStore& lines);
