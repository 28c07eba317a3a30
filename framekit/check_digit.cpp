/*
 * Adds up the odd and even places separately in one pass, then appends the digit that brings the
 * weighted sum to a multiple of ten.
 */
#include "check_digit.h"

#include <string>

vt::Value check_digit(const vt::Value& barcode) {
    if (barcode.isNull()) return vt::Value::null(vt::Type::String);
    const std::string text = barcode.toString();
    const std::string ls_barcode = text.substr(0, 12);
    int li_odd = 0;
    int li_even = 0;
    for (std::size_t li_i = 1; li_i <= ls_barcode.size(); ++li_i) {
        const int li_digit = vt::Integer(ls_barcode.substr(li_i - 1, 1));
        (li_i % 2 == 0 ? li_even : li_odd) += li_digit;
    }
    // The outer % 10 turns 10 into 0: a sum of 89 gives 1, 90 gives 0.
    const int li_check = (10 - ((3 * li_even + li_odd) % 10)) % 10;
    return vt::Value(ls_barcode + static_cast<char>('0' + li_check));
}
