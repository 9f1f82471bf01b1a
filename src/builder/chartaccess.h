#pragma once
// The chart being built, as every part of the builder reaches it.
#include "program/program.h"
#include "startup/objects.h"

namespace builder {

// Whether the chart is built on the user's own template: the builders then set the properties
// that the program's own templates already hold.
inline bool custom(const Program& p)
{
    return p.builder.customtemplatemode == 1;
}

// A chart that is not made yet is reported as the start-up reports an unbound object (424).
inline platform::DraylineObject& chartof(Program& p)
{
    return startup::builderChart(p);
}

} // namespace builder
