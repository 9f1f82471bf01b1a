#include "timephased/valuesets.h"

#include "builder/datetext.h"
#include "builder/taskloop.h"
#include "common/dates.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "timephased/calendar.h"
#include "timephased/resourcechartsteps.h"

#include <array>
#include <unordered_map>

namespace timephased {

namespace {

constexpr long black = 0, blue = 16711680, red = 255; // RGB as the chart takes it
constexpr std::array<long, 6> positionColour = {black, blue, red, black, blue, red};

std::string lineOrBar(const std::string& kind)
{
    return kind == "line" ? "line" : "bar";
}

// One value set of a graph: named in its slot, styled, filled from the plan and included.
void addvalueset(Program& p, int graph, int& slot, const std::string& name, int position, int cumulative)
{
    auto& chart = *p.builder.objdrayline;
    ++slot;
    setupvalueset(p, chart, graph, slot, name, position, cumulative);
    std::string field = name;
    fillvaluesetfromproject(p, static_cast<std::int16_t>(gettimescaledfieldnumber(field)), name);
}

} // namespace

void setupvalueset(Program& p, platform::DraylineObject& chart, int graph, int slot, const std::string& name,
                   int position, int cumulative)
{
    chart.Setvaluesetname(slot, name);
    for (const char* show : {"numericOff", "ShowAverageOff", "UnderTasklinesOff", "CurrencyOn"})
        chart.setvaluesetproperty(common::Variant(slot), "Show", common::Variant(show));
    // Work is time, not money: its values carry no currency sign and are drawn in the plan's work
    // unit (hours for most plans) rather than in minutes as the plan reads them.
    if (isworkvalueset(name)) {
        chart.setvaluesetproperty(common::Variant(slot), "Show", common::Variant("CurrencyOff"));
        chart.setvaluesetproperty(common::Variant(slot), "Unit", common::Variant(planworkunit(p).letter));
    }
    // Graph 2 addresses its type and colour by name, graph 1 by slot, as the charts always have.
    const common::Variant address = graph == 1 ? common::Variant(slot) : common::Variant(name);
    chart.setvaluesetproperty(address, "Type", common::Variant(1));
    chart.setvaluesetproperty(address, "LineColor",
                              common::Variant(positionColour[static_cast<size_t>(position - 1)]));
    chart.setdatagraphproperty(graph, "IncludeValueSet", common::Variant(name));
    chart.setvaluesetproperty(common::Variant(slot), "Show",
                              common::Variant(cumulative == 1 ? "GraphCumulativeOn" : "GraphCumulativeOff"));
}

bool chosenvalueset(const std::string& name)
{
    return common::lcase(common::trim(name)) != "none" && common::charCount(name) >= 3;
}

void clearvaluesets(platform::DraylineObject& chart)
{
    chart.setdatagraphproperty(1, "ClearValueSets", common::Variant(0));
    chart.setdatagraphproperty(2, "ClearValueSets", common::Variant(0));
    for (int number = 1; number <= 9; ++number)
        chart.clearvaluesetbynumber(number);
}

bool isworkvalueset(const std::string& name)
{
    return common::lcase(name).find("work") != std::string::npos;
}

void createvaluesets(Program& p)
{
    auto& w = p.wizard;
    auto& chart = *p.builder.objdrayline;
    p.startup.statustext = "start";
    const std::array<const std::string*, 6> names = {&w.costtype1, &w.costtype2, &w.costtype3,
                                                     &w.costtype4, &w.costtype5, &w.costtype6};
    const std::array<int, 6> cumulative = {w.graphcum1, w.graphcum2, w.graphcum3,
                                           w.graphcum4, w.graphcum5, w.graphcum6};
    int slot = 0;
    const bool noneChosen = w.graph1valuesets < 1 && w.graph2valuesets < 1;
    // The user's own template keeps the graphs it was made with when no value set was chosen.
    if (noneChosen && p.builder.customtemplatemode != 0) {
        p.startup.statustext = "finish";
        return;
    }
    try {
        clearvaluesets(chart);
        if (noneChosen) {
            chart.setdatagraphproperty(1, "Height", common::Variant(0.0));
            chart.setdatagraphproperty(2, "Height", common::Variant(0.0));
            p.startup.statustext = "finish";
            return;
        }
        chart.use20columns();
        // Currency axes and values read as the cells do.
        setcurrencyproperties(p);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        p.startup.statustext = "finish";
        return;
    }

    // Until the first value set stands a failure is reported here; later ones go to the caller.
    bool firstSetDone = false;
    auto graph = [&](int number, int count, const std::string& kind, int first) {
        if (count <= 0) return;
        chart.setdatagraphproperty(number, "Showgraph", common::Variant("on"));
        chart.setdatagraphproperty(number, "Height", common::Variant(1));
        chart.setdatagraphproperty(number, "linebar", common::Variant(lineOrBar(kind)));
        // The graph's chosen lists, in order: a list left at "none" (the wizard lets the second be
        // chosen with the first at "none") is skipped, and each set keeps its own list's colour and
        // cumulative box.
        int added = 0;
        for (int position = first; position < first + 3 && added < count; ++position) {
            const auto index = static_cast<size_t>(position - 1);
            if (!chosenvalueset(*names[index])) continue;
            addvalueset(p, number, slot, *names[index], position, cumulative[index]);
            ++added;
            firstSetDone = true;
        }
    };
    try {
        graph(1, w.graph1valuesets, w.graph1type, 1);
        builder::refreshchart(p);
        graph(2, w.graph2valuesets, w.graph2type, 4);
    } catch (const common::AppError& error) {
        if (firstSetDone) throw;
        startup::handleerror(p, error);
        p.startup.statustext = "finish";
        return;
    }
    for (int number = 1; number <= 2; ++number)
        for (const char* scale : {"LowY", "IncY", "HighY"})
            chart.setdatagraphproperty(number, scale, common::Variant(0));
    // The data-graph page keeps its overlay box as "dg1overlay"; it puts graph 1 over the schedule.
    const int ontop = w.whichdatagraphontop == 0 && w.dg1overlay == 1 ? 1 : w.whichdatagraphontop;
    if (ontop == 1 || ontop == 2) {
        chart.setdatagraphproperty(ontop, "PlotInScheduleArea", common::Variant("on"));
        chart.setdatagraphproperty(1, "Height", common::Variant(0.4));
    }
    p.startup.statustext = "finish";
}

int gettimescaledfieldnumber(std::string& fieldName)
{
    static const std::unordered_map<std::string, int> numbers = {
        {"work", 0},
        {"cumulativework", 2},
        {"cumulativecost", 3},
        {"actualwork", 4},
        {"actualovertimework", 15},
        {"cost", 5},
        {"baselinecost", 6},
        {"overtimework", 14},
        {"actualcost", 7},
        {"baselinework", 10},
        {"overallocation", 8},
        {"fixedcost", 9},
        {"bcwp", 11},
        {"bcws", 12},
        {"regularwork", 19},
        {"sv", 16},
        {"cv", 17},
        {"cumulativepercentcomplete", 21},
        {"percentcomplete", 21},
        {"baseline1work", 27},
        {"baseline1cost", 28},
        {"baseline2work", 29},
        {"baseline2cost", 30},
        {"baseline3work", 31},
        {"baseline3cost", 32},
        {"baseline4work", 33},
        {"baseline4cost", 34},
        {"baseline5work", 35},
        {"baseline5cost", 36},
        {"baseline6work", 37},
        {"baseline6cost", 38},
        {"baseline7work", 39},
        {"baseline7cost", 40},
        {"baseline8work", 41},
        {"baseline8cost", 42},
        {"baseline9work", 43},
        {"baseline9cost", 44},
        {"baseline10work", 45},
        {"baseline10cost", 46},
        {"actualfixedcost", 47},
        {"spi", 49},
        {"cvp", 50},
        {"svp", 51},
        {"actualworkprotected", 52},
        {"actualovertimeworkprotected", 53},
        {"budgetwork", 54},
        {"budgetcost", 55},
        {"baselinebudgetwork", 56},
        {"baselinebudgetcost", 57},
        {"baseline1budgetwork", 58},
        {"baseline1budgetcost", 59},
        {"baseline2budgetwork", 60},
        {"baseline2budgetcost", 61},
        {"baseline3budgetwork", 62},
        {"baseline3budgetcost", 63},
        {"baseline4budgetwork", 64},
        {"baseline4budgetcost", 65},
        {"baseline5budgetwork", 66},
        {"baseline5budgetcost", 67},
        {"baseline6budgetwork", 68},
        {"baseline6budgetcost", 69},
        {"baseline7budgetwork", 70},
        {"baseline7budgetcost", 71},
        {"baseline8budgetwork", 72},
        {"baseline8budgetcost", 73},
        {"baseline9budgetwork", 74},
        {"baseline9budgetcost", 75},
        {"baseline10budgetwork", 76},
        {"baseline10budgetcost", 77},
        {"acwp", 120},
        {"cpi", 537},
    };
    fieldName = common::lcase(common::replaceAll(fieldName, " ", ""));
    const auto found = numbers.find(fieldName);
    return found == numbers.end() ? noTimeScaledField : found->second;
}

void fillvaluesetfromproject(Program& p, std::int16_t fieldNumber, const std::string& name)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    p.timephased.firstweeklydate = chart.getfirstweeklyvaluesetdate().toText();
    if (fieldNumber == noTimeScaledField) {
        // Drawing another field's values under this name would mislead: the set stays empty.
        startup::showstatus(p, name + noTimeScaledValuesText);
        return;
    }
    // A failure after the first weekly date ends the fill; the values stored so far stay.
    // The fill runs to the plan's finish in every period, with no stop at the status date: a data
    // graph draws the plan's schedule (its cost, work, baseline cost to come), and a stop would cut
    // what remains off the graph, and only in daily, monthly and quarterly periods, as a weekly
    // fill never stopped. The earned-value series, which are measured to date, stop there.
    try {
        const double perunit = isworkvalueset(name) ? planworkunit(p).minutes : 0;
        const auto periods = b.objproject->projectsummarytask()->TimeScaleData(
            plandaytext(b.projectstartdate), plandaytext(b.projectfinishdate), fieldNumber,
            p.timephased.timescaleunit, 1);
        const long count = periods.count();
        for (long i = 1; i <= count; ++i) {
            builder::checkforcancel(p);
            const auto& period = periods.Item(i);
            if (escapekeypressed(p) == 1) return;
            double value = period.value.isText() && period.value.text().empty() ? 0 : period.value.toDouble();
            // The plan reads work in minutes; the graph shows it in the plan's work unit.
            if (perunit > 0) value /= perunit;
            if (value != 0)
                chart.SetglobalValueSetValue(name, common::Variant(valuesetdate(period.enddate)), value);
            startup::showstatus(p, "SV" + common::str(i) + " of " + common::str(count));
        }
    } catch (const common::AppError&) {
    }
}

std::string plandaytext(const std::string& planDateText)
{
    const auto when = builder::plandate(planDateText);
    return when ? common::formatDate(*when, "mm/dd/yyyy") : planDateText;
}

common::DateTime valuesetdate(common::DateTime periodEnd)
{
    // Every period is dated by its last day, weekly ones too: the chart keeps a value in the period
    // that holds its date, and the last day lies inside the plan's own period whatever the unit and
    // the week start, where the chart's first weekly date plus whole weeks falls into the next week
    // of a plan whose weeks start on another day.
    return common::startOfDay(common::addDays(periodEnd, -1));
}

void includevalueset(Program& p, const std::string& name, std::int16_t graph)
{
    try {
        p.builder.objdrayline->setdatagraphproperty(graph, "IncludeValueSet", common::Variant(name));
    } catch (const common::AppError&) {
        p.builder.objdrayline->DisplayMessageBox("ValueSet: " + name + missingValueSetText);
        startup::cleanup(p, common::EndReason::failed);
    }
}

void PutOutValueSets(Program& p)
{
    p.startup.statustext = "start";
    p.startup.statustext = "finish";
}

} // namespace timephased
