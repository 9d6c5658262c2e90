/*
 * Converts column values between SQLite's storage classes and the VARIANTs callers read and write,
 * with the column's VARTYPE choosing the form. VariantOfStored maps NULL and the unsaved state
 * directly, sends text through VariantOfText and sends numbers through VariantOfInteger or
 * VariantOfNumber. StoredOfVariant dispatches on the column type to StoredByOwnType, StoredAsText,
 * StoredAsDate or StoredAsNumber. A value the type cannot carry ends in FailMismatch or
 * FailOverflow, which raise the field error naming the column. VT_EMPTY as a column type means no
 * declared type, and values then keep their own kind.
 */
#include "ado/ValueConversion.h"

#include "ado/AdoErrors.h"
#include "platform/OleDateTime.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <limits>
#include <optional>

namespace ado {

namespace {

constexpr const wchar_t* kFieldSource = L"ADODB.Field";
constexpr double kCurrencyScale = 10000.0;

[[noreturn]] void FailMismatch(const CString& column)
{
    Fail(DISP_E_TYPEMISMATCH, kFieldSource, L"The value does not match the type of column '" + column + L"'.");
}

[[noreturn]] void FailOverflow(const CString& column)
{
    Fail(DISP_E_OVERFLOW, kFieldSource, L"The value is out of range for column '" + column + L"'.");
}

// The test is negated so that NaN, which fails every comparison, also counts as out of range. The
// cast truncates toward zero: 3.9 gives 3.
std::int64_t CheckedRange(double value, double low, double high, const CString& column)
{
    if (!(value >= low && value <= high))
        FailOverflow(column);
    return static_cast<std::int64_t>(value);
}

// Any type other than VT_I2 and VT_UI1 gets the 32-bit range. For example, 300 passes for VT_I2
// but fails for VT_UI1, whose range is 0 to 255.
std::int64_t IntegerInRange(std::int64_t value, VARTYPE type, const CString& column)
{
    switch (type) {
    case VT_I2:
        return CheckedRange(static_cast<double>(value), INT16_MIN, INT16_MAX, column);
    case VT_UI1:
        return CheckedRange(static_cast<double>(value), 0, UINT8_MAX, column);
    default:
        return CheckedRange(static_cast<double>(value), INT32_MIN, INT32_MAX, column);
    }
}

// The casts assume the caller has already checked the range with IntegerInRange.
VARIANT VariantOfInteger(std::int64_t value, VARTYPE type)
{
    switch (type) {
    case VT_I2:
        return VARIANT::FromI2(static_cast<std::int16_t>(value));
    case VT_UI1: {
        VARIANT result;
        result.vt = VT_UI1;
        result.bVal = static_cast<std::uint8_t>(value);
        return result;
    }
    default:
        return VARIANT::FromI4(static_cast<std::int32_t>(value));
    }
}

std::optional<double> NumberOfStored(const StoredValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    return std::nullopt;
}

DECIMAL DecimalOf(double value, const CString& column)
{
    DECIMAL result{};
    result.sign = value < 0 ? DECIMAL_NEG : 0;
    double magnitude = std::fabs(value);
    for (std::uint8_t scale = 0; scale <= 15; ++scale) {
        const double scaled = magnitude * std::pow(10.0, scale);
        if (scaled >= 9.2e18)
            break;
        if (scaled == std::nearbyint(scaled) || scale == 15) {
            result.scale = scale;
            result.Lo64 = static_cast<std::uint64_t>(std::nearbyint(scaled));
            return result;
        }
    }
    FailOverflow(column);
}

// Hi32 is weighted by 2^64 above Lo64, and the total is divided by ten to the power of the scale.
double DoubleOfDecimal(const DECIMAL& value)
{
    const double magnitude = (static_cast<double>(value.Hi32) * 18446744073709551616.0 + static_cast<double>(value.Lo64)) /
                             std::pow(10.0, value.scale);
    return value.sign == DECIMAL_NEG ? -magnitude : magnitude;
}

std::string TextOfDouble(double value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

VARIANT VariantOfNumber(double number, VARTYPE type, const CString& column)
{
    switch (type) {
    case VT_I4:
    case VT_I2:
    case VT_UI1:
        // Integer columns take only whole numbers: 2.5 fails as a mismatch rather than an
        // overflow, while 2.0 gives 2.
        if (number != std::nearbyint(number))
            FailMismatch(column);
        // The first check keeps the value within int64 before the cast; the column's own range is
        // checked next.
        return VariantOfInteger(IntegerInRange(CheckedRange(number, INT64_MIN, 9.2e18, column), type, column), type);
    case VT_BOOL:
        return VARIANT::FromBool(number != 0);
    case VT_R4:
        // Infinities and NaN pass through unchanged; only finite values beyond float's range fail.
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
            FailOverflow(column);
        return VARIANT::FromR4(static_cast<float>(number));
    case VT_CY:
        // Currency counts ten-thousandths, so 12.345 is scaled and rounded to 123450.
        return VARIANT::FromCurrency(CheckedRange(std::nearbyint(number * kCurrencyScale), -9.2e18, 9.2e18, column));
    case VT_DECIMAL: {
        VARIANT result;
        result.vt = VT_DECIMAL;
        result.decVal = DecimalOf(number, column);
        return result;
    }
    default:
        // VT_R8 and every column type not handled above get the double unchanged.
        return VARIANT::FromR8(number);
    }
}

// Text comes back as text only for text columns and untyped columns. A date column takes text that
// DateFromStorageText reads. Any other pairing, such as text in an integer column, is a mismatch.
VARIANT VariantOfText(const std::string& text, VARTYPE type, const CString& column)
{
    if (type == VT_BSTR || type == VT_EMPTY)
        return VARIANT::FromText(CString::FromUtf8(text));
    DATE date = 0;
    if (type == VT_DATE && DateFromStorageText(text, date))
        return VARIANT::FromDate(date);
    FailMismatch(column);
}

// The number a VARIANT carries, for the numeric columns; VT_BOOL is -1 or 0.
std::optional<double> NumberOfVariant(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I2: return value.iVal;
    case VT_I4: return value.lVal;
    case VT_INT: return value.intVal;
    case VT_UI1: return value.bVal;
    case VT_UI4: return value.ulVal;
    case VT_R4: return value.fltVal;
    case VT_R8: return value.dblVal;
    // The currency value is stored scaled by 10000, so an int64 of 123450 reads as 12.345.
    case VT_CY: return static_cast<double>(value.cyVal.int64) / kCurrencyScale;
    case VT_DECIMAL: return DoubleOfDecimal(value.decVal);
    case VT_BOOL: return value.boolVal ? -1.0 : 0.0;
    default: return std::nullopt;
    }
}

// Only spaces around the number are trimmed, so a tab makes the text unreadable. from_chars must
// consume the whole trimmed text, so "12abc" gives nothing, and a leading plus sign is not
// accepted.
std::optional<double> NumberOfText(const CString& text)
{
    const std::string utf8 = text.ToUtf8();
    const auto first = utf8.find_first_not_of(' ');
    const auto last = utf8.find_last_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    double number = 0;
    const char* begin = utf8.data() + first;
    const char* end = utf8.data() + last + 1;
    const auto result = std::from_chars(begin, end, number);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return number;
}

bool IsIntegerVariant(VARTYPE type)
{
    return type == VT_I2 || type == VT_I4 || type == VT_INT || type == VT_UI1 || type == VT_UI4;
}

// Only integer kinds reach here; VT_I4 falls to the default and reads lVal.
std::int64_t IntegerOfVariant(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I2: return value.iVal;
    case VT_INT: return value.intVal;
    case VT_UI1: return value.bVal;
    case VT_UI4: return value.ulVal;
    default: return value.lVal;
    }
}

// Empty text from DateToStorageText means the date cannot be stored, and it is reported as
// overflow.
std::string DateStorageText(DATE date, const CString& column)
{
    std::string text = DateToStorageText(date);
    if (text.empty())
        FailOverflow(column);
    return text;
}

// Accepts a date, text that reads as a stored date, or any number other than a boolean, which is
// taken as a DATE serial value. Booleans are refused even though NumberOfVariant reads them.
StoredValue StoredAsDate(const VARIANT& value, const CString& column)
{
    if (value.vt == VT_DATE)
        return DateStorageText(value.date, column);
    DATE date = 0;
    if (value.vt == VT_BSTR && DateFromStorageText(value.bstrVal.ToUtf8(), date))
        return DateStorageText(date, column);
    if (const auto number = NumberOfVariant(value); number && value.vt != VT_BOOL)
        return DateStorageText(*number, column);
    FailMismatch(column);
}

// Booleans become "True" or "False", integers their decimal digits, and other numbers their
// shortest double text, so a currency of 1.5 gives "1.5".
StoredValue StoredAsText(const VARIANT& value, const CString& column)
{
    if (value.vt == VT_BSTR)
        return value.bstrVal.ToUtf8();
    if (value.vt == VT_BOOL)
        return std::string(value.boolVal ? "True" : "False");
    if (value.vt == VT_DATE)
        return DateStorageText(value.date, column);
    if (IsIntegerVariant(value.vt))
        return std::to_string(IntegerOfVariant(value));
    if (const auto number = NumberOfVariant(value))
        return TextOfDouble(*number);
    FailMismatch(column);
}

// True/Yes and False/No are matched in any case. Anything else must read as a number, so "0" is
// false and "-1" is true.
std::optional<double> BoolOfText(const CString& text)
{
    if (text.EqualsNoCase(L"True") || text.EqualsNoCase(L"Yes"))
        return 1.0;
    if (text.EqualsNoCase(L"False") || text.EqualsNoCase(L"No"))
        return 0.0;
    return NumberOfText(text);
}

StoredValue StoredAsNumber(const VARIANT& value, VARTYPE type, const CString& column)
{
    // Text is parsed, with the yes/no words allowed only for boolean columns. Other VARIANTs give
    // their number, and kinds without one fail just below.
    std::optional<double> number = value.vt == VT_BSTR ? (type == VT_BOOL ? BoolOfText(value.bstrVal) : NumberOfText(value.bstrVal))
                                                       : NumberOfVariant(value);
    if (!number)
        FailMismatch(column);
    switch (type) {
    case VT_BOOL:
        // Any nonzero value, the VARIANT true of -1 included, is stored as 1.
        return std::int64_t{*number != 0 ? 1 : 0};
    case VT_I4:
    case VT_I2:
    case VT_UI1:
        if (IsIntegerVariant(value.vt))
            return IntegerInRange(IntegerOfVariant(value), type, column);
        // Other numbers are rounded to the nearest whole under the current rounding mode, so 3.7
        // gives 4, and 2.5 gives 2 under the default mode.
        return IntegerInRange(CheckedRange(std::nearbyint(*number), -9.2e18, 9.2e18, column), type, column);
    case VT_R4:
        if (std::isfinite(*number) && std::fabs(*number) > std::numeric_limits<float>::max())
            FailOverflow(column);
        // The value is narrowed to float precision, so what is stored is exactly what a float
        // column can hold.
        return static_cast<double>(static_cast<float>(*number));
    default:
        return *number;
    }
}

// Used for untyped columns: each value keeps its own kind, with booleans stored as 1 or 0 and
// dates as storage text.
StoredValue StoredByOwnType(const VARIANT& value, const CString& column)
{
    if (IsIntegerVariant(value.vt))
        return IntegerOfVariant(value);
    if (value.vt == VT_BOOL)
        return std::int64_t{value.boolVal ? 1 : 0};
    if (value.vt == VT_DATE)
        return DateStorageText(value.date, column);
    if (value.vt == VT_BSTR)
        return value.bstrVal.ToUtf8();
    if (const auto number = NumberOfVariant(value))
        return *number;
    FailMismatch(column);
}

}

