// Dispatch arms of the task chart families.
#include "builder/dispatchrows.h"
#include "program/program.h"

namespace builder {

std::vector<DispatchRow> familyrows()
{
    return {};
}

} // namespace builder
