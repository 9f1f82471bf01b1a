#pragma once
// The message of a chart type whose builder is not part of the program yet.
#include <string>

struct Program;

namespace timephased {

// "The chart type <display name> does not draw yet." for the type key being built.
std::string notdrawnyettext(Program& p);
// Shows that message and ends the program: nothing half-drawn is kept.
[[noreturn]] void endnotdrawnyet(Program& p);

} // namespace timephased
