#pragma once
// What a plan may take of a working week beyond the calendar it is given whole, and what its
// calendar may tell of its days off: each weekday's own working times and the names of the days off.
// The plan file offers both; a plan that does not is given the calendar alone.
#include "common/dates.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Minutes of the day a weekday works, [1] Sunday .. [7] Saturday; empty: the calendar's one day.
using WeekdayHours = std::array<std::vector<std::pair<int, int>>, 8>;

// One exception of a calendar as the plan gives it: the days it covers, whether they work and when,
// and how it recurs over them (the plan file's own numbers).
struct DayException {
    common::DateTime from{}, to{};
    bool working = false;
    std::vector<std::pair<int, int>> hours; // minutes of the day of a working exception; empty: none given
    int type = 1;       // 1 daily, 2 yearly by day, 3 yearly by position, 4 monthly by day,
                        // 5 monthly by position, 6 weekly, 7 day count, 8 weekday count
    int period = 1;     // every n days, weeks, months
    int daysOfWeek = 0; // bit 0 Sunday .. bit 6 Saturday
    int month = 0;      // 0 January .. 11 December
    int monthDay = 1;
    int monthItem = 0;
    int monthPosition = 0;
    std::string name; // empty when the plan gives none
};

// A plan whose working calendar (given whole before) takes these too.
class PlanWeek {
  public:
    virtual ~PlanWeek() = default;
    // Each working weekday's own working times, and names of some of the calendar's days off
    // (midnights), as the plan the calendar comes from gave them.
    virtual void weekdetails(const WeekdayHours& hours,
                             const std::map<common::DateTime, std::string>& names) = 0;
    // The calendar's exceptions, all of them, in place of its days off: later ones override earlier.
    virtual void dayexceptions(const std::vector<DayException>& exceptions) = 0;
};

// A calendar that names the days it takes off (holidays).
class DayOffNames {
  public:
    virtual ~DayOffNames() = default;
    // The name the plan gives a date it takes off; empty when it gives none or works that day.
    virtual std::string dayOffName(int year, int month, int day) = 0;
};

// A calendar that lists its exceptions, its base calendars' first, so that later ones override.
class CalendarExceptionList {
  public:
    virtual ~CalendarExceptionList() = default;
    virtual std::vector<DayException> dayexceptions() = 0;
};

} // namespace platform
