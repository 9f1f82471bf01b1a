// Dispatch arms of chart types drawn by the task loop.
#include "builder/dispatchrows.h"
#include "program/program.h"

namespace builder {

std::vector<DispatchRow> tasklooprows()
{
    return {};
}

} // namespace builder
