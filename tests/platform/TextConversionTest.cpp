/*
 * Tests the number-to-text helpers, the currency formatter and VARIANT type changes. Integer and
 * floating-point text must be plain and must not depend on the locale. Currency text, by contrast,
 * must follow the locale for its symbol, grouping and decimal separator. ScopedLocale switches the
 * process locale for each test and skips the test when a named locale is absent. The VARIANT cases
 * cover currency to double, text to date, and the codes returned when a change fails.
 */
#include "platform/TextConversion.h"

#include "platform/ScopedLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(IntegerText, IsPlainDecimalWithoutGrouping)
{
    EXPECT_EQ(IntToText(0), L"0");
    EXPECT_EQ(IntToText(-7), L"-7");
    EXPECT_EQ(IntToText(1234567), L"1234567");
    EXPECT_EQ(IntToText(INT32_MIN), L"-2147483648");
    EXPECT_EQ(IntToText(INT32_MAX), L"2147483647");
    // The width of long varies by platform, so the expected text comes from std::to_string rather
    // than a literal.
    EXPECT_EQ(LongToText(LONG_MIN), CString::FromUtf8(std::to_string(LONG_MIN)));
    EXPECT_EQ(LongToText(-1), L"-1");
    EXPECT_EQ(ULongToText(ULONG_MAX), CString::FromUtf8(std::to_string(ULONG_MAX)));
    EXPECT_EQ(ULongToText(4294967295UL), L"4294967295");
}

struct DoubleCase {
    double value;
    int digits;
    const wchar_t* expected;
};

class DoubleText : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleText, ShowsTheSignificantDigitsFixedOrExponential)
{
    const DoubleCase& c = GetParam();
    EXPECT_EQ(DoubleToText(c.value, c.digits), c.expected);
}

// The layouts match printf's %g. Trailing zeros drop, and exponential form is used when the
// decimal exponent is below -4 or not below the digit count. So with 20 digits 1e19 stays fixed
// while 1e20 does not, and 0.0001 (exponent -4) stays fixed while 0.00001 does not. 99.99 rounds
// to 100 at 3 digits, 100 at 2 digits becomes 1e+02, and zero or negative counts give one digit.
INSTANTIATE_TEST_SUITE_P(Layouts, DoubleText, ::testing::Values(
    DoubleCase{12.5, 20, L"12.5"},
    DoubleCase{0.0, 20, L"0"},
    DoubleCase{-0.0, 20, L"-0"},
    DoubleCase{-3.0, 20, L"-3"},
    DoubleCase{0.1, 20, L"0.10000000000000000555"},
    DoubleCase{0.1, 17, L"0.10000000000000001"},
    DoubleCase{123456789012.34, 20, L"123456789012.33999634"},
    DoubleCase{1e19, 20, L"10000000000000000000"},
    DoubleCase{1e20, 20, L"1e+20"},
    DoubleCase{0.0001, 20, L"0.00010000000000000000479"},
    DoubleCase{0.00001, 20, L"1.0000000000000000818e-05"},
    DoubleCase{1e-300, 20, L"1.0000000000000000251e-300"},
    DoubleCase{1234.5678, 3, L"1.23e+03"},
    DoubleCase{99.99, 3, L"100"},
    DoubleCase{100.0, 2, L"1e+02"},
    DoubleCase{-2.5e-7, 5, L"-2.5e-07"},
    DoubleCase{7.25, 0, L"7"},
    DoubleCase{7.25, -4, L"7"},
    DoubleCase{std::numeric_limits<double>::infinity(), 20, L"inf"},
    DoubleCase{-std::numeric_limits<double>::infinity(), 20, L"-inf"}));

// A digit count of 1000 still yields at most 50 characters, so the count is bounded; the value,
// about -3.33e-301, keeps its sign and exponent.
TEST(DoubleText, ManyDigitsStayWithinTheBuffer)
{
    const CString text = DoubleToText(-1.0 / 3.0 * 1e-300, 1000);
    EXPECT_EQ(text.Left(3), L"-3.");
    EXPECT_EQ(text.Mid(text.GetLength() - 5), L"e-301");
    EXPECT_LE(text.GetLength(), 50);
}

