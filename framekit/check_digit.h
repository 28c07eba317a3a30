// check_digit: completes an EAN-13 number with its modulo-10 check digit.
#pragma once

#include "value/value.h"

// The first twelve characters of `barcode` followed by the check digit of their weighted sum (weight 1 at
// places 1, 3, .., 11 and 3 at places 2, 4, .., 12, counted from the first character); anything after
// place 12 is dropped. Shorter arguments are weighted from their first character as well, so odd lengths
// do not get their EAN-8 or UPC-A digit. A character that is not a digit counts as the script's integer
// conversion reads it (0). The empty string gives "0"; a null argument a null result.
vt::Value check_digit(const vt::Value& barcode);
