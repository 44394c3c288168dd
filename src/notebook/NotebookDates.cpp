// The dates and times of a notebook.
#include "notebook/NotebookDates.h"

#include "notebook/NotebookTexts.h"

#include <cstdio>
#include <ctime>

namespace softkey {

namespace {

// Days from 1970-01-01 to the date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, int month, int day)
{
    // January and February count as months 10 and 11 of the year before, so a leap day ends its
    // year; 1970-01-01 becomes year 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080,
    // and 4·146097+135080−719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years, so era stays correct
    // before year 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

LocalTime ToLocalTime(FileTime time)
{
    const int64_t seconds = time.seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
#ifdef _WIN32
    // When the conversion fails, the default LocalTime (1970-01-01, a Thursday, offset 0) is
    // returned.
    if (localtime_s(&parts, &t) != 0) {
        return {};
    }
#else
    if (localtime_r(&t, &parts) == nullptr) {
        return {};
    }
#endif
    LocalTime local{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                    parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    // The local time read as if it were UTC, less the time itself: the zone's offset then.
    const int64_t localSeconds =
        ((DaysFromCivil(local.year, local.month, local.day) * 24 + local.hour) * 60 + local.minute) * 60 + local.second;
    // For example, local 09:00 at 00:00 UTC gives a difference of 32400 seconds, so the offset is
    // 540 minutes.
    local.utcOffsetMinutes = static_cast<int>((localSeconds - seconds) / 60);
    return local;
}

std::string JapaneseDay(const LocalTime& time)
{
    // A weekday outside 0 to 6 falls back to 0, so the table lookup stays in range.
    const int weekday = time.weekday >= 0 && time.weekday < 7 ? time.weekday : 0;
    return std::to_string(time.year) + "年" + std::to_string(time.month) + "月" + std::to_string(time.day) + "日(" +
           texts::NOTEBOOK_WEEKDAYS[weekday] + ")";
}

std::string ClockTime(const LocalTime& time)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
    return text;
}

std::string MachineTime(const LocalTime& time)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute);
    return text;
}

std::string IsoTime(const LocalTime& time)
{
    // The sign is written on its own and the size is split into hours and minutes, so −330 gives
    // "-05:30" and 540 gives "+09:00".
    const int offset = time.utcOffsetMinutes < 0 ? -time.utcOffsetMinutes : time.utcOffsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second, time.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

} // namespace softkey
