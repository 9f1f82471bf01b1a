#pragma once
// The dates of a new plan's task from the symbols of its chart line: start and finish, baseline
// dates, milestone and percent complete; one subtask per symbol where the line is no single task;
// optionally the symbols tagged with the new task's unique id.
#include "common/dates.h"
#include "common/variant.h"
#include "existingchart/exportoutline.h"

#include <memory>
#include <optional>
#include <set>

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

// The unique ids of the tasks a conversion gave dates of their own.
using DatedTasks = std::set<long>;

// The percent complete a line shows in a column of percent complete ("0", "40%"), if it does.
std::optional<double> shownpercent(platform::DraylineObject& chart, long line);

// The role of a symbol: its toolbox type's usage, lower case; a normal symbol whose tag names a
// baseline date ("12,BaselineFinish") draws that baseline date (a chart whose toolbox draws the
// baseline finish with a plain symbol), a baseline symbol whose tag names another date (an actual
// finish) none.
std::string symbolusage(const std::string& toolboxusage, const std::string& tag);

// A symbol's date with its time of day.
common::Variant symboldate(platform::DraylineObject& chart, long line, int symbol);

// Dates the line's task (and the subtasks it makes) from the line's symbols. Raises the export's
// task count for each subtask and notes baseline symbols. On a line that names a summary, the
// symbols of one task date a subtask below it; on a further line of a summary, the tasks of its
// symbols stand beside each other, the first of them the line's own; the symbols a line draws for
// tasks with lines of their own take no part.
void SetTaskDatesFromSymbols(Program& p, platform::Project& plan, platform::DraylineObject& chart, long line,
                             const std::shared_ptr<platform::Task>& linetask, long linelevel,
                             long symbolcount, const LinePlace& place, DatedTasks& dated);
// The dates and progress the chart holds for a summary, on its task.
void sethelddates(Program& p, platform::Task& task, const HeldDates& held, DatedTasks& dated);

} // namespace existingchart
