#pragma once
// The dates of a new plan's task from the symbols of its chart line: start and finish, baseline
// dates, milestone and percent complete; one subtask per symbol where the line is no single task;
// optionally the symbols tagged with the new task's unique id.
#include "common/dates.h"
#include "common/variant.h"

#include <memory>

struct Program;

namespace platform {
class DraylineObject;
class Project;
class Task;
} // namespace platform

namespace existingchart {

// The date order of the chart's date texts (its own date format).
common::DateOrder chartdateorder(platform::DraylineObject& chart);
// A date text of the chart as a date; error 13 naming the text when it is none.
common::DateTime chartdate(platform::DraylineObject& chart, const std::string& text);

// Dates the line's task (and the subtasks it makes) from the line's symbols. Raises the export's
// task count for each subtask and notes baseline symbols.
void SetTaskDatesFromSymbols(Program& p, platform::Project& plan, platform::DraylineObject& chart, long line,
                             const std::shared_ptr<platform::Task>& linetask, long linelevel,
                             long symbolcount);

} // namespace existingchart
