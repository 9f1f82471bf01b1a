#pragma once
// The indicator writers of the task line: figures of a task that some chart types show in
// columns 11 to 13.
struct Program;

namespace platform {
class Task;
}

namespace chartfamilies {

// Percent complete, percent of the budget spent and percent of the work done in columns 11 to 13
// (work remaining against money remaining).
void putouttasksindicatorType2(Program& p, platform::Task& task, long& line);
// The task's cost and actual cost in columns 11 and 12.
void putouttasksindicatorType3(Program& p, platform::Task& task, long& line);

} // namespace chartfamilies
