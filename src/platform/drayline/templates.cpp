#include "platform/drayline/templates.h"

#include "platform/drayline/docfile.h"
#include "platform/drayline/samplelines.h"
#include "platform/drayline/summarylooks.h"

#include <filesystem>
#include <map>

namespace platform::drayline {

namespace {

constexpr Rgb rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}
constexpr Rgb kBlack = rgb(0, 0, 0), kBlue = rgb(0, 0, 255), kRed = rgb(255, 0, 0), kGreen = rgb(0, 160, 0),
              kYellow = rgb(255, 255, 0), kGrey = rgb(128, 128, 128), kNavy = rgb(0, 0, 128),
              kLightGrey = rgb(192, 192, 192);

// Which columns a template lays out, and which series it carries.
// The status layouts put each status the arms write where a column shows it: the stoplight of the
// cost-and-schedule and status types in column 11, the schedule and cost status numbers of the
// top-level types in 11 and 12 and of the first status report in 13 and 14, the finish variance of
// the variance stoplights in 14, the cost and progress letters of the indicator type in 11 and 13,
// each shown as the light its letter names.
enum class Columns {
    Task,
    Finish,
    FinishStatus,
    Cost,
    FinishCost,
    WorkMoney,
    Stoplight,
    StatusStoplight,
    StatusPair11,
    StatusPair13,
    VarianceLight,
    Letters,
    EarnedValue,
    GraphOnSchedule,
    EvDashboard,
    CondensedEv,
    ResourceTasks,
    ResourceTasksDetailed,
    ResourceSingle,
    ResourceSummary,
    WorkVariance,
    Overallocated,
    ResourceReport,
    RowNames,
    RollupRows,
    None
};
enum class Series { None, EarnedValue, EarnedValueAndFunds, EarnedValueAndIndices };

struct TemplateRow {
    const char* key;
    const char* title;
    Columns columns = Columns::Task;
    Series series = Series::None;
    double pageWidth = 11, pageHeight = 8.5;
    int linesPerPage = 12;
    bool graphInSchedule = false;
};

// One row per chart type key of the wizard.
const std::vector<TemplateRow>& table()
{
    using C = Columns;
    using S = Series;
    static const std::vector<TemplateRow> rows = {
        {"baselineplusactualswithstatus", "Baseline Plus Actuals With Status"},
        {"basicgantt", "Basic Gantt"},
        {"basicgantt2", "Basic Gantt2"},
        {"budgetvsactual", "Budget Vs Actual", C::Cost},
        {"costsummarywithgraph", "Cost Summary With Graph", C::Cost, S::EarnedValue},
        {"condensedfinishdates", "Condensed Finish Dates", C::Finish},
        {"combination", "Combination"},
        {"codedsymbols", "Coded Symbols", C::RowNames},
        {"codedsymbolswithslips", "Coded Symbols With Slips", C::RowNames},
        // Nine and ten columns of figures leave a letter page about two inches of schedule, too
        // narrow for the bars' names: the earned-value dashboards take a legal page.
        {"condensedearnedvalue", "Condensed Earned Value", C::CondensedEv, S::EarnedValue, 14, 8.5},
        {"costvariance", "Cost Variance", C::Cost},
        {"costaccountplan", "Cost Account Plan", C::EarnedValue, S::EarnedValue},
        {"cpispievfields", "CPI SPI EV Fields", C::EarnedValue, S::EarnedValueAndIndices},
        {"compactsequentialtasks", "Compact Sequential Tasks"},
        {"compactgantt", "Compact Gantt"},
        {"criticaltasks", "Critical Tasks"},
        {"costvariance1", "Cost Variance 1", C::EarnedValue, S::EarnedValue},
        {"costvariance2", "Cost Variance 2", C::Cost},
        {"costandschedulestoplight", "Cost and Schedule Stoplight", C::Stoplight},
        {"currentvsexpectedcosts", "Current Vs Expected Costs", C::Cost, S::EarnedValue},
        {"datecomparison", "Date Comparison", C::Finish},
        {"dashboardchart4", "Dashboard Chart 4"},
        {"dashboardchart5", "Dashboard Chart 5"},
        {"dashboardchart6", "Dashboard Chart 6", C::EarnedValue, S::EarnedValue},
        {"dashboardchart7", "Dashboard Chart 7", C::EarnedValue, S::EarnedValue},
        {"dashboardchart8", "Dashboard Chart 8", C::EarnedValue, S::EarnedValue},
        {"dashboardchart9", "Dashboard Chart 9", C::EarnedValue, S::EarnedValue},
        {"detailedgantt", "Detailed Gantt"},
        {"dynamicrollup", "Dynamic Rollup", C::RollupRows},
        // A legal page, as the condensed earned value chart above.
        {"earnedvaluedashboard", "Earned Value Dashboard", C::EvDashboard, S::EarnedValue, 14, 8.5},
        {"evplusremainingfunds", "EV Plus Remaining Funds", C::EarnedValue, S::EarnedValueAndFunds},
        // Its bars show each task's schedule index; it graphs no earned-value series.
        {"evspipercentagebar", "EV SPI Percentage Bar", C::EarnedValue, S::None},
        {"finishdates", "Finish Dates", C::Finish},
        {"finishdatesrolledup", "Finish Dates Rolled Up", C::Finish},
        {"finishdates+cost", "Finish Dates Plus Cost", C::FinishCost},
        {"finishdatesplusstatus", "Finish Dates Plus Status", C::FinishStatus},
        {"finishvariance", "Finish Variance", C::Finish},
        {"finishvariance2", "Finish Variance 2", C::Finish},
        {"ganttstepbystep", "Gantt Step By Step"},
        {"graphonschedule", "Graph On Schedule", C::GraphOnSchedule, S::EarnedValue, 11, 8.5, 12, true},
        {"graphbelowschedule", "Graph Below Schedule", C::EarnedValue, S::EarnedValue},
        {"multipleprojectstodolist", "Multiple Projects To Do List"},
        {"nocolumns", "No Columns", C::None},
        {"overallocated", "Overallocated", C::Overallocated},
        {"percentcompletebargraph", "Percent Complete Bar Graph"},
        {"presentationtimeline", "Presentation Timeline", C::None},
        {"projectdashboard", "Project Dashboard"},
        {"performanceindicators", "Performance Indicators", C::Task, S::EarnedValueAndIndices},
        {"performancereview2", "Performance Review 2", C::EarnedValue, S::EarnedValue, 17, 11, 20},
        {"performancereview", "Performance Review", C::EarnedValue, S::EarnedValue},
        {"projectreport", "Project Report", C::Finish},
        {"projectstatusreport", "Project Status Report"},
        {"projectstatusreport1", "Project Status Report 1", C::StatusPair13},
        {"projectstatusreport2", "Project Status Report 2"},
        {"projectstatusreport6", "Project Status Report 6"},
        {"projectfundingdashboard", "Project Funding Dashboard", C::Cost},
        {"projectstatusreport8", "Project Status Report 8"},
        {"projectstatusreport9", "Project Status Report 9"},
        {"projectstatusreport10", "Project Status Report 10"},
        {"remainingduration", "Remaining Duration"},
        {"resourcesummary", "Resource Summary", C::ResourceSummary},
        {"roadmap", "Roadmap"},
        {"roadmapwithindicators", "Roadmap With Indicators", C::Task, S::None, 16, 8.5},
        {"scatterchart", "Scatter Chart", C::None},
        {"slippingtasks", "Slipping Tasks"},
        {"singleresource", "Single Resource", C::ResourceSingle},
        {"spacesaver", "Space Saver"},
        {"statusline", "Status Line"},
        {"statusstoplight", "Status Stoplight", C::StatusStoplight},
        {"stoplightvariety", "Stoplight Variety"},
        {"stoplightusinganumberfield", "Stoplight Using a Number Field"},
        {"stoplightindicators", "Stoplight Indicators", C::Letters},
        {"codedpresentationtimeline", "Coded Presentation Timeline", C::None},
        {"tasksbyresource", "Tasks By Resource", C::ResourceTasks},
        {"tasksbyresourcedetailed", "Tasks By Resource Detailed", C::ResourceTasksDetailed},
        {"tasksbyresource2", "Tasks By Resource 2", C::ResourceReport},
        {"topleveltasks", "Top Level Tasks", C::StatusPair11},
        {"toplevelwithcostpluswork", "Top Level With Cost Plus Work", C::Cost},
        {"unstartedtasks", "Unstarted Tasks"},
        // Its builder names the chart in the third title line.
        {"unstartedtasksbyresource", "Who does what when", C::ResourceTasks},
        {"variancestoplights", "Variance Stoplights", C::VarianceLight},
        {"variancestoplights2", "Variance Stoplights2"},
        {"wallsizedgantt", "Wall Sized Gantt", C::Task, S::None, 44, 22, 60},
        {"colorcodedrollup1", "Color Coded Rollup 1"},
        {"colorcodedrollup2", "Color Coded Rollup 2"},
        {"colorcodedrollup3", "Color Coded Rollup 3"},
        {"weeklystatusreport", "Weekly Status Report"},
        {"workremaining", "Work Remaining", C::WorkMoney},
        {"workremainingvsmoneyremaining", "Work Remaining Vs Money Remaining", C::WorkMoney},
        {"workvariance", "Work Variance", C::WorkVariance},
        {"zerodurationtasks", "Zero Duration Tasks", C::Finish},
    };
    return rows;
}

// A stoplight column's symbol for each status number its cells hold.
struct Light {
    int value; // the number the light stands for, or 0 where `letter` names it
    int symbol;
    const char* letter = nullptr;
};
using Lights = std::vector<Light>;

struct ColumnRow {
    int column;
    const char* heading1;
    const char* heading2;
    const char* tag;
    double width;
    const char* smart = "none";
    int textAlign = 0;
    Lights lights = {};
    double indent = 0; // inches per outline level below the first
};

// Toolbox stoplight symbols.
constexpr int kGreenLight = 19, kYellowLight = 20, kRedLight = 21, kCompleteLight = 22;

const Lights costAndScheduleLights = {
    {1, kGreenLight}, {2, kYellowLight}, {3, kRedLight}, {4, kCompleteLight}};
// The plan's task status: 0 complete, 1 on schedule, 2 late, 3 future; the cells hold 4, 1, 2, 3.
const Lights statusLights = {{1, kGreenLight}, {2, kRedLight}, {3, kYellowLight}, {4, kCompleteLight}};
// Schedule status: 1 finishes after its baseline, 2 on its baseline (or none), 3 before it.
const Lights scheduleStatusLights = {{1, kRedLight}, {2, kGreenLight}, {3, kGreenLight}};
// Cost status: 1 cost still to come, 2 all of the cost spent, 3 spent past the cost.
const Lights costStatusLights = {{1, kGreenLight}, {2, kYellowLight}, {3, kRedLight}};
// The indicator type's letters: cost G under, Y at, R over the baseline cost; progress C complete,
// L late, O on time.
const Lights costLetterLights = {{0, kGreenLight, "G"}, {0, kYellowLight, "Y"}, {0, kRedLight, "R"}};
const Lights progressLetterLights = {{0, kCompleteLight, "C"}, {0, kRedLight, "L"}, {0, kGreenLight, "O"}};

std::vector<ColumnRow> columnsOf(Columns layout)
{
    switch (layout) {
    case Columns::Task:
        return {{1, "Task Name", "", "name", 2.5},
                {2, "Start", "", "start", 0.8},
                {3, "Finish", "", "finish", 0.8},
                {11, "%", "Complete", "percentcomplete", 0.6, "none", 2}};
    case Columns::Finish:
        return {{1, "Task Name", "", "name", 2.5}, {2, "Finish", "", "finish", 0.8}};
    case Columns::FinishStatus: // the chart puts the status of each task into column 2
        return {{1, "Task Name", "", "name", 2.5},
                {2, "Status", "", "leave", 0.75, "none", 1},
                {3, "Finish", "", "finish", 0.8}};
    case Columns::Cost:
        return {{1, "Task Name", "", "name", 2.2},
                {11, "Budget", "", "baselinecost", 0.9, "none", 2},
                {12, "Cost", "To Date", "actualcost", 0.9, "none", 2},
                {13, "Cost", "Variance", "leave", 0.9, "Calculation", 2}};
    // The finish dates with their status in column 2, as the finish dates plus status, and costs.
    case Columns::FinishCost:
        return {{1, "Task Name", "", "name", 2.2},
                {2, "Status", "", "leave", 0.75, "none", 1},
                {11, "Budget", "", "baselinecost", 0.9, "none", 2},
                {12, "Cost", "To Date", "actualcost", 0.9, "none", 2},
                {13, "Cost", "Variance", "leave", 0.9, "Calculation", 2}};
    // The indicator writer fills columns 11 to 13 itself: the cells carry no field of their own.
    case Columns::WorkMoney:
        return {{1, "Task Name", "", "name", 2.2},
                {11, "Money Less", "Work", "leave", 0.9, "none", 2},
                {12, "Money", "Remaining %", "leave", 0.9, "none", 2},
                {13, "Work", "Remaining %", "leave", 0.9, "none", 2}};
    case Columns::Stoplight:
        return {{1, "Task Name", "", "name", 2.5},
                {2, "Start", "", "start", 0.8},
                {3, "Finish", "", "finish", 0.8},
                {11, "Status", "", "leave", 0.6, "Stoplight", 1, costAndScheduleLights}};
    case Columns::StatusStoplight:
        return {{1, "Task Name", "", "name", 2.5},
                {2, "Start", "", "start", 0.8},
                {3, "Finish", "", "finish", 0.8},
                {11, "Status", "", "leave", 0.6, "Stoplight", 1, statusLights}};
    // The task's finish against its baseline as a light in the narrow column 14 beside the percent.
    case Columns::VarianceLight:
        return {{1, "Task Name", "", "name", 2.5},
                {2, "Start", "", "start", 0.8},
                {3, "Finish", "", "finish", 0.8},
                {11, "%", "Complete", "percentcomplete", 0.6, "none", 2},
                {14, "", "", "leave", 0.14, "Stoplight", 1, scheduleStatusLights}};
    case Columns::StatusPair11:
    case Columns::StatusPair13: {
        const int first = layout == Columns::StatusPair11 ? 11 : 13;
        return {{1, "Task Name", "", "name", 2.5},
                {2, "Start", "", "start", 0.8},
                {3, "Finish", "", "finish", 0.8},
                {first, "Schedule", "Status", "leave", 0.7, "Stoplight", 1, scheduleStatusLights},
                {first + 1, "Cost", "Status", "leave", 0.7, "Stoplight", 1, costStatusLights}};
    }
    case Columns::Letters:
        return {{1, "Task Name", "", "name", 2.5},
                {2, "Start", "", "start", 0.8},
                {3, "Finish", "", "finish", 0.8},
                {11, "Cost", "", "leave", 0.5, "Stoplight", 1, costLetterLights},
                {13, "Progress", "", "leave", 0.7, "Stoplight", 1, progressLetterLights}};
    case Columns::EarnedValue:
        return {{1, "Task Name", "", "name", 2.2},
                {11, "CV", "", "cv", 0.8, "none", 2},
                {12, "SV", "", "sv", 0.8, "none", 2}};
    // The graph on schedule writes its variances into 2 and 3 and a task's baseline cost, ACWP,
    // BCWP and BCWS into 11 to 14; the tags let a refresh bring them up to date.
    case Columns::GraphOnSchedule:
        return {{1, "Task Name", "", "name", 2.2},
                {2, "CV", "", "cv", 0.75, "none", 2},
                {3, "SV", "", "sv", 0.75, "none", 2},
                {11, "Baseline", "Cost", "baselinecost", 0.8, "none", 2},
                {12, "ACWP", "", "acwp", 0.75, "none", 2},
                {13, "BCWP", "", "bcwp", 0.75, "none", 2},
                {14, "BCWS", "", "bcws", 0.75, "none", 2}};
    case Columns::EvDashboard:
        return {{1, "PV", "", "leave", 0.8, "EV-PV", 2},
                {2, "EV", "", "leave", 0.8, "EV-EV", 2},
                {3, "AC", "", "actualcost", 0.8, "EV-AC", 2},
                {4, "BAC", "", "baselinecost", 0.8, "EV-BAC", 2},
                {5, "Task Name", "", "name", 2.2},
                {11, "%", "Complete", "percentcomplete", 0.6, "none", 2},
                {12, "SV", "", "leave", 0.8, "EV-SV", 2},
                {13, "CV", "", "leave", 0.8, "EV-CV", 2},
                {14, "CPI", "", "leave", 0.8, "EV-CPI", 2}};
    case Columns::CondensedEv:
        return {{1, "EV", "", "leave", 0.8, "EV-EV", 2},
                {2, "PV", "", "leave", 0.8, "EV-PV", 2},
                {3, "AC", "", "actualcost", 0.8, "EV-AC", 2},
                {4, "BAC", "", "baselinecost", 0.8, "EV-BAC", 2},
                {5, "Task Name", "", "name", 2.2},
                {11, "SV", "", "leave", 0.8, "EV-SV", 2},
                {12, "CV", "", "leave", 0.8, "EV-CV", 2},
                {13, "SPI", "", "leave", 0.6, "EV-SPI", 2},
                {14, "CPI", "", "leave", 0.6, "EV-CPI", 2},
                {15, "%", "Complete", "percentcomplete", 0.6, "percentcomplete", 2}};
    // The resource charts fill their cells themselves ("leave"), except the task columns of an
    // assignment line in the tasks-by-resource charts, which come from the assigned task.
    case Columns::ResourceTasks:
        return {{1, "Resource", "Task", "name", 2.4, "none", 0, {}, 0.15},
                {2, "WBS", "", "wbs", 0.6},
                {3, "Start", "", "start", 1.05},
                {4, "Finish", "", "finish", 1.05},
                {11, "Cost", "", "leave", 0.9, "none", 2},
                {12, "Work", "", "leave", 0.9, "none", 2}};
    // The same, narrower: its builder adds an ID and a resource names column, and the time scale
    // keeps the room it has on the sibling charts' page.
    case Columns::ResourceTasksDetailed:
        return {{1, "Resource", "Task", "name", 2.0, "none", 0, {}, 0.15},
                {2, "WBS", "", "wbs", 0.5},
                {3, "Start", "", "start", 0.8},
                {4, "Finish", "", "finish", 0.8},
                {11, "Cost", "", "leave", 0.8, "none", 2},
                {12, "Work", "", "leave", 0.7, "none", 2}};
    case Columns::ResourceSingle:
        return {{1, "Resource", "Task", "leave", 2.4, "none", 0, {}, 0.15},
                {2, "WBS", "", "leave", 0.6},
                {3, "Start", "Text", "leave", 1.0},
                {4, "Finish", "Text", "leave", 1.0},
                {11, "Cost", "", "leave", 0.9, "none", 2},
                {12, "Work", "", "leave", 0.9, "none", 2}};
    case Columns::ResourceSummary:
        return {{1, "Resource", "", "leave", 2.0},
                {11, "Cost", "", "leave", 0.9, "none", 2},
                {12, "Work", "", "leave", 0.9, "none", 2}};
    case Columns::WorkVariance:
        return {{1, "Resource", "Task", "leave", 2.4, "none", 0, {}, 0.15},
                {2, "WBS", "", "leave", 0.6},
                {3, "Start", "Text", "leave", 1.0},
                {4, "Finish", "Text", "leave", 1.0},
                {11, "Work", "", "leave", 0.9, "none", 2},
                {12, "Baseline", "Work", "leave", 0.9, "none", 2},
                {13, "Work", "Variance", "leave", 0.9, "none", 2}};
    case Columns::Overallocated:
        return {{1, "Resource", "Task", "leave", 2.4, "none", 0, {}, 0.15},
                {2, "WBS", "", "leave", 0.6},
                {11, "Peak", "Units", "leave", 0.7, "none", 2},
                {12, "Work", "", "leave", 0.9, "none", 2}};
    case Columns::ResourceReport:
        return {{1, "Task", "", "leave", 2.4, "none", 0, {}, 0.15},
                {11, "Resource", "", "leave", 1.2},
                {12, "Work", "", "leave", 0.9, "none", 2},
                {13, "Actual", "Work", "leave", 0.9, "none", 2},
                {14, "%", "Complete", "leave", 0.8, "none", 2}};
    // The coded charts write the name of each row (a value of a plan field) themselves.
    case Columns::RowNames:
        return {{1, "Projects", "", "leave", 2.0}};
    // The dynamic rollup: a row's title, and its percent complete, which the chart works out for
    // the row and the column shows; a row has no start or finish of its own.
    case Columns::RollupRows:
        return {{1, "Projects", "", "leave", 2.0}, {11, "%", "Complete", "leave", 0.6, "PercentComplete", 2}};
    case Columns::None:
        return {};
    }
    return {};
}

struct SymbolRow {
    int number;
    const char* role;
    int shape;
    Rgb fill;
    const char* usage = "normal";
};

// The toolbox roles the builders count on (summary, task, baseline, milestone, late finish,
// critical, stoplight symbols), plus plain spares up to 32.
const std::vector<SymbolRow>& symbolRows()
{
    static const std::vector<SymbolRow> rows = {
        {1, "summary start", 26, kBlack},
        {2, "summary finish", 26, kBlack},
        {3, "task start", 3, kBlue},
        {4, "task finish", 3, kBlue},
        {5, "baseline start", 3, kGrey, "baseline"},
        {6, "baseline finish", 3, kGrey, "baseline"},
        {7, "milestone", 41, kBlack},
        {8, "milestone baseline", 41, kGrey, "baseline"},
        {9, "late finish", 29, kRed},
        {10, "spare", 1, kBlack},
        {11, "summary baseline start", 26, kGrey, "baseline"},
        {12, "summary baseline finish", 26, kGrey, "baseline"},
        {13, "optional date symbol", 3, kRed},
        {14, "optional date symbol", 3, kRed},
        {15, "critical", 3, kRed},
        {16, "finish5", 28, kNavy},
        {17, "optional date symbol", 48, kGreen},
        {18, "optional date symbol", 49, kNavy},
        {19, "stoplight 1", 59, kGreen, "status"},
        {20, "stoplight 2", 59, kYellow, "status"},
        {21, "stoplight 3", 59, kRed, "status"},
        {22, "stoplight 4", 59, kLightGrey, "status"},
    };
    return rows;
}

struct ConnectorRow {
    int number;
    const char* role;
    int type;
    Rgb fill;
};

const std::vector<ConnectorRow>& connectorRows()
{
    static const std::vector<ConnectorRow> rows = {
        {1, "summary bar", 23, kBlack},     {2, "task bar", 7, kBlue},
        {3, "baseline bar", 8, kGrey},      {4, "spare", 1, kBlack},
        {5, "late finish", 2, kRed},        {6, "summary baseline bar", 8, kGrey},
        {7, "critical milestone", 7, kRed}, {8, "critical task bar", 7, kRed},
    };
    return rows;
}

void layToolbox(ChartDocument& doc)
{
    for (int n = 1; n <= 32; ++n) {
        ToolboxSymbol t;
        t.shape = 1;
        t.fill = kBlack;
        t.role = "spare";
        doc.toolboxSymbols[n] = t;
    }
    for (const auto& item : symbolRows()) {
        ToolboxSymbol& t = doc.toolboxSymbols[item.number];
        t.shape = item.shape;
        t.fill = item.fill;
        t.outline = kBlack;
        t.usage = item.usage;
        t.role = item.role;
    }
    for (int n = 1; n <= 16; ++n) {
        ToolboxConnector c;
        c.role = "spare";
        doc.toolboxConnectors[n] = c;
    }
    for (const auto& item : connectorRows()) {
        ToolboxConnector& c = doc.toolboxConnectors[item.number];
        c.type = item.type;
        c.fill = item.fill;
        c.outline = kBlack;
        c.fillAfterStatus = kLightGrey;
        c.role = item.role;
    }
    doc.toolboxLinks[1] = ToolboxLink{};
    doc.summarySymbols = {1, 1, 2};
    doc.baselineSummarySymbols = {11, 6, 12};
}

// Columns of money show it as money; the performance indices two decimals. A stoplight column
// holds a status code, whatever its heading says ("Cost Status"): never money.
bool moneyColumn(const ColumnRow& item)
{
    if (!item.lights.empty()) return false;
    const std::string smart = item.smart, tag = item.tag, heading = item.heading1;
    for (const char* kind : {"EV-PV", "EV-EV", "EV-AC", "EV-BAC", "EV-SV", "EV-CV"})
        if (smart == kind) return true;
    for (const char* field :
         {"cv", "sv", "cost", "actualcost", "baselinecost", "remainingcost", "bcws", "bcwp", "acwp"})
        if (tag == field) return true;
    return tag == "leave" && heading == "Cost"; // the resource charts' own cost cells
}

void layColumns(ChartDocument& doc, Columns layout)
{
    for (auto& column : doc.columns) {
        column = Column{};
        column.width = 0;
        column.smart = "none";
    }
    for (const auto& item : columnsOf(layout)) {
        Column& c = doc.columns[static_cast<size_t>(item.column - 1)];
        c.heading1 = item.heading1;
        c.heading2 = item.heading2;
        c.tag = item.tag;
        c.width = item.width;
        c.smart = item.smart;
        c.textAlign = item.textAlign;
        c.indent = item.indent;
        c.currency = moneyColumn(item);
        if (std::string(item.smart) == "EV-SPI" || std::string(item.smart) == "EV-CPI") c.decimals = 2;
        // A stoplight column draws the symbol of the number its cell holds, as the builders'
        // own stoplight columns are set up.
        if (item.lights.empty()) continue;
        c.calculation.set("IndicatorType", Variant(2));
        c.calculation.set("DisplaynumberAlso", Variant(0));
        c.calculation.set("ColumnToCompare", Variant(item.column));
        c.calculation.set("JustShowKeyedValueInSummaryLines", Variant(1));
        int condition = 1;
        for (const Light& light : item.lights) {
            const std::string n = std::to_string(condition++);
            c.calculation.set("Condition" + n + "Symbol", Variant(light.symbol));
            if (light.letter) {
                c.calculation.set("Condition" + n + "Text", Variant(light.letter));
            } else {
                c.calculation.set("Condition" + n + "LowValue", Variant(light.value - 0.01));
                c.calculation.set("Condition" + n + "HighValue", Variant(light.value + 0.01));
            }
            c.calculation.set("Condition" + n + "Status", Variant(1));
        }
    }
}

// What the status cells of the layout mean, in the legend's free items 7 to 10.
void layStatusLegend(ChartDocument& doc, Columns layout)
{
    struct Item {
        const char* text;
        int symbol;
    };
    std::vector<Item> items;
    switch (layout) {
    case Columns::Stoplight:
        items = {{"On Budget and Schedule", kGreenLight},
                 {"Over Budget or Late", kYellowLight},
                 {"Over Budget and Late", kRedLight},
                 {"Complete", kCompleteLight}};
        break;
    case Columns::StatusStoplight:
        items = {{"On Schedule", kGreenLight},
                 {"Late", kRedLight},
                 {"Future Task", kYellowLight},
                 {"Complete", kCompleteLight}};
        break;
    case Columns::Letters:
        items = {{"Under Budget or On Time", kGreenLight},
                 {"On Budget", kYellowLight},
                 {"Over Budget or Late", kRedLight},
                 {"Complete", kCompleteLight}};
        break;
    case Columns::StatusPair11:
    case Columns::StatusPair13:
        items = {{"On or Ahead of Baseline, Cost to Come", kGreenLight},
                 {"Cost Spent", kYellowLight},
                 {"Later Than Baseline, Over Cost", kRedLight}};
        break;
    case Columns::VarianceLight:
        items = {{"Finish On or Ahead of Baseline", kGreenLight}, {"Finish Later Than Baseline", kRedLight}};
        break;
    default:
        return;
    }
    int number = 7;
    for (const Item& item : items)
        doc.legend[number++] = LegendItem{item.text, "", item.symbol, 0, 0};
}

void laySeries(ChartDocument& doc, Series series, bool inSchedule)
{
    if (series == Series::None) return;
    const Rgb colours[] = {kBlue, kGreen, kBlack, kRed, kNavy, kGrey, kYellow, kGreen, kRed};
    for (int slot = 1; slot <= kValueSetSlots; ++slot) {
        ValueSet set;
        set.slot = slot;
        set.name = earnedValueSetNames()[static_cast<size_t>(slot - 1)];
        set.lineColor = colours[slot - 1];
        set.show["currency"] = slot <= 7;
        set.show["graphcumulative"] = slot == 3 || slot == 5;
        doc.valueSets.push_back(set);
    }
    if (series == Series::EarnedValueAndFunds) {
        ValueSet funds;
        funds.name = "Remaining Funds";
        funds.type = 3;
        funds.type3Column = 5;
        funds.show["graphcumulative"] = true;
        doc.valueSets.push_back(funds);
    }
    DataGraph& graph = doc.graphs[0];
    graph.height = 1.0;
    graph.inSchedule = inSchedule;
    graph.sets = {"PV", "EV"};
    // The indices are fractions where costs run to thousands: they get a graph of their own.
    if (series == Series::EarnedValueAndIndices) {
        doc.graphs[1].height = 0.8;
        doc.graphs[1].sets = {"SPI", "CPI"};
    }
}

ChartDocument baseTemplate(const char* title)
{
    ChartDocument doc;
    doc.titles = {"Project Schedule", title, ""};
    doc.legendHeight = 0.8;
    doc.legend[1] = LegendItem{"Task", "", 3, 2, 4};
    doc.legend[2] = LegendItem{"Milestone", "", 7, 0, 0};
    doc.legend[3] = LegendItem{"Summary", "", 1, 1, 2};
    doc.legend[6] = LegendItem{"Baseline", "", 5, 3, 6};
    doc.headings[0] = DateHeading{"Yearly", 1, {}};
    doc.headings[1] = DateHeading{"Monthly", 1, {}};
    doc.textItems[1].size = 10;
    doc.textItems[2].size = 8;
    layToolbox(doc);
    return doc;
}

} // namespace

