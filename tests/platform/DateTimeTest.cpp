/*
 * Checks COleDateTime and the storage-text helpers against OLE day numbers. Fields must turn into
 * day numbers and break back into std::tm. Bad fields must mark the date invalid while keeping its
 * old number. Format uses wide strftime conversions, and the "YYYY-MM-DD HH:MM:SS[.mmm]" text is
 * both written and read. For negative dates the integer part picks the day and the fraction's size
 * is the time, so -1.25 and -1.75 both fall on 1899-12-29. Only years 100 to 9999 are valid;
 * outside them GetAsTm fails and Format gives "Invalid DateTime".
 */
#include "platform/OleDateTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

struct FieldsCase {
    int year, month, day, hour, minute, second;
    DATE expected;
};

class DateFromFields : public ::testing::TestWithParam<FieldsCase> {};

// The fields must survive the round trip through GetAsTm, where tm_year counts from 1900 and
// tm_mon from 0.
TEST_P(DateFromFields, GivesTheOleDayNumberAndTimeFraction)
{
    const FieldsCase& c = GetParam();
    COleDateTime date(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
    EXPECT_DOUBLE_EQ(date.m_dt, c.expected);

    std::tm fields{};
    ASSERT_TRUE(date.GetAsTm(fields));
    EXPECT_EQ(fields.tm_year + 1900, c.year);
    EXPECT_EQ(fields.tm_mon + 1, c.month);
    EXPECT_EQ(fields.tm_mday, c.day);
    EXPECT_EQ(fields.tm_hour, c.hour);
    EXPECT_EQ(fields.tm_min, c.minute);
    EXPECT_EQ(fields.tm_sec, c.second);
}

// 1900-01-01 is 2 because day 0 is 1899-12-30. 1900 has no 29 February, so 1 March is 2 + 31 + 28
// = 61. Noon of year 100 is -657434.5 because negative dates add time away from zero.
INSTANTIATE_TEST_SUITE_P(Calendar, DateFromFields, ::testing::Values(
    FieldsCase{1899, 12, 30, 0, 0, 0, 0.0},
    FieldsCase{1899, 12, 30, 6, 0, 0, 0.25},
    FieldsCase{1899, 12, 29, 6, 0, 0, -1.25},
    FieldsCase{1899, 12, 29, 0, 0, 0, -1.0},
    FieldsCase{1900, 1, 1, 0, 0, 0, 2.0},
    FieldsCase{1900, 3, 1, 12, 0, 0, 61.5},
    FieldsCase{2000, 1, 1, 0, 0, 0, 36526.0},
    FieldsCase{2000, 2, 29, 18, 0, 0, 36585.75},
    FieldsCase{2009, 6, 17, 14, 5, 9, 39981.0 + (14 * 3600 + 5 * 60 + 9) / 86400.0},
    FieldsCase{100, 1, 1, 0, 0, 0, -657434.0},
    FieldsCase{100, 1, 1, 12, 0, 0, -657434.5},
    FieldsCase{9999, 12, 31, 0, 0, 0, 2958465.0},
    FieldsCase{9999, 12, 31, 23, 59, 59, 2958465.0 + 86399 / 86400.0}));

struct BadFieldsCase {
    const char* what;
    int year, month, day, hour, minute, second;
};

class DateFromBadFields : public ::testing::TestWithParam<BadFieldsCase> {};

TEST_P(DateFromBadFields, IsInvalidAndKeepsTheOldNumber)
{
    const BadFieldsCase& c = GetParam();
    // Starting from 1234.5 shows the failed SetDateTime keeps the number while changing the status
    // to invalid.
    COleDateTime date(1234.5);
    EXPECT_EQ(date.SetDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), COleDateTime::invalid)
        << c.what;
    EXPECT_EQ(date.GetStatus(), COleDateTime::invalid) << c.what;
    EXPECT_EQ(date.m_dt, 1234.5) << c.what;
    std::tm fields{};
    EXPECT_FALSE(date.GetAsTm(fields)) << c.what;
    EXPECT_EQ(date.Format(L"%Y"), L"Invalid DateTime") << c.what;
}

