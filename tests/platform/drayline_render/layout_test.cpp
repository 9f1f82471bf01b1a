// The display list of a page: where the layout puts the parts of a chart.
#include "chart.h"

#include "platform/drayline/render/layoutparts.h"
#include "platform/drayline/render/shapes.h"
#include "platform/drayline/render/textfit.h"

#include "common/dates.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace render_test {
namespace {

using common::makeDate;

TEST_F(ChartTest, TimeWindowFillsTheScheduleBetweenLeftAndRightColumns)
{
    smallChart();
    engine.settitle1("Site move");
    engine.SetLegendHeight(Variant(1.0));
    engine.SetDateHeading(1, "Monthly", 1);
    engine.SetDateHeading(2, "Weekly", 1);
    engine.SetDateHeading(3, "none", 1);
    engine.SetDateHeading(4, "none", 1);
    const ChartLayout layout(doc());
    const Box& schedule = layout.schedule();
    // Left columns 1 and 2 (3 in) from the margin, then the time scale, then column 11.
    EXPECT_DOUBLE_EQ(schedule.x, kMargin + 3);
    EXPECT_DOUBLE_EQ(schedule.w, 11 - 2 * kMargin - 4);
    EXPECT_DOUBLE_EQ(layout.columnBox(11)->x, schedule.right());
    // Half a symbol (0.2 in at symbol size 1) is kept before the scale and after it. The window,
    // Saturday 3/1 to Tuesday 4/1 (a day of the window: it ends at its midnight), is widened to
    // the weeks of the finest heading row, Sunday 2/23 to Sunday 4/6.
    EXPECT_DOUBLE_EQ(layout.edgeMargin(), 0.1);
    EXPECT_DOUBLE_EQ(layout.xOf(makeDate(2025, 2, 23)), schedule.x + 0.1);
    EXPECT_DOUBLE_EQ(layout.xOf(makeDate(2025, 4, 6)), schedule.right() - 0.1);
    EXPECT_NEAR(layout.xOf(makeDate(2025, 3, 16)), schedule.x + schedule.w / 2, 1e-9);
    // The task lines take what is left of the 8.5 in page: half an inch of margin above and below,
    // 0.3 for the one title, 0.2 for each of the two time-scale rows, 0.4 for the column headings
    // and the inch of the legend; the engine answers the same.
    EXPECT_NEAR(schedule.h, 8.5 - 1 - 0.3 - 0.4 - 0.4 - 1, 1e-9);
    EXPECT_NEAR(engine.getscheduleheight().toDouble(), 5.4, 1e-9);
}

// The time scale keeps half the widest symbol of the whole chart at either end: the widest drawn on
// any of its pages, whichever line, kind of symbol and row height make it so.
TEST_F(ChartTest, TheScaleKeepsHalfTheWidestSymbolDrawnOnAnyPage)
{
    struct Sized {
        int line;
        int toolbox; // 11 is made a baseline's
        double factor;
    };
    struct Case {
        const char* what;
        std::vector<Sized> symbols;
        std::vector<std::pair<int, double>> heights; // lines of their own heights
        int rolledUpLine = 0;                        // a line rolled up into the one above it
    };
    const Case cases[] = {
        {"the largest factor on the last page", {{1, 3, 1.5}, {2, 4, 0.5}, {7, 3, 2.5}}, {}},
        {"a baseline's factor larger than the rest but its symbol smaller",
         {{1, 3, 1.5}, {2, 11, 2}, {5, 4, 1}},
         {}},
        {"a baseline's symbol the widest", {{1, 3, 1.2}, {3, 11, 3}, {6, 4, 1}}, {}},
        {"a baseline and a plain symbol on one line", {{4, 11, 2.2}, {4, 3, 1.4}, {4, 4, 0.8}}, {}},
        {"the largest factor on a low row, cut to its height",
         {{2, 3, 4}, {6, 4, 2}, {6, 11, 1}},
         {{2, 0.25}}},
        {"a tall row keeps its large symbol", {{2, 3, 4}, {6, 4, 2}}, {{2, 2.5}}},
        {"the largest on a line rolled up, which is not drawn", {{2, 3, 1.3}, {5, 4, 3.5}}, {}, 5},
        {"no factors of their own", {{1, 3, 0}, {4, 11, -1}, {8, 4, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearChart();
        smallChart();
        for (int line = 1; line <= 8; ++line)
            engine.putcell(line, 1, Variant("Task " + std::to_string(line)));
        for (const auto& [line, inches] : c.heights)
            engine.settasklineheight(line, inches);
        if (c.rolledUpLine > 0) {
            engine.setoutlinelevel(c.rolledUpLine, 3);
            engine.RollUpTaskLines(1);
            ASSERT_TRUE(doc().lines[static_cast<size_t>(c.rolledUpLine - 1)].rolledUp);
        }
        int day = 3;
        for (const Sized& s : c.symbols) {
            engine.AddSymbol(s.line, Variant("03/" + std::to_string(day++) + "/2025"), s.toolbox);
            const long number = engine.getnumberofsymbolsinline(s.line).toLong();
            engine.setsymbolproperty(s.line, number, "SymbolSize", Variant(s.factor), Variant());
        }
        ChartDocument chart = doc();
        chart.toolboxSymbols[11].usage = "baseline";
        const ChartLayout layout(chart);
        double widest = 0;
        for (int page = 1; page <= layout.pages(); ++page)
            for (const GlyphShape& glyph : shapes<GlyphShape>(layout.page(page), Role::Symbol))
                widest = std::max(widest, glyph.size);
        ASSERT_GT(widest, 0);
        EXPECT_DOUBLE_EQ(layout.edgeMargin(), widest / 2);
    }
}

TEST_F(ChartTest, SymbolLandsOnItsDateTimeAndRowAndBarSpansItsTwoSymbols)
{
    smallChart();
    engine.AddSymbol(1, Variant("03/05/2025"), 3, 2, 2);
    engine.AddSymbol(1, Variant("03/10/2025"), 4);
    engine.AddSymbol(2, Variant("03/15/2025"), 7, 0, 0, 0, 0, 0, 12, 30);
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    const double rowH = scheduleHeight(doc()) / 4;
    const double row2Top = layout.schedule().y + rowH;

    const auto milestone = shapes<GlyphShape>(page, Role::Symbol, 2);
    ASSERT_EQ(milestone.size(), 1u);
    EXPECT_NEAR(milestone[0].centre.x, layout.xOf(makeDate(2025, 3, 15, 12, 30)), 1e-9);
    EXPECT_GT(milestone[0].centre.y, row2Top);
    EXPECT_LT(milestone[0].centre.y, row2Top + rowH);

    const auto bars = shapes<RectShape>(page, Role::Bar, 1);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars[0].box.x, layout.xOf(makeDate(2025, 3, 5)), 1e-9);
    EXPECT_NEAR(bars[0].box.right(), layout.xOf(makeDate(2025, 3, 10)), 1e-9);
    const auto ends = shapes<GlyphShape>(page, Role::Symbol, 1);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_GT(ends[0].centre.y, bars[0].box.y);
    EXPECT_LT(ends[0].centre.y, bars[0].box.bottom());
}

TEST_F(ChartTest, BarFollowsItsSymbolsThroughSorting)
{
    smallChart();
    // The bar's end symbol is added first; after sorting the bar still joins the same dates.
    engine.AddSymbol(1, Variant("03/20/2025"), 4);
    engine.AddSymbol(1, Variant("03/02/2025"), 3, 2, 1);
    engine.sortsymbols(1);
    const ChartLayout layout(doc());
    const auto bars = shapes<RectShape>(layout.page(1), Role::Bar, 1);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars[0].box.x, layout.xOf(makeDate(2025, 3, 2)), 1e-9);
    EXPECT_NEAR(bars[0].box.right(), layout.xOf(makeDate(2025, 3, 20)), 1e-9);
}

TEST_F(ChartTest, ColumnThatIsHiddenOrOfNoWidthTakesNoRoom)
{
    struct Case {
        const char* what;
        void (*hide)(platform::DraylineObject&);
    };
    const Case cases[] = {
        {"hidden", [](platform::DraylineObject& e) { e.setcolumnproperty(2, "Hidden", Variant("Yes")); }},
        {"width 0", [](platform::DraylineObject& e) { e.setcolumnwidth(2, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearChart();
        smallChart();
        engine.putcell(1, 2, Variant("hidden text"));
        engine.putcell(1, 1, Variant("shown text"));
        c.hide(engine);
        const ChartLayout layout(doc());
        EXPECT_FALSE(layout.columnBox(2).has_value());
        EXPECT_DOUBLE_EQ(layout.schedule().x, kMargin + 2);
        EXPECT_DOUBLE_EQ(layout.schedule().w, 11 - 2 * kMargin - 3);
        const auto cells = texts(layout.page(1), Role::Cell, 1);
        EXPECT_EQ(cells, std::vector<std::string>{"shown text"});
    }
}

TEST_F(ChartTest, CellTextStaysInsideItsColumnWithTheColumnsAlignmentAndIndent)
{
    smallChart();
    engine.putcell(1, 1, Variant("A task name far too long for a column two inches wide, so it is cut"));
    engine.setoutlinelevel(1, 3);
    engine.setcolumnproperty(1, "Indent", 0.25);
    engine.putcell(1, 2, Variant("5d"));
    engine.setcolumnproperty(2, "TextAlign", 2);
    const ChartLayout layout(doc());
    const auto runs = shapes<TextRun>(layout.page(1), Role::Cell, 1);
    ASSERT_EQ(runs.size(), 2u);
    const Box one = *layout.columnBox(1), two = *layout.columnBox(2);
    EXPECT_NEAR(runs[0].box.x, one.x + 0.04 + 0.5, 1e-9); // two levels below the top
    EXPECT_LE(runs[0].box.right(), one.right());
    EXPECT_EQ(runs[1].align, Align::Right);
    EXPECT_GE(runs[1].box.x, two.x);
    EXPECT_LE(runs[1].box.right(), two.right());
}

TEST_F(ChartTest, LinesPerPageSplitThePages)
{
    smallChart(4);
    for (int line = 1; line <= 10; ++line)
        engine.putcell(line, 1, Variant("line " + std::to_string(line)));
    const ChartLayout layout(doc());
    ASSERT_EQ(layout.pages(), 3);
    const std::vector<std::vector<std::string>> expected = {{"line 1", "line 2", "line 3", "line 4"},
                                                            {"line 5", "line 6", "line 7", "line 8"},
                                                            {"line 9", "line 10"}};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const PageList list = layout.page(page);
        EXPECT_EQ(texts(list, Role::Cell), expected[static_cast<size_t>(page - 1)]);
        EXPECT_EQ(texts(list, Role::Footer),
                  std::vector<std::string>{"Page " + std::to_string(page) + " of 3"});
        // The first line of every page starts at the top of the task lines.
        EXPECT_NEAR(shapes<TextRun>(list, Role::Cell)[0].box.y, layout.schedule().y, 1e-9);
    }
}

TEST_F(ChartTest, LineHeightSetOnALineMovesTheLinesBelowIt)
{
    smallChart();
    engine.putcell(1, 1, Variant("tall"));
    engine.putcell(2, 1, Variant("next"));
    engine.settasklineheight(1, 1.25);
    const ChartLayout layout(doc());
    const auto runs = shapes<TextRun>(layout.page(1), Role::Cell);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].box.h, 1.25, 1e-9);
    EXPECT_NEAR(runs[1].box.y, layout.schedule().y + 1.25, 1e-9);
}

TEST_F(ChartTest, APageHoldsAsManyLinesAsFitAtTheirOwnHeightsAndTheRestGoOnTheNextPages)
{
    smallChart(4);
    for (int line = 1; line <= 6; ++line) {
        engine.putcell(line, 1, Variant("line " + std::to_string(line)));
        engine.AddSymbol(line, Variant("03/10/2025"), 3);
    }
    const double area = ChartLayout(doc()).schedule().h;
    // Thin lines share a page; tall ones take a page of their own; a line of no height of its
    // own takes the area's share of the lines per page; one taller than the area is a page.
    const struct {
        int line;
        double height;
    } heights[] = {{1, area / 10}, {2, area / 10}, {3, area * 0.7}, {4, area * 0.5}, {6, area * 2}};
    for (const auto& h : heights)
        engine.settasklineheight(h.line, h.height);
    const ChartLayout layout(doc());
    const std::vector<std::vector<std::string>> pages = {
        {"line 1", "line 2", "line 3"}, {"line 4", "line 5"}, {"line 6"}};
    ASSERT_EQ(layout.pages(), static_cast<int>(pages.size()));
    EXPECT_EQ(engine.getnumberofpages().toLong(), 3);
    for (int page = 1; page <= layout.pages(); ++page) {
        SCOPED_TRACE(page);
        const PageList list = layout.page(page);
        const auto runs = shapes<TextRun>(list, Role::Cell);
        std::vector<std::string> names;
        for (const TextRun& run : runs)
            names.push_back(run.text);
        EXPECT_EQ(names, pages[static_cast<size_t>(page - 1)]);
        for (const TextRun& run : runs)
            if (run.text != "line 6") {
                EXPECT_LE(run.box.bottom(), layout.schedule().bottom() + 1e-9);
                EXPECT_GE(run.points, kLegibleFloor);
            }
    }
    // Each line keeps its own height: none is shrunk to make room for another.
    const auto first = shapes<TextRun>(layout.page(1), Role::Cell);
    EXPECT_NEAR(first[2].box.h, area * 0.7, 1e-9);
    EXPECT_EQ(engine.getpageoftaskline(4).toLong(), 2);
    EXPECT_EQ(engine.getpageoftaskline(6).toLong(), 3);
}

TEST_F(ChartTest, FillToStatusSplitsTheBarAtThePercentComplete)
{
    smallChart();
    engine.AddSymbol(1, Variant("03/05/2025"), 3, 2, 2);
    engine.AddSymbol(1, Variant("03/25/2025"), 4);
    engine.setpercentcomplete(1, Variant(25));
    engine.settoolboxHorizontalConnectorProperty(2, "FillColor", Variant(255));
    engine.settoolboxHorizontalConnectorProperty(2, "AfterStatusFillcolor", Variant(0xFFFFFF));
    engine.setconnectorfilltostatus("on");
    const ChartLayout layout(doc());
    const double x0 = layout.xOf(makeDate(2025, 3, 5)), x1 = layout.xOf(makeDate(2025, 3, 25));
    std::vector<RectShape> filled;
    for (const RectShape& r : shapes<RectShape>(layout.page(1), Role::Bar, 1))
        if (r.fill) {
            filled.push_back(r);
        }
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(*filled[0].fill, (Colour{255, 0, 0}));
    EXPECT_NEAR(filled[0].box.x, x0, 1e-9);
    EXPECT_NEAR(filled[0].box.right(), x0 + (x1 - x0) / 4, 1e-9);
    EXPECT_EQ(*filled[1].fill, (Colour{255, 255, 255}));
    EXPECT_NEAR(filled[1].box.right(), x1, 1e-9);

    engine.setconnectorfilltostatus("off");
    const auto plain = shapes<RectShape>(ChartLayout(doc()).page(1), Role::Bar, 1);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(*plain[0].fill, (Colour{255, 0, 0}));

    // Symbols: the start is reached (fill colour), the finish is not (colour after status).
    engine.settoolboxsymbolproperty(3, "FillColor", Variant(0xFF00));
    engine.settoolboxsymbolproperty(4, "FillColor", Variant(0xFF00));
    engine.settoolboxsymbolproperty(4, "FillColorAfterStatus", Variant(0xFFFFFF));
    engine.setsymbolfilltostatus("on");
    const auto symbols = shapes<GlyphShape>(ChartLayout(doc()).page(1), Role::Symbol, 1);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0].fill, (Colour{0, 255, 0}));
    EXPECT_EQ(symbols[1].fill, (Colour{255, 255, 255}));
    engine.setpercentcomplete(1, Variant(100));
    EXPECT_EQ(shapes<GlyphShape>(ChartLayout(doc()).page(1), Role::Symbol, 1)[1].fill, (Colour{0, 255, 0}));
}

