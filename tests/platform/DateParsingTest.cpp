/*
 * Checks DateFromText, which reads free text into an OLE DATE counting days from 1899-12-30, with
 * the time of day as the fraction. In the C locale it reads ISO, long month name, US slash,
 * time-only and ctime-like forms. Malformed text gives DISP_E_TYPEMISMATCH and years outside
 * 100–9999 give DISP_E_OVERFLOW, both leaving the output untouched. Further tests cover locale day
 * and month order, German names and dotted dates, and a seeded run over damaged texts.
 */
#include "platform/DateParsing.h"

#include "platform/ScopedLocale.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// 25 January 1996 is day 35089 and 17 June 2009 is day 39981 after 1899-12-30.
constexpr DATE k25January1996 = 35089.0;
constexpr DATE k17June2009 = 39981.0;

// Seconds into the day as a fraction of 86400. For example, Time(14, 5, 9) = 50709 / 86400 ≈
// 0.58691.
constexpr DATE Time(int hour, int minute, int second)
{
    return ((hour * 60 + minute) * 60 + second) / 86400.0;
}

struct TextCase {
    const wchar_t* text;
    DATE expected;
};

void ExpectDate(const TextCase& c)
{
    // Starts at -99, a value no case expects, so a parse that never writes cannot pass.
    DATE value = -99.0;
    ASSERT_EQ(DateFromText(c.text, value), S_OK) << CString(c.text).ToUtf8();
    EXPECT_NEAR(value, c.expected, 1e-9) << CString(c.text).ToUtf8();
}

class TextToDateInCLocale : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToDateInCLocale, ReadsTheDate)
{
    ScopedLocale plain("C");
    ExpectDate(GetParam());
}

// "1899-12-29 06:00" is -1.25 because before day 0 the time is added away from zero. Year 100
// (-657434) and 9999-12-31 (2958465) are the ends of the range. A time alone lands on day 0, and
// "12:00 AM" is midnight, 0.
INSTANTIATE_TEST_SUITE_P(Forms, TextToDateInCLocale, ::testing::Values(
    TextCase{L"2009-06-17", k17June2009},
    TextCase{L"2009-06-17 14:05:09", k17June2009 + Time(14, 5, 9)},
    TextCase{L"2009-06-17T14:05", k17June2009 + Time(14, 5, 0)},
    TextCase{L"2009-06-17T14:05:09.250", k17June2009 + Time(14, 5, 9) + 0.25 / 86400},
    TextCase{L" \t2009-06-17 \n", k17June2009},
    TextCase{L"1899-12-29 06:00", -1.25},
    TextCase{L"0100-01-01", -657434.0},
    TextCase{L"25 January 1996", k25January1996},
    TextCase{L"25 Jan 1996", k25January1996},
    TextCase{L"25 january 1996", k25January1996},
    TextCase{L"1/25/1996 8:30:00", k25January1996 + Time(8, 30, 0)},
    TextCase{L"1/25/1996 8:30", k25January1996 + Time(8, 30, 0)},
    TextCase{L"1/25/1996 8:30 PM", k25January1996 + Time(20, 30, 0)},
    TextCase{L"1/25/1996", k25January1996},
    TextCase{L"01/25/96", k25January1996},
    TextCase{L"12/31/9999 23:59:59", 2958465.0 + Time(23, 59, 59)},
    TextCase{L"20:30:00", Time(20, 30, 0)},
    TextCase{L"20:30", Time(20, 30, 0)},
    TextCase{L"8:30:00 PM", Time(20, 30, 0)},
    TextCase{L"12:00 AM", 0.0},
    TextCase{L"Wed Jun 17 14:05:09 2009", k17June2009 + Time(14, 5, 9)}));

struct FailureCase {
    std::wstring text;
    HRESULT expected;
};

class TextToDateFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TextToDateFailure, ReportsWhyAndLeavesTheValue)
{
    // Runs under C.UTF-8 and stops if that locale cannot be set.
    ScopedLocale plain("C.UTF-8");
    ASSERT_TRUE(plain.Active());
    DATE value = 42.0;
    EXPECT_EQ(DateFromText(GetParam().text, value), GetParam().expected) << CString(GetParam().text).ToUtf8();
    EXPECT_EQ(value, 42.0);
}