// 1900-02-29 is refused, since 1900 is divisible by 100 but not by 400.
INSTANTIATE_TEST_SUITE_P(Calendar, DateFromBadFields, ::testing::Values(
    BadFieldsCase{"year 99", 99, 12, 31, 23, 59, 59},
    BadFieldsCase{"year 10000", 10000, 1, 1, 0, 0, 0},
    BadFieldsCase{"month 0", 2000, 0, 1, 0, 0, 0},
    BadFieldsCase{"month 13", 2000, 13, 1, 0, 0, 0},
    BadFieldsCase{"30 February", 2000, 2, 30, 0, 0, 0},
    BadFieldsCase{"29 February of a common year", 1900, 2, 29, 0, 0, 0},
    BadFieldsCase{"day 0", 2000, 1, 0, 0, 0, 0},
    BadFieldsCase{"hour 24", 2000, 1, 1, 24, 0, 0},
    BadFieldsCase{"minute 60", 2000, 1, 1, 0, 60, 0},
    BadFieldsCase{"second 60", 2000, 1, 1, 0, 0, 60},
    BadFieldsCase{"negative second", 2000, 1, 1, 0, 0, -1}));

TEST(DateFromFields, ValidFieldsAfterInvalidOnesMakeTheDateValidAgain)
{
    COleDateTime date(2000, 2, 30, 0, 0, 0);
    ASSERT_EQ(date.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(date.SetDateTime(2000, 2, 29, 0, 0, 0), COleDateTime::valid);
    // A valid SetDateTime clears the invalid status. 29 February 2000 is 36526 + 31 + 28 = 36585.
    EXPECT_EQ(date.m_dt, 36585.0);
}

struct BreakCase {
    DATE value;
    const char* storageText;
    int weekday;
    int dayOfYear;
};

class DateBrokenIntoFields : public ::testing::TestWithParam<BreakCase> {};

TEST_P(DateBrokenIntoFields, MatchesTheStorageTextAndWeekday)
{
    const BreakCase& c = GetParam();
    EXPECT_EQ(DateToStorageText(c.value), c.storageText);

    std::tm fields{};
    int milliseconds = -1;
    ASSERT_TRUE(COleDateTime(c.value).GetAsTm(fields, milliseconds));
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                  fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
    // The first 19 characters hold the whole seconds. The milliseconds start after the '.' at
    // index 19, or are taken as 0 when the text stops there.
    EXPECT_EQ(std::string(c.storageText).substr(0, 19), text);
    const std::string expectedMs = std::string(c.storageText).size() > 19 ? std::string(c.storageText).substr(20) : "0";
    EXPECT_EQ(milliseconds, std::stoi(expectedMs));
    EXPECT_EQ(fields.tm_wday, c.weekday);
    EXPECT_EQ(fields.tm_yday, c.dayOfYear);
}

// One millisecond as a fraction of a day.
constexpr DATE kMs = 1.0 / 86'400'000.0;

// Times round to the nearest millisecond, so 1234.4 ms gives .234 and 1234.6 gives .235, and a
// result of whole seconds prints no fraction. Rounding can cross midnight: 0.3 ms before 2 January
// becomes 2000-01-02, and -0.99999999999 becomes 1899-12-31. -657434.999 is 0.999 × 86400 =
// 86313.6 s, that is 23:58:33.600. Weekday 6 is Saturday, and tm_yday counts from 0.
INSTANTIATE_TEST_SUITE_P(Calendar, DateBrokenIntoFields, ::testing::Values(
    BreakCase{0.0, "1899-12-30 00:00:00", 6, 363},
    BreakCase{-0.25, "1899-12-30 06:00:00", 6, 363},
    BreakCase{0.25, "1899-12-30 06:00:00", 6, 363},
    BreakCase{-1.25, "1899-12-29 06:00:00", 5, 362},
    BreakCase{-1.75, "1899-12-29 18:00:00", 5, 362},
    BreakCase{-2.0, "1899-12-28 00:00:00", 4, 361},
    BreakCase{36526.5, "2000-01-01 12:00:00", 6, 0},
    BreakCase{36891.0, "2000-12-31 00:00:00", 0, 365},
    BreakCase{36526.0 + 1234 * kMs, "2000-01-01 00:00:01.234", 6, 0},
    BreakCase{36526.0 + 1234.4 * kMs, "2000-01-01 00:00:01.234", 6, 0},
    BreakCase{36526.0 + 1234.6 * kMs, "2000-01-01 00:00:01.235", 6, 0},
    BreakCase{36526.0 + 0.4 * kMs, "2000-01-01 00:00:00", 6, 0},
    BreakCase{36526.0 + 999.6 * kMs, "2000-01-01 00:00:01", 6, 0},
    BreakCase{36526.0 - 0.3 * kMs, "2000-01-01 00:00:00", 6, 0},
    BreakCase{36527.0 - 0.3 * kMs, "2000-01-02 00:00:00", 0, 1},
    BreakCase{-1.0 - (1.0 - 0.3 * kMs), "1899-12-30 00:00:00", 6, 363},
    BreakCase{-0.99999999999, "1899-12-31 00:00:00", 0, 364},
    BreakCase{-657434.0, "0100-01-01 00:00:00", 5, 0},
    BreakCase{-657434.999, "0100-01-01 23:58:33.600", 5, 0},
    BreakCase{-657434.9999999999, "0100-01-02 00:00:00", 6, 1},
    BreakCase{2958465.0, "9999-12-31 00:00:00", 5, 364},
    BreakCase{kMaxOleDate, "9999-12-31 23:59:59.999", 5, 364}));

TEST(DateBrokenIntoFields, OutsideTheValidYearsFails)
{
    // 2958466 - 0.2 ms fails although it is below 2958466, because rounding to the millisecond
    // carries it into year 10000. Infinity and NaN fail like the far values.
    const DATE outside[] = {-657435.0, -657434.99999999 - 1.0, 2958466.0, 2958466.0 - 0.2 * kMs, 1e300,
                            -1e300, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (DATE value : outside) {
        std::tm fields{};
        EXPECT_FALSE(COleDateTime(value).GetAsTm(fields)) << value;
        EXPECT_EQ(DateToStorageText(value), "") << value;
        EXPECT_EQ(COleDateTime(value).Format(L"%Y"), L"Invalid DateTime") << value;
    }
}

TEST(DateBrokenIntoFields, OnlyValidStatusBreaks)
{
    // GetAsTm also checks the status, so a valid number marked invalid or null does not break into
    // fields.
    COleDateTime date(36526.0);
    date.SetStatus(COleDateTime::invalid);
    std::tm fields{};
    EXPECT_FALSE(date.GetAsTm(fields));
    date.SetStatus(COleDateTime::null);
    EXPECT_FALSE(date.GetAsTm(fields));
}

struct FormatCase {
    DATE value;
    const wchar_t* format;
    const wchar_t* expected;
};

class DateFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateFormat, UsesTheWideStrftimeConversions)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(COleDateTime(c.value).Format(c.format), c.expected);
}

