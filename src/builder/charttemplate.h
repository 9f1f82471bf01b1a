#pragma once
// The chart type's template, loaded into the wizard's charting-application object.
#include <string>

struct Program;

namespace builder {

// Loads the chart type's template into the wizard's object; the caller's type name becomes the
// type key. A template that cannot be loaded is reported and the wizard's chart stays as it was.
void loadcharttypetemplate(Program& p, std::string& typeName);

} // namespace builder
