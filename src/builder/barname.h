#pragma once
// Which end of a bar carries the task's name on a line of a Compact Gantt group, where the bars of
// a summary's children stand on lines of their own: the schedule is taken as 230 characters wide,
// and a name that fits over its bar at that scale goes at the bar's start, else at its finish.
#include "common/dates.h"

#include <string>

namespace builder {

// Whether the name goes at the start of the bar from `start` to `finish`, on a plan that runs from
// `planstart` to `planfinish`.
bool nameatbarstart(const std::string& name, common::DateTime start, common::DateTime finish,
                    common::DateTime planstart, common::DateTime planfinish);

} // namespace builder
