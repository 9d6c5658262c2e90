/*
 * Checks CString's conversion between UTF-8 and wide text in both directions. Malformed bytes and
 * wide code units that are not characters become U+FFFD. It also covers the printf-style
 * Formatted/Format, where %s takes wide text and %S, %C and %hs take narrow text. Round-trip cases
 * sit at the edges of each UTF-8 sequence length. Further cases check formatting that is
 * independent of the locale and output far longer than a short buffer.
 */
#include "platform/CString.h"

#include "platform/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    const char* utf8;
    const wchar_t* wide;
};

class Utf8RoundTrip : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8RoundTrip, DecodesAndEncodesBackUnchanged)
{
    const Utf8Case& c = GetParam();
    const CString text = CString::FromUtf8(c.utf8);
    EXPECT_EQ(text, c.wide) << c.utf8;
    EXPECT_EQ(text.ToUtf8(), c.utf8);
}

// U+07FF is the largest two-byte form, U+0800 the smallest three-byte form, and U+10FFFF the
// largest code point.
INSTANTIATE_TEST_SUITE_P(Text, Utf8RoundTrip, ::testing::Values(
    Utf8Case{"", L""},
    Utf8Case{"Smith, Anne", L"Smith, Anne"},
    Utf8Case{"Z\xc3\xbcrich", L"Z\u00fcrich"},
    Utf8Case{"\xdf\xbf", L"\u07ff"},
    Utf8Case{"\xe0\xa0\x80", L"\u0800"},
    Utf8Case{"12 \xe2\x82\xac", L"12 \u20ac"},
    Utf8Case{"\xef\xbf\xbd", L"\ufffd"},
    Utf8Case{"\xf0\x9f\x98\x80!", L"\U0001F600!"},
    Utf8Case{"\xf4\x8f\xbf\xbf", L"\U0010FFFF"}));

struct MalformedCase {
    std::string utf8;
    std::wstring wide;
};

class Utf8Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Utf8Malformed, BecomesReplacementCharacters)
{
    EXPECT_EQ(CString::FromUtf8(GetParam().utf8), GetParam().wide);
}

// Each bad sequence becomes one U+FFFD: truncated "\xe2\x82" before 'A' gives one replacement and
// then A. Overlong forms, an encoded surrogate and a value above U+10FFFF each give one. In
// contrast, \xf8\x88 gives two, one per byte. An embedded zero byte is kept and does not end the
// text.
INSTANTIATE_TEST_SUITE_P(Text, Utf8Malformed, ::testing::Values(
    MalformedCase{"a\x80z", L"a\ufffdz"},
    MalformedCase{"a\xc3", L"a\ufffd"},
    MalformedCase{"\xe2\x82" "A", L"\ufffdA"},
    MalformedCase{"\xc0\xaf", L"\ufffd"},
    MalformedCase{"\xe0\x80\xaf", L"\ufffd"},
    MalformedCase{"\xed\xa0\x80", L"\ufffd"},
    MalformedCase{"\xf4\x90\x80\x80", L"\ufffd"},
    MalformedCase{"\xf8\x88", L"\ufffd\ufffd"},
    MalformedCase{std::string("a\0b", 3), std::wstring(L"a\0b", 3)}));

TEST(Utf8Encoding, CodeUnitsWithoutCharacterBecomeReplacementCharacters)
{
    // A lone high surrogate, a value past U+10FFFF and -1 each encode as EF BF BD, the UTF-8 of
    // U+FFFD.
    const std::wstring wide = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000),
                               static_cast<wchar_t>(-1), L'z'};
    EXPECT_EQ(CString(wide).ToUtf8(), "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz");
}

struct FormatCase {
    CString (*make)();
    const wchar_t* expected;
};

class WideFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WideFormat, FollowsThePrintfRules)
{
    // Both sides are compared as UTF-8 std::string, so the values shown on failure are byte
    // strings.
    EXPECT_EQ(GetParam().make().ToUtf8(), CString(GetParam().expected).ToUtf8());
}

// -2147483647 - 1 is written that way because 2147483648 is not an int literal. The star cases
// take width from the arguments: 4 for 7 and 3 for "a".
INSTANTIATE_TEST_SUITE_P(Text, WideFormat, ::testing::Values(
    FormatCase{[] { return CString::Formatted(L"%d", -2147483647 - 1); }, L"-2147483648"},
    FormatCase{[] { return CString::Formatted(L"ClientID = %d", 42); }, L"ClientID = 42"},
    FormatCase{[] { return CString::Formatted(L"%s", L"Z\u00fcrich"); }, L"Z\u00fcrich"},
    FormatCase{[] { return CString::Formatted(L"[%5s|%-4s]", L"ab", L"c"); }, L"[   ab|c   ]"},
    FormatCase{[] { return CString::Formatted(L"%.2s", L"abc"); }, L"ab"},
    FormatCase{[] { return CString::Formatted(L"%ls and %s", L"one", L"two"); }, L"one and two"},
    FormatCase{[] { return CString::Formatted(L"%c%c", L'\u20ac', L'x'); }, L"\u20acx"},
    FormatCase{[] { return CString::Formatted(L"%S-%C-%hs", "narrow", 'n', "short"); }, L"narrow-n-short"},
    FormatCase{[] { return CString::Formatted(L"100%% %s", L"done"); }, L"100% done"},
    FormatCase{[] { return CString::Formatted(L"%08.3f|%x|%lu", 3.14159, 255u, 7ul); }, L"0003.142|ff|7"},
    FormatCase{[] { return CString::Formatted(L"%*d|%-*s|", 4, 7, 3, L"a"); }, L"   7|a  |"}));

TEST(WideFormat, GrowsBeyondTheFirstBuffer)
{
    // The result has 1003 characters, one bracket, 1000 x's, a bracket and 5, and must come back
    // whole.
    const std::wstring part(1000, L'x');
    CString text;
    text.Format(L"<%s>%d", part.c_str(), 5);
    EXPECT_EQ(text.Str(), L"<" + part + L">5");
}

TEST(WideFormat, WideTextNeedsNoUtf8Locale)
{
    // Under the "C" locale, non-ASCII wide text must still pass through %s unchanged.
    ScopedLocale plain("C");
    EXPECT_EQ(CString::Formatted(L"%s %d", L"\u00e9t\u00e9", 1), L"\u00e9t\u00e9 1");
}

}
