// desk_lookup: the three lookup boxes of the borrowing and owner loan windows over their vehicle panel
// `card`. The plate and owner boxes find the vehicles whose plate or owner equals the trimmed text (several
// open the fee finder), the registration-number box the vehicle of that number; each names what it did
// not find. Every key empties the panel and then calls `emptied`; a vehicle found is loaded into the panel
// and handed to `loaded`.
#pragma once

#include <functional>
#include <memory>

#include "dwcontrol/datawindow_control.h"
#include "vehicle_lookup.h"

std::unique_ptr<vehicle_lookup> desk_lookup(vt::DataWindow* card, vt::SingleLineEdit* plate,
                                            vt::SingleLineEdit* owner, vt::SingleLineEdit* archive,
                                            std::function<void()> emptied, std::function<void(long)> loaded);