TEST_F(ChartTest, LinksAreDrawnOnlyWhenShownAndBothEndsAreOnThePage)
{
    smallChart(2);
    engine.AddSymbol(1, Variant("03/05/2025"), 4);
    engine.AddSymbol(2, Variant("03/12/2025"), 3);
    engine.AddSymbol(3, Variant("03/20/2025"), 3);
    engine.setsymbolproperty(1, 1, "VerticalConnectionLineIndex", Variant(2), Variant(1));
    engine.setsymbolproperty(1, 1, "VerticalConnectionSymbolIndex", Variant(1), Variant(1));
    engine.setsymbolproperty(2, 1, "VerticalConnectionLineIndex", Variant(3), Variant(1));
    engine.setsymbolproperty(2, 1, "VerticalConnectionSymbolIndex", Variant(1), Variant(1));
    engine.setsymbolproperty(2, 1, "VerticalConnectorType", Variant(2), Variant(1));

    EXPECT_TRUE(shapes<LineShape>(ChartLayout(doc()).page(1), Role::Link).empty());
    engine.SetShowLinks("on");
    const ChartLayout layout(doc());
    const auto links = shapes<LineShape>(layout.page(1), Role::Link);
    ASSERT_EQ(links.size(), 1u); // line 2 -> 3 crosses onto page 2 and is left out
    const auto from = shapes<GlyphShape>(layout.page(1), Role::Symbol, 1)[0];
    const auto to = shapes<GlyphShape>(layout.page(1), Role::Symbol, 2)[0];
    // It leaves its symbol downwards, clear of the texts beside it, and enters its target
    // from the left.
    EXPECT_NEAR(links[0].points.front().x, from.centre.x, 1e-9);
    EXPECT_GT(links[0].points.front().y, from.centre.y);
    EXPECT_NEAR(links[0].points.back().y, to.centre.y, 1e-9);
    EXPECT_LT(links[0].points.back().x, to.centre.x);
}

