#pragma once
// Lines of the coded-symbols-with-slips chart: a line holds the finish symbols of several tasks,
// which depend on completion and on the finish against the baseline finish. The refresh works out
// each task's symbols again from the plan and puts them in place of the task's old ones.
#include <string>

struct Program;

namespace common {
class Variant;
}

namespace existingchart {

// Rebuilds the symbols of the line's tasks; symbols of tasks gone and untagged ones stay.
void refreshspecial(Program& p, long line);
// Adds the task's symbols to the line at the vertical level (held to 0..2).
void AddcodedSymbolsBackIn(Program& p, double identifier, long line, short& level);
// The value as text: a text unchanged, a number with a blank before it when not negative.
std::string correctedstring2(const common::Variant& value);

} // namespace existingchart
