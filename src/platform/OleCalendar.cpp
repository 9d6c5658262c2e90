/*
 * Converts between OLE dates and calendar fields through std::chrono day counts from the 30
 * December 1899 epoch. The whole part of a date is the signed day number and the absolute fraction
 * is the time of day, so -1.25 is 29 December 1899 at 06:00. Both directions limit years to 100 to
 * 9999.
 */
#include "platform/OleCalendar.h"

#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono;

constexpr long long kMillisecondsPerDay = 86'400'000;
constexpr sys_days kOleEpoch = sys_days{year{1899} / December / 30};
// Far enough outside the valid years that the day count cannot overflow.
constexpr double kDayCountLimit = 4'000'000.0;

bool FieldInRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

}

bool BreakOleDate(DATE value, OleDateFields& fields)
{
    // Rejects NaN, infinities and magnitudes whose day count could overflow before the year check
    // is reached.
    if (!std::isfinite(value) || std::fabs(value) > kDayCountLimit)
        return false;
    const double whole = std::trunc(value);
    long long dayNumber = static_cast<long long>(whole);
    // fabs keeps the time of day positive for negative dates too; rounding to whole milliseconds
    // can reach a full day.
    long long milliseconds = std::llround(std::fabs(value - whole) * kMillisecondsPerDay);
    // 0.9999999999 rounds to 86,400,000 ms, so the date carries to the next day at 00:00:00.000.
    if (milliseconds >= kMillisecondsPerDay) {
        ++dayNumber;
        milliseconds -= kMillisecondsPerDay;
    }
    const sys_days date = kOleEpoch + days{dayNumber};
    const year_month_day ymd{date};
    const int yearNumber = static_cast<int>(ymd.year());
    // Checked after the carry, so 31 December 9999 23:59:59.9996 rounds into year 10000 and fails.
    if (!FieldInRange(yearNumber, kMinOleYear, kMaxOleYear))
        return false;

    fields.year = yearNumber;
    fields.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // Hours need no modulo because the milliseconds stay below one day.
    fields.hour = static_cast<int>(milliseconds / 3'600'000);
    fields.minute = static_cast<int>(milliseconds / 60'000 % 60);
    fields.second = static_cast<int>(milliseconds / 1000 % 60);
    fields.millisecond = static_cast<int>(milliseconds % 1000);
    // c_encoding numbers Sunday 0, as the dayOfWeek field does.
    fields.dayOfWeek = static_cast<int>(weekday{date}.c_encoding());
    // Days since 1 January of the same year: 1 January gives 0 and 31 December gives 364 or 365.
    fields.dayOfYear = static_cast<int>((date - sys_days{ymd.year() / January / 1}).count());
    return true;
}

OleFieldsCheck MakeOleDate(const OleDateFields& fields, DATE& value)
{
    // Each field is checked only against its own range, so 31 February passes here and fails at
    // ok() below.
    if (!FieldInRange(fields.month, 1, 12) || !FieldInRange(fields.day, 1, 31)
        || !FieldInRange(fields.hour, 0, 23) || !FieldInRange(fields.minute, 0, 59)
        || !FieldInRange(fields.second, 0, 59) || !FieldInRange(fields.millisecond, 0, 999))
        return OleFieldsCheck::badField;
    // The year is checked after the other fields, so a bad month together with a bad year gives
    // badField.
    if (!FieldInRange(fields.year, kMinOleYear, kMaxOleYear))
        return OleFieldsCheck::outOfRange;
    const year_month_day ymd{year{fields.year}, month{static_cast<unsigned>(fields.month)},
                             day{static_cast<unsigned>(fields.day)}};
    if (!ymd.ok())
        return OleFieldsCheck::badField;

    const long long dayNumber = (sys_days{ymd} - kOleEpoch).count();
    const long long milliseconds = ((fields.hour * 60LL + fields.minute) * 60 + fields.second) * 1000
        + fields.millisecond;
    const double timeOfDay = static_cast<double>(milliseconds) / kMillisecondsPerDay;
    // The time fraction takes the sign of the day number: 29 December 1899 06:00 gives -1 - 0.25 =
    // -1.25, while 30 December 06:00 gives 0.25.
    value = dayNumber >= 0 ? static_cast<double>(dayNumber) + timeOfDay
                           : static_cast<double>(dayNumber) - timeOfDay;
    return OleFieldsCheck::valid;
}
