#pragma once
// The nine earned-value value sets of data graph 1 and their filling.
struct Program;

namespace timephased {

inline constexpr const char* earnedValueNotFilledText =
    "The earned-value values of this chart are not filled yet: its graph stays empty.";

// Names and formats the earned-value slots (nothing on the user's own template).
void createearnedvaluevaluesets(Program& p);
// Fills the earned-value sets from the plan up to the project finish.
void setearnedvaluevaluesets(Program& p);

} // namespace timephased
