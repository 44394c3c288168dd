// The dates and times of a notebook.
#include "notebook/NotebookDates.h"

#include "notebook/NotebookTexts.h"

#include <cstdio>
#include <ctime>

namespace softkey {

LocalTime ToLocalTime(int64_t nanoseconds)
{
    // Floor division, so that a time before 1970 falls into the second it belongs to.
    int64_t seconds = nanoseconds / 1000000000;
    if (nanoseconds % 1000000000 < 0) {
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
#ifdef _WIN32
    if (localtime_s(&parts, &t) != 0) {
        return {};
    }
#else
    if (localtime_r(&t, &parts) == nullptr) {
        return {};
    }
#endif
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday, parts.tm_hour, parts.tm_min};
}

std::string JapaneseDay(const LocalTime& time)
{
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

} // namespace softkey
