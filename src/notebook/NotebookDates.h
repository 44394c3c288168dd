// The dates and times of a notebook, in the local time zone, written the Japanese way:
// 2026年12月17日(木) and 14:05.
#pragma once

#include "notebook/NotebookFiles.h"

#include <cstdint>
#include <string>

namespace softkey {

struct LocalTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;
    int weekday = 4; // 0 Sunday to 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetMinutes = 0; // how far the local time is ahead of UTC

    // The same number for every time of one day, growing with the days.
    int DayNumber() const { return (year * 100 + month) * 100 + day; }
};

// A file's time in the local time zone (TZ where it is set).
LocalTime ToLocalTime(FileTime time);

// 2026年12月17日(木)
std::string JapaneseDay(const LocalTime& time);
// 14:05
std::string ClockTime(const LocalTime& time);
// 2026-12-17T14:05, for a time element's datetime.
std::string MachineTime(const LocalTime& time);
// 2026-12-17T14:05:09+09:00: ISO 8601 to the second, with the offset from UTC.
std::string IsoTime(const LocalTime& time);

} // namespace softkey
