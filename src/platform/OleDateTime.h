#pragma once
#include "platform/CString.h"
#include "platform/Variant.h"

#include <ctime>
#include <string>
#include <string_view>

// An OLE Automation date: days since 30 December 1899 midnight, the absolute
// value of the fraction being the time of day; valid from 1 January 100 to
// 31 December 9999.
class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(DATE value) : m_dt(value) {}
    // Calendar fields; out-of-range fields give status invalid.
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);

    // Breaks the date into calendar fields (tm_year from 1900, tm_mon 0-11,
    // tm_wday, tm_yday); false when the date is outside the valid range.
    bool GetAsTm(std::tm& fields) const;
    // Milliseconds of the time of day, rounded to the nearest millisecond.
    bool GetAsTm(std::tm& fields, int& milliseconds) const;

    // Formats with the runtime's wcsftime conversions; "Invalid DateTime"
    // when the date cannot be broken into fields.
    CString Format(const wchar_t* format) const;

    friend bool operator==(const COleDateTime& a, const COleDateTime& b)
    {
        return a.m_dt == b.m_dt && a.m_status == b.m_status;
    }
};

// Storage form of a date in the database files: "YYYY-MM-DD HH:MM:SS", with
// ".fff" when there are milliseconds. Reading also takes "YYYY-MM-DD" and a
// "T" between date and time. False for text that is no such date.
// Writing gives empty text for a date outside the years 100 to 9999.
std::string DateToStorageText(DATE value);
bool DateFromStorageText(std::string_view text, DATE& value);

constexpr DATE kMinOleDate = -657434.0;  // 1 January 100
constexpr DATE kMaxOleDate = 2958465.99999999;  // 31 December 9999, 23:59:59
