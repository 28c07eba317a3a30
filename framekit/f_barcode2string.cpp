/*
 * Maps each digit to one character in a single pass, its place choosing the character set; the
 * first digit also selects the parity pattern used for places 3 to 7.
 */
#include "f_barcode2string.h"

#include <array>
#include <string_view>

namespace {

// The first code of each ten-character set; digit d takes the code plus d.
constexpr char kFirstFlag = '!';
constexpr char kSecongFlag = '`';
constexpr char kLeftHandA = '0';
constexpr char kRightHandB = '@';
constexpr char kRightHand = 'P';
constexpr char kCheckCharacter = 'p';
constexpr char kCenterGuard = '|';

// Parity of places 3 to 7 chosen by the first digit: A from kLeftHandA, B from kRightHandB.
constexpr std::array<std::string_view, 10> kFirstFlags = {"AAAAA", "ABABB", "ABBAB", "ABBBA", "BAABB",
                                                          "BBAAB", "BBBAA", "BABAB", "BABBA", "BBABA"};

}  // namespace

std::string f_barcode2string(const vt::Value& barcode) {
    if (barcode.isNull()) return {};
    const std::string text = barcode.toString();
    const std::size_t places = text.size() < 13 ? text.size() : 13;
    std::string result;
    std::string_view ls_sort;
    for (std::size_t i = 1; i <= places; ++i) {
        const char c = text[i - 1];
        // Returning here discards the characters already built, so a bad digit never leaves a
        // partial bar code.
        if (c < '0' || c > '9') return {};
        const int d = c - '0';
        if (i == 1) {
            ls_sort = kFirstFlags[d];
            result += static_cast<char>(kFirstFlag + d);
        } else if (i == 2) {
            result += static_cast<char>(kSecongFlag + d);
        } else if (i <= 7) {
            // Place 3 reads pattern index 0. For 4006381333931 the first digit 4 selects "BAABB",
            // so places 3 to 7 (0, 6, 3, 8, 1) become "@63HA", and the whole result is
            // "%`@63HA|SSSYSq".
            result += static_cast<char>((ls_sort[i - 3] == 'A' ? kLeftHandA : kRightHandB) + d);
            if (i == 7) result += kCenterGuard;
        } else if (i <= 12) {
            result += static_cast<char>(kRightHand + d);
        } else {
            result += static_cast<char>(kCheckCharacter + d);
        }
    }
    return result;
}
