// Dispatch arms of the resource charts.
#include "builder/dispatchrows.h"
#include "program/program.h"

namespace builder {

std::vector<DispatchRow> resourcerows()
{
    return {};
}

} // namespace builder