VARIANT VariantOfStored(const StoredValue& value, VARTYPE columnType, const CString& column)
{
    if (std::holds_alternative<std::monostate>(value))
        return VARIANT();
    if (std::holds_alternative<NullValue>(value))
        return VARIANT::Null();
    if (const auto* text = std::get_if<std::string>(&value))
        return VariantOfText(*text, columnType, column);
    // A blob has no VARIANT form here, whatever the column type.
    if (std::holds_alternative<BlobValue>(value))
        FailMismatch(column);
    // A number in a text column comes back as its text, so 42 gives "42".
    if (columnType == VT_BSTR) {
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            return VARIANT::FromText(CString::FromUtf8(std::to_string(*integer)));
        return VARIANT::FromText(CString::FromUtf8(TextOfDouble(std::get<double>(value))));
    }
    // A date column keeps dates as text, so a number found in one is a mismatch.
    if (columnType == VT_DATE)
        FailMismatch(column);
    // Without a declared type, an integer within 32 bits becomes VT_I4. A larger one falls through
    // to VariantOfNumber's default and comes back as VT_R8.
    if (columnType == VT_EMPTY) {
        const auto* integer = std::get_if<std::int64_t>(&value);
        if (integer && *integer >= INT32_MIN && *integer <= INT32_MAX)
            return VARIANT::FromI4(static_cast<std::int32_t>(*integer));
    }
    if (const auto* integer = std::get_if<std::int64_t>(&value); integer && (columnType == VT_I4 || columnType == VT_I2 || columnType == VT_UI1))
        return VariantOfInteger(IntegerInRange(*integer, columnType, column), columnType);
    // Only int64 and double remain at this point, so NumberOfStored always has a value here.
    return VariantOfNumber(*NumberOfStored(value), columnType, column);
}

StoredValue StoredOfVariant(const VARIANT& value, VARTYPE columnType, const CString& column)
{
    if (value.IsNullOrEmpty())
        return NullValue{};
    switch (columnType) {
    case VT_EMPTY:
        return StoredByOwnType(value, column);
    case VT_BSTR:
        return StoredAsText(value, column);
    case VT_DATE:
        return StoredAsDate(value, column);
    default:
        // A date given to a numeric column is refused rather than stored as its serial number,
        // although a date column does take numbers.
        if (value.vt == VT_DATE)
            FailMismatch(column);
        return StoredAsNumber(value, columnType, column);
    }
}

}
