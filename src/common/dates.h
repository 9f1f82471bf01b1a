#pragma once
// Dates as planners see them: local date-times with minute precision, no time zones.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace common {

using DateTime = std::chrono::local_time<std::chrono::minutes>;

// The order of day, month and year in a numeric date text.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

DateTime makeDate(int year, unsigned month, unsigned day, int hour = 0, int minute = 0);
std::chrono::year_month_day dayOf(DateTime when);
int hourOf(DateTime when);
int minuteOf(DateTime when);
// 1 = Sunday .. 7 = Saturday, as the program's calendars count.
int weekdayOf(DateTime when);

// Format with the tokens yyyy, yy, mm, m, dd, d, hh, h, nn, n; other characters stand as written.
// "mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd", "m/d", "d/m", "hh", "nn" are the forms in use.
std::string formatDate(DateTime when, std::string_view format);

// Numeric dates with '/', '-' or '.' between the parts, a four-digit first part meaning
// year/month/day, an optional time ("8:00", "08:00:00", "8:00 PM"), and ISO "2025-03-01T08:00:00".
std::optional<DateTime> parseDate(std::string_view text, DateOrder order = DateOrder::MonthDayYear);
// The order implied by one of the three chart date formats ("mm/dd/yyyy" ...).
DateOrder dateOrderOf(std::string_view format);

// Whole days between two dates: the midnights crossed going from `from` to `to`.
long daysBetween(DateTime from, DateTime to);
DateTime addDays(DateTime when, long days);
DateTime addMinutes(DateTime when, long minutes);
// Midnight of the day.
DateTime startOfDay(DateTime when);

} // namespace common
