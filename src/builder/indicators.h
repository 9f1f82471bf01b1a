#pragma once
// Indicator and stoplight cells of a task line.
struct Program;

namespace platform {
class Task;
}

namespace builder {

// The stoplight cells of one task line, for the chart types that have them.
void putoutspecialindicatorcolumns(Program& p, platform::Task& task, long& line);
// The user-defined indicator cells of objtask on currentline (a build defines none).
void PutOutIndicatorStuff(Program& p);
// The stoplight column of the step-by-step Gantt chart.
void setupstoplightcolumn(Program& p);

} // namespace builder
