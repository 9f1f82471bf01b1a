#pragma once
// Indicator and stoplight columns: the stoplight column of the step-by-step Gantt chart with its
// legend, and the letter and number cells of the stoplight chart types.
#include "common/variant.h"

#include <array>
#include <string>

struct Program;

namespace platform {
class Task;
}

namespace builder {

// The stoplight cells of one task line, for the chart types that have them. Only those types
// read the task's values, so a task whose values cannot be read troubles no other chart.
void putoutspecialindicatorcolumns(Program& p, platform::Task& task, long& line);
// The user-defined indicator cells of objtask on currentline (a build defines none).
void PutOutIndicatorStuff(Program& p);
// The legend items that key the stoplight column's green, yellow and red lights.
inline constexpr std::array<int, 3> stoplightlegenditems = {4, 5, 10};
// The stoplight column of the step-by-step Gantt chart: takes the next right-hand column and,
// for a known stoplight kind, defines the column and its legend.
void setupstoplightcolumn(Program& p);
// Defines the stoplight column in the first free column among 11 to 20, with its legend.
void setupstoplightcolumn2(Program& p);

// The cell rules of the stoplight chart types, from the task's values.
// "stoplightindicators", column 11: "Y" at no cost variance, "R" over, "G" under.
std::string costvarianceletter(double costvariance);
// "stoplightindicators", column 13: "C" complete, "L" late, "O" otherwise.
std::string progressletter(double percentcomplete, const common::Variant& status);
// "costandschedulestoplight", column 11: "4" complete, "1" cost and schedule OK, "2" one of them,
// "3" neither.
std::string costandschedulenumber(double costvariance, const common::Variant& status, double percentcomplete);
// "statusstoplight", column 11: the task's status as the stoplight number (0 -> 4); any other
// value as it is.
common::Variant statusstoplightvalue(const common::Variant& status);
// A task's cost variance as the cells take it: 0 when the plan gives it as text.
double costvariancevalue(const common::Variant& value);

} // namespace builder
