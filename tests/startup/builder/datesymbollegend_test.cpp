// The legend of the step-by-step Gantt's optional date symbols: its items name the fields, and
// beside the stoplight column neither legend takes an item of the other.
#include "armsbuild.h"
#include "platform/drayline/document.h"
#include "startup/fieldlists.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using buildtest::Harness;

// The stoplight column and the four optional symbols, chosen as the wizard's pages leave them.
void choose(Harness& h, bool stoplight, int showbar)
{
    auto& w = h.p.wizard;
    w.stoplightcolumn = stoplight ? 1 : 0;
    w.stoplighttype = "singlenumber";
    w.stoplight1 = "Cost Variance";
    w.ganttstoplighttitle = "Cost";
    w.ganttoptionalsymbols1 = "Baseline Start";
    w.ganttoptionalsymbols2 = "Baseline Finish";
    w.ganttoptionalsymbols3 = "Late Start";
    w.ganttoptionalsymbols4 = "Late Finish";
    w.ganttoptionalsymbols1type = 22;
    w.ganttoptionalsymbols2type = 23;
    w.ganttoptionalsymbols3type = 24;
    w.ganttoptionalsymbols4type = 25;
    w.optionalconnector1 = 1;
    w.optionalconnector2 = 1;
    w.ganttshowoptionalbar1 = showbar;
    w.ganttshowoptionalbar2 = showbar;
}

// The legend's items by their first symbol.
std::map<int, platform::drayline::LegendItem> bysymbol(Harness& h)
{
    std::map<int, platform::drayline::LegendItem> items;
    for (const auto& [number, item] : h.document().legend)
        if (item.a > 0) items[item.a] = item;
    return items;
}

} // namespace

TEST(DateSymbolLegend, TheStoplightAndTheOptionalSymbolsEachKeepTheirKeysNamedByField)
{
    for (const bool stoplight : {false, true}) {
        for (const int showbar : {0, 1}) {
            SCOPED_TRACE(std::string(stoplight ? "with" : "without") + " the stoplight, bar box " +
                         std::to_string(showbar));
            Harness h;
            // The field lists the program makes as it starts.
            startup::setupenterprisefields(h.p);
            startup::setupnumberfields(h.p);
            startup::setupdatefields(h.p);
            choose(h, stoplight, showbar);
            ASSERT_TRUE(armstest::buildtype(h, "ganttstepbystep"));
            // The lines carry the optional symbols the legend keys.
            bool drawn = false;
            for (const auto& line : h.document().lines)
                for (const auto& symbol : line.symbols)
                    drawn = drawn || symbol.toolbox == 22;
            EXPECT_TRUE(drawn);

            const auto items = bysymbol(h);
            if (stoplight) {
                // Its three lights, each with its words.
                for (const int light : {19, 20, 21}) {
                    ASSERT_TRUE(items.count(light)) << light;
                    EXPECT_EQ(items.at(light).text1.rfind("Cost Variance", 0), 0u) << items.at(light).text1;
                }
            }
            if (showbar == 1) {
                // One item a pair, the bar between its two symbols, named by both fields.
                ASSERT_TRUE(items.count(22));
                EXPECT_EQ(items.at(22).text1, "Baseline Start");
                EXPECT_EQ(items.at(22).text2, "Baseline Finish");
                EXPECT_EQ(items.at(22).c, 23);
                ASSERT_TRUE(items.count(24));
                EXPECT_EQ(items.at(24).text1, "Late Start");
                EXPECT_EQ(items.at(24).text2, "Late Finish");
            } else {
                const std::map<int, std::string> names = {
                    {22, "Baseline Start"}, {23, "Baseline Finish"}, {24, "Late Start"}, {25, "Late Finish"}};
                for (const auto& [symbol, name] : names) {
                    ASSERT_TRUE(items.count(symbol)) << name;
                    EXPECT_EQ(items.at(symbol).text1, name);
                }
            }
        }
    }
}