TEST_F(ChartTest, TimeScaleHeadingsReadTheirPeriods)
{
    smallChart();
    engine.SetDateHeading(1, "Monthly", 1);
    engine.SetDateHeading(2, "Weekly", 1);
    engine.SetDateHeading(3, "None", 0);
    engine.SetDateHeading(4, "None", 0);
    engine.setmiscproperty("WeekStartDay", Variant(2)); // Monday
    const auto labels = texts(ChartLayout(doc()).page(1), Role::TimeHeading);
    // The scale runs in whole weeks, from Monday 2/24 to the week of the window's end (4/1).
    const std::vector<std::string> expected = {"March 2025", "April 2025", "2/24", "3/3",
                                               "3/10",       "3/17",       "3/24", "3/31"};
    EXPECT_EQ(labels, expected);
}

TEST_F(ChartTest, MergedHeadingCellsAreLabelledByTheirDateWithItsYear)
{
    // Twenty years of hours, days, weeks or months: the cells are merged, and a bare day ("1"),
    // hour or month letter would read alike in every one of them.
    for (const char* unit : {"Hourly", "Daily", "Weekly", "Monthly"}) {
        SCOPED_TRACE(unit);
        smallChart();
        engine.setstartandenddates(Variant("01/01/2020"), Variant("12/31/2039"));
        engine.SetDateHeading(1, unit, 1);
        engine.SetDateHeading(2, "None", 0);
        engine.SetDateHeading(3, "None", 0);
        engine.SetDateHeading(4, "None", 0);
        const auto labels = texts(ChartLayout(doc()).page(1), Role::TimeHeading);
        ASSERT_FALSE(labels.empty());
        for (const auto& label : labels)
            EXPECT_TRUE(label.find('\'') != std::string::npos || label.find('/') != std::string::npos)
                << label;
        clearChart();
    }
}

