/*
 * Turns numbers into text and converts VARIANT values in place for the records. Integers go
 * through std::to_wstring and doubles through std::to_chars with a clamped digit count. Currency
 * text comes from strfmon under the current locale after the amount text is read back with wcstod.
 * VariantChangeType handles only currency to double and text to date, and leaves date parsing to
 * DateFromText.
 */
#include "platform/TextConversion.h"

#include "platform/DateParsing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cwchar>
#include <monetary.h>
#include <string>

namespace {

// Beyond this many digits a double has nothing more to show, and the text
// still fits the work buffer.
constexpr int kMaxSignificantDigits = 40;
// The room the currency text may take, as the platform's currency formatting
// allows.
constexpr size_t kMaxCurrencyTextLength = 63;
// Currency values are integers scaled by 10,000, so 12345 becomes 1.2345.
constexpr double kCurrencyScale = 10000.0;

CString WidenAscii(const char* first, const char* last)
{
    // Each char becomes one wchar_t, which keeps the ASCII that to_chars writes.
    return CString(std::wstring(first, last));
}

// A number written by "%f" under the current locale, read back under it.
bool ReadLocaleNumber(const std::wstring& text, double& number)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    number = std::wcstod(text.c_str(), &end);
    // The whole text must be consumed and the number finite: "1.5x" and "inf" both fail.
    return end == text.c_str() + text.size() && std::isfinite(number);
}

bool WidenLocaleText(const char* text, std::wstring& wide)
{
    std::mbstate_t state{};
    const char* source = text;
    // With a null destination this pass only counts wide characters; -1 means the text is invalid
    // in the locale's encoding.
    const size_t length = std::mbsrtowcs(nullptr, &source, 0, &state);
    if (length == static_cast<size_t>(-1))
        return false;
    wide.assign(length, L'\0');
    source = text;
    // The source and state are reset so that the second pass starts where the counting pass did.
    state = std::mbstate_t{};
    std::mbsrtowcs(wide.data(), &source, length, &state);
    return true;
}

HRESULT CurrencyToDouble(VARIANT& value)
{
    value.dblVal = static_cast<double>(value.cyVal.int64) / kCurrencyScale;
    value.vt = VT_R8;
    return S_OK;
}

HRESULT TextToDate(VARIANT& value)
{
    DATE date = 0.0;
    const HRESULT hr = DateFromText(value.bstrVal.Str(), date);
    if (FAILED(hr))
        return hr;
    // The text is released only after parsing succeeds, so a failure leaves the value intact.
    value.bstrVal.Empty();
    value.date = date;
    value.vt = VT_DATE;
    return S_OK;
}

}

CString IntToText(std::int32_t value)
{
    return CString(std::to_wstring(value));
}

CString LongToText(long value)
{
    return CString(std::to_wstring(value));
}

CString ULongToText(unsigned long value)
{
    return CString(std::to_wstring(value));
}

CString DoubleToText(double value, int significantDigits)
{
    std::array<char, 64> buffer{};
    // A count of 0 is raised to 1 and 100 is lowered to 40; 1234.5 with 3 digits gives "1.23e+03".
    const int digits = std::clamp(significantDigits, 1, kMaxSignificantDigits);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, digits);
    return WidenAscii(buffer.data(), result.ptr);
}

CString FloatToText(float value)
{
    return DoubleToText(static_cast<double>(value), 10);
}

bool FormatCurrencyText(const CString& amount, CString& currencyText)
{
    double number = 0.0;
    if (!ReadLocaleNumber(amount.Str(), number))
        return false;
    std::array<char, 256> buffer{};
    // strfmon returns -1 when the text does not fit or the amount cannot be formatted.
    if (strfmon(buffer.data(), buffer.size(), "%n", number) < 0)
        return false;
    std::wstring wide;
    // The limit counts wide characters, after conversion from the locale's multibyte text.
    if (!WidenLocaleText(buffer.data(), wide) || wide.size() > kMaxCurrencyTextLength)
        return false;
    currencyText = CString(std::move(wide));
    return true;
}

HRESULT VariantChangeType(VARIANT& value, VARTYPE target)
{
    // A value already of the target type returns at once, even for a type with no other
    // conversion.
    if (value.vt == target)
        return S_OK;
    if (value.vt == VT_CY && target == VT_R8)
        return CurrencyToDouble(value);
    if (value.vt == VT_BSTR && target == VT_DATE)
        return TextToDate(value);
    return DISP_E_TYPEMISMATCH;
}
