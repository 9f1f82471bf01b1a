// The data graphs built from the wizard's choices, the time-scaled field numbers and the value
// sets a chart must carry.
#include "timephasedharness.h"

#include "common/dates.h"
#include "common/text.h"
#include "timephased/calendar.h"
#include "timephased/valuesets.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

using timephasedtest::Harness;
using Names = std::vector<std::string>;

constexpr long black = 0, blue = 16711680, red = 255;

const char* weekdays = "0111110";

TEST(CreateValueSets, NoValueSetsChosenClearsBothGraphsToNoHeight)
{
    Harness h;
    h.document().graphs[0].sets = {"PV"};
    h.document().graphs[0].height = 1;
    h.document().graphs[1].height = 1;
    timephased::createvaluesets(h.p);
    EXPECT_TRUE(h.document().graphs[0].sets.empty());
    EXPECT_EQ(h.document().graphs[0].height, 0.0);
    EXPECT_EQ(h.document().graphs[1].height, 0.0);
    EXPECT_EQ(h.p.startup.statustext, "finish");
}

// Slots run on from graph 1 into graph 2, with the colour of each position.
TEST(CreateValueSets, GraphsTakeTheirSetsInSlotOrderWithThePositionColours)
{
    Harness h;
    h.openplan(timephasedtest::planxml(1, "08:00:00", "17:00:00", weekdays));
    auto& w = h.p.wizard;
    w.graph1valuesets = 2;
    w.graph2valuesets = 1;
    w.costtype1 = "Cost";
    w.costtype2 = "Baseline Cost";
    w.costtype4 = "Actual Cost";
    w.graph2type = "bar";
    w.graphcum2 = 1;
    w.whichdatagraphontop = 2;
    timephased::createvaluesets(h.p);

    const auto& d = h.document();
    EXPECT_EQ(d.graphs[0].sets, (Names{"Cost", "Baseline Cost"}));
    EXPECT_EQ(d.graphs[1].sets, (Names{"Actual Cost"}));
    EXPECT_EQ(d.graphs[0].lineBar, "line");
    EXPECT_EQ(d.graphs[1].lineBar, "bar");
    EXPECT_TRUE(d.graphs[1].inSchedule);
    EXPECT_EQ(d.graphs[0].height, 0.4);
    ASSERT_GE(d.valueSets.size(), 3u);
    const Names names = {"Cost", "Baseline Cost", "Actual Cost"};
    const long colours[] = {black, blue, black};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(d.valueSets[i].slot, static_cast<int>(i + 1));
        EXPECT_EQ(d.valueSets[i].name, names[i]);
        EXPECT_EQ(d.valueSets[i].lineColor, colours[i]);
        EXPECT_EQ(d.valueSets[i].show.at("graphcumulative"), i == 1);
    }
}

// A list left at "none" before a chosen one (the wizard opens all three lists) is skipped: the
// chosen sets are drawn, each with its own list's colour and cumulative box, and no set is named
// "none".
TEST(CreateValueSets, ListsLeftAtNoneAreSkipped)
{
    Harness h;
    h.openplan(timephasedtest::planxml(1, "08:00:00", "17:00:00", weekdays));
    auto& w = h.p.wizard;
    w.costtype1 = "none";
    w.costtype2 = "Cost";
    w.costtype3 = "Baseline Cost";
    w.graph1valuesets = 2;
    w.costtype4 = "None";
    w.costtype5 = "";
    w.costtype6 = "Actual Cost";
    w.graph2valuesets = 1;
    w.graphcum2 = 1;
    timephased::createvaluesets(h.p);

    const auto& d = h.document();
    EXPECT_EQ(d.graphs[0].sets, (Names{"Cost", "Baseline Cost"}));
    EXPECT_EQ(d.graphs[1].sets, (Names{"Actual Cost"}));
    const struct {
        const char* name;
        long colour;
        bool cumulative;
    } sets[] = {{"Cost", blue, true}, {"Baseline Cost", red, false}, {"Actual Cost", red, false}};
    ASSERT_GE(d.valueSets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(sets[i].name);
        EXPECT_EQ(d.valueSets[i].name, sets[i].name);
        EXPECT_EQ(d.valueSets[i].lineColor, sets[i].colour);
        EXPECT_EQ(d.valueSets[i].show.at("graphcumulative"), sets[i].cumulative);
    }
    for (const auto& set : d.valueSets)
        EXPECT_NE(common::lcase(set.name), "none");
}

