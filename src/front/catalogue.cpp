#include "front/catalogue.h"

namespace front {

// The type lists of the chart type page, category by category, in their order.
const std::vector<Category>& categories()
{
    static const std::vector<Category> lists{
        {"gantt",
         {"basicgantt", "basicgantt2", "detailedgantt", "criticaltasks", "nocolumns", "roadmap",
          "baselineplusactualswithstatus", "ganttstepbystep", "wallsizedgantt"}},
        {"stoplight",
         {"stoplightindicators", "costandschedulestoplight", "finishdatesplusstatus", "statusstoplight",
          "stoplightvariety", "stoplightusinganumberfield", "roadmapwithindicators", "remainingduration",
          "costvariance1", "costvariance2", "finishvariance2", "variancestoplights", "variancestoplights2"}},
        {"milestone",
         {"finishdates", "datecomparison", "zerodurationtasks", "projectreport", "finishdatesrolledup",
          "finishdatesplusstatus", "finishvariance2", "scatterchart"}},
        {"summary",
         {"presentationtimeline", "compactgantt", "toplevelwithcostpluswork", "costsummarywithgraph",
          "compactsequentialtasks", "spacesaver", "condensedfinishdates", "scatterchart"}},
        {"earnedvalue",
         {"graphonschedule", "graphbelowschedule", "performanceindicators", "currentvsexpectedcosts",
          "evplusremainingfunds", "evspipercentagebar", "performancereview", "cpispievfields",
          "performancereview2", "earnedvaluedashboard", "condensedearnedvalue"}},
        {"resource",
         {"resourcesummary", "tasksbyresource", "unstartedtasksbyresource", "tasksbyresource2",
          "singleresource", "workvariance", "tasksbyresourcedetailed", "overallocated"}},
        {"status",
         {"statusstoplight", "statusline", "slippingtasks", "topleveltasks", "unstartedtasks",
          "weeklystatusreport", "multipleprojectstodolist", "costaccountplan", "projectstatusreport"}},
        {"dashboard",
         {"projectdashboard", "earnedvaluedashboard", "projectfundingdashboard", "dashboardchart4",
          "dashboardchart5"}},
        {"codedsummary", {"dynamicrollup", "codedsymbols", "codedsymbolswithslips"}},
        {"special", {"workremainingvsmoneyremaining", "percentcompletebargraph", "finishvariance"}},
        {"custom", {}},
    };
    return lists;
}

std::string categoryOf(const std::string& typeKey)
{
    for (const auto& category : categories())
        for (const auto& key : category.typeKeys)
            if (key == typeKey) return category.key;
    return {};
}

} // namespace front
