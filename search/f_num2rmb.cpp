#include "f_num2rmb.h"

#include <array>
#include <string_view>

namespace {

// Unit of each integer position counted from the right: position 1 is 元, 13 is 万.
constexpr std::array<std::string_view, 13> kUnits = {"元", "拾", "佰", "仟", "万", "拾", "佰",
                                                     "仟", "亿", "拾", "佰", "仟", "万"};
constexpr std::array<std::string_view, 10> kNumerals = {"零", "壹", "贰", "叁", "肆",
                                                        "伍", "陆", "柒", "捌", "玖"};
constexpr std::string_view kZero = "零";

bool isGroupUnit(std::string_view c) {
    return c == "元" || c == "万" || c == "亿";
}

// The last character of the working text (every numeral and unit is one three-byte character), or a
// blank while the text is still the starting blank.
std::string_view lastChar(const std::string& s) {
    if (s.size() < 3) return " ";
    return std::string_view(s).substr(s.size() - 3);
}

}  // namespace

std::string f_num2rmb(const vt::Value& ad_amout) {
    if (ad_amout.isNull()) return {};
    vt::Decimal amount = ad_amout.toDecimal().round(2);
    if (amount.isZero()) return "零元整";
    const bool negative = amount.sign() < 0;
    if (negative) amount = -amount;
    if (amount >= vt::Decimal(10'000'000'000'000LL)) return {};

    // Integer digits and the two cents digits of the amount at two places ("#0.00").
    const long long totalCents = (amount * vt::Decimal(100)).toLongLong();
    const std::string whole = std::to_string(totalCents / 100);
    const int tenths = static_cast<int>(totalCents / 10 % 10);
    const int cents = static_cast<int>(totalCents % 10);

    std::string text = " ";
    const size_t n = whole.size();
    for (size_t i = 0; i < n; ++i) {
        const int a = whole[i] - '0';
        std::string_view b = kNumerals[a];
        std::string_view c = kUnits[n - i - 1];
        std::string_view d = lastChar(text);
        // A run of zeros writes one 零, and none directly before a group unit.
        if (a == 0 && (d == kZero || isGroupUnit(c))) b = {};
        // A zero digit writes no 拾, 佰 or 仟.
        if (a == 0 && !isGroupUnit(c)) c = {};
        // A zero run that reaches a group unit takes its 零 back; a 万 group of four zeros after 亿 writes
        // no 万. 元 is always written after a non-zero integer part.
        if (isGroupUnit(c) && d == kZero && a == 0) {
            text.resize(text.size() - 3);
            d = lastChar(text);
            if (c == "万" && d == "亿") c = {};
        }
        text += b;
        text += c;
    }

    if (tenths == 0 && cents == 0) {
        text += "整";
    } else {
        text += kNumerals[tenths];  // a zero tenths digit writes 零 alone
        if (tenths != 0) text += "角";
        if (cents != 0) {
            text += kNumerals[cents];
            text += "分";
        }
    }

    if (amount < vt::Decimal(1)) {
        // "零" before the text without its blanks: 零元伍角.
        const size_t a = text.find_first_not_of(' ');
        const size_t e = text.find_last_not_of(' ');
        text = std::string(kZero) + text.substr(a, e - a + 1);
    }
    if (negative) text = "负" + text;
    return text;
}
