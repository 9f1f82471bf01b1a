#pragma once
// Working days of a plan's calendars: weekdays through the base calendar chain, then exceptions.
#include "platform/planfile/planmodel.h"

#include "common/dates.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace platform::planfile {

// Whether a weekday (1 Sunday .. 7 Saturday) works in the calendar, following its base calendars;
// Monday to Friday when no calendar of the chain says.
bool weekdayWorks(const PlanData& plan, long calendarUid, int weekday);
// The working times of a weekday (minutes of the day), following the base calendars: empty when it
// does not work, the standard day (08:00-12:00, 13:00-17:00) when it works and no calendar says when.
std::vector<std::pair<int, int>> weekdayHours(const PlanData& plan, long calendarUid, int weekday);
// Whether a date works: the last exception or recurring rule that covers it, else its weekday.
bool dayWorks(const PlanData& plan, long calendarUid, int year, int month, int day);
// The name of the exception that takes the day off, the calendar's own before its base's; empty
// when none does or it has no name.
std::string dayOffName(const PlanData& plan, long calendarUid, int year, int month, int day);
// The exceptions of the calendar and its base calendars, the farthest base's first, so that a later
// one overrides an earlier one as the calendar's own override its base's.
std::vector<CalendarException> chainExceptions(const PlanData& plan, long calendarUid);
// Whether one exception covers the date (midnight of the day).
bool exceptionCovers(const CalendarException& exception, common::DateTime day);

// Whether days work, as dayWorks answers, for a walk over many days: a day that no exception of
// the plan's calendars reaches is answered by its weekday, known once. Kept only while the plan's
// calendars do not change.
class WorkingDays {
  public:
    WorkingDays(const PlanData& plan, long calendarUid);
    bool works(common::DateTime day) const; // day: its midnight
    // The working times of a day (minutes of the day, in order; empty when it does not work): a
    // working exception's own times, else its weekday's.
    const std::vector<std::pair<int, int>>& hours(common::DateTime day) const;

  private:
    const PlanData& plan_;
    long calendarUid_;
    std::array<bool, 8> weekdays_{}; // by weekday, 1 Sunday .. 7 Saturday
    std::array<std::vector<std::pair<int, int>>, 8> weekdayHours_{};
    // The times of a working day whose weekday has none: the standard day.
    std::vector<std::pair<int, int>> standardDay_;
    // The days exceptions reach, joined where they overlap: each from its first midnight to its
    // end, in order.
    std::vector<std::pair<common::DateTime, common::DateTime>> reached_;
};

} // namespace platform::planfile
