/*
 * Turns a heading row's unit name and a date into the bounds and texts of time-scale cells. unitOf
 * reads the name, periodStart snaps a date back to its period, and periodsAfter steps on from
 * there. wholePeriods joins these with unitMinutes to widen a window to its finest row. The two
 * label functions then give texts for a cell's start date. Nothing is kept between calls; month,
 * quarter and year arithmetic all passes through monthStart.
 */
#include "platform/drayline/render/timescale.h"

#include "common/text.h"

#include <algorithm>
#include <array>

namespace platform::drayline::render {

using namespace std::chrono;
using common::DateTime;

namespace {

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Carries months outside 1..12 into the year, so callers can add or subtract months freely: month
// 14 of 2027 is 1 February 2028, month 0 is 1 December 2026.
DateTime monthStart(int year, int month) // month may run past 1..12
{
    const int zeroBased = month - 1;
    // Integer division rounds toward zero, so negative values are shifted by 11 first to round
    // down: month 0 gives (-1 - 11) / 12 = -1, the year before.
    const int y = year + (zeroBased >= 0 ? zeroBased / 12 : (zeroBased - 11) / 12);
    const int m = ((zeroBased % 12) + 12) % 12 + 1;
    return common::makeDate(y, static_cast<unsigned>(m), 1);
}

} // namespace

std::optional<TimeUnit> unitOf(std::string_view name)
{
    const std::string key = common::keyOf(name);
    if (key == "hourly" || key == "hour" || key == "hours") return TimeUnit::Hour;
    // "custom" shares Day here, so code that must tell the two apart has to test the name itself,
    // as wholePeriods does.
    if (key == "daily" || key == "day" || key == "days" || key == "custom") return TimeUnit::Day;
    if (key == "weekly" || key == "week" || key == "weeks") return TimeUnit::Week;
    if (key == "monthly" || key == "month" || key == "months") return TimeUnit::Month;
    if (key == "quarterly" || key == "quarter" || key == "quarters") return TimeUnit::Quarter;
    if (key == "yearly" || key == "year" || key == "years") return TimeUnit::Year;
    return std::nullopt;
}

DateTime periodStart(DateTime when, TimeUnit unit, int weekStart)
{
    const year_month_day day = common::dayOf(when);
    const int y = static_cast<int>(day.year());
    const int m = static_cast<int>(static_cast<unsigned>(day.month()));
    switch (unit) {
    case TimeUnit::Hour:
        return floor<hours>(when);
    case TimeUnit::Day:
        return common::startOfDay(when);
    case TimeUnit::Week: {
        // Days since the week began; adding 7 keeps the remainder from going negative. With weeks
        // from Monday (2), a Sunday (1) goes back (1 - 2 + 7) % 7 = 6 days.
        const int back = (common::weekdayOf(when) - weekStart + 7) % 7;
        return common::addDays(common::startOfDay(when), -back);
    }
    case TimeUnit::Month:
        return monthStart(y, m);
    case TimeUnit::Quarter:
        // Rounds down to month 1, 4, 7 or 10: August gives 7 / 3 * 3 + 1 = 7.
        return monthStart(y, (m - 1) / 3 * 3 + 1);
    case TimeUnit::Year:
        return monthStart(y, 1);
    }
    return when;
}

// Hours, days and weeks keep the offset of `when` within its period; months, quarters and years
// land on the first of a month, so 15 March plus one month is 1 April. Pass a period's start to
// get the next period's start.
DateTime periodsAfter(DateTime when, TimeUnit unit, int count)
{
    const year_month_day day = common::dayOf(when);
    const int y = static_cast<int>(day.year());
    const int m = static_cast<int>(static_cast<unsigned>(day.month()));
    switch (unit) {
    case TimeUnit::Hour:
        return when + hours(count);
    case TimeUnit::Day:
        return common::addDays(when, count);
    case TimeUnit::Week:
        return common::addDays(when, 7L * count);
    case TimeUnit::Month:
        return monthStart(y, m + count);
    case TimeUnit::Quarter:
        return monthStart(y, m + 3 * count);
    case TimeUnit::Year:
        return monthStart(y + count, m);
    }
    return when;
}

std::pair<DateTime, DateTime> wholePeriods(DateTime start, DateTime end,
                                           const std::vector<std::pair<std::string, int>>& units,
                                           int weekStart)
{
    std::optional<std::pair<TimeUnit, int>> finest;
    for (const auto& [name, count] : units) {
        // Tested before unitOf, which would take it for a plain day row. One such row anywhere in
        // the list leaves the window as it is, whatever finer rows came before.
        if (common::iequals(name, "custom")) return {start, end};
        const auto unit = unitOf(name);
        if (!unit) continue;
        const int n = std::max(1, count);
        // Compares the length of a whole cell, not the unit alone: 4 weeks (40320 minutes) are
        // finer than 1 month (43830). On a tie the earlier row stays.
        if (!finest || unitMinutes(*unit) * n < unitMinutes(finest->first) * finest->second)
            finest = std::pair{*unit, n};
    }
    if (!finest || end <= start) return {start, end};
    const auto [unit, count] = *finest;
    const DateTime from = periodStart(start, unit, weekStart);
    // The cells run in steps of `count` units from the first; the last one ends at or after `end`.
    // Far enough past the end's own period to step there in one go.
    DateTime to = periodStart(end, unit, weekStart);
    // An end already on a boundary stays, so no empty period is added.
    if (to < end) to = periodsAfter(to, unit, 1);
    // Cells of several units are counted from `from`, so the end must fall on one of their steps.
    // For 2-month cells over 10 January to 5 March, `to` is first 1 April; the steps 1 January, 1
    // March, 1 May move it to 1 May. If the guard stops the loop early, `to` keeps its single-unit
    // boundary.
    if (count > 1) {
        DateTime cell = from;
        for (int guard = 0; cell < to && guard < 100000; ++guard)
            cell = periodsAfter(cell, unit, count);
        if (cell >= to) to = cell;
    }
    return {from, to};
}

// Months, quarters and years are averages over a year of 365.25 days (525960 / 12 = 43830), good
// for comparing lengths but not for stepping dates.
double unitMinutes(TimeUnit unit)
{
    switch (unit) {
    case TimeUnit::Hour:
        return 60;
    case TimeUnit::Day:
        return 1440;
    case TimeUnit::Week:
        return 10080;
    case TimeUnit::Month:
        return 43830;
    case TimeUnit::Quarter:
        return 131490;
    case TimeUnit::Year:
        return 525960;
    }
    return 1440;
}

std::vector<std::string> periodLabels(DateTime when, TimeUnit unit, int dateFormat)
{
    const year_month_day day = common::dayOf(when);
    const int y = static_cast<int>(day.year());
    const unsigned m = static_cast<unsigned>(day.month());
    const std::string month = kMonths[m - 1];
    const std::string year = std::to_string(y);
    // The length check keeps substr in range for a one-digit year; 2027 gives '27.
    const std::string shortYear = "'" + year.substr(year.size() >= 2 ? year.size() - 2 : 0);
    switch (unit) {
    case TimeUnit::Hour:
        return {common::formatDate(when, "h:nn"), common::formatDate(when, "h")};
    case TimeUnit::Day: {
        const std::string weekday = kWeekdays[static_cast<size_t>(common::weekdayOf(when) - 1)];
        const std::string date = common::formatDate(when, "d");
        return {weekday + " " + date, date, weekday.substr(0, 1)};
    }
    case TimeUnit::Week: {
        const std::string date = common::formatDate(when, dateFormat == 1 ? "d/m" : "m/d");
        return {date, common::formatDate(when, "d")};
    }
    case TimeUnit::Month:
        return {month + " " + year, month.substr(0, 3) + " " + year, month.substr(0, 3) + " " + shortYear,
                month.substr(0, 3), month.substr(0, 1)};
    case TimeUnit::Quarter: {
        // November gives (11 - 1) / 3 + 1 = 4, so the labels run from "Q4 2027" down to "4".
        const std::string quarter = "Q" + std::to_string((m - 1) / 3 + 1);
        return {quarter + " " + year, quarter + " " + shortYear, quarter, quarter.substr(1)};
    }
    case TimeUnit::Year:
        return {year, shortYear};
    }
    return {};
}

std::vector<std::string> mergedPeriodLabels(DateTime when, int dateFormat)
{
    const year_month_day day = common::dayOf(when);
    const std::string year = std::to_string(static_cast<int>(day.year()));
    const std::string shortYear = "'" + year.substr(year.size() >= 2 ? year.size() - 2 : 0);
    const std::string month = kMonths[static_cast<unsigned>(day.month()) - 1];
    const bool dayFirst = dateFormat == 1;
    return {common::formatDate(when, dayFirst ? "d/m/yyyy" : "m/d/yyyy"),
            common::formatDate(when, dayFirst ? "d/m/yy" : "m/d/yy"), month.substr(0, 3) + " " + shortYear,
            shortYear};
}

} // namespace platform::drayline::render
