#pragma once
// The name of the running procedure, which procedures record on entry.
#include <string>

struct Program;

namespace startup {

// Records the name as the running procedure's and switches the trace off.
void setcurrentfunction(Program& p, const std::string& name);

} // namespace startup
