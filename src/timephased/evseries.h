#pragma once
// The earned-value series: the plan's earned-value figures period by period into the value sets.
#include "common/dates.h"

#include <string>

struct Program;

namespace timephased {

// Stores one period value that is not 0 (negative variances too); a value the store does not
// keep at that date goes once more to the day before. The date goes to the chart as a date, not as
// a text that the chart would read month first whatever the chart's own order.
void putglobalvaluesetvalue(Program& p, const std::string& name, common::DateTime day, double value);
// The same for a date text in the chart's order.
void putglobalvaluesetvalue(Program& p, const std::string& name, const std::string& date, double value);

// The series, in the driver's order. Each stops by itself on a failure or on Esc.
void SetGlobalValueSets(Program& p);             // earned value, "EV"
void setglobalvaluesetsbcws(Program& p);         // planned value, "PV"
void setglobalvaluesetsacwp(Program& p);         // actual cost, "AC"
void setglobalvaluesetscost(Program& p);         // cost, "COST"
void setglobalvaluesetsbaselinecost(Program& p); // baseline cost
void setglobalvaluesetssv(Program& p);           // schedule variance
void setglobalvaluesetssvcv(Program& p);         // cost variance
void setglobalvaluesetscpispi(Program& p);       // performance indices and remaining funds

} // namespace timephased
