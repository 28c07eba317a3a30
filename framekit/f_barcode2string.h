// f_barcode2string: the text an EAN-13 bar-code font draws for a thirteen-digit number (check digit
// included): one character per digit plus the middle guard "|" after the seventh.
#pragma once

#include <string>

#include "value/value.h"

// Place 1 comes from "!".."*", place 2 from "`".."i", places 3 to 7 from "0".."9" or "@".."I" as the
// first digit's parity pattern says, places 8 to 12 from "P".."Y" and place 13 from "p".."y"; places after
// 13 are ignored. Shorter input gives the characters of the places it has. The check digit is encoded as
// given, never computed. A null or empty argument, and one with anything but a digit in its first
// thirteen places, give the empty string.
std::string f_barcode2string(const vt::Value& barcode);
