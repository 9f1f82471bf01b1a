#pragma once
// The indicator writers of the task line: figures of a task that some chart types show in
// columns 11 to 13.
struct Program;

namespace platform {
class Task;
}

namespace chartfamilies {

// Work remaining against money remaining: the share of the baseline cost still unspent (column
// 12), the share of the work still to do (13) and their difference (11), whole parts; the line's
// percent complete; the page followed.
void putouttasksindicatorType2(Program& p, platform::Task& task, long& line);
// The task's cost and actual cost in columns 11 and 12.
void putouttasksindicatorType3(Program& p, platform::Task& task, long& line);

} // namespace chartfamilies
