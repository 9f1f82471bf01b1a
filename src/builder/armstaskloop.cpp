// Dispatch arms of chart types drawn by the task loop. Each arm adjusts the chart options and, on
// the user's own template, adapts that template around one of the builder's task loops.
#include "builder/dispatchrows.h"

#include "builder/chartaccess.h"
#include "builder/chartdriver.h"
#include "builder/columns.h"
#include "builder/datetext.h"
#include "builder/planconnection.h"
#include "builder/specialbars.h"
#include "builder/statuscells.h"
#include "builder/taskloop.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/registry.h"
#include "timephased/calendar.h"
#include "timephased/earnedvalue.h"
#include "timephased/valuesets.h"

#include <initializer_list>

namespace builder {

namespace {

using common::Variant;

void col(Program& p, int column, const char* property, const Variant& value)
{
    chartof(p).setcolumnproperty(column, property, value);
}

void links(Program& p, const char* onOff)
{
    chartof(p).SetShowLinks(onOff);
}

void customlinksoff(Program& p)
{
    if (custom(p)) linksoff(p);
}

void customlinkson(Program& p)
{
    if (custom(p)) links(p, "on");
}

void currentdate(Program& p)
{
    chartof(p).SetCurrentDate(Variant(chartdatetext(p, p.builder.chartcurrentdate)));
}

void summaryignoresfill(Program& p)
{
    chartof(p).setmiscproperty("summaryBarIgnoreFillToStatus", Variant(0));
}

// --- Gantt and status-line charts -------------------------------------------------------------

void basicgantt2(Program& p)
{
    auto& w = p.wizard;
    setupchartpage(p);
    w.showdependencies = 1;
    if (custom(p)) {
        w.baselinesummarysymbols = 0;
        summaryignoresfill(p);
        w.bshowsummary = 0;
        chartof(p).SetSummaryBarDisplay(2);
    }
    w.shadetoshowpercentcomplete = 1;
    w.bshowbaseline = 1;
    TasksDray1(p);
    col(p, 1, "indent", Variant(0.15));
    col(p, 11, "textalign", Variant(1));
    col(p, 11, "fontstyle", Variant(2));
    col(p, 11, "fontsize", Variant(9));
    if (custom(p)) {
        col(p, 2, "SmartColumn", Variant("none"));
        rollupoutline(p);
    }
}

void baselineplusactualswithstatus(Program& p)
{
    auto& w = p.wizard;
    setupchartpage(p);
    w.bshowsummary = 0;
    w.bshowbaseline = 1;
    currentdate(p);
    TasksDray1(p);
    col(p, 2, "SmartColumn", Variant("none"));
}

void criticaltasks(Program& p)
{
    auto& w = p.wizard;
    setupchartpage(p);
    w.showdependencies = 1;
    if (custom(p)) {
        links(p, "on");
        w.showlatefinish = 1;
        w.bshowbaseline = 1;
    }
    TasksDray1(p);
    // A plan with no critical task gets an empty chart that says so, as the zero-duration chart
    // does; the chart is still kept.
    if (chartof(p).getnumberoflines().toDouble() == 0) chartof(p).DisplayMessageBox("No critical tasks");
}

void detailedgantt(Program& p)
{
    setupchartpage(p);
    p.wizard.showdependencies = 1;
    if (custom(p)) {
        summaryignoresfill(p);
        col(p, 11, "SmartColumn", Variant("none"));
        chartof(p).SetSummaryBarDisplay(2);
    }
    TasksDray1(p);
    if (custom(p)) rollupoutline(p);
}

void roadmap(Program& p)
{
    auto& w = p.wizard;
    setupchartpage(p);
    w.showdependencies = 1;
    if (custom(p)) {
        links(p, "off");
        currentdate(p);
        w.bshowsummary = 0;
        w.bshowbaseline = 0;
        summaryignoresfill(p);
    }
    TasksDray1(p);
    if (custom(p)) {
        links(p, "on");
        col(p, 2, "SmartColumn", Variant("none"));
        w.shadetoshowpercentcomplete = 0;
    }
}

void statusline(Program& p)
{
    setupchartpage(p);
    p.wizard.shadetoshowpercentcomplete = 1;
    TasksDray1(p);
}

// The chart without columns keeps the template's page as it is: no page set-up.
void nocolumns(Program& p)
{
    auto& w = p.wizard;
    w.showdependencies = 1;
    if (custom(p)) {
        links(p, "on");
        w.bshowsummary = 0;
        chartof(p).SetSummaryBarDisplay(2);
        w.bshowbaseline = 1;
        summaryignoresfill(p);
    }
    TasksDray1(p);
    if (custom(p)) col(p, 2, "SmartColumn", Variant("none"));
}

void multipleprojectstodolist(Program& p)
{
    setupchartpage(p);
    ApplyAGanttView(p);
    TasksDray1(p);
}

// The dependency switch is read while the loop draws the links, so it is set before the loop.
// The loop draws the links as the user chose; the plain plan chart asks for them only afterwards.
void currentplan(Program& p)
{
    p.wizard.bshowbaseline = 0;
    PutOutTasks(p);
    p.wizard.showdependencies = 1;
}

void currentplanplusbaseline(Program& p)
{
    p.wizard.bshowbaseline = 1;
    p.wizard.showdependencies = 1;
    PutOutTasks(p);
}

// --- Stoplight and cost charts ----------------------------------------------------------------

void stoplightindicators(Program& p)
{
    auto& w = p.wizard;
    auto& chart = chartof(p);
    setupchartpage(p);
    col(p, 1, "Indent", Variant(0.1));
    if (custom(p)) {
        chart.settoolboxsymbolproperty(2, "TextPosition", Variant(7));
        chart.settoolboxsymbolproperty(4, "TextPosition", Variant(7));
        chart.settoolboxsymbolproperty(2, "TextBack", Variant("Transparent"));
        chart.settoolboxsymbolproperty(4, "TextBack", Variant("Transparent"));
        w.showlatefinish = 0;
        w.starttextfield = "none";
        col(p, 11, "Width", Variant(1));
        col(p, 12, "Width", Variant(1));
        col(p, 12, "SmartColumn", Variant("Calculation"));
        col(p, 2, "TextAlign", Variant(0));
    }
    w.bshowbaseline = 1;
    w.showlegend = 1;
    chart.SetLegendHeight(Variant(1.0));
    TasksDray1(p);
    // On the user's template the letters feed its calculated column 12 and stay out of sight; the
    // program's own template shows them as the lights they name, with its legend.
    if (custom(p)) {
        chart.setfontsize(2, Variant(8));
        col(p, 11, "Hidden", Variant("Yes"));
        col(p, 13, "Hidden", Variant("Yes"));
    }
    links(p, "Off");
}

// "stoplightvariety", "stoplightusinganumberfield", "remainingduration".
void stoplightvariety(Program& p)
{
    setupchartpage(p);
    p.wizard.showdependencies = 1;
    customlinksoff(p);
    PutOutTasks(p);
    customlinkson(p);
}

void costvariance2(Program& p)
{
    customlinksoff(p);
    setupchartpage(p);
    PutOutTasks(p);
}

void costandschedulestoplight(Program& p)
{
    customlinksoff(p);
    setupchartpage(p);
    PutOutTasks(p);
    if (!custom(p)) {
        chartof(p).setglobalsymbolsize(Variant(1.15));
        col(p, 1, "Indent", Variant(0.15));
    }
}

void costvariance(Program& p)
{
    if (custom(p)) col(p, 13, "Smartcolumn", Variant("Calculation"));
    setupchartpage(p);
    if (custom(p)) p.wizard.showdependencies = 0;
    PutOutTasks(p);
    if (custom(p)) {
        chartof(p).settoolboxsymbolproperty(1, "Special", Variant("Baseline"));
        chartof(p).SetSummaryBarDisplay(0);
        col(p, 3, "Indent", Variant(0.15));
        col(p, 2, "TextAlign", Variant(0));
        col(p, 11, "ColumnHeadingLine1", Variant("Budget"));
        col(p, 12, "ColumnHeadingLine1", Variant("Cost"));
        col(p, 12, "ColumnHeadingLine2", Variant("To Date"));
        col(p, 13, "ColumnHeadingLine1", Variant("Cost"));
        col(p, 13, "ColumnHeadingLine2", Variant("Variance"));
    }
}

// "budgetvsactual", "workremainingvsmoneyremaining" and "workremaining"; the last is built, and
// recorded in the schedule tag, as the work-remaining-versus-money-remaining chart.
void budgetvsactual(Program& p)
{
    auto& w = p.wizard;
    setupchartpage(p);
    if (common::trim(w.minortypestring) == "workremaining")
        w.minortypestring = "workremainingvsmoneyremaining";
    PutOutTasks(p);
    if (custom(p)) {
        col(p, 13, "SmartColumn", Variant("Calculation"));
        col(p, 11, "ColumnHeadingLine1", Variant("Budget$"));
        col(p, 11, "ColumnHeadingLine2", Variant(std::string()));
        col(p, 12, "ColumnHeadingLine1", Variant("Actual$"));
        col(p, 12, "ColumnHeadingLine2", Variant(std::string()));
        chartof(p).setcalculationcolumnproperties(13, "SymbolSize", Variant(1));
        col(p, 13, "ColumnHeadingLine1", Variant("Indicator"));
    }
}

void roadmapwithindicators(Program& p)
{
    setupchartpage(p);
    p.builder.pagesizex = 16.0;
    PutOutTasks(p);
    links(p, "off");
    col(p, 5, "SmartColumn", Variant("Values"));
}

// Each task's finish against its baseline, as a light in the narrow column 14. The key takes a
// second row (0.5 in, where the type's key was 0.4 in): the two lights' items do not fit beside
// the bars' in one.
void variancestoplights(Program& p)
{
    setupchartpage(p);
    chartof(p).SetLegendHeight(Variant(0.5));
    setstatuscolumnsoftype(p);
    PutOutTasks(p);
    chartof(p).setcolumnwidth(14, 0.14);
}

void variancestoplights2(Program& p)
{
    setupchartpage(p);
    p.wizard.showdependencies = 1;
    PutOutTasks(p);
    for (int column = 11; column <= 15; ++column)
        col(p, column, "SmartColumn", Variant("Values"));
    col(p, 4, "Hidden", Variant("Yes"));
}

// --- Page-sized and status-report charts ------------------------------------------------------

// The wall chart puts every line on one page while the chart has fewer than 200 lines.
void wallsizedgantt(Program& p)
{
    auto& b = p.builder;
    b.pagesizex = 44.0;
    b.pagesizey = 22.0;
    setupchartpage(p);
    p.wizard.showdependencies = 1;
    customlinksoff(p);
    p.wizard.colorcriticalred = 1;
    PutOutTasks(p);
    customlinkson(p);
    const long lines = static_cast<long>(chartof(p).getnumberoflines().toDouble());
    // A chart without lines keeps its lines per page: a page of no lines is no page.
    if (lines >= 1 && lines < 200) chartof(p).setlinesperpage(Variant(lines));
}

// "weeklystatusreport", "projectstatusreport8", "projectstatusreport9", "projectstatusreport10":
// the template's own page, no page set-up.
void weeklystatusreport(Program& p)
{
    customlinksoff(p);
    PutOutTasks(p);
    customlinkson(p);
}

// "projectdashboard", "projectfundingdashboard".
void projectdashboard(Program& p)
{
    setupchartpage(p);
    customlinksoff(p);
    PutOutTasks(p);
    customlinkson(p);
}

void projectstatusreport1(Program& p)
{
    setupchartpage(p);
    customlinksoff(p);
    setstatuscolumnsoftype(p);
    p.wizard.bshowsummary = 1;
    p.wizard.bshowbaseline = 1;
    PutOutTasks(p);
    links(p, "on");
}

// "projectstatusreport2", "projectstatusreport6".
void projectstatusreport2(Program& p)
{
    setupchartpage(p);
    customlinksoff(p);
    p.wizard.maxoutlinelevel = 20;
    links(p, "off");
    col(p, 2, "fontsize", Variant(8));
    chartof(p).autosizerows(1);
    PutOutTasks(p);
}

void topleveltasks(Program& p)
{
    auto& w = p.wizard;
    setupchartpage(p);
    if (custom(p)) {
        settoolboxtrans(p);
        links(p, "Off");
        w.bshowbaseline = 1;
        w.showlatefinish = 1;
    }
    w.maxoutlinelevel = 2;
    setstatuscolumnsoftype(p);
    w.bshowsummary = 1;
    w.bshowbaseline = 1;
    PutOutTasks(p);
    links(p, "off");
    col(p, 2, "fontsize", Variant(8));
    chartof(p).autosizerows(1);
}

void finishvariance(Program& p)
{
    setupchartpage(p);
    if (custom(p)) {
        settoolboxtrans(p);
        links(p, "Off");
        p.wizard.bshowbaseline = 1;
        col(p, 2, "SmartColumn", Variant("none"));
    }
    PutOutTasks(p);
    chartof(p).setdatagraphproperty(1, "Height", Variant(0.0));
    col(p, 1, "SmartColumn", Variant("Values"));
    col(p, 11, "Textalign", Variant(0));
}

// Names the earned-value sets and includes those of the type's graph, before the task loop; the
// sets are filled after it (`timephased::setearnedvaluevaluesets`).
void earnedvaluegraph(Program& p, std::initializer_list<const char*> sets)
{
    timephased::createearnedvaluevaluesets(p);
    timephased::setvaluesetalignments(p);
    for (const char* set : sets)
        timephased::includevalueset(p, set, 1);
}

// "dashboardchart4", "dashboardchart5": the short wizard path keeps the template's schedule format.
void dashboardchart4(Program& p)
{
    p.wizard.wizardpath = "short";
    setupchartpage(p);
    customlinksoff(p);
    PutOutTasks(p);
    chartof(p).Refresh();
    customlinkson(p);
}

// The earned-value columns are the template's calculated columns; the task loop fills the rest.
void earnedvaluedashboard(Program& p)
{
    const std::pair<int, const char*> smart[] = {{1, "EV-PV"},  {2, "EV-EV"},  {3, "EV-AC"},  {4, "EV-BAC"},
                                                 {12, "EV-SV"}, {13, "EV-CV"}, {14, "EV-CPI"}};
    for (const auto& [column, kind] : smart)
        col(p, column, "SmartColumn", Variant(kind));
    const std::pair<int, const char*> tags[] = {
        {1, "leave"},  {2, "leave"},  {3, "actualcost"}, {4, "baselinecost"},
        {12, "leave"}, {13, "leave"}, {14, "leave"},     {11, "percentcomplete"}};
    for (const auto& [column, tag] : tags)
        col(p, column, "columntag", Variant(tag));
    p.wizard.wizardpath = "short";
    setupchartpage(p);
    earnedvaluegraph(p, {"PV", "EV", "AC"});
    customlinksoff(p);
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
    chartof(p).Refresh();
    const long lines = static_cast<long>(chartof(p).getnumberoflines().toDouble());
    for (long line = 1; line <= lines; ++line)
        chartof(p).refreshtask(line);
    customlinkson(p);
}

void condensedearnedvalue(Program& p)
{
    // The type's columns are its own: the wizard's path for it never offers the column page, and
    // a build without the wizard must not lay the column page's fields over them either.
    p.wizard.wizardpath = "short";
    setupchartpage(p);
    earnedvaluegraph(p, {"PV", "EV", "AC"});
    if (custom(p)) p.builder.chartrefreshable = false;
    const std::pair<int, const char*> tags[] = {
        {1, "leave"},  {2, "leave"},  {3, "actualcost"}, {4, "baselinecost"}, {5, "name"},
        {11, "leave"}, {12, "leave"}, {13, "leave"},     {14, "leave"},       {15, "percentcomplete"}};
    for (const auto& [column, tag] : tags)
        col(p, column, "columntag", Variant(tag));
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
    const std::pair<int, const char*> smart[] = {{1, "EV-EV"},   {2, "EV-PV"},   {3, "EV-AC"},
                                                 {4, "EV-BAC"},  {11, "EV-SV"},  {12, "EV-CV"},
                                                 {13, "EV-SPI"}, {14, "EV-CPI"}, {15, "percentcomplete"}};
    for (const auto& [column, kind] : smart)
        col(p, column, "SmartColumn", Variant(kind));
}

// A chart that shows no task slipping says why: nothing slips, or the plan has no baselines to
// slip from. The empty chart is still kept.
void saywhynoslips(Program& p)
{
    if (chartof(p).getnumberoflines().toDouble() > 0 || !p.builder.objproject) return;
    bool baselines = false;
    for (const std::shared_ptr<platform::Task>& task : p.builder.objproject->tasks())
        if (task && (taskdate(*task, "baselinestart") || taskdate(*task, "baselinefinish"))) {
            baselines = true;
            break;
        }
    chartof(p).DisplayMessageBox(baselines ? "No slipping tasks"
                                           : "No slipping tasks: the plan has no baselines");
}

void slippingtasks(Program& p)
{
    setupchartpage(p);
    customlinksoff(p);
    p.wizard.maxoutlinelevel = 20;
    p.builder.skipdependencies = 1;
    PutOutSlippingTasks(p);
    customlinkson(p);
    saywhynoslips(p);
}

void unstartedtasks(Program& p)
{
    setupchartpage(p);
    customlinksoff(p);
    p.builder.skipdependencies = 1;
    PutOutUnstartedTasks(p);
    col(p, 1, "hidden", Variant("yes"));
    col(p, 2, "hidden", Variant("yes"));
    customlinkson(p);
}

// The graph shows what the plan costs against its baseline, period by period.
void costsummarywithgraph(Program& p)
{
    setupchartpage(p);
    earnedvaluegraph(p, {"Cost", "Baseline Cost"});
    setpagesizeandtasks(p);
    timephased::setearnedvaluevaluesets(p);
}

void toplevelwithcostpluswork(Program& p)
{
    if (custom(p)) {
        p.wizard.bshowsummary = 0;
        col(p, 13, "SmartColumn", Variant("none"));
    }
    p.wizard.showdependencies = 1;
    setupchartpage(p);
    setpagesizeandtasks(p);
}

// --- SPI percentage bar -----------------------------------------------------------------------

// "evspipercentagebar", "spipercentagebar". The status field is the user's stored choice, which is
// read and never rewritten; the final options page shows its kind from spibartype when it opens.
void spipercentagebar(Program& p)
{
    auto& w = p.wizard;
    auto& chart = chartof(p);
    setupchartpage(p);
    w.bshowsummary = 1;
    w.bshowbaseline = 1;
    readspibarsettings(p);
    PutOutTasks(p);
    w.minortypestring = "evspipercentagebar";
    chart.setsymbolfilltostatus("On");
    chart.setconnectorfilltostatus("on");
    chart.SetSummaryBarDisplay(0);
}

} // namespace

std::vector<DispatchRow> tasklooprows()
{
    return {
        {"basicgantt2", basicgantt2},
        {"baselineplusactualswithstatus", baselineplusactualswithstatus},
        {"criticaltasks", criticaltasks},
        {"detailedgantt", detailedgantt},
        {"projectstatusreport", detailedgantt},
        {"roadmap", roadmap},
        {"statusline", statusline},
        {"nocolumns", nocolumns},
        {"multipleprojectstodolist", multipleprojectstodolist},
        {"currentplan", currentplan},
        {"currentplanplusbaseline", currentplanplusbaseline},
        {"stoplightindicators", stoplightindicators},
        {"stoplightvariety", stoplightvariety},
        {"stoplightusinganumberfield", stoplightvariety},
        {"remainingduration", stoplightvariety},
        {"costvariance2", costvariance2},
        {"costandschedulestoplight", costandschedulestoplight},
        {"costvariance", costvariance},
        {"budgetvsactual", budgetvsactual},
        {"workremainingvsmoneyremaining", budgetvsactual},
        {"workremaining", budgetvsactual},
        {"roadmapwithindicators", roadmapwithindicators},
        {"variancestoplights", variancestoplights},
        {"variancestoplights2", variancestoplights2},
        {"wallsizedgantt", wallsizedgantt},
        {"weeklystatusreport", weeklystatusreport},
        {"projectstatusreport8", weeklystatusreport},
        {"projectstatusreport9", weeklystatusreport},
        {"projectstatusreport10", weeklystatusreport},
        {"projectdashboard", projectdashboard},
        {"projectfundingdashboard", projectdashboard},
        {"projectstatusreport1", projectstatusreport1},
        {"projectstatusreport2", projectstatusreport2},
        {"projectstatusreport6", projectstatusreport2},
        {"topleveltasks", topleveltasks},
        {"finishvariance", finishvariance},
        {"dashboardchart4", dashboardchart4},
        {"dashboardchart5", dashboardchart4},
        {"slippingtasks", slippingtasks},
        {"unstartedtasks", unstartedtasks},
        {"costsummarywithgraph", costsummarywithgraph},
        {"toplevelwithcostpluswork", toplevelwithcostpluswork},
        {"evspipercentagebar", spipercentagebar},
        {"spipercentagebar", spipercentagebar},
        {"earnedvaluedashboard", earnedvaluedashboard},
        {"condensedearnedvalue", condensedearnedvalue},
    };
}

} // namespace builder