constexpr DATE k17June2009 = 39981.0 + (14 * 3600 + 5 * 60 + 9) / 86400.0;

// %j counts from 1: 31 + 28 + 31 + 30 + 31 + 17 = 168 for 17 June. %w counts from Sunday as 0, so
// 3 is Wednesday. Year 100 prints as "100", without padding.
INSTANTIATE_TEST_SUITE_P(Conversions, DateFormat, ::testing::Values(
    FormatCase{k17June2009, L"%Y-%m-%d %H:%M:%S", L"2009-06-17 14:05:09"},
    FormatCase{k17June2009, L"%d/%m/%Y", L"17/06/2009"},
    FormatCase{k17June2009, L"%j %w", L"168 3"},
    FormatCase{-1.25, L"%Y-%m-%d %H:%M", L"1899-12-29 06:00"},
    FormatCase{-657434.0, L"%Y-%m-%d", L"100-01-01"},
    FormatCase{36526.0, L"", L""},
    FormatCase{36526.0, L"Day %%d", L"Day %d"}));

TEST(DateFormat, TextBeyondTheBufferGivesEmptyText)
{
    // 300 characters of output give empty text, while 255 still fit whole.
    const std::wstring longFormat(300, L'x');
    EXPECT_EQ(COleDateTime(36526.0).Format(longFormat.c_str()), L"");
    const std::wstring fitting(255, L'x');
    EXPECT_EQ(COleDateTime(36526.0).Format(fitting.c_str()), fitting.c_str());
}