TEST_F(ChartTest, CurrentDateLineOnlyWhenSwitchedOn)
{
    smallChart();
    engine.SetCurrentDate(Variant("03/11/2025"));
    EXPECT_TRUE(shapes<LineShape>(ChartLayout(doc()).page(1), Role::CurrentDate).empty());
    engine.setmiscproperty("Showcurrentdateline", Variant(1));
    const ChartLayout layout(doc());
    const auto lines = shapes<LineShape>(layout.page(1), Role::CurrentDate);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].points[0].x, layout.xOf(makeDate(2025, 3, 11)), 1e-9);
}

TEST_F(ChartTest, TitlesLegendAndFooterFollowTheirSwitches)
{
    smallChart();
    engine.settitle1("Office move");
    engine.settitle3("Draft");
    engine.setlegendtext(1, "Task", "");
    engine.setlegendsymbology(1, 3, 2, 4);
    engine.SetCurrentDate(Variant("03/11/2025"));
    PageList page = ChartLayout(doc()).page(1);
    EXPECT_EQ(texts(page, Role::Title), (std::vector<std::string>{"Office move", "Draft"}));
    EXPECT_EQ(texts(page, Role::Legend), std::vector<std::string>{"Task"});
    EXPECT_EQ(shapes<GlyphShape>(page, Role::Legend).size(), 2u);
    EXPECT_EQ(texts(page, Role::Footer), (std::vector<std::string>{"Page 1 of 1", "03/11/2025"}));

    engine.setmiscproperty("ShowPageNumber", Variant(0));
    engine.setmiscproperty("ShowCurrentDate", Variant(0));
    engine.SetLegendHeight(Variant(0));
    page = ChartLayout(doc()).page(1);
    EXPECT_TRUE(texts(page, Role::Footer).empty());
    EXPECT_TRUE(shapes<GlyphShape>(page, Role::Legend).empty());
}

