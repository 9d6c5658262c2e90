#pragma once
#include "platform/OleCalendar.h"

#include <string_view>

// Reads an ISO-8601 date, "YYYY-MM-DD" (four or more year digits), optionally
// followed by ' ' or 'T' and "HH:MM", ":SS" and a fraction of a second; digits
// beyond the millisecond are dropped. False when the text has another shape;
// the field values themselves are checked by MakeOleDate.
bool ReadIsoDateTime(std::string_view text, OleDateFields& fields);
