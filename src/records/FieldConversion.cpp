/*
 * Converts between VARIANT column values and the typed members of records, one switch on vt per
 * target type, and builds the VARIANT a member is written back as. Some readers change their
 * argument: currency is turned into VT_R8 in place, text is moved out, and text read as a date
 * becomes VT_DATE when it parses.
 */
#include "records/FieldConversion.h"

#include "platform/ComError.h"
#include "platform/TextConversion.h"

#include <cmath>

namespace {

constexpr const wchar_t* kDefaultDateFormat = L"%Y-%m-%d %H:%M:%S";

double DecimalToDouble(const DECIMAL& value)
{
    constexpr double kTwoTo64 = 18446744073709551616.0;
    // Rebuilds the 96-bit integer as Hi32 times 2^64 plus Lo64 and divides by 10^scale; e.g. Hi32
    // 0, Lo64 12345, scale 2 gives 123.45, or -123.45 with sign DECIMAL_NEG.
    const double mantissa = static_cast<double>(value.Hi32) * kTwoTo64 + static_cast<double>(value.Lo64);
    const double magnitude = mantissa / std::pow(10.0, value.scale);
    return value.sign == DECIMAL_NEG ? -magnitude : magnitude;
}

double CurrencyToDouble(VARIANT& value)
{
    const HRESULT hr = VariantChangeType(value, VT_R8);
    if (FAILED(hr))
        ThrowComError(hr);
    return value.dblVal;
}

CString CurrencyToText(VARIANT& value)
{
    // Formats the amount with %f and uses the currency text only when FormatCurrencyText succeeds,
    // otherwise the plain number.
    const CString amount = CString::Formatted(L"%f", CurrencyToDouble(value));
    CString currency;
    return FormatCurrencyText(amount, currency) ? currency : amount;
}

std::int16_t LowSixteenBits(std::uint32_t value)
{
    // Keeps the low 16 bits as a signed value: 70000 (0x11170) gives 4464, 65535 gives -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

}

bool ConvertToDouble(VARIANT& value, double& output)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: output = 0.0; return true;
    case VT_UI1: output = value.bVal; return true;
    case VT_I2: output = value.iVal; return true;
    case VT_I4:
    case VT_INT: output = value.lVal; return true;
    case VT_R4: output = value.fltVal; return true;
    case VT_R8:
    case VT_DATE: output = value.dblVal; return true;
    // Goes through CurrencyToDouble, which throws on a failed conversion and leaves value as
    // VT_R8.
    case VT_CY: output = CurrencyToDouble(value); return true;
    case VT_DECIMAL: output = DecimalToDouble(value.decVal); return true;
    default: return false;
    }
}

bool ConvertToLong(const VARIANT& value, long& output)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: output = 0; return true;
    case VT_I4:
    case VT_INT: output = value.lVal; return true;
    // The unsigned value is read as signed 32-bit, so 4294967295 becomes -1.
    case VT_UI4: output = static_cast<std::int32_t>(value.ulVal); return true;
    case VT_I2: output = value.iVal; return true;
    case VT_UI1: output = value.bVal; return true;
    default: return false;
    }
}

bool ConvertToShortInt(const VARIANT& value, int& output)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: output = 0; return true;
    case VT_INT: output = value.intVal; return true;
    case VT_I2: output = value.iVal; return true;
    case VT_I4:
    // Both tags are read through ulVal and cut to 16 bits, so an I4 of 70000 gives 4464.
    case VT_UI4: output = LowSixteenBits(value.ulVal); return true;
    case VT_BOOL: output = value.boolVal == VARIANT_TRUE ? -1 : 0; return true;
    case VT_UI1: output = value.bVal; return true;
    default: return false;
    }
}

bool ConvertToText(VARIANT& value, CString& output, const CString& dateFormat)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: output.Empty(); return true;
    case VT_UI1: output = IntToText(value.bVal); return true;
    case VT_I2: output = IntToText(value.iVal); return true;
    case VT_I4:
    case VT_INT: output = IntToText(value.lVal); return true;
    case VT_UI4: output = ULongToText(value.ulVal); return true;
    case VT_R4: output = FloatToText(value.fltVal); return true;
    case VT_R8: output = DoubleToText(value.dblVal, 20); return true;
    case VT_DECIMAL: output = DoubleToText(DecimalToDouble(value.decVal), 20); return true;
    case VT_CY: output = CurrencyToText(value); return true;
    case VT_DATE:
        output = COleDateTime(value.date).Format(dateFormat.IsEmpty() ? kDefaultDateFormat : dateFormat.GetString());
        return true;
    case VT_BSTR: output = std::move(value.bstrVal); return true;
    case VT_BOOL: output = value.boolVal == VARIANT_TRUE ? L"T" : L"F"; return true;
    default: return false;
    }
}

bool ConvertToDate(VARIANT& value, COleDateTime& output)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        output.SetStatus(COleDateTime::null);
        return true;
    case VT_DATE:
        output = COleDateTime(value.date);
        return true;
    // Text is converted in place, so on success the caller's value is left as VT_DATE.
    case VT_BSTR:
        // Text that is no date leaves the output as it was.
        if (SUCCEEDED(VariantChangeType(value, VT_DATE)))
            output = COleDateTime(value.date);
        return true;
    default:
        return false;
    }
}

bool ConvertToBool(const VARIANT& value, bool& output)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: output = false; return true;
    case VT_BOOL: output = value.boolVal == VARIANT_TRUE; return true;
    default: return false;
    }
}

VARIANT FieldVariantOf(const CString& value)
{
    // Empty text is stored as VT_NULL, and ConvertToText turns VT_NULL back into empty text, so
    // the two round-trip.
    return value.IsEmpty() ? VARIANT::Null() : VARIANT::FromText(value);
}

VARIANT FieldVariantOf(int value)
{
    // Only the low 16 bits survive: 40000 is stored as -25536.
    return VARIANT::FromI2(static_cast<std::int16_t>(value & 0xFFFF));
}

VARIANT FieldVariantOf(long value)
{
    return VARIANT::FromI4(static_cast<std::int32_t>(value));
}

VARIANT FieldVariantOf(double value)
{
    return VARIANT::FromR8(value);
}

VARIANT FieldVariantOf(const COleDateTime& value)
{
    // A date whose status is not valid is stored as a default VARIANT, which is VT_EMPTY.
    return value.GetStatus() == COleDateTime::valid ? VARIANT::FromDate(value.m_dt) : VARIANT();
}

VARIANT FieldVariantOf(bool value)
{
    return VARIANT::FromBool(value);
}
