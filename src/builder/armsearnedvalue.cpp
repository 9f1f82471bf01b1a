// Dispatch arms of data-graph and earned-value chart types: the value sets are named and included
// before the task loop and filled after it.
#include "builder/dispatchrows.h"

#include "builder/chartaccess.h"
#include "builder/chartdriver.h"
#include "builder/columns.h"
#include "builder/taskloop.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "timephased/calendar.h"
#include "timephased/earnedvalue.h"
#include "timephased/valuesets.h"

#include <initializer_list>
#include <string>

namespace builder {

namespace {

using common::Variant;

// Includes each set in data graph 1; the two performance indices go to data graph 2.
void include(Program& p, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // Held as a std::string so that the comparisons below test the text; on bare pointers ==
        // would compare addresses.
        const std::string set = name;
        const std::int16_t graph = (set == "SPI" || set == "CPI") ? 2 : 1;
        timephased::includevalueset(p, set, graph);
    }
}

// The start most earned-value arms share: page, earned-value sets, alignment.
void evstart(Program& p)
{
    // The sets are created before they are aligned, and callers run include after this returns,
    // when the sets exist. Arms that need another order write out the three steps themselves.
    setupchartpage(p);
    timephased::createearnedvaluevaluesets(p);
    timephased::setvaluesetalignments(p);
}

// Fill off, baseline on, late finish and summary bars off: the custom template's own look.
void plainlook(Program& p)
{
    auto& w = p.wizard;
    w.shadetoshowpercentcomplete = 0;
    w.bshowbaseline = 1;
    w.showlatefinish = 0;
    w.bshowsummary = 0;
}

void costaccountplan(Program& p)
{
    evstart(p);
    include(p, {"PV", "EV"});
    if (custom(p)) plainlook(p);
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
}

// Here the program's own template is the one adjusted, after the fill, and the user's own is left
// alone. The loop is TasksDray1, where the other arms of this table use PutOutTasks.
void costvariance1(Program& p)
{
    evstart(p);
    include(p, {"AC", "Baseline Cost"});
    TasksDray1(p);
    timephased::setearnedvaluevaluesets(p);
    if (!custom(p)) {
        auto& chart = chartof(p);
        chart.setcalculationcolumnproperties(2, "DisplayNumberAlso", Variant(1));
        chart.setcalculationcolumnproperties(2, "IndicatorAlign", Variant(1));
        chart.setcalculationcolumnproperties(2, "SymbolSize", Variant(1.0));
        chart.setcolumnproperty(2, "NumberDecimals", Variant(0));
        chart.setcolumnproperty(1, "Indent", Variant(0.15));
    }
}

void currentvsexpectedcosts(Program& p)
{
    auto& b = p.builder;
    // Taken before the page set-up and still used after the loop, so this relies on neither of
    // them replacing the chart object.
    auto& chart = chartof(p);
    evstart(p);
    include(p, {"AC", "Baseline Cost"});
    if (custom(p)) {
        b.chartrefreshable = false;
        p.wizard.bshowbaseline = 1;
        p.wizard.showlatefinish = 0;
        p.wizard.bshowsummary = 0;
        chart.setcolumnproperty(12, "SmartColumn", Variant("PercentComplete"));
        // Smaller indicators on crowded pages; the smallest size is left to the template.
        double size = 0.9;
        // Tested from the highest limit down, and a limit itself belongs to the band below it: 31
        // lines give 0.5, 30 give 0.6, 25 give 0.7, and 20 or fewer keep 0.9.
        if (b.linesperpage > 30)
            size = 0.5;
        else if (b.linesperpage > 25)
            size = 0.6;
        else if (b.linesperpage > 20)
            size = 0.7;
        if (size > 0.5) chart.setcalculationcolumnproperties(12, "SymbolSize", Variant(size));
        chart.setlinesperpage(Variant(b.linesperpage));
        chart.setcolumnproperty(12, "Smartcolumn", Variant("Values"));
    }
    PutOutTasks(p);
    // Column 12 was already set to Values before the loop; writing it again makes that final
    // whatever the loop did to it.
    if (custom(p)) chart.setcolumnproperty(12, "Smartcolumn", Variant("Values"));
    timephased::setearnedvaluevaluesets(p);
}

void graphbelowschedule(Program& p)
{
    // The loop reads this switch while it draws the links, so setting it after the loop would come
    // too late.
    p.wizard.showdependencies = 1;
    evstart(p);
    include(p, {"PV", "EV"});
    if (custom(p)) plainlook(p);
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
    if (custom(p)) {
        chartof(p).setcolumnproperty(1, "SmartColumn", Variant("none"));
        p.wizard.shadetoshowpercentcomplete = 0;
    }
}

void graphonschedule(Program& p)
{
    setupchartpage(p);
    timephased::createearnedvaluevaluesets(p);
    p.wizard.showdependencies = 1;
    timephased::setvaluesetalignments(p);
    include(p, {"PV", "EV", "AC", "Baseline Cost"});
    if (custom(p)) {
        // On the user's own template the alignments are set a second time, now with the four sets
        // already included.
        timephased::setvaluesetalignments(p);
        p.wizard.shadetoshowpercentcomplete = 0;
        p.wizard.maxoutlinelevel = 20;
        chartof(p).setglobalsymbolsize(Variant(1));
    }
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
    if (custom(p)) p.wizard.shadetoshowpercentcomplete = 0;
}

void performanceindicators(Program& p)
{
    evstart(p);
    include(p, {"PV", "EV", "AC", "SPI", "CPI"});
    if (custom(p)) {
        p.wizard.shadetoshowpercentcomplete = 0;
        p.wizard.maxoutlinelevel = 20;
        chartof(p).setglobalsymbolsize(Variant(1));
    }
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
    // Unconditional, unlike the assignment before the loop: on the program's own template the loop
    // runs with the shading option as it came in, and it is cleared here.
    p.wizard.shadetoshowpercentcomplete = 0;
}

void performancereview(Program& p)
{
    setupchartpage(p);
    timephased::createearnedvaluevaluesets(p);
    include(p, {"PV", "EV", "AC", "Baseline Cost"});
    timephased::setvaluesetalignments(p);
    if (custom(p)) {
        p.wizard.shadetoshowpercentcomplete = 0;
        timephased::setvaluesetalignments(p);
        p.wizard.showlatefinish = 0;
        p.wizard.bshowsummary = 0;
    }
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
}

void performancereview2(Program& p)
{
    auto& chart = chartof(p);
    evstart(p);
    include(p, {"PV", "EV", "AC", "Baseline Cost"});
    if (custom(p)) {
        chart.setpagesize(Variant(17), Variant(11));
        p.wizard.shadetoshowpercentcomplete = 0;
        // Strictly greater: version 9 leaves columns 3 and 4 as they are, version 10 switches both
        // to Values.
        if (p.builder.msprojectversion > 9) {
            chart.setcolumnproperty(3, "SmartColumn", Variant("Values"));
            chart.setcolumnproperty(4, "SmartColumn", Variant("Values"));
        }
        p.wizard.showlatefinish = 0;
        p.wizard.bshowsummary = 0;
    }
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
    if (custom(p)) {
        p.wizard.shadetoshowpercentcomplete = 0;
        chart.SetLegendHeight(Variant(1.0));
        chart.setdatagraphproperty(1, "Height", Variant(0.8));
        chart.setfontstyle(22, 0, 14);
        chart.setfontstyle(23, 0, 10);
        const int columns[] = {1, 2, 3, 4, 11, 12, 13, 14, 15};
        const double widths[] = {2.3, 0.9, 0.9, 0.6, 0.9, 0.9, 0.9, 0.9, 0.7};
        // Pairs the arrays by index: i = 4 gives column 11 a width of 0.9. Both hold nine entries
        // and must stay equal in length, since the bound comes from columns and a shorter widths
        // would be read past its end.
        for (size_t i = 0; i < std::size(columns); ++i)
            chart.setcolumnwidth(columns[i], widths[i]);
        // The same size as before the loop, applied last so that it is the arm's final word.
        chart.setpagesize(Variant(17), Variant(11));
    }
}

// Serves two type names. Of its seven sets, five share data graph 1 and SPI and CPI go to data
// graph 2.
void cpispievfields(Program& p)
{
    setupchartpage(p);
    timephased::createearnedvaluevaluesets(p);
    include(p, {"PV", "EV", "AC", "Baseline Cost", "Cost", "SPI", "CPI"});
    timephased::setvaluesetalignments(p);
    if (custom(p)) {
        p.wizard.showlatefinish = 0;
        p.wizard.bshowsummary = 0;
        chartof(p).setlinesperpage(Variant(p.builder.linesperpage));
        p.wizard.shadetoshowpercentcomplete = 0;
    }
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
}

void evplusremainingfunds(Program& p)
{
    auto& w = p.wizard;
    auto& chart = chartof(p);
    evstart(p);
    include(p, {"Cost", "EV", "AC"});
    if (custom(p)) {
        // A fourth set for the user's own template; not being an index, it goes to data graph 1.
        include(p, {"Remaining Funds"});
        w.shadetoshowpercentcomplete = 0;
        // These fields must be filled before SetUpColumns lays out the columns from them. Their
        // order does not matter, so 4 before 3 has no effect.
        w.columnleft1 = "Name";
        w.columnleft2 = "CV";
        w.columnleft4 = "%complete";
        w.columnleft3 = "SV";
        w.columnleft5 = "Remaining Cost";
        SetUpColumns(p);
        p.timephased.remainingfunds = true;
        chart.setvaluesetproperty(Variant("Remaining Funds"), "Type", Variant(3));
        chart.setvaluesetproperty(Variant("Remaining Funds"), "Type3Column", Variant(5));
        chart.setvaluesetproperty(Variant("Remaining Funds"), "Show", Variant("GraphCumulativeOn"));
        // Column 3 is adjusted after SetUpColumns, so that the layout step cannot overwrite these
        // settings.
        chart.setcolumnproperty(3, "columnheadingline1", Variant("SV"));
        chart.setcolumnproperty(3, "columnheadingline2", Variant(std::string()));
        chart.setcolumnproperty(3, "SmartColumn", Variant("Values"));
        chart.setcolumnproperty(3, "DisplayColumnAsCurrency", Variant(1));
        chart.SetShowLinks("Off");
        timephased::setvaluesetalignments(p);
        w.bshowbaseline = 1;
        w.showlatefinish = 0;
        w.bshowsummary = 0;
    }
    PutOutTasks(p);
    timephased::setearnedvaluevaluesets(p);
    if (custom(p)) {
        w.shadetoshowpercentcomplete = 0;
        // Repeats the type given before the loop, so the set ends as 3 even if filling changes it.
        chart.setvaluesetproperty(Variant("Remaining Funds"), "Type", Variant(3));
    }
}

void evdashboard(Program& p)
{
    evstart(p);
    include(p, {"PV", "EV", "AC", "Baseline Cost"});
    if (custom(p)) linksoff(p);
    PutOutTasks(p);
    // The links are off while the loop draws. This turns them on rather than restoring an earlier
    // state: a template that came in with links off leaves with them on.
    if (custom(p)) chartof(p).SetShowLinks("on");
    timephased::setearnedvaluevaluesets(p);
}

} // namespace

// The arms have internal linkage, so other source files reach them through these rows. Seventeen
// type names lead to eleven arms; evdashboard alone serves five.
std::vector<DispatchRow> earnedvaluerows()
{
    return {
        {"costaccountplan", costaccountplan},
        {"costvariance1", costvariance1},
        {"currentvsexpectedcosts", currentvsexpectedcosts},
        {"graphbelowschedule", graphbelowschedule},
        {"graphonschedule", graphonschedule},
        {"performanceindicators", performanceindicators},
        {"performancereview", performancereview},
        {"performancereview2", performancereview2},
        {"cpispievfields", cpispievfields},
        {"evcpispievfields", cpispievfields},
        {"evplusremainingfunds", evplusremainingfunds},
        {"ev+remainingfunds", evplusremainingfunds},
        {"dashboardchart6", evdashboard},
        {"dashboardchart7", evdashboard},
        {"dashboardchart8", evdashboard},
        {"dashboardchart9", evdashboard},
        {"projectdashboard0", evdashboard},
    };
}

} // namespace builder