// A stoplight key's words are long: each stands whole, clear of the next column's samples.
TEST_F(ChartTest, LegendWordsStandWholeBesideTheNextColumn)
{
    smallChart();
    const std::vector<std::string> words{"On or Ahead of Baseline, Cost Under Budget",
                                         "Later Than Baseline, Over Cost Budget", "Task",
                                         "Up to a Week Late, Within Cost Budget", "Milestone"};
    for (size_t i = 0; i < words.size(); ++i) {
        engine.setlegendtext(static_cast<int>(i) + 1, words[i], "");
        engine.setlegendsymbology(static_cast<int>(i) + 1, 3, 0, 0);
    }
    engine.SetLegendHeight(Variant(0.5)); // two keys a column
    const PageList page = ChartLayout(doc()).page(1);
    const std::vector<TextRun> runs = shapes<TextRun>(page, Role::Legend);
    ASSERT_EQ(texts(page, Role::Legend), words);
    const std::vector<GlyphShape> samples = shapes<GlyphShape>(page, Role::Legend);
    for (const TextRun& run : runs) {
        const Box ink = detail::inkOf(run);
        EXPECT_NEAR(ink.w, detail::inchesOf(run.text, run.points), 1e-6) << run.text;
        for (const TextRun& other : runs)
            if (&other != &run) {
                EXPECT_FALSE(detail::overlaps(ink, detail::inkOf(other))) << run.text << " / " << other.text;
            }
        for (const GlyphShape& sample : samples)
            EXPECT_FALSE(sample.centre.x > ink.x && sample.centre.x < ink.right() &&
                         std::abs(sample.centre.y - (ink.y + ink.h / 2)) < ink.h / 2)
                << run.text;
    }
    // Words that fit keep the usual columns.
    for (size_t i = 0; i < words.size(); ++i)
        engine.setlegendtext(static_cast<int>(i) + 1, "Key " + std::to_string(i + 1), "");
    const std::vector<TextRun> shortRuns = shapes<TextRun>(ChartLayout(doc()).page(1), Role::Legend);
    ASSERT_EQ(shortRuns.size(), words.size());
    EXPECT_NEAR(shortRuns[2].box.x - shortRuns[0].box.x, detail::kLegendColumn, 1e-9);
    EXPECT_NEAR(shortRuns[4].box.x - shortRuns[2].box.x, detail::kLegendColumn, 1e-9);
}

