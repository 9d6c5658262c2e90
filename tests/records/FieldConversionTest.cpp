/*
 * Tests the functions that turn a record field's VARIANT into a double, long, 16-bit int, bool,
 * date or text. Each one returns false for a type it does not take, and then leaves its output as
 * it was. No value, empty or null, gives zero, false or empty text. Small builders set vt and one
 * member for types that have no named factory.
 */
#include "records/FieldConversion.h"

#include "platform/ComError.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <locale.h>

namespace {

// Only vt is set here; callers fill in the member for that type.
VARIANT Make(VARTYPE vt)
{
    VARIANT v;
    v.vt = vt;
    return v;
}

VARIANT UI1(std::uint8_t x) { VARIANT v = Make(VT_UI1); v.bVal = x; return v; }
VARIANT UI4(std::uint32_t x) { VARIANT v = Make(VT_UI4); v.ulVal = x; return v; }
VARIANT Int(std::int32_t x) { VARIANT v = Make(VT_INT); v.intVal = x; return v; }
// A decimal is (Hi32 · 2^64 + Lo64) / 10^scale, negated when sign is DECIMAL_NEG. For example,
// Lo64 12345678901234 with scale 2 is 123456789012.34, which needs more than 32 bits.
VARIANT Decimal(std::uint64_t lo, std::uint32_t hi, std::uint8_t scale, bool negative)
{
    VARIANT v = Make(VT_DECIMAL);
    v.decVal.Lo64 = lo;
    v.decVal.Hi32 = hi;
    v.decVal.scale = scale;
    v.decVal.sign = negative ? DECIMAL_NEG : 0;
    return v;
}

struct DoubleCase {
    const char* name;
    VARIANT value;
    double expected;
};

// A date converts to its day number, and a currency count of 125000 ten-thousandths converts to
// 12.5.
TEST(FieldConversion, DoubleFormTakesEveryNumericType)
{
    const DoubleCase cases[] = {
        {"empty", Make(VT_EMPTY), 0.0},
        {"null", VARIANT::Null(), 0.0},
        {"byte", UI1(200), 200.0},
        {"short", VARIANT::FromI2(-7), -7.0},
        {"long", VARIANT::FromI4(-123456), -123456.0},
        {"int", Int(INT_MIN), static_cast<double>(INT_MIN)},
        {"single", VARIANT::FromR4(0.1f), static_cast<double>(0.1f)},
        {"double", VARIANT::FromR8(2.5), 2.5},
        {"date as day number", VARIANT::FromDate(-1.25), -1.25},
        {"currency", VARIANT::FromCurrency(125000), 12.5},
        {"decimal above 32 bits", Decimal(12345678901234ULL, 0, 2, false), 123456789012.34},
        {"negative decimal", Decimal(15, 0, 1, true), -1.5},
    };
    for (auto c : cases) {
        double out = 99.0;
        ASSERT_TRUE(ConvertToDouble(c.value, out)) << c.name;
        EXPECT_DOUBLE_EQ(out, c.expected) << c.name;
    }
}

// Each pair shows a type the form refuses: text for double and 16-bit, a double for long and bool,
// a long for date, and the unknown type 99 for text.
TEST(FieldConversion, FormsRefuseTypesTheyDoNotTakeAndLeaveTheOutput)
{
    VARIANT text = VARIANT::FromText(L"12");
    double d = 4.0;
    EXPECT_FALSE(ConvertToDouble(text, d));
    EXPECT_EQ(d, 4.0);
    long l = 5;
    EXPECT_FALSE(ConvertToLong(VARIANT::FromR8(3.0), l));
    EXPECT_EQ(l, 5);
    int i = 6;
    EXPECT_FALSE(ConvertToShortInt(text, i));
    EXPECT_EQ(i, 6);
    bool b = true;
    EXPECT_FALSE(ConvertToBool(VARIANT::FromR8(1.0), b));
    EXPECT_TRUE(b);
    COleDateTime dt(2000, 1, 1, 0, 0, 0);
    VARIANT number = VARIANT::FromI4(3);
    EXPECT_FALSE(ConvertToDate(number, dt));
    EXPECT_EQ(dt, COleDateTime(2000, 1, 1, 0, 0, 0));
    CString s = L"kept";
    VARIANT unknown = Make(99);
    EXPECT_FALSE(ConvertToText(unknown, s, CString()));
    EXPECT_EQ(s, L"kept");
}

// The 16-bit form keeps the low 16 bits as a signed value: 70000 becomes 70000 - 65536 = 4464, and
// 0x80000000 becomes 0. The long form reads that same VT_UI4 as INT32_MIN. A true bool gives -1 in
// the 16-bit form but is refused by the long form.
TEST(FieldConversion, LongAndSixteenBitForms)
{
    struct Case { VARIANT value; long asLong; int asShort; };
    const Case cases[] = {
        {VARIANT::Null(), 0, 0},
        {VARIANT::FromI4(70000), 70000, 70000 - 65536},
        {VARIANT::FromI4(-1), -1, -1},
        {UI4(0x80000000u), INT32_MIN, 0},
        {VARIANT::FromI2(-32768), -32768, -32768},
        {VARIANT::FromBool(true), 0, -1},
    };
    for (const auto& c : cases) {
        int s = 42;
        ASSERT_TRUE(ConvertToShortInt(c.value, s));
        EXPECT_EQ(s, c.asShort);
        if (c.value.vt != VT_BOOL) {
            long l = 42;
            ASSERT_TRUE(ConvertToLong(c.value, l));
            EXPECT_EQ(l, c.asLong);
        }
    }
    long fromBool = 9;
    EXPECT_FALSE(ConvertToLong(VARIANT::FromBool(true), fromBool));
    int fromInt = 0;
    // A VT_INT is not cut to 16 bits: 123456 comes back whole.
    ASSERT_TRUE(ConvertToShortInt(Int(123456), fromInt));
    EXPECT_EQ(fromInt, 123456);
}

// The format applies only to dates, and an empty one gives year-month-day hours:minutes:seconds. A
// day number too large for a calendar date gives fixed text, bools give T and F, and null gives
// empty text.
TEST(FieldConversion, TextForm)
{
    struct Case { const char* name; VARIANT value; const wchar_t* format; const wchar_t* expected; };
    const Case cases[] = {
        {"null", VARIANT::Null(), L"", L""},
        {"byte", UI1(255), L"", L"255"},
        {"negative short", VARIANT::FromI2(-12), L"", L"-12"},
        {"most negative int", Int(INT_MIN), L"", L"-2147483648"},
        {"large unsigned", UI4(4000000000u), L"", L"4000000000"},
        {"single", VARIANT::FromR4(1.5f), L"", L"1.5"},
        {"double", VARIANT::FromR8(0.25), L"", L"0.25"},
        {"decimal", Decimal(125, 0, 2, false), L"", L"1.25"},
        {"date, default format", VARIANT::FromDate(COleDateTime(2009, 6, 17, 14, 5, 9).m_dt), L"", L"2009-06-17 14:05:09"},
        {"date, given format", VARIANT::FromDate(COleDateTime(2009, 6, 17, 14, 5, 9).m_dt), L"%d/%m/%Y", L"17/06/2009"},
        {"date out of range", VARIANT::FromDate(1e9), L"", L"Invalid DateTime"},
        {"text", VARIANT::FromText(L"O'Brien 100%"), L"", L"O'Brien 100%"},
        {"true", VARIANT::FromBool(true), L"", L"T"},
        {"false", VARIANT::FromBool(false), L"", L"F"},
    };
    for (auto c : cases) {
        CString out = L"previous";
        ASSERT_TRUE(ConvertToText(c.value, out, c.format)) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// The currency text follows the process locale, so only the amount's leading digits are checked.
TEST(FieldConversion, CurrencyTextIsTheLocaleFormOfTheAmount)
{
    VARIANT cy = VARIANT::FromCurrency(125000);
    CString out;
    ASSERT_TRUE(ConvertToText(cy, out, CString()));
    EXPECT_FALSE(out.IsEmpty());
    EXPECT_NE(out.Str().find(L"12"), std::wstring::npos) << out.ToUtf8();
}

// Null sets the status to null but keeps the day number. Text that is not a date still returns
// true and leaves the date unchanged. ISO text is parsed even into a date whose status was null.
TEST(FieldConversion, DateFormNoValueKeepsTheDateNumber)
{
    COleDateTime dt(2000, 1, 1, 0, 0, 0);
    const DATE before = dt.m_dt;
    VARIANT null = VARIANT::Null();
    ASSERT_TRUE(ConvertToDate(null, dt));
    EXPECT_EQ(dt.GetStatus(), COleDateTime::null);
    EXPECT_EQ(dt.m_dt, before);

    VARIANT notADate = VARIANT::FromText(L"next Tuesday-ish");
    COleDateTime kept(1999, 12, 31, 23, 0, 0);
    ASSERT_TRUE(ConvertToDate(notADate, kept));
    EXPECT_EQ(kept, COleDateTime(1999, 12, 31, 23, 0, 0));

    VARIANT iso = VARIANT::FromText(L"2009-06-17 14:05:09");
    COleDateTime parsed;
    parsed.SetStatus(COleDateTime::null);
    ASSERT_TRUE(ConvertToDate(iso, parsed));
    EXPECT_EQ(parsed, COleDateTime(2009, 6, 17, 14, 5, 9));
}

TEST(FieldConversion, BoolFormIsTrueOnlyForVariantTrue)
{
    struct Case { VARIANT value; bool expected; };
    VARIANT odd = Make(VT_BOOL);
    odd.boolVal = 1;
    // VARIANT_TRUE is -1, so a VT_BOOL holding 1 reads as false.
    const Case cases[] = {{VARIANT::Null(), false}, {VARIANT::FromBool(true), true}, {VARIANT::FromBool(false), false}, {odd, false}};
    for (const auto& c : cases) {
        bool out = !c.expected;
        ASSERT_TRUE(ConvertToBool(c.value, out));
        EXPECT_EQ(out, c.expected);
    }
}

}
