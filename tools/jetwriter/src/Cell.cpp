/*
 * Turns calendar fields into the day counts that cells store, and throws JetWriterError on any
 * out-of-range part. Both builders count days with daysFromCivil on the proleptic Gregorian
 * calendar. They differ only in epoch, lowest allowed year and sub-second unit.
 */
#include "jetwriter/Cell.h"

#include "jetwriter/AccessWriter.h"

namespace varrowmere::jet {

namespace {
// Days from 1970-01-01 in the proleptic Gregorian calendar.
long daysFromCivil(long y, long m, long d) {
    // Moving January and February into the previous year makes each year start in March, so a leap
    // day falls last and the day-of-year formula needs no leap case.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
} // namespace

Cell Cell::dateTime(int year, int month, int day, int hour, int minute, int second,
                    int millisecond) {
    // A day past the month's end shows up as a day number that reaches the next month's first:
    // 2023-02-29 counts the same as 2023-03-01 and is refused.
    const bool valid = year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                       daysFromCivil(year, month, day) < daysFromCivil(year, month, 1) + 31 &&
                       (day <= 28 || daysFromCivil(year, month, day) <
                                         (month == 12 ? daysFromCivil(year + 1, 1, 1)
                                                      : daysFromCivil(year, month + 1, 1))) &&
                       hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
                       second < 60 && millisecond >= 0 && millisecond < 1000;
    if (!valid)
        throw JetWriterError("invalid date/time " + std::to_string(year) + "-" +
                             std::to_string(month) + "-" + std::to_string(day) + " " +
                             std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                             std::to_string(second) + "." + std::to_string(millisecond));
    // Days from 1899-12-30 plus the time as a fraction of a day, so 2024-01-01 12:00 gives 45292 +
    // 0.5.
    const double whole = double(daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30));
    const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    return Cell::days(whole + ms / 86400000.0);
}

Cell Cell::extendedDateTime(int year, int month, int day, int hour, int minute, int second,
                            std::int32_t ticks) {
    const long dayNumber = daysFromCivil(year, month, day);
    const long nextMonth =
        month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, month + 1, 1);
    const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                       dayNumber < nextMonth && hour >= 0 && hour < 24 && minute >= 0 &&
                       minute < 60 && second >= 0 && second < 60 && ticks >= 0 &&
                       ticks < 10000000;
    if (!valid)
        throw JetWriterError("invalid extended date/time " + std::to_string(year) + "-" +
                             std::to_string(month) + "-" + std::to_string(day) + " " +
                             std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                             std::to_string(second) + "+" + std::to_string(ticks));
    ExtendedDateTimeValue v;
    // Counted from 0001-01-01, so the lowest allowed date stores day 0. The time is split into
    // whole seconds plus ticks below 10,000,000 rather than kept as a fraction.
    v.days = dayNumber - daysFromCivil(1, 1, 1);
    v.seconds = (hour * 60 + minute) * 60 + second;
    v.ticks = ticks;
    return Cell(Storage(v));
}

} // namespace varrowmere::jet
