// of_chaxun_vazarad: the receipt reminder text of one insurance policy:
// "保单:<policy>于<expiry>到期,投保险种[<kind>,<kind>,...]". The expiry is the earliest among the policy's
// live rows; the kinds are those of its live rows. A kind whose name cannot be found adds an empty name and
// the listing goes on.
#pragma once

#include <string>

std::string of_chaxun_vazarad(const std::string& ls_baoxiandanhao);
