#pragma once
#include "platform/HResult.h"
#include "platform/Variant.h"

#include <string_view>

// Reads the text of a date, a date and time, or a time of day (which falls on
// 30 December 1899) as the user would type it: ISO-8601, the formats of the
// user's locale (LC_TIME), "25 January 1996", "1/25/1996 8:30:00" and
// "20:30:00". Blanks around the text are ignored. Returns S_OK,
// DISP_E_TYPEMISMATCH for text that is no date, or DISP_E_OVERFLOW for a date
// outside the years 100 to 9999; value is written only on success. Any input
// is safe and costs a bounded amount of work.
HRESULT DateFromText(std::wstring_view text, DATE& value);
