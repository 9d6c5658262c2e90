#pragma once
#include "platform/OleCalendar.h"
#include "Random.h"

#include <vector>

namespace sample {

inline DATE CalendarDate(int year, int month, int day)
{
    OleDateFields fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    DATE value = 0;
    MakeOleDate(fields, value);
    return value;
}

// A time of day during opening hours, on a quarter hour.
inline DATE OfficeHours(Random& random)
{
    return static_cast<double>(random.Between(8 * 4, 18 * 4)) / (24 * 4);
}

// When a client came and when the sessions took place: IDs ascend with
// occasional gaps (deleted sessions), each session a few days after the last.
struct History {
    DATE created = 0;
    std::vector<long> sessionIds;
    std::vector<DATE> sessionTimes;

    History(Random& random, long sessions)
    {
        static const DATE kFirstDay = CalendarDate(2012, 1, 9);
        created = kFirstDay + static_cast<double>(random.Below(9 * 365)) + OfficeHours(random);
        long id = 0;
        DATE day = static_cast<double>(static_cast<long>(created));
        for (long i = 0; i < sessions; ++i) {
            id += random.Percent(10) ? random.Between(2, 4) : 1;
            day += static_cast<double>(random.Between(1, 21));
            sessionIds.push_back(id);
            sessionTimes.push_back(day + OfficeHours(random));
        }
    }

    DATE LastActivity() const { return sessionTimes.empty() ? created : sessionTimes.back(); }
};

}
