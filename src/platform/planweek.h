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

// A plan whose working calendar (given whole before) takes these too.
class PlanWeek {
  public:
    virtual ~PlanWeek() = default;
    // Each working weekday's own working times, and names of some of the calendar's days off
    // (midnights), as the plan the calendar comes from gave them.
    virtual void weekdetails(const WeekdayHours& hours,
                             const std::map<common::DateTime, std::string>& names) = 0;
};

// A calendar that names the days it takes off (holidays).
class DayOffNames {
  public:
    virtual ~DayOffNames() = default;
    // The name the plan gives a date it takes off; empty when it gives none or works that day.
    virtual std::string dayOffName(int year, int month, int day) = 0;
};

} // namespace platform
