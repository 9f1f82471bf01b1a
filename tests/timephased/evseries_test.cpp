// The earned-value series on a plan with records: each series' values and dates per period, the
// running totals, negative variances, the indices worked out for old plan applications, the status
// lines and Esc.
#include "timephasedharness.h"

#include "common/dates.h"
#include "common/text.h"
#include "timephased/calendar.h"
#include "timephased/earnedvalue.h"
#include "timephased/evseries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using timephasedtest::Harness;
using Values = std::map<int, double>; // day of March 2027 of the stored period -> value

std::string fixturePlan()
{
    std::ifstream in(std::string(PRW_TEST_DATA) + "/planfile/timephased.xml");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture on the earned-value template's slots, read in the given period.
void prepare(Harness& h, const char* period)
{
    h.openplan(fixturePlan());
    h.p.builder.projectstartdate = "03/01/2027";
    h.p.builder.projectfinishdate = "03/12/2027";
    h.p.builder.msprojectversion = 14;
    h.chart->setstartandenddates(common::Variant("02/19/2027"), common::Variant("03/22/2027"));
    h.p.wizard.evalignment = period;
    timephased::createearnedvaluevaluesets(h.p);
}

Values stored(Harness& h, const std::string& name)
{
    Values values;
    for (const auto& set : h.document().valueSets)
        if (common::iequals(set.name, name))
            for (const auto& [when, value] : set.values)
                values[static_cast<int>(common::daysBetween(common::makeDate(2027, 2, 28), when))] =
                    std::round(value * 1000) / 1000;
    return values;
}

// Daily periods: running totals of earned value, planned value and actual cost, the first two
// ending at the status date (5 March) and at the baseline cost; cost and baseline cost per period.
TEST(EarnedValueSeries, EachSeriesStoresItsValuesAtItsPeriods)
{
    Harness h;
    prepare(h, "Daily");
    timephased::setearnedvaluevaluesets(h.p);
    EXPECT_EQ(stored(h, "EV"), (Values{{1, 600}, {2, 1200}, {3, 2000}, {4, 2800}, {5, 3600}}));
    EXPECT_EQ(stored(h, "PV"), (Values{{1, 600},
                                       {2, 1300},
                                       {3, 2000},
                                       {4, 2800},
                                       {5, 3600},
                                       {6, 3600},
                                       {7, 3600},
                                       {8, 4400},
                                       {9, 5200},
                                       {10, 6000},
                                       {11, 6800},
                                       {12, 7600}}));
    // Design's fixed 300 is prorated along its actual work: 100 on each of its three days.
    EXPECT_EQ(stored(h, "AC"), (Values{{1, 800}, {2, 1600}, {3, 2400}, {4, 3200}, {5, 4000}}));
    EXPECT_EQ(stored(h, "Cost").size(), 10u);
    EXPECT_EQ(stored(h, "Baseline Cost").at(2), 700);
    // Negative variances are what a variance chart is for: they are stored.
    EXPECT_EQ(stored(h, "SV"), (Values{{2, -100}}));
    EXPECT_EQ(stored(h, "CV"), (Values{{1, -200}, {2, -400}, {3, -400}, {4, -400}, {5, -400}}));
    EXPECT_NEAR(stored(h, "SPI").at(2), 1200.0 / 1300, 1e-3);
    EXPECT_NEAR(stored(h, "CPI").at(1), 600.0 / 800, 1e-3);
    EXPECT_TRUE(h.desktop.messages.empty());
}

// A chart that writes its dates day first (or year first) gets each series' values in their own
// periods, as a month-first chart does.
TEST(EarnedValueSeries, TheSeriesLandInTheirPeriodsWhateverTheChartsDateOrder)
{
    for (const int format : timephasedtest::chartDateFormats) {
        SCOPED_TRACE("date format " + std::to_string(format));
        Harness h;
        h.dateorder(format);
        prepare(h, "Daily");
        timephased::setearnedvaluevaluesets(h.p);
        EXPECT_EQ(stored(h, "EV"), (Values{{1, 600}, {2, 1200}, {3, 2000}, {4, 2800}, {5, 3600}}));
        EXPECT_EQ(stored(h, "AC"), (Values{{1, 800}, {2, 1600}, {3, 2400}, {4, 3200}, {5, 4000}}));
        EXPECT_EQ(stored(h, "SV"), (Values{{2, -100}}));
        EXPECT_EQ(stored(h, "Baseline Cost").at(2), 700);
        EXPECT_NEAR(stored(h, "CPI").at(1), 600.0 / 800, 1e-3);
    }
}

// Every period has one date, the same for every series: weekly earned and planned values of one
// week stand together; yearly periods are read weekly, the indices included.
TEST(EarnedValueSeries, WeeklyMonthlyAndYearlyPeriodsShareOneDateRule)
{
    struct Case {
        const char* period;
        Values ev, pv;
        const char* alignment;
    } cases[] = {
        {"Weekly", {{1, 3600}}, {{1, 3600}, {8, 7600}}, "weekly"},
        {"Yearly", {{1, 3600}}, {{1, 3600}, {8, 7600}}, "weekly"},
        {"Monthly", {{1, 3600}}, {{1, 7600}}, "monthly"},
        {"Quarterly", {{-58, 3600}}, {{-58, 7600}}, "quarterly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        Harness h;
        prepare(h, c.period);
        timephased::setearnedvaluevaluesets(h.p);
        EXPECT_EQ(stored(h, "EV"), c.ev);
        EXPECT_EQ(stored(h, "PV"), c.pv);
        const auto spi = stored(h, "SPI");
        EXPECT_EQ(spi.size(), 1u) << spi.rbegin()->first << " "
                                  << spi.rbegin()->second; // indices end at the status date
        EXPECT_EQ(h.document().valueSetAlignment, c.alignment);
    }
}

TEST(EarnedValueSeries, OlderPlanApplicationsGetTheIndicesWorkedOut)
{
    Harness h;
    prepare(h, "Daily");
    h.p.builder.msprojectversion = 9;
    timephased::setearnedvaluevaluesets(h.p);
    EXPECT_NEAR(stored(h, "SPI").at(2), 1200.0 / 1300, 1e-3);
    EXPECT_NEAR(stored(h, "CPI").at(5), 3600.0 / 4000, 1e-3);
    // No actual cost after the status date: no index either.
    EXPECT_EQ(stored(h, "CPI").count(6), 0u);
    EXPECT_EQ(stored(h, "SPI").count(6), 0u);
}

TEST(EarnedValueSeries, TheStatusLinesComeInTheSeriesOrder)
{
    Harness h;
    prepare(h, "Weekly");
    timephased::setearnedvaluevaluesets(h.p);
    std::vector<std::string> getting;
    for (const auto& text : h.desktop.statusTexts)
        if (text.rfind("Getting", 0) == 0) getting.push_back(text);
    EXPECT_EQ(getting,
              (std::vector<std::string>{"Getting BCWP", "Getting BCWS", "Getting ACWP", "Getting Cost",
                                        "Getting Baseline Cost", "Getting SV ", "Getting SV",
                                        "Getting SV and CV", "Getting CPI", "Getting CPI & SPI"}));
    EXPECT_EQ(h.p.timephased.evstatusline, "CPI 2 of  2");
}

// Esc stops the fills, not the program: the chart is finished with what was stored.
TEST(EarnedValueSeries, EscStopsTheFillsAndKeepsWhatTheyStored)
{
    Harness h;
    prepare(h, "Daily");
    h.desktop.escapeAfterPolls = 4;
    EXPECT_NO_THROW(timephased::setearnedvaluevaluesets(h.p));
    EXPECT_TRUE(h.p.timephased.evstopped);
    EXPECT_FALSE(stored(h, "EV").empty());
    EXPECT_LT(stored(h, "EV").size(), 5u);
    EXPECT_TRUE(stored(h, "PV").empty());
    EXPECT_EQ(h.p.startup.statustext, "finish");
}

// A store that does not keep a value at its date gets it once more at the day before.
class ForgetfulChart : public timephasedtest::RecordingChart {
  public:
    using RecordingChart::RecordingChart;
    std::vector<std::string> stores;
    void SetglobalValueSetValue(const std::string& name, const common::Variant& date, double value) override
    {
        stores.push_back(name + " " + date.toText());
        RecordingChart::SetglobalValueSetValue(name, date, value);
    }
    common::Variant getglobalvaluesetvalue(const std::string&, const common::Variant&) override
    {
        return common::Variant(0.0);
    }
};

TEST(EarnedValueSeries, AValueTheStoreDoesNotKeepIsStoredAgainAtTheDayBefore)
{
    Harness h;
    auto chart =
        std::make_shared<ForgetfulChart>(h.desktop, std::string(PRW_BINARY_DIR) + "/resources/drayline/");
    h.p.builder.objdrayline = chart;
    chart->Setvaluesetname(1, "SV");
    timephased::putglobalvaluesetvalue(h.p, "SV", "03/10/2027", -250);
    timephased::putglobalvaluesetvalue(h.p, "SV", "03/11/2027", 0);
    EXPECT_EQ(chart->stores, (std::vector<std::string>{"SV 03/10/2027", "SV 03/09/2027"}));
}

} // namespace

namespace {

std::string planText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The series skip what a plan's totals say is not there, with no error box.
TEST(EarnedValueSeries, PlansSkipTheSeriesTheirTotalsLeaveOut)
{
    const std::string shared = std::string(PRW_SHARED_PLANS) + "/";
    const struct {
        std::string file;
        std::vector<std::string> filled, empty;
    } cases[] = {
        // The fixture's first week is on schedule: its weekly schedule variance is 0, not stored.
        {std::string(PRW_TEST_DATA) + "/planfile/timephased.xml",
         {"EV", "PV", "AC", "Cost", "Baseline Cost", "CV", "SPI", "CPI"},
         {"SV"}},
        {std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml",
         {"EV", "PV", "AC", "Cost", "Baseline Cost", "SV", "CV", "SPI", "CPI"},
         {}},
        {shared + "legacy-sample.xml", {}, {"PV", "EV", "Baseline Cost"}}, // no baseline
        // Baseline costs, nothing done and nothing planned before its status date.
        {shared + "task-baselines-2019.xml", {"Baseline Cost"}, {"EV", "AC", "PV"}},
        {shared + "mspditimephased.xml", {}, {"EV", "PV", "AC", "Cost"}}, // no costs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (!std::filesystem::exists(c.file)) continue; // shared plans are absent on some machines
        Harness h;
        h.openplan(planText(c.file));
        auto plan = h.p.builder.objproject;
        h.p.builder.projectstartdate = common::formatDate(plan->start().date(), "mm/dd/yyyy");
        h.p.builder.projectfinishdate = common::formatDate(plan->Finish().date(), "mm/dd/yyyy");
        h.p.builder.msprojectversion = 14;
        h.chart->setstartandenddates(common::Variant(h.p.builder.projectstartdate),
                                     common::Variant(h.p.builder.projectfinishdate));
        h.p.wizard.evalignment = "Weekly";
        timephased::createearnedvaluevaluesets(h.p);
        timephased::setearnedvaluevaluesets(h.p);
        for (const auto& name : c.filled)
            EXPECT_FALSE(stored(h, name).empty()) << name;
        for (const auto& name : c.empty)
            EXPECT_TRUE(stored(h, name).empty()) << name;
        EXPECT_NE(
            std::find(h.desktop.statusTexts.begin(), h.desktop.statusTexts.end(), "Getting Baseline Cost"),
            h.desktop.statusTexts.end());
        EXPECT_TRUE(h.desktop.messages.empty());
    }
}

} // namespace

// A refresh fills a chart's earned-value sets again, dropping what the old plan left in them, and
// the remaining funds only where the chart's graph shows them (where the build filled them); a
// chart whose slots hold a data graph's fields keeps them as they are.
TEST(EarnedValueSeries, ARefreshFillsOnlyTheChartsEarnedValueSetsAgain)
{
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "remaining funds shown" : "remaining funds not shown");
        Harness h;
        prepare(h, "Daily");
        platform::drayline::ValueSet funds;
        funds.name = "Remaining Funds";
        h.document().valueSets.push_back(funds);
        if (shown) h.chart->setdatagraphproperty(1, "IncludeValueSet", common::Variant("Remaining Funds"));
        // What the old plan left after the new one's periods.
        for (const char* name : {"AC", "Remaining Funds"})
            h.chart->SetglobalValueSetValue(name, common::Variant("03/25/2027"), 99);
        EXPECT_TRUE(timephased::refreshearnedvaluevaluesets(h.p));
        EXPECT_FALSE(stored(h, "AC").empty());
        EXPECT_EQ(stored(h, "AC").count(25), 0u);
        if (shown) {
            EXPECT_FALSE(stored(h, "Remaining Funds").empty());
            EXPECT_EQ(stored(h, "Remaining Funds").count(25), 0u);
        } else {
            EXPECT_EQ(stored(h, "Remaining Funds"), (Values{{25, 99}}));
        }
    }
    Harness h;
    h.openplan(fixturePlan());
    h.chart->Setvaluesetname(1, "Cost");
    h.chart->Setvaluesetname(2, "Baseline Cost");
    h.chart->SetglobalValueSetValue("Cost", common::Variant("03/25/2027"), 99);
    const Values before = stored(h, "Cost");
    ASSERT_EQ(before.size(), 1u);
    EXPECT_FALSE(timephased::refreshearnedvaluevaluesets(h.p));
    EXPECT_EQ(stored(h, "Cost"), before);
    EXPECT_TRUE(stored(h, "Baseline Cost").empty());
}
