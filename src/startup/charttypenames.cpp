/*
 * Translates the compact keys of chart categories and chart types into the names shown for them.
 * One constant table holds the pairs; charttypenames hands out the whole table, and
 * GetFullUpperCaseText looks up a single key in it after bringing the key into the table's form.
 * The table does not change while the program runs, so neither function depends on an earlier
 * call.
 */
#include "startup/charttypenames.h"

#include "common/text.h"

#include <array>

namespace startup {

namespace {

// Each row pairs a key, in lower case and without spaces, with its display name. The names are
// spelled out because they cannot be worked out from the keys: cpispievfields gives "CPI SPI EV
// Fields", and finishdates+cost turns its plus sign into a word. The size counts 13 categories and
// 86 chart types, 99 in all, and must change with the list: a row too many does not compile, and a
// row too few leaves one without text at the end. The rows themselves do not say which group they
// belong to; only their position does.
constexpr std::array<ChartTypeName, 99> table{{
    // Categories
    {"gantt", "Gantt"},
    {"stoplight", "Stoplight"},
    {"milestone", "Milestone"},
    {"summary", "Summary"},
    {"earnedvalue", "Earned Value"},
    {"resource", "Resource"},
    {"status", "Status"},
    {"dashboard", "Dashboard"},
    {"codedsummary", "Coded Summary"},
    {"codedsymbols", "Coded Symbols"},
    {"codedsymbolswithslips", "Coded Symbols With Slips"},
    {"special", "Special"},
    {"custom", "Custom"},
    // Chart types
    {"baselineplusactualswithstatus", "Baseline Plus Actuals With Status"},
    {"basicgantt", "Basic Gantt"},
    {"basicgantt2", "Basic Gantt2"},
    {"budgetvsactual", "Budget Vs Actual"},
    {"costsummarywithgraph", "Cost Summary With Graph"},
    {"condensedfinishdates", "Condensed Finish Dates"},
    {"combination", "Combination"},
    {"condensedearnedvalue", "Condensed Earned Value"},
    {"costvariance", "Cost Variance"},
    {"cpispievfields", "CPI SPI EV Fields"},
    {"compactsequentialtasks", "Compact Sequential Tasks"},
    {"compactgantt", "Compact Gantt"},
    {"criticaltasks", "Critical Tasks"},
    {"costvariance1", "Cost Variance 1"},
    {"costvariance2", "Cost Variance 2"},
    {"costandschedulestoplight", "Cost and Schedule Stoplight"},
    {"currentvsexpectedcosts", "Current Vs Expected Costs"},
    {"datecomparison", "Date Comparison"},
    {"dashboardchart4", "Dashboard Chart 4"},
    {"dashboardchart5", "Dashboard Chart 5"},
    {"dashboardchart6", "Dashboard Chart 6"},
    {"dashboardchart7", "Dashboard Chart 7"},
    {"dashboardchart8", "Dashboard Chart 8"},
    {"dashboardchart9", "Dashboard Chart 9"},
    {"detailedgantt", "Detailed Gantt"},
    {"dynamicrollup", "Dynamic Rollup"},
    {"earnedvaluedashboard", "Earned Value Dashboard"},
    {"evplusremainingfunds", "EV Plus Remaining Funds"},
    {"evspipercentagebar", "EV SPI Percentage Bar"},
    {"finishdates", "Finish Dates"},
    {"finishdatesrolledup", "Finish Dates Rolled Up"},
    {"finishdates+cost", "Finish Dates Plus Cost"},
    {"finishdatesplusstatus", "Finish Dates Plus Status"},
    {"finishvariance", "Finish Variance"},
    {"finishvariance2", "Finish Variance 2"},
    {"ganttstepbystep", "Gantt Step By Step"},
    {"graphonschedule", "Graph On Schedule"},
    {"graphbelowschedule", "Graph Below Schedule"},
    {"multipleprojectstodolist", "Multiple Projects To Do List"},
    {"nocolumns", "No Columns"},
    {"overallocated", "Overallocated"},
    {"percentcompletebargraph", "Percent Complete Bar Graph"},
    {"presentationtimeline", "Presentation Timeline"},
    {"projectdashboard", "Project Dashboard"},
    {"performanceindicators", "Performance Indicators"},
    {"performancereview2", "Performance Review 2"},
    {"performancereview", "Performance Review"},
    {"projectreport", "Project Report"},
    {"projectstatusreport1", "Project Status Report 1"},
    {"projectstatusreport2", "Project Status Report 2"},
    {"projectstatusreport6", "Project Status Report 6"},
    {"projectfundingdashboard", "Project Funding Dashboard"},
    {"projectstatusreport8", "Project Status Report 8"},
    {"projectstatusreport9", "Project Status Report 9"},
    {"projectstatusreport10", "Project Status Report 10"},
    {"remainingduration", "Remaining Duration"},
    {"resourcesummary", "Resource Summary"},
    {"roadmap", "Roadmap"},
    {"roadmapwithindicators", "Roadmap With Indicators"},
    {"scatterchart", "Scatter Chart"},
    {"slippingtasks", "Slipping Tasks"},
    {"singleresource", "Single Resource"},
    {"spacesaver", "Space Saver"},
    {"statusline", "Status Line"},
    {"statusstoplight", "Status Stoplight"},
    {"stoplightvariety", "Stoplight Variety"},
    {"stoplightusinganumberfield", "Stoplight Using a Number Field"},
    {"stoplightindicators", "Stoplight Indicators"},
    {"codedpresentationtimeline", "Coded Presentation Timeline"},
    {"tasksbyresource", "Tasks By Resource"},
    {"tasksbyresourcedetailed", "Tasks By Resource Detailed"},
    {"tasksbyresource2", "Tasks By Resource 2"},
    {"topleveltasks", "Top Level Tasks"},
    {"toplevelwithcostpluswork", "Top Level With Cost Plus Work"},
    {"unstartedtasks", "Unstarted Tasks"},
    {"unstartedtasksbyresource", "Unstarted Tasks By Resource"},
    {"variancestoplights", "Variance Stoplights"},
    {"variancestoplights2", "Variance Stoplights2"},
    {"wallsizedgantt", "Wall Sized Gantt"},
    {"colorcodedrollup1", "Color Coded Rollup 1"},
    {"colorcodedrollup2", "Color Coded Rollup 2"},
    {"colorcodedrollup3", "Color Coded Rollup 3"},
    {"weeklystatusreport", "Weekly Status Report"},
    {"workremainingvsmoneyremaining", "Work Remaining Vs Money Remaining"},
    {"workvariance", "Work Variance"},
    {"zerodurationtasks", "Zero Duration Tasks"},
}};

} // namespace

std::span<const ChartTypeName> charttypenames()
{
    // The span refers to the table itself and copies nothing. It stays valid for the whole run,
    // because the table has static storage, and it lists the categories ahead of the chart types.
    return table;
}

common::Variant GetFullUpperCaseText(std::string& key)
{
    // The result is written back into the caller's string, which therefore changes even when no
    // row matches. Keys in the table must have the form common::keyOf produces, or their rows can
    // never be found.
    key = common::keyOf(key);
    for (const auto& row : table) {
        // The whole key must match, so basicgantt does not stop at basicgantt2 or the other way
        // round. The keys are all different, so the order of the rows does not affect the answer;
        // a repeated key would hide its later row.
        if (key == row.key) return common::Variant(row.displayName);
    }
    // An unknown key is not an error: the answer is a Variant holding an empty string, which
    // callers can tell from a match because every display name in the table has text.
    return common::Variant(std::string());
}

} // namespace startup
