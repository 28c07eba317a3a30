/*
 * Checks for null before converting, then trims and tests for emptiness.
 */
#include "f_str_isnull.h"

#include "text/text.h"

bool f_str_isnull(const vt::Value& str) {
    if (str.isNull()) return true;
    return vt::Trim(str.toString()).empty();
}
