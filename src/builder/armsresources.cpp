// Dispatch arms of the resource charts: only the detailed one sets up the page first.
#include "builder/dispatchrows.h"

#include "builder/chartaccess.h"
#include "builder/chartdriver.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "timephased/resourcecharts.h"

namespace builder {

namespace {

using common::Variant;
namespace tp = timephased;

// The cost value set of the user's own template drawn cumulatively.
void cumulativecost(Program& p, const char* set)
{
    // Does nothing on the program's own template. The set is addressed by name, so the text must
    // match the chart's: "Cost" and "Cost ($)" are different keys.
    if (custom(p))
        p.builder.objdrayline->setvaluesetproperty(Variant(set), "Show", Variant("GraphCumulativeOn"));
}

void resourcesummary(Program& p)
{
    p.wizard.wizardpath = "nocolumns";
    tp::ResourceSummary(p);
    cumulativecost(p, "Cost");
}

void singleresource(Program& p)
{
    p.wizard.wizardpath = "nocolumns";
    // Done before the chart is built, where the other arms that call this do it afterwards.
    cumulativecost(p, "Cost ($)");
    tp::resourcegraph1(p);
}

void tasksbyresource(Program& p)
{
    p.wizard.wizardpath = "nocolumns";
    tp::Tasksforeachresource(p);
    cumulativecost(p, "Cost");
}

void tasksbyresourcedetailed(Program& p)
{
    // Page set-up takes the place of the "nocolumns" path, which this arm does not assign.
    setupchartpage(p);
    tp::Tasksforeachresource(p);
    cumulativecost(p, "Cost");
}

void tasksbyresource2(Program& p)
{
    p.wizard.wizardpath = "nocolumns";
    tp::resourcereport2(p);
}

} // namespace

// The last three types point straight at timephased functions, so neither the path assignment nor
// the cumulative step of this file runs for them.
std::vector<DispatchRow> resourcerows()
{
    return {
        {"resourcesummary", resourcesummary},   {"singleresource", singleresource},
        {"tasksbyresource", tasksbyresource},   {"tasksbyresourcedetailed", tasksbyresourcedetailed},
        {"tasksbyresource2", tasksbyresource2}, {"unstartedtasksbyresource", tp::unstartedtasksbyresource},
        {"workvariance", tp::ResourceVariance}, {"overallocated", tp::overallocated},
    };
}

} // namespace builder
