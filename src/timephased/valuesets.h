#pragma once
// Data graphs 1 and 2 under the schedule and the value sets they show.
#include "common/dates.h"

#include <cstdint>
#include <string>

struct Program;
namespace platform {
class DraylineObject;
}

namespace timephased {

inline constexpr const char* missingValueSetText = " does not exist on this template.  Exiting wizard";
inline constexpr const char* noTimeScaledValuesText = ": the plan holds no time-phased values of this field.";
// The field number of a name that has no time-phased values.
inline constexpr int noTimeScaledField = -1;

// Builds both data graphs from the wizard's data-graph choices.
void createvaluesets(Program& p);
// Names value set `slot` of a chart, styles it as the set of list `position` (1 to 6: its colour)
// in graph `graph`, includes it there and sets its cumulative flag; its values are the caller's.
void setupvalueset(Program& p, platform::DraylineObject& chart, int graph, int slot, const std::string& name,
                   int position, int cumulative);
// Whether a data graph list names a field: not "none", and three characters at least.
bool chosenvalueset(const std::string& name);
// Empties both data graphs and the chart's nine value sets.
void clearvaluesets(platform::DraylineObject& chart);
// A value set of work (drawn in the plan's work unit, without a currency sign).
bool isworkvalueset(const std::string& name);
// The number that the plan's time-scaled reads take for a field; the name is left blank-free and
// lower case. A field the table does not know gives noTimeScaledField.
int gettimescaledfieldnumber(std::string& fieldName);
// Fills the named value set from the plan's time-phased values of the summary task.
void fillvaluesetfromproject(Program& p, std::int16_t fieldNumber, const std::string& name);
// A date text of the plan information (month first) as the plan's time-phased values read their
// dates, the day alone: a text in the chart's order (day first, say) is read otherwise by the plan.
std::string plandaytext(const std::string& planDateText);
// The date under which a period's value is stored: its last day, so that it lands in its period.
common::DateTime valuesetdate(common::DateTime periodEnd);
// Includes the value set in the data graph; a chart without that set ends the program.
void includevalueset(Program& p, const std::string& name, std::int16_t graph);
// Called by the task line of road maps with value sets; the line needs nothing from it.
void PutOutValueSets(Program& p);

} // namespace timephased
