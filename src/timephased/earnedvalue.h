#pragma once
// The nine earned-value value sets of data graph 1 and their filling.
struct Program;

namespace timephased {

// Names and formats the earned-value slots (nothing on the user's own template).
void createearnedvaluevaluesets(Program& p);
// Fills the earned-value sets from the plan up to the project finish; Esc stops the fills and the
// chart is finished with what they stored.
void setearnedvaluevaluesets(Program& p);
// Fills the chart's earned-value sets (and the remaining funds its graph shows) again from the plan
// a chart is refreshed from, at the chart's own period, so that its curves read the same plan as
// its refreshed columns. False, with nothing changed, for a chart without earned-value sets.
bool refreshearnedvaluevaluesets(Program& p);

} // namespace timephased
