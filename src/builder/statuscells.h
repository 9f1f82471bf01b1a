#pragma once
// The per-line cells that some chart types prepare columns for: the stoplight cell of the
// step-by-step Gantt chart, the cost and schedule status cells of the status report types and the
// earned-value cells of the graph on schedule.
#include <string>

struct Program;

namespace platform {
class Task;
}

namespace builder {

// "1", "2" or "3" for the task by the stoplight kind, or the empty text when no cell is written.
std::string stoplightcellvalue(Program& p, platform::Task& task);
// " 1" to " 3" from the task's cost against its actual cost; empty when either is not set.
std::string coststatusvalue(platform::Task& task);
// " 1" to " 4" from the task's finish against its baseline finish.
std::string schedulestatusvalue(platform::Task& task);
// The earned-value cells of the graph on schedule, in the plan's money: baseline cost, ACWP, BCWP
// and BCWS in columns 11 to 14 of a task without outline children, CV and SV in columns 2 and 3
// of every task.
void putoutearnedvaluecells(Program& p, platform::Task& task, long line);
// The cost and schedule status columns of the chart types that show them (the top level tasks and
// the first project status report; the variance stoplights' finish light), by the chart's type key;
// the others keep theirs.
void setstatuscolumnsoftype(Program& p);
// The status cell in column 2 of the finish dates charts with status, in words as the plan's status
// field reads ("Complete", "Not Started", "In Progress"), not the bare codes 1, 2 and 3 that no
// key on the page explains.
std::string finishstatusvalue(platform::Task& task);
// The chart types whose column 2 holds that status.
bool showsfinishstatus(const std::string& typekey);
// Writes the cells whose columns the chart type set up (a column below 0 means none), and the
// earned-value cells of the graph on schedule.
void putoutstatuscells(Program& p, platform::Task& task, long line);

} // namespace builder