TEST_F(ChartTest, SymbolTextsAndDateGoToTheirPositions)
{
    smallChart();
    engine.AddSymbol(1, Variant("03/15/2025"), 7, 0, 0, 0, 0, 0, 0, 0, "Go live");
    const ChartLayout layout(doc());
    const double x = layout.xOf(makeDate(2025, 3, 15));
    auto runs = shapes<TextRun>(layout.page(1), Role::SymbolText, 1);
    ASSERT_EQ(runs.size(), 1u); // position 13: text to the right, no date
    EXPECT_EQ(runs[0].text, "Go live");
    EXPECT_GT(runs[0].box.x, x);
    EXPECT_EQ(runs[0].align, Align::Left);

    engine.setsymbolproperty(1, 1, "SymbolTextPosition", Variant(9));
    engine.setsymbolproperty(1, 1, "Symboldateposition", Variant(3));
    runs = shapes<TextRun>(ChartLayout(doc()).page(1), Role::SymbolText, 1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].align, Align::Right);
    EXPECT_LT(runs[0].box.right(), x);
    EXPECT_EQ(runs[1].text, "3/15");
    EXPECT_GT(runs[1].box.x, x);
}

TEST_F(ChartTest, EmptyChartStillHasOnePageWithItsFrame)
{
    const ChartLayout layout(doc());
    EXPECT_EQ(layout.pages(), 1);
    EXPECT_FALSE(shapes<RectShape>(layout.page(1), Role::Frame).empty());
}

