// The string service: tokens, arrays, replacing, key-value lists, character tests, trimming, layout.
#include <gtest/gtest.h>

#include "text/text.h"
#include "u_ncs_string.h"

namespace {

// One const object serves all the tests, so a test sees results only through return values and the
// strings or vectors it passes by reference. Calls on it inside the TextCase table run while the
// cases are being built, not in a test body.
const u_ncs_string str;

TEST(StringService, TokensWalkEveryFieldAndEmptyTheSource) {
    std::string s = "a,b,,c";
    std::vector<std::string> got;
    // Four fields, five calls: "a" leaves "b,,c", "b" leaves ",c", the empty field leaves "c", and
    // "c" leaves nothing. The fifth call answers "" from an empty source, just as the third did
    // for an empty field, so a loop must test the source and not the token.
    for (int i = 0; i < 5; ++i) got.push_back(str.uf_gettoken(s, ","));
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "c", ""}));
    EXPECT_EQ(s, "");
    // The separator is removed whole, both of its characters: "y" is left, not ":y".
    std::string multi = "x::y";
    EXPECT_EQ(str.uf_gettoken(multi, "::"), "x");
    EXPECT_EQ(multi, "y");
    // Without a match the whole source is the token and the source is emptied, as for a last
    // field.
    std::string cased = "aXb";
    EXPECT_EQ(str.uf_gettoken(cased, "x"), "aXb") << "the separator is matched with case";
    EXPECT_EQ(cased, "");
}

struct SplitCase {
    // Becomes the last part of the test's name: within one table it must be unique and hold only
    // letters, digits and underscores, or googletest refuses it.
    const char* name;
    std::string source, delimiter;
    long count;
    std::vector<std::string> elements;
};
class ParseToArray : public testing::TestWithParam<SplitCase> {};
// The array goes in with five old entries and the call writes over only as many as it found: "a,"
// gives "a", "", "old3", "old4", "old5". A caller must therefore go by the returned count and not
// by the size of the array.
TEST_P(ParseToArray, SplitsAndKeepsTheRestOfTheArray) {
    const SplitCase& c = GetParam();
    std::vector<std::string> out = {"old1", "old2", "old3", "old4", "old5"};
    EXPECT_EQ(str.uf_parsetoarray(c.source, c.delimiter, out), c.count);
    std::vector<std::string> expected = c.elements;
    // Fills up from the first place not written: with two elements i starts at 2 and adds "old3".
    // The 5 must agree with the number of entries set up in out.
    for (size_t i = expected.size(); i < 5; ++i) expected.push_back("old" + std::to_string(i + 1));
    EXPECT_EQ(out, expected);
}
// An empty field counts at either end or in the middle, but a source that is empty or all blanks
// has no fields at all and answers 0. The delimiter is matched without case here, unlike the
// separator of uf_gettoken.
INSTANTIATE_TEST_SUITE_P(
    StringService, ParseToArray,
    testing::Values(SplitCase{"EmptyField", "a,b,,c", ",", 4, {"a", "b", "", "c"}},
                    SplitCase{"TrailingDelimiter", "a,", ",", 2, {"a", ""}},
                    SplitCase{"LeadingDelimiter", ",a", ",", 2, {"", "a"}},
                    SplitCase{"NoDelimiter", "abc", ",", 1, {"abc"}},
                    SplitCase{"BlanksOnly", "   ", ",", 0, {}}, SplitCase{"Empty", "", ",", 0, {}},
                    SplitCase{"DelimiterIgnoresCase", "1x2X3", "x", 3, {"1", "2", "3"}},
                    SplitCase{"TabsOfChineseText", "车牌\t金额", "\t", 2, {"车牌", "金额"}}),
    [](const auto& i) { return std::string(i.param.name); });

// The result tells whether the array had elements, not whether text came out. Two empty elements
// answer 1, write no separator and clear what out held; an array without elements answers -1 and
// leaves out alone.
TEST(StringService, ArrayToStringSkipsEmptyElements) {
    std::string out = "keep";
    EXPECT_EQ(str.uf_arraytostring({"a", "", "b"}, ",", out), 1);
    EXPECT_EQ(out, "a,b");
    EXPECT_EQ(str.uf_arraytostring({"", ""}, ",", out), 1);
    EXPECT_EQ(out, "");
    out = "keep";
    EXPECT_EQ(str.uf_arraytostring({}, ",", out), -1);
    EXPECT_EQ(out, "keep");
}

