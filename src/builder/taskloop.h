#pragma once
// Task selection and the task loops: one chart line per selected task of the plan.
#include "common/variant.h"

struct Program;

namespace platform {
class Task;
}

namespace builder {

// Whether the task passes the wizard's task filter: True, the value of one of its flag fields, or
// empty (a filter this program does not know lets no task pass).
common::Variant GetSelectFlag(Program& p, platform::Task* task);
// The task loop inside the status texts "start" and "finish".
void TasksDray1(Program& p);
// Counts the selected tasks, puts out one line per task, then draws the dependencies and sorts
// the symbols of every line. Esc stops it with the lines already put out.
void PutOutTasks(Program& p);
// Every task of the plan whose start slipped (no count, no links, no sorting).
void PutOutSlippingTasks(Program& p);
// The selected tasks that have not started (no count, no links, no sorting).
void PutOutUnstartedTasks(Program& p);
// Gives the line its outline level, the plan's level raised by one while no level below 0 was met,
// clamped to 1..20; the caller's level holds the level set.
void setfixoutlinelevel(Program& p, long& line, int& level);
// Ends the program when the user pressed Esc (the loops of the data graphs).
void checkforcancel(Program& p);
void refreshchart(Program& p);
void refreshtaskline(Program& p, long& line);
void shadesingletask(Program& p, platform::Task& task);

// Grows the per-line tables (successors, line keys) to currentline + 1 entries, keeping them.
void growlinetables(Program& p);
// Starts the per-line tables afresh with one entry each.
void startlinetables(Program& p);

} // namespace builder
