// The data graphs built from the wizard's choices, the time-scaled field numbers and the value
// sets a chart must carry.
#include "timephasedharness.h"

#include "timephased/valuesets.h"

#include <gtest/gtest.h>

namespace {

using timephasedtest::Harness;
using Names = std::vector<std::string>;

constexpr long black = 0, blue = 16711680;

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

TEST(GetTimeScaledFieldNumber, NamesInAnyFormGiveTheirNumberAndLeaveTheKeyForm)
{
    struct Case {
        std::string name;
        int number;
        const char* key;
    } cases[] = {
        {"Baseline 1 Cost", 28, "baseline1cost"},
        {"Cost", 5, "cost"},
        {"Actual Overtime Work", 5, "actualovertimework"},
        {"CPI", 537, "cpi"},
        {"ACWP", 120, "acwp"},
        {"Text1", 0, "text1"},
        {"Work", 0, "work"},
        {"% Complete", 0, "%complete"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timephased::gettimescaledfieldnumber(c.name), c.number);
        EXPECT_EQ(c.name, c.key);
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

// Monthly values are stored at the period's last day, and not past the status date.
TEST(FillValueSetFromProject, MonthlyValuesStopAtTheStatusDate)
{
    for (const char* status : {"03/15/2027", "04/30/2027"}) {
        SCOPED_TRACE(status);
        Harness h;
        h.openplan(timephasedtest::planxml(1, "08:00:00", "17:00:00", weekdays));
        h.p.builder.statusdate = status;
        h.p.startup.graphunits = "Monthly";
        h.p.timephased.timescaleunit = 2;
        h.chart->Setvaluesetname(1, "Cost");
        timephased::fillvaluesetfromproject(h.p, 5, "Cost");
        double total = 0;
        for (const auto& [when, value] : h.document().valueSets[0].values)
            total += value;
        EXPECT_NEAR(total, std::string(status) == "03/15/2027" ? 0.0 : 22.0, 1e-6); // the file holds cents
    }
}

} // namespace