// Syntax errors, impossible calendar values, trailing text, an embedded zero, code units that are
// not characters and a 300-digit run all give a type mismatch. A readable year outside 100–9999
// gives overflow. That includes "0099" and "31 December 99", although "01/25/96" earlier reads as
// 1996.
INSTANTIATE_TEST_SUITE_P(Rejected, TextToDateFailure, ::testing::Values(
    FailureCase{L"", DISP_E_TYPEMISMATCH},
    FailureCase{L"   ", DISP_E_TYPEMISMATCH},
    FailureCase{L"no date", DISP_E_TYPEMISMATCH},
    FailureCase{L"12.5", DISP_E_TYPEMISMATCH},
    FailureCase{L"2009-02-30", DISP_E_TYPEMISMATCH},
    FailureCase{L"2/30/2009", DISP_E_TYPEMISMATCH},
    FailureCase{L"13/25/2009", DISP_E_TYPEMISMATCH},
    FailureCase{L"25:00:00", DISP_E_TYPEMISMATCH},
    FailureCase{L"23:59:60", DISP_E_TYPEMISMATCH},
    FailureCase{L"2009-06-17 x", DISP_E_TYPEMISMATCH},
    FailureCase{L"1/25/1996 8:30:00 later", DISP_E_TYPEMISMATCH},
    FailureCase{L"2009-06-17\u00e9", DISP_E_TYPEMISMATCH},
    FailureCase{std::wstring(L"20:30:00\0 1", 11), DISP_E_TYPEMISMATCH},
    FailureCase{std::wstring(1, static_cast<wchar_t>(0x7FFFFFFF)), DISP_E_TYPEMISMATCH},
    FailureCase{std::wstring(1, static_cast<wchar_t>(-5)) + L"2009-06-17", DISP_E_TYPEMISMATCH},
    FailureCase{L"2009-06-17 " + std::wstring(300, L'0'), DISP_E_TYPEMISMATCH},
    FailureCase{L"0099-12-31", DISP_E_OVERFLOW},
    FailureCase{L"10000-01-01 00:00:00", DISP_E_OVERFLOW},
    FailureCase{L"1/1/0099", DISP_E_OVERFLOW},
    FailureCase{L"31 December 99", DISP_E_OVERFLOW}));

TEST(TextToDate, ReadsLongBlankPaddingAroundADate)
{
    DATE value = 0.0;
    // 1000 blanks on each side show that the amount of padding does not matter.
    const std::wstring padded = std::wstring(1000, L' ') + L"2009-06-17" + std::wstring(1000, L' ');
    ASSERT_EQ(DateFromText(padded, value), S_OK);
    EXPECT_EQ(value, k17June2009);
}

TEST(TextToDate, UsesTheDayAndMonthOrderOfTheUsersLocale)
{
    {
        ScopedLocale american("en_US.UTF-8");
        SKIP_UNLESS_LOCALE(american, "en_US.UTF-8");
        // 36526 is 1 January 2000, so "01/02/2000" reads as 2 January (36527) under en_US and as 1
        // February (36557) under en_GB.
        ExpectDate({L"01/02/2000", 36527.0});
        ExpectDate({L"20:30:00", Time(20, 30, 0)});
        ExpectDate({L"08:30:00 PM", Time(20, 30, 0)});
    }
    {
        ScopedLocale british("en_GB.UTF-8");
        SKIP_UNLESS_LOCALE(british, "en_GB.UTF-8");
        ExpectDate({L"01/02/2000", 36557.0});
        ExpectDate({L"25/01/1996", k25January1996});
        ExpectDate({L"25/01/96 20:30:00", k25January1996 + Time(20, 30, 0)});
        // en_GB still reads the month-first 1/25/1996, since 25 cannot be a month.
        ExpectDate({L"1/25/1996", k25January1996});
    }
}

TEST(TextToDate, ReadsTheLocaleMonthNamesAndDottedDates)
{
    ScopedLocale german("de_DE.UTF-8");
    SKIP_UNLESS_LOCALE(german, "de_DE.UTF-8");
    ExpectDate({L"25.01.1996", k25January1996});
    ExpectDate({L"25.01.96", k25January1996});
    ExpectDate({L"17.06.2009 14:05:09", k17June2009 + Time(14, 5, 9)});
    ExpectDate({L"17 Juni 2009", k17June2009});
    // 36586 = 36526 + 31 + 29, as 2000 is a leap year; English month names are still accepted
    // after it.
    ExpectDate({L"1 M\u00e4rz 2000", 36586.0});
    ExpectDate({L"25 January 1996", k25January1996});
    DATE value = 1.0;
    // Four digits "0096" are taken as year 96, below 100, hence overflow.
    EXPECT_EQ(DateFromText(L"25.01.0096", value), DISP_E_OVERFLOW);
}

// Damaged variants of real date texts must give one of the three answers and
// touch the value only on success.
TEST(TextToDate, AnyDamagedTextGivesAnAnswer)
{
    ScopedLocale plain("C.UTF-8");
    const std::wstring seeds[] = {L"2009-06-17 14:05:09.123", L"1/25/1996 8:30:00 PM", L"25 January 1996",
                                  L"Wed Jun 17 14:05:09 2009"};
    const wchar_t alphabet[] = L"0123456789-/:. TtAPMZ%\u00e9\u20ac";
    // The fixed seed 12345 makes all 3000 rounds the same on every run, so a failure repeats.
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::wstring text = seeds[round % 4];
        // round % 4 picks the seed text and gives 1 to 4 edits per round.
        for (int edit = 0; edit < 1 + round % 4; ++edit) {
            // A position equal to the size allows insertion at the end; erase and replace skip
            // that position.
            const size_t at = random() % (text.size() + 1);
            // The size minus one keeps the wide literal's terminating zero out of the choice.
            const wchar_t ch = alphabet[random() % (sizeof alphabet / sizeof *alphabet - 1)];
            switch (random() % 3) {
            case 0: text.insert(at, 1, ch); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = ch; break;
            }
        }
        DATE value = 42.0;
        const HRESULT hr = DateFromText(text, value);
        ASSERT_TRUE(hr == S_OK || hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) << CString(text).ToUtf8();
        if (hr == S_OK)
            EXPECT_TRUE(value >= -657434.0 - 1.0 && value < 2958466.0) << CString(text).ToUtf8();
        else
            EXPECT_EQ(value, 42.0) << CString(text).ToUtf8();
    }
}

}
