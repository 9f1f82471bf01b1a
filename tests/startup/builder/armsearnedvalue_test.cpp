// The earned-value chart types: which value sets each arm includes in which data graph, what it
// leaves set, and the build of the example plan.
#include "armsbuild.h"

#include "builder/datetext.h"
#include "builder/dispatch.h"
#include "timephased/earnedvalue.h"
#include "timephased/valuesets.h"

#include <gtest/gtest.h>

namespace {

using buildtest::Harness;
using Names = std::vector<std::string>;

struct EarnedValueCase {
    const char* key;
    Names graph1;
    Names graph2;
};

const Names pvEvAcBaseline = {"PV", "EV", "AC", "Baseline Cost"};

const EarnedValueCase earnedValueCases[] = {
    {"costaccountplan", {"PV", "EV"}, {}},
    {"costvariance1", {"AC", "Baseline Cost"}, {}},
    {"currentvsexpectedcosts", {"AC", "Baseline Cost"}, {}},
    {"graphbelowschedule", {"PV", "EV"}, {}},
    {"graphonschedule", pvEvAcBaseline, {}},
    {"performanceindicators", {"PV", "EV", "AC"}, {"SPI", "CPI"}},
    {"performancereview", pvEvAcBaseline, {}},
    {"performancereview2", pvEvAcBaseline, {}},
    {"cpispievfields", {"PV", "EV", "AC", "Baseline Cost", "Cost"}, {"SPI", "CPI"}},
    {"evcpispievfields", {"PV", "EV", "AC", "Baseline Cost", "Cost"}, {"SPI", "CPI"}},
    {"evplusremainingfunds", {"Cost", "EV", "AC"}, {}},
    {"ev+remainingfunds", {"Cost", "EV", "AC"}, {}},
    {"dashboardchart6", pvEvAcBaseline, {}},
    {"dashboardchart7", pvEvAcBaseline, {}},
    {"dashboardchart8", pvEvAcBaseline, {}},
    {"dashboardchart9", pvEvAcBaseline, {}},
    {"projectdashboard0", pvEvAcBaseline, {}},
};

// Every earned-value type builds the example plan to the end: its lines, its value sets in the
// graphs, and no error box.
TEST(EarnedValueArms, EachTypeIncludesItsValueSetsAndBuildsTheExamplePlan)
{
    for (const auto& c : earnedValueCases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(builder::hasdispatcharm(c.key));
        Harness h;
        ASSERT_TRUE(armstest::buildtype(h, c.key));
        EXPECT_EQ(h.document().graphs[0].sets, c.graph1);
        EXPECT_EQ(h.document().graphs[1].sets, c.graph2);
        EXPECT_GT(h.lines(), 0);
        EXPECT_TRUE(armstest::messages(h).empty()) << armstest::messages(h).front();
        EXPECT_EQ(h.desktop.statusTexts.back(), "Import Complete");
        // The series run to the project finish, which becomes the chart's current date.
        EXPECT_EQ(h.p.builder.statusdate, builder::chartdatetext(h.p, h.p.builder.projectfinishdate));
    }
}

TEST(EarnedValueArms, ValueSetsAreNamedInTheirSlotsWithCurrencyAndCumulativeFlags)
{
    Harness h;
    ASSERT_TRUE(armstest::buildtype(h, "costaccountplan"));
    const auto& sets = h.document().valueSets;
    ASSERT_GE(sets.size(), 9u);
    const Names slotNames = {"PV", "EV", "Baseline Cost", "AC", "Cost", "CV", "SV", "SPI", "CPI"};
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(slotNames[i]);
        EXPECT_EQ(sets[i].slot, static_cast<int>(i + 1));
        EXPECT_EQ(sets[i].name, slotNames[i]);
        auto flag = [&](const char* name) {
            const auto found = sets[i].show.find(name);
            return found != sets[i].show.end() && found->second;
        };
        EXPECT_EQ(flag("currency"), i < 7);
        EXPECT_EQ(flag("graphcumulative"), i == 2 || i == 4);
    }
}

// On the user's own template the template's sets are used as they stand: a template without
// the remaining funds ends the build with the message, and no chart is kept.
TEST(EarnedValueArms, AMissingValueSetOnACustomTemplateEndsWithItsMessage)
{
    Harness h;
    ASSERT_TRUE(armstest::buildtype(h, "evplusremainingfunds", true, "cpispievfields"));
    ASSERT_FALSE(h.desktop.messages.empty());
    EXPECT_EQ(h.desktop.messages.back().text,
              "ValueSet: Remaining Funds does not exist on this template.  Exiting wizard");
    EXPECT_FALSE(h.engine().session().keepOpen);
}

TEST(EarnedValueArms, RemainingFundsOnItsOwnCustomTemplateSetsColumnsAndTheFundsSet)
{
    Harness h;
    ASSERT_TRUE(armstest::buildtype(h, "evplusremainingfunds", true));
    // The template's own graph keeps what it showed; the arm's sets join it.
    EXPECT_EQ(h.document().graphs[0].sets, (Names{"PV", "EV", "Cost", "AC", "Remaining Funds"}));
    EXPECT_TRUE(h.p.timephased.remainingfunds);
    EXPECT_EQ(h.p.wizard.columnleft2, "cv");
    EXPECT_EQ(h.p.wizard.columnleft5, "remainingcost");
    EXPECT_EQ(h.document().columns[2].heading1, "SV");
    EXPECT_TRUE(armstest::messages(h).empty()) << armstest::messages(h).front();
    // The remaining funds: the budget less the actual cost spent to each period's end.
    auto summary = h.p.builder.objproject->projectsummarytask();
    const double left = summary->get("BaselineCost").toDouble() - summary->get("ACWP").toDouble();
    for (const auto& set : h.document().valueSets)
        if (set.name == "Remaining Funds") {
            ASSERT_FALSE(set.values.empty());
            EXPECT_NEAR(set.values.rbegin()->second, left, 0.01);
        }
}

// The arm marks the chart as one the refresh cannot follow.
TEST(EarnedValueArms, CurrentVersusExpectedCostsOnACustomTemplateIsNotRefreshable)
{
    Harness h;
    ASSERT_TRUE(armstest::buildtype(h, "currentvsexpectedcosts", true));
    EXPECT_FALSE(h.p.builder.chartrefreshable);
    EXPECT_EQ(h.document().scheduleTag.rfind("non-Refreshable,", 0), 0u);
    EXPECT_EQ(h.document().graphs[0].sets, (Names{"PV", "EV", "AC", "Baseline Cost"}));
}

} // namespace
