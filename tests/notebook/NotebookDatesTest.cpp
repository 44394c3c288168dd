// The notebook's dates: a file's time read in the local zone, its day heading, clock time
// and ISO time, across zones, summer time and times far from 1970.
#include "notebook/NotebookDates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace softkey {
namespace {

// Sets TZ for a test and puts back what it was.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone)
    {
        if (const char* was = std::getenv("TZ")) {
            previous = was;
        }
        Set(zone);
    }
    ~ScopedZone() { Set(previous ? previous->c_str() : nullptr); }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    static void Set(const char* zone)
    {
#ifdef _WIN32
        _putenv_s("TZ", zone ? zone : "");
        _tzset();
#else
        if (zone) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
#endif
    }
    std::optional<std::string> previous;
};

struct Expected {
    const char* iso;    // IsoTime
    const char* day;    // JapaneseDay
    const char* clock;  // ClockTime
    const char* anchor; // MachineTime
    int weekday;
};

void ExpectTime(const LocalTime& time, const Expected& want)
{
    EXPECT_EQ(IsoTime(time), want.iso);
    EXPECT_EQ(JapaneseDay(time), want.day);
    EXPECT_EQ(ClockTime(time), want.clock);
    EXPECT_EQ(MachineTime(time), want.anchor);
    EXPECT_EQ(time.weekday, want.weekday);
}

