// The bar-code text and the check digit over the sample numbers, short and long input, and input that
// cannot be encoded.
#include <gtest/gtest.h>

#include <string>

#include "check_digit.h"
#include "f_barcode2string.h"

namespace {

// Both tests share this row type. Because expected is a std::string, EXPECT_EQ compares text and
// not pointers; name is streamed so that a mismatch tells which row failed.
struct Case {
    const char* name;
    const char* input;
    std::string expected;
};

// Digits map by offset: the first counts from '!', the second from '`', those after the guard from
// 'P' and the thirteenth from 'p'. Places three to seven stay plain in set A or count from '@' in
// set B, in a pattern the first digit picks. For 4512345678906, 4 gives '%', 5 gives 'e', and
// 12345 under BAABB gives A23DE.
TEST(BarcodeString, EncodesEachPlaceInItsSet) {
    const Case cases[] = {
        {"first digit 0 keeps set A", "0123456789012", "!a23456|WXYPQr"},
        {"pattern BAABB", "4512345678906", "%eA23DE|VWXYPv"},
        {"pattern BBABA", "9123456789013", "*aBC4E6|WXYPQs"},
        {"all zeros", "0000000000000", std::string("!`00000|PPPPPp")},
        {"a wrong check digit is encoded as given", "4512345678900", "%eA23DE|VWXYPp"},
        {"twelve digits: no check character", "123456789012", "\"b3D5FG|XYPQR"},
        {"seven digits end with the guard", "2123456", "#a2CD5F|"},
        {"six digits: no guard", "212345", "#a2CD5"},
        {"places after 13 are ignored", "21234567890123456", "#a2CD5F|WXYPQr"},
        {"characters after 13 are never read", "2123456789012x", "#a2CD5F|WXYPQr"},
        {"empty", "", ""},
        {"a letter first cannot be encoded", "A123456789012", ""},
        {"a letter inside cannot be encoded", "01234X6789012", ""},
        {"a letter at the check place cannot be encoded", "012345678901z", ""},
        {"a double-byte character cannot be encoded", "01二3456789012", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(f_barcode2string(vt::Value(c.input)), c.expected) << c.name;
    // A null value yields empty text here, whereas check_digit hands a null back as null.
    EXPECT_EQ(f_barcode2string(vt::Value::null(vt::Type::String)), "");
}

// Weights run 1, 3, 1, 3 from the left, and the digit fills the sum up to the next ten: "123"
// gives 1 + 6 + 3 = 10, so 0 is appended.
TEST(CheckDigit, AppendsTheWeightedCheckDigit) {
    const Case cases[] = {
        {"standard sample", "400638133393", "4006381333931"},
        {"weighted sum 92", "123456789012", "1234567890128"},
        {"a multiple of ten gives 0", "978316148410", "9783161484100"},
        {"all zeros", "000000000000", "0000000000000"},
        {"a correct number comes back unchanged", "4006381333931", "4006381333931"},
        {"a wrong thirteenth digit is replaced", "4006381333935", "4006381333931"},
        {"fourteen digits are cut to twelve", "40063813339319", "4006381333931"},
        {"short input weighted from the first digit", "123", "1230"},
        {"seven digits", "1234567", "12345678"},
        {"eleven digits", "12345678901", "123456789014"},
        {"empty", "", "0"},
        {"a letter counts as 0", "a23", "a231"},
    };
    for (const Case& c : cases) EXPECT_EQ(check_digit(vt::Value(c.input)).toString(), c.expected) << c.name;
    EXPECT_TRUE(check_digit(vt::Value::null(vt::Type::String)).isNull());
}

}  // namespace