TEST(GetTimeScaledFieldNumber, NamesInAnyFormGiveTheirNumberAndLeaveTheKeyForm)
{
    struct Case {
        std::string name;
        int number;
        const char* key;
    } cases[] = {
        {"Baseline 1 Cost", 28, "baseline1cost"},
        {"Cost", 5, "cost"},
        {"CPI", 537, "cpi"},
        {"ACWP", 120, "acwp"},
        {"Work", 0, "work"},
        {"Text1", timephased::noTimeScaledField, "text1"},
        {"% Complete", timephased::noTimeScaledField, "%complete"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timephased::gettimescaledfieldnumber(c.name), c.number);
        EXPECT_EQ(c.name, c.key);
    }
}

std::string fixturePlan()
{
    std::ifstream in(std::string(PRW_TEST_DATA) + "/planfile/timephased.xml");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name reads its own series: no two names of the data-graph lists share one.
TEST(GetTimeScaledFieldNumber, EachNameReadsItsOwnSeriesFromThePlan)
{
    Harness h;
    h.openplan(fixturePlan());
    const struct {
        std::string name;
        double total;
    } cases[] = {
        {"Work", 4800},         {"Actual Work", 2400},   {"Overtime Work", 0}, {"Actual Overtime Work", 0},
        {"Regular Work", 4800}, {"Baseline Work", 4800}, {"Cost", 8000},       {"Baseline Cost", 7600},
        {"Actual Cost", 4000},  {"BCWS", 47500},         {"BCWP", 10200},      {"Baseline 1 Cost", 1800},
    };
    auto summary = h.p.builder.objproject->projectsummarytask();
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        const int number = timephased::gettimescaledfieldnumber(c.name);
        ASSERT_NE(number, timephased::noTimeScaledField);
        const auto values = summary->TimeScaleData("3/1/2027", "3/12/2027", number, 4, 1);
        double total = 0;
        for (long i = 1; i <= values.count(); ++i)
            if (values.Item(i).value.isNumber()) total += values.Item(i).value.toDouble();
        EXPECT_NEAR(total, c.total, 1e-6); // planned and earned value are running totals
    }
    for (std::string name : {"Cost 1", "Number 20", "EAC", "VAC", "Remaining  Cost", "Cost Variance"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(timephased::gettimescaledfieldnumber(name), timephased::noTimeScaledField);
    }
}

// A Work set is work, not money: its values are in the plan's work unit (80 hours of work are
// 10 days in a plan that counts work in days), without a currency sign, and the set names its unit.
TEST(CreateValueSets, AWorkSetIsShownInThePlansWorkUnit)
{
    const struct {
        const char* format; // the plan's WorkFormat: 2 hours, 3 days, 1 minutes
        double total;
        const char* unit;
    } cases[] = {{"2", 80, "h"}, {"3", 10, "d"}, {"1", 4800, "m"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        Harness h;
        std::string plan = fixturePlan();
        plan.replace(plan.find("<MinutesPerDay>"), 0,
                     std::string("<WorkFormat>") + c.format + "</WorkFormat>");
        h.openplan(plan);
        h.p.builder.projectfinishdate = "03/12/2027";
        h.p.builder.hoursperday = 8;
        h.p.wizard.graph1valuesets = 2;
        h.p.wizard.costtype1 = "Work";
        h.p.wizard.costtype2 = "Cost";
        timephased::createvaluesets(h.p);
        const auto& sets = h.document().valueSets;
        ASSERT_GE(sets.size(), 2u);
        double total = 0;
        for (const auto& [when, value] : sets[0].values)
            total += value;
        EXPECT_NEAR(total, c.total, 1e-6);
        EXPECT_FALSE(sets[0].show.at("currency"));
        ASSERT_NE(sets[0].extra.find("Unit"), nullptr);
        EXPECT_EQ(sets[0].extra.find("Unit")->toText(), c.unit);
        // Money stays money, in its own units.
        EXPECT_TRUE(sets[1].show.at("currency"));
        EXPECT_EQ(sets[1].extra.find("Unit"), nullptr);
    }
}

TEST(IncludeValueSet, AMissingSetEndsTheProgramWithItsMessage)
{
    Harness h;
    h.chart->Setvaluesetname(1, "PV");
    timephased::includevalueset(h.p, "PV", 1);
    EXPECT_EQ(h.document().graphs[0].sets, Names{"PV"});
    EXPECT_TRUE(h.desktop.messages.empty());

    EXPECT_THROW(timephased::includevalueset(h.p, "Remaining Funds", 1), common::ProgramEnd);
    ASSERT_EQ(h.desktop.messages.size(), 1u);
    EXPECT_EQ(h.desktop.messages[0].text,
              "ValueSet: Remaining Funds does not exist on this template.  Exiting wizard");
}

} // namespace

namespace {

// Each value is stored at its period's last day, so that it lands in its own period of the
// store whatever the unit and the week start; the status date cuts nothing.
TEST(FillValueSetFromProject, EveryValueLandsInItsOwnPeriod)
{
    struct Case {
        const char* period;
        int weekstart;
        std::vector<int> days; // days of the period starts in the store, counted from 1 March 2027
    } cases[] = {
        {"Daily", 2, {}},
        {"Weekly", 1, {0, 7, 14, 21, 28}}, // the plan's weeks from Sunday; the chart's from Monday
        {"Weekly", 2, {0, 7, 14, 21, 28}},
        {"Monthly", 1, {0}},
        {"Quarterly", 1, {-59}},
        {"Yearly", 1, {-59}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.period) + " from " + std::to_string(c.weekstart));
        Harness h;
        h.openplan(timephasedtest::planxml(c.weekstart, "08:00:00", "17:00:00", weekdays));
        h.chart->setstartandenddates(common::Variant("02/19/2027"), common::Variant("04/10/2027"));
        h.p.wizard.evalignment = c.period;
        timephased::setcalendarproperties(h.p);
        h.chart->Setvaluesetname(1, "Cost");
        timephased::fillvaluesetfromproject(h.p, 5, "Cost");
        const auto& values = h.document().valueSets[0].values;
        double total = 0;
        std::vector<int> days;
        for (const auto& [when, value] : values) {
            total += value;
            days.push_back(static_cast<int>(common::daysBetween(common::makeDate(2027, 3, 1), when)));
        }
        EXPECT_NEAR(total, 22.0, 1e-6); // the file holds cents
        if (c.days.empty()) {
            ASSERT_EQ(days.size(), 23u); // the working days of March
            EXPECT_EQ(days.front(), 0);
            EXPECT_EQ(days.back(), 30);
        } else {
            EXPECT_EQ(days, c.days);
        }
    }
}

// A chart that writes its dates day first (or year first) gets each period's value in that period:
// the value's date is no text that could be read the other way round.
TEST(FillValueSetFromProject, ValuesLandInTheirPeriodsWhateverTheChartsDateOrder)
{
    for (const int format : timephasedtest::chartDateFormats) {
        SCOPED_TRACE("date format " + std::to_string(format));
        Harness h;
        h.openplan(timephasedtest::planxml(2, "08:00:00", "17:00:00", weekdays));
        h.dateorder(format);
        h.chart->setstartandenddates(common::Variant("02/19/2027"), common::Variant("04/10/2027"));
        h.p.wizard.evalignment = "Daily";
        timephased::setcalendarproperties(h.p);
        h.chart->Setvaluesetname(1, "Cost");
        timephased::fillvaluesetfromproject(h.p, 5, "Cost");
        std::vector<int> days;
        for (const auto& [when, value] : h.document().valueSets[0].values)
            days.push_back(static_cast<int>(common::daysBetween(common::makeDate(2027, 3, 1), when)));
        // The working days of March 2027, from Monday the 1st.
        std::vector<int> working;
        for (int day = 0; day < 31; ++day)
            if (common::weekdayOf(common::addDays(common::makeDate(2027, 3, 1), day)) % 7 > 1)
                working.push_back(day);
        EXPECT_EQ(days, working);
    }
}

TEST(FillValueSetFromProject, AFieldWithoutTimePhasedValuesLeavesItsSetEmptyAndSaysSo)
{
    Harness h;
    h.openplan(timephasedtest::planxml(2, "08:00:00", "17:00:00", weekdays));
    h.chart->Setvaluesetname(1, "Cost 1");
    std::string name = "Cost 1";
    timephased::fillvaluesetfromproject(
        h.p, static_cast<std::int16_t>(timephased::gettimescaledfieldnumber(name)), "Cost 1");
    EXPECT_EQ(h.document().valueSets[0].name, "Cost 1");
    EXPECT_TRUE(h.document().valueSets[0].values.empty());
    ASSERT_FALSE(h.desktop.statusTexts.empty());
    EXPECT_EQ(h.desktop.statusTexts.back(), std::string("Cost 1") + timephased::noTimeScaledValuesText);
}

} // namespace
