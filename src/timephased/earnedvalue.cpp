#include "timephased/earnedvalue.h"

#include "builder/datetext.h"
#include "builder/planconnection.h"
#include "common/errors.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "timephased/calendar.h"
#include "timephased/evseries.h"

namespace timephased {

namespace {

constexpr const char* slotNames[9] = {"PV", "EV", "Baseline Cost", "AC", "Cost", "CV", "SV", "SPI", "CPI"};

} // namespace

void createearnedvaluevaluesets(Program& p)
{
    // The user's own template keeps its value sets as they stand.
    if (p.builder.customtemplatemode != 0) return;
    auto& chart = *p.builder.objdrayline;
    for (int slot = 1; slot <= 9; ++slot)
        chart.clearvalueset(slot);
    setvaluesetalignments(p);
    for (int slot = 1; slot <= 9; ++slot)
        chart.Setvaluesetname(slot, slotNames[slot - 1]);
    for (int slot = 1; slot <= 9; ++slot) {
        chart.setvaluesetproperty(common::Variant(slot), "Type", common::Variant(1));
        for (const char* show : {"IgnoreZeroesOff", "IgnoreZeroValuesForAverageOff", "GraphCumulativeOff",
                                 "NumericCumulativeOff", "NumericOff", "LeadingZeroesOn"})
            chart.setvaluesetproperty(common::Variant(slot), "Show", common::Variant(show));
    }
    for (int slot = 1; slot <= 7; ++slot)
        chart.setvaluesetproperty(common::Variant(slot), "Show", common::Variant("CurrencyOn"));
    chart.setvaluesetproperty(common::Variant(5), "Show", common::Variant("GraphCumulativeOn"));
    chart.setvaluesetproperty(common::Variant(3), "Show", common::Variant("GraphCumulativeOn"));
    chart.setdatagraphproperty(1, "ClearValueSets", common::Variant(0));
    chart.setdatagraphproperty(2, "ClearValueSets", common::Variant(0));
}

void setearnedvaluevaluesets(Program& p)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    b.statusdate = builder::chartdatetext(p, b.projectfinishdate);
    setcalendarproperties(p);
    p.timephased.firstweeklydate = chart.getfirstweeklyvaluesetdate().toText();
    chart.SetCurrentDate(common::Variant(b.statusdate));
    p.startup.statustext = "Start";
    // Earned-value series are never read per year.
    if (p.timephased.timescaleunit < 1) {
        p.timephased.timescaleunit = 3;
        p.startup.graphunits = "Weekly";
        chart.setvaluesetdatealignment("weekly");
    }
    for (const char* name : {"pv", "ev", "ac", "cost", "baseline cost", "sv", "cv", "cpi", "spi"})
        chart.resetvaluesetdatesandvalues(name);
    p.timephased.evstopped = false;
    for (auto series : {SetGlobalValueSets, setglobalvaluesetsbcws, setglobalvaluesetsacwp,
                        setglobalvaluesetscost, setglobalvaluesetsbaselinecost, setglobalvaluesetssv,
                        setglobalvaluesetssvcv, setglobalvaluesetscpispi})
        series(p);
    // The series ran to the project finish; the chart's current date goes back to the plan's status
    // date, where earned value and actual cost end.
    common::ignoringErrors([&] {
        const auto status = b.objproject->statusdate();
        if (status.isDate()) chart.SetCurrentDate(common::Variant(builder::datetext(p, status.date())));
    });
    p.startup.statustext = "finish";
}

bool refreshearnedvaluevaluesets(Program& p)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    // The chart's earned-value sets are its slots named as the earned-value build names them; a
    // slot named otherwise (a data graph's field) makes it a chart of other sets, left as they are.
    bool earnedvalue = false;
    bool funds = false;
    for (const platform::ValueSetEntry& set : chart.getvaluesets()) {
        if (set.slot >= 1 && set.slot <= 9) {
            if (!common::iequals(set.name, slotNames[set.slot - 1])) return false;
            earnedvalue = true;
        } else if (common::iequals(set.name, "Remaining Funds")) {
            // Filled by the build only where the chart's graph shows it.
            funds = set.graph != 0;
        }
    }
    if (!earnedvalue) return false;
    auto& plan = *b.objproject;
    b.projectstartdate = plan.start().toText();
    b.projectfinishdate = plan.Finish().toText();
    // CPI and SPI are read as the plan's version reads them; an unknown version reads as the build's.
    if (!common::ignoringErrors([&] { builder::getprojectversion(p); })) b.msprojectversion = 11;
    const std::string alignment = common::lcase(chart.getmiscproperty("valuesetdatealignment").toText());
    if (!alignment.empty()) p.wizard.evalignment = alignment;
    p.timephased.remainingfunds = funds;
    // The build fills the remaining funds into a set that starts empty; here it holds the old plan's.
    if (funds) chart.resetvaluesetdatesandvalues("Remaining Funds");
    setearnedvaluevaluesets(p);
    return true;
}

} // namespace timephased