// The German locale's decimal comma must not appear in either output.
TEST(DoubleText, IgnoresTheLocaleDecimalComma)
{
    ScopedLocale german("de_DE.UTF-8");
    SKIP_UNLESS_LOCALE(german, "de_DE.UTF-8");
    EXPECT_EQ(DoubleToText(12.5, 20), L"12.5");
    EXPECT_EQ(FloatToText(0.5f), L"0.5");
}

struct FloatCase {
    float value;
    const wchar_t* expected;
};

class FloatText : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatText, ShowsTheWidenedValueWithTenDigits)
{
    EXPECT_EQ(FloatToText(GetParam().value), GetParam().expected);
}

// Each float is widened to double and shown with 10 significant digits, so its binary error shows.
// For example, 0.1f prints as 0.1000000015. 16777216 has 8 digits and stays fixed, while 1e10 has
// exponent 10 and turns exponential.
INSTANTIATE_TEST_SUITE_P(Layouts, FloatText, ::testing::Values(
    FloatCase{0.1f, L"0.1000000015"},
    FloatCase{3.5f, L"3.5"},
    FloatCase{-123.456f, L"-123.4560013"},
    FloatCase{16777216.0f, L"16777216"},
    FloatCase{1e10f, L"1e+10"},
    FloatCase{1.0f / 3.0f, L"0.3333333433"},
    FloatCase{std::numeric_limits<float>::max(), L"3.402823466e+38"}));

// The C locales may give no currency symbol, so only the amount and the minus sign are looked for;
// the input is %f text such as "12.500000".
TEST(CurrencyText, HoldsTheAmountUnderTheCLocales)
{
    for (const char* name : {"C", "C.UTF-8"}) {
        ScopedLocale locale(name);
        ASSERT_TRUE(locale.Active()) << name;
        CString text;
        ASSERT_TRUE(FormatCurrencyText(CString::Formatted(L"%f", 12.5), text)) << name;
        EXPECT_NE(text.Str().find(L"12.5"), std::wstring::npos) << name << ": " << text.ToUtf8();
        ASSERT_TRUE(FormatCurrencyText(L"-1234567.250000", text)) << name;
        EXPECT_NE(text.Str().find(L"1234567.25"), std::wstring::npos) << name << ": " << text.ToUtf8();
        EXPECT_NE(text.Str().find(L'-'), std::wstring::npos) << name << ": " << text.ToUtf8();
    }
}

TEST(CurrencyText, UsesTheLocaleSymbolAndGrouping)
{
    ScopedLocale american("en_US.UTF-8");
    SKIP_UNLESS_LOCALE(american, "en_US.UTF-8");
    CString text;
    ASSERT_TRUE(FormatCurrencyText(CString::Formatted(L"%f", 1234567.25), text));
    EXPECT_EQ(text, L"$1,234,567.25");
}

// Under the German locale %f writes a decimal comma, which FormatCurrencyText must read as such;
// the result ends with the euro sign.
TEST(CurrencyText, ReadsTheAmountWithTheLocaleDecimalComma)
{
    ScopedLocale german("de_DE.UTF-8");
    SKIP_UNLESS_LOCALE(german, "de_DE.UTF-8");
    const CString amount = CString::Formatted(L"%f", 12.5);
    ASSERT_EQ(amount, L"12,500000");
    CString text;
    ASSERT_TRUE(FormatCurrencyText(amount, text));
    EXPECT_EQ(text.Left(5), L"12,50") << text.ToUtf8();
    EXPECT_EQ(text[text.GetLength() - 1], L'\u20ac') << text.ToUtf8();
}

