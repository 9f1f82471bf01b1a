#pragma once
// The compact Gantt chart's test of whether a task is among the tasks the chart puts out.
struct Program;

namespace chartfamilies {

// Whether the unique ID is one of the tasks the compact Gantt's counting pass recorded.
bool IsIdOnSchedule(Program& p, long id);

} // namespace chartfamilies
