/*
 * Overwrites one shared name on each call, so no stack of callers is kept.
 */
#include "startup/currentfunction.h"

#include "program/program.h"

namespace startup {

void setcurrentfunction(Program& p, const std::string& name)
{
    p.startup.currentfunction = name;
    p.startup.debugmode = false;
}

} // namespace startup
