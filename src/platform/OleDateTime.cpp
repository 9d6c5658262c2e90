/*
 * Implements COleDateTime and the database storage text on top of the OLE calendar arithmetic.
 * Calendar fields go through MakeOleDate to a DATE and set the status. Reading back goes through
 * BreakOleDate and then into std::tm for wcsftime. Storage text is written with snprintf and read
 * by ReadIsoDateTime into fields before MakeOleDate builds the date.
 */
#include "platform/OleDateTime.h"

#include "platform/IsoDateText.h"
#include "platform/OleCalendar.h"

#include <array>
#include <cstdio>
#include <cwchar>

namespace {

void FillTm(const OleDateFields& fields, std::tm& out)
{
    // Value-initialising clears every member of std::tm that is not set below.
    out = std::tm{};
    out.tm_year = fields.year - 1900;
    out.tm_mon = fields.month - 1;
    out.tm_mday = fields.day;
    out.tm_hour = fields.hour;
    out.tm_min = fields.minute;
    out.tm_sec = fields.second;
    out.tm_wday = fields.dayOfWeek;
    out.tm_yday = fields.dayOfYear;
    // An OLE date carries no time zone, so daylight saving time is unknown.
    out.tm_isdst = -1;
}

}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    OleDateFields fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    // m_dt keeps its old value when the fields are invalid, because MakeOleDate writes it only on
    // success.
    m_status = MakeOleDate(fields, m_dt) == OleFieldsCheck::valid ? valid : invalid;
    return m_status;
}

bool COleDateTime::GetAsTm(std::tm& fields) const
{
    int milliseconds = 0;
    return GetAsTm(fields, milliseconds);
}

bool COleDateTime::GetAsTm(std::tm& fields, int& milliseconds) const
{
    OleDateFields broken;
    // A null or invalid status fails just as an out-of-range date does.
    if (m_status != valid || !BreakOleDate(m_dt, broken))
        return false;
    FillTm(broken, fields);
    milliseconds = broken.millisecond;
    return true;
}

CString COleDateTime::Format(const wchar_t* format) const
{
    // A null date formats as empty text, while an invalid one gives the error text below.
    if (m_status == null || format == nullptr)
        return CString();
    std::tm fields;
    if (!GetAsTm(fields))
        return CString(L"Invalid DateTime");
    std::array<wchar_t, 256> buffer{};
    // wcsftime returns 0 when the result does not fit 256 characters, which yields empty text.
    const size_t length = std::wcsftime(buffer.data(), buffer.size(), format, &fields);
    return CString(buffer.data(), length);
}

std::string DateToStorageText(DATE value)
{
    OleDateFields fields;
    if (!BreakOleDate(value, fields))
        return std::string();
    std::array<char, 40> buffer{};
    int length = std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d %02d:%02d:%02d", fields.year,
                               fields.month, fields.day, fields.hour, fields.minute, fields.second);
    // Milliseconds are added only when non-zero, so 0.5 gives "1899-12-30 12:00:00" with no
    // fraction.
    if (fields.millisecond != 0)
        length += std::snprintf(buffer.data() + length, buffer.size() - static_cast<size_t>(length), ".%03d",
                                fields.millisecond);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

bool DateFromStorageText(std::string_view text, DATE& value)
{
    OleDateFields fields;
    // Both the parse and the field check must pass; value is written only by MakeOleDate on valid
    // fields.
    return ReadIsoDateTime(text, fields) && MakeOleDate(fields, value) == OleFieldsCheck::valid;
}
