// What a planner must be able to read on a page: every task within the window, whole dates and
// numbers, labels clear of their bars, time-scale headings that fit, symbols of their set size.
#include "chart.h"

#include "platform/drayline/render/textfit.h"
#include "platform/drayline/render/textshaper.h"

#include "common/dates.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace render_test {
namespace {

using common::makeDate;

// Draws small charts through the engine and reads the resulting display list back as a planner
// would see it, to hold the layout to whole values, readable sizes and labels clear of bars and
// symbols. The chart tests fill the fixture's engine, build a ChartLayout from doc(), pick shapes
// out of a page by role and line, and compare them with xOf and the schedule box. The engine is
// shared within a test, so loops over cases call clearChart and smallChart first, and a change to
// the engine needs a new ChartLayout to show. widthOf measures a run's letters at its own size and
// weight, because the run's box may be wider than its ink. The TextFit tests call the fitting
// functions directly, without a chart.
double widthOf(const TextRun& run)
{
    return TextShaper::shared().width(run.text, run.points, run.bold);
}

TEST_F(ChartTest, WhatFallsOnTheEndDateIsDrawnAndWhatLiesBeyondIsMarkedAtTheFrame)
{
    smallChart();
    // 16:00 on the last day of the window, which runs to the midnight that ends 03/31. Taking the
    // end date as 03/31 00:00 would put this symbol outside and turn it into an edge mark.
    engine.AddSymbol(1, Variant("03/31/2025"), 7, 0, 0, 0, 0, 0, 16, 0, "Open");
    engine.AddSymbol(2, Variant("04/03/2025"), 7);
    // The last two arguments tie the bar: connector 2 of the toolbox, running to symbol number 2
    // of the same line, which is the one added next. The start on 02/20 lies before the window and
    // the finish inside it.
    engine.AddSymbol(3, Variant("02/20/2025"), 3, 2, 2);
    engine.AddSymbol(3, Variant("03/10/2025"), 4);
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    const Box& schedule = layout.schedule();

    const auto last = shapes<GlyphShape>(page, Role::Symbol, 1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_LT(last[0].centre.x, schedule.right());
    EXPECT_EQ(texts(page, Role::SymbolText, 1), std::vector<std::string>{"Open"});

    // Beyond the end: no glyph, a mark at the right edge.
    EXPECT_TRUE(shapes<GlyphShape>(page, Role::Symbol, 2).empty());
    const auto mark = shapes<PolygonShape>(page, Role::Symbol, 2);
    ASSERT_EQ(mark.size(), 1u);
    // The mark's first vertex is read as the one touching the frame, so this check and the one for
    // the start mark below depend on the order of the polygon's points.
    EXPECT_NEAR(mark[0].points[0].x, schedule.right(), 1e-9);

    // A bar that starts before the window: cut at the frame, its start marked there.
    const auto bar = shapes<RectShape>(page, Role::Bar, 3);
    // A bar may come as several rectangles, so the count is left open and the first one's left
    // edge is compared with the frame instead of with the position of 02/20.
    ASSERT_FALSE(bar.empty());
    EXPECT_NEAR(bar[0].box.x, schedule.x, 1e-9);
    // The finish on 03/10 is an ordinary glyph on the same line and in the same role; asking for
    // polygons leaves just the mark of the start.
    const auto startMark = shapes<PolygonShape>(page, Role::Symbol, 3);
    ASSERT_EQ(startMark.size(), 1u);
    EXPECT_NEAR(startMark[0].points[0].x, schedule.x, 1e-9);
    // The page's clip has the schedule's horizontal extent, so whatever reaches past either side
    // of the time scale is cut there.
    EXPECT_EQ(page.clip->x, schedule.x);
    EXPECT_EQ(page.clip->w, schedule.w);
}

// fitText treats two kinds of text differently. A value stays whole and shrinks down to
// kLegibleFloor, then becomes one to three hash marks at the full size, then nothing; a name keeps
// its size and loses its tail to an ellipsis. A value cut like a name would read as another,
// believable value.
TEST(TextFit, AValueIsWholeSmallerOrHashesAndANameEndsWithAnEllipsis)
{
    const std::string date = "03/01/2027";
    const double full = TextShaper::shared().width(date, 8, false);
    bool sawSmaller = false, sawHashes = false;
    // The widths go down geometrically from 1.5 times the date's full width: 1.5, 1.275 and 1.08
    // hold it at 8 points, while 0.92 is the first that needs a smaller size, about 7.4 points.
    for (double width = full * 1.5; width > 0.005; width *= 0.85) {
        SCOPED_TRACE(width);
        const Fitted f = fitText(date, width, 8, false);
        if (f.text.empty()) {
            // An empty result is accepted just where not even one hash mark fits at 8 points.
            EXPECT_GT(TextShaper::shared().width("#", 8, false), width);
            continue;
        }
        EXPECT_LE(TextShaper::shared().width(f.text, f.points, false), width + 1e-6);
        if (f.text == date) {
            EXPECT_GE(f.points, kLegibleFloor);
            EXPECT_LE(f.points, 8);
            sawSmaller = sawSmaller || f.points < 8;
        } else {
            EXPECT_TRUE(f.text == "###" || f.text == "##" || f.text == "#") << f.text;
            // Hash marks keep the asked size: shrinking stops being of use once the value itself
            // cannot be read.
            EXPECT_EQ(f.points, 8);
            sawHashes = true;
        }
    }
    // The two flags prove that the steps of the loop really met both outcomes; without them a
    // fitText that skipped straight from the full size to hashes would pass.
    EXPECT_TRUE(sawSmaller);
    EXPECT_TRUE(sawHashes);

    struct Case {
        const char* text;
        bool value;
    };
    // Signs, separators, a currency mark and a percent sign still make a value, but the unit
    // letter in "12.5d" makes it a name, which may then be cut with an ellipsis.
    const Case kinds[] = {{"03/01/2027", true}, {"$52,594.17", true},  {"47%", true}, {"12.5d", false},
                          {"-1,200", true},     {"Sign lease", false}, {"", false}};
    for (const Case& c : kinds)
        EXPECT_EQ(isValueText(c.text), c.value) << c.text;

    const std::string name = "Install network and telephones";
    const double nameWidth = TextShaper::shared().width(name, 8, false);
    for (const double share : {1.0, 0.7, 0.4, 0.1}) {
        SCOPED_TRACE(share);
        // The small allowance keeps rounding from cutting the name at a share of 1.0, where the
        // width is exactly the name's own.
        const Fitted f = fitText(name, nameWidth * share + 1e-6, 8, false);
        EXPECT_EQ(f.points, 8);
        if (share == 1.0) {
            EXPECT_EQ(f.text, name);
            continue;
        }
        ASSERT_GE(f.text.size(), 3u);
        // The ellipsis is one character but three bytes in UTF-8, hence the 3 in the size check
        // and in both substr calls. What stands before it must be an unchanged beginning of the
        // name, possibly an empty one.
        EXPECT_EQ(f.text.substr(f.text.size() - 3), "\u2026");
        const std::string head = f.text.substr(0, f.text.size() - 3);
        EXPECT_EQ(name.compare(0, head.size(), head), 0) << f.text;
    }
}

// Narrows column 2 step by step from 1.2 to 0.15 inches. The date in the cell must read whole or
// as hashes, since "03/01/20" would be a wrong date and not a shortened one.
TEST_F(ChartTest, CellsAndHeadingsShowWholeValuesAtEveryColumnWidth)
{
    for (const double width : {1.2, 0.8, 0.6, 0.45, 0.3, 0.15}) {
        SCOPED_TRACE(width);
        clearChart();
        smallChart();
        engine.setcolumnwidth(2, width);
        engine.setcolumnproperty(2, "ColumnHeadingLine1", Variant("% Complete"));
        engine.putcell(1, 2, Variant("03/01/2027"));
        const PageList page = ChartLayout(doc()).page(1);
        const auto cells = shapes<TextRun>(page, Role::Cell, 1);
        // At the narrowest widths fitText may return nothing, and the cell then has no run at all;
        // two runs would mean that the value had been broken over lines.
        ASSERT_LE(cells.size(), 1u);
        if (!cells.empty()) {
            EXPECT_TRUE(cells[0].text == "03/01/2027" || cells[0].text.find('#') == 0) << cells[0].text;
            EXPECT_LE(widthOf(cells[0]), cells[0].box.w + 1e-6);
        }
        // The heading: whole words, smaller, on two lines if need be, else an ellipsis.
        std::string heading;
        for (const TextRun& run : shapes<TextRun>(page, Role::ColumnHeading)) {
            // Column 1 is 2 inches wide and starts at the margin, so a run that begins left of
            // kMargin + 2 belongs to it.
            if (run.box.x < kMargin + 2) continue; // column 1's heading
            EXPECT_LE(widthOf(run), run.box.w + 1e-6) << run.text;
            // The lines are joined with a space, so "% Complete" on one line and "%" above
            // "Complete" read the same here.
            heading += (heading.empty() ? "" : " ") + run.text;
        }
        // Below 0.8 inches the heading may end in an ellipsis, so there the fit of each run is the
        // whole demand.
        if (width >= 0.8) {
            EXPECT_EQ(heading, "% Complete");
        }
    }
}

// A label's place depends on the room around the bar together with its end symbols: right of it,
// else left of it, else on it. A bar too thin to carry letters gets its label underneath. Each
// case leaves room for one of these places and checks the side, the alignment or the colour that
// goes with it.
TEST_F(ChartTest, LabelsGoRightOfTheWholeBarOrLeftOfItNearTheEdgeOrInsideIt)
{
    struct Case {
        const char* what;
        const char* start;
        const char* finish;
        const char* text;
        enum { Right, Left, Inside, Under } where;
        int connectorType = 1; // 2 draws a bar as thin as a line
    };
    const Case cases[] = {
        {"room on the right", "03/03/2025", "03/08/2025", "Agree budget", Case::Right},
        {"near the right edge", "03/20/2025", "03/31/2025", "Unpack and set up", Case::Left},
        {"room only inside", "03/01/2025", "03/31/2025", "Office move", Case::Inside},
        {"a bar too thin to hold it", "03/01/2025", "03/31/2025", "Office move", Case::Under, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearChart();
        smallChart();
        engine.settoolboxHorizontalConnectorProperty(2, "FillColor", Variant(0)); // black bar
        engine.settoolboxHorizontalConnectorProperty(2, "Type", Variant(c.connectorType));
        engine.AddSymbol(1, Variant(c.start), 3, 2, 2, 0, 0, 0, 0, 0, c.text);
        engine.AddSymbol(1, Variant(c.finish), 4);
        const ChartLayout layout(doc());
        const PageList page = layout.page(1);
        const auto glyphs = shapes<GlyphShape>(page, Role::Symbol, 1);
        ASSERT_EQ(glyphs.size(), 2u);
        // The bar's extent is taken to the outer edges of its end symbols, half a size beyond each
        // centre, because a label that clears the bar alone could still run into a symbol.
        const double barLeft = glyphs[0].centre.x - glyphs[0].size / 2;
        const double barRight = glyphs[1].centre.x + glyphs[1].size / 2;
        const auto labels = shapes<TextRun>(page, Role::SymbolText, 1);
        ASSERT_EQ(labels.size(), 1u);
        const TextRun& label = labels[0];
        EXPECT_EQ(label.text, c.text);
        EXPECT_LE(widthOf(label), label.box.w + 1e-6);
        EXPECT_GE(label.box.x, layout.schedule().x - 1e-9);
        EXPECT_LE(label.box.right(), layout.schedule().right() + 1e-9);
        // A toolbox's opaque text background grounds a text beside its bar, never one on it: a box
        // there cuts the bar and hides a text coloured to read on the bar.
        engine.settoolboxsymbolproperty(3, "TextBack", Variant("Opaque"));
        const PageList grounded = ChartLayout(doc()).page(1);
        // Just the label inside its bar goes without a ground; the labels to the right, to the
        // left and under the thin bar all get one.
        EXPECT_EQ(shapes<RectShape>(grounded, Role::SymbolText, 1).empty(), c.where == Case::Inside);
        engine.settoolboxsymbolproperty(3, "TextBack", Variant("Transparent"));
        switch (c.where) {
        case Case::Right:
            EXPECT_GT(label.box.x, barRight);
            break;
        case Case::Left:
            EXPECT_EQ(label.align, Align::Right);
            EXPECT_LT(label.box.right(), barLeft);
            break;
        case Case::Inside:
            EXPECT_GT(label.box.x, barLeft);
            EXPECT_LT(label.box.right(), barRight);
            // The text colour is chosen against what lies behind it: white on the black fill set
            // above, and black for the label under the thin bar, which stands on the page.
            EXPECT_EQ(label.colour, (Colour{255, 255, 255})); // white on the black bar
            break;
        case Case::Under: {
            const auto bars = shapes<RectShape>(page, Role::Bar, 1);
            ASSERT_FALSE(bars.empty());
            // The label begins at or below the bar's lower edge, yet between the end symbols, so
            // it still reads as belonging to this bar.
            EXPECT_GE(label.box.y, bars[0].box.bottom() - 1e-9);
            EXPECT_GT(label.box.x, barLeft);
            EXPECT_LT(label.box.right(), barRight);
            EXPECT_EQ(label.colour, (Colour{0, 0, 0}));
            break;
        }
        }
    }
}

// A toolbox's text background is the colour its number names, and white for any other word that
// is not "Transparent": a text beside its bar stands on that ground.
TEST_F(ChartTest, ATextBackgroundIsTheColourItsNumberNamesElseWhite)
{
    struct Case {
        const char* back;
        std::optional<Colour> ground;
    };
    // The numbers hold red in the lowest byte: 255 is red, 65280 (0xFF00) green and 16711680
    // (0xFF0000) blue. Blanks around a number are allowed, but "12 feet" is not a number as a
    // whole and so falls to white instead of becoming colour 12.
    const Case cases[] = {
        {"Opaque", Colour{255, 255, 255}},
        {"255", colourOf(255)},
        {" 65280 ", colourOf(65280)},
        {"16711680", colourOf(16711680)},
        {"12 feet", Colour{255, 255, 255}},
        {"Transparent", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        clearChart();
        smallChart();
        engine.AddSymbol(1, Variant("03/03/2025"), 3, 2, 2, 0, 0, 0, 0, 0, "Agree budget");
        engine.AddSymbol(1, Variant("03/08/2025"), 4);
        engine.settoolboxsymbolproperty(3, "TextBack", Variant(c.back));
        const auto grounds = shapes<RectShape>(ChartLayout(doc()).page(1), Role::SymbolText, 1);
        // No ground means no rectangle in the symbol text role, so there is nothing left to
        // compare and grounds[0] must not be read.
        if (!c.ground) {
            EXPECT_TRUE(grounds.empty());
            continue;
        }
        ASSERT_EQ(grounds.size(), 1u);
        EXPECT_EQ(grounds[0].fill, c.ground);
    }
}

// Two milestones share a line and one of them has a text. The text may stand on either side of its
// own symbol but not beyond the neighbour, where a reader would take it for the neighbour's name.
TEST_F(ChartTest, ATextBesideASymbolStandsClearOfTheLinesOtherSymbols)
{
    struct Case {
        const char* what;
        const char* labelled; // the milestone with the text
        const char* other;    // another milestone on its line
        enum {
            right,
            left,
            byItsOwn
        } side; // where the text stands: right or left of the
                // symbols, or by its own symbol and never past the other
    };
    const Case cases[] = {
        {"the next day: on the other side", "03/10/2025", "03/11/2025", Case::left},
        // Past the next symbol it would be read as that symbol's: it is shortened or left out.
        {"no room on the other side: never past the next symbol", "03/02/2025", "03/03/2025", Case::byItsOwn},
        {"room before the next symbol", "03/02/2025", "03/20/2025", Case::right},
        {"near the right edge, the day before", "03/30/2025", "03/29/2025", Case::byItsOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearChart();
        smallChart();
        engine.AddSymbol(1, Variant(c.labelled), 7, 0, 0, 0, 0, 0, 0, 0, "Finish forecast", "", "", "");
        engine.AddSymbol(1, Variant(c.other), 7, 0, 0, 0, 0, 0, 0, 0, "", "", "", "");
        const ChartLayout layout(doc());
        const PageList page = layout.page(1);
        const auto glyphs = shapes<GlyphShape>(page, Role::Symbol, 1);
        ASSERT_EQ(glyphs.size(), 2u);
        const auto labels = shapes<TextRun>(page, Role::SymbolText, 1);
        // With no room on either side, leaving the text out is a valid outcome, and a shortened
        // one is valid too; the whole wording is required just in the cases that name a side.
        if (c.side == Case::byItsOwn && labels.empty()) continue;
        ASSERT_EQ(labels.size(), 1u);
        const TextRun& label = labels[0];
        if (c.side != Case::byItsOwn) {
            EXPECT_EQ(label.text, "Finish forecast");
        }
        const double w = widthOf(label);
        // Where the letters themselves start: a right-aligned run ends at the right edge of its
        // box, so the ink begins one text width before that edge and not at box.x.
        const double x = label.align == Align::Right ? label.box.right() - w : label.box.x;
        // The labelled milestone is found by its date, so the test does not depend on the order of
        // the two glyphs in the display list. Both names refer into the same vector, which lets
        // the other one be found by comparing addresses.
        const GlyphShape& own =
            std::abs(glyphs[0].centre.x - layout.xOf(*common::parseDate(c.labelled))) < 1e-9 ? glyphs[0]
                                                                                             : glyphs[1];
        const GlyphShape& other = &own == &glyphs[0] ? glyphs[1] : glyphs[0];
        if (c.side == Case::right)
            EXPECT_GT(x, own.centre.x + own.size / 2);
        else if (c.side == Case::left)
            EXPECT_LT(x + w, own.centre.x - own.size / 2);
        else
            EXPECT_TRUE(other.centre.x > own.centre.x ? x + w < other.centre.x - other.size / 2
                                                      : x > other.centre.x + other.size / 2)
                << "the text stands past the other symbol";
        // Whatever the side, the ink must lie wholly left or wholly right of both symbols, its own
        // included.
        for (const GlyphShape& g : glyphs)
            EXPECT_TRUE(x + w < g.centre.x - g.size / 2 || x > g.centre.x + g.size / 2)
                << "the text runs into the symbol at " << g.centre.x;
        EXPECT_LE(widthOf(label), label.box.w + 1e-6);
    }
}

TEST_F(ChartTest, SymbolTextsGoWhereTheyStandOverNoOtherTextAndNoOtherBar)
{
    // Each case lays out line 1 (and line 2 below it); every text must come out whole, over no
    // other text and no bar but its symbol's own.
    struct Case {
        const char* what;
        std::function<void(platform::DraylineObject&)> setUp;
    };
    const auto bar = [](platform::DraylineObject& e, long line, const char* from, const char* to,
                        const char* text, int position, int toolbox = 3) {
        // The bar's target is given before that symbol exists. On a line of n symbols the start
        // becomes n + 1 and the finish n + 2, so the first bar points at symbol 2 and a second one
        // at symbol 4.
        e.AddSymbol(line, Variant(from), toolbox, 2,
                    static_cast<int>(e.getnumberofsymbolsinline(line).toLong()) + 2, 0, 0, 0, 0, 0, text);
        // Counted after the start was added and before the finish is, so the count is the start's
        // own number; the text position must go to that symbol, which carries the text.
        const int start = static_cast<int>(e.getnumberofsymbolsinline(line).toLong());
        e.AddSymbol(line, Variant(to), 4);
        e.setsymbolproperty(line, start, "SymbolTextPosition", Variant(position));
    };
    const Case cases[] = {
        {"two bars from one day, both labelled above on the left",
         [&](platform::DraylineObject& e) {
             bar(e, 1, "03/11/2025", "03/24/2025", "Order furniture", 10);
             bar(e, 1, "03/11/2025", "03/17/2025", "Install network", 10);
         }},
        {"labels below right, the last near the right edge",
         [&](platform::DraylineObject& e) {
             bar(e, 1, "03/20/2025", "03/24/2025", "Pack offices", 4);
             bar(e, 1, "03/26/2025", "03/30/2025", "Unpack and set up", 4);
         }},
        {"a label above a symbol of the line below reaches into the line above",
         [&](platform::DraylineObject& e) {
             bar(e, 1, "03/05/2025", "03/12/2025", "Choose site", 6);
             bar(e, 2, "03/05/2025", "03/12/2025", "Sign lease", 12);
         }},
        {"a summary's label under its thin bar, where its baseline bar runs",
         [&](platform::DraylineObject& e) {
             e.settoolboxHorizontalConnectorProperty(2, "Type", Variant(2));
             e.AddSymbol(1, Variant("03/01/2025"), 3, 2, 2, 0, 0, 0, 0, 0, "Office move");
             e.AddSymbol(1, Variant("03/31/2025"), 4);
             for (const int baseline : {5, 6})
                 e.settoolboxsymbolproperty(baseline, "Special", Variant("Baseline"));
             // The summary's two symbols come first on the line, so the baseline's start is number
             // 3 and its connector runs to number 4, the symbol added next.
             e.AddSymbol(1, Variant("03/01/2025"), 5, 3, 4);
             e.AddSymbol(1, Variant("03/28/2025"), 6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearChart();
        smallChart();
        c.setUp(engine);
        const PageList page = ChartLayout(doc()).page(1);
        std::vector<std::pair<Box, int>> inks; // where each text's letters stand, and its line
        // Goes through the items themselves because the line number belongs to the item and is
        // lost once the bare shapes are picked out.
        for (const Item& item : page.items)
            if (const auto* run = std::get_if<TextRun>(&item.shape); run && item.role == Role::SymbolText) {
                EXPECT_EQ(run->text.find("\u2026"), std::string::npos) << run->text << " is cut";
                EXPECT_LE(widthOf(*run), run->box.w + 1e-6) << run->text;
                const double w = widthOf(*run);
                // Turns the box into the place of the letters: from the left edge, back from the
                // right edge, or centred. For example, a text 1 inch wide centred in a 3 inch box
                // starts 1 inch in.
                const double x = run->align == Align::Left    ? run->box.x
                                 : run->align == Align::Right ? run->box.right() - w
                                                              : run->box.x + (run->box.w - w) / 2;
                inks.push_back({Box{x, run->box.y, w, run->box.h}, item.line});
            }
        ASSERT_FALSE(inks.empty());
        // Two boxes are apart when one ends before the other begins, across or down. An overlap of
        // up to 0.01 inch is let pass.
        const auto apart = [](const Box& a, const Box& b) {
            return a.right() <= b.x + 0.01 || b.right() <= a.x + 0.01 || a.bottom() <= b.y + 0.01 ||
                   b.bottom() <= a.y + 0.01;
        };
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size(); ++j)
                EXPECT_TRUE(apart(inks[i].first, inks[j].first))
                    << "texts " << i << " and " << j << " overlap";
        // Bars that start at another symbol than the text's: here those of a line that carries
        // more than one bar, other than the first one the text belongs to.
        const auto bars = shapes<RectShape>(page, Role::Bar, 1);
        for (const auto& [ink, line] : inks)
            for (const RectShape& r : bars)
                if (line == 1 && r.box.h < bars.front().box.h - 1e-9) {
                    EXPECT_TRUE(apart(ink, r.box)) << "a text stands over the thinner bar";
                }
    }
}

// As the window grows, a heading first takes a shorter form and then skips columns: "March 2025"
// for one month, "Mar '25" for twelve, and for almost five years one letter on every second month,
// so that March, May and July read M, M, J.
TEST_F(ChartTest, TimeScaleLabelsFitTheirCellsOrAreThinnedNeverCut)
{
    struct Case {
        const char* unit;
        const char* end; // the window starts on 03/01/2025
        std::vector<std::string> firstLabels;
        bool everyColumn = false; // every column is labelled
    };
    const Case cases[] = {
        {"Monthly", "03/31/2025", {"March 2025"}},
        {"Monthly", "02/28/2026", {"Mar '25", "Apr '25", "May '25"}},
        {"Monthly", "12/31/2029", {"M", "M", "J"}}, // every second month
        // The window starts on a Saturday: the scale begins on that week's Sunday, so that its
        // first column is a whole week with its date, no sliver without one.
        {"Weekly", "03/31/2025", {"2/23", "3/2", "3/9"}, true},
        // Every second week, by day only, from the first week's Sunday.
        {"Weekly", "12/31/2025", {"23", "9", "23"}},
        {"Daily", "03/07/2025", {"Sat 1", "Sun 2", "Mon 3"}, true},
        {"Yearly", "12/31/2040", {"2025", "2026", "2027"}}, // the scale begins with 2025
        {"Hourly", "03/01/2025", {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " to " + c.end);
        clearChart();
        smallChart();
        engine.setstartandenddates(Variant("03/01/2025"), Variant(c.end));
        engine.SetDateHeading(1, c.unit, 1);
        // The other three rows are switched off, so all texts in the time heading role come from
        // the row under test.
        for (int row = 2; row <= 4; ++row)
            engine.SetDateHeading(row, "None", 0);
        const ChartLayout layout(doc());
        const auto labels = shapes<TextRun>(layout.page(1), Role::TimeHeading);
        ASSERT_GE(labels.size(), c.firstLabels.size());
        for (size_t i = 0; i < c.firstLabels.size(); ++i)
            EXPECT_EQ(labels[i].text, c.firstLabels[i]);
        for (const TextRun& run : labels) {
            EXPECT_LE(widthOf(run), run.box.w + 1e-6) << run.text;
            EXPECT_GE(run.box.x, layout.schedule().x);
            EXPECT_LE(run.box.right(), layout.schedule().right() + 1e-9);
        }
        // The first column's date stands before any rule between the columns: no column the
        // scale draws is left without its heading at either end.
        std::vector<double> rules;
        // The rules between columns are the two-point lines whose ends share one x; horizontal
        // lines of the scale have the same role and are left out by that test.
        for (const Item& item : layout.page(1).items)
            if (const auto* l = std::get_if<LineShape>(&item.shape); l && item.role == Role::TimeHeading &&
                                                                     l->points.size() == 2 &&
                                                                     l->points[0].x == l->points[1].x)
                rules.push_back(l->points[0].x);
        // A scale of a single column may have no rule between columns, and min_element over an
        // empty list would give an end iterator that must not be read.
        if (!rules.empty()) {
            EXPECT_LT(labels.front().box.x, *std::min_element(rules.begin(), rules.end()));
            if (c.everyColumn) { // then the last column carries its date too
                EXPECT_GT(labels.back().box.right(), *std::max_element(rules.begin(), rules.end()));
            }
        }
    }
}

// The row height changes about tenfold between 2 and 20 lines a page, while the symbol must stay
// the same size. A global size of 0.5 is small enough that even the lowest row does not limit it,
// and the label may not grow past 8 points in a tall row.
TEST_F(ChartTest, SymbolsKeepTheirSizeWhateverTheRowHeight)
{
    std::vector<double> sizes;
    for (const int linesPerPage : {2, 8, 20}) {
        clearChart();
        smallChart(linesPerPage);
        engine.setglobalsymbolsize(0.5);
        engine.AddSymbol(1, Variant("03/10/2025"), 7, 0, 0, 0, 0, 0, 0, 0, "Go live");
        const PageList page = ChartLayout(doc()).page(1);
        sizes.push_back(shapes<GlyphShape>(page, Role::Symbol, 1).at(0).size);
        EXPECT_LE(shapes<TextRun>(page, Role::SymbolText, 1).at(0).points, 8);
    }
    EXPECT_DOUBLE_EQ(sizes[0], sizes[1]);
    EXPECT_DOUBLE_EQ(sizes[1], sizes[2]);
}

TEST_F(ChartTest, SummaryBarsOfDisplayTwoSpanTheLinesBelowThem)
{
    smallChart(6);
    engine.putcell(1, 1, Variant("Phase"));
    engine.setoutlinelevel(1, 1);
    for (int line = 2; line <= 3; ++line)
        engine.setoutlinelevel(line, 2);
    engine.AddSymbol(2, Variant("03/05/2025"), 3, 2, 2);
    engine.AddSymbol(2, Variant("03/10/2025"), 4);
    engine.AddSymbol(3, Variant("03/12/2025"), 3, 2, 2);
    engine.AddSymbol(3, Variant("03/20/2025"), 4);
    engine.setoutlinelevel(4, 1);
    engine.AddSymbol(4, Variant("03/25/2025"), 7);

    engine.SetSummaryBarDisplay(0);
    EXPECT_TRUE(shapes<RectShape>(ChartLayout(doc()).page(1), Role::Bar, 1).empty());
    engine.SetSummaryBarDisplay(2);
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    const auto bar = shapes<RectShape>(page, Role::Bar, 1);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_NEAR(bar[0].box.x, layout.xOf(makeDate(2025, 3, 5)), 1e-9);
    EXPECT_NEAR(bar[0].box.right(), layout.xOf(makeDate(2025, 3, 20)), 1e-9);
    EXPECT_EQ(shapes<GlyphShape>(page, Role::Symbol, 1).size(), 2u);
    EXPECT_TRUE(shapes<RectShape>(page, Role::Bar, 4).empty()); // a milestone line is no summary
}

TEST_F(ChartTest, FillTellsUnstartedHalfDoneAndFinishedApart)
{
    struct Case {
        std::optional<double> percent; // unset: the builders set none (not started)
        double filledShare;            // of the bar in the fill colour
        bool finishReached;
    };
    // At 0.001 percent the filled part is too small to measure, yet the task has started, so its
    // start symbol already takes the fill colour. At 50 percent the bar of 20 days is filled to
    // 03/15 and the finish stays open until 100.
    const Case cases[] = {{std::nullopt, 0, false}, {0.001, 0, false}, {50, 0.5, false}, {100, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent ? *c.percent : -1);
        clearChart();
        smallChart();
        // 0xFF0000 has its high byte in blue, so the reached colour is looked for below as {0, 0,
        // 255}. Bar and symbols get the same one, and different colours for the part after the
        // status.
        engine.settoolboxHorizontalConnectorProperty(2, "FillColor", Variant(0xFF0000));
        engine.settoolboxHorizontalConnectorProperty(2, "AfterStatusFillcolor", Variant(0xC0C0C0));
        engine.settoolboxsymbolproperty(3, "FillColor", Variant(0xFF0000));
        engine.settoolboxsymbolproperty(3, "FillColorAfterStatus", Variant(0xFFFFFF));
        engine.settoolboxsymbolproperty(4, "FillColor", Variant(0xFF0000));
        engine.settoolboxsymbolproperty(4, "FillColorAfterStatus", Variant(0xFFFFFF));
        engine.setconnectorfilltostatus("on");
        engine.setsymbolfilltostatus("on");
        engine.AddSymbol(1, Variant("03/05/2025"), 3, 2, 2);
        engine.AddSymbol(1, Variant("03/25/2025"), 4);
        if (c.percent) engine.setpercentcomplete(1, Variant(*c.percent));
        const ChartLayout layout(doc());
        const double x0 = layout.xOf(makeDate(2025, 3, 5)), x1 = layout.xOf(makeDate(2025, 3, 25));
        double filled = 0;
        for (const RectShape& r : shapes<RectShape>(layout.page(1), Role::Bar, 1))
            if (r.fill == Colour{0, 0, 255}) filled += r.box.w;
        EXPECT_NEAR(filled / (x1 - x0), c.filledShare, 1e-3);
        const auto ends = shapes<GlyphShape>(layout.page(1), Role::Symbol, 1);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[1].fill == (Colour{0, 0, 255}), c.finishReached);
        // A percentage that was not set counts as not started, the same as zero; the test for a
        // value must come first, since reading an unset optional is not allowed.
        EXPECT_EQ(ends[0].fill == (Colour{0, 0, 255}), c.percent && *c.percent > 0);
    }
}

TEST_F(ChartTest, ATaskOfADayStillShowsABar)
{
    smallChart();
    // From 08:00 to 17:00 of one day: nine hours of a month's scale are narrower than a symbol, so
    // a bar drawn to scale would vanish under its ends.
    engine.AddSymbol(1, Variant("03/12/2025"), 3, 2, 2, 0, 0, 0, 8, 0);
    engine.AddSymbol(1, Variant("03/12/2025"), 4, 0, 0, 0, 0, 0, 17, 0);
    const PageList page = ChartLayout(doc()).page(1);
    const auto bar = shapes<RectShape>(page, Role::Bar, 1);
    const auto ends = shapes<GlyphShape>(page, Role::Symbol, 1);
    ASSERT_EQ(bar.size(), 1u);
    ASSERT_EQ(ends.size(), 2u);
    // A good part of the bar shows between its end symbols, which do not overlap.
    EXPECT_GT(bar[0].box.w - (ends[0].size + ends[1].size) / 2, 0.05);
    EXPECT_LE(ends[0].centre.x + ends[0].size / 2, ends[1].centre.x - ends[1].size / 2 + 1e-9);
}

// A bar shorter than its symbols stays a bar: its end symbols stand beside it, not over it (a week
// of a plan of 17 months read as a triangle between two), and all of it inside the schedule's frame
// where the task starts on the window's first day.
TEST_F(ChartTest, AShortBarShowsWholeBetweenItsEndSymbols)
{
    const struct {
        const char* what;
        const char *from, *to;        // the chart's window
        unsigned startDay, finishDay; // of March 2025, from 08:00 to 17:00
        bool atEdge;                  // the task starts where the window does
    } cases[] = {
        {"a day of a month", "03/01/2025", "03/31/2025", 12, 12, false},
        {"a week of 17 months", "01/01/2025", "05/31/2026", 10, 14, false},
        {"two weeks of 17 months", "01/01/2025", "05/31/2026", 10, 21, false},
        {"a week on the first day of 17 months", "03/10/2025", "08/31/2026", 10, 14, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearChart();
        smallChart();
        engine.setstartandenddates(Variant(c.from), Variant(c.to));
        // The day is written without a leading zero, so the two-digit days of the cases give the
        // usual month/day/year form.
        const auto date = [](unsigned day) { return "03/" + std::to_string(day) + "/2025"; };
        engine.AddSymbol(1, Variant(date(c.startDay)), 3, 2, 2, 0, 0, 0, 8, 0);
        engine.AddSymbol(1, Variant(date(c.finishDay)), 4, 0, 0, 0, 0, 0, 17, 0);
        const ChartLayout layout(doc());
        const PageList page = layout.page(1);
        const auto bar = shapes<RectShape>(page, Role::Bar, 1);
        const auto ends = shapes<GlyphShape>(page, Role::Symbol, 1);
        ASSERT_EQ(bar.size(), 1u);
        ASSERT_EQ(ends.size(), 2u);
        // The true positions of the start, 480 minutes after midnight, and of the finish, 1020
        // minutes after, against which the lengthened bar is compared.
        const double start = layout.xOf(common::addMinutes(makeDate(2025, 3, c.startDay), 8 * 60));
        const double finish = layout.xOf(common::addMinutes(makeDate(2025, 3, c.finishDay), 17 * 60));
        // Shorter than its symbols on the page, so it is drawn as long as one, where its days are.
        ASSERT_LT(finish - start, bar[0].box.w);
        // A lengthened bar grows equally to both sides, so its middle stays at the middle of the
        // task's days. At the window's first day it has to move right to leave room for the start
        // symbol inside the frame, and the middle no longer holds.
        if (!c.atEdge) {
            EXPECT_NEAR(bar[0].box.x + bar[0].box.w / 2, (start + finish) / 2, 1e-9);
        }
        // Sorted by position, so that the checks do not depend on which end symbol the display
        // list holds first.
        const bool inOrder = ends[0].centre.x < ends[1].centre.x;
        const GlyphShape& left = inOrder ? ends[0] : ends[1];
        const GlyphShape& right = inOrder ? ends[1] : ends[0];
        EXPECT_LE(left.centre.x + left.size / 2, bar[0].box.x + 1e-9);
        EXPECT_GE(right.centre.x - right.size / 2, bar[0].box.right() - 1e-9);
        EXPECT_GE(left.centre.x - left.size / 2, layout.schedule().x - 1e-9);
    }
}

} // namespace
} // namespace render_test

namespace render_test {
namespace {

// The written text is formatted only in the drawing, by the properties of its column: currency
// rounds to cents, groups thousands and puts the minus before the dollar sign, while a "Values"
// column takes its decimals and percent sign from separate settings and leaves a text that is no
// number as it is.
TEST_F(ChartTest, ColumnPropertiesDecideWhatACellShows)
{
    struct Case {
        const char* what;
        void (*set)(platform::DraylineObject&);
        const char* written;
        const char* shown;
    };
    const Case cases[] = {
        {"plain", [](platform::DraylineObject&) {}, "52594.1667", "52594.1667"},
        {"currency",
         [](platform::DraylineObject& e) { e.setcolumnproperty(2, "DisplayColumnAsCurrency", 1); },
         "52594.1667", "$52,594.17"},
        {"negative currency",
         [](platform::DraylineObject& e) { e.setcolumnproperty(2, "DisplayColumnAsCurrency", 1); }, "-12",
         "-$12.00"},
        {"values with decimals",
         [](platform::DraylineObject& e) {
             e.setcolumnproperty(2, "SmartColumn", Variant("Values"));
             e.setcolumnproperty(2, "numberDecimals", Variant("2"));
         },
         "1234.5", "1,234.50"},
        {"values with a percent sign",
         [](platform::DraylineObject& e) {
             e.setcolumnproperty(2, "SmartColumn", Variant("Values"));
             e.setcalculationcolumnproperties(2, "AddPercentSign", 1);
         },
         "47", "47%"},
        {"values leave words alone",
         [](platform::DraylineObject& e) { e.setcolumnproperty(2, "SmartColumn", Variant("Values")); }, "n/a",
         "n/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearChart();
        smallChart();
        // Wide enough for the longest result; in a narrow column the value could turn into hash
        // marks and hide what the formatting did.
        engine.setcolumnwidth(2, 1.5);
        c.set(engine);
        engine.putcell(1, 2, Variant(c.written));
        EXPECT_EQ(texts(ChartLayout(doc()).page(1), Role::Cell, 1), std::vector<std::string>{c.shown});
    }
}

// Column 13 shows column 11 less column 12: 1500 - 1750.5 = -250.5. It is written as "-$250.50"
// because column 11 is a currency column, while column 12 keeps its plain "1750.5".
TEST_F(ChartTest, ACalculationColumnIsWorkedOutFromTheTwoColumnsBeforeIt)
{
    smallChart();
    for (int column = 11; column <= 13; ++column)
        engine.setcolumnwidth(column, 1);
    engine.setcolumnwidth(1, 1);
    // Column 1 is narrowed and column 2 given no width, which makes room for the three columns of
    // an inch to the right of the schedule.
    engine.setcolumnwidth(2, 0);
    engine.setcolumnproperty(11, "DisplayColumnAsCurrency", 1);
    engine.setcolumnproperty(13, "SmartColumn", Variant("Calculation"));
    engine.putcell(1, 11, Variant("1500"));
    engine.putcell(1, 12, Variant("1750.5"));
    engine.putcell(2, 11, Variant("n/a"));
    const PageList page = ChartLayout(doc()).page(1);
    EXPECT_EQ(texts(page, Role::Cell, 1), (std::vector<std::string>{"$1,500.00", "1750.5", "-$250.50"}));
    EXPECT_EQ(texts(page, Role::Cell, 2), std::vector<std::string>{"n/a"}); // nothing to work out
}

// The values 1, 2 and 3 stand for toolbox symbols 19, 20 and 21, and the letters G and R for the
// first and the last of these. 4 becomes a check mark and L stays a letter, both as text. All of
// them are run again with the column's conditions set.
TEST_F(ChartTest, AStoplightCellShowsTheLightItsValueStandsFor)
{
    struct Case {
        const char* value;
        int symbol; // toolbox symbol of the light; 0 for a text
        const char* text;
    };
    const Case plain[] = {{"1", 19, ""}, {"2", 20, ""},      {"3", 21, ""}, {"G", 19, ""},
                          {"R", 21, ""}, {"4", 0, "\u2713"}, {"L", 0, "L"}};
    for (const bool conditions : {false, true}) {
        for (const Case& c : plain) {
            SCOPED_TRACE(std::string(c.value) + (conditions ? " with conditions" : ""));
            clearChart();
            smallChart();
            for (int symbol = 19; symbol <= 23; ++symbol)
                engine.settoolboxsymbolproperty(symbol, "Type", Variant(59));
            engine.settoolboxsymbolproperty(19, "FillColor", Variant(0x00FF00));
            engine.settoolboxsymbolproperty(23, "FillColor", Variant(0x0000FF));
            engine.setcolumnproperty(11, "SmartColumn", Variant("Stoplight"));
            int expected = c.symbol;
            if (conditions) { // the first light shows as symbol 23 instead
                engine.setcalculationcolumnproperties(11, "Condition1Symbol", 23);
                // The range from 0.99 to 1.01 closes around the value 1 and leaves some play for
                // rounding. It catches "G" as well, so both move from symbol 19 to 23, while the
                // other values keep their lights.
                engine.setcalculationcolumnproperties(11, "Condition1LowValue", 0.99);
                engine.setcalculationcolumnproperties(11, "Condition1HighValue", 1.01);
                engine.setcalculationcolumnproperties(11, "Condition2Symbol", 20);
                engine.setcalculationcolumnproperties(11, "Condition3Symbol", 21);
                if (expected == 19) expected = 23;
            }
            engine.putcell(1, 11, Variant(c.value));
            const PageList page = ChartLayout(doc()).page(1);
            const auto lights = shapes<GlyphShape>(page, Role::Cell, 1);
            if (expected == 0) {
                EXPECT_TRUE(lights.empty());
                EXPECT_EQ(texts(page, Role::Cell, 1), std::vector<std::string>{c.text});
                continue;
            }
            ASSERT_EQ(lights.size(), 1u);
            // A light takes the place of the value: the cell holds either a glyph or a text, not
            // both.
            EXPECT_TRUE(texts(page, Role::Cell, 1).empty());
            EXPECT_EQ(lights[0].glyph, Glyph::Circle);
            // The expected colour is read from the chart's own toolbox, as symbols 20 and 21 keep
            // whatever fill they have; 19 and 23 were given different ones above, so a mix-up of
            // those two would show.
            EXPECT_EQ(lights[0].fill, colourOf(doc().toolboxSymbols.at(expected).fill));
        }
    }
}

} // namespace
} // namespace render_test

namespace render_test {
namespace {

TEST_F(ChartTest, PatternsShadowsAndBackgroundsAreDrawn)
{
    smallChart();
    engine.settitle1("Office move");
    // With red in the lowest byte, 0xD5FFFF comes out as red 255, green 255 and blue 213.
    engine.settitleproperty("Backgroundcolor", Variant(0xD5FFFF));
    engine.AddSymbol(1, Variant("03/05/2025"), 3, 2, 2, 0, 0, 0, 0, 0, "Plan");
    engine.AddSymbol(1, Variant("03/10/2025"), 4);
    engine.settoolboxHorizontalConnectorProperty(2, "FillPattern", Variant(3));
    engine.settoolboxHorizontalConnectorProperty(2, "linePattern", Variant(2));
    engine.settoolboxsymbolproperty(3, "ShowShadow", 1);
    engine.settoolboxsymbolproperty(3, "ShadowSize", 2);
    engine.settoolboxsymbolproperty(3, "ShadowColor", Variant(0xDBDBDB));
    engine.settoolboxsymbolproperty(3, "TextBack", Variant("Opaque"));
    const PageList page = ChartLayout(doc()).page(1);

    const auto title = shapes<RectShape>(page, Role::Title);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].fill, (Colour{255, 255, 213}));
    const auto bars = shapes<RectShape>(page, Role::Bar, 1);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars[0].hatched);
    EXPECT_TRUE(bars[0].dashed);
    const auto glyphs = shapes<GlyphShape>(page, Role::Symbol, 1);
    ASSERT_EQ(glyphs.size(), 3u); // the start's shadow, the start, the finish
    // The shadow is known by its colour, 0xDBDBDB or 219 in all three parts, and the symbol that
    // casts it by having the same glyph with another fill.
    const auto shadow = std::find_if(glyphs.begin(), glyphs.end(), [](const GlyphShape& g) {
        return g.fill == Colour{219, 219, 219};
    });
    ASSERT_NE(shadow, glyphs.end());
    const auto start = std::find_if(glyphs.begin(), glyphs.end(), [&](const GlyphShape& g) {
        return g.glyph == shadow->glyph && g.fill != shadow->fill;
    });
    ASSERT_NE(start, glyphs.end());
    // The shadow size is in points, 72 to the inch, so a size of 2 moves the shadow about 0.028
    // inch to the right.
    EXPECT_NEAR(shadow->centre.x - start->centre.x, 2.0 / 72, 1e-9);
    // Under the symbol, whatever the colours: drawn before it, a shadow lighter than the symbol
    // must not cover it.
    EXPECT_LT(shadow - glyphs.begin(), start - glyphs.begin());
    EXPECT_EQ(shapes<RectShape>(page, Role::SymbolText, 1).size(), 1u); // behind "Plan"
}

} // namespace
} // namespace render_test

namespace render_test {
namespace {

// A text far longer than its place (a document pasted into a cell, a name of a million
// characters) is measured and drawn only as far as it can show: a name ends with an ellipsis
// after the head that fits, a value reads "###", and the chart keeps the whole text.
TEST_F(ChartTest, TextsFarLongerThanTheirPlaceShowOnlyWhatFits)
{
    std::string words;
    while (words.size() < 2'000'000)
        words += "Pour the foundations ";
    // Nothing but digits, so a cell treats it as a value and shows hash marks; as a title or a
    // symbol's text the same string is cut like a name.
    const std::string digits(2'000'000, '7');
    std::string wide;
    // Six bytes for four characters, so a cut made by counting bytes could split an accented
    // letter, and the comparison of the beginnings below would fail.
    while (wide.size() < 2'000'000)
        wide += "\u00e9t\u00e9 ";
    for (const std::string* text : std::initializer_list<const std::string*>{&words, &digits, &wide}) {
        SCOPED_TRACE(text->substr(0, 12));
        clearChart();
        smallChart();
        engine.settitle1(*text);
        engine.putcell(1, 1, Variant(*text));
        engine.AddSymbol(1, Variant("03/10/2025"), 7, 0, 0, 0, 0, 0, 0, 0, *text, "", "", "");
        const PageList page = ChartLayout(doc()).page(1);
        for (const Role role : {Role::Title, Role::Cell, Role::SymbolText}) {
            SCOPED_TRACE(static_cast<int>(role));
            const auto runs = shapes<TextRun>(page, role);
            ASSERT_FALSE(runs.empty());
            for (const TextRun& run : runs) {
                EXPECT_LE(widthOf(run), run.box.w + 1e-6);
                // A generous bound in bytes: it shows that the display list carries a short piece
                // and not the two million characters.
                EXPECT_LT(run.text.size(), 2000u);
                if (text == &digits && role == Role::Cell) {
                    EXPECT_EQ(run.text, "###");
                    continue;
                }
                ASSERT_GE(run.text.size(), 3u);
                EXPECT_EQ(run.text.substr(run.text.size() - 3), "\u2026");
                const std::string head = run.text.substr(0, run.text.size() - 3);
                EXPECT_EQ(text->compare(0, head.size(), head), 0);
            }
        }
        // Shortening is a matter of the drawing; the document behind it must still hold the text
        // in full.
        EXPECT_EQ(doc().lines[0].cells[0].text, *text);
    }
}

// Only whole characters are kept when a text is cut to what can show.
TEST(TextFit, AHeadEndsAfterAWholeCharacter)
{
    // Five characters of 1, 2, 3, 4 and 1 bytes, 11 bytes in all. headOf counts characters, so
    // asking for 3 gives the first 6 bytes, and asking for 9 gives the whole text instead of
    // reading past its end.
    const std::string text = "a\u00e9\u20ac\U0001F600b";
    const std::pair<size_t, std::string> cases[] = {
        {0, ""},   {1, "a"},  {2, "a\u00e9"}, {3, "a\u00e9\u20ac"}, {4, "a\u00e9\u20ac\U0001F600"},
        {5, text}, {9, text},
    };
    for (const auto& [characters, head] : cases)
        EXPECT_EQ(headOf(text, characters), head) << characters;
    // showableHead works from a width and a point size instead of a count: no width shows nothing,
    // and a width of 100 at 8 points leaves this short text whole.
    EXPECT_EQ(showableHead(text, 0, 8), "");
    EXPECT_EQ(showableHead(text, 100, 8), text);
}

} // namespace
} // namespace render_test