// Rejected inputs are empty, non-numeric, with trailing junk, blank, infinite, NaN, beyond double
// range, holding an embedded NUL, or too long (1e61 in %f form). The output string stays untouched
// for each one. 1e60 is still accepted, and its text is 63 characters.
TEST(CurrencyText, FailsForNoNumberOrTooLongATextAndKeepsTheOutput)
{
    ScopedLocale plain("C");
    const CString rejected[] = {L"", L"abc", L"12.5x", L" ", L"inf", L"nan", L"1e400",
                                CString(std::wstring(L"12\0" L"5", 4)),
                                CString::Formatted(L"%f", 1e61)};
    for (const CString& amount : rejected) {
        CString text = L"unchanged";
        EXPECT_FALSE(FormatCurrencyText(amount, text)) << amount.ToUtf8();
        EXPECT_EQ(text, L"unchanged");
    }
    CString longest;
    ASSERT_TRUE(FormatCurrencyText(CString::Formatted(L"%f", 1e60), longest));
    EXPECT_EQ(longest.GetLength(), 63);
}

struct CurrencyCase {
    std::int64_t tenThousandths;
    double expected;
};

class CurrencyToDouble : public ::testing::TestWithParam<CurrencyCase> {};

// A currency value counts ten-thousandths in a 64-bit integer, so VT_R8 is the count divided by
// 10000: 125000 gives 12.5 and -1 gives -0.0001. EXPECT_DOUBLE_EQ allows for the rounding of the
// extreme counts.
TEST_P(CurrencyToDouble, DividesTheTenThousandths)
{
    VARIANT value = VARIANT::FromCurrency(GetParam().tenThousandths);
    ASSERT_EQ(VariantChangeType(value, VT_R8), S_OK);
    EXPECT_EQ(value.vt, VT_R8);
    EXPECT_DOUBLE_EQ(value.dblVal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, CurrencyToDouble, ::testing::Values(
    CurrencyCase{0, 0.0},
    CurrencyCase{125000, 12.5},
    CurrencyCase{-1, -0.0001},
    CurrencyCase{1234567, 123.4567},
    CurrencyCase{INT64_MAX, 922337203685477.5807},
    CurrencyCase{INT64_MIN, -922337203685477.5808}));

// Day 39981 is 2009-06-17 counted from 1899-12-30, and the time adds 50709 of 86400 seconds; the
// text member is emptied once the variant holds a date.
TEST(VariantConversion, TextBecomesADate)
{
    VARIANT value = VARIANT::FromText(L"2009-06-17 14:05:09");
    ASSERT_EQ(VariantChangeType(value, VT_DATE), S_OK);
    EXPECT_EQ(value.vt, VT_DATE);
    EXPECT_NEAR(value.date, 39981.0 + (14 * 3600 + 5 * 60 + 9) / 86400.0, 1e-9);
    EXPECT_TRUE(value.bstrVal.IsEmpty());
}

// A failed change returns its code and leaves the type and value as they were. Unparsable text
// gives a type mismatch, year 99 gives an overflow, and a VT_I4 is not taken as a date.
TEST(VariantConversion, FailureLeavesTheValue)
{
    VARIANT text = VARIANT::FromText(L"no date");
    EXPECT_EQ(VariantChangeType(text, VT_DATE), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(text.bstrVal, L"no date");

    VARIANT early = VARIANT::FromText(L"0099-12-31");
    EXPECT_EQ(VariantChangeType(early, VT_DATE), DISP_E_OVERFLOW);
    EXPECT_EQ(early.vt, VT_BSTR);
    EXPECT_EQ(early.bstrVal, L"0099-12-31");

    VARIANT number = VARIANT::FromI4(5);
    EXPECT_EQ(VariantChangeType(number, VT_DATE), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(number.vt, VT_I4);
    EXPECT_EQ(number.lVal, 5);
}

TEST(VariantConversion, SameTypeIsKept)
{
    VARIANT value = VARIANT::FromR8(2.5);
    EXPECT_EQ(VariantChangeType(value, VT_R8), S_OK);
    EXPECT_EQ(value.vt, VT_R8);
    EXPECT_EQ(value.dblVal, 2.5);
}

}
