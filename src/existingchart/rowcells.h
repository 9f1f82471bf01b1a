#pragma once
// The cells and percent complete of a refreshed line, and the refresh flag that marks a task of
// the plan as one the chart already shows.
#include <memory>
#include <optional>
#include <string>

struct Program;

namespace platform {
class Task;
}

namespace existingchart {

// The task field that a flag field choice stands for ("Flag 4" -> "Flag4"); nothing for a choice
// that names none of Flag 1 to Flag 20.
std::optional<std::string> refreshflagproperty(const std::string& choice);

// Rewrites the line's tagged cells ("Refresh All Columns") and its percent complete ("Refresh
// Percent Complete") from the line's task, and flags the task.
void RefreshColumnsOnTaskRow(Program& p, long line);
void setrefreshflag(Program& p, platform::Task& task, bool value);
bool getrefreshflag(Program& p, platform::Task& task);

} // namespace existingchart