const std::vector<std::string>& earnedValueSetNames()
{
    static const std::vector<std::string> names = {"PV", "EV", "Baseline Cost", "AC", "Cost",
                                                   "CV", "SV", "SPI",           "CPI"};
    return names;
}

const std::vector<std::string>& templateTypeKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const auto& row : table())
            all.emplace_back(row.key);
        return all;
    }();
    return keys;
}

ChartDocument makeTemplate(std::string_view key)
{
    if (key == "projectwizard") {
        ChartDocument doc = baseTemplate("Project to Drayline Wizard");
        layColumns(doc, Columns::Task);
        return doc;
    }
    for (const auto& row : table()) {
        if (key != row.key) continue;
        ChartDocument doc = baseTemplate(row.title);
        doc.pageWidth = row.pageWidth;
        doc.pageHeight = row.pageHeight;
        doc.linesPerPage = row.linesPerPage;
        layColumns(doc, row.columns);
        laySeries(doc, row.series, row.graphInSchedule);
        layStatusLegend(doc, row.columns);
        laySummaryLook(doc, row.key);
        laySampleLines(doc, row.key);
        return doc;
    }
    return baseTemplate("");
}

void writeTemplates(const std::string& systemFolder)
{
    const std::filesystem::path msp = std::filesystem::path(systemFolder) / "msp";
    std::filesystem::create_directories(msp);
    for (const auto& key : templateTypeKeys())
        saveDocument(makeTemplate(key), (msp / (key + ".dya")).string(), false);
    saveDocument(makeTemplate("projectwizard"), (msp / "projectwizard.dya").string(), false);
}

} // namespace platform::drayline
