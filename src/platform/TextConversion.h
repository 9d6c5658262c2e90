#pragma once
#include "platform/CString.h"
#include "platform/HResult.h"
#include "platform/Variant.h"

#include <cstdint>

// Number-to-text conversions of the runtime, widened into CString.
CString IntToText(std::int32_t value);
CString LongToText(long value);
CString ULongToText(unsigned long value);
// gcvt-style text of a double with the given number of significant digits.
CString DoubleToText(double value, int significantDigits);
// A float widened to double, 10 significant digits.
CString FloatToText(float value);

// Currency text of a "%f" amount under the user's locale (strfmon); false
// when the locale cannot format it.
bool FormatCurrencyText(const CString& amount, CString& currencyText);

// In-place conversions of the platform's VariantChangeType that the records
// use: VT_CY to VT_R8, and VT_BSTR to VT_DATE (ISO-8601 dates and date-times,
// and the user's locale date formats). Returns S_OK or the failure code
// (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW); on failure the value is unchanged.
// A value of the target type is left as it is; any other pair of types gives
// DISP_E_TYPEMISMATCH.
HRESULT VariantChangeType(VARIANT& value, VARTYPE target);