TEST(DateFormat, NullDateHasNoText)
{
    COleDateTime date(36526.0);
    // A null date formats as empty text, unlike an invalid one, which gives "Invalid DateTime".
    date.SetStatus(COleDateTime::null);
    EXPECT_EQ(date.Format(L"%Y"), L"");
}

struct StorageReadCase {
    const char* text;
    DATE expected;
};

class DateFromStorage : public ::testing::TestWithParam<StorageReadCase> {};

TEST_P(DateFromStorage, ReadsTheIsoForms)
{
    const StorageReadCase& c = GetParam();
    DATE value = -99.0;
    ASSERT_TRUE(DateFromStorageText(c.text, value)) << c.text;
    EXPECT_NEAR(value, c.expected, 1e-10) << c.text;
}

// A space or 'T' may separate date and time, and seconds or the whole time may be left out.
// Fractions of any length are cut to milliseconds, not rounded: ".23456789" gives 1234 ms.
INSTANTIATE_TEST_SUITE_P(Storage, DateFromStorage, ::testing::Values(
    StorageReadCase{"2009-06-17 14:05:09", k17June2009},
    StorageReadCase{"2009-06-17T14:05:09", k17June2009},
    StorageReadCase{"2009-06-17", 39981.0},
    StorageReadCase{"2009-06-17 14:05", 39981.0 + (14 * 60 + 5) / 1440.0},
    StorageReadCase{"1899-12-29 06:00:00", -1.25},
    StorageReadCase{"1899-12-30 06:00:00", 0.25},
    StorageReadCase{"0100-01-01 12:00:00", -657434.5},
    StorageReadCase{"9999-12-31 23:59:59.999", 2958465.0 + 86399999 * kMs},
    StorageReadCase{"2000-01-01 00:00:01.5", 36526.0 + 1500 * kMs},
    StorageReadCase{"2000-01-01 00:00:01.23456789", 36526.0 + 1234 * kMs}));

TEST(DateFromStorage, RejectsOtherTextAndLeavesTheValue)
{
    // The format is strict: exact digit counts, no surrounding blanks, no trailing '.', 'Z' or
    // lone hour, and no other separators. Calendar and range errors are refused too, and every
    // refusal leaves the value at 42.
    const char* rejected[] = {"", "2009", "2009-06", "2009-6-17", "09-06-17", "2009/06/17", "2009-06-17 ",
                              " 2009-06-17", "2009-06-17 14", "2009-06-17 14:05:", "2009-06-17 14:05:09.",
                              "2009-06-17 14:05:09Z", "2009-06-17X14:05:09", "2009-02-30", "2009-13-01",
                              "2009-06-17 24:00:00", "2009-06-17 23:60:00", "2009-06-17 23:59:60",
                              "0099-12-31 23:59:59", "10000-01-01", "2009-06-17 14:05:09.+1", "abc",
                              "9999999999-01-01"};
    for (const char* text : rejected) {
        DATE value = 42.0;
        EXPECT_FALSE(DateFromStorageText(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, 42.0) << text;
    }
}

TEST(DateFromStorage, RoundTripsEveryMillisecondLayout)
{
    // The cases include no milliseconds, .001, .010, .999 and a negative date with a fraction.
    // Each must give identical text after text → value → text, and a value within 1e-9 of the
    // start.
    const DATE dates[] = {0.0, -1.25, -657434.5, 2958465.5, k17June2009, 36526.0 + 1 * kMs,
                          36526.0 + 86399999 * kMs, -700.0 - 12345678 * kMs, 45000.0 + 10 * kMs};
    for (DATE date : dates) {
        const std::string text = DateToStorageText(date);
        DATE back = 0.0;
        ASSERT_TRUE(DateFromStorageText(text, back)) << text;
        EXPECT_EQ(DateToStorageText(back), text);
        EXPECT_NEAR(back, date, 1e-9) << text;
    }
}

}
