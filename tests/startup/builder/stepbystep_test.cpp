// The step-by-step Gantt's toolbox set-up and its data graphs, built once after the lines.
#include "armsbuild.h"
#include "startup/startup.h"
#include "wizard/symbologysets.h"

#include <gtest/gtest.h>

namespace {

using buildtest::Harness;
using Names = std::vector<std::string>;

// The toolbox takes the looks of the chosen symbology set on the program's template.
TEST(StepByStepGantt, ThePlainChartSetsUpTheToolboxSymbols)
{
    Harness h;
    h.p.wizard.shadetoshowpercentcomplete = 0;
    h.p.wizard.whichsymbology = 45;
    wizard::initsymbolarrays(h.p);
    ASSERT_TRUE(armstest::buildtype(h, "ganttstepbystep"));
    const auto& link = h.document().toolboxLinks.at(1);
    EXPECT_EQ(link.type, 1);
    EXPECT_EQ(link.color, 0u);
    EXPECT_EQ(h.document().toolboxSymbols.at(3).shape, 26); // the set's task symbols
    EXPECT_EQ(h.document().toolboxConnectors.at(3).linePattern, 26);
    EXPECT_TRUE(link.roundedCorners);
    EXPECT_FALSE(h.document().symbolFillToStatus);
    EXPECT_FALSE(h.document().connectorFillToStatus);
    EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
}

// The arm switches the smart columns off once more after the page set-up has put them aside: the
// template's own smart columns still come back at the end of the build.
TEST(StepByStepGantt, TheTemplatesSmartColumnsComeBackAfterTheBuild)
{
    for (bool customTemplate : {false, true}) {
        SCOPED_TRACE(customTemplate ? "custom" : "plain");
        Harness h;
        h.chart->loadfileastemplate(buildtest::systemFolder() + "msp/ganttstepbystep.dya");
        h.chart->setcolumnproperty(12, "SmartColumn", "Values");
        h.chart->setcolumnproperty(13, "SmartColumn", "Stoplight");
        ASSERT_TRUE(armstest::buildloaded(h, "ganttstepbystep", customTemplate));
        EXPECT_EQ(h.chart->getcolumnproperty(12, "SmartColumn").toText(), "Values");
        EXPECT_EQ(h.chart->getcolumnproperty(13, "SmartColumn").toText(), "Stoplight");
    }
}

// The outline-level limit counts plan levels, as the wizard's box reads: the loop puts out the
// tasks down to that level and the roll-up hides none of them.
TEST(StepByStepGantt, TheOutlineLimitKeepsEveryLevelItLetsThrough)
{
    struct Case {
        int limit;
        long lines; // the example has one task at level 1, three at level 2, nine at level 3
    };
    for (const Case c : {Case{1, 1}, Case{2, 4}, Case{3, 13}}) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        Harness h;
        h.p.wizard.maxoutlinelevel = c.limit;
        ASSERT_TRUE(armstest::buildtype(h, "ganttstepbystep", true));
        EXPECT_EQ(h.lines(), c.lines);
        for (const auto& line : h.document().lines)
            EXPECT_FALSE(line.rolledUp) << line.cells[0].text;
    }
    // The engine counts the same way: plan level n is chart level n + 1.
    Harness h;
    for (int level = 1; level <= 4; ++level) {
        h.chart->putcell(level, 1, common::Variant("level " + std::to_string(level - 1)));
        h.chart->setoutlinelevel(level, level);
    }
    h.chart->RollUpTaskLines(2);
    std::vector<bool> rolled;
    for (const auto& line : h.document().lines)
        rolled.push_back(line.rolledUp);
    EXPECT_EQ(rolled, (std::vector<bool>{false, false, false, true}));
}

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
            EXPECT_TRUE(h.engine().session().keepOpen);
            EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
        }
    }
}

} // namespace

namespace {

// A legend names only what the page draws: the step-by-step Gantt of the unattended road draws no
// baselines and lists none; the basic Gantt draws the plan's baselines and keeps their item.
TEST(StepByStepGantt, TheLegendListsBaselinesOnlyWhereTheChartDrawsThem)
{
    const std::pair<const char*, bool> cases[] = {{"ganttstepbystep", false}, {"basicgantt", true}};
    for (const auto& [key, baselines] : cases) {
        SCOPED_TRACE(key);
        Harness h;
        // The keys the command's unattended road gives the program.
        h.settings.set("ProjectInterfaceType", "msprojectcustom");
        h.settings.set("invokedfrom", "msprojectcustom");
        h.settings.set("MSProjectFileName2", armstest::exampleplan());
        h.settings.set("customprojecttemplate", buildtest::systemFolder() + "msp/" + key + ".dya");
        h.settings.set("majortypestring", "gantt");
        h.settings.set("minortypestring", key);
        h.settings.set("ptemplatename", key);
        EXPECT_THROW(startup::main(h.p), common::ProgramEnd);
        EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
        bool drawn = false;
        for (const auto& line : h.document().lines)
            for (const auto& symbol : line.symbols)
                drawn = drawn || h.document().toolboxSymbols.at(symbol.toolbox).usage == "baseline";
        EXPECT_EQ(drawn, baselines);
        bool listed = false;
        for (const auto& [number, item] : h.document().legend)
            listed = listed || item.text1 == "Baseline";
        EXPECT_EQ(listed, baselines);
    }
}

} // namespace