struct ReplaceCase {
    const char* name;
    std::string source, from, to;
    bool ignoreCase;
    std::string expected;
};
class GlobalReplace : public testing::TestWithParam<ReplaceCase> {};
// The search goes on behind the text just put in, never inside it: "aaa" with "a" to "aa" gives
// six letters and ends, where searching the new text again would find a target for ever.
TEST_P(GlobalReplace, ReplacesEveryOccurrenceOnce) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(str.uf_globalreplace(c.source, c.from, c.to, c.ignoreCase), c.expected);
}
// Ignoring case affects only the search; the rest of the source keeps its case. An empty target
// matches nothing, so the source comes back as it was, while an empty replacement deletes the
// target.
INSTANTIATE_TEST_SUITE_P(
    StringService, GlobalReplace,
    testing::Values(ReplaceCase{"IgnoringCase", "aXbxc", "x", "-", true, "a-b-c"},
                    ReplaceCase{"WithCase", "aXbxc", "x", "-", false, "aXb-c"},
                    ReplaceCase{"ReplacementHoldsTheTarget", "aaa", "a", "aa", true, "aaaaaa"},
                    ReplaceCase{"UpperTargetMatchesLower", "Hello", "L", "_", true, "He__o"},
                    ReplaceCase{"EmptyTarget", "abc", "", "-", true, "abc"},
                    ReplaceCase{"EmptyReplacement", "a,b,c", ",", "", true, "abc"},
                    ReplaceCase{"ChineseAroundTheMatch", "车A牌a", "a", "号", true, "车号牌号"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StringService, CountAndLastPosition) {
    EXPECT_EQ(str.uf_countoccurrences("Abcabc", "ABC"), 2);
    EXPECT_EQ(str.uf_countoccurrences("Abcabc", "ABC", false), 0);
    // Matches do not overlap: "aaaa" holds "aa" at 1 and 3, and the one at 2 is not counted.
    EXPECT_EQ(str.uf_countoccurrences("aaaa", "aa"), 2);
    EXPECT_EQ(str.uf_countoccurrences("abc", ""), 0);
    // Positions start at 1, which leaves 0 free to mean not found. "bc" stands at 2 and 5 in
    // "abcabc".
    EXPECT_EQ(str.uf_lastpos("abcabc", "bc"), 5);
    // The third argument is the last position at which a match may start: 4 rules out the match at
    // 5 and leaves the one at 2, while 5 still allows it.
    EXPECT_EQ(str.uf_lastpos("abcabc", "bc", 4), 2);
    EXPECT_EQ(str.uf_lastpos("abcabc", "bc", 5), 5);
    EXPECT_EQ(str.uf_lastpos("abcabc", "BC"), 0);
    EXPECT_EQ(str.uf_lastpos("", "a"), 0);
    // Each of the two Chinese characters takes two bytes, so "a" is byte 5; counted in characters
    // it would be 3.
    EXPECT_EQ(str.uf_lastpos("车牌a", "a"), 5) << "positions count GBK bytes";
}

struct KeyCase {
    const char* name;
    std::string source, keyword, separator, expected;
};
class GetKeyValue : public testing::TestWithParam<KeyCase> {};
// The keyword is looked for as plain text without case, so "lor" finds the end of "color". What
// follows it must be "=": after "col" comes "o", and the answer is empty. An empty value and a
// missing keyword both give "", so a caller that must tell them apart needs uf_getstringkey.
TEST_P(GetKeyValue, ReadsTheValueAfterTheKeyword) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(str.uf_getkeyvalue(c.source, c.keyword, c.separator), c.expected);
}
// With "=" as separator too, the value runs from the first "=" to the next: " x type " is cut out
// and trimmed to "x type".
INSTANTIATE_TEST_SUITE_P(
    StringService, GetKeyValue,
    testing::Values(KeyCase{"KeywordWithoutCaseBlanksTrimmed", "color=red;size = 10 ;", "SIZE", ";", "10"},
                    KeyCase{"InsideAWord", "color=red", "lor", ";", "red"},
                    KeyCase{"NotFollowedByEquals", "color=red", "col", ";", ""},
                    KeyCase{"EmptyValue", "a=;b=1", "a", ";", ""},
                    KeyCase{"EqualsAsSeparator", "name = x type = y", "name", "=", "x type"},
                    KeyCase{"Missing", "a=1", "zz", ";", ""}),
    [](const auto& i) { return std::string(i.param.name); });

struct SetKeyCase {
    const char* name;
    std::string source, keyword, value;
    int result;
    std::string expected;
};
class SetKeyValue : public testing::TestWithParam<SetKeyCase> {};
// The call edits its argument in place, hence the copy of the constant parameter. Only the value
// up to the separator or the end is exchanged, including a blank before it: "a= 1" becomes "a=2".
// Keywords inside longer words change as well, so "a" also sets "xa". A missing keyword answers -1
// and nothing is appended.
TEST_P(SetKeyValue, ReplacesEveryOccurrence) {
    const SetKeyCase& c = GetParam();
    std::string s = c.source;
    EXPECT_EQ(str.uf_setkeyvalue(s, c.keyword, c.value, ";"), c.result);
    EXPECT_EQ(s, c.expected);
}
INSTANTIATE_TEST_SUITE_P(StringService, SetKeyValue,
                         testing::Values(SetKeyCase{"Second", "a=1;b=2", "B", "7", 1, "a=1;b=7"},
                                         SetKeyCase{"First", "a=1;b=2", "a", "9", 1, "a=9;b=2"},
                                         SetKeyCase{"Missing", "a=1;b=2", "c", "3", -1, "a=1;b=2"},
                                         SetKeyCase{"InsideAWord", "a=1;xa=2", "a", "9", 1, "a=9;xa=9"},
                                         SetKeyCase{"ValueRunsToTheEnd", "a= 1", "a", "2", 1, "a=2"},
                                         // The new value holds the keyword and "=": the call still ends.
                                         SetKeyCase{"ValueHoldsTheKeyword", "a=1;b=2", "a", "a=a=", 1,
                                                    "a=a=a=;b=2"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(StringService, StringKeyTellsAbsentFromEmpty) {
    const std::string parm = "[dataobject=d_list][valuecolumn=code][value=]";
    EXPECT_EQ(str.uf_getstringkey(parm, "valuecolumn"), "code");
    EXPECT_EQ(str.uf_getstringkey(parm, "value"), "") << "\"[value=\" must not match [valuecolumn=";
    // Case counts for this function, unlike uf_getkeyvalue, and an absent key is nullopt where an
    // empty value is "".
    EXPECT_EQ(str.uf_getstringkey(parm, "VALUE"), std::nullopt);
    // The key is there but its closing bracket is not: the answer is the empty text, neither "abc"
    // nor nullopt.
    EXPECT_EQ(str.uf_getstringkey("[value=abc", "value"), "");
}

TEST(StringService, BooleanText) {
    EXPECT_EQ(str.uf_boolean_to_string(true), "True");
    EXPECT_EQ(str.uf_boolean_to_string(false), "False");
    // A null boolean reads as false, so the text cannot show that the value was null.
    EXPECT_EQ(str.uf_boolean_to_string(std::nullopt), "False");
}

// ---- character tests ----

struct SetTestCase {
    const char* name;
    // A pointer to a const member: any test function of this signature can join the table, and the
    // body calls it through str.
    bool (u_ncs_string::*fn)(std::string_view) const;
    std::string text;
    bool expected;
};
class CharacterSets : public testing::TestWithParam<SetTestCase> {};
TEST_P(CharacterSets, LookAtEveryByte) {
    const SetTestCase& c = GetParam();
    EXPECT_EQ((str.*c.fn)(c.text), c.expected);
}
// The empty text is where these functions differ: uf_isalpha and uf_isspace answer false,
// uf_islower true. Case tests object only to letters of the other case, so the digit in "abc1"
// does not matter. A Chinese character fails the letter and printable tests because its bytes lie
// outside both sets.
INSTANTIATE_TEST_SUITE_P(
    StringService, CharacterSets,
    testing::Values(SetTestCase{"AlphaEmpty", &u_ncs_string::uf_isalpha, "", false},
                    SetTestCase{"Alpha", &u_ncs_string::uf_isalpha, "abcXYZ", true},
                    SetTestCase{"AlphaDigit", &u_ncs_string::uf_isalpha, "abc1", false},
                    SetTestCase{"AlphaChinese", &u_ncs_string::uf_isalpha, "车", false},
                    SetTestCase{"AlphaNum", &u_ncs_string::uf_isalphanum, "a1B2", true},
                    SetTestCase{"Arithmetic", &u_ncs_string::uf_isarithmeticoperator, "(+)", true},
                    SetTestCase{"ArithmeticPercent", &u_ncs_string::uf_isarithmeticoperator, "%", false},
                    SetTestCase{"Comparison", &u_ncs_string::uf_iscomparisonoperator, "<=", true},
                    SetTestCase{"Format", &u_ncs_string::uf_isformat, "@#_", true},
                    SetTestCase{"FormatLetter", &u_ncs_string::uf_isformat, "a!", false},
                    SetTestCase{"PrintableTab", &u_ncs_string::uf_isprintable, "a\tb", false},
                    SetTestCase{"PrintableChinese", &u_ncs_string::uf_isprintable, "车A", false},
                    SetTestCase{"Punctuation", &u_ncs_string::uf_ispunctuation, "?!", true},
                    SetTestCase{"PunctuationDash", &u_ncs_string::uf_ispunctuation, "-", false},
                    SetTestCase{"WhiteSpace", &u_ncs_string::uf_iswhitespace, "\t\n ", true},
                    SetTestCase{"WhiteSpaceBackspace", &u_ncs_string::uf_iswhitespace, "\b", true},
                    SetTestCase{"SpaceBlank", &u_ncs_string::uf_isspace, " ", true},
                    SetTestCase{"SpaceTab", &u_ncs_string::uf_isspace, "\t", false},
                    SetTestCase{"SpaceEmpty", &u_ncs_string::uf_isspace, "", false},
                    SetTestCase{"LowerDigits", &u_ncs_string::uf_islower, "abc1", true},
                    SetTestCase{"LowerEmpty", &u_ncs_string::uf_islower, "", true},
                    SetTestCase{"LowerMixed", &u_ncs_string::uf_islower, "aBc", false},
                    SetTestCase{"UpperMixed", &u_ncs_string::uf_isupper, "ABc", false},
                    SetTestCase{"EmptyBlank", &u_ncs_string::uf_isempty, " ", false}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- trimming, removing, padding, layout ----

struct TextCase {
    const char* name;
    // The answer is already computed when the case is built; the test body only compares it.
    std::string got, expected;
};
class TextFunctions : public testing::TestWithParam<TextCase> {};
TEST_P(TextFunctions, Answer) {
    EXPECT_EQ(GetParam().got, GetParam().expected);
}
// The first trim flag takes blanks, the second nonprinting characters: from "\t ab \r" the second
// alone removes tab and return and keeps both blanks. In uf_blocktext a break replaces just one
// blank, so "ab  cd" at width 3 keeps the other at the line's end, and a word longer than the
// width stays whole. Width counts GBK bytes: "车牌 号码" needs 4 + 1 + 4 = 9 and wraps at 5, though it
// is only five characters long.
INSTANTIATE_TEST_SUITE_P(
    StringService, TextFunctions,
    testing::Values(TextCase{"LeftTrim", str.uf_lefttrim("  ab "), "ab "},
                    TextCase{"RightTrim", str.uf_righttrim("  ab "), "  ab"},
                    TextCase{"Trim", str.uf_trim("  ab "), "ab"},
                    TextCase{"TrimKeepsTab", str.uf_trim("\t ab"), "\t ab"},
                    TextCase{"TrimBothFlags", str.uf_trim("\t ab \r", true, true), "ab"},
                    TextCase{"TrimNonprintOnly", str.uf_trim("\t ab \r", false, true), " ab "},
                    TextCase{"TrimNoFlags", str.uf_trim("\t ab \r", false, false), "\t ab \r"},
                    // 车 is B3 B5 in GBK: both bytes lie outside 32..126, so the whole character goes.
                    TextCase{"TrimNonprintChinese", str.uf_lefttrim("车ab", true, true), "ab"},
                    TextCase{"RemoveNonprint", str.uf_removenonprint("a\tb\r\n"), "ab"},
                    TextCase{"RemoveNonprintChinese", str.uf_removenonprint("a车b"), "ab"},
                    TextCase{"RemoveWhitespace", str.uf_removewhitespace(" a b "), "ab"},
                    TextCase{"PadLeft", str.uf_padleft("ab", 5), "   ab"},
                    TextCase{"PadRight", str.uf_padright("ab", 5), "ab   "},
                    TextCase{"PadNeverCuts", str.uf_padleft("abcdef", 5), "abcdef"},
                    TextCase{"PadCountsGbkBytes", str.uf_padleft("车", 4), "  车"},
                    TextCase{"Quote", str.uf_quote("ab"), "\"ab\""},
                    TextCase{"QuoteEmpty", str.uf_quote(""), "\"\""},
                    TextCase{"QuoteEscapesQuotesAndTildes", str.uf_quote("a\"b~c"), "\"a~\"b~~c\""},
                    TextCase{"WordCap", str.uf_wordcap("hello WORLD"), "Hello World"},
                    TextCase{"WordCapHyphen", str.uf_wordcap("jean-luc"), "Jean-Luc"},
                    TextCase{"WordCapDigits", str.uf_wordcap("abc123def"), "Abc123Def"},
                    TextCase{"WordCapAfterChinese", str.uf_wordcap("车abc"), "车Abc"},
                    TextCase{"BlockText", str.uf_blocktext("hello world", 7), "hello\r\nworld"},
                    TextCase{"BlockTextLongWord", str.uf_blocktext("abcdefghij", 4), "abcdefghij"},
                    TextCase{"BlockTextShortThenLong", str.uf_blocktext("ab cdefghij", 4), "ab\r\ncdefghij"},
                    TextCase{"BlockTextKeepsSecondBlank", str.uf_blocktext("ab  cd", 3), "ab \r\ncd"},
                    TextCase{"BlockTextLeadingBreakDropped", str.uf_blocktext("\r\nabc", 10), "abc"},
                    TextCase{"BlockTextInnerEmptyLineKept", str.uf_blocktext("a\r\n\r\nb", 10), "a\r\n\r\nb"},
                    TextCase{"BlockTextWidthInGbkBytes", str.uf_blocktext("车牌 号码", 5), "车牌\r\n号码"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
