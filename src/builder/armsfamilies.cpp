// Dispatch arms of the task chart families: the template is adapted around the family's builder.
#include "builder/dispatchrows.h"

#include "builder/chartaccess.h"
#include "builder/chartdriver.h"
#include "builder/datetext.h"
#include "builder/schedulelayout.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/milestonecharts.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/codenames.h"

namespace builder {

namespace {

using common::Variant;
namespace cf = chartfamilies;

constexpr long black = 0;                                   // RGB 0, 0, 0
constexpr long blue = 255L * 65536;                         // RGB 0, 0, 255
constexpr long paleyellow = 255 + 255 * 256 + 213L * 65536; // RGB 255, 255, 213

// Finish and start symbol dates below the symbols, no automatic dependencies, the page size kept.
void datesbelow(Program& p)
{
    auto& chart = chartof(p);
    chart.settoolboxsymbolproperty(1, "DatePosition", Variant(13));
    chart.settoolboxsymbolproperty(2, "DatePosition", Variant(13));
}

void keeppage(Program& p)
{
    chartof(p).setautomationdependencymode("off");
    chartof(p).setpagesize(Variant(p.builder.pagesizex), Variant(p.builder.pagesizey));
}

// Black diamond milestones at a uniform size, then the template's formats with blue-filled ones.
void symbol2setup(Program& p)
{
    auto& chart = chartof(p);
    chart.settoolboxsymbolproperty(2, "Type", Variant(41));
    chart.settoolboxsymbolproperty(2, "FillColor", Variant(black));
    chart.settoolboxsymbolproperty(2, "OutlineColor", Variant(black));
    chart.setglobalsymbolsize(Variant(0.65));
    FormatTheSchedule(p);
    chart.settoolboxsymbolproperty(2, "Type", Variant(41));
    chart.settoolboxsymbolproperty(2, "OutlineColor", Variant(black));
    chart.settoolboxsymbolproperty(2, "FillColor", Variant(blue));
}

// Summary bars not filled to status and baseline summary bars shown: the coded charts' start.
void codedstart(Program& p)
{
    setupchartpage(p);
    chartof(p).setmiscproperty("summaryBarIgnoreFillToStatus", Variant(0));
    chartof(p).SetHideBaselineSummaryBar("off");
}

// A coded line stands for a value, not a task, and has no progress: its symbols show the colours
// their fields gave them rather than the not-yet-reached look of filling to status.
void codedcolours(Program& p)
{
    chartof(p).setsymbolfilltostatus("off");
}

void finishdates(Program& p)
{
    setupchartpage(p);
    cf::FinishDates(p);
}

void finishdatesrolledup(Program& p)
{
    setupchartpage(p);
    if (custom(p)) {
        datesbelow(p);
        chartof(p).settoolboxsymbolproperty(4, "Type", Variant(48));
        keeppage(p);
    }
    cf::FinishDates(p);
    if (custom(p)) chartof(p).setglobalsymbolsize(Variant(1.0));
}

void projectreport(Program& p)
{
    setupchartpage(p);
    if (custom(p)) {
        datesbelow(p);
        keeppage(p);
    }
    cf::FinishDates(p);
}

void datecomparison(Program& p)
{
    setupchartpage(p);
    if (custom(p)) chartof(p).SetLegendHeight(Variant(1.0));
    cf::ManyDates(p);
}

void finishdatespluscost(Program& p)
{
    auto& chart = chartof(p);
    setupchartpage(p);
    if (custom(p)) {
        datesbelow(p);
        chart.setautomationdependencymode("off");
        chart.setcolumnproperty(13, "columnheadingline1", Variant("Cost"));
        chart.setcolumnproperty(13, "columnheadingline2", Variant("Variance"));
        chart.setpagesize(Variant(p.builder.pagesizex), Variant(p.builder.pagesizey));
    }
    cf::FinishPlusStatus(p);
    if (custom(p)) chart.setcolumnproperty(13, "SmartColumn", Variant("Values"));
}

void finishdatesplusstatus(Program& p)
{
    auto& chart = chartof(p);
    setupchartpage(p);
    if (custom(p)) {
        chart.settoolboxsymbolproperty(1, "DatePosition", Variant(13));
        chart.settoolboxsymbolproperty(1, "Special", Variant("Baseline"));
        chart.settoolboxsymbolproperty(2, "DatePosition", Variant(13));
        chart.settoolboxsymbolproperty(27, "Type", Variant(70));
        keeppage(p);
        chart.settoolboxsymbolproperty(25, "Highlight", Variant(1));
        chart.setcolumnproperty(2, "columnheadingline1", Variant("Status"));
    }
    cf::FinishPlusStatus(p);
    if (!custom(p)) chart.setcolumnproperty(2, "SmartColumn", Variant("Values"));
    if (custom(p)) chart.setcolumnproperty(3, "NumberDecimals", Variant(0));
}

void zerodurationtasks(Program& p)
{
    auto& chart = chartof(p);
    setupchartpage(p);
    if (custom(p)) {
        chart.settoolboxsymbolproperty(2, "Type", Variant(41));
        chart.settoolboxsymbolproperty(2, "FillColor", Variant(black));
        chart.settoolboxsymbolproperty(2, "OutlineColor", Variant(black));
        chart.setglobalsymbolsize(Variant(0.5));
    }
    cf::ZeroDurationTasks(p);
}

void finishvariance2(Program& p)
{
    auto& chart = chartof(p);
    setupchartpage(p);
    if (custom(p)) linksoff(p);
    // The baseline finish and the finish tell apart by their colours, which filling to status
    // would turn into the after-status white of both. A user's own template keeps its say.
    if (!custom(p)) chart.setsymbolfilltostatus("off");
    cf::TasksBaselinemilestones(p);
    if (custom(p)) chart.SetShowLinks("on");
    chart.setglobalsymbolsize(Variant(1.25));
    chart.setcolumnproperty(11, "smartcolumn", Variant("values"));
    chart.setcolumnproperty(11, "hidden", Variant("yes"));
}

// The colours are what these charts tell (and what their keys show): bars and symbols are not filled to show
// progress, which would draw an unstarted task's bar in the after-status grey. A user's own template keeps
// its say.
void colourcodedfills(Program& p)
{
    chartof(p).setconnectorfilltostatus("off");
    chartof(p).setsymbolfilltostatus("off");
}

// Drawn in the colours its key shows: filled to progress, an unstarted task's bar would be grey
// beside a key of light blue ones.
void spacesaver(Program& p)
{
    setupchartpage(p);
    if (!custom(p)) colourcodedfills(p);
    cf::PutOutTasksSpaceSaver(p);
}

void compactsequentialtasks(Program& p)
{
    setupchartpage(p);
    chartof(p).settoolboxHorizontalConnectorProperty(1, "fillcolor", Variant(paleyellow));
    cf::PutOutTaskssummary1(p);
    chartof(p).settoolboxHorizontalConnectorProperty(1, "fillcolor", Variant(paleyellow));
}

// Drawn in the colours its key shows: filled to progress, an unstarted task's bar would be grey and
// its triangles and diamonds white beside a key of blue ones.
void presentationtimeline(Program& p)
{
    setupchartpage(p);
    if (!custom(p)) colourcodedfills(p);
    cf::PutOutTaskssummaryUpperLower(p);
}

// The scatter writes the task's name into column 2 and no other cell: whatever columns the
// driver's set-up laid out from the wizard's fields, the chart shows that one under its heading.
void scattercolumns(Program& p)
{
    auto& chart = chartof(p);
    for (int column = 1; column <= 20; ++column)
        if (column != 2) chart.setcolumnwidth(column, 0);
    chart.setcolumnproperty(2, "ColumnHeadingLine1", Variant("Task Name"));
    chart.setcolumnproperty(2, "ColumnHeadingLine2", Variant(""));
    chart.setcolumnproperty(2, "ColumnTag", Variant("leave"));
    chart.setcolumnwidth(2, 2.5);
}

void scatterchart(Program& p)
{
    setupchartpage(p);
    if (!custom(p)) {
        scattercolumns(p);
        colourcodedfills(p);
    }
    cf::PutOutTasksScatter(p);
}

void colorcodedrollup(Program& p)
{
    setupchartpage(p);
    if (!custom(p)) colourcodedfills(p);
    if (custom(p)) {
        symbol2setup(p);
        p.wizard.maxoutlinelevel = 1;
    }
    cf::ColorCodedTaskRollup(p);
}

void compactgantt(Program& p)
{
    p.wizard.wizardpath = "short";
    setupchartpage(p);
    if (custom(p)) chartof(p).setlinesperpage(Variant(33));
    cf::PutOutTaskssummary2(p);
}

void condensedfinishdates(Program& p)
{
    setupchartpage(p);
    if (custom(p)) symbol2setup(p);
    cf::TasksMultiLinesummary(p);
    if (custom(p)) chartof(p).settoolboxsymbolproperty(2, "FillColor", Variant(blue));
}

void combination(Program& p)
{
    setupchartpage(p);
    if (custom(p)) {
        symbol2setup(p);
        p.wizard.maxoutlinelevel = 1;
    }
    cf::TasksCombosummary(p);
    if (custom(p)) chartof(p).settoolboxsymbolproperty(2, "FillColor", Variant(blue));
}

void percentcompletebargraph(Program& p)
{
    setupchartpage(p);
    // The bar's length is the percent: filled to status it would stand in the after-status grey.
    if (!custom(p)) colourcodedfills(p);
    p.builder.autodateheadings = 0;
    cf::putoutpercentagebars(p);
}

void codedsymbols(Program& p)
{
    setupchartpage(p);
    chartof(p).SetCurrentDate(Variant(chartdatetext(p, p.builder.chartcurrentdate)));
    chartof(p).setmiscproperty("summaryBarIgnoreFillToStatus", Variant(0));
    chartof(p).SetHideBaselineSummaryBar("off");
    cf::codedmilestonechart(p);
    codedcolours(p);
}

void codedsymbolswithslips(Program& p)
{
    codedstart(p);
    cf::codedmilestoneChartWithSlips(p);
    chartof(p).setsymbolfilltostatus("off");
    chartof(p).setfontsize(2, Variant(8));
}

void coded(Program& p)
{
    codedstart(p);
    cf::codedmilestoneChartDependencies(p);
    codedcolours(p);
}

void codedsymbolsespluslf(Program& p)
{
    codedstart(p);
    cf::codedmilestoneChartEarlyStartLateFinish(p);
}

void dynamicrollup(Program& p)
{
    setupchartpage(p);
    startup::readdynamiccodenames2(p);
    p.builder.chartrefreshable = false;
    cf::PutOutTasksdynamicrollup(p);
}

void codedpresentationtimeline(Program& p)
{
    setupchartpage(p);
    startup::readdynamiccodenames2(p);
    cf::putouttaskscodedpresentationtimeline(p);
}

} // namespace

std::vector<DispatchRow> familyrows()
{
    return {
        {"finishdates", finishdates},
        {"finishdatesrolledup", finishdatesrolledup},
        {"projectreport", projectreport},
        {"datecomparison", datecomparison},
        {"datecomparison1", datecomparison},
        {"finishdates+cost", finishdatespluscost},
        {"finishdatesplusstatus", finishdatesplusstatus},
        {"zerodurationtasks", zerodurationtasks},
        {"finishvariance2", finishvariance2},
        {"spacesaver", spacesaver},
        {"compactsequentialtasks", compactsequentialtasks},
        {"presentationtimeline", presentationtimeline},
        {"scatterchart", scatterchart},
        {"colorcodedrollup1", colorcodedrollup},
        {"colorcodedrollup2", colorcodedrollup},
        {"colorcodedrollup3", colorcodedrollup},
        {"compactgantt", compactgantt},
        {"condensedfinishdates", condensedfinishdates},
        {"combination", combination},
        {"percentcompletebargraph", percentcompletebargraph},
        {"codedsymbols", codedsymbols},
        {"cdsywslps", codedsymbolswithslips},
        {"codedsymbolswithslips", codedsymbolswithslips},
        {"coded", coded},
        {"codedsymbolsespluslf", codedsymbolsespluslf},
        {"dynamicrollup", dynamicrollup},
        {"codedpresentationtimeline", codedpresentationtimeline},
    };
}

} // namespace builder
