/*
 * Creates the wizard's shared workings on first use, then returns them.
 */
#include "wizard/workings.h"

#include "program/program.h"

namespace wizard {

Workings& workings(Program& p)
{
    if (!p.wizard.workings) p.wizard.workings = std::make_shared<Workings>();
    return *p.wizard.workings;
}

} // namespace wizard