TEST(NotebookDates, ReadsFileTimesInUtc)
{
    ScopedZone zone("UTC");
    struct Case {
        const char* name;
        FileTime time;
        Expected want;
        bool beyondWindows = false; // before 1970 or after 3000
    } cases[] = {
        {"the epoch", {0, 0}, {"1970-01-01T00:00:00+00:00", "1970年1月1日(木)", "00:00", "1970-01-01T00:00", 4}},
        {"an afternoon, the fraction of a second dropped",
         {1797516309, 999999999},
         {"2026-12-17T14:05:09+00:00", "2026年12月17日(木)", "14:05", "2026-12-17T14:05", 4}},
        {"the last second of a leap day",
         {1709251199, 0},
         {"2024-02-29T23:59:59+00:00", "2024年2月29日(木)", "23:59", "2024-02-29T23:59", 4}},
        // A time before 1970 is a negative count of seconds, its fraction counted up
        // from the second before it.
        {"half a second before 1970",
         {-1, 500000000},
         {"1969-12-31T23:59:59+00:00", "1969年12月31日(水)", "23:59", "1969-12-31T23:59", 3},
         true},
        {"a summer evening of 1969",
         {-14182940, 0},
         {"1969-07-20T20:17:40+00:00", "1969年7月20日(日)", "20:17", "1969-07-20T20:17", 0},
         true},
        {"1900, no leap year",
         {-2208988800, 0},
         {"1900-01-01T00:00:00+00:00", "1900年1月1日(月)", "00:00", "1900-01-01T00:00", 1},
         true},
        {"1600, a leap year",
         {-11670955200, 0},
         {"1600-02-29T12:00:00+00:00", "1600年2月29日(火)", "12:00", "1600-02-29T12:00", 2},
         true},
        // The last second a count of nanoseconds in 64 bits holds, and the day after:
        // the notebook counts seconds, so neither is special.
        {"the end of 64-bit nanoseconds",
         {9223372036, 854775807},
         {"2262-04-11T23:47:16+00:00", "2262年4月11日(金)", "23:47", "2262-04-11T23:47", 5}},
        {"past 64-bit nanoseconds",
         {9223372800, 0},
         {"2262-04-12T00:00:00+00:00", "2262年4月12日(土)", "00:00", "2262-04-12T00:00", 6}},
        {"the last second of four-digit years",
         {253402300799, 0},
         {"9999-12-31T23:59:59+00:00", "9999年12月31日(金)", "23:59", "9999-12-31T23:59", 5},
         true},
        {"a five-digit year",
         {253402300800, 0},
         {"10000-01-01T00:00:00+00:00", "10000年1月1日(土)", "00:00", "10000-01-01T00:00", 6},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef _WIN32
        // The Windows C library reads no time before 1970 or after 3000.
        if (c.beyondWindows) {
            continue;
        }
#endif
        const LocalTime time = ToLocalTime(c.time);
        ExpectTime(time, c.want);
        EXPECT_EQ(time.utcOffsetMinutes, 0);
    }
}

// A time no calendar of the system can hold (a manifest's time is read back from a file)
// reads as the epoch rather than as garbage.
TEST(NotebookDates, ATimeBeyondTheCalendarReadsAsTheEpoch)
{
    ScopedZone zone("UTC");
    for (const int64_t seconds : {INT64_MAX, INT64_MIN}) {
        SCOPED_TRACE(seconds);
        ExpectTime(ToLocalTime({seconds, 0}),
                   {"1970-01-01T00:00:00+00:00", "1970年1月1日(木)", "00:00", "1970-01-01T00:00", 4});
    }
}

// Zones written as POSIX rules, which need no zone files; the Windows C library takes
// no summer-time rules, so these run elsewhere.
TEST(NotebookDates, ReadsFileTimesInTheLocalZone)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows C library takes no POSIX zone rules";
#endif
    struct Case {
        const char* name;
        const char* zone;
        int64_t seconds;
        Expected want;
        int offset;
    } cases[] = {
        {"ahead of UTC, the same day",
         "JST-9",
         1797516309,
         {"2026-12-17T23:05:09+09:00", "2026年12月17日(木)", "23:05", "2026-12-17T23:05", 4},
         540},
        // 15:00 UTC is midnight in Tokyo: the file belongs to the next day's heading.
        {"ahead of UTC, past midnight",
         "JST-9",
         1797519600,
         {"2026-12-18T00:00:00+09:00", "2026年12月18日(金)", "00:00", "2026-12-18T00:00", 5},
         540},
        {"behind UTC, the day before",
         "EST5EDT,M3.2.0,M11.1.0",
         1797516309 - 15 * 3600,
         {"2026-12-16T18:05:09-05:00", "2026年12月16日(水)", "18:05", "2026-12-16T18:05", 3},
         -300},
        {"half an hour ahead",
         "IST-5:30",
         1797516309,
         {"2026-12-17T19:35:09+05:30", "2026年12月17日(木)", "19:35", "2026-12-17T19:35", 4},
         330},
        // The sign covers the minutes too: -03:30, not -03:-30 or -04:30.
        {"half an hour behind",
         "NST3:30NDT,M3.2.0,M11.1.0",
         1797516309,
         {"2026-12-17T10:35:09-03:30", "2026年12月17日(木)", "10:35", "2026-12-17T10:35", 4},
         -210},
        {"fourteen hours ahead",
         "LINT-14",
         1797516309,
         {"2026-12-18T04:05:09+14:00", "2026年12月18日(金)", "04:05", "2026-12-18T04:05", 5},
         840},
        {"twelve hours behind",
         "AOE12",
         1797516309,
         {"2026-12-17T02:05:09-12:00", "2026年12月17日(木)", "02:05", "2026-12-17T02:05", 4},
         -720},
        // Summer time begins: the clock leaps from 01:59:59 to 03:00:00.
        {"the last second of winter time",
         "EST5EDT,M3.2.0,M11.1.0",
         1772953199,
         {"2026-03-08T01:59:59-05:00", "2026年3月8日(日)", "01:59", "2026-03-08T01:59", 0},
         -300},
        {"the first second of summer time",
         "EST5EDT,M3.2.0,M11.1.0",
         1772953200,
         {"2026-03-08T03:00:00-04:00", "2026年3月8日(日)", "03:00", "2026-03-08T03:00", 0},
         -240},
        // Summer time ends: 01:30 comes twice, an hour apart, told apart by the offset.
        {"01:30 the first time",
         "EST5EDT,M3.2.0,M11.1.0",
         1793511000,
         {"2026-11-01T01:30:00-04:00", "2026年11月1日(日)", "01:30", "2026-11-01T01:30", 0},
         -240},
        {"01:30 the second time",
         "EST5EDT,M3.2.0,M11.1.0",
         1793514600,
         {"2026-11-01T01:30:00-05:00", "2026年11月1日(日)", "01:30", "2026-11-01T01:30", 0},
         -300},
        {"before 1970 behind UTC",
         "EST5EDT,M3.2.0,M11.1.0",
         -1,
         {"1969-12-31T18:59:59-05:00", "1969年12月31日(水)", "18:59", "1969-12-31T18:59", 3},
         -300},
        {"past 64-bit nanoseconds ahead of UTC",
         "JST-9",
         9223372800,
         {"2262-04-12T09:00:00+09:00", "2262年4月12日(土)", "09:00", "2262-04-12T09:00", 6},
         540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedZone zone(c.zone);
        const LocalTime time = ToLocalTime({c.seconds, 0});
        ExpectTime(time, c.want);
        EXPECT_EQ(time.utcOffsetMinutes, c.offset);
    }
}

// The day headings group the files by DayNumber: equal for every time of one day, and
// growing across a month's and a year's end, whatever the lengths of the months.
TEST(NotebookDates, DayNumbersGrowWithTheDays)
{
    ScopedZone zone("UTC");
    const auto day = [](int64_t seconds) { return ToLocalTime({seconds, 0}).DayNumber(); };
    constexpr int64_t DAY = 24 * 3600;
    const int64_t leapDay = 1709251199 - DAY + 1; // 2024-02-29 00:00
    EXPECT_EQ(day(leapDay), day(leapDay + DAY - 1));
    EXPECT_LT(day(leapDay - 1), day(leapDay));
    EXPECT_LT(day(leapDay + DAY - 1), day(leapDay + DAY));
    const int64_t newYear = 1704067200; // 2024-01-01 00:00
    EXPECT_LT(day(newYear - 1), day(newYear));
    EXPECT_EQ(day(newYear), day(newYear + DAY - 1));
    // Every day of four years, with its leap day, comes after the day before it.
    for (int64_t at = newYear; at < newYear + 4 * 366 * DAY; at += DAY) {
        ASSERT_LT(day(at - DAY), day(at)) << at;
    }
}

TEST(NotebookDates, WritesTimesTheWayTheNotebookShowsThem)
{
    struct Case {
        LocalTime time;
        Expected want;
    } cases[] = {
        // Months and days without a leading zero in the heading, with one elsewhere.
        {{2026, 1, 5, 1, 9, 7, 3, 0},
         {"2026-01-05T09:07:03+00:00", "2026年1月5日(月)", "09:07", "2026-01-05T09:07", 1}},
        {{987, 6, 5, 6, 0, 0, 0, 60}, {"0987-06-05T00:00:00+01:00", "987年6月5日(土)", "00:00", "0987-06-05T00:00", 6}},
        // A weekday outside the week (never read from the system) is written as Sunday
        // rather than read past the table of names.
        {{2026, 1, 5, 7, 0, 0, 0, 0},
         {"2026-01-05T00:00:00+00:00", "2026年1月5日(日)", "00:00", "2026-01-05T00:00", 7}},
        {{2026, 1, 5, -1, 0, 0, 0, 0},
         {"2026-01-05T00:00:00+00:00", "2026年1月5日(日)", "00:00", "2026-01-05T00:00", -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want.iso);
        ExpectTime(c.time, c.want);
    }
}

} // namespace
} // namespace softkey
