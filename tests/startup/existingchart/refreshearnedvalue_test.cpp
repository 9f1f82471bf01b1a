// The earned-value dashboards refreshed from a plan with more progress: their earned-value columns
// show the new figures, and their curves, read again, end where the columns stand.
#include "../builder/armsbuild.h"
#include "../builder/earnedvaluecolumns.h"
#include "refreshharness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using refreshtest::Refresh;
using refreshtest::TempFolder;

long lineOf(buildtest::Harness& h, const std::string& name)
{
    const long lines = static_cast<long>(h.chart->getnumberoflines().toDouble());
    for (long line = 1; line <= lines; ++line)
        if (common::trim(h.cell(line, 5)) == name) return line;
    return 0;
}

// A cell as a number, whether the build wrote it plain or as money.
double number(buildtest::Harness& h, long line, int column)
{
    std::string text = h.cell(line, column);
    std::erase_if(text, [](char c) { return c == '$' || c == ','; });
    return common::val(text);
}

// The value of a set at its latest period.
double last(buildtest::Harness& h, const std::string& name)
{
    for (const auto& set : h.document().valueSets)
        if (common::iequals(set.name, name)) return set.values.empty() ? 0 : set.values.rbegin()->second;
    return 0;
}

// The example with Order furniture at 80 % (60 % before) and 14,000 spent (11,500 before): its
// budget of 18,000 earns 14,400 and was planned in full by the status date (its baseline finish).
TEST(RefreshEarnedValue, TheDashboardsColumnsAndCurvesFollowTheProgressedPlan)
{
    constexpr double planned = 18000, earned = 18000 * 0.8, spent = 14000;
    const struct {
        const char* key;
        int pv, ev, sv, cv, spi, cpi;
    } cases[] = {
        {"earnedvaluedashboard", 1, 2, 12, 13, 0, 14},
        {"condensedearnedvalue", 2, 1, 11, 12, 13, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TempFolder folder;
        const std::string chartPath = folder.file("chart.dya");
        {
            buildtest::Harness built;
            ASSERT_TRUE(armstest::buildtype(built, c.key));
            const long line = lineOf(built, "Order furniture");
            ASSERT_GT(line, 0);
            ASSERT_NEAR(number(built, line, c.ev), 18000 * 0.6, 0.01); // as built from the example
            platform::drayline::saveDocument(built.document(), chartPath, false);
        }
        Refresh r;
        r.bind(chartPath, refreshtest::fixture("office-move-progressed.xml"));
        r.run();
        ASSERT_EQ(r.ended, common::EndReason::done);

        const long line = lineOf(r, "Order furniture");
        ASSERT_GT(line, 0);
        EXPECT_NEAR(number(r, line, c.pv), planned, 0.01);
        EXPECT_NEAR(number(r, line, c.ev), earned, 0.01);
        EXPECT_NEAR(number(r, line, c.sv), earned - planned, 0.01);
        EXPECT_NEAR(number(r, line, c.cv), earned - spent, 0.01);
        if (c.spi) {
            EXPECT_NEAR(number(r, line, c.spi), earned / planned, 0.005);
        }
        EXPECT_NEAR(number(r, line, c.cpi), earned / spent, 0.005);

        // The summary line's figures are where the refreshed curves end at the status date.
        const long summary = lineOf(r, "Office move");
        ASSERT_GT(summary, 0);
        EXPECT_NEAR(number(r, summary, c.ev), last(r, "EV"), 0.5);
        EXPECT_NEAR(number(r, summary, c.cv), last(r, "CV"), 0.5);
        EXPECT_NEAR(number(r, summary, c.sv), last(r, "SV"), 0.5);
        EXPECT_NEAR(number(r, summary, c.cpi), last(r, "CPI"), 0.005);
        if (c.spi) {
            EXPECT_NEAR(number(r, summary, c.spi), last(r, "SPI"), 0.005);
        }
        // 2,500 more spent on Order furniture shows in the actual-cost curve.
        EXPECT_NEAR(last(r, "AC"), 16100 + 2500, 0.5);
    }
}

// Every chart type that draws the earned-value curves, refreshed from the progressed plan: its
// curves are read again (2,500 more spent shows at the end of the AC curve) and its earned-value
// columns agree with them, whichever kind of column shows the figures.
TEST(RefreshEarnedValue, EveryEarnedValueChartsColumnsAgreeWithItsRefreshedCurves)
{
    int compared = 0;
    for (const std::string& key : evcolumns::chartKeys()) {
        SCOPED_TRACE(key);
        TempFolder folder;
        const std::string chartPath = folder.file("chart.dya");
        {
            buildtest::Harness built;
            ASSERT_TRUE(armstest::buildtype(built, key));
            EXPECT_NEAR(evcolumns::curveEnd(built, "AC").value_or(0), 16100, 0.5);
            platform::drayline::saveDocument(built.document(), chartPath, false);
        }
        Refresh r;
        r.bind(chartPath, refreshtest::fixture("office-move-progressed.xml"));
        r.run();
        ASSERT_EQ(r.ended, common::EndReason::done);
        EXPECT_NEAR(evcolumns::curveEnd(r, "AC").value_or(0), 16100 + 2500, 0.5);
        EXPECT_NEAR(evcolumns::curveEnd(r, "EV").value_or(0), 19900, 0.5);
        compared += evcolumns::expectColumnsAgreeWithCurves(r, true);
    }
    EXPECT_GT(compared, 0);
}

// Refreshed from the plan it was built from, a chart's cells read as built: money, percentages and
// indices are written in the build's form, which the columns' formats show.
TEST(RefreshEarnedValue, ARefreshFromTheSamePlanWritesEveryCellAsTheBuildDid)
{
    std::vector<std::string> keys = evcolumns::chartKeys();
    keys.insert(keys.end(), {"costsummarywithgraph", "budgetvsactual", "toplevelwithcostpluswork"});
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        TempFolder folder;
        const std::string chartPath = folder.file("chart.dya");
        std::vector<std::vector<std::string>> built;
        {
            buildtest::Harness h;
            ASSERT_TRUE(armstest::buildtype(h, key));
            for (const auto& line : h.document().lines) {
                built.emplace_back();
                for (const auto& cell : line.cells)
                    built.back().push_back(cell.text);
            }
            platform::drayline::saveDocument(h.document(), chartPath, false);
        }
        Refresh r;
        r.bind(chartPath, armstest::exampleplan());
        r.run();
        ASSERT_EQ(r.ended, common::EndReason::done);
        const auto& lines = r.document().lines;
        ASSERT_EQ(lines.size(), built.size());
        for (size_t line = 0; line < lines.size(); ++line)
            for (size_t column = 0; column < lines[line].cells.size(); ++column)
                EXPECT_EQ(lines[line].cells[column].text, built[line][column])
                    << "line " << line + 1 << " column " << column + 1;
    }
}

} // namespace
