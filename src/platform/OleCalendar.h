#pragma once
#include "platform/Variant.h"

// Calendar arithmetic of OLE Automation dates, shared by COleDateTime, the
// storage text and the text-to-date conversion.
struct OleDateFields {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 6;  // 0 = Sunday
    int dayOfYear = 363;  // 0 = 1 January
};

enum class OleFieldsCheck { valid, badField, outOfRange };

constexpr int kMinOleYear = 100;
constexpr int kMaxOleYear = 9999;

// Splits a date into fields, the time rounded to the millisecond; false when
// the rounded date falls outside the years 100 to 9999 or is no number.
bool BreakOleDate(DATE value, OleDateFields& fields);

// Builds the date of the calendar fields (dayOfWeek and dayOfYear are
// ignored). A field outside its range gives badField, a year outside 100 to
// 9999 outOfRange; value is written only when the fields are valid.
OleFieldsCheck MakeOleDate(const OleDateFields& fields, DATE& value);
