// Percent complete of a line, road-map and ahead/behind lines, and the SPI percentage bar.
#include "builder/specialbars.h"

#include "layoutharness.h"

#include <gtest/gtest.h>

namespace {

using layouttest::Harness;

// Fixes the chart's current date, so that results which depend on it do not change with the day
// the tests are run.
void openrows(Harness& h)
{
    h.openplan("specialbars-rows.xml");
    h.chart->SetCurrentDate("03/10/2025");
}

TEST(SpecialBars, PercentCompleteOfALine)
{
    // The status text is checked for the zero cases too: it is set even when the chart's
    // percentage is left alone.
    struct Case {
        long uniqueid;
        double percent; // 0: no call
    };
    // An unstarted task that starts later gets nothing; one due to start gets a sliver.
    const Case cases[] = {{1, 0.001}, {2, 0}, {3, 50}, {4, 0.001}, {5, 100}, {6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uniqueid);
        // A percentage stays with its chart line, so each case needs a fresh chart; otherwise a
        // case that expects no call could find the value of the one before.
        Harness h;
        openrows(h);
        auto task = h.task(c.uniqueid);
        h.startline(1, task);
        h.chart->AddSymbol(1, "03/10/2025", 3);
        builder::DraySetPercentComplete(h.p);
        EXPECT_DOUBLE_EQ(h.chart->getpercentcomplete(1).toDouble(), c.percent);
        EXPECT_EQ(h.p.startup.statustext, "percent complete");
    }
    // A line without symbols gets no call.
    Harness h;
    openrows(h);
    h.startline(1, h.task(3));
    // Gives the line a cell but no symbol. Task 3 got 50 above, so a 0 here can only come from the
    // symbol check.
    h.chart->putcell(1, 1, "x");
    builder::DraySetPercentComplete(h.p);
    EXPECT_DOUBLE_EQ(h.chart->getpercentcomplete(1).toDouble(), 0);
}

// One expected symbol. `barto` is the number, counted from 1, of the symbol where its bar ends; 0
// means that no end symbol is recorded.
struct Sym {
    long toolbox;
    std::string date;
    std::string text;
    std::string tag;
    long barto;
};

void expectline(Harness& h, long line, const std::vector<Sym>& expected)
{
    // A failed assertion leaves only this helper, and the calling test goes on; stopping here
    // keeps the loop from reading symbols that do not exist.
    ASSERT_EQ(h.symbols(line), static_cast<long>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        int symbol = static_cast<int>(i + 1);
        EXPECT_EQ(h.symbolnumber(line, symbol, "symboltype"), expected[i].toolbox);
        EXPECT_EQ(h.symboltext(line, symbol, "date"), expected[i].date);
        // These lines place every symbol at noon, whatever hour the task itself has.
        EXPECT_EQ(h.symbolnumber(line, symbol, "symbolhour"), 12);
        EXPECT_EQ(h.symboltext(line, symbol, "SymbolText"), expected[i].text);
        EXPECT_EQ(h.symboltext(line, symbol, "symboltag"), expected[i].tag);
        EXPECT_EQ(h.symbolnumber(line, symbol, "HorizontalConnection", 1), expected[i].barto);
    }
}

TEST(SpecialBars, RoadMapLines)
{
    {
        // After the sort the two starts come first; each bar still ends at its own finish.
        Harness h;
        openrows(h);
        auto task = h.task(42);
        h.startline(1, task);
        long number = 1;
        builder::PutOutRoadMap(h.p, *task, number);
        expectline(h, 1,
                   {{3, "03/03/2025", "  Design  ", "42,start,name", 3},
                    {9, "03/03/2025", " ", "42,start", 4},
                    {4, "03/07/2025", "", "42,finish", 0},
                    {9, "03/07/2025", "", "42,finish", 0}});
        // The two bars that share the same dates differ in connector: 2 between the named symbols,
        // which end at symbol 3, and 5 between the toolbox-9 pair, which ends at symbol 4.
        EXPECT_EQ(h.symbolnumber(1, 1, "HorizontalConnectorType", 1), 2);
        EXPECT_EQ(h.symbolnumber(1, 2, "HorizontalConnectorType", 1), 5);
        EXPECT_EQ(h.p.startup.statustext, "finish");
    }
    {
        // The summary bar runs from its start to its finish.
        Harness h;
        openrows(h);
        auto task = h.task(40);
        h.startline(1, task);
        long number = 1;
        builder::PutOutRoadMap(h.p, *task, number);
        expectline(h, 1,
                   {{1, "03/03/2025", "  Phase  ", "40,start,name", 3},
                    {9, "03/03/2025", " ", "40,start", 4},
                    {2, "03/14/2025", "", "40,finish", 0},
                    {10, "03/14/2025", "", "40,finish", 0}});
        // A summary differs from an ordinary task here: its second bar takes connector 6 instead
        // of 5 and ends at toolbox symbol 10 instead of 9.
        EXPECT_EQ(h.symbolnumber(1, 2, "HorizontalConnectorType", 1), 6);
    }
}

TEST(SpecialBars, RoadMapWithoutDatesStillSetsTheTextPositions)
{
    Harness h;
    openrows(h);
    // Both positions start from a value the call does not use, so the 10 and 13 below must have
    // been written by it, even though the task gives no symbols.
    h.chart->settoolboxsymbolproperty(1, "TextPosition", 3);
    h.chart->settoolboxsymbolproperty(2, "TextPosition", 3);
    auto task = h.task(43);
    h.startline(1, task);
    long number = 1;
    builder::PutOutRoadMap(h.p, *task, number);
    EXPECT_EQ(h.symbols(1), 0);
    EXPECT_EQ(h.chart->gettoolboxsymbolproperty(1, "TextPosition").toLong(), 10);
    EXPECT_EQ(h.chart->gettoolboxsymbolproperty(2, "TextPosition").toLong(), 13);
}

TEST(SpecialBars, AheadBehindLine)
{
    Harness h;
    openrows(h);
    auto task = h.task(42);
    h.startline(1, task);
    long number = 1;
    builder::PutOutAheadBehind(h.p, *task, number);
    // The line is ordered by date: the finish on 03/07 comes before the baseline finish on 03/10.
    // The first symbol has a connector type but no end symbol.
    expectline(h, 1, {{2, "03/07/2025", "", "", 0}, {1, "03/10/2025", "", "", 0}});
    EXPECT_EQ(h.symbolnumber(1, 1, "HorizontalConnectorType", 1), 1);
    // The range covers the task's own start and finish; the baseline finish on 03/10, though
    // drawn, does not widen it.
    EXPECT_EQ(h.p.builder.earliestdate, "03/03/2025");
    EXPECT_EQ(h.p.builder.latestdate, "03/07/2025");

    // A task without a baseline finish gets its finish only.
    Harness n;
    openrows(n);
    auto plain = n.task(1);
    n.startline(1, plain);
    builder::PutOutAheadBehind(n.p, *plain, number);
    EXPECT_EQ(n.symbols(1), 1);
}

TEST(SpecialBars, SpiPercentageBarByNumber)
{
    Harness h;
    openrows(h);
    auto task = h.task(42);
    // The two symbols set the span that is measured, 03/03 to 03/13, or ten days. The current date
    // is then moved to 03/07, replacing the one from openrows: 4/10 is 40 percent, and times 0.5
    // that gives 20.
    h.chart->AddSymbol(1, "03/03/2025", 3);
    h.chart->AddSymbol(1, "03/13/2025", 4);
    h.chart->SetCurrentDate("03/07/2025");
    h.p.builder.spibartype = "number";
    h.p.builder.spibarstring = "Number1";
    long line = 1;
    builder::PutOutSPIPercentageBar(h.p, *task, line);
    // Four of ten days passed, scaled by the task's SPI of 0.5.
    EXPECT_DOUBLE_EQ(h.chart->getpercentcomplete(1).toDouble(), 20);
    // The same percentage is also written as text into cell 14 of the line.
    EXPECT_EQ(h.chart->getcelltext(1, 14).toText(), "20");
    EXPECT_EQ(h.p.startup.statustext, "finish");
}

TEST(SpecialBars, SpiPercentageBarByDateMovesTheBarEndSymbols)
{
    struct Case {
        long uniqueid;
        const char* moved; // date of the toolbox-32 symbol afterwards
    };
    // Task 42 has its baseline finish on 03/10, so the end symbol moves there from 03/20. An NA
    // date leaves it where it was.
    const Case cases[] = {{42, "03/10/2025"}, {1, "03/20/2025"}}; // task 1 has no baseline: NA
    for (const Case& c : cases) {
        Harness h;
        openrows(h);
        auto task = h.task(c.uniqueid);
        h.chart->AddSymbol(1, "03/03/2025", 3);
        h.chart->AddSymbol(1, "03/20/2025", 32);
        h.p.builder.spibartype = "date";
        h.p.builder.spibarstring = "Baseline Finish";
        long line = 1;
        builder::PutOutSPIPercentageBar(h.p, *task, line);
        EXPECT_EQ(h.symboltext(1, 2, "date"), c.moved) << c.uniqueid;
        // Only the toolbox-32 symbol is moved. It still falls after 03/03, so it keeps its place
        // as symbol 2.
        EXPECT_EQ(h.symboltext(1, 1, "date"), "03/03/2025");
        EXPECT_TRUE(h.desktop.messages.empty());
    }
}

} // namespace
