#pragma once
// Time-phased values of a task (the project summary task for the whole plan), spread over the
// working days of the plan's calendar the way the task's totals and dates imply.
#include "platform/msproject.h"

#include <string>

namespace platform::planfile {

class PlanDocument;

// Periods from the one holding `startDate` to the one holding `finishDate` (date texts in the
// configured order), in units 0 years .. 4 days, `count` units per period; the value of one data
// type number per period. A date text that is no date, or an unknown unit: error 1004.
TimeScaleValues timeScaleData(PlanDocument& plan, long row, const std::string& startDate,
                              const std::string& finishDate, long type, int unit, int count);

// What a task (or a summary task's subtasks) earned (type 11), planned (12) or cost (120) up to
// the plan's status date, by the same rules as the time-phased values.
double earnedValueToStatus(PlanDocument& plan, long row, long type);

} // namespace platform::planfile
