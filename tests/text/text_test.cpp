// The string functions: byte counts and cuts in GBK bytes on Chinese text, searches, pattern matching,
// character codes and the GBK encoding both ways.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include <unistd.h>

#include "text/text.h"

namespace vt {
namespace {

// 车 = B3 B5, 牌 = C5 C6 in GBK.
constexpr const char* kPlate = "车牌AB";

// One row of the cutting table. The call is kept as a function, so it runs inside the test body
// and a failure is reported under that row's own name.
struct TextCase {
    // Becomes the last part of the test's name through the generator at the end of the table, so
    // it must be unique in the table and hold only letters, digits and underscores.
    const char* name;
    // Rows for Fill and Space dereference the optional inside the function, so their counts must
    // stay within what those functions agree to build.
    std::function<std::string()> call;
    std::string want;
};

class TextCut : public testing::TestWithParam<TextCase> {};

TEST_P(TextCut, GivesWholeCharacters) {
    EXPECT_EQ(GetParam().call(), GetParam().want);
}

// Positions count GBK bytes from 1, so kPlate is 车 at 1-2, 牌 at 3-4, A at 5 and B at 6. A
// character survives a cut only when both its bytes are inside: Mid(kPlate, 2, 2) covers bytes
// 2-3, half of each character, and gives nothing. Replace removes every character it touches, so
// the same range leaves "xAB", while an insertion at byte 2 moves in front of 车. Fill stops before
// a character that would not fit: "车" to 5 bytes gives only 4.
INSTANTIATE_TEST_SUITE_P(
    Cuts, TextCut,
    testing::Values(TextCase{"LeftAscii", [] { return Left("abcdef", 3); }, "abc"},
                    TextCase{"LeftWholeChinese", [] { return Left(kPlate, 4); }, "车牌"},
                    TextCase{"LeftDropsSplitChar", [] { return Left(kPlate, 3); }, "车"},
                    TextCase{"LeftOneByteOfChinese", [] { return Left("车A", 1); }, ""},
                    TextCase{"LeftZero", [] { return Left(kPlate, 0); }, ""},
                    TextCase{"LeftNegative", [] { return Left(kPlate, -2); }, ""},
                    TextCase{"LeftBeyondEnd", [] { return Left(kPlate, 100); }, kPlate},
                    TextCase{"RightAscii", [] { return Right("abcdef", 2); }, "ef"},
                    TextCase{"RightWhole", [] { return Right(kPlate, 4); }, "牌AB"},
                    TextCase{"RightDropsSplitChar", [] { return Right(kPlate, 3); }, "AB"},
                    TextCase{"RightBeyondEnd", [] { return Right(kPlate, 9); }, kPlate},
                    TextCase{"RightZero", [] { return Right(kPlate, 0); }, ""},
                    TextCase{"MidAscii", [] { return Mid("abcdef", 2, 3); }, "bcd"},
                    TextCase{"MidChinese", [] { return Mid(kPlate, 3, 2); }, "牌"},
                    TextCase{"MidStartsInsideChar", [] { return Mid(kPlate, 2); }, "牌AB"},
                    TextCase{"MidBothEndsInsideChars", [] { return Mid(kPlate, 2, 2); }, ""},
                    TextCase{"MidEndInsideChar", [] { return Mid(kPlate, 1, 3); }, "车"},
                    TextCase{"MidToEnd", [] { return Mid(kPlate, 5); }, "AB"},
                    TextCase{"MidPastEnd", [] { return Mid(kPlate, 7); }, ""},
                    TextCase{"MidStartZero", [] { return Mid("abc", 0); }, ""},
                    TextCase{"MidLongAsciiThenChinese", [] { return Mid("abcdefghij中文", 10, 3); }, "j中"},
                    TextCase{"FillAscii", [] { return *Fill("ab", 5); }, "ababa"},
                    TextCase{"FillChineseOddCount", [] { return *Fill("车", 5); }, "车车"},
                    TextCase{"FillMixedCut", [] { return *Fill("车A", 5); }, "车A车"},
                    TextCase{"FillZero", [] { return *Fill("x", 0); }, ""},
                    TextCase{"FillEmptyChars", [] { return *Fill("", 3); }, ""},
                    TextCase{"Space", [] { return *Space(3); }, "   "},
                    TextCase{"SpaceNegative", [] { return *Space(-1); }, ""},
                    TextCase{"ReplaceAscii", [] { return Replace("abcdef", 2, 3, "X"); }, "aXef"},
                    TextCase{"ReplaceInsert", [] { return Replace("abc", 2, 0, "X"); }, "aXbc"},
                    TextCase{"ReplaceAtEndAppends", [] { return Replace("abc", 4, 0, "d"); }, "abcd"},
                    TextCase{"ReplacePastEndAppends", [] { return Replace("abc", 10, 1, "d"); }, "abcd"},
                    TextCase{"ReplaceRunsPastEnd", [] { return Replace("abc", 2, 10, "X"); }, "aX"},
                    TextCase{"ReplaceChinese", [] { return Replace(kPlate, 3, 2, "车"); }, "车车AB"},
                    TextCase{"ReplaceCutsIntoTwoChars", [] { return Replace(kPlate, 2, 2, "x"); }, "xAB"},
                    TextCase{"ReplaceInsertInsideChar", [] { return Replace(kPlate, 2, 0, "x"); }, "x车牌AB"},
                    TextCase{"ReplaceBadStart", [] { return Replace("abc", 0, 1, "x"); }, ""},
                    TextCase{"ReplaceNegativeCount", [] { return Replace("abc", 1, -1, "x"); }, ""},
                    TextCase{"TrimBlanksOnly", [] { return Trim("  a b  "); }, "a b"},
                    TextCase{"TrimKeepsTabs", [] { return Trim("\ta \t "); }, "\ta \t"},
                    TextCase{"TrimKeepsIdeographicSpace", [] { return Trim("\u3000车 "); }, "\u3000车"},
                    TextCase{"TrimAllBlank", [] { return Trim("   "); }, ""},
                    TextCase{"LeftTrim", [] { return LeftTrim("  车 "); }, "车 "},
                    TextCase{"RightTrim", [] { return RightTrim("  车 "); }, "  车"},
                    TextCase{"UpperAsciiOnly", [] { return Upper("abc车zä"); }, "ABC车Zä"},
                    TextCase{"LowerAsciiOnly", [] { return Lower("ABC车ZÄ"); }, "abc车zÄ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLen, CountsGbkBytes) {
    struct {
        const char* name;
        std::string text;
        // The size in GBK bytes, not in the UTF-8 bytes that the string holds: 中 is three bytes
        // here and counts two, so sixteen letters and 中 make 18. The emoji counts two although
        // toGbk writes a single "?" for it, so Len equals the encoded size only for text that GBK
        // can hold. Bytes that are not valid UTF-8 count one each.
        int64_t want;
    } cases[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"plate", kPlate, 6},
        {"longAsciiThenChinese", "abcdefghijklmnop中", 18},
        {"euroIsOneGbkByte", "€", 1},
        {"unmappableCountsTwo", "😀", 2},
        {"brokenByteCountsOne", "a\xFF", 2},
        {"truncatedSequence", "a\xE8\xBD", 3},
    };
    // The row's name is added to the message because all rows share one test; EXPECT lets the
    // remaining rows run after a failure.
    for (const auto& c : cases) EXPECT_EQ(Len(c.text), c.want) << c.name;
}

// One row of the search table; the result is a position counted from 1 or a character code, and 0
// stands for not found, an empty target or a start out of range.
struct SearchCase {
    const char* name;
    std::function<int64_t()> call;
    int64_t want;
};

class TextSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(TextSearch, GivesGbkBytePosition) {
    EXPECT_EQ(GetParam().call(), GetParam().want);
}

// A start inside a character behaves differently by direction. Pos moves on to the next character:
// from byte 2 of "车车" it finds the one at 3. LastPos still accepts the character it stands in: in
// "车A车A" the second 车 fills bytes 4-5, and a start of 5 gives 4. The start of LastPos limits where
// a match begins, not where it ends: "bc" at 5 in "abcabc" is found from 5 though it runs to 6,
// and from 4 the answer is 2. Asc reads the first character only and puts the lead byte high,
// 0xB3B5 for 车.
INSTANTIATE_TEST_SUITE_P(
    Searches, TextSearch,
    testing::Values(SearchCase{"PosAfterChinese", [] { return Pos(kPlate, "A"); }, 5},
                    SearchCase{"PosOfChinese", [] { return Pos(kPlate, "牌"); }, 3},
                    SearchCase{"PosFromItsStart", [] { return Pos(kPlate, "牌", 3); }, 3},
                    SearchCase{"PosFromAfter", [] { return Pos(kPlate, "牌", 4); }, 0},
                    SearchCase{"PosStartInsideChar", [] { return Pos("车车", "车", 2); }, 3},
                    SearchCase{"PosAsciiFrom", [] { return Pos("abcabc", "bc", 3); }, 5},
                    SearchCase{"PosCaseMatters", [] { return Pos("abc", "B"); }, 0},
                    SearchCase{"PosEmptyTarget", [] { return Pos("abc", ""); }, 0},
                    SearchCase{"PosStartZero", [] { return Pos("abc", "a", 0); }, 0},
                    SearchCase{"PosStartPastEnd", [] { return Pos("abc", "c", 4); }, 0},
                    SearchCase{"LastPosFromEnd", [] { return LastPos("abcabc", "bc"); }, 5},
                    SearchCase{"LastPosBeforeStart", [] { return LastPos("abcabc", "bc", 4); }, 2},
                    SearchCase{"LastPosRunsPastStart", [] { return LastPos("abcabc", "bc", 5); }, 5},
                    SearchCase{"LastPosStartPastEnd", [] { return LastPos("abcabc", "bc", 100); }, 5},
                    SearchCase{"LastPosCaseMatters", [] { return LastPos("abcabc", "BC"); }, 0},
                    SearchCase{"LastPosEmptySource", [] { return LastPos("", "a"); }, 0},
                    SearchCase{"LastPosNegativeStart", [] { return LastPos("abc", "a", -1); }, 0},
                    SearchCase{"LastPosChinese", [] { return LastPos("车A车A", "车"); }, 4},
                    SearchCase{"LastPosChineseLimited", [] { return LastPos("车A车A", "车", 3); }, 1},
                    SearchCase{"LastPosStartInsideChar", [] { return LastPos("车A车A", "车", 5); }, 4},
                    SearchCase{"AscAscii", [] { return int64_t{Asc("A")}; }, 65},
                    SearchCase{"AscChineseIsGbkCode", [] { return int64_t{Asc("车牌")}; }, 0xB3B5},
                    SearchCase{"AscEuro", [] { return int64_t{Asc("€")}; }, 0x80},
                    SearchCase{"AscEmpty", [] { return int64_t{Asc("")}; }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextChar, InvertsAscForGbkCodes) {
    // Covers the three shapes of code: one ASCII byte, a two-byte pair, and the euro sign, which
    // is the single byte 0x80.
    for (const char* ch : {"A", "~", "车", "牌", "中", "文", "€", "，"}) {
        EXPECT_EQ(Char(Asc(ch)), ch) << ch;
    }
    EXPECT_EQ(Char(33 + 5), "&");
    // Codes without a character give an empty string: zero, a negative, one above two bytes, a
    // pair that is not assigned, and 0xB320, whose second byte 0x20 is below the range of GBK
    // trail bytes.
    for (int bad : {0, -1, 0x10000, 0xFFFF, 0xB320}) EXPECT_EQ(Char(bad), "") << bad;
}

// One row of the pattern table. Plain data is enough here, since every row makes the same call.
struct MatchCase {
    const char* name;
    const char* text;
    const char* pattern;
    bool want;
};

// The parameterised tests run under the prefix Patterns/, which keeps them apart from the plain
// test of the same suite name further down.
class TextMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(TextMatch, FollowsPattern) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(Match(c.text, c.pattern), c.want) << '"' << c.text << "\" ~ \"" << c.pattern << '"';
}

// A pattern matches anywhere in the text unless ^ or $ ties it to an end. The dot and the sets
// work on whole characters: "^..$" fits 车牌, which is six UTF-8 bytes. A "]" placed first in a set
// is a member of it. Empty or malformed patterns answer false; the rows "a[" and "a\" use a text
// equal to the pattern, which shows that such a pattern is not taken literally either.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TextMatch,
    testing::Values(
        MatchCase{"FoundAnywhere", "abc", "b", true}, MatchCase{"AnchoredStart", "abc", "^a", true},
        MatchCase{"AnchoredStartMiss", "abc", "^b", false}, MatchCase{"AnchoredEnd", "abc", "c$", true},
        MatchCase{"AnchoredEndMiss", "abc", "b$", false}, MatchCase{"Whole", "abc", "^abc$", true},
        MatchCase{"CaseMatters", "ABC", "abc", false}, MatchCase{"Range", "a1", "^[a-z][0-9]$", true},
        MatchCase{"RangeMiss", "A1", "^[a-z][0-9]$", false}, MatchCase{"NegatedSet", "ab", "^[^0-9]+$", true},
        MatchCase{"NegatedSetMiss", "a5", "^[^0-9]+$", false}, MatchCase{"StarEmpty", "", "^a*$", true},
        MatchCase{"PlusNeedsOne", "", "^a+$", false}, MatchCase{"Optional", "color", "^colou?r$", true},
        MatchCase{"Backtracks", "aaab", "^a*ab$", true}, MatchCase{"DotAnyChar", "abc", "a.c", true},
        MatchCase{"EscapedDot", "abc", "a\\.c", false}, MatchCase{"EscapedDotMatches", "a.c", "a\\.c", true},
        MatchCase{"EscapedPlus", "1+1", "^1\\+1$", true}, MatchCase{"EscapedDollarAtEnd", "a$", "a\\$", true},
        MatchCase{"EscapedDollarMiss", "ab", "a\\$", false},
        MatchCase{"BracketFirstInSet", "x]y", "[]]", true},
        MatchCase{"DotIsWholeChinese", "车牌", "^..$", true},
        MatchCase{"ChineseSet", "车照", "^车[牌照]$", true},
        MatchCase{"DateShape", "2013-01-05", "^[0-9]+-[0-9]+-[0-9]+$", true},
        MatchCase{"EmptyPattern", "abc", "", false}, MatchCase{"UnclosedSet", "a[", "a[", false},
        MatchCase{"RepeatWithoutAtom", "abc", "*a", false}, MatchCase{"DoubleRepeat", "aaa", "a**", false},
        MatchCase{"TrailingBackslash", "a\\", "a\\", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Patterns that make a backtracking matcher try every split of the text (hours for these) are answered
// at once, with the same result.
TEST(TextMatch, RepeatsDoNotMultiplyTheWork) {
    const std::string as(60, 'a');
    // Neighbouring repeats that all accept the same letter, so the sixty letters can be divided
    // among them in a huge number of ways. Nothing here sets a time limit: a matcher that tries
    // them all shows up as a test that does not finish.
    const std::string stars = "a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*";
    // With no "b" in the text every division fails, which is the costliest case; the missing ^
    // adds every starting point to it.
    EXPECT_FALSE(Match(as, stars + "b"));
    EXPECT_TRUE(Match(as + "b", stars + "b"));
    EXPECT_FALSE(Match(as + "c", "^" + stars + "b$"));
    EXPECT_TRUE(Match(as, "^" + stars + "$"));
    EXPECT_FALSE(Match(as, "^a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?" + as + "b"));
    // Here [a-z]+ must stop at "e" and leave the "s" for the end of the pattern, after the leading
    // repeats have passed 3000 letters.
    EXPECT_TRUE(Match(std::string(3000, 'x') + "yes", ".*.*.*.*.*.*.*.*y[a-z]+s$"));
}

// A count beyond the longest text the runtime builds is refused instead of ending the program.
TEST(TextBuild, RefusesTextsBeyondTheLimit) {
    // The first value is the smallest refused count. The second does not fit in 32 bits: cut down
    // to an int it would turn negative, and a negative count gives an empty string instead of a
    // refusal. The last would overflow any arithmetic that adds to it.
    for (int64_t n : {kMaxBuiltText + 1, int64_t{3000000000}, std::numeric_limits<int64_t>::max()}) {
        EXPECT_EQ(Space(n), std::nullopt) << n;
        EXPECT_EQ(Fill("车A", n), std::nullopt) << n;
    }
    EXPECT_EQ(Space(1)->size(), 1u);
}

TEST(TextEqualsNoCase, FoldsAsciiLettersOnly) {
    EXPECT_TRUE(equalsNoCase("Data Source", "DATA source"));
    EXPECT_TRUE(equalsNoCase("系统设置", "系统设置"));
    EXPECT_FALSE(equalsNoCase("ab", "abc"));
    // These two pairs lie just before and just after the letters in ASCII, so they test both
    // borders of the folded range.
    EXPECT_FALSE(equalsNoCase("@", "`"));  // one apart from a letter pair by 32, not letters
    EXPECT_FALSE(equalsNoCase("[", "{"));
}

TEST(TextGbk, EncodesBothWays) {
    // The literal is split because a hex escape takes every hex digit that follows, and A and B
    // would be read as part of \xC6.
    EXPECT_EQ(toGbk(kPlate),
              "\xB3\xB5\xC5\xC6"
              "AB");
    EXPECT_EQ(fromGbk("\xB3\xB5\xC5\xC6"
                      "AB"),
              std::optional<std::string>(kPlate));
    // A character that GBK lacks becomes one "?", whatever its length in UTF-8, and so does a
    // stray byte.
    EXPECT_EQ(toGbk("a😀b"), "a?b");
    EXPECT_EQ(toGbk("a\xFF"
                    "b"),
              "a?b");
    EXPECT_EQ(fromGbk("a\xB3"), std::nullopt);  // lead byte without its trail
    // The strict conversion refuses the whole text for one bad pair; the lossy one below replaces
    // the bad byte and carries on.
    EXPECT_EQ(fromGbk("\xFF\xFF"), std::nullopt);
    EXPECT_EQ(fromGbkLossy("A\xFF"
                           "B"),
              "A\uFFFD"
              "B");
    // Only \xFF is replaced. If it took the next byte as its trail, \xC5 would be lost and 牌 with
    // it.
    EXPECT_EQ(fromGbkLossy("\xB3\xB5\xFF\xC5\xC6"), "车\uFFFD牌");
}

TEST(TextGbk, RoundTripsAFilesBytes) {
    // Longer than the converter's buffer, so the conversion runs in several steps.
    std::string text;
    // Each line has 22 GBK bytes plus the digits of its number, 17390 in all. The changing digit
    // count shifts the lines, so two-byte characters fall on both odd and even offsets.
    for (int i = 0; i < 700; ++i) text += "第" + std::to_string(i) + "行：车牌号码 AB-12\r\n";
    // The process id keeps test processes that run at the same time from sharing the file.
    auto path =
        std::filesystem::temp_directory_path() / ("vt_text_gbk_" + std::to_string(::getpid()) + ".txt");
    {
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // read back. Binary mode keeps \r\n as written.
        std::ofstream out(path, std::ios::binary);
        out << toGbk(text);
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument make this a variable; without them it would
    // declare a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks, so a failed expectation leaves no file behind.
    std::filesystem::remove(path);

    EXPECT_EQ(static_cast<int64_t>(bytes.size()), Len(text));
    std::optional<std::string> back = fromGbk(bytes);
    // Must stop the test here, since the next lines dereference the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);
    EXPECT_EQ(toGbk(*back), bytes);
}

}  // namespace
}  // namespace vt
