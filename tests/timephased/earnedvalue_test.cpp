// The earned-value slots and the start of their filling.
#include "timephasedharness.h"

#include "timephased/earnedvalue.h"

#include <gtest/gtest.h>

namespace {

using timephasedtest::Harness;

TEST(CreateEarnedValueValueSets, TheUserOwnTemplateKeepsItsSets)
{
    Harness h;
    h.p.builder.customtemplatemode = 1;
    h.chart->Setvaluesetname(1, "Mine");
    timephased::createearnedvaluevaluesets(h.p);
    EXPECT_TRUE(h.chart->calls.empty());
    ASSERT_EQ(h.document().valueSets.size(), 1u);
    EXPECT_EQ(h.document().valueSets[0].name, "Mine");
}

// Earned-value series are never read per year; quarterly periods stay quarterly.
TEST(SetEarnedValueValueSets, YearlyPeriodsBecomeWeeklyAndTheStatusDateTheProjectFinish)
{
    struct Case {
        const char* period;
        std::int16_t unit;
        const char* units;
        const char* alignment;
    } cases[] = {{"Yearly", 3, "Weekly", "weekly"}, {"Quarterly", 1, "Quarterly", "quarterly"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        Harness h;
        h.openplan(timephasedtest::planxml(1, "08:00:00", "17:00:00", "0111110"));
        h.p.wizard.evalignment = c.period;
        timephased::setearnedvaluevaluesets(h.p);
        EXPECT_EQ(h.p.timephased.timescaleunit, c.unit);
        EXPECT_EQ(h.p.startup.graphunits, c.units);
        EXPECT_EQ(h.document().valueSetAlignment, c.alignment);
        EXPECT_EQ(h.p.builder.statusdate, "03/31/2027");
        // The chart's current date goes back to the plan's status date after the series.
        EXPECT_EQ(h.chart->getcurrentdate().toText().substr(0, 10), "03/15/2027");
        EXPECT_TRUE(h.desktop.messages.empty());
        EXPECT_EQ(h.p.startup.statustext, "finish");
    }
}

} // namespace
