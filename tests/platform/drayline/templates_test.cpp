// The generated templates of the system folder: one per chart type, each with what the builders need.
#include "fixture.h"

#include "platform/drayline/docfile.h"
#include "platform/drayline/templates.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <map>

namespace drayline_test {
namespace {

using common::Variant;
using platform::drayline::templateTypeKeys;

// Gives the place on disk, used only to check that the file exists. The tests load by the relative
// name "msp\" plus key plus ".dya" instead, so the two spellings must stay in step: key
// "basicgantt" is basicgantt.dya in the msp folder both ways.
fs::path templatePath(const std::string& key)
{
    return fs::path(DRAYLINE_SYSTEM_FOLDER) / "msp" / (key + ".dya");
}

class DraylineTemplatesTest : public DraylineEngineTest {};

// One chart takes every template in turn, so each load has to replace the whole document. Anything
// left from the template before would show up in the comparison with a freshly made one.
TEST_F(DraylineTemplatesTest, EveryChartTypeHasATemplateWithWhatTheBuildersNeed)
{
    // A copy, so that the wizard's own key can join this loop without touching the shared list.
    std::vector<std::string> keys = templateTypeKeys();
    keys.push_back("projectwizard");
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        // A missing file ends the whole test here, and the keys after it go unchecked.
        ASSERT_TRUE(fs::exists(templatePath(key)));
        chart->loadfileastemplate("msp\\" + key + ".dya");
        // The file the build wrote is the table's template: they cannot drift apart.
        EXPECT_EQ(platform::drayline::toJson(doc()),
                  platform::drayline::toJson(platform::drayline::makeTemplate(key)));

        // The page size reads as text, such as "8.5", and has to become a number before it can be
        // compared.
        EXPECT_GT(common::val(chart->getpagewidth().toText()), 0);
        EXPECT_GT(common::val(chart->getpageheight().toText()), 0);
        EXPECT_GE(chart->getlinesperpage().toLong(), 1);
        // A type's template shows a few lines of its own (the wizard's chart none); more than one,
        // as a build clears a chart of one line no more than a plan's first task would.
        if (key == "projectwizard")
            EXPECT_EQ(chart->getnumberoflines().toLong(), 0);
        else
            EXPECT_GE(chart->getnumberoflines().toLong(), 2);
        EXPECT_FALSE(chart->gettitle2().toText().empty());
        EXPECT_FALSE(doc().legend.empty());
        EXPECT_NE(doc().headings[0].unit, "None");
        bool someColumnShown = false;
        // Columns of width 0 count too: they still need a SmartColumn and a numeric width. Only a
        // shown column must also have a tag and, as a rule, a heading.
        for (int column = 1; column <= 20; ++column) {
            EXPECT_FALSE(chart->getcolumnproperty(column, "SmartColumn").toText().empty());
            EXPECT_TRUE(chart->getcolumnproperty(column, "Width").isNumber());
            if (chart->getcolumnproperty(column, "Width").toDouble() > 0) {
                someColumnShown = true;
                EXPECT_FALSE(chart->getcolumnproperty(column, "ColumnTag").toText().empty()) << column;
                // A light column too narrow for a word (the variance stoplights') goes unheaded:
                // the key names its lights.
                const bool narrowLight =
                    chart->getcolumnproperty(column, "SmartColumn").toText() == "Stoplight" &&
                    chart->getcolumnproperty(column, "Width").toDouble() < 0.2;
                // The width limit is strict: a Stoplight column 0.15 wide may lack a heading, one
                // 0.2 wide may not.
                EXPECT_TRUE(narrowLight || !chart->getcolumnproperty(column, "HeadingLine1").toText().empty())
                    << column;
            }
        }
        // These four charts may hide all their columns; any other key needs at least one wider
        // than 0.
        EXPECT_TRUE(someColumnShown || key == "nocolumns" || key == "presentationtimeline" ||
                    key == "codedpresentationtimeline" || key == "scatterchart");
        // The toolbox roles the symbology rows count on.
        for (int symbol = 1; symbol <= 32; ++symbol)
            EXPECT_EQ(doc().toolboxSymbols.count(symbol), 1u) << "toolbox symbol " << symbol;
        // Symbols in neither list, such as 10 or 13, must exist but may have any usage.
        for (int symbol : {5, 6, 8, 11, 12})
            EXPECT_EQ(chart->gettoolboxsymbolproperty(symbol, "usage").toText(), "baseline") << symbol;
        for (int symbol : {1, 2, 3, 4, 7, 9, 15, 16})
            EXPECT_EQ(chart->gettoolboxsymbolproperty(symbol, "usage").toText(), "normal") << symbol;
        for (int connector = 1; connector <= 16; ++connector)
            EXPECT_EQ(doc().toolboxConnectors.count(connector), 1u) << "connector " << connector;
        // The symbols named here are in the normal list above and those of the next line in the
        // baseline list, so a renumbering has to change the lists and these arrays together.
        EXPECT_EQ(doc().summarySymbols, (std::array<int, 3>{1, 1, 2}));
        EXPECT_EQ(doc().baselineSummarySymbols, (std::array<int, 3>{11, 6, 12}));
    }
}

TEST_F(DraylineTemplatesTest, TheStepByStepGanttsSampleTasksAreWhatTheSymbologyPageRestyles)
{
    chart->loadfileastemplate("msp\\ganttstepbystep.dya");
    for (long line : {2, 4}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(chart->getsymbolproperty(line, 2, "SymbolType").toLong(), 3);
        EXPECT_EQ(chart->getsymbolproperty(line, 4, "SymbolType").toLong(), 4);
        // The engine's calls count lines and symbols from 1, the document's vectors from 0:
        // symbols[1] is symbol 2 and symbols[3] is symbol 4.
        const auto& start = doc().lines[static_cast<size_t>(line - 1)].symbols[1];
        EXPECT_GT(start.bars[0].connector, 0);
        // A bar keeps its end symbol's id, not its number on the line, so comparing the target
        // with 4 would be wrong.
        EXPECT_EQ(start.bars[0].target, doc().lines[static_cast<size_t>(line - 1)].symbols[3].id);
    }
}

TEST_F(DraylineTemplatesTest, TheTypeKeysAreTheWizardsKeys)
{
    // A sample of the keys, not the full list: a key lost from the table but not named here passes
    // this test.
    const auto& keys = templateTypeKeys();
    for (const char* key :
         {"ganttstepbystep", "finishdates+cost", "multipleprojectstodolist", "zerodurationtasks",
          "stoplightusinganumberfield", "evplusremainingfunds", "colorcodedrollup3"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    for (const auto& key : keys)
        EXPECT_EQ(key, common::keyOf(key)) << "a key is lower case without blanks";
}

TEST_F(DraylineTemplatesTest, EarnedValueTemplatesCarryTheSeriesTheirBuildersInclude)
{
    // What the chart driver includes for each earned-value type, even on the template as it stands.
    const std::map<std::string, std::vector<std::string>> includes = {
        {"costvariance1", {"AC", "Baseline Cost"}},
        {"currentvsexpectedcosts", {"AC", "Baseline Cost"}},
        {"graphbelowschedule", {"PV", "EV"}},
        {"graphonschedule", {"PV", "EV", "AC", "Baseline Cost"}},
        {"performanceindicators", {"PV", "EV", "AC", "SPI", "CPI"}},
        {"performancereview", {"PV", "EV", "AC", "Baseline Cost"}},
        {"performancereview2", {"PV", "EV", "AC", "Baseline Cost"}},
        {"cpispievfields", {"PV", "EV", "AC", "Baseline Cost", "Cost", "SPI", "CPI"}},
        {"evplusremainingfunds", {"Cost", "EV", "AC", "Remaining Funds"}},
        {"dashboardchart6", {"PV", "EV", "AC", "Baseline Cost"}},
        {"dashboardchart9", {"PV", "EV", "AC", "Baseline Cost"}},
    };
    for (const auto& [key, sets] : includes) {
        // Loading afresh for each key keeps the sets included for one template from helping the
        // next.
        chart->loadfileastemplate("msp\\" + key + ".dya");
        // The ratios SPI and CPI go to data graph 2, the other sets to graph 1. For
        // "performanceindicators" that puts PV, EV and AC on graph 1 and SPI and CPI on graph 2.
        for (const auto& set : sets)
            EXPECT_NO_THROW(chart->setdatagraphproperty(set == "SPI" || set == "CPI" ? 2 : 1,
                                                        "IncludeValueSet", Variant(set)))
                << key << ": " << set;
    }
    // The counterpart: a template without the PV series refuses it, which shows that the loop
    // above can fail.
    chart->loadfileastemplate("msp\\basicgantt.dya");
    EXPECT_THROW(chart->setdatagraphproperty(1, "IncludeValueSet", Variant("PV")), common::AppError);
}

TEST_F(DraylineTemplatesTest, PageSizesOfTheLargeCharts)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"wallsizedgantt", "44", "22"}, {"performancereview2", "17", "11"}, {"basicgantt", "11", "8.5"}};
    for (const auto& [key, width, height] : cases) {
        // The std::string is needed because key is a plain character pointer here, and two of
        // those cannot be added.
        chart->loadfile(std::string("msp\\") + key + ".dya");
        // Sizes are compared as text, so the form counts as well as the value: "11.0" would fail
        // where "11" is expected.
        EXPECT_EQ(chart->getpagewidth().toText(), width) << key;
        EXPECT_EQ(chart->getpageheight().toText(), height) << key;
    }
}

} // namespace
} // namespace drayline_test
