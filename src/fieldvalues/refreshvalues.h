#pragma once
// Field values for the refresh: the display text of a task's field, formatted, "" when unknown.
#include "common/variant.h"

#include <string>

struct Program;

namespace platform {
class Task;
}

namespace fieldvalues {

// The refresh's text of the field: the build's vocabulary without the enterprise fields, with the
// refresh's own words for codes and flags, formatted by formatcolumnvalue; "" for a field it does
// not hold, for a field the plan's version (below 10) does not have, and after a failed read.
// The caller's field name is left in key form.
common::Variant taskfieldvalue(Program& p, std::string& fieldname, platform::Task& task);
// Whether taskfieldvalue knows the field (a field key); for the others it answers "".
bool taskfieldvalueholds(const std::string& fieldkey);

} // namespace fieldvalues
