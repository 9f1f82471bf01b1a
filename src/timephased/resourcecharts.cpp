#include "timephased/resourcecharts.h"

#include "program/program.h"
#include "timephased/notdrawn.h"

namespace timephased {

namespace {

[[noreturn]] void resourcechart(Program& p)
{
    p.startup.statustext = "start";
    resetassignmentrows(p);
    endnotdrawnyet(p);
}

} // namespace

void resetassignmentrows(Program& p)
{
    auto& f = p.fields;
    f.assignmentmode = false;
    f.currentresourceid = 0;
    f.assignmenttaskuniqueid = 0;
    f.assignmenttaskid = 0;
}

void ResourceSummary(Program& p)
{
    resourcechart(p);
}
void resourcegraph1(Program& p)
{
    resourcechart(p);
}
void Tasksforeachresource(Program& p)
{
    resourcechart(p);
}
void unstartedtasksbyresource(Program& p)
{
    resourcechart(p);
}
void ResourceVariance(Program& p)
{
    resourcechart(p);
}
void overallocated(Program& p)
{
    resourcechart(p);
}
void resourcereport2(Program& p)
{
    resourcechart(p);
}

} // namespace timephased
