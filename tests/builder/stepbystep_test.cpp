// The step-by-step Gantt's toolbox set-up and its data graphs, built once after the lines.
#include "armsbuild.h"

#include <gtest/gtest.h>

namespace {

using buildtest::Harness;
using Names = std::vector<std::string>;

// The toolbox takes the table-free looks of the symbology set on the program's template.
TEST(StepByStepGantt, ThePlainChartSetsUpTheToolboxSymbols)
{
    Harness h;
    // With this choice at 0, neither the symbols nor the connectors may be left filled up to the
    // status date.
    h.p.wizard.shadetoshowpercentcomplete = 0;
    ASSERT_TRUE(armstest::buildtype(h, "ganttstepbystep"));
    // Looks up link style 1 with at(), which throws if the set-up never created it instead of
    // adding an empty entry.
    const auto& link = h.document().toolboxLinks.at(1);
    EXPECT_EQ(link.type, 1);
    EXPECT_EQ(link.color, 16);
    EXPECT_TRUE(link.roundedCorners);
    EXPECT_FALSE(h.document().symbolFillToStatus);
    EXPECT_FALSE(h.document().connectorFillToStatus);
    EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
}

// The number of value sets chosen for each of the two graphs, with the set names and heights
// expected from them.
struct GraphCase {
    int graph1valuesets;
    int graph2valuesets;
    Names graph1;
    Names graph2;
    double height1;
    double height2;
};

// The data graphs come from the wizard's data-graph choices, on both roads.
TEST(StepByStepGantt, TheDataGraphsAreBuiltFromTheWizardChoices)
{
    // The cost types are the same in every case, so the counts alone decide what is drawn. The
    // first graph takes its names from costtype1 onwards and the second starts at costtype4. A
    // graph without sets keeps height 0, and one or two sets both give 1.
    const GraphCase cases[] = {
        {0, 0, {}, {}, 0.0, 0.0},
        {2, 0, {"Cost", "Baseline Cost"}, {}, 1.0, 0.0},
        {1, 1, {"Cost"}, {"Actual Cost"}, 1.0, 1.0},
    };
    for (bool customTemplate : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.graph1valuesets) + "/" + std::to_string(c.graph2valuesets) +
                         (customTemplate ? " custom" : " plain"));
            Harness h;
            auto& w = h.p.wizard;
            w.graph1valuesets = c.graph1valuesets;
            w.graph2valuesets = c.graph2valuesets;
            w.costtype1 = "Cost";
            w.costtype2 = "Baseline Cost";
            w.costtype4 = "Actual Cost";
            ASSERT_TRUE(armstest::buildtype(h, "ganttstepbystep", customTemplate));
            EXPECT_EQ(h.document().graphs[0].sets, c.graph1);
            EXPECT_EQ(h.document().graphs[1].sets, c.graph2);
            EXPECT_EQ(h.document().graphs[0].height, c.height1);
            EXPECT_EQ(h.document().graphs[1].height, c.height2);
            // The build has to leave the engine's session open on both roads, with a custom
            // template and without.
            EXPECT_TRUE(h.engine().session().keepOpen);
            EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
        }
    }
}

} // namespace