TEST(Shapes, EveryShapeNumberDrawsAGlyphInsideItsSquare)
{
    for (int shape = 1; shape <= 128; ++shape) {
        SCOPED_TRACE(shape);
        const Glyph glyph = glyphOfShape(shape);
        const auto outline = glyphOutline(glyph, {1, 1}, 0.2);
        ASSERT_FALSE(outline.empty());
        if (glyph != Glyph::Circle) {
            EXPECT_GE(outline.size(), 3u);
        }
        for (const Point& p : outline) {
            EXPECT_LE(std::abs(p.x - 1), 0.1 + 1e-9);
            EXPECT_LE(std::abs(p.y - 1), 0.1 + 1e-9);
        }
    }
    // The roles of the toolbox that must read at a glance.
    EXPECT_EQ(glyphOfShape(41), Glyph::Diamond); // milestone
    EXPECT_EQ(glyphOfShape(26), Glyph::SummaryCap);
    EXPECT_EQ(glyphOfShape(59), Glyph::Circle); // stoplight
    EXPECT_EQ(glyphOfShape(0), Glyph::Diamond);
    EXPECT_EQ(glyphOfShape(500), Glyph::Diamond);
}

} // namespace
} // namespace render_test

namespace render_test {
namespace {

TEST_F(ChartTest, AHighlightedSymbolShowsOnAGroundOnlyWhileTheChartAsksForIt)
{
    smallChart();
    engine.AddSymbol(1, Variant("03/05/2025"), 3);
    engine.AddSymbol(1, Variant("03/10/2025"), 4);
    engine.setsymbolproperty(1, 2, "Highlight", 1);
    for (int marked : {0, 1}) {
        engine.setmiscproperty("HighlightMarkedSymbols", marked);
        const PageList page = ChartLayout(doc()).page(1);
        const auto grounds = shapes<RectShape>(page, Role::Symbol, 1);
        ASSERT_EQ(grounds.size(), marked ? 1u : 0u) << marked;
        if (marked) {
            EXPECT_NEAR(grounds[0].box.x + grounds[0].box.w / 2,
                        ChartLayout(doc()).xOf(makeDate(2025, 3, 10)), 1e-9);
        }
    }
}

// A layer's items go by their colours, those of one colour in the order they came, as a stable
// sort by the style key puts them: rectangles with and without fill or outline, symbols, and
// lines, which all share one key; a layer in order already and an empty one stay as they are.
TEST(LayerOrder, ItemsGoByStyleKeyAndKeepTheirOrderWithinAKey)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> kind(0, 3), colour(0, 2), count(0, 300);
    const Colour colours[] = {Colour{0, 0, 0}, Colour{255, 0, 0}, Colour{0, 128, 255}};
    for (int layer = 0; layer < 200; ++layer) {
        std::vector<Item> items;
        const int size = layer == 0 ? 0 : count(random);
        for (int i = 0; i < size; ++i) {
            const Colour a = colours[colour(random)], b = colours[colour(random)];
            const int k = layer == 1 ? 3 : kind(random); // the second layer is in order already
            Shape shape = k == 0   ? Shape{RectShape{Box{0, 0, 1, 1}, a, std::nullopt}}
                          : k == 1 ? Shape{RectShape{Box{0, 0, 1, 1}, std::nullopt, b}}
                          : k == 2 ? Shape{GlyphShape{Glyph::Diamond, Point{0, 0}, 0.1, a, b}}
                                   : Shape{LineShape{{Point{0, 0}, Point{1, 1}}, a}};
            items.push_back(Item{Role::Bar, i, std::move(shape)});
        }
        std::vector<int> expected;
        {
            std::vector<Item> copy = items;
            std::stable_sort(copy.begin(), copy.end(), [](const Item& x, const Item& y) {
                return detail::styleKey(x) < detail::styleKey(y);
            });
            for (const Item& item : copy)
                expected.push_back(item.line);
        }
        detail::sortByStyle(items);
        std::vector<int> got;
        for (const Item& item : items)
            got.push_back(item.line);
        EXPECT_EQ(got, expected) << "layer " << layer;
    }
}

} // namespace
} // namespace render_test
