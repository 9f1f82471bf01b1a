#include "timephased/evseries.h"

#include "builder/datetext.h"
#include "common/dates.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "timephased/calendar.h"
#include "timephased/valuesets.h"

#include <functional>
#include <memory>
#include <optional>

namespace timephased {

namespace {

// Esc ends the fills, not the program: the driver finishes the chart with what is filled, so that
// the chart keeps its schedule tag and can be refreshed.
bool stopped(Program& p)
{
    if (p.timephased.evstopped) return true;
    if (escapekeypressed(p) == 1) p.timephased.evstopped = true;
    return p.timephased.evstopped;
}

std::shared_ptr<platform::Task> summary(Program& p)
{
    auto task = p.builder.objproject->projectsummarytask();
    if (!task) throw common::AppError(common::err::objectRequired, "Object required", "projectsummarytask");
    return task;
}

double summaryNumber(Program& p, const char* field)
{
    const auto value = summary(p)->get(field);
    return value.isNumber() ? value.toDouble() : common::val(value.toText());
}

platform::TimeScaleValues timescaled(Program& p, long type)
{
    auto& b = p.builder;
    return summary(p)->TimeScaleData(plandaytext(b.projectstartdate), plandaytext(b.projectfinishdate), type,
                                     p.timephased.timescaleunit, 1);
}

double valueOf(const platform::TimeScaleValue& period)
{
    return period.value.isText() && period.value.text().empty() ? 0 : period.value.toDouble();
}

// The status line of period i of a series: its prefix, i, and " of " and the count, which a series
// writes out once (`ofCount`) rather than once a period.
void status(Program& p, const std::string& prefix, long i, const std::string& ofCount)
{
    std::string& line = p.timephased.evstatusline;
    line = prefix;
    common::appendStr(line, i);
    line += ofCount;
    startup::showstatus(p, line);
}

std::string ofCount(long count)
{
    return " of " + common::str(count);
}

// One plain series, as the table of the series gives it.
struct Series {
    std::vector<const char*> opening; // status lines at the start
    long type;
    const char* set;
    const char* prefix;
    bool stopsAtStatus;
    std::function<bool(Program&)> skipped; // the plan's totals say there is nothing to read
    bool reportSkipTest = false;           // a failing skip test is reported first
};

void runseries(Program& p, const Series& s)
{
    if (stopped(p)) return;
    for (const char* line : s.opening)
        startup::showstatus(p, line);
    try {
        try {
            if (s.skipped(p)) return;
        } catch (const common::AppError& error) {
            if (s.reportSkipTest) startup::handleerror(p, error);
            return;
        }
        const auto periods = timescaled(p, s.type);
        // The status date of the fill, in the chart's order (setearnedvaluevaluesets).
        const auto statusdate = builder::chartdate(p, common::Variant(p.builder.statusdate));
        const long count = periods.count();
        const std::string of = ofCount(count);
        for (long i = 1; i <= count; ++i) {
            if (stopped(p)) return;
            const auto& period = periods.Item(i);
            // A period that holds the status date still counts: the fill stops at one that begins
            // after it (the previous period's end is this one's start).
            if (s.stopsAtStatus && statusdate && i > 1 &&
                common::daysBetween(common::startOfDay(periods.Item(i - 1).enddate), *statusdate) < 0)
                return;
            putglobalvaluesetvalue(p, s.set, valuesetdate(period.enddate), valueOf(period));
            status(p, s.prefix, i, of);
        }
    } catch (const common::AppError&) {
        // The series ends here; what it stored stays and the next series runs.
    }
}

bool zero(double value)
{
    return value == 0;
}

} // namespace

void putglobalvaluesetvalue(Program& p, const std::string& name, common::DateTime day, double value)
{
    if (value == 0) return;
    auto& chart = *p.builder.objdrayline;
    const common::Variant when(day);
    chart.SetglobalValueSetValue(name, when, value);
    if (chart.getglobalvaluesetvalue(name, when).toDouble() == value) return;
    chart.SetglobalValueSetValue(name, common::Variant(common::addDays(day, -1)), value);
}

void putglobalvaluesetvalue(Program& p, const std::string& name, const std::string& date, double value)
{
    if (value == 0) return;
    if (const auto day = builder::chartdate(p, common::Variant(date))) {
        putglobalvaluesetvalue(p, name, common::startOfDay(*day), value);
        return;
    }
    // Not a date in the chart's order: the chart reads the text as it can, and there is no day before.
    auto& chart = *p.builder.objdrayline;
    chart.SetglobalValueSetValue(name, common::Variant(date), value);
}

void SetGlobalValueSets(Program& p)
{
    runseries(p, {{"Getting BCWP"},
                  11,
                  "EV",
                  "EV",
                  true,
                  [](Program& q) { return zero(summaryNumber(q, "BCWP")); },
                  true});
}

void setglobalvaluesetsbcws(Program& p)
{
    runseries(p, {{"Getting BCWS"}, 12, "PV", "PV", true, [](Program& q) {
                      return zero(q.builder.objproject->BCWS()) || zero(summaryNumber(q, "BCWS"));
                  }});
}

void setglobalvaluesetsacwp(Program& p)
{
    runseries(p, {{"Getting ACWP"}, 120, "AC", "AC", true, [](Program& q) {
                      return zero(q.builder.objproject->actualcost()) || zero(summaryNumber(q, "ACWP"));
                  }});
}

void setglobalvaluesetscost(Program& p)
{
    // The set is named "Cost" in its slot; names match without regard to case.
    runseries(p, {{"Getting Cost"}, 5, "COST", "COST", false, [](Program& q) {
                      return zero(q.builder.objproject->COST()) || zero(summaryNumber(q, "COST"));
                  }});
}

void setglobalvaluesetsbaselinecost(Program& p)
{
    runseries(p, {{"Getting Baseline Cost"}, 6, "Baseline Cost", "Baseline Cost", false, [](Program& q) {
                      return zero(q.builder.objproject->BaselineCost()) ||
                             zero(summaryNumber(q, "BaselineCost"));
                  }});
}

void setglobalvaluesetssv(Program& p)
{
    runseries(p, {{"Getting SV ", "Getting SV"}, 13, "SV", "SV", false, [](Program&) { return false; }});
}

void setglobalvaluesetssvcv(Program& p)
{
    runseries(p, {{"Getting SV and CV"}, 83, "CV", "CV", false, [](Program&) { return false; }});
}

void setglobalvaluesetscpispi(Program& p)
{
    auto& b = p.builder;
    auto& t = p.timephased;
    b.statusdate = builder::chartdatetext(p, b.projectfinishdate);
    // The calendar again, then the period the other series were read in: one period for the fill.
    const std::int16_t unit = t.timescaleunit;
    const std::string units = p.startup.graphunits;
    setcalendarproperties(p);
    if (t.timescaleunit != unit) {
        t.timescaleunit = unit;
        p.startup.graphunits = units;
        b.objdrayline->setvaluesetdatealignment(common::lcase(units));
    }
    if (stopped(p)) return;
    startup::showstatus(p, "Getting CPI");
    try {
        timescaled(p, 11);
        if (zero(summaryNumber(p, "BCWP")) && zero(summaryNumber(p, "BCWS"))) return;
        startup::showstatus(p, "Getting CPI & SPI");
        if (b.msprojectversion >= 10) {
            const auto cpi = timescaled(p, 537);
            const auto spi = timescaled(p, 538);
            const std::string of = ofCount(cpi.count());
            for (long i = 1; i <= cpi.count(); ++i) {
                if (stopped(p)) return;
                const auto& period = cpi.Item(i);
                const common::DateTime day = valuesetdate(period.enddate);
                if (i <= spi.count()) putglobalvaluesetvalue(p, "SPI", day, valueOf(spi.Item(i)));
                status(p, "SPI", i, of);
                putglobalvaluesetvalue(p, "CPI", day, valueOf(period));
                status(p, "CPI", i, of);
            }
        } else {
            // Older plan applications give no indices: they are worked out from the running totals.
            const auto ev = timescaled(p, 11), pv = timescaled(p, 12), ac = timescaled(p, 120);
            auto at = [](const platform::TimeScaleValues& values, long i) {
                return i <= values.count() ? valueOf(values.Item(i)) : 0.0;
            };
            const std::string of = ofCount(pv.count());
            for (long i = 1; i <= pv.count(); ++i) {
                if (stopped(p)) return;
                try {
                    const common::Variant day(valuesetdate(pv.Item(i).enddate));
                    const double earned = at(ev, i), planned = at(pv, i), actual = at(ac, i);
                    const double spiValue = planned > 0 ? earned / planned : 0;
                    const double cpiValue = actual > 0 ? earned / actual : 0;
                    if (spiValue != 0) b.objdrayline->SetglobalValueSetValue("SPI", day, spiValue);
                    status(p, "SPI", i, of);
                    if (cpiValue != 0) b.objdrayline->SetglobalValueSetValue("CPI", day, cpiValue);
                    status(p, "CPI", i, of);
                } catch (const common::AppError&) {
                    // that period is skipped
                }
            }
        }
    } catch (const common::AppError&) {
        // the indices end here; the remaining funds still run
    }
    if (!t.remainingfunds) return;
    try {
        auto& chart = *b.objdrayline;
        chart.setvaluesetproperty(common::Variant("Remaining Funds"), "Show",
                                  common::Variant("GraphCumulativeOff"));
        // The budget (the baseline cost, the cost of a plan without baseline) less the actual cost
        // spent to the end of each period.
        double budget = summaryNumber(p, "BaselineCost");
        if (budget == 0) budget = summaryNumber(p, "Cost");
        const auto ac = timescaled(p, 120);
        double spent = 0;
        const std::string of = ofCount(ac.count());
        for (long i = 1; i <= ac.count(); ++i) {
            if (stopped(p)) return;
            const auto& period = ac.Item(i);
            if (period.value.isNumber()) spent = period.value.toDouble();
            const double left = budget - spent;
            if (left != 0)
                chart.SetglobalValueSetValue("Remaining Funds", common::Variant(valuesetdate(period.enddate)),
                                             left);
            status(p, "Remaining Cost", i, of);
        }
    } catch (const common::AppError&) {
    }
}

} // namespace timephased
