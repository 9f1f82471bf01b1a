// Dispatch arms of data-graph and earned-value chart types.
#include "builder/dispatchrows.h"
#include "program/program.h"

namespace builder {

std::vector<DispatchRow> earnedvaluerows()
{
    return {};
}

} // namespace builder
